// The PID supervisor's window: one loop of one addressed controller shown as
// bars, a big readout and a strip chart, with its parameters written through
// one queued write per poll cycle.
#pragma once

#include "display.h"
#include "pidlink.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace velor::pid {

class StripChart;

// A window timer. In manual mode it only records whether it runs, and the
// test calls the handler itself (a fake clock).
class Ticker : public QObject {
    Q_OBJECT
public:
    Ticker(const QString& name, int intervalMs, QObject* parent);
    void setManual(bool manual);
    // Runs the timer at its interval times scale (tests run the clock fast);
    // interval() still tells the nominal one.
    void setScale(double scale);
    void start();
    void stop();
    bool isActive() const { return m_running; }
    int interval() const { return m_interval; }

signals:
    void tick();

private:
    QTimer m_timer;
    int m_interval = 0;
    bool m_manual = false;
    bool m_running = false;
};

// Write codes of the queued write.
enum WriteCode { NoWrite = 0, WriteSp = 21, WriteGp = 30, WriteTi = 34, WriteTd = 38 };

class SupervisorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;
    static constexpr int kProbeMs = 500;
    static constexpr int kChartMs = 1000;

    // The window uses port for the whole run; it opens nothing until the
    // operator connects.
    explicit SupervisorWindow(SerialPort* port, LinkPlatform platform = LinkPlatform::system(),
                              QWidget* parent = nullptr);
    ~SupervisorWindow() override;

    PidLink& link() { return m_link; }
    // Timers Timer1 (poll), Timer2 (probe), Timer3 (chart feed).
    Ticker* pollTimer() const { return m_pollTimer; }
    Ticker* probeTimer() const { return m_probeTimer; }
    Ticker* chartTimer() const { return m_chartTimer; }
    // Timers stop ticking by themselves; tests call the handlers.
    void setManualTimers(bool manual);
    // Timers tick at their intervals times scale.
    void setTimerScale(double scale);

    // State seen by tests.
    int pollTick() const { return m_pollTick; }
    int connectTick() const { return m_connectTick; }
    int pendingCode() const { return m_pendingCode; }
    int chartTime() const { return m_chartTime; }
    // The set-point plotted: none before the first "Envia" or read-back.
    Reading chartSetPoint() const { return m_chartSetPoint; }
    int refreshSp() const { return m_refreshSp; }
    int refreshGp() const { return m_refreshGp; }
    int refreshTiTdSp() const { return m_refreshTiTdSp; }
    bool manualMode() const { return m_manualMode; }
    // The hidden raw replies: PV, SP, OV, GP, TI (TD is shown in Label18);
    // empty after a failed read and once readings are forgotten.
    QString rawReply(int i) const;
    // The connection probe's reply (kept apart from the process value).
    QString probeReply() const { return m_probeReply; }
    StripChart* chart() const { return m_chart; }
    // The problem shown on the message line ("" when none).
    QString problem() const;

