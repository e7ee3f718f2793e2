#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Database.h"
#include "platform/reportkit/ReportKit.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportSettings.h"

// Builds one report for a preview window. The build runs on the main thread, started by a
// queued call so the window can paint its progress message first; its result comes back
// queued through ReportDone, and is dropped when the job (a child of its window) is gone.
class ReportJob : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<reports::BuildResult(platform::Database &,
                                                       const reports::ReportSettings &, bool)>;
    ReportJob(Builder builder, QObject *parent);

    // Inputs, set before Run().
    bool bShowGrid = false;
    std::shared_ptr<platform::Database> db;
    reports::ReportSettings settings;

    // Starts a build; during a build, one more build follows it.
    void Run();
    bool isBuilding() const { return m_building; }

    // Replaces the builder (tests).
    void setBuilder(Builder builder) { m_builder = std::move(builder); }

Q_SIGNALS:
    // After every build: the document, or none on a failure with the failure's text (for the
    // database the damaged file's message and the like, Module1::DatabaseFailureText).
    void ReportDone(ReportJob *sender, std::shared_ptr<const reportkit::Document> document,
                    const QString &error);

private:
    void build();
    Builder m_builder;
    bool m_queued = false;
    bool m_building = false;
    bool m_again = false;
};

class ReportThreadContractDetail : public ReportJob {
    Q_OBJECT
public:
    explicit ReportThreadContractDetail(QObject *parent);
};

class ReportThreadContractsAll : public ReportJob {
    Q_OBJECT
public:
    explicit ReportThreadContractsAll(QObject *parent);
};

class ReportThreadContractsReport : public ReportJob {
    Q_OBJECT
public:
    explicit ReportThreadContractsReport(QObject *parent);
};
