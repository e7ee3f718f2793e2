#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/MainWindowHost.h"

// The main window. Until its own pane classes exist it hosts small stand-ins for the
// contract list and the details pane.
class Window2 : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // The one main window, created (and opened) when none exists.
    static Window2 *instance();
    // The main window when it exists, else nullptr.
    static Window2 *existing();

    void Show() override;
    void ShowInfoLine(const QString &text) override;
    bool ContentsChanged() const override { return m_contentsChanged; }
    void setContentsChanged(bool changed) override { m_contentsChanged = changed; }
    void InitAll() override {}
    void setWaitCursor(bool) override {}

    int selectedRow() const override { return -1; }
    int selectedRowCount() const override { return 0; }
    void setRowText(int, const QString &) override {}
    void UpdatePerson() override {}
    void GetAllContracts() override {}
    void SelectVertrag(qint64) override {}
    void ClearAllFields() override {}
    void CopyVertrag() override {}

    void setRemoveContactVisible(bool) override {}
    QString contractorText() const override { return {}; }
    QString currentPartnerText() const override { return {}; }
    void setIdLabel(const QString &) override {}
    void GetVPerson() override {}
    void AddVertrag() override {}
    void DeleteVertrag() override {}
    bool CheckTerminExistsOnDate(const QDateTime &) override { return false; }
    void DeleteTerminOnDate(const QDateTime &) override {}
    void UpdateTerminOnDate(const QDateTime &) override {}
    void AddTermin() override {}

private:
    Window2();
    bool m_contentsChanged = false;
};
