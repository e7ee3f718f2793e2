#pragma once

#include <QMainWindow>
#include <QScrollArea>
#include <optional>

#include "platform/addressbook/AddressBook.h"

class QCheckBox;
class QPushButton;

// A read-only person card: a header with photo, names, title and company, then every field by
// kind (e-mails primary first), each value a selectable plain-text label. Without a person it
// stays empty.
class PersonCardView : public QScrollArea {
    Q_OBJECT
public:
    explicit PersonCardView(QWidget *parent = nullptr);

    // Linked cards do not exist in a folder of vCards; kept so the card can ask for them.
    bool shouldShowLinkedPeople = false;
    // Cards are never edited here.
    bool editing = false;

    void setPerson(const std::optional<platform::ContactCard> &card);
    const std::optional<platform::ContactCard> &person() const { return m_person; }

    // The name the card shows above the fields: the name parts, else the formatted name, else
    // the company.
    static QString nameOf(const platform::ContactCard &card);
    // The label shown for a value's TYPE or X-ABLabel, localised.
    static QString labelFor(const QStringList &types, const QString &label,
                            const QString &fallback);

private:
    std::optional<platform::ContactCard> m_person;
};

// The person card window, made anew for each opening; it shows the person that
// Module1::ABuidToShow names when it is made.
class wABDetails : public QMainWindow {
    Q_OBJECT
public:
    wABDetails();

    QString personId() const { return m_personId; }
    PersonCardView *m = nullptr;  // the person view
    PersonCardView *CocoaControlMBS1 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;

    void PushButton1_Action();
    void CheckBox1_Action();

private:
    QString m_personId;
};
