// The supervisor window against the simulated controller on the in-memory
// port. Timers are driven by calling their handlers.
#include "display.h"
#include "fakeserialport.h"
#include "simcontroller.h"
#include "simport.h"
#include "stripchart.h"
#include "supervisorwindow.h"
#include "twips.h"
#include "windowplace.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <optional>
#include <utility>

using namespace velor;
using namespace velor::pid;
using velor::sim::SimController;
using velor::sim::SimPort;

namespace {

// A line that pours bytes: while flood holds bytes, every look at the input
// finds them again, and taken counts what the reads took.
class FloodPort : public FakeSerialPort {
public:
    QByteArray flood;
    qint64 taken = 0;
    QByteArray readAll() override {
        QByteArray out = FakeSerialPort::readAll();
        if (isOpen())
            out.append(flood);
        taken += out.size();
        return out;
    }
};

struct Rig {
    FloodPort port;
    SimController controller;
    SimPort sim{&port, &controller};
    // Runs once inside the next yield of a read (a click while it waits).
    std::function<void()> duringNextYield;
    SupervisorWindow w{&port, platform()};

    LinkPlatform platform() {
        LinkPlatform p = LinkPlatform::system();
        p.yield = [this, events = p.yield] {
            if (auto hook = std::exchange(duringNextYield, nullptr))
                hook();
            events();
        };
        return p;
    }

    Rig() {
        controller.setMode(SimController::Mode::Addressed);
        controller.setAddress(1);
        w.setManualTimers(true);
        w.link().link().setPassLimitScale(0.001);
    }
    template <class T> T* get(const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        if (!c)
            QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(QLatin1String(name))),
                         __FILE__, __LINE__);
        return c;
    }
    QString text(const char* name) {
        if (auto* l = w.findChild<QLabel*>(QLatin1String(name)))
            return l->text();
        return get<QLineEdit>(name)->text();
    }
    void setText(const char* name, const QString& t) { get<QLineEdit>(name)->setText(t); }
    void click(const char* name) { get<QPushButton>(name)->click(); }
    void probe(int ticks = 10) {
        for (int i = 0; i < ticks; ++i)
            w.probeTickEvent();
    }
    void connect() {
        click("Command10");
        probe();
    }
    void cycle(int cycles = 1) {
        for (int i = 0; i < 4 * cycles; ++i)
            w.pollTickEvent();
    }
    void typeLoop(const QString& t) { get<QComboBox>("Combo1")->setEditText(t); }
    // The line answers a frame itself when answer() gives bytes (empty bytes:
    // no answer); other frames reach the controller.
    void intercept(std::function<std::optional<QByteArray>(const QByteArray&)> answer) {
        port.onWrite = [this, answer, controllerSide = port.onWrite](const QByteArray& f) {
            if (const auto bytes = answer(f))
                port.feed(*bytes);
            else
                controllerSide(f);
        };
    }
    // From the probe's frame on, the line sends the right head and then pours
    // digits without a CR; taken counts from there.
    void floodAfterProbeFrame() {
        intercept([this](const QByteArray& f) -> std::optional<QByteArray> {
            if (!f.startsWith("RM"))
                return std::nullopt;
            port.flood = QByteArray(4096, '1');
            port.taken = 0;
            return QByteArray("M59");
        });
    }
    QStringList frames(int from = 0) const {
        QStringList out;
        for (int i = from; i < port.writes.size(); ++i)
            out.append(hexBytes(port.writes[i]));
        return out;
    }
};

// A second controller on COM2, answering (or not) behind the same port
// object once "Ajustar serial" has switched it there. Every frame is logged
// with the port it went out on.
struct TwoPorts {
    Rig& r;
    SimController other;
    QList<std::pair<QString, QByteArray>> log;
    explicit TwoPorts(Rig& rig) : r(rig) {
        other.setMode(SimController::Mode::Addressed);
        other.setAddress(1);
        r.intercept([this](const QByteArray& f) -> std::optional<QByteArray> {
            log.append({r.port.portName(), f});
            if (r.port.portName() == QLatin1String("COM1"))
                return std::nullopt;
            return other.receive(f);
        });
    }
    void switchTo(int com) {
        r.setText("Text10", QString::number(com));
        r.click("Command12");
    }
    QStringList framesOn(const QString& port, qsizetype from = 0) const {
        QStringList out;
        for (qsizetype i = from; i < log.size(); ++i) {
            if (log[i].first == port)
                out.append(hexBytes(log[i].second));
        }
        return out;
    }
};

// Waits on real timers for something that is due: long enough for a loaded
// machine, and spent only when the event never comes.
constexpr int kEventWaitMs = 30000;

} // namespace

class TestSupervisorWindow : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void enterPressesTheFocusedButton();
    void controlShrunkOutOfSightKeepsItsTabStop();
    void replyWithMarkupShowsAsText();
    void probeAgainstAnsweringController();
    void probeAgainstSilentController();
    void loopThreeReadOrder();
    void typedLoopSwitchesReadsOnly();
    void enterInLoopBoxIsNoPick();
    void reconnectGoesOnFromTheTickReached();
    void twoPressesBeforeTickTwo();
    void barsAndReadoutOnLoopOne();
    void negativeValueKeepsBar();
    void entryRefreshCounts();
    void envoySetPoint();
    void pickRearmsRefreshes();
    void manualToggle();
    void chartPointsPerSecond();
    void clearChart();
    void fractionalSetPointPlotsAsTyped();
    void realTimersTick();
    void addressButtons();
    void closingClosesPort();
    void closingDuringAReadSendsNothingMore();

    // Mended faults.
    void portThatWillNotOpen();
    void adjustSerial_data();
    void adjustSerial();
    void loopOutsideRegisterRange();
    void newAddressOutsideByteRange();
    void addressReadUnderPollCycle();
    void addressReadInsideAPollRead();
    void disconnectDuringProbe();
    void secondConnectWhoseProbeFails();
    void disconnectWithInputWaiting();
    void failedReadsLeaveEntryBoxes();
    void typedValueOutsideTwoBytesIsRefused();
    void deviceGoneStopsPolling();
    void writeWithoutConnectionIsRefused();
    void queuedWriteDroppedWhenLineGoes_data();
    void queuedWriteDroppedWhenLineGoes();
    void oversizeRepliesAreFailedReads();
    void probeFloodWithoutCrFails();
    void probeFloodReadStopsEarly();
    void probeReplyIsNotTheProcessValue();
    void loopWithThreeDigitRegisters();
    void lateReplyToAnotherThreeDigitRegister();
    void addressRead_data();
    void addressRead();
    void reconnectWhileConnectedKeepsPolling();
    void reconnectWhileConnectedOnRealTimers();
    void addressWithoutNumberIsRefused_data();
    void addressWithoutNumberIsRefused();
    void queuedWriteNeverReachesTheNextPort();
    void portChangedInsideAReadTakesNothingFromTheNewPort();
    void adjustedPortIsProbed_data();
    void adjustedPortIsProbed();
    void chartPlotsOnlyWhatWasRead();
    void stoppedPollShowsNoValue_data();
    void stoppedPollShowsNoValue();
};

