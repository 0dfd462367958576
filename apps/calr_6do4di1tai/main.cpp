// Calibration of the VELOR-R/6DO4DI1TAI controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::calr_6do4di1tai(), argc, argv);
}
