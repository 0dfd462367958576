/*
 * Builds the profile of the VELOR-D-16K/8DO8DI window, which has two analog inputs with their zero
 * and span rows, the Modbus check box and the controller address row, while the template's other
 * controls stay hidden. controls() lays out the window, make() adds the commands, the readings,
 * the refresh list and the compact dispatch table, and adjd_16k() builds that profile once into a
 * function-local static.
 */
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;

    // Analog inputs: reading, brace, zero row, span row.
    compactInputs(c, "0", "0");

    // Modbus switch and controller address.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 3120, 2040, 1455, 375));
    // The address label gets a single border. The caption and value share top 2400, while the text
    // box and "Alterar" sit lower, at 2520.
    addressRow(c, {.captionLeft = 480,
                   .captionTop = 2400,
                   .valueLeft = 1560,
                   .valueTop = 2400,
                   .textLeft = 2640,
                   .textTop = 2520,
                   .buttonLeft = 3480,
                   .buttonTop = 2520,
                   .border = true});

    // Template controls this build keeps but never shows.
    c.push_back(hidden(T::Frame, "Frame1", "Ajuste Saída Analógica"));
    // Frame members stay hidden even where the frame is hidden too.
    c.push_back(hidden(T::Button, "Command19", "4 mA(340 - 420)", "Frame1"));
    c.push_back(hidden(T::Button, "Command18", "20 mA(45 - 55)", "Frame1"));
    hiddenNamed(c, T::TextBox, {"Text17", "Text18"}, "0", "Frame1");
    hiddenNamed(c, T::Label, {"Label42", "Label43"}, nullptr, "Frame1");
    // Each pair is a button name and its template caption, pushed as a hidden button in list
    // order.
    const std::pair<const char*, const char*> hiddenButtons[] = {
        {"Command1", "Zero- Ain3"}, {"Command2", "Span- Ain3"}, {"Command3", "Zero- Ain4"},
        {"Command4", "Span- Ain4"}, {"Command9", "S"},          {"Command10", "M"},
        {"Command11", "H"},         {"Command28", "D"},         {"Command29", "M17"}};
    for (const auto& [name, caption] : hiddenButtons)
        c.push_back(hidden(T::Button, name, caption));
    // These take the template's own captions from hiddenTemplateButtons rather than captions given
    // here.
    hiddenTemplateButtons(c, {"Command17", "Command12", "Command13", "Command14", "Command15",
                              "Command16", "Command20", "Command21", "Command22", "Command23",
                              "Command24", "Command25", "Command26"});
    hiddenNamed(c, T::TextBox,
                {"Text1",  "Text2",  "Text3",  "Text4",  "Text9",  "Text10", "Text11",
                 "Text27", "Text28", "Text12", "Text13", "Text14", "Text15", "Text16",
                 "Text19", "Text20", "Text21", "Text22", "Text23", "Text24", "Text25"},
                "0");
    hiddenNamed(c, T::Label, {"Label1", "Label2", "Label3", "Label4"}, "0");
    hiddenNamed(c, T::Label, {"Label22", "Label25", "Label30", "Label46"}, "00");
    hiddenNamed(c, T::Label, {"Label39", "Label40"}, ":");
    hiddenNamed(c, T::Label, {"Label9",  "Label10", "Label11", "Label12", "Label13", "Label14",
                              "Label15", "Label16", "Label17", "Label18", "Label19", "Label23",
                              "Label24", "Label26", "Label27", "Label31", "Label32", "Label33",
                              "Label34", "Label35", "Label36", "Label37", "Label38", "Label41"});
    // compactInputs supplies only members 1 and 2 of Label28, so the other braces are kept here,
    // hidden.
    hiddenNamed(c, T::Label,
                {"Label29", "Label28_0", "Label28_3", "Label28_4", "Label28_5", "Label28_6",
                 "Label28_7", "Label28_8"},
                "{");
    return c;
}

// The compact family's table is used unchanged.
DispatchTable dispatch() {
    DispatchTable t = compactDispatch();
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("adjd_16k");
    p.title = QStringLiteral("Config. Calibração VELOR-D-16K/8DO8DI");
    p.clientWidth = 5325;
    p.clientHeight = 3330;
    p.controls = controls();
    // Command5 to Command8 queue codes 24 to 27 with the values typed in Text5 to Text8. Command27
    // queues code 29 with the address from Text26. Check1 stages 1 or 0 under code 28.
    p.commands = {
        value("Command5", 24, "Text5"),   value("Command6", 25, "Text6"),
        value("Command7", 26, "Text7"),   value("Command8", 27, "Text8"),
        value("Command27", 29, "Text26"), command("Check1", CommandKind::CheckBox, 28),
    };
    // Tick 3 reads M15 and M16 into the two reading labels that compactInputs placed.
    p.readings = {read("Label20", M(15)), read("Label21", M(16))};
    // The refresh reads E24 to E29, matching the codes the commands queue: E24 to E27 go back into
    // the value labels, E28 into the hidden Label11 and E29 into the address label.
    p.refresh = {read("Label5", E(24)), read("Label6", E(25)),  read("Label7", E(26)),
                 read("Label8", E(27)), read("Label11", E(28)), read("Label45", E(29))};
    p.dispatch = dispatch();
    // Label11 is hidden but still receives E28 from the refresh, and Check1 follows that flag.
    p.sync = {sync("Check1", "Label11")};
    // The main window's load opens the port; the dialog does not reopen it.
    p.reopenPortOnOpen = false;
    return p;
}

} // namespace

// Constructed on the first call; every later call returns the same object.
const Profile& adjd_16k() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