void TestSupervisorWindow::openingState() {
    Rig r;
    QCOMPARE(r.w.windowTitle(), QStringLiteral("Supervisão de PID >>>  VELOR-B"));
    QVERIFY(!r.w.windowIcon().isNull());
    QCOMPARE(r.w.objectName(), QStringLiteral("Form1"));
    QVERIFY(r.port.writes.isEmpty());
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
    QCOMPARE(r.w.pollTimer()->interval(), 200);
    QCOMPARE(r.w.probeTimer()->interval(), 500);
    QCOMPARE(r.w.chartTimer()->interval(), 1000);
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QCOMPARE(r.text("Text9"), QStringLiteral("19200,n,8,1"));
    QCOMPARE(r.text("Text10"), QStringLiteral("1"));
    QCOMPARE(r.text("Label19"), QStringLiteral("1"));
    QCOMPARE(r.text("Text11"), QStringLiteral("0"));
    QCOMPARE(r.text("Label6"), QStringLiteral("0,0"));
    QCOMPARE(r.text("Label18"), QStringLiteral("Label18"));
    QCOMPARE(r.text("Label20"), QStringLiteral("Label20"));
    QCOMPARE(r.get<QComboBox>("Combo1")->currentText(), QStringLiteral("1"));
    QCOMPARE(r.get<QComboBox>("Combo1")->count(), 4);
    auto* scroll = r.get<QScrollBar>("VScroll1");
    QCOMPARE(scroll->value(), 1000);
    QVERIFY(!scroll->isEnabled());
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("Manual"));
    for (const char* box : {"Text2", "Text3", "Text4", "Text5"})
        QCOMPARE(r.text(box), QStringLiteral("0"));
    QCOMPARE(r.w.refreshSp(), 0);
    QCOMPARE(r.w.refreshGp(), 1);
    QCOMPARE(r.w.refreshTiTdSp(), 1);
    // Client area 15240 x 9585 twips, the chart at its place.
    QVERIFY(r.w.width() >= 1016 && r.w.height() >= 639);
    QCOMPARE(r.w.chart()->geometry(), QRect(280, 0, 732, 550));
    QCOMPARE(r.get<QWidget>("Picture1")->geometry(), QRect(18, 0, 257, 553));
}

void TestSupervisorWindow::probeAgainstAnsweringController() {
    Rig r;
    r.click("Command10");
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    QVERIFY(r.w.probeTimer()->isActive());
    QVERIFY(r.w.chartTimer()->isActive());
    r.probe(4);
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    r.probe(1); // 2.5 s
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando...."));
    QCOMPARE(r.frames(), QStringList({"52 4D 01 3B 0D"})); // "RM", address 1, M59
    r.probe(4);
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando...."));
    QVERIFY(!r.w.pollTimer()->isActive());
    r.probe(1); // 5 s
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(r.w.pollTimer()->isActive());
    QVERIFY(r.w.chartTimer()->isActive());
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.w.problem(), QString());
}

void TestSupervisorWindow::probeAgainstSilentController() {
    Rig r;
    r.controller.setAddress(7); // frames for address 1 get no answer
    r.connect();
    QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(r.w.chartTimer()->isActive());
    // The feed's time axis runs on and it reads nothing; with nothing read
    // or typed it plots nothing, and the readout shows no value.
    const int writes = int(r.port.writes.size());
    for (int i = 0; i < 3; ++i)
        r.w.chartTickEvent();
    QCOMPARE(int(r.port.writes.size()), writes);
    QCOMPARE(r.w.chart()->xDisplayMax(), 3.0);
    for (int t = 0; t < 3; ++t)
        QCOMPARE(r.w.chart()->points(t), QList<QPointF>());
    QCOMPARE(r.text("Label6"), QString());
}

void TestSupervisorWindow::loopThreeReadOrder() {
    Rig r;
    r.connect();
    r.typeLoop("3");
    const int from = int(r.port.writes.size());
    r.cycle();
    QCOMPARE(r.frames(from), QStringList({"52 4D 01 1B 0D", "52 4D 01 21 0D", "52 4D 01 0B 0D",
                                          "52 45 01 24 0D", "52 45 01 28 0D", "52 45 01 2C 0D"}));
    QCOMPARE(r.w.pollTick(), 0);
    QCOMPARE(r.w.rawReply(0), QStringLiteral("M270\r"));
    QCOMPARE(r.text("Label18"), QStringLiteral("E44144\r"));
}

void TestSupervisorWindow::typedLoopSwitchesReadsOnly() {
    Rig r;
    r.connect();
    r.cycle(3); // all refreshes done
    r.typeLoop("2");
    const int from = int(r.port.writes.size());
    r.cycle();
    QCOMPARE(r.frames(from).first(), QStringLiteral("52 4D 01 1A 0D")); // M26
    QCOMPARE(r.text("Label20"), QStringLiteral("Label20"));
    QCOMPARE(r.w.refreshGp(), 3);
    QCOMPARE(r.text("Text2"), QStringLiteral("134")); // still loop 1's gain
}

void TestSupervisorWindow::enterInLoopBoxIsNoPick() {
    Rig r;
    r.connect();
    r.cycle(3); // all refreshes done
    auto* combo = r.get<QComboBox>("Combo1");
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        combo->lineEdit()->setText(QStringLiteral("2"));
        QTest::keyClick(combo, Qt::Key(key));
        QTest::keyClick(combo->lineEdit(), Qt::Key(key));
    }
    // Typing, Enter included, only changes the loop of the next reads.
    QCOMPARE(combo->currentText(), QStringLiteral("2"));
    QCOMPARE(r.text("Label20"), QStringLiteral("Label20"));
    QCOMPARE(r.w.refreshSp(), 3);
    QCOMPARE(r.w.refreshGp(), 3);
    QCOMPARE(r.w.refreshTiTdSp(), 3);
    // An arrow key picks from the list.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(r.text("Label20"), combo->currentText());
    QCOMPARE(r.w.refreshGp(), 1);
}

void TestSupervisorWindow::reconnectGoesOnFromTheTickReached() {
    Rig r;
    r.connect();
    r.w.pollTickEvent();
    r.w.pollTickEvent(); // tick 2
    r.click("Command11");
    r.connect();
    QCOMPARE(r.w.pollTick(), 2);
    const int from = int(r.port.writes.size());
    r.w.pollTickEvent(); // tick 3 only redraws
    QVERIFY(r.frames(from).isEmpty());
    r.w.pollTickEvent(); // tick 4 reads
    QCOMPARE(r.frames(from).size(), 6);
    QCOMPARE(r.w.pollTick(), 0);
}

void TestSupervisorWindow::twoPressesBeforeTickTwo() {
    Rig r;
    r.connect();
    r.setText("Text2", "300");
    r.click("Command2");
    QCOMPARE(r.w.pendingCode(), 30);
    r.setText("Text4", "-1");
    r.click("Command4");
    QCOMPARE(r.w.pendingCode(), 38);
    QVERIFY(r.port.writes.size() == 1); // nothing sent by the buttons
    r.w.pollTickEvent();
    QCOMPARE(r.port.writes.size(), 1);
    r.w.pollTickEvent();                                          // tick 2
    QCOMPARE(r.frames(1), QStringList({"57 45 01 2A FF FF 0D"})); // TD of loop 1, -1
    QCOMPARE(r.w.pendingCode(), 0);
    QCOMPARE(int(r.controller.e(34)), 134); // the gain was not written
    r.w.pollTickEvent();
    r.w.pollTickEvent(); // tick 4 reads it back
    QCOMPARE(r.text("Text4"), QStringLiteral("-1"));
    // The next cycle sends nothing.
    const int from = int(r.port.writes.size());
    r.cycle();
    QCOMPARE(r.frames(from).size(), 6);
}

void TestSupervisorWindow::barsAndReadoutOnLoopOne() {
    Rig r;
    r.controller.setM(25, 1000); // PV
    r.controller.setM(31, 500);  // SP
    r.controller.setM(9, 450);   // OV
    r.connect();
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("100,0"));
    const int base = twipsToPixels(7650);
    const QRect pv = r.get<QWidget>("Picture2")->geometry();
    QCOMPARE(pv.top(), twipsToPixels(7650 - 5350));
    QCOMPARE(pv.bottom() + 1, base);
    QCOMPARE(pv.left(), twipsToPixels(740));
    QCOMPARE(pv.width(), twipsToPixels(330));
    const QRect sp = r.get<QWidget>("Picture3")->geometry();
    QCOMPARE(sp.top(), twipsToPixels(7650 - 500 * 5.35));
    QCOMPARE(sp.bottom() + 1, base);
    const QRect ov = r.get<QWidget>("Picture4")->geometry();
    QCOMPARE(ov.top(), twipsToPixels(7650 - 1552.5)); // 450 x 3.45
    QCOMPARE(ov.bottom() + 1, base);
    // The readout follows at every tick, the reads only at tick 4.
    r.controller.setM(25, 1234);
    r.w.pollTickEvent();
    QCOMPARE(r.text("Label6"), QStringLiteral("100,0"));
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("123,4"));
}

