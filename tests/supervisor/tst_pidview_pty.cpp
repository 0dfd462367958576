// The supervisor on the real serial layer, over a pseudo-terminal, against
// the simulator program in addressed mode.
#include "qtserialport.h"
#include "simprocess.h"
#include "stripchart.h"
#include "supervisorwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace velor;
using namespace velor::pid;
using velor::sim::SimProcess;

namespace {
// Waits for the simulator: long enough for a loaded machine, and spent only
// when the event never comes.
constexpr int kEventWaitMs = 30000;

// The system's platform, but every pass of a reply wait also sleeps 100 us.
// The address read gives up after 30000 passes: spinning, that is a tenth of
// a second, which a simulator kept from a processor on a loaded machine can
// miss; sleeping, it is three seconds at least, and the simulator gets the
// processor the spinning took.
LinkPlatform patientPlatform() {
    LinkPlatform p = LinkPlatform::system();
    p.yield = [events = p.yield] {
        events();
        QThread::usleep(100);
    };
    return p;
}

QString labelText(SupervisorWindow& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name))->text();
}
void click(SupervisorWindow& w, const char* name) {
    w.findChild<QPushButton*>(QLatin1String(name))->click();
}
void setPort(SupervisorWindow& w, int com) {
    w.findChild<QLineEdit*>(QStringLiteral("Text10"))->setText(QString::number(com));
    click(w, "Command12"); // "Ajustar serial" opens it
}
void connectAndProbe(SupervisorWindow& w) {
    click(w, "Command10");
    for (int i = 0; i < 10; ++i)
        w.probeTickEvent();
}
void cycle(SupervisorWindow& w) {
    for (int i = 0; i < 4; ++i)
        w.pollTickEvent();
}
} // namespace

class TestPidviewPty : public QObject {
    Q_OBJECT
private slots:
    void connectsPollsAndWrites();
    void addressReadAndWrite();
    void simulatedLoopMoves();
    void switchingPortsSendsNothingMeantForTheOld();
};

void TestPidviewPty::connectsPollsAndWrites() {
    SimProcess sim;
    QVERIFY2(sim.start(7, {"--addressed", "1", "--scenario", "quiet", "--set", "M25=1000", "--set",
                           "M9=450", "--set", "E34=25"}),
             qPrintable(sim.error()));
    QtSerialPort port;
    SupervisorWindow w(&port, patientPlatform());
    w.setManualTimers(true);
    setPort(w, 7);
    QVERIFY2(w.problem().isEmpty(), qPrintable(w.problem()));
    connectAndProbe(w);
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("VELOR-B conectado"));
    cycle(w);
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("100,0"));
    QCOMPARE(w.rawReply(2), QStringLiteral("M9450\r"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("25"));
    w.findChild<QLineEdit*>(QStringLiteral("Text5"))->setText(QStringLiteral("300"));
    click(w, "Command5");
    cycle(w);
    QCOMPARE(w.rawReply(1), QStringLiteral("M31300\r"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.loggedFrames().contains(QStringLiteral("57 4D 01 1F 01 2C 0D")),
                             kEventWaitMs);
    const QStringList frames = sim.loggedFrames();
    QCOMPARE(frames.first(), QStringLiteral("52 4D 01 3B 0D")); // the probe's M59
    QCOMPARE(frames.mid(1, 6), QStringList({"52 4D 01 19 0D", "52 4D 01 1F 0D", "52 4D 01 09 0D",
                                            "52 45 01 22 0D", "52 45 01 26 0D", "52 45 01 2A 0D"}));
    click(w, "Command11");
    QVERIFY(!port.isOpen());
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("Desconectado"));
}

void TestPidviewPty::addressReadAndWrite() {
    SimProcess sim;
    QVERIFY2(sim.start(8, {"--addressed", "6", "--scenario", "quiet"}), qPrintable(sim.error()));
    QtSerialPort port;
    SupervisorWindow w(&port, patientPlatform());
    w.setManualTimers(true);
    setPort(w, 8);
    click(w, "Command14");
    QCOMPARE(labelText(w, "Label19"), QStringLiteral("6\r"));
    QVERIFY(!port.isOpen());
    w.findChild<QLineEdit*>(QStringLiteral("Text11"))->setText(QStringLiteral("12"));
    click(w, "Command15");
    QVERIFY(!port.isOpen());
    click(w, "Command14");
    QCOMPARE(labelText(w, "Label19"), QStringLiteral("12\r"));
    connectAndProbe(w);
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("VELOR-B conectado"));
    QTRY_COMPARE_WITH_TIMEOUT(
        sim.loggedFrames(),
        QStringList({"52 41 01 0D", "57 41 0C 0D", "52 41 01 0D", "52 4D 0C 3B 0D"}), kEventWaitMs);
}

