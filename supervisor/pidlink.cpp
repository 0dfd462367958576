/*
 * Turns texts into address and register bytes, turns replies and failures into the operator's
 * messages, and has PidLink check its inputs before any frame goes out. Register frames expect a
 * port that is already open. The address frames open the port when needed and always close it
 * after. Any input that fails its check returns a status at once, with nothing sent and the port
 * left alone.
 */
#include "pidlink.h"

#include <cmath>

namespace velor::pid {

namespace {
std::optional<quint8> byteOf(double x) {
    // Half-even rounding: 254.5 becomes 254 and 255.5 becomes 256, which is then refused. NaN and
    // infinities are refused too.
    const double r = roundHalfEven(x);
    if (!std::isfinite(r) || r < 0 || r > 255)
        return std::nullopt;
    return static_cast<quint8>(r);
}
} // namespace

std::optional<quint8> byteFromText(const QString& text) {
    return stagedByte(text); // the same reading as the staged value bytes
}

std::optional<quint8> loopRegister(const QString& loopText, int offset) {
    // The offset is added before rounding, so loop text "3" with offset 10 gives register 13.
    return byteOf(leadingNumber(loopText) + offset);
}

QString wholeReply(const QByteArray& collected, Bank bank, quint8 reg) {
    // A reply that does not match the register becomes an empty text, never a failure status.
    return cutReply(collected, bankLetter(bank), reg, {.extent = ReplyCut::Extent::WholeReply})
        .value_or(QString());
}

QString addressReplyValue(const QByteArray& collected, quint8 reg) {
    // Only the leading letter is checked, so an answer without the register digits is still
    // accepted.
    return cutReply(collected, bankLetter(Bank::E), reg, {.check = ReplyCut::Check::Letter})
        .value_or(QString());
}

std::optional<quint8> addressFromText(const QString& text) {
    const auto x = typedValue(text);
    // The range check comes before the cast, so 300 can never wrap around to 44.
    if (!x || *x < 0 || *x > 255)
        return std::nullopt;
    return static_cast<quint8>(*x);
}

QString addressNotReadMessage(const QString& value, const QString& current) {
    const QString keep = QStringLiteral("continua o endereço %1").arg(current.trimmed());
    if (value.trimmed().isEmpty())
        return QStringLiteral("Endereço não lido: sem resposta válida do controlador; %1")
            .arg(keep);
    return QStringLiteral("Endereço não lido: \"%1\" não é um endereço de 0 a 255; %2")
        .arg(value.trimmed(), keep);
}

QString statusMessage(LinkStatus status, const QString& detail) {
    switch (status) {
    case LinkStatus::Ok:
        return {};
    case LinkStatus::PortClosed:
        return QStringLiteral("Porta fechada: clique em \"Conectar serial\"");
    case LinkStatus::OpenFailed:
        return QStringLiteral("A porta não abre: %1").arg(detail);
    case LinkStatus::BadAddress:
        return QStringLiteral("Endereço \"%1\" fora de 0..255: nada enviado").arg(detail);
    case LinkStatus::BadNewAddress:
        return QStringLiteral("Novo endereço \"%1\" inválido: digite um número de 0 a 255; nada "
                              "enviado")
            .arg(detail);
    case LinkStatus::BadRegister:
        return QStringLiteral("Malha \"%1\" dá registro fora de 0..255: nada enviado").arg(detail);
    }
    // Reached only by a status value outside the enumerators.
    return {};
}

PidLink::PidLink(SerialPort* port, LinkPlatform platform) : m_link(port, std::move(platform)) {}

LinkResult PidLink::writeAddressed(Bank bank, const QString& addressCaption,
                                   std::optional<quint8> reg) {
    // The address is checked before the register, so a text that fails both reports BadAddress.
    const auto address = byteFromText(addressCaption);
    if (!address)
        return {LinkStatus::BadAddress, {}};
    if (!reg)
        return {LinkStatus::BadRegister, {}};
    // The send's result is the only port check: a false return is reported as a closed port.
    if (!m_link.send(addressedWriteFrame(bank, *address, *reg, m_staged)))
        return {LinkStatus::PortClosed, {}};
    return {};
}

LinkResult PidLink::readAddressed(Bank bank, const QString& addressCaption,
                                  std::optional<quint8> reg) {
    const auto address = byteFromText(addressCaption);
    if (!address)
        return {LinkStatus::BadAddress, {}};
    if (!reg)
        return {LinkStatus::BadRegister, {}};
    SerialPort* p = port();
    // Checked here because transact would otherwise wait on a port that cannot answer.
    if (!p || !p->isOpen())
        return {LinkStatus::PortClosed, {}};
    const QByteArray collected = m_link.transact(addressedReadFrame(bank, *address, *reg));
    // Ok even when nothing came back: callers see the empty text and count it as unanswered.
    return {LinkStatus::Ok, wholeReply(collected, bank, *reg)};
}

LinkResult PidLink::openForAddressFrame() {
    SerialPort* p = port();
    // The checks run in this order: no port, then a link already shut down, then a failed open.
    if (!p)
        return {LinkStatus::OpenFailed, QStringLiteral("sem porta")};
    if (m_link.isShutDown()) // the window has closed: the port stays shut
        return {LinkStatus::PortClosed, {}};
    if (!p->isOpen() && !p->open())
        return {LinkStatus::OpenFailed, p->errorString()};
    return {};
}

LinkResult PidLink::readAddress(quint8 reg) {
    if (LinkResult r = openForAddressFrame(); !r.ok())
        return r;
    const QByteArray collected = m_link.transact(addressReadFrame(reg), kAddressPassLimit);
    // Closed even if the port was open before the call, so a poll in progress finds it closed on
    // its next tick.
    port()->close();
    return {LinkStatus::Ok, addressReplyValue(collected, reg)};
}

LinkResult PidLink::writeAddress(const QString& newAddressText) {
    // The text is checked before the port is touched, so a bad address leaves an open or closed
    // port as it was.
    const auto n = addressFromText(newAddressText);
    if (!n)
        return {LinkStatus::BadNewAddress, {}};
    if (LinkResult r = openForAddressFrame(); !r.ok())
        return r;
    const bool sent = m_link.send(addressWriteFrame(*n));
    port()->close();
    return sent ? LinkResult{} : LinkResult{LinkStatus::PortClosed, {}};
}

} // namespace velor::pid
