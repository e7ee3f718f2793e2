/*
 * Builds a fixed 600 x 300 tool window of hand-placed labels for the program's name, version,
 * platform, links and a QR code. The constructor lays the labels out, Open fills in the texts that
 * depend on the running program and makes the first QR picture, and Show brings the window
 * forward. The interactive labels are plain QLabels: an event filter on the window turns their
 * mouse events into link colours, actions and a resized code. Version and platform texts pass
 * through strings held in Module1. The backdrop and bottom band are painted, not widgets, so the
 * label positions must agree with paintEvent.
 */
#include "about/wAbout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include "controls/Appearance.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Failure.h"
#include "core/Module1.h"
#include "core/SupportMail.h"
#include "core/SystemLog.h"
#include "core/VersionText.h"
#include "core/WebLinks.h"
#include "core/media/DrawnPictures.h"
#include "core/media/ProjectPictures.h"
#include "core/media/QRCodeBitmap.h"
#include "mainwindow/Window2.h"
#include "mainwindow/WindowFrame.h"
#include "platform/OnUseLibrary.h"
#include "texts/Texts.h"

namespace {

// zint is opened by the first QR code, the About window's.
// clang-format off
#define PACTILO_ZINT_FUNCTIONS(X) \
    X(ZBarcode_Create) \
    X(ZBarcode_Encode_and_Buffer) \
    X(ZBarcode_Delete)
// clang-format on

PACTILO_ON_USE_LIBRARY(Zint, PACTILO_ZINT_FUNCTIONS, PACTILO_ZINT_SONAME);

// The function table is built on the first call and kept until the process ends; zintQRCode checks
// its error text before using it.
const Zint &zint() {
    static const Zint functions;
    return functions;
}

const QColor LinkColor(0x2C, 0xAA, 0xE7);
const QColor White(0xFF, 0xFF, 0xFF);

// QLabel draws its text in the WindowText role. A colour set here stays with the label, so a later
// change of the window's palette no longer reaches it by inheritance.
void setTextColor(QLabel *label, const QColor &color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    label->setPalette(p);
}

QLabel *makeLabel(QWidget *parent, const char *name, QRect geometry, int points, bool bold,
                  const QColor &color, Qt::Alignment align) {
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    // Under the default AutoText a string that looks like markup would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // The sizes are the design's points at 100 %, which are pixels here.
    QFont f = l->font();
    f.setPixelSize(points);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    setTextColor(l, color);
    return l;
}

// Widens the label to its text, keeping the edge on the side it is aligned to.
void growToText(QLabel *label, Qt::Alignment keep) {
    // Measures with the label's current font and text, so both must be set before the call. Two
    // pixels are spare, and a text that already fits leaves the geometry alone.
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    if (need <= label->width())
        return;
    // QRect::right() is x + width - 1, hence the + 1. A label at x 467 and 120 wide has right 586;
    // if 150 pixels are needed, left becomes 437 and the right edge stays at 586.
    QRect r = label->geometry();
    if (keep & Qt::AlignRight)
        r.setLeft(r.right() + 1 - need);
    else
        r.setWidth(need);
    label->setGeometry(r);
}

}  // namespace

