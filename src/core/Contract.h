#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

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

    // Writes the record into its row and brings the main window in line. A record that has no
    // row yet (vID <= 0) is inserted with a new id. False when the database refused the write
    // (its error stays on the connection); a row that no longer exists is nothing to write.
    bool Save();
    // Inserts a copy of the record as a new contract and shows it.
    void Copy();
    // Inserts a new contract named "New contract"; the record takes its id.
    void Add();

    // The contract with this id from table vertrag; nullptr when there is no such row.
    static std::shared_ptr<Contract> Load(qint64 id);

    // Setters for values whose stored form may be unreadable: an edit through them is always
    // written, while an unedited value goes back to the row as it was stored.
    void setKennwort(const QString &password);
    void setBeginnDate(const QDateTime &date);
    void setEndeDate(const QDateTime &date);
    void setKterminDate(const QDateTime &date);
    // True when the row holds password bytes that the key in force cannot decipher.
    bool passwordUnreadable() const { return m_password.known && !m_password.readable; }

private:
    // What the row held when the record was read or last written.
    struct StoredDate {
        bool known = false;
        QString text;      // the column's text as stored
        QDateTime loaded;  // what it read as
        bool edited = false;
    };
    struct StoredPassword {
        bool known = false;
        bool isNull = true;
        QByteArray bytes;
        bool readable = true;  // the bytes deciphered under the key
        QString plain;         // what they read as
        bool edited = false;
    };

    enum DateField { Beginn, Ende, Ktermin };

    QString dateText(DateField field) const;
    const QDateTime &dateValue(DateField field) const;
    bool passwordUnchanged() const;
    QVariant passwordForSave() const;
    QVariantList savedValues(const QVariant &password) const;
    QVariant passwordForCopy() const;
    void noteWritten(const QVariant &password);
    bool insertAsNew();

    StoredDate m_dates[3];
    StoredPassword m_password;
};

// The contract list's row text: name|partner: number|person, nothing doubled or trimmed.
QString ContractRowText(const QString &name, const QString &partner, const QString &number,
                        const QString &person);
