/*
 * Reads all contracts with one joined SELECT and turns each result row into the strings of a CSV
 * line. rows() prepares the statement, builds one Run with the locale, the formatters and the two
 * flag words, then steps through the result. It picks columns by the Field indexes and passes
 * dates, periods, amounts and flags through Run. headings() is independent of the database and
 * gives the titles that stand over those cells.
 */
#include "importexport/ContractExportRows.h"

#include <QLocale>

#include "core/Formatting.h"
#include "core/NumberFormatters.h"
#include "core/SqlValues.h"
#include "platform/Database.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace ContractExportRows {

namespace {

// Column indexes of the statement below.
enum Field {
    // The order must follow the SELECT list below, because these values are the column indexes
    // given to the statement: Name is 0, User is 17. A column added in the middle of the SELECT
    // needs its entry at the same place here.
    Name,
    Number,
    Person,
    NoticeDate,
    Category,
    Begin,
    Term,
    Fee,
    Notice,
    TermUnit,
    Deductible,
    Note,
    Renewal,
    NoticeUnit,
    Payment,
    Customer,
    Inactive,
    User
};

// The password column is never read.
const char *const Select =
    "SELECT vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, k_termin, kat_name, "
    "vertrag.beginn, vertrag.laufzeit, vertrag.beitrag, vertrag.kuendigungsfrist, "
    "vertrag.laufzeit_units, vertrag.selbstbeteiligung, vertrag.bemerkung, "
    "vertrag.auto_verlaengerung, vertrag.kfrist_units, vertrag.zahlungsweise, "
    "vertrag.kunden_nr, vertrag.isinactive, vertrag.benutzer FROM vertrag  LEFT JOIN kategorie "
    "ON vertrag.kategorie_id = kategorie.kat_id  ORDER BY vertrag.vbezeichnung ASC";

// Everything a cell needs that does not change within one run: looked up once.
// The locale with its digit grouping always on.
QLocale grouped(QLocale locale) {
    // Clears the one bit and keeps the locale's other number options; the locale is a copy, so the
    // caller's stays as it was.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

// Members are initialised in the order they are declared, and the amount and date formatters are
// built from locale, so locale has to stay first.
struct Run {
    QLocale locale;
    Module1::TwoDecimalsFormatter amounts{grouped(locale)};
    Texts::ShortDateFormatter dates{locale};
    QString yes = LanguageImport::langTrue();
    QString no = LanguageImport::langFalse();
    Module1::PeriodFormatter periods;

    QString shortDate(const QDate &date) const {
        return dates.format(date);
    }
    QDate typedDate(const QString &text) const {
        return Texts::parseDate(text, locale, dates.pattern());
    }

    // A text dateFromSqlText() reads is rewritten in the short pattern, one that only typedDate()
    // reads is kept unchanged, and one that neither reads becomes an empty cell.
    QString beginDate(const QString &text) const {
        if (text.isEmpty())
            return {};
        if (const QDate date = SqlValues::dateFromSqlText(text); date.isValid())
            return shortDate(date);
        // Stored in the user's own format: shown as it stands.
        return typedDate(text).isValid() ? text : QString();
    }
    // Unlike beginDate(), a date typed in the user's format is written anew by the formatter, and
    // a text neither parse reads goes to it as an invalid date.
    QString noticeDate(const QString &text) const {
        if (text.isEmpty())
            return {};
        QDate date = SqlValues::dateFromSqlText(text);
        if (!date.isValid())
            date = typedDate(text);
        return shortDate(date);
    }
    QString period(const platform::Statement &st, int count, int unit,
                   Module1::PeriodFormatter::Of of) const {
        return periods.format(st.text(count), st.int64(unit), of);
    }
    QString amount(const platform::Statement &st, int column) const {
        return amounts.format(st.real(column));
    }
    // Yes needs exactly 1 from readFlag(); whatever else it returns is written as no.
    QString flag(const platform::Statement &st, int column) const {
        return SqlValues::readFlag(st, column) == 1 ? yes : no;
    }
};

}  // namespace

// Title n belongs to cell n of a row, so an entry added, moved or removed here needs the same
// change in rows() and, for the number of them, in Columns.
QStringList headings() {
    return {LanguageModule::langVertrag(),
            LanguageModule::langVertragNr(),
            LanguageModule::langKategorie(),
            LanguageModule::langVertragsPerson(),
            LanguageModule::langKundenNR(),
            LanguageModule::langBeginn(),
            LanguageModule::langLaufzeit(),
            LanguageModule::langKuendigung(),
            Texts::withoutFirstColon(LanguageModule::langKuendigungAm()),
            LanguageModule::langAutoVerlaengerung(),
            LanguageModule::langBeitrag(),
            LanguageModule::langSelbstbeteiligung(),
            LanguageModule::langZahlungsweise(),
            LanguageModule::langMarkAsInactive(),
            LanguageModule::langLogin(),
            LanguageModule::langBemerkung()};
}

std::optional<QList<QStringList>> rows(platform::Database &db) {
    // The left join keeps a contract whose kategorie_id matches no category, such as the -1 the
    // CSV import stores when a row names none.
    platform::Statement st = db.prepare(QString::fromLatin1(Select));
    QList<QStringList> result;
    if (!st.isValid())
        return std::nullopt;
    const Run run;
    while (st.step()) {
        QStringList row;
        row.reserve(Columns);
        // The file's order replaces the statement's here: Category, index 4 in the SELECT, becomes
        // the third cell, and Note, index 11, the last.
        row << st.text(Name) << st.text(Number) << st.text(Category) << st.text(Person)
            << st.text(Customer) << run.beginDate(st.text(Begin))
            << run.period(st, Term, TermUnit, Module1::PeriodFormatter::Of::Term)
            << run.period(st, Notice, NoticeUnit, Module1::PeriodFormatter::Of::Notice)
            << run.noticeDate(st.text(NoticeDate)) << run.flag(st, Renewal) << run.amount(st, Fee)
            << run.amount(st, Deductible) << st.text(Payment) << run.flag(st, Inactive)
            << st.text(User) << st.text(Note);
        result << std::move(row);
    }
    // The step that ended the loop may have failed on a damaged page.
    if (db.hasError())
        return std::nullopt;
    return result;
}

}  // namespace ContractExportRows
