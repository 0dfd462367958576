// Calibration of the VELOR-D-16K/8DO8DI controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::adjd_16k(), argc, argv);
}
