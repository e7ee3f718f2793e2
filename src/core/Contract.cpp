/*
 * Moves a contract between memory and its row in table vertrag, and brings the main window and the
 * Module1 globals in line after a write. Load keeps the stored date texts and password bytes
 * beside the values read from them. The write paths fetch dates through dateText and the password
 * through passwordForSave or passwordForCopy, which hand back the stored form where it could not
 * be read and was not edited. After Save has changed or inserted a row, noteWritten makes the
 * written values the new basis for that comparison.
 */
#include "core/Contract.h"

#include <QLocale>

#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Formatting.h"
#include "core/Dialogs.h"
#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/SqlValues.h"
#include "core/StatusLine.h"
#include "platform/Blowfish.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// SQL date text: exactly ten characters, or "" for no date.
QString sqlDate(const QDateTime &date) {
    if (!date.isValid())
        return QString();
    const QString text = date.date().toString(DateFormat);
    // A year before 0 gets a minus sign and so eleven characters; such a date is stored as no
    // date.
    return text.size() == 10 ? text : QString();
}

using SqlValues::dateFromSql;
using SqlValues::readFlag;

// A fixed form, independent of the user's locale.
QString decimalText(double value) {
    // The shortest digits that read back as the same double, without an exponent: 12.50 gives
    // "12.5".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// "Record number «##» was saved" with the identification in place of the first "##".
QString savedMessage(const QString &identification) {
    return Texts::fillHash(LanguageModule::langSaveEntry(), identification);
}

void showDbError(const platform::Database &db) {
    Module1::ShowInfoLine(QStringLiteral("DB Error:") + db.errorMessage());
}

// Reports a contract that was just inserted: its id in the details pane and the status line.
void announceInserted(qint64 id, const QString &message = {}) {
    Module1::VertragID = id;
    Module1::NewID = QString::number(id);
    MainWindowHost &host = Module1::mainWindow();
    host.setIdLabel(QStringLiteral("ID: ") + Module1::NewID);
    Module1::ShowInfoLine(savedMessage(message.isEmpty() ? Module1::NewID : message));
    host.setContentsChanged(false);
}

// Shows a contract that was just inserted: announced, then the reloaded list with the new row
// selected. An inactive contract is not in the list, so it goes to the details pane directly.
void showInserted(qint64 id, bool inactive, bool clearDataLoaded, const QString &message = {}) {
    // The new id is in Module1 before the list reloads, so whatever runs during the reload already
    // finds it there.
    announceInserted(id, message);
    MainWindowHost &host = Module1::mainWindow();
    if (clearDataLoaded)
        Module1::DataLoaded = false;
    host.GetAllContracts();
    if (inactive)
        host.ShowContract(id);
    else
        host.SelectVertrag(id);
}

}  // namespace

std::shared_ptr<Contract> Contract::Load(qint64 id) {
    platform::Database &db = Module1::db();
    platform::Statement st = db.prepare(QStringLiteral("SELECT * FROM vertrag WHERE vID = ?"));
    st.bind(1, id);
    if (!st.step())
        return nullptr;

    auto c = std::make_shared<Contract>();
    // Columns are found by name because SELECT * gives them in the table's order, which this code
    // does not rely on.
    const auto col = [&st](const char *name) { return st.columnIndex(QLatin1String(name)); };
    const auto text = [&](const char *name) { return st.text(col(name)); };
    const auto integer = [&](const char *name) { return st.int64(col(name)); };

    c->vID = integer("vID");
    c->vbezeichnung = text("vbezeichnung");
    c->vnummer = text("vnummer");
    c->vpartner_id = integer("vpartner_id");
    c->kategorie_id = integer("kategorie_id");
    c->laufzeit = integer("laufzeit");
    c->auto_verlaengerung = Module1::readFlag(st, col("auto_verlaengerung"));
    c->beitrag = st.real(col("beitrag"));
    c->zahlungsweise = text("zahlungsweise");
    c->selbstbeteiligung = st.real(col("selbstbeteiligung"));
    c->kuendigungsfrist = integer("kuendigungsfrist");
    c->benutzer = text("benutzer");
    c->bemerkung = text("bemerkung");
    c->vperson = text("vperson");
    c->kfrist_units = integer("kfrist_units");
    c->kunden_nr = text("kunden_nr");
    // Only a flag of exactly 1 makes the contract inactive, while auto_verlaengerung above keeps
    // the number readFlag returned.
    c->isinactive = Module1::readFlag(st, col("isinactive")) == 1;
    c->abuid = text("abuid");
    c->laufzeit_units = integer("laufzeit_units");
    c->terminUID = text("terminUID");
    c->portal_url = text("portal_url");
    c->vtype = text("vtype");

    // Indexed by DateField, so the names must stay in the enum's order: Beginn, Ende, Ktermin.
    const char *dateColumns[] = {"beginn", "ende_vertrag", "k_termin"};
    for (int field = Beginn; field <= Ktermin; ++field) {
        StoredDate &stored = c->m_dates[field];
        stored.known = true;
        // Kept even when it does not read as a date, since dateText needs it to write the column
        // back unchanged.
        stored.text = text(dateColumns[field]);
        stored.loaded = dateFromSql(stored.text);
    }
    c->BeginnDate = c->m_dates[Beginn].loaded;
    c->EndeDate = c->m_dates[Ende].loaded;
    c->KterminDate = c->m_dates[Ktermin].loaded;

    // The cipher bytes are read as a blob, never through text.
    const int pw = col("kennwort");
    StoredPassword &password = c->m_password;
    password.known = true;
    password.isNull = st.isNull(pw);
    password.bytes = st.blob(pw);
    // Without a readable result both plain and kennwort end up empty. They are then equal, so the
    // password counts as unchanged and a save keeps the stored bytes instead of enciphering an
    // empty password over them.
    const std::optional<QString> plain =
        platform::Blowfish::decrypt(Module1::PortalPasswordKey(), password.bytes);
    password.readable = plain.has_value();
    password.plain = plain.value_or(QString());
    c->kennwort = password.plain;
    return c;
}

