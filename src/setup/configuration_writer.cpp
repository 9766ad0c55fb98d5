#include "setup/configuration_writer.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "common/file_system.h"
#include "common/line_writer.h"
#include "setup/replacement_file.h"

namespace daytally {

namespace {

// Replacing a symbolic link's target, not the link, keeps a file the SysOp linked in place.
std::string targetPath(std::string_view fileName) {
    std::string path = resolvePath(fileName);
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path.c_str(), real) != nullptr) path = real;
    }
    return path;
}

}  // namespace

void writeConfigurationFile(std::string_view fileName, const Settings& settings) {
    ReplacementFile file(targetPath(fileName));
    LineWriter writer(file.descriptor());
    for (const auto* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                              &settings.displayFilePath, &settings.showLocals}) {
        writer.writeLine(*value);
    }
    writer.close(true);
    file.commit();
}

}  // namespace daytally
