// The canonical calibration window driven tick by tick against the simulated
// controller: what goes out on the wire and what the labels show.
#include "calibrationrig.h"
#include "profiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

// The one profile most tests run on; withRawCodes builds on it.
const Profile& canonical() {
    return calr_8do8di3ao3ai();
}

// One read frame per entry, in entry order, to compare with everything a tick wrote.
QList<QByteArray> readFrames(const std::vector<ReadEntry>& entries) {
    QList<QByteArray> out;
    for (const ReadEntry& e : entries)
        out.append(readFrameOf(e.reg));
    return out;
}

// The canonical profile plus two buttons that queue codes no shown control
// queues (to watch the codes that stay queued and the unlisted ones).
const Profile& withRawCodes() {
    // Built once on first call and kept. The two buttons are appended to a copy, so
    // calr_8do8di3ao3ai() stays unchanged for the other tests.
    static const Profile p = [] {
        Profile copy = calr_8do8di3ao3ai();
        copy.commands.push_back(def::command("Command3", CommandKind::QueueOnly, 45));
        copy.commands.push_back(def::command("Command4", CommandKind::QueueOnly, 75));
        return copy;
    }();
    return p;
}

} // namespace

class TestCalibrationWindow : public QObject {
    Q_OBJECT
private slots:
    void firstCycleAfterOpening();
    void refreshReadsEveryRegisterInOrder();
    void zeroAin1WritesAtTickFiveAndShowsAtTickSeven();
    void valueButtonStagesBytes_data();
    void valueButtonStagesBytes();
    void refusedValueQueuesNothing_data();
    void refusedValueQueuesNothing();
    void codeInsideBoundStaysQueued();
    void unlistedCodeIsDropped();
    void clockSetWritesBcdThenSelector_data();
    void clockSetWritesBcdThenSelector();
    void hoursButtonStagesBcd_data();
    void hoursButtonStagesBcd();
    void dayButtonAfterValueWritesHighByteZero();
    void secondPressInCycleReplacesFirst();
    void modbusSwitchWritesFlag();
    void syncWritesFlagsBack_data();
    void syncWritesFlagsBack();
    void syncReadsFlagTexts_data();
    void syncReadsFlagTexts();
    void pressDuringWriteTickIsNotLost_data();
    void pressDuringWriteTickIsNotLost();
    void pressDuringSecondRefreshKeepsItsRefresh();
    void silentControllerEmptiesLabels();
    void windowLayout();
    void tabReachesCheck2();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterPressesTheFocusedCheckBox_data() { enterPressesTheFocusedButton_data(); }
    void enterPressesTheFocusedCheckBox();
    void unpluggedPortIsReportedAndPollingGoesOn();
    void portComesBackAndPollingGoesOn();
    void writeAskedWhileLostIsNeverSent_data();
    void writeAskedWhileLostIsNeverSent();
    void portLostDuringTheWriteTick_data();
    void portLostDuringTheWriteTick();
};

void TestCalibrationWindow::firstCycleAfterOpening() {
    Rig rig(canonical());
    rig.controller.setM(15, 512);
    rig.load();
    // load() leaves the counter at 0 with a refresh requested and a sync pending, so the first
    // cycle does both.
    QCOMPARE(rig.window->pollTick(), 0);
    QVERIFY(rig.window->refreshRequested());
    QVERIFY(rig.window->syncPending());

    // Tick 1 sends nothing while the port is open.
    rig.ticks(1);
    QVERIFY(rig.takeWrites().isEmpty());
    rig.ticks(1); // 2: refresh
    QCOMPARE(rig.takeWrites(), readFrames(canonical().refresh));
    rig.ticks(1); // 3: readings
    QCOMPARE(rig.takeWrites(), readFrames(canonical().readings));
    // A reading keeps the carriage return of the reply: M15 set to 512 shows as "512\r".
    QCOMPARE(rig.text("Label18"), QStringLiteral("512\r"));
    rig.ticks(3); // 4, 5 (nothing queued), 6
    QVERIFY(rig.takeWrites().isEmpty());
    rig.ticks(1); // 7: refresh, request cleared
    QCOMPARE(rig.takeWrites(), readFrames(canonical().refresh));
    QVERIFY(!rig.window->refreshRequested());
    // Ticks 8 to 10 sync the check boxes from the flags. Both flags are 0 and both boxes start
    // clear, so nothing is queued.
    rig.ticks(3); // 8, 9, 10: sync with both flags 0 changes nothing
    QVERIFY(rig.takeWrites().isEmpty());
    QVERIFY(!rig.window->syncPending());
    // After ten ticks the counter is back at 0: a cycle is ten ticks long.
    QCOMPARE(rig.window->pollTick(), 0);
    QCOMPARE(rig.window->pendingCode(), 0);

    // From now on only tick 3 talks to the controller.
    rig.ticks(10);
    QCOMPARE(rig.takeWrites(), readFrames(canonical().readings));
}

