#pragma once

#include "settings/SettingsPane.h"

// The settings window's the chart colour pane: chart background colour, opening a saved chart.
class SettingsGxfColors : public SettingsPane {
    Q_OBJECT
public:
    using SettingsPane::SettingsPane;
};
