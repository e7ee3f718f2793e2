/*
 * Keeps the touch-bar model in memory: one process-wide state holds the assigned bar and the menu
 * flag, and a bar owns its items.
 */
#include "platform/TouchBar.h"

namespace platform {

namespace {
struct AppState {
    TouchBar *bar = nullptr;
    bool customizeMenuItem = false;
};
AppState &appState() {
    static AppState state;
    return state;
}
}  // namespace

// The bar is registered by plain pointer, so a destroyed one takes itself out, unless another was
// assigned since.
TouchBar::~TouchBar() {
    if (appState().bar == this)
        appState().bar = nullptr;
}

bool TouchBar::isAvailable() {
    return false;
}

void TouchBar::setAutomaticCustomizeTouchBarMenuItemEnabled(bool enabled) {
    appState().customizeMenuItem = enabled;
}

bool TouchBar::automaticCustomizeTouchBarMenuItemEnabled() {
    return appState().customizeMenuItem;
}

TouchBar *TouchBar::applicationTouchBar() {
    return appState().bar;
}

TouchBarItem *TouchBar::makeItemForIdentifier(const QString &) {
    return nullptr;
}

TouchBarItem *TouchBar::appendItem(std::unique_ptr<TouchBarItem> item) {
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TouchBar::AssignToApp() {
    appState().bar = this;
}

}  // namespace platform