void TestCalibrationWindow::refreshReadsEveryRegisterInOrder() {
    Rig rig(canonical());
    // Each refresh register gets 10000 plus its own number, so each label proves which register
    // filled it.
    for (const ReadEntry& e : canonical().refresh)
        rig.controller.setValue(bankLetter(e.reg.bank), e.reg.number, 10000 + e.reg.number);
    rig.load();
    rig.ticks(2);
    const QList<QByteArray> frames = rig.takeWrites();
    QCOMPARE(frames.size(), 23);
    // The order is the profile's refresh order, not register order: the frame with 0x57 goes
    // before the one with 0x56, and M reads sit between E reads.
    const QList<QByteArray> expected = {"RE\x46\r", "RE\x47\r", "RE\x48\r", "RE\x49\r", "RE\x4C\r",
                                        "RE\x4D\r", "RE\x4E\r", "RE\x4F\r", "RM\x11\r", "RM\x12\r",
                                        "RM\x13\r", "RM\x24\r", "RE\x50\r", "RE\x51\r", "RE\x52\r",
                                        "RE\x53\r", "RE\x54\r", "RE\x55\r", "RE\x57\r", "RE\x56\r",
                                        "RE\x1C\r", "RE\x1D\r", "RE\x4A\r"};
    QCOMPARE(frames, expected);
    for (const ReadEntry& e : canonical().refresh) {
        QCOMPARE(rig.window->text(e.label), QString::number(10000 + e.reg.number));
    }
}

void TestCalibrationWindow::zeroAin1WritesAtTickFiveAndShowsAtTickSeven() {
    Rig rig(canonical());
    rig.controller.setE(80, 12);
    rig.load();
    // Twelve ticks put the window at tick 2 of its second cycle, past the first cycle's refresh
    // and sync.
    rig.ticks(12); // into the second cycle
    rig.takeWrites();

    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    // 1000 is 3 × 256 + 232, so Label26 holds the low byte 232 and Label27 the high byte 3.
    QCOMPARE(rig.text("Label26"), QStringLiteral("232"));
    QCOMPARE(rig.text("Label27"), QStringLiteral("3"));
    QCOMPARE(rig.window->pendingCode(), 80);
    // A value press restarts the cycle at 0 and asks for a refresh.
    QCOMPARE(rig.window->pollTick(), 0);
    QVERIFY(rig.window->refreshRequested());

    rig.ticks(2);
    // The refresh at tick 2 still shows 12, because the write waits for tick 5.
    QCOMPARE(rig.text("Label5"), QStringLiteral("12\r")); // old value at tick 2
    rig.ticks(2);
    QVERIFY(rig.takeWriteFrames().isEmpty());
    rig.ticks(1); // 5
    // The frame carries register 80, then the high byte 3 before the low byte 232, then 13.
    QCOMPARE(rig.takeWrites(), QList<QByteArray>{bytes({87, 69, 80, 3, 232, 13})});
    QCOMPARE(rig.window->pendingCode(), 0);
    QCOMPARE(rig.controller.e(80), 1000);
    // Tick 7 refreshes again, reads the written 1000 and clears the refresh request.
    rig.ticks(2); // 7
    QCOMPARE(rig.text("Label5"), QStringLiteral("1000\r"));
    QVERIFY(!rig.window->refreshRequested());
}

void TestCalibrationWindow::valueButtonStagesBytes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    // -1 is staged as the two bytes of 65535, 255 and 255.
    QTest::newRow("-1") << "-1"
                        << "255"
                        << "255";
    // 2.5 stages 2 while 3.5 stages 4, so a half rounds to the even neighbour.
    QTest::newRow("2.5") << "2.5"
                         << "2"
                         << "0";
    // A leading number is taken and the rest of the text is ignored.
    QTest::newRow("leading number") << "12abc"
                                    << "12"
                                    << "0";
    QTest::newRow("16-bit top") << "65535"
                                << "255"
                                << "255";
    QTest::newRow("3.5") << "3.5"
                         << "4"
                         << "0";
    // A data byte of 13 is sent as it is, and the frame keeps its six bytes even though 13 also
    // ends it.
    QTest::newRow("13 unescaped") << "13"
                                  << "13"
                                  << "0";
}

void TestCalibrationWindow::valueButtonStagesBytes() {
    QFETCH(QString, typed);
    QFETCH(QString, low);
    QFETCH(QString, high);
    Rig rig(canonical());
    rig.load();
    rig.type("Text26", typed);
    rig.click("Command27");
    QCOMPARE(rig.text("Label26"), low);
    QCOMPARE(rig.text("Label27"), high);
    rig.ticks(5);
    const QList<QByteArray> frames = rig.takeWriteFrames();
    QCOMPARE(frames.size(), 1);
    // Command27 writes register E29, high byte before low byte.
    QCOMPARE(frames.first(), writeFrame(Bank::E, 29, {quint8(high.toInt()), quint8(low.toInt())}));
    QCOMPARE(frames.first().size(), 6);
}

void TestCalibrationWindow::refusedValueQueuesNothing_data() {
    QTest::addColumn<QString>("typed");
    // Accepted values reach 65535 and -1. 70000 and -32769 fall outside, as do texts with no
    // decimal number; a "$" hex prefix is not read.
    QTest::newRow("beyond 32 bits") << "3000000000";
    QTest::newRow("70000 does not fit two bytes") << "70000";
    QTest::newRow("-32769") << "-32769";
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("hex") << "$1F";
}

