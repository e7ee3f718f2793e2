/*
 * Completes typed text in place from a list of words. The key and input method handlers set
 * m_typing just while QLineEdit handles the event; the textEdited signal sent meanwhile leads to
 * complete. The Module1 functions supply the words.
 */
#include "controls/AutoCompleteFields.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

AutoCompletingLineEdit::AutoCompletingLineEdit(QWidget *parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_typing)
            complete(text);
    });
}

void AutoCompletingLineEdit::keyPressEvent(QKeyEvent *event) {
    // Only keys that insert characters complete; backspace, delete and shortcuts such as cut
    // edit the text without completing it again.
    const QString inserted = event->text();
    m_typing = !inserted.isEmpty() && inserted.at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    QLineEdit::keyPressEvent(event);
    m_typing = false;
}

void AutoCompletingLineEdit::inputMethodEvent(QInputMethodEvent *event) {
    m_typing = !event->commitString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    m_typing = false;
}

void AutoCompletingLineEdit::complete(const QString &typed) {
    // Typing in the middle of the text completes nothing, and an empty text would match every
    // word.
    if (typed.isEmpty() || cursorPosition() != typed.size())
        return;
    const QString key = typed.toLower();
    for (const QString &word : std::as_const(Words)) {
        // The first match in list order wins. A word equal to the typed text but for case also
        // matches and brings its own spelling.
        if (word.size() < typed.size() || word.left(typed.size()).toLower() != key)
            continue;
        // setText doesn't emit textEdited, so this can't call itself again. Typed "be" with the
        // word "Berlin" shows "Berlin" with 4 characters selected from position 2; the next typed
        // character replaces them.
        setText(word);
        setSelection(int(typed.size()), int(word.size() - typed.size()));
        return;
    }
}

namespace Module1 {

namespace {
void fill(AutoCompletingLineEdit *field, AutoCompleteColumn column) {
    bool ok = false;
    const QStringList words = AutoCompleteWords(column, &ok);
    if (ok)
        field->Words = words;
}
}  // namespace

void MakeAutoComplete(TextFieldChangeVPartner *field, AutoCompleteColumn column) {
    fill(field, column);
}

void MakeAutoCompleteCName(tfChangeContractBezeichnung *field, AutoCompleteColumn column) {
    fill(field, column);
}

}  // namespace Module1
