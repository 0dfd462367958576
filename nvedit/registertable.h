// The editor's 39 register rows: captions, control names, frames and places.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include "protocol.h"

namespace velor::nvedit {

constexpr int kRowCount = 39;

// One frame of a row's write and the pause that follows it.
struct WriteStep {
    Bank bank;
    quint8 reg;
    int pauseMs;
};

struct RegisterRow {
    int row;         // 1..39
    QString caption; // "M21" .. "M35", "E16" .. "E39"
    int labelNumber; // caption label `LabelN`
    quint8 readRegister;
    QList<WriteStep> writes;

    QString labelName() const { return QStringLiteral("Label%1").arg(labelNumber); }
    QString editName() const { return QStringLiteral("Edit%1").arg(row); }
    QString readButtonName() const { return QStringLiteral("Button%1").arg(2 * row); }
    QString writeButtonName() const { return QStringLiteral("Button%1").arg(2 * row + 1); }
};

// Row k (1..39); rows outside that range are not asked for.
const RegisterRow& registerRow(int k);
const QList<RegisterRow>& registerRows();

// The pieces of a frame as they go out one blocking write each: the two
// letters, then every further byte on its own.
QList<QByteArray> framePieces(const QByteArray& frame);

// Places of a row's controls in the client area, in pixels.
struct RowGeometry {
    QPoint label;
    QRect edit;
    QRect readButton;
    QRect writeButton;
};
RowGeometry rowGeometry(int k);

} // namespace velor::nvedit