void TestSupervisorWindow::negativeValueKeepsBar() {
    Rig r;
    r.controller.setM(25, 600);
    r.connect();
    r.cycle();
    const QRect before = r.get<QWidget>("Picture2")->geometry();
    r.controller.setM(25, -50);
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("-5,0"));
    QCOMPARE(r.get<QWidget>("Picture2")->geometry(), before);
    // A failed read shows no value: no bar, an empty readout, and no chart
    // point for PV or OV in that second.
    r.controller.setM(9, 300); // loop 1's output
    r.cycle();
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(1).last(), QPointF(1, 30));
    QCOMPARE(r.w.chart()->points(2).last(), QPointF(1, -5));
    r.controller.setAddress(3);
    r.cycle();
    QCOMPARE(r.text("Label6"), QString());
    QVERIFY(r.get<QWidget>("Picture2")->isHidden());
    QVERIFY(r.get<QWidget>("Picture4")->isHidden());
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>({{1, -5}}));
    QCOMPARE(r.w.chart()->points(1), QList<QPointF>({{1, 30}}));
}

void TestSupervisorWindow::entryRefreshCounts() {
    Rig r;
    r.connect();
    // SP refreshed at the first three read ticks, GP, TI and TD at two.
    const QStringList expectSp = {"1", "2", "3", "3"};
    const QStringList expectGp = {"11", "12", "12", "12"};
    const QStringList expectTi = {"21", "22", "22", "22"};
    for (int c = 0; c < 4; ++c) {
        r.controller.setM(31, c + 1);
        r.controller.setE(34, 11 + c);
        r.controller.setE(38, 21 + c);
        r.cycle();
        QCOMPARE(r.text("Text5"), expectSp[c]);
        QCOMPARE(r.text("Text2"), expectGp[c]);
        QCOMPARE(r.text("Text3"), expectTi[c]);
    }
    QCOMPARE(r.w.refreshSp(), 3);
    QCOMPARE(r.w.refreshGp(), 3);
    QCOMPARE(r.w.refreshTiTdSp(), 3);
    QCOMPARE(r.w.chartSetPoint(), Reading(2.0)); // from the last TI/TD/SP refresh
}

void TestSupervisorWindow::envoySetPoint() {
    Rig r;
    r.connect();
    r.cycle(3);
    r.setText("Text5", "123");
    r.click("Command5");
    QCOMPARE(r.w.pendingCode(), 21);
    QCOMPARE(r.w.chartSetPoint(), Reading(123.0));
    QCOMPARE(r.w.refreshSp(), 1);
    const int from = int(r.port.writes.size());
    r.cycle();
    QCOMPARE(r.frames(from).first(), QStringLiteral("57 4D 01 1F 00 7B 0D")); // M31 = 123
    QCOMPARE(int(r.controller.m(31)), 123);
    r.setText("Text5", "9"); // typed over: the next read tick shows the value read
    r.cycle();
    QCOMPARE(r.text("Text5"), QStringLiteral("123"));
    r.setText("Text5", "9");
    r.cycle(); // refreshes used up
    QCOMPARE(r.text("Text5"), QStringLiteral("9"));
}

void TestSupervisorWindow::pickRearmsRefreshes() {
    Rig r;
    r.connect();
    r.cycle(3);
    auto* combo = r.get<QComboBox>("Combo1");
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(r.text("Label20"), QStringLiteral("2"));
    QCOMPARE(r.w.refreshSp(), 1);
    QCOMPARE(r.w.refreshGp(), 1);
    QCOMPARE(r.w.refreshTiTdSp(), 1);
    for (const char* box : {"Text2", "Text3", "Text4", "Text5"})
        r.setText(box, "99");
    r.cycle();
    QCOMPARE(r.text("Text2"), QStringLiteral("135")); // E35
    QCOMPARE(r.text("Text3"), QStringLiteral("139")); // E39
    QCOMPARE(r.text("Text4"), QStringLiteral("143")); // E43
    QCOMPARE(r.text("Text5"), QStringLiteral("0"));   // M32
}

void TestSupervisorWindow::manualToggle() {
    Rig r;
    auto* scroll = r.get<QScrollBar>("VScroll1");
    r.click("Command16");
    QVERIFY(r.w.manualMode());
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("Automatico"));
    QVERIFY(scroll->isEnabled());
    r.click("Command16");
    QVERIFY(!r.w.manualMode());
    QCOMPARE(r.get<QPushButton>("Command16")->text(), QStringLiteral("Manual"));
    QVERIFY(!scroll->isEnabled());
    QVERIFY(r.port.writes.isEmpty());
}

void TestSupervisorWindow::chartPointsPerSecond() {
    Rig r;
    StripChart* chart = r.w.chart();
    QCOMPARE(chart->title(), QStringLiteral("PV-(Variável de Processo) x SP-(Setpoint)"));
    QCOMPARE(chart->yAxisTitle(), QStringLiteral("Porcentagem(%)"));
    QCOMPARE(chart->xAxisTitle(), QStringLiteral("Tempo (s)"));
    QCOMPARE(chart->trackCount(), 3);
    QCOMPARE(chart->trackName(0), QStringLiteral("Setpoint"));
    QCOMPARE(chart->trackName(1), QStringLiteral("Saída PID (OV)"));
    QCOMPARE(chart->trackName(2), QStringLiteral("Variável Processo (PV)"));

    r.controller.setM(26, 1234); // loop 2 PV
    r.controller.setM(10, 250);  // loop 2 OV
    r.typeLoop("2");
    r.connect();
    r.setText("Text5", "500");
    r.click("Command5");
    r.cycle();
    r.w.chartTickEvent();
    r.w.chartTickEvent();
    QCOMPARE(chart->points(0), QList<QPointF>({{1, 50}, {2, 50}}));
    QCOMPARE(chart->points(1), QList<QPointF>({{1, 25}, {2, 25}}));
    QCOMPARE(chart->points(2), QList<QPointF>({{1, 123.4}, {2, 123.4}}));
    QCOMPARE(chart->lastX(), 2.0);
    QCOMPARE(chart->xDisplayMax(), 2.0);
    QCOMPARE(chart->xDisplayMin(), 0.0);
    // Loop 1 takes the output from character 3 (register 9).
    r.controller.setM(9, 450);
    r.typeLoop("1");
    r.cycle();
    r.w.chartTickEvent();
    QCOMPARE(chart->points(1).last(), QPointF(3, 45));
    // Below loop 1 no output is shown: the output track gets nothing, and
    // the bar is not left at the last loop's value.
    QVERIFY(!r.get<QWidget>("Picture4")->isHidden());
    r.typeLoop("abc");
    r.w.pollTickEvent();
    QVERIFY(r.get<QWidget>("Picture4")->isHidden());
    r.w.chartTickEvent();
    QCOMPARE(chart->points(1).size(), 3);
    QCOMPARE(chart->points(0).size(), 4);
}

void TestSupervisorWindow::clearChart() {
    Rig r;
    r.connect();
    r.cycle(); // set-point and PV read: 0
    for (int i = 0; i < 3; ++i)
        r.w.chartTickEvent();
    r.click("Command13");
    QCOMPARE(r.w.chartTime(), 0);
    for (int t = 0; t < 3; ++t)
        QVERIFY(r.w.chart()->points(t).isEmpty());
    QCOMPARE(r.w.chart()->lastX(), 0.0);
    QCOMPARE(r.w.chart()->xDisplayMax(), 0.0);
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(0), QList<QPointF>({{1, 0}}));
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>({{1, 0}}));
    QVERIFY(r.w.chartTimer()->isActive()); // the feed goes on
}

