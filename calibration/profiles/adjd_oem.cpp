// VELOR-D/OEM and VELOR-H-16K: one profile, two windows. Both calibrate the
// analog inputs Ain1 and Ain2 and set the controller address and the Modbus
// flag; the VELOR-H window also shows its output frame and "M17".
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// Selects which of the two windows the shared builders produce.
enum class Variant { OemD, H16k };

std::vector<ControlDef> controls(Variant variant) {
    const bool h16k = variant == Variant::H16k;
    std::vector<ControlDef> c;
    // The VELOR-H window captions its reading labels with their own names, while the OEM window
    // shows "0".
    compactInputs(c, h16k ? "Label20" : "0", h16k ? "Label21" : "0");
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 3120, 2040, 1455, 375));
    // Positional fields in AddressRowPlace order; border keeps its default false, so this address
    // label has no border.
    addressRow(c, {480, 2400, 1560, 2400, 2640, 2520, 3480, 2520});

    // The output and M17 (shown by the VELOR-H window only).
    outputFrame(c, kLowOutputFrame, "Frame1", "Ajuste Saída Analógica", 600, 3000,
                {{"Command19", "4 mA(340 - 420)", "Text17", "Label43"},
                 {"Command18", "20 mA(45 - 55)", "Text18", "Label42"}});
    // M17 and its text box sit at top 5280, below the frame. That fits the VELOR-H client height
    // of 6075 but not the OEM height of 3045.
    c.push_back(control(T::Button, "Command29", "M17", 960, 5280, 1095, 375));
    c.push_back(control(T::TextBox, "Text28", "0", 2400, 5280, 1095, 375));
    // The controls keep their places. Hiding Frame1 also hides its rows.
    if (!h16k)
        hide(c, {"Frame1", "Command29", "Text28"});

    // Template controls neither window shows: the clock among them.
    hiddenSpareButtons(c);
    // The clock's field buttons, never shown by either window.
    c.push_back(hidden(T::Button, "Command9", "S"));
    c.push_back(hidden(T::Button, "Command10", "M"));
    c.push_back(hidden(T::Button, "Command11", "H"));
    c.push_back(hidden(T::Button, "Command28", "D"));
    hiddenNamed(c, T::TextBox, {"Text9", "Text10", "Text11", "Text27"}, "0");
    hiddenNamed(c, T::Label, {"Label22", "Label25", "Label30", "Label46"}, "00");
    hiddenNamed(c, T::Label, {"Label39", "Label40"}, ":");
    // Label11 is hidden yet remains the flag label that Check1 is synced from.
    hiddenNamed(c, T::Label,
                {"Label1",  "Label2",  "Label3",  "Label4",  "Label9",  "Label10", "Label12",
                 "Label13", "Label14", "Label15", "Label16", "Label18", "Label19", "Label23",
                 "Label24", "Label31", "Label32", "Label33", "Label34", "Label35", "Label36",
                 "Label37", "Label38", "Label41", "Label11", "Label17", "Label26", "Label27"});
    hiddenNamed(c, T::Label,
                {"Label28_0", "Label28_3", "Label28_4", "Label28_5", "Label28_6", "Label28_7",
                 "Label28_8", "Label29"},
                "{");
    return c;
}

// Only the program name, title and client height differ between the variants; the rest is shared.
Profile make(Variant variant) {
    Profile p;
    if (variant == Variant::H16k) {
        p.program = QStringLiteral("adjh_16k");
        p.title = QStringLiteral("Config. Calibração VELOR-H-16K");
        p.clientHeight = 6075;
    } else {
        p.program = QStringLiteral("adjd_oem");
        p.title = QStringLiteral("Config. Calibração VELOR-D/OEM");
        p.clientHeight = 3045;
    }
    p.clientWidth = 5220;
    p.controls = controls(variant);
    p.commands = compactCommands();
    p.readings = compactReadings();
    // E7 and E8 go into the output frame's value labels. They are read in both variants, even when
    // the OEM window hides Frame1.
    p.readings.push_back(read("Label42", E(7)));
    p.readings.push_back(read("Label43", E(8)));
    p.refresh = inputConstantsRefresh();
    p.dispatch = compactDispatch();
    p.sync = {sync("Check1", "Label11")};
    return p;
}

} // namespace

// Each accessor has its own static, so the two windows get two separate profile objects, each
// built on its first call.
const Profile& adjd_oem() {
    static const Profile profile = make(Variant::OemD);
    return profile;
}

const Profile& adjh_16k() {
    static const Profile profile = make(Variant::H16k);
    return profile;
}

} // namespace velor::cal
