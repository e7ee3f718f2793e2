#include "mainwindow/StandInWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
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
#include "reports/ReportJob.h"
#include "reports/ReportPreview.h"
#include "reports/WindowReport.h"
#include "texts/Texts.h"

namespace {
constexpr int SettingsLoadingPeriod = 1500;

// The print items and "MnuReportAll" of the overview windows.
void bindReportItems(QWidget *window) {
    for (const char *name :
         {"DruckenAlleVerträge", "MnuPrnSichbarListe", "DruckenEinVertragproSeiten",
          "MnuPrnVisibleDetails", "MnuSelectedContract"}) {
        const QString item = QString::fromUtf8(name);
        MainMenuBar::bindWindowHandler(window, item, [item] { return ShowPrintPreview(item); });
    }
    MainMenuBar::bindWindowHandler(window, QStringLiteral("MnuReportAll"), [] {
        WindowReport::instance()->Show();
        return true;
    });
}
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

void StandInWindow::Open() {
    opening();
    if (m_listed == Listed::InWindowMenu)
        AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

void StandInWindow::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    closing();
    if (m_listed == Listed::InWindowMenu)
        AppCommands::CloseThisWindow(this);
    releaseInstance();
}

// The other windows

WindowAttachments::WindowAttachments()
    : StandIn(QStringLiteral("WindowAttachments"), LanguageModule::langShowAttachment(), {600, 400},
              Listed::InWindowMenu) {
    auto *layout = new QVBoxLayout(centralWidget());
    m_list = new QTreeWidget(centralWidget());
    m_list->setObjectName(QStringLiteral("ListboxAnlagen"));
    m_list->setColumnCount(3);
    m_list->setRootIsDecorated(false);
    layout->addWidget(m_list);
    m_info = new QLabel(centralWidget());
    m_info->setObjectName(QStringLiteral("InfoLine"));
    m_info->setTextFormat(Qt::PlainText);
    layout->addWidget(m_info);
}

void WindowAttachments::opening() {
    Module1::WindowAttachmentsOpen = true;
    m_list->clear();
    const QString root =
        Module1::AttachmentFolder.isEmpty() ? Module1::DataFolderPath() : Module1::AttachmentFolder;
    const QString folder = QDir(root).filePath(QString::number(Module1::VertragID));
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        m_list->addTopLevelItem(new QTreeWidgetItem(
            {file.fileName(), QLocale().formattedDataSize(file.size()), file.absoluteFilePath()}));
    }
    CheckListboxAnlagen();
}

void WindowAttachments::closing() {
    Module1::WindowAttachmentsOpen = false;
}

void WindowAttachments::CheckListboxAnlagen() {
    qint64 size = 0;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        size += QFileInfo(m_list->topLevelItem(row)->text(2)).size();
    m_info->setText(QString::number(m_list->topLevelItemCount()) + QStringLiteral(" · ") +
                    QLocale().formattedDataSize(size));
}

wPreisHistory::wPreisHistory()
    : StandIn(QStringLiteral("wPreisHistory"), LanguageModule::langShowPreisHistory(), {800, 500},
              Listed::InWindowMenu) {}

WindowOverview::WindowOverview()
    : StandIn(QStringLiteral("WindowOverview"), LanguageModule::langListOfAllContracts(),
              {1000, 600}, Listed::InWindowMenu) {
    bindReportItems(this);
}

wAccessInfo::wAccessInfo()
    : StandIn(QStringLiteral("wAccessInfo"), LanguageModule::langShowAccessInformation(),
              {600, 400}, Listed::No) {}

wAbout::wAbout()
    : StandIn(QStringLiteral("wAbout"),
              LanguageModule::langAbout() + PrintingLanguage::langAppName(), {600, 300},
              Listed::No) {
    // A floating window: it carries no menu bar of its own.
    setMenuWidget(nullptr);
    // Until the real About window exists: picture, name, version and platform.
    Module1::MakeBuildString(0);
    Module1::MakePlatformString();
    auto *layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins(24, 24, 24, 24);
    auto *picture = new QLabel(centralWidget());
    picture->setPixmap(QPixmap::fromImage(Pactilo1024())
                           .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(PrintingLanguage::langAppName(), centralWidget());
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addWidget(name);
    for (const QString &line : {Module1::BuildString, Module1::PlatformString}) {
        auto *label = new QLabel(line, centralWidget());
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
}

wCSVImporter::wCSVImporter()
    : StandIn(QStringLiteral("wCSVImporter"), LanguageImport::langImportCSV(), {800, 600},
              Listed::No) {}

// Report previews

winPrintAllContracts::winPrintAllContracts()
    : StandIn(QStringLiteral("winPrintAllContracts"), QString(), {842, 700}, Listed::InWindowMenu) {
    Thread1 = new ReportThreadContractsAll(this);
    preview = new ReportPreviewPart(this, Thread1);
    tmrStartReport = preview->tmrStartReport;
}

int winPrintAllContracts::builds() const {
    return preview->builds;
}

void winPrintAllContracts::opening() {
    Module1::winPrintAppContractsVisible = true;
    setWindowTitle(PrintingModule::PrintVisibleItems
                       ? LanguageModule::langMnuVisibleContractsAsList()
                       : LanguageModule::langMnuAllContractsAsList());
}

void winPrintAllContracts::closing() {
    Module1::winPrintAppContractsVisible = false;
}

winPrintVertragDetail::winPrintVertragDetail()
    : StandIn(QStringLiteral("winPrintVertragDetail"), QString(), {700, 800},
              Listed::InWindowMenu) {
    Thread1 = new ReportThreadContractDetail(this);
    preview = new ReportPreviewPart(this, Thread1);
    tmrStartReport = preview->tmrStartReport;
}

int winPrintVertragDetail::builds() const {
    return preview->builds;
}

void winPrintVertragDetail::opening() {
    setWindowTitle(PrintingModule::PrintVisibleItems
                       ? LanguageModule::langMnuVisibleContractsDetails()
                       : LanguageModule::langMnuAllContractsDetails());
}

winPrintAllContractsReport::winPrintAllContractsReport()
    : StandIn(QStringLiteral("winPrintAllContractsReport"), QString(), {842, 760},
              Listed::InWindowMenu) {
    Thread1 = new ReportThreadContractsReport(this);
    preview = new ReportPreviewPart(this, Thread1);
    tmrStartReport = preview->tmrStartReport;
    preview->chkShowGrid->setVisible(true);
    preview->chkShowGrid->setChecked(false);
}

int winPrintAllContractsReport::builds() const {
    return preview->builds;
}

void winPrintAllContractsReport::opening() {
    if (!PrintingModule::PrintVisibleItems) {
        setWindowTitle(PrintingLanguage::langAppName() + QStringLiteral(" - ") +
                       PrintingLanguage::langPrint() + QStringLiteral(": ") +
                       LanguageModule::langVertragAlle());
        PrintingModule::PageTitel = LanguageModule::langVertragAlle();
    }
}

bool ShowPrintPreview(const QString &itemName) {
    const bool list = itemName == QStringLiteral("DruckenAlleVerträge") ||
                      itemName == QLatin1String("MnuPrnSichbarListe");
    const bool details = itemName == QLatin1String("DruckenEinVertragproSeiten") ||
                         itemName == QLatin1String("MnuPrnVisibleDetails") ||
                         itemName == QLatin1String("MnuSelectedContract");
    if (!list && !details)
        return false;
    PrintingModule::PrintVisibleItems = itemName != QStringLiteral("DruckenAlleVerträge") &&
                                        itemName != QLatin1String("DruckenEinVertragproSeiten");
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
