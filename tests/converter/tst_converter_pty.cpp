// The converter tool end to end: port dialog, main window on its own 200 ms
// timer and the padded frames over the real serial layer, against the
// simulator program on a pseudo-terminal.
#include "calibrationapp.h"
#include "converterprofile.h"
#include "converterrig.h"
#include "simprocess.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velor;
using namespace velor::cal;
using namespace velor::conv::test;
using velor::sim::SimProcess;

class TestConverterPty : public QObject {
    Q_OBJECT
private slots:
    void tableFillsAndAWriteGoesOut();
};

void TestConverterPty::tableFillsAndAWriteGoesOut() {
    SimProcess sim;
    QVERIFY2(sim.start(9, {"--scenario", "quiet", "--set", "E90=4321", "--set", "E1=64"}),
             qPrintable(sim.error()));
    CalibrationLauncher launcher(conv::xbconf());
    QStringList messages;
    launcher.dialog()->showMessage = [&](const QString& m) { messages.append(m); };
    launcher.start();
    QVERIFY(launcher.dialog()->portList()->findText(QStringLiteral("COM9")) >= 0);
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM9"));
    QElapsedTimer opened;
    opened.start();
    launcher.dialog()->openButton()->click();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    CalibrationWindow* w = launcher.window();
    QVERIFY(w);
    QVERIFY(w->pollTimer()->isActive());
    QCOMPARE(w->pollTimer()->interval(), 200);

    // The first refresh, on the window's own timer, fills the table; its 41
    // pauses of 100 ms make it last more than 4.1 s.
    QTRY_COMPARE_WITH_TIMEOUT(w->text(QStringLiteral("Label87")), QStringLiteral("4321\r"), 20000);
    QVERIFY(opened.elapsed() >= 4100);
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("64\r"));
    QCOMPARE(w->text(QStringLiteral("Label1")), QStringLiteral("128\r"));

    qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text46")))->setText(QStringLiteral("300"));
    qobject_cast<QPushButton*>(w->control(QStringLiteral("Command50")))->click();
    QTRY_VERIFY_WITH_TIMEOUT(sim.loggedFrames().contains(QStringLiteral("01 57 45 43 01 2C FF FF")),
                             30000);
    QTRY_COMPARE_WITH_TIMEOUT(w->text(QStringLiteral("Label73")), QStringLiteral("300\r"), 20000);

    const QStringList frames = sim.loggedFrames();
    QCOMPARE(frames.first(), QStringLiteral("01 52 45 1C FF FF FF FF"));
    QCOMPARE(frames.count(QStringLiteral("01 57 45 43 01 2C FF FF")), 1);
    for (const QString& f : frames) {
        QVERIFY2(f.startsWith(QStringLiteral("01 ")) && f.split(QLatin1Char(' ')).size() == 8,
                 qPrintable(f));
    }
    w->close();
}

QTEST_MAIN(TestConverterPty)
#include "tst_converter_pty.moc"
