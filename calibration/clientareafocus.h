#pragma once

// Keeps the keyboard off what a window does not show: a control that lies
// wholly outside the window's client area takes no keyboard focus, so Tab
// passes it by and no key press acts on it unseen. When the window is
// enlarged over the control, it takes the focus again in its usual place in
// the tab order; when the window shrinks away from it, it loses it again.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace velor::cal {

class ClientAreaFocus : public QObject {
public:
    // Follows the size of `window`, which owns the helper, for the given
    // controls, each keeping the focus policy it has now to take back.
    ClientAreaFocus(QWidget* window, const QList<QWidget*>& controls);

    // Gives each shown control its own focus policy when any part of it lies
    // in the client area and none when it lies wholly outside; hidden
    // controls keep their own. A control that loses the policy while it has
    // the focus passes the focus on to the nearest control before it in the
    // tab order that can take it.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tracked {
        QPointer<QWidget> widget;
        Qt::FocusPolicy policy;
    };

    bool unseen(const QWidget* control) const;
    void moveFocusFrom(QWidget* focus);

    QWidget* m_window;
    std::vector<Tracked> m_controls;
};

} // namespace velor::cal
