#pragma once

#include <QMainWindow>

#include "mainwindow/SingleWindow.h"

class QTextBrowser;
class QUrl;

// The help book: the program's own HTML pages, shown in a browser pane. Links to the web go to
// the desktop's browser; only http and https addresses are opened.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    static HelpWindow *instance() { return SingleWindow<HelpWindow>::instance(); }
    static HelpWindow *existing() { return SingleWindow<HelpWindow>::existing(); }

    // Shows the page (a file name in the help folder) and brings the window to the front.
    void ShowPage(const QUrl &page);
    QTextBrowser *HelpBrowser() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<HelpWindow>;
    HelpWindow();
    void Open() {}
    void followLink(const QUrl &link);
};
