// Times the contract list pane's fills (all contracts in each sort order, a search, every filter
// change through the popups) in both partner modes against the same statement run through raw
// prepare/bind/step with every column read as text. Run on demand, offscreen:
//   cmake --build <build> --target bench_list && QT_QPA_PLATFORM=offscreen <build>/bin/bench_list
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

#include "contracts/ContMenu.h"
#include "controls/VariableListBox.h"
#include "core/ContractFilter.h"
#include "core/Module1.h"
#include "platform/addressbook/AddressBook.h"
#include "texts/Texts.h"

namespace {

// Fills a temporary folder with contracts, partners, categories and contact cards, then drives a
// ContMenu pane through its fills, once with the partner table and once with the contacts. Most
// pane timings are set beside raw(), which runs SQL on the same Module1 database. The settings in
// Module1 (contact switches, sort order, search filter) are shared state that main sets before the
// call that is timed, so its steps cannot be reordered freely. Ratios are only printed; the exit
// code is 0 whatever they are.
constexpr int Contracts = 10000;
constexpr int Partners = 500;
constexpr int Persons = 300;
constexpr int Categories = 20;
constexpr int Cards = 1000;
constexpr int Runs = 5;

// Returns the fastest of Runs calls. The work is therefore executed five times and must be
// repeatable, and a slow first call that fills caches does not decide the figure.
double millis(const std::function<void()> &work) {
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The statement as the pane runs it, every column read as text.
double raw(const QString &sql, const QVariantList &values) {
    // Preparing and binding happen inside the timed work, so the baseline includes compiling the
    // SQL on each run.
    return millis([&] {
        platform::Statement st = Module1::db().prepare(sql);
        st.bindAll(values);
        qsizetype bytes = 0;
        while (st.step())
            for (int c = 0; c < st.columnCount(); ++c)
                bytes += st.text(c).size();
        // A sum of sizes does not go below zero, so nothing is printed here; the test gives the
        // text that was read a use.
        if (bytes < 0)
            std::puts("");
    });
}

void report(const QString &what, double ours, double baseline) {
    // The bound is fixed at twice the baseline for all figures of this program.
    const double ratio = ours / baseline;
    std::printf("%-44s %8.2f ms   baseline %8.2f ms   ratio %.2f %s\n", qPrintable(what), ours,
                baseline, ratio, ratio <= 2.0 ? "ok" : "TOO SLOW");
}

void makeData(const QString &folder) {
    auto db = std::make_shared<platform::Database>(folder + QStringLiteral("/contract.rsd"));
    db->connect(true);
    db->execute(QStringLiteral(
        "CREATE TABLE vertrag (vID integer PRIMARY KEY, vbezeichnung text, vnummer text, "
        "vpartner_id integer, kategorie_id integer, vperson text, abuid text, vtype text, "
        "isinactive integer, beginn text)"));
    db->execute(QStringLiteral(
        "CREATE TABLE vpartner (vpartner_id integer PRIMARY KEY, vpartner_name text)"));
    db->execute(
        QStringLiteral("CREATE TABLE kategorie (kat_id integer PRIMARY KEY, kat_name text)"));
    // One transaction spans all the inserts; without it SQLite would commit each row on its own
    // and the setup would take far longer.
    db->execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= Partners; ++i)
        db->execute(QStringLiteral("INSERT INTO vpartner VALUES (?, ?)"),
                    {i, QStringLiteral("Partner %1").arg(i)});
    for (int i = 1; i <= Categories; ++i)
        db->execute(QStringLiteral("INSERT INTO kategorie VALUES (?, ?)"),
                    {i, QStringLiteral("Category %1").arg(i)});
    // The remainders spread the values. Contract 30, for example, becomes "E Contract 30" with
    // number N-7570 (237,570 modulo 10,000), partner 31, category 11, Person 30 and card-30; it is
    // "Einnahmen" because 30 divides by 3, inactive because it divides by 10, and begins
    // 2010-01-01. As 7919 shares no factor with 10,000, the contract numbers are all different and
    // do not follow the vID order, which gives the sort by number real work.
    for (int i = 1; i <= Contracts; ++i)
        db->execute(QStringLiteral("INSERT INTO vertrag VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("%1 Contract %2").arg(QChar(u'A' + i % 26)).arg(i),
                     QStringLiteral("N-%1").arg(i * 7919 % Contracts), 1 + i % Partners,
                     1 + i % Categories, QStringLiteral("Person %1").arg(i % Persons),
                     QStringLiteral("card-%1:ABPerson").arg(i % Cards),
                     i % 3 ? QStringLiteral("Ausgaben") : QStringLiteral("Einnahmen"),
                     i % 10 == 0 ? 1 : 0, QStringLiteral("20%1-01-01").arg(10 + i % 15)});
    db->execute(QStringLiteral("COMMIT"));
    Module1::MyDB = db;

    const QString contacts = folder + QStringLiteral("/contacts");
    QDir().mkpath(contacts);
    // Cards run from 0 to 999 to match the remainders used in abuid above. With i % 50 in the ORG
    // line, twenty cards share each company.
    for (int i = 0; i < Cards; ++i) {
        QFile file(contacts + QStringLiteral("/card-%1.vcf").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-%1\r\nN:Family %1;Given;;;"
                           "\r\nORG:Company %2\r\nEND:VCARD\r\n")
                .arg(i)
                .arg(i % 50)
                .toUtf8());
    }
    // Has to be set before main opens the address book, which is why makeData runs first.
    qputenv("PACTILO_CONTACTS_DIR", QFile::encodeName(contacts));
    // A contacts folder in use is older than the last second.
    QThread::msleep(1100);
}

