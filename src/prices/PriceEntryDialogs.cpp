/*
 * Builds two modal sheets over the price history window: one changes the fee and date of the entry
 * in Module1::CurrentPH, the other collects a contract, a fee and a date for a new one. The edit
 * sheet saves field by field, when the fee field loses the focus or the date changes, and puts the
 * old value back when Save fails. The add sheet gathers its input in NewPH and inserts it only
 * from its add button. After a successful write both refresh the history window if one exists.
 * Module1::DataLoaded is lowered while widgets are filled, so that change handlers ignore those
 * changes, and has to be raised again before the user acts.
 */
#include "prices/PriceEntryDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/DateControl.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "mainwindow/AnchorLayout.h"
#include "platform/Database.h"
#include "prices/ContractNames.h"
#include "prices/wPreisHistory.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

using A = AnchorLayout;

QLabel *label(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QString notANumber(const QString &text) {
    return LanguageModule::langFeeNotANumber() + text;
}

// The history window's sheet: modal over it, or over the application without it. A window of
// its own here, so its title says what it does.
void makeSheet(QDialog *dialog, const QString &title) {
    // The dialog destroys itself once closed, which is why both closeEvent overrides also give up
    // their SingleWindow slot.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    dialog->setMinimumSize(64, 64);
}

}  // namespace

// On failure fee keeps the value the caller put in. With a German default locale "12,50" gives
// 12.5. Only text of length zero takes the shortcut to 0; blanks go through the number parser like
// other text.
bool readFee(const QString &text, double &fee) {
    if (text.isEmpty()) {
        fee = 0;
        return true;
    }
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (ok)
        fee = value;
    return ok;
}

// Edit dialog

wEditVertrag::wEditVertrag() : QDialog(wPreisHistory::existing()) {
    setObjectName(QStringLiteral("wEditVertrag"));
    makeSheet(this, LanguageModule::langEditPrice());
    // At its own size first: the anchors keep the distances they find.
    resize(458, 137);
    auto *anchors = new AnchorLayout(this);

    anchors->add(label(QStringLiteral("Label1"), LanguageModule::langVertrag(), this),
                 QRect(20, 20, 418, 20), A::Left | A::Top | A::Right);
    m_contract = new QLineEdit(this);
    m_contract->setObjectName(QStringLiteral("tfVertrag"));
    m_contract->setReadOnly(true);
    anchors->add(m_contract, QRect(20, 40, 418, 22), A::Left | A::Top | A::Right);
    anchors->add(label(QStringLiteral("Label2"), LanguageModule::langBeitrag(), this),
                 QRect(20, 75, 158, 20), A::Left | A::Top);
    m_fee = new QLineEdit(this);
    m_fee->setObjectName(QStringLiteral("tfBeitrag"));
    m_fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The filter lets this dialog see the field's FocusOut, for which QLineEdit has no signal that
    // also fires on unchanged text.
    m_fee->installEventFilter(this);
    anchors->add(m_fee, QRect(20, 94, 126, 22), A::Left | A::Top | A::Right);
    // The sign only fills the label until Open puts Module1::DefaultCurrency there.
    m_currency = label(QStringLiteral("LabelCurrency"), QStringLiteral("€"), this);
    anchors->add(m_currency, QRect(150, 94, 28, 20), A::Top | A::Right);
    anchors->add(label(QStringLiteral("lbContractStart"), PrintingLanguage::langDate(), this),
                 QRect(190, 75, 115, 20), A::Top | A::Right);
    m_date = new DateControl(this);
    m_date->setObjectName(QStringLiteral("DateControl1"));
    m_date->setEmptyDates(false);
    anchors->add(m_date, QRect(190, 94, 115, 23), A::Left | A::Top);
    connect(m_date, &DateControl::valueChanged, this, &wEditVertrag::DateControl1_ValueChanged);
    m_close = new QPushButton(Texts::mnemonicForm(PrintingLanguage::langClose()), this);
    m_close->setObjectName(QStringLiteral("PushButton1"));
    // Return in the fee field reaches this default button and closes the dialog without moving the
    // focus. closeEvent therefore has to store the fee itself.
    m_close->setDefault(true);
    m_close->setAutoDefault(false);
    anchors->add(m_close, QRect(328, 95, 109, 20), A::Top | A::Right);
    connect(m_close, &QPushButton::clicked, this, &wEditVertrag::PushButton1_Action);
}

void wEditVertrag::Open() {
    // Sharing the pointer keeps the entry alive and fixed for this dialog even if CurrentPH
    // changes. It is the same object the history row holds, so a value set here is at once the
    // row's value too.
    m_entry = Module1::CurrentPH;
    if (!m_entry)
        throw PactiloError(QStringLiteral("No price entry is current"));
    // While the flag is down DateControl1_ValueChanged returns early, so filling the dialog does
    // not save the entry.
    Module1::DataLoaded = false;
    m_contract->setText(m_entry->vertrag_name);
    showFee();
    m_currency->setText(Module1::DefaultCurrency);
    showDate();
    Module1::DataLoaded = true;
}

