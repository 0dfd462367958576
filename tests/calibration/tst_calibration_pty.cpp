// The calibration build end to end: port dialog, main window and poll cycle
// over the real serial layer, against the simulator program on a
// pseudo-terminal.
#include "calibrationapp.h"
#include "profiles.h"
#include "simprocess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velor;
using namespace velor::cal;
using velor::sim::SimProcess;

class TestCalibrationPty : public QObject {
    Q_OBJECT
private slots:
    void calibratesOverThePseudoTerminal();
    void pollTimerRunsTheCycle();
};

void TestCalibrationPty::calibratesOverThePseudoTerminal() {
    SimProcess sim;
    QVERIFY2(sim.start(7, {"--scenario", "quiet", "--set", "E80=12", "--set", "M15=321"}),
             qPrintable(sim.error()));
    CalibrationLauncher launcher(calr_8do8di3ao3ai());
    QStringList messages;
    launcher.dialog()->showMessage = [&](const QString& m) { messages.append(m); };
    launcher.start();
    QVERIFY(launcher.dialog()->portList()->findText(QStringLiteral("COM7")) >= 0);
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM7"));
    launcher.dialog()->openButton()->click();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    CalibrationWindow* w = launcher.window();
    QVERIFY(w);
    w->pollTimer()->stop();

    for (int i = 0; i < 3; ++i)
        w->tick();
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("12\r"));
    QCOMPARE(w->text(QStringLiteral("Label18")), QStringLiteral("321\r"));

    qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text5")))->setText(QStringLiteral("1000"));
    qobject_cast<QPushButton*>(w->control(QStringLiteral("Command5")))->click();
    for (int i = 0; i < 7; ++i)
        w->tick();
    QTRY_VERIFY(sim.loggedFrames().contains(QStringLiteral("57 45 50 03 E8 0D")));
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("1000\r"));
    // The refresh reads went out before the write, the write once.
    const QStringList frames = sim.loggedFrames();
    QCOMPARE(frames.count(QStringLiteral("57 45 50 03 E8 0D")), 1);
    QCOMPARE(frames.first(), QStringLiteral("52 45 46 0D"));
}

void TestCalibrationPty::pollTimerRunsTheCycle() {
    SimProcess sim;
    QVERIFY2(sim.start(8, {"--scenario", "quiet", "--set", "E28=1"}), qPrintable(sim.error()));
    CalibrationLauncher launcher(calr_8do8di3ao3ai());
    launcher.start();
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM8"));
    launcher.dialog()->openButton()->click();
    QVERIFY(launcher.window());
    // On its own timer the first cycle syncs "Usar Modbus" from E28, which
    // writes the flag back once.
    QTRY_VERIFY_WITH_TIMEOUT(sim.loggedFrames().contains(QStringLiteral("57 45 1C 00 01 0D")),
                             10000);
    QVERIFY(qobject_cast<QAbstractButton*>(launcher.window()->control(QStringLiteral("Check1")))
                ->isChecked());
    launcher.window()->close();
}

QTEST_MAIN(TestCalibrationPty)
#include "tst_calibration_pty.moc"
