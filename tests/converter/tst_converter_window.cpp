// The converter window driven tick by tick against the simulated converter
// behind an in-memory port: its padded frames, the radio table refresh, the
// write tick, the window's layout and its keyboard.
#include "calibrationapp.h"
#include "calibrationrig.h"
#include "converterprofile.h"
#include "converterrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <utility>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;
using namespace velor::conv;
using namespace velor::conv::test;

namespace {

// Each test builds its rig or launcher from this one profile, so all of them drive the same window
// layout and register table.
const Profile& converter() {
    return xbconf();
}

// The control is looked up by object name and cast with qobject_cast, which yields null when the
// named control is missing or is not a check box.
QCheckBox* checkBox(Rig& rig, const char* name) {
    return qobject_cast<QCheckBox*>(rig.window->control(QString::fromLatin1(name)));
}

// A window whose first cycle (two refreshes and the sync) has run.
void settle(Rig& rig) {
    // Runs one whole cycle from a fresh load: ten ticks cover two refreshes and the sync and bring
    // the poll tick back to 0, as offWindowHandlersAct relies on when it ticks three more and
    // expects 3.
    rig.load();
    rig.ticks(10);
    // The first cycle's refresh frames are dropped here, so a caller's later takeWrites holds only
    // the frames its own presses cause.
    rig.takeWrites();
}

// Template controls beyond the right edge that act when pressed: the
// control, its entry box (empty for the check box), the register written and
// whether the press restarts the cycle with a refresh.
struct OffWindow {
    // Object name of the control that is pressed.
    const char* control;
    // An empty string marks the check box: offWindowHandlersAct then clicks it instead of typing,
    // and expects the value 1 to be written.
    const char* text;
    // Register that must become the pending code and then be written.
    int reg;
    // When true, the press must set refreshRequested and reset the poll tick to 0, and 42 frames
    // go out by tick 5 (41 reads plus the write). When false, the tick stays where it was and the
    // write is the only frame.
    bool restarts;
};
// Command29 to Command32 all take their value from Text28 but write registers 70 to 73 without a
// restart. offWindowControlsTakeNoKeys also walks this table to check that none of these controls,
// nor their boxes, can take focus.
const OffWindow kOffWindow[] = {
    {"Check1", "", 28, true},           {"Command18", "Text18", 61, true},
    {"Command19", "Text17", 62, true},  {"Command12", "Text13", 35, true},
    {"Command14", "Text15", 37, true},  {"Command15", "Text14", 36, true},
    {"Command20", "Text20", 39, true},  {"Command21", "Text16", 38, true},
    {"Command22", "Text22", 41, true},  {"Command23", "Text19", 40, true},
    {"Command27", "Text26", 29, true},  {"Command29", "Text28", 70, false},
    {"Command30", "Text28", 71, false}, {"Command31", "Text28", 72, false},
    {"Command32", "Text28", 73, false},
};

} // namespace

// Qt Test runs each private slot as one test, and runs a slot that has a matching _data slot once
// for each row that slot adds.
class TestConverterWindow : public QObject {
    Q_OBJECT
private slots:
    void firstCycleRefreshesTwiceAndWritesNothing();
    void refreshReadsTheTableInOrderWithPauses();
    void everyTableButtonWritesItsRegister_data();
    void everyTableButtonWritesItsRegister();
    void command50WritesBetweenTwoRefreshes();
    void modbusSwitchWritesWhatIsTyped_data();
    void modbusSwitchWritesWhatIsTyped();
    void laterPressBeforeTickFiveWins();
    void refusedEntryQueuesNothing_data();
    void refusedEntryQueuesNothing();
    void silentConverterEmptiesTheTableAndTheCycleGoesOn();
    void lostPortIsOpenedAgainWhenItComesBack();
    void lateRepliesShowNoValueBesideAnother();
    void closingDuringARefreshEndsItAtOnce_data();
    void closingDuringARefreshEndsItAtOnce();
    void pressDuringFirstRefreshWritesInTheNextCycle();
    void pressDuringSecondRefreshKeepsItsRefresh();
    void offWindowHandlersAct_data();
    void offWindowHandlersAct();
    void windowLayout();
    void windowCannotBeResized();
    void tabVisitsOnlyVisibleControls();
    void offWindowControlsTakeNoKeys();
    void portThatWillNotOpenKeepsTheDialog();
};

