// Field editing, saving, new and copied contracts and the inactive switch of the details form.

#include <QApplication>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "contracts/ContDetails.h"
#include "contracts/ContMenu.h"
#include "controls/FirstFocusLoader.h"
#include "controls/SpellHighlighter.h"
#include "core/AutoComplete.h"
#include "core/Contract.h"
#include "core/ContractEditing.h"
#include "core/ContractIds.h"
#include "core/DatabaseMessages.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/StatusLine.h"
#include "mainwindow/SingleWindow.h"
#include "mainwindow/Window2.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// The name field's view of the form: the main window's changed mark and the form's save.
class DetailsNameHost : public NameFieldHost {
public:
    explicit DetailsNameHost(ContDetails *details) : m_details(details) {}
    // Without a main window there is no mark to set, so the change is dropped silently.
    void setContentsChanged(bool changed) override {
        if (Window2 *w = m_details->window2())
            w->setContentsChanged(changed);
    }
    // Reports no changes when the form has no main window, so a name field in a detached form has
    // nothing pending.
    bool contentsChanged() const override {
        const Window2 *w = m_details->window2();
        return w && w->ContentsChanged();
    }
    bool SaveVertrag() override { return m_details->SaveVertrag(); }
    void UpdateTermin() override { m_details->UpdateTermin(); }
    bool saveFailed() const override { return m_details->saveFailed(); }

private:
    ContDetails *m_details;
};

// Runs a program change of a control without taking it for an edit.
template <class F>
void whileLoading(F change) {
    // The earlier value is put back rather than true. A call made while a contract is still
    // loading therefore leaves the form in its loading state, and later control changes are still
    // not taken for edits.
    const bool loaded = Module1::DataLoaded;
    Module1::DataLoaded = false;
    change();
    Module1::DataLoaded = loaded;
}

}  // namespace

