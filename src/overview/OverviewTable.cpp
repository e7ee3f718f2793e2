/*
 * Reads contracts from the database into display rows, sorts them and serves them to Qt's views.
 * readRows formats the cells and keeps numbers and dates beside them, because sorting by amount,
 * date or duration uses those values and not the texts. sortOrder only works out an order of row
 * indexes; sortRows and OverviewModel::sortBy then move the rows by it. Headings, cells, sorting
 * and the report's sort all rely on the same column numbers from OverviewColumn.
 */
#include "overview/OverviewTable.h"

#include <QHash>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "core/Dialogs.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/NumberFormatters.h"
#include "core/Paths.h"
#include "core/SqlValues.h"
#include "importexport/CsvExportFile.h"
#include "platform/LongWork.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace Overview {

// The order is that of the OverviewColumn numbers; a column moved here must move there and in the
// table of reportSortFor too.
QStringList headings() {
    return {LanguageModule::langVertrag(),
            LanguageModule::langVertragNr(),
            LanguageModule::langKategorie(),
            LanguageModule::langVertragspartner(),
            LanguageModule::langVertragsPerson(),
            LanguageModule::langKundenNR(),
            LanguageModule::langBeginn(),
            LanguageModule::langLaufzeit(),
            LanguageModule::langKuendigung(),
            Texts::withoutFirstColon(LanguageModule::langKuendigungAm()),
            QStringLiteral("AV"),
            LanguageModule::langBeitrag(),
            LanguageModule::langSelbstbeteiligung(),
            LanguageModule::langZahlungsweise()};
}

// U+FE0E after the check mark asks for its plain text form instead of an emoji.
QString renewalMark() {
    return QStringLiteral("\u2713\uFE0E");
}

// readRows fetches the columns by position, from vID at 0 through beginn at 5 to kat_name at 20,
// so a new column belongs at the end of the list. The LEFT JOIN keeps contracts that have no
// category.
QString statement(const QString &type) {
    const QString head =
        QStringLiteral(
            "SELECT vertrag.vID, vpartner_id, vertrag.vbezeichnung, vertrag.vnummer, "
            "vertrag.vperson, vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, "
            "vertrag.kuendigungsfrist, vertrag.benutzer, vertrag.abuid, vertrag.laufzeit_units, "
            "vertrag.selbstbeteiligung, vertrag.kennwort, vertrag.bemerkung, "
            "vertrag.auto_verlaengerung, vertrag.kfrist_units, vertrag.zahlungsweise, "
            "vertrag.kunden_nr, vertrag.k_termin, kategorie.kat_name FROM vertrag LEFT JOIN "
            "kategorie ON vertrag.kategorie_id = kategorie.kat_id WHERE ") +
        SqlValues::flagNotSet(QStringLiteral("isinactive")) + QLatin1Char(' ');
    if (type == QLatin1String("Einnahmen"))
        return head + QStringLiteral(" AND vtype = 'Einnahmen' ORDER BY vertrag.vbezeichnung ASC");
    if (type == QLatin1String("Ausgaben"))
        return head + QStringLiteral(" AND vtype = 'Ausgaben' ORDER BY vertrag.vbezeichnung ASC");
    // Any other type, the empty one included, lists income and expenses together.
    return head + QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
}

qint64 periodDays(qint64 count, qint64 unitIndex) {
    // None, weeks, weeks to quarter end, months, quarter, quarter to year end, years, months to
    // contract end, as the day-count units of CalculateDays.
    static constexpr qint64 Units[] = {0, 2, 2, 3, 4, 4, 5, 3};
    // An index outside the table counts as unit 0 instead of reading past its end: 6 gives 5,
    // while -1 and 8 give 0.
    const qint64 unit = unitIndex >= 0 && unitIndex < qint64(std::size(Units)) ? Units[unitIndex] : 0;
    return Module1::CalculateDays(count, unit);
}

// Reads over the program's own connection and shows messages as dialogs; the longer overload takes
// connection, partner texts and message function from its caller.
ReadResult readRows(const QString &type, QList<OverviewRow> &rows, UnreadDates tell) {
    // Without a connection object there is nothing to list (the window still opens).
    if (!Module1::MyDB || !Module1::CheckConnection())
        return ReadResult::NoConnection;
    return readRows(
        Module1::db(), type, partnerTexts(), rows,
        [](const QString &text) { Dialogs::showMessage(text); }, tell);
}

// Fills either the address book or the names, never both. readRows goes by whether `book` is set;
// with neither filled the partner cells stay empty.
PartnerTexts partnerTexts() {
    PartnerTexts partners;
    if (Module1::AllowContactsAccess && Module1::UsemacOSContacts)
        partners.book = platform::AddressBook::shared().open().book;
    else
        partners.names = Module1::VPartnerNames();
    return partners;
}

