// Engine features that other calibration builds' profiles name: codes that
// write their own E register, the value button without restart, the read-now button,
// temperature readings, joined 32-bit rows and the one-digit day field.
#include "calibrationrig.h"

#include <QLabel>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

// Registers ClockField with the meta-type system so QTest::addColumn and QFETCH can carry it as a
// data column in the clock tests.
Q_DECLARE_METATYPE(velor::cal::ClockField)

namespace {

// Builds one profile holding every engine feature these tests drive. The lambda runs once, on the
// first call, and each Rig is given the same static object by reference.
const Profile& sample() {
    static const Profile p = [] {
        using namespace def;
        using T = ControlType;
        Profile s;
        s.program = QStringLiteral("sample");
        s.title = QStringLiteral("Amostra");
        s.clientWidth = 5190;
        s.clientHeight = 5160;
        // Only Command5, Text5 and Label5 have their own positions; the other controls sit at 0,0
        // and the tests below reach them by name.
        s.controls = {control(T::Button, "Command5", "Zero- Ain1", 1320, 120, 1095, 375),
                      control(T::TextBox, "Text5", "0", 3240, 120, 735, 375),
                      control(T::Label, "Label5", "0", 2520, 120, 615, 375),
                      control(T::Button, "Command29", "M17", 0, 0, 1095, 375),
                      control(T::TextBox, "Text28", "0", 0, 0, 735, 375),
                      control(T::Button, "Command17", "Busca parâmetros", 0, 0, 1455, 375),
                      control(T::Button, "Command28", "D", 0, 0, 375, 375),
                      control(T::TextBox, "Text27", "0", 0, 0, 375, 285),
                      control(T::Button, "Command40", "D", 0, 0, 375, 375),
                      control(T::TextBox, "Text30", "0", 0, 0, 375, 285)};
        s.tabOrder = names({"Command5", "Text5"});
        // Command17 is a read-now button with code 0. Its reads of E20 and E21 go out at the
        // click, as readNowReadsFromTheClick checks, and the replies fill Label1 and Label2.
        CommandDef fetch = command("Command17", CommandKind::ReadNow, 0);
        fetch.reads = {read("Label1", E(20)), read("Label2", E(21))};
        // Command5's code 24 ends up as a write of E24. Command29 queues 70 and the two D buttons
        // queue 69 and 73, which the entries of dispatch.above turn into frames.
        s.commands = {value("Command5", 24, "Text5"),
                      command("Command29", CommandKind::ValueNoRestart, 70, "Text28"), fetch,
                      command("Command28", CommandKind::QueueOnly, 69),
                      command("Command40", CommandKind::QueueOnly, 73)};
        // M15 is shown in tenths of a degree; M33 and M34 are plain readings that feed the joined
        // row.
        s.readings = {read("Label18", M(15), Format::Celsius), read("Label55", M(33)),
                      read("Label56", M(34))};
        // Label53 shows Label56 as the high half and Label55 as the low half: with M34 at 2 and
        // M33 at 5 it reads 2 × 65536 + 5 = 131077.
        s.joinedRows = {
            {QStringLiteral("Label53"), QStringLiteral("Label56"), QStringLiteral("Label55")}};
        // The refresh reads E24 back into Label5, so the value written by Command5 shows up there.
        s.refresh = {read("Label5", E(24))};
        // With codeIsERegister set, Command5's code 24, which lies below queuedFrom, goes out as a
        // write of E24 itself (see codeWritesItsERegister).
        s.dispatch.queuedFrom = 30;
        s.dispatch.codeIsERegister = true;
        // Each clockSet takes the code, the box whose text is sent, the field number later written
        // to M65, and the field kind. Code 69 sends the one-digit day to M69, then 4 to M65. Code
        // 73 sends the BCD date day to M73, then 5. writeM(70, 17) sends Command29's value to M17.
        s.dispatch.above = {writeE(61, 7), clockSet(69, "Text27", 4, clockDay(ClockDigits::Digit)),
                            writeM(70, 17), clockSet(73, "Text30", 5, dateDay())};
        return s;
    }();
    return p;
}

} // namespace

