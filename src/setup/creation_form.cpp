#include "setup/creation_form.h"

#include <array>
#include <string>
#include <string_view>

#include "configuration/configuration_writer.h"
#include "configuration/settings.h"
#include "setup/line_editor.h"

namespace daytally {

namespace {

constexpr int formForeground = 14;   // yellow
constexpr int formBackground = 1;    // blue
constexpr int fieldForeground = 15;  // white
constexpr int magenta = 5;
constexpr int red = 4;

// The form's answers, kept from one pass to the next.
struct FormAnswers {
    std::string configBaseName;
    std::string activityLogPath;
    std::string bbsName;
    std::string sysopName;
    std::string displayFilePath;
    std::string showLocals;
    std::string changeAnswer;
};

struct FormField {
    EditField edit;
    std::string FormAnswers::*value;
};

// Every field starts at column 1 in white and is finished in the form's colours. The names take
// what code page 437 shows, the paths what the file system may name, the answers Y or N.
constexpr EditField formField(int row, int width, int background, std::string_view prompt,
                              bool upperCase, FieldText characters) {
    return {.row = row,
            .column = 1,
            .width = width,
            .foreground = fieldForeground,
            .background = background,
            .prompt = prompt,
            .restoreColours = true,
            .upperCase = upperCase,
            .characters = characters};
}

constexpr auto name = FieldText::Cp437;
constexpr auto path = FieldText::FileName;
constexpr auto answer = FieldText::Ascii;
constexpr std::array<FormField, 7> formFields{{
    {formField(3, 65, magenta, "Path\\Name .CFG file...:", true, path),
     &FormAnswers::configBaseName},
    {formField(4, 65, red, "Activity Log Path\\file:", true, path), &FormAnswers::activityLogPath},
    {formField(5, 45, red, "BBS Name..............:", false, name), &FormAnswers::bbsName},
    {formField(6, 45, red, "SysOp's Full Name.....:", false, name), &FormAnswers::sysopName},
    {formField(7, 65, red, "Output Path\\filename..:", true, path), &FormAnswers::displayFilePath},
    {formField(8, 1, red, "Show locals? (Y/N)....:", true, answer), &FormAnswers::showLocals},
    {formField(10, 1, magenta, "Make Changes? (Y/N)....:", true, answer),
     &FormAnswers::changeAnswer},
}};

void printLine(Screen& screen, std::string_view text) {
    screen.printText(text);
    screen.newLine();
}

void askOnce(Console& console, EditorState& editor, FormAnswers& answers) {
    Screen& screen = console.screen;
    screen.setColours(formForeground, formBackground);
    screen.clearScreen();
    editor.normalForeground = formForeground;
    editor.normalBackground = formBackground;
    printLine(screen, "Enter path\\filename for this .CFG file you are creating.  DO NOT add the");
    printLine(screen, "extension .CFG!  It is automatically added for you!");
    answers.changeAnswer.assign(1, 'N');  // offered afresh on every pass
    for (const FormField& field : formFields) {
        std::string& value = answers.*field.value;
        lineEditor(console, editor, field.edit, value);
        value = editor.editResult;
        editor.editResult.clear();
    }
}

void showClosingScreen(Screen& screen, std::string_view fileName) {
    screen.clearScreen();
    const std::string name(fileName);
    printLine(screen, "Config file " + name + " created.  Run Daytally as follows:");
    // The command as a Linux shell takes it; the report of a failure keeps its DOS words.
    printLine(screen, "daytally " + name + " <Enter>");
    printLine(screen, "");
    printLine(screen, "Create additional .CFG files for other nodes.  Use a different name");
    printLine(screen, "for each .CFG file for those nodes (i.e., NODE1.CFG, NODE2.CFG, etc).");
}

// The name the first field gives the file: DOS names hold no trailing blanks (Right past the
// end leaves some), and a name typed with its extension (upper-cased by the field) gets no
// second one.
std::string configurationFileName(std::string_view typed) {
    constexpr std::string_view extension = ".CFG";
    const std::size_t end = typed.find_last_not_of(' ');
    const std::string name(end == std::string_view::npos ? "" : typed.substr(0, end + 1));
    return name.ends_with(extension) ? name : name + std::string(extension);
}

// A form typed into with part of it cut off would be typed blind: it waits for a terminal
// that shows it whole, for as long as it runs, however it ends.
class WholeScreenRequired {
 public:
    explicit WholeScreenRequired(Console& console) : console_(console) {
        console_.requireWholeScreen(true);
    }
    ~WholeScreenRequired() { console_.requireWholeScreen(false); }
    WholeScreenRequired(const WholeScreenRequired&) = delete;
    WholeScreenRequired& operator=(const WholeScreenRequired&) = delete;

 private:
    Console& console_;
};

}  // namespace

void runCreationForm(Console& console) {
    const WholeScreenRequired wholeScreen(console);
    EditorState editor;
    FormAnswers answers;
    do {
        askOnce(console, editor, answers);
    } while (answers.changeAnswer != "N");

    const std::string fileName = configurationFileName(answers.configBaseName);
    writeConfigurationFile(fileName,
                           Settings{answers.activityLogPath, answers.bbsName, answers.sysopName,
                                    answers.displayFilePath, answers.showLocals});
    showClosingScreen(console.screen, fileName);
}

}  // namespace daytally