// Traces the first cycle tick by tick: 1 nothing, 2 refresh, 3 to 5 nothing because nothing is
// queued, 6 refresh, 7 clears the request, 8 to 10 the sync.
void TestConverterWindow::firstCycleRefreshesTwiceAndWritesNothing() {
    Rig rig(converter());
    rig.controller.setE(28, 1); // the sync does not look at E28
    rig.load();
    // The interval is already 200 ms before any tick has run.
    QCOMPARE(rig.window->pollTimer()->interval(), 200);
    // Before the first refresh the label still shows its start text "0", and the entry box shows
    // its start text "64".
    QCOMPARE(rig.text("Label5"), QStringLiteral("0"));
    QCOMPARE(rig.text("Text5"), QStringLiteral("64"));

    rig.ticks(1);
    QVERIFY(rig.takeWrites().isEmpty());
    rig.ticks(1); // 2: refresh
    // The refresh is the only traffic at tick 2; paddedReads builds the expected frame list from
    // refreshRegisters in order.
    QCOMPARE(rig.takeWrites(), paddedReads(refreshRegisters()));
    rig.ticks(3); // 3 reads nothing, 4, 5 with nothing queued
    QVERIFY(rig.takeWrites().isEmpty());
    rig.ticks(2); // 6, 7: refresh, request cleared
    QCOMPARE(rig.takeWrites(), paddedReads(refreshRegisters()));
    QVERIFY(!rig.window->refreshRequested());
    // Label1 shows E28 as the refresh read it, 1, with the trailing carriage return that the
    // table's labels keep.
    QCOMPARE(rig.text("Label1"), QStringLiteral("1\r"));

    rig.ticks(3); // 8, 9, 10: the sync sets Check1 from Label11, which stays "0"
    QVERIFY(!rig.window->syncPending());
    QVERIFY(!checkBox(rig, "Check1")->isChecked());
    QCOMPARE(rig.text("Label11"), QStringLiteral("0"));
    QCOMPARE(rig.window->pendingCode(), 0);
    // Twenty more ticks with no request and no pending code must send nothing, not even a refresh.
    rig.ticks(20); // no request, nothing queued: the line stays quiet
    QVERIFY(rig.takeWrites().isEmpty());
    // E28 keeps the 1 set above, so the sync wrote nothing back to the converter.
    QCOMPARE(rig.controller.e(28), quint16(1));
    QVERIFY(rig.messages.isEmpty());
}

void TestConverterWindow::refreshReadsTheTableInOrderWithPauses() {
    Rig rig(converter());
    // Each register gets its own value, 1000 plus its number, so a label showing another
    // register's value would be caught.
    for (const Cell& c : kCells)
        rig.controller.setE(c.reg, 1000 + c.reg);
    QList<qint64> sentAt;
    // The new handler keeps the earlier one by value and calls it, so the simulated converter
    // still answers. It also notes the rig's simulated clock at each frame.
    rig.port->onWrite = [&, previous = rig.port->onWrite](const QByteArray& f) {
        sentAt.append(rig.now);
        previous(f);
    };
    rig.load();
    rig.ticks(1);
    // The start time is taken after tick 1, so the refresh that tick 2 begins starts exactly at
    // this instant.
    const qint64 start = rig.now;
    rig.ticks(1);
    const QList<QByteArray> frames = rig.takeWrites();
    QCOMPARE(frames, paddedReads(refreshRegisters()));
    // The refresh begins with register 0x1C (28), goes on with 0x01 and ends with 0x5A (90).
    QCOMPARE(frames.first(), hexFrame("01 52 45 1C FF FF FF FF"));
    QCOMPARE(frames.at(1), hexFrame("01 52 45 01 FF FF FF FF"));
    QCOMPARE(frames.last(), hexFrame("01 52 45 5A FF FF FF FF"));
    // Each read is followed by a 100 ms pause, the last one included.
    QCOMPARE(sentAt.size(), 41);
    // The frame with index i goes out at start plus 100 × i ms, so the 41st frame leaves at 4000
    // ms.
    for (int i = 0; i < sentAt.size(); ++i)
        QCOMPARE(sentAt.at(i) - start, qint64(100 * i));
    // The pause after the last read is also taken: 41 × 100 = 4100 ms.
    QCOMPARE(rig.now - start, qint64(4100));
    // Register numbers fit in a byte, so every value here has four digits; "%1\r" is then five
    // characters, which left(5) keeps whole, for example "1087\r" for E87.
    for (const Cell& c : kCells)
        QCOMPARE(rig.text(c.label), QStringLiteral("%1\r").arg(1000 + c.reg).left(5));
}

