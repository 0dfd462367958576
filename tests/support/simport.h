// The simulated controller behind an in-memory port, for tests in one
// process: every frame written to the port reaches the controller, and its
// replies come back as waiting input.
#pragma once

#include "fakeserialport.h"
#include "simcontroller.h"

#include <QObject>

namespace velor::sim {

class SimPort : public QObject {
    Q_OBJECT
public:
    explicit SimPort(FakeSerialPort* port, SimController* controller, QObject* parent = nullptr);

    // How replies come back.
    // delayMs < 0: at once, inside the write (waiting when the read starts).
    // delayMs >= 0: from the event loop after delayMs.
    int delayMs = -1;
    // Replies cut into pieces of this many bytes, each its own arrival on a
    // later turn of the event loop (0: whole).
    int chunkSize = 0;
    // The next n replies are not sent.
    int dropReplies = 0;

    // Bytes the controller sends unasked.
    void sendStray(const QByteArray& bytes);

private:
    void deliver(const QByteArray& bytes);
    void deliverChunks(QByteArray bytes);

    FakeSerialPort* m_port;
    SimController* m_controller;
};

} // namespace velor::sim