wAbout::wAbout() : QWidget(Window2::existing()) {
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(LanguageModule::langAbout());
    // The Tool flag makes this a window of its own although it has a parent. CustomizeWindowHint
    // drops the default decorations, leaving the title and the close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(600, 300);

    const Qt::Alignment left = Qt::AlignLeft;
    VersionsText = makeLabel(this, "VersionsText", {260, 38, 328, 20}, 12, false, Qt::black, left);
    ProgTitel = makeLabel(this, "ProgTitel", {260, 0, 328, 47}, 20, true, Qt::black, left);
    PlatformLabel =
        makeLabel(this, "PlatformLabel", {260, 59, 328, 20}, 12, false, Qt::black, left);

    cvApp = new QLabel(this);
    cvApp->setObjectName(QStringLiteral("cvApp"));
    cvApp->setGeometry(260, 180, 64, 64);
    cvApp->setAttribute(Qt::WA_TranslucentBackground);
    cvApp->setPixmap(Velmorix_white64());

    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setGeometry(0, 250, 600, 50);
    Rectangle1->setStyleSheet(QStringLiteral("background: #3E3E3E;"));
    Rectangle1->hide();

    QuorvikHomepage =
        makeLabel(this, "QuorvikHomepage", {12, 265, 130, 20}, 12, false, White, left);
    QuorvikHomepage->setText(LanguageModule::langVelmorixURL());
    QuorvikHomepage->setToolTip(LanguageModule::langOpenQuorvikHomepage());
    CopyrightText =
        makeLabel(this, "CopyrightText", {163, 265, 244, 20}, 12, false, White, Qt::AlignHCenter);
    QuorvikMail =
        makeLabel(this, "QuorvikMail", {467, 265, 120, 20}, 12, false, White, Qt::AlignRight);
    QuorvikMail->setText(LanguageModule::langVelmorixEmail());
    QuorvikMail->setToolTip(LanguageModule::langMailTo());
    // The addresses are the build's own: each link grows away from its window edge to show its
    // text whole.
    growToText(QuorvikHomepage, Qt::AlignLeft);
    growToText(QuorvikMail, Qt::AlignRight);

    cvQR1 = new QLabel(this);
    cvQR1->setObjectName(QStringLiteral("cvQR1"));
    cvQR1->setGeometry(524, 180, 64, 64);
    cvQR1->setScaledContents(true);

    for (QWidget *w :
         {static_cast<QWidget *>(VersionsText), static_cast<QWidget *>(QuorvikHomepage),
          static_cast<QWidget *>(QuorvikMail), static_cast<QWidget *>(cvQR1)})
        w->installEventFilter(this);

    // There may be no main window yet; then no position is set here.
    if (QWidget *over = parentWidget())
        placeCentred(this, over->geometry());
}

void wAbout::Open() {
    ProgTitel->setText(QCoreApplication::applicationName());
    CopyrightText->setText(CopyrightLine(Clock::now().date().year()));
    makeQR(64, 64);
    // Both Make calls leave their result in Module1's static strings, so they must run before the
    // strings are read below.
    Module1::MakePlatformString();
    Module1::MakeBuildString(0);
    VersionsText->setText(Module1::BuildString);
    PlatformLabel->setText(Module1::PlatformString);
    colourNames();
}

// Black as designed reads on a light window only; on a dark one they take its text colour.
void wAbout::colourNames() {
    const QColor text =
        isDarkMode(this) ? palette().color(QPalette::WindowText) : QColor(Qt::black);
    for (QLabel *label : {ProgTitel, VersionsText, PlatformLabel})
        setTextColor(label, text);
}

// colourNames sets palettes on the child labels only, so it does not send this window another
// PaletteChange and cannot loop.
void wAbout::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange)
        colourNames();
    QWidget::changeEvent(event);
}

// show() does nothing for a window that is already visible, so raising and activating are what
// bring an open one back to the front.
void wAbout::Show() {
    show();
    raise();
    activateWindow();
}

QString wAbout::CopyrightLine(int year) {
    return QStringLiteral("© ") + QString::number(Config::CopyrightFirstYear) +
           QStringLiteral("–") + QString::number(year) + QLatin1Char(' ') +
           QString::fromUtf8(Config::RightsHolder);
}

float wAbout::ScalingFactor() const {
    return float(devicePixelRatioF());
}

void wAbout::ToggleBuildString() {
    if (ShowBuildInfo) {
        Module1::MakeBuildString(1);
        VersionsText->setText(Module1::BuildString);
        ShowBuildInfo = false;
        SystemLog::write(SystemLog::Info, QStringLiteral("show build = false"));
    } else {
        Module1::MakeBuildString(0);
        VersionsText->setText(Module1::BuildString);
        ShowBuildInfo = true;
        SystemLog::write(SystemLog::Info, QStringLiteral("show build = true"));
    }
}

