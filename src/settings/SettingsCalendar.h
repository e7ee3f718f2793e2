#pragma once

#include "settings/SettingsPane.h"

// The settings window's the calendar pane: calendar access and events.
class SettingsCalendar : public SettingsPane {
    Q_OBJECT
public:
    using SettingsPane::SettingsPane;
};