// `rows` is replaced only when the result is Read; after any other result it still holds what the
// caller passed. Cancelling through `work` just ends the loop: unless the database reports an
// error, the result is Read with the rows fetched so far, so a caller that can cancel has to ask
// `work` itself.
ReadResult readRows(platform::Database &db, const QString &type, const PartnerTexts &partners,
                    QList<OverviewRow> &rows, const std::function<void(const QString &)> &show,
                    UnreadDates tell, platform::LongWork *work) {
    platform::Statement st = db.prepare(statement(type));
    if (!st.isValid())
        return ReadResult::NoResultSet;

    // Everything a row needs beside its own columns is made once per load.
    const QHash<qint64, QString> &names = partners.names;
    const std::shared_ptr<const platform::AddressBook::Snapshot> &book = partners.book;
    // The locale's signs and date form are looked up once: per cell they cost more than the
    // row's reading.
    const QLocale locale;
    const Texts::ShortDateFormatter dates(locale);
    const QString &dateFormat = dates.pattern();
    const Module1::MaskFormatter amounts(u"###,###.00", locale);
    const QString amountSuffix = QLatin1Char(' ') + Module1::DefaultCurrency;
    const QString noticeLabel = Texts::withoutFirstColon(LanguageModule::langKuendigungAm());
    const QString beginLabel = LanguageModule::langBeginn();
    const QString dateMessage = LanguageModule::langIncorrectDateValue();
    const QString mark = renewalMark();
    QHash<QString, QString> personTexts;
    QHash<qint64, QString> units;
    // Each unit's text is fetched once per load. It is returned by value because a later insert
    // may move the hash's entries.
    const auto unit = [&](qint64 index) {
        auto it = units.find(index);
        if (it == units.end())
            it = units.insert(index, Module1::GetLaufzeitUnits(index));
        return *it;
    };
    QString firstUnread;
    int unread = 0;
    // A ten-character text is an SQL date, else a date in the user's format; any other text
    // is shown as stored. The date the cell shows is also its sort key.
    const auto dateText = [&](const QString &stored, const QString &label, const QString &gap,
                              QDate &shown) {
        if (stored.size() != 10) {
            // Parsed for the sort key alone: a text that is no date gives no message here and
            // leaves the row without a valid date.
            if (!stored.isEmpty())
                shown = Texts::parseDate(stored, locale, dateFormat);
            return stored;
        }
        QDate day = SqlValues::dateFromSqlText(stored);
        // Second try for ten-character texts in the user's format, such as 01.05.2024 where days
        // come first.
        if (!day.isValid())
            day = Texts::parseDate(stored, locale, dateFormat);
        if (day.isValid()) {
            shown = day;
            return dates.format(day);
        }
        const QString message = Texts::fillXX(dateMessage, label) + gap + stored;
        // EachAsMet reports during the read; otherwise the first message is kept and the others
        // are only counted.
        if (tell == UnreadDates::EachAsMet)
            show(message);
        else if (unread++ == 0)
            firstUnread = message;
        return stored;
    };
    const auto cents = [](double value) { return std::round(value * 100.0) / 100.0; };

    // Rows gather in a list of their own, so a read that fails halfway leaves the caller's rows
    // alone.
    QList<OverviewRow> read;
    while ((!work || !work->cancelled()) && st.step()) {
        if (work)
            work->progress(read.size() + 1);
        OverviewRow row;
        auto &c = row.cells;
        c[OverviewColumn::StartDate] = dateText(st.text(5), beginLabel, QString(), row.start);
        c[OverviewColumn::NoticeDate] =
            dateText(st.text(19), noticeLabel, QStringLiteral(" "), row.noticeDate);
        if (book) {
            // Contracts share their persons: each stored id is looked up once per load.
            const QString uid = st.text(10);
            auto known = personTexts.constFind(uid);
            if (known == personTexts.constEnd()) {
                // An empty id, an unknown id and a card that is no person all give an empty text.
                // That is stored as well, so a miss is not searched for again.
                const platform::ContactCard *card = uid.isEmpty() ? nullptr : book->find(uid);
                known = personTexts.insert(
                    uid, card && card->isPerson() ? Module1::ABPartnerText(*card) : QString());
            }
            c[OverviewColumn::Partner] = *known;
        } else {
            c[OverviewColumn::Partner] = names.value(st.int64(1));
        }
        c[OverviewColumn::Contract] = st.text(2);
        c[OverviewColumn::ContractNumber] = st.text(3);
        c[OverviewColumn::Category] = st.text(20);
        c[OverviewColumn::Person] = st.text(4);
        c[OverviewColumn::CustomerNumber] = st.text(18);
        // Term and notice are read twice: as text for the cell, which shows them as stored, and as
        // a number for the day counts below.
        const QString term = st.text(6);
        const QString notice = st.text(8);
        c[OverviewColumn::Term] = term + QLatin1Char(' ') + unit(st.int64(11));
        c[OverviewColumn::Notice] = notice + QLatin1Char(' ') + unit(st.int64(16));
        // Only a flag of exactly 1 counts as renewing; otherwise the cell stays empty.
        row.renews = Module1::readFlag(st, 15) == 1;
        if (row.renews)
            c[OverviewColumn::Renewal] = mark;
        row.fee = st.real(7);
        row.deductible = st.real(12);
        c[OverviewColumn::Fee] = amounts.format(row.fee, amountSuffix);
        c[OverviewColumn::Deductible] = amounts.format(row.deductible, amountSuffix);
        // Rounded after the cell texts are made, for the sake of sorting: a stored 29.9999999999
        // becomes 30. Unrounded, its difference to 29 would be cut to 0 and the two would count as
        // equal.
        row.fee = cents(row.fee);
        row.deductible = cents(row.deductible);
        c[OverviewColumn::Payment] = st.text(17);
        // Days make durations in different units comparable; the model also hands them out under
        // Qt::UserRole.
        row.termDays = periodDays(st.int64(6), st.int64(11));
        row.noticeDays = periodDays(st.int64(8), st.int64(16));
        read.append(std::move(row));
    }
    // A read that a damaged page ends is no shorter table.
    if (db.hasError())
        return ReadResult::Failed;
    // With three unreadable dates `unread` is 3: the message names the first and mentions 2 more.
    if (unread > 1)
        firstUnread += QLatin1Char('\n') +
                       Texts::fillXX(LanguageModule::langAndMore(), QString::number(unread - 1));
    if (unread > 0)
        show(firstUnread);
    // Reached only after an error-free read, so the old rows go in one step.
    rows = std::move(read);
    return ReadResult::Read;
}

