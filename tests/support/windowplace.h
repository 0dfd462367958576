#pragma once

// Where a window's controls stand, for the tests that look at a window as
// its user sees it: what its client area holds and what the keyboard reaches.

#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace velor::test {

// Where a control stands in the window's client area, inside a frame or not.
inline QRect placeInWindow(QWidget* window, QWidget* control) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// True when some part of the control lies in the window's client area.
inline bool inClientArea(QWidget* window, QWidget* control) {
    return window->rect().intersects(placeInWindow(window, control));
}

// The names of the controls with a tab stop that lie wholly outside the
// window's client area.
inline QStringList tabStopsOutside(QWidget* window) {
    QStringList names;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if ((c->focusPolicy() & Qt::TabFocus) && !inClientArea(window, c))
            names.append(c->objectName());
    }
    return names;
}

// Shows the window and waits until it has the keyboard.
inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace velor::test