// A text without a number, or a number two bytes cannot hold, is refused with
// a message: nothing is staged or queued, an earlier press stays queued.
void TestCalibrationWindow::refusedValueQueuesNothing() {
    QFETCH(QString, typed);
    Rig rig(canonical());
    rig.load();
    rig.type("Text1", QStringLiteral("7"));
    rig.click("Command1"); // stages 7, queues 70
    // After one tick the counter is 1, and the refused press below must leave it there.
    rig.ticks(1);
    rig.type("Text5", typed);
    rig.click("Command5");
    QCOMPARE(rig.messages.size(), 1);
    QVERIFY(rig.messages.first().contains(typed));
    // Label26 still holds the 7 from the earlier press.
    QCOMPARE(rig.text("Label26"), QStringLiteral("7"));
    QCOMPARE(rig.window->pendingCode(), 70);
    QCOMPARE(rig.window->pollTick(), 1); // the cycle was not restarted
    rig.ticks(4);
    // The earlier press is still written at tick 5: 7 to E70.
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 70, 0, 7, 13})});
}

void TestCalibrationWindow::codeInsideBoundStaysQueued() {
    Rig rig(withRawCodes());
    rig.load();
    rig.click("Command3"); // 45
    // Two whole cycles pass with code 45 still queued and never written.
    rig.ticks(20);
    QVERIFY(rig.takeWriteFrames().isEmpty());
    QCOMPARE(rig.window->pendingCode(), 45);
}

void TestCalibrationWindow::unlistedCodeIsDropped() {
    Rig rig(withRawCodes());
    rig.load();
    rig.click("Command4"); // 75
    // Code 75 is cleared at the write tick without any frame.
    rig.ticks(5);
    QVERIFY(rig.takeWriteFrames().isEmpty());
    QCOMPARE(rig.window->pendingCode(), 0);
}

void TestCalibrationWindow::clockSetWritesBcdThenSelector_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bcd");
    // The typed digits are sent as BCD: 30 becomes 0x30, which is 48; 59 becomes 0x59, which is
    // 89; a lone 5 is read as 05, which is 5.
    QTest::newRow("30") << "30" << 48;
    QTest::newRow("59") << "59" << 89;
    QTest::newRow("lone 5 is 05") << "5" << 5;
}

void TestCalibrationWindow::clockSetWritesBcdThenSelector() {
    QFETCH(QString, typed);
    QFETCH(int, bcd);
    Rig rig(canonical());
    rig.load();
    rig.type("Text9", typed);
    rig.click("Command9");
    // Ticks 1 to 4 of the restarted cycle run and their frames are discarded, so the next tick is
    // the write tick alone.
    rig.ticks(4);
    rig.takeWrites();
    const qint64 before = rig.now;
    rig.ticks(1);
    // First the field register M66 gets the BCD value, then the selector M65 is set to 1.
    QCOMPARE(rig.takeWrites(),
             QList<QByteArray>({bytes({87, 77, 66, 0, bcd, 13}), bytes({87, 77, 65, 0, 1, 13})}));
    QVERIFY(rig.now - before >= 100); // two "WM" pauses of 50 ms
    // After the sequence the staging labels hold the selector value: 1 as low byte and 0 as high
    // byte.
    QCOMPARE(rig.text("Label26"), QStringLiteral("1"));
    QCOMPARE(rig.text("Label27"), QStringLiteral("0"));
}

void TestCalibrationWindow::hoursButtonStagesBcd_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bcd");
    // 23 becomes 0x23, which is 35.
    QTest::newRow("23") << "23" << 35;
    QTest::newRow("lone 7 is 07") << "7" << 7;
}

void TestCalibrationWindow::hoursButtonStagesBcd() {
    QFETCH(QString, typed);
    QFETCH(int, bcd);
    Rig rig(canonical());
    rig.load();
    rig.type("Text11", typed);
    rig.click("Command11");
    // The hours press shows the BCD value in Label41 as well as in the staging label, and queues
    // 68.
    QCOMPARE(rig.text("Label41"), QString::number(bcd));
    QCOMPARE(rig.text("Label26"), QString::number(bcd));
    QCOMPARE(rig.text("Label27"), QStringLiteral("0"));
    QCOMPARE(rig.window->pendingCode(), 68);
    rig.ticks(5);
    // The hours field goes to M68, then the selector M65 is set to 3.
    QCOMPARE(rig.takeWriteFrames(),
             QList<QByteArray>({bytes({87, 77, 68, 0, bcd, 13}), bytes({87, 77, 65, 0, 3, 13})}));
}

