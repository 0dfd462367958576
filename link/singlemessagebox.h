// A window's message box, one at a time: a message takes the place of the
// one showing, so events that follow each other (a port lost, then back) do
// not pile up boxes. Messages given in one go, before the window's events
// run again, share the box. The box leaves the window free (it is not
// modal): the window can still be closed while a message shows, and the box
// goes with it.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace velor {

class SingleMessageBox {
public:
    SingleMessageBox(QWidget* window, QMessageBox::Icon icon, QString objectName = {});

    // Shows text under title in the box, opening it when none shows.
    void show(const QString& title, const QString& text);
    // Closes the box, if one shows, for good: the window is closing, and a
    // message given after this is not shown.
    void close();
    // The box showing, or nullptr.
    QMessageBox* box() const { return m_box; }

private:
    QWidget* m_window;
    QMessageBox::Icon m_icon;
    QString m_objectName;
    QPointer<QMessageBox> m_box;
    // Set while the box's text was given in the current run of events.
    bool m_fresh = false;
    bool m_closed = false;
};

} // namespace velor
