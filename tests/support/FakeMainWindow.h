/*
 * Lets a test run core code that talks to the main window without having one. While the object
 * lives, Module1's provider returns it, so calls from the core land here. Commands are noted in
 * lists or fields for the test to read afterwards, and questions are answered from public fields
 * that the test sets beforehand. No override does any real work.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include "core/MainWindowHost.h"

namespace testsupport {

// Stands in for the main window: records what the core asks of it.
class FakeMainWindow : public MainWindowHost {
public:
    // The provider keeps this pointer, so the object must stay where it was built.
    FakeMainWindow() {
        Module1::setMainWindowProvider([this] { return this; });
    }
    // Clears the provider whoever set it last, so two of these must not overlap: the end of one
    // would leave the other unreachable.
    ~FakeMainWindow() override { Module1::setMainWindowProvider({}); }

    // Kept apart from calls, so the order between an info line and an operation is not recorded.
    QStringList infoLines;
    QStringList calls;  // names of the list and pane operations in call order
    // Both the answer of ContentsChanged() and what setContentsChanged() last stored.
    bool changed = false;
    // No row is selected by default. selectedCount is independent of this, so a test that selects
    // a row sets both.
    int selected = -1;
    int selectedCount = 0;
    QStringList rows;
    bool removeContactVisible = false;
    QString contractor;
    QString partner;
    QString idLabel;
    bool terminExists = false;
    bool insertSucceeds = true;  // what AddVertrag and CopyVertrag answer
    QList<QDateTime> terminChecks;
    std::function<void()> onGetVPerson;  // e.g. to leave an error on the connection

    QString lastInfoLine() const { return infoLines.isEmpty() ? QString() : infoLines.last(); }

    void Show() override { calls << QStringLiteral("Show"); }
    void ShowInfoLine(const QString &text) override { infoLines << text; }
    bool ContentsChanged() const override { return changed; }
    void setContentsChanged(bool c) override { changed = c; }
    void InitAll() override { calls << QStringLiteral("InitAll"); }
    void setWaitCursor(bool waiting) override {
        calls << (waiting ? QStringLiteral("WaitCursor") : QStringLiteral("ArrowCursor"));
    }
    int selectedRow() const override { return selected; }
    int selectedRowCount() const override { return selectedCount; }
    // Rows missing before the given one are filled with empty strings: row 2 on an empty list
    // gives three entries, the first two empty. The row must not be negative.
    void setRowText(int row, const QString &text) override {
        while (rows.size() <= row)
            rows << QString();
        rows[row] = text;
    }
    void UpdatePerson() override { calls << QStringLiteral("UpdatePerson"); }
    void GetAllContracts() override { calls << QStringLiteral("GetAllContracts"); }
    // The id becomes part of the entry, so id 7 is noted as "SelectVertrag:7".
    void SelectVertrag(qint64 id) override { calls << QStringLiteral("SelectVertrag:%1").arg(id); }
    void reloadAndSelect(qint64 id) override {
        calls << QStringLiteral("reloadAndSelect:%1").arg(id);
    }
    void ClearAllFields() override { calls << QStringLiteral("ClearAllFields"); }
    // The call is noted even when the answer is false, as in AddVertrag().
    bool CopyVertrag() override {
        calls << QStringLiteral("CopyVertrag");
        return insertSucceeds;
    }
    void ShowContract(qint64 id) override { calls << QStringLiteral("ShowContract:%1").arg(id); }
    void setRemoveContactVisible(bool v) override { removeContactVisible = v; }
    QString contractorText() const override { return contractor; }
    QString currentPartnerText() const override { return partner; }
    void setIdLabel(const QString &text) override { idLabel = text; }
    // Noted before the callback runs, so anything the callback causes comes later in calls.
    void GetVPerson() override {
        calls << QStringLiteral("GetVPerson");
        if (onGetVPerson)
            onGetVPerson();
    }
    bool AddVertrag() override {
        calls << QStringLiteral("AddVertrag");
        return insertSucceeds;
    }
    void DeleteVertrag() override { calls << QStringLiteral("DeleteVertrag"); }
    // Every date gets the same answer; the dates asked for are kept in terminChecks.
    bool CheckTerminExistsOnDate(const QDateTime &date) override {
        terminChecks << date;
        calls << QStringLiteral("CheckTerminExistsOnDate");
        return terminExists;
    }
    void DeleteTerminOnDate(const QDateTime &) override {
        calls << QStringLiteral("DeleteTerminOnDate");
    }
    void UpdateTerminOnDate(const QDateTime &) override {
        calls << QStringLiteral("UpdateTerminOnDate");
    }
    void AddTermin() override { calls << QStringLiteral("AddTermin"); }
};

}  // namespace testsupport
