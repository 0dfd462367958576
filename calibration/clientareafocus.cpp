/*
 * Each control that takes focus when the helper is built is tracked with its policy. Every resize
 * of the window re-runs update(), which strips the policy from shown controls lying wholly outside
 * the window's rectangle and restores it otherwise. If the focus sat in a stripped control, it is
 * handed back along the tab chain.
 */
#include "clientareafocus.h"

#include <QEvent>

namespace velor::cal {

ClientAreaFocus::ClientAreaFocus(QWidget* window, const QList<QWidget*>& controls)
    : QObject(window), m_window(window) {
    // Controls that already have NoFocus are never tracked, so their policy is never touched.
    for (QWidget* control : controls) {
        if (control && control->focusPolicy() != Qt::NoFocus)
            m_controls.push_back({control, control->focusPolicy()});
    }
    // The filter makes each Resize re-run update(); the direct call applies the rule to the
    // current size.
    window->installEventFilter(this);
    update();
}

bool ClientAreaFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize)
        update();
    return QObject::eventFilter(watched, event);
}

bool ClientAreaFocus::unseen(const QWidget* control) const {
    if (!control->isVisibleTo(m_window))
        return false; // a hidden control keeps its own policy
    // The control's rectangle in window coordinates: in a window 400 wide, a control at x 500 and
    // 100 wide spans 500 to 599, misses the window's rect and counts as unseen.
    const QRect place(control->mapTo(m_window, QPoint(0, 0)), control->size());
    return !m_window->rect().intersects(place);
}

void ClientAreaFocus::update() {
    QWidget* focus = m_window->focusWidget();
    bool focusUnseen = false;
    for (const Tracked& t : m_controls) {
        if (!t.widget)
            continue;
        const bool out = unseen(t.widget);
        t.widget->setFocusPolicy(out ? Qt::NoFocus : t.policy);
        // The focus may sit in a child of a tracked control, so ancestry counts as well.
        if (out && focus && (focus == t.widget || t.widget->isAncestorOf(focus)))
            focusUnseen = true;
    }
    if (focusUnseen)
        moveFocusFrom(focus);
}

void ClientAreaFocus::moveFocusFrom(QWidget* focus) {
    // Back-Tab's choice: the nearest stop before it that the user can see.
    for (QWidget* w = focus->previousInFocusChain(); w && w != focus;
         w = w->previousInFocusChain()) {
        if (m_window->isAncestorOf(w) && w->isVisibleTo(m_window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
    focus->clearFocus();
}

} // namespace velor::cal
