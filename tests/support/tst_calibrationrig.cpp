// The calibration rig's own checks: a step it cannot take fails the running
// test in every build type, and nothing goes out for it.
#include "calibrationrig.h"

#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

class TestCalibrationRig : public QObject {
    Q_OBJECT
private slots:
    void stepItCannotTakeFailsTheTest_data();
    void stepItCannotTakeFailsTheTest();
};

void TestCalibrationRig::stepItCannotTakeFailsTheTest_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("port that will not open") << QStringLiteral("load");
    QTest::newRow("button the window lacks") << QStringLiteral("click");
    QTest::newRow("text box the window lacks") << QStringLiteral("type");
    QTest::newRow("button given for a text box") << QStringLiteral("type on a button");
}

void TestCalibrationRig::stepItCannotTakeFailsTheTest() {
    QFETCH(QString, step);
    Rig rig(calr_8do8di3ao3ai());
    if (step == QLatin1String("load")) {
        rig.port->refuseOpen = QStringLiteral("porta ocupada");
    } else {
        rig.load();
        QVERIFY(rig.port->isOpen());
    }
    // The rig's failed check is the one expected here; a rig that took the
    // step without checking would let the check below pass unexpectedly.
    QEXPECT_FAIL("", "the rig reports the step it cannot take", Continue);
    if (step == QLatin1String("load"))
        rig.load();
    else if (step == QLatin1String("click"))
        rig.click("Command99");
    else if (step == QLatin1String("type"))
        rig.type("Text99", QStringLiteral("5"));
    else
        rig.type("Command5", QStringLiteral("5"));
    rig.ticks(30);
    QVERIFY(rig.takeWriteFrames().isEmpty());
}

QTEST_MAIN(TestCalibrationRig)
#include "tst_calibrationrig.moc"
