/*
 * Fills a run's settings from the first five lines of a configuration file, whose order alone
 * decides which setting each one is. The caller gets back the identity of the file they came from.
 */
#include "driver/configuration.h"

#include "common/colour_codes.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/text.h"

namespace daytally {

namespace {

// A DOS file name holds no blanks at its end: a path written with some names the same file.
std::string withoutTrailingBlanks(std::string_view path) {
    // For a path of blanks only the search gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return std::string(path.substr(0, path.find_last_not_of(' ') + 1));
}

}  // namespace

FileIdentity readConfiguration(std::string_view path, Settings& settings) {
    LineReader reader(path);
    // Taken from the open descriptor, so it belongs to the very file being read even if the name
    // is replaced meanwhile.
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
    // The spelling is kept before the path is upper-cased, which would lose it.
    settings.activityLogPathAsWritten = withoutTrailingBlanks(settings.activityLogPath);
    settings.activityLogPath = upperCaseText(settings.activityLogPathAsWritten);
    settings.displayFilePath = withoutTrailingBlanks(settings.displayFilePath);
    settings.bbsName = centreVisible(settings.bbsName, 45);
}

}  // namespace daytally