void TestCalibrationWindow::dayButtonAfterValueWritesHighByteZero() {
    Rig rig(canonical());
    rig.load();
    rig.type("Text5", QStringLiteral("1000"));
    rig.type("Text27", QStringLiteral("12"));
    rig.click("Command5");
    rig.ticks(2);
    // Two ticks after the value press its cycle is at 2, and a queue-only button leaves the
    // counter there.
    rig.click("Command28"); // queue-only: no restart
    QCOMPARE(rig.window->pollTick(), 2);
    // Label27 still shows the 3 staged for 1000 when the day is queued.
    QCOMPARE(rig.text("Label27"), QStringLiteral("3"));
    rig.ticks(3);
    // Only the day sequence, and the clock register gets high byte 0, not
    // the 3 left staged by "Zero- Ain1".
    QCOMPARE(rig.takeWriteFrames(),
             QList<QByteArray>({bytes({87, 77, 69, 0, 18, 13}), bytes({87, 77, 65, 0, 4, 13})}));
    // 12 becomes 0x12, which is 18, sent with high byte 0. The day code replaced 80 in the queue,
    // so 1000 is never written.
    QCOMPARE(rig.controller.m(69), 18);
}

void TestCalibrationWindow::secondPressInCycleReplacesFirst() {
    Rig rig(canonical());
    rig.load();
    rig.type("Text2", QStringLiteral("500"));
    rig.type("Text1", QStringLiteral("7"));
    // This press queues 500 and restarts the cycle.
    rig.click("Command2");
    rig.ticks(3);
    // Three ticks later, before any write tick, this press replaces the queued code and restarts
    // the cycle again, so over ten ticks only 7 is written, to E70.
    rig.click("Command1");
    rig.ticks(10);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 70, 0, 7, 13})});
}

void TestCalibrationWindow::modbusSwitchWritesFlag() {
    Rig rig(canonical());
    rig.load();
    // Ten ticks finish the first cycle, sync included.
    rig.ticks(10); // the sync is behind us
    rig.takeWrites();

    rig.click("Check1");
    // Ticking the box stages 1 as low byte and 0 as high byte, and queues 28.
    QCOMPARE(rig.text("Label26"), QStringLiteral("1"));
    QCOMPARE(rig.text("Label27"), QStringLiteral("0"));
    QCOMPARE(rig.window->pendingCode(), 28);
    QVERIFY(rig.now >= 100); // the handler's pause
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 28, 0, 1, 13})});
    QCOMPARE(rig.controller.e(28), 1);

    // Clearing the box stages 0, which is written at the next write tick.
    rig.click("Check1");
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 28, 0, 0, 13})});
    QCOMPARE(rig.controller.e(28), 0);
}

void TestCalibrationWindow::syncWritesFlagsBack_data() {
    QTest::addColumn<int>("e28");
    QTest::addColumn<int>("e74");
    QTest::addColumn<QList<QByteArray>>("written");
    QTest::newRow("none") << 0 << 0 << QList<QByteArray>{};
    QTest::newRow("modbus") << 1 << 0 << QList<QByteArray>{bytes({87, 69, 28, 0, 1, 13})};
    QTest::newRow("pulse") << 0 << 1 << QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})};
    // Both boxes change: the second handler's code takes the one queue slot.
    QTest::newRow("both") << 1 << 1 << QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})};
}

void TestCalibrationWindow::syncWritesFlagsBack() {
    QFETCH(int, e28);
    QFETCH(int, e74);
    QFETCH(QList<QByteArray>, written);
    Rig rig(canonical());
    rig.controller.setE(28, e28);
    rig.controller.setE(74, e74);
    rig.load();
    auto* check1 = qobject_cast<QCheckBox*>(rig.window->control(QStringLiteral("Check1")));
    auto* check2 = qobject_cast<QCheckBox*>(rig.window->control(QStringLiteral("Check2")));
    rig.ticks(10);
    // Nothing is written in the first cycle: the sync ticks the boxes at ticks 8 to 10, after that
    // cycle's write tick.
    QVERIFY(rig.takeWriteFrames().isEmpty());
    QCOMPARE(check1->isChecked(), e28 == 1);
    QCOMPARE(check2->isChecked(), e74 == 1);
    // The codes queued by the sync's handlers go out within these ticks and write back the values
    // the controller already holds.
    rig.ticks(20);
    QCOMPARE(rig.takeWriteFrames(), written);
    QCOMPARE(rig.controller.e(28), e28);
    QCOMPARE(rig.controller.e(74), e74);
    QVERIFY(!rig.window->syncPending());
}

void TestCalibrationWindow::syncReadsFlagTexts_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("checked");
    // Texts that read as the whole number 1 tick the box, with a trailing CR or leading zeros
    // allowed. 2, an empty text or a garbled text leave it clear.
    QTest::newRow("1") << "1" << true;
    QTest::newRow("1 and CR") << "1\r" << true;
    QTest::newRow("padded") << "00001" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("failed read") << "" << false;
    QTest::newRow("garbled") << "x?" << false;
}

void TestCalibrationWindow::syncReadsFlagTexts() {
    QFETCH(QString, flag);
    QFETCH(bool, checked);
    Rig rig(canonical());
    rig.load();
    // After nine ticks Label11 is overwritten before the last sync tick, so the sync reads the
    // label text rather than the controller.
    rig.ticks(9);
    auto* label = qobject_cast<QLabel*>(rig.window->control(QStringLiteral("Label11")));
    label->setText(flag);
    rig.ticks(1);
    auto* check1 = qobject_cast<QCheckBox*>(rig.window->control(QStringLiteral("Check1")));
    QCOMPARE(check1->isChecked(), checked);
    // Ticking by the sync queues 28; a box left clear queues nothing.
    QCOMPARE(rig.window->pendingCode(), checked ? 28 : 0);
}

