// Four PID loops for the simulated controller, on the registers the PID
// supervisor reads: loop n keeps its process value in M(24+n), set-point in
// M(30+n), output in M(8+n), gain in E(33+n) (tenths), integral time in
// E(37+n) and derivative time in E(41+n) (seconds; 0 turns the term off).
// Values are tenths of a percent (1000 = 100.0 %).
#pragma once

#include "simcontroller.h"

namespace velor::sim {

struct PidLoopRegisters {
    int pv, sp, ov, gp, ti, td;
};
PidLoopRegisters pidLoopRegisters(int loop); // loop 1..4

// The loops' dynamics: each output follows its loop's error by the loop's
// gains (clamped to 0..1000), each process value follows its output through
// a first-order lag, pushed about by a slow load that differs per loop.
SimController::Behaviour pidLoops();

// Start values (set-points, gains, times, process values at 0) and the loops.
void setUpPidLoops(SimController& controller);

} // namespace velor::sim
