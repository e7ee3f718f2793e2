/*
 * Brings a window to the front and opens the print preview that belongs to a menu item's name.
 * ShowPrintPreview() sets the shared PrintVisibleItems and SQLFilter before it shows the list or
 * the detail preview.
 */
#include "mainwindow/SingleWindow.h"

#include <QWidget>

#include "contracts/ContMenu.h"
#include "core/Module1.h"
#include "mainwindow/Window2.h"
#include "reports/ReportPreviewWindow.h"

void showInFront(QWidget *window) {
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

bool ShowPrintPreview(const QString &itemName) {
    const bool list = itemName == QStringLiteral("DruckenAlleVerträge") ||
                      itemName == QLatin1String("MnuPrnSichbarListe");
    const bool details = itemName == QLatin1String("DruckenEinVertragproSeiten") ||
                         itemName == QLatin1String("MnuPrnVisibleDetails") ||
                         itemName == QLatin1String("MnuSelectedContract");
    // Other names leave the shared print settings untouched.
    if (!list && !details)
        return false;
    // Also true for "MnuSelectedContract", which is why the filter step below excludes that name.
    PrintingModule::PrintVisibleItems = itemName != QStringLiteral("DruckenAlleVerträge") &&
                                        itemName != QLatin1String("DruckenEinVertragproSeiten");
    // The ID is passed as a bound value, not written into the SQL text.
    if (itemName == QLatin1String("MnuSelectedContract"))
        PrintingModule::SQLFilter = {QStringLiteral(" WHERE vID = ?"), {Module1::VertragID}};
    // A visible-only print takes back the list's own filter, which a one-contract print may
    // have replaced.
    if (PrintingModule::PrintVisibleItems && itemName != QLatin1String("MnuSelectedContract")) {
        if (Window2 *main = Window2::existing(); main && main->ContMenu1())
            PrintingModule::SQLFilter = main->ContMenu1()->lastFillFilter();
    }
    if (list)
        winPrintAllContracts::instance()->Show();
    else
        winPrintVertragDetail::instance()->Show();
    return true;
}
