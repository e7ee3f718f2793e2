/*
 * Builds the whole text in one pass, asking the field callback for each cell only when it is
 * written.
 */
#include "core/ClipboardTable.h"

QString ClipboardTable::text() const {
    const QChar tab = QLatin1Char('\t');
    const QChar end = QLatin1Char('\n');
    const int columns = int(headings.size());
    QString out;
    // A rough guess saves most of the regrowing on long tables.
    out.reserve((rowCount + 2) * columns * 12);
    out += headings.join(tab);
    out += end;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                out += tab;
            // field must be set once there is a row and a heading, as calling an empty
            // std::function throws.
            out += field(row, column);
        }
        out += end;
    }
    if (!totalLine.isEmpty()) {
        out += totalLine.join(tab);
        out += end;
    }
    return out;
}

QString ClipboardTable::copiedMessage() {
    return QStringLiteral("Alle Daten wurden in die Zwischenablage kopiert");
}
