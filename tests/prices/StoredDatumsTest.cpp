// Runs with TZ=Europe/Berlin (tests/CMakeLists.txt): clocks went forward at 02:00 on 31 March
// 2019 and back at 03:00 on 27 October 2019.
#include <QTimeZone>
#include <QtTest/QtTest>

#include "PriceFixture.h"
#include "prices/wPreisHistory.h"
#include "support/TestSupport.h"
#include "texts/Texts.h"

namespace {

struct Case {
    const char *stored;
    const char *utc;  // the instant it names, or nullptr for no date
};

// Days next to and on the clock changes, read in one fill: the days around a change keep their
// own offset, and an hour that was skipped is no date.
const Case Cases[] = {
    {"2019-03-30 23:59:59", "2019-03-30T22:59:59Z"},
    {"2019-03-31 01:59:59", "2019-03-31T00:59:59Z"},
    {"2019-03-31 02:30:00", nullptr},
    {"2019-03-31 03:00:00", "2019-03-31T01:00:00Z"},
    {"2019-03-31 10:00:00", "2019-03-31T08:00:00Z"},
    {"2019-03-31", "2019-03-30T23:00:00Z"},
    {"2019-04-01 00:00:00", "2019-03-31T22:00:00Z"},
    {"2019-04-01", "2019-03-31T22:00:00Z"},
    {"2019-10-26 10:00:00", "2019-10-26T08:00:00Z"},
    {"2019-10-27 01:00:00", "2019-10-26T23:00:00Z"},
    {"2019-10-27 10:00:00", "2019-10-27T09:00:00Z"},
    {"2019-10-28 10:00:00", "2019-10-28T09:00:00Z"},
    {"2019-01-15 12:00:00", "2019-01-15T11:00:00Z"},
    {"2019-07-15 12:00:00", "2019-07-15T10:00:00Z"},
};

QDateTime expected(const Case &c) {
    return c.utc ? QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate) : QDateTime();
}

}  // namespace

class StoredDatumsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        fixture::englishMoney();
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    }
    void cleanup() { testsupport::closeAllWindows(); }

    // One reader for all of them, as a list fill reads them, and again in the other order.
    void clockChangeDays() {
        for (bool backwards : {false, true}) {
            PriceCells::StoredDatums datums{QLocale()};
            for (int i = 0; i < int(std::size(Cases)); ++i) {
                const Case &c = Cases[backwards ? std::size(Cases) - 1 - i : i];
                QString text;
                const QDateTime read = datums.read(QString::fromLatin1(c.stored), text);
                const QDateTime want = expected(c);
                QVERIFY2(read.isValid() == want.isValid(), c.stored);
                QCOMPARE(PriceCells::parseStored(QString::fromLatin1(c.stored)).isValid(),
                         want.isValid());
                if (!want.isValid()) {
                    QCOMPARE(text, QString());
                    continue;
                }
                QCOMPARE(read.toMSecsSinceEpoch(), want.toMSecsSinceEpoch());
                QCOMPARE(PriceCells::parseStored(QString::fromLatin1(c.stored)), want);
                const QDate day =
                    QDate::fromString(QString::fromLatin1(c.stored).left(10), Qt::ISODate);
                QCOMPARE(read.date(), day);
                QCOMPARE(text, Texts::shortDate(day));
                // Saved back, the entry keeps its text.
                const QString full =
                    QString::fromLatin1(c.stored).size() == 10
                        ? QString::fromLatin1(c.stored) + QStringLiteral(" 00:00:00")
                        : QString::fromLatin1(c.stored);
                QCOMPARE(read.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), full);
            }
        }
    }

    // The list shows those entries with their dates; the skipped hour's entry without one.
    void listShowsTheClockChangeDays() {
        testsupport::DialogCatcher dialogs;
        fixture::priceHistory();
        QVERIFY(Module1::db().execute(QStringLiteral("DELETE FROM preise")));
        for (const Case &c : Cases)
            fixture::price(1, 1, QString::fromLatin1(c.stored));
        wPreisHistory *w = wPreisHistory::instance();
        w->ShowContractsHistory(QStringLiteral("cnone"), 1);
        PriceListModel *rows = w->rows();
        QCOMPARE(rows->rowCount(), int(std::size(Cases)));
        QStringList seen;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QDateTime datum = rows->entry(r)->datum;
            seen << (datum.isValid() ? datum.toUTC().toString(Qt::ISODate) : QString());
            QCOMPARE(rows->cell(r, 2),
                     datum.isValid() ? Texts::shortDate(datum.date()) : QString());
        }
        QStringList want;
        QList<Case> sorted(std::begin(Cases), std::end(Cases));
        std::sort(sorted.begin(), sorted.end(),
                  [](const Case &a, const Case &b) { return qstrcmp(a.stored, b.stored) < 0; });
        for (const Case &c : sorted)
            want << (c.utc ? QString::fromLatin1(c.utc) : QString());
        QCOMPARE(seen, want);
        QVERIFY(dialogs.messages.isEmpty());
    }
};

PACTILO_TEST_CLASS(StoredDatumsTest)
#include "StoredDatumsTest.moc"
