#pragma once

#include <QLineEdit>
#include <QStringList>

#include "controls/NameFieldHost.h"
#include "core/AutoComplete.h"

// The details pane's contract name field: completes the name from the names in use and, when
// it is left after a change, stores the name in the current contract and saves it.
class tfChangeContractBezeichnung : public QLineEdit {
    Q_OBJECT
public:
    explicit tfChangeContractBezeichnung(QWidget *parent = nullptr);

    QString InitialText;  // the text when the field last gained focus
    bool ChangedBefore = false;  // the window's changed mark then
    NameFieldHost *MyWin = nullptr;
    QStringList Words;
    bool Suppress = false;  // the last key pressed here was Backspace

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void LostFocus();
};

namespace Module1 {

// As MakeAutoComplete, for the contract name field.
void MakeAutoCompleteCName(tfChangeContractBezeichnung *field, AutoCompleteColumn column);

}  // namespace Module1
