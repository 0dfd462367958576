// Calibration of the VELOR-M controller with operator panel and Modbus.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::calm_hmi(), argc, argv);
}