// Each slot with a _data twin runs once per row of that table. The other slots either call the
// formatting functions directly or drive a Rig on the sample profile tick by tick.
class TestCalibrationEngine : public QObject {
    Q_OBJECT
private slots:
    void celsius_data();
    void celsius();
    void joined_data();
    void joined();
    void clockEntries_data();
    void clockEntries();
    void clockMessageNamesFieldAndRange_data();
    void clockMessageNamesFieldAndRange();
    void codeWritesItsERegister();
    void valueWithoutRestartGoesOutInTheRunningCycle();
    void readNowReadsFromTheClick();
    void readingsFormatAndJoin();
    void oneDigitDayAndDateFields_data();
    void oneDigitDayAndDateFields();
    void celsiusIgnoresTheLocale();
    void joinedUsesTheUserNumberFormat();
    void repliesShowAsPlainText();
};

// Replies are in tenths of a degree: 235 shows as 23.5, 240 as 24 with no .0, and 5 as .5 with no
// leading zero. A positive value starts with a blank where the minus would stand. A trailing CR is
// allowed; anything after it, a non-number, nan, inf or an overflow yields empty text.
void TestCalibrationEngine::celsius_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("235") << "00235"
                         << " 23.5 °C";
    QTest::newRow("240") << "00240"
                         << " 24 °C";
    QTest::newRow("5") << "00005"
                       << " .5 °C";
    QTest::newRow("-12") << "-12"
                         << "-1.2 °C";
    QTest::newRow("-5") << "-5"
                        << "-.5 °C";
    QTest::newRow("0") << "0"
                       << " 0 °C";
    QTest::newRow("short reply keeps CR") << "235\r"
                                          << " 23.5 °C";
    QTest::newRow("failed read") << ""
                                 << "";
    QTest::newRow("not a number") << "12a"
                                  << "";
    QTest::newRow("nan") << "nan"
                         << "";
    QTest::newRow("NaN with CR") << "NaN\r"
                                 << "";
    QTest::newRow("inf") << "inf"
                         << "";
    QTest::newRow("-inf") << "-inf\r"
                          << "";
    QTest::newRow("beyond a double") << "1e999"
                                     << "";
    QTest::newRow("bytes after the CR") << "23\rM1"
                                        << "";
}

void TestCalibrationEngine::celsius() {
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    QCOMPARE(celsiusText(reply), shown);
}

// The two 16-bit halves join as high × 65536 + low, read as signed 32 bits: 65535 and 65535 make
// 0xFFFFFFFF = -1, and 32768 and 0 make -2147483648. A negative half counts as its 16-bit pattern,
// so 1 and -2 give 65536 + 65534 = 131070. A failed half empties the result.
void TestCalibrationEngine::joined_data() {
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("shown");
    QTest::newRow("65536") << "00001"
                           << "00000"
                           << "65536";
    QTest::newRow("-1") << "65535"
                        << "65535"
                        << "-1";
    QTest::newRow("min") << "32768"
                         << "0"
                         << "-2147483648";
    QTest::newRow("both reads failed") << ""
                                       << ""
                                       << "";
    QTest::newRow("high half failed") << ""
                                      << "00005"
                                      << "";
    QTest::newRow("low half failed") << "00001"
                                     << ""
                                     << "";
    QTest::newRow("zero") << "00000"
                          << "00000"
                          << "0";
    QTest::newRow("halves reported signed") << "-1"
                                            << "-1"
                                            << "-1";
    QTest::newRow("signed low half") << "00001"
                                     << "-2"
                                     << "131070";
}

void TestCalibrationEngine::joined() {
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(QString, shown);
    QCOMPARE(joinedText(high, low), shown);
}

