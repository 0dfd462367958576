// What the write tick of single builds sends where the frame table of their
// case does not reach: codes no shown control queues, a clock or date field
// written after a press that staged a high byte, "M17", which does not
// restart the cycle, and the day button; and the clock and date entries that
// every build with such fields takes or refuses.
#include "calibrationrig.h"

#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

// Each _data slot fills the table that the slot of the same name reads with QFETCH. Q_OBJECT lets
// QTEST_MAIN find and run the private slots, and each test builds its own Rig from a profile, so
// no state carries from one row to the next.
class TestProfileDispatch : public QObject {
    Q_OBJECT
private slots:
    void codesNoShownControlQueues_data();
    void codesNoShownControlQueues();
    void fieldAfterAStagedHighByte_data();
    void fieldAfterAStagedHighByte();
    void m17GoesOutInTheRunningCycle_data();
    void m17GoesOutInTheRunningCycle();
    void dayButtonWritesTheDayNotTheHours();
    void clockEntryRefusedAtThePress_data();
    void clockEntryRefusedAtThePress();
    void clockEntryWritten_data();
    void clockEntryWritten();
    void clockBoxReadAgainAtTheWriteTick_data();
    void clockBoxReadAgainAtTheWriteTick();
    void clockFieldsAreDescribed();
};

namespace {

// A shown clock or date button of a build, the box its entry is read from,
// and the field as the build's documentation gives it.
struct ClockButton {
    // Profile name as given to profileNamed when the Rig is built.
    const char* program;
    const char* button;
    // Button caption, used only to build row names.
    const char* caption;
    const char* box;
    // Field name that a refusal message must quote in double quotes.
    const char* field;
    // Inclusive bounds: the refused rows are built just outside them, and the expected range text
    // is built from them.
    int lowest;
    int highest;
};

// The shown clock and date buttons of every build that has them.
std::vector<ClockButton> clockButtons() {
    // The four template builds share the same clock row, with the same buttons, boxes and ranges,
    // and their clock day goes up to 99 in BCD.
    std::vector<ClockButton> list;
    // The template's clock row: "S", "M", "H" and the day field "D" in BCD.
    for (const char* program :
         {"calr_8do8di3ao3ai", "calf_16di12do4ai4ao", "calr_8do8di3ao2tai2ai", "cfgk_modbus"}) {
        list.push_back({program, "Command9", "S", "Text9", "segundos", 0, 59});
        list.push_back({program, "Command10", "M", "Text10", "minutos", 0, 59});
        list.push_back({program, "Command11", "H", "Text11", "horas", 0, 23});
        list.push_back({program, "Command28", "D", "Text27", "dia (relógio)", 0, 99});
    }
    // adjd_rtc adds a date row next to its clock row: day 1 to 31, month 1 to 12 and year 0 to 99.
    list.insert(list.end(), {
                                {"adjd_rtc", "Command9", "S", "Text9", "segundos", 0, 59},
                                {"adjd_rtc", "Command10", "M", "Text10", "minutos", 0, 59},
                                {"adjd_rtc", "Command11", "H", "Text11", "horas", 0, 23},
                                // The clock's day field is one plain digit.
                                {"adjd_rtc", "Command28", "D", "Text27", "dia (relógio)", 0, 9},
                                {"adjd_rtc", "Command32", "D", "Text30", "dia (data)", 1, 31},
                                {"adjd_rtc", "Command31", "M", "Text29", "mês", 1, 12},
                                {"adjd_rtc", "Command30", "A", "Text31", "ano", 0, 99},
                            });
    return list;
}

// The button name is part of the row name because captions repeat within one build: adjd_rtc has
// "M" on Command10 and Command31 and "D" on Command28 and Command32, and QtTest row names should
// stay distinct.
QString rowName(const ClockButton& b, const QString& typed) {
    return QStringLiteral("%1 %2 (%3) \"%4\"")
        .arg(QString::fromLatin1(b.program), QString::fromUtf8(b.caption),
             QString::fromLatin1(b.button), typed);
}

} // namespace

