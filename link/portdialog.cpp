/*
 * Builds the port-choice window, fills its editable list from the lister, and on the button press
 * turns the chosen or typed text into a COM number for the opener. openProgram() takes one of four
 * ways. Empty text reloads the list. A name that is not COM1..COM255 shows a message and keeps the
 * dialog, as does an opener failure. Success hides the dialog.
 */
#include "portdialog.h"

#include "comports.h"
#include "twips.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

namespace velor {

PortDialog::PortDialog(Opener opener, Lister lister, QWidget* parent)
    : QWidget(parent), m_opener(std::move(opener)),
      m_lister(lister ? std::move(lister) : Lister(availableComPorts)),
      m_combo(new QComboBox(this)), m_open(new QPushButton(tr("Abrir programa"), this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Ajuste Serial"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(twipsToPixels(3060), twipsToPixels(2580));

    m_open->setObjectName(QStringLiteral("Command1"));
    m_open->setAutoDefault(true); // Enter presses it, as Space does
    m_open->setGeometry(twipsRect(840, 720, 1335, 615));
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    // NoInsert keeps typed names out of the list; only the lister's ports become items.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setGeometry(twipsToPixels(720), twipsToPixels(1680), twipsToPixels(1575),
                         m_combo->sizeHint().height());
    setTabOrder(m_open, m_combo);
    m_open->setFocus();

    // The box opens without blocking and deletes itself when closed, so openProgram() returns
    // right after showing a message.
    showMessage = [this](const QString& text) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    connect(m_open, &QPushButton::clicked, this, &PortDialog::openProgram);
}

QString PortDialog::noPortsMessage() {
    return tr("Nenhuma porta serial foi encontrada (COM1 a COM16). Conecte o adaptador serial e "
              "clique em \"Abrir programa\" para procurar de novo, ou digite o nome da porta "
              "(por exemplo COM1).");
}

QString PortDialog::badPortMessage(const QString& text) {
    return tr("\"%1\" não é uma porta serial. Escolha uma porta da lista ou digite COM seguido "
              "do número da porta (por exemplo COM1).")
        .arg(text);
}

void PortDialog::loadPorts() {
    m_combo->clear();
    for (int n : m_lister())
        m_combo->addItem(QStringLiteral("COM%1").arg(n));
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
    else
        showMessage(noPortsMessage());
}

void PortDialog::openProgram() {
    const QString text = m_combo->currentText().trimmed();
    if (text.isEmpty()) {
        // Nothing chosen: look for ports again.
        loadPorts();
        return;
    }
    // comNumber ignores case and accepts leading zeros, so "com007" gives 7, while "COM0" and
    // "COM300" are refused.
    const std::optional<int> number = comNumber(text);
    if (!number) {
        showMessage(badPortMessage(text));
        return;
    }
    const QString problem = m_opener(*number);
    if (!problem.isEmpty()) {
        showMessage(problem);
        return;
    }
    hide();
}

} // namespace velor
