#include "pidloops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace velor::sim {

PidLoopRegisters pidLoopRegisters(int loop) {
    return {24 + loop, 30 + loop, 8 + loop, 33 + loop, 37 + loop, 41 + loop};
}

namespace {
struct LoopState {
    double pv = 0;       // exact process value (the register holds it rounded)
    double integral = 0; // integral term, in output units
    double lastError = 0;
    bool started = false;
};

// Lag time constant and load of each loop.
constexpr std::array<double, 4> kLagSeconds = {6.0, 10.0, 15.0, 25.0};
constexpr std::array<double, 4> kLoadAmplitude = {60.0, 40.0, 80.0, 30.0};
constexpr std::array<double, 4> kLoadPeriodSeconds = {45.0, 70.0, 90.0, 120.0};
} // namespace

SimController::Behaviour pidLoops() {
    auto state = std::make_shared<std::array<LoopState, 4>>();
    return [state](SimController& c, int elapsedMs) {
        if (elapsedMs <= 0)
            return;
        const double dt = elapsedMs / 1000.0;
        const double t = c.elapsedMs() / 1000.0;
        for (int i = 0; i < 4; ++i) {
            LoopState& s = (*state)[i];
            const PidLoopRegisters r = pidLoopRegisters(i + 1);
            const double sp = static_cast<qint16>(c.m(r.sp));
            if (!s.started) {
                s.pv = static_cast<qint16>(c.m(r.pv));
                s.lastError = sp - s.pv;
                s.started = true;
            }
            const double gain = static_cast<qint16>(c.e(r.gp)) / 10.0;
            const double ti = static_cast<qint16>(c.e(r.ti));
            const double td = static_cast<qint16>(c.e(r.td));

            const double error = sp - s.pv;
            const double derivative = (error - s.lastError) / dt;
            s.lastError = error;
            double out = gain * error;
            if (ti > 0) {
                const double next = s.integral + gain * error * dt / ti;
                // No wind-up: the integral only grows while the output is
                // not held at a limit in the same direction.
                const double trial = out + next;
                if ((trial < 1000 || error < 0) && (trial > 0 || error > 0))
                    s.integral = next;
            } else {
                s.integral = 0; // integral term off
            }
            out += s.integral;
            if (td > 0)
                out += gain * td * derivative;
            out = std::clamp(out, 0.0, 1000.0);

            // The process: a first-order lag behind the output, less a slow
            // load.
            const double load =
                kLoadAmplitude[i] * std::sin(2 * std::numbers::pi * t / kLoadPeriodSeconds[i]);
            const double target = out - load;
            s.pv += (target - s.pv) * std::min(1.0, dt / kLagSeconds[i]);

            c.setM(r.ov, static_cast<int>(std::lround(out)));
            c.setM(r.pv, static_cast<int>(std::lround(s.pv)));
        }
    };
}

void setUpPidLoops(SimController& c) {
    constexpr std::array<int, 4> sp = {500, 650, 300, 800};
    constexpr std::array<int, 4> gp = {20, 15, 30, 10}; // tenths
    constexpr std::array<int, 4> ti = {8, 12, 6, 20};
    constexpr std::array<int, 4> td = {0, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        const PidLoopRegisters r = pidLoopRegisters(i + 1);
        c.setM(r.sp, sp[i]);
        c.setM(r.pv, 0);
        c.setM(r.ov, 0);
        c.setE(r.gp, gp[i]);
        c.setE(r.ti, ti[i]);
        c.setE(r.td, td[i]);
    }
    c.setM(59, 1); // answered by the supervisor's connection probe
    c.addBehaviour(pidLoops());
}

} // namespace velor::sim
