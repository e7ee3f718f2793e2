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
    // A new name taken into the record whose appointment has not been retitled yet.
    bool RenamePending = false;

    // While the field has the focus, takes a changed name into the current contract as leaving
    // it would, without saving; the edit goes on from there. True when it took a new name.
    bool takeEditedName();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void LostFocus();
    // Takes a changed name into the current contract (a refused empty name is put back); true
    // when it took a new one.
    bool takeName();
};

namespace Module1 {

// As MakeAutoComplete, for the contract name field.
void MakeAutoCompleteCName(tfChangeContractBezeichnung *field, AutoCompleteColumn column);

}  // namespace Module1