void TestProfileDispatch::codesNoShownControlQueues_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button"); // a hidden button made to queue the code
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("day"); // typed into Text27 first
    QTest::addColumn<QList<QByteArray>>("frames");
    // Expected pendingCode after the press: 0 when the code was dropped or sent, or the code
    // itself when it stays queued.
    QTest::addColumn<int>("queuedAfter");
    using L = QList<QByteArray>;
    const QString oem = QStringLiteral("calf_16di12do4ai4ao");
    const QString adjf = QStringLiteral("adjf_32k");
    // The other VELOR builds' output codes are not in this build's list.
    QTest::newRow("oem 17 dropped") << oem << "Command7" << 17 << "" << L{} << 0;
    QTest::newRow("oem 36 dropped") << oem << "Command7" << 36 << "" << L{} << 0;
    QTest::newRow("oem 41 stays") << oem << "Command7" << 41 << "" << L{} << 41;
    QTest::newRow("oem 60 stays") << oem << "Command7" << 60 << "" << L{} << 60;
    QTest::newRow("oem 75 dropped") << oem << "Command7" << 75 << "" << L{} << 0;
    QTest::newRow("oem 88 dropped") << oem << "Command7" << 88 << "" << L{} << 0;
    // The frame's third byte is not always the code: 61 and 62 go out as 27 and 28 with value 0,
    // while 74 goes out as itself under a different second byte.
    QTest::newRow("oem 61") << oem << "Command7" << 61 << "" << L{bytes({87, 77, 27, 0, 0, 13})}
                            << 0;
    QTest::newRow("oem 62") << oem << "Command7" << 62 << "" << L{bytes({87, 77, 28, 0, 0, 13})}
                            << 0;
    QTest::newRow("oem 74") << oem << "Command7" << 74 << "" << L{bytes({87, 69, 74, 0, 0, 13})}
                            << 0;
    QTest::newRow("adjf 1") << adjf << "Command17" << 1 << "" << L{bytes({87, 69, 1, 0, 0, 13})}
                            << 0;
    QTest::newRow("adjf 49") << adjf << "Command17" << 49 << "" << L{bytes({87, 69, 49, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 50 stays") << adjf << "Command17" << 50 << "" << L{} << 50;
    QTest::newRow("adjf 60 stays") << adjf << "Command17" << 60 << "" << L{} << 60;
    // In adjf 1 and 49 pass through as themselves, 61 and 62 become 7 and 8, and 70 becomes 17
    // under the other second byte.
    QTest::newRow("adjf 61") << adjf << "Command17" << 61 << "" << L{bytes({87, 69, 7, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 62") << adjf << "Command17" << 62 << "" << L{bytes({87, 69, 8, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 70") << adjf << "Command17" << 70 << "" << L{bytes({87, 77, 17, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 71 dropped") << adjf << "Command17" << 71 << "" << L{} << 0;
    QTest::newRow("adjf 65 dropped") << adjf << "Command17" << 65 << "" << L{} << 0;
    // The day is one plain digit: 5 gives 5; 12 is refused at the press and
    // nothing is queued.
    QTest::newRow("adjf day 12") << adjf << "Command17" << 69 << "12" << L{} << 0;
    // The day row expects register 69 with 5 in the low byte, then the selector frame carrying 4,
    // the same pair the clock day tests use elsewhere in this file.
    QTest::newRow("adjf day 5") << adjf << "Command17" << 69 << "5"
                                << L{bytes({87, 77, 69, 0, 5, 13}), bytes({87, 77, 65, 0, 4, 13})}
                                << 0;
}

void TestProfileDispatch::codesNoShownControlQueues() {
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, day);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, queuedAfter);
    Profile profile = profileNamed(program);
    // The hidden command is appended before the Rig is built, so the window treats it as one of
    // the profile's controls and clicking it queues the row's code.
    profile.commands.push_back(
        def::command(button.toLatin1().constData(), CommandKind::QueueOnly, code));
    Rig rig(profile);
    rig.load();
    // Only the day rows type first. An empty day leaves Text27 as the build loads it.
    if (!day.isEmpty())
        rig.type("Text27", day);
    rig.click(button.toLatin1().constData());
    // The frames sent during these five ticks are compared in order against the row's list, so an
    // extra or a missing frame fails the row.
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), frames);
    QCOMPARE(rig.window->pendingCode(), queuedAfter);
    rig.ticks(10); // a code that stays queued is still not sent
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>());
    QCOMPARE(rig.window->pendingCode(), queuedAfter);
}

void TestProfileDispatch::fieldAfterAStagedHighByte_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("zeroWrittenFirst");
    QTest::addColumn<QList<QByteArray>>("frames");
    const QList<QByteArray> dateDay{bytes({87, 77, 73, 0, 37, 13}), bytes({87, 77, 65, 0, 5, 13})};
    const QList<QByteArray> clockDay{bytes({87, 77, 69, 0, 3, 13}), bytes({87, 77, 65, 0, 4, 13})};
    // Both pairs expect the same frames whether or not the zero's frame went out first: date day
    // 25 as BCD 0x25, which is 37, with selector 5, and clock day 3 as the plain digit with
    // selector 4.
    QTest::newRow("date D before the zero's write tick") << "Command32"
                                                         << "Text30"
                                                         << "25" << false << dateDay;
    QTest::newRow("date D after the zero's write") << "Command32"
                                                   << "Text30"
                                                   << "25" << true << dateDay;
    QTest::newRow("clock D before the zero's write tick") << "Command28"
                                                          << "Text27"
                                                          << "3" << false << clockDay;
    QTest::newRow("clock D after the zero's write") << "Command28"
                                                    << "Text27"
                                                    << "3" << true << clockDay;
}

// "Zero- Ain1" with 1000 stages the high byte 3 in VELOR-D-OEM/RTC. A clock
// or date field is one byte, so its frame carries high byte 0 whatever was
// staged before.
void TestProfileDispatch::fieldAfterAStagedHighByte() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, zeroWrittenFirst);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(adjd_rtc());
    rig.settle();
    // 1000 splits into high byte 3 and low byte 232 (3 * 256 + 232), and Label27 shows the staged
    // high byte.
    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    QCOMPARE(rig.text("Label27"), QStringLiteral("3"));
    // After six ticks the zero's own frame carries 3 and 232 to register 24. The false rows skip
    // this, and their ten-tick wait then yields only the field's two frames, without the zero's
    // frame.
    if (zeroWrittenFirst) {
        rig.ticks(6);
        QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 24, 3, 232, 13})});
    }
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    rig.ticks(10);
    // The fourth byte of each expected frame is 0, so the staged 3 must not carry into the
    // one-byte field's frame.
    QCOMPARE(rig.takeWriteFrames(), frames);
}