void TestSupervisorWindow::fractionalSetPointPlotsAsTyped() {
    Rig r;
    r.connect();
    r.cycle(3);
    r.setText("Text5", "12.5");
    r.click("Command5");
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(0).last(), QPointF(1, 1.25));
    r.cycle(); // the controller was sent 12 (halves to even), and it reads back so
    QCOMPARE(r.text("Text5"), QStringLiteral("12"));
    QCOMPARE(int(r.controller.m(31)), 12);
}

void TestSupervisorWindow::realTimersTick() {
    // The timers on a clock ten times fast: the chart feed starts with the
    // probe, the probe decides after its tenth tick and the poll cycle then
    // runs. Only order and lower bounds are checked: a loaded machine delays
    // ticks and drops late ones, so no count is tied to a stretch of time.
    Rig r;
    r.w.setManualTimers(false);
    r.w.setTimerScale(0.1);
    r.click("Command10");
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    QVERIFY(r.w.probeTimer()->isActive());
    QVERIFY(r.w.chartTimer()->isActive());
    QVERIFY(!r.w.pollTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(r.text("Label17"), QStringLiteral("VELOR-B conectado"), kEventWaitMs);
    // The chart's first tick is due long before the probe's tenth.
    const int chartAtConnection = r.w.chartTime();
    QVERIFY(chartAtConnection >= 1);
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(r.w.pollTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(r.port.writes.size() >= 7, kEventWaitMs); // a full read tick
    QCOMPARE(r.frames().mid(1, 6),
             QStringList({"52 4D 01 19 0D", "52 4D 01 1F 0D", "52 4D 01 09 0D", "52 45 01 22 0D",
                          "52 45 01 26 0D", "52 45 01 2A 0D"}));
    // The feed goes on after the connection.
    QTRY_VERIFY_WITH_TIMEOUT(r.w.chartTime() >= chartAtConnection + 2, kEventWaitMs);
    r.click("Command11");
    QVERIFY(!r.w.chartTimer()->isActive());
    QVERIFY(!r.w.pollTimer()->isActive());
    const int time = r.w.chartTime();
    QTest::qWait(300);
    QCOMPARE(r.w.chartTime(), time); // the feed stopped
}

void TestSupervisorWindow::addressButtons() {
    Rig r;
    r.controller.setAddress(5);
    r.click("Command14"); // "Busca endereço"
    QCOMPARE(r.frames(), QStringList({"52 41 01 0D"}));
    QCOMPARE(r.text("Label19"), QStringLiteral("5\r"));
    QVERIFY(!r.port.isOpen());
    r.connect();
    QCOMPARE(r.frames(1), QStringList({"52 4D 05 3B 0D"})); // address 5 from now on
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    r.setText("Text11", "9");
    r.click("Command15"); // "Escreve endereço"
    QCOMPARE(r.frames(2), QStringList({"57 41 09 0D"}));
    QVERIFY(!r.port.isOpen());
    QCOMPARE(int(r.controller.address()), 9);
    QCOMPARE(r.text("Label19"), QStringLiteral("5\r")); // until read back
}

void TestSupervisorWindow::closingClosesPort() {
    Rig r;
    r.connect();
    QVERIFY(r.port.isOpen());
    r.w.close();
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
}

// The close box is clicked while the PV read of tick 4 waits for a silent
// controller, with a click on "Busca endereço" behind it: the read ends
// there, the tick's other reads send nothing, and the address read does not
// open the port again.
void TestSupervisorWindow::closingDuringAReadSendsNothingMore() {
    Rig r;
    r.connect();
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    r.controller.setAddress(8); // no answer from here on
    const int from = int(r.port.writes.size());
    r.duringNextYield = [&] {
        r.w.close();
        r.click("Command14");
    };
    r.w.pollTickEvent();
    QCOMPARE(r.frames(from), QStringList({"52 4D 01 19 0D"}));
    QVERIFY(r.w.link().link().lastPasses() <= 1);
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
}

// --- Mended faults -------------------------------------------------------------------

void TestSupervisorWindow::portThatWillNotOpen() {
    Rig r;
    r.port.refuseOpen = QStringLiteral("a porta não existe");
    r.click("Command10");
    QVERIFY(r.w.problem().contains(QStringLiteral("a porta não existe")));
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
    // The address buttons say the same and send nothing.
    r.click("Command14");
    r.click("Command15");
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.text("Label19"), QStringLiteral("1"));
    QVERIFY(r.w.problem().contains(QStringLiteral("a porta não existe")));
    // Once the port opens again the message goes.
    r.port.refuseOpen.clear();
    r.connect();
    QCOMPARE(r.w.problem(), QString());
}

void TestSupervisorWindow::adjustSerial_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("com");
    QTest::newRow("good") << "9600,e,7,2"
                          << "3" << false << true << 3;
    QTest::newRow("port 2.5 to even") << "19200,n,8,1"
                                      << "2.5" << false << true << 2;
    QTest::newRow("settings not of the form") << "abc"
                                              << "3" << false << false << 1;
    QTest::newRow("port number not a number") << "19200,n,8,1"
                                              << "x" << false << false << 1;
    QTest::newRow("port number 0") << "19200,n,8,1"
                                   << "0" << false << false << 1;
    QTest::newRow("port number 300") << "19200,n,8,1"
                                     << "300" << false << false << 1;
    QTest::newRow("settings the port refuses") << "19200,n,8,1"
                                               << "4" << true << false << 1;
}

void TestSupervisorWindow::adjustSerial() {
    QFETCH(QString, settings);
    QFETCH(QString, number);
    QFETCH(bool, refuse);
    QFETCH(bool, applied);
    QFETCH(int, com);
    Rig r;
    r.port.refuseSettings = refuse;
    const LineSettings before = r.port.settings();
    r.setText("Text9", settings);
    r.setText("Text10", number);
    r.click("Command12");
    QCOMPARE(r.port.isOpen(), applied);
    QCOMPARE(r.w.problem().isEmpty(), applied);
    QCOMPARE(r.port.portName(), QStringLiteral("COM%1").arg(com));
    if (applied)
        QCOMPARE(settingsText(r.port.settings()), settings);
    else
        QCOMPARE(r.port.settings(), before);
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
}

void TestSupervisorWindow::loopOutsideRegisterRange() {
    Rig r;
    r.connect();
    r.cycle();
    r.typeLoop("300");
    r.setText("Text2", "5");
    r.click("Command2");
    const int from = int(r.port.writes.size());
    r.cycle();
    QVERIFY(r.frames(from).isEmpty()); // no frame with a cut-down register byte
    QCOMPARE(r.w.pendingCode(), 0);
    QCOMPARE(r.w.rawReply(0), QString());
    QVERIFY(r.w.problem().contains(QStringLiteral("300")));
    QVERIFY(r.w.pollTimer()->isActive());
    // Back to a real loop: the cycle reads again and the message goes.
    r.typeLoop("4");
    r.cycle();
    QCOMPARE(r.frames(from).size(), 6);
    QCOMPARE(r.w.problem(), QString());
}

void TestSupervisorWindow::newAddressOutsideByteRange() {
    Rig r;
    r.connect();
    for (const char* text : {"256", "-1"}) {
        r.setText("Text11", text);
        const int from = int(r.port.writes.size());
        r.click("Command15");
        QVERIFY(r.frames(from).isEmpty());
        QVERIFY(r.w.problem().contains(QLatin1String(text)));
        QVERIFY(r.port.isOpen()); // nothing done, so the line stays as it was
    }
}

void TestSupervisorWindow::addressReadUnderPollCycle() {
    Rig r;
    r.connect();
    r.cycle();
    r.click("Command14"); // closes the port under the running poll cycle
    QVERIFY(!r.port.isOpen());
    const int from = int(r.port.writes.size());
    r.w.pollTickEvent();
    QVERIFY(r.frames(from).isEmpty());
    QVERIFY(!r.w.pollTimer()->isActive());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QVERIFY(!r.w.problem().isEmpty());
    // Connecting again brings the cycle back.
    r.connect();
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QVERIFY(r.w.problem().isEmpty());
}