void fillCategories(ContMenu &pane) {
    QComboBox *popup = pane.pmKategorie();
    // Holds back the popup's signals until the function returns, so neither the filling nor the
    // final setCurrentIndex sets off a filter change.
    const QSignalBlocker quiet(popup);
    popup->clear();
    popup->addItem(LanguageModule::langAll(), qint64(-1));
    popup->addItem(LanguageModule::langInactiveContract(), qint64(-2));
    // Two fixed entries come first, so category n sits in row n + 1. The row numbers passed to
    // change in main rely on this.
    for (int i = 1; i <= Categories; ++i)
        popup->addItem(QStringLiteral("Category %1").arg(i), qint64(i));
    popup->setCurrentIndex(0);
}

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    makeData(folder.path());

    QElapsedTimer cold;
    // Timed once rather than through millis, because only the first opening is cold. It also comes
    // before the panes, whose contact fills would otherwise be the first to use the cards.
    cold.start();
    platform::AddressBook::shared().open();
    std::printf("cold first open of %d contact cards: %.1f ms\n", Cards,
                double(cold.nsecsElapsed()) / 1e6);

    const QString head = QStringLiteral(
        "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
        "vertrag.abuid, vertrag.vpartner_id FROM vertrag ");
    // The two switches are set before the pane is constructed, and each mode gets a pane of its
    // own, so no popup content carries over from the table mode to the contacts mode.
    for (const bool book : {false, true}) {
        Module1::UsemacOSContacts = book;
        Module1::AllowContactsAccess = book;
        const QString mode = book ? QStringLiteral("[contacts] ") : QStringLiteral("[table] ");
        ContMenu pane(nullptr, nullptr);
        fillCategories(pane);
        std::printf("%spartner popup fill: %.1f ms, person popup fill: %.1f ms\n", qPrintable(mode),
                    millis([&] { book ? pane.GetVPartnerFromAB() : pane.GetVPartner(); }),
                    millis([&] { pane.UpdatePerson(); }));
        Module1::DataLoaded = true;

        // The last entry is an empty string and stands for a fill without sorting. The first has
        // no leading space; the baseline SQL stays valid because its WHERE text ends with one.
        for (const QString &order : {QStringLiteral("ORDER BY vertrag.vbezeichnung ASC"),
                                     QStringLiteral(" ORDER BY vertrag.vnummer ASC"),
                                     QStringLiteral(" ORDER BY vertrag.vperson ASC"),
                                     QStringLiteral(" ORDER BY vertrag.beginn ASC"), QString()}) {
            Module1::SQLOrderString = order;
            const QString sql = head + QStringLiteral("WHERE isinactive IS NOT '1' ") + order;
            // "ORDER BY vertrag." is 17 characters long, so mid(17) leaves a label such as
            // "vnummer ASC". trimmed() must come first, since some of the strings start with a
            // space that would shift the cut.
            report(mode + QStringLiteral("all contracts ") +
                       (order.isEmpty() ? QStringLiteral("unsorted") : order.trimmed().mid(17)),
                   millis([&] { pane.GetAllContracts(); }), raw(sql, {}));
        }
        Module1::SQLOrderString = QStringLiteral("ORDER BY vertrag.vbezeichnung ASC");
        // The three values fill the three placeholders in order. Only names can start with B here,
        // as numbers start with "N-" and persons with "Person". That makes 385 hits, the contracts
        // with i % 26 == 1, and none of them is inactive because those numbers are all odd.
        Module1::SearchFilter = {
            QStringLiteral(" WHERE isinactive IS NOT '1' AND (vertrag.vbezeichnung LIKE ? OR "
                           "vertrag.vperson LIKE ? OR vertrag.vnummer LIKE ?)"),
            {"B%", "B%", "B%"}};
        report(mode + QStringLiteral("search one letter"),
               millis([&] { pane.SearchInAllContracts(); }),
               raw(head + Module1::SearchFilter.sql + QLatin1Char(' ') + Module1::SQLOrderString,
                   Module1::SearchFilter.values));

        // Each change through its popup, timed from the popup's row back to row 0 and again.
        const auto change = [&](const QString &what, QComboBox *popup, int row,
                                const ContractFilter::Input &input) {
            // The baseline statement comes from the same builder input that describes the popup
            // row, so input and row must name the same filter.
            const ContractFilter::Query query = ContractFilter::build(input);
            double ours = 1e300;
            for (int i = 0; i < Runs; ++i) {
                // Resets outside the timed part. Without it the second run would set the row that
                // is already current, and QComboBox sends no change signal for that.
                pane.ClearFilter();
                QElapsedTimer timer;
                timer.start();
                popup->setCurrentIndex(row);
                ours = std::min(ours, double(timer.nsecsElapsed()) / 1e6);
            }
            pane.pmPerson()->setCurrentIndex(1);
            const double clear = millis([&] { pane.ClearFilter(); });
            // Clearing brings back the full list, so its baseline is the statement for all active
            // contracts and not the filtered one.
            const double all =
                raw(head + QStringLiteral("WHERE isinactive IS NOT '1' ") + Module1::SQLOrderString,
                    {});
            report(mode + what, ours,
                   raw(ContractFilter::listHead() + query.list.sql, query.list.values));
            // Callers may ignore the pair; the type filter's call at the end uses it for the
            // "clear filter" line.
            return std::pair(clear, all);
        };
        ContractFilter::Input input;
        input.column = book ? ContractFilter::PartnerColumn::AddressBook
                            : ContractFilter::PartnerColumn::PartnerTable;
        ContractFilter::Input category = input;
        category.category = ContractFilter::CategoryState::Category;
        category.categoryId = 3;
        // Row 4 holds category 3, after the two fixed entries and categories 1 and 2.
        change(QStringLiteral("category"), pane.pmKategorie(), 4, category);
        ContractFilter::Input inactive = input;
        inactive.category = ContractFilter::CategoryState::Inactive;
        change(QStringLiteral("inactive contracts"), pane.pmKategorie(), 1, inactive);
        ContractFilter::Input partner = input;
        pane.pmVPartner()->setCurrentIndex(5);
        partner.partner = book ? QVariant(pane.pmVPartner()->itemData(4).toString())
                               : QVariant(pane.pmVPartner()->itemData(5).toLongLong());
        pane.ClearFilter();
        change(QStringLiteral("partner"), pane.pmVPartner(), 5, partner);
        ContractFilter::Input person = input;
        // Read from the same row that is selected below, so the baseline filters by the person the
        // popup shows.
        person.person = pane.pmPerson()->itemText(7);
        change(QStringLiteral("person"), pane.pmPerson(), 7, person);
        ContractFilter::Input type = input;
        // Stored on contracts whose number does not divide by 3: 6,667 of the 10,000, inactive
        // ones included.
        type.type = QStringLiteral("Ausgaben");
        const auto [clear, all] = change(QStringLiteral("type"), pane.pmEinAusgaben(), 2, type);
        report(mode + QStringLiteral("clear filter"), clear, all);
    }
    return 0;
}