void TestProfileDispatch::m17GoesOutInTheRunningCycle_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("frame");
    // The typed value is split into high and low bytes: 500 is 1 * 256 + 244, and 2000 is 7 * 256
    // + 208.
    QTest::newRow("adjd_rtc 500") << "adjd_rtc"
                                  << "500" << bytes({87, 77, 17, 1, 244, 13});
    QTest::newRow("adjh_16k 2000") << "adjh_16k"
                                   << "2000" << bytes({87, 77, 17, 7, 208, 13});
}

void TestProfileDispatch::m17GoesOutInTheRunningCycle() {
    QFETCH(QString, program);
    QFETCH(QString, typed);
    QFETCH(QByteArray, frame);
    Rig rig(profileNamed(program));
    rig.settle();
    // Moving to tick 3 and draining the writes leaves only what the press itself causes in the
    // next take.
    rig.tickTo(3);
    rig.takeWrites();
    rig.type("Text28", typed);
    rig.click("Command29");
    // The press leaves the poll tick at 3 and requests no refresh, so the single frame has to go
    // out within the running cycle during ticks 4 and 5.
    QCOMPARE(rig.window->pollTick(), 3);
    QVERIFY(!rig.window->refreshRequested());
    rig.ticks(2); // ticks 4 and 5
    QCOMPARE(rig.takeWrites(), QList<QByteArray>{frame});
    rig.ticks(2); // ticks 6 and 7: no refresh follows
    QCOMPARE(rig.takeWrites(), QList<QByteArray>());
}

// "D" of VELOR-K/Modbus sets the day field from its own box and leaves the
// hours alone.
void TestProfileDispatch::dayButtonWritesTheDayNotTheHours() {
    Rig rig(cfgk_modbus());
    // M68 is set to 0x12 before loading so that the final check can show the hours register was
    // not rewritten by the day button.
    rig.controller.setM(68, 0x12);
    rig.load();
    // The check after the press expects poll tick 3, so these thirteen ticks must leave the cycle
    // at that tick.
    rig.ticks(13);
    rig.type("Text27", QStringLiteral("5")); // the hours box keeps its "0"
    rig.click("Command28");
    QCOMPARE(rig.window->pollTick(), 3); // queued without restarting the cycle
    QCOMPARE(rig.window->pendingCode(), 69);
    // Writes from before the press are drained so that the next take holds only the day's two
    // frames.
    rig.takeWrites();
    rig.ticks(2);
    QCOMPARE(rig.takeWriteFrames(),
             QList<QByteArray>({bytes({87, 77, 69, 0, 0x05, 13}), bytes({87, 77, 65, 0, 4, 13})}));
    // M68 keeps its 0x12 while M69 receives the 5 typed into Text27, which shows the day went to
    // its own register.
    QCOMPARE(rig.controller.m(68), 0x12);
    QCOMPARE(rig.controller.m(69), 0x05);
}

