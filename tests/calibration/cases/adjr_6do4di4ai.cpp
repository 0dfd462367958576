#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// The hidden Modbus switch is still set by the sync and writes E28 back.
const bool registered = addBuildCase({
    adjr_6do4di4ai,
    {"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E34", "E35", "E36", "E37", "E38",
     "E39", "E40", "E41", "E28", "E29"},
    {"M15", "M16", "M13", "M14", "M60", "M61", "M62", "M63", "E7", "E8"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        // Upper rows (Ain1, Ain2) write E24 to E27, lower rows (Ain3, Ain4) E20 to E23.
        {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
        {"Command6", "Text6", "2", {"57 45 19 00 02 0D"}},
        {"Command7", "Text7", "-2", {"57 45 1A FF FE 0D"}},
        {"Command8", "Text8", "3.5", {"57 45 1B 00 04 0D"}},
        {"Command1", "Text1", "300", {"57 45 14 01 2C 0D"}},
        {"Command2", "Text2", "2.5", {"57 45 15 00 02 0D"}},
        {"Command3", "Text3", "65535", {"57 45 16 FF FF 0D"}},
        {"Command4", "Text4", "-32768", {"57 45 17 80 00 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