// Runs its body once per form. A second pass would connect each signal again, and one edit would
// then run its handler twice. The set-up calls come before the connections, so the texts and item
// data they set reach none of the handlers connected below.
void ContDetails::connectEditingHandlers() {
    if (m_editingConnected)
        return;
    m_editingConnected = true;

    // Set-up of the controls, before any contract is shown.
    pmZahlungsweise_Open();
    pmLaufzeit_Open();
    pmKuendigungsfrist_Open();
    lbKTermin_Open();
    lbContractCurrency_Open();
    lbContractCurrency1_Open();
    cbKundenNR_Open();
    cbVPerson_Open();
    tfVertrag_Open();
    cvShowPW_Open();
    CheckBoxInactive_Open();

    // The text fields follow one pattern: each text change goes straight into the current record,
    // while the database write waits until the focus leaves. Boxes with fixed choices have no
    // leave handler here and save as soon as the choice changes.
    connect(tfKuendigungsfrist, &QLineEdit::textChanged, this,
            &ContDetails::tfKuendigungsfrist_TextChange);
    connect(tfKuendigungsfrist, &DetailsTextField::lostFocus, this,
            &ContDetails::tfKuendigungsfrist_LostFocus);
    connect(tfSelbstbeteiligung, &QLineEdit::textChanged, this,
            &ContDetails::tfSelbstbeteiligung_TextChange);
    connect(tfSelbstbeteiligung, &DetailsTextField::lostFocus, this,
            &ContDetails::tfSelbstbeteiligung_LostFocus);
    connect(pmZahlungsweise, &QComboBox::currentIndexChanged, this,
            &ContDetails::pmZahlungsweise_Change);
    connect(tfBeitrag, &DetailsNumberField::constructContextualMenu, this,
            &ContDetails::tfBeitrag_ConstructContextualMenu);
    connect(tfBeitrag, &QLineEdit::textChanged, this, &ContDetails::tfBeitrag_TextChange);
    connect(tfBeitrag, &DetailsNumberField::lostFocus, this, &ContDetails::tfBeitrag_LostFocus);
    connect(tfLaufzeit, &QLineEdit::textChanged, this, &ContDetails::tfLaufzeit_TextChange);
    connect(tfLaufzeit, &DetailsTextField::lostFocus, this, &ContDetails::tfLaufzeit_LostFocus);
    connect(pmLaufzeit, &QComboBox::currentIndexChanged, this, &ContDetails::pmLaufzeit_Change);
    connect(pmKuendigungsfrist, &QComboBox::currentIndexChanged, this,
            &ContDetails::pmKuendigungsfrist_Change);
    connect(cbVerlaengerung, &QCheckBox::toggled, this, &ContDetails::cbVerlaengerung_Action);
    connect(DateControlBeginnDate, &DateControl::valueChanged, this,
            &ContDetails::DateControlBeginnDate_ValueChanged);
    connect(DateControlEndeDate, &DateControl::valueChanged, this,
            &ContDetails::DateControlEndeDate_ValueChanged);
    connect(SegmentedControl1, &SegmentedControl::action, this,
            &ContDetails::SegmentedControl1_Action);
    onTextChange(taBemerkung, this, [this] { taBemerkung_TextChange(); });
    connect(taBemerkung, &DetailsTextArea::lostFocus, this, &ContDetails::taBemerkung_LostFocus);
    connect(cbKundenNR, &QComboBox::editTextChanged, this, &ContDetails::cbKundenNR_TextChanged);
    connect(cbKundenNR, &DetailsComboBox::lostFocus, this, &ContDetails::cbKundenNR_LostFocus);
    connect(cbKundenNR, &QComboBox::currentIndexChanged, this, &ContDetails::cbKundenNR_Change);
    connect(cbVPerson, &QComboBox::editTextChanged, this, &ContDetails::cbVPerson_TextChanged);
    connect(cbVPerson, &DetailsComboBox::lostFocus, this, &ContDetails::cbVPerson_LostFocus);
    connect(cbVPerson, &QComboBox::currentIndexChanged, this, &ContDetails::cbVPerson_Change);
    connect(cbKategorie, &QComboBox::editTextChanged, this, &ContDetails::cbKategorie_TextChanged);
    connect(cbKategorie, &QComboBox::currentIndexChanged, this, &ContDetails::cbKategorie_Change);
    connect(cbKategorie, &DetailsComboBox::lostFocus, this, &ContDetails::cbKategorie_LostFocus);
    connect(tfVNummer, &QLineEdit::textChanged, this, &ContDetails::tfVNummer_TextChange);
    connect(tfVNummer, &DetailsTextField::lostFocus, this, &ContDetails::tfVNummer_LostFocus);
    connect(tfBenutzer, &QLineEdit::textChanged, this, &ContDetails::tfBenutzer_TextChange);
    connect(tfBenutzer, &DetailsTextField::lostFocus, this, &ContDetails::tfBenutzer_LostFocus);
    connect(tfKennwort, &QLineEdit::textChanged, this, &ContDetails::tfKennwort_TextChange);
    connect(tfKennwort, &DetailsTextField::lostFocus, this, &ContDetails::tfKennwort_LostFocus);
    connect(cvShowPW, &IconCanvas::mouseDown, this, &ContDetails::cvShowPW_MouseDown);
    connect(tfPortalURL, &QLineEdit::textChanged, this, &ContDetails::tfPortalURL_TextChange);
    connect(tfPortalURL, &DetailsTextField::lostFocus, this, &ContDetails::tfPortalURL_LostFocus);
    connect(cvOpenURL, &IconCanvas::mouseDown, this, &ContDetails::cvOpenURL_MouseDown);
    connect(CheckBoxInactive, &QCheckBox::toggled, this, &ContDetails::CheckBoxInactive_Action);
    // Covers the icons that exist as children of the form at this moment; one added later needs
    // its own event filter.
    for (IconCanvas *icon : findChildren<IconCanvas *>())
        icon->installEventFilter(this);
    // A save the database refused is tried again as the focus leaves any control of the form;
    // the text fields and boxes try it in their own leave handlers.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old && isAncestorOf(old) && saveFailed() && !leavesByItself(old))
            SaveVertrag();
    });
}

