#pragma once

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "categories/WindowKategorien.h"

// Driving the categories window's list as the user does.
namespace categorylist {

// The open in-place editor of the list, or nullptr.
inline QLineEdit *editor(WindowKategorien *w) {
    for (QLineEdit *field : w->arlKategorien()->viewport()->findChildren<QLineEdit *>())
        if (field->isVisible())
            return field;
    return nullptr;  // a closed editor waits hidden for its deletion
}

inline void selectRow(WindowKategorien *w, int row) {
    QAbstractItemView *list = w->arlKategorien();
    const QRect cell = list->visualRect(w->rows()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// Add, delete or rename: the three segments below the list.
inline void pressSegment(WindowKategorien *w, int segment) {
    QTest::mouseClick(w->SegmentedControl1(), Qt::LeftButton, {}, QPoint(segment * 24 + 12, 12));
}

}  // namespace categorylist
