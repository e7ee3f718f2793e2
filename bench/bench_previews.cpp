// Times the report preview windows on 10,000 contracts (or the number given) against baselines
// measured in the same run: the list and the cost preview from the print command to their first
// page painted, a page turn and a zoom step, Save PDF and printing to a PDF printer; counts
// viewer paints of idle ticks.
// Run on demand: cmake --build <build> --target bench_previews && <build>/bin/bench_previews [n]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/WebLinks.h"
#include "platform/reportkit/Renderers.h"
#include "platform/reportkit/viewer/ReportViewer.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportJob.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportSettings.h"
#include "support/Home.h"
#include "support/Timing.h"

namespace {

int Contracts = 10000;
constexpr int Partners = 200;

using benchsupport::medianMs;
// Runs of the two openings and their builds: the cost report builds in some 20 ms, where one
// slow run in five moves a median.
constexpr int Runs = 9;

void fill(platform::Database &db) {
    db.execute(QStringLiteral("BEGIN"));
    for (int p = 1; p <= Partners; ++p)
        db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (?, ?)"),
                   {p, QStringLiteral("Partner %1 & Co").arg(p)});
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO vertrag (vID, vbezeichnung, vnummer, kategorie_id, vpartner_id, vperson, "
        "kunden_nr, beginn, laufzeit, laufzeit_units, kuendigungsfrist, kfrist_units, k_termin, "
        "auto_verlaengerung, beitrag, selbstbeteiligung, zahlungsweise, isinactive, benutzer, "
        "bemerkung, vtype) VALUES (?, ?, ?, 1, ?, ?, ?, '2020-01-01', 12, 3, 3, 3, '2024-10-01', 1, "
        "'19.99', '100', 'Month', 0, 'user', 'A note on the contract', 'Ausgaben')"));
    for (int i = 1; i <= Contracts; ++i) {
        insert.reset();
        insert.bindAll({i, QStringLiteral("Contract %1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("N-%1").arg(i), 1 + i % Partners,
                        QStringLiteral("Person %1").arg(i % 7), QStringLiteral("C%1").arg(i)});
        insert.exec();
    }
    db.execute(QStringLiteral("COMMIT"));
}

void ratio(const char *what, double ms, double baseline, double limit) {
    const double r = ms / baseline;
    std::printf("%-40s %9.1f ms  baseline %9.1f ms  ratio %5.2f (limit %.2f) %s\n", what, ms,
                baseline, r, limit, r <= limit ? "ok" : "OVER");
}

void paintPage(const reportkit::Page &page, QImage &image, double scale) {
    image.fill(Qt::gray);
    QPainter painter(&image);
    reportkit::View view;
    view.ViewLeft = 10;
    view.ViewTop = 10;
    view.Scale = scale;
    reportkit::GraphicsRenderer renderer(painter);
    page.Render(renderer, view);
}