// The mark is needed when an unreadable password is cleared: the new empty text equals the empty
// plain text, and by comparison alone the save would put the old bytes back.
void Contract::setKennwort(const QString &password) {
    kennwort = password;
    m_password.edited = true;
}

// As with the password, the mark tells a removed date from one that never read: both are invalid,
// but only the edited one may replace the stored text with an empty one. The next two setters work
// the same way.
void Contract::setBeginnDate(const QDateTime &date) {
    BeginnDate = date;
    m_dates[Beginn].edited = true;
}

void Contract::setEndeDate(const QDateTime &date) {
    EndeDate = date;
    m_dates[Ende].edited = true;
}

void Contract::setKterminDate(const QDateTime &date) {
    KterminDate = date;
    m_dates[Ktermin].edited = true;
}

const QDateTime &Contract::dateValue(DateField field) const {
    switch (field) {
        case Beginn:
            return BeginnDate;
        case Ende:
            return EndeDate;
        case Ktermin:
            break;
    }
    return KterminDate;
}

QString Contract::dateText(DateField field) const {
    const QDateTime &value = dateValue(field);
    if (value.isValid())
        return sqlDate(value);
    // A stored text that did not read as a date stays until the user edits that date.
    const StoredDate &stored = m_dates[field];
    // All three conditions are needed. If the stored text did read as a date and the member is
    // invalid now, the date was taken away, even by direct assignment, and the column becomes
    // empty.
    if (stored.known && !stored.edited && !stored.loaded.isValid())
        return stored.text;
    return QString();
}

bool Contract::passwordUnchanged() const {
    // The comparison catches a kennwort assigned without the setter. A record that was never
    // loaded or written has known false, so its password is always enciphered.
    return m_password.known && !m_password.edited && kennwort == m_password.plain;
}

// Values are bound by position, so a new one needs its column at the same place in both
// statements. vID is not among the 25: Save appends it as the 26th for the WHERE clause,
// insertAsNew puts it first. The password comes in as an argument so that noteWritten later
// records exactly what was bound.
QVariantList Contract::savedValues(const QVariant &password) const {
    // In the column order of the UPDATE and INSERT statements.
    return {vbezeichnung,
            vnummer,
            vperson,
            vpartner_id,
            kunden_nr,
            kategorie_id,
            dateText(Beginn),
            laufzeit,
            laufzeit_units,
            auto_verlaengerung,
            beitrag,
            zahlungsweise,
            selbstbeteiligung,
            kuendigungsfrist,
            kfrist_units,
            dateText(Ktermin),
            dateText(Ende),
            benutzer,
            password,
            portal_url,
            bemerkung,
            qint64(isinactive ? 1 : 0),
            vtype,
            abuid,
            terminUID};
}

QVariant Contract::passwordForSave() const {
    if (passwordUnchanged()) {
        // The stored bytes go back untouched, and NULL stays NULL, so saving another field does
        // not alter a password the present key cannot read.
        return m_password.isNull ? QVariant() : QVariant(m_password.bytes);
    }
    return platform::Blowfish::encrypt(Module1::PortalPasswordKey(), kennwort);
}

// Differs from passwordForSave for an unchanged password that was readable: the copy gets it
// enciphered again under the key in force, not the original's bytes.
QVariant Contract::passwordForCopy() const {
    // Bytes that could not be deciphered are copied as they are; anything else anew.
    if (passwordUnchanged() && !m_password.readable) {
        return m_password.isNull ? QVariant() : QVariant(m_password.bytes);
    }
    return platform::Blowfish::encrypt(Module1::PortalPasswordKey(), kennwort);
}