void TestSupervisorWindow::addressReadInsideAPollRead() {
    Rig r;
    r.controller.setM(25, 432);
    r.connect();
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    const int from = int(r.port.writes.size());
    // "Busca endereço" clicked while the PV read of tick 4 waits: the PV read
    // keeps its own reply (the address read takes none of it), the address
    // read follows it on the wire, and the reads after it meet the closed
    // port without sending. The poll then stops: nothing shows as read.
    r.duringNextYield = [&] { r.click("Command14"); };
    r.w.pollTickEvent();
    QCOMPARE(r.frames(from), QStringList({"52 4D 01 19 0D", "52 41 01 0D"}));
    QCOMPARE(r.text("Label19"), QStringLiteral("1\r"));
    QCOMPARE(r.w.rawReply(0), QString());
    QCOMPARE(r.text("Label6"), QString());
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.problem().isEmpty());
}

void TestSupervisorWindow::disconnectDuringProbe() {
    Rig r;
    r.click("Command10");
    r.probe(3);
    r.click("Command11");
    QVERIFY(!r.w.probeTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    // A tick already due when the button ran meets the closed port safely.
    r.probe(7);
    QVERIFY(r.port.writes.isEmpty());
    QVERIFY(!r.w.pollTimer()->isActive());
}

void TestSupervisorWindow::secondConnectWhoseProbeFails() {
    Rig r;
    r.connect();
    r.cycle();
    r.controller.setAddress(8); // the controller stops answering
    r.click("Command10");
    QVERIFY(r.w.pollTimer()->isActive()); // the cycle goes on until the probe fails
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    r.probe();
    QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    const int from = int(r.port.writes.size());
    r.w.pollTickEvent(); // a stray tick: no frame, no crash
    QVERIFY(r.frames(from).isEmpty());
}

void TestSupervisorWindow::disconnectWithInputWaiting() {
    Rig r;
    r.connect();
    r.cycle();
    r.sim.sendStray("M9");
    QVERIFY(r.port.bytesAvailable() > 0);
    r.click("Command11");
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.chartTimer()->isActive());
    // The stale bytes are gone: the next connection reads clean replies.
    r.connect();
    r.cycle();
    QCOMPARE(r.w.rawReply(0), QStringLiteral("M250\r"));
}

void TestSupervisorWindow::failedReadsLeaveEntryBoxes() {
    Rig r;
    r.connect();
    for (const char* box : {"Text2", "Text3", "Text4", "Text5"})
        r.setText(box, "77");
    r.controller.setAddress(4); // every read of the cycle fails
    r.cycle();
    for (const char* box : {"Text2", "Text3", "Text4", "Text5"})
        QCOMPARE(r.text(box), QStringLiteral("77"));
    QCOMPARE(r.text("Label18"), QString());
    QVERIFY(r.w.problem().contains(QStringLiteral("6 de 6")));
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    r.controller.setAddress(1);
    r.cycle();
    QCOMPARE(r.text("Text2"), QStringLiteral("134"));
    QCOMPARE(r.w.problem(), QString());
}

void TestSupervisorWindow::typedValueOutsideTwoBytesIsRefused() {
    Rig r;
    r.connect();
    r.setText("Text3", "99999999999");
    r.click("Command3");
    QCOMPARE(r.w.pendingCode(), 0);
    QVERIFY(r.w.problem().contains(QStringLiteral("99999999999")));
    for (const char* refused : {"70000", "-32769", "", "abc", "-", "$1F"}) {
        r.setText("Text3", QString::fromLatin1(refused));
        r.click("Command3");
        QCOMPARE(r.w.pendingCode(), 0);
        QVERIFY(!r.w.problem().isEmpty());
    }
    r.setText("Text3", "4464");
    r.click("Command3");
    QCOMPARE(r.w.pendingCode(), 34);
    const int from = int(r.port.writes.size());
    r.cycle();
    QCOMPARE(r.frames(from).first(), QStringLiteral("57 45 01 26 11 70 0D"));
}

void TestSupervisorWindow::deviceGoneStopsPolling() {
    Rig r;
    r.connect();
    r.cycle();
    r.port.unplug();
    QVERIFY(!r.w.pollTimer()->isActive());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QVERIFY(!r.w.problem().isEmpty());
    const int from = int(r.port.writes.size());
    r.w.pollTickEvent(); // a tick already due
    QVERIFY(r.frames(from).isEmpty());
    // "Ajustar serial" opens the port again; only "Conectar serial" polls.
    r.click("Command12");
    QVERIFY(r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
    QVERIFY(!r.w.probeTimer()->isActive());
    QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
    QVERIFY(r.frames(from).isEmpty());
}

void TestSupervisorWindow::replyWithMarkupShowsAsText() {
    Rig r;
    r.connect();
    r.cycle();
    // A garbled reply in the TD label stays literal text.
    auto* td = r.get<QLabel>("Label18");
    QCOMPARE(td->textFormat(), Qt::PlainText);
    for (const QLabel* l : r.w.findChildren<QLabel*>()) {
        if (!l->objectName().isEmpty() && l->pixmap().isNull())
            QCOMPARE(l->textFormat(), Qt::PlainText);
    }
}

void TestSupervisorWindow::enterPressesTheFocusedButton() {
    Rig r;
    QVERIFY(!r.port.isOpen());
    QTest::keyClick(r.get<QPushButton>("Command10"), Qt::Key_Return);
    QVERIFY(r.port.isOpen()); // "Conectar serial" ran
}

void TestSupervisorWindow::controlShrunkOutOfSightKeepsItsTabStop() {
    using namespace velor::test;
    Rig r;
    QWidget& w = r.w;
    // At its first size the window holds every control that takes the keyboard.
    QCOMPARE(tabStopsOutside(&w), QStringList());

    r.connect();
    for (int i = 0; i < 3; ++i)
        r.w.chartTickEvent();
    QVERIFY(showActive(&w));
    // Shrunk by the user, the window hides "Limpa Gráfico"; the button stays
    // in the tab order and the keyboard still presses it, as in any program.
    w.resize(600, w.height());
    QTRY_COMPARE(w.width(), 600);
    auto* clear = r.get<QPushButton>("Command13");
    QVERIFY(!inClientArea(&w, clear));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    for (int i = 0; i < 60 && focus != clear; ++i) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    QCOMPARE(focus, clear);
    QCOMPARE(r.w.chartTime(), 3);
    QTest::keyClick(clear, Qt::Key_Space);
    QCOMPARE(r.w.chartTime(), 0);
}

void TestSupervisorWindow::writeWithoutConnectionIsRefused() {
    // A write pressed with no connection would otherwise wait in the queue
    // and go out on the next connection, long after the press.
    Rig r;
    r.setText("Text5", "123");
    r.click("Command5");
    QCOMPARE(r.w.pendingCode(), 0);
    QVERIFY2(r.w.problem().contains(QStringLiteral("valor de SP não enviado")),
             qPrintable(r.w.problem()));
    QVERIFY(!r.w.chartSetPoint().has_value());
    // A port opened by "Ajustar serial" is no connection either.
    r.click("Command12");
    QVERIFY(r.port.isOpen());
    r.setText("Text2", "44");
    r.click("Command2");
    QCOMPARE(r.w.pendingCode(), 0);
    QVERIFY(r.w.problem().contains(QStringLiteral("valor de GP não enviado")));
    r.connect();
    r.cycle(2);
    for (const QByteArray& f : std::as_const(r.port.writes))
        QVERIFY2(f.startsWith('R'), qPrintable(hexBytes(f)));
    QCOMPARE(int(r.controller.m(31)), 0);
    QCOMPARE(int(r.controller.e(34)), 134);
    // While the probe runs, a write waits for the cycle the probe starts.
    r.click("Command11");
    r.click("Command10");
    r.setText("Text5", "77");
    r.click("Command5");
    QCOMPARE(r.w.pendingCode(), 21);
    r.probe();
    r.cycle();
    QCOMPARE(int(r.controller.m(31)), 77);
}

namespace {
enum class LineGoes { Unplugged, Disconnected, ProbeFails, AddressRead };
}
Q_DECLARE_METATYPE(LineGoes)

void TestSupervisorWindow::queuedWriteDroppedWhenLineGoes_data() {
    QTest::addColumn<LineGoes>("how");
    QTest::newRow("device unplugged") << LineGoes::Unplugged;
    QTest::newRow("Desconectar Serial") << LineGoes::Disconnected;
    QTest::newRow("second probe fails") << LineGoes::ProbeFails;
    QTest::newRow("Busca endereço closes the port") << LineGoes::AddressRead;
}

void TestSupervisorWindow::queuedWriteDroppedWhenLineGoes() {
    QFETCH(LineGoes, how);
    Rig r;
    r.connect();
    r.cycle();
    r.setText("Text5", "123");
    r.click("Command5");
    QCOMPARE(r.w.pendingCode(), 21);
    switch (how) {
    case LineGoes::Unplugged:
        r.port.unplug();
        break;
    case LineGoes::Disconnected:
        r.click("Command11");
        break;
    case LineGoes::ProbeFails:
        r.controller.setAddress(8);
        r.click("Command10");
        r.probe();
        QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
        r.controller.setAddress(1);
        break;
    case LineGoes::AddressRead:
        r.click("Command14");
        r.w.pollTickEvent(); // the next tick finds the port closed
        break;
    }
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.w.pendingCode(), 0);
    QVERIFY2(r.w.problem().contains(QStringLiteral("valor de SP não enviado")),
             qPrintable(r.w.problem()));
    // The next connection does not send it.
    const int from = int(r.port.writes.size());
    r.connect();
    r.cycle(2);
    for (const QString& f : r.frames(from))
        QVERIFY2(f.startsWith(QLatin1String("52")), qPrintable(f));
    QCOMPARE(int(r.controller.m(31)), 0);
}