void wEditVertrag::showFee() {
    m_fee->setText(Module1::FormatMask(m_entry->preis));
}

// Runs both from Open, with DataLoaded false, and after a failed save, with DataLoaded true. It
// therefore restores the flag it found instead of raising it, or Open would lose its protection
// halfway through.
void wEditVertrag::showDate() {
    // No date stays none: the picker's shown day enters the entry only when the user changes it.
    const bool loaded = Module1::DataLoaded;
    Module1::DataLoaded = false;
    {
        const QSignalBlocker blocker(m_date);
        if (m_entry->datum.isValid())
            m_date->setDateValue(m_entry->datum);
    }
    Module1::DataLoaded = loaded;
}

// The event is passed on after the fee is handled, so the line edit still does its own focus work.
bool wEditVertrag::eventFilter(QObject *watched, QEvent *event) {
    // FocusOut, not editingFinished: leaving the field unchanged stores it too.
    if (watched == m_fee && event->type() == QEvent::FocusOut && !m_closing)
        tfBeitrag_LostFocus();
    return QDialog::eventFilter(watched, event);
}

// Stores the fee field. Text that is no number brings a message and the entry's fee back into the
// field; nothing is saved then.
void wEditVertrag::tfBeitrag_LostFocus() {
    if (!m_entry)
        return;
    double fee = 0;
    if (!readFee(m_fee->text(), fee)) {
        Dialogs::showMessage(notANumber(m_fee->text()));
        showFee();
        return;
    }
    // Save takes no arguments, so the entry must carry the new fee before the call. If Save fails,
    // the old fee goes back, or the entry shared with the list would hold a price that was never
    // stored.
    const double before = m_entry->preis;
    m_entry->preis = fee;
    if (!m_entry->Save()) {
        m_entry->preis = before;
        showFee();
        return;
    }
    if (wPreisHistory *history = wPreisHistory::existing())
        history->UpdateEntry();
}

// Stores a date picked by the user, with the same set, save and roll back steps as the fee. An
// invalid date leaves the entry as it is.
void wEditVertrag::DateControl1_ValueChanged() {
    if (!Module1::DataLoaded || !m_entry)
        return;
    const QDateTime chosen = m_date->dateValue();
    if (!chosen.isValid())
        return;
    const QDateTime before = m_entry->datum;
    m_entry->datum = chosen;
    if (!m_entry->Save()) {
        m_entry->datum = before;
        // The entry already has its old date again here, so the picker is filled from the restored
        // value.
        showDate();
        return;
    }
    if (wPreisHistory *history = wPreisHistory::existing())
        history->UpdateEntry();
}

void wEditVertrag::PushButton1_Action() {
    close();
}

