#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class Window2;

// A scroll hint of the details form: an arrow that lights up under the pointer and, when
// clicked, scrolls the form to its bottom or top.
class ScrollHintLabel : public QLabel {
    Q_OBJECT
public:
    ScrollHintLabel(const QString &arrow, QWidget *parent);

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setColour(const char *colour);
};

// The details form of one contract. A small version of the form that offers what the main
// window uses: the id label, name, number, category, partner and contractor fields, the
// calendar icon, the scroll hints, and new, insert and delete of a contract.
class ContDetails : public QWidget {
    Q_OBJECT
public:
    ContDetails(Window2 *window, QWidget *parent);

    QLabel *lbID = nullptr;
    QLineEdit *tfVertrag = nullptr;
    QLineEdit *tfVNummer = nullptr;
    QComboBox *cbKategorie = nullptr;
    QComboBox *cbVPartner = nullptr;
    QLineEdit *tfContractor = nullptr;
    QPushButton *cvRemoveContact = nullptr;
    QWidget *cvCalender = nullptr;
    ScrollHintLabel *lbDown = nullptr;
    ScrollHintLabel *lbUp = nullptr;

    // Inserts a contract named "New contract", appends its row to the list and selects it;
    // false when nothing was inserted.
    bool AddNewVertrag();
    // Empties the form and inserts a new contract at once; a fresh record takes the edits.
    void AddVertrag();
    // Deletes the selected contract after the user confirmed it.
    void DeleteVertrag();
    // The partner popup from the partner table: "None", then the partners by name.
    void GetVPartner();
    void ClearAllFields();
    // Loads the contract into the form; the record becomes Module1::CurrentContract.
    void ShowContract(qint64 id);

private:
    void cbKategorie_Change();

    QPointer<Window2> m_window;
};
