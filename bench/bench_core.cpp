// Times the start-up database step, Contract::Save, Contract::Copy and Contract::Add on a data
// folder of 10,000 contracts against raw libsqlite3 doing the same SQL work on the same file.
// Run on demand: cmake --build <build> --target bench_core && <build>/bin/bench_core
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/Contract.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/MainWindowHost.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Blowfish.h"
#include "support/Home.h"

namespace {

// Creates a database through the application's own start-up, fills it with raw SQL, and then
// measures pairs of closures, one calling the application and one doing the matching SQLite calls.
// Both sides write to the same file through separate connections, so rows added by one are there
// for the other. The order in main matters: start-up makes the tables that generate fills, and the
// first id is taken before Copy and Add are timed. Save, Copy and Add share one raw connection,
// which is closed at the end.
constexpr int Contracts = 10000;
constexpr int PricesPerContract = 3;

// The window interface, answering at once.
class BenchWindow : public MainWindowHost {
public:
    void Show() override {}
    void ShowInfoLine(const QString &text) override { last = text; }
    bool ContentsChanged() const override { return changed; }
    void setContentsChanged(bool c) override { changed = c; }
    void InitAll() override {}
    void setWaitCursor(bool) override {}
    // Together with the count below, this reports one selected row, the first.
    int selectedRow() const override { return 0; }
    int selectedRowCount() const override { return 1; }
    void setRowText(int, const QString &text) override { last = text; }
    void UpdatePerson() override {}
    void GetAllContracts() override {}
    void SelectVertrag(qint64) override {}
    void reloadAndSelect(qint64) override {}
    void ClearAllFields() override {}
    bool CopyVertrag() override { return true; }
    void ShowContract(qint64) override {}
    void setRemoveContactVisible(bool) override {}
    QString contractorText() const override { return {}; }
    QString currentPartnerText() const override { return QStringLiteral("None"); }
    void setIdLabel(const QString &) override {}
    void GetVPerson() override {}
    bool AddVertrag() override { return true; }
    void DeleteVertrag() override {}
    bool CheckTerminExistsOnDate(const QDateTime &) override { return false; }
    void DeleteTerminOnDate(const QDateTime &) override {}
    void UpdateTerminOnDate(const QDateTime &) override {}
    void AddTermin() override {}

    // Shared by ShowInfoLine and setRowText, so it holds the text of whichever was called last.
    QString last;
    bool changed = false;
};

// Accepts the three results that mean success, so one check serves opening, preparing, executing
// and stepping. A finished INSERT gives SQLITE_DONE and passes; a constraint error prints SQLite's
// message and ends the process with 1.
void check(int rc, sqlite3 *db, const char *what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. The
// caller closes the handle.
sqlite3 *openRaw(const QString &path) {
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
          db, "open");
    return db;
}

void execRaw(sqlite3 *db, const char *sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

// Steps through the whole result without reading a column, so the cost is that of SQLite finding
// the rows.
void readAllRows(sqlite3 *db, const char *sql) {
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
}

// An aggregate gives one row even for an empty table; its NULL reads as 0, so the next id would
// then be 1. The statement is prepared anew on each call, which is part of the raw side's cost.
qint64 maxId(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT max(vID) FROM vertrag", -1, &st, nullptr), db, "max");
    sqlite3_step(st);
    const qint64 id = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return id;
}

// Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
// because utf8 is gone when this returns. A null QString is bound as empty text, not as NULL.
void bindText(sqlite3_stmt *st, int i, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Needs the tables to exist already. Writes ids 2 to 10,001, which is why main loads its records
// from id 2 on, with three prices and one attachment folder for each contract.
void generate(const QString &path) {
    sqlite3 *db = openRaw(path);
    // One transaction around all 40,000 inserts; without it each row would be a commit of its own.
    execRaw(db, "BEGIN");
    sqlite3_stmt *contract = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, kategorie_id, beginn, "
              "laufzeit, auto_verlaengerung, beitrag, zahlungsweise, selbstbeteiligung, "
              "kuendigungsfrist, benutzer, kennwort, bemerkung, vperson, kfrist_units, "
              "laufzeit_units, kunden_nr, k_termin, isinactive, vtype) VALUES (?, ?, ?, 1, 1, "
              "'2020-01-15', 12, 1, 19.9, 'Month', 0, 3, 'user', ?, 'Notes', 'Ann', 3, 3, 'K', "
              "'2025-12-31', 0, 'Ausgaben')",
              -1, &contract, nullptr),
          db, "prepare contract");
    sqlite3_stmt *price = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO preise (vertrag_id, preis, datum) VALUES (?, ?, "
                             "'2024-01-01 09:05:00')",
                             -1, &price, nullptr),
          db, "prepare price");
    // Encrypted once and stored in every row, so filling the table does not pay for 10,000
    // encryptions.
    const QByteArray password =
        platform::Blowfish::encrypt(Module1::PortalPasswordKey(), QStringLiteral("secret"));
    for (int id = 2; id <= Contracts + 1; ++id) {
        sqlite3_bind_int64(contract, 1, id);
        bindText(contract, 2, QStringLiteral("Contract %1").arg(id));
        bindText(contract, 3, QStringLiteral("N-%1").arg(id));
        sqlite3_bind_blob(contract, 4, password.constData(), int(password.size()),
                          SQLITE_TRANSIENT);
        check(sqlite3_step(contract), db, "insert contract");
        // A statement has to be reset before it is stepped again. Its old bindings stay, but the
        // loop binds every parameter anew.
        sqlite3_reset(contract);
        for (int p = 0; p < PricesPerContract; ++p) {
            sqlite3_bind_int64(price, 1, id);
            sqlite3_bind_double(price, 2, 10.0 + p);
            check(sqlite3_step(price), db, "insert price");
            sqlite3_reset(price);
        }
        // mkdir makes one level only, so the data folder has to be there. These folders are part
        // of what the first id has to look through.
        QDir(Module1::DataFolderPath()).mkdir(QString::number(id));
    }
    // Statements are finalized before the close because sqlite3_close refuses a connection that
    // still has some.
    sqlite3_finalize(contract);
    sqlite3_finalize(price);
    execRaw(db, "COMMIT");
    sqlite3_close(db);
}

