#pragma once

class QAction;
class Window2;

// The main window's own menu commands, bound by item name for that window. Each handler is
// named after its item and returns true when it handled the command; a failure inside one
// travels to the caller.
namespace Window2Menu {

// Registers the main window's 35 handlers; called once from its constructor. Binding again
// replaces the handlers.
void bind(Window2 *w);

// Contracts
bool _MnuAddVertrag_Action(Window2 &w);
bool _MnuCopyVertrag_Action(Window2 &w);
bool _MnuDeleteVertrag_Action(Window2 &w);

// Print previews and the cost report
bool _DruckenAlleVerträge_Action(Window2 &w);
bool _MnuPrnSichbarListe_Action(Window2 &w);
bool _DruckenEinVertragproSeiten_Action(Window2 &w);
bool _MnuPrnVisibleDetails_Action(Window2 &w);
bool _MnuSelectedContract_Action(Window2 &w);
bool _MnuReportAll_Action(Window2 &w);

// Windows, import, export, backup
bool _MnuExport_Action(Window2 &w);
bool _MnuExportXLSX_Action(Window2 &w);
bool _MnuImportCSV_Action(Window2 &w);
bool _MnuBackup_Action(Window2 &w);
bool _MnuRestore_Action(Window2 &w);
bool _MnuWindowOverview_Action(Window2 &w);
bool _MnuShowPreisHistorie_Action(Window2 &w);
bool _MnuKategrorien_Action(Window2 &w);
bool _MnuManageVPartner_Action(Window2 &w);
bool _MnuManageEMailNotification_Action(Window2 &w);
bool _MnuShowAccessInformation_Action(Window2 &w);
bool _MnuAbout_Action(Window2 &w);
bool _MnuSettings_Action(Window2 &w);

// Help, web and sharing
bool _MnuHelpBook_Action(Window2 &w);
bool _MnuNewInThisRelease_Action(Window2 &w);
bool _MnuOpenHomepage_Action(Window2 &w);
bool _MnuPrivacyPolicy_Action(Window2 &w);
bool _MnuProductPage_Action(Window2 &w);
bool _MnuRateOnAppStore_Action(Window2 &w);
bool _MnuMoreApps_Action(Window2 &w);
bool _MnuShareTwitter_Action(Window2 &w);
bool _MnuShareFacebook_Action(Window2 &w);
bool _MnuFollowOnTwitter_Action(Window2 &w);
bool _MnuLikeOnFacebook_Action(Window2 &w);
bool _MnuRequestFeature_Action(Window2 &w);
bool _MnuReportProblem_Action(Window2 &w);

// Hands every contract with its details to the CSV export dialog.
void ExportAll(Window2 &w);
// The XLSX export of the active contracts.
void ExportXLSX(Window2 &w);

// The four social items, found anywhere in the window's own menu bar; nullptr when missing.
QAction *MnuShareTwitter(Window2 &w);
QAction *MnuShareFacebook(Window2 &w);
QAction *MnuFollowOnTwitter(Window2 &w);
QAction *MnuLikeOnFacebook(Window2 &w);
// Gives the four social items the icons of the appearance of this moment; from the opening.
void SetMenuItems(Window2 &w);

}  // namespace Window2Menu
