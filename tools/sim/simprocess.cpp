/*
 * Runs the velorsim program as a child process in a private temporary folder for end-to-end tests.
 * start() passes the folder, COM number and log path, then waits until the program prints its
 * "velorsim:" line and the comN symlink exists, and only then sets VELOR_COM_DIR. stop() and the
 * destructor end the child. loggedFrames() reads back the --log file the child writes.
 */
#include "simprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace velor::sim {

// The program is taken from the argument, then from $VELORSIM, then from the VELORSIM_PATH build
// setting, in that order.
SimProcess::SimProcess(QString program) : m_program(std::move(program)) {
    if (m_program.isEmpty())
        m_program = qEnvironmentVariable("VELORSIM");
#ifdef VELORSIM_PATH
    if (m_program.isEmpty())
        m_program = QStringLiteral(VELORSIM_PATH);
#endif
}

SimProcess::~SimProcess() {
    stop();
}

QString SimProcess::linkPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("com%1").arg(m_com));
}

QString SimProcess::logPath() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("frames.log"));
}

bool SimProcess::start(int com, const QStringList& extraArgs, int timeoutMs) {
    if (m_program.isEmpty() || !QFileInfo(m_program).isExecutable()) {
        m_error = QStringLiteral("simulator program not found (set VELORSIM)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_com = com;
    QStringList args{QStringLiteral("--dir"), m_dir.path(),
                     QStringLiteral("--com"), QString::number(com),
                     QStringLiteral("--log"), logPath()};
    args += extraArgs;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, args);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Lines already buffered are read before waiting; the 50 ms wait keeps the exit and
        // deadline checks running.
        if (m_process.canReadLine() || m_process.waitForReadyRead(50)) {
            // Both the banner and the symlink are required, so a tool opening COMn right after
            // this returns finds the link.
            if (m_process.readLine().startsWith("velorsim:") && QFileInfo(linkPath()).isSymLink()) {
                qputenv("VELOR_COM_DIR", QFile::encodeName(m_dir.path()));
                return true;
            }
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("simulator ended at start");
            return false;
        }
    }
    m_error = QStringLiteral("simulator did not come up");
    // A child that never comes up is stopped, not left running after a false return.
    stop();
    return false;
}

void SimProcess::stop() {
    if (m_process.state() != QProcess::NotRunning) {
        // terminate() lets velorsim remove its own link through its SIGTERM handler; kill()
        // follows only after 3 s without an exit.
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QStringList SimProcess::loggedFrames() const {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    // Blank lines are dropped; a missing log file gives an empty list.
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (!l.trimmed().isEmpty())
            lines.append(QString::fromLatin1(l.trimmed()));
    }
    return lines;
}

} // namespace velor::sim