// Tells whether a control belongs to a field that already saves on leaving. Without this test, a
// refused save could be tried twice for one focus change, with two messages. A new field with its
// own leave handler has to be added to the list.
bool ContDetails::leavesByItself(const QWidget *control) const {
    const QWidget *const saving[] = {
        tfVertrag,   tfKuendigungsfrist, tfSelbstbeteiligung, tfBeitrag,   tfLaufzeit,
        taBemerkung, cbKundenNR,         cbVPerson,           cbKategorie, tfVNummer,
        tfBenutzer,  tfKennwort,         tfPortalURL};
    // The focus may sit in an inner widget, such as the line edit of an editable box, so the
    // search climbs through the parents. It ends at the form itself, which is not a saving
    // control.
    for (const QObject *up = control; up && up != this; up = up->parent())
        if (std::find(std::begin(saving), std::end(saving), up) != std::end(saving))
            return true;
    return false;
}

// The editing protocol

void ContDetails::markChanged() {
    if (m_window)
        m_window->setContentsChanged(true);
}

// The gate for edits: true when a contract is fully shown and there is a record to write to. It
// also sets the changed mark, so call it directly before changing the record and not as a mere
// query.
bool ContDetails::beginEdit() {
    if (!Module1::DataLoaded || !Module1::CurrentContract)
        return false;
    markChanged();
    return true;
}

// The record follows every keystroke, so a save started from anywhere else finds the current
// value. The typed text is turned into a number here and not at the save.
void ContDetails::tfKuendigungsfrist_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->kuendigungsfrist =
            ContractEditing::leadingNumber(tfKuendigungsfrist->text());
}

void ContDetails::tfKuendigungsfrist_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfSelbstbeteiligung_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->selbstbeteiligung =
            ContractEditing::parseAmount(tfSelbstbeteiligung->text());
}

void ContDetails::tfSelbstbeteiligung_LostFocus() {
    SaveVertrag();
}

// Each row carries its own index as data, so the first row has 0 and the second 1. This depends on
// the rows being filled in before the call.
void ContDetails::pmZahlungsweise_Open() {
    for (int row = 0; row < pmZahlungsweise->count(); ++row)
        pmZahlungsweise->setItemData(row, qint64(row));
}

// Selecting a row while a contract loads also lands here; beginEdit turns it away, so showing a
// contract does not write it back.
void ContDetails::pmZahlungsweise_Change() {
    if (!beginEdit())
        return;
    // The record keeps the visible text, not the row number. With no row selected it gets an empty
    // string.
    Module1::CurrentContract->zahlungsweise =
        pmZahlungsweise->currentIndex() < 0 ? QString() : pmZahlungsweise->currentText();
    SaveVertrag();
}

void ContDetails::tfBeitrag_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->beitrag = ContractEditing::parseAmount(tfBeitrag->text());
}

void ContDetails::tfBeitrag_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfLaufzeit_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->laufzeit = ContractEditing::leadingNumber(tfLaufzeit->text());
}

void ContDetails::tfLaufzeit_LostFocus() {
    SaveVertrag();
}

void ContDetails::pmLaufzeit_Open() {
    for (int row = 0; row < pmLaufzeit->count(); ++row)
        pmLaufzeit->setItemData(row, qint64(row));
}

void ContDetails::pmLaufzeit_Change() {
    if (!beginEdit())
        return;
    // Here the row number itself is stored, so the order of the rows is part of the data:
    // reordering them would change the meaning of stored contracts. With no selection the value is
    // -1.
    Module1::CurrentContract->laufzeit_units = pmLaufzeit->currentIndex();
    SaveVertrag();
}

void ContDetails::pmKuendigungsfrist_Open() {
    for (int row = 0; row < pmKuendigungsfrist->count(); ++row)
        pmKuendigungsfrist->setItemData(row, qint64(row));
}

void ContDetails::pmKuendigungsfrist_Change() {
    if (!beginEdit())
        return;
    Module1::CurrentContract->kfrist_units = pmKuendigungsfrist->currentIndex();
    SaveVertrag();
}

void ContDetails::lbKTermin_Open() {
    lbKTermin->setText(Texts::withoutFirstColon(LanguageModule::langKuendigungAm()));
}

void ContDetails::lbContractCurrency_Open() {
    lbContractCurrency->setText(Module1::DefaultCurrency);
}

