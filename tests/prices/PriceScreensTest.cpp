/*
 * Opens the price windows on fixture data, lets Qt process the pending events and grabs each
 * window as a picture for a person to judge. The automatic checks are few: the number of colours
 * in the filtered list, the visibility of the chart's selector and the number of bars in the year
 * chart. Price data is laid afresh before each test, while the selected entry and the appearance
 * override are shared state that is cleared after it.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QtTest/QtTest>

#include "PriceFixture.h"
#include "controls/Appearance.h"
#include "mainwindow/WindowState.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wChartYear.h"
#include "prices/wPreisGrafik.h"
#include "prices/wPreisHistory.h"
#include "support/TestSupport.h"

namespace {

// Saves a window's picture where PACTILO_SHOT_DIR asks, to be looked at; nothing otherwise.
void keep(QWidget *w, const QString &name) {
    const QString folder = qEnvironmentVariable("PACTILO_SHOT_DIR");
    if (!folder.isEmpty())
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Samples every seventh pixel in both directions, so a 70 by 70 image costs 100 lookups instead of
// 4900. A null image has no rows and gives 0, which fails the caller's check like a blank window
// does.
int distinctColours(const QImage &image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

}  // namespace

// The windows as a user sees them: drawn, not blank, with their parts where they belong.
class PriceScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fixture::englishMoney(); }
    void init() { fixture::priceHistory(); }
    // Also runs between the rows of a data-driven test, so no entry or forced appearance carries
    // over to the next row.
    void cleanup() {
        testsupport::closeAllWindows();
        Module1::CurrentPH.reset();
        setDarkAppearanceOverride(std::nullopt);
    }

    void priceWindowFiltered() {
        wPreisHistory *w = wPreisHistory::instance();
        w->Show();
        w->SearchControl1()->setText(QStringLiteral("ver"));
        w->SearchControl1_Search();
        // Selected after the search, so row 1 is the second row of the list as filtered.
        w->LBVertrag()->selectRow(1);
        QCoreApplication::processEvents();
        const QImage shot = w->grab().toImage();
        QVERIFY(distinctColours(shot) > 8);
        keep(w, QStringLiteral("price-history-filtered"));
    }

    void chartsInEveryBackground_data() {
        QTest::addColumn<QString>("background");
        for (const char *word : {"Green", "Blue", "Grey", "White"})
            QTest::newRow(word) << QString::fromLatin1(word);
    }
    void chartsInEveryBackground() {
        QFETCH(QString, background);
        Module1::GfxBackColor = background;
        fixture::contract({{"vID", 9}, {"vbezeichnung", "Strom & Gas"}});
        // Eight yearly prices, from 40 on 2010-01-01 to 92.5 on 2017-01-01.
        for (int i = 0; i < 8; ++i)
            fixture::price(9, 40 + 7.5 * i, QStringLiteral("20%1-01-01 00:00:00").arg(10 + i));
        auto entry = std::make_shared<PreisHistorie>();
        // Must be the id of the contract and prices stored above.
        entry->vertrag_id = 9;
        entry->vertrag_name = QStringLiteral("Strom & Gas");
        Module1::CurrentPH = entry;
        wPreisGrafik *w = wPreisGrafik::open();
        QCoreApplication::processEvents();
        QVERIFY(w->pmSelektor()->isVisible());
        keep(w, QStringLiteral("price-chart-") + background);
    }

    void yearChartWide() {
        Module1::GfxBackColor = QStringLiteral("Green");
        Module1::ContractType = QString();
        wChartYear *w = wChartYear::instance();
        w->resize(1300, w->height());
        // Polls while events run, because the new width need not have reached the bars when resize
        // returns.
        QTRY_COMPARE(w->AnzahlBars, 15);
        QTest::qWait(10);
        keep(w, QStringLiteral("year-chart-1300"));
    }

    void chartFrameInTheDark() {
        setDarkAppearanceOverride(true);
        QPalette dark;
        // QColor ignores the alpha of a plain RGB number, so this grey is opaque.
        dark.setColor(QPalette::Window, QColor(0x303030));
        dark.setColor(QPalette::WindowText, Qt::white);
        auto entry = std::make_shared<PreisHistorie>();
        entry->vertrag_id = 1;
        entry->vertrag_name = QStringLiteral("Verona");
        Module1::CurrentPH = entry;
        wPreisGrafik *w = wPreisGrafik::open();
        w->setPalette(dark);
        QCoreApplication::processEvents();
        keep(w, QStringLiteral("price-chart-dark"));
    }

    void bothDialogs() {
        wPreisHistory *w = wPreisHistory::instance();
        w->Show();
        w->LBVertrag()->selectRow(1);
        w->EditVertrag();
        QCoreApplication::processEvents();
        // EditVertrag returns with its dialog still open, which is how existing() can reach it
        // here.
        keep(wEditVertrag::existing(), QStringLiteral("edit-dialog"));
        wEditVertrag::existing()->close();
        w->AddVertrag();
        wAddVertrag::existing()->pmContracts()->setCurrentIndex(2);
        // Written with English separators, to match the money format set in initTestCase.
        wAddVertrag::existing()->tfBeitrag()->setText(QStringLiteral("1,500.25"));
        QCoreApplication::processEvents();
        keep(wAddVertrag::existing(), QStringLiteral("add-dialog"));
    }
};

PACTILO_TEST_CLASS(PriceScreensTest)
#include "PriceScreensTest.moc"