// The texts and lines of the document, drawn with one font by a bare PDF writer.
void barePdf(const reportkit::Document &doc, const QString &path) {
    QPdfWriter writer(path);
    writer.setResolution(reportkit::PdfRenderer::Resolution);
    const auto first = *doc.Page(0);
    writer.setPageSize(QPageSize(QSizeF(first->Width(), first->Height()), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const double s = reportkit::PdfRenderer::Resolution / 72.0;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    std::function<void(const std::vector<reportkit::ItemPtr> &, QPointF)> draw =
        [&](const std::vector<reportkit::ItemPtr> &items, QPointF at) {
            for (const reportkit::ItemPtr &item : items) {
                if (item->kind() == reportkit::Item::Kind::Text) {
                    const auto *t = static_cast<const reportkit::TextItem *>(item.get());
                    const QRectF box = t->box().translated(at);
                    painter.drawText(QRectF(box.x() * s, box.y() * s, box.width() * s, box.height() * s),
                                     t->Text);
                } else if (item->kind() == reportkit::Item::Kind::Line) {
                    const auto *l = static_cast<const reportkit::LineItem *>(item.get());
                    painter.drawLine(QLineF((l->X1 + at.x()) * s, (l->Y1 + at.y()) * s,
                                            (l->X2 + at.x()) * s, (l->Y2 + at.y()) * s));
                } else if (item->kind() == reportkit::Item::Kind::Group) {
                    const auto *g = static_cast<const reportkit::GroupItem *>(item.get());
                    draw(g->Items, at + QPointF(g->Left, g->Top));
                }
            }
        };
    for (int i = 0; i < doc.PageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        draw((*doc.Page(i))->Items(), QPointF());
    }
}

// What the user sees: from the print command (the getter shows the window) until the first
// page is painted and its label reads "1/N". The window stays open.
template <class W>
W *openToFirstPage(const ReportJob::Builder &builder = {}) {
    W *w = W::instance();
    if (builder)
        w->Thread1->setBuilder(builder);
    w->Show();
    while (!w->ctlViewer->Document() || w->ctlViewer->paintCount() == 0 ||
           !w->ctlViewer->isVisible() ||
           w->stPage->text() != QStringLiteral("1/%1").arg(w->ctlViewer->PageCount()))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return w;
}

// Events handled for a while, as between two commands of a user.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents();
}

template <class W>
void closePreview(W *w) {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(200);
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    benchsupport::useHome(home.path(), QStringLiteral("/share"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        Contracts = std::max(1, std::atoi(argv[1]));
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    Module1::setUrlOpener([](const QUrl &) { return true; });
    const QString pdfPath = home.path() + QStringLiteral("/report.pdf");
    Dialogs::setFileChooser([&](const Dialogs::FileRequest &) { return QStringList{pdfPath}; });

    // List preview: the print command to the first page painted, against building the document.
    PrintingModule::PrintVisibleItems = false;
    // One opening untimed first, as the baseline below runs warm: fonts loaded, glyphs cached.
    closePreview(openToFirstPage<winPrintAllContracts>());
    winPrintAllContracts *opened = nullptr;
    const double run = medianMs([&] { opened = openToFirstPage<winPrintAllContracts>(); }, Runs,
                                [&] { closePreview(opened); });
    const reports::ReportSettings s = reports::ReportSettings::current();
    // Its document is let go untimed, as the preview's is when it closes, and no other is held
    // meanwhile.
    std::shared_ptr<reportkit::Document> built;
    const double bare = medianMs(
        [&] {
            const reports::BuildResult result =
                mContractsAll::CreateItemReport(Module1::db(), s, false);
            built = std::make_shared<reportkit::Document>();
            for (const auto &p : result.pages)
                built->AppendPage(p);
        },
        Runs, [&] { built.reset(); });
    winPrintAllContracts *list = openToFirstPage<winPrintAllContracts>();
    list->resize(959, 800);
    // Settled as the user finds it: the resize handled and the first pages drawn once.
    for (int page : {1, 2, 0}) {
        list->ctlViewer->setCurrentPage(page);
        list->ctlViewer->repaint();
    }
    settle(300);
    const std::shared_ptr<const reportkit::Document> doc = list->ctlViewer->Document();
    const QSize viewport = list->ctlViewer->viewport()->size();
    QImage image(viewport, QImage::Format_ARGB32_Premultiplied);
    std::printf("%d contracts, list report: %d pages\n", Contracts, doc->PageCount());
    ratio("list preview, print to first page", run, bare, 1.5);

    // A page turn and a zoom step on a full table page.
    const double turn = medianMs([&] {
        for (int i = 0; i < 20; ++i) {
            list->ctlViewer->setCurrentPage(i % 2 ? 1 : 2);
            list->ctlViewer->repaint();
        }
    });
    const double zoom = medianMs([&] {
        for (int i = 0; i < 20; ++i) {
            list->Slider1->setValue(i % 2 ? 55 : 50);
            list->ctlViewer->repaint();
        }
    });
    const double pagePaint = medianMs([&] {
        for (int i = 0; i < 20; ++i)
            paintPage(**doc->Page(1 + i % 2), image, 1.0);
    });
    ratio("page turn (20)", turn, pagePaint, 1.5);
    ratio("zoom step (20)", zoom, pagePaint, 1.5);

    // Save PDF and printing against a bare PDF writer.
    const double save = medianMs([&] { reports::saveReportPdf([&] { return doc; }); });
    const double print = medianMs([&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(300);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.path() + QStringLiteral("/print.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        reports::printDocument(*doc, printer, 0, doc->PageCount() - 1);
    });
    const double barePdfMs = medianMs([&] { barePdf(*doc, home.path() + QStringLiteral("/bare.pdf")); });
    ratio("save PDF", save, barePdfMs, 1.5);
    ratio("print to PDF printer", print, barePdfMs, 1.5);

    // Idle done ticks paint no viewer.
    list->ctlViewer->setCurrentPage(0);
    settle(300);
    const int paints = list->ctlViewer->paintCount();
    for (int i = 0; i < 3; ++i)
        list->tmrReportDone_Action();
    settle(300);
    std::printf("%-40s %d paints\n", "idle done ticks (3)", list->ctlViewer->paintCount() - paints);
    closePreview(list);

    // The cost preview: the print command to its first page against the builder alone.
    Module1::SummeListing = {};
    closePreview(openToFirstPage<winPrintAllContractsReport>());
    winPrintAllContractsReport *costWindow = nullptr;
    const double cost =
        medianMs([&] { costWindow = openToFirstPage<winPrintAllContractsReport>(); }, Runs,
                 [&] { closePreview(costWindow); });
    const reports::ReportSettings cs = reports::ReportSettings::current();
    reports::BuildResult costBuilt;
    const double costBare =
        medianMs([&] { costBuilt = mContractsReport::CreateItemReport(Module1::db(), cs, false); },
                 Runs, [&] { costBuilt = {}; });
    ratio("cost preview, print to first page", cost, costBare, 1.5);
    // The window's own share whatever the report (made, drawn, its message shown and taken
    // away): beside a build as short as the cost report's it is most of the ratio.
    const auto empty = [](platform::Database &, const reports::ReportSettings &, bool) {
        return reports::BuildResult{};
    };
    const double window =
        medianMs([&] { costWindow = openToFirstPage<winPrintAllContractsReport>(empty); }, Runs,
                 [&] { closePreview(costWindow); });
    std::printf("%-40s %9.1f ms  %.2f x the cost report's build\n",
                "  the window alone, with no pages", window, window / costBare);
    return 0;
}
