/*
 * Turns a chosen column and direction into the ORDER BY end of an SQL query. The direction word is
 * appended directly to the column's text, so each text has to end in a blank. The query it is
 * added to must know the tables vertrag and vpartner and the name kat_name.
 */
#include "core/ReportSort.h"

QString ReportSort::text() const {
    QString order;
    switch (column) {
    case Column::None:
        // Leaves before the direction word is added, as a lone ASC would be no valid SQL.
        return {};
    case Column::ContractNumber:
        order = QStringLiteral(" ORDER BY vertrag.vnummer ");
        break;
    case Column::Category:
        order = QStringLiteral(" ORDER BY kat_name ");
        break;
    case Column::Partner:
        order = QStringLiteral(" ORDER BY vpartner.vpartner_name ");
        break;
    case Column::Person:
        order = QStringLiteral(" ORDER BY vertrag.vperson ");
        break;
    case Column::CustomerNumber:
        order = QStringLiteral(" ORDER BY vertrag.kunden_nr ");
        break;
    case Column::StartDate:
        order = QStringLiteral(" ORDER BY vertrag.beginn ");
        break;
    case Column::NoticeDate:
        order = QStringLiteral(" ORDER BY vertrag.k_termin ");
        break;
    case Column::Renewal:
        order = QStringLiteral(" ORDER BY vertrag.auto_verlaengerung ");
        break;
    case Column::Fee:
        // Compared as numbers, since text order would put "100" before "20".
        order = QStringLiteral(" ORDER BY CAST(vertrag.beitrag AS double)  ");
        break;
    case Column::Deductible:
        order = QStringLiteral(" ORDER BY CAST(vertrag.selbstbeteiligung AS double) ");
        break;
    case Column::Payment:
        order = QStringLiteral(" ORDER BY vertrag.zahlungsweise ");
        break;
    }
    return order + (descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}
