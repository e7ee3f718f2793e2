#include "core/ContractFilter.h"

#include <array>

namespace ContractFilter {

namespace {

// One decision row. In the texts "{P}" stands for the partner column; every "?" is a value
// bound in the order category, partner, person.
struct Row {
    CategoryState category;
    bool partner;
    bool person;
    const char *type;
    const char *list;
    const char *print;
};

constexpr const char *Both = "";
constexpr const char *In = "Einnahmen";
constexpr const char *Out = "Ausgaben";
constexpr auto All = CategoryState::All;
constexpr auto Cat = CategoryState::Category;
constexpr auto Inact = CategoryState::Inactive;

#define ORDER " ORDER BY vertrag.vbezeichnung ASC"
const std::array<Row, 26> Rows{{
    {All, false, false, In, " WHERE vertrag.vtype = 'Einnahmen' AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.vtype = 'Einnahmen' AND isinactive IS NOT '1'"},
    {All, false, false, Out, " WHERE vertrag.vtype = 'Ausgaben' AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.vtype = 'Ausgaben' AND isinactive IS NOT '1'"},
    {All, true, false, Both, " WHERE {P} = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE {P} = ? AND isinactive IS NOT '1'"},
    {All, true, false, In,
     " WHERE {P} = ? AND isinactive IS NOT '1'  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Einnahmen'"},
    {All, true, false, Out,
     " WHERE {P} = ? AND isinactive IS NOT '1'  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Ausgaben'"},
    {All, true, true, Both,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1'"},
    {All, true, true, In,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Einnahmen'" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Einnahmen'"},
    {All, true, true, Out,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Ausgaben'" ORDER,
     " WHERE {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Ausgaben'"},
    {All, false, true, Both, " WHERE vertrag.vperson = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.vperson = ? AND isinactive IS NOT '1'"},
    {All, false, true, In,
     " WHERE vertrag.vperson = ? AND isinactive IS NOT '1'  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Einnahmen'"},
    {All, false, true, Out,
     " WHERE vertrag.vperson = ? AND isinactive IS NOT '1'  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.vperson = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Ausgaben'"},
    {Cat, false, false, Both, " WHERE vertrag.kategorie_id = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND isinactive IS NOT '1'"},
    {Cat, false, false, In,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vtype = 'Einnahmen' AND isinactive IS NOT "
     "'1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Einnahmen'"},
    {Cat, false, false, Out,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vtype = 'Ausgaben' AND isinactive IS NOT "
     "'1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND isinactive IS NOT '1' AND vertrag.vtype = 'Ausgaben'"},
    {Cat, true, false, Both,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1'"},
    {Cat, true, false, In,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Einnahmen' " ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Einnahmen'"},
    {Cat, true, false, Out,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Ausgaben' " ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND isinactive IS NOT '1' AND vertrag.vtype = "
     "'Ausgaben'"},
    {Cat, true, true, Both,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1'"},
    {Cat, true, true, In,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1' AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1' AND vertrag.vtype = 'Einnahmen'"},
    {Cat, true, true, Out,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1' AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND {P} = ? AND vertrag.vperson = ? AND isinactive IS NOT "
     "'1' AND vertrag.vtype = 'Ausgaben'"},
    {Cat, false, true, Both,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1'"},
    {Cat, false, true, In,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND "
     "vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND "
     "vertrag.vtype = 'Einnahmen'"},
    {Cat, false, true, Out,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND "
     "vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE vertrag.kategorie_id = ? AND vertrag.vperson = ? AND isinactive IS NOT '1' AND "
     "vertrag.vtype = 'Ausgaben'"},
    {Inact, false, false, Both, " WHERE isinactive IS '1'" ORDER, " WHERE isinactive IS '1'"},
    {Inact, false, false, In, " WHERE isinactive IS '1'  AND vertrag.vtype = 'Einnahmen'" ORDER,
     " WHERE isinactive IS '1' AND vertrag.vtype = 'Einnahmen'"},
    {Inact, false, false, Out, " WHERE isinactive IS '1'  AND vertrag.vtype = 'Ausgaben'" ORDER,
     " WHERE isinactive IS '1' AND vertrag.vtype = 'Ausgaben'"},
}};
#undef ORDER

}  // namespace

QString listHead() {
    return QStringLiteral(
        "SELECT vertrag.vID, vertrag.vpartner_id, vertrag.vbezeichnung, vertrag.vnummer, "
        "vertrag.vperson, vertrag.abuid FROM vertrag");
}

Query build(const Input &input) {
    const bool partner = input.partner.isValid();
    const bool person = input.person.has_value();
    const QString type = input.type == QLatin1String(In) || input.type == QLatin1String(Out)
                             ? input.type
                             : QString();
    Query query;
    if (input.category == CategoryState::All && !partner && !person && type.isEmpty())
        return query;

    // The inactive pseudo-category lists the inactive contracts only without partner and
    // person; with them it is a category like the others.
    CategoryState category = input.category;
    if (category == CategoryState::Inactive && (partner || person))
        category = CategoryState::Category;

    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row &row = Rows[i];
        if (row.category != category || row.partner != partner || row.person != person ||
            type != QLatin1String(row.type))
            continue;
        const QString column = input.column == PartnerColumn::AddressBook
                                   ? QStringLiteral("vertrag.abuid")
                                   : QStringLiteral("vertrag.vpartner_id");
        QVariantList values;
        if (category == CategoryState::Category)
            values << input.categoryId;
        if (partner)
            values << input.partner;
        if (person)
            values << *input.person;
        query.row = int(i) + 1;
        query.list = {QString::fromLatin1(row.list).replace(QLatin1String("{P}"), column), values};
        query.print = {QString::fromLatin1(row.print).replace(QLatin1String("{P}"), column),
                       values};
        return query;
    }
    return query;
}

}  // namespace ContractFilter
