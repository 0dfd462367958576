/*
 * Declares one accessor per calibration build, each returning a reference to that build's profile;
 * the engine reads the profile but never changes it.
 */
#pragma once

// The model profiles of the calibration builds.

#include "profile.h"

namespace velor::cal {

const Profile& calr_8do8di3ao3ai();
const Profile& calf_16di12do4ai4ao();
const Profile& calf_8di6do2ai2ao();
const Profile& calr_8do8di3ao2tai2ai();
const Profile& adjd_rtc();
const Profile& adjf_32k();
const Profile& adjd_oem();
const Profile& adjh_16k();
const Profile& calr_6do4di1tai();
const Profile& calm_hmi();
const Profile& adjr_6do4di4ai();
const Profile& adjd_16k();
const Profile& cfgk_modbus();

} // namespace velor::cal