void TestProfileDispatch::clockEntryRefusedAtThePress_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("range");
    for (const ClockButton& b : clockButtons()) {
        // Every field refuses each of these: empty text, letters, a fraction, a negative, four
        // digits, 65536 (one past 16 bits), hex notation and trailing letters.
        QStringList refused = {"", "abc", "1.5", "-1", "2024", "65536", "0x1F", "12abc"};
        // One past the top, for example 60 for seconds, or 10 for the one-digit clock day of
        // adjd_rtc.
        refused.append(QString::number(b.highest + 1));
        // One below the bottom only where the bottom is above 0: for a bottom of 0 this would be
        // "-1", which is already listed and would give a duplicate row name.
        if (b.lowest > 0)
            refused.append(QString::number(b.lowest - 1));
        for (const QString& typed : refused) {
            // The expected range reads, for example, "de 1 a 31" for the date day or "de 0 a 59"
            // for seconds.
            QTest::newRow(qPrintable(rowName(b, typed)))
                << b.program << b.button << b.box << typed << QString::fromUtf8(b.field)
                << QStringLiteral("de %1 a %2").arg(b.lowest).arg(b.highest);
        }
    }
}

// An entry the field does not take is refused with a message that names the
// field and its range: nothing is staged or queued, the cycle runs on and
// nothing goes out.
void TestProfileDispatch::clockEntryRefusedAtThePress() {
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, range);
    Rig rig(profileNamed(program));
    rig.settle();
    // Pressing at tick 3 lets the test check afterwards that the refusal neither restarts nor
    // advances the cycle.
    rig.tickTo(3);
    rig.takeWrites();
    // These labels are read before the press and must read the same afterwards, showing that
    // nothing was staged.
    const QString low = rig.text("Label26");
    const QString high = rig.text("Label27");
    const QString bcd = rig.text("Label41");
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    // Exactly one message appears at the press. It is still one after twenty more ticks, so a
    // refused entry is not reported again at a later tick.
    QCOMPARE(rig.messages.size(), 1);
    // The field name must appear between double quotes, and the range text must appear as well.
    QVERIFY2(rig.messages.first().contains(QStringLiteral("\"%1\"").arg(field)),
             qPrintable(rig.messages.first()));
    QVERIFY2(rig.messages.first().contains(range), qPrintable(rig.messages.first()));
    QCOMPARE(rig.window->pendingCode(), 0);
    QCOMPARE(rig.window->pollTick(), 3);
    QCOMPARE(rig.text("Label26"), low);
    QCOMPARE(rig.text("Label27"), high);
    QCOMPARE(rig.text("Label41"), bcd);
    rig.ticks(20);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>());
    QCOMPARE(rig.messages.size(), 1);
}

