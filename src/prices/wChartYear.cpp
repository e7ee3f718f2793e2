/*
 * Charts what each contract not flagged inactive costs or earns per year, narrowed by
 * Module1::ContractType to "Einnahmen" or "Ausgaben" when it names one of them. MakeChart queries
 * the rows, turns each stored fee and payment interval into a yearly amount and hands values,
 * short labels and title to showRows. Summe outlives the call: a pass over all rows sets it and a
 * page only reads it, so the full pass has to come first for a page's title to be right.
 */
#include "prices/wChartYear.h"

#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/PaymentInterval.h"
#include "core/SqlValues.h"
#include "platform/Database.h"
#include "texts/Texts.h"

wChartYear::wChartYear()
    : ChartWindow(QStringLiteral("wChartYear"), LanguageModule::langYearOverview()) {}

void wChartYear::Open() {
    openWithTitle(LanguageModule::langYearOverview());
}

void wChartYear::closing() {
    SingleWindow<wChartYear>::release(this);
}

void wChartYear::backgroundChosen() {
    MakeChart(false, QString());
}

QString wChartYear::barLabel(const QString &name) {
    constexpr int MaxCharacters = 12;
    qsizetype at = 0;
    int characters = 0;
    // A name of 12 characters ends the loop with at equal to its size and stays whole; one of 13
    // gives 12 characters plus "..".
    while (at < name.size() && characters < MaxCharacters) {
        // A surrogate pair is two units but one character, so stepping over both keeps left() from
        // cutting it in half.
        at += name.at(at).isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        ++characters;
    }
    return at < name.size() ? name.left(at) + QStringLiteral("..") : name;
}

bool wChartYear::MakeChart(bool save, const QString &format) {
    const QString type = Module1::ContractType;
    QString sql = QStringLiteral(
                      "SELECT vertrag.vbezeichnung, vertrag.vnummer, vertrag.abuid, "
                      "vertrag.beitrag, vertrag.zahlungsweise, vertrag.vtype FROM vertrag WHERE ") +
                  SqlValues::flagNotSet(QStringLiteral("isinactive")) + QLatin1Char(' ');
    if (type == QLatin1String("Einnahmen"))
        sql += QStringLiteral(" AND vtype = 'Einnahmen' ORDER BY LOWER(vertrag.vbezeichnung) ASC ");
    else if (type == QLatin1String("Ausgaben"))
        sql += QStringLiteral(" AND vtype = 'Ausgaben' ORDER BY LOWER(vertrag.vbezeichnung) ASC ");
    else
        sql += QStringLiteral("ORDER BY LOWER(vertrag.vbezeichnung) ASC ");
    sql += limitClause();

    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(sql);
    if (!st.isValid()) {
        showDatabaseError();
        return false;
    }
    st.bindAll(limitValues());
    // A single limit value marks the pass over all rows; any other number is treated as a page.
    const bool allRows = limitValues().size() == 1;
    QList<double> values;
    QStringList labels;
    double total = 0;
    double income = 0;
    while (st.step()) {
        const double amount = Module1::GetYearlyAmount(Module1::StoredFee(st.text(3)), st.text(4));
        if (st.text(5) == QLatin1String("Einnahmen"))
            income += amount;
        values.append(amount);
        labels.append(barLabel(st.text(0)));
        total += amount;
    }
    // A read that failed draws and writes nothing: the chart shows what it showed.
    if (db.errorCode() > 0) {
        showDatabaseError();
        return false;
    }
    // The total covers every row: it is taken from the pass over all rows, and a page keeps it.
    if (allRows) {
        // With both kinds on view the title gives expenses only. Expenses of 1200 and 300 plus
        // income of 500 add up to 2000, and taking off 500 leaves 1500.
        if (type != QLatin1String("Einnahmen") && type != QLatin1String("Ausgaben"))
            total -= income;
        Summe = total;
    }
    const QString title =
        (type == QLatin1String("Einnahmen") ? LanguageModule::langSummeEinnahmenPerYear()
                                            : LanguageModule::langSummePerYear()) +
        QLatin1Char(' ') + Module1::FormatMask(Summe) + QLatin1Char(' ') + Module1::DefaultCurrency;
    // Stays true unless showRows changes it, so plain drawing reports success.
    bool saved = true;
    showRows(int(values.size()), values, labels, title, save, format, windowTitle(), saved);
    return saved;
}
