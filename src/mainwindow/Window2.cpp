#include "mainwindow/Window2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/StatusLine.h"
#include "core/Backup.h"
#include "core/Contract.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/WebLinks.h"
#include "mainwindow/AppCommands.h"
#include "texts/Texts.h"

void Window2::registerAsMainWindow() {
    Module1::setMainWindowProvider([]() -> MainWindowHost * { return instance(); });
}

Window2::Window2() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window2"));
    setWindowTitle(PrintingLanguage::langAppName());
    resize(1000, 680);
    MainMenuBar::attach(this);

    ContMenu1 = new QWidget;
    ContMenu1->setObjectName(QStringLiteral("ContMenu1"));
    LBVertrag = new QListWidget(ContMenu1);
    LBVertrag->setObjectName(QStringLiteral("LBVertrag"));
    LBVertrag->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *listLayout = new QVBoxLayout(ContMenu1);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(LBVertrag);
    connect(LBVertrag, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRow();
        if (row >= 0)
            ShowContract(LBVertrag->item(row)->data(Qt::UserRole).toLongLong());
    });

    ContDetails1 = new QWidget;
    ContDetails1->setObjectName(QStringLiteral("ContDetails1"));
    lbID = new QLabel(QStringLiteral("ID:"), ContDetails1);
    lbID->setObjectName(QStringLiteral("lbID"));
    lbID->setTextFormat(Qt::PlainText);
    tfContractor = new QLineEdit(ContDetails1);
    tfContractor->setObjectName(QStringLiteral("tfContractor"));
    tfContractor->setReadOnly(true);
    cvRemoveContact = new QPushButton(QStringLiteral("×"), ContDetails1);
    cvRemoveContact->setObjectName(QStringLiteral("cvRemoveContact"));
    cvRemoveContact->setFixedWidth(24);
    cvRemoveContact->setVisible(false);
    cbVPartner = new QComboBox(ContDetails1);
    cbVPartner->setObjectName(QStringLiteral("cbVPartner"));
    cbVPartner->addItem(LanguageModule::langKeiner());
    auto *contractorRow = new QHBoxLayout;
    contractorRow->addWidget(tfContractor);
    contractorRow->addWidget(cvRemoveContact);
    auto *detailsLayout = new QVBoxLayout(ContDetails1);
    detailsLayout->addWidget(lbID);
    detailsLayout->addLayout(contractorRow);
    detailsLayout->addWidget(cbVPartner);
    detailsLayout->addStretch();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(ContMenu1);
    splitter->addWidget(ContDetails1);
    setCentralWidget(splitter);

    StatusLine::install(this, InfoLine, TimerInfoLine);
}

void Window2::Open() {
    registerAsMainWindow();
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
    MainMenuBar::instance()->setAppItemVisible(false);
    if (Module1::MyDB && Module1::MyDB->isOpen())
        GetAllContracts();
}

void Window2::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    SingleWindow<Window2>::release(this);
}

void Window2::Show() {
    showInFront(this);
}

void Window2::ShowInfoLine(const QString &text) {
    StatusLine::show(InfoLine, TimerInfoLine, text);
}

