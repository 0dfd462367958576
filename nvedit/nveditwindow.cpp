/*
 * NvEditWindow builds a fixed-layout form: a setup button, a web label, and for each register row
 * a caption, a value edit starting at "0", and Ler and Escrever buttons wired to that row's
 * readRow and writeRow. A write-all and a read-all button follow. The editor reads the edits
 * through valueText and fills them in from valueArrived. Its error signal goes through showError
 * to a single non-modal critical box. Closing the window shuts the editor down and closes the box
 * for good.
 */
#include "nveditwindow.h"

#include "registertable.h"
#include "serialsetupdialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace velor::nvedit {

namespace {
QPushButton* makeButton(QWidget* parent, int number, const QString& text, const QRect& place) {
    auto* b = new QPushButton(text, parent);
    // Setup is Button1, row k's read and write buttons are Button(2k) and Button(2k+1), and
    // write-all and read-all are Button80 and Button81. For example, row 3 gets Button6 and
    // Button7.
    b->setObjectName(QStringLiteral("Button%1").arg(number));
    b->setGeometry(place);
    b->setAutoDefault(true); // Enter presses the focused button, as Space does
    return b;
}
} // namespace

QString NvEditWindow::title() {
    return QStringLiteral("Ajuste memória não volátil- TOVMARK");
}

QString NvEditWindow::webAddress() {
    return QStringLiteral("www.tovmark.com");
}

NvEditWindow::NvEditWindow(SerialPort* port, QWidget* parent)
    : QWidget(parent), m_editor(port),
      m_errors(this, QMessageBox::Critical, QStringLiteral("ErrorBox")) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    move(124, 110);
    // Client area of a 1184 x 426 frame.
    resize(1176, 392);

    // The box title is the executable's base name, and errorBoxText adds the closing period.
    showError = [this](const QString& message) {
        m_errors.show(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                      errorBoxText(message));
    };

    QPushButton* setup =
        makeButton(this, 1, QStringLiteral("Ajuste Serial"), QRect(104, 8, 113, 33));
    connect(setup, &QPushButton::clicked, this, &NvEditWindow::openSetup);

    auto* web = new QLabel(webAddress(), this);
    web->setObjectName(QStringLiteral("Label22"));
    web->setFont(QFont(QStringLiteral("MS Sans Serif"), 14));
    web->setGeometry(296, 8, 176, 24);

    QFont captionFont(QStringLiteral("MS Sans Serif"), 14);
    captionFont.setBold(true);
    // The tab order runs from setup through each row's edit, Ler and Escrever, then on to
    // write-all and read-all.
    QWidget* previous = setup;
    for (const RegisterRow& row : registerRows()) {
        const RowGeometry g = rowGeometry(row.row);
        auto* caption = new QLabel(row.caption, this);
        caption->setObjectName(row.labelName());
        caption->setFont(captionFont);
        caption->move(g.label);
        // Only the caption's position comes from the row geometry; its size follows its text in
        // the bold 14-point font.
        caption->adjustSize();

        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(row.editName());
        edit->setGeometry(g.edit);
        m_edits.append(edit);

        QPushButton* read = makeButton(this, 2 * row.row, QStringLiteral("Ler"), g.readButton);
        QPushButton* write =
            makeButton(this, 2 * row.row + 1, QStringLiteral("Escrever"), g.writeButton);
        m_readButtons.append(read);
        m_writeButtons.append(write);
        // Each lambda captures its own copy of the row number.
        const int k = row.row;
        // The bool result is dropped, since failures already arrive through the error signal.
        connect(read, &QPushButton::clicked, this, [this, k] { m_editor.readRow(k); });
        connect(write, &QPushButton::clicked, this, [this, k] { m_editor.writeRow(k); });

        setTabOrder(previous, edit);
        setTabOrder(edit, read);
        setTabOrder(read, write);
        previous = write;
    }

    QPushButton* writeAll =
        makeButton(this, 80, QStringLiteral("ESCREVER M21 ~ M35"), QRect(480, 16, 145, 33));
    QPushButton* readAll =
        makeButton(this, 81, QStringLiteral("LER TUDO"), QRect(632, 16, 137, 33));
    connect(writeAll, &QPushButton::clicked, this, [this] { m_editor.writeAll(); });
    connect(readAll, &QPushButton::clicked, this, [this] { m_editor.startReadAll(); });
    setTabOrder(previous, writeAll);
    setTabOrder(writeAll, readAll);

    m_editor.valueText = [this](int k) { return edit(k)->text(); };
    connect(&m_editor, &NvEditor::valueArrived, this,
            [this](int k, const QString& text) { edit(k)->setText(text); });
    connect(&m_editor, &NvEditor::error, this, [this](const QString& message) {
        if (showError)
            showError(message);
    });
}

void NvEditWindow::openSetup() {
    SerialPort* port = m_editor.port();
    SerialSetupDialog dialog(port->portName(), port->settings(), this);
    // A cancelled dialog leaves the port name and settings unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // applySetup reports its own failures through error, so the result is not needed here.
    m_editor.applySetup(dialog.portName(), dialog.settings());
}

void NvEditWindow::closeEvent(QCloseEvent* event) {
    // The program ends: the read-all sends nothing more and the port is
    // freed at once.
    m_editor.shutDown();
    // After this, SingleMessageBox::show does nothing, so an error raised while the window closes
    // opens no box.
    m_errors.close();
    QWidget::closeEvent(event);
}

} // namespace velor::nvedit
