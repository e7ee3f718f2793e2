#pragma once

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTableView>

#include "core/Module1.h"

class QCloseEvent;
class QLabel;
class QListWidget;
class QTimer;
class QTreeWidget;

// Every window of this kind exists once: made and opened on its first request, made anew after
// it was closed.
template <class W>
class SingleWindow {
public:
    static W *instance() {
        if (!slot()) {
            W *w = new W;
            slot() = w;
            w->Open();
            w->show();
        }
        return slot();
    }
    static W *existing() { return slot(); }
    // From the window's close handling: the next request makes a new window.
    static void release(W *w) {
        if (slot() == w)
            slot() = nullptr;
    }

private:
    static QPointer<W> &slot() {
        static QPointer<W> window;
        return window;
    }
};

// Makes a window visible and brings it to the front.
void showInFront(QWidget *window);

// A small window that holds the place of one whose own build has not landed: its name, title
// and size, the shared menu bar and, for a document window, its Window-menu entry. It writes no
// data.
class StandInWindow : public QMainWindow {
    Q_OBJECT
public:
    void Show() { showInFront(this); }
    // Runs once, when the single instance is made.
    void Open();

protected:
    enum class Listed { No, InWindowMenu };
    StandInWindow(const QString &name, const QString &title, QSize size, Listed listed);
    void closeEvent(QCloseEvent *event) override;
    virtual void opening() {}
    virtual void closing() {}
    virtual void releaseInstance() = 0;

private:
    Listed m_listed;
};

template <class W>
class StandIn : public StandInWindow {
public:
    static W *instance() { return SingleWindow<W>::instance(); }
    static W *existing() { return SingleWindow<W>::existing(); }

protected:
    using StandInWindow::StandInWindow;
    void releaseInstance() override { SingleWindow<W>::release(static_cast<W *>(this)); }
};

// The attachments window of the selected contract.
class WindowAttachments : public StandIn<WindowAttachments> {
    Q_OBJECT
public:
    // One row per file of the contract's folder and its sub-folders, filled when the window
    // opens; column 2 holds the file's full path.
    QTreeWidget *ListboxAnlagen() const { return m_list; }
    // The info line: the number of listed attachments and the folder's total size.
    void CheckListboxAnlagen();
    QLabel *InfoLine() const { return m_info; }

protected:
    void opening() override;
    void closing() override;

private:
    friend class SingleWindow<WindowAttachments>;
    WindowAttachments();
    QTreeWidget *m_list = nullptr;
    QLabel *m_info = nullptr;
};

// The price history of all contracts.
class wPreisHistory : public StandIn<wPreisHistory> {
    Q_OBJECT
    friend class SingleWindow<wPreisHistory>;
    wPreisHistory();
};

// The contracts overview. Its print items and "MnuReportAll" are its own while it is in front.
class WindowOverview : public StandIn<WindowOverview> {
    Q_OBJECT
    friend class SingleWindow<WindowOverview>;
    WindowOverview();
};

// The window that explains contacts and calendar access.
class wAccessInfo : public StandIn<wAccessInfo> {
    Q_OBJECT
    friend class SingleWindow<wAccessInfo>;
    wAccessInfo();
};

// The About window.
class wAbout : public StandIn<wAbout> {
    Q_OBJECT
    friend class SingleWindow<wAbout>;
    wAbout();
};

// The CSV import window.
class wCSVImporter : public StandIn<wCSVImporter> {
    Q_OBJECT
    friend class SingleWindow<wCSVImporter>;
    wCSVImporter();
};

class ReportJob;
class ReportPreviewPart;

// The print preview of the contract list: builds the table of all contracts 100 ms after it
// opens and whenever its start timer is armed again, and shows it in its viewer.
class winPrintAllContracts : public StandIn<winPrintAllContracts> {
    Q_OBJECT
public:
    ReportPreviewPart *preview = nullptr;
    QTimer *tmrStartReport = nullptr;  // the preview part's
    ReportJob *Thread1 = nullptr;
    int builds() const;

protected:
    void opening() override;
    void closing() override;

private:
    friend class SingleWindow<winPrintAllContracts>;
    winPrintAllContracts();
};

// The print preview of the contract details, one contract per page.
class winPrintVertragDetail : public StandIn<winPrintVertragDetail> {
    Q_OBJECT
public:
    ReportPreviewPart *preview = nullptr;
    QTimer *tmrStartReport = nullptr;
    ReportJob *Thread1 = nullptr;
    int builds() const;

protected:
    void opening() override;

private:
    friend class SingleWindow<winPrintVertragDetail>;
    winPrintVertragDetail();
};

// The print preview of the cost report, opened by the cost overview; its grid box is shown.
class winPrintAllContractsReport : public StandIn<winPrintAllContractsReport> {
    Q_OBJECT
public:
    ReportPreviewPart *preview = nullptr;
    QTimer *tmrStartReport = nullptr;
    ReportJob *Thread1 = nullptr;
    int builds() const;

protected:
    void opening() override;

private:
    friend class SingleWindow<winPrintAllContractsReport>;
    winPrintAllContractsReport();
};

// The preview part of a print item that the overview windows share with the main window: sets
// the visible-only switch (and for "MnuSelectedContract" the one-contract filter) and shows the
// item's preview. False for a name that is not a print item.
bool ShowPrintPreview(const QString &itemName);
