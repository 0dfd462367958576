#pragma once

// The model profiles of the calibration builds.

#include "profile.h"

namespace velor::cal {

const Profile& calr_8do8di3ao3ai();

} // namespace velor::cal