// Both times are nanoseconds summed over all rounds; ops counts the operations of one side, not of
// both.
struct Timing {
    qint64 ours = 0;
    qint64 raw = 0;
    int ops = 0;
};

// Alternates rounds of both sides so that drift of the machine hits both alike.
Timing measure(int rounds, int perRound, const std::function<void(int)> &ours,
               const std::function<void(int)> &raw) {
    Timing t;
    // Index of the round's first operation. Both sides get the same indexes: with 50 per round,
    // the third round passes 100 to 149 to ours and then 100 to 149 to raw.
    int n = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < perRound; ++i)
            ours(n + i);
        t.ours += timer.nsecsElapsed();
        timer.restart();
        for (int i = 0; i < perRound; ++i)
            raw(n + i);
        t.raw += timer.nsecsElapsed();
        n += perRound;
    }
    t.ops = n;
    return t;
}

// Turns the sums into microseconds per operation: 50,000,000 ns over 500 operations is 100 us.
// Needs at least one operation, since it divides by their number.
void report(const char *name, const Timing &t) {
    const double ours = double(t.ours) / t.ops / 1000.0;
    const double raw = double(t.raw) / t.ops / 1000.0;
    const double ratio = ours / raw;
    std::printf("%-22s pactilo %9.1f us/op   raw sqlite %9.1f us/op   ratio %.2f %s\n", name, ours,
                raw, ratio, ratio <= 1.5 ? "" : "(over 1.5)");
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pactilo-bench-XXXXXX"));
    if (!home.isValid())
        return 2;
    benchsupport::useHome(home.path());
    QCoreApplication app(argc, argv);

    // The provider below hands out this local's address, so main clears the provider before it
    // returns.
    BenchWindow window;
    Module1::setMainWindowProvider([&window] { return &window; });
    // Messages go to stderr, which keeps them apart from the results on stdout.
    Dialogs::setMessageHandler(
        [](const QString &text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    Module1::CurrentCountry = QStringLiteral("en");

    if (!Module1::StartupDatabase())
        return 1;
    // Gives up the application's connection before generate fills the file through its own.
    Module1::MyDB.reset();
    const QString path = Module1::DatabaseFilePath();
    std::printf("generating %d contracts, %d price rows and attachment folders in %s\n", Contracts,
                Contracts * PricesPerContract, qPrintable(home.path()));
    generate(path);

    // Start-up database step on a current file.
    const Timing startup = measure(
        10, 10,
        [](int) {
            // Dropping the connection first makes each operation a full start. The raw side
            // likewise opens and closes the file every time.
            Module1::MyDB.reset();
            if (!Module1::StartupDatabase())
                std::exit(1);
        },
        [&path](int) {
            sqlite3 *db = openRaw(path);
            execRaw(db, "PRAGMA schema_version");
            readAllRows(db, Module1::OwnVertragQuery);
            readAllRows(db, "SELECT name FROM sqlite_master WHERE name = 'preise'");
            readAllRows(db, "PRAGMA table_info(\"preise\")");
            readAllRows(db, "SELECT name FROM sqlite_master WHERE name = 'vpartner'");
            // The generated rows hold 1 and 0 in these two columns, so neither UPDATE changes any
            // of them; what is timed is the search for old text values.
            execRaw(db,
                    "UPDATE vertrag SET auto_verlaengerung = (lower(auto_verlaengerung) = 'true') "
                    "WHERE auto_verlaengerung IN ('True', 'False', 'true', 'false')");
            execRaw(db,
                    "UPDATE vertrag SET isinactive = (lower(isinactive) = 'true') WHERE isinactive "
                    "IN ('True', 'False', 'true', 'false')");
            sqlite3_close(db);
        });
    report("start-up database step", startup);

    // The id floor (largest price row id and attachment folder) is read once, by the first id
    // issued after a start or a restore.
    if (!Module1::StartupDatabase())
        return 1;
    // Timed by itself, so that this one-time reading does not fall into the Copy or Add figures
    // below.
    QElapsedTimer firstId;
    firstId.start();
    const qint64 next = Module1::NextContractId();
    std::printf("%-22s %9.1f us, once per start (next id %lld)\n", "first id after start-up",
                double(firstId.nsecsElapsed()) / 1000.0, static_cast<long long>(next));

    // Contract::Save against one prepared UPDATE of the same 25 columns by key.
    constexpr int SaveRounds = 10, SavePerRound = 50;
    // The 500 records, ids 2 to 501, are loaded before the clock starts. Each gets a new vperson,
    // so it differs from its stored row, which says Ann.
    std::vector<std::shared_ptr<Contract>> records;
    for (int i = 0; i < SaveRounds * SavePerRound; ++i) {
        records.push_back(Contract::Load(2 + i));
        records.back()->vperson = QStringLiteral("Bob");
    }
    // Stays open through the three measurements below. No BEGIN is issued on it, so each write is
    // a transaction of its own and pays for its own commit.
    sqlite3 *raw = openRaw(path);
    sqlite3_stmt *update = nullptr;
    check(
        sqlite3_prepare_v2(
            raw,
            "UPDATE vertrag SET vbezeichnung = ?, vnummer = ?, vperson = ?, vpartner_id = ?, "
            "kunden_nr = ?, kategorie_id = ?, beginn = ?, laufzeit = ?, laufzeit_units = ?, "
            "auto_verlaengerung = ?, beitrag = ?, zahlungsweise = ?, selbstbeteiligung = ?, "
            "kuendigungsfrist = ?, kfrist_units = ?, k_termin = ?, ende_vertrag = ?, benutzer = ?, "
            "kennwort = ?, portal_url = ?, bemerkung = ?, isinactive = ?, vtype = ?, abuid = ?, "
            "terminUID = ? WHERE vID = ?",
            -1, &update, nullptr),
        raw, "prepare update");
    const QByteArray password =
        platform::Blowfish::encrypt(Module1::PortalPasswordKey(), QStringLiteral("secret"));
    const Timing save = measure(
        SaveRounds, SavePerRound, [&records](int i) { records[size_t(i)]->Save(); },
        [&](int i) {
            const Contract &c = *records[size_t(i)];
            // Counts through the parameters in the order of the UPDATE's columns: 25 values, then
            // vID as the 26th for the WHERE. A column added to the SQL needs its bind at the same
            // place here, or all later values shift.
            int k = 1;
            bindText(update, k++, c.vbezeichnung);
            bindText(update, k++, c.vnummer);
            bindText(update, k++, c.vperson);
            sqlite3_bind_int64(update, k++, c.vpartner_id);
            bindText(update, k++, c.kunden_nr);
            sqlite3_bind_int64(update, k++, c.kategorie_id);
            bindText(update, k++, QStringLiteral("2020-01-15"));
            sqlite3_bind_int64(update, k++, c.laufzeit);
            sqlite3_bind_int64(update, k++, c.laufzeit_units);
            sqlite3_bind_int64(update, k++, c.auto_verlaengerung);
            sqlite3_bind_double(update, k++, c.beitrag);
            bindText(update, k++, c.zahlungsweise);
            sqlite3_bind_double(update, k++, c.selbstbeteiligung);
            sqlite3_bind_int64(update, k++, c.kuendigungsfrist);
            sqlite3_bind_int64(update, k++, c.kfrist_units);
            bindText(update, k++, QStringLiteral("2025-12-31"));
            // Stores empty text in ende_vertrag, as bindText does for a null string.
            bindText(update, k++, QString());
            bindText(update, k++, c.benutzer);
            sqlite3_bind_blob(update, k++, password.constData(), int(password.size()),
                              SQLITE_TRANSIENT);
            bindText(update, k++, c.portal_url);
            bindText(update, k++, c.bemerkung);
            sqlite3_bind_int64(update, k++, c.isinactive ? 1 : 0);
            bindText(update, k++, c.vtype);
            bindText(update, k++, c.abuid);
            bindText(update, k++, c.terminUID);
            sqlite3_bind_int64(update, k++, c.vID);
            check(sqlite3_step(update), raw, "update");
            sqlite3_reset(update);
        });
    sqlite3_finalize(update);
    report("Contract::Save", save);

    // Copy and Add against a raw INSERT of the same row plus SELECT max(vID).
    const auto original = Contract::Load(2);
    // The same text whose encrypted bytes the raw insert stores.
    original->setKennwort(QStringLiteral("secret"));
    Module1::CurrentContract = original;
    sqlite3_stmt *insertCopy = nullptr;
    check(sqlite3_prepare_v2(
              raw,
              "INSERT INTO vertrag (vID, vbezeichnung, vnummer, vpartner_id, vperson, kunden_nr, "
              "kategorie_id, beginn, laufzeit, laufzeit_units, auto_verlaengerung, beitrag, "
              "zahlungsweise, selbstbeteiligung, kuendigungsfrist, ende_vertrag, k_termin, "
              "kfrist_units, benutzer, portal_url, kennwort, bemerkung, isinactive, vtype) VALUES "
              "(?, ?, ?, 1, 'Ann', 'K', 1, '2020-01-15', 12, 3, 1, '19.9', 'Month', '0', 3, '', "
              "'2025-12-31', 3, 'user', '', ?, 'Notes', 0, 'Ausgaben')",
              -1, &insertCopy, nullptr),
          raw, "prepare copy");
    const Timing copy = measure(
        10, 50, [&original](int) { original->Copy(); },
        [&](int) {
            // The id is looked up for every insert because the application's side adds rows
            // between the raw rounds; a counter kept here could run into their ids.
            sqlite3_bind_int64(insertCopy, 1, maxId(raw) + 1);
            bindText(insertCopy, 2, QStringLiteral("Contract 2 Copy"));
            bindText(insertCopy, 3, QStringLiteral("N-2"));
            sqlite3_bind_blob(insertCopy, 4, password.constData(), int(password.size()),
                              SQLITE_TRANSIENT);
            check(sqlite3_step(insertCopy), raw, "insert copy");
            sqlite3_reset(insertCopy);
        });
    sqlite3_finalize(insertCopy);
    report("Contract::Copy", copy);

    sqlite3_stmt *insertNew = nullptr;
    check(sqlite3_prepare_v2(raw, "INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)", -1,
                             &insertNew, nullptr),
          raw, "prepare add");
    const Timing add = measure(
        10, 50,
        [](int) {
            // A fresh object for each operation, so its construction is part of the measured time.
            Contract c;
            c.Add();
        },
        [&](int) {
            sqlite3_bind_int64(insertNew, 1, maxId(raw) + 1);
            bindText(insertNew, 2, QStringLiteral("New contract"));
            check(sqlite3_step(insertNew), raw, "insert new");
            sqlite3_reset(insertNew);
        });
    sqlite3_finalize(insertNew);
    report("Contract::Add", add);

    sqlite3_close(raw);
    // Releases the database before the temporary home, declared first and so destroyed last,
    // removes its folder.
    Module1::MyDB.reset();
    Module1::setMainWindowProvider({});
    return 0;
}
