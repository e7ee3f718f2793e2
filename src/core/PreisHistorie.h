#pragma once

#include <QDateTime>
#include <QString>

// One entry of a contract's price history (a row of table preise).
class PreisHistorie {
public:
    qint64 serial = 0;
    qint64 vertrag_id = 0;
    QDateTime datum;  // invalid: no date
    double preis = 0.0;
    QString vertrag_name;  // for display only, never written

    // Inserts the entry and sets serial to the new row's (0 after a failed insert). Each
    // operation shows its message box and returns false when its statement fails; Add raises a
    // PactiloError before any statement when the entry has no date, and Save of an entry
    // without a date leaves the stored date as it is.
    bool Add();
    bool Save();
    bool Delete();
};
