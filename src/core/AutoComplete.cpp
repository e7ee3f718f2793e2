/*
 * Collects the words a completing field can offer, by reading the distinct stored values of one
 * database column. sourceOf maps the enum value to a fixed table and column, and AutoCompleteWords
 * builds the query from that pair and gathers the rows. The ok flag tells an empty column from a
 * failed read.
 */
#include "core/AutoComplete.h"

#include "core/Module1.h"
#include "core/Paths.h"

namespace Module1 {

namespace {
struct Source {
    const char *table;
    const char *column;
};

Source sourceOf(AutoCompleteColumn column) {
    switch (column) {
        case AutoCompleteColumn::vstrasse:
            return {"vpartner", "vstrasse"};
        case AutoCompleteColumn::vplz:
            return {"vpartner", "vplz"};
        case AutoCompleteColumn::vort:
            return {"vpartner", "vort"};
        case AutoCompleteColumn::vland:
            return {"vpartner", "vland"};
        case AutoCompleteColumn::vtelefon:
            return {"vpartner", "vtelefon"};
        case AutoCompleteColumn::vfax:
            return {"vpartner", "vfax"};
        case AutoCompleteColumn::vmail:
            return {"vpartner", "vmail"};
        case AutoCompleteColumn::vurl:
            return {"vpartner", "vurl"};
        case AutoCompleteColumn::berater:
            return {"vpartner", "berater"};
        case AutoCompleteColumn::berater_telefon:
            return {"vpartner", "berater_telefon"};
        case AutoCompleteColumn::berater_telefax:
            return {"vpartner", "berater_telefax"};
        case AutoCompleteColumn::berater_mobiltelefon:
            return {"vpartner", "berater_mobiltelefon"};
        case AutoCompleteColumn::berater_email:
            return {"vpartner", "berater_email"};
        case AutoCompleteColumn::vbezeichnung:
            return {"vertrag", "vbezeichnung"};
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so
    // compilers can warn about an enumerator without a case.
    return {"vpartner", "vort"};
}
}  // namespace

QStringList AutoCompleteWords(AutoCompleteColumn column, bool *ok) {
    // Cleared up front so that each early return below reports failure.
    if (ok)
        *ok = false;
    if (!CheckConnection())
        return {};
    // Table and column come from the fixed list above. They stay unquoted: SQLite would read an
    // unknown quoted name as a text literal instead of failing.
    const Source source = sourceOf(column);
    const QString col = QString::fromLatin1(source.column);
    // For vort this gives "SELECT distinct vort FROM vpartner ORDER BY vort".
    platform::Statement st = db().prepare(QStringLiteral("SELECT distinct %1 FROM %2 ORDER BY %1")
                                              .arg(col, QString::fromLatin1(source.table)));
    if (!st.isValid())
        return {};
    QStringList words;
    while (st.step())
        words << st.text(0);
    // step() ends the loop on an error as well as after the last row, so a list cut short is
    // dropped here.
    if (db().hasError())
        return {};
    if (ok)
        *ok = true;
    return words;
}

}  // namespace Module1
