// The register table, the frame pieces, the whole-number reading of a value
// box and the error box text.
#include "nveditor.h"
#include "registertable.h"
#include "wholenumber.h"

#include <QTest>

using namespace velor;
using namespace velor::nvedit;

class TestNvEditTable : public QObject {
    Q_OBJECT
private slots:
    void rowsNameTheirControlsAndRegisters_data();
    void rowsNameTheirControlsAndRegisters();
    void writeStepsOfEachKindOfRow();
    void everyRowReadsTheRegisterTwentyAbove();
    void framesLeaveInPieces();
    void placesFollowTheColumns_data();
    void placesFollowTheColumns();
    void wholeNumber_data();
    void wholeNumber();
    void errorBoxTextEndsWithAFullStop_data();
    void errorBoxTextEndsWithAFullStop();
};

// Rows 1 to 15 are captioned M(row+20) and rows 16 to 39 E(row). The edit box takes the row's
// number, the read button Button(2*row) and the write button the next number. Label numbers skip
// one after row 10 and another after row 20, so row 11 uses Label12 and row 21 uses Label23.
void TestNvEditTable::rowsNameTheirControlsAndRegisters_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("write");
    QTest::newRow("M21") << 1 << "M21"
                         << "Label1"
                         << "Edit1"
                         << "Button2"
                         << "Button3";
    QTest::newRow("M30") << 10 << "M30"
                         << "Label10"
                         << "Edit10"
                         << "Button20"
                         << "Button21";
    QTest::newRow("M31") << 11 << "M31"
                         << "Label12"
                         << "Edit11"
                         << "Button22"
                         << "Button23";
    QTest::newRow("M35") << 15 << "M35"
                         << "Label16"
                         << "Edit15"
                         << "Button30"
                         << "Button31";
    QTest::newRow("E16") << 16 << "E16"
                         << "Label17"
                         << "Edit16"
                         << "Button32"
                         << "Button33";
    QTest::newRow("E20") << 20 << "E20"
                         << "Label21"
                         << "Edit20"
                         << "Button40"
                         << "Button41";
    QTest::newRow("E21") << 21 << "E21"
                         << "Label23"
                         << "Edit21"
                         << "Button42"
                         << "Button43";
    QTest::newRow("E39") << 39 << "E39"
                         << "Label41"
                         << "Edit39"
                         << "Button78"
                         << "Button79";
}

// Looks the row up by number, then checks its stored row, its caption and each object name derived
// from it.
void TestNvEditTable::rowsNameTheirControlsAndRegisters() {
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, edit);
    QFETCH(QString, read);
    QFETCH(QString, write);
    const RegisterRow& r = registerRow(row);
    QCOMPARE(r.row, row);
    QCOMPARE(r.caption, caption);
    QCOMPARE(r.labelName(), label);
    QCOMPARE(r.editName(), edit);
    QCOMPARE(r.readButtonName(), read);
    QCOMPARE(r.writeButtonName(), write);
}

// After checking that the table has kRowCount rows, every row must first write M(row+20). Row 2
// follows with E2 after a 50 ms pause. Rows 1 and 3 to 15 write only M, with a 100 ms pause. Rows
// 16 to 39 add a write of E(row), both steps with 100 ms pauses.
void TestNvEditTable::writeStepsOfEachKindOfRow() {
    QCOMPARE(registerRows().size(), kRowCount);
    for (const RegisterRow& r : registerRows()) {
        const quint8 m = static_cast<quint8>(r.row + 20);
        QVERIFY(!r.writes.isEmpty());
        QCOMPARE(r.writes[0].bank, Bank::M);
        QCOMPARE(r.writes[0].reg, m);
        if (r.row == 2) {
            QCOMPARE(r.writes.size(), 2);
            QCOMPARE(r.writes[0].pauseMs, 50);
            QCOMPARE(r.writes[1].bank, Bank::E);
            QCOMPARE(r.writes[1].reg, quint8(2));
            QCOMPARE(r.writes[1].pauseMs, 100);
        } else if (r.row <= 15) {
            QCOMPARE(r.writes.size(), 1);
            QCOMPARE(r.writes[0].pauseMs, 100);
        } else {
            QCOMPARE(r.writes.size(), 2);
            QCOMPARE(r.writes[0].pauseMs, 100);
            QCOMPARE(r.writes[1].bank, Bank::E);
            QCOMPARE(r.writes[1].reg, quint8(r.row));
            QCOMPARE(r.writes[1].pauseMs, 100);
        }
    }
}

// Each row reads register number row+20, whatever its caption shows.
void TestNvEditTable::everyRowReadsTheRegisterTwentyAbove() {
    for (const RegisterRow& r : registerRows())
        QCOMPARE(r.readRegister, quint8(r.row + 20));
}