void TestCalibrationWindow::pressDuringWriteTickIsNotLost_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QByteArray>("during");
    QTest::addColumn<QList<QByteArray>>("firstFrames");
    // "M17(AO1)" with 500: one "WM" and its pause.
    QTest::newRow("output value") << "Command33" << QByteArray("WM\x11")
                                  << QList<QByteArray>{bytes({87, 77, 17, 1, 244, 13})};
    // "S" with 30: the press comes in the pause after the field, before the
    // selector frame, and keeps its staged bytes.
    QTest::newRow("clock field") << "Command9" << QByteArray("WM\x42")
                                 << QList<QByteArray>{bytes({87, 77, 66, 0, 48, 13}),
                                                      bytes({87, 77, 65, 0, 1, 13})};
    QTest::newRow("clock selector")
        << "Command9" << QByteArray("WM\x41")
        << QList<QByteArray>{bytes({87, 77, 66, 0, 48, 13}), bytes({87, 77, 65, 0, 1, 13})};
}

void TestCalibrationWindow::pressDuringWriteTickIsNotLost() {
    QFETCH(QString, first);
    QFETCH(QByteArray, during);
    QFETCH(QList<QByteArray>, firstFrames);
    Rig rig(canonical());
    rig.load();
    rig.type("Text32", QStringLiteral("500"));
    rig.type("Text9", QStringLiteral("30"));
    rig.type("Text5", QStringLiteral("1000"));
    // The first press queues its write; the second press is made from inside the write tick.
    rig.click(first.toLatin1().constData());
    // A "WM" pauses 50 ms with the window responsive: the click runs there.
    rig.onFrame(during, [&rig] { rig.click("Command5"); });
    rig.ticks(5);
    // The first write's frames all go out unchanged, although the press came between them.
    QCOMPARE(rig.takeWriteFrames(), firstFrames);
    // The press made during the pause is queued with its own bytes: 1000 staged as 232 and 3, and
    // a refresh requested.
    QCOMPARE(rig.window->pendingCode(), 80);
    QCOMPARE(rig.text("Label26"), QStringLiteral("232"));
    QCOMPARE(rig.text("Label27"), QStringLiteral("3"));
    QVERIFY(rig.window->refreshRequested());
    rig.ticks(5);
    // The next cycle writes the second press.
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 80, 3, 232, 13})});
    QCOMPARE(rig.window->pendingCode(), 0);
}

void TestCalibrationWindow::pressDuringSecondRefreshKeepsItsRefresh() {
    Rig rig(canonical());
    rig.load();
    // Ten ticks finish the first cycle.
    rig.ticks(10);
    rig.type("Text5", QStringLiteral("1000"));
    rig.type("Text6", QStringLiteral("900"));
    rig.click("Command5");
    rig.ticks(5);
    // Tick 5 writes the 1000.
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 80, 3, 232, 13})});
    rig.onFrame("RE\x4A", [&rig] { rig.click("Command6"); }); // the last read of the refresh
    // The press made at tick 7's last read leaves a refresh requested again, so that tick's
    // refresh does not clear it.
    rig.ticks(2);                                             // 6, 7
    QVERIFY(rig.window->refreshRequested());
    // Code 81 belongs to Command6, and 900 is 3 × 256 + 132.
    QCOMPARE(rig.window->pendingCode(), 81);
    rig.takeWrites();
    rig.ticks(2); // the restarted cycle refreshes at its tick 2
    // The restarted cycle refreshes at its tick 2.
    QCOMPARE(rig.takeWrites(), readFrames(canonical().refresh));
    rig.ticks(5); // 3 to 7
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 81, 3, 132, 13})});
    // Tick 7 of the restarted cycle reads 900 and clears the request.
    QCOMPARE(rig.text("Label6"), QStringLiteral("900\r"));
    QVERIFY(!rig.window->refreshRequested());
}

void TestCalibrationWindow::silentControllerEmptiesLabels() {
    Rig rig(canonical());
    rig.load();
    // Every reply for the rest of the test is dropped.
    rig.simPort->dropReplies = 1000;
    rig.ticks(10);
    // Reads that get no reply leave the labels empty.
    QCOMPARE(rig.text("Label5"), QString());
    QCOMPARE(rig.text("Label18"), QString());
    QVERIFY(!qobject_cast<QCheckBox*>(rig.window->control(QStringLiteral("Check1")))->isChecked());
    // The sync finds an empty flag text, which does not count as 1, so Check1 stays clear and
    // nothing is queued.
    QCOMPARE(rig.window->pendingCode(), 0);
}

