// The simulated PID loops: the output follows the error by the loop's gains,
// the process value follows the output through a first-order lag.
#include "pidloops.h"
#include "simcontroller.h"

#include <QTest>

using velor::sim::PidLoopRegisters;
using velor::sim::pidLoopRegisters;
using velor::sim::SimController;

namespace {
int pv(const SimController& c, int loop) {
    return static_cast<qint16>(c.m(pidLoopRegisters(loop).pv));
}
int ov(const SimController& c, int loop) {
    return static_cast<qint16>(c.m(pidLoopRegisters(loop).ov));
}
void run(SimController& c, int seconds) {
    for (int i = 0; i < seconds * 10; ++i)
        c.advance(100);
}
} // namespace

class TestPidLoops : public QObject {
    Q_OBJECT
private slots:
    void registersOfEachLoop();
    void processValueSettlesAtSetPoint();
    void outputFollowsSetPoint();
    void processLagsBehindOutput();
};

void TestPidLoops::registersOfEachLoop() {
    const PidLoopRegisters one = pidLoopRegisters(1);
    QCOMPARE(one.pv, 25);
    QCOMPARE(one.sp, 31);
    QCOMPARE(one.ov, 9);
    QCOMPARE(one.gp, 34);
    QCOMPARE(one.ti, 38);
    QCOMPARE(one.td, 42);
    const PidLoopRegisters four = pidLoopRegisters(4);
    QCOMPARE(four.pv, 28);
    QCOMPARE(four.ov, 12);
    QCOMPARE(four.td, 45);
}

void TestPidLoops::processValueSettlesAtSetPoint() {
    SimController c;
    velor::sim::setUpPidLoops(c);
    QCOMPARE(pv(c, 1), 0);
    run(c, 120);
    for (int loop = 1; loop <= 4; ++loop) {
        const int sp = c.m(pidLoopRegisters(loop).sp);
        // Within a few percent despite the slow load.
        QVERIFY2(
            std::abs(pv(c, loop) - sp) < 60,
            qPrintable(QStringLiteral("loop %1: PV %2, SP %3").arg(loop).arg(pv(c, loop)).arg(sp)));
        QVERIFY(ov(c, loop) >= 0 && ov(c, loop) <= 1000);
    }
}

void TestPidLoops::outputFollowsSetPoint() {
    SimController c;
    velor::sim::setUpPidLoops(c);
    run(c, 60);
    const int before = ov(c, 2);
    c.setM(pidLoopRegisters(2).sp, 900);
    c.advance(100);
    // A proportional step at once: gain 1.5 times the new error of about 250.
    QVERIFY2(ov(c, 2) > before + 300,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(ov(c, 2))));
    run(c, 120);
    QVERIFY(std::abs(pv(c, 2) - 900) < 60);
    // No gain, no integral: the output drops to 0 and the process follows.
    c.setE(pidLoopRegisters(2).gp, 0);
    c.setE(pidLoopRegisters(2).ti, 0);
    c.setE(pidLoopRegisters(2).td, 0);
    c.advance(100);
    QCOMPARE(ov(c, 2), 0);
}

void TestPidLoops::processLagsBehindOutput() {
    SimController c;
    velor::sim::setUpPidLoops(c);
    // Hold the output at full scale with a far set-point and no integral.
    c.setM(pidLoopRegisters(4).sp, 30000);
    c.setE(pidLoopRegisters(4).ti, 0);
    c.setE(pidLoopRegisters(4).td, 0);
    QList<int> values;
    for (int s = 0; s < 5; ++s) {
        run(c, 5);
        values.append(pv(c, 4));
        QCOMPARE(ov(c, 4), 1000);
    }
    // Rising, but by less each time (time constant 25 s): a first-order lag.
    for (int i = 1; i < values.size(); ++i)
        QVERIFY(values[i] > values[i - 1]);
    QVERIFY(values[1] - values[0] > values[4] - values[3]);
    QVERIFY(values.last() < 1000);
}

QTEST_GUILESS_MAIN(TestPidLoops)
#include "tst_pidloops.moc"
