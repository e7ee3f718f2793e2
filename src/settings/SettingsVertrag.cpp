#include "settings/SettingsVertrag.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/SegmentedControl.h"
#include "controls/VariableListBox.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/Window2.h"
#include "settings/PaneGeometry.h"
#include "texts/Texts.h"

using settingspanes::place;

namespace {

// The details pane after a change of partner source: a typed edit is stored, the partners are
// read from the new source and the form is emptied.
void leaveDetailsFor(Window2 *main) {
    ContDetails *details = main->ContDetails1();
    // A typed edit not yet stored leaves its field first, which stores it, before the details
    // pane is emptied below.
    if (QWidget *editing = main->focusWidget(); editing && details->isAncestorOf(editing)) {
        QFocusEvent leaving(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editing, &leaving);
    }
    details->CheckmacOSContactsUsing();
    details->GetVPartner();
    // Through the selection model, so that the list's change handler empties and disables the
    // details pane.
    VariableListBox *list = main->ContMenu1()->LBVertrag();
    if (QItemSelectionModel *selection = list->selectionModel()) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

}  // namespace

SettingsVertrag::SettingsVertrag(QWidget *parent) : SettingsPane(parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(500, 223);
    CreateControls();
}

void SettingsVertrag::CreateControls() {
    GroupBoxVertrag = settingspanes::makeGroup(this, "GroupBoxVertrag",
                                               LanguageModule::langCopyVertrag(),
                                               QRect(0, 0, 500, 65));
    CheckBoxTakeOverContractor =
        new QCheckBox(Texts::mnemonicForm(LanguageModule::langTakeOverContractor()));
    place(CheckBoxTakeOverContractor, "CheckBoxTakeOverContractor", GroupBoxVertrag, this,
          {10, 29, 470, 20});
    GroupBoxContacts = settingspanes::makeGroup(this, "GroupBoxContacts",
                                                LanguageModule::VertragspartnerVerwaltung(),
                                                QRect(0, 77, 500, 126));
    CheckBoxAllowContacts =
        new QCheckBox(Texts::mnemonicForm(LanguageModule::langAccessContacts()));
    place(CheckBoxAllowContacts, "CheckBoxAllowContacts", GroupBoxContacts, this,
          {10, 163, 470, 20});
    CheckBoxAllowContacts->hide();
    SegmentedControl1 = new SegmentedControl(LanguageModule::langWithmacOSContacts(),
                                             LanguageModule::langWithPactilo(), nullptr);
    place(SegmentedControl1, "SegmentedControl1", GroupBoxContacts, this, {10, 113, 460, 24});
    SegmentedControl1->setSelectedIndex(0);

    // From the top: the switch of the contacts group lies above its access box.
    setTabOrder(CheckBoxTakeOverContractor, SegmentedControl1->segment(0));
    setTabOrder(SegmentedControl1->segment(0), SegmentedControl1->segment(1));
    setTabOrder(SegmentedControl1->segment(1), CheckBoxAllowContacts);

    connect(CheckBoxTakeOverContractor, &QCheckBox::toggled, this,
            &SettingsVertrag::CheckBoxTakeOverContractor_Action);
    connect(CheckBoxAllowContacts, &QCheckBox::toggled, this,
            &SettingsVertrag::CheckBoxAllowContacts_Action);
    // A user's click only, also on the chosen segment; setSelectedIndex runs nothing.
    connect(SegmentedControl1, &SegmentedControl::action, this,
            &SettingsVertrag::SegmentedControl1_Action);
}

void SettingsVertrag::Open() {
    CheckBoxTakeOverContractor->setChecked(Module1::TakeOverContractor);
    CheckBoxAllowContacts->setChecked(Module1::AllowContactsAccess);
    CheckBoxAllowContacts->setVisible(Module1::AllowContactsAccess);
    SegmentedControl1->setSelectedIndex(Module1::UsemacOSContacts ? 0 : 1);
    Q_EMIT opened();
}

void SettingsVertrag::CheckBoxTakeOverContractor_Action(bool checked) {
    Module1::TakeOverContractor = checked;
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

void SettingsVertrag::CheckBoxAllowContacts_Action(bool checked) {
    Module1::AllowContactsAccess = checked;
    if (Window2 *main = Window2::existing())
        main->ContDetails1()->CheckAllowedElements();
    if (!Module1::SettingsWindowLoading)
        Module1::writePrefs();
}

void SettingsVertrag::SegmentedControl1_Action(int index) {
    CheckBoxAllowContacts->setVisible(index == 0);
    Module1::UsemacOSContacts = index == 0;
    // A main window made later reads the partner source when it opens.
    if (Window2 *main = Window2::existing())
        leaveDetailsFor(main);
    Module1::writePrefs();
}
