/*
 * Registers one calibration build case for the adjd_16k profile, listing its named items and, for
 * each control with any value entered, the frames that control is expected to send.
 */
#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// The flag exists only so that addBuildCase runs during static initialisation. Check1 is listed
// twice, each time with a different expected frame.
const bool registered = addBuildCase({
    adjd_16k,
    {"E24", "E25", "E26", "E27", "E28", "E29"},
    {"M15", "M16"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
        {"Command6", "Text6", "-1", {"57 45 19 FF FF 0D"}},
        {"Command7", "Text7", "300", {"57 45 1A 01 2C 0D"}},
        {"Command8", "Text8", "2", {"57 45 1B 00 02 0D"}},
        {"Command27", "Text26", "5", {"57 45 1D 00 05 0D"}},
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
        {"Check1", "", "", {"57 45 1C 00 01 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
