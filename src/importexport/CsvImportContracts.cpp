/*
 * Imports table rows as new contracts inside one database transaction. Importer works in a fixed
 * order: begin() opens the transaction, loads the known category and partner names and prepares
 * the inserts, next() writes a row per call, and finish() commits and returns the Outcome, while
 * cancel() rolls back. ImportContracts() runs these steps in one go. ValueRules turns the text of
 * a cell into a date, period, flag or amount according to its field index. A row the database
 * refuses is counted and passed over, but a lost transaction ends the run with an empty outcome.
 */
#include "importexport/CsvImportContracts.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "core/ContractEditing.h"
#include "core/ContractIds.h"
#include "core/KategorieStore.h"
#include "core/Module1.h"
#include "importexport/ModuleCSVImport.h"
#include "platform/Database.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace CsvImport {

// The position of a name is the field index that ValueRules::kind() and writeRow() work with: 0 is
// the contract, 5 the partner, 15 the inactive mark. Moving an entry means changing both.
QStringList ImportFieldNames() {
    return {LanguageModule::langVertrag(),
            LanguageModule::langVertragNr(),
            LanguageModule::langKategorie(),
            LanguageModule::langVertragsPerson(),
            LanguageModule::langKundenNR(),
            LanguageModule::langVertragspartner(),
            LanguageModule::langBeginn(),
            LanguageModule::langLaufzeit(),
            LanguageModule::langAutoVerlaengerung(),
            LanguageModule::langBeitrag(),
            LanguageModule::langSelbstbeteiligung(),
            LanguageModule::langZahlungsweise(),
            LanguageModule::langKuendigung(),
            Texts::withoutFirstColon(LanguageModule::langKuendigungAm()),
            LanguageModule::langLogin(),
            LanguageModule::langMarkAsInactive()};
}

// The numbers are positions in ImportFieldNames(): 6 and 13 are the begin and notice dates, 7 and
// 12 the term and notice period, 8 and 15 the renewal and inactive flags, 9 and 10 the fee and
// deductible. An index not listed counts as text, which readable() accepts whatever it holds.
ValueRules::Kind ValueRules::kind(int field) {
    switch (field) {
        case 6:
        case 13:
            return Kind::Date;
        case 7:
            return Kind::Term;
        case 12:
            return Kind::Notice;
        case 8:
        case 15:
            return Kind::Flag;
        case 9:
        case 10:
            return Kind::Amount;
        default:
            return Kind::Text;
    }
}

// The date patterns are fetched once here because date() may try all three on a single cell.
ValueRules::ValueRules(const QLocale &locale, const QString &trueText, const QString &falseText)
    : m_locale(locale),
      m_trueText(trueText),
      m_falseText(falseText),
      m_programShort(Texts::shortDateFormat(locale)),
      m_localeShort(locale.dateFormat(QLocale::ShortFormat)),
      m_localeLong(locale.dateFormat(QLocale::LongFormat)),
      m_amounts(locale) {}