QImage wAbout::MakeQRCode(const QString &text, int width, int height) {
    // The product page's code is the build's (DrawnPictures.h): no start opens zint for it.
    QImage code;
    // A stored picture that is not found stays a null image through the conversion, and the code
    // falls through to zint.
    if (text == QLatin1String(Config::ProductInfoURL))
        code = DrawnPictures::find(DrawnPictures::ProductInfoCodeName, 1)
                   .convertToFormat(QImage::Format_RGB888);
    if (code.isNull())
        code = zintQRCode(text);
    // Fast transformation picks the nearest pixel and blends no greys into the module edges. The
    // size is met exactly, so modules may differ by a pixel: 29 modules over 64 pixels come out 2
    // or 3 wide.
    return code.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage wAbout::zintQRCode(const QString &text) {
    const Zint &lib = zint();
    const std::optional<QImage> code =
        lib.error.isEmpty() ? QRCodeBitmap::make(lib, text.toUtf8()) : std::nullopt;
    // No value means that the library did not load or that make returned nothing; a null image is
    // reported separately below.
    if (!code)
        throw PactiloError(QStringLiteral("No barcode generator"));
    if (code->isNull())
        throw PactiloError(QStringLiteral("The QR code could not be made"));
    return *code;
}

void wAbout::makeQR(int width, int height) {
    // The size is given in logical pixels and the picture is made in device pixels: 64 at a ratio
    // of 1.5 gives 96. Marking the image with the ratio makes it count as 64 again when shown.
    const qreal ratio = devicePixelRatioF();
    QImage code =
        MakeQRCode(LanguageModule::langAppInfoURL(), qRound(width * ratio), qRound(height * ratio));
    code.setDevicePixelRatio(ratio);
    m_qr = code;
    cvQR1->setPixmap(QPixmap::fromImage(code));
}

void wAbout::cvQR1_MouseEnter() {
    // 172 is 236 - 64, so the bottom right corner stays put: from 524, 180 the label moves to 352,
    // 8 and still ends at 588, 244. The pointer therefore remains inside the grown label and no
    // Leave follows at once.
    cvQR1->setGeometry(cvQR1->x() - 172, cvQR1->y() - 172, 236, 236);
    cvQR1->raise();
    makeQR(cvQR1->width(), cvQR1->height());
}

void wAbout::cvQR1_MouseExit() {
    // Undoes the shift of cvQR1_MouseEnter exactly. Both moves are relative to the current
    // position, so they must alternate, and the two offsets must be changed together.
    cvQR1->setGeometry(cvQR1->x() + 172, cvQR1->y() + 172, 64, 64);
    makeQR(64, 64);
}

bool wAbout::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Only used when link is true, where the watched object is known to be a QLabel.
    auto *label = qobject_cast<QLabel *>(watched);
    const bool link = watched == QuorvikHomepage || watched == QuorvikMail;
    if (link && type == QEvent::Enter) {
        setTextColor(label, LinkColor);
        label->setCursor(Qt::PointingHandCursor);
    } else if (link && type == QEvent::Leave) {
        setTextColor(label, White);
        label->setCursor(Qt::ArrowCursor);
    } else if (type == QEvent::MouseButtonPress) {
        if (watched == VersionsText)
            ToggleBuildString();
        else if (watched == QuorvikHomepage)
            Module1::OpenWebAddress(QUrl(QString::fromLatin1(Config::HomePageURL)));
        else if (watched == QuorvikMail)
            Module1::SendSupportRequest();
    } else if (watched == cvQR1 && type == QEvent::Enter) {
        cvQR1_MouseEnter();
    } else if (watched == cvQR1 && type == QEvent::Leave) {
        cvQR1_MouseExit();
    }
    // The base filter returns false, so the label still receives the event after it was acted on
    // here.
    return QWidget::eventFilter(watched, event);
}

void wAbout::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPixmap backdrop = AboutPactilo256();
    // The order matters: the band covers the lower part of the backdrop, and the line covers the
    // band's top row. The child labels are drawn after this, on top of it all.
    if (!backdrop.isNull())
        painter.drawPixmap(0, 0, backdrop);
    const bool dark = Window2::isDarkAppearance();
    const QColor band = dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0x3E, 0x3E, 0x3E);
    const QColor line = dark ? QColor(0x4C, 0x4C, 0x4C) : QColor(0x66, 0x66, 0x66);
    const int w = width();
    const int h = height();
    // With the fixed height of 300 the band starts at y 250; the labels at y 265, 20 high, sit in
    // its middle.
    painter.fillRect(QRect(0, h - 50, w, 50), band);
    painter.setPen(QPen(line, 1));
    painter.drawLine(0, h - 50, w, h - 50);
}

void wAbout::keyPressEvent(QKeyEvent *event) {
    // A plain QWidget does not close on Escape as a QDialog does. Other keys go to the base class,
    // which ignores them so that they can travel on to the parent.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void wAbout::closeEvent(QCloseEvent *event) {
    // WA_DeleteOnClose destroys this object once the close is accepted, so SingleWindow is told of
    // it here, while the pointer is still valid.
    SingleWindow<wAbout>::release(this);
    QWidget::closeEvent(event);
}
