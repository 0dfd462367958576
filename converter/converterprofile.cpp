/*
 * Defines the converter configuration window, program xbconf. It holds a ten-row table of radio
 * addresses with four entries per row, a Modbus switch row, and template controls placed off to
 * the right or kept hidden. The kRadioRows table drives layout, commands, refresh and tab order
 * alike. radioRegister maps each row and column to one E register, so a button writes its box into
 * that register and the refresh shows it in the label under the box. xbconf() builds the Profile
 * once and shares it.
 */
#include "converterprofile.h"

#include "layout.h"

namespace velor::conv {

namespace {

using namespace cal;
using namespace cal::def;
using T = ControlType;

// Radio row n keeps "End. 1" to "End. 4" in E n, E 40+n, E 60+n, E 80+n.
int radioRegister(int row, int column) {
    // Examples: row 3, column 2 gives 20 + 40 + 3 = 63, and row 10, column 3 gives 90. Column 0
    // yields 1 to 10, and columns 1 to 3 yield 41 to 50, 61 to 70 and 81 to 90.
    return column == 0 ? row : 20 + 20 * column + row;
}

// One cell of a row: the button that sends, the box it reads, and the label that shows the
// register back.
struct RadioColumn {
    const char* button;
    const char* text;
    const char* label;
    const char* initial; // the entry box's text at start
};

// One table row. The box and label stand kCellStep and twice kCellStep below buttonTop.
struct RadioRow {
    const char* caption; // the row's caption label
    int captionTop;
    int buttonTop;
    RadioColumn columns[4]; // "End. 1" to "End. 4"
};

// Rows 1 to 5 fill the left half of the window, rows 6 to 10 the right half.
const RadioRow kRadioRows[10] = {
    {"Label49",
     600,
     360,
     {{"Command5", "Text5", "Label5", "64"},
      {"Command6", "Text6", "Label6", "104"},
      {"Command7", "Text7", "Label7", "216"},
      {"Command8", "Text8", "Label8", "26"}}},
    {"Label50",
     1800,
     1440,
     {{"Command2", "Text2", "Label2", "64"},
      {"Command3", "Text3", "Label3", "134"},
      {"Command4", "Text4", "Label4", "116"},
      {"Command13", "Text12", "Label12", "38"}}},
    {"Label51",
     3000,
     2640,
     {{"Command36", "Text32", "Label55", "0"},
      {"Command35", "Text31", "Label54", "0"},
      {"Command34", "Text30", "Label53", "0"},
      {"Command33", "Text29", "Label52", "0"}}},
    {"Label56",
     4200,
     3840,
     {{"Command40", "Text36", "Label60", "0"},
      {"Command39", "Text35", "Label59", "0"},
      {"Command38", "Text34", "Label58", "0"},
      {"Command37", "Text33", "Label57", "0"}}},
    {"Label61",
     5280,
     4920,
     {{"Command44", "Text40", "Label65", "0"},
      {"Command43", "Text39", "Label64", "0"},
      {"Command42", "Text38", "Label63", "0"},
      {"Command41", "Text37", "Label62", "0"}}},
    {"Label66",
     600,
     240,
     {{"Command48", "Text44", "Label70", "0"},
      {"Command47", "Text43", "Label69", "0"},
      {"Command46", "Text42", "Label68", "0"},
      {"Command45", "Text41", "Label67", "0"}}},
    {"Label71",
     1800,
     1440,
     {{"Command52", "Text48", "Label75", "0"},
      {"Command51", "Text47", "Label74", "0"},
      {"Command50", "Text46", "Label73", "0"},
      {"Command49", "Text45", "Label72", "0"}}},
    {"Label76",
     2880,
     2520,
     {{"Command56", "Text52", "Label80", "0"},
      {"Command55", "Text51", "Label79", "0"},
      {"Command54", "Text50", "Label78", "0"},
      {"Command53", "Text49", "Label77", "0"}}},
    {"Label81",
     3960,
     3600,
     {{"Command60", "Text56", "Label85", "0"},
      {"Command59", "Text55", "Label84", "0"},
      {"Command58", "Text54", "Label83", "0"},
      {"Command57", "Text53", "Label82", "0"}}},
    {"Label86",
     5160,
     4800,
     {{"Command64", "Text60", "Label90", "0"},
      {"Command63", "Text59", "Label89", "0"},
      {"Command62", "Text58", "Label88", "0"},
      {"Command61", "Text57", "Label87", "0"}}},
};

constexpr int kCellWidth = 735;
constexpr int kCellHeight = 375;
constexpr int kValueLabelWidth = 615;
constexpr int kCellStep = 360; // button, entry box and value label stand one below the other

// Everything from here on lies beyond the right edge of the client area.
constexpr int kOffWindow = 13680;

// Rows 0 to 4 use leftColumns with their caption at x 480, and rows 5 to 9 use rightColumns with
// their caption at 5880. Each cell stacks button, box and label at buttonTop, +360 and +720, so
// row 1, column 0 sits at 360, 720 and 1080.
void radioTable(std::vector<ControlDef>& c) {
    const int leftColumns[4] = {1800, 2760, 3720, 4680};
    const int rightColumns[4] = {7200, 8160, 9120, 10080};
    for (int r = 0; r < 10; ++r) {
        const RadioRow& row = kRadioRows[r];
        const bool left = r < 5;
        // The QByteArray holds the UTF-8 bytes until the end of this iteration, long enough for
        // the control() call that takes constData().
        const QByteArray caption = QStringLiteral("Radio Modbus endereço %1").arg(r + 1).toUtf8();
        c.push_back(control(T::Label, row.caption, caption.constData(), left ? 480 : 5880,
                            row.captionTop, 1215, r == 0 ? 615 : 375));
        for (int k = 0; k < 4; ++k) {
            const RadioColumn& col = row.columns[k];
            const int x = (left ? leftColumns : rightColumns)[k];
            // Only column 0 of rows 2 to 10 drops the space. Row 1 shows "End. 1", row 2 shows
            // "End.1", and every other column shows "End. 2" to "End. 4".
            const QByteArray buttonCaption =
                (k > 0 || r == 0 ? QStringLiteral("End. %1") : QStringLiteral("End.%1"))
                    .arg(k + 1)
                    .toUtf8();
            c.push_back(control(T::Button, col.button, buttonCaption.constData(), x, row.buttonTop,
                                kCellWidth, kCellHeight));
            c.push_back(control(T::TextBox, col.text, col.initial, x, row.buttonTop + kCellStep,
                                kCellWidth, kCellHeight));
            c.push_back(control(T::Label, col.label, "0", x, row.buttonTop + 2 * kCellStep,
                                kValueLabelWidth, kCellHeight));
        }
    }

    // The Modbus switch, below the table.
    c.push_back(control(T::TextBox, "Text1", "0", 240, 7200, kCellWidth, kCellHeight));
    c.push_back(control(T::Label, "Label1", "0", 1080, 7200, kValueLabelWidth, kCellHeight));
    // Sends Text1 as code 28, so E28, which the refresh reads back into Label1.
    c.push_back(control(T::Button, "Command1", "Usa MODBUS   --> 0=NÃO   --> 1=SIM", 1680, 7200,
                        3855, kCellHeight));
}

// Template controls beyond the right edge: they exist and their handlers act
// (a test can press them), but no one can see them, so they take no focus.
void offWindow(std::vector<ControlDef>& c) {
    const int x = kOffWindow;
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", x, 240, 1455, 375));

    c.push_back(control(T::Frame, "Frame1", "Ajuste Saída Analógica", x, 720, 3975, 1335));
    // These are given Frame1 as parent, so their small x values are positions inside the frame,
    // still off-window.
    c.push_back(control(T::Button, "Command19", "4 mA(340 - 420)", 1440, 360, 1455, 375, "Frame1"));
    c.push_back(control(T::TextBox, "Text17", "0", 3000, 360, 735, 285, "Frame1"));
    c.push_back(control(T::Label, "Label42", "Label42", 600, 360, 735, 255, "Frame1"));
    c.push_back(control(T::Button, "Command18", "20 mA(45 - 55)", 1440, 840, 1455, 375, "Frame1"));
    c.push_back(control(T::TextBox, "Text18", "0", 3000, 840, 735, 285, "Frame1"));
    c.push_back(control(T::Label, "Label43", "Label43", 600, 960, 735, 255, "Frame1"));

    struct Row {
        const char* button;
        const char* caption;
        const char* text;
    };
    const Row rows[] = {
        {"Command12", "Span- Ain5", "Text13"}, {"Command15", "Zero- Ain6", "Text14"},
        {"Command14", "Span- Ain6", "Text15"}, {"Command21", "Zero- Ain7", "Text16"},
        {"Command20", "Span- Ain7", "Text20"}, {"Command23", "Zero- Ain8", "Text19"},
        {"Command22", "Span- Ain8", "Text22"}, {"Command27", "Alterar", "Text26"}};
    // Eight rows 480 apart, with tops from 2280 to 5640. After the loop top is 6120.
    int top = 2280;
    for (const Row& row : rows) {
        c.push_back(control(T::Button, row.button, row.caption, x, top, 1095, 375));
        c.push_back(control(T::TextBox, row.text, "0", x + 1200, top, 735, 375));
        top += 480;
    }
    // top - 480 is 5640, the row of Command27 and Text26, so the address label and its value sit
    // beside it.
    c.push_back(
        control(T::Label, "Label44", "Endereço  Controlador", x + 2040, top - 480, 975, 495));
    c.push_back(control(T::Label, "Label45", "0", x + 3120, top - 480, 615, 375));

    const char* outputs[][2] = {
        {"Command29", "AO1"}, {"Command30", "AO2"}, {"Command31", "AO3"}, {"Command32", "AO4"}};
    // AO1 to AO4 sit at x, x+600, x+1200 and x+1800 on top 6120.
    for (int i = 0; i < 4; ++i)
        c.push_back(control(T::Button, outputs[i][0], outputs[i][1], x + 600 * i, top, 495, 375));
    c.push_back(control(T::TextBox, "Text28", "0", x + 2520, top, 735, 375));

    // Labels that nothing updates; Label11 is the Modbus box's flag source.
    top += 600;
    int left = x;
    for (const char* name : {"Label11", "Label13", "Label14", "Label15", "Label20", "Label21",
                             "Label31", "Label32", "Label35"}) {
        c.push_back(control(T::Label, name, "0", left, top, 615, 255));
        left += 720;
    }
    top += 360;
    left = x;
    for (const char* name :
         {"Label18", "Label19", "Label23", "Label24", "Label33", "Label47", "Label48"}) {
        c.push_back(control(T::Label, name, name, left, top, 735, 255));
        left += 840;
    }
    top += 360;
    left = x;
    for (const char* name : {"Label28_0", "Label28_1", "Label28_2", "Label28_4", "Label28_5",
                             "Label28_6", "Label28_7", "Label29"}) {
        c.push_back(brace(name, left, top));
        left += 600;
    }
}

// Template controls the window keeps hidden: never seen, focused or pressed.
void hiddenControls(std::vector<ControlDef>& c) {
    const std::pair<const char*, const char*> buttons[] = {
        {"Command9", "S"},
        {"Command10", "M"},
        {"Command11", "H"},
        {"Command16", "Span- Ain8"},
        {"Command17", "Busca parâmetros"},
        {"Command24", "Limite corrente Inferior(mA)"},
        {"Command25", "Limite corrente Superior(mA)"},
        {"Command26", "Limite corrente Deslig. (mA)"},
        {"Command28", "D"}};
    for (const auto& [name, caption] : buttons)
        c.push_back(hidden(T::Button, name, caption));
    hiddenNamed(c, T::TextBox,
                {"Text9", "Text10", "Text11", "Text21", "Text23", "Text24", "Text25", "Text27"},
                "0");
    hiddenNamed(c, T::Label,
                {"Label9", "Label10", "Label16", "Label22", "Label25", "Label30", "Label34",
                 "Label36", "Label37", "Label38", "Label39", "Label40", "Label41", "Label46",
                 "Label17", "Label26", "Label27"});
    hiddenNamed(c, T::Label, {"Label28_3", "Label28_8"}, "{");
}

// Order: the visible table, then the off-window controls, then the hidden ones.
std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    radioTable(c);
    offWindow(c);
    hiddenControls(c);
    return c;
}

// The forty radio commands come in row-then-column order. For example, Command36 (row 3, column 0)
// sends Text32 as code 3.
std::vector<CommandDef> commands() {
    std::vector<CommandDef> out;
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 4; ++k) {
            const RadioColumn& col = kRadioRows[r].columns[k];
            out.push_back(value(col.button, radioRegister(r + 1, k), col.text));
        }
    }
    // Writes E28, the same register Check1's code names.
    out.push_back(value("Command1", 28, "Text1"));

    out.push_back(command("Check1", CommandKind::CheckBox, 28));
    out.push_back(value("Command18", 61, "Text18"));
    out.push_back(value("Command19", 62, "Text17"));
    out.push_back(value("Command12", 35, "Text13"));
    out.push_back(value("Command14", 37, "Text15"));
    out.push_back(value("Command15", 36, "Text14"));
    out.push_back(value("Command20", 39, "Text20"));
    out.push_back(value("Command21", 38, "Text16"));
    out.push_back(value("Command22", 41, "Text22"));
    out.push_back(value("Command23", 40, "Text19"));
    out.push_back(value("Command27", 29, "Text26"));
    // All four output buttons send the shared Text28, under codes 70 to 73, as ValueNoRestart.
    out.push_back(command("Command29", CommandKind::ValueNoRestart, 70, "Text28"));
    out.push_back(command("Command30", CommandKind::ValueNoRestart, 71, "Text28"));
    out.push_back(command("Command31", CommandKind::ValueNoRestart, 72, "Text28"));
    out.push_back(command("Command32", CommandKind::ValueNoRestart, 73, "Text28"));
    return out;
}

