#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// Both flags set: the sync ticks both boxes, and the pulse switch's code 74
// replaces the Modbus switch's 28 in the one queue slot.
const bool registered = addBuildCase({
    calm_hmi,
    {"E70", "E71", "E72", "E73", "E28", "E29", "E74"},
    {"M15"},
    {{"E28", 1}, {"E74", 1}},
    {"57 45 4A 00 01 0D"},
    {
        {"Command1", "Text1", "300", {"57 45 46 01 2C 0D"}},
        {"Command2", "Text2", "-1", {"57 45 47 FF FF 0D"}},
        // The lower calibration point has the higher register.
        {"Command19", "Text17", "380", {"57 45 49 01 7C 0D"}},
        {"Command18", "Text18", "65535", {"57 45 48 FF FF 0D"}},
        {"Command27", "Text26", "5", {"57 45 1D 00 05 0D"}},
        // Both boxes stand ticked after the sync: a click clears them.
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
        {"Check2", "", "", {"57 45 4A 00 00 0D"}},
        {"Check2", "", "", {"57 45 4A 00 01 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