void TestSupervisorWindow::oversizeRepliesAreFailedReads() {
    Rig r;
    r.connect();
    // Every read answered with the right head, a megabyte of digits and CR.
    r.intercept([](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.size() != 5 || f.at(0) != 'R')
            return std::nullopt;
        return f.at(1) + QByteArray::number(quint8(f.at(3))) + QByteArray(1 << 20, '1') + '\r';
    });
    r.cycle();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r.w.rawReply(i), QString());
    QCOMPARE(r.text("Label18"), QString());
    QCOMPARE(r.text("Label6"), QString());
    for (const char* box : {"Text2", "Text3", "Text4", "Text5"})
        QCOMPARE(r.text(box), QStringLiteral("0"));
    QVERIFY(r.w.problem().contains(QStringLiteral("6 de 6")));
}

void TestSupervisorWindow::probeFloodWithoutCrFails() {
    // Once the probe's frame is out the line pours digits after the right
    // head, without a CR: that is no controller answering.
    Rig r;
    r.floodAfterProbeFrame();
    r.connect();
    QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
    QCOMPARE(r.w.probeReply(), QString());
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.w.pollTimer()->isActive());
}

void TestSupervisorWindow::probeFloodReadStopsEarly() {
    // Relies on the link's reply wait ending as failed once more bytes have
    // come than a reply can hold (ControllerLink::transact), instead of
    // taking the flood for its whole pass limit.
    Rig r;
    r.floodAfterProbeFrame();
    r.click("Command10");
    r.probe(5);
    QVERIFY2(r.port.taken <= 4 * 4096, qPrintable(QString::number(r.port.taken)));
    QCOMPARE(r.w.probeReply(), QString());
}

void TestSupervisorWindow::probeReplyIsNotTheProcessValue() {
    Rig r;
    r.controller.setM(59, 777);
    r.controller.setM(25, 1000);
    r.connect();
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QCOMPARE(r.w.probeReply(), QStringLiteral("M59777\r"));
    QCOMPARE(r.w.rawReply(0), QString());
    r.w.pollTickEvent(); // tick 1 redraws from what the cycle has read: nothing yet
    QCOMPARE(r.text("Label6"), QString());
    QVERIFY(r.get<QWidget>("Picture2")->isHidden());
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>());
    for (int i = 0; i < 3; ++i)
        r.w.pollTickEvent();
    QCOMPARE(r.text("Label6"), QStringLiteral("100,0"));
}

void TestSupervisorWindow::loopWithThreeDigitRegisters() {
    // Loop 80: PV M104, SP M110, OV M88, GP E113, TI E117, TD E121.
    Rig r;
    r.controller.setM(104, 1041);
    r.controller.setM(110, 500);
    r.controller.setE(113, 250);
    r.controller.setE(117, 31);
    r.controller.setE(121, 7);
    r.typeLoop("80");
    r.connect();
    r.cycle();
    QCOMPARE(r.w.rawReply(0), QStringLiteral("M1041041\r"));
    QCOMPARE(r.text("Label6"), QStringLiteral("104,1"));
    const QRect pv = r.get<QWidget>("Picture2")->geometry();
    QCOMPARE(pv.top(), twipsToPixels(7650 - 1041 * 5.35));
    QCOMPARE(pv.bottom() + 1, twipsToPixels(7650));
    QCOMPARE(r.get<QWidget>("Picture3")->geometry().top(), twipsToPixels(7650 - 500 * 5.35));
    QCOMPARE(r.text("Text2"), QStringLiteral("250"));
    QCOMPARE(r.text("Text3"), QStringLiteral("31"));
    QCOMPARE(r.text("Text4"), QStringLiteral("7"));
    QCOMPARE(r.text("Text5"), QStringLiteral("500"));
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(0).last(), QPointF(1, 50));
    QCOMPARE(r.w.chart()->points(2).last(), QPointF(1, 104.1));
    // Loop 95 takes its output from M103.
    r.controller.setM(103, 333);
    r.typeLoop("95");
    r.cycle();
    QCOMPARE(r.w.rawReply(2), QStringLiteral("M103333\r"));
    QCOMPARE(r.get<QWidget>("Picture4")->geometry().top(), twipsToPixels(7650 - 333 * 3.45));
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(1).last(), QPointF(2, 33.3));
    // A reply kept from loop 95 is cut as read, whatever the loop box says now.
    r.typeLoop("2");
    r.w.pollTickEvent();
    QCOMPARE(r.get<QWidget>("Picture4")->geometry().top(), twipsToPixels(7650 - 333 * 3.45));
}

void TestSupervisorWindow::lateReplyToAnotherThreeDigitRegister() {
    // Loop 76 reads TI from E113 and TD from E117. The answer to E113 comes
    // late, while the TD read waits; it is no answer to E117.
    Rig r;
    r.controller.setE(113, 555);
    r.controller.setE(117, 9);
    r.typeLoop("76");
    r.connect();
    QByteArray held;
    r.intercept([&](const QByteArray& f) -> std::optional<QByteArray> {
        if (f == addressedReadFrame(Bank::E, 1, 113)) {
            held = r.controller.replyFor('E', 113);
            return QByteArray();
        }
        if (f == addressedReadFrame(Bank::E, 1, 117))
            return std::exchange(held, {});
        return std::nullopt;
    });
    r.cycle();
    QCOMPARE(r.w.rawReply(4), QString());
    QCOMPARE(r.text("Label18"), QString());
    QCOMPARE(r.text("Text3"), QStringLiteral("0"));
    QCOMPARE(r.text("Text4"), QStringLiteral("0"));
    QVERIFY(r.w.problem().contains(QStringLiteral("2 de 6")));
    // On time, E117's own answer is taken.
    r.port.onWrite = [&](const QByteArray& f) { r.port.feed(r.controller.receive(f)); };
    r.cycle();
    QCOMPARE(r.text("Label18"), QStringLiteral("E1179\r"));
    QCOMPARE(r.text("Text4"), QStringLiteral("9"));
}

