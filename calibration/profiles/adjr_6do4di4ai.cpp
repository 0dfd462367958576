/*
 * Builds the calibration profile of the VELOR-R/6DO4DI4AI, whose window shows four analog inputs
 * in one column and keeps every other template control hidden. Each input is a reading, a brace,
 * and zero and span rows. commands() gives each button a code and a text box, and dispatch()
 * reuses the compact table with its threshold at 50. make() adds the register readings, the
 * refresh list and the check-box sync, and adjr_6do4di4ai() builds the profile on first use and
 * then returns that same object.
 */
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// One column of four inputs: button, value label and text box of each row.
constexpr RowColumns kColumns{1320, 2520, 3240};
// Left edge of every reading label; each brace sits at kBraceLeft, between it and the button
// column at 1320.
constexpr int kReadingLeft = 480;
constexpr int kBraceLeft = 1080;

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    // Each input: reading, brace, zero row, span row 480 below.
    struct Input {
        const char* reading;
        const char* readingCaption;
        int readingHeight;
        const char* brace;
        const char* zeroButton;
        const char* zeroCaption;
        const char* zeroLabel;
        const char* zeroText;
        const char* spanButton;
        const char* spanCaption;
        const char* spanLabel;
        const char* spanText;
        int top;
    };
    // Tops step by 960, one pair of 480-high rows per input. The Ain1 and Ain2 readings start as
    // "0", Ain3 and Ain4 with their own names.
    const Input inputs[] = {
        {"Label20", "0", 375, "Label28_1", "Command5", "Zero- Ain1", "Label5", "Text5", "Command6",
         "Span- Ain1", "Label6", "Text6", 120},
        {"Label21", "0", 255, "Label28_2", "Command7", "Zero- Ain2", "Label7", "Text7", "Command8",
         "Span- Ain2", "Label8", "Text8", 1080},
        {"Label18", "Label18", 375, "Label28_0", "Command1", "Zero- Ain3", "Label1", "Text1",
         "Command2", "Span- Ain3", "Label2", "Text2", 2040},
        {"Label19", "Label19", 375, "Label29", "Command3", "Zero- Ain4", "Label3", "Text3",
         "Command4", "Span- Ain4", "Label4", "Text4", 3000},
    };
    for (const Input& in : inputs) {
        c.push_back(control(T::Label, in.reading, in.readingCaption, kReadingLeft, in.top + 360,
                            615, in.readingHeight));
        c.push_back(brace(in.brace, kBraceLeft, in.top - 120));
        inputRow(c, kColumns, in.zeroButton, in.zeroCaption, in.zeroLabel, in.zeroText, in.top);
        inputRow(c, kColumns, in.spanButton, in.spanCaption, in.spanLabel, in.spanText,
                 in.top + 480);
    }

    // Never written, and beyond the right edge of the client area.
    c.push_back(control(T::Label, "Label16", "0", 5520, 120, 615, 375));

    // Template controls this build keeps but never shows.
    c.push_back(hidden(T::CheckBox, "Check1", "Usar Modbus"));
    c.push_back(hidden(T::Frame, "Frame1", "Ajuste Saída Analógica"));
    c.push_back(hidden(T::Button, "Command19", "4 mA(340 - 420)", "Frame1"));
    c.push_back(hidden(T::Button, "Command18", "20 mA(45 - 55)", "Frame1"));
    hiddenNamed(c, T::TextBox, {"Text17", "Text18"}, "0", "Frame1");
    // Hidden, yet make() still reads E7 and E8 into them.
    hiddenNamed(c, T::Label, {"Label42", "Label43"}, nullptr, "Frame1");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command9", "S"},  {"Command10", "M"},   {"Command11", "H"},
        {"Command28", "D"}, {"Command29", "M17"}, {"Command27", "Alterar"}};
    for (const auto& [name, caption] : buttons)
        c.push_back(hidden(T::Button, name, caption));
    hiddenNumbered(c, T::Button, "Command", 12, 17);
    hiddenNumbered(c, T::Button, "Command", 20, 26);
    hiddenNamed(c, T::TextBox, {"Text9", "Text10", "Text11", "Text27", "Text28", "Text26"}, "0");
    hiddenNumbered(c, T::TextBox, "Text", 12, 16, "0");
    hiddenNumbered(c, T::TextBox, "Text", 19, 25, "0");
    // The ranges leave out several labels: Label16 and Label18 to Label21, shown above; Label17,
    // added next; and Label42 and Label43 in Frame1.
    hiddenNumbered(c, T::Label, "Label", 9, 15);
    c.push_back(hidden(T::Label, "Label17", "Label17"));
    hiddenNumbered(c, T::Label, "Label", 22, 27);
    hiddenNumbered(c, T::Label, "Label", 30, 41);
    hiddenNumbered(c, T::Label, "Label", 44, 48);
    // Label28_0 to Label28_2 are the braces of Ain3, Ain1 and Ain2, so only higher numbers are
    // hidden here.
    hiddenNumbered(c, T::Label, "Label28_", 3, 8, "{");
    return c;
}