void ContDetails::lbContractCurrency1_Open() {
    lbContractCurrency1->setText(Module1::DefaultCurrency);
}

void ContDetails::cbVerlaengerung_Action() {
    if (!beginEdit())
        return;
    // Holding the shared pointer keeps the record alive even if the save replaces the current
    // contract. Whether it was stored must be settled before the save, because a working insert
    // switches new-entry mode off and a new contract would then look like an old one.
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    // A contract not yet stored gets its event, already repeating or not, with the insert.
    const bool stored = !Module1::NewEntry && contract->vID > 0;
    contract->auto_verlaengerung = cbVerlaengerung->isChecked() ? 1 : 0;
    // The event repeats every year exactly while the contract renews itself.
    if (SaveVertrag() && stored)
        UpdateTermin();
}

// An unticked date control means no date, so the record gets a null QDateTime instead of whatever
// day the control still shows.
void ContDetails::DateControlBeginnDate_ValueChanged() {
    if (!beginEdit())
        return;
    Module1::CurrentContract->setBeginnDate(
        DateControlBeginnDate->isChecked() ? DateControlBeginnDate->dateValue() : QDateTime());
    SaveVertrag();
}

void ContDetails::DateControlEndeDate_ValueChanged() {
    if (!beginEdit())
        return;
    Module1::CurrentContract->setEndeDate(
        DateControlEndeDate->isChecked() ? DateControlEndeDate->dateValue() : QDateTime());
    SaveVertrag();
}

// The type enters the record before the name is checked. With an empty name nothing is saved or
// marked, yet the choice is kept: the later insert takes its type from the record. Index 0 gives
// Einnahmen, any other index Ausgaben.
void ContDetails::SegmentedControl1_Action(int index) {
    if (!Module1::DataLoaded || !Module1::CurrentContract)
        return;
    Module1::CurrentContract->vtype =
        index == 0 ? QStringLiteral("Einnahmen") : QStringLiteral("Ausgaben");
    // The switch stores at once, but never a contract without a name. A contract without a row
    // of its own is inserted, never written over another.
    if (tfVertrag->text().isEmpty()) {
        Module1::ShowInfoLine(LanguageModule::langKeinVertrag());
        return;
    }
    markChanged();
    SaveVertrag();
}

void ContDetails::taBemerkung_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->bemerkung = taBemerkung->toPlainText();
}

void ContDetails::taBemerkung_LostFocus() {
    SaveVertrag();
}

void ContDetails::cbKundenNR_TextChanged() {
    if (beginEdit())
        Module1::CurrentContract->kunden_nr = cbKundenNR->currentText();
}

void ContDetails::cbKundenNR_Open() {
    // The distinct numbers are read when the box first takes the focus, not at every opening.
    new FirstFocusLoader(cbKundenNR, [this] {
        if (Module1::MyDB)
            GetKundenNR();
    });
}

void ContDetails::cbKundenNR_LostFocus() {
    SaveVertrag();
}

// An index of -1 means that no list row is selected, as after clearing or free typing. It is
// skipped so that it does not count as an edit; typed text arrives through the text handler
// instead.
void ContDetails::cbKundenNR_Change() {
    if (cbKundenNR->currentIndex() >= 0 && beginEdit())
        Module1::CurrentContract->kunden_nr = cbKundenNR->currentText();
}

void ContDetails::cbVPerson_TextChanged() {
    if (beginEdit())
        Module1::CurrentContract->vperson = cbVPerson->currentText();
}

void ContDetails::cbVPerson_Open() {
    new FirstFocusLoader(cbVPerson, [this] {
        if (Module1::MyDB)
            GetVPerson();
    });
}

void ContDetails::cbVPerson_LostFocus() {
    SaveVertrag();
}

void ContDetails::cbVPerson_Change() {
    if (cbVPerson->currentIndex() >= 0 && beginEdit())
        Module1::CurrentContract->vperson = cbVPerson->currentText();
}

void ContDetails::cbKategorie_TextChanged() {
    // The typed name is read at the save; emptying the box is no edit.
    if (Module1::DataLoaded && !cbKategorie->currentText().isEmpty())
        markChanged();
}

