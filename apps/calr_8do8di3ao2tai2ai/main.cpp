// Calibration of the VELOR-R/8DO8DI3AO2TAI2AI controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::calr_8do8di3ao2tai2ai(), argc, argv);
}
