#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QPropertyAnimation;

// The bubble that points at a control of a window and says a short text: a frameless tool-tip
// window above the parent, dark grey with a white border and an arrow, slightly transparent.
// It follows the parent's moves.
class CalloutBubble : public QWidget {
    Q_OBJECT
public:
    CalloutBubble(QWidget *parentWindow, const QPoint &anchorGlobal, const QString &text);
    QString text() const { return m_text; }
    bool arrowAtTop() const { return m_arrowAtTop; }
    // The anchor in global coordinates: the middle of the control's bottom edge.
    void placeAt(const QPoint &anchorGlobal);
    static constexpr int TextWidth = 200;
    static constexpr int Margin = 10;       // around the text
    static constexpr int Distance = 10;     // anchor to arrow tip
    static constexpr int ArrowHeight = 15;
    static constexpr int ArrowBase = 20;
    static constexpr int Border = 3;
    static constexpr int Radius = 8;
    static constexpr double Opacity = 0.9;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_textHeight = 0;
    bool m_arrowAtTop = true;
    int m_arrowX = 0;
};

// One callout of a window, pointing at one of its controls.
class AttachedWindow : public QObject {
    Q_OBJECT
public:
    AttachedWindow(QWidget *parentWindow, QWidget *control, const QString &text);
    ~AttachedWindow() override;
    // Takes the bubble off the screen (fading where a compositor draws it); a second call does
    // nothing.
    void Hide();
    CalloutBubble *bubble() const { return InternalAttachedWindow; }
    // Anchor of the control: the middle of its bottom edge, in the parent window's coordinates.
    static QPointF anchorPoint(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    QPointer<CalloutBubble> InternalAttachedWindow;
    QPointer<QWidget> theParentWindow;
    QPointer<QWidget> m_control;
};