void Contract::noteWritten(const QVariant &password) {
    for (int field = Beginn; field <= Ktermin; ++field) {
        StoredDate &stored = m_dates[field];
        // Must come first, because dateText still looks at the old loaded and edited values. Were
        // edited cleared before this, a date the user removed from an unreadable text would be
        // noted as that old text. An unedited unreadable text is noted as itself, so the next save
        // keeps it too.
        stored.text = dateText(DateField(field));
        stored.loaded = dateValue(DateField(field));
        stored.known = true;
        stored.edited = false;
    }
    // An unchanged password is left alone, so one that was unreadable keeps readable false and
    // passwordUnreadable goes on reporting it.
    if (!passwordUnchanged()) {
        m_password.known = true;
        m_password.isNull = password.isNull();
        m_password.bytes = password.toByteArray();
        m_password.readable = true;
        m_password.plain = kennwort;
        m_password.edited = false;
    }
}

bool Contract::Save() {
    platform::Database &db = Module1::db();
    if (vID <= 0)
        return insertAsNew();

    // Taken once and used for both the statement and noteWritten, so the noted bytes are those in
    // the row.
    const QVariant password = passwordForSave();
    platform::Statement st = db.prepare(QStringLiteral(
        "UPDATE vertrag SET vbezeichnung = ?, vnummer = ?, vperson = ?, vpartner_id = ?, "
        "kunden_nr = ?, kategorie_id = ?, beginn = ?, laufzeit = ?, laufzeit_units = ?, "
        "auto_verlaengerung = ?, beitrag = ?, zahlungsweise = ?, selbstbeteiligung = ?, "
        "kuendigungsfrist = ?, kfrist_units = ?, k_termin = ?, ende_vertrag = ?, benutzer = ?, "
        "kennwort = ?, portal_url = ?, bemerkung = ?, isinactive = ?, vtype = ?, abuid = ?, "
        "terminUID = ? WHERE vID = ?"));
    QVariantList values = savedValues(password);
    values << vID;
    st.bindAll(values);
    // hasError is asked first, so a statement is not run while the connection already reports an
    // error.
    if (db.hasError() || !st.exec()) {
        showDbError(db);
        return false;
    }
    // No row with this id: nothing to bring in line.
    if (db.changes() == 0)
        return true;
    // Only after a row has really changed: after a refused write the edited marks have to survive,
    // or a second attempt would put the old stored text or bytes back.
    noteWritten(password);

    MainWindowHost &host = Module1::mainWindow();
    host.setRemoveContactVisible(!Module1::ABid.isEmpty());

    QString partner;
    if (Module1::UsemacOSContacts && Module1::AllowContactsAccess) {
        partner = host.contractorText();
    } else {
        partner = host.currentPartnerText();
        // The entry for "no partner" is a translated word, not a name; cleared, it leaves that
        // place in the row text empty.
        if (partner == LanguageModule::langKeiner())
            partner.clear();
    }
    const int row = host.selectedRow();
    if (row >= 0)
        host.setRowText(row, ContractRowText(vbezeichnung, partner, vnummer, vperson));

    // Entered only when the record was saved without a valid KterminDate. The date compared next
    // comes from Module1::CurrentContract, which need not be this object; if it is this one, or
    // null, that date is invalid too and AddTermin is not reached.
    if (Module1::AllowCalendarAccess && !KterminDate.isValid()) {
        const QDateTime current =
            Module1::CurrentContract ? Module1::CurrentContract->KterminDate : KterminDate;
        if (host.CheckTerminExistsOnDate(Module1::KTerminOLD)) {
            host.DeleteTerminOnDate(Module1::KTerminOLD);
        } else {
            if (host.CheckTerminExistsOnDate(current))
                host.UpdateTerminOnDate(current);
            if (Module1::CreateTerminAuto && current.isValid()) {
                host.AddTermin();
            } else {
                Module1::ShowInfoLine(LanguageModule::langAddTerminManual());
            }
        }
    }

    host.UpdatePerson();
    host.GetVPerson();

    Module1::ShowInfoLine(
        savedMessage(QString::number(vID) + QStringLiteral(" • ") + vbezeichnung));
    host.setContentsChanged(false);

    // Reports a failure of the statements that ran after the update (the person lists).
    if (db.errorCode() > 0)
        showDbError(db);
    // True even after such a late failure, because the contract's own row has been written by
    // then.
    return true;
}

