#pragma once

#include <QDialog>
#include <QString>

#include "mainwindow/SingleWindow.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;
class QWidget;

// Why Pactilo reads the desktop's contacts and calendar folders: the help page on access in a
// text browser over a dark bar with "Don't show this on startup" and "I understand". Shown at
// start-up (modal, while access is on and not dismissed) and from the Help menu.
class wAccessInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int FixedWidth = 620;

    static wAccessInfo *instance() { return SingleWindow<wAccessInfo>::instance(); }
    static wAccessInfo *existing() { return SingleWindow<wAccessInfo>::existing(); }
    void Show() { showInFront(this); }

    // The language folder for a language code: German for "de", "de-DE", "de-AT", "de-CH".
    static QString languageFolder(const QString &country);
    // The page for a language code below the help folder; the English page when the German one
    // is missing.
    static QString pagePath(const QString &country);

    int PageToDisplay = 1;
    QWidget *Rectangle1() const { return m_bar; }
    QPushButton *PushButton1() const { return m_button; }
    QCheckBox *CheckBox1() const { return m_check; }
    QTextBrowser *HTMLViewer1() const { return m_viewer; }

    void PushButton1_Action();
    void CheckBox1_Action();
    void CheckBox1_Open();
    void HTMLViewer1_Open();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SingleWindow<wAccessInfo>;
    wAccessInfo();
    void Open();
    QWidget *m_bar = nullptr;
    QPushButton *m_button = nullptr;
    QCheckBox *m_check = nullptr;
    QTextBrowser *m_viewer = nullptr;
};
