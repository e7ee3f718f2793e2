#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the records and helpers of the core need of the main window, its contract list and its
// details pane. The main window registers itself; tests register a fake.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Window2
    virtual void Show() = 0;
    virtual void ShowInfoLine(const QString &text) = 0;  // InfoLine + repeating TimerInfoLine
    virtual bool ContentsChanged() const = 0;
    virtual void setContentsChanged(bool changed) = 0;
    virtual void InitAll() = 0;
    virtual void setWaitCursor(bool waiting) = 0;
    // Stores the field being edited into the contract it was typed into, before a command or a
    // move acts; false when the user chose to stay with an edit the database refused.
    virtual bool commitEdit() { return true; }

    // ContMenu (the contract list pane)
    virtual int selectedRow() const = 0;  // -1 when none
    virtual int selectedRowCount() const = 0;
    virtual void setRowText(int row, const QString &text) = 0;
    virtual void UpdatePerson() = 0;
    virtual void GetAllContracts() = 0;
    virtual void SelectVertrag(qint64 id) = 0;
    // Reloads the list as its filter stands and selects the contract; one that the list does
    // not show goes to the details pane all the same.
    virtual void reloadAndSelect(qint64 id) = 0;
    virtual void ClearAllFields() = 0;
    // Both answer true when the new contract row was inserted.
    virtual bool CopyVertrag() = 0;
    // Loads the contract into the details pane also when the list does not show it (inactive).
    virtual void ShowContract(qint64 id) = 0;

    // ContDetails (the details pane)
    virtual void setRemoveContactVisible(bool visible) = 0;
    virtual QString contractorText() const = 0;        // tfContractor
    virtual QString currentPartnerText() const = 0;    // current entry of cbVPartner
    virtual void setIdLabel(const QString &text) = 0;  // lbID
    virtual void GetVPerson() = 0;
    virtual bool AddVertrag() = 0;
    virtual void DeleteVertrag() = 0;
    virtual bool CheckTerminExistsOnDate(const QDateTime &date) = 0;
    virtual void DeleteTerminOnDate(const QDateTime &date) = 0;
    virtual void UpdateTerminOnDate(const QDateTime &date) = 0;
    virtual void AddTermin() = 0;
};

namespace Module1 {

// The provider returns the main window while it exists (or closes), else nullptr; it never makes
// one: only the commands that exist to show the main window do.
using MainWindowProvider = std::function<MainWindowHost *()>;
void setMainWindowProvider(MainWindowProvider provider);
// The main window while it exists, else nullptr.
MainWindowHost *existingMainWindow();
// The main window, for work that runs only inside it; a failure when there is none.
MainWindowHost &mainWindow();
// True while a main window exists.
bool hasMainWindow();

}  // namespace Module1