// Save's path for a record without a row. The same 25 values as in the update follow the new id.
bool Contract::insertAsNew() {
    platform::Database &db = Module1::db();
    const qint64 id = Module1::NextContractId();
    const QVariant password = passwordForSave();
    const bool ok = db.execute(
        QStringLiteral(
            "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vperson, vpartner_id, kunden_nr, "
            "kategorie_id, beginn, laufzeit, laufzeit_units, auto_verlaengerung, beitrag, "
            "zahlungsweise, selbstbeteiligung, kuendigungsfrist, kfrist_units, k_termin, "
            "ende_vertrag, benutzer, kennwort, portal_url, bemerkung, isinactive, vtype, abuid, "
            "terminUID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)"),
        QVariantList{id} + savedValues(password));
    if (!ok) {
        Module1::DisplayDatabaseError(true);
        return false;
    }
    // Set only after the insert succeeded. After a failure vID stays at 0 or below, so the next
    // Save tries an insert again with a newly fetched id.
    vID = id;
    noteWritten(password);
    Module1::NewEntry = false;
    MainWindowHost &host = Module1::mainWindow();
    host.setRemoveContactVisible(!Module1::ABid.isEmpty());
    host.UpdatePerson();
    host.GetVPerson();
    // The text is the id and the name, such as "17 • Rent". DataLoaded is left as it is here,
    // unlike in Add.
    showInserted(id, isinactive, false, QString::number(id) + QStringLiteral(" • ") + vbezeichnung);
    return true;
}

// Takes the values from memory, so edits not yet saved go into the copy. The record itself keeps
// its id and remains the original.
void Contract::Copy() {
    platform::Database &db = Module1::db();
    if (!db.connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return;
    }

    const qint64 id = Module1::NextContractId();
    // This order is not that of savedValues: vpartner_id comes before vperson, and ende_vertrag
    // before k_termin. The list below must follow it. terminUID is not copied, and the new row
    // leaves that column to the table's default.
    QString columns = QStringLiteral(
        "vID, vbezeichnung, vnummer, vpartner_id, vperson, kunden_nr, kategorie_id, beginn, "
        "laufzeit, laufzeit_units, auto_verlaengerung, beitrag, zahlungsweise, selbstbeteiligung, "
        "kuendigungsfrist, ende_vertrag, k_termin, kfrist_units, benutzer, portal_url, kennwort, "
        "bemerkung, isinactive, vtype");
    const QString name = vbezeichnung + QLatin1Char(' ') + LanguageModule::langCopy();
    QVariantList values = {id,
                           name,
                           vnummer,
                           vpartner_id,
                           vperson,
                           kunden_nr,
                           kategorie_id,
                           dateText(Beginn),
                           laufzeit,
                           laufzeit_units,
                           auto_verlaengerung,
                           decimalText(beitrag),
                           zahlungsweise,
                           decimalText(selbstbeteiligung),
                           kuendigungsfrist,
                           dateText(Ende),
                           dateText(Ktermin),
                           kfrist_units,
                           benutzer,
                           portal_url,
                           passwordForCopy(),
                           bemerkung,
                           qint64(isinactive ? 1 : 0),
                           vtype};
    // Column and value are added together, at the end of both lists, so the positions still match.
    if (Module1::TakeOverContractor) {
        columns += QStringLiteral(", abuid");
        values << abuid;
    }
    // One mark per value, counted after the optional one: 24 normally, 25 with abuid.
    QString placeholders = QStringLiteral("?");
    for (qsizetype i = 1; i < values.size(); ++i)
        placeholders += QStringLiteral(", ?");

    if (!db.execute(
            QStringLiteral("INSERT INTO vertrag (%1) VALUES (%2)").arg(columns, placeholders),
            values)) {
        Module1::DisplayDatabaseError(true);
        return;
    }
    Module1::NewEntry = false;
    announceInserted(id);
    // The copy meets the filter its original was listed under, inactive or not: the list keeps
    // it.
    Module1::mainWindow().reloadAndSelect(id);
}

void Contract::Add() {
    platform::Database &db = Module1::db();
    if (!db.connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return;
    }

    const qint64 id = Module1::NextContractId();
    // Only the id and the translated name are given; the other columns get the table's defaults.
    if (!db.execute(QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"),
                    {id, LanguageModule::langVertragNeu()})) {
        Module1::DisplayDatabaseError(true);
        return;
    }
    Module1::NewEntry = false;
    // The id is all the record takes over; its other members keep what they held before.
    vID = id;
    showInserted(id, false, true);
}

// Separators stay even when a part is empty, so the positions are fixed: "Rent", no partner, "123"
// and "Anna" give "Rent|: 123|Anna".
QString ContractRowText(const QString &name, const QString &partner, const QString &number,
                        const QString &person) {
    return name + QLatin1Char('|') + partner + QStringLiteral(": ") + number + QLatin1Char('|') +
           person;
}
