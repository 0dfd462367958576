/*
 * Couples a FakeSerialPort to a SimController so tests run in one process: each write is handed to
 * the controller, and any non-empty reply is fed back as port input, either at once or through the
 * event loop after a delay and in chunks. dropReplies swallows whole replies. Deferred deliveries
 * hold a QPointer, so a destroyed SimPort feeds nothing more.
 */
#include "simport.h"

#include <QPointer>
#include <QTimer>

namespace velor::sim {

SimPort::SimPort(FakeSerialPort* port, SimController* controller, QObject* parent)
    : QObject(parent), m_port(port), m_controller(controller) {
    m_port->onWrite = [this](const QByteArray& bytes) {
        const QByteArray reply = m_controller->receive(bytes);
        if (reply.isEmpty())
            return;
        if (dropReplies > 0) {
            --dropReplies;
            return;
        }
        deliver(reply);
    };
}

void SimPort::sendStray(const QByteArray& bytes) {
    m_port->feed(bytes);
}

void SimPort::deliver(const QByteArray& bytes) {
    if (delayMs < 0 && chunkSize <= 0) {
        m_port->feed(bytes);
        return;
    }
    QPointer<SimPort> self(this);
    // std::max turns a negative delay into 0, so chunking alone (delayMs < 0, chunkSize > 0) still
    // defers the first piece to a later event-loop turn.
    QTimer::singleShot(std::max(delayMs, 0), this, [self, bytes] {
        if (self)
            self->deliverChunks(bytes);
    });
}

void SimPort::deliverChunks(QByteArray bytes) {
    if (chunkSize <= 0 || bytes.size() <= chunkSize) {
        m_port->feed(bytes);
        return;
    }
    m_port->feed(bytes.left(chunkSize));
    bytes.remove(0, chunkSize);
    QPointer<SimPort> self(this);
    QTimer::singleShot(0, this, [self, bytes] {
        if (self)
            self->deliverChunks(bytes);
    });
}

} // namespace velor::sim
