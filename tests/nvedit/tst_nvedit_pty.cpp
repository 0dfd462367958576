// The memory editor over the real serial layer against the simulator program
// on a pseudo-terminal.
#include "nveditwindow.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace velor;
using namespace velor::nvedit;
using velor::sim::SimProcess;

class TestNvEditPty : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesRows();
    void readAllOnTheTimer();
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
    QTRY_COMPARE(window.edit(1)->text(), QStringLiteral("1234"));

    window.edit(16)->setText("300");
    window.writeButton(16)->click();
    QVERIFY(!port.isOpen());
    window.edit(16)->setText("0");
    window.readButton(16)->click();
    QTRY_COMPARE(window.edit(16)->text(), QStringLiteral("300"));

    // A bad value sends nothing: the next frame is read as it was meant.
    window.edit(17)->setText("abc");
    window.writeButton(17)->click();
    QCOMPARE(errors, QStringList({"'abc' is not a valid integer value"}));
    window.edit(17)->setText("13");
    window.writeButton(17)->click();

    QTRY_COMPARE(sim.loggedFrames(),
                 QStringList({"52 4D 15 0D", "57 4D 24 01 2C 0D", "57 45 10 01 2C 0D",
                              "52 4D 24 0D", "57 4D 25 00 0D 0D", "57 45 11 00 0D 0D"}));
    QCOMPARE(errors.size(), 1);
}

void TestNvEditPty::readAllOnTheTimer() {
    QStringList args = {"--scenario", "quiet"};
    for (int k = 1; k <= 39; ++k)
        args << "--set" << QStringLiteral("M%1=%2").arg(k + 20).arg(-k * 11);
    SimProcess sim;
    QVERIFY2(sim.start(8, args), qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortName("COM8");
    NvEditWindow window(&port);
    QStringList errors;
    window.showError = [&](const QString& m) { errors.append(m); };
    // The reply pause is kept short so the run takes about the 41 ticks.
    window.editor()->pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms / 10)); };

    window.findChild<QPushButton*>("Button81")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.editor()->readAllTimer()->isActive(), 30000);
    QCOMPARE(window.editor()->readAllCounter(), 41);
    for (int k = 1; k <= 39; ++k)
        QTRY_COMPARE(window.edit(k)->text(), QString::number(-k * 11));
    QStringList expected;
    for (int k = 1; k <= 39; ++k)
        expected.append(
            QStringLiteral("52 4D %1 0D").arg(k + 20, 2, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(sim.loggedFrames(), expected);
    QVERIFY(errors.isEmpty());
    QVERIFY(port.isOpen());
}

QTEST_MAIN(TestNvEditPty)
#include "tst_nvedit_pty.moc"
