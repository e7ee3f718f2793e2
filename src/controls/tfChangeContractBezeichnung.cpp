#include "controls/tfChangeContractBezeichnung.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <utility>

#include "core/Contract.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "texts/Texts.h"

tfChangeContractBezeichnung::tfChangeContractBezeichnung(QWidget *parent) : QLineEdit(parent) {
    // While a contract is being loaded into the pane, nothing the field shows is an edit.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (Module1::DataLoaded)
            AutoCompletion::Complete(*this, Words, Suppress, MyWin);
    });
}

void tfChangeContractBezeichnung::keyPressEvent(QKeyEvent *event) {
    Suppress = event->key() == Qt::Key_Backspace;
    QLineEdit::keyPressEvent(event);
}

void tfChangeContractBezeichnung::focusInEvent(QFocusEvent *event) {
    // Back from the field's context menu the edit goes on, so its starting text stays.
    if (Module1::DataLoaded && event->reason() != Qt::PopupFocusReason) {
        InitialText = text();
        ChangedBefore = MyWin && MyWin->contentsChanged();
    }
    QLineEdit::focusInEvent(event);
}

void tfChangeContractBezeichnung::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment; the user is still editing.
    if (event->reason() != Qt::PopupFocusReason)
        LostFocus();
}

void tfChangeContractBezeichnung::LostFocus() {
    if (!Module1::DataLoaded || !MyWin)
        return;
    // A save that failed before is tried again at the next leave, with or without a new name.
    if (!takeName() && !MyWin->saveFailed())
        return;
    // The appointment follows only a name that was stored.
    if (MyWin->SaveVertrag() && std::exchange(RenamePending, false))
        MyWin->UpdateTermin();
}

bool tfChangeContractBezeichnung::takeName() {
    if (!Module1::DataLoaded || !MyWin)
        return false;
    const QString name = text();
    // Exact: a change of capitals only is a rename too.
    if (name == InitialText)
        return false;
    if (name.isEmpty()) {
        // A contract needs a name: refused, and the stored name comes back so that the next
        // edit of the contract saves as usual.
        Module1::ShowInfoLine(LanguageModule::langKeinVertrag());
        QString stored = Module1::CurrentContract ? Module1::CurrentContract->vbezeichnung
                                                  : QString();
        if (stored.isEmpty())
            stored = InitialText;
        setText(stored);
        InitialText = stored;
        // Typing the refused name marked the window; what was pending before stays pending.
        MyWin->setContentsChanged(ChangedBefore);
        return false;
    }
    MyWin->setContentsChanged(true);
    if (Module1::CurrentContract)
        Module1::CurrentContract->vbezeichnung = name;
    RenamePending = true;
    return true;
}

bool tfChangeContractBezeichnung::takeEditedName() {
    if (!hasFocus())
        return false;
    const bool taken = takeName();
    // Leaving later finds the name taken.
    if (taken)
        InitialText = text();
    return taken;
}

namespace Module1 {

void MakeAutoCompleteCName(tfChangeContractBezeichnung *field, AutoCompleteColumn column) {
    bool ok = false;
    QStringList words = AutoCompleteWords(column, &ok);
    if (ok)
        field->Words = std::move(words);
}

}  // namespace Module1
