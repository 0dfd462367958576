// Calibration of the VELOR-H-16K controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::adjh_16k(), argc, argv);
}
