#include "setup/configuration_writer.h"

#include <sys/stat.h>
#include <unistd.h>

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
    // A configuration file that others may write is one the run refuses.
    file.commit(S_IWGRP | S_IWOTH);
    // In place and on disk by now: what the close says changes nothing of the file.
    ::close(writer.release());
}

}  // namespace daytally
