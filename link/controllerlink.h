// The controller link: sends frames, waits for read replies and delays,
// keeping the window responsive in between.
#pragma once

#include "protocol.h"
#include "serialport.h"

#include <QPointer>
#include <functional>

namespace velor {

// What the link needs of the platform: let pending window events run, a
// millisecond clock and a sleep. Tests inject their own.
struct LinkPlatform {
    std::function<void()> yield;
    std::function<qint64()> clockMs;
    std::function<void(int)> sleepMs;

    // Window events, a monotonic clock and a real sleep.
    static LinkPlatform system();
};

constexpr long kReplyPassLimit = 300000;
constexpr long kAddressPassLimit = 30000;

class ControllerLink {
public:
    explicit ControllerLink(SerialPort* port, LinkPlatform platform = LinkPlatform::system());

    SerialPort* port() const { return m_port; }
    void setPort(SerialPort* port) { m_port = port; }
    const LinkPlatform& platform() const { return m_platform; }

    // Scales every pass limit (tests lower it to keep silent reads short).
    void setPassLimitScale(double scale) { m_passScale = scale; }

    // Sends one frame in one write. False, and nothing sent, when the port is
    // closed.
    bool send(const QByteArray& frame);

    // Sends a read frame and collects the reply: runs the event yield, then
    // takes all waiting input, pass after pass, until the collected text
    // holds a CR or the pass limit is passed. Input waiting before the frame
    // goes out is dropped first, so a late answer to an earlier read is never
    // taken as this one's. A read started while another is still collecting
    // first completes the other's collection, so reads never interleave on
    // the wire. Returns the raw collected bytes, at most kReplyByteLimit of
    // them (what came after is dropped). Empty on a closed port, and when
    // more than kReplyByteLimit bytes came without a CR among them: that read
    // fails at once and the input waiting then is dropped.
    QByteArray transact(const QByteArray& frame, long passLimit = kReplyPassLimit);

    // "WM" frame with the given bytes, then a 50 ms wait(); "WE" frame, no
    // wait.
    bool writeM(quint8 reg, ValueBytes value);
    bool writeE(quint8 reg, ValueBytes value);
    // "RM"/"RE" read: the value text, or "" when nothing, another letter or
    // another register answered.
    QString readM(quint8 reg);
    QString readE(quint8 reg);
    QString read(Bank bank, quint8 reg);
    // The padded forms of "WE" and "RE" (station byte 1, filled to eight
    // bytes, no CR): the same reply wait and parse as the plain read.
    bool writeEPadded(quint8 reg, ValueBytes value);
    QString readEPadded(quint8 reg);

    // Delays ms milliseconds in slices of ms/10 (at most 100) with the event
    // yield between slices.
    void wait(qint32 ms);

    // Ends the link for good, as its window closes (also from inside one of
    // its yields): a collection under way stops at once with nothing, a wait
    // under way returns at once, and every later send, read and wait returns
    // at once without touching the port.
    void shutDown() { m_shutDown = true; }
    bool isShutDown() const { return m_shutDown; }

    // The port is about to be closed and opened again, maybe on another
    // device (from inside one of the link's yields): a collection under way
    // ends at once with nothing, so no byte of the new line is taken as the
    // reply to a frame sent on the old one. Later reads are not affected.
    void abandonRead();

    // Passes made by the last completed collection.
    long lastPasses() const { return m_lastPasses; }
    // True when the last completed collection failed on the byte limit.
    bool lastOverflowed() const { return m_lastOverflowed; }
    bool collecting() const { return m_active != nullptr; }

private:
    struct Collection {
        QByteArray buffer;
        long passes = 0;
        long limit = 0;
        bool done = false;
        bool overflowed = false;
    };
    void collect(Collection& c);
    void take(Collection& c, const QByteArray& arrived);

    QPointer<SerialPort> m_port;
    LinkPlatform m_platform;
    double m_passScale = 1.0;
    Collection* m_active = nullptr;
    long m_lastPasses = 0;
    bool m_lastOverflowed = false;
    bool m_shutDown = false;
};

} // namespace velor
