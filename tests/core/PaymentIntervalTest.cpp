/*
 * Checks how Module1 turns the name of a payment interval into payments per year, converts amounts
 * between one interval and a year, and reads a stored fee from text. Most tests are tables of
 * input and expected result, each row run on its own. Names must match exactly, and a name or fee
 * text that is not understood gives 0 instead of an error.
 */
#include <QtTest/QtTest>

#include "core/PaymentInterval.h"
#include "support/TestSupport.h"

class PaymentIntervalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yearlyAmounts_data() {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("interval");
        // Payments per year, by which the fee is multiplied: 25.0 per "Quartal" gives 25 * 4 =
        // 100.
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("yearly");
        QTest::newRow("Month") << 10.0 << "Month" << 12 << 120.0;
        QTest::newRow("Monat") << 10.0 << "Monat" << 12 << 120.0;
        QTest::newRow("Quartal") << 25.0 << "Quartal" << 4 << 100.0;
        QTest::newRow("Kwartaal") << 25.0 << "Kwartaal" << 4 << 100.0;
        QTest::newRow("Halfjaar") << 50.0 << "Halfjaar" << 2 << 100.0;
        QTest::newRow("Half-year") << 50.0 << "Half-year" << 2 << 100.0;
        QTest::newRow("Jahr") << 100.0 << "Jahr" << 1 << 100.0;
        QTest::newRow("sample") << 234.0 << "Year" << 1 << 234.0;
        QTest::newRow("None") << 50.0 << "None" << 0 << 0.0;
        QTest::newRow("empty") << 50.0 << "" << 0 << 0.0;
        QTest::newRow("other text") << 50.0 << "weekly" << 0 << 0.0;
        // Blanks and letter case are not evened out before the comparison, so these near misses
        // count as unknown and give 0.
        QTest::newRow("leading blank") << 50.0 << " Month" << 0 << 0.0;
        QTest::newRow("trailing blank") << 50.0 << "Month " << 0 << 0.0;
        QTest::newRow("other case") << 50.0 << "month" << 0 << 0.0;
        // GetYearFactor() does not know this name, while GetIntervalAmount() below takes it as a
        // quarter: the two accept different sets of names.
        QTest::newRow("popup-only name") << 50.0 << "Trimestre" << 0 << 0.0;
        QTest::newRow("Mois") << 50.0 << "Mois" << 0 << 0.0;
    }
    void yearlyAmounts() {
        QFETCH(double, fee);
        QFETCH(QString, interval);
        QFETCH(int, factor);
        QFETCH(double, yearly);
        QCOMPARE(Module1::GetYearFactor(interval), factor);
        // QCOMPARE allows doubles a tiny relative difference, but an expected 0.0 is matched by
        // nothing except zero.
        QCOMPARE(Module1::GetYearlyAmount(fee, interval), yearly);
    }

    void eachContractByItsOwnText() {
        const QList<std::pair<double, QString>> run{{10, QStringLiteral("Month")},
                                                    {99, QStringLiteral("None")},
                                                    {5, QStringLiteral("Year")}};
        QList<double> amounts;
        for (const auto &[fee, interval] : run)
            amounts << Module1::GetYearlyAmount(fee, interval);
        // 10 * 12, 99 * 0 and 5 * 1: the unknown interval in the middle neither takes over the
        // factor 12 before it nor affects the contract after it.
        QCOMPARE(amounts, (QList<double>{120, 0, 5}));
    }

    void intervalAmounts_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<double>("amount");
        QTest::newRow("Month") << "Month" << 100.0;
        QTest::newRow("Mês") << "Mês" << 100.0;
        QTest::newRow("Quarter") << "Quarter" << 300.0;
        QTest::newRow("Trimestre") << "Trimestre" << 300.0;
        QTest::newRow("Half-year") << "Half-year" << 600.0;
        QTest::newRow("Half-ano") << "Half-ano" << 600.0;
        QTest::newRow("Year") << "Year" << 1200.0;
        QTest::newRow("Año") << "Año" << 1200.0;
        QTest::newRow("None") << "None" << 0.0;
        QTest::newRow("other case") << "year" << 0.0;
    }
    void intervalAmounts() {
        QFETCH(QString, interval);
        QFETCH(double, amount);
        // The opposite direction: the yearly 1200 is divided, giving 1200 / 4 = 300 for a quarter;
        // an unknown name gives 0.
        QCOMPARE(Module1::GetIntervalAmount(1200, interval), amount);
    }

    void storedFees_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fee");
        QTest::newRow("period") << "12.5" << 12.5;
        QTest::newRow("whole") << "234" << 234.0;
        QTest::newRow("empty") << "" << 0.0;
        // The text has to be a number as a whole with a period as decimal sign; the 12 before the
        // comma is not used.
        QTest::newRow("comma") << "12,5" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
    }
    void storedFees() {
        QFETCH(QString, text);
        QFETCH(double, fee);
        QCOMPARE(Module1::StoredFee(text), fee);
    }
};

PACTILO_TEST_CLASS(PaymentIntervalTest)
#include "PaymentIntervalTest.moc"
