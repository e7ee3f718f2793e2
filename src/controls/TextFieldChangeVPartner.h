#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QStringView>

#include "core/AutoComplete.h"

// The changed mark of the window that holds a completing field; the window's save handlers test
// it. Our own flag, so that filling a window never looks like an edit to the desktop.
class ContentsChangedHost {
public:
    virtual ~ContentsChangedHost() = default;
    virtual void setContentsChanged(bool changed) = 0;
};

namespace AutoCompletion {

// Index of the first word whose first characters equal the text, both lower-cased; -1 when none
// (also for an empty text). A word shorter than the text never matches.
qsizetype FirstMatch(const QStringList &words, QStringView text);

// The completion step after the user changed the field's text: unless the text is empty or the
// last key was Backspace, the first matching word replaces the text in its stored form and its
// untyped rest is selected. The window is marked changed in every case.
void Complete(QLineEdit &field, const QStringList &words, bool suppress,
              ContentsChangedHost *window);

}  // namespace AutoCompletion

// A partner field that completes the user's typing from the values its column already holds.
class TextFieldChangeVPartner : public QLineEdit {
    Q_OBJECT
public:
    explicit TextFieldChangeVPartner(QWidget *parent = nullptr);

    ContentsChangedHost *MyWin = nullptr;
    QStringList Words;
    bool Suppress = false;  // the last key pressed here was Backspace

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

namespace Module1 {

// Replaces the field's Words with the column's distinct values in the database's order; when
// the database cannot be reached the message is shown and the words stay as they were.
void MakeAutoComplete(TextFieldChangeVPartner *field, AutoCompleteColumn column);

}  // namespace Module1
