// Calibration of the VELOR-F-32K-OEM controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::adjf_32k(), argc, argv);
}
