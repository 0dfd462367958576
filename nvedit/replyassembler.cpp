#include "replyassembler.h"

#include "protocol.h"
#include "registertable.h"

namespace velor::nvedit {

void ReplyAssembler::startRead(int row, quint8 reg) {
    m_row = row;
    m_reg = reg;
    m_buffer.clear();
}

ReplyAssembler::Outcome ReplyAssembler::take(const QByteArray& chunk) {
    Outcome out;
    m_buffer.append(chunk);
    qsizetype cr;
    while ((cr = m_buffer.indexOf(CR)) >= 0) {
        const QByteArray reply = m_buffer.left(cr + 1); // with its CR
        m_buffer.remove(0, cr + 1);
        out.completed = true;
        if (m_row < 1 || m_row > kRowCount || !replyMatches(reply, 'M', m_reg))
            continue;
        const int p = replyValuePosition(m_reg);
        out.shown.append({m_row, QString::fromLatin1(reply.mid(p - 1, reply.size() - p))});
    }
    return out;
}

} // namespace velor::nvedit
