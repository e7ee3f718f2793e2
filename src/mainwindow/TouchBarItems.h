#pragma once

#include "platform/TouchBar.h"

class MyNSButtonMBS;

// The application touch bar: makes the "Pactilo" item and the three contract buttons.
class MyNSTouchBarMBS : public platform::TouchBar {
public:
    // Every item made is kept here.
    const std::vector<std::unique_ptr<platform::TouchBarItem>> &Items() const { return items(); }

    platform::TouchBarItem *makeItemForIdentifier(const QString &identifier) override;
};

class MyNSCustomTouchBarItemMBS : public platform::TouchBarItem {
public:
    explicit MyNSCustomTouchBarItemMBS(const QString &identifier)
        : platform::TouchBarItem(identifier) {}

    MyNSButtonMBS *Button() const;
    void setButton(std::unique_ptr<MyNSButtonMBS> button);
};

// A touch-bar button; its action depends on its title.
class MyNSButtonMBS : public platform::TouchBarButton {
public:
    explicit MyNSButtonMBS(const QString &title) : platform::TouchBarButton(title) {}

protected:
    void Action() override;
};