void Window2::setWaitCursor(bool waiting) {
    if (waiting)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

int Window2::selectedRow() const {
    int first = -1;
    for (const QModelIndex &index : LBVertrag->selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

int Window2::selectedRowCount() const {
    return int(LBVertrag->selectedItems().size());
}

void Window2::setRowText(int row, const QString &text) {
    if (QListWidgetItem *item = LBVertrag->item(row))
        item->setText(text);
}

void Window2::GetAllContracts() {
    LBVertrag->clear();
    if (!Module1::MyDB || !Module1::CheckConnection())
        return;
    platform::Statement st = Module1::db().prepare(QStringLiteral(
        "SELECT vertrag.vID, vertrag.vbezeichnung, vpartner.vpartner_name, vertrag.vnummer, "
        "vertrag.vperson FROM vertrag LEFT JOIN vpartner ON vpartner.vpartner_id = "
        "vertrag.vpartner_id WHERE vertrag.isinactive IS NOT 1 ORDER BY vertrag.vbezeichnung"));
    while (st.isValid() && st.step()) {
        auto *item = new QListWidgetItem(
            ContractRowText(st.text(1), st.text(2), st.text(3), st.text(4)), LBVertrag);
        item->setData(Qt::UserRole, st.int64(0));
    }
}

void Window2::SelectVertrag(qint64 id) {
    for (int row = 0; row < LBVertrag->count(); ++row) {
        if (LBVertrag->item(row)->data(Qt::UserRole).toLongLong() == id) {
            LBVertrag->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void Window2::ShowContract(qint64 id) {
    std::shared_ptr<Contract> contract = Contract::Load(id);
    if (!contract)
        return;
    Module1::VertragID = id;
    Module1::NewEntry = false;
    Module1::CurrentContract = contract;
    Module1::KTerminOLD = contract->KterminDate;
    Module1::ABid = contract->abuid;
    lbID->setText(QStringLiteral("ID: ") + QString::number(id));
}

void Window2::ClearAllFields() {
    lbID->setText(QStringLiteral("ID:"));
    tfContractor->clear();
    cbVPartner->setCurrentIndex(-1);
}

void Window2::CopyVertrag() {
    Module1::NewEntry = true;
    Module1::DataLoaded = true;
    if (Module1::CurrentContract)
        Module1::CurrentContract->Copy();
}

void Window2::AddVertrag() {
    Module1::DataLoaded = false;
    ClearAllFields();
    Module1::NewEntry = true;
    Module1::CurrentContract = std::make_shared<Contract>();
    Module1::CurrentContract->vbezeichnung = LanguageModule::langVertragNeu();
    Module1::CurrentContract->Add();
    Module1::DataLoaded = true;
    setContentsChanged(true);
}

void Window2::setRemoveContactVisible(bool visible) {
    cvRemoveContact->setVisible(visible);
}

QString Window2::contractorText() const {
    return tfContractor->text();
}

QString Window2::currentPartnerText() const {
    return cbVPartner->currentText();
}

void Window2::setIdLabel(const QString &text) {
    lbID->setText(text);
}

bool Window2::handleMenuCommand(const QString &itemName) {
    static const QHash<QString, bool (Window2::*)()> handlers{
        {QStringLiteral("MnuSettings"), &Window2::_MnuSettings_Action},
        {QStringLiteral("MnuKategrorien"), &Window2::_MnuKategrorien_Action},
        {QStringLiteral("MnuNewInThisRelease"), &Window2::_MnuNewInThisRelease_Action},
        {QStringLiteral("MnuShareTwitter"), &Window2::_MnuShareTwitter_Action},
        {QStringLiteral("MnuShareFacebook"), &Window2::_MnuShareFacebook_Action},
        {QStringLiteral("MnuFollowOnTwitter"), &Window2::_MnuFollowOnTwitter_Action},
        {QStringLiteral("MnuLikeOnFacebook"), &Window2::_MnuLikeOnFacebook_Action},
        {QStringLiteral("MnuBackup"), &Window2::_MnuBackup_Action},
        {QStringLiteral("MnuRestore"), &Window2::_MnuRestore_Action},
    };
    const auto handler = handlers.value(itemName);
    return handler && (this->*handler)();
}

bool Window2::_MnuSettings_Action() {
    Module1::SettingsWindowLoading = true;
    WindowSettings::instance()->Show();
    return true;
}

bool Window2::_MnuKategrorien_Action() {
    WindowKategorien::instance()->Show();
    return true;
}

bool Window2::_MnuNewInThisRelease_Action() {
    AppCommands::OpenHelpPage(QStringLiteral("02.html"));
    return true;
}

bool Window2::_MnuShareTwitter_Action() {
    Module1::ShareOnTwitter();
    return true;
}

bool Window2::_MnuShareFacebook_Action() {
    Module1::ShareOnFacebook();
    return true;
}

bool Window2::_MnuFollowOnTwitter_Action() {
    Module1::FollowOnTwitter();
    return true;
}

bool Window2::_MnuBackup_Action() {
    Module1::OneClickBackup();
    return true;
}

bool Window2::_MnuRestore_Action() {
    Module1::OneClickRestore();
    return true;
}

bool Window2::_MnuLikeOnFacebook_Action() {
    Module1::LikeOnFacebook();
    return true;
}
