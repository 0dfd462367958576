/*
 * Builds the fixed table of 39 register rows once, on first use; registerRow reads it by a 1-based
 * row number. Every row reads M register k + 20 and writes through one or more bank/register
 * steps, each followed by a pause. framePieces splits an outgoing frame into its two leading
 * bytes, then one piece per further byte, and rowGeometry places a row's controls in four columns
 * of ten.
 */
#include "registertable.h"

namespace velor::nvedit {

namespace {
QList<RegisterRow> buildRows() {
    QList<RegisterRow> rows;
    for (int k = 1; k <= kRowCount; ++k) {
        RegisterRow r;
        r.row = k;
        // Row 1 reads register 21 and row 39 reads register 59.
        r.readRegister = static_cast<quint8>(k + 20);
        // Label11 was never placed and Label22 is the web address, so the
        // caption labels skip those numbers.
        r.labelNumber = k <= 10 ? k : (k <= 20 ? k + 1 : k + 2);
        if (k <= 15) {
            r.caption = QStringLiteral("M%1").arg(k + 20);
            if (k == 2) {
                // Row 2 writes M22 with a 50 ms pause, then E2 with 100 ms; every other M row
                // writes only its own read register.
                r.writes = {{Bank::M, 22, 50}, {Bank::E, 2, 100}};
            } else {
                r.writes = {{Bank::M, r.readRegister, 100}};
            }
        } else {
            r.caption = QStringLiteral("E%1").arg(k);
            // Rows 16..39 write M k+20, then E k; for example, row 16 writes M36, then E16, under
            // the caption "E16".
            r.writes = {{Bank::M, r.readRegister, 100}, {Bank::E, static_cast<quint8>(k), 100}};
        }
        rows.append(r);
    }
    return rows;
}
} // namespace

const QList<RegisterRow>& registerRows() {
    // A function-local static, so the table is built on the first call and shared by every later
    // call.
    static const QList<RegisterRow> rows = buildRows();
    return rows;
}

const RegisterRow& registerRow(int k) {
    return registerRows().at(k - 1);
}

QList<QByteArray> framePieces(const QByteArray& frame) {
    QList<QByteArray> pieces;
    // A frame of two bytes or fewer goes out as one piece, so an empty frame still yields one
    // empty piece.
    if (frame.size() <= 2) {
        pieces.append(frame);
        return pieces;
    }
    pieces.append(frame.left(2));
    for (qsizetype i = 2; i < frame.size(); ++i)
        pieces.append(frame.mid(i, 1));
    return pieces;
}

RowGeometry rowGeometry(int k) {
    struct Column {
        int label, edit, read, write;
    };
    static constexpr Column columns[4] = {
        {16, 64, 144, 216}, {320, 368, 448, 520}, {600, 648, 728, 800}, {880, 928, 1008, 1080}};
    // For example, row 11 gives column 1 at top 56, and row 23 gives column 2 at top 56 + 32·2 =
    // 120; k must be 1..40 to index the four columns.
    const int column = (k - 1) / 10;
    const int top = 56 + 32 * ((k - 1) % 10);
    const Column& c = columns[column];
    return {QPoint(c.label, top), QRect(c.edit, top, 73, 21), QRect(c.read, top, 65, 25),
            QRect(c.write, top, 73, 25)};
}

} // namespace velor::nvedit
