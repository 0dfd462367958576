// What the write tick of single builds sends where the frame table of their
// case does not reach: codes no shown control queues, a clock or date field
// written after a press that staged a high byte, "M17", which does not
// restart the cycle, and the day button.
#include "calibrationrig.h"

#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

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
};

void TestProfileDispatch::codesNoShownControlQueues_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button"); // a hidden button made to queue the code
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("day"); // typed into Text27 first
    QTest::addColumn<QList<QByteArray>>("frames");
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
    QTest::newRow("adjf 61") << adjf << "Command17" << 61 << "" << L{bytes({87, 69, 7, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 62") << adjf << "Command17" << 62 << "" << L{bytes({87, 69, 8, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 70") << adjf << "Command17" << 70 << "" << L{bytes({87, 77, 17, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 71 dropped") << adjf << "Command17" << 71 << "" << L{} << 0;
    QTest::newRow("adjf 65 dropped") << adjf << "Command17" << 65 << "" << L{} << 0;
    // The day is one plain digit: 12 gives 1, 5 gives 5.
    QTest::newRow("adjf day 12") << adjf << "Command17" << 69 << "12"
                                 << L{bytes({87, 77, 69, 0, 1, 13}), bytes({87, 77, 65, 0, 4, 13})}
                                 << 0;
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
    profile.commands.push_back(
        def::command(button.toLatin1().constData(), CommandKind::QueueOnly, code));
    Rig rig(profile);
    rig.load();
    if (!day.isEmpty())
        rig.type("Text27", day);
    rig.click(button.toLatin1().constData());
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
    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    QCOMPARE(rig.text("Label27"), QStringLiteral("3"));
    if (zeroWrittenFirst) {
        rig.ticks(6);
        QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 24, 3, 232, 13})});
    }
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    rig.ticks(10);
    QCOMPARE(rig.takeWriteFrames(), frames);
}

void TestProfileDispatch::m17GoesOutInTheRunningCycle_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("frame");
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
    rig.tickTo(3);
    rig.takeWrites();
    rig.type("Text28", typed);
    rig.click("Command29");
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
    rig.controller.setM(68, 0x12);
    rig.load();
    rig.ticks(13);
    rig.type("Text27", QStringLiteral("5")); // the hours box keeps its "0"
    rig.click("Command28");
    QCOMPARE(rig.window->pollTick(), 3); // queued without restarting the cycle
    QCOMPARE(rig.window->pendingCode(), 69);
    rig.takeWrites();
    rig.ticks(2);
    QCOMPARE(rig.takeWriteFrames(),
             QList<QByteArray>({bytes({87, 77, 69, 0, 0x50, 13}), bytes({87, 77, 65, 0, 4, 13})}));
    QCOMPARE(rig.controller.m(68), 0x12);
    QCOMPARE(rig.controller.m(69), 0x50);
}

QTEST_MAIN(TestProfileDispatch)
#include "tst_profile_dispatch.moc"