// The id comes from the item data, so this covers categories that are already in the list. A name
// typed freely has no row and is dealt with during the save.
void ContDetails::cbKategorie_Change() {
    if (cbKategorie->currentIndex() >= 0 && beginEdit())
        Module1::CurrentContract->kategorie_id = cbKategorie->currentData().toLongLong();
}

void ContDetails::cbKategorie_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfVertrag_Open() {
    // The host is made once and owned by the form. The name field gets a bare pointer to it, so
    // the host must stay alive for as long as the field can call it.
    if (!m_nameHost)
        m_nameHost = std::make_unique<DetailsNameHost>(this);
    tfVertrag->MyWin = m_nameHost.get();
    tfVertrag->InitialText = tfVertrag->text();
    new FirstFocusLoader(tfVertrag, [this] {
        if (Module1::MyDB)
            Module1::MakeAutoCompleteCName(tfVertrag, Module1::AutoCompleteColumn::vbezeichnung);
    });
}

void ContDetails::tfVNummer_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->vnummer = tfVNummer->text();
}

void ContDetails::tfVNummer_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfBenutzer_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->benutzer = tfBenutzer->text();
}

void ContDetails::tfBenutzer_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfKennwort_TextChange() {
    // Only an edit replaces the stored cipher bytes.
    if (beginEdit())
        Module1::CurrentContract->setKennwort(tfKennwort->text());
}

void ContDetails::tfKennwort_LostFocus() {
    SaveVertrag();
}

void ContDetails::tfPortalURL_TextChange() {
    if (beginEdit())
        Module1::CurrentContract->portal_url = tfPortalURL->text();
}

void ContDetails::tfPortalURL_LostFocus() {
    SaveVertrag();
}

void ContDetails::CheckBoxInactive_Open() {
    // Without the blocker, setting the box from the record would emit toggled just as a click
    // does.
    const QSignalBlocker blocker(CheckBoxInactive);
    CheckBoxInactive->setChecked(Module1::CurrentContract && Module1::CurrentContract->isinactive);
}

// Switching in either direction saves at once. After a successful save the form is emptied and the
// selected row leaves the list, because the contract no longer belongs to the contracts listed
// there.
void ContDetails::CheckBoxInactive_Action() {
    if (!Module1::DataLoaded || !Module1::CurrentContract)
        return;
    // The pointer is kept because a save that inserts can replace the current contract, and the
    // rollback below must reach the record that was changed.
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    const bool previous = contract->isinactive;
    contract->isinactive = CheckBoxInactive->isChecked();
    markChanged();
    if (!SaveVertrag()) {
        // Nothing stored: the box and the record show the stored state again.
        contract->isinactive = previous;
        // Setting the box back emits toggled again. With DataLoaded off the handler returns at
        // once; otherwise the rollback would start another save.
        whileLoading([&] { CheckBoxInactive->setChecked(previous); });
        return;
    }
    whileLoading([&] { ClearAllFields(); });
    // With several rows selected, or none, it is not clear which row belongs to the form, so the
    // list is left as it is.
    if (m_window && m_window->ContMenu1()->selectedRowCount() == 1)
        m_window->ContMenu1()->removeSelectedRow();
}

// Saving

bool ContDetails::SaveVertrag() {
    // A message box opened by a save takes the focus, and that focus-out must not save again.
    if (m_saving)
        return false;
    // The result is true only when a row was really written. Nothing to save, a missing name, a
    // closed database and a failed write all return false, so callers must not read false as an
    // error.
    m_saving = true;
    // The guard resets the flag on every way out. A flag left on would block all later saves.
    const auto reset = qScopeGuard([this] { m_saving = false; });
    const SaveResult result = writeContract();
    // Only a failed write is reported here; a refusal has already told the user its reason inside
    // writeContract.
    if (result == SaveResult::Failed) {
        // The edit stays in the form, marked changed; the next leave or move tries again.
        Dialogs::showMessage(
            Texts::fillXX(LanguageModule::langChangesNotSaved(), tfVertrag->text()),
            saveFailureDetail() + QLatin1Char('\n') + LanguageModule::langChangesKept());
    }
    return result == SaveResult::Saved;
}

