// Calibration of the VELOR-F/16DI12DO4AI4AO-OEM controller.
#include "calibrationapp.h"
#include "profiles.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::cal::calf_16di12do4ai4ao(), argc, argv);
}
