/*
 * Defines the VELOR-K Modbus configuration window. It has four analog inputs whose zero and span
 * constants live in E20 to E27, the clock, and a button that reads those constants at once. It
 * also has the Modbus switch and address in E28 and E29, and one output frame whose 4 mA and 20 mA
 * points are M28 and M27. With codeIsERegister set, a code under queuedFrom is taken as the E
 * register it writes, and the refresh reads the same registers back into the labels beside the
 * boxes. Codes 61 and 62 and the clock fields go through the above table.
 */
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// The output frame: two rows, value labels at x 720.
constexpr FrameLayout kOutputFrame2Rows{3975, 1455, 1440, 1455, 375,           3000,         735,
                                        285,  720,  735,  255,  {360, 840, 0}, {360, 960, 0}};

// Names follow template slots, not screen order. Ain1 uses Label20, Command5, Command6, Label5 and
// Label6, while Ain3 uses Label18, Command1 and Command2.
std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;

    // Analog inputs 1 to 4: reading, brace, zero row, span row.
    c.push_back(control(T::Label, "Label20", "Label20", 480, 480, 615, 375));
    c.push_back(brace("Label28_1", 1080, 0));
    // Ain1 zero: Command5 sends Text5 as code 24, which is E24, and E24 is shown back in Label5.
    inputRow(c, kCompactInputColumns, "Command5", "Zero- Ain1", "Label5", "Text5", 120);
    inputRow(c, kCompactInputColumns, "Command6", "Span- Ain1", "Label6", "Text6", 600);
    c.push_back(control(T::Label, "Label21", "Label21", 480, 1440, 615, 255));
    c.push_back(brace("Label28_2", 1080, 960));
    inputRow(c, kCompactInputColumns, "Command7", "Zero- Ain2", "Label7", "Text7", 1080);
    inputRow(c, kCompactInputColumns, "Command8", "Span- Ain2", "Label8", "Text8", 1560);
    c.push_back(control(T::Label, "Label18", "Label18", 480, 2400, 615, 375));
    c.push_back(brace("Label28_0", 1080, 1920));
    inputRow(c, kCompactInputColumns, "Command1", "Zero- Ain3", "Label1", "Text1", 2040);
    inputRow(c, kCompactInputColumns, "Command2", "Span- Ain3", "Label2", "Text2", 2520);
    c.push_back(control(T::Label, "Label19", "Label19", 480, 3360, 615, 375));
    c.push_back(brace("Label29", 1080, 2880));
    inputRow(c, kCompactInputColumns, "Command3", "Zero- Ain4", "Label3", "Text3", 3000);
    inputRow(c, kCompactInputColumns, "Command4", "Span- Ain4", "Label4", "Text4", 3480);

    // Clock (the day field is never read) and the immediate read of the
    // input constants.
    clockRow(c, 4080);
    // Reads E20 to E27 into Label1 to Label8 through the reads attached to its command in
    // commands().
    c.push_back(control(T::Button, "Command17", "Busca parâmetros", 2400, 4680, 1455, 375));

    // Modbus switch and controller address.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 2160, 5160, 1455, 375));
    // Command27 sends Text26 as code 29, so E29, which the refresh shows in Label45.
    addressRow(c, {.captionLeft = 600,
                   .captionTop = 5520,
                   .valueLeft = 1560,
                   .valueTop = 5520,
                   .textLeft = 2520,
                   .textTop = 5640,
                   .buttonLeft = 3360,
                   .buttonTop = 5640,
                   .border = true});

    // Analog output: its 4 mA and 20 mA points live in M28 and M27.
    outputFrame(c, kOutputFrame2Rows, "Frame1", "Ajuste Saída Analógica", 480, 6120,
                {{"Command19", "4 mA(340 - 420)", "Text17", "Label43"},
                 {"Command18", "20 mA(45 - 55)", "Text18", "Label42"}});

    // Right of the client area, never written.
    c.push_back(control(T::Label, "Label47", "Label47", 5280, 240, 2415, 495));

    // Template controls this build keeps but never shows.
    hiddenTemplateButtons(c, {"Command12", "Command13", "Command14", "Command15", "Command16",
                              "Command20", "Command21", "Command22", "Command23", "Command24",
                              "Command25", "Command26"});
    hiddenNamed(c, T::TextBox,
                {"Text12", "Text13", "Text14", "Text15", "Text16", "Text19", "Text20", "Text21",
                 "Text22", "Text23", "Text24", "Text25"},
                "0");
    hiddenNamed(c, T::Label, {"Label9",  "Label10", "Label11", "Label12", "Label13", "Label14",
                              "Label15", "Label16", "Label17", "Label23", "Label24", "Label26",
                              "Label27", "Label31", "Label32", "Label33", "Label34", "Label35",
                              "Label36", "Label37", "Label38", "Label41"});
    hiddenNamed(c, T::Label,
                {"Label28_3", "Label28_4", "Label28_5", "Label28_6", "Label28_7", "Label28_8"},
                "{");
    return c;
}

