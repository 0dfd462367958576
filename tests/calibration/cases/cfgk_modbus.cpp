/*
 * Registers the calibration case for the cfgk_modbus build: ten refreshed E registers, eleven M
 * readings, and E28 preset to 1 and sent back by the sync. It then lists the frames each press
 * must produce, in the order the presses are made.
 */
#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// Command1 to Command4 write E20 to E23 (0x14 to 0x17), and Command5 to Command8 write E24 to E27.
// Command17 must send no W frame at all. Command19 and Command18 go to M28 and M27, the same
// registers listed among this build's readings, rather than to E registers.
const bool registered = addBuildCase({
    cfgk_modbus,
    {"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29"},
    {"M13", "M14", "M15", "M16", "M60", "M65", "M66", "M61", "M62", "M27", "M28"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
        {"Command6", "Text6", "7", {"57 45 19 00 07 0D"}},
        {"Command7", "Text7", "-1", {"57 45 1A FF FF 0D"}},
        {"Command8", "Text8", "2", {"57 45 1B 00 02 0D"}},
        {"Command1", "Text1", "300", {"57 45 14 01 2C 0D"}},
        {"Command2", "Text2", "21", {"57 45 15 00 15 0D"}},
        {"Command3", "Text3", "22", {"57 45 16 00 16 0D"}},
        {"Command4", "Text4", "65535", {"57 45 17 FF FF 0D"}},
        // "D" right after a press that staged high byte 255: the day field
        // from its own box, high byte 0, then its selector.
        {"Command28", "Text27", "25", {"57 4D 45 00 25 0D", "57 4D 41 00 04 0D"}},
        {"Command11", "Text11", "23", {"57 4D 44 00 23 0D", "57 4D 41 00 03 0D"}},
        {"Command10", "Text10", "45", {"57 4D 43 00 45 0D", "57 4D 41 00 02 0D"}},
        {"Command9", "Text9", "30", {"57 4D 42 00 30 0D", "57 4D 41 00 01 0D"}},
        {"Command17", "", "", {}},
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
        {"Command27", "Text26", "5", {"57 45 1D 00 05 0D"}},
        {"Command19", "Text17", "400", {"57 4D 1C 01 90 0D"}},
        {"Command18", "Text18", "50", {"57 4D 1B 00 32 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