namespace {

int sign(qint64 v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Returns the old row index for each new place: the keys 30, 10, 20 give 1, 2, 0 ascending.
// `compare` answers below, at or above 0.
template <class Key, class Compare>
std::vector<int> stableOrder(const std::vector<Key> &keys, bool descending, Compare compare) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The comparisons of the columns are no strict weak order (amounts less than 1 apart are
    // equal): a merge sort still ends, and equal rows keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending swaps the arguments instead of reversing the result, so equal rows keep their
        // order in both directions.
        return descending ? compare(keys[size_t(b)], keys[size_t(a)]) < 0
                          : compare(keys[size_t(a)], keys[size_t(b)]) < 0;
    });
    return order;
}

}  // namespace

// The cells as the table shows them, except that the two amounts take their export form.
QStringList exportedCells(const OverviewRow &row) {
    QStringList cells(row.cells.begin(), row.cells.end());
    for (const int amount : {OverviewColumn::Fee, OverviewColumn::Deductible})
        cells[amount] = Module1::AmountAsExported(cells[amount]);
    return cells;
}

void sortRows(QList<OverviewRow> &rows, int column, bool descending, qint64 secondsOfDayNow) {
    // The order must be complete before any row is moved, since the keys are read from the rows.
    // It names each index once, so no row is moved out twice.
    const std::vector<int> order = sortOrder(rows, column, descending, secondsOfDayNow);
    QList<OverviewRow> sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

std::vector<int> sortOrder(const QList<OverviewRow> &rows, int column, bool descending,
                           qint64 secondsOfDayNow) {
    using namespace OverviewColumn;
    switch (column) {
    case Fee:
    case Deductible: {
        std::vector<double> keys;
        keys.reserve(size_t(rows.size()));
        for (const OverviewRow &r : rows)
            keys.push_back(column == Fee ? r.fee : r.deductible);
        // The difference cut toward zero.
        return stableOrder(keys, descending, [](double a, double b) { return sign(qint64(a - b)); });
    }
    case StartDate:
    // Ascending, rows without a date thus stand after past dates and before future ones. Today's
    // date counts from midnight and so comes no later than they do.
    case NoticeDate: {
        // Seconds from a fixed day: a date at its midnight, no date as now.
        const qint64 now = QDate::currentDate().toJulianDay() * 86400 + secondsOfDayNow;
        std::vector<qint64> keys;
        keys.reserve(size_t(rows.size()));
        for (const OverviewRow &r : rows) {
            const QDate d = column == StartDate ? r.start : r.noticeDate;
            keys.push_back(d.isValid() ? d.toJulianDay() * 86400 : now);
        }
        return stableOrder(keys, descending, [](qint64 a, qint64 b) { return sign(a - b); });
    }
    case Renewal:
    case Term:
    case Notice: {
        std::vector<qint64> keys;
        keys.reserve(size_t(rows.size()));
        // As a number the renewal flag is 0 or 1, so ascending puts contracts that do not renew
        // first.
        for (const OverviewRow &r : rows)
            keys.push_back(column == Renewal ? qint64(r.renews)
                           : column == Term  ? r.termDays
                                             : r.noticeDays);
        return stableOrder(keys, descending, [](qint64 a, qint64 b) { return sign(a - b); });
    }
    default: {
        // An unknown column, such as Qt's -1 for no sorting, leaves the rows in their present
        // order.
        if (column < 0 || column >= Count) {
            std::vector<int> same(size_t(rows.size()));
            std::iota(same.begin(), same.end(), 0);
            return same;
        }
        // The C locale's collation is plain code-point order, which knows no case folding.
        const QLocale locale;
        QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare as characters: "Contract 10" comes before "Contract 9".
        collator.setNumericMode(false);
        // One key per row is made up front, so the many comparisons of the sort need no further
        // collation.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(rows.size()));
        for (const OverviewRow &r : rows)
            keys.push_back(collator.sortKey(r.cells[size_t(column)]));
        return stableOrder(keys, descending,
                    [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b); });
    }
    }
}

