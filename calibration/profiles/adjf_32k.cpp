// The VELOR-F with eight analog inputs: zero and span of each, the
// controller address and the Modbus switch. Each button's code is the E
// register it writes.
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// Left edges of the button, value label and text box of each Ain5 to Ain8 row, a second column to
// the right of the compact one at the window's left.
constexpr RowColumns kRightBlock{5040, 6240, 6960};

// Pushes controls in layout order. Each input is a brace 120 above its zero row, a reading label
// 360 below it and the span row 480 below it. Ain3's zero row sits at 2040, so its brace is at
// 1920, Label18 at 2400 and its span row at 2520.
std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;

    // Ain1 to Ain4: reading, brace, zero row, span row.
    compactInputs(c, "0", "0");
    c.push_back(brace("Label28_0", 1080, 1920));
    // Starts with its own name as caption; make() maps M13 onto it.
    c.push_back(control(T::Label, "Label18", "Label18", 480, 2400, 615, 375));
    inputRow(c, kCompactInputColumns, "Command1", "Zero- Ain3", "Label1", "Text1", 2040);
    inputRow(c, kCompactInputColumns, "Command2", "Span- Ain3", "Label2", "Text2", 2520);
    c.push_back(brace("Label29", 1080, 2880));
    c.push_back(control(T::Label, "Label19", "Label19", 480, 3360, 615, 375));
    inputRow(c, kCompactInputColumns, "Command3", "Zero- Ain4", "Label3", "Text3", 3000);
    inputRow(c, kCompactInputColumns, "Command4", "Span- Ain4", "Label4", "Text4", 3480);

    // Ain5 to Ain8.
    c.push_back(brace("Label28_4", 4680, 120));
    c.push_back(control(T::Label, "Label23", "Label23", 4080, 600, 615, 375));
    inputRow(c, kRightBlock, "Command13", "Zero-Ain5", "Label12", "Text12", 240);
    inputRow(c, kRightBlock, "Command12", "Span- Ain5", "Label13", "Text13", 720);
    c.push_back(brace("Label28_5", 4680, 1080));
    c.push_back(control(T::Label, "Label24", "Label24", 4080, 1560, 615, 375));
    inputRow(c, kRightBlock, "Command15", "Zero- Ain6", "Label14", "Text14", 1200);
    inputRow(c, kRightBlock, "Command14", "Span- Ain6", "Label15", "Text15", 1680);
    c.push_back(brace("Label28_6", 4680, 2040));
    c.push_back(control(T::Label, "Label47", "Label47", 4080, 2520, 615, 495));
    inputRow(c, kRightBlock, "Command21", "Zero- Ain7", "Label31", "Text16", 2160);
    inputRow(c, kRightBlock, "Command20", "Span- Ain7", "Label32", "Text20", 2640);
    c.push_back(brace("Label28_7", 4680, 3000));
    c.push_back(control(T::Label, "Label48", "Label48", 4080, 3480, 615, 495));
    inputRow(c, kRightBlock, "Command23", "Zero- Ain8", "Label33", "Text19", 3120, "Label33");
    inputRow(c, kRightBlock, "Command22", "Span- Ain8", "Label35", "Text22", 3600);

    // Controller address and Modbus switch.
    addressRow(c, {.captionLeft = 840,
                   .captionTop = 4200,
                   .valueLeft = 2040,
                   .valueTop = 4320,
                   .textLeft = 3000,
                   .textTop = 4320,
                   .buttonLeft = 3960,
                   .buttonTop = 4320});
    // Check1 sends code 28; refresh reads E28 into the hidden Label11, which sync ties back to
    // Check1.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 6000, 4320, 1455, 375));

    // Visible beyond the right edge; nothing fills it.
    c.push_back(control(T::Label, "Label16", "Label16", 9000, 240, 735, 375));

    // Template controls this build keeps but never shows.
    c.push_back(hidden(T::Frame, "Frame1", "Ajuste Saída Analógica"));
    c.push_back(hidden(T::Button, "Command19", "4 mA(340 - 420)", "Frame1"));
    c.push_back(hidden(T::Button, "Command18", "20 mA(45 - 55)", "Frame1"));
    hiddenNamed(c, T::TextBox, {"Text17", "Text18"}, "0", "Frame1");
    // The frame is hidden, yet make() still reads E7 and E8 into Label42 and Label43.
    hiddenNamed(c, T::Label, {"Label42", "Label43"}, nullptr, "Frame1");
    const std::pair<const char*, const char*> clockButtons[] = {
        {"Command9", "S"}, {"Command10", "M"}, {"Command11", "H"}, {"Command28", "D"}};
    for (const auto& [name, caption] : clockButtons)
        c.push_back(hidden(T::Button, name, caption));
    c.push_back(hidden(T::Button, "Command29", "M17"));
    hiddenTemplateButtons(c, {"Command16", "Command17", "Command24", "Command25", "Command26"});
    hiddenNamed(
        c, T::TextBox,
        {"Text9", "Text10", "Text11", "Text27", "Text28", "Text21", "Text23", "Text24", "Text25"},
        "0");
    // These clock labels stay hidden, but make() still reads M60 to M63 into them.
    hiddenNamed(c, T::Label, {"Label22", "Label25", "Label30", "Label46"}, "00");
    hiddenNamed(c, T::Label, {"Label39", "Label40"}, ":");
    hiddenNamed(c, T::Label,
                {"Label9", "Label10", "Label34", "Label36", "Label37", "Label38", "Label41",
                 "Label11", "Label17", "Label26", "Label27"});
    hiddenNamed(c, T::Label, {"Label28_3", "Label28_8"}, "{");
    return c;
}

