#include "contracts/ContMenu.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "contracts/ContDetails.h"
#include "controls/VariableListBox.h"
#include "core/Contract.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Paths.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/Window2.h"
#include "texts/Texts.h"

namespace {

constexpr qint64 TagAll = -1;
constexpr qint64 TagInactive = -2;

const QString ListSelect = QStringLiteral(
    "SELECT vertrag.vID, vertrag.vbezeichnung, vertrag.vnummer, vertrag.vperson, "
    "vpartner.vpartner_name FROM vertrag LEFT JOIN vpartner ON vpartner.vpartner_id = "
    "vertrag.vpartner_id");
const QString ActiveOnly = QStringLiteral("vertrag.isinactive IS NOT 1");

QString orderPart() {
    const QString &order = Module1::SQLOrderString;
    return order.isEmpty() || order.startsWith(QLatin1Char(' ')) ? order : QLatin1Char(' ') + order;
}

QComboBox *makePopup(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *popup = new QComboBox(parent);
    popup->setObjectName(name);
    popup->setGeometry(geometry);
    return popup;
}

QLabel *makeCaption(QWidget *parent, const QString &name, const QString &text, int x, int y) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, 200, 18);
    return label;
}

}  // namespace

bool ConnectForList() {
    if (Module1::MyDB)
        return Module1::CheckConnection();
    Dialogs::showMessage(LanguageModule::langDBError() + QLatin1Char('\n') +
                         Module1::ShellPath(Module1::DatabaseFilePath()));
    return false;
}

ContMenu::ContMenu(Window2 *window, QWidget *parent) : QWidget(parent), m_window(window) {
    // The pane as designed; the window embeds it at its own size and the anchors follow.
    resize(442, 719);
    auto *anchors = new AnchorLayout(this);

    m_gbFilter = new QGroupBox(LanguageModule::langFilter(), this);
    m_gbFilter->setObjectName(QStringLiteral("gbFilter"));
    anchors->add(m_gbFilter, QRect(0, 0, 442, 208), AnchorLayout::Left | AnchorLayout::Top);

    makeCaption(m_gbFilter, QStringLiteral("lbKategorie"), LanguageModule::langKategorie(), 12, 24);
    m_pmKategorie = makePopup(m_gbFilter, QStringLiteral("pmKategorie"), QRect(12, 42, 200, 26));
    m_lbVpartner = makeCaption(m_gbFilter, QStringLiteral("lbVpartner"),
                               LanguageModule::langVertragspartner(), 228, 24);
    m_pmVPartner = makePopup(m_gbFilter, QStringLiteral("pmVPartner"), QRect(228, 42, 200, 26));
    m_lbPerson =
        makeCaption(m_gbFilter, QStringLiteral("lbPerson"), LanguageModule::langPerson(), 12, 84);
    m_pmPerson = makePopup(m_gbFilter, QStringLiteral("pmPerson"), QRect(12, 102, 200, 26));
    makeCaption(m_gbFilter, QStringLiteral("lbType"), LanguageModule::langBeides(), 228, 84);
    m_pmEinAusgaben =
        makePopup(m_gbFilter, QStringLiteral("pmEinAusgaben"), QRect(228, 102, 200, 26));
    m_pmEinAusgaben->addItems({LanguageModule::langBeides(), LanguageModule::langEinnahmen(),
                               LanguageModule::langAusgaben()});
    m_pbClearFilter = new QPushButton(LanguageModule::langClear(), m_gbFilter);
    m_pbClearFilter->setObjectName(QStringLiteral("pbClearFilter"));
    m_pbClearFilter->setGeometry(12, 150, 120, 30);

    m_LBVertrag = new VariableListBox(this);
    m_LBVertrag->setObjectName(QStringLiteral("LBVertrag"));
    m_LBVertrag->setSelectionMode(QAbstractItemView::SingleSelection);
    // Below the last row the pane's own colour shows.
    QPalette listColours = m_LBVertrag->palette();
    listColours.setColor(QPalette::Base, QColor(0x4C4C4C));
    m_LBVertrag->setPalette(listColours);
    anchors->add(m_LBVertrag, QRect(0, 208, 442, 719 - 208), AnchorLayout::All);

    connect(m_pbClearFilter, &QPushButton::clicked, this, &ContMenu::pbClearFilter_Action);
    connect(m_pmKategorie, &QComboBox::currentIndexChanged, this, &ContMenu::pmKategorie_Change);
    connect(m_pmVPartner, &QComboBox::currentIndexChanged, this, &ContMenu::pmVPartner_Change);
    connect(m_pmPerson, &QComboBox::currentIndexChanged, this, &ContMenu::pmPerson_Change);
    connect(m_pmEinAusgaben, &QComboBox::currentIndexChanged, this,
            &ContMenu::pmEinAusgaben_Change);
    connect(m_LBVertrag->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ContMenu::LBVertrag_Change);
}

