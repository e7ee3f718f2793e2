#include "core/DatabaseSetup.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "core/ContractIds.h"
#include "core/DatabaseMessages.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {

// sqlite_master keeps these texts as they are written here.
const char *const CreateKategorie =
    "CREATE TABLE 'kategorie' ('kat_id' integer NOT NULL, 'kat_name' text, PRIMARY KEY('kat_id'))";
const char *const CreateVertrag =
    "CREATE TABLE 'vertrag' ('vID' integer NOT NULL, 'vbezeichnung' text, 'vnummer' text, "
    "'vpartner_id' integer, 'kategorie_id' integer, 'beginn' TEXT, 'ende_vertrag' TEXT, "
    "'laufzeit' TEXT, 'auto_verlaengerung' integer, 'beitrag' TEXT, 'zahlungsweise' TEXT, "
    "'selbstbeteiligung' TEXT, 'kuendigungsfrist' TEXT, 'benutzer' TEXT, 'kennwort' TEXT, "
    "'bemerkung' TEXT, 'vperson' TEXT, 'kfrist_units' integer, 'laufzeit_units' integer, "
    "'kunden_nr' TEXT, 'k_termin' TEXT, isinactive BOOLEAN, 'terminUID' TEXT, 'abuid' TEXT, "
    "PRIMARY KEY('vID'))";
const char *const CreatePreise =
    "CREATE TABLE 'preise' ('serial' INTEGER PRIMARY KEY AUTOINCREMENT, 'vertrag_id' integer, "
    "'preis' Double, 'datum' Timestamp DEFAULT NULL)";
const char *const CreatePreiseMigration =
    "CREATE TABLE preise (serial INTEGER PRIMARY KEY AUTOINCREMENT,vertrag_id integer,preis "
    "Double,datum Timestamp DEFAULT NULL)";
const char *const CreateVPartner =
    "CREATE TABLE vpartner (vpartner_id integer NOT NULL,vpartner_name text,vstrasse TEXT,vplz "
    "TEXT,vort TEXT,vland TEXT,vtelefon TEXT,vfax TEXT,vmail TEXT,vurl TEXT,berater "
    "TEXT,berater_telefon TEXT,berater_telefax TEXT,berater_email TEXT,berater_mobiltelefon "
    "TEXT,notes TEXT,PRIMARY KEY(vpartner_id))";

// The sample contract names no partner (0): a new file has none, and the first one the user
// adds must not become the sample's.
const char *const SampleKategorieDE =
    "INSERT INTO kategorie(kat_id,kat_name) VALUES('1','Lebensversicherung')";
const char *const SampleVertragDE =
    "INSERT INTO "
    "vertrag(vID,vbezeichnung,vnummer,vpartner_id,kategorie_id,beginn,laufzeit,auto_verlaengerung,"
    "beitrag,zahlungsweise,selbstbeteiligung,kuendigungsfrist,benutzer,kennwort,bemerkung,vperson,"
    "kfrist_units,laufzeit_units,kunden_nr,k_termin,abuid) "
    "VALUES('1','Lebensversicherung','L 50.3303-28','0','1','2003-11-22','','1','234','Jahr','150',"
    "'','sampleuser','','Eine Bemerkung','','','','','','')";
const char *const SampleKategorieEN =
    "INSERT INTO kategorie(kat_id,kat_name) VALUES('1','Life insurance')";
const char *const SampleVertragEN =
    "INSERT INTO "
    "vertrag(vID,vbezeichnung,vnummer,vpartner_id,kategorie_id,beginn,laufzeit,auto_verlaengerung,"
    "beitrag,zahlungsweise,selbstbeteiligung,kuendigungsfrist,benutzer,kennwort,bemerkung,vperson,"
    "kfrist_units,laufzeit_units,kunden_nr,k_termin,abuid) "
    "VALUES('1','Life Insurance','L 50.3303-28','0','1','2013-11-22','','True','234','Year','150',"
    "'','sampleuser','','Eine Bemerkung','','','','','','')";

struct AddedColumn {
    const char *name;
    const char *type;
};
const AddedColumn VertragColumns[] = {
    {"ende_vertrag", " TEXT"},
    {"abuid", " text"},
    {"terminUID", " text"},
    {"portal_url", " TEXT"},
    {"vtype", " TEXT DEFAULT Ausgaben"},
};
const char *const FlagColumns[] = {"auto_verlaengerung", "isinactive"};
// The header's user_version once the steps of RunMigrations have all been done on a file.
constexpr int MigratedVersion = 1;

bool hasColumn(const QStringList &columns, const QString &name) {
    return columns.contains(name, Qt::CaseInsensitive);
}

// The column list, or nothing when it cannot be read (also for a missing table).
std::optional<QStringList> readColumns(platform::Database &db, const QString &table) {
    QStringList columns = db.columnNames(table);
    if (db.hasError() || columns.isEmpty())
        return std::nullopt;
    return columns;
}

bool germanSamples() {
    static const QStringList german = {QStringLiteral("de-at"), QStringLiteral("de-ch"),
                                       QStringLiteral("de-de"), QStringLiteral("de")};
    return german.contains(CurrentCountry.toLower());
}

