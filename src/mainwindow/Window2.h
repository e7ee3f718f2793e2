#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/MainWindowHost.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/StandInWindows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// The main window. Until its own pane classes exist it hosts small stand-ins for the
// contract list (ContMenu1) and the details pane (ContDetails1).
class Window2 : public QMainWindow, public MainWindowHost, public MenuCommandHandler {
    Q_OBJECT
public:
    // The one main window, made and opened when none exists.
    static Window2 *instance() { return SingleWindow<Window2>::instance(); }
    // The main window when it exists, else nullptr.
    static Window2 *existing() { return SingleWindow<Window2>::existing(); }
    // Lets the core reach the main window (Module1::mainWindow()), making it when needed.
    static void registerAsMainWindow();

    void Show() override;
    void ShowInfoLine(const QString &text) override;
    bool ContentsChanged() const override { return m_contentsChanged; }
    void setContentsChanged(bool changed) override { m_contentsChanged = changed; }
    void InitAll() override {}
    void setWaitCursor(bool waiting) override;

    int selectedRow() const override;
    int selectedRowCount() const override;
    void setRowText(int row, const QString &text) override;
    void UpdatePerson() override {}
    void GetAllContracts() override;
    void SelectVertrag(qint64 id) override;
    void ClearAllFields() override;
    void CopyVertrag() override;
    void ShowContract(qint64 id) override;

    void setRemoveContactVisible(bool visible) override;
    QString contractorText() const override;
    QString currentPartnerText() const override;
    void setIdLabel(const QString &text) override;
    void GetVPerson() override {}
    void AddVertrag() override;
    void DeleteVertrag() override {}
    bool CheckTerminExistsOnDate(const QDateTime &) override { return false; }
    void DeleteTerminOnDate(const QDateTime &) override {}
    void UpdateTerminOnDate(const QDateTime &) override {}
    void AddTermin() override {}

    bool handleMenuCommand(const QString &itemName) override;

    // Status line
    QLabel *InfoLine = nullptr;
    QTimer *TimerInfoLine = nullptr;
    // Contract list stand-in: rows carry the row text and the contract id (Qt::UserRole).
    QWidget *ContMenu1 = nullptr;
    QListWidget *LBVertrag = nullptr;
    // Details pane stand-in
    QWidget *ContDetails1 = nullptr;
    QLabel *lbID = nullptr;
    QPushButton *cvRemoveContact = nullptr;
    QLineEdit *tfContractor = nullptr;
    QComboBox *cbVPartner = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<Window2>;
    Window2();
    void Open();

    bool _MnuSettings_Action();
    bool _MnuKategrorien_Action();
    bool _MnuNewInThisRelease_Action();
    bool _MnuShareTwitter_Action();
    bool _MnuShareFacebook_Action();
    bool _MnuFollowOnTwitter_Action();
    bool _MnuLikeOnFacebook_Action();
    bool _MnuBackup_Action();
    bool _MnuRestore_Action();

    bool m_contentsChanged = false;
};
