/*
 * Builds the database the price tests start from and holds their small helpers. priceHistory()
 * sets up contracts and prices and comes first in a test; refuseWrites() then blocks further
 * changes to the prices. englishMoney() sets process-wide state, so calling it once per test class
 * is enough.
 */
#pragma once

#include <QAction>
#include <QLocale>
#include <QtTest/QtTest>

#include "controls/SystemBeep.h"
#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "core/WebLinks.h"
#include "support/FakeMainWindow.h"
#include "support/ReportFixture.h"

namespace fixture {

// Stores the datum text unchecked, so unreadable dates can be set up too. A failed insert is just
// logged, and the returned id is then not that of a new row.
inline qint64 price(qint64 contract, double value, const QString &datum) {
    if (!Module1::db().execute(
            QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) VALUES (?, ?, ?)"),
            {contract, value, datum}))
        qWarning() << Module1::db().errorMessage();
    return Module1::db().lastInsertRowId();
}

// Contracts 1 "Verona", 2 "vertex", 3 "All" (named like the popup's first row), 4 "O'Brien",
// 5 "Zeta_x" (inactive) and their prices.
inline void priceHistory() {
    freshDatabase();
    contract({{"vID", 1},
              {"vbezeichnung", "Verona"},
              {"beitrag", "10"},
              {"zahlungsweise", "Month"},
              {"vtype", "Ausgaben"}});
    contract({{"vID", 2},
              {"vbezeichnung", "vertex"},
              {"beitrag", "5"},
              {"zahlungsweise", "Year"},
              {"vtype", "Ausgaben"}});
    contract({{"vID", 3}, {"vbezeichnung", "All"}, {"beitrag", "1"}, {"vtype", "Einnahmen"}});
    contract({{"vID", 4}, {"vbezeichnung", "O'Brien & Co"}, {"vtype", "Ausgaben"}});
    contract({{"vID", 5}, {"vbezeichnung", "Zeta_x"}, {"isinactive", 1}});
    // Verona's later price goes in first, so a list in date order differs from the order of
    // insertion. Contracts 2 and 3 share one datum text.
    price(1, 1234.5, QStringLiteral("2019-05-03 10:00:00"));
    price(1, 0.5, QStringLiteral("2017-01-02 00:00:00"));
    price(2, 12, QStringLiteral("2018-07-01 00:00:00"));
    price(3, 7, QStringLiteral("2018-07-01 00:00:00"));
    price(4, 3, QStringLiteral(""));
    price(5, 9, QStringLiteral("no date"));
}

// Blocks every write to the prices, as a database the user cannot write to would.
inline void refuseWrites() {
    // Both %1 in the statement take the kind, giving refuse_INSERT and so on. Reading still works.
    for (const char *kind : {"INSERT", "UPDATE", "DELETE"})
        QVERIFY(Module1::db().execute(
            QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON preise BEGIN "
                           "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                .arg(QString::fromLatin1(kind))));
}

// English numbers and a currency, whatever the machine's locale.
inline void englishMoney() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Module1::DefaultCurrency = QStringLiteral("€");
}

// Counts beeps while it lives. The handler points to this object, so the destructor has to remove
// it.
struct Beeps {
    Beeps() {
        SystemBeep::setHandler([this] { ++count; });
    }
    ~Beeps() { SystemBeep::setHandler({}); }
    int count = 0;
};

// Gives null for an unknown name; the tests use the result unchecked.
template <class Bar>
QAction *item(Bar *bar, const char *name) {
    for (QAction *a : bar->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

}  // namespace fixture
