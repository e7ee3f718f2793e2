#include "core/media/ProjectPictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "core/media/DrawnPictures.h"
#include "platform/SvgModule.h"

namespace {

struct Picture {
    const char *name;
    int points;
    const char *themeIcon;
    bool hover;
};

#define PACTILO_PICTURE_ENTRY(name, points, themeIcon, hover) {#name, points, themeIcon, hover},
constexpr Picture kPictures[] = {
    PACTILO_PROJECT_PICTURES(PACTILO_PICTURE_ENTRY){"Pactilo1024", 1024, "", false}};
#undef PACTILO_PICTURE_ENTRY

enum Index : std::size_t {
#define PACTILO_PICTURE_INDEX(name, points, themeIcon, hover) k_##name,
    PACTILO_PROJECT_PICTURES(PACTILO_PICTURE_INDEX)
#undef PACTILO_PICTURE_INDEX
        k_Pactilo1024,
    kPictureCount
};
static_assert(std::size(kPictures) == kPictureCount);

QStringList &folders() {
    static QStringList list{QStringLiteral(":/pictures"), QStringLiteral(":/icons")};
    return list;
}

// The kept pictures; released with the application object so no pixmap outlives it.
std::array<QPixmap, kPictureCount> &kept() {
    static std::array<QPixmap, kPictureCount> pictures;
    static const bool releaseAtExit = [] {
        qAddPostRoutine([] {
            for (QPixmap &picture : kept())
                picture = QPixmap();
        });
        return true;
    }();
    Q_UNUSED(releaseAtExit);
    return pictures;
}

qreal screenRatio() {
    return qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

// The same translucent plate our own mouse-over pictures draw behind their glyph.
void paintHoverPlate(QPainter &painter, int pixels) {
    const qreal inset = pixels / 54.0;
    const QRectF plate(inset, inset, pixels - 2 * inset, pixels - 2 * inset);
    QPainterPath path;
    path.addRoundedRect(plate, pixels * 0.22, pixels * 0.22);
    painter.fillPath(path, QColor(0x1F, 0x5F, 0xBF, 0x2E));
}

// A theme icon at exactly the picture's size: themes without that size answer smaller.
QPixmap themePicture(const Picture &picture, int pixels, qreal ratio) {
    const QString iconName = QString::fromLatin1(picture.themeIcon);
    if (iconName.isEmpty() || !QIcon::hasThemeIcon(iconName))
        return {};
    const QIcon icon = QIcon::fromTheme(iconName);
    const QPixmap found = icon.pixmap(QSize(picture.points, picture.points), ratio);
    if (found.isNull())
        return {};
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (picture.hover)
        paintHoverPlate(painter, pixels);
    const QSizeF foundPixels = found.size();
    const qreal scale = qMin(pixels / foundPixels.width(), pixels / foundPixels.height());
    const QSizeF drawn = foundPixels * scale;
    painter.drawPixmap(
        QRectF(QPointF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2), drawn), found,
        QRectF(QPointF(), foundPixels));
    painter.end();
    return QPixmap::fromImage(canvas);
}

int &svgDrawCount() {
    static int count = 0;
    return count;
}

QPixmap svgPicture(const QString &path, int pixels) {
    ++svgDrawCount();
    const SvgFunctions *svg = SvgModule::functions();
    return svg ? QPixmap::fromImage(svg->drawPicture(path, pixels)) : QPixmap();
}

// A raster file is never blown up beyond its own pixels, only down to the size needed.
QPixmap rasterPicture(const QString &path, int points, int pixels, qreal &ratio) {
    const QImage image(path);
    if (image.isNull())
        return {};
    const int side = qBound(points, qMin(image.width(), image.height()), pixels);
    ratio = qreal(side) / points;
    if (image.size() == QSize(side, side))
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(
        image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPixmap ownPicture(const Picture &picture, int pixels, qreal &ratio) {
    const QString name = QString::fromLatin1(picture.name);
    for (const QString &folder : folders()) {
        const QString base = folder + QLatin1Char('/') + name;
        if (QFileInfo(base + QStringLiteral(".svg")).isFile()) {
            // Our own files the build drew ahead at the common screen ratios.
            if (folder == QLatin1String(":/pictures") &&
                (pixels == picture.points || pixels == 2 * picture.points)) {
                QImage drawn = DrawnPictures::find(picture.name, pixels / picture.points);
                if (!drawn.isNull()) {
                    // Given its ratio here, the pixmap goes on reading the program's memory.
                    drawn.setDevicePixelRatio(ratio);
                    return QPixmap::fromImage(drawn);
                }
            }
            return svgPicture(base + QStringLiteral(".svg"), pixels);
        }
        if (QFileInfo(base + QStringLiteral(".png")).isFile())
            return rasterPicture(base + QStringLiteral(".png"), picture.points, pixels, ratio);
    }
    return {};
}

QPixmap load(const Picture &picture) {
    const qreal screen = screenRatio();
    const int pixels = qRound(picture.points * screen);
    qreal ratio = qreal(pixels) / picture.points;
    QPixmap result = themePicture(picture, pixels, ratio);
    if (result.isNull())
        result = ownPicture(picture, pixels, ratio);
    if (!result.isNull())
        result.setDevicePixelRatio(ratio);
    return result;
}

QPixmap picture(Index index) {
    QPixmap &pic = kept()[index];
    if (pic.isNull())
        pic = load(kPictures[index]);
    return pic;
}

// An icon made when it is first drawn or measured. Asked whether it is null, it says no
// without making itself: its pictures ship with the program (or with Qt). Every question is
// passed on to the icon made, as QIcon would ask that icon's own engine.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    // QIcon::paint has fitted the rect to the icon's actual size. The icon made fits it again,
    // which keeps the rect where the rect fits itself; otherwise it is drawn as Qt's engines draw
    // themselves: their pixmap for the device's pixels of the rect, stretched into the rect.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QIcon &made = icon();
        if (made.actualSize(rect.size(), mode, state) == rect.size()) {
            made.paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, made.pixmap(rect.size() * ratio, 1.0, mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // QIcon asks for `size` in device pixels; QIcon::pixmap takes it in points.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("PactiloDeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon() {
        if (m_make)
            m_icon = std::exchange(m_make, {})();
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

}  // namespace

namespace ProjectPictures {

QIcon deferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}

QIcon lazyIcon(QPixmap (*picture)()) {
    return deferredIcon([picture] { return QIcon(picture()); });
}

#define PACTILO_DEFINE_PICTURE(name, points, themeIcon, hover) \
    QPixmap name() {                                           \
        return picture(k_##name);                              \
    }
PACTILO_PROJECT_PICTURES(PACTILO_DEFINE_PICTURE)
#undef PACTILO_DEFINE_PICTURE

QPixmap Pactilo1024() {
    return picture(k_Pactilo1024);
}

void setPictureFolders(const QStringList &list) {
    folders() = list;
}

int svgPicturesDrawn() {
    return svgDrawCount();
}

}  // namespace ProjectPictures
