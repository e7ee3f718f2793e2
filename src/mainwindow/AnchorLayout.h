#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Edge anchors for children placed by geometry. Each child keeps the distances of its anchored
// edges to the same edges of its parent: anchored left and right it stretches with the parent's
// width, anchored only right it moves with the right edge, and likewise for top and bottom.
// A child that other code moves or resizes (a divider, a scroll bar) keeps its new place: its
// distances are taken again from where it stands at the next resize of the parent.
class AnchorLayout : public QObject {
    Q_OBJECT
public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, All = Left | Top | Right | Bottom };
    Q_DECLARE_FLAGS(Anchors, Anchor)

    // The anchors of the parent's children; owned by the parent.
    explicit AnchorLayout(QWidget *parent);

    // Places the child at the rectangle (in the parent's coordinates) and keeps the distances
    // it then has to the parent's current size.
    void add(QWidget *child, const QRect &geometry, Anchors anchors);
    // Applies the anchors to the parent's current size.
    void apply();
    // Applies every anchor layout in the widget and below it, outer ones first.
    static void applyTree(QWidget *root);

    // The anchor layout of a parent, or nullptr.
    static AnchorLayout *of(const QWidget *parent);

    // The smallest size the parent may take before a child would be cut off at an edge, pushed
    // into a child that keeps its place, or squeezed below its own least size; the children as
    // they stand now. Hidden children take no room.
    QSize minimumSize() const;
    // The children, moved to another parent of the parent's size, keep their anchors there.
    void moveTo(QWidget *parent);
    // The child keeps its place from now on, whatever the parent's size.
    void remove(QWidget *child);
    // The children keep the places they have now once the parent takes this size.
    void keepPlacesAt(QSize parentSize);

    // Gives every control of the window that is placed by geometry (anchored here or placed by
    // hand) at least the width its text or value needs in its font: a label's, button's, check
    // box's or group box's text with the style's margins, a popup's longest row, a date field's
    // widest date. The given widths are least widths. The controls beside a widened one move
    // along, keeping their gaps, and controls that stood in one column stay in it; a parent
    // grows to hold what grew inside it, and the window grows with them, its least width too.
    // Returns how much wider the window became.
    static int makeRoomForTexts(QWidget *window);
    // The pane's width is given by other code (a divider beside it): what its controls need
    // does not widen it.
    static void setWidthGivenElsewhere(QWidget *pane);
    // The width the control's text or value needs in its font with the style's margins, as the
    // above gives it; 0 for one that takes the width it is given (a text field, a label that
    // wraps, a status line).
    static int textWidth(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QPointer<QWidget> child;
        Anchors anchors;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        QRect placed;    // where this layout put the child last
        QSize recorded;  // the parent's size the distances were taken at
    };
    void record(Item &item, const QRect &geometry, const QSize &parentSize) const;
    const Item *itemOf(const QWidget *child) const;
    // Places the child at these distances to the parent's edges (those it is anchored to) and
    // this width, from the next apply() on.
    void setPlace(QWidget *child, int left, int width, int right);
    // Fits the children of the parent placed by geometry, given what the inner parents among
    // them need; the width the parent needs. Sets `changed` when a child moved or widened.
    static int fitChildren(QWidget *parent, const QHash<const QWidget *, int> &needs,
                           bool &changed);

    QWidget *m_parent;
    QSize m_size;  // the parent's size the distances belong to
    QList<Item> m_items;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorLayout::Anchors)
