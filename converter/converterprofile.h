#pragma once

// The radio converter's window, as a profile of the calibration engine: the
// radio address table (ten rows of four E registers) and the Modbus switch,
// read and written with the padded frames on a 200 ms poll cycle.

#include "profile.h"

namespace velor::conv {

const cal::Profile& xbconf();

} // namespace velor::conv
