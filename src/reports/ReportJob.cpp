/*
 * Turns a builder function's result into one queued signal. Run() queues build(), which calls the
 * builder with the job's inputs, folds exceptions and database errors into one error text, and
 * queues ReportDone with a document or that text. Three flags merge repeated requests, and the
 * subclasses only choose the builder.
 */
#include "reports/ReportJob.h"

#include <QCoreApplication>

#include "app/App.h"
#include "core/DatabaseMessages.h"
#include "core/Failure.h"

ReportJob::ReportJob(Builder builder, QObject *parent)
    : QObject(parent), m_builder(std::move(builder)) {}

void ReportJob::Run() {
    if (m_building) {
        m_again = true;
        return;
    }
    // Calls made before the queued build starts merge into it: three in a row give one build,
    // which reads the inputs as they are when it runs.
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, [this] { build(); }, Qt::QueuedConnection);
}

void ReportJob::build() {
    m_queued = false;
    m_building = true;
    reports::BuildResult result;
    QString failure;
    try {
        if (!db)
            throw PactiloError(QStringLiteral("No database connection for the report."));
        result = m_builder(*db, settings, bShowGrid);
        // A read the database failed says what the file needs, a damaged one the way back.
        if (!result.error.isEmpty() && db->hasError()) {
            result.error = Module1::DatabaseFailureText(*db, false);
            result.pages.clear();
        }
    } catch (const PactiloError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        result = {};
        result.error = failure;
        if (auto *application = qobject_cast<App *>(QCoreApplication::instance()))
            application->Event_UnhandledException(RuntimeFailure{0, failure, {}});
    }
    // A failed build hands over no document, not an empty one.
    std::shared_ptr<reportkit::Document> document;
    if (result.error.isEmpty()) {
        document = std::make_shared<reportkit::Document>();
        for (const reportkit::PagePtr &page : result.pages)
            document->AppendPage(page);
    }
    m_building = false;
    const std::shared_ptr<const reportkit::Document> done = document;
    const QString error = result.error;
    // Posted before the follow-up build below, so this result is delivered before that build
    // starts.
    QMetaObject::invokeMethod(
        this, [this, done, error] { Q_EMIT ReportDone(this, done, error); },
        Qt::QueuedConnection);
    if (m_again) {
        m_again = false;
        // m_building must already be false here; otherwise Run() would only set m_again once more
        // and queue nothing.
        Run();
    }
}

ReportThreadContractDetail::ReportThreadContractDetail(QObject *parent)
    : ReportJob(&mContractDetail::CreateItemReport, parent) {}

ReportThreadContractsAll::ReportThreadContractsAll(QObject *parent)
    : ReportJob(&mContractsAll::CreateItemReport, parent) {}

ReportThreadContractsReport::ReportThreadContractsReport(QObject *parent)
    : ReportJob(&mContractsReport::CreateItemReport, parent) {}