void TestConverterWindow::everyTableButtonWritesItsRegister_data() {
    QTest::addColumn<int>("cell");
    // One row per table cell, named after the cell's button; the count matches the refresh's 41
    // reads.
    for (int i = 0; i < 41; ++i)
        QTest::newRow(kCells[i].button) << i;
}

void TestConverterWindow::everyTableButtonWritesItsRegister() {
    QFETCH(int, cell);
    const Cell& c = kCells[cell];
    Rig rig(converter());
    settle(rig);
    rig.type(c.text, QStringLiteral("260"));
    rig.click(c.button);
    // The press only queues the write: the pending code becomes the cell's register at once, and
    // nothing goes out yet.
    QCOMPARE(rig.window->pendingCode(), c.reg);
    // Seven ticks are enough for the queued write to go out and for a refresh after it to show the
    // new value.
    rig.ticks(7);
    const QList<QByteArray> frames = rig.takeWrites();
    QVERIFY(allPadded(frames));
    // 260 = 1 × 256 + 4, so the value travels as the two bytes {1, 4}. This write is the only
    // write frame among those sent, and allPadded checks that every frame sent is padded.
    QCOMPARE(paddedWrites(frames), QList<QByteArray>{paddedWriteFrame(quint8(c.reg), {1, 4})});
    QCOMPARE(rig.controller.e(c.reg), quint16(260));
    // The label shows the written value only because a refresh after the write has read it back.
    QCOMPARE(rig.text(c.label), QStringLiteral("260\r"));
}

void TestConverterWindow::command50WritesBetweenTwoRefreshes() {
    Rig rig(converter());
    settle(rig);
    rig.type("Text46", QStringLiteral("300"));
    rig.click("Command50");
    // Command50 queues register 67 (0x43).
    QCOMPARE(rig.window->pendingCode(), 67);
    // The press resets the poll tick to 0 and requests a refresh, so the next seven ticks run a
    // refresh, the write and then another refresh.
    QCOMPARE(rig.window->pollTick(), 0);
    QVERIFY(rig.window->refreshRequested());
    rig.ticks(7);
    // 300 = 0x012C, so its bytes are 01 2C.
    QCOMPARE(rig.takeWrites(), writeBetweenRefreshes(hexFrame("01 57 45 43 01 2C FF FF")));
    QCOMPARE(rig.text("Label73"), QStringLiteral("300\r"));
    // Once the write has gone out and the second refresh has run, both the pending code and the
    // refresh request are cleared.
    QCOMPARE(rig.window->pendingCode(), 0);
    QVERIFY(!rig.window->refreshRequested());
}

void TestConverterWindow::modbusSwitchWritesWhatIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("frame");
    // Command1 writes register 0x1C (28). The typed number goes out as it is, high byte first, and
    // 5 is sent just like 0 and 1.
    QTest::newRow("1") << "1" << hexFrame("01 57 45 1C 00 01 FF FF");
    QTest::newRow("5") << "5" << hexFrame("01 57 45 1C 00 05 FF FF");
    QTest::newRow("0") << "0" << hexFrame("01 57 45 1C 00 00 FF FF");
}

void TestConverterWindow::modbusSwitchWritesWhatIsTyped() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, frame);
    Rig rig(converter());
    settle(rig);
    rig.type("Text1", typed);
    rig.click("Command1");
    // With no refresh requested, five ticks reach the write tick; paddedWrites keeps only the
    // write frames.
    rig.ticks(5);
    QCOMPARE(paddedWrites(rig.takeWrites()), QList<QByteArray>{frame});
}

void TestConverterWindow::laterPressBeforeTickFiveWins() {
    Rig rig(converter());
    settle(rig);
    // Row 1 keeps its start texts 64, 104, 216, 26.
    for (const char* button : {"Command5", "Command6", "Command7", "Command8"})
        rig.click(button);
    // Every press before the write tick replaces the pending code, so only the last press,
    // Command8 with its start text 26 (0x1A), reaches register 0x51 (81).
    rig.ticks(10);
    QCOMPARE(paddedWrites(rig.takeWrites()),
             QList<QByteArray>{hexFrame("01 57 45 51 00 1A FF FF")});
    QCOMPARE(rig.controller.e(81), quint16(26));
    // E1 is the register of Command5, the first press of the four; it keeps its value because that
    // press was overridden.
    QCOMPARE(rig.controller.e(1), quint16(101)); // the simulator's start value, untouched
}