// Ain3 and Ain4 use codes 20 to 23, and refresh reads Label1 to Label4 from E20 to E23, so each
// value label shows the register its button writes.
std::vector<CommandDef> commands() {
    return {
        value("Command5", 24, "Text5"),
        value("Command6", 25, "Text6"),
        value("Command7", 26, "Text7"),
        value("Command8", 27, "Text8"),
        value("Command1", 20, "Text1"),
        value("Command2", 21, "Text2"),
        value("Command3", 22, "Text3"),
        value("Command4", 23, "Text4"),
        // Hidden: the check-box sync still sets it, and its handler runs.
        command("Check1", CommandKind::CheckBox, 28),
        // Hidden, so never pressed; wired as the template wires them.
        value("Command19", 62, "Text17"),
        value("Command18", 61, "Text18"),
        value("Command9", 66, "Text9"),
        value("Command10", 67, "Text10"),
        command("Command11", CommandKind::Bcd, 68, "Text11"),
        command("Command28", CommandKind::QueueOnly, 69),
        command("Command29", CommandKind::ValueNoRestart, 70, "Text28"),
    };
}

DispatchTable dispatch() {
    // Every visible code is 28 or less and every hidden one 61 or more, so this threshold falls
    // between them.
    DispatchTable t = compactDispatch();
    t.queuedFrom = 50;
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("adjr_6do4di4ai");
    p.title = QStringLiteral("Config. Calibração VELOR-R/6DO4DI4AI");
    p.clientWidth = 5310;
    p.clientHeight = 4215;
    p.controls = controls();
    p.commands = commands();
    // Ain1 and Ain2 read M15 and M16, Ain3 and Ain4 M13 and M14. The clock and Frame1 readings go
    // into hidden labels.
    p.readings = {read("Label20", M(15)), read("Label21", M(16)), read("Label18", M(13)),
                  read("Label19", M(14)), read("Label22", M(60)), read("Label25", M(61)),
                  read("Label30", M(62)), read("Label46", M(63)), read("Label42", E(7)),
                  read("Label43", E(8))};
    // Label11 to Label15, Label31 to Label35 and Label45 are hidden here, so E28, E29 and E34 to
    // E41 are read into controls that never show.
    p.refresh = {read("Label1", E(20)),  read("Label2", E(21)),  read("Label3", E(22)),
                 read("Label4", E(23)),  read("Label5", E(24)),  read("Label6", E(25)),
                 read("Label7", E(26)),  read("Label8", E(27)),  read("Label12", E(34)),
                 read("Label13", E(35)), read("Label14", E(36)), read("Label15", E(37)),
                 read("Label31", E(38)), read("Label32", E(39)), read("Label33", E(40)),
                 read("Label35", E(41)), read("Label11", E(28)), read("Label45", E(29))};
    p.dispatch = dispatch();
    p.sync = {sync("Check1", "Label11")};
    return p;
}

} // namespace

// Built by make() on the first call; later calls return the same object.
const Profile& adjr_6do4di4ai() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
