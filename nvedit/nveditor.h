// What the editor's buttons do: the row reads and writes, reply assembly on
// the port's receive notification, the timed read-all and the write-all.
// No widgets here; the window shows what it reports.
#pragma once

#include "replyassembler.h"
#include "serialport.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace velor::nvedit {

class NvEditor : public QObject {
    Q_OBJECT
public:
    // The editor drives `port` (not owned) and starts with it closed.
    explicit NvEditor(SerialPort* port, QObject* parent = nullptr);

    // Blocking pause between frames and after each reply (milliseconds);
    // holds the thread without running events. Replaceable in tests.
    std::function<void(int)> pause;
    // Reads the value box of row k (1..39).
    std::function<QString(int)> valueText;

    SerialPort* port() const { return m_port; }

    // Read of row k: opens the port if closed, drops what waits there, makes
    // row k the pending read and sends "RM", register, CR piece by piece.
    bool readRow(int k);
    // Write of row k: checks the value box first (nothing is sent when it is
    // not a whole number), opens the port if closed, sends each frame piece
    // by piece with its pause, then closes the port.
    bool writeRow(int k);
    // Rows 1 to 15 in order, 100 ms after each; stops at the first failure.
    bool writeAll();

    // "LER TUDO": counter back to 0, timer on (kept running when it is).
    void startReadAll();
    // One tick of the read-all timer.
    void readAllTick();
    QTimer* readAllTimer() { return &m_timer; }
    int readAllCounter() const { return m_readAllTick; }

    // Takes what waits at the port (the receive notification).
    void receive();

    // The window closes: the read-all stops, the port is closed, and no
    // later read or write opens it again.
    void shutDown();

    // New port name and line settings from the setup dialog. Line settings
    // apply at once to an open port; a new name closes the port and, when it
    // was open, opens the new one.
    bool applySetup(const QString& portName, const LineSettings& settings);

    const ReplyAssembler& replies() const { return m_replies; }

    static constexpr int kReplyPauseMs = 500;
    static constexpr int kWriteAllPauseMs = 100;
    static constexpr int kWriteAllRows = 15;
    static constexpr int kReadAllIntervalMs = 200;

signals:
    // A complete reply to the pending read of `row`.
    void valueArrived(int row, const QString& text);
    // A failure for the user, already worded.
    void error(const QString& message);

private:
    // Each gives the failure for the user, or an empty text.
    QString tryRead(int k);
    QString tryWrite(int k);
    // Shows a failure, if any; true when there was none.
    bool report(const QString& failure);
    void receiveLater();
    bool ensureOpen();
    bool sendPieces(const QByteArray& frame);
    QString openFailure() const;
    QString writeFailure() const;

    SerialPort* m_port;
    ReplyAssembler m_replies;
    QTimer m_timer;
    int m_readAllTick = 0;
    // Inside a read or write: a receive notification raised meanwhile waits
    // until it is done.
    int m_busy = 0;
    bool m_receiveWaiting = false;
    bool m_shutDown = false;
};

// The error box text in the usual form: "." added unless the message ends
// with "." or a character that sorts before it.
QString errorBoxText(const QString& message);

} // namespace velor::nvedit