void TestConverterWindow::refusedEntryQueuesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("no number") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("above 65535") << "70000";
    QTest::newRow("below -32768") << "-40000";
    QTest::newRow("beyond 32 bits") << "3000000000";
}

void TestConverterWindow::refusedEntryQueuesNothing() {
    QFETCH(QString, typed);
    Rig rig(converter());
    settle(rig);
    rig.type("Text46", typed);
    rig.click("Command50");
    // A refused entry gives exactly one message, whose text typedValueMessage builds from what was
    // typed, and it queues neither a write nor a refresh.
    QCOMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.first(), typedValueMessage(typed));
    QCOMPARE(rig.window->pendingCode(), 0);
    QVERIFY(!rig.window->refreshRequested());
    rig.ticks(20);
    QVERIFY(rig.takeWrites().isEmpty());
    // E67 keeps its value 167, so none of the twenty ticks wrote it.
    QCOMPARE(rig.controller.e(67), quint16(167));
}

void TestConverterWindow::silentConverterEmptiesTheTableAndTheCycleGoesOn() {
    Rig rig(converter());
    // A drop count far larger than the test's reads means no read is ever answered.
    rig.simPort->dropReplies = 1000000;
    rig.load();
    rig.ticks(10);
    for (const Cell& c : kCells)
        QVERIFY2(rig.text(c.label).isEmpty(), c.label);
    // Missing replies do not stall the cycle: ten ticks bring the poll tick back round to 0.
    QCOMPARE(rig.window->pollTick(), 0);
    // With no reply the sync leaves Check1 unchecked.
    QVERIFY(!checkBox(rig, "Check1")->isChecked());
    QCOMPARE(paddedWrites(rig.takeWrites()), QList<QByteArray>());
    // The cycle goes on: a press still goes out at its write tick.
    rig.type("Text5", QStringLiteral("7"));
    rig.click("Command5");
    // The press goes out at its write tick even though no reply has come: 7 is sent as 00 07 to
    // register 01.
    rig.ticks(5);
    QCOMPARE(paddedWrites(rig.takeWrites()),
             QList<QByteArray>{hexFrame("01 57 45 01 00 07 FF FF")});
    // The missing replies produce no message.
    QVERIFY(rig.messages.isEmpty());
}

void TestConverterWindow::lostPortIsOpenedAgainWhenItComesBack() {
    Rig rig(converter());
    // E1 is set before the first refresh so that Label5 can be checked both before and after the
    // loss.
    rig.controller.setE(1, 12);
    settle(rig);
    QCOMPARE(rig.text("Label5"), QStringLiteral("12\r"));
    rig.port->unplug();
    // Unplugging is noticed at once, with one message and no tick needed.
    QCOMPARE(rig.messages.size(), 1);
    QVERIFY(rig.window->portLost());
    // A new converter value lets the re-read after the reconnect be told apart from the old one.
    rig.controller.setE(1, 34);
    rig.type("Text5", QStringLiteral("77"));
    rig.click("Command5"); // refused: the port is closed
    QCOMPARE(rig.messages.size(), 2);
    QCOMPARE(rig.window->pendingCode(), 0);
    // The rest of the cycle finds the port closed and sends nothing.
    rig.tickTo(0); // the rest of the cycle finds the port closed
    QVERIFY(rig.takeWrites().isEmpty());
    // At tick 1 the same port is opened again, which clears portLost and adds the return message.
    rig.ticks(1); // 1: the same COM name is there again
    QVERIFY(rig.port->isOpen());
    QVERIFY(!rig.window->portLost());
    QCOMPARE(rig.messages.last(), QStringLiteral("A porta COM1 voltou."));
    rig.ticks(1); // 2: the table is read afresh
    QCOMPARE(rig.takeWrites(), paddedReads(refreshRegisters()));
    QCOMPARE(rig.text("Label5"), QStringLiteral("34\r"));
    rig.tickTo(0);
    // A press refused while the port was closed is never queued again, so E1 keeps 34 and never
    // gets 77.
    QVERIFY(paddedWrites(rig.takeWrites()).isEmpty()); // the refused press stays unsent
    QCOMPARE(int(rig.controller.e(1)), 34);
}

