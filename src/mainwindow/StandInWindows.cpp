#include "mainwindow/StandInWindows.h"

#include "platform/addressbook/AddressBook.h"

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

// Settings

WindowSettings::WindowSettings() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowSettings"));
    setWindowTitle(LanguageModule::langSettings());
    setFixedSize(540, 508);
    MainMenuBar::attach(this);
    setCentralWidget(new QWidget(this));

    StatusLine::install(this, InfoLine, TimerInfoLine);

    TimerSettingsWindowLoading = new QTimer(this);
    TimerSettingsWindowLoading->setObjectName(QStringLiteral("TimerSettingsWindowLoading"));
    TimerSettingsWindowLoading->setInterval(SettingsLoadingPeriod);
    TimerSettingsWindowLoading->setSingleShot(true);
    connect(TimerSettingsWindowLoading, &QTimer::timeout, this,
            [] { Module1::SettingsWindowLoading = false; });
}

WindowSettings::~WindowSettings() {
    release();
}

void WindowSettings::Open() {
    Module1::WindowSettingsOpen = true;
    Module1::SettingsWindowLoading = true;
    TimerSettingsWindowLoading->start();
    QPointer<WindowSettings> self(this);
    Module1::setSettingsInfoLine([self](const QString &text) {
        if (self)
            self->ShowInfoLine(text);
    });
}

void WindowSettings::ShowInfoLine(const QString &text) {
    StatusLine::show(InfoLine, TimerInfoLine, text);
}

void WindowSettings::release() {
    if (m_released)
        return;
    m_released = true;
    Module1::WindowSettingsOpen = false;
    Module1::setSettingsInfoLine({});
    SingleWindow<WindowSettings>::release(this);
}

void WindowSettings::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        release();
}

// The other windows

WindowKategorien::WindowKategorien()
    : StandIn(QStringLiteral("WindowKategorien"), LanguageModule::langManageKategorien(),
              {288, 418}, Listed::InWindowMenu) {}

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

wNotify::wNotify()
    : StandIn(QStringLiteral("wNotify"), LanguageModule::langMnuManagerNotification(), {600, 500},
              Listed::No) {}

WindowVPartner::WindowVPartner()
    : StandIn(QStringLiteral("WindowVPartner"), LanguageModule::langMnuManageVPartner(), {800, 600},
              Listed::InWindowMenu) {}

wVPartnerAB::wVPartnerAB()
    : StandIn(QStringLiteral("wVPartnerAB"), LanguageModule::langContacts().trimmed(), {600, 500},
              Listed::InWindowMenu) {}

wABDetails::wABDetails() : m_personId(Module1::ABuidToShow) {
    setObjectName(QStringLiteral("wABDetails"));
    setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<platform::ContactCard> card =
        platform::AddressBook::shared().cardByUid(m_personId);
    const QString name = card ? platform::personDisplayText(*card) : m_personId;
    setWindowTitle(name);
    auto *label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("lbPerson"));
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(400, 300);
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

// Export

int ExportRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExportRows::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ExportRows::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant ExportRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headings.value(section);
}

void ExportRows::setHeadings(const QStringList &headings) {
    beginResetModel();
    m_headings = headings;
    for (QStringList &row : m_rows)
        row.resize(m_headings.size());
    endResetModel();
}

void ExportRows::appendRows(QList<QStringList> rows) {
    if (rows.isEmpty())
        return;
    for (QStringList &row : rows)
        row.resize(m_headings.size());
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows << rows;
    endInsertRows();
}

void ExportRows::clearRows() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString ExportRows::cell(int row, int column) const {
    return m_rows.value(row).value(column);
}

ExportList::ExportList(QWidget *parent) : QTableView(parent), m_rows(new ExportRows(this)) {
    setModel(m_rows);
}

wExport::wExport()
    : StandIn(QStringLiteral("wExport"), LanguageExport::langExportTitle(), {501, 488},
              Listed::No) {
    auto *fields = new QListWidget(centralWidget());
    fields->setObjectName(QStringLiteral("lbAvailableFields"));
    fields->setGeometry(20, 39, 218, 200);
    auto *data = new ExportList(centralWidget());
    data->setObjectName(QStringLiteral("LBtoExport"));
    data->setVisible(false);
}

ExportList *wExport::LBtoExport() const {
    return findChild<ExportList *>(QStringLiteral("LBtoExport"));
}

QListWidget *wExport::lbAvailableFields() const {
    return findChild<QListWidget *>(QStringLiteral("lbAvailableFields"));
}

void wExport::GetFieldsFromListbox(ExportList *source, QListWidget *target) {
    const QStringList headings = source->rows()->headings();
    for (int column = 0; column < headings.size(); ++column) {
        auto *row = new QListWidgetItem(headings.at(column), target);
        row->setData(Qt::UserRole, column);
    }
}

namespace Module1 {

void VertragsDetailsToListBox() {
    if (!CheckConnection())
        return;
    ExportList *list = wExport::instance()->LBtoExport();
    ModuleCSV::LBExport = list;
    QString notice = LanguageModule::langKuendigungAm();
    if (const qsizetype colon = notice.indexOf(QLatin1Char(':')); colon >= 0)
        notice.remove(colon, 1);
    list->rows()->setHeadings(
        {LanguageModule::langVertrag(), LanguageModule::langVertragNr(),
         LanguageModule::langKategorie(), LanguageModule::langVertragsPerson(),
         LanguageModule::langKundenNR(), LanguageModule::langBeginn(),
         LanguageModule::langLaufzeit(), LanguageModule::langKuendigung(), notice,
         LanguageModule::langAutoVerlaengerung(), LanguageModule::langBeitrag(),
         LanguageModule::langSelbstbeteiligung(), LanguageModule::langZahlungsweise(),
         LanguageModule::langMarkAsInactive(), LanguageModule::langLogin(),
         LanguageModule::langBemerkung()});
    platform::Statement st = db().prepare(QStringLiteral(
        "SELECT vertrag.vbezeichnung, vertrag.vnummer, kat_name, vertrag.vperson, "
        "vertrag.kunden_nr, vertrag.beginn, vertrag.laufzeit, vertrag.kuendigungsfrist, "
        "k_termin, vertrag.auto_verlaengerung, vertrag.beitrag, vertrag.selbstbeteiligung, "
        "vertrag.zahlungsweise, vertrag.isinactive, vertrag.benutzer, vertrag.bemerkung "
        "FROM vertrag LEFT JOIN kategorie ON vertrag.kategorie_id = kategorie.kat_id "
        "ORDER BY vertrag.vbezeichnung ASC"));
    QList<QStringList> rows;
    while (st.isValid() && st.step()) {
        QStringList row;
        row.reserve(16);
        for (int column = 0; column < 16; ++column)
            row << st.text(column);
        rows << row;
    }
    list->rows()->appendRows(std::move(rows));
}

}  // namespace Module1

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