void TestCalibrationWindow::windowLayout() {
    Rig rig(canonical());
    CalibrationWindow& w = *rig.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Config. Calibração VELOR-R/8DO8DI3AO3AI"));
    QCOMPARE(w.size(), QSize(578, 475));
    struct Place {
        const char* name;
        QRect rect;
        const char* caption;
    };
    // Each control's geometry, and its caption as text() reports it.
    const Place places[] = {
        {"Command5", QRect(72, 64, 73, 25), "Zero- Ain1"},
        {"Label5", QRect(152, 64, 41, 25), "0"},
        {"Text5", QRect(200, 64, 49, 25), "0"},
        {"Frame1", QRect(304, 24, 265, 121), "Ajuste Saída Analógica AO1"},
        {"Command19", QRect(96, 24, 97, 25), "4 mA(340 - 420)"},
        {"Label42", QRect(40, 24, 49, 17), "Label42"},
        {"Frame3", QRect(304, 296, 265, 121), "Ajuste Saída Analógica AO3"},
        {"Label44", QRect(16, 352, 65, 33), "Endereço  Controlador"},
        {"Label28_0", QRect(56, 56, 33, 81), "{"},
        {"Command28", QRect(40, 432, 25, 25), "D"},
        {"Text9", QRect(128, 408, 25, 19), "0"},
        {"Label18", QRect(8, 80, 49, 25), "?"},
        {"Check2", QRect(16, 568, 193, 17), "Q5 - Gerador Pulsos/Step Motor"},
    };
    for (const Place& p : places) {
        QWidget* c = w.control(QString::fromLatin1(p.name));
        QVERIFY2(c, p.name);
        QCOMPARE(c->geometry(), p.rect);
        QCOMPARE(w.text(QString::fromLatin1(p.name)), QString::fromUtf8(p.caption));
    }
    // Command19 sits inside Frame1, so its geometry is relative to the frame.
    QCOMPARE(w.control(QStringLiteral("Command19"))->parentWidget(),
             w.control(QStringLiteral("Frame1")));
    QCOMPARE(w.control(QStringLiteral("Label28_0"))->font().pointSizeF(), 39.0);
    QCOMPARE(w.control(QStringLiteral("Label45"))->font().pointSizeF(), 13.5);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char* name : {"Command5", "Frame1", "Check1", "Command27", "Label45", "Check2"})
        QVERIFY2(w.control(QString::fromLatin1(name))->isVisible(), name);
    // These controls exist in the window but are not shown.
    for (const char* name : {"Combo1", "Frame4", "Command3", "Command17", "Label11", "Label17",
                             "Label26", "Label27", "Label41", "Label48", "Label57", "Text35"})
        QVERIFY2(!w.control(QString::fromLatin1(name))->isVisible(), name);
    // Check2 lies below the client area until the window is enlarged to
    // 8775 twips.
    QWidget* check2 = w.control(QStringLiteral("Check2"));
    QVERIFY(check2->geometry().top() >= w.height());
    // The height of 8775 twips, converted to pixels, is enough to contain Check2.
    w.resize(w.width(), twipsToPixels(8775));
    QVERIFY(w.rect().contains(check2->geometry()));
}

// Below the client area at the design size, Check2 takes no keyboard focus:
// Tab goes from the day entry on to the next control in sight. Once the
// window is enlarged to show it, Tab reaches it in its place and Space ticks
// it like a click.
void TestCalibrationWindow::tabReachesCheck2() {
    Rig rig(canonical());
    rig.load();
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    // Focus starts on Command1 when the window is shown.
    QCOMPARE(QApplication::focusWidget(), w.control(QStringLiteral("Command1")));
    const std::vector<QString>& order = canonical().tabOrder;
    QWidget* check2 = w.control(QStringLiteral("Check2"));
    QVERIFY(check2->geometry().top() >= w.height());
    // k runs from 1 to the size of the order, and k % size wraps the last step to order[0], so the
    // loop goes once round the order. Check2, out of view, is skipped.
    for (std::size_t k = 1; k <= order.size(); ++k) {
        const QString& next = order[k % order.size()];
        if (next == QStringLiteral("Check2"))
            continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }

    w.resize(w.width(), twipsToPixels(8775));
    // The resize takes effect only once events have run, hence QTRY.
    QTRY_VERIFY(w.rect().contains(check2->geometry()));
    std::size_t i = 1;
    // Tabs until Check2 is reached, leaving i at its place in the order.
    for (; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        if (order[i] == QStringLiteral("Check2"))
            break;
    }
    // Space ticks the focused box like a click, which queues 74.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(qobject_cast<QCheckBox*>(w.control(QStringLiteral("Check2")))->isChecked());
    QCOMPARE(rig.window->pendingCode(), 74);
    rig.ticks(5);
    // E74 is written with high byte 0 and low byte 1.
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})});

    // The rest of the order, then round to the first control again.
    for (++i; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // One more Tab wraps round to the first control.
    QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
}

void TestCalibrationWindow::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestCalibrationWindow::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    Rig rig(canonical());
    rig.load();
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    rig.type("Text5", QStringLiteral("1000"));
    QWidget* button = w.control(QStringLiteral("Command5"));
    // Focus is set on the button directly, not reached by Tab.
    button->setFocus();
    // Return or Enter, depending on the row, presses the focused button: code 80 is queued and
    // 1000 is staged as 232 and 3.
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(w.pendingCode(), 80);
    QCOMPARE(rig.text("Label26"), QStringLiteral("232"));
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 80, 3, 232, 13})});
}

