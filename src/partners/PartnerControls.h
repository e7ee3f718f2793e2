#pragma once

#include <QFocusEvent>
#include <QKeyEvent>
#include <functional>

// A control of the partners window that reports leaving it to its window: the focus going
// elsewhere (after the control's own handling, except for a popup of its own such as the
// completer or the context menu), a released key and the mouse pointer leaving it.
template <class Base>
class PartnerControl : public Base {
public:
    using Base::Base;

    std::function<void()> LostFocus;
    std::function<void()> KeyUp;
    std::function<void()> MouseExit;

protected:
    void focusOutEvent(QFocusEvent *event) override {
        Base::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason && LostFocus)
            LostFocus();
    }
    void keyReleaseEvent(QKeyEvent *event) override {
        Base::keyReleaseEvent(event);
        if (KeyUp)
            KeyUp();
    }
    void leaveEvent(QEvent *event) override {
        Base::leaveEvent(event);
        if (MouseExit)
            MouseExit();
    }
};