// Asks whether the form may be left. It returns false in one case, when the user cancels after a
// failed write. A save, nothing to save, a refusal and discarded changes all return true.
bool ContDetails::commitEdit() {
    // Within a save (a list it refills, a row it selects) there is nothing more to store.
    if (m_saving || !m_window)
        return true;
    // Has to come before the write, which reads the name from the field.
    tfVertrag->takeEditedName();
    // While the flag is on, SaveVertrag returns at once, so the focus changes caused by the
    // question below start no save of their own.
    m_saving = true;
    const auto reset = qScopeGuard([this] { m_saving = false; });
    for (;;) {
        if (writeContract() != SaveResult::Failed)
            return true;
        Dialogs::Question question;
        question.text = Texts::fillXX(LanguageModule::langChangesNotSavedAsk(), tfVertrag->text());
        question.detail = saveFailureDetail();
        question.yesText = LanguageModule::langTryAgain();
        question.noText = LanguageModule::langDiscardChanges();
        question.cancelText = LanguageModule::langCancel();
        // The default is another try, the answer that loses no input.
        question.defaultAnswer = Dialogs::Answer::Yes;
        question.icon = Dialogs::Question::Icon::Warning;
        switch (Dialogs::ask(question)) {
            case Dialogs::Answer::Yes:
                // This continues the surrounding for loop, not the switch, so the write runs again
                // and may lead to the same question again.
                continue;
            case Dialogs::Answer::No:
                discardEdit();
                return true;
            case Dialogs::Answer::Cancel:
                return false;
        }
    }
}

// The one place where the form is written, shared by SaveVertrag and commitEdit. It checks whether
// there is anything to write, settles the category, inserts or updates, and leaves failure
// messages to the caller, since one shows a message and the other asks.
ContDetails::SaveResult ContDetails::writeContract() {
    if (!m_window || !m_window->ContentsChanged() || !Module1::DataLoaded)
        return SaveResult::Nothing;
    if (tfVertrag->text().isEmpty()) {
        Module1::ShowInfoLine(LanguageModule::langKeinVertrag());
        return SaveResult::Refused;
    }
    // The insert path selects the new row and may load another record object, so this function
    // holds its own reference.
    const std::shared_ptr<Contract> contract = Module1::CurrentContract;
    // New-entry mode is not the only sign of an insert. A copy that could not be stored has vID 0,
    // and 0 <= 0 sends it to the insert, so it cannot overwrite the contract it was copied from.
    const bool inserting = Module1::NewEntry || !contract || contract->vID <= 0;
    // An insert needs an open connection before the category step touches the database. The
    // message is shown here, so the result is Refused and the caller adds no second one.
    if (inserting && (!Module1::MyDB || !Module1::MyDB->connect())) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return SaveResult::Refused;
    }
    // Stands before both kinds of write because the row refers to its category by id.
    Check4NewKategorie();

    bool written = false;
    if (inserting) {
        written = SaveNewContract();
        if (written) {
            // The last line of this function reads the mark: an insert that left it on would be
            // reported as Nothing although the row was stored.
            m_window->setContentsChanged(false);
            if (Module1::CreateTerminAuto)
                AddTermin();
            else if (Module1::AllowCalendarAccess)
                // Without calendar access there is no event to make by hand either.
                Module1::ShowInfoLine(LanguageModule::langAddTerminManual());
        }
    } else {
        written = contract->Save();
    }
    // Remembered beyond this call, so that leaving any other control can try a failed write again.
    m_saveFailed = !written;
    if (!written)
        return SaveResult::Failed;
    // The flag is read and cleared in one step, so one rename updates the event once. A failed
    // write returns before this point and leaves the flag on for the next try.
    if (std::exchange(tfVertrag->RenamePending, false))
        UpdateTermin();
    // The record's save clears the mark only when it wrote the row; a row gone is nothing left
    // to store.
    return m_window->ContentsChanged() ? SaveResult::Nothing : SaveResult::Saved;
}

// The remembered failure counts only while the changed mark is still on. Once the mark is cleared,
// as when the edit is discarded, no retry is started.
bool ContDetails::saveFailed() const {
    return m_saveFailed && m_window && m_window->ContentsChanged();
}

