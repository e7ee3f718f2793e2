#pragma once

#include <QDir>
#include <QVariantMap>
#include <QtTest/QtTest>

#include "core/DatabaseSetup.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Database.h"

namespace fixture {

// A database of the program's schema with no rows.
inline void freshDatabase() {
    Module1::MyDB.reset();
    QDir(Module1::DataFolderPath()).removeRecursively();
    QVERIFY(Module1::StartupDatabase());
    for (const char *table : {"vertrag", "vpartner", "kategorie", "preise"})
        QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)));
}

// The same for the reports: no filter left on the contracts they take.
inline void freshReportDatabase() {
    freshDatabase();
    PrintingModule::SQLFilter.clear();
}

// One contract row; the keys are column names of vertrag.
inline void contract(const QVariantMap &columns) {
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << platform::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    QVERIFY2(Module1::db().execute(QStringLiteral("INSERT INTO vertrag (%1) VALUES (%2)")
                                       .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                   values),
             qPrintable(Module1::db().errorMessage()));
}

inline void partner(qint64 id, const QString &name) {
    QVERIFY(Module1::db().execute(
        QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"), {id, name}));
}

inline void category(qint64 id, const QString &name) {
    QVERIFY(Module1::db().execute(
        QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (?, ?)"), {id, name}));
}

}  // namespace fixture
