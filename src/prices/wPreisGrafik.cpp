/*
 * Draws the recorded prices of a single contract as bars in date order. The static open takes id
 * and name from Module1::CurrentPH once, so a later selection in the history list does not change
 * a chart already open. MakeChart reads preise through the base class's limit clause and passes
 * values and date labels to showRows.
 */
#include "prices/wPreisGrafik.h"

#include <QLocale>

#include "controls/SystemBeep.h"
#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "platform/Database.h"
#include "prices/wPreisHistory.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

wPreisGrafik *wPreisGrafik::open() {
    if (!Module1::CurrentPH) {
        SystemBeep::beep();
        return nullptr;
    }
    auto *w = new wPreisGrafik(Module1::CurrentPH->vertrag_id, Module1::CurrentPH->vertrag_name);
    w->openWithTitle(w->m_contractName);
    w->show();
    return w;
}

wPreisGrafik::wPreisGrafik(qint64 contractId, const QString &contractName)
    : ChartWindow(QStringLiteral("wPreisGrafik"), LanguageModule::langPreisHistory()),
      m_contractId(contractId),
      m_contractName(contractName) {}

void wPreisGrafik::backgroundChosen() {
    GetBarCount();
    MakeChart(false, QString());
}

bool wPreisGrafik::MakeChart(bool save, const QString &format) {
    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT preis, datum FROM preise WHERE vertrag_id = ? ORDER BY datum ") +
        limitClause());
    if (!st.isValid()) {
        showDatabaseError();
        return false;
    }
    st.bind(1, m_contractId);
    // Placeholder 1 is the contract, so the limit values follow from 2 on: two of them go to 2 and
    // 3.
    const QVariantList limit = limitValues();
    for (int i = 0; i < limit.size(); ++i)
        st.bind(2 + i, limit.at(i));
    const QLocale locale;
    const QString dateFormat = Texts::shortDateFormat(locale);
    QList<double> values;
    QStringList labels;
    while (st.step()) {
        values.append(st.real(0));
        // A datum that is no date gives an empty label.
        const QDateTime datum = PriceCells::parseStored(st.text(1));
        // Each price gets a label, even an empty one, so both lists stay equally long and label i
        // belongs to bar i.
        labels.append(datum.isValid() ? locale.toString(datum.date(), dateFormat) : QString());
    }
    // A read that failed draws and writes nothing: the chart shows what it showed.
    if (db.errorCode() > 0) {
        showDatabaseError();
        return false;
    }
    // Remains true unless showRows changes it; a redraw without saving then counts as a success.
    bool saved = true;
    showRows(int(values.size()), values, labels, m_contractName, save, format, m_contractName,
             saved);
    return saved;
}
