// The simulated controller on a pseudo-terminal. It links the terminal as
// comN in a folder, so any tool opens it as COMn through VELOR_COM_DIR.
#include "protocol.h"
#include "scenarios.h"
#include "simcontroller.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

using velor::sim::SimController;

namespace {

// The comN link this simulator made and the terminal it points to; kept in
// plain buffers so the signal handler can use them.
char g_linkPath[4096];
// Both buffers are filled only after symlink() succeeds; an empty g_linkPath means there is no
// link to remove.
char g_ptyPath[4096];

// Removes the comN link only when it is still the one this simulator made: a
// link the user has put in its place since stays.
void removeOwnLink() {
    if (!g_linkPath[0])
        return;
    char target[sizeof g_ptyPath];
    // readlink() does not add a terminator, so one byte is kept free for it.
    const ssize_t n = ::readlink(g_linkPath, target, sizeof target - 1);
    // A link that is gone, or a path that is no longer a symlink, is left alone.
    if (n < 0)
        return;
    target[n] = '\0';
    // The comparison includes the terminator, so a target that is only a prefix of the recorded
    // path, or longer than it, does not match.
    for (ssize_t i = 0; i <= n; ++i) {
        if (target[i] != g_ptyPath[i])
            return;
    }
    ::unlink(g_linkPath);
    // Cleared so a later call, from the exit path or a signal, does nothing.
    g_linkPath[0] = '\0';
}

// Uses only readlink, unlink and _exit, never the Qt shutdown path, since it can interrupt the
// event loop at any point.
void onSignal(int) {
    removeOwnLink();
    ::_exit(0);
}

// Backslash followed by r gives CR, by n gives LF, and by any other character that character
// itself; a trailing lone backslash is kept. Example: "E8\r" typed as text becomes "E8" then byte
// 13.
QByteArray unescape(const QString& text) {
    QByteArray out;
    const QByteArray in = text.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 1 < in.size()) {
            const char c = in[++i];
            out.append(c == 'r' ? '\r' : c == 'n' ? '\n' : c);
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

// Sends bytes out of the master side, at the line rate when pacing.
class Line : public QObject {
public:
    // Bytes wait in m_queue with a due time in nanoseconds on m_clock; pump() writes those that
    // are due and schedules the rest.
    Line(int fd, bool pace) : m_fd(fd), m_pace(pace) {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { pump(); });
    }
    // 10^10 / 19200 = 520833 ns per byte after integer division.
    static constexpr qint64 kByteNs = 1'000'000'000LL * 10 / 19200; // 10 bits a byte

    // Bytes received now: when pacing, they finish arriving one byte time each.
    qint64 received(qint64 count) {
        const qint64 now = m_clock.nsecsElapsed();
        if (!m_pace)
            return now;
        // Example: 4 bytes reaching an idle line at time 0 finish at 2083332 ns; a read arriving
        // before that lines up behind the earlier bytes.
        m_rxFree = std::max(m_rxFree, now) + count * kByteNs;
        return m_rxFree;
    }
    void send(const QByteArray& bytes, qint64 readyNs) {
        for (char b : bytes) {
            qint64 due = readyNs;
            if (m_pace) {
                // Each byte leaves one byte time after the later of the previous byte and readyNs,
                // so a reply never starts before its request has fully arrived.
                m_txFree = std::max(m_txFree, readyNs) + kByteNs;
                due = m_txFree;
            }
            m_queue.push_back({due, b});
        }
        // Called at once so that bytes already due go out without waiting for the timer.
        pump();
    }

private:
    // Timers tick in whole milliseconds; the last stretch before a byte is
    // due is slept precisely, so each byte leaves on time and the line rate
    // is the wire's, not the timer's.
    static constexpr qint64 kPreciseNs = 2'000'000;

    void pump() {
        while (!m_queue.empty()) {
            const qint64 now = m_clock.nsecsElapsed();
            QByteArray out;
            // Every byte already due is gathered into a single write.
            while (!m_queue.empty() && m_queue.front().due <= now) {
                out.append(m_queue.front().byte);
                m_queue.pop_front();
            }
            if (!out.isEmpty()) {
                // A full terminal buffer (nobody reading) drops the bytes,
                // like a line with nobody listening.
                [[maybe_unused]] const ssize_t n =
                    ::write(m_fd, out.constData(), size_t(out.size()));
            }
            if (m_queue.empty())
                return;
            const qint64 waitNs = m_queue.front().due - m_clock.nsecsElapsed();
            if (!m_pace) {
                // Without pacing, the wait is rounded up to whole milliseconds so the timer never
                // fires before the byte is due; an overdue byte gets 0.
                m_timer.start(int(std::max<qint64>(0, (waitNs + 999'999) / 1'000'000)));
                return;
            }
            if (waitNs > kPreciseNs) {
                // Example: a 5.2 ms wait starts a 4 ms timer, leaving about 1.2 ms to be slept
                // precisely on the next pump.
                m_timer.start(int((waitNs - kPreciseNs / 2) / 1'000'000));
                return;
            }
            if (waitNs > 0) {
                // This sleep blocks the event loop for at most kPreciseNs, then the outer loop
                // sends the byte.
                const timespec ts{0, long(waitNs)};
                ::nanosleep(&ts, nullptr);
            }
        }
    }
    struct Pending {
        qint64 due;
        char byte;
    };
    int m_fd;
    bool m_pace;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::deque<Pending> m_queue;
    qint64 m_rxFree = 0;
    qint64 m_txFree = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velorsim"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated controller on a pseudo-terminal."));
    cli.addHelpOption();
    const QCommandLineOption dirOpt(
        QStringLiteral("dir"), QStringLiteral("Folder for the comN link (default $VELOR_COM_DIR)."),
        QStringLiteral("dir"));
    const QCommandLineOption comOpt(QStringLiteral("com"),
                                    QStringLiteral("COM number (default 1)."), QStringLiteral("n"),
                                    QStringLiteral("1"));
    const QCommandLineOption addrOpt(QStringLiteral("addressed"),
                                     QStringLiteral("Answer addressed frames as this address."),
                                     QStringLiteral("address"));
    const QCommandLineOption paceOpt(
        QStringLiteral("pace"), QStringLiteral("Receive and send at 19200 baud, 10 bits a byte."));
    const QCommandLineOption delayOpt(QStringLiteral("delay"), QStringLiteral("Delay each reply."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption dropOpt(QStringLiteral("drop-every"),
                                     QStringLiteral("Leave every k-th reply unsent."),
                                     QStringLiteral("k"), QStringLiteral("0"));
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Answer nothing."));
    const QCommandLineOption strayOpt(QStringLiteral("stray"),
                                      QStringLiteral("Bytes sent unasked (\\r for CR)."),
                                      QStringLiteral("text"));
    const QCommandLineOption strayEveryOpt(QStringLiteral("stray-every"),
                                           QStringLiteral("Period of the stray bytes."),
                                           QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption chunkOpt(
        QStringLiteral("chunk"), QStringLiteral("Send replies in pieces of n bytes, 2 ms apart."),
        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption scenarioOpt(
        QStringLiteral("scenario"),
        QStringLiteral("Live behaviour: %1.")
            .arg(velor::sim::scenarioNames().join(QStringLiteral(", "))),
        QStringLiteral("name"), QStringLiteral("demo"));
    const QCommandLineOption zeroFillOpt(
        QStringLiteral("zero-fill"),
        QStringLiteral("Send values as five digits with leading zeros, as the radio converter "
                       "does (E800872)."));
    const QCommandLineOption logOpt(
        QStringLiteral("log"), QStringLiteral("Write every frame received, in hex, one a line."),
        QStringLiteral("file"));
    const QCommandLineOption setOpt(
        QStringLiteral("set"),
        QStringLiteral("Start value of a register, e.g. E29=5 (repeatable)."),
        QStringLiteral("reg=value"));
    cli.addOptions({dirOpt, comOpt, addrOpt, paceOpt, delayOpt, dropOpt, silentOpt, strayOpt,
                    strayEveryOpt, chunkOpt, scenarioOpt, zeroFillOpt, logOpt, setOpt});
    cli.process(app);

    // --dir wins over VELOR_COM_DIR; usage errors exit with 2, system failures with 1.
    QString dir = cli.value(dirOpt);
    if (dir.isEmpty())
        dir = qEnvironmentVariable("VELOR_COM_DIR");
    if (dir.isEmpty()) {
        std::fprintf(stderr, "velorsim: give --dir or set VELOR_COM_DIR\n");
        return 2;
    }
    bool ok = false;
    const int com = cli.value(comOpt).toInt(&ok);
    if (!ok || com < 1 || com > 255) {
        std::fprintf(stderr, "velorsim: --com takes a number from 1 to 255\n");
        return 2;
    }

    SimController controller;
    // Without --addressed the controller stays in Plain mode with its default address.
    if (cli.isSet(addrOpt)) {
        const int a = cli.value(addrOpt).toInt(&ok);
        if (!ok || a < 0 || a > 255) {
            std::fprintf(stderr, "velorsim: --addressed takes 0..255\n");
            return 2;
        }
        controller.setMode(SimController::Mode::Addressed);
        controller.setAddress(quint8(a));
    }
    controller.setZeroFilled(cli.isSet(zeroFillOpt));
    // The scenario runs before --set, so a --set start value replaces the scenario's own, though a
    // scenario behaviour can still move it later.
    if (!velor::sim::applyScenario(controller, cli.value(scenarioOpt))) {
        std::fprintf(stderr, "velorsim: unknown scenario\n");
        return 2;
    }
    for (const QString& s : cli.values(setOpt)) {
        // Example: "e29=5" gives reg "E29", r = 29 and v = 5; a missing "=" leaves kv.value(1)
        // empty, so okV fails. The value itself is cut to 16 bits, so -50 is stored as 0xFFCE.
        const QStringList kv = s.split(QLatin1Char('='));
        const QString reg = kv.value(0).trimmed().toUpper();
        bool okR = false, okV = false;
        const int r = reg.mid(1).toInt(&okR);
        const int v = kv.value(1).toInt(&okV);
        if (kv.size() != 2 ||
            (!reg.startsWith(QLatin1Char('M')) && !reg.startsWith(QLatin1Char('E'))) || !okR ||
            !okV || r < 0 || r > 255) {
            std::fprintf(stderr, "velorsim: --set takes M<reg>=<value> or E<reg>=<value>\n");
            return 2;
        }
        controller.setValue(reg.at(0).toLatin1(), r, v);
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("velorsim: pseudo-terminal");
        return 1;
    }
    const char* slaveName = ::ptsname(master);
    // Keep one handle on the terminal side so the line stays up while tools
    // open and close it, and make it raw so CR and other bytes pass unchanged.
    const int slave = ::open(slaveName, O_RDWR | O_NOCTTY);
    if (slave < 0) {
        std::perror("velorsim: open terminal");
        return 1;
    }
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B19200);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    QDir().mkpath(dir);
    const QString link = QDir(dir).filePath(QStringLiteral("com%1").arg(com));
    const QByteArray linkBytes = QFile::encodeName(link);
    // Anything already named comN belongs to someone else: a user's link to
    // an adapter (dangling while it is unplugged), another simulator's link,
    // a file. It is never replaced; symlink() does not overwrite, so nothing
    // that appears in the meantime is replaced either.
    if (std::strlen(slaveName) >= sizeof g_ptyPath ||
        linkBytes.size() >= qsizetype(sizeof g_linkPath)) {
        std::fprintf(stderr, "velorsim: path too long\n");
        return 1;
    }
    // Signals wait until the link and its record are in place, so an early
    // stop neither leaves the link behind nor removes someone else's.
    sigset_t stops, previous;
    // SIGTERM, SIGINT and SIGHUP are held back from here until the link is recorded.
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, sig);
    ::sigprocmask(SIG_BLOCK, &stops, &previous);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, onSignal);
    // symlink() fails with EEXIST when any entry named comN is there, dangling links included.
    if (::symlink(slaveName, linkBytes.constData()) != 0) {
        if (errno == EEXIST)
            std::fprintf(stderr,
                         "velorsim: %s already exists and was not made by this simulator; it "
                         "is left as it is (remove it or choose another --com)\n",
                         linkBytes.constData());
        else
            std::perror("velorsim: link");
        // Returning before the paths are recorded means removeOwnLink() cannot delete the entry
        // that blocked the link.
        return 1;
    }
    // Recorded only now that the link exists; once the mask is restored, a signal that was held
    // back runs onSignal and finds the link recorded.
    std::snprintf(g_ptyPath, sizeof g_ptyPath, "%s", slaveName);
    std::snprintf(g_linkPath, sizeof g_linkPath, "%s", linkBytes.constData());
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);

    QFile log;
    if (cli.isSet(logOpt)) {
        log.setFileName(cli.value(logOpt));
        // Truncate starts each run with an empty log; on failure the link just made is removed
        // before exiting.
        if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(stderr, "velorsim: cannot write the log\n");
            removeOwnLink();
            return 1;
        }
    }

    Line line(master, cli.isSet(paceOpt));
    // A non-numeric value gives 0, which turns delay, dropping and chunking off.
    const int delayMs = cli.value(delayOpt).toInt();
    const int dropEvery = cli.value(dropOpt).toInt();
    const bool silent = cli.isSet(silentOpt);
    const int chunk = cli.value(chunkOpt).toInt();
    // Counts replies over the whole run; example: with --drop-every 3, the 3rd, 6th, 9th and later
    // multiples are left unsent.
    int replies = 0;

    QSocketNotifier notifier(master, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = ::read(master, buf, sizeof buf);
        // A read with nothing ready on the non-blocking master gives no bytes and is ignored.
        if (n <= 0)
            return;
        // With pacing this is when the last byte of the read has finished arriving; without pacing
        // it is now.
        const qint64 ready = line.received(n);
        // Frames taken before this read are already logged, so only the new ones are written.
        const int before = int(controller.frames.size());
        const QByteArray reply = controller.receive(QByteArray(buf, int(n)));
        if (log.isOpen()) {
            for (int i = before; i < controller.frames.size(); ++i)
                log.write(velor::hexBytes(controller.frames[i]).toLatin1() + '\n');
            log.flush();
        }
        // Silent mode still applies writes and logs frames; it only sends nothing back.
        if (reply.isEmpty() || silent)
            return;
        // Each reply separately, so drops and pieces act per reply.
        qsizetype start = 0;
        while (start < reply.size()) {
            // Example: "M5123\rM6-4\r" splits into "M5123\r" and "M6-4\r"; a tail without CR is
            // taken whole.
            const qsizetype end = reply.indexOf('\r', start);
            const QByteArray one = reply.mid(start, end < 0 ? -1 : end - start + 1);
            start = end < 0 ? reply.size() : end + 1;
            ++replies;
            if (dropEvery > 0 && replies % dropEvery == 0)
                continue;
            // The delay is counted from the arrival time, converted to nanoseconds.
            const qint64 due = ready + qint64(delayMs) * 1'000'000;
            if (chunk > 0) {
                // Example: chunk 3 sends "M5123\r" as "M51" at due and "23\r" 2 ms later; with
                // pacing, byte times are added on top.
                for (qsizetype i = 0; i < one.size(); i += chunk)
                    line.send(one.mid(i, chunk), due + (i / chunk) * 2'000'000);
            } else {
                line.send(one, due);
            }
        }
    });

    QTimer live;
    // Each tick moves simulated time by exactly 100 ms, whatever the real timer jitter.
    QObject::connect(&live, &QTimer::timeout, [&] { controller.advance(100); });
    live.start(100);

    QTimer stray;
    if (cli.isSet(strayOpt)) {
        const QByteArray bytes = unescape(cli.value(strayOpt));
        // Ready at 0, so stray bytes go out as soon as the line is free, queued behind any reply
        // still leaving.
        QObject::connect(&stray, &QTimer::timeout, [&, bytes] { line.send(bytes, 0); });
        // The period is at least 1 ms, so a zero or invalid --stray-every does not spin the timer.
        stray.start(std::max(1, cli.value(strayEveryOpt).toInt()));
    }

    // This is the "velorsim:" line SimProcess waits for; the flush is needed because stdout to a
    // pipe is fully buffered.
    std::printf("velorsim: COM%d -> %s (%s)\n", com, slaveName, linkBytes.constData());
    std::fflush(stdout);
    const int rc = app.exec();
    // A normal exit from the event loop removes the link just as a signal does.
    removeOwnLink();
    return rc;
}