void TestConverterWindow::lateRepliesShowNoValueBesideAnother() {
    // Every answer comes one read late, zero-filled as the converter sends
    // it: the answer to E87, "E8700872", arrives while E8 ("End. 1" of row
    // 8) is read, and each other read gets its predecessor's answer.
    Rig rig(converter());
    // Zero-filled replies pad each value with leading zeros, which the label then shows as they
    // arrive.
    rig.controller.setZeroFilled(true);
    for (const Cell& c : kCells)
        rig.controller.setE(c.reg, 800 + c.reg);
    // std::exchange feeds the answer held back from the previous read and keeps the current one,
    // so each read receives its predecessor's reply. The first read receives the initially empty
    // buffer.
    QByteArray held;
    rig.port->onWrite = [&](const QByteArray& frame) {
        rig.port->feed(std::exchange(held, rig.controller.receive(frame)));
    };
    rig.load();
    rig.ticks(2);
    QCOMPARE(rig.takeWrites(), paddedReads(refreshRegisters()));
    for (const Cell& c : kCells)
        QVERIFY2(rig.text(c.label).isEmpty(), qPrintable(c.label + (": " + rig.text(c.label))));
    QVERIFY(rig.messages.isEmpty());
    // On time again, each register shows its own value.
    rig.port->onWrite = [&](const QByteArray& frame) {
        rig.port->feed(rig.controller.receive(frame));
    };
    // Five more ticks pass tick 6, whose refresh gets on-time replies.
    rig.ticks(5);
    for (const Cell& c : kCells)
        QCOMPARE(rig.text(c.label), QStringLiteral("00%1").arg(800 + c.reg));
}

void TestConverterWindow::closingDuringARefreshEndsItAtOnce_data() {
    QTest::addColumn<int>("answer"); // ms until the converter answers; -1 at once, -2 never
    QTest::newRow("answering") << -1;
    QTest::newRow("answering late") << 20;
    QTest::newRow("silent") << -2;
}

// The close box is clicked while the refresh waits for its fourth reply:
// that read, its pause and the rest of the refresh end there, nothing more
// goes out and the port is closed.
void TestConverterWindow::closingDuringARefreshEndsItAtOnce() {
    QFETCH(int, answer);
    Rig rig(converter());
    for (const Cell& c : kCells)
        rig.controller.setE(c.reg, 1000 + c.reg);
    // -2 drops every reply. The other values become the converter's delay, with -1 meaning it
    // answers at once.
    if (answer == -2)
        rig.simPort->dropReplies = 1000000;
    else
        rig.simPort->delayMs = answer;
    rig.load();
    rig.ticks(1);
    // The closed handler records the simulated time and how many frames had gone out, so the
    // checks below can measure what came after the close.
    qint64 closedAt = -1;
    qsizetype framesAtClose = -1;
    QObject::connect(rig.window.get(), &CalibrationWindow::closed, [&] {
        closedAt = rig.now;
        framesAtClose = rig.port->writes.size();
    });
    // The read of register 61 is the fourth frame of the refresh (28, 1, 41, 61), so the window is
    // closed while that read waits for its reply.
    rig.onFrame(paddedReadFrame(61), [&rig] { rig.window->close(); });
    rig.ticks(1); // 2: the refresh
    QCOMPARE(framesAtClose, 4);
    QCOMPARE(rig.port->writes, paddedReads({28, 1, 41, 61}));
    // Closing also closes the port, in all three answer cases.
    QVERIFY(!rig.port->isOpen());
    // Not one more of the 100 ms pauses after the close.
    QVERIFY2(rig.now - closedAt < 100, qPrintable(QString::number(rig.now - closedAt)));
    const qint64 ended = rig.now;
    // These ticks were already due when the refresh ended. They send nothing and do not move the
    // simulated clock.
    rig.ticks(20); // ticks that were already due
    QCOMPARE(rig.port->writes.size(), 4);
    QCOMPARE(rig.now, ended);
}

