/*
 * Gathers the print and listing values held in PrintingModule and Module1 into one ReportSettings.
 */
#include "reports/ReportSettings.h"

#include "core/Formatting.h"
#include "core/Logo.h"

namespace reports {

ReportSettings ReportSettings::current() {
    ReportSettings s;
    s.printVisibleItems = PrintingModule::PrintVisibleItems;
    s.filter = PrintingModule::SQLFilter;
    s.sort = Module1::SQLsort.text();
    s.pageTitle = PrintingModule::PageTitel;
    s.pageSubTitle = PrintingModule::PageSubTitel;
    s.printLogo = PrintingModule::PrintLogo;
    s.logo = PrintingModule::CurrentLogo();
    s.printFooter = PrintingModule::PrintFooter;
    s.summeString = Module1::SummeString;
    s.costListing = Module1::SummeListing;
    s.currencySymbol = Module1::CurrencySymbol;
    // Both must be on; with either one off the report gets false.
    s.partnersFromAddressBook = Module1::AllowContactsAccess && Module1::UsemacOSContacts;
    // Inverted on the way: A4 paper gives false, anything else true.
    s.letterPaper = !Module1::PaperIsA4();
    return s;
}

}  // namespace reports
