// Every calibration build against the simulated controller: the frames of
// its first poll cycle and what each shown control's write tick sends.
#include "calibrationrig.h"
#include "profilecases.h"

#include <QCheckBox>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace velor::cal::test {

// A function-local static is built on its first call, so cases appended before main, from any
// translation unit, land in a list that already exists.
static QList<BuildCase>& table() {
    static QList<BuildCase> cases;
    return cases;
}

// Appends with no duplicate check. buildCase returns the first case whose program matches, so a
// later case with the same program is never run. The result is always true.
bool addBuildCase(const BuildCase& c) {
    table().append(c);
    return true;
}

const QList<BuildCase>& buildCases() {
    return table();
}

} // namespace velor::cal::test

namespace {

// Keeps the order of regs, so the list compares element by element with the hex of the writes the
// rig made.
QStringList readFrames(const QStringList& regs) {
    QStringList out;
    for (const QString& r : regs)
        out.append(hexBytes(readFrameOf(regNamed(r))));
    return out;
}

QStringList hex(const QList<QByteArray>& frames) {
    QStringList out;
    for (const QByteArray& f : frames)
        out.append(hexBytes(f));
    return out;
}

// Linear search by program name, and the first match wins. With no match, qFatal ends the whole
// test run rather than failing one row.
const BuildCase& buildCase(const QString& program) {
    for (const BuildCase& c : buildCases()) {
        if (c.profile().program == program)
            return c;
    }
    qFatal("no case for %s", qPrintable(program));
}

// Adds one data row per registered case, named after its program and carrying it. buildCase later
// turns that name back into the case.
void addRows() {
    QTest::addColumn<QString>("program");
    for (const BuildCase& c : buildCases()) {
        const QString program = c.profile().program;
        QTest::newRow(qPrintable(program)) << program;
    }
}

// A window whose first cycle (and its sync) has run.
void settle(Rig& rig, const BuildCase& c) {
    // Presets go in before load so that the first cycle already reads them from the controller.
    for (const auto& [reg, value] : c.preset)
        rig.preset(reg, value);
    rig.load();
}

} // namespace

class TestProfiles : public QObject {
    Q_OBJECT
private slots:
    void firstCycle_data() { addRows(); }
    void firstCycle();
    void presses_data() { addRows(); }
    void presses();
};

void TestProfiles::firstCycle() {
    QFETCH(QString, program);
    const BuildCase& c = buildCase(program);
    Rig rig(c.profile());
    settle(rig, c);

    // The first cycle runs in this order: tick 1 writes nothing, tick 2 sends the refresh reads
    // and tick 3 the readings. Ticks 4 to 6 write nothing, tick 7 sends the refresh again, and the
    // sync follows.
    rig.ticks(1);
    QCOMPARE(hex(rig.takeWrites()), QStringList());
    rig.ticks(1);
    QCOMPARE(hex(rig.takeWrites()), readFrames(c.refresh));
    rig.ticks(1);
    QCOMPARE(hex(rig.takeWrites()), readFrames(c.readings));
    rig.ticks(3); // ticks 4 to 6: nothing queued, nothing written
    QCOMPARE(hex(rig.takeWrites()), QStringList());
    rig.ticks(1);
    QCOMPARE(hex(rig.takeWrites()), readFrames(c.refresh));
    rig.ticks(3); // the sync at the end of the cycle
    QVERIFY(!rig.window->syncPending());
    // Whatever the sync ticks wrote is dropped, so the next ten ticks alone are compared with
    // syncWrites.
    rig.takeWrites();
    rig.ticks(10);
    QCOMPARE(hex(rig.takeWriteFrames()), c.syncWrites);
    QVERIFY(rig.messages.isEmpty());
}

void TestProfiles::presses() {
    QFETCH(QString, program);
    const BuildCase& c = buildCase(program);
    Rig rig(c.profile());
    settle(rig, c);
    // Thirty ticks carry the window past its first cycle and sync. Their writes are discarded so
    // that each press is judged only by its own frames.
    rig.ticks(30);
    rig.takeWrites();

    for (const PressCase& p : c.presses) {
        QWidget* w = rig.window->control(p.control);
        // The control must exist and be visible relative to the window. The failure message names
        // it.
        QVERIFY2(w && w->isVisibleTo(rig.window.get()), qPrintable(p.control));
        if (!p.textBox.isEmpty())
            rig.type(p.textBox.toLatin1().constData(), p.typed);
        rig.click(p.control.toLatin1().constData());
        rig.ticks(10);
        QVERIFY2(rig.messages.isEmpty(), qPrintable(p.control));
        QCOMPARE(hex(rig.takeWriteFrames()), p.frames);
        // Ten more ticks and a drain keep any late write from one press out of the next press's
        // frames.
        rig.ticks(10);
        rig.takeWrites();
    }
}

QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
