#pragma once

#include <QComboBox>
#include <QRect>
#include <QString>
#include <functional>

// The toolbar's sort popup. Its entries carry a tag; choosing one sets the contract list's order
// Module1::SQLOrderString from a fixed list by that tag and refills the list.
class myNSPopUpButtonMBSSort : public QComboBox {
    Q_OBJECT
public:
    myNSPopUpButtonMBSSort(const QRect &frame, std::function<void()> refill,
                           QWidget *parent = nullptr);

    // Appends an entry; the tag of the last entry is set with setTag.
    void addEntry(const QString &title);
    void setTag(int entry, qint64 tag);
    qint64 tag(int entry) const;

    // The ORDER BY part for a tag 0 to 5; empty for 0 and for tags outside the table.
    static QString orderFor(qint64 tag);

    // The user's choice of an entry: the order of its tag (a tag outside 0 to 5 keeps the
    // current one), then one refill.
    void Event_Action(int entry);

private:
    std::function<void()> m_refill;
};
