#include "driver/configuration.h"

#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/text.h"

namespace daytally {

FileIdentity readConfiguration(std::string_view path, Settings& settings) {
    LineReader reader(path);
    const FileIdentity file = identityOf(reader.fd());
    for (std::string* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                               &settings.displayFilePath, &settings.showLocals}) {
        *value = std::string(reader.readLine());
    }
    reader.close();
    normaliseSettings(settings);
    return file;
}

void normaliseSettings(Settings& settings) {
    settings.activityLogPathAsWritten = settings.activityLogPath;
    settings.activityLogPath = upperCaseText(settings.activityLogPath);
    settings.bbsName = centreText(settings.bbsName, 45);
}

}  // namespace daytally
