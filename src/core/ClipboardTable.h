#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A table as the clipboard takes it: the heading line, one line per row in the order given, and
// an optional total line; fields joined by a tab, every line ended by "\n". Fields go unchanged:
// no quoting, no escaping, no trimming.
struct ClipboardTable {
    QStringList headings;
    int rowCount = 0;
    // The field of one row and column (0 to headings.size() - 1).
    std::function<QString(int row, int column)> field;
    // Written after the rows when not empty.
    QStringList totalLine;

    QString text() const;

    // The message of the overview and the price history after a copy, the same in every language.
    static QString copiedMessage();
};
