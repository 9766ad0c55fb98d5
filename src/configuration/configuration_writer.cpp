#include "configuration/configuration_writer.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

#include "common/file_system.h"
#include "common/line_writer.h"
#include "common/replacement_file.h"
#include "common/write_permission.h"

namespace daytally {

void writeConfigurationFile(std::string_view fileName, const Settings& settings) {
    ParentDirectory where = openParentDirectory(resolvePath(fileName));
    // A configuration file the SysOp made read-only is not replaced behind their back.
    struct stat info {};
    if (fstatat(where.directory.get(), where.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
        requireWritable(where, info);
    }
    ReplacementFile file(std::move(where));
    LineWriter writer(file.descriptor());
    for (const auto* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                              &settings.displayFilePath, &settings.showLocals}) {
        writer.writeLine(*value);
    }
    writer.flush();
    // A configuration file that others may write is one the run refuses.
    file.commit(S_IWGRP | S_IWOTH);
}

}  // namespace daytally
