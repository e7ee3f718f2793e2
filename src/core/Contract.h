#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One row of table vertrag. Dates are invalid when the contract has none.
class Contract {
public:
    qint64 vID = 0;
    QString vbezeichnung;
    QString vnummer;
    qint64 vpartner_id = 0;
    qint64 kategorie_id = 0;
    QDateTime BeginnDate;
    qint64 laufzeit = 0;
    qint64 auto_verlaengerung = 0;
    double beitrag = 0.0;
    QString zahlungsweise;
    double selbstbeteiligung = 0.0;
    qint64 kuendigungsfrist = 0;
    QString benutzer;
    QString kennwort;  // plain text in memory; the column holds it enciphered
    QString bemerkung;
    QString vperson;
    qint64 kfrist_units = 0;
    QString kunden_nr;
    QDateTime KterminDate;
    bool isinactive = false;
    QString abuid;
    QDateTime EndeDate;
    qint64 laufzeit_units = 0;
    QString kat_name;
    QString terminUID;
    QString portal_url;
    QString vtype;

    void Save();
    void Copy();
    void Add();
};

// The contract list's row text: name|partner: number|person, nothing doubled or trimmed.
QString ContractRowText(const QString &name, const QString &partner, const QString &number,
                        const QString &person);
