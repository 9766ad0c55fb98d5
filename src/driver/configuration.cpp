#include "driver/configuration.h"

#include "common/line_reader.h"
#include "common/text.h"

namespace daytally {

void readConfiguration(std::string_view path, Settings& settings) {
    LineReader reader(path);
    for (std::string* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                               &settings.displayFilePath, &settings.showLocals}) {
        *value = std::string(reader.readLine());
    }
    reader.close();
    normaliseSettings(settings);
}

void normaliseSettings(Settings& settings) {
    settings.activityLogPath = upperCaseText(settings.activityLogPath);
    settings.bbsName = centreText(settings.bbsName, 45);
}

}  // namespace daytally
