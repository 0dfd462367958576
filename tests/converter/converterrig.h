#pragma once

// The converter window's radio address table as its users know it, and
// helpers over the padded frames the window sends.

#include "protocol.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace velor::conv::test {

struct Cell {
    const char* button;
    const char* text;
    const char* label;
    int reg; // the E register, which is also the write code
};

// Rows 1 to 10, "End. 1" to "End. 4" each, then the Modbus switch.
inline const Cell kCells[41] = {
    {"Command5", "Text5", "Label5", 1},     {"Command6", "Text6", "Label6", 41},
    {"Command7", "Text7", "Label7", 61},    {"Command8", "Text8", "Label8", 81},
    {"Command2", "Text2", "Label2", 2},     {"Command3", "Text3", "Label3", 42},
    {"Command4", "Text4", "Label4", 62},    {"Command13", "Text12", "Label12", 82},
    {"Command36", "Text32", "Label55", 3},  {"Command35", "Text31", "Label54", 43},
    {"Command34", "Text30", "Label53", 63}, {"Command33", "Text29", "Label52", 83},
    {"Command40", "Text36", "Label60", 4},  {"Command39", "Text35", "Label59", 44},
    {"Command38", "Text34", "Label58", 64}, {"Command37", "Text33", "Label57", 84},
    {"Command44", "Text40", "Label65", 5},  {"Command43", "Text39", "Label64", 45},
    {"Command42", "Text38", "Label63", 65}, {"Command41", "Text37", "Label62", 85},
    {"Command48", "Text44", "Label70", 6},  {"Command47", "Text43", "Label69", 46},
    {"Command46", "Text42", "Label68", 66}, {"Command45", "Text41", "Label67", 86},
    {"Command52", "Text48", "Label75", 7},  {"Command51", "Text47", "Label74", 47},
    {"Command50", "Text46", "Label73", 67}, {"Command49", "Text45", "Label72", 87},
    {"Command56", "Text52", "Label80", 8},  {"Command55", "Text51", "Label79", 48},
    {"Command54", "Text50", "Label78", 68}, {"Command53", "Text49", "Label77", 88},
    {"Command60", "Text56", "Label85", 9},  {"Command59", "Text55", "Label84", 49},
    {"Command58", "Text54", "Label83", 69}, {"Command57", "Text53", "Label82", 89},
    {"Command64", "Text60", "Label90", 10}, {"Command63", "Text59", "Label89", 50},
    {"Command62", "Text58", "Label88", 70}, {"Command61", "Text57", "Label87", 90},
    {"Command1", "Text1", "Label1", 28},
};

// The registers of one refresh, in order: the Modbus flag, then row by row.
inline QList<int> refreshRegisters() {
    QList<int> out{28};
    for (int n = 1; n <= 10; ++n)
        out << n << 40 + n << 60 + n << 80 + n;
    return out;
}

inline QList<QByteArray> paddedReads(const QList<int>& regs) {
    QList<QByteArray> out;
    for (int r : regs)
        out.append(paddedReadFrame(quint8(r)));
    return out;
}

// What a restarted cycle sends up to its tick 7: a refresh, the write, a
// refresh.
inline QList<QByteArray> writeBetweenRefreshes(const QByteArray& write) {
    QList<QByteArray> out = paddedReads(refreshRegisters());
    out.append(write);
    out.append(paddedReads(refreshRegisters()));
    return out;
}

// The padded writes among the frames.
inline QList<QByteArray> paddedWrites(const QList<QByteArray>& frames) {
    QList<QByteArray> out;
    for (const QByteArray& f : frames) {
        if (f.size() > 1 && f.at(1) == 'W')
            out.append(f);
    }
    return out;
}

// True when every frame is eight bytes long and padded: station byte 1,
// "WE" or "RE", never a CR-closed frame or an M-bank frame.
inline bool allPadded(const QList<QByteArray>& frames) {
    for (const QByteArray& f : frames) {
        if (f.size() != 8 || f.at(0) != 1 || (f.at(1) != 'W' && f.at(1) != 'R') || f.at(2) != 'E' ||
            quint8(f.at(6)) != 0xFF || quint8(f.at(7)) != 0xFF)
            return false;
    }
    return true;
}

inline QByteArray hexFrame(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace velor::conv::test
