/*
 * Opens the program's windows one by one in named states, on a database filled for that purpose.
 * everyWindowDatabase() has to succeed first; then any entry of everyWindow() can be opened, and
 * closeEveryWindow() clears up afterwards. The openers mostly work through the windows' own
 * controls and hand over the rest, such as the contract or the kind of contact, in the global
 * fields of Module1. Those fields outlive a window, so an opener sets the ones it depends on
 * before it shows anything.
 */
#include "support/EveryWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QtTest/QtTest>

#include "about/errorReporter2014r2.h"
#include "about/wAbout.h"
#include "attachments/PreviewWindow.h"
#include "attachments/WindowAttachments.h"
#include "categories/WindowKategorien.h"
#include "categories/wNotify.h"
#include "contracts/ContMenu.h"
#include "core/Module1.h"
#include "core/PreisHistorie.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wCSVPreview.h"
#include "importexport/wExport.h"
#include "importexport/wImport.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/Toolbar1.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowState.h"
#include "overview/WindowOverview.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wAccessInfo.h"
#include "partners/wVPartnerAB.h"
#include "prices/PriceEntryDialogs.h"
#include "prices/wChartYear.h"
#include "prices/wPreisGrafik.h"
#include "prices/wPreisHistory.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/WindowReport.h"
#include "settings/ToolbarSetup.h"
#include "settings/WOptions.h"
#include "settings/WindowSettings.h"
#include "settings/wLogoExists.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

// More contracts with a fee and more prices of contract 1 than a chart shows on one page.
constexpr int ChartContracts = 12;

// The main window with contract 1 in the form, its partner shown by the program's own partner
// popup or by an address-book contact, the list's filter shown or not.
QWidget *mainWindow(bool addressBook, bool filter) {
    // Set in both directions, since the flag is global and an earlier opener may have left it on.
    // It comes first so that the contract is selected under the right setting.
    Module1::UsemacOSContacts = addressBook;
    Window2 *w = Window2::instance();
    showInFront(w);
    // The list is loaded before the selection, and contract 1 is one of the rows that
    // everyWindowDatabase() inserts.
    w->ContMenu1()->GetAllContracts();
    w->ContMenu1()->SelectVertrag(1);
    if (filter) {
        // QAction::setChecked() emits toggled() but not triggered(), so the toolbar's handler is
        // called here directly.
        w->Toolbar11()->tbFilter->setChecked(true);
        w->Toolbar11_Action(w->Toolbar11(), w->Toolbar11()->tbFilter);
    }
    return w;
}

// The preferences on one of their panes; the calendar's and the contacts' fields shown.
QWidget *preferences(QAction *ToolbarSetup::*pane) {
    // Both permissions are given before the window is fetched; closeEveryWindow() takes them back.
    Module1::AllowCalendarAccess = true;
    Module1::AllowContactsAccess = true;
    auto *w = static_cast<WindowSettings *>(single<WindowSettings>());
    // The pane arrives as a pointer to a member of ToolbarSetup, which ->* turns into the action
    // of this window's toolbar. A click on that action's button then changes the pane as a user
    // would.
    QTest::mouseClick(w->ToolbarSetup1->widgetForAction(w->ToolbarSetup1->*pane), Qt::LeftButton);
    return w;
}

// The partners window with its first partner chosen, its fields open for typing.
QWidget *partners() {
    // The cast back is sound because single<W>() returns W::instance() as a plain QWidget. Row 0
    // exists because the database has one partner.
    auto *w = static_cast<WindowVPartner *>(single<WindowVPartner>());
    w->ARListBoxVPartner->selectRow(0);
    return w;
}

// The mail templates on their change or termination tab.
QWidget *templates(int tab) {
    auto *w = static_cast<wNotify *>(single<wNotify>());
    w->TabPanelContract->setCurrentIndex(tab);
    return w;
}

