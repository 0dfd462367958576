#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// VELOR-D/OEM: the inputs, the Modbus switch and the address.
BuildCase oemCase() {
    return {
        adjd_oem,
        {"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29"},
        {"M14", "M15", "M16", "M60", "M65", "M66", "M61", "M62", "M63", "E7", "E8"},
        {{"E28", 1}},
        {"57 45 1C 00 01 0D"},
        {
            {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
            {"Command6", "Text6", "-1", {"57 45 19 FF FF 0D"}},
            {"Command7", "Text7", "0", {"57 45 1A 00 00 0D"}},
            {"Command8", "Text8", "300", {"57 45 1B 01 2C 0D"}},
            {"Check1", "", "", {"57 45 1C 00 00 0D"}},
            {"Command27", "Text26", "7", {"57 45 1D 00 07 0D"}},
        },
    };
}

// VELOR-H-16K: the same reads and writes, and its output frame and M17.
BuildCase h16kCase() {
    BuildCase c = oemCase();
    c.profile = adjh_16k;
    c.presses.append({{"Command19", "Text17", "380", {"57 45 08 01 7C 0D"}},
                      {"Command18", "Text18", "50", {"57 45 07 00 32 0D"}},
                      {"Command29", "Text28", "2000", {"57 4D 11 07 D0 0D"}}});
    return c;
}

const bool registered = addBuildCase(oemCase()) && addBuildCase(h16kCase());

} // namespace
} // namespace velor::cal::test
