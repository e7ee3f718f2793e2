#pragma once

#include "settings/SettingsPane.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

// The settings window's chart pane: the charts' background and opening a saved chart file.
class SettingsGxfColors : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsGxfColors(QWidget *parent = nullptr);
    void Open() override;

    QGroupBox *gbBackColor = nullptr;
    QComboBox *pmSelectBackground = nullptr;
    QGroupBox *gbGFX = nullptr;
    QCheckBox *cbLaunchAfterSaving = nullptr;

private:
    void CreateControls();
    void pmSelectBackground_Change(int row);
    void cbLaunchAfterSaving_Action(bool checked);
};