void TestSupervisorWindow::addressRead_data() {
    QTest::addColumn<QByteArray>("reply"); // empty: no answer
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("address"); // the address of the frames that follow
    QTest::addColumn<bool>("problem");
    QTest::newRow("E15") << QByteArray("E15\r") << "5\r" << 5 << false;
    QTest::newRow("no register digit 1") << QByteArray("E05\r") << "5\r" << 5 << false;
    QTest::newRow("two-digit address") << QByteArray("E112\r") << "12\r" << 12 << false;
    QTest::newRow("address 0 from the controller") << QByteArray("E10\r") << "0\r" << 0 << false;
    QTest::newRow("another letter") << QByteArray("M15\r") << "1" << 1 << true;
    QTest::newRow("no answer") << QByteArray() << "1" << 1 << true;
    QTest::newRow("no value") << QByteArray("E1\r") << "1" << 1 << true;
    QTest::newRow("letters for a value") << QByteArray("E1xy\r") << "1" << 1 << true;
    QTest::newRow("beyond a byte") << QByteArray("E1300\r") << "1" << 1 << true;
    QTest::newRow("flood") << QByteArray("E1" + QByteArray(100, '5') + "\r") << "1" << 1 << true;
}

void TestSupervisorWindow::addressRead() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, label);
    QFETCH(int, address);
    QFETCH(bool, problem);
    Rig r;
    r.intercept([&](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.startsWith("RA"))
            return reply;
        return std::nullopt;
    });
    r.click("Command14");
    QCOMPARE(r.frames(), QStringList({"52 41 01 0D"}));
    QCOMPARE(r.text("Label19"), label);
    QVERIFY(!r.port.isOpen());
    QCOMPARE(!r.w.problem().isEmpty(), problem);
    if (problem)
        QVERIFY2(r.w.problem().contains(QStringLiteral("continua o endereço 1")),
                 qPrintable(r.w.problem()));
    r.controller.setAddress(quint8(address));
    r.connect();
    QCOMPARE(r.frames(1),
             QStringList({hexBytes(addressedReadFrame(Bank::M, quint8(address), 59))}));
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
}

void TestSupervisorWindow::reconnectWhileConnectedKeepsPolling() {
    Rig r;
    r.controller.setM(25, 400);
    r.controller.setM(59, 777);
    r.connect();
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("40,0"));
    r.click("Command10");
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    QVERIFY(r.w.pollTimer()->isActive());
    // The bars and the readout follow the controller while the probe runs.
    r.controller.setM(25, 600);
    r.probe(5); // the probe reads M59
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("60,0"));
    r.w.pollTickEvent();
    QCOMPARE(r.text("Label6"), QStringLiteral("60,0"));
    r.probe(5);
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QVERIFY(r.w.pollTimer()->isActive());
    QVERIFY(r.port.isOpen());
}

void TestSupervisorWindow::reconnectWhileConnectedOnRealTimers() {
    // The poll cycle on its own timer (ten times fast) through a second
    // connection. The probe's ticks of that connection are given by hand, so
    // each step waits for the poll's reads instead of racing them.
    Rig r;
    r.w.setManualTimers(false);
    r.w.setTimerScale(0.1);
    r.click("Command10");
    QTRY_COMPARE_WITH_TIMEOUT(r.text("Label17"), QStringLiteral("VELOR-B conectado"), kEventWaitMs);
    r.w.probeTimer()->setManual(true);
    r.click("Command10");
    const int from = int(r.port.writes.size());
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    QVERIFY(r.w.pollTimer()->isActive());
    const QString pollRead = QStringLiteral("52 4D 01 19 0D");
    const QString probeRead = QStringLiteral("52 4D 01 3B 0D");
    // Reads of the poll cycle go out before and after the probe's read.
    QTRY_VERIFY_WITH_TIMEOUT(r.frames(from).contains(pollRead), kEventWaitMs);
    QVERIFY(!r.frames(from).contains(probeRead));
    r.probe(5);
    const int probeAt = from + int(r.frames(from).indexOf(probeRead));
    QVERIFY2(probeAt >= from, qPrintable(r.frames(from).join(QLatin1Char('|'))));
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando...."));
    QTRY_VERIFY_WITH_TIMEOUT(r.frames(probeAt + 1).contains(pollRead), kEventWaitMs);
    r.probe(5);
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QVERIFY(r.w.pollTimer()->isActive());
    QVERIFY(r.port.isOpen());
    r.click("Command11");
}

void TestSupervisorWindow::addressWithoutNumberIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame"); // empty: refused
    QTest::newRow("letters") << "abc" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("blanks") << "   " << QString();
    QTest::newRow("letter first") << "x12" << QString();
    QTest::newRow("leading number") << "12abc"
                                    << "57 41 0C 0D";
    QTest::newRow("2.5 to even") << "2.5"
                                 << "57 41 02 0D";
}

void TestSupervisorWindow::addressWithoutNumberIsRefused() {
    QFETCH(QString, text);
    QFETCH(QString, frame);
    Rig r;
    r.controller.setM(25, 321);
    r.connect();
    r.cycle();
    const int from = int(r.port.writes.size());
    r.setText("Text11", text);
    r.click("Command15");
    if (frame.isEmpty()) {
        QVERIFY(r.frames(from).isEmpty());
        QVERIFY2(r.w.problem().contains(QStringLiteral("0 a 255")), qPrintable(r.w.problem()));
        QCOMPARE(int(r.controller.address()), 1);
        // The port and the poll go on as they were.
        QVERIFY(r.port.isOpen());
        QVERIFY(r.w.pollTimer()->isActive());
        r.cycle();
        QCOMPARE(r.frames(from).size(), 6);
        QCOMPARE(r.text("Label6"), QStringLiteral("32,1"));
        QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    } else {
        QCOMPARE(r.frames(from), QStringList({frame}));
        QVERIFY(!r.port.isOpen());
    }
}

// "Envia" pressed while polling COM1, then the port switched to COM2 before
// the write tick: the set-point never reaches the controller on COM2, and the
// operator is told it was not sent.
void TestSupervisorWindow::queuedWriteNeverReachesTheNextPort() {
    Rig r;
    TwoPorts two(r);
    r.connect();
    r.cycle();
    r.setText("Text5", "321");
    r.click("Command5");
    QCOMPARE(r.w.pendingCode(), 21);
    two.switchTo(2);
    QCOMPARE(r.port.portName(), QStringLiteral("COM2"));
    QCOMPARE(r.w.pendingCode(), 0);
    QVERIFY2(r.w.problem().contains(QStringLiteral("valor de SP não enviado")),
             qPrintable(r.w.problem()));
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    const qsizetype from = two.log.size();
    r.cycle(2);
    r.probe();
    r.cycle(2);
    for (const QString& f : two.framesOn(QStringLiteral("COM2"), from))
        QVERIFY2(f.startsWith(QLatin1String("52")), qPrintable(f)); // reads only
    QCOMPARE(int(two.other.m(31)), 0);
    QCOMPARE(int(r.controller.m(31)), 0);
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    // A write pressed on the new connection goes out there, to the port
    // chosen.
    r.setText("Text5", "55");
    r.click("Command5");
    r.cycle();
    QCOMPARE(int(two.other.m(31)), 55);
    QCOMPARE(int(r.controller.m(31)), 0);
}

// The port is switched while the PV read of tick 4 waits, and the device on
// the new port sends a reply-shaped text at once: the read takes nothing of
// it, the cycle's other five reads are not sent, and nobody is told the
// controller was silent.
void TestSupervisorWindow::portChangedInsideAReadTakesNothingFromTheNewPort() {
    Rig r;
    TwoPorts two(r);
    r.controller.setM(25, 100);
    r.connect();
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("10,0"));
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    r.w.pollTickEvent();
    const qsizetype from = two.log.size();
    r.duringNextYield = [&] {
        two.switchTo(2);
        r.port.feed("M25999\r");
    };
    r.w.pollTickEvent();
    QCOMPARE(two.framesOn(QStringLiteral("COM1"), from), QStringList({"52 4D 01 19 0D"}));
    QCOMPARE(two.framesOn(QStringLiteral("COM2"), from), QStringList());
    QCOMPARE(r.w.rawReply(0), QString());
    QCOMPARE(r.text("Label6"), QString());
    QVERIFY(!r.w.problem().contains(QStringLiteral("Sem resposta")));
    QVERIFY(r.w.link().link().lastPasses() <= 2);
    // The cycle after it reads COM2's controller, from its own reply.
    two.other.setM(25, 200);
    r.cycle();
    QCOMPARE(r.text("Label6"), QStringLiteral("20,0"));
    QCOMPARE(two.framesOn(QStringLiteral("COM2"), from).size(), 6);
}

