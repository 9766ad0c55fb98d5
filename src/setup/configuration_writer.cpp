#include "setup/configuration_writer.h"

#include "common/file_system.h"
#include "common/line_writer.h"
#include "common/replacement_file.h"

namespace daytally {

void writeConfigurationFile(std::string_view fileName, const Settings& settings) {
    ReplacementFile file(openParentDirectory(resolvePath(fileName)));
    LineWriter writer(file.descriptor());
    for (const auto* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                              &settings.displayFilePath, &settings.showLocals}) {
        writer.writeLine(*value);
    }
    writer.flush();
    file.commit();
}

}  // namespace daytally
