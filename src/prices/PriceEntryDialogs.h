#pragma once

#include <QDialog>
#include <memory>

#include "core/PreisHistorie.h"
#include "mainwindow/SingleWindow.h"

class ContractNamesModel;
class DateControl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A fee as typed: the locale's number format, empty = 0. False when the text is no number.
bool readFee(const QString &text, double &fee);

// Changes the fee and the date of Module1::CurrentPH, each change stored at once; modal over the
// price history. One instance, gone when closed.
class wEditVertrag : public QDialog {
    Q_OBJECT
public:
    static wEditVertrag *instance() { return SingleWindow<wEditVertrag>::instance(); }
    static wEditVertrag *existing() { return SingleWindow<wEditVertrag>::existing(); }
    void Show() { showInFront(this); }

    QLineEdit *tfVertrag() const { return m_contract; }
    QLineEdit *tfBeitrag() const { return m_fee; }
    QLabel *LabelCurrency() const { return m_currency; }
    DateControl *DateControl1() const { return m_date; }
    QPushButton *PushButton1() const { return m_close; }

    void tfBeitrag_LostFocus();
    void DateControl1_ValueChanged();
    void PushButton1_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wEditVertrag>;
    wEditVertrag();
    void Open();
    void showFee();
    void showDate();

    QLineEdit *m_contract = nullptr;
    QLineEdit *m_fee = nullptr;
    QLabel *m_currency = nullptr;
    DateControl *m_date = nullptr;
    QPushButton *m_close = nullptr;
    std::shared_ptr<PreisHistorie> m_entry;
    bool m_closing = false;
};

// Records a new price entry for a chosen contract; modal over the price history. One instance,
// gone when closed.
class wAddVertrag : public QDialog {
    Q_OBJECT
public:
    static wAddVertrag *instance() { return SingleWindow<wAddVertrag>::instance(); }
    static wAddVertrag *existing() { return SingleWindow<wAddVertrag>::existing(); }
    void Show() { showInFront(this); }

    PreisHistorie NewPH;

    QComboBox *pmContracts() const { return m_contracts; }
    QLineEdit *tfBeitrag() const { return m_fee; }
    QLabel *LabelCurrency() const { return m_currency; }
    DateControl *DateControl1() const { return m_date; }
    QPushButton *pbAdd() const { return m_add; }
    QPushButton *pbCancel() const { return m_cancel; }

    void GetAllContracts();
    void pmContracts_Change();
    void tfBeitrag_TextChange();
    void pbAdd_Action();
    void pbCancel_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<wAddVertrag>;
    wAddVertrag();
    void Open();

    QComboBox *m_contracts = nullptr;
    ContractNamesModel *m_names = nullptr;
    QLineEdit *m_fee = nullptr;
    QLabel *m_currency = nullptr;
    DateControl *m_date = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
};
