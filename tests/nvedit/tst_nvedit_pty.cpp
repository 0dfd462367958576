// The memory editor over the real serial layer against the simulator program
// on a pseudo-terminal.
#include "nveditwindow.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <memory>

using namespace velor;
using namespace velor::nvedit;
using velor::sim::SimProcess;

// Waits for the simulator's replies and the editor's timer: long enough for a
// loaded machine, and spent only when the event never comes.
constexpr int kEventWaitMs = 30000;

class TestNvEditPty : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesRows();
    void readAllOnTheTimer();
    void readAllShowsEveryRow();
};

void TestNvEditPty::readsAndWritesRows() {
    SimProcess sim;
    QVERIFY2(sim.start(7, {"--scenario", "quiet", "--chunk", "2", "--set", "M21=1234"}),
             qPrintable(sim.error()));
    QtSerialPort port;
    NvEditWindow window(&port);
    QStringList errors;
    window.showError = [&](const QString& m) { errors.append(m); };
    port.setPortName("COM7");

    window.readButton(1)->click();
    QVERIFY(port.isOpen());
    QTRY_COMPARE_WITH_TIMEOUT(window.edit(1)->text(), QStringLiteral("1234"), kEventWaitMs);

    window.edit(16)->setText("300");
    window.writeButton(16)->click();
    QVERIFY(!port.isOpen());
    window.edit(16)->setText("0");
    window.readButton(16)->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.edit(16)->text(), QStringLiteral("300"), kEventWaitMs);

    // A bad value sends nothing: the next frame is read as it was meant.
    window.edit(17)->setText("abc");
    window.writeButton(17)->click();
    QCOMPARE(errors, QStringList({"'abc' is not a valid integer value"}));
    window.edit(17)->setText("13");
    window.writeButton(17)->click();

    QTRY_COMPARE_WITH_TIMEOUT(
        sim.loggedFrames(),
        QStringList({"52 4D 15 0D", "57 4D 24 01 2C 0D", "57 45 10 01 2C 0D", "52 4D 24 0D",
                     "57 4D 25 00 0D 0D", "57 45 11 00 0D 0D"}),
        kEventWaitMs);
    QCOMPARE(errors.size(), 1);
}

namespace {
// The editor on COMn against the simulator, whose rows 1..39 (M21..M59) hold
// -11 times the row.
struct RowValuesRig {
    SimProcess sim;
    QtSerialPort port;
    std::unique_ptr<NvEditWindow> window;
    QStringList errors;

    bool start(int com) {
        QStringList args = {"--scenario", "quiet"};
        for (int k = 1; k <= 39; ++k)
            args << "--set" << QStringLiteral("M%1=%2").arg(k + 20).arg(-k * 11);
        if (!sim.start(com, args))
            return false;
        port.setPortName(QStringLiteral("COM%1").arg(com));
        window = std::make_unique<NvEditWindow>(&port);
        window->showError = [this](const QString& m) { errors.append(m); };
        return true;
    }
    NvEditor* editor() const { return window->editor(); }
    void clickReadAll() const { window->findChild<QPushButton*>("Button81")->click(); }
};

QStringList readFramesOfAllRows() {
    QStringList frames;
    for (int k = 1; k <= 39; ++k)
        frames.append(QStringLiteral("52 4D %1 0D").arg(k + 20, 2, 16, QLatin1Char('0')).toUpper());
    return frames;
}
} // namespace

void TestNvEditPty::readAllOnTheTimer() {
    RowValuesRig r;
    QVERIFY2(r.start(8), qPrintable(r.sim.error()));
    // The reply pause is kept short so the run takes about the 41 ticks.
    r.editor()->pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms / 10)); };

    r.clickReadAll();
    QTRY_VERIFY_WITH_TIMEOUT(!r.editor()->readAllTimer()->isActive(), kEventWaitMs);
    QCOMPARE(r.editor()->readAllCounter(), 41);
    QTRY_COMPARE_WITH_TIMEOUT(r.sim.loggedFrames(), readFramesOfAllRows(), kEventWaitMs);
    // A reply that comes after the next tick's read is dropped with what
    // waits there, so a loaded machine may leave a box as it was; a value
    // never lands in another row.
    for (int k = 1; k <= 39; ++k) {
        const QString text = r.window->edit(k)->text();
        QVERIFY2(text == QString::number(-k * 11) || text == QStringLiteral("0"),
                 qPrintable(QStringLiteral("row %1: %2").arg(k).arg(text)));
    }
    QVERIFY(r.errors.isEmpty());
    QVERIFY(r.port.isOpen());
}

void TestNvEditPty::readAllShowsEveryRow() {
    // The read-all's ticks given by hand, each once the row before shows its
    // value: every reply reaches its own row.
    RowValuesRig r;
    QVERIFY2(r.start(9), qPrintable(r.sim.error()));
    r.editor()->pause = [](int) {};

    r.clickReadAll();
    r.editor()->readAllTimer()->stop();
    r.editor()->readAllTick(); // the first tick reads nothing
    for (int k = 1; k <= 39; ++k) {
        r.editor()->readAllTick();
        QTRY_COMPARE_WITH_TIMEOUT(r.window->edit(k)->text(), QString::number(-k * 11),
                                  kEventWaitMs);
    }
    r.editor()->readAllTick();
    QCOMPARE(r.editor()->readAllCounter(), 41);
    QCOMPARE(r.sim.loggedFrames(), readFramesOfAllRows());
    QVERIFY(r.errors.isEmpty());
    QVERIFY(r.port.isOpen());
}

QTEST_MAIN(TestNvEditPty)
#include "tst_nvedit_pty.moc"