void ContDetails::editName() {
    if (!m_window)
        return;
    // From the toolbar or a key pressed in another window the focus is elsewhere: the name
    // typed next belongs here.
    showInFront(m_window);
    // Setting the focus on a field that already has it brings no focus-in event. The starting name
    // and the earlier changed state are therefore noted here, and the next edit is compared with
    // the right values.
    if (tfVertrag->hasFocus()) {
        tfVertrag->InitialText = tfVertrag->text();
        tfVertrag->ChangedBefore = m_window->ContentsChanged();
    }
    tfVertrag->setFocus(Qt::OtherFocusReason);
    // The whole name is selected, so typing replaces it at once.
    tfVertrag->selectAll();
}

// Builds two lines for the message: the path of the database file and the cause of the failure.
// Call it soon after the failed write, before another statement can change the cause.
QString ContDetails::saveFailureDetail() const {
    const platform::Database &db = Module1::db();
    return Module1::ShellPath(db.databaseFile()) + QLatin1Char('\n') +
           Module1::DatabaseCauseText(db, false);
}

// The flags and the mark go off first. Showing the stored contract again then finds no pending
// change and cannot save the edit that is being thrown away.
void ContDetails::discardEdit() {
    m_saveFailed = false;
    tfVertrag->RenamePending = false;
    m_window->setContentsChanged(false);
    const std::shared_ptr<Contract> shown = Module1::CurrentContract;
    if (shown && shown->vID > 0 && !Module1::NewEntry) {
        // The stored contract again, as it was before the edit.
        m_window->ContMenu1()->showInPane(shown->vID);
    } else {
        // A new contract that was never stored leaves nothing behind.
        Module1::NewEntry = false;
        m_window->ContMenu1()->emptyAndDisable();
        Module1::VertragID = 0;
        Module1::CurrentContract = std::make_shared<Contract>();
    }
    // The name now shown becomes the new starting point, so the discarded one does not count as an
    // edit.
    tfVertrag->InitialText = tfVertrag->text();
}

// Gathers the row from three places: the controls, the current record and the Module1 values for
// partner, category and address book entry. On success it also refreshes the list and shows the
// new contract; on failure it changes neither the form nor the mode.
bool ContDetails::SaveNewContract() {
    platform::Database *db = Module1::MyDB.get();
    if (!db || !db->connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return false;
    }
    // Stands in when there is no current contract, so the dates, type and portal address get their
    // default values. The reference is used up before the insert, because the reload further down
    // can replace the current record.
    const Contract empty;
    const Contract &record = Module1::CurrentContract ? *Module1::CurrentContract : empty;
    ContractEditing::NewContractRow row;
    row.vbezeichnung = tfVertrag->text();
    row.vnummer = tfVNummer->text();
    row.vpartner_id = Module1::VPartnerID;
    row.vperson = cbVPerson->currentText();
    row.kunden_nr = cbKundenNR->currentText();
    row.kategorie_id = Module1::KategorieID;
    // The dates come from the record, where an unticked control is already a null date; the date
    // controls themselves may still show a day.
    row.beginn = record.BeginnDate;
    row.laufzeit = tfLaufzeit->text();
    row.laufzeit_units = pmLaufzeit->currentIndex();
    row.auto_verlaengerung = cbVerlaengerung->isChecked();
    row.beitrag = tfBeitrag->text();
    row.zahlungsweise =
        pmZahlungsweise->currentIndex() < 0 ? QString() : pmZahlungsweise->currentText();
    row.selbstbeteiligung = tfSelbstbeteiligung->text();
    row.kuendigungsfrist = tfKuendigungsfrist->text();
    row.k_termin = record.KterminDate;
    row.kfrist_units = pmKuendigungsfrist->currentIndex();
    row.ende_vertrag = record.EndeDate;
    row.benutzer = tfBenutzer->text();
    row.kennwort = tfKennwort->text();
    row.portal_url = record.portal_url;
    row.bemerkung = taBemerkung->toPlainText();
    row.isinactive = CheckBoxInactive->isChecked();
    row.vtype = record.vtype;
    row.abuid = Module1::ABid;

    const qint64 id = ContractEditing::insertNewContract(*db, row);
    if (id <= 0) {
        // New-entry mode stays, so the next save tries the insert again; the caller tells why.
        return false;
    }
    // The contract counts as stored from here on. The mode is switched off before the list is
    // reloaded, so nothing triggered by the selection can insert the contract a second time.
    Module1::NewEntry = false;
    Module1::VertragID = id;
    Module1::NewID = QString::number(id);
    lbID->setText(QStringLiteral("ID: ") + Module1::NewID);
    Module1::ShowInfoLine(Texts::fillHash(LanguageModule::langSaveEntry(), Module1::NewID));
    if (m_window) {
        m_window->setContentsChanged(false);
        // Refilling the list and selecting a row changes many controls. With DataLoaded off, none
        // of these changes is taken for an edit.
        Module1::DataLoaded = false;
        m_window->ContMenu1()->GetAllContracts();
        m_window->ContMenu1()->SelectVertrag(id);
        // An inactive contract is not in the list; the form shows it all the same.
        if (!Module1::CurrentContract || Module1::CurrentContract->vID != id)
            ShowContract(id);
    }
    Module1::DataLoaded = true;
    return true;
}

