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
    void simulatorRestartedOnTheSamePort();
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

void TestCalibrationPty::simulatorRestartedOnTheSamePort() {
    SimProcess sim;
    QVERIFY2(sim.start(9, {"--scenario", "quiet", "--set", "E80=12", "--set", "M15=5"}),
             qPrintable(sim.error()));
    CalibrationLauncher launcher(calr_8do8di3ao3ai());
    launcher.start();
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM9"));
    launcher.dialog()->openButton()->click();
    CalibrationWindow* w = launcher.window();
    QVERIFY(w);
    w->pollTimer()->stop();
    QStringList messages;
    w->showMessage = [&](const QString& m) { messages.append(m); };
    const auto cycle = [w] {
        for (int i = 0; i < 10; ++i)
            w->tick();
    };
    cycle();
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("12\r"));
    QCOMPARE(w->text(QStringLiteral("Label18")), QStringLiteral("5\r"));

    sim.stop();                        // the controller is unplugged
    w->link().setPassLimitScale(0.01); // reads that find nobody end soon
    QTRY_VERIFY((cycle(), w->portLost()));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith(QStringLiteral("A porta COM9 deixou de responder")));
    // A press while it is away is refused at once.
    qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text5")))->setText(QStringLiteral("1000"));
    qobject_cast<QPushButton*>(w->control(QStringLiteral("Command5")))->click();
    QCOMPARE(messages.last(),
             QStringLiteral("A escrita não foi enviada porque a porta COM9 está fechada."));
    cycle(); // nothing there yet: the window keeps polling a closed port
    QVERIFY(w->portLost());
    QCOMPARE(w->text(QStringLiteral("Label18")), QString());

    // Plugged in again on the same COM9: the next cycle takes it up.
    QVERIFY2(sim.start(9, {"--scenario", "quiet", "--set", "E80=34", "--set", "M15=6"}),
             qPrintable(sim.error()));
    w->link().setPassLimitScale(1);
    cycle();
    QVERIFY(!w->portLost());
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.last(), QStringLiteral("A porta COM9 voltou."));
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("34\r"));
    QCOMPARE(w->text(QStringLiteral("Label18")), QStringLiteral("6\r"));
    cycle();
    // The refused press never reached the controller.
    const QStringList frames = sim.loggedFrames();
    QVERIFY(frames.contains(QStringLiteral("52 45 50 0D")));
    for (const QString& f : frames)
        QVERIFY2(!f.startsWith(QStringLiteral("57")), qPrintable(f));
}

QTEST_MAIN(TestCalibrationPty)
#include "tst_calibration_pty.moc"