// Translates a click on a table column into the report's sort. Term and Notice have no counterpart
// there and, like a column out of range, keep the current sort. Contract gives a default-made
// ReportSort, whatever `descending` says. Fee with `descending` set gives C::Fee and true.
ReportSort reportSortFor(int column, bool descending, const ReportSort &current) {
    using C = ReportSort::Column;
    // Indexed by OverviewColumn. The None entries only fill the places of Contract, Term and
    // Notice, which return before the table is used.
    static constexpr C Columns[OverviewColumn::Count] = {
        C::None,           C::ContractNumber, C::Category, C::Partner, C::Person,
        C::CustomerNumber, C::StartDate,      C::None,     C::None,    C::NoticeDate,
        C::Renewal,        C::Fee,            C::Deductible, C::Payment};
    if (column == OverviewColumn::Term || column == OverviewColumn::Notice || column < 0 ||
        column >= OverviewColumn::Count)
        return current;
    if (column == OverviewColumn::Contract)
        return {};
    return {Columns[column], descending};
}

}  // namespace Overview

OverviewModel::OverviewModel(QObject *parent) : QAbstractTableModel(parent) {}

int OverviewModel::rowCount(const QModelIndex &parent) const {
    // A table's cells have no children: a valid parent has no rows, and likewise no columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OverviewModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : OverviewColumn::Count;
}

// Besides the text, Qt::UserRole gives the day counts of Term and Notice, and FileTextRole the
// export form of the amounts. An empty QVariant means that the role has nothing special for the
// column.
QVariant OverviewModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.at(index.row()).cells[size_t(column)];
    case Qt::TextAlignmentRole:
        if (column == OverviewColumn::Fee || column == OverviewColumn::Deductible)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::UserRole:
        if (column == OverviewColumn::Term)
            return m_rows.at(index.row()).termDays;
        if (column == OverviewColumn::Notice)
            return m_rows.at(index.row()).noticeDays;
        return {};
    case CsvExportFile::FileTextRole:
        if (column == OverviewColumn::Fee || column == OverviewColumn::Deductible)
            return Module1::AmountAsExported(m_rows.at(index.row()).cells[size_t(column)]);
        return {};
    default:
        return {};
    }
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // value() gives an empty text for a section without a heading, so the header may be asked
    // before setHeadings.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void OverviewModel::setHeadings(const QStringList &headings) {
    m_headings = headings;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, OverviewColumn::Count - 1);
}

// A reset makes views drop selection and kept indexes, which fits since the new rows need not
// match the old ones. sortBy keeps them instead.
void OverviewModel::setRows(QList<OverviewRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Reorders the rows without a reset. The layout signals must enclose the whole change, because
// views save their state at the first and restore it at the second.
void OverviewModel::sortBy(int column, bool descending) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> order = Overview::sortOrder(
        m_rows, column, descending, QTime::currentTime().msecsSinceStartOfDay() / 1000);
    // The inverse of `order`: an order of 2, 0, 1 gives 1, 2, 0, so old row 2 is now row 0.
    std::vector<int> newRow(order.size());
    QList<OverviewRow> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRow[size_t(order[i])] = int(i);
        sorted.append(std::move(m_rows[order[i]]));
    }
    m_rows = std::move(sorted);
    // Selections and other kept indexes follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(newRow[size_t(i.row())], i.column());
    // The lists are matched by position, so `after` needs one entry for each in `before`, in the
    // same order.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
