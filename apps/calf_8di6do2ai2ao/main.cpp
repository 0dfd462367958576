// Calibration of the VELOR-F/8DI6DO2AI2AO-OEM controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::calf_8di6do2ai2ao(), argc, argv);
}