void ContMenu::paintEvent(QPaintEvent *) {
    QPainter g(this);
    g.fillRect(rect(), QColor(0x4C4C4C));
}

void ContMenu::fill(const QString &sql, const QVariantList &values) {
    platform::Statement st = Module1::db().prepare(sql);
    st.bindAll(values);
    if (!st.isValid() || Module1::db().hasError())
        return;  // no result: the list keeps its rows
    QList<VariableListRow> rows;
    while (st.step())
        rows.append({ContractRowText(st.text(1), st.text(4), st.text(2), st.text(3)), st.int64(0)});
    m_LBVertrag->setRows(std::move(rows));
    CheckVertragsCount();
}

void ContMenu::GetAllContracts() {
    if (!ConnectForList())
        return;
    m_lastFillFilter.clear();
    fill(ListSelect + QStringLiteral(" WHERE ") + ActiveOnly + orderPart(), {});
}

void ContMenu::SearchInAllContracts() {
    if (!ConnectForList())
        return;
    m_lastFillFilter.clear();
    fill(ListSelect + Module1::SearchFilter.sql + orderPart(), Module1::SearchFilter.values);
}

void ContMenu::FilterVertrag() {
    QStringList conditions;
    QVariantList values;
    const qint64 category =
        m_pmKategorie->currentIndex() < 0 ? TagAll : m_pmKategorie->currentData().toLongLong();
    if (category == TagInactive) {
        conditions << QStringLiteral("vertrag.isinactive = 1");
    } else if (category != TagAll) {
        conditions << QStringLiteral("vertrag.kategorie_id = ?");
        values << category;
    }
    if (m_pmVPartner->currentIndex() > 0) {
        conditions << QStringLiteral("vertrag.vpartner_id = ?");
        values << m_pmVPartner->currentData().toLongLong();
    }
    if (m_pmPerson->currentIndex() > 0) {
        conditions << QStringLiteral("vertrag.vperson = ?");
        values << m_pmPerson->currentText();
    }
    if (const int type = m_pmEinAusgaben->currentIndex(); type > 0) {
        conditions << QStringLiteral("vertrag.vtype = ?");
        values << (type == 1 ? QStringLiteral("Einnahmen") : QStringLiteral("Ausgaben"));
    }
    if (conditions.isEmpty()) {
        PrintingModule::SQLFilter.clear();
        GetAllContracts();
        return;
    }
    if (category != TagInactive)
        conditions.prepend(ActiveOnly);
    const SqlFragment where{QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                            values};
    PrintingModule::SQLFilter = where;
    if (!ConnectForList())
        return;
    m_lastFillFilter = where;
    fill(ListSelect + where.sql + orderPart(), where.values);
}

void ContMenu::CheckVertragsCount() {
    const int n = m_LBVertrag->RowCount();
    QString text;
    if (n == 0)
        text = LanguageModule::langNoContracts();
    else if (n == 1)
        text = QStringLiteral("1") + LanguageModule::langContract();
    else
        text = QString::number(n) + LanguageModule::langContracts();
    if (!m_window)
        throw PactiloError(QStringLiteral("The main window is missing"));
    m_window->VertragsInfo()->setText(text);
}

void ContMenu::GetVPartner() {
    if (!ConnectForList())
        return;
    Module1::DataLoaded = false;
    {
        const QSignalBlocker blocker(m_pmVPartner);
        m_pmVPartner->clear();
        m_pmVPartner->addItem(LanguageModule::langAll(), TagAll);
        platform::Statement st = Module1::db().prepare(QStringLiteral(
            "SELECT vpartner_id, vpartner_name FROM vpartner ORDER BY vpartner_name"));
        while (st.isValid() && st.step())
            m_pmVPartner->addItem(st.text(1), st.int64(0));
        m_pmVPartner->setCurrentIndex(0);
        Module1::FilterVPartner = LanguageModule::langAll();
    }
    Module1::DataLoaded = true;
}

void ContMenu::GetVPartnerFromAB() {
    // The address-book names come with the contacts pane; until then the filter stays at "All".
    if (!Module1::AllowContactsAccess || !Module1::UsemacOSContacts)
        return;
    if (!ConnectForList())
        return;
    const QSignalBlocker blocker(m_pmVPartner);
    m_pmVPartner->clear();
    m_pmVPartner->addItem(LanguageModule::langAll(), TagAll);
    m_pmVPartner->setCurrentIndex(0);
    Module1::DataLoaded = true;
}

void ContMenu::UpdatePerson() {
    if (!ConnectForList())
        return;
    Module1::DataLoaded = false;
    {
        const QSignalBlocker blocker(m_pmPerson);
        m_pmPerson->clear();
        m_pmPerson->addItem(LanguageModule::langAll());
        platform::Statement st = Module1::db().prepare(
            QStringLiteral("SELECT DISTINCT vperson FROM vertrag WHERE vperson IS NOT NULL AND "
                           "vperson <> '' ORDER BY vperson"));
        while (st.isValid() && st.step())
            m_pmPerson->addItem(st.text(0));
        m_pmPerson->setCurrentIndex(0);
        Module1::FilterVPerson.clear();
    }
    Module1::DataLoaded = true;
}

