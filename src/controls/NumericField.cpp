#include "controls/NumericField.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// True when a key with this text is swallowed in a field that holds currentText.
bool refusesKey(const QString &key, const QString &currentText) {
    // Keys without text (arrows, modifiers, function keys) are never judged.
    if (key.isEmpty())
        return false;
    if (std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // The whole text counts, even a "." that is selected and would be replaced.
    if (key == QLatin1String(".") && !currentText.isEmpty() && !currentText.contains(u'.'))
        return false;
    const char16_t code = key.front().unicode();
    if (code < 32 || code == 127 || code == u',')
        return false;
    return true;
}

}  // namespace

void EditFieldDoubleAndInteger::keyPressEvent(QKeyEvent *event) {
    // Shortcuts such as paste, undo and select all keep working.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && refusesKey(event->text(), text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
