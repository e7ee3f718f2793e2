#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;

// The page options of the report previews: title, subtitle, logo and footer switches and a
// dropped logo. Every change is made at once in PrintingModule; the dialog saves no
// preferences. One instance at a time, shown window-modal over the preview with exec(), gone
// when closed.
class WOptions : public QDialog {
    Q_OBJECT
public:
    // The open dialog, or a new one over the parent that has read the globals.
    static WOptions *instance(QWidget *parent = nullptr);
    static WOptions *existing();

    QPushButton *pbClose() const { return m_pbClose; }
    QLineEdit *TextFieldPageTitel() const { return m_title; }
    QLabel *lbTitle() const { return m_lbTitle; }
    QLabel *lbSubtitle() const { return m_lbSubtitle; }
    QLineEdit *TextFieldPageSubTitel() const { return m_subtitle; }
    QLabel *lbDrop() const { return m_lbDrop; }
    QFrame *Rectangle1() const { return m_frame; }
    QWidget *cvLogo() const { return m_cvLogo; }
    QCheckBox *cbPrintLogo() const { return m_cbPrintLogo; }
    QCheckBox *cbPrintFooter() const { return m_cbPrintFooter; }
    QCheckBox *cbPrintDefaultLogo() const { return m_cbPrintDefaultLogo; }

    // The drop on the logo area: the first item, a picture and/or a file.
    void cvLogo_DropObject(const QMimeData *data);

    // True when a custom logo exists and the user keeps it.
    bool CheckCustomLogoExists();
    // Writes the custom logo file; on failure says so in a message box and returns false.
    bool SaveCustomLogo(const QImage &picture);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit WOptions(QWidget *parent);
    void Open();
    void pbClose_Action();
    void cbPrintLogo_Action(bool value);
    void cbPrintDefaultLogo_Action(bool value);
    // Shows or hides the logo area and the default-logo box.
    void showLogoArea(bool visible);
    // Adopts a picture, scaled down to a logo's largest size, as the logo and writes it; false
    // when the write failed and all is back.
    bool takeLogo(const QImage &dropped);

    QPushButton *m_pbClose = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_lbTitle = nullptr;
    QLabel *m_lbSubtitle = nullptr;
    QLineEdit *m_subtitle = nullptr;
    QLabel *m_lbDrop = nullptr;
    QFrame *m_frame = nullptr;
    QWidget *m_cvLogo = nullptr;
    QCheckBox *m_cbPrintLogo = nullptr;
    QCheckBox *m_cbPrintFooter = nullptr;
    QCheckBox *m_cbPrintDefaultLogo = nullptr;
};
