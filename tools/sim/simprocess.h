// Starts the simulator program on a pseudo-terminal for end-to-end tests and
// the demo: it links comN into a private folder and sets VELOR_COM_DIR to it.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace velor::sim {

class SimProcess {
public:
    // The program path comes from $VELORSIM unless given.
    explicit SimProcess(QString program = {});
    ~SimProcess();

    // Starts velorsim as COMn with extra arguments; waits until the link is
    // in place. Sets VELOR_COM_DIR for this process. False on failure, with
    // error() telling why.
    bool start(int com, const QStringList& extraArgs = {}, int timeoutMs = 10000);
    void stop();

    QString dir() const { return m_dir.path(); }
    QString linkPath() const;
    QString logPath() const;
    // Frames the simulator has logged so far, each as hex "57 45 01 0D".
    QStringList loggedFrames() const;
    QString error() const { return m_error; }

private:
    QString m_program;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_com = 0;
    QString m_error;
};

} // namespace velor::sim