void TestConverterWindow::pressDuringFirstRefreshWritesInTheNextCycle() {
    Rig rig(converter());
    settle(rig);
    rig.type("Text5", QStringLiteral("13"));
    // Command6 writes E41 and restarts the cycle, so tick 2 runs a refresh.
    rig.click("Command6"); // a refresh is requested, E41 queued
    // The second press arrives during that refresh's read of register 61. It replaces the pending
    // code with 1 and resets the tick to 0 again.
    rig.onFrame(paddedReadFrame(61), [&rig] { rig.click("Command5"); });
    rig.ticks(2); // the press comes during this refresh and restarts the cycle
    QCOMPARE(rig.window->pollTick(), 0);
    QCOMPARE(rig.window->pendingCode(), 1);
    rig.takeWrites();
    // The press made during the refresh is sent in the next cycle, between two refreshes.
    rig.ticks(7);
    // Byte 13 goes out inside the frame, not as an end mark.
    QCOMPARE(rig.takeWrites(), writeBetweenRefreshes(hexFrame("01 57 45 01 00 0D FF FF")));
    QCOMPARE(rig.text("Label5"), QStringLiteral("13\r"));
}

void TestConverterWindow::pressDuringSecondRefreshKeepsItsRefresh() {
    Rig rig(converter());
    settle(rig);
    rig.type("Text5", QStringLiteral("11"));
    rig.type("Text6", QStringLiteral("22"));
    // This press follows no restart, so its write goes out at tick 5: 11 is sent as 0x0B.
    rig.click("Command5");
    rig.ticks(5);
    QCOMPARE(paddedWrites(rig.takeWrites()),
             QList<QByteArray>{hexFrame("01 57 45 01 00 0B FF FF")});
    // Register 90 is the last read of the tick-6 refresh; pressing Command6 there leaves the
    // refresh request set and queues E41 (0x29).
    rig.onFrame(paddedReadFrame(90), [&rig] { rig.click("Command6"); }); // the last read
    rig.ticks(2);                                                        // 6, 7
    QVERIFY(rig.window->refreshRequested());
    QCOMPARE(rig.window->pendingCode(), 41);
    rig.takeWrites();
    // The kept request makes the next seven ticks a refresh, the write of 22 (0x16) and another
    // refresh.
    rig.ticks(7);
    QCOMPARE(rig.takeWrites(), writeBetweenRefreshes(hexFrame("01 57 45 29 00 16 FF FF")));
    QCOMPARE(rig.text("Label6"), QStringLiteral("22\r"));
}

void TestConverterWindow::offWindowHandlersAct_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kOffWindow)); ++i)
        QTest::newRow(kOffWindow[i].control) << i;
}

void TestConverterWindow::offWindowHandlersAct() {
    QFETCH(int, index);
    const OffWindow& o = kOffWindow[index];
    Rig rig(converter());
    settle(rig);
    // Three ticks put the cycle at tick 3, before its write tick, so a press that does not restart
    // must leave the tick at 3.
    rig.ticks(3); // into the running cycle, before its write tick
    rig.takeWrites();
    quint16 expected = 1;
    // A non-empty text names an entry box, and 300 is typed into it. An empty one means Check1,
    // whose click on the unchecked box is expected to write 1.
    if (*o.text) {
        rig.type(o.text, QStringLiteral("300"));
        rig.click(o.control);
        expected = 300;
    } else {
        checkBox(rig, o.control)->click();
    }
    QCOMPARE(rig.window->pendingCode(), o.reg);
    QCOMPARE(rig.window->refreshRequested(), o.restarts);
    QCOMPARE(rig.window->pollTick(), o.restarts ? 0 : 3);
    // Tick 5 is the write tick in both cases. A restarting press runs its refresh at tick 2 first.
    rig.tickTo(5);
    const QList<QByteArray> frames = rig.takeWrites();
    QVERIFY(allPadded(frames));
    // splitValue turns the expected number into the value bytes that paddedWriteFrame puts into
    // the write frame.
    QCOMPARE(paddedWrites(frames),
             QList<QByteArray>{paddedWriteFrame(quint8(o.reg), splitValue(expected))});
    // A restart refreshes before the write; "AO1" to "AO4" write at once.
    QCOMPARE(frames.size(), o.restarts ? 42 : 1);
    QCOMPARE(rig.controller.e(o.reg), expected);
}

