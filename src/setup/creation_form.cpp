#include "setup/creation_form.h"

#include <array>
#include <string>
#include <string_view>

#include "common/settings.h"
#include "setup/configuration_writer.h"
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
    int row;
    int width;
    int background;
    std::string_view prompt;
    double upperCase;
    std::string FormAnswers::*value;
};

constexpr std::array<FormField, 7> formFields{{
    {3, 65, magenta, "Path\\Name .CFG file...:", 1, &FormAnswers::configBaseName},
    {4, 65, red, "Activity Log Path\\file:", 1, &FormAnswers::activityLogPath},
    {5, 45, red, "BBS Name..............:", 0, &FormAnswers::bbsName},
    {6, 45, red, "SysOp's Full Name.....:", 0, &FormAnswers::sysopName},
    {7, 65, red, "Output Path\\filename..:", 1, &FormAnswers::displayFilePath},
    {8, 1, red, "Show locals? (Y/N)....:", 1, &FormAnswers::showLocals},
    {10, 1, magenta, "Make Changes? (Y/N)....:", 1, &FormAnswers::changeAnswer},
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
        lineEditor(console, editor, field.row, 1, field.width, fieldForeground, field.background,
                   field.prompt, value, 1, field.upperCase);
        value = editor.editResult;
        editor.editResult.clear();
    }
}

void showClosingScreen(Screen& screen, std::string_view fileName) {
    screen.clearScreen();
    const std::string name(fileName);
    printLine(screen, "Config file " + name + " created.  Run Daytally as follows:");
    printLine(screen, "DAYTALLY " + name + " <Enter>");
    printLine(screen, "");
    printLine(screen, "Create additional .CFG files for other nodes.  Use a different name");
    printLine(screen, "for each .CFG file for those nodes (i.e., NODE1.CFG, NODE2.CFG, etc).");
}

}  // namespace

void runCreationForm(Console& console) {
    EditorState editor;
    FormAnswers answers;
    do {
        askOnce(console, editor, answers);
    } while (answers.changeAnswer != "N");

    const std::string fileName = answers.configBaseName + ".CFG";
    writeConfigurationFile(fileName,
                           Settings{answers.activityLogPath, answers.bbsName, answers.sysopName,
                                    answers.displayFilePath, answers.showLocals});
    showClosingScreen(console.screen, fileName);
}

}  // namespace daytally
