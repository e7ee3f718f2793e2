#pragma once

#include <QImage>
#include <QString>

#include "core/Module1.h"

namespace reports {

// The cost overview's last listing, kept beside Module1::SummeString so that the cost report
// prints exactly the rows whose total that text names.
struct CostListing {
    bool made = false;
    QString type;         // "Einnahmen", "Ausgaben", or "" for both
    SqlFragment filter;   // the contract list's filter when it applied, else empty
    QString interval;     // the interval popup's text when the total text was made
};

// Everything a report build reads, copied on the main thread when a preview starts its build,
// so that a build never sees settings change under it.
struct ReportSettings {
    bool printVisibleItems = false;
    SqlFragment filter;
    QString sort;
    QString pageTitle;
    QString pageSubTitle;
    bool printLogo = false;
    QImage logo;
    bool printFooter = true;
    QString summeString;
    CostListing costListing;
    QString currencySymbol;
    bool partnersFromAddressBook = false;
    bool letterPaper = false;  // US Letter as the print settings chose, else DIN A4

    // The values of the shared modules now.
    static ReportSettings current();
};

}  // namespace reports

namespace Module1 {
// Written by the cost overview's listing together with SummeString.
inline reports::CostListing SummeListing;
}  // namespace Module1