public slots:
    // Timer handlers.
    void pollTickEvent();
    void probeTickEvent();
    void chartTickEvent();

    // Buttons.
    void connectSerial();
    void disconnectSerial();
    void adjustSerial();
    void fetchAddress();
    void writeAddress();
    void clearChart();
    void sendGp() { stageParameter(m_gpEntry, WriteGp); }
    void sendTi() { stageParameter(m_tiEntry, WriteTi); }
    void sendTd() { stageParameter(m_tdEntry, WriteTd); }
    void sendSp();
    void toggleManual();
    // A pick in the loop list.
    void loopPicked();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Enter in the loop box is typing, not a pick from the list.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildUi();
    void setUpChart();
    bool stageParameter(QLineEdit* box, int code);
    void sendQueuedWrite();
    // The six reads of the read tick. False when the readings were forgotten
    // while a read waited (the line stopped or changed under the cycle): the
    // rest of the cycle is then not sent, and nothing of it is kept or
    // reported.
    bool readLoop();
    void refreshEntries();
    void redraw();
    void placeBar(QWidget* bar, Reading v, double factor);
    // Stops the poll cycle; its readings are no longer live and are
    // forgotten.
    void stopPolling();
    // The readings belong to the line and poll that read them: when either
    // ends they are dropped, and the readout, the bars and the chart show no
    // value until the next read.
    void forgetReadings();
    // Starts the connection probe on the line now open.
    void startProbe();
    // The state line holds the connection state; problems go to the message
    // line.
    void setState(const QString& text);
    void showProblem(const QString& text);
    void clearProblem();
    void stopForClosedPort();
    void portFailed(const QString& message);
    double loopNumber() const;
    // Whether a queued write can still go out on this connection: the port
    // is open and the poll cycle or the probe that starts it runs.
    bool lineInUse() const;
    // Forgets a write still queued when the line goes, so that it never goes
    // out later on another connection; returns the note for the operator
    // ("" when nothing was queued).
    QString dropQueuedWrite();
    // The reading of reply i (PV, SP, OV, GP, TI, TD).
    Reading reading(int i) const;
    // The output's reading: none below loop 1, where no output is shown.
    Reading outputReading() const;

    PidLink m_link;
    Ticker* m_pollTimer;  // Timer1
    Ticker* m_probeTimer; // Timer2
    Ticker* m_chartTimer; // Timer3

    int m_pollTick = 0;
    int m_pendingCode = NoWrite;
    int m_connectTick = 0;
    int m_chartTime = 0;
    Reading m_chartSetPoint;
    int m_refreshSp = 0;
    int m_refreshGp = 0;
    int m_refreshTiTdSp = 0;
    bool m_manualMode = false;
    bool m_inPoll = false;
    bool m_inProbe = false;
    // Counts the times the readings were forgotten; a read that comes back
    // to another count was for a line or poll that has ended.
    quint64 m_readingsEpoch = 0;

    // The loop panel (Picture1) and what it holds.
    QWidget* m_loopPanel = nullptr;
    QLabel* m_readout = nullptr;           // Label6: the process value, big
    QComboBox* m_loopSelector = nullptr;   // Combo1: loop number
    QLineEdit* m_gpEntry = nullptr;        // Text2
    QLineEdit* m_tiEntry = nullptr;        // Text3
    QLineEdit* m_tdEntry = nullptr;        // Text4
    QLineEdit* m_spEntry = nullptr;        // Text5
    QScrollBar* m_manualSlider = nullptr;  // VScroll1
    QPushButton* m_manualToggle = nullptr; // Command16: "Manual" / "Automatico"
    QWidget* m_bars[3] = {};               // Picture2..Picture4: PV, SP, OV
    StripChart* m_chart = nullptr;         // graf1
    // The controls below the panel and the chart.
    QLineEdit* m_lineSettingsEntry = nullptr; // Text9: serial line settings
    QLineEdit* m_portEntry = nullptr;         // Text10: port number
    QLabel* m_stateLine = nullptr;            // Label17: connection state
    QLabel* m_controllerAddress = nullptr;    // Label19: address the frames carry
    QLineEdit* m_newAddressEntry = nullptr;   // Text11: for "Escreve endereço"
    QLabel* m_tdReply = nullptr;              // Label18: raw reply of the TD read
    QLabel* m_pickedLoop = nullptr;           // Label20: loop last picked from the list
    QLabel* m_message = nullptr;              // problems, on a line of their own
    // The replies of the read tick: Label1..Label5 (PV, SP, OV, GP, TI) and
    // TD, shown in m_tdReply; none after a failed read or when forgotten.
    // Each keeps where its value starts, after the digits of the register it
    // answered.
    struct Reply {
        std::optional<QString> text;
        int valuePos = 4;
    };
    Reply m_replies[6];
    QString m_probeReply;
};

} // namespace velor::pid
