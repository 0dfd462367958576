/*
 * Collects reply bytes for the read that startRead last announced: startRead records the pending
 * row and M register and empties the buffer. take cuts each chunk at its CRs, buffers each line
 * and, once a line is complete, cuts its value against the pending register.
 */
#include "replyassembler.h"

#include "protocol.h"
#include "registertable.h"

namespace velor::nvedit {

void ReplyAssembler::startRead(int row, quint8 reg) {
    m_row = row;
    m_reg = reg;
    m_buffer.clear();
    m_overflow = false;
}

ReplyAssembler::Outcome ReplyAssembler::take(const QByteArray& chunk) {
    Outcome out;
    qsizetype from = 0;
    while (from < chunk.size()) {
        const qsizetype cr = chunk.indexOf(CR, from);
        // end includes the CR, so each buffered reply keeps its terminator for cutReply.
        const qsizetype end = cr < 0 ? chunk.size() : cr + 1;
        if (!m_overflow)
            m_buffer.append(chunk.constData() + from, end - from);
        from = end;
        // Past kMaxReply the line is thrown away and the rest of it is skipped up to its CR, which
        // still counts as a completed reply.
        if (m_buffer.size() > kMaxReply) {
            m_buffer.clear();
            m_overflow = true;
        }
        if (cr < 0)
            break;
        out.completed = true;
        const QByteArray reply = m_buffer; // with its CR
        m_buffer.clear();
        if (m_overflow) {
            m_overflow = false;
            continue;
        }
        // Before any startRead, m_row is 0, so replies are counted as completed but shown in no
        // row.
        if (m_row < 1 || m_row > kRowCount)
            continue;
        // The value runs up to the reply's CR.
        const auto value = cutReply(reply, bankLetter(Bank::M), m_reg,
                                    {.extent = ReplyCut::Extent::BeforeLastCharacter});
        if (value)
            out.shown.append({m_row, *value});
    }
    return out;
}

} // namespace velor::nvedit
