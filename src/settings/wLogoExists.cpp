/*
 * Asks whether a custom logo on disk may be replaced, and shows that logo beside the question. The
 * caller presets OverwriteAnswer, runs exec() and reads the static afterwards. Only the two button
 * slots write it, so closing the window any other way leaves the preset value standing.
 */
#include "settings/wLogoExists.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/Logo.h"
#include "core/Module1.h"
#include "mainwindow/WindowFrame.h"
#include "texts/Texts.h"

bool wLogoExists::OverwriteAnswer = false;

namespace {

// The logo on disk when the question opened, read at its first paint: a repaint (a move, the
// focus ring) decodes no file.
class LogoOnDisk : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        if (!m_read) {
            // Set before the read, so a missing or unreadable file is not tried again at each
            // paint; the area then stays empty.
            m_read = true;
            const QString path = Module1::PictureFolder + QStringLiteral("/CustomLogo.png");
            // With no picture folder the path would be "/CustomLogo.png" at the root of the file
            // system, so nothing is read then. A folder of that name is passed over too.
            if (!Module1::PictureFolder.isEmpty() && QFileInfo(path).isFile())
                m_logo = PrintingModule::ReadLogoPicture(path, "PNG");
        }
        if (m_logo.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PrintingModule::LogoFit(QSizeF(size()), QSizeF(m_logo.size())), m_logo,
                          QRectF(m_logo.rect()));
    }

private:
    bool m_read = false;
    QImage m_logo;
};

}  // namespace

wLogoExists::wLogoExists() {
    setObjectName(QStringLiteral("wLogoExists"));
    setWindowTitle(LanguageModule::langCustomLogoExistsTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(442, 162);
    setModal(true);
    // WOptions makes this dialog on the stack, where deleting it at close would be an error.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_cvLogo = new LogoOnDisk(this);
    m_cvLogo->setObjectName(QStringLiteral("cvLogo"));
    m_cvLogo->setGeometry(20, 14, 128, 128);
    m_cvLogo->setFocusPolicy(Qt::StrongFocus);

    m_label = new QLabel(LanguageModule::langCustomLogoExists(), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(178, 14, 244, 68);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_yes = new QPushButton(LanguageModule::langYesDialog(), this);
    m_yes->setObjectName(QStringLiteral("PushButton1"));
    m_yes->setGeometry(178, 122, 100, 20);
    // Enter presses Yes. The No button below gives up auto-default, so receiving the focus does
    // not make it the default instead.
    m_yes->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &wLogoExists::PushButton1_Action);

    // Escape rejects the dialog, which keeps the logo like this button.
    m_no = new QPushButton(LanguageModule::langNoDialog(), this);
    m_no->setObjectName(QStringLiteral("PushButton2"));
    m_no->setGeometry(322, 122, 100, 20);
    m_no->setAutoDefault(false);
    connect(m_no, &QPushButton::clicked, this, &wLogoExists::PushButton2_Action);

    setTabOrder(m_cvLogo, m_yes);
    setTabOrder(m_yes, m_no);

    // There may be no screen at all; the window then stays where the system puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        placeCentred(this, screen->availableGeometry());
}

// Turns the caller's preset true into false, the one way to allow the overwriting.
void wLogoExists::PushButton1_Action() {
    OverwriteAnswer = false;
    accept();
}

void wLogoExists::PushButton2_Action() {
    OverwriteAnswer = true;
    reject();
}
