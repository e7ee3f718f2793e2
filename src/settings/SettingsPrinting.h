#pragma once

#include "settings/SettingsPane.h"

// The settings window's the print pane: page format, margins, logo, footer.
class SettingsPrinting : public SettingsPane {
    Q_OBJECT
public:
    using SettingsPane::SettingsPane;
};
