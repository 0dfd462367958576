// The PID supervisor's window: one loop of one addressed controller shown as
// bars, a big readout and a strip chart, with its parameters written through
// one queued write per poll cycle.
#pragma once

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
    Ticker* pollTimer() const { return m_timer1; }
    Ticker* probeTimer() const { return m_timer2; }
    Ticker* chartTimer() const { return m_timer3; }
    // Timers stop ticking by themselves; tests call the handlers.
    void setManualTimers(bool manual);
    // Timers tick at their intervals times scale.
    void setTimerScale(double scale);

    // State seen by tests.
    int pollTick() const { return m_pollTick; }
    int connectTick() const { return m_connectTick; }
    int pendingCode() const { return m_pendingCode; }
    int chartTime() const { return m_chartTime; }
    double chartSetPoint() const { return m_chartSetPoint; }
    int refreshSp() const { return m_refreshSp; }
    int refreshGp() const { return m_refreshGp; }
    int refreshTiTdSp() const { return m_refreshTiTdSp; }
    bool manualMode() const { return m_manualMode; }
    // The hidden raw replies: PV, SP, OV, GP, TI (TD is shown in Label18).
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
    void sendGp() { stageParameter(m_text2, WriteGp); }
    void sendTi() { stageParameter(m_text3, WriteTi); }
    void sendTd() { stageParameter(m_text4, WriteTd); }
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
    void readLoop();
    void refreshEntries();
    void redraw();
    void placeBar(QWidget* bar, double v, double factor);
    // Label17 holds the connection state; problems go to the message line.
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
    // The value of reply i (PV, SP, OV, GP, TI, TD) as the displays read it.
    double replyValue(int i) const;

    PidLink m_link;
    Ticker* m_timer1;
    Ticker* m_timer2;
    Ticker* m_timer3;

    int m_pollTick = 0;
    int m_pendingCode = NoWrite;
    int m_connectTick = 0;
    int m_chartTime = 0;
    double m_chartSetPoint = 0;
    int m_refreshSp = 0;
    int m_refreshGp = 0;
    int m_refreshTiTdSp = 0;
    bool m_manualMode = false;
    bool m_inPoll = false;
    bool m_inProbe = false;

    QWidget* m_picture1 = nullptr;
    QLabel* m_label6 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QLineEdit* m_text4 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QScrollBar* m_vscroll1 = nullptr;
    QPushButton* m_command16 = nullptr;
    QWidget* m_bars[3] = {};
    StripChart* m_chart = nullptr;
    QLineEdit* m_text9 = nullptr;
    QLineEdit* m_text10 = nullptr;
    QLabel* m_label17 = nullptr;
    QLabel* m_label19 = nullptr;
    QLineEdit* m_text11 = nullptr;
    QLabel* m_label18 = nullptr;
    QLabel* m_label20 = nullptr;
    QLabel* m_message = nullptr;
    // The replies of the read tick: Label1..Label5 (PV, SP, OV, GP, TI) and
    // TD, shown in Label18. Each keeps where its value starts, after the
    // digits of the register it answered.
    struct Reply {
        QString text;
        int valuePos = 4;
    };
    Reply m_replies[6];
    QString m_probeReply;
};

} // namespace velor::pid