// Check2, in view once the window is enlarged, takes Enter from the keyboard
// like a click: ticked, then cleared again.
void TestCalibrationWindow::enterPressesTheFocusedCheckBox() {
    QFETCH(int, key);
    Rig rig(canonical());
    rig.load();
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    auto* box = qobject_cast<QCheckBox*>(w.control(QStringLiteral("Check2")));
    // At the design size Check2 lies outside the client area, and this resize brings it into view.
    w.resize(w.width(), twipsToPixels(8775));
    QTRY_VERIFY(w.rect().contains(box->geometry()));
    box->setFocus();
    QVERIFY(!box->isChecked());
    QTest::keyClick(box, Qt::Key(key));
    QVERIFY(box->isChecked());
    QCOMPARE(w.pendingCode(), 74);
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})});
    // A second key press clears the box, and 0 is written at the next write tick.
    QTest::keyClick(box, Qt::Key(key));
    QVERIFY(!box->isChecked());
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 74, 0, 0, 13})});
}

namespace {
// The loss message ends with the reason the fake port gives when it is unplugged.
const QString kLost = QStringLiteral("A porta COM1 deixou de responder: dispositivo removido");
const QString kNotSent =
    QStringLiteral("A escrita não foi enviada porque a porta COM1 está fechada.");
const QString kBack = QStringLiteral("A porta COM1 voltou.");
// Message for a clock set that was cut off between its field frame and its selector frame, naming
// the field as the message shows it.
QString interrupted(const char* field) {
    return QStringLiteral("O acerto do relógio (campo \"%1\") foi interrompido: a porta COM1 "
                          "fechou antes do fim. Repita o acerto.")
        .arg(QString::fromUtf8(field));
}
} // namespace

void TestCalibrationWindow::unpluggedPortIsReportedAndPollingGoesOn() {
    Rig rig(canonical());
    rig.load();
    rig.ticks(3);
    QVERIFY(!rig.text("Label5").isEmpty());
    rig.takeWrites();
    // With opening refused, every later attempt to reopen fails, so the port stays away.
    rig.port->refuseOpen = QStringLiteral("a porta não existe"); // the device stays away
    rig.port->unplug();
    // The loss is reported once, at unplug.
    QCOMPARE(rig.messages, QStringList{kLost});
    QVERIFY(rig.window->portLost());
    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    // A press while the port is lost queues nothing and is reported with kNotSent.
    QCOMPARE(rig.window->pendingCode(), 0);
    const int attempts = rig.port->openAttempts;
    // The cycle stood at 3, so 7 ticks end it and 20 more run two whole cycles. Two cycle starts
    // fall in that span, and each makes one attempt to reopen.
    rig.ticks(7 + 20); // reads and the write find the port closed; nothing hangs
    QCOMPARE(rig.text("Label5"), QString());
    QVERIFY(rig.port->writes.isEmpty());
    QCOMPARE(rig.messages, QStringList({kLost, kNotSent}));
    // The port is tried again once a cycle, at its first tick, not in between.
    QCOMPARE(rig.port->openAttempts - attempts, 2);
    QVERIFY(rig.window->portLost());
}

void TestCalibrationWindow::portComesBackAndPollingGoesOn() {
    Rig rig(canonical());
    rig.controller.setE(80, 12);
    rig.load();
    rig.ticks(3);
    QCOMPARE(rig.text("Label5"), QStringLiteral("12\r"));
    rig.port->unplug();
    rig.controller.setE(80, 34);
    // Label5 goes empty, and the 34 set meanwhile is not seen while the port is away.
    rig.tickTo(0); // the rest of the cycle runs on a closed port
    QCOMPARE(rig.text("Label5"), QString());
    rig.takeWrites();
    // With no refusal set, this tick reopens the port and reports its return.
    rig.ticks(1); // 1: the port is there again
    QVERIFY(rig.port->isOpen());
    QVERIFY(!rig.window->portLost());
    QCOMPARE(rig.messages, QStringList({kLost, kBack}));
    QVERIFY(rig.takeWrites().isEmpty());
    // The return brings a refresh, so tick 2 reads the refresh registers.
    rig.ticks(1); // 2: the calibration display is read afresh
    QCOMPARE(rig.takeWrites(), readFrames(canonical().refresh));
    rig.ticks(1); // 3: and so are the readings
    QCOMPARE(rig.takeWrites(), readFrames(canonical().readings));
    QCOMPARE(rig.text("Label5"), QStringLiteral("34\r"));
    // A press now is written as usual.
    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    // Past tick 5, where the press is written.
    rig.tickTo(6);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 80, 3, 232, 13})});
    // No further messages follow the return.
    QCOMPARE(rig.messages.size(), 2);
}

void TestCalibrationWindow::writeAskedWhileLostIsNeverSent_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("beforeLoss"); // pressed before the loss, still queued
    QTest::newRow("value button while lost") << "Command5" << false;
    QTest::newRow("value button queued before the loss") << "Command5" << true;
    QTest::newRow("check box while lost") << "Check1" << false;
}