void wEditVertrag::keyPressEvent(QKeyEvent *event) {
    // QDialog's own handling of Escape would reject the dialog, so the key is consumed before it
    // gets there.
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // no button is the cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

// A fee that is no number does not stop the close: the message appears, the entry keeps its fee
// and the dialog goes.
void wEditVertrag::closeEvent(QCloseEvent *event) {
    // A close from the fee field leaves the field first.
    if (!m_closing && m_fee->hasFocus())
        tfBeitrag_LostFocus();
    // Set before the dialog hides, because hiding takes the focus from the fee field and the event
    // filter would otherwise store the fee a second time.
    m_closing = true;
    QDialog::closeEvent(event);
    SingleWindow<wEditVertrag>::release(this);
}

// Add dialog

wAddVertrag::wAddVertrag() : QDialog(wPreisHistory::existing()) {
    setObjectName(QStringLiteral("wAddVertrag"));
    makeSheet(this, LanguageModule::langAddPrice());
    resize(458, 178);
    auto *anchors = new AnchorLayout(this);

    anchors->add(label(QStringLiteral("Label1"), LanguageModule::langSelectVertrag(), this),
                 QRect(20, 20, 418, 20), A::Left | A::Top | A::Right);
    m_contracts = new QComboBox(this);
    m_contracts->setObjectName(QStringLiteral("pmContracts"));
    m_names = new ContractNamesModel(m_contracts);
    m_contracts->setModel(m_names);
    anchors->add(m_contracts, QRect(20, 42, 418, 20), A::Left | A::Top);
    connect(m_contracts, &QComboBox::currentIndexChanged, this, &wAddVertrag::pmContracts_Change);
    anchors->add(label(QStringLiteral("Label2"), LanguageModule::langBeitrag(), this),
                 QRect(20, 74, 158, 20), A::Left | A::Top);
    m_fee = new QLineEdit(this);
    m_fee->setObjectName(QStringLiteral("tfBeitrag"));
    m_fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fee, the date and the add button start disabled. Choosing a contract opens the first
    // two, so NewPH has its vertrag_id before a fee can be typed.
    m_fee->setEnabled(false);
    anchors->add(m_fee, QRect(20, 94, 126, 22), A::Left | A::Top | A::Right);
    connect(m_fee, &QLineEdit::textChanged, this, &wAddVertrag::tfBeitrag_TextChange);
    m_currency = label(QStringLiteral("LabelCurrency"), QStringLiteral("€"), this);
    anchors->add(m_currency, QRect(150, 94, 28, 20), A::Top | A::Right);
    anchors->add(label(QStringLiteral("lbContractStart"), PrintingLanguage::langDate(), this),
                 QRect(190, 75, 101, 20), A::Top | A::Right);
    m_date = new DateControl(this);
    m_date->setObjectName(QStringLiteral("DateControl1"));
    m_date->setEmptyDates(false);
    m_date->setEnabled(false);
    anchors->add(m_date, QRect(190, 94, 125, 23), A::Left | A::Top);
    m_cancel = new QPushButton(Texts::mnemonicForm(LanguageModule::langCancel()), this);
    m_cancel->setObjectName(QStringLiteral("pbCancel"));
    m_cancel->setAutoDefault(false);
    anchors->add(m_cancel, QRect(20, 138, 160, 20), A::Top | A::Right);
    connect(m_cancel, &QPushButton::clicked, this, &wAddVertrag::pbCancel_Action);
    m_add = new QPushButton(Texts::mnemonicForm(LanguageModule::langAddVertrag()), this);
    m_add->setObjectName(QStringLiteral("pbAdd"));
    m_add->setDefault(true);
    m_add->setAutoDefault(false);
    m_add->setEnabled(false);
    anchors->add(m_add, QRect(278, 138, 160, 20), A::Top | A::Right);
    connect(m_add, &QPushButton::clicked, this, &wAddVertrag::pbAdd_Action);
}

void wAddVertrag::Open() {
    Module1::DataLoaded = false;
    m_fee->clear();
    m_currency->setText(Module1::DefaultCurrency);
    const QDateTime now = QDateTime::currentDateTime();
    // A fresh object drops whatever an earlier fill left in NewPH. Its contract stays unset until
    // pmContracts_Change.
    NewPH = PreisHistorie();
    NewPH.datum = now;
    {
        const QSignalBlocker blocker(m_date);
        m_date->setDateValue(now);
    }
    GetAllContracts();
    Module1::DataLoaded = true;
}

void wAddVertrag::GetAllContracts() {
    Module1::DataLoaded = false;
    platform::Database &db = Module1::db();
    // Passes no label where the history window passes its "All" text, as a new price has to belong
    // to one contract.
    QList<ContractNamesModel::Row> rows = ContractNamesModel::read(db, std::nullopt);
    {
        const QSignalBlocker blocker(m_contracts);
        m_names->setRows(std::move(rows));
        // With no row chosen, the user's first pick counts as a change even when it is row 0, and
        // pmContracts_Change runs.
        m_contracts->setCurrentIndex(-1);
    }
    if (db.errorCode() > 0)
        Dialogs::showMessage(QStringLiteral("Error on database get contracts names: ") +
                             db.errorMessage());
    Module1::DataLoaded = true;
}

void wAddVertrag::pmContracts_Change() {
    if (!Module1::DataLoaded || m_contracts->currentIndex() < 0)
        return;
    // Needed when the fee was typed before the contract is changed again; later typing is covered
    // by tfBeitrag_TextChange.
    if (!m_fee->text().trimmed().isEmpty())
        m_add->setEnabled(true);
    NewPH.vertrag_id = m_contracts->currentData().toLongLong();
    m_fee->setEnabled(true);
    m_date->setEnabled(true);
}

void wAddVertrag::tfBeitrag_TextChange() {
    // Blanks alone keep the button off: "  " is trimmed to nothing, while "0" enables it.
    m_add->setEnabled(!m_fee->text().trimmed().isEmpty());
}

void wAddVertrag::pbAdd_Action() {
    const QString text = m_fee->text();
    // readFee accepts empty text as 0, so without this check an empty field would record a price
    // of 0.
    if (text.isEmpty()) {
        Dialogs::showMessage(QStringLiteral("Kein Preis angegeben!"));
        return;
    }
    double fee = 0;
    if (!readFee(text, fee)) {
        Dialogs::showMessage(notANumber(text));
        return;
    }
    NewPH.preis = fee;
    // Replaces the opening time that Open stored with what the picker holds now.
    NewPH.datum = m_date->dateValue();
    // A failed insert showed its box; the dialog keeps the input for another try.
    if (!NewPH.Add())
        return;
    if (wPreisHistory *history = wPreisHistory::existing())
        history->ShowContractsHistory(QStringLiteral("cnone"), 0);
    close();
}

void wAddVertrag::pbCancel_Action() {
    close();
}

void wAddVertrag::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wAddVertrag::closeEvent(QCloseEvent *event) {
    // The base class handles the event first; the slot is given up last, as the dialog is about to
    // be destroyed.
    QDialog::closeEvent(event);
    SingleWindow<wAddVertrag>::release(this);
}