// Most fields take a plain whole number in range and write it as two-digit BCD, 23 as 0x23.
// Surrounding blanks are trimmed, but signs, decimals, hex, inner blanks, digits of other scripts
// and numbers too long to parse are refused. The rows set the ranges: hours 0 to 23, minutes and
// seconds 0 to 59, clock day up to 99, date day 1 to 31, month 1 to 12, year 0 to 99.
void TestCalibrationEngine::clockEntries_data() {
    using namespace def;
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ClockField>("field");
    QTest::addColumn<int>("byte"); // -1: refused
    // The one-digit day accepts 0 to 9 and writes the digit itself; 12 is refused rather than sent
    // as 0x12.
    const ClockField oneDigitDay = clockDay(ClockDigits::Digit);
    // Whole numbers within the range, in two-digit BCD.
    QTest::newRow("hours 23") << "23" << clockHours() << 0x23;
    QTest::newRow("hours 0") << "0" << clockHours() << 0x00;
    QTest::newRow("minutes 59") << "59" << clockMinutes() << 0x59;
    QTest::newRow("seconds lone 5 is 05") << "5" << clockSeconds() << 0x05;
    QTest::newRow("seconds 05") << "05" << clockSeconds() << 0x05;
    QTest::newRow("blanks around") << " 7 " << clockSeconds() << 0x07;
    QTest::newRow("clock day 99") << "99" << clockDay() << 0x99;
    QTest::newRow("date day 25") << "25" << dateDay() << 0x25;
    QTest::newRow("date day 1") << "1" << dateDay() << 0x01;
    QTest::newRow("date day 31") << "31" << dateDay() << 0x31;
    QTest::newRow("month 12") << "12" << dateMonth() << 0x12;
    QTest::newRow("year 0") << "0" << dateYear() << 0x00;
    QTest::newRow("year 99") << "99" << dateYear() << 0x99;
    // The one-digit day is the digit itself.
    QTest::newRow("one-digit day 3") << "3" << oneDigitDay << 3;
    QTest::newRow("one-digit day 9") << "9" << oneDigitDay << 9;
    QTest::newRow("one-digit day 0") << "0" << oneDigitDay << 0;
    // Anything else.
    QTest::newRow("empty") << "" << clockHours() << -1;
    QTest::newRow("blanks only") << "  " << clockHours() << -1;
    QTest::newRow("letters") << "abc" << clockHours() << -1;
    QTest::newRow("leading number") << "12abc" << clockHours() << -1;
    QTest::newRow("decimal") << "1.5" << clockMinutes() << -1;
    QTest::newRow("negative") << "-1" << clockMinutes() << -1;
    QTest::newRow("plus sign") << "+5" << clockMinutes() << -1;
    QTest::newRow("hex") << "0x1F" << clockHours() << -1;
    QTest::newRow("inner blank") << "1 2" << clockHours() << -1;
    QTest::newRow("other script digit") << QStringLiteral("\u0663") << clockHours() << -1;
    QTest::newRow("hours 24") << "24" << clockHours() << -1;
    QTest::newRow("hours 65536") << "65536" << clockHours() << -1;
    QTest::newRow("long number") << "99999999999999999999" << clockHours() << -1;
    QTest::newRow("minutes 60") << "60" << clockMinutes() << -1;
    QTest::newRow("seconds 60") << "60" << clockSeconds() << -1;
    QTest::newRow("clock day 100") << "100" << clockDay() << -1;
    QTest::newRow("date day 0") << "0" << dateDay() << -1;
    QTest::newRow("date day 32") << "32" << dateDay() << -1;
    QTest::newRow("month 0") << "0" << dateMonth() << -1;
    QTest::newRow("month 13") << "13" << dateMonth() << -1;
    QTest::newRow("year 2024") << "2024" << dateYear() << -1;
    QTest::newRow("one-digit day 12") << "12" << oneDigitDay << -1;
}

// A refused entry must yield no byte; if one comes back anyway, the failure message prints it.
void TestCalibrationEngine::clockEntries() {
    QFETCH(QString, typed);
    QFETCH(ClockField, field);
    QFETCH(int, byte);
    const std::optional<quint8> written = clockFieldByte(typed, field);
    if (byte < 0)
        QVERIFY2(!written, qPrintable(QString::number(written.value_or(0))));
    else
        QCOMPARE(written, std::optional<quint8>(quint8(byte)));
}