void TestConverterWindow::windowLayout() {
    Rig rig(converter());
    CalibrationWindow& w = *rig.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Config. conversor MODBUSRTU/XBEE"));
    // At 15 twips per pixel, 11400 / 15 = 760 and 8400 / 15 = 560.
    QCOMPARE(w.size(), QSize(760, 560)); // 11400 x 8400 twips
    struct Place {
        const char* name;
        QRect rect; // pixels, 15 twips each
        const char* caption;
    };
    // Row 1's buttons read "End. 1" with a space, while the first button of every other row reads
    // "End.1".
    const Place places[] = {
        {"Label49", QRect(32, 40, 81, 41), "Radio Modbus endereço 1"},
        {"Command5", QRect(120, 24, 49, 25), "End. 1"},
        {"Text5", QRect(120, 48, 49, 25), "64"},
        {"Label5", QRect(120, 72, 41, 25), "0"},
        {"Command8", QRect(312, 24, 49, 25), "End. 4"},
        {"Label50", QRect(32, 120, 81, 25), "Radio Modbus endereço 2"},
        {"Command2", QRect(120, 96, 49, 25), "End.1"},
        {"Text12", QRect(312, 120, 49, 25), "38"},
        {"Label61", QRect(32, 352, 81, 25), "Radio Modbus endereço 5"},
        {"Command44", QRect(120, 328, 49, 25), "End.1"},
        {"Label66", QRect(392, 40, 81, 25), "Radio Modbus endereço 6"},
        {"Command48", QRect(480, 16, 49, 25), "End.1"},
        {"Label86", QRect(392, 344, 81, 25), "Radio Modbus endereço 10"},
        {"Command61", QRect(672, 320, 49, 25), "End. 4"},
        {"Text57", QRect(672, 344, 49, 25), "0"},
        {"Label87", QRect(672, 368, 41, 25), "0"},
        {"Text1", QRect(16, 480, 49, 25), "0"},
        {"Label1", QRect(72, 480, 41, 25), "0"},
        {"Command1", QRect(112, 480, 257, 25), "Usa MODBUS   --> 0=NÃO   --> 1=SIM"},
    };
    for (const Place& p : places) {
        QWidget* c = w.control(QString::fromLatin1(p.name));
        QVERIFY2(c, p.name);
        QCOMPARE(c->geometry(), p.rect);
        // For each control, text() gives the caption or start text shown here.
        QCOMPARE(w.text(QString::fromLatin1(p.name)), QString::fromUtf8(p.caption));
    }
    const char* const startTexts[][2] = {{"Text5", "64"},  {"Text6", "104"}, {"Text7", "216"},
                                         {"Text8", "26"},  {"Text2", "64"},  {"Text3", "134"},
                                         {"Text4", "116"}, {"Text12", "38"}, {"Text32", "0"}};
    for (const auto& [box, text] : startTexts)
        QCOMPARE(w.text(QString::fromLatin1(box)), QString::fromLatin1(text));
    // kCells holds four cells per row, so row r starts at index (r - 1) × 4. The loop checks that
    // the first button of rows 2 to 10 reads "End.1" and the other three read "End. 2" to "End.
    // 4".
    for (int row = 2; row <= 10; ++row) {
        const Cell& first = kCells[(row - 1) * 4];
        QCOMPARE(w.text(QString::fromLatin1(first.button)), QStringLiteral("End.1"));
        for (int k = 1; k < 4; ++k) {
            QCOMPARE(w.text(QString::fromLatin1(kCells[(row - 1) * 4 + k].button)),
                     QStringLiteral("End. %1").arg(k + 1));
        }
    }

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect client = w.rect();
    // Every button, entry box and label of the table must be shown and lie wholly inside the
    // client area.
    for (const Cell& c : kCells) {
        for (const char* name : {c.button, c.text, c.label}) {
            QWidget* control = w.control(QString::fromLatin1(name));
            QVERIFY2(control->isVisible() && client.contains(control->geometry()), name);
        }
    }
    // The template's other controls lie beyond the right edge or are hidden.
    for (const char* name : {"Check1", "Frame1", "Command22", "Command29", "Text28", "Label11",
                             "Label44", "Label28_0", "Label29"}) {
        QWidget* control = w.control(QString::fromLatin1(name));
        // twipsToPixels(13680) is 912 px, past the 760 px width, so these controls are shown but
        // cannot be seen.
        QVERIFY2(control->isVisible() && control->x() >= twipsToPixels(13680), name);
    }
    QCOMPARE(w.text(QStringLiteral("Frame1")), QStringLiteral("Ajuste Saída Analógica"));
    // These template controls are hidden outright.
    for (const char* name : {"Combo1", "Command9", "Command11", "Command17", "Command28", "Text9",
                             "Text27", "Label17", "Label26", "Label27", "Label28_3", "Label46"})
        QVERIFY2(!w.control(QString::fromLatin1(name))->isVisible(), name);
}

