#include "contracts/ContDetails.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "contracts/ContMenu.h"
#include "core/Contract.h"
#include "core/ContractIds.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/StatusLine.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/Window2.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// The calendar icon: the day of the current contract's notice-date appointment.
class CalendarIcon : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        const QRectF page = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        g.setPen(QPen(QColor(0x666666), 1));
        g.setBrush(Qt::white);
        g.drawRoundedRect(page, 3, 3);
        g.fillRect(QRectF(page.left(), page.top(), page.width(), page.height() / 4),
                   QColor(0xFB5537));
        if (Module1::CurrentTerminDay <= 0)
            return;
        QFont font = g.font();
        font.setPixelSize(int(page.height() / 2));
        font.setBold(true);
        g.setFont(font);
        g.setPen(QColor(0x333333));
        g.drawText(page.adjusted(0, page.height() / 4, 0, 0), Qt::AlignCenter,
                   QString::number(Module1::CurrentTerminDay));
    }
};

QLineEdit *makeField(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    return field;
}

}  // namespace

ScrollHintLabel::ScrollHintLabel(const QString &arrow, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The text-presentation selector keeps the arrow from turning into a coloured emoji.
    setText(arrow + QChar(0xFE0E));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setColour("#666666");
}

void ScrollHintLabel::setColour(const char *colour) {
    setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
}

void ScrollHintLabel::enterEvent(QEnterEvent *event) {
    setColour("#FF2305");
    QLabel::enterEvent(event);
}

void ScrollHintLabel::leaveEvent(QEvent *event) {
    setColour("#666666");
    QLabel::leaveEvent(event);
}

void ScrollHintLabel::mousePressEvent(QMouseEvent *event) {
    Q_EMIT clicked();
    setColour("#999999");
    QLabel::mousePressEvent(event);
}

ContDetails::ContDetails(Window2 *window, QWidget *parent) : QWidget(parent), m_window(window) {
    resize(553, 828);
    auto *anchors = new AnchorLayout(this);

    lbID = new QLabel(QStringLiteral("ID:"), this);
    lbID->setObjectName(QStringLiteral("lbID"));
    lbID->setTextFormat(Qt::PlainText);
    lbID->setGeometry(20, 12, 200, 20);

    cvCalender = new CalendarIcon(this);
    cvCalender->setObjectName(QStringLiteral("cvCalender"));
    cvCalender->setGeometry(470, 8, 32, 32);

    auto caption = [this](const QString &text, int y) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(20, y, 160, 22);
    };
    caption(LanguageModule::langVertrag(), 50);
    tfVertrag = makeField(this, QStringLiteral("tfVertrag"), QRect(180, 50, 340, 24));
    caption(LanguageModule::langVertragNr(), 84);
    tfVNummer = makeField(this, QStringLiteral("tfVNummer"), QRect(180, 84, 340, 24));
    caption(LanguageModule::langKategorie(), 118);
    cbKategorie = new QComboBox(this);
    cbKategorie->setObjectName(QStringLiteral("cbKategorie"));
    cbKategorie->setEditable(true);
    cbKategorie->setGeometry(180, 118, 340, 26);
    caption(LanguageModule::langVertragspartner(), 154);
    cbVPartner = new QComboBox(this);
    cbVPartner->setObjectName(QStringLiteral("cbVPartner"));
    cbVPartner->addItem(LanguageModule::langKeiner(), qint64(0));
    cbVPartner->setGeometry(180, 154, 340, 26);
    tfContractor = makeField(this, QStringLiteral("tfContractor"), QRect(180, 190, 310, 24));
    tfContractor->setReadOnly(true);
    cvRemoveContact = new QPushButton(QStringLiteral("×"), this);
    cvRemoveContact->setObjectName(QStringLiteral("cvRemoveContact"));
    cvRemoveContact->setGeometry(496, 190, 24, 24);
    cvRemoveContact->setVisible(false);

    lbDown = new ScrollHintLabel(QChar(0x2B07), this);
    lbDown->setObjectName(QStringLiteral("lbDown"));
    lbDown->setToolTip(LanguageModule::langScrollToBottom());
    anchors->add(lbDown, QRect(533, 3, 16, 20), AnchorLayout::Top | AnchorLayout::Right);
    lbDown->hide();
    lbUp = new ScrollHintLabel(QChar(0x2B06), this);
    lbUp->setObjectName(QStringLiteral("lbUp"));
    lbUp->setToolTip(LanguageModule::langScrollToTop());
    anchors->add(lbUp, QRect(533, 801, 16, 20), AnchorLayout::Right | AnchorLayout::Bottom);
    lbUp->hide();

    connect(lbDown, &ScrollHintLabel::clicked, this, [this] {
        if (m_window)
            m_window->ScrollBar1()->setValue(height());
    });
    connect(lbUp, &ScrollHintLabel::clicked, this, [this] {
        if (m_window)
            m_window->ScrollBar1()->setValue(0);
    });
    connect(cbKategorie, &QComboBox::currentIndexChanged, this, &ContDetails::cbKategorie_Change);
}

