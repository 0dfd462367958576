// The VELOR-D-OEM/RTC, VELOR-D/OEM and VELOR-H-16K builds where the frame
// table does not reach: a clock or date field written after a press that
// staged a high byte, the 32-bit rows, and "M17", which does not restart
// the cycle.
#include "calibrationrig.h"
#include "profiles.h"

#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

using ProfileFn = const Profile& (*)();

// A window whose first cycle and check-box sync have run.
void settle(Rig& rig) {
    rig.load();
    rig.ticks(30);
    rig.takeWrites();
}

} // namespace

Q_DECLARE_METATYPE(ProfileFn)

class TestProfilesExtraP109 : public QObject {
    Q_OBJECT
private slots:
    void fieldAfterAStagedHighByte_data();
    void fieldAfterAStagedHighByte();
    void joinedRowsShowThePairOrNothing();
    void m17GoesOutInTheRunningCycle_data();
    void m17GoesOutInTheRunningCycle();
};

void TestProfilesExtraP109::fieldAfterAStagedHighByte_data() {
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

// "Zero- Ain1" with 1000 stages the high byte 3. A clock or date field is
// one byte, so its frame carries high byte 0 whatever was staged before.
void TestProfilesExtraP109::fieldAfterAStagedHighByte() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, zeroWrittenFirst);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(adjd_rtc());
    settle(rig);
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

void TestProfilesExtraP109::joinedRowsShowThePairOrNothing() {
    Rig rig(adjd_rtc());
    rig.controller.setM(34, 1);
    rig.controller.setM(33, 0);
    rig.controller.setM(32, 65535);
    rig.controller.setM(31, 0);
    settle(rig);
    QCOMPARE(rig.text("Label53"), QStringLiteral("65536"));
    QCOMPARE(rig.text("Label57"), QStringLiteral("-65536")); // high half with bit 15 set

    rig.controller.setM(34, 2);
    rig.controller.setM(33, 5);
    rig.ticks(10);
    QCOMPARE(rig.text("Label53"), QStringLiteral("131077"));

    // The low half of L10 (M31, read right after M34) gets no reply: L10
    // shows nothing, L9 keeps its pair.
    rig.onFrame(readFrame(Bank::M, 34), [&rig] { rig.simPort->dropReplies = 1; });
    rig.ticks(10);
    QCOMPARE(rig.text("Label60"), QString());
    QCOMPARE(rig.text("Label57"), QString());
    QCOMPARE(rig.text("Label53"), QStringLiteral("131077"));

    // A silent controller: every reading and both rows empty, no 0.
    rig.simPort->dropReplies = 1000;
    rig.ticks(10);
    for (const char* label : {"Label55", "Label56", "Label59", "Label60", "Label53", "Label57"})
        QVERIFY2(rig.text(label).isEmpty(), label);
}

void TestProfilesExtraP109::m17GoesOutInTheRunningCycle_data() {
    QTest::addColumn<ProfileFn>("profile");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("adjd_rtc 500") << ProfileFn(adjd_rtc) << "500"
                                  << bytes({87, 77, 17, 1, 244, 13});
    QTest::newRow("adjh_16k 2000")
        << ProfileFn(adjh_16k) << "2000" << bytes({87, 77, 17, 7, 208, 13});
}

void TestProfilesExtraP109::m17GoesOutInTheRunningCycle() {
    QFETCH(ProfileFn, profile);
    QFETCH(QString, typed);
    QFETCH(QByteArray, frame);
    Rig rig(profile());
    settle(rig);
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

QTEST_MAIN(TestProfilesExtraP109)
#include "tst_profiles_extra_p109.moc"