// New and copied contracts

bool ContDetails::AddVertrag() {
    // Must be off before the fields are cleared: otherwise each emptied field would write its
    // blank value into the contract still shown.
    Module1::DataLoaded = false;
    ClearAllFields();
    Module1::NewEntry = true;
    // A fresh record, so no edit of the new entry can land in the contract shown before.
    Module1::CurrentContract = std::make_shared<Contract>();
    // The insert reads the category and the address book id from these shared values, so the ones
    // of the previous contract would otherwise go into the new one.
    Module1::KategorieID = 0;
    Module1::ABid.clear();
    EnableAllFields(true);
    setEnabled(true);
    // A contract without a name is refused, so the new one starts with a default name that can be
    // typed over.
    tfVertrag->setText(LanguageModule::langVertragNeu());
    Contract().Add();
    // The add leaves new-entry mode only when its insert worked.
    const bool inserted = !Module1::NewEntry;
    Module1::DataLoaded = true;
    // Set whether the insert worked or not. After a failure NewEntry is still on, so the next save
    // takes the insert path again.
    markChanged();
    editName();
    return inserted;
}

// Unlike AddVertrag, this writes a row with just an id and a name and lets the list load it. If
// the insert fails, the form, the mode and the current contract stay as they were.
bool ContDetails::AddNewVertrag() {
    platform::Database *db = Module1::MyDB.get();
    if (!db || !db->connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return false;
    }
    const QString name = LanguageModule::langVertragNeu();
    // The id is chosen before the insert, so it is known afterwards for the list row without
    // asking the database.
    const qint64 id = Module1::NextContractId();
    if (!db->execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"),
                     {id, name})) {
        Module1::DisplayDatabaseError(true);
        return false;
    }
    Module1::NewEntry = false;
    Module1::VertragID = id;
    if (m_window) {
        // The row goes last, whatever the sort; selecting it loads the new contract.
        m_window->ContMenu1()->appendRow(name + QLatin1Char('|'), id);
        // Cleared before editName, which may record the mark as the state before the edit.
        m_window->setContentsChanged(false);
        editName();
    }
    return true;
}

void ContDetails::CopyContract() {
    const std::shared_ptr<Contract> shown = Module1::CurrentContract;
    if (!shown)
        return;
    // The outcome is read from new-entry mode below: off means the copy was inserted, on means it
    // has no row.
    shown->Copy();
    if (!Module1::NewEntry) {
        // The copy on show now has the notice date but no event of its own.
        if (Module1::CreateTerminAuto)
            AddTermin();
        return;
    }
    // Not inserted: the form holds a copy without a row, which the first save inserts.
    auto copy = std::make_shared<Contract>(*shown);
    // With vID 0 the next save inserts. The event id is emptied so that later changes to the copy
    // cannot touch the original's calendar event. Both are set on a separate object, which leaves
    // the original record as it was.
    copy->vID = 0;
    copy->terminUID.clear();
    Module1::CurrentContract = copy;
}
