#pragma once

#include <QLineEdit>
#include <QStringList>

#include "core/AutoComplete.h"

// A text field that completes what the user types with the first of its Words that begins with
// the typed text (compared in lower case); the completed rest is selected. Text set by the
// program is never completed, nor is a deletion.
class AutoCompletingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AutoCompletingLineEdit(QWidget *parent = nullptr);

    QStringList Words;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void complete(const QString &typed);

    bool m_typing = false;
};

// The partners window's address, contact and agent fields.
class TextFieldChangeVPartner : public AutoCompletingLineEdit {
    Q_OBJECT
public:
    using AutoCompletingLineEdit::AutoCompletingLineEdit;
};

// The details pane's contract name field.
class tfChangeContractBezeichnung : public AutoCompletingLineEdit {
    Q_OBJECT
public:
    using AutoCompletingLineEdit::AutoCompletingLineEdit;
};

namespace Module1 {

// Fill the field's Words with the column's stored values; a failed lookup leaves them.
void MakeAutoComplete(TextFieldChangeVPartner *field, AutoCompleteColumn column);
void MakeAutoCompleteCName(tfChangeContractBezeichnung *field, AutoCompleteColumn column);

}  // namespace Module1
