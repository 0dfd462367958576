#include "singlemessagebox.h"

#include <QTimer>

namespace velor {

SingleMessageBox::SingleMessageBox(QWidget* window, QMessageBox::Icon icon, QString objectName)
    : m_window(window), m_icon(icon), m_objectName(std::move(objectName)) {}

void SingleMessageBox::show(const QString& title, const QString& text) {
    if (m_closed)
        return;
    if (!m_box) {
        m_box = new QMessageBox(m_icon, title, QString(), QMessageBox::Ok, m_window);
        m_box->setObjectName(m_objectName);
        m_box->setAttribute(Qt::WA_DeleteOnClose);
        m_box->setWindowModality(Qt::NonModal);
        m_fresh = false;
    }
    if (m_fresh) {
        // Said in the same breath (a port lost with a write still queued):
        // every text stays readable.
        if (!m_box->text().split(QStringLiteral("\n\n")).contains(text))
            m_box->setText(m_box->text() + QStringLiteral("\n\n") + text);
    } else {
        m_box->setWindowTitle(title);
        m_box->setText(text);
        m_fresh = true;
        QTimer::singleShot(0, m_box, [this] { m_fresh = false; });
    }
    if (m_box->isVisible())
        m_box->raise(); // over the window again, should it have come in front
    else
        m_box->show();
}

void SingleMessageBox::close() {
    m_closed = true;
    if (m_box)
        m_box->close();
}

} // namespace velor
