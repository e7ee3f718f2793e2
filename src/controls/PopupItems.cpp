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
        if (item.data.isValid())
            row->setData(item.data, Qt::UserRole);
        rows.append(row);
    }
    model->invisibleRootItem()->appendRows(rows);
}
