// Calibration of the VELOR-D/OEM controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::adjd_oem(), argc, argv);
}
