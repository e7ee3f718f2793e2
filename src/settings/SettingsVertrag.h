#pragma once

#include "settings/SettingsPane.h"

class QCheckBox;
class QGroupBox;
class SegmentedControl;

// The settings window's general pane: the address-book person on a duplicate, contacts access
// and the partner source.
class SettingsVertrag : public SettingsPane {
    Q_OBJECT
public:
    explicit SettingsVertrag(QWidget *parent = nullptr);
    void Open() override;

    QGroupBox *GroupBoxVertrag = nullptr;
    QCheckBox *CheckBoxTakeOverContractor = nullptr;
    QGroupBox *GroupBoxContacts = nullptr;
    QCheckBox *CheckBoxAllowContacts = nullptr;
    SegmentedControl *SegmentedControl1 = nullptr;

private:
    void CreateControls();
    void CheckBoxTakeOverContractor_Action(bool checked);
    void CheckBoxAllowContacts_Action(bool checked);
    void SegmentedControl1_Action(int index);
};
