// Times the report preview windows on 10,000 contracts against baselines measured in the same
// run: a run from the start tick to the first paint, a page turn and a zoom step, Save PDF and
// printing to a PDF printer, the cost preview's first page; counts viewer paints of idle ticks.
// Run on demand: cmake --build <build> --target bench_previews && <build>/bin/bench_previews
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
#include "support/Timing.h"

namespace {

constexpr int Contracts = 10000;
constexpr int Partners = 200;

using benchsupport::medianMs;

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

template <class W>
std::shared_ptr<const reportkit::Document> runToFirstPaint(W *w) {
    // Connected after the window's own handler: counts once Thread1_ReportDone has run.
    int delivered = 0;
    const QMetaObject::Connection done =
        QObject::connect(w->Thread1, &ReportJob::ReportDone, w, [&delivered] { ++delivered; });
    w->tmrStartReport->stop();
    w->tmrStartReport_Action();
    // Until this run's own document is handed over, not only built.
    while (delivered == 0)
        QCoreApplication::processEvents();
    QObject::disconnect(done);
    w->ctlViewer->setVisible(true);
    w->ctlViewer->repaint();
    return w->ctlViewer->Document();
}

}  // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!Module1::StartupDatabase())
        return 1;
    fill(Module1::db());
    Module1::setUrlOpener([](const QUrl &) { return true; });
    const QString pdfPath = home.path() + QStringLiteral("/report.pdf");
    Dialogs::setFileChooser([&](const Dialogs::FileRequest &) { return QStringList{pdfPath}; });

    // List preview: start tick to the first paint of page 1.
    PrintingModule::PrintVisibleItems = false;
    winPrintAllContracts *list = winPrintAllContracts::instance();
    list->resize(959, 800);
    // One run untimed first, as the baseline below runs warm: fonts loaded, glyphs cached.
    std::shared_ptr<const reportkit::Document> doc = runToFirstPaint(list);
    const double run = medianMs([&] { doc = runToFirstPaint(list); });
    const QSize viewport = list->ctlViewer->viewport()->size();
    QImage image(viewport, QImage::Format_ARGB32_Premultiplied);
    const reports::ReportSettings s = reports::ReportSettings::current();
    const double bare = medianMs([&] {
        reports::BuildResult built = mContractsAll::CreateItemReport(Module1::db(), s, false);
        auto d = std::make_shared<reportkit::Document>();
        for (const auto &p : built.pages)
            d->AppendPage(p);
        paintPage(**d->Page(0), image, 1.0);
    });
    std::printf("list report: %d pages\n", doc->PageCount());
    ratio("list preview run to first paint", run, bare, 1.25);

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
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 300)
        QCoreApplication::processEvents();
    const int paints = list->ctlViewer->paintCount();
    for (int i = 0; i < 3; ++i)
        list->tmrReportDone_Action();
    idle.restart();
    while (idle.elapsed() < 300)
        QCoreApplication::processEvents();
    std::printf("%-40s %d paints\n", "idle done ticks (3)", list->ctlViewer->paintCount() - paints);
    list->close();

    // The cost preview: creation to its first page against the builder alone.
    Module1::SummeListing = {};
    const double cost = medianMs([&] {
        winPrintAllContractsReport *w = winPrintAllContractsReport::instance();
        runToFirstPaint(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const reports::ReportSettings cs = reports::ReportSettings::current();
    const double costBare =
        medianMs([&] { mContractsReport::CreateItemReport(Module1::db(), cs, false); });
    ratio("cost preview creation to first page", cost, costBare, 1.5);
    return 0;
}
