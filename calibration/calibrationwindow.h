#pragma once

// The calibration tool's main window: built from a model profile, it runs
// the ten-tick poll cycle on its timer (30 ms unless the profile says
// otherwise), reads the live values and the calibration registers into their
// labels and sends the one queued write.

#include "controllerlink.h"
#include "profile.h"
#include "serialport.h"
#include "singlemessagebox.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace velor::cal {

// A reading in tenths of a degree as shown: " 23.5 °C", " .5 °C", "-1.2 °C".
// Empty when the text is not a finite number as a whole.
QString celsiusText(const QString& reply);
// Two 16-bit halves joined into one signed 32-bit value, as shown in the
// user's number format; empty when either half is empty (a failed read).
QString joinedText(const QString& highText, const QString& lowText);
// True when a flag label's text reads as the number 1; anything else,
// including an empty or garbled reply, counts as 0.
bool flagSet(const QString& text);

class CalibrationWindow : public QWidget {
    Q_OBJECT
public:
    // The window takes ownership of a port that has no parent.
    CalibrationWindow(const Profile& profile, SerialPort* port,
                      LinkPlatform platform = LinkPlatform::system(), QWidget* parent = nullptr);
    ~CalibrationWindow() override;

    const Profile& profile() const { return m_profile; }
    ControllerLink& link() { return m_link; }
    SerialPort* port() const { return m_port; }

    // Window load: opens COM<portNumber>, selects input group 0 and arms the
    // first refresh and the check-box sync, then starts the poll timer.
    // Returns a message naming the port and the reason when it cannot open.
    QString load(int portNumber);
    // Closes the port and opens it again with the same number.
    QString reopenPort(int portNumber);
    // True from a reported loss of the port until the poll cycle has opened
    // it again.
    bool portLost() const { return m_portLost; }

    // One tick of the poll cycle. Ticks never nest: a tick that falls due
    // while one runs (inside a read or a pause) is skipped, not made up.
    void tick();
    QTimer* pollTimer() const { return m_timer; }

    int pollTick() const { return m_pollTick; }
    bool refreshRequested() const { return m_displayRefresh; }
    int pendingCode() const { return m_pendingCode; }
    bool syncPending() const { return m_syncCheckBoxes; }

    // A control by its name (nullptr when the profile has none).
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    QString text(const QString& name) const;

    // How messages reach the user; tests replace it. By default one box at
    // a time, which the window's close closes.
    std::function<void(const QString&)> showMessage;
    QMessageBox* messageBox() const { return m_messages.box(); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Marks a handler that lets window events run (a tick, a check box's
    // pause, an immediate read): the window is not deleted before it ends.
    class Busy {
    public:
        explicit Busy(CalibrationWindow* window);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CalibrationWindow* m_window;
    };

    void buildControls();
    QLabel* ensureLabel(const QString& name);
    void connectCommand(const CommandDef& command);

    void portFailed(const QString& message);
    void reopenLostPort();
    bool refuseWriteWhileClosed();
    void dropQueuedWrite();

    void selectInputGroup(int index);
    void refreshCalibration();
    void readReadings();
    void dispatchWrite();
    void runAction(const Action& action);
    void clockSet(const Action& action);
    // The clock or date field that the write tick sets for a code, if any.
    const Action* clockAction(int code) const;
    // The byte that a clock or date field's box holds; when the field does
    // not take its entry, nothing, and the message is shown.
    std::optional<quint8> clockEntry(const QString& textBox, const ClockField& field);
    // Shows the message and returns true when the entry of the clock or date
    // field that a code sets is not one the field takes.
    bool refuseClockEntry(int code);
    void syncCheckBoxes();

    void pressValue(const CommandDef& command, bool restart);
    void pressBcd(const CommandDef& command);
    void pressQueueOnly(const CommandDef& command);
    void pressCheckBox(const CommandDef& command, bool checked);
    void pressReadNow(const CommandDef& command);
    void queue(int code, bool restart);
    void stage(ValueBytes bytes);
    ValueBytes staged() const;
    void setText(const QString& label, const QString& text);
    QString readRegister(Reg reg);
    // "WE" with the staged bytes, in the profile's frame form. False when it
    // did not go out.
    bool writeE(quint8 reg);

    const Profile& m_profile;
    SerialPort* m_port;
    ControllerLink m_link;
    QTimer* m_timer;
    SingleMessageBox m_messages;
    QComboBox* m_inputGroup = nullptr;
    QHash<QString, QWidget*> m_controls;

    int m_pollTick = 0;
    bool m_displayRefresh = true;
    int m_pendingCode = 0;
    bool m_syncCheckBoxes = true;
    bool m_inTick = false;
    bool m_portLost = false;
    int m_busy = 0;
    bool m_deleteWhenIdle = false;
    // Count presses, so a step that ends by clearing the refresh request
    // (any press, an immediate read too) or the queue (a press that stages
    // or queues a write) can tell whether one came in while it ran.
    quint64 m_presses = 0;
    quint64 m_queuedPresses = 0;
};

} // namespace velor::cal
