#include "configuration/configuration.h"

#include "common/colour_codes.h"
#include "common/file_system.h"
#include "common/line_reader.h"
#include "common/run_error.h"
#include "common/text.h"
#include "common/trusted_file.h"
#include "console/cp437.h"

namespace daytally {

namespace {

// A DOS file name holds no blanks at its end: a path written with some names the same file.
std::string withoutTrailingBlanks(std::string_view path) {
    return std::string(path.substr(0, path.find_last_not_of(' ') + 1));
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view line) {
    constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
    if (line.starts_with(utf8ByteOrderMark)) line.remove_prefix(utf8ByteOrderMark.size());
    return line;
}

FileIdentity readConfiguration(std::string_view path, Settings& settings) {
    // Looked at before a byte of it is read: a refused file's lines reach no failure line.
    const FileIdentity trusted = requireTrustedFile(std::string(path));
    LineReader reader(path);
    const FileIdentity file = identityOf(reader.fd());
    if (file != trusted)
        throw failureSaying(error::accessDenied, "was replaced while the run looked at it");
    for (std::string* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                               &settings.displayFilePath, &settings.showLocals}) {
        *value = std::string(reader.readLine());
    }
    reader.close();
    normaliseSettings(settings);
    return file;
}

void normaliseSettings(Settings& settings) {
    // An editor's byte order mark is no part of a value: at the start of the file, or of any
    // line where files were joined.
    for (std::string* value : {&settings.activityLogPath, &settings.bbsName, &settings.sysopName,
                               &settings.displayFilePath, &settings.showLocals}) {
        *value = std::string(withoutByteOrderMark(*value));
    }
    // Names typed in UTF-8 are shown in the BBS's code page; the paths are the file system's bytes.
    settings.bbsName = cp437FromUtf8(settings.bbsName);
    settings.sysopName = cp437FromUtf8(settings.sysopName);
    settings.activityLogPathAsWritten = withoutTrailingBlanks(settings.activityLogPath);
    settings.activityLogPath = upperCaseText(settings.activityLogPathAsWritten);
    settings.displayFilePath = withoutTrailingBlanks(settings.displayFilePath);
    // An editor's blank after the answer is no more part of it than of a path: "Y " is Y.
    settings.showLocals = withoutTrailingBlanks(settings.showLocals);
    settings.bbsName = centreVisible(settings.bbsName, 45);
}

}  // namespace daytally
