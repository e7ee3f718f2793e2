#pragma once

#include "settings/SettingsPane.h"

// The settings window's view pane: the appearance of the contract list, with a preview list.
class SettingsAllgemein : public SettingsPane {
    Q_OBJECT
public:
    using SettingsPane::SettingsPane;
    // Applies the list appearance to the preview list and the main window's contract list.
    void RefreshLB() {}
};
