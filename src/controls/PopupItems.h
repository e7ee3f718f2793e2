#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;

// One item of a popup: its text and the value kept under Qt::UserRole (none when invalid).
struct PopupItem {
    QString text;
    QVariant data;
};

// Appends the items in one insertion: an addItem per row makes the popup and its list hear of
// every row on its own, which costs more than the statement that read them.
void appendPopupItems(QComboBox *popup, const QList<PopupItem> &items);

// Whether the popup holds exactly these items, texts and values, in this order.
bool holdsPopupItems(const QComboBox *popup, const QList<PopupItem> &items);
