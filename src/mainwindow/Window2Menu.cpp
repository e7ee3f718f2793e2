/*
 * Connects the main window's menu items to the commands behind them. A table pairs item names with
 * handlers, and bind() registers each pair so that choosing an item calls its handler with the
 * live Window2. The handlers are thin: they call the window itself, open another single-instance
 * window, or pass on to Module1, AppCommands or the export code. The print commands hand over
 * their choice through shared PrintingModule state, which therefore has to be set before the
 * preview is shown or its report restarted. SetMenuItems() stands apart from the bindings: it
 * finds the four sharing items in the menu bar and gives them icons for the current appearance.
 */
#include "categories/WindowKategorien.h"
#include "categories/wNotify.h"
#include "mainwindow/Window2Menu.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>

#include "contracts/ContMenu.h"
#include "about/wAbout.h"
#include "controls/Appearance.h"
#include "core/media/ProjectPictures.h"
#include "core/Backup.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/SupportMail.h"
#include "core/WebLinks.h"
#include "importexport/wCSVImporter.h"
#include "importexport/wExport.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "overview/WindowOverview.h"
#include "mainwindow/SingleWindow.h"
#include "partners/wAccessInfo.h"
#include "reports/ReportPreviewWindow.h"
#include "prices/wPreisHistory.h"
#include "partners/WindowVPartner.h"
#include "partners/wABDetails.h"
#include "partners/wVPartnerAB.h"
#include "reports/WindowReport.h"
#include "mainwindow/Window2.h"
#include "settings/WindowSettings.h"
#include "overview/XlsxExportWorkbook.h"
#include "texts/Texts.h"