void TestSupervisorWindow::adjustedPortIsProbed_data() {
    QTest::addColumn<bool>("answers");
    QTest::newRow("controller on the new port") << true;
    QTest::newRow("silent new port") << false;
}

// After "Ajustar serial" the state line says "VELOR-B conectado" only once
// the controller on the new port has answered the probe.
void TestSupervisorWindow::adjustedPortIsProbed() {
    QFETCH(bool, answers);
    Rig r;
    TwoPorts two(r);
    if (!answers)
        two.other.setAddress(7);
    two.other.setM(25, 700);
    r.connect();
    r.cycle();
    r.w.chartTickEvent();
    two.switchTo(2);
    QCOMPARE(r.text("Label17"), QStringLiteral("Conectando..."));
    QVERIFY(r.w.probeTimer()->isActive());
    for (int i = 0; i < 10; ++i) {
        r.w.probeTickEvent();
        if (r.w.pollTimer()->isActive())
            r.w.pollTickEvent(); // the poll goes on while the probe runs
        QVERIFY(r.text("Label17") != QStringLiteral("VELOR-B conectado") || answers);
    }
    if (answers) {
        QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
        QVERIFY(r.w.pollTimer()->isActive());
        QVERIFY(r.port.isOpen());
    } else {
        QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
        QVERIFY(!r.w.pollTimer()->isActive());
        QVERIFY(!r.port.isOpen());
        QCOMPARE(r.text("Label6"), QString());
    }
    QVERIFY(two.framesOn(QStringLiteral("COM2")).contains(QStringLiteral("52 4D 01 3B 0D")));
    // The chart never joins COM1's process value to COM2's with a line.
    r.w.chartTickEvent();
    using Runs = QList<QList<QPointF>>;
    QCOMPARE(r.w.chart()->runs(2), answers ? Runs({{{1, 0}}, {{2, 70}}}) : Runs({{{1, 0}}}));
}

// The chart gets points only for values read or typed: none while the probe
// runs, none while the controller is silent (a gap), and a new run of points
// once it answers again.
void TestSupervisorWindow::chartPlotsOnlyWhatWasRead() {
    Rig r;
    r.controller.setM(25, 400); // PV
    r.controller.setM(9, 300);  // OV
    r.click("Command10");
    for (int i = 0; i < 10; ++i) {
        r.w.probeTickEvent();
        if (i % 2)
            r.w.chartTickEvent();
    }
    QCOMPARE(r.text("Label17"), QStringLiteral("VELOR-B conectado"));
    QCOMPARE(r.w.chartTime(), 5);
    for (int t = 0; t < 3; ++t)
        QCOMPARE(r.w.chart()->points(t), QList<QPointF>());
    QCOMPARE(r.text("Label6"), QString());
    r.cycle();
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>({{6, 40}}));
    QCOMPARE(r.w.chart()->points(1), QList<QPointF>({{6, 30}}));
    QCOMPARE(r.w.chart()->points(0), QList<QPointF>({{6, 0}})); // set-point read back
    // The controller falls silent.
    r.controller.setAddress(4);
    r.cycle();
    QCOMPARE(r.text("Label6"), QString());
    QVERIFY(r.get<QWidget>("Picture2")->isHidden());
    r.w.chartTickEvent();
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>({{6, 40}}));
    QCOMPARE(r.w.chart()->points(1), QList<QPointF>({{6, 30}}));
    QCOMPARE(r.w.chart()->points(0).size(), 3); // the set-point goes on
    // It answers again: a new run, not joined to the old one.
    r.controller.setAddress(1);
    r.controller.setM(25, 500);
    r.cycle();
    r.w.chartTickEvent();
    using Runs = QList<QList<QPointF>>;
    QCOMPARE(r.w.chart()->runs(2), Runs({{{6, 40}}, {{9, 50}}}));
    QCOMPARE(r.w.chart()->runs(1), Runs({{{6, 30}}, {{9, 30}}}));
    QCOMPARE(r.text("Label6"), QStringLiteral("50,0"));
}

namespace {
enum class PollStops { Unplugged, ProbeFails, AddressRead, AddressWrite, Disconnected, BadPort };
}
Q_DECLARE_METATYPE(PollStops)

void TestSupervisorWindow::stoppedPollShowsNoValue_data() {
    QTest::addColumn<PollStops>("how");
    QTest::addColumn<bool>("feedRuns");
    QTest::newRow("port lost") << PollStops::Unplugged << true;
    QTest::newRow("second probe fails") << PollStops::ProbeFails << true;
    QTest::newRow("Busca endereço") << PollStops::AddressRead << true;
    QTest::newRow("Escreve endereço") << PollStops::AddressWrite << true;
    QTest::newRow("Desconectar Serial") << PollStops::Disconnected << false;
    QTest::newRow("Ajustar serial to a port that will not open") << PollStops::BadPort << true;
}

// However the poll stops, the last values are not left on show: the readout
// and the bars are empty and the chart adds no PV or OV point.
void TestSupervisorWindow::stoppedPollShowsNoValue() {
    QFETCH(PollStops, how);
    QFETCH(bool, feedRuns);
    Rig r;
    r.controller.setM(25, 600);
    r.controller.setM(31, 500);
    r.controller.setM(9, 300);
    r.connect();
    r.cycle();
    r.w.chartTickEvent();
    QCOMPARE(r.text("Label6"), QStringLiteral("60,0"));
    for (const char* bar : {"Picture2", "Picture3", "Picture4"})
        QVERIFY(!r.get<QWidget>(bar)->isHidden());
    switch (how) {
    case PollStops::Unplugged:
        r.port.unplug();
        break;
    case PollStops::ProbeFails:
        r.controller.setAddress(8);
        r.click("Command10");
        for (int i = 0; i < 10; ++i) {
            r.w.probeTickEvent();
            if (r.w.pollTimer()->isActive())
                r.w.pollTickEvent();
        }
        QCOMPARE(r.text("Label17"), QStringLiteral("falha conexão"));
        break;
    case PollStops::AddressRead:
        r.click("Command14");
        r.w.pollTickEvent();
        break;
    case PollStops::AddressWrite:
        r.setText("Text11", "1");
        r.click("Command15");
        r.w.pollTickEvent();
        break;
    case PollStops::Disconnected:
        r.click("Command11");
        break;
    case PollStops::BadPort:
        r.port.refuseOpen = QStringLiteral("a porta não existe");
        r.setText("Text10", "5");
        r.click("Command12");
        QCOMPARE(r.text("Label17"), QStringLiteral("Desconectado"));
        break;
    }
    QVERIFY(!r.w.pollTimer()->isActive());
    QCOMPARE(r.text("Label6"), QString());
    for (const char* bar : {"Picture2", "Picture3", "Picture4"})
        QVERIFY2(r.get<QWidget>(bar)->isHidden(), bar);
    QCOMPARE(r.w.chartTimer()->isActive(), feedRuns);
    r.w.chartTickEvent();
    r.w.chartTickEvent();
    QCOMPARE(r.w.chart()->points(2), QList<QPointF>({{1, 60}}));
    QCOMPARE(r.w.chart()->points(1), QList<QPointF>({{1, 30}}));
    QCOMPARE(r.w.chart()->points(0).last(), QPointF(3, 50)); // the set-point goes on
}

QTEST_MAIN(TestSupervisorWindow)
#include "tst_supervisorwindow.moc"
