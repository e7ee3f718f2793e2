/*
 * Gives the single-instance windows their shared opening and closing steps, and turns a print
 * item's name into a filtered preview. SingleWindow stores a new window in its slot before calling
 * Open, which adds the Window-menu entry; an accepted close takes out that entry and frees the
 * slot. ShowPrintPreview sets PrintingModule's shared switch and filter before the preview shows.
 */
#include "mainwindow/StandInWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "contracts/ContMenu.h"
#include "controls/StatusLine.h"
#include "controls/media/ProjectMedia.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/VersionText.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/WindowReport.h"
#include "texts/Texts.h"

namespace {
constexpr int SettingsLoadingPeriod = 1500;
}  // namespace

void showInFront(QWidget *window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

StandInWindow::StandInWindow(const QString &name, const QString &title, QSize size, Listed listed)
    : m_listed(listed) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(name);
    setWindowTitle(title);
    resize(size);
    MainMenuBar::attach(this);
    setCentralWidget(new QWidget(this));
}

// Kept apart from the constructor because opening() is virtual: called during construction, it
// would not reach a subclass's override.
void StandInWindow::Open() {
    // Runs before windowTitle() is read, so a title set in opening() is the one listed.
    opening();
    if (m_listed == Listed::InWindowMenu)
        AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

void StandInWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    // A refused close leaves the window open, so its menu entry and its slot must stay.
    if (!event->isAccepted())
        return;
    closing();
    if (m_listed == Listed::InWindowMenu)
        AppCommands::CloseThisWindow(this);
    // Deletion on close comes later, so the slot is emptied now; a request in between gets a new
    // window, not the closing one.
    releaseInstance();
}

// The other windows


bool ShowPrintPreview(const QString &itemName) {
    const bool list = itemName == QStringLiteral("DruckenAlleVerträge") ||
                      itemName == QLatin1String("MnuPrnSichbarListe");
    const bool details = itemName == QLatin1String("DruckenEinVertragproSeiten") ||
                         itemName == QLatin1String("MnuPrnVisibleDetails") ||
                         itemName == QLatin1String("MnuSelectedContract");
    // An unknown name leaves before any shared print state changes.
    if (!list && !details)
        return false;
    PrintingModule::PrintVisibleItems = itemName != QStringLiteral("DruckenAlleVerträge") &&
                                        itemName != QLatin1String("DruckenEinVertragproSeiten");
    if (itemName == QLatin1String("MnuSelectedContract"))
        PrintingModule::SQLFilter = {QStringLiteral(" WHERE vID = ?"), {Module1::VertragID}};
    // A visible-only print takes back the list's own filter, which a one-contract print may
    // have replaced.
    if (PrintingModule::PrintVisibleItems && itemName != QLatin1String("MnuSelectedContract")) {
        // existing() makes no main window just to read its filter; without one, SQLFilter stays as
        // it was.
        if (Window2 *main = Window2::existing(); main && main->ContMenu1())
            PrintingModule::SQLFilter = main->ContMenu1()->lastFillFilter();
    }
    if (list)
        winPrintAllContracts::instance()->Show();
    else
        winPrintVertragDetail::instance()->Show();
    return true;
}
