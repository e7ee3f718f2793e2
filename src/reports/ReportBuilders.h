#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/Database.h"
#include "platform/reportkit/ReportKit.h"
#include "reports/ReportSettings.h"

namespace reports {

// The pages of one build, or none with the database's message.
struct BuildResult {
    std::vector<reportkit::PagePtr> pages;
    QString error;
    double summeListe = 0;  // the table report's total of the printed fees
};

// The sort clauses an overview heading may choose for the table report (with ASC or DESC).
bool isReportSortClause(const QString &clause);

// The statement of the cost overview's listing: active contracts of the type ("" both), under
// the list filter when it is given, by name.
SqlFragment costListingStatement(const QString &type, const SqlFragment &listFilter);

// A stored SQL date as reports show it: "" for "", the short date of a readable date (SQL form
// first, then the user's form), else the text as stored.
QString reportDateText(const QString &stored);

}  // namespace reports

// The table of all contracts on landscape pages of the paper the print settings chose.
namespace mContractsAll {
reports::BuildResult CreateItemReport(platform::Database &db, const reports::ReportSettings &s,
                                      bool bShowGrid);
}

// The printed cost overview: its last listing with amounts per the chosen interval.
namespace mContractsReport {
reports::BuildResult CreateItemReport(platform::Database &db, const reports::ReportSettings &s,
                                      bool bShowGrid);
}

// One contract per portrait page of the paper the print settings chose.
namespace mContractDetail {
reports::BuildResult CreateItemReport(platform::Database &db, const reports::ReportSettings &s,
                                      bool bShowGrid);
}
