#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// Presses Tab in `window` from its first field in reading order round to that field again, and
// checks that Tab met every field that takes the focus by Tab (shown and enabled) in reading
// order: row by row from the top, fields whose heights overlap sharing a row, left to right
// within a row; a row that holds a field as high as a stack of others beside it is read column
// by column, each column again row by row. The buttons of an exclusive group are one field, as
// Tab stops at one of them. A block, given by the fields' names, is read whole and in its order
// where its first field stands. "" when Tab follows that order, else where it first leaves it,
// by the fields' object names.
QString tabOrderFault(QWidget *window, const QList<QStringList> &blocks = {});

// A field's name in a failure: its object name, the name of the control it takes the focus for,
// or where it has no name, its class inside its parent.
QString fieldName(const QWidget *field);

}  // namespace testsupport
