#pragma once

// The start dialog "Ajuste Serial": lists the COM ports present, lets the user
// pick one or type a name, and hands the port number to the program's opener
// when "Abrir programa" is pressed. Problems are told to the user and the
// dialog stays for another choice; nothing here ends the program.

#include <QList>
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;

namespace velor {

class PortDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the program on COM<n>; returns a message for the user when that
    // fails, or an empty text once the program's window is up.
    using Opener = std::function<QString(int portNumber)>;
    // The COM numbers present, in order.
    using Lister = std::function<QList<int>()>;

    explicit PortDialog(Opener opener, Lister lister = {}, QWidget* parent = nullptr);

    // Fills the port list and selects its first entry (done once at start).
    void loadPorts();

    QComboBox* portList() const { return m_combo; }
    QPushButton* openButton() const { return m_open; }

    // How messages reach the user; tests replace it.
    std::function<void(const QString&)> showMessage;

    static QString noPortsMessage();
    static QString badPortMessage(const QString& text);

private:
    void openProgram();

    Opener m_opener;
    Lister m_lister;
    QComboBox* m_combo;
    QPushButton* m_open;
};

} // namespace velor