void ContDetails::cbKategorie_Change() {
    if (!Module1::DataLoaded || cbKategorie->currentIndex() < 0)
        return;
    if (m_window)
        m_window->setContentsChanged(true);
    if (Module1::CurrentContract)
        Module1::CurrentContract->kategorie_id = cbKategorie->currentData().toLongLong();
}

bool ContDetails::AddNewVertrag() {
    platform::Database *db = Module1::MyDB.get();
    if (!db || !db->connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return false;
    }
    const QString name = LanguageModule::langVertragNeu();
    const qint64 id = Module1::NextContractId();
    const bool inserted = db->execute(
        QStringLiteral("INSERT INTO vertrag (vID, vbezeichnung) VALUES (?, ?)"), {id, name});
    Module1::NewEntry = false;
    if (!inserted) {
        Module1::DisplayDatabaseError(true);
        return false;
    }
    Module1::VertragID = id;
    if (!m_window)
        throw PactiloError(QStringLiteral("The main window is missing"));
    m_window->ContMenu1()->appendRow(name + QLatin1Char('|'), id);
    m_window->setContentsChanged(false);
    return true;
}

void ContDetails::AddVertrag() {
    Module1::DataLoaded = false;
    ClearAllFields();
    Module1::NewEntry = true;
    // A fresh record, so no edit of the new entry can land in the contract shown before.
    Module1::CurrentContract = std::make_shared<Contract>();
    setEnabled(true);
    const QString name = LanguageModule::langVertragNeu();
    tfVertrag->setText(name);
    Module1::CurrentContract->vbezeichnung = name;
    Module1::CurrentContract->Add();
    Module1::DataLoaded = true;
    if (m_window)
        m_window->setContentsChanged(true);
}

void ContDetails::DeleteVertrag() {
    const qint64 id = Module1::VertragID;
    const QString question =
        Texts::fillXX(LanguageModule::langDeleteEntryFirst(), tfVertrag->text());
    const QString detail = cbVPartner->currentText() + QStringLiteral(":\n") + tfVNummer->text();
    if (Dialogs::ask(question, detail) != Dialogs::Answer::Yes)
        return;
    platform::Database *db = Module1::MyDB.get();
    if (!db || !db->connect()) {
        Dialogs::showMessage(QStringLiteral("Database not connected"));
        return;
    }
    if (!db->execute(QStringLiteral("DELETE FROM vertrag WHERE vID = ?"), {id})) {
        Module1::DisplayDatabaseError(true);
        return;
    }
    db->commit();
    if (m_window)
        m_window->ContMenu1()->removeSelectedRow();
    Module1::ShowInfoLine(
        Texts::fillXX(LanguageModule::langDeleteEntryFilesOne(), QString::number(id)));
    ClearAllFields();
    setEnabled(false);
}

void ContDetails::GetVPartner() {
    if (!ConnectForList())
        return;
    const QSignalBlocker blocker(cbVPartner);
    cbVPartner->clear();
    cbVPartner->addItem(LanguageModule::langKeiner(), qint64(0));
    platform::Statement st = Module1::db().prepare(
        QStringLiteral("SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_name"));
    while (st.isValid() && st.step())
        cbVPartner->addItem(st.text(1), st.int64(0));
}

void ContDetails::ClearAllFields() {
    const QSignalBlocker categories(cbKategorie);
    const QSignalBlocker partners(cbVPartner);
    lbID->setText(QStringLiteral("ID:"));
    tfVertrag->clear();
    tfVNummer->clear();
    tfContractor->clear();
    cbKategorie->setCurrentIndex(-1);
    cbVPartner->setCurrentIndex(-1);
}

void ContDetails::ShowContract(qint64 id) {
    std::shared_ptr<Contract> contract = Contract::Load(id);
    if (!contract)
        return;
    Module1::VertragID = id;
    Module1::NewEntry = false;
    Module1::CurrentContract = contract;
    Module1::KTerminOLD = contract->KterminDate;
    Module1::ABid = contract->abuid;
    Module1::CurrentTerminDay =
        contract->KterminDate.isValid() ? contract->KterminDate.date().day() : 0;
    // Filling from the program marks nothing changed.
    const QSignalBlocker categories(cbKategorie);
    const QSignalBlocker partners(cbVPartner);
    lbID->setText(QStringLiteral("ID: ") + QString::number(id));
    tfVertrag->setText(contract->vbezeichnung);
    tfVNummer->setText(contract->vnummer);
    cbKategorie->setCurrentIndex(cbKategorie->findData(contract->kategorie_id));
    const int partner = cbVPartner->findData(contract->vpartner_id);
    cbVPartner->setCurrentIndex(partner < 0 ? 0 : partner);
    cvCalender->update();
}