void TestProfileDispatch::clockEntryWritten_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QByteArray>>("frames");
    using L = QList<QByteArray>;
    // Each field's register and selector.
    const auto frames = [](int reg, int value, int selector) {
        return L{bytes({87, 77, reg, 0, value, 13}), bytes({87, 77, 65, 0, selector, 13})};
    };
    // Seconds, minutes and hours take the same entries in all five builds, adjd_rtc included.
    for (const char* program : {"calr_8do8di3ao3ai", "calf_16di12do4ai4ao", "calr_8do8di3ao2tai2ai",
                                "cfgk_modbus", "adjd_rtc"}) {
        const QString p = QString::fromLatin1(program);
        // A lone digit means itself.
        QTest::newRow(qPrintable(p + QStringLiteral(" H 5"))) << p << "Command11"
                                                              << "Text11"
                                                              << "5" << frames(68, 0x05, 3);
        QTest::newRow(qPrintable(p + QStringLiteral(" H 23"))) << p << "Command11"
                                                               << "Text11"
                                                               << "23" << frames(68, 0x23, 3);
        QTest::newRow(qPrintable(p + QStringLiteral(" H 0"))) << p << "Command11"
                                                              << "Text11"
                                                              << "0" << frames(68, 0x00, 3);
        QTest::newRow(qPrintable(p + QStringLiteral(" S 59"))) << p << "Command9"
                                                               << "Text9"
                                                               << "59" << frames(66, 0x59, 1);
        // The blanks around "7" are accepted, and the value goes out as 0x07 to register 67 with
        // selector 2.
        QTest::newRow(qPrintable(p + QStringLiteral(" M 7 with blanks")))
            << p << "Command10"
            << "Text10"
            << " 7 " << frames(67, 0x07, 2);
    }
    // Only the four template builds take a clock day up to 99 in BCD, so 99 goes out as 0x99,
    // which is 153.
    for (const char* program :
         {"calr_8do8di3ao3ai", "calf_16di12do4ai4ao", "calr_8do8di3ao2tai2ai", "cfgk_modbus"}) {
        const QString p = QString::fromLatin1(program);
        QTest::newRow(qPrintable(p + QStringLiteral(" D 5"))) << p << "Command28"
                                                              << "Text27"
                                                              << "5" << frames(69, 0x05, 4);
        QTest::newRow(qPrintable(p + QStringLiteral(" D 99"))) << p << "Command28"
                                                               << "Text27"
                                                               << "99" << frames(69, 0x99, 4);
    }
    const QString rtc = QStringLiteral("adjd_rtc");
    // For one digit the plain value and its BCD byte coincide, so these rows look like BCD; the
    // range up to 9 is what the refusal rows test.
    QTest::newRow("adjd_rtc clock D 3") << rtc << "Command28"
                                        << "Text27"
                                        << "3" << frames(69, 3, 4);
    QTest::newRow("adjd_rtc clock D 9") << rtc << "Command28"
                                        << "Text27"
                                        << "9" << frames(69, 9, 4);
    // Date day 31 goes out as 0x31, which is 49, to register 73 with selector 5.
    QTest::newRow("adjd_rtc date D 1") << rtc << "Command32"
                                       << "Text30"
                                       << "1" << frames(73, 0x01, 5);
    QTest::newRow("adjd_rtc date D 31") << rtc << "Command32"
                                        << "Text30"
                                        << "31" << frames(73, 0x31, 5);
    // "05" with a leading zero is taken as 5.
    QTest::newRow("adjd_rtc month 05") << rtc << "Command31"
                                       << "Text29"
                                       << "05" << frames(74, 0x05, 6);
    QTest::newRow("adjd_rtc year 0") << rtc << "Command30"
                                     << "Text31"
                                     << "0" << frames(75, 0x00, 7);
    QTest::newRow("adjd_rtc year 99") << rtc << "Command30"
                                      << "Text31"
                                      << "99" << frames(75, 0x99, 7);
}

// A whole number within the field's range goes out as its two-digit BCD (the
// one-digit day as the digit), then the field's selector into M65.
void TestProfileDispatch::clockEntryWritten() {
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(profileNamed(program));
    rig.settle();
    // The press comes straight after settle, and ten ticks later both frames must have gone out.
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    // Joining the messages makes a failure print everything that was said.
    QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    rig.ticks(10);
    QCOMPARE(rig.takeWriteFrames(), frames);
    QVERIFY(rig.messages.isEmpty());
}

