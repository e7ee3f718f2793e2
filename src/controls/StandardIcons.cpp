#include "controls/StandardIcons.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <memory>

#include "core/media/DrawnPictures.h"
#include "core/media/ProjectPictures.h"

namespace {

// A copy of the option that lives until the icon is made, of the option types whose whole
// content is known: none (nullptr), the plain option, a frame (a line edit's clear button).
// False for another type: that icon is made at once.
bool keepOption(const QStyleOption *option, std::shared_ptr<QStyleOption> &kept) {
    if (!option)
        return true;
    if (option->type == QStyleOption::SO_Default && option->version == QStyleOption::Version)
        kept = std::make_shared<QStyleOption>(*option);
    else if (option->type == QStyleOption::SO_Frame &&
             option->version == QStyleOptionFrame::Version)
        kept = std::make_shared<QStyleOptionFrame>(
            *qstyleoption_cast<const QStyleOptionFrame *>(option));
    else
        return false;
    // It names the widget for a style's animations, of which an icon has none.
    kept->styleObject = nullptr;
    return true;
}

class DeferredIconsStyle final : public QProxyStyle {
public:
    // Its own name() stays empty (only QStyleFactory names a style); nothing of Qt's or ours
    // asks for it, and the desktop's style keeps its name as baseStyle().
    explicit DeferredIconsStyle(QStyle *desktop) : QProxyStyle(desktop) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override {
        std::shared_ptr<QStyleOption> kept;
        if (!deferredStandardIcons().contains(icon) || !keepOption(option, kept))
            return QProxyStyle::standardIcon(icon, option, widget);
        const QPointer<QStyle> desktop = baseStyle();
        const QPointer<const QWidget> owner = widget;
        return ProjectPictures::deferredIcon([desktop, icon, kept, owner] {
            QStyle *style = desktop ? desktop.data() : QApplication::style();
            return style->standardIcon(icon, kept.get(), owner.data());
        });
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        if (element == PE_FrameGroupBox && drawFusionGroupBoxFrame(option, painter, widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Fusion frames a group box with a PNG file of Qt's, read when the first group box is
    // painted, which would open every image plugin in the middle of the first frame. The build
    // keeps the picture as Qt reads it; it is drawn here as Fusion draws it (Qt 6.4).
    bool drawFusionGroupBoxFrame(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        if (!baseStyle() || qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") != 0)
            return false;
        if (!m_groupBoxFrameRead) {
            m_groupBoxFrameRead = true;
            const QImage drawn = DrawnPictures::find(DrawnPictures::FusionGroupBoxName, 1);
            if (!drawn.isNull())
                m_groupBoxFrame = QPixmap::fromImage(drawn);
        }
        if (m_groupBoxFrame.isNull())
            return false;
        // Below the title and check box; a box with neither starts its frame near its top.
        constexpr int TopMargin = 3;
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        const int top = box && !box->isCheckable() && box->title().isEmpty()
                            ? TopMargin
                            : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                   option->fontMetrics.height()) +
                                  TopMargin;
        qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                          m_groupBoxFrame);
        return true;
#else
        Q_UNUSED(option);
        Q_UNUSED(painter);
        Q_UNUSED(widget);
        return false;
#endif
    }

    mutable QPixmap m_groupBoxFrame;
    mutable bool m_groupBoxFrameRead = false;
};

}  // namespace

const QList<QStyle::StandardPixmap> &deferredStandardIcons() {
    static const QList<QStyle::StandardPixmap> icons{
        QStyle::SP_ToolBarHorizontalExtensionButton,
        QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_LineEditClearButton,
        QStyle::SP_ArrowUp,
        QStyle::SP_ArrowDown,
        QStyle::SP_ArrowLeft,
        QStyle::SP_ArrowRight,
        QStyle::SP_ArrowBack,
        QStyle::SP_ArrowForward,
        QStyle::SP_TitleBarMinButton,
        QStyle::SP_TitleBarMaxButton,
        QStyle::SP_TitleBarCloseButton,
        QStyle::SP_TitleBarNormalButton,
        QStyle::SP_TitleBarShadeButton,
        QStyle::SP_TitleBarUnshadeButton,
        QStyle::SP_TitleBarContextHelpButton,
        QStyle::SP_DockWidgetCloseButton,
    };
    return icons;
}

void deferStandardIcons() {
    // Qt makes the desktop's style with the application object; the proxy takes it over as it
    // is. A style sheet's style already stands between the widgets and the desktop's.
    QStyle *desktop = QApplication::style();
    if (!desktop || dynamic_cast<DeferredIconsStyle *>(desktop) ||
        desktop->inherits("QStyleSheetStyle"))
        return;
    QApplication::setStyle(new DeferredIconsStyle(desktop));
}