// Decides on the open file before anything writes to it: ours (an empty schema is filled), or
// a start-up failure with its message for another program's file (one without our contract
// table, or whose table of that name lacks the contracts' key or name), one that cannot be read
// or one that cannot be written.
bool IsOwnDatabase() {
    platform::Database &d = *MyDB;
    const QVariant entries = d.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (d.hasError()) {
        Dialogs::showMessage(DatabaseFailureText(d, true));
        return false;
    }
    if (entries.toLongLong() > 0) {
        const QVariant own = d.scalar(QString::fromLatin1(OwnVertragQuery));
        if (d.hasError()) {
            Dialogs::showMessage(DatabaseFailureText(d, true));
            return false;
        }
        if (own.toLongLong() != 1) {
            Dialogs::showMessage(LanguageModule::langDBError() + QLatin1Char('\n') +
                                 ShellPath(d.databaseFile()) + QLatin1Char('\n') +
                                 LanguageModule::langDBForeign());
            return false;
        }
    }
    if (d.isReadOnly()) {
        Dialogs::showMessage(ReadOnlyText(d.databaseFile()));
        return false;
    }
    if (entries.toLongLong() == 0)
        return CreateDatabase();
    return true;
}

}  // namespace

bool StartupDatabase() {
    MyDB = std::make_shared<platform::Database>();
    QDir().mkpath(DataFolderPath());
    const QString path = DatabaseFilePath();
    MyDB->setDatabaseFile(path);

    // SQLite keeps its journal beside the file: without a writable folder no change is kept.
    if (!QFileInfo(DataFolderPath()).isWritable()) {
        Dialogs::showMessage(ReadOnlyText(DataFolderPath()));
        return false;
    }

    // An empty file is what an interrupted first start leaves behind: fill it like a new one.
    const QFileInfo file(path);
    if ((!file.exists() || (file.isFile() && file.size() == 0)) && !CreateDatabase())
        return false;

    if (!MyDB->connect()) {
        Dialogs::showMessage(DatabaseFailureText(*MyDB, true));
        return false;
    }
    if (!IsOwnDatabase())
        return false;
    RunMigrations();
    LoadContractIdFloor();
    return true;
}

bool CreateDatabase() {
    platform::Database &d = db();
    if (!d.connect(true)) {
        Dialogs::showMessage(DatabaseFailureText(d, true));
        return false;
    }
    // One transaction, so that an interrupted first start leaves an empty file, not half a schema.
    const bool german = germanSamples();
    const char *const steps[] = {CreateKategorie, CreateVertrag, CreatePreise,
                                 german ? SampleKategorieDE : SampleKategorieEN,
                                 german ? SampleVertragDE : SampleVertragEN,
                                 // A fresh schema still needs every migration step, whatever
                                 // number the header carried.
                                 "PRAGMA user_version = 0", "COMMIT"};
    bool done = d.execute(QStringLiteral("BEGIN"));
    for (const char *step : steps) {
        if (!done)
            break;
        done = d.execute(QString::fromUtf8(step));
    }
    if (done)
        return true;
    // A full disk fails here; the start must say so rather than go on without tables.
    Dialogs::showMessage(DatabaseFailureText(d, true));
    if (d.inTransaction())
        d.execute(QStringLiteral("ROLLBACK"));
    return false;
}

void RunMigrations() {
    platform::Database &d = db();
    // A file brought up to date once says so in its header: later starts read one number. Files
    // of older versions carry 0 there.
    const QVariant version = d.scalar(QStringLiteral("PRAGMA user_version"));
    if (!d.hasError() && version.toLongLong() >= MigratedVersion)
        return;
    bool complete = true;

    std::optional<QStringList> vertragColumns = readColumns(d, QStringLiteral("vertrag"));
    complete = complete && vertragColumns.has_value();
    if (vertragColumns) {
        for (const AddedColumn &column : VertragColumns) {
            const QString name = QString::fromLatin1(column.name);
            if (hasColumn(*vertragColumns, name))
                continue;
            if (d.execute(QStringLiteral("ALTER TABLE vertrag ADD COLUMN ") + name +
                          QString::fromLatin1(column.type))) {
                vertragColumns->append(name);
            } else {
                complete = false;
            }
            d.commit();
        }
    }

    if (!d.tableExists(QStringLiteral("preise"))) {
        complete = d.execute(QString::fromUtf8(CreatePreiseMigration)) && complete;
    }

    if (const auto columns = readColumns(d, QStringLiteral("preise"))) {
        if (!hasColumn(*columns, QStringLiteral("datum"))) {
            complete =
                d.execute(QStringLiteral("ALTER TABLE preise ADD COLUMN datum Timestamp DEFAULT "
                                         "NULL")) &&
                complete;
            d.commit();
        }
    } else {
        complete = false;
    }

    if (!d.tableExists(QStringLiteral("vpartner"))) {
        CreateVPartnerTable();
        complete = complete && d.tableExists(QStringLiteral("vpartner"));
    }

    // Flags are stored as 1/0; older files hold the texts "True" and "False". One statement per
    // column, touching only the rows that still hold a text.
    if (vertragColumns) {
        for (const char *flag : FlagColumns) {
            const QString name = QString::fromLatin1(flag);
            if (!hasColumn(*vertragColumns, name))
                continue;
            complete = d.execute(QStringLiteral("UPDATE vertrag SET %1 = (lower(%1) = 'true') "
                                                "WHERE %1 IN ('True', 'False', 'true', 'false')")
                                     .arg(name)) &&
                       complete;
        }
    }

    // Recorded only when every step held, so that a step that failed runs again next time.
    if (complete)
        d.execute(QStringLiteral("PRAGMA user_version = %1").arg(MigratedVersion));
}

void CreateVPartnerTable() {
    platform::Database &d = db();
    if (!d.connect())
        return;
    d.execute(QString::fromUtf8(CreateVPartner));
}

void DisplayDatabaseError(bool show) {
    if (!show)
        return;
    if (!MyDB) {
        Dialogs::showMessage(LanguageModule::langDBError());
        return;
    }
    Dialogs::showMessage(DatabaseFailureText(*MyDB, false));
}

}  // namespace Module1