// Worked path: Command2 sends Text2 under code 21, which under codeIsERegister is E21. Both the
// refresh and Command17's reads then put E21 into Label2.
std::vector<CommandDef> commands() {
    // Code 0 has no entry in dispatch. The button works through the eight reads set here, which
    // cover E20 to E27 but not E28 or E29.
    CommandDef fetch = command("Command17", CommandKind::ReadNow, 0);
    fetch.reads = {read("Label1", E(20)), read("Label2", E(21)), read("Label3", E(22)),
                   read("Label4", E(23)), read("Label5", E(24)), read("Label6", E(25)),
                   read("Label7", E(26)), read("Label8", E(27))};
    return {
        value("Command5", 24, "Text5"),
        value("Command6", 25, "Text6"),
        value("Command7", 26, "Text7"),
        value("Command8", 27, "Text8"),
        value("Command1", 20, "Text1"),
        value("Command2", 21, "Text2"),
        value("Command3", 22, "Text3"),
        value("Command4", 23, "Text4"),
        command("Command11", CommandKind::Bcd, 68, "Text11"),
        value("Command10", 67, "Text10"),
        value("Command9", 66, "Text9"),
        // "D" sets the day field from its own box; it does not touch the hours.
        command("Command28", CommandKind::QueueOnly, 69),
        fetch,
        command("Check1", CommandKind::CheckBox, 28),
        value("Command27", 29, "Text26"),
        value("Command19", 62, "Text17"),
        value("Command18", 61, "Text18"),
    };
}

// Codes 20 to 29 fall under the bound of 30 and are taken as E register numbers. Code 61 writes
// M27 and code 62 writes M28, which Label42 and Label43 read back.
DispatchTable dispatch() {
    DispatchTable t;
    t.queuedFrom = 30;
    t.codeIsERegister = true;
    t.above = {writeM(61, 27), writeM(62, 28)};
    addClockFields(t.above);
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("cfgk_modbus");
    p.title = QStringLiteral("Config. Calibração VELOR-K/Modbus");
    p.clientWidth = 5055;
    p.clientHeight = 7605;
    p.controls = controls();
    p.commands = commands();
    // Label18 to Label21 show M13 to M16, in that order, for the four inputs.
    p.readings = {read("Label18", M(13)), read("Label19", M(14)), read("Label20", M(15)),
                  read("Label21", M(16)), read("Label22", M(60)), read("Label23", M(65)),
                  read("Label24", M(66)), read("Label25", M(61)), read("Label30", M(62)),
                  read("Label42", M(27)), read("Label43", M(28))};
    p.refresh = {read("Label1", E(20)), read("Label2", E(21)), read("Label3", E(22)),
                 read("Label4", E(23)), read("Label5", E(24)), read("Label6", E(25)),
                 read("Label7", E(26)), read("Label8", E(27)), read("Label11", E(28)),
                 read("Label45", E(29))};
    p.dispatch = dispatch();
    p.sync = {sync("Check1", "Label11")};
    return p;
}

} // namespace

// Built on first call, with initialisation C++ makes thread-safe, then the same instance is
// returned.
const Profile& cfgk_modbus() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
