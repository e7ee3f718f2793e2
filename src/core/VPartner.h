#pragma once

#include <QString>

// One row of table vpartner. A plain holder: no changed mark, no copy of the stored values.
class VPartner {
public:
    qint64 VpartnerID = 0;
    QString Name;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Land;
    QString Telefon;
    QString Fax;
    QString Mail;
    QString URL;
    QString Berater;
    QString BeraterTelefon;
    QString BeraterMobiltelefon;
    QString BeraterTelefax;
    QString BeraterEmail;
    QString Notes;

    // Inserts a row named "New contractor" and returns its id; 0 (after a message box) when
    // the insert fails. The record itself is not changed.
    qint64 Add();
    // Writes the fifteen text fields into the row of VpartnerID. False (after a message box)
    // when the update fails; an id without a row changes nothing and is no failure.
    bool Save();
    // Fills the record from the row with that id; leaves it unchanged when there is none or the
    // connection check fails.
    void GetVPartner(qint64 id);
};