// framePieces keeps the two command letters together as one piece and sends each remaining byte on
// its own, so a write gives five pieces and a read three.
void TestNvEditTable::framesLeaveInPieces() {
    const QList<QByteArray> pieces = framePieces(writeFrame(Bank::E, 13, {0, 13}));
    const QList<QByteArray> expected = {"WE", QByteArray(1, 13), QByteArray(1, 0),
                                        QByteArray(1, 13), QByteArray(1, 13)};
    QCOMPARE(pieces, expected);
    const QList<QByteArray> read = framePieces(readFrame(Bank::M, 36));
    QCOMPARE(read, (QList<QByteArray>{"RM", QByteArray(1, 36), QByteArray(1, 13)}));
}

// Rows stack in columns of ten, 32 pixels apart starting from top 56. Row 25 is the fifth row of
// its column, so its top is 56 + 4*32 = 184. Within a row the edit box sits 48 pixels right of the
// label, the read button 128 and the write button 200.
void TestNvEditTable::placesFollowTheColumns_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("labelLeft");
    QTest::addColumn<int>("editLeft");
    QTest::addColumn<int>("readLeft");
    QTest::addColumn<int>("writeLeft");
    QTest::addColumn<int>("top");
    QTest::newRow("1") << 1 << 16 << 64 << 144 << 216 << 56;
    QTest::newRow("10") << 10 << 16 << 64 << 144 << 216 << 344;
    QTest::newRow("11") << 11 << 320 << 368 << 448 << 520 << 56;
    QTest::newRow("25") << 25 << 600 << 648 << 728 << 800 << 184;
    QTest::newRow("39") << 39 << 880 << 928 << 1008 << 1080 << 312;
}

// Each control has a fixed size; only its position varies with the row.
void TestNvEditTable::placesFollowTheColumns() {
    QFETCH(int, row);
    QFETCH(int, labelLeft);
    QFETCH(int, editLeft);
    QFETCH(int, readLeft);
    QFETCH(int, writeLeft);
    QFETCH(int, top);
    const RowGeometry g = rowGeometry(row);
    QCOMPARE(g.label, QPoint(labelLeft, top));
    QCOMPARE(g.edit, QRect(editLeft, top, 73, 21));
    QCOMPARE(g.readButton, QRect(readLeft, top, 65, 25));
    QCOMPARE(g.writeButton, QRect(writeLeft, top, 73, 25));
}

// wholeNumber reads a signed 32-bit decimal, or hex after $, x, X, 0x or 0X, with an optional sign
// before it. Leading spaces are allowed, but a leading tab, trailing characters, a second sign or
// a space after the sign are not.
void TestNvEditTable::wholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("300") << "300" << true << 300;
    QTest::newRow("-1") << "-1" << true << -1;
    QTest::newRow("+7") << "+7" << true << 7;
    // 70000 is accepted because this reading has no 16-bit limit, unlike typedValue.
    QTest::newRow("70000") << "70000" << true << 70000;
    QTest::newRow("13") << "13" << true << 13;
    QTest::newRow("leading space") << " 7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("$1F") << "$1F" << true << 31;
    QTest::newRow("x1F") << "x1F" << true << 31;
    QTest::newRow("X1f") << "X1f" << true << 31;
    QTest::newRow("0x1F") << "0x1F" << true << 31;
    QTest::newRow("0X1F") << "0X1F" << true << 31;
    QTest::newRow("-$1F") << "-$1F" << true << -31;
    // Hex takes up to 32 bits and reads them as signed, so $FFFFFFFF is -1, while $100000000 has
    // too many bits and is refused.
    QTest::newRow("$FFFFFFFF") << "$FFFFFFFF" << true << -1;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("trailing space") << "7 " << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces") << "   " << false << 0;
    QTest::newRow("1.5") << "1.5" << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("12abc") << "12abc" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("second sign") << "+-5" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    QTest::newRow("$ only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    // Decimal text must fit in qint32 itself, so one past either end is refused.
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("hex too big") << "$100000000" << false << 0;
    QTest::newRow("bad hex digit") << "$1G" << false << 0;
    QTest::newRow("leading tab") << "\t7" << false << 0;
}

// A refused text must give no value; only an accepted one is compared.
void TestNvEditTable::wholeNumber() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<qint32> v = nvedit::wholeNumber(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

// A message ending in a letter gets a full stop. Messages ending in '.' or ')', and the empty
// message, are shown unchanged.
void TestNvEditTable::errorBoxTextEndsWithAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("word") << "'abc' is not a valid integer value"
                          << "'abc' is not a valid integer value.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("bracket") << "Unable to open com port (win error code: 2)"
                             << "Unable to open com port (win error code: 2)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestNvEditTable::errorBoxTextEndsWithAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

QTEST_GUILESS_MAIN(TestNvEditTable)
#include "tst_nvedit_table.moc"
