// Calibration of the VELOR-K controller with Modbus.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::cfgk_modbus(), argc, argv);
}
