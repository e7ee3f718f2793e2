#pragma once

#include "settings/SettingsPane.h"

// The settings window's the general pane: contract partner on copy, contacts access, partner
// source.
class SettingsVertrag : public SettingsPane {
    Q_OBJECT
public:
    using SettingsPane::SettingsPane;
};