void TestProfileDispatch::clockBoxReadAgainAtTheWriteTick_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");     // when the button is pressed
    QTest::addColumn<QString>("changedTo"); // before the write tick
    QTest::addColumn<QString>("field");     // named in the message; empty: none
    QTest::addColumn<QList<QByteArray>>("frames");
    using L = QList<QByteArray>;
    const QString rtc = QStringLiteral("adjd_rtc");
    // Rows that name a field expect no frames and one message quoting that field. Rows with an
    // empty field expect the changed, still valid entry to be written.
    QTest::newRow("calr_8do8di3ao3ai D emptied") << "calr_8do8di3ao3ai"
                                                 << "Command28"
                                                 << "Text27"
                                                 << "25"
                                                 << ""
                                                 << "dia (relógio)" << L{};
    QTest::newRow("cfgk_modbus D out of range") << "cfgk_modbus"
                                                << "Command28"
                                                << "Text27"
                                                << "5"
                                                << "100"
                                                << "dia (relógio)" << L{};
    QTest::newRow("adjd_rtc clock D two digits") << rtc << "Command28"
                                                 << "Text27"
                                                 << "3"
                                                 << "12"
                                                 << "dia (relógio)" << L{};
    QTest::newRow("adjd_rtc date D 32") << rtc << "Command32"
                                        << "Text30"
                                        << "25"
                                        << "32"
                                        << "dia (data)" << L{};
    QTest::newRow("adjd_rtc month letters") << rtc << "Command31"
                                            << "Text29"
                                            << "12"
                                            << "abc"
                                            << "mês" << L{};
    QTest::newRow("adjd_rtc year 2024") << rtc << "Command30"
                                        << "Text31"
                                        << "24"
                                        << "2024"
                                        << "ano" << L{};
    // The clock row's BCD buttons read their box again too.
    QTest::newRow("calr_8do8di3ao3ai H 24") << "calr_8do8di3ao3ai"
                                            << "Command11"
                                            << "Text11"
                                            << "12"
                                            << "24"
                                            << "horas" << L{};
    // 30 passes at the press, but the box reads 45 by the write tick, so 0x45 goes to register 67
    // with selector 2.
    QTest::newRow("calr_8do8di3ao3ai M changed")
        << "calr_8do8di3ao3ai"
        << "Command10"
        << "Text10"
        << "30"
        << "45"
        << "" << L{bytes({87, 77, 67, 0, 0x45, 13}), bytes({87, 77, 65, 0, 2, 13})};
    // Another valid entry by then is the one written.
    QTest::newRow("adjd_rtc year changed")
        << rtc << "Command30"
        << "Text31"
        << "24"
        << "25"
        << "" << L{bytes({87, 77, 75, 0, 0x25, 13}), bytes({87, 77, 65, 0, 7, 13})};
}

// A clock or date button checks its box at the press and reads it again at
// the write tick: an entry the field no longer takes then drops that clock
// set with the press's message, and neither the field's frame nor the
// selector's goes out.
void TestProfileDispatch::clockBoxReadAgainAtTheWriteTick() {
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, changedTo);
    QFETCH(QString, field);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(profileNamed(program));
    rig.settle();
    // Pressing at tick 1 leaves room to change the box before the write tick.
    rig.tickTo(1);
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    QVERIFY(rig.messages.isEmpty());
    QVERIFY(rig.window->pendingCode() != 0);
    rig.type(box.toLatin1().constData(), changedTo);
    // Nothing is reported through tick 4. Frames and any message appear on the one tick after it,
    // so in these rows the write falls on tick 5.
    rig.tickTo(4);
    QVERIFY(rig.messages.isEmpty()); // nothing is said before the write tick
    rig.ticks(1);
    QCOMPARE(rig.takeWriteFrames(), frames);
    // The queued code is cleared whether the entry was written or dropped.
    QCOMPARE(rig.window->pendingCode(), 0);
    if (field.isEmpty()) {
        QVERIFY(rig.messages.isEmpty());
    } else {
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY2(rig.messages.first().contains(QStringLiteral("\"%1\"").arg(field)),
                 qPrintable(rig.messages.first()));
    }
    rig.ticks(20); // dropped, not retried
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>());
}

// Every clock or date field of every build names itself and takes a range its
// encoding can write.
void TestProfileDispatch::clockFieldsAreDescribed() {
    for (ProfileFn profile : kAllProfiles) {
        const Profile& p = profile();
        // Both rule lists are checked, because a ClockSet action may sit in either one.
        for (const auto* rules : {&p.dispatch.below, &p.dispatch.above}) {
            for (const DispatchRule& rule : *rules) {
                if (rule.action.kind != ActionKind::ClockSet)
                    continue;
                const ClockField& f = rule.action.field;
                // Build name and code identify the failing rule in the message.
                const QString where = p.program + QLatin1Char(' ') + QString::number(rule.code);
                QVERIFY2(!f.name.isEmpty(), qPrintable(where));
                QVERIFY2(0 <= f.lowest && f.lowest <= f.highest, qPrintable(where));
                // Two BCD digits hold at most 99 and a plain digit at most 9, so a wider range
                // could not be encoded in the field's byte.
                QVERIFY2(f.highest <= (f.digits == ClockDigits::Bcd ? 99 : 9), qPrintable(where));
            }
        }
    }
}

// QTEST_MAIN supplies main and runs each slot over its rows. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProfileDispatch)
#include "tst_profile_dispatch.moc"