// An empty cell is a readable 0, not an unread one. The two words match in any letter case; a text
// that is neither a word nor a digit 0 or 1 gives nothing.
std::optional<qint64> ValueRules::flag(const QString &cell) const {
    if (cell == QLatin1String("1") || cell.compare(m_trueText, Qt::CaseInsensitive) == 0)
        return 1;
    if (cell.isEmpty() || cell == QLatin1String("0") ||
        cell.compare(m_falseText, Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

std::optional<double> ValueRules::number(const QString &cell) const {
    return m_amounts.read(cell);
}

// Three results are kept apart: nothing for an unreadable text, an invalid QDate for an empty
// cell, and otherwise a valid date.
std::optional<QDate> ValueRules::date(const QString &cell) const {
    if (cell.isEmpty())
        return QDate();
    // Every form of a date writes its day in digits: a text without one is none, found
    // without the slow parses below.
    if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // The first pattern that reads the text wins, so the order settles texts two patterns would
    // read differently: the program's short format goes before the locale's own.
    QDate d = Texts::parseDate(cell, m_locale, m_programShort);
    if (!d.isValid())
        d = Texts::parseDate(cell, m_locale, m_localeShort);
    // A strict ISO date is tried before the long format: no long format reads such a text as
    // another day, and the long format's parse is by far the slowest step.
    if (!d.isValid() && cell.size() == 10)
        d = QDate::fromString(cell, Qt::ISODate);
    if (!d.isValid())
        d = m_locale.toDate(cell, m_localeLong);
    // Texts of ten characters had this try above, so it matters for longer ones, such as an ISO
    // date with a time behind it.
    if (!d.isValid())
        d = QDate::fromString(cell, Qt::ISODate);
    // dateText() writes exactly four digits for the year, so a larger one must not get through:
    // 12024 would come out as 2024.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return std::nullopt;
    return d;
}

// An empty cell gives an empty text and an unreadable one gives nothing. The import stores both
// alike, but notes the second as unread.
std::optional<QString> ValueRules::dateText(const QString &cell) const {
    const std::optional<QDate> d = date(cell);
    if (!d)
        return std::nullopt;
    if (!d->isValid())
        return QString();
    // "yyyy-MM-dd", written digit by digit: QDate's own ISO form goes through a printf format,
    // a third of the import's time.
    int year = 0, month = 0, day = 0;
    d->getDate(&year, &month, &day);
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    // Fills a group from its last place backwards, which brings leading zeros by itself: 7 with a
    // count of 2 puts 7 at out[1], then 0 at out[0], and moves out past both. The buffer starts
    // uninitialised, so the groups and dashes must fill all ten places: 4 + 1 + 2 + 1 + 2.
    const auto digits = [&out](int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += count;
    };
    digits(year, 4);
    *out++ = QLatin1Char('-');
    digits(month, 2);
    *out++ = QLatin1Char('-');
    digits(day, 2);
    return text;
}

// The cell is read by the locale's rules and written again by amountText(), so the stored form
// does not depend on how the file wrote the number.
std::optional<QString> ValueRules::amount(const QString &cell) const {
    const std::optional<double> value = number(cell);
    if (!value)
        return std::nullopt;
    return ContractEditing::amountText(*value);
}

std::optional<Module1::PeriodFormatter::Period> ValueRules::period(
    const QString &cell, Module1::PeriodFormatter::Of of) const {
    return m_periods.read(cell, of);
}

// Uses the same readers as writeRow(), so a cell refused here is one the import would note as
// unread.
bool ValueRules::readable(int field, const QString &cell) const {
    switch (kind(field)) {
        case Kind::Text:
            return true;
        case Kind::Date:
            return date(cell).has_value();
        case Kind::Term:
            return period(cell, Module1::PeriodFormatter::Of::Term).has_value();
        case Kind::Notice:
            return period(cell, Module1::PeriodFormatter::Of::Notice).has_value();
        case Kind::Flag:
            return flag(cell).has_value();
        case Kind::Amount:
            return number(cell).has_value();
    }
    return true;
}

namespace {

// Names matched as the user reads them: letter case folded, also beyond ASCII.
QString fold(const QString &name) {
    return name.toCaseFolded();
}

// The smallest id per folded name.
void keepSmallest(QHash<QString, qint64> &map, const QString &name, qint64 id) {
    // With "Car" as id 7 and "car" as id 3, the map ends with one entry, "car" with 3, whichever
    // of them comes first.
    auto it = map.find(fold(name));
    if (it == map.end())
        map.insert(fold(name), id);
    else if (id < it.value())
        it.value() = id;
}

std::optional<QHash<QString, qint64>> loadPartners(platform::Database &db) {
    platform::Statement st =
        db.prepare(QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner"));
    if (!st.isValid())
        return std::nullopt;
    QHash<QString, qint64> map;
    while (st.step())
        if (!st.isNull(0))
            keepSmallest(map, st.text(1), st.int64(0));
    // A partial map would be worse than none: a partner missing from it would be inserted a second
    // time.
    if (db.hasError())
        return std::nullopt;
    return map;
}

// SQLite may end the whole transaction by itself on some errors, such as a full disk. Statements
// after that would be committed one by one, so writeRow() asks this after its inserts and stops.
bool transactionLost(const platform::Database &db) {
    return !db.inTransaction();
}

void rollback(platform::Database &db) {
    if (!transactionLost(db)) {
        // Taken before the ROLLBACK runs on the same connection, and put back after it.
        const int code = db.errorCode();
        const QString message = db.errorMessage();
        db.execute(QStringLiteral("ROLLBACK"));
        // The caller reports the cause, not the rollback.
        if (code != 0)
            db.setError(code, message);
    }
}

// A name looked up in its map, or inserted by the statement; the new id, or nothing.
std::optional<qint64> insertName(platform::Database &db, platform::Statement &insert,
                                 const QString &name) {
    // The statement serves again for each new name, and SQLite takes no new bindings on one that
    // has been stepped and not reset.
    insert.reset();
    insert.bind(1, name);
    if (!insert.exec())
        return std::nullopt;
    return db.lastInsertRowId();
}

}  // namespace

// value() gives an empty text beyond the end of a row, so a line with too few cells is imported
// with the missing ones empty.
Outcome ImportContracts(const QList<QStringList> &rows, const ValueRules &rules) {
    return ImportContracts(
        int(rows.size()), [&rows](int row, int field) { return rows.at(row).value(field); }, rules);
}

Outcome ImportContracts(int count, const std::function<QString(int row, int field)> &cellOf,
                        const ValueRules &rules) {
    Importer importer(count, cellOf, rules);
    if (!importer.begin())
        return importer.finish();
    while (importer.next()) {
    }
    return importer.finish();
}

// What begin() prepares and writeRow() uses. The two maps follow the tables during the run, so a
// category made for one row is found by a later row that names it.
struct Importer::State {
    State(std::function<QString(int, int)> cell, const ValueRules &rules)
        : cellOf(std::move(cell)), rules(rules) {}

    const std::function<QString(int, int)> cellOf;
    // A reference, unlike the cell function, which is moved in: the rules must outlive the
    // importer.
    const ValueRules &rules;
    platform::Database *db = nullptr;
    // Open from begin() until finish() or a loss: then no row is written any more.
    bool open = false;
    QHash<QString, qint64> categories;
    QHash<QString, qint64> partners;
    platform::Statement insertContract;
    platform::Statement insertCategory;
    platform::Statement insertPartner;
    qint64 nextId = 0;
    Outcome outcome;

    // The transaction is gone: nothing is kept.
    void lose() {
        rollback(*db);
        open = false;
    }
    bool writeRow(int row);
};

Importer::Importer(int count, std::function<QString(int row, int field)> cell,
                   const ValueRules &rules)
    : m(std::make_unique<State>(std::move(cell), rules)), m_count(count) {}

// An importer dropped midway leaves no transaction open; after finish() there is nothing left to
// cancel.
Importer::~Importer() {
    cancel();
}

bool Importer::begin() {
    platform::Database *dbp = Module1::MyDB.get();
    if (!dbp || !dbp->connect())
        return false;
    m->db = dbp;
    platform::Database &db = *dbp;
    // IMMEDIATE takes SQLite's write lock at once. No other connection can change the names and
    // the next id between their reading below and the inserts, and a database locked by another
    // writer fails here instead of at the first row.
    if (!db.execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m->open = true;

    std::optional<QList<KategorieStore::Row>> categoryRows = KategorieStore::load();
    std::optional<QHash<QString, qint64>> partners = loadPartners(db);
    if (!categoryRows || !partners) {
        m->lose();
        return false;
    }
    for (const KategorieStore::Row &row : *categoryRows)
        keepSmallest(m->categories, row.name, row.id);
    m->partners = std::move(*partners);

    m->insertContract = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vperson, kunden_nr, "
        "vpartner_id, beginn, laufzeit, auto_verlaengerung, beitrag, selbstbeteiligung, "
        "zahlungsweise, kuendigungsfrist, k_termin, benutzer, isinactive, laufzeit_units, "
        "kfrist_units) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    m->insertCategory = db.prepare(QStringLiteral("INSERT INTO kategorie (kat_name) VALUES (?)"));
    m->insertPartner =
        db.prepare(QStringLiteral("INSERT INTO vpartner (vpartner_name) VALUES (?)"));
    if (!m->insertContract.isValid() || !m->insertCategory.isValid() ||
        !m->insertPartner.isValid()) {
        m->lose();
        return false;
    }
    // Read inside the transaction and then counted on in memory. The error state is cleared after
    // it, because writeRow() looks at that state to judge a row.
    m->nextId = Module1::NextContractId();
    db.clearError();
    return true;
}

// False means the last row is done or the transaction is lost; finish() tells which. With three
// rows the calls return true, true, false, and the third has still written its row.
bool Importer::next() {
    if (!m->open || m_row >= m_count)
        return false;
    if (!m->writeRow(m_row)) {
        m->lose();
        return false;
    }
    ++m_row;
    return m_row < m_count;
}

// Commits whatever has been written so far, even when rows are left, so a caller that gives up has
// to use cancel() instead.
Outcome Importer::finish() {
    if (!m->open)
        return Outcome{};
    m->open = false;
    // A COMMIT that fails, for instance on a busy database, can leave the transaction open in
    // SQLite, so it is rolled back explicitly. open is already false then, and the destructor does
    // not try again.
    if (!m->db->execute(QStringLiteral("COMMIT"))) {
        rollback(*m->db);
        return Outcome{};
    }
    m->outcome.completed = true;
    return m->outcome;
}

void Importer::cancel() {
    if (m->open)
        m->lose();
}

// False when the transaction was lost.
bool Importer::State::writeRow(int row) {
    // True does not mean the contract was stored: a refused insert is counted in outcome.failed
    // and the import goes on with the next row.
    platform::Database &db = *this->db;
    const auto cell = [this, row](int i) { return cellOf(row, i); };
    // A row that makes a category or partner runs inside a savepoint, so that a failing
    // contract takes them back with it.
    QStringList newCategoryKeys, newPartnerKeys;
    QList<qint64> madeCategories;
    bool savepoint = false;
    const auto openSavepoint = [&]() {
        // Opened at the first name that has to be made, so a row with known names does without
        // one. A second call in the same row finds it open, and without a savepoint no name is
        // inserted.
        if (!savepoint)
            savepoint = db.execute(QStringLiteral("SAVEPOINT csv_row"));
        return savepoint;
    };

    // Stays -1 when the cell is empty or the category cannot be made. The contract is written all
    // the same, and categoryFailed tells the caller of the second case.
    qint64 categoryId = -1;
    const QString category = cell(2);
    if (!category.isEmpty()) {
        const auto found = categories.constFind(fold(category));
        if (found != categories.constEnd()) {
            categoryId = found.value();
        } else if (openSavepoint()) {
            if (const auto id = insertName(db, insertCategory, category)) {
                categoryId = *id;
                // Entered at once so that later rows reuse the id. The key is noted too, because
                // the entry has to go again if this row's contract is refused.
                categories.insert(fold(category), *id);
                newCategoryKeys << fold(category);
                madeCategories << *id;
            } else {
                outcome.categoryFailed = true;
            }
        } else {
            outcome.categoryFailed = true;
        }
        if (transactionLost(db))
            return false;
    }

    // No partner is stored as 0, whereas no category is -1.
    qint64 partnerId = 0;
    const QString partner = cell(5);
    if (!partner.isEmpty()) {
        const auto found = partners.constFind(fold(partner));
        if (found != partners.constEnd()) {
            partnerId = found.value();
        } else if (openSavepoint()) {
            if (const auto id = insertName(db, insertPartner, partner)) {
                partnerId = *id;
                partners.insert(fold(partner), *id);
                newPartnerKeys << fold(partner);
            }
        }
        if (transactionLost(db))
            return false;
    }

    // A cell its field cannot read is stored as an empty cell is, and noted.
    QList<Outcome::Unread> unread;
    // Takes the optional a rule returned and the value an empty cell would have; the type of empty
    // sets the return type for both branches. An unreadable fee thus gives amountText(0) and a
    // note with the row, the field and the original text.
    const auto readOr = [&](int field, const auto &value, auto empty) {
        if (value)
            return decltype(empty)(*value);
        unread.append({row, field, cell(field)});
        return empty;
    };
    const auto date = [&](int field) {
        return readOr(field, rules.dateText(cell(field)), QString());
    };
    const auto amount = [&](int field) {
        return readOr(field, rules.amount(cell(field)), ContractEditing::amountText(0));
    };
    const auto flag = [&](int field) { return readOr(field, rules.flag(cell(field)), qint64(0)); };
    using Periods = Module1::PeriodFormatter;
    const auto period = [&](int field, Periods::Of of) {
        return readOr(field, rules.period(cell(field), of), Periods::Period{});
    };
    // No unit stays unset, as before the unit was read.
    const auto unit = [](const Periods::Period &p) {
        return p.unit > 0 ? QVariant(p.unit) : QVariant();
    };
    // Both periods are read ahead of the binding because each fills two parameters, its count and
    // its unit. Reading them in place would note an unreadable cell twice.
    const Periods::Period term = period(7, Periods::Of::Term);
    const Periods::Period notice = period(12, Periods::Of::Notice);

    // Every parameter is bound anew below: clearing them first would only cost time.
    insertContract.rewind();
    // The parameter numbers follow the column list of the INSERT, not the field indexes: field 12,
    // the notice period, goes to 14 and 19, and field 5 is not bound itself but through the
    // partner's id at 7.
    insertContract.bind(1, nextId)
        .bind(2, cell(0))
        .bind(3, cell(1))
        .bind(4, categoryId)
        .bind(5, cell(3))
        .bind(6, cell(4))
        .bind(7, partnerId)
        .bind(8, date(6))
        .bind(9, term.count)
        .bind(10, flag(8))
        .bind(11, amount(9))
        .bind(12, amount(10))
        .bind(13, cell(11))
        .bind(14, notice.count)
        .bind(15, date(13))
        .bind(16, cell(14))
        .bind(17, flag(15))
        .bind(18, unit(term))
        .bind(19, unit(notice));
    const bool inserted = insertContract.exec();
    if (transactionLost(db))
        return false;
    if (inserted) {
        outcome.ids << nextId;
        outcome.newCategoryIds << madeCategories;
        // The cells were read in the order of use, the periods first, so a note for field 12 can
        // stand before one for field 6. Sorting puts the notes of a row in field order.
        std::sort(
            unread.begin(), unread.end(),
            [](const Outcome::Unread &a, const Outcome::Unread &b) { return a.field < b.field; });
        // Counts all unread cells of the stored rows, while the list stops growing at UnreadKept.
        // Those of a refused row are dropped with it.
        outcome.unreadCount += int(unread.size());
        for (const Outcome::Unread &u : unread)
            if (outcome.unread.size() < Outcome::UnreadKept)
                outcome.unread << u;
        ++outcome.written;
        // An id is used up by a stored contract alone; after a refused row the next one tries the
        // same id.
        ++nextId;
        if (savepoint)
            db.execute(QStringLiteral("RELEASE csv_row"));
    } else {
        // The first refusal's message is kept, and it is read before the statements below run on
        // the connection and the error is cleared.
        if (outcome.failed == 0)
            outcome.firstError = db.errorMessage();
        ++outcome.failed;
        if (savepoint) {
            // ROLLBACK TO undoes the row's inserts but leaves the savepoint open, so RELEASE has
            // to follow. The maps then lose the same names, or later rows would be given ids that
            // no longer exist.
            db.execute(QStringLiteral("ROLLBACK TO csv_row"));
            db.execute(QStringLiteral("RELEASE csv_row"));
            for (const QString &key : newCategoryKeys)
                categories.remove(key);
            for (const QString &key : newPartnerKeys)
                partners.remove(key);
        }
    }
    // Asked once more because the savepoint statements above can fail as well and take the
    // transaction with them.
    if (db.hasError() && transactionLost(db))
        return false;
    // The error of a refused row ends here, so that it is not taken for one of the next row.
    db.clearError();
    return true;
}

}  // namespace CsvImport
