#pragma once

#include <QImage>
#include <QWidget>

#include "mainwindow/SingleWindow.h"

class QLabel;

// The About window: name, version (a press switches the short and the long form), platform,
// the maker's logo, homepage and support-mail links and a QR code of the product page that
// grows while pointed at. One instance, over the main window.
class wAbout : public QWidget {
    Q_OBJECT
public:
    static wAbout *instance() { return SingleWindow<wAbout>::instance(); }
    static wAbout *existing() { return SingleWindow<wAbout>::existing(); }
    void Show();

    bool ShowBuildInfo = false;

    QLabel *VersionsText = nullptr;
    QLabel *ProgTitel = nullptr;
    QLabel *PlatformLabel = nullptr;
    QLabel *cvApp = nullptr;
    QWidget *Rectangle1 = nullptr;
    QLabel *QuorvikHomepage = nullptr;
    QLabel *CopyrightText = nullptr;
    QLabel *QuorvikMail = nullptr;
    QLabel *cvQR1 = nullptr;

    void ToggleBuildString();
    float ScalingFactor() const;
    // The QR code of the text at w x h pixels, hard module edges; a failure when the code
    // cannot be made.
    static QImage MakeQRCode(const QString &text, int width, int height);
    // The code as zint makes it now, one pixel a module; a failure when it cannot be made.
    static QImage zintQRCode(const QString &text);
    // The picture on the QR canvas, as made last.
    QImage qrPicture() const { return m_qr; }
    // "© first–year holder".
    static QString CopyrightLine(int year);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<wAbout>;
    wAbout();
    void Open();
    void makeQR(int width, int height);
    void colourNames();
    void cvQR1_MouseEnter();
    void cvQR1_MouseExit();

    QImage m_qr;
};
