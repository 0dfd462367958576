// The memory editor's window "Ajuste memória não volátil- TOVMARK": the top
// strip and the 39 register rows, wired to an NvEditor.
#pragma once

#include "nveditor.h"
#include "singlemessagebox.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velor::nvedit {

class NvEditWindow : public QWidget {
    Q_OBJECT
public:
    // The window drives `port` (not owned).
    explicit NvEditWindow(SerialPort* port, QWidget* parent = nullptr);

    NvEditor* editor() { return &m_editor; }
    QLineEdit* edit(int k) const { return m_edits.at(k - 1); }
    QPushButton* readButton(int k) const { return m_readButtons.at(k - 1); }
    QPushButton* writeButton(int k) const { return m_writeButtons.at(k - 1); }

    // Shows a failure; by default the error box, one at a time, which the
    // window's close closes. Replaceable in tests.
    std::function<void(const QString&)> showError;
    QMessageBox* errorBox() const { return m_errors.box(); }

    // "Ajuste Serial": the setup dialog; OK applies its choices.
    void openSetup();

    static QString title();
    static QString webAddress();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    NvEditor m_editor;
    SingleMessageBox m_errors;
    QList<QLineEdit*> m_edits;
    QList<QPushButton*> m_readButtons;
    QList<QPushButton*> m_writeButtons;
};

} // namespace velor::nvedit
