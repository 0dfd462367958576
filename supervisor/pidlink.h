// The supervisor's link to one addressed controller: the address byte that
// follows the letters of every register frame, the address read "RA" and the
// address write "WA". Frame building and reply handling are pure functions;
// PidLink puts them on a port through the controller link's reply wait.
#pragma once

#include "controllerlink.h"
#include "protocol.h"

#include <QString>
#include <optional>

namespace velor::pid {

// --- Pure parts -----------------------------------------------------------------

// A byte typed or shown as text (the address caption, the new address box):
// its leading number rounded (halves to the even neighbour). A text without a
// number is 0; nothing when the number lies outside 0..255.
std::optional<quint8> byteFromText(const QString& text);

// The register of loop N plus an offset: the leading number of the loop text
// plus the offset, rounded; nothing outside 0..255.
std::optional<quint8> loopRegister(const QString& loopText, int offset);

// A register read's result: the whole collected reply (bytes as characters)
// when it answers the register asked for (replyMatches: the expected bank
// letter, all the register's digits, not a longer register's reply), else
// empty. The link's reply wait never collects more than a reply can hold.
QString wholeReply(const QByteArray& collected, Bank bank, quint8 reg);

// The address read's result: up to five characters from position 3 (4 for a
// register from 10 on) of a reply that starts with "E", or empty. What stands
// between the letter and the value is not checked: the controller's answer
// need not carry the register digits.
QString addressReplyValue(const QByteArray& collected, quint8 reg);

// The address a text names (an address read's value, or the new address
// typed for the address write): its leading number rounded (halves to the
// even neighbour), when there is one and it lies in 0..255 ("12abc" is 12,
// "2.5" is 2). Nothing otherwise ("", "abc", "x12", "256"): the address in
// use then stays, and no new address is sent.
std::optional<quint8> addressFromText(const QString& text);

// The operator's message when an address read brought no address (value is
// what it brought, current the address that stays in use).
QString addressNotReadMessage(const QString& value, const QString& current);

// --- Link -----------------------------------------------------------------------

enum class LinkStatus {
    Ok,
    PortClosed,    // a register frame met a closed port: nothing sent
    OpenFailed,    // the address frames could not open the port
    BadAddress,    // the address caption is not a byte: nothing sent
    BadNewAddress, // the new address has no number or is not a byte: nothing sent
    BadRegister,   // the register is not a byte: nothing sent
};

struct LinkResult {
    LinkStatus status = LinkStatus::Ok;
    QString text; // reads: the result text (empty on any failure); OpenFailed: the reason
    bool ok() const { return status == LinkStatus::Ok; }
};

// The operator's message for a failed operation ("" for Ok). detail is the
// offending text or the port's reason.
QString statusMessage(LinkStatus status, const QString& detail = {});

class PidLink {
public:
    explicit PidLink(SerialPort* port, LinkPlatform platform = LinkPlatform::system());

    ControllerLink& link() { return m_link; }
    SerialPort* port() const { return m_link.port(); }

    // The staged value bytes the write senders use.
    void stage(ValueBytes v) { m_staged = v; }
    ValueBytes staged() const { return m_staged; }

    // "WM"/"WE", address, register, high, low, CR with the staged bytes. The
    // port must be open; it is left as found. No wait, no read.
    LinkResult writeAddressed(Bank bank, const QString& addressCaption, std::optional<quint8> reg);
    // "RM"/"RE", address, register, CR, then the reply wait (300000 passes):
    // the whole reply or empty.
    LinkResult readAddressed(Bank bank, const QString& addressCaption, std::optional<quint8> reg);

    // "RA", register, CR with the port opened first when closed, the reply
    // wait (30000 passes), and the port closed after, whatever its state
    // before.
    LinkResult readAddress(quint8 reg);
    // "WA", new address, CR, with the port opened when closed and closed
    // right after. A new address text without a number, or whose number is
    // not a byte, sends nothing and leaves the port as it was.
    LinkResult writeAddress(const QString& newAddressText);

private:
    // Opens the port when closed; on failure the result's text is the reason.
    // A link that is shut down opens nothing (PortClosed).
    LinkResult openForAddressFrame();

    ControllerLink m_link;
    ValueBytes m_staged;
};

} // namespace velor::pid