namespace Window2Menu {

namespace {

using Command = bool (*)(Window2 &);

// One row of the table: a menu item's name and the function that answers it. Both are plain
// pointers to static data and code, so a row owns nothing and can be copied freely.
struct Binding {
    // UTF-8 text, because some names carry an umlaut; it has to be converted with fromUtf8.
    const char *item;
    // The bool goes back unchanged to whoever runs the binding.
    Command handler;
};

// An item gets its handler from bind() only through a row here, so a new command needs both its
// function and a row. The name is matched as text at run time; the compiler does not notice a
// misspelled one.
const Binding Bindings[] = {
    {"MnuAddVertrag", &_MnuAddVertrag_Action},
    {"MnuCopyVertrag", &_MnuCopyVertrag_Action},
    {"MnuDeleteVertrag", &_MnuDeleteVertrag_Action},
    {"DruckenAlleVerträge", &_DruckenAlleVerträge_Action},
    {"MnuPrnSichbarListe", &_MnuPrnSichbarListe_Action},
    {"DruckenEinVertragproSeiten", &_DruckenEinVertragproSeiten_Action},
    {"MnuPrnVisibleDetails", &_MnuPrnVisibleDetails_Action},
    {"MnuSelectedContract", &_MnuSelectedContract_Action},
    {"MnuExport", &_MnuExport_Action},
    {"MnuExportXLSX", &_MnuExportXLSX_Action},
    {"MnuImportCSV", &_MnuImportCSV_Action},
    {"MnuBackup", &_MnuBackup_Action},
    {"MnuRestore", &_MnuRestore_Action},
    {"MnuWindowOverview", &_MnuWindowOverview_Action},
    {"MnuReportAll", &_MnuReportAll_Action},
    {"MnuShowPreisHistorie", &_MnuShowPreisHistorie_Action},
    {"MnuKategrorien", &_MnuKategrorien_Action},
    {"MnuManageVPartner", &_MnuManageVPartner_Action},
    {"MnuManageEMailNotification", &_MnuManageEMailNotification_Action},
    {"MnuHelpBook", &_MnuHelpBook_Action},
    {"MnuNewInThisRelease", &_MnuNewInThisRelease_Action},
    {"MnuShowAccessInformation", &_MnuShowAccessInformation_Action},
    {"MnuOpenHomepage", &_MnuOpenHomepage_Action},
    {"MnuPrivacyPolicy", &_MnuPrivacyPolicy_Action},
    {"MnuProductPage", &_MnuProductPage_Action},
    {"MnuRateOnAppStore", &_MnuRateOnAppStore_Action},
    {"MnuMoreApps", &_MnuMoreApps_Action},
    {"MnuShareTwitter", &_MnuShareTwitter_Action},
    {"MnuShareFacebook", &_MnuShareFacebook_Action},
    {"MnuFollowOnTwitter", &_MnuFollowOnTwitter_Action},
    {"MnuLikeOnFacebook", &_MnuLikeOnFacebook_Action},
    {"MnuRequestFeature", &_MnuRequestFeature_Action},
    {"MnuReportProblem", &_MnuReportProblem_Action},
    {"MnuAbout", &_MnuAbout_Action},
    {"MnuSettings", &_MnuSettings_Action},
};

// Duplicate and delete act on one contract: a selected id and exactly one selected row.
void onSelectedContract(Window2 &w, void (*operation)(Window2 &)) {
    // Without a current contract the command ends silently; the message below is only for a
    // current contract with the wrong number of rows. With VertragID 7 and two rows selected the
    // message appears, with VertragID 0 nothing happens.
    if (Module1::VertragID <= 0)
        return;
    // The count is asked as well as the id, since VertragID names a single contract even while
    // several rows are selected or none is.
    if (w.selectedRowCount() == 1)
        operation(w);
    else
        Dialogs::showMessage(LanguageModule::langNoContractSelected());
}

// Turns the text into a QUrl and leaves the opening to Module1, so the page commands below differ
// only in where their address comes from.
void openPage(const QString &address) {
    Module1::OpenWebAddress(QUrl(address));
}

// The print filter of the list's last fill, which a one-contract print may have replaced.
SqlFragment listFilter(Window2 &w) {
    return w.ContMenu1()->lastFillFilter();
}

// Looks the item up afresh at each call and keeps no pointer. Latin-1 is enough for the ASCII
// names passed here; a name with an umlaut would need fromUtf8 as in bind(), because its two UTF-8
// bytes would become two characters.
QAction *itemOf(Window2 &w, const char *name) {
    return MainMenuBar::findItem(w.menuBar(), QString::fromLatin1(name));
}

}  // namespace

void bind(Window2 *w) {
    // The bindings hold a guarded pointer, which turns null when the window is destroyed. A
    // binding run after that returns false without calling its handler, instead of using a
    // dangling reference.
    const QPointer<Window2> window(w);
    for (const Binding &b : Bindings) {
        const Command handler = b.handler;
        // The lambda copies both the guarded pointer and the function pointer, so it depends on
        // nothing local to this loop.
        MainMenuBar::bindWindowHandler(w, QString::fromUtf8(b.item),
                                       [window, handler] { return window && handler(*window); });
    }
}

// Contracts

bool _MnuAddVertrag_Action(Window2 &w) {
    // The result of AddVertrag() is not passed on: the command returns true either way.
    w.AddVertrag();
    return true;
}

bool _MnuCopyVertrag_Action(Window2 &w) {
    // The lambda captures nothing and so converts to the plain function pointer
    // onSelectedContract() takes; it also drops the bool that CopyVertrag() returns.
    onSelectedContract(w, [](Window2 &window) { window.CopyVertrag(); });
    return true;
}

bool _MnuDeleteVertrag_Action(Window2 &w) {
    onSelectedContract(w, [](Window2 &window) { window.DeleteVertrag(); });
    return true;
}

// Print previews. A visible-only print first takes back the list's own filter, which a
// one-contract print may have replaced.

bool _DruckenAlleVerträge_Action(Window2 &) {
    // Set first, so that it holds for a new preview and for a replaced one alike. SQLFilter keeps
    // its earlier value here.
    PrintingModule::PrintVisibleItems = false;
    // A preview counts as open only when the flag says it is visible and the object exists; if
    // either is missing, the plain instance()->Show() path is taken. The second test also protects
    // the call through existing() below.
    if (!Module1::winPrintAppContractsVisible || !winPrintAllContracts::existing()) {
        winPrintAllContracts::instance()->Show();
        return true;
    }
    // The open preview makes way for a fresh one, listed at the end of the Window menu.
    winPrintAllContracts::existing()->close();
    // instance() is asked again after the close; a pointer taken before it must not be used any
    // more.
    winPrintAllContracts *preview = winPrintAllContracts::instance();
    preview->setWindowTitle(LanguageModule::langMnuAllContractsAsList());
    preview->tmrStartReport->start();
    preview->update();
    return true;
}

bool _MnuPrnSichbarListe_Action(Window2 &w) {
    PrintingModule::PrintVisibleItems = true;
    // Flag and filter belong together: both are in place before the preview is shown or its report
    // timer started.
    PrintingModule::SQLFilter = listFilter(w);
    if (!Module1::winPrintAppContractsVisible || !winPrintAllContracts::existing()) {
        winPrintAllContracts::instance()->Show();
        return true;
    }
    // Unlike the print of all contracts, an open preview is kept here. Its titles are brought up
    // to date first, then the timer starts the report again with the filter just stored.
    winPrintAllContracts *preview = winPrintAllContracts::existing();
    preview->UpdateTitelAndSubTitle();
    preview->setWindowTitle(LanguageModule::langMnuVisibleContractsAsList());
    preview->tmrStartReport->start();
    preview->update();
    return true;
}

bool _DruckenEinVertragproSeiten_Action(Window2 &) {
    PrintingModule::PrintVisibleItems = false;
    winPrintVertragDetail::instance()->Show();
    return true;
}

bool _MnuPrnVisibleDetails_Action(Window2 &w) {
    PrintingModule::PrintVisibleItems = true;
    PrintingModule::SQLFilter = listFilter(w);
    winPrintVertragDetail::instance()->Show();
    return true;
}

bool _MnuSelectedContract_Action(Window2 &) {
    PrintingModule::PrintVisibleItems = true;
    // The id travels as a bound value beside the placeholder, not inside the SQL text: with
    // VertragID 42 the fragment is " WHERE vID = ?" with the single value 42. This overwrites the
    // shared filter, which is why the visible-only prints fetch the list's own again.
    PrintingModule::SQLFilter = {QStringLiteral(" WHERE vID = ?"), {Module1::VertragID}};
    winPrintVertragDetail::instance()->Show();
    return true;
}

bool _MnuReportAll_Action(Window2 &) {
    WindowReport::instance()->Show();
    return true;
}

// Windows, import, export, backup

bool _MnuExport_Action(Window2 &w) {
    ExportAll(w);
    return true;
}

bool _MnuExportXLSX_Action(Window2 &w) {
    ExportXLSX(w);
    return true;
}

bool _MnuImportCSV_Action(Window2 &) {
    // The backup hint comes before the importer is made and shown.
    Dialogs::showMessage(LanguageModule::langFirstBackup());
    wCSVImporter::instance()->Show();
    return true;
}

bool _MnuBackup_Action(Window2 &) {
    Module1::OneClickBackup();
    return true;
}

bool _MnuRestore_Action(Window2 &) {
    Module1::OneClickRestore();
    return true;
}

bool _MnuWindowOverview_Action(Window2 &) {
    WindowOverview::instance()->Show();
    return true;
}

bool _MnuShowPreisHistorie_Action(Window2 &) {
    wPreisHistory::instance()->Show();
    return true;
}

bool _MnuKategrorien_Action(Window2 &) {
    WindowKategorien::instance()->Show();
    return true;
}

bool _MnuManageVPartner_Action(Window2 &) {
    WindowVPartner::instance()->Show();
    return true;
}

bool _MnuManageEMailNotification_Action(Window2 &) {
    wNotify::instance()->Show();
    return true;
}

bool _MnuShowAccessInformation_Action(Window2 &) {
    wAccessInfo::instance()->Show();
    return true;
}

bool _MnuAbout_Action(Window2 &w) {
    wAbout::instance()->Show();
    // Like every message, the hint goes after its 4.5 s, also while About is in front.
    w.ShowInfoLine(LanguageModule::langCloseWindow());
    return true;
}

bool _MnuSettings_Action(Window2 &) {
    // An open settings window has finished loading; raising the flag again would stop its panes
    // from saving until it is closed.
    if (!Module1::WindowSettingsOpen)
        Module1::SettingsWindowLoading = true;
    // The loading flag is raised before instance(), so it is already set while a new settings
    // window is being made.
    WindowSettings::instance()->Show();
    return true;
}

void ExportAll(Window2 &) {
    // The dialog then offers the product name, not the name another export left behind.
    Module1::ExportFileName.clear();
    // Without a connection the dialog still opens, on the list as it was; a read that failed
    // offers nothing to write.
    if (Module1::VertragsDetailsToListBox() == Module1::ExportListFill::ReadFailed)
        return;
    // Reached for every fill result except ReadFailed. The file name is read only now, after the
    // fill, so a name set during it would be the one offered.
    wExport::openWith(wExport::instance()->LBtoExport(), Module1::ExportFileName);
}

void ExportXLSX(Window2 &) {
    XlsxExport::ExportContracts();
}

// Help, web and sharing

bool _MnuHelpBook_Action(Window2 &) {
    // The one command that passes on a result of its own instead of a fixed true.
    return AppCommands::ShowHelpBook();
}

bool _MnuNewInThisRelease_Action(Window2 &) {
    AppCommands::OpenHelpPage(QStringLiteral("02.html"));
    return true;
}

bool _MnuOpenHomepage_Action(Window2 &) {
    openPage(Module1::AppURL());
    return true;
}

bool _MnuPrivacyPolicy_Action(Window2 &) {
    // This address, like the two below, is asked from LanguageModule at each call rather than
    // stored here.
    openPage(LanguageModule::langPrivacyPolicyURL());
    return true;
}

bool _MnuProductPage_Action(Window2 &) {
    openPage(LanguageModule::langAppInfoURL());
    return true;
}

bool _MnuRateOnAppStore_Action(Window2 &) {
    openPage(LanguageModule::langAppURL());
    return true;
}

bool _MnuMoreApps_Action(Window2 &) {
    Module1::ShowAllAppsFromAppStore();
    return true;
}

bool _MnuShareTwitter_Action(Window2 &) {
    Module1::ShareOnTwitter();
    return true;
}

bool _MnuShareFacebook_Action(Window2 &) {
    Module1::ShareOnFacebook();
    return true;
}

bool _MnuFollowOnTwitter_Action(Window2 &) {
    Module1::FollowOnTwitter();
    return true;
}

bool _MnuLikeOnFacebook_Action(Window2 &) {
    Module1::LikeOnFacebook();
    return true;
}

bool _MnuRequestFeature_Action(Window2 &) {
    Module1::SendFeatureRequest();
    return true;
}

bool _MnuReportProblem_Action(Window2 &) {
    Module1::SendSupportRequest();
    return true;
}

// Menu icons

QAction *MnuShareTwitter(Window2 &w) {
    // May be null when the menu bar has no such item; SetMenuItems() checks for that before using
    // it.
    return itemOf(w, "MnuShareTwitter");
}

QAction *MnuShareFacebook(Window2 &w) {
    return itemOf(w, "MnuShareFacebook");
}

QAction *MnuFollowOnTwitter(Window2 &w) {
    return itemOf(w, "MnuFollowOnTwitter");
}

QAction *MnuLikeOnFacebook(Window2 &w) {
    return itemOf(w, "MnuLikeOnFacebook");
}

void SetMenuItems(Window2 &w) {
    // The order matters, as the icons are given by index: 0 and 2 are the Twitter items, 1 and 3
    // the Facebook ones.
    QAction *const items[] = {MnuShareTwitter(w), MnuShareFacebook(w), MnuFollowOnTwitter(w),
                              MnuLikeOnFacebook(w)};
    // All four are checked before the first icon is set, so a missing item throws with no icon
    // changed.
    for (QAction *item : items)
        if (!item)
            throw PactiloError(QStringLiteral("A sharing item is missing in the menu bar"));
    // Asked once per item, as the appearance of this moment; a later change keeps these.
    items[0]->setIcon(QIcon(isDarkMode(&w) ? twitter16() : Twitter_dgrau16()));
    items[1]->setIcon(QIcon(isDarkMode(&w) ? facebook16() : Facebook_dgrau16()));
    items[2]->setIcon(QIcon(isDarkMode(&w) ? twitter16() : Twitter_dgrau16()));
    items[3]->setIcon(QIcon(isDarkMode(&w) ? facebook16() : Facebook_dgrau16()));
}

}  // namespace Window2Menu