void TestPidviewPty::simulatedLoopMoves() {
    SimProcess sim;
    QVERIFY2(sim.start(9, {"--addressed", "1", "--scenario", "pid"}), qPrintable(sim.error()));
    QtSerialPort port;
    SupervisorWindow w(&port, patientPlatform());
    w.setManualTimers(true);
    setPort(w, 9);
    connectAndProbe(w);
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("VELOR-B conectado"));
    cycle(w);
    w.chartTickEvent();
    QCOMPARE(w.chart()->points(0).last().y(), 50.0); // set-point read back: 500
    // The simulated loop runs on its own clock from the simulator's start, so
    // by now it may have settled. A set-point of 90 % lies above any value it
    // reaches at 50 %: from here the process value rises toward it.
    w.findChild<QLineEdit*>(QStringLiteral("Text5"))->setText(QStringLiteral("900"));
    click(w, "Command5");
    cycle(w);
    QCOMPARE(w.rawReply(1), QStringLiteral("M31900\r"));
    w.chartTickEvent();
    const double first = w.chart()->points(2).last().y();
    QVERIFY2(first < 90.0, qPrintable(QString::number(first)));
    // Poll until the readout shows it moving.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            cycle(w);
            w.chartTickEvent();
            return w.chart()->points(2).last().y() > first;
        }(),
        kEventWaitMs);
    QCOMPARE(w.chart()->points(0).last().y(), 90.0);
    QVERIFY(w.chart()->points(1).last().y() > 0); // the output works
}

// Two simulated controllers, COM10 answering and COM11 silent. A set-point
// pressed on COM10 just before "Ajustar serial" switches to COM11 never
// reaches COM11; the silent port is not reported connected and shows no
// value; back on COM10 the poll runs, and once that port is lost the window
// keeps no value on show.
void TestPidviewPty::switchingPortsSendsNothingMeantForTheOld() {
    SimProcess answering;
    QVERIFY2(answering.start(10, {"--addressed", "1", "--scenario", "quiet", "--set", "M25=400"}),
             qPrintable(answering.error()));
    SimProcess silent;
    QVERIFY2(silent.start(11, {"--addressed", "1", "--silent"}), qPrintable(silent.error()));
    // Both links in one COM folder.
    QVERIFY(QFile::link(QFileInfo(silent.linkPath()).symLinkTarget(),
                        QDir(answering.dir()).filePath(QStringLiteral("com11"))));
    qputenv("VELOR_COM_DIR", QFile::encodeName(answering.dir()));

    QtSerialPort port;
    SupervisorWindow w(&port, patientPlatform());
    w.setManualTimers(true);
    w.link().link().setPassLimitScale(0.05); // a silent read gives up in seconds
    setPort(w, 10);
    connectAndProbe(w);
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("VELOR-B conectado"));
    cycle(w);
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("40,0"));
    w.findChild<QLineEdit*>(QStringLiteral("Text5"))->setText(QStringLiteral("321"));
    click(w, "Command5");
    QCOMPARE(w.pendingCode(), 21);

    setPort(w, 11);
    QCOMPARE(w.pendingCode(), 0);
    QVERIFY2(w.problem().contains(QStringLiteral("valor de SP não enviado")),
             qPrintable(w.problem()));
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("Conectando..."));
    QCOMPARE(labelText(w, "Label6"), QString());
    for (int i = 0; i < 10; ++i) {
        w.probeTickEvent();
        QVERIFY(labelText(w, "Label17") != QStringLiteral("VELOR-B conectado"));
    }
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("falha conexão"));
    QVERIFY(!w.pollTimer()->isActive());
    QCOMPARE(labelText(w, "Label6"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(silent.loggedFrames().contains(QStringLiteral("52 4D 01 3B 0D")),
                             kEventWaitMs);
    for (const QString& f : silent.loggedFrames())
        QVERIFY2(f.startsWith(QLatin1String("52")), qPrintable(f));

    setPort(w, 10);
    connectAndProbe(w);
    QCOMPARE(labelText(w, "Label17"), QStringLiteral("VELOR-B conectado"));
    cycle(w);
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("40,0"));
    QCOMPARE(w.rawReply(1), QStringLiteral("M310\r")); // the set-point was never written
    for (const QString& f : answering.loggedFrames())
        QVERIFY2(f.startsWith(QLatin1String("52")), qPrintable(f));

    w.chartTickEvent();
    const qsizetype plotted = w.chart()->points(2).size();
    QCOMPARE(w.chart()->points(2).last().y(), 40.0);
    answering.stop(); // the port goes away
    QTRY_COMPARE_WITH_TIMEOUT(labelText(w, "Label17"), QStringLiteral("Desconectado"),
                              kEventWaitMs);
    QCOMPARE(labelText(w, "Label6"), QString());
    w.chartTickEvent();
    w.chartTickEvent();
    QCOMPARE(w.chart()->points(2).size(), plotted);
}

QTEST_MAIN(TestPidviewPty)
#include "tst_pidview_pty.moc"
