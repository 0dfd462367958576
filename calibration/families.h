#pragma once

// Tables that several calibration builds of one controller family share:
// the compact two-input windows and the small windows with one input and one
// output frame.

#include "profile.h"

#include <vector>

namespace velor::cal::def {

// The refresh of the compact two-input windows: E20 to E27 into Label1 to
// Label8 (only the last four shown), the Modbus flag E28 into the hidden
// Label11 and the controller address E29 into Label45.
std::vector<ReadEntry> inputConstantsRefresh();

// The readings the compact windows begin with: M14 (hidden Label19), the
// inputs M15 and M16 (Label20, Label21), then the clock's seconds, set
// register, M66, minutes, hours and day field (Label22 to Label46).
std::vector<ReadEntry> compactReadings();

// The handlers of the compact windows: zero and span of Ain1 and Ain2 (24 to
// 27), "Usar Modbus" (28), "Alterar" (29), the output frame's 4 mA and
// 20 mA points (62, 61) and "M17" (70, without restarting the cycle).
std::vector<CommandDef> compactCommands();

// The write tick of the compact windows: every code below 30 writes the E
// register of that number; above 60 the output frame's 20 mA and 4 mA
// points (61, 62 as E7, E8), the clock's seconds, minutes and hours in BCD
// (66 to 68), its day field as one digit (69) and M17 (70).
DispatchTable compactDispatch();

// The refresh of the small windows with one input and one output frame:
// the input's zero and span E70, E71 (Label1, Label2), the output's 20 mA
// and 4 mA points E72, E73 (Label43, Label42), the Modbus flag E28
// (Label11), the controller address E29 (Label45) and the pulse-output flag
// E74 (Label48).
std::vector<ReadEntry> oneOutputRefresh();

// Their write tick: every code below 30 writes the E register of that
// number; above 60 the calibration constants 70 to 74 as "WE" of the code,
// 61 and 62 as "WM" 27 and 28, and the template's clock fields.
DispatchTable oneOutputDispatch();

} // namespace velor::cal::def