void ContMenu::CopyVertrag() {
    Module1::NewEntry = true;
    Module1::DataLoaded = true;
    if (Module1::CurrentContract)
        Module1::CurrentContract->Copy();
}

void ContMenu::SelectVertrag(qint64 id) {
    const int n = m_LBVertrag->RowCount();
    for (int row = 0; row < n; ++row) {
        if (m_LBVertrag->RowTag(row) == id) {
            m_LBVertrag->setCurrentIndex(m_LBVertrag->model()->index(row, 0));
            return;
        }
    }
}

void ContMenu::RefreshLB() {
    ::RefreshLB(m_LBVertrag);
}

void ContMenu::pbClearFilter_Action() {
    {
        // One refill for the four popups, not one each.
        QScopedValueRollback loading(Module1::DataLoaded, false);
        m_pmKategorie->setCurrentIndex(0);
        m_pmVPartner->setCurrentIndex(0);
        m_pmPerson->setCurrentIndex(0);
        m_pmEinAusgaben->setCurrentIndex(0);
    }
    PrintingModule::SQLFilter.clear();
    if (Module1::DataLoaded)
        filterChanged();
}

void ContMenu::appendRow(const QString &text, qint64 id) {
    QList<VariableListRow> rows = m_LBVertrag->rowModel()->rows();
    rows.append({text, id});
    m_LBVertrag->setRows(std::move(rows));
    m_LBVertrag->setCurrentIndex(m_LBVertrag->model()->index(m_LBVertrag->RowCount() - 1, 0));
}

void ContMenu::removeSelectedRow() {
    const int row = selectedRow();
    if (row < 0)
        return;
    QList<VariableListRow> rows = m_LBVertrag->rowModel()->rows();
    rows.removeAt(row);
    m_LBVertrag->setRows(std::move(rows));
}

int ContMenu::selectedRow() const {
    const QModelIndexList selected = m_LBVertrag->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int ContMenu::selectedRowCount() const {
    return int(m_LBVertrag->selectionModel()->selectedRows().size());
}

void ContMenu::setRowText(int row, const QString &text) {
    m_LBVertrag->rowModel()->setRowText(row, text);
}

void ContMenu::pmKategorie_Change() {
    if (m_pmKategorie->currentIndex() >= 0) {
        Module1::FilterKategorieID = m_pmKategorie->currentData().toLongLong();
        Module1::FilterKategorie = m_pmKategorie->currentText();
    } else {
        Module1::FilterKategorie = LanguageModule::langAll();
    }
    if (Module1::DataLoaded)
        filterChanged();
}

void ContMenu::pmVPartner_Change() {
    Module1::FilterVPartner = m_pmVPartner->currentText();
    if (Module1::DataLoaded)
        filterChanged();
}

void ContMenu::pmPerson_Change() {
    Module1::FilterVPerson = m_pmPerson->currentIndex() > 0 ? m_pmPerson->currentText() : QString();
    if (Module1::DataLoaded)
        filterChanged();
}

void ContMenu::pmEinAusgaben_Change() {
    const int type = m_pmEinAusgaben->currentIndex();
    Module1::FilterType = type == 1   ? QStringLiteral("Einnahmen")
                          : type == 2 ? QStringLiteral("Ausgaben")
                                      : QString();
    if (Module1::DataLoaded)
        filterChanged();
}

void ContMenu::filterChanged() {
    // The inactive row lists inactive contracts of every partner and person.
    const bool inactive = m_pmKategorie->currentIndex() >= 0 &&
                          m_pmKategorie->currentData().toLongLong() == TagInactive;
    if (inactive) {
        const QSignalBlocker partners(m_pmVPartner);
        const QSignalBlocker persons(m_pmPerson);
        m_pmVPartner->setCurrentIndex(0);
        m_pmPerson->setCurrentIndex(0);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_pmVPartner), static_cast<QWidget *>(m_lbVpartner),
                       static_cast<QWidget *>(m_pmPerson), static_cast<QWidget *>(m_lbPerson)})
        w->setVisible(!inactive);
    FilterVertrag();
}

void ContMenu::LBVertrag_Change() {
    if (!m_window)
        return;
    ContDetails *details = m_window->ContDetails1();
    if (selectedRowCount() != 1) {
        details->ClearAllFields();
        details->setEnabled(false);
        return;
    }
    const qint64 id = m_LBVertrag->RowTag(selectedRow());
    Module1::VertragID = id;
    details->setEnabled(true);
    details->ShowContract(id);
    m_window->setContentsChanged(false);
}
