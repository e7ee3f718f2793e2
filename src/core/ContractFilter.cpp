/*
 * Turns the filter state of the contract list into SQL by looking it up in a fixed table instead
 * of assembling conditions piece by piece. build normalises the input, finds the one row whose
 * category, partner, person and type agree with it, fills in that row's two text templates and
 * returns them with the values to bind. The list text goes after listHead, the print text carries
 * the same conditions without sorting. Nothing is kept between calls and no database is touched,
 * so the result depends on the input alone.
 */
#include "core/ContractFilter.h"

#include <array>

#include "core/SqlValues.h"

namespace ContractFilter {

namespace {

// One decision row. In the texts "{P}" stands for the partner column, "{A}" for the active
// contracts and "{I}" for the inactive ones; every "?" is a value bound in the order category,
// partner, person.
struct Row {
    // The first four fields are the key of the row and are compared for equality; no two rows
    // share a key, so the order of the table does not affect which one is found.
    CategoryState category;
    bool partner;
    bool person;
    // Empty for a row without a condition on vtype, which then lists contracts whatever their
    // vtype holds.
    const char *type;
    // Must hold its "?" in the same number and order as print, because build hands one value list
    // to both.
    const char *list;
    const char *print;
};

// Empty so that it equals the empty type build uses when no type is chosen.
constexpr const char *Both = "";
// Compared with the input's type only; the SQL texts below spell the word out themselves, so a
// change here needs the same change there.
constexpr const char *In = "Einnahmen";
constexpr const char *Out = "Ausgaben";
constexpr auto All = CategoryState::All;
constexpr auto Cat = CategoryState::Category;
constexpr auto Inact = CategoryState::Inactive;

// A macro because only string literals join at compile time; the leading blank separates it from
// the condition before it.
#define ORDER " ORDER BY vertrag.vbezeichnung ASC"
// The position in the table is the row number build reports, so a row inserted in the middle
// renumbers those after it. There are 11 rows for All, 12 for Category and 3 for Inactive. All
// with no other filter has no row because build returns before the search.
const std::array<Row, 26> Rows{{
    {All, false, false, In, " WHERE vertrag.vtype = 'Einnahmen' AND {A}" ORDER,
     " WHERE vertrag.vtype = 'Einnahmen' AND {A}"},
    {All, false, false, Out, " WHERE vertrag.vtype = 'Ausgaben' AND {A}" ORDER,
     " WHERE vertrag.vtype = 'Ausgaben' AND {A}"},
    {All, true, false, Both, " WHERE {P} = ? AND {A}" ORDER, " WHERE {P} = ? AND {A}"},
    {All, true, false, In, " WHERE {P} = ? AND {A}  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE {P} = ? AND {A} AND vertrag.vtype = 'Einnahmen'"},
    {All, true, false, Out, " WHERE {P} = ? AND {A}  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE {P} = ? AND {A} AND vertrag.vtype = 'Ausgaben'"},
    {All, true, true, Both, " WHERE {P} = ? AND vertrag.vperson = ? AND {A}" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND {A}"},
    {All, true, true, In,
     " WHERE {P} = ? AND vertrag.vperson = ? AND {A} AND vertrag.vtype = "
     "'Einnahmen'" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND {A} AND vertrag.vtype = "
     "'Einnahmen'"},
    {All, true, true, Out,
     " WHERE {P} = ? AND vertrag.vperson = ? AND {A} AND vertrag.vtype = "
     "'Ausgaben'" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND {A} AND vertrag.vtype = "
     "'Ausgaben'"},
    {All, false, true, Both, " WHERE vertrag.vperson = ? AND {A}" ORDER,
     " WHERE vertrag.vperson = ? AND {A}"},
    {All, false, true, In,
     " WHERE vertrag.vperson = ? AND {A}  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.vperson = ? AND {A} AND vertrag.vtype = 'Einnahmen'"},
    {All, false, true, Out,
     " WHERE vertrag.vperson = ? AND {A}  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.vperson = ? AND {A} AND vertrag.vtype = 'Ausgaben'"},
    {Cat, false, false, Both, " WHERE vertrag.kategorie_id = ? AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {A}"},
    {Cat, false, false, In,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vtype = 'Einnahmen' AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {A} AND vertrag.vtype = 'Einnahmen'"},
    {Cat, false, false, Out,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vtype = 'Ausgaben' AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {A} AND vertrag.vtype = 'Ausgaben'"},
    {Cat, true, false, Both, " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A}"},
    {Cat, true, false, In,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A} AND vertrag.vtype = "
     "'Einnahmen' " ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A} AND vertrag.vtype = "
     "'Einnahmen'"},
    {Cat, true, false, Out,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A} AND vertrag.vtype = "
     "'Ausgaben' " ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND {A} AND vertrag.vtype = "
     "'Ausgaben'"},
    {Cat, true, true, Both,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A}"},
    {Cat, true, true, In,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Einnahmen'"},
    {Cat, true, true, Out,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Ausgaben'"},
    {Cat, false, true, Both,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A}" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A}"},
    {Cat, false, true, In,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Einnahmen'"},
    {Cat, false, true, Out,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND {A} AND "
     "vertrag.vtype = 'Ausgaben'"},
    {Inact, false, false, Both, " WHERE {I}" ORDER, " WHERE {I}"},
    {Inact, false, false, In, " WHERE {I}  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE {I} AND vertrag.vtype = 'Einnahmen'"},
    {Inact, false, false, Out, " WHERE {I}  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE {I} AND vertrag.vtype = 'Ausgaben'"},
}};
#undef ORDER

}  // namespace

// Ends without a blank; each list text begins with one, so the two can be joined directly.
QString listHead() {
    return QStringLiteral(
        "SELECT vertrag.vID, vertrag.vpartner_id, vertrag.vbezeichnung, vertrag.vnummer, "
        "vertrag.vperson, vertrag.abuid FROM vertrag");
}

Query build(const Input &input) {
    // Only an invalid variant switches this filter off; a valid one holding 0 or an empty text
    // still filters by that value.
    const bool partner = input.partner.isValid();
    const bool person = input.person.has_value();
    // An unknown type is dropped here, otherwise it would match no row and the other filters would
    // be lost with it.
    const QString type = input.type == QLatin1String(In) || input.type == QLatin1String(Out)
                             ? input.type
                             : QString();
    Query query;
    if (input.category == CategoryState::All && !partner && !person && type.isEmpty())
        return query;

    // The inactive pseudo-category lists the inactive contracts only without partner and
    // person; with them it is a category like the others.
    CategoryState category = input.category;
    // Example: Inactive with partner 7 and no person or type becomes Category, finds row 15 and
    // binds categoryId, then 7. That row asks for active contracts, so the caller must supply
    // categoryId in this case too.
    if (category == CategoryState::Inactive && (partner || person))
        category = CategoryState::Category;

    // Counted by index rather than by range because the index gives the row number.
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row &row = Rows[i];
        if (row.category != category || row.partner != partner || row.person != person ||
            type != QLatin1String(row.type))
            continue;
        // A column name cannot be bound at a "?", so it is put into the text, chosen from these
        // two constants and never taken from the input.
        const QString column = input.column == PartnerColumn::AddressBook
                                   ? QStringLiteral("vertrag.abuid")
                                   : QStringLiteral("vertrag.vpartner_id");
        // Appended in the order in which the "?" stand in every row: category, partner, person.
        // The three Inactive rows have no "?" and get an empty list.
        QVariantList values;
        if (category == CategoryState::Category)
            values << input.categoryId;
        if (partner)
            values << input.partner;
        if (person)
            values << *input.person;
        // Fills in the column and the two flag conditions. Values are not inserted here, so quotes
        // in a person's name cannot alter the statement.
        const auto text = [&column](const char *row) {
            return QString::fromLatin1(row)
                .replace(QLatin1String("{P}"), column)
                .replace(QLatin1String("{A}"), SqlValues::flagNotSet(QStringLiteral("isinactive")))
                .replace(QLatin1String("{I}"), SqlValues::flagSet(QStringLiteral("isinactive")));
        };
        // Rows count from 1 because 0 means no filter: a partner alone matches index 2 and gives
        // row 3.
        query.row = int(i) + 1;
        query.list = {text(row.list), values};
        query.print = {text(row.print), values};
        return query;
    }
    // Not reached for the three declared categories, since the table covers each combination left
    // after the early return and the change of category above.
    return query;
}

}  // namespace ContractFilter
