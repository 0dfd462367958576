// Collects the controller's replies to the editor's reads from the bytes that
// arrive, chunk by chunk, and tells which row a complete reply belongs to.
#pragma once

#include "protocol.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velor::nvedit {

class ReplyAssembler {
public:
    // A read of `row` (1..39) asking for M register `reg` is about to go out:
    // it becomes the pending read and whatever was collected is dropped.
    void startRead(int row, quint8 reg);

    struct Shown {
        int row;
        QString text;
    };
    struct Outcome {
        // At least one reply ended with CR in this chunk.
        bool completed = false;
        // The value text of each complete reply that answers the pending read
        // (the characters after the bank letter and the register digits).
        QList<Shown> shown;
    };
    // Takes the bytes of one receive notification. Every line up to a CR is a
    // complete reply; a reply that does not answer the pending read (another
    // bank letter, other register digits, or a longer register's reply: see
    // replyMatches) is dropped. Bytes after the last CR wait for
    // the next chunk, but never more than a reply can hold: a longer line is
    // garbage, dropped as it comes up to and with its CR.
    Outcome take(const QByteArray& chunk);

    // The longest line kept while it waits for its CR.
    static constexpr qsizetype kMaxReply = kReplyByteLimit;

    int pendingRow() const { return m_row; }
    quint8 pendingRegister() const { return m_reg; }
    QByteArray buffer() const { return m_buffer; }

private:
    QByteArray m_buffer;
    bool m_overflow = false; // dropping a line that grew too long
    int m_row = 0;
    quint8 m_reg = 0;
};

} // namespace velor::nvedit