void TestConverterWindow::windowCannotBeResized() {
    Rig rig(converter());
    CalibrationWindow& w = *rig.window;
    QCOMPARE(w.minimumSize(), QSize(760, 560));
    QCOMPARE(w.maximumSize(), QSize(760, 560));
    // Only the close button stays on the title bar.
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    // A resize request leaves the size fixed at 760 × 560.
    w.resize(1100, 900);
    QCOMPARE(w.size(), QSize(760, 560));
}

void TestConverterWindow::tabVisitsOnlyVisibleControls() {
    Rig rig(converter());
    rig.load();
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    QStringList expected = {"Command1", "Command2", "Command3",  "Command4", "Command5", "Command6",
                            "Command7", "Command8", "Command13", "Text1",    "Text2",    "Text3",
                            "Text4",    "Text5",    "Text6",     "Text7",    "Text8",    "Text12"};
    // Within rows 3 to 10 the Tab order takes each row's four entry boxes from the last to the
    // first, then its four buttons from the last to the first.
    for (int row = 3; row <= 10; ++row) {
        for (int k = 3; k >= 0; --k)
            expected.append(QString::fromLatin1(kCells[(row - 1) * 4 + k].text));
        for (int k = 3; k >= 0; --k)
            expected.append(QString::fromLatin1(kCells[(row - 1) * 4 + k].button));
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // There is one press more than there are stops after the first, so the final press must wrap
    // round to the first control.
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // placeInWindow maps the focused control into window coordinates; no stop may lie outside
        // the window.
        QVERIFY(w.rect().contains(placeInWindow(&w, focus)));
        visited.append(focus->objectName());
    }
    // From Text12 (row 2's last box) the next stop is row 3's first box, and
    // after the last control the focus comes round to the first.
    expected.append(expected.first());
    QCOMPARE(visited, expected);
    QCOMPARE(visited.indexOf(QStringLiteral("Text29")),
             visited.indexOf(QStringLiteral("Text12")) + 1);
}

void TestConverterWindow::offWindowControlsTakeNoKeys() {
    Rig rig(converter());
    settle(rig);
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    // A whole round of Tab, and back-Tab, never rests on a control out of sight.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Sixty presses in each direction go round the whole order, and Space presses whatever
        // control has the focus.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(w.rect().contains(placeInWindow(&w, focus)), qPrintable(focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Space); // presses only what is seen
        }
    }
    // None of the off-window controls, nor their entry boxes, can take focus.
    for (const OffWindow& o : kOffWindow) {
        QCOMPARE(w.control(QString::fromLatin1(o.control))->focusPolicy(), Qt::NoFocus);
        if (*o.text)
            QCOMPARE(w.control(QString::fromLatin1(o.text))->focusPolicy(), Qt::NoFocus);
    }
    // No Space press reached Check1.
    QVERIFY(!checkBox(rig, "Check1")->isChecked());
    rig.ticks(10);
    // Byte 3 of each write frame is the register, as 1C in "01 57 45 1C ...". Every write the
    // Space presses caused must target a register in the table.
    for (const QByteArray& f : paddedWrites(rig.takeWrites())) {
        const int reg = quint8(f.at(3));
        bool seen = false;
        for (const Cell& c : kCells)
            seen = seen || c.reg == reg;
        QVERIFY2(seen, qPrintable(hexBytes(f)));
    }
}

void TestConverterWindow::portThatWillNotOpenKeepsTheDialog() {
    QList<FakeSerialPort*> ports;
    // The port factory returns ports that refuse to open, and the port list offers only 3.
    CalibrationLauncher launcher(
        converter(),
        [&] {
            auto* port = new FakeSerialPort;
            port->refuseOpen = QStringLiteral("porta ocupada");
            ports.append(port);
            return port;
        },
        [] { return QList<int>{3}; });
    QStringList messages;
    launcher.dialog()->showMessage = [&](const QString& m) { messages.append(m); };
    launcher.start();
    // The open button is clicked without a port being typed; the message names COM3, no window is
    // made, and the dialog stays visible.
    launcher.dialog()->openButton()->click();
    QVERIFY(!launcher.window());
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("COM3")));
    QVERIFY(launcher.dialog()->isVisible());
}

QTEST_MAIN(TestConverterWindow)
#include "tst_converter_window.moc"
