#include "support/Desktop.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest/QtTest>
#include <cstdlib>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {

// The numbers of a property as xprop tells it: "NAME(TYPE) = 1, 2, 3"; none when it is not set.
QList<int> property(const QStringList &where, const QString &name) {
    const ProgramRun run = runProgram(QStringLiteral("xprop"), where + QStringList{name});
    const QString text = run.text();
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (!run.ok || !text.startsWith(name + QLatin1Char('(')) || equals < 0)
        return {};
    QList<int> numbers;
    for (const QString &part : text.mid(equals + 1).split(QLatin1Char(','))) {
        bool ok = false;
        numbers << part.trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return numbers;
}

// The native window on the screen as the X server has it, and its frame.
struct Managed {
    QRect client;
    QRect frame;
};

// None before the window manager has framed the window.
std::optional<Managed> managed(const QWidget *window) {
    if (!window->windowHandle())
        return std::nullopt;
    const QString id = QStringLiteral("0x%1").arg(quint64(window->winId()), 0, 16);
    const QList<int> extents =
        property({QStringLiteral("-id"), id}, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
        return std::nullopt;
    const ProgramRun info = runProgram(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto value = [&info](const char *label) {
        const QRegularExpression line(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = line.match(info.text());
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = value("Absolute upper-left X");
    const auto y = value("Absolute upper-left Y");
    const auto width = value("Width");
    const auto height = value("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    const QRect client(*x, *y, *width, *height);
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    return Managed{client,
                   client.marginsAdded(QMargins(extents[0], extents[2], extents[1], extents[3]))};
}

// The window's place and size as Qt has them, in the screen's pixels.
QRect inQt(const QWidget *window) {
    const qreal ratio = window->devicePixelRatioF();
    return {window->geometry().topLeft() * ratio, window->size() * ratio};
}

// Whether Qt has the server's place and size of the window, to a pixel's rounding: it has taken
// every change the window manager made, and the window is laid out at that size.
bool agrees(const QRect &mine, const QRect &client) {
    return std::abs(mine.left() - client.left()) <= 1 && std::abs(mine.top() - client.top()) <= 1 &&
           std::abs(mine.right() - client.right()) <= 1 &&
           std::abs(mine.bottom() - client.bottom()) <= 1;
}

}  // namespace

bool onDesktop() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QRect workArea() {
    const QList<int> area = property({QStringLiteral("-root")}, QStringLiteral("_NET_WORKAREA"));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

std::optional<QRect> managedFrame(const QWidget *window) {
    const std::optional<Managed> m = managed(window);
    return m ? std::optional<QRect>(m->frame) : std::nullopt;
}

QString awaitFrameInsideWorkArea(const QWidget *window) {
    const QRect area = workArea();
    std::optional<Managed> seen;
    const bool inside = QTest::qWaitFor(
        [&] {
            seen = managed(window);
            return seen && area.contains(seen->frame) && agrees(inQt(window), seen->client);
        },
        WorkTimeoutMs);
    if (inside)
        return {};
    if (!seen)
        return QStringLiteral("no frame on ") + rectText(area);
    return rectText(seen->frame) + QStringLiteral(" on ") + rectText(area) +
           QStringLiteral(", the window at ") + rectText(seen->client) +
           QStringLiteral(" on the server and at ") + rectText(inQt(window)) +
           QStringLiteral(" in Qt");
}

QString rectText(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace testsupport
