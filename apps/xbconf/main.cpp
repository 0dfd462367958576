// Set-up of the Modbus RTU / XBee radio converter.
#include "calibrationapp.h"
#include "converterprofile.h"

int main(int argc, char** argv) {
    return velor::cal::runCalibration(velor::conv::xbconf(), argc, argv);
}
