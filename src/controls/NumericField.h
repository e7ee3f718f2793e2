#pragma once

#include <QLineEdit>

// A text field that lets only the keys of a decimal number through: digits, commas, one "."
// and the editing and navigation keys. Other typed keys are swallowed silently. Text that the
// program sets or the user pastes or drops is taken as it is.
class EditFieldDoubleAndInteger : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
