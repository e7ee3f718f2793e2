#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The question before a dropped logo replaces the custom logo on disk, with that logo beside
// it. Made anew for each question.
class wLogoExists : public QDialog {
    Q_OBJECT
public:
    wLogoExists();

    // The last answer: true keeps the existing logo, false overwrites it.
    static bool OverwriteAnswer;

    QWidget *cvLogo() const { return m_cvLogo; }
    QLabel *Label1() const { return m_label; }
    QPushButton *PushButton1() const { return m_yes; }
    QPushButton *PushButton2() const { return m_no; }

private:
    void PushButton1_Action();
    void PushButton2_Action();

    QWidget *m_cvLogo = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
