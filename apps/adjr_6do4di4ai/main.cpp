// Calibration of the VELOR-R/6DO4DI4AI controller's four analog inputs.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::adjr_6do4di4ai(), argc, argv);
}
