/*
 * Fills a combo box from a list of items and compares the two. Both functions work on the rows of
 * a QStandardItemModel when the popup shows column 0 of one, and otherwise fall back on the
 * popup's own functions.
 */
#include "controls/PopupItems.h"

#include <QComboBox>
#include <QStandardItemModel>

void appendPopupItems(QComboBox *popup, const QList<PopupItem> &items) {
    auto *model = qobject_cast<QStandardItemModel *>(popup->model());
    if (!model || popup->modelColumn() != 0) {
        for (const PopupItem &item : items)
            popup->addItem(item.text, item.data);
        return;
    }
    QList<QStandardItem *> rows;
    rows.reserve(items.size());
    for (const PopupItem &item : items) {
        auto *row = new QStandardItem(item.text);
        // An invalid value is not stored, so the row reads back as an invalid QVariant and
        // holdsPopupItems() finds it equal.
        if (item.data.isValid())
            row->setData(item.data, Qt::UserRole);
        rows.append(row);
    }
    // The model takes ownership of the rows.
    model->invisibleRootItem()->appendRows(rows);
}

bool holdsPopupItems(const QComboBox *popup, const QList<PopupItem> &items) {
    // Equal counts come first, so that every row index below exists on both sides.
    if (popup->count() != items.size())
        return false;
    // Through the items themselves: the popup's own accessors make an index and a lookup for
    // every row.
    const auto *model = qobject_cast<const QStandardItemModel *>(popup->model());
    const bool direct = model && popup->modelColumn() == 0;
    for (int row = 0; row < items.size(); ++row) {
        const QStandardItem *item = direct ? model->item(row) : nullptr;
        const QString text = item ? item->text() : popup->itemText(row);
        const QVariant data = item ? item->data(Qt::UserRole) : popup->itemData(row);
        if (text != items[row].text || data != items[row].data)
            return false;
    }
    return true;
}
