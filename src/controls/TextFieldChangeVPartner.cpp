#include "controls/TextFieldChangeVPartner.h"

#include <QKeyEvent>

namespace AutoCompletion {

namespace {
// Simple per-character lowering, so that positions stay those of the typed text.
[[gnu::always_inline]] inline char16_t lowered(char16_t u) {
    if (u < 128)
        return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    return QChar::toLower(char32_t(u));
}
}  // namespace

qsizetype FirstMatch(const QStringList &words, QStringView text) {
    const qsizetype n = text.size();
    if (n == 0)
        return -1;
    // Lower the typed text once; each word is lowered only as far as it is compared.
    QVarLengthArray<char16_t, 64> key(n);
    for (qsizetype i = 0; i < n; ++i)
        key[i] = lowered(text[i].unicode());
    const char16_t *const typed = key.constData();
    qsizetype index = 0;
    for (const QString &word : words) {
        if (word.size() >= n) {
            const auto *chars = reinterpret_cast<const char16_t *>(word.constData());
            qsizetype i = 0;
            while (i < n && lowered(chars[i]) == typed[i])
                ++i;
            if (i == n)
                return index;
        }
        ++index;
    }
    return -1;
}

void Complete(QLineEdit &field, const QStringList &words, bool suppress,
              ContentsChangedHost *window) {
    const QString typed = field.text();
    const qsizetype n = typed.size();
    if (n > 0 && !suppress) {
        const qsizetype match = FirstMatch(words, typed);
        if (match >= 0) {
            const QString &word = words.at(match);
            field.setText(word);
            field.setSelection(int(n), int(word.size() - n));
        }
    }
    if (window)
        window->setContentsChanged(true);
}

}  // namespace AutoCompletion

TextFieldChangeVPartner::TextFieldChangeVPartner(QWidget *parent) : QLineEdit(parent) {
    // Only the user's edits complete and mark; a value the window puts in is left as it is.
    connect(this, &QLineEdit::textEdited, this,
            [this] { AutoCompletion::Complete(*this, Words, Suppress, MyWin); });
}

void TextFieldChangeVPartner::keyPressEvent(QKeyEvent *event) {
    Suppress = event->key() == Qt::Key_Backspace;
    QLineEdit::keyPressEvent(event);
}

namespace Module1 {

void MakeAutoComplete(TextFieldChangeVPartner *field, AutoCompleteColumn column) {
    bool ok = false;
    QStringList words = AutoCompleteWords(column, &ok);
    if (ok)
        field->Words = std::move(words);
}

}  // namespace Module1