// The message quotes the entry with its surrounding blanks trimmed (" abc " becomes "abc"), names
// the field and its range, and gives an empty entry its own wording.
void TestCalibrationEngine::clockMessageNamesFieldAndRange_data() {
    using namespace def;
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ClockField>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("hours 24")
        << "24" << clockHours()
        << QStringLiteral(
               "Valor inválido no campo \"horas\": \"24\". Digite um número inteiro de 0 a 23.");
    QTest::newRow("month abc")
        << " abc " << dateMonth()
        << QStringLiteral(
               "Valor inválido no campo \"mês\": \"abc\". Digite um número inteiro de 1 a 12.");
    QTest::newRow("empty one-digit day")
        << "" << clockDay(ClockDigits::Digit)
        << QStringLiteral(
               "O campo \"dia (relógio)\" está vazio. Digite um número inteiro de 0 a 9.");
}

void TestCalibrationEngine::clockMessageNamesFieldAndRange() {
    QFETCH(QString, typed);
    QFETCH(ClockField, field);
    QFETCH(QString, message);
    QCOMPARE(clockFieldMessage(typed, field), message);
}

// Ten idle ticks send no W frame. After the click, the typed 1000 goes out within five ticks as
// E24 with 03 E8 (3 × 256 + 232 = 1000), and two ticks later the refresh shows the controller's
// reply, CR included.
void TestCalibrationEngine::codeWritesItsERegister() {
    Rig rig(sample());
    rig.load();
    rig.ticks(10);
    QVERIFY(rig.takeWriteFrames().isEmpty()); // nothing queued, nothing sent
    rig.type("Text5", QStringLiteral("1000"));
    rig.click("Command5");
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>{bytes({87, 69, 24, 3, 232, 13})});
    rig.ticks(2);
    QCOMPARE(rig.text("Label5"), QStringLiteral("1000\r"));
}

void TestCalibrationEngine::valueWithoutRestartGoesOutInTheRunningCycle() {
    Rig rig(sample());
    rig.load();
    rig.ticks(10);
    // Thirteen ticks in all bring the cycle to tick 3, where the click lands.
    rig.ticks(3);
    rig.type("Text28", QStringLiteral("500"));
    rig.click("Command29");
    // The click keeps the cycle at tick 3, asks for no refresh and only queues code 70.
    QCOMPARE(rig.window->pollTick(), 3);
    QVERIFY(!rig.window->refreshRequested());
    QCOMPARE(rig.window->pendingCode(), 70);
    // Drops everything sent so far, so the next compare sees only what the two following ticks
    // send.
    rig.takeWrites();
    rig.ticks(2);
    // Those two ticks send just the M17 write, 500 as 01 F4, and the queue is empty again
    // afterwards.
    QCOMPARE(rig.takeWrites(), QList<QByteArray>{bytes({87, 77, 17, 1, 244, 13})});
    QCOMPARE(rig.window->pendingCode(), 0);
}

void TestCalibrationEngine::readNowReadsFromTheClick() {
    Rig rig(sample());
    // Presets E20 and E21 on the simulated controller so the read-now replies are known.
    rig.controller.setE(20, 7);
    rig.controller.setE(21, 8);
    rig.load();
    rig.ticks(12);
    rig.takeWrites();
    rig.click("Command17");
    // No tick runs between the click and this compare, so the reads go out during the click
    // itself.
    QCOMPARE(rig.takeWrites(), QList<QByteArray>({readFrame(Bank::E, 20), readFrame(Bank::E, 21)}));
    QCOMPARE(rig.text("Label1"), QStringLiteral("7\r"));
    QCOMPARE(rig.text("Label2"), QStringLiteral("8\r"));
    // Afterwards a refresh is requested and the cycle stands at tick 2 with nothing queued.
    QVERIFY(rig.window->refreshRequested());
    QCOMPARE(rig.window->pollTick(), 2);
    QCOMPARE(rig.window->pendingCode(), 0);
}

void TestCalibrationEngine::readingsFormatAndJoin() {
    Rig rig(sample());
    rig.controller.setM(15, 235);
    rig.controller.setM(34, 2);
    rig.controller.setM(33, 5);
    rig.load();
    // Three ticks reach the reading step, so M15, M33 and M34 have each been read once.
    rig.ticks(3);
    QCOMPARE(rig.text("Label18"), QStringLiteral(" 23.5 °C"));
    QCOMPARE(rig.text("Label53"), QStringLiteral("131077"));

    // A silent controller empties the temperature and the joined row: no
    // made-up 0 for values that were never read.
    rig.simPort->dropReplies = 100;
    rig.ticks(10);
    QCOMPARE(rig.text("Label18"), QString());
    QCOMPARE(rig.text("Label53"), QString());
}

