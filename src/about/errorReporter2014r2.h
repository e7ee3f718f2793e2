#pragma once

#include <QDialog>
#include <QIcon>
#include <QUrl>
#include <functional>

#include "core/Failure.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The dialog that describes one failure no handler took: application, system, hardware and
// database facts, the user's description, and buttons to mail the report, quit or cancel. Made
// hidden for each failure; reportError fills it, appends it to the log file and shows it.
class errorReporter2014r2 : public QDialog {
    Q_OBJECT
public:
    errorReporter2014r2();

    // Texts, looked up anew each time; "" is the user's language.
    static QString langSendReport(const QString &language = {});
    static QString langCancel(const QString &language = {});
    static QString langQuit(const QString &language = {});
    static QString langShowExtInformation(const QString &language = {});
    static QString langlbCustomerInformation(const QString &language = {});
    static QString kNotCodeSigned(const QString &language = {});
    static QString defaultErrorMessage(const QString &language = {});
    static QString defaultErrorExplaination(const QString &language = {});

    // Linux signs no programs.
    static QString codeSignature();

    QWidget *CautionIcon() const { return m_icon; }
    QLabel *message() const { return m_message; }
    QLabel *explaination() const { return m_explaination; }
    QPlainTextEdit *information() const { return m_information; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *quitButton() const { return m_quit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QCheckBox *cbSystemInformation() const { return m_cbSystemInformation; }
    QPlainTextEdit *taCustomerInformation() const { return m_customer; }
    QLabel *lbCustomerInformation() const { return m_lbCustomer; }

    // Fills, logs and shows the dialog for the failure, then beeps.
    virtual void reportError(const RuntimeFailure &failure);
    // Screens and the allowed hardware facts, framed as the report wants them.
    virtual QString GetHWDetails();
    void setTitle(const QString &title);
    // The log file's path; its folder is made when missing. "" when no folder can be had, with
    // the reason in *error.
    QString reportFile(QString *error = nullptr);
    // Hands the report mail to the desktop; false when the link is refused at once, else the
    // outcome tells whether a mail program took it.
    bool sendViaMail(const std::function<void(bool taken)> &outcome);

    // The report text as composed, with the extended part while it is on.
    QString informationText() const { return m_text; }

    bool ShowExtendetInformation = true;
    QString OldInformation;

    // Facts gathered at opening, readable for tests.
    QString applicationInformationText() const { return applicationInformation; }
    QString systemInformationText() const { return systemInformation; }
    QString applicationNameText() const { return applicationName; }
    QString bundleIdentifierText() const { return bundleIdentifier; }

    // The pieces of the facts, for tests with fixed values.
    static QString memoryText(qint64 bytes);
    static QString memoryInUseText(qint64 bytes, qint64 objects);
    static QString versionText(const QString &shortVersion, const QList<int> &numbers);
    static QString locationText(const QString &zone, const QLocale &locale);
    static QString errorText(const RuntimeFailure &failure);

    // Ends the process at once; tests replace it. An empty function restores _Exit.
    using QuitFunction = std::function<void(int status)>;
    static void setQuitFunction(QuitFunction quit);

protected:
    // Text of the program's own for the report; "" adds nothing.
    virtual QString Event_gatherOtherInformation() { return {}; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Event_Open();
    void sendButton_Action();
    void quitButton_Action();
    void cancelButton_Action();
    void cbSystemInformation_Action(bool checked);
    void writeLog();
    QString extendedPart();

    QString applicationInformation;
    QString systemInformation;
    QString bundleIdentifier;
    QString applicationName;
    QIcon appIconRef;
    QString m_text;

    QWidget *m_icon = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_explaination = nullptr;
    QPlainTextEdit *m_information = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_quit = nullptr;
    QPushButton *m_cancel = nullptr;
    QCheckBox *m_cbSystemInformation = nullptr;
    QPlainTextEdit *m_customer = nullptr;
    QLabel *m_lbCustomer = nullptr;
};

// The program's error report: adds a fixed sentence as its own information.
class myErrorReported : public errorReporter2014r2 {
    Q_OBJECT
public:
    using errorReporter2014r2::errorReporter2014r2;

protected:
    QString Event_gatherOtherInformation() override;
};