// The Modbus flag, then row by row E n, E 40+n, E 60+n, E 80+n.
std::vector<ReadEntry> refresh() {
    // The result has 41 entries: Label1, then one label per cell. For example, Label55 shows E3
    // for row 3, column 0.
    std::vector<ReadEntry> out = {read("Label1", E(28))};
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 4; ++k)
            out.push_back(read(kRadioRows[r].columns[k].label, E(radioRegister(r + 1, k))));
    }
    return out;
}

// The visible controls only: rows 1 and 2 with the Modbus row, then rows 3
// to 10, each its entry boxes from "End. 4" to "End. 1", then its buttons.
std::vector<QString> tabOrder() {
    // Rows 1 and 2 and the Modbus row list their buttons first, then their boxes.
    std::vector<QString> out =
        names({"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
               "Command8", "Command13", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
               "Text7", "Text8", "Text12"});
    // Row 3 gives Text29, Text30, Text31 and Text32, then Command33 to Command36.
    for (int r = 2; r < 10; ++r) {
        for (int k = 3; k >= 0; --k)
            out.push_back(QString::fromLatin1(kRadioRows[r].columns[k].text));
        for (int k = 3; k >= 0; --k)
            out.push_back(QString::fromLatin1(kRadioRows[r].columns[k].button));
    }
    return out;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("xbconf");
    p.title = QStringLiteral("Config. conversor MODBUSRTU/XBEE");
    p.clientWidth = 11400;
    p.clientHeight = 8400;
    p.controls = controls();
    p.tabOrder = tabOrder();
    p.commands = commands();
    p.refresh = refresh();
    // Every code is the number of the E register it writes.
    p.dispatch.queuedFrom = 100;
    p.dispatch.codeIsERegister = true;
    // Label11 is never read into: the box is set unchecked once.
    p.sync = {sync("Check1", "Label11")};
    // Timing for this window: a 200 ms tick, with refreshPauseMs set to 100 below.
    p.tickMs = 200;
    p.frames = FrameForm::Padded;
    p.refreshPauseMs = 100;
    p.fixedSize = true;
    return p;
}

} // namespace

// Built on first call, with initialisation C++ makes thread-safe, then shared by reference.
const Profile& xbconf() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::conv