// The default locale is restored before the QCOMPAREs because a failing QCOMPARE returns from the
// slot and would leave German set for the later tests.
void TestCalibrationEngine::joinedUsesTheUserNumberFormat() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString large = joinedText(QStringLiteral("00001"), QStringLiteral("00000"));
    const QString lowest = joinedText(QStringLiteral("32768"), QStringLiteral("0"));
    // A fractional low half of 0.5 joins to 65536.5, shown with the German decimal comma but, as
    // the next lines check, with no thousands separator.
    const QString fraction = joinedText(QStringLiteral("1"), QStringLiteral("0.5"));
    QLocale::setDefault(saved);
    QCOMPARE(large, QStringLiteral("65536")); // no thousands separator
    QCOMPARE(lowest, QStringLiteral("-2147483648"));
    QCOMPARE(fraction, QStringLiteral("65536,5"));
}

// Each row types into one D box after Command5 has left high byte 3 staged, yet the expected
// frames carry high byte 0. Day 3 goes to M69, then field 4 to M65; date day 25 goes to M73 as BCD
// 0x25 = 37, then field 5.
void TestCalibrationEngine::oneDigitDayAndDateFields_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("day 3") << "Command28"
                           << "Text27"
                           << "3"
                           << QList<QByteArray>{bytes({87, 77, 69, 0, 3, 13}),
                                                bytes({87, 77, 65, 0, 4, 13})};
    QTest::newRow("day 9") << "Command28"
                           << "Text27"
                           << "9"
                           << QList<QByteArray>{bytes({87, 77, 69, 0, 9, 13}),
                                                bytes({87, 77, 65, 0, 4, 13})};
    // Two digits do not fit the one-digit day: refused, nothing written.
    QTest::newRow("day 12 refused") << "Command28"
                                    << "Text27"
                                    << "12" << QList<QByteArray>{};
    QTest::newRow("date day 25") << "Command40"
                                 << "Text30"
                                 << "25"
                                 << QList<QByteArray>{bytes({87, 77, 73, 0, 37, 13}),
                                                      bytes({87, 77, 65, 0, 5, 13})};
}

void TestCalibrationEngine::oneDigitDayAndDateFields() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(sample());
    rig.load();
    rig.type("Text5", QStringLiteral("1000")); // leaves high byte 3 staged
    rig.click("Command5");
    // Six ticks let the E24 write go out; takeWrites then clears it so only the D button's frames
    // are compared.
    rig.ticks(6);
    rig.takeWrites();
    rig.type(box.toLatin1().constData(), typed);
    rig.click(button.toLatin1().constData());
    rig.ticks(10);
    QCOMPARE(rig.takeWriteFrames(), frames);
    // A refused entry shows exactly one message; an accepted one shows none.
    QCOMPARE(rig.messages.size(), frames.isEmpty() ? 1 : 0);
}

// Under a German default locale the reply 235 still shows with a dot, and 2,35 is refused: the
// temperature is parsed and formatted the same way whatever the locale.
void TestCalibrationEngine::celsiusIgnoresTheLocale() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString shown = celsiusText(QStringLiteral("235"));
    const QString commaText = celsiusText(QStringLiteral("2,35"));
    QLocale::setDefault(saved);
    QCOMPARE(shown, QStringLiteral(" 23.5 °C"));
    QCOMPARE(commaText, QString()); // not a number the controller sends
}

// Every QLabel in the window, not only the ones fed by replies, must use Qt::PlainText, so reply
// bytes are never rendered as rich text.
void TestCalibrationEngine::repliesShowAsPlainText() {
    Rig rig(sample());
    rig.load();
    rig.controller.setM(33, 0);
    rig.ticks(3);
    const auto labels = rig.window->findChildren<QLabel*>();
    QVERIFY(!labels.isEmpty());
    for (const QLabel* label : labels)
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCalibrationEngine)
#include "tst_calibration_engine.moc"