// Each button's code is the E register its row's value label shows on refresh: Command1 sends 30
// with Text1, and refresh reads E30 into Label1. All codes fall between 24 and 41, under the
// threshold set in dispatch().
std::vector<CommandDef> commands() {
    return {
        value("Command5", 24, "Text5"),   value("Command6", 25, "Text6"),
        value("Command7", 26, "Text7"),   value("Command8", 27, "Text8"),
        value("Command1", 30, "Text1"),   value("Command2", 31, "Text2"),
        value("Command3", 32, "Text3"),   value("Command4", 33, "Text4"),
        value("Command13", 34, "Text12"), value("Command12", 35, "Text13"),
        value("Command15", 36, "Text14"), value("Command14", 37, "Text15"),
        value("Command21", 38, "Text16"), value("Command20", 39, "Text20"),
        value("Command23", 40, "Text19"), value("Command22", 41, "Text22"),
        value("Command27", 29, "Text26"), command("Check1", CommandKind::CheckBox, 28),
    };
}

// Below 50 every code is the E register it writes; above 60 the codes of the
// compact windows' hidden output frame and clock.
DispatchTable dispatch() {
    DispatchTable t = compactDispatch();
    t.queuedFrom = 50;
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("adjf_32k");
    p.title = QStringLiteral("Config. Calibração VELOR-F-32K-OEM");
    // Label16's left edge of 9000 lies past this 8850 width.
    p.clientWidth = 8850;
    p.clientHeight = 5310;
    p.controls = controls();
    p.commands = commands();
    // Raw readings: M8 and M9 for Ain1 and Ain2, M13 to M18 for Ain3 to Ain8, then M60 to M63 and
    // E7 and E8 into hidden labels.
    p.readings = {read("Label20", M(8)),  read("Label21", M(9)),  read("Label18", M(13)),
                  read("Label19", M(14)), read("Label23", M(15)), read("Label24", M(16)),
                  read("Label47", M(17)), read("Label48", M(18)), read("Label22", M(60)),
                  read("Label25", M(61)), read("Label30", M(62)), read("Label46", M(63)),
                  read("Label42", E(7)),  read("Label43", E(8))};
    // Reads back the register each button writes, plus Label5 to Label8 for Ain1 and Ain2 and E28
    // and E29 for the Modbus switch and the address.
    p.refresh = {read("Label1", E(30)),  read("Label2", E(31)),  read("Label3", E(32)),
                 read("Label4", E(33)),  read("Label5", E(24)),  read("Label6", E(25)),
                 read("Label7", E(26)),  read("Label8", E(27)),  read("Label12", E(34)),
                 read("Label13", E(35)), read("Label14", E(36)), read("Label15", E(37)),
                 read("Label31", E(38)), read("Label32", E(39)), read("Label33", E(40)),
                 read("Label35", E(41)), read("Label11", E(28)), read("Label45", E(29))};
    p.dispatch = dispatch();
    p.sync = {sync("Check1", "Label11")};
    return p;
}

} // namespace

// The function-local static is built by make() on the first call only, and every call returns that
// same object.
const Profile& adjf_32k() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