// A separator popup on its last row, "Own", which shows the own separator's field.
template <class W>
QWidget *ownSeparator() {
    // The two windows name their popup differently, so the choice is made at compile time and each
    // instance of the template compiles only the call its class has.
    auto *w = static_cast<W *>(single<W>());
    QComboBox *separator = nullptr;
    if constexpr (std::is_same_v<W, wExport>)
        separator = w->PopupMenuFS();
    else
        separator = w->PopupMenuFSImport();
    // The last row is taken by count, not by a fixed number: with four rows this selects index 3.
    // A row added after "Own" would break this.
    separator->setCurrentIndex(separator->count() - 1);
    return w;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The
// entries hold functions only; no window is made until open() is called. Functions without
// arguments are listed directly, the others are wrapped in a lambda that supplies theirs.
const QList<WindowOpener> &everyWindow() {
    static const QList<WindowOpener> list = {
        {"main window, partner popup", [] { return mainWindow(false, false); }},
        {"main window, contact", [] { return mainWindow(true, false); }},
        {"main window, filter", [] { return mainWindow(false, true); }},
        {"access information", single<wAccessInfo>},
        {"preferences, contract", [] { return preferences(&ToolbarSetup::tbContract); }},
        {"preferences, appearance", [] { return preferences(&ToolbarSetup::tbAllgemein); }},
        {"preferences, calendar", [] { return preferences(&ToolbarSetup::tbCalendar); }},
        {"preferences, chart colours", [] { return preferences(&ToolbarSetup::tbChartColor); }},
        {"preferences, print", [] { return preferences(&ToolbarSetup::tbPrint); }},
        {"preferences, sound", [] { return preferences(&ToolbarSetup::tbSound); }},
        {"about", single<wAbout>},
        {"categories", single<WindowKategorien>},
        {"mail templates, change", [] { return templates(0); }},
        {"mail templates, termination", [] { return templates(1); }},
        {"page options", single<WOptions>},
        {"logo overwrite question", made<wLogoExists>},
        {"price history", single<wPreisHistory>},
        {"new price", onPrice<wAddVertrag>},
        {"price edit", onPrice<wEditVertrag>},
        {"price chart", onPrice<wPreisGrafik>},
        {"year chart", single<wChartYear>},
        {"partners", partners},
        {"contacts", single<wVPartnerAB>},
        {"person card", made<wABDetails>},
        {"attachments",
         [] {
             // single() takes no arguments, so the contract is named through the global field
             // before the window is fetched.
             Module1::VertragID = 1;
             return single<WindowAttachments>();
         }},
        {"quick look", single<PreviewWindow>},
        {"csv import", single<wCSVImporter>},
        {"csv import, own separator", ownSeparator<wCSVImporter>},
        {"column assignment", single<wImport>},
        {"import preview", single<wCSVPreview>},
        {"csv export", single<wExport>},
        {"csv export, own separator", ownSeparator<wExport>},
        {"overview", single<WindowOverview>},
        {"cost overview", single<WindowReport>},
        {"contract list preview", single<winPrintAllContracts>},
        {"contract details preview", single<winPrintVertragDetail>},
        {"overview preview", single<winPrintAllContractsDetails>},
        {"cost report preview", single<winPrintAllContractsReport>},
        {"error report", made<errorReporter2014r2>},
        {"help", single<HelpWindow>},
    };
    return list;
}

bool everyWindowDatabase() {
    // The three tables are emptied first, which frees the ids used below.
    QStringList statements{"DELETE FROM vertrag", "DELETE FROM vpartner", "DELETE FROM preise",
                           "INSERT INTO vpartner (vpartner_id, vpartner_name) VALUES (1, 'Acme')"};
    // Each pass adds one contract and one price, but all prices belong to contract 1. For id 3
    // that is "Contract 3" and a price of 3 dated 2020-01-03. The id is also the day of the month,
    // so ChartContracts must not go above 31.
    for (int id = 1; id <= ChartContracts; ++id) {
        const QString n = QString::number(id);
        statements << "INSERT INTO vertrag (vID, vbezeichnung, vpartner_id, beitrag, "
                      "zahlungsweise, vtype) VALUES (" +
                          n + ", 'Contract " + n + "', 1, '10', 'Month', 'Ausgaben')";
        statements << "INSERT INTO preise (vertrag_id, preis, datum) VALUES (1, " + n +
                          ", '2020-01-" + n.rightJustified(2, '0') + "')";
    }
    // Dates of wide digits, as a date field must show them whole.
    statements << "UPDATE vertrag SET beginn = '2027-11-30', ende_vertrag = '2028-10-30', "
                  "k_termin = '2027-08-30' WHERE vID = 1";
    // The statements depend on their order: the update of contract 1 comes last because its row
    // has to exist by then.
    if (!freshDatabase(statements))
        return false;
    Window2::registerAsMainWindow();
    // A modal window is closed instead of run, so an opener never waits for an answer from a user.
    Window2::setModalRunner([](QWidget *window) { window->close(); });
    // Without this, places saved earlier could decide where the windows open. The result is
    // ignored, since there may be no such file.
    QFile::remove(WindowState::StateFilePath());
    return true;
}

// The windows are closed before the flags change, so none of them is open under settings other
// than its own. Module1::VertragID and Module1::CurrentPH are not reset here; the openers that
// need them set them anew.
void closeEveryWindow() {
    closeAllWindows();
    Module1::UsemacOSContacts = false;
    Module1::AllowCalendarAccess = false;
    Module1::AllowContactsAccess = false;
}

}  // namespace testsupport
