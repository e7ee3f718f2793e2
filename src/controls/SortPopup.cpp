/*
 * Carries a sort choice from the popup to the contract list. The activated signal leads to
 * Event_Action, which reads the entry's tag, has orderFor turn it into SQL text, stores that in
 * Module1 and calls the refill callback.
 */
#include "controls/SortPopup.h"

#include <QSignalBlocker>

#include "core/Module1.h"

myNSPopUpButtonMBSSort::myNSPopUpButtonMBSSort(const QRect &frame, std::function<void()> refill,
                                               QWidget *parent)
    : QComboBox(parent), m_refill(std::move(refill)) {
    setObjectName(QStringLiteral("myNSPopUpButtonMBSSort"));
    setGeometry(frame);
    // Only the user's choice sorts; filling and selecting from code do not.
    connect(this, &QComboBox::activated, this, &myNSPopUpButtonMBSSort::Event_Action);
}

void myNSPopUpButtonMBSSort::addEntry(const QString &title) {
    // The first item added to an empty combo box becomes current and would emit
    // currentIndexChanged.
    const QSignalBlocker blocker(this);
    addItem(title);
}

void myNSPopUpButtonMBSSort::setTag(int entry, qint64 tag) {
    setItemData(entry, tag);
}

qint64 myNSPopUpButtonMBSSort::tag(int entry) const {
    // An entry without a tag reads as 0, so choosing it clears the order.
    return itemData(entry).toLongLong();
}

QString myNSPopUpButtonMBSSort::orderFor(qint64 tag) {
    switch (tag) {
        case 1:
            return QStringLiteral(" ORDER BY vertrag.vbezeichnung ASC");
        case 2:
            return QStringLiteral(" ORDER BY vertrag.vnummer ASC");
        case 3:
            return QStringLiteral(" ORDER BY vertrag.vperson ASC");
        case 4:
            return QStringLiteral(" ORDER BY vertrag.beginn ASC");
        case 5:
            return QStringLiteral(" ORDER BY vertrag.k_termin ASC");
        default:
            return {};
    }
}

void myNSPopUpButtonMBSSort::Event_Action(int entry) {
    if (entry < 0)
        return;
    // An entry past the table (a longer translation) keeps the order and still reloads.
    const qint64 chosen = tag(entry);
    // orderFor returns an empty text for 0 and for 6 alike; this check lets 0 clear the order
    // while 6 leaves it.
    if (chosen >= 0 && chosen <= 5)
        Module1::SQLOrderString = orderFor(chosen);
    if (m_refill)
        m_refill();
}