void TestCalibrationWindow::writeAskedWhileLostIsNeverSent() {
    QFETCH(QString, control);
    QFETCH(bool, beforeLoss);
    Rig rig(canonical());
    rig.controller.setE(80, 7);
    rig.controller.setE(28, 0);
    rig.load();
    rig.ticks(10);
    rig.takeWrites();
    auto* check1 = qobject_cast<QCheckBox*>(rig.window->control(QStringLiteral("Check1")));
    QVERIFY(!check1->isChecked());
    rig.type("Text5", QStringLiteral("1000"));
    const QByteArray name = control.toLatin1();
    if (beforeLoss) {
        // tickTo(6) passes this cycle's write tick, so the press stays queued for the next cycle.
        rig.tickTo(6); // past the write tick: the press waits for the next cycle
        rig.click(name.constData());
        QVERIFY(rig.window->pendingCode() != 0);
    }
    rig.port->refuseOpen = QStringLiteral("a porta não existe");
    rig.port->unplug();
    if (!beforeLoss)
        rig.click(name.constData());
    // A loss drops the queued code, and a press while lost queues none; both cases end the same
    // way, with one kNotSent.
    QCOMPARE(rig.window->pendingCode(), 0);
    // A box ticked while the port is lost goes back to what the controller holds.
    QVERIFY(!check1->isChecked()); // shows what the controller holds
    QCOMPARE(rig.messages, QStringList({kLost, kNotSent}));
    rig.tickTo(0);
    rig.ticks(10); // still away for a whole cycle
    rig.port->refuseOpen.clear();
    // The port comes back at the next tick 1. The twenty ticks span two cycles with their write
    // ticks, and nothing is written.
    rig.ticks(20); // back at tick 1; two whole cycles, write ticks included
    QCOMPARE(rig.messages, QStringList({kLost, kNotSent, kBack}));
    QVERIFY(rig.takeWriteFrames().isEmpty());
    // The controller keeps its old values.
    QCOMPARE(rig.controller.e(80), quint16(7));
    QCOMPARE(rig.controller.e(28), quint16(0));
}

void TestCalibrationWindow::portLostDuringTheWriteTick_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("lostAfter"); // the port goes in the pause after this frame
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QStringList>("messages");
    // 0x23 is the BCD of the typed 23. Command11 writes it to M68 and then sets the selector M65
    // to 3.
    const QByteArray hours = bytes({87, 77, 68, 0, 0x23, 13});
    const QByteArray hoursSelector = bytes({87, 77, 65, 0, 3, 13});
    // Between a clock set's two frames: the field is on the wire, its
    // selector is not.
    QTest::newRow("hours between the frames")
        << "Command11"
        << "Text11"
        << "23" << QByteArray("WM\x44") << QList<QByteArray>{hours}
        << QStringList{kLost, interrupted("horas")};
    QTest::newRow("seconds between the frames")
        << "Command9"
        << "Text9"
        << "30" << QByteArray("WM\x42") << QList<QByteArray>{bytes({87, 77, 66, 0, 0x30, 13})}
        << QStringList{kLost, interrupted("segundos")};
    QTest::newRow("day between the frames")
        << "Command28"
        << "Text27"
        << "25" << QByteArray("WM\x45") << QList<QByteArray>{bytes({87, 77, 69, 0, 0x25, 13})}
        << QStringList{kLost, interrupted("dia (relógio)")};
    // After the last frame the write is done: the loss is all there is to say.
    QTest::newRow("hours after the selector")
        << "Command11"
        << "Text11"
        << "23" << QByteArray("WM\x41") << QList<QByteArray>{hours, hoursSelector}
        << QStringList{kLost};
    // A single-frame write is complete once its frame is out, so the loss is the only thing
    // reported.
    QTest::newRow("output value after its frame")
        << "Command33"
        << "Text32"
        << "500" << QByteArray("WM\x11") << QList<QByteArray>{bytes({87, 77, 17, 1, 244, 13})}
        << QStringList{kLost};
}

void TestCalibrationWindow::portLostDuringTheWriteTick() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QByteArray, lostAfter);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QStringList, messages);
    Rig rig(canonical());
    rig.settle();
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    // Reopening is refused, so the port stays lost for the rest of the test.
    rig.port->refuseOpen = QStringLiteral("a porta não existe");
    // The port is unplugged in the pause after the named frame, during the write tick.
    rig.onFrame(lostAfter, [&rig] { rig.port->unplug(); });
    // The write tick, 5, comes before 6.
    rig.tickTo(6);
    QCOMPARE(rig.takeWriteFrames(), frames);
    QCOMPARE(rig.messages, messages);
    // The queued code is dropped, and a cut-off clock set is not tried again.
    QCOMPARE(rig.window->pendingCode(), 0);
    // Twenty more ticks, with reopening refused, bring no frame and no new message.
    rig.ticks(20); // nothing is sent later, nothing more is said
    QVERIFY(rig.takeWriteFrames().isEmpty());
    QCOMPARE(rig.messages, messages);
}

QTEST_MAIN(TestCalibrationWindow)
#include "tst_calibration_window.moc"
