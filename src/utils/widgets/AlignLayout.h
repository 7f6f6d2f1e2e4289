#pragma once
// Docking of child widgets to the edges of their parent, as forms are laid
// out throughout the system: top-aligned children stack downwards, bottom-
// aligned ones upwards, then left, right, and the client ones fill what is
// left. A parent gets this layout when one of its children is first given
// an alignment (TControlHelper::SetAlign); children without alignment keep
// their own geometry.
//
// Order within one edge: top-aligned children by their Top (y), bottom ones
// by their bottom edge, bottom-most first; left ones by Left, right ones by
// right edge, right-most first; equal values keep the order the children
// were aligned in. So a child moved to a large Top before the next layout
// pass goes below all others of its edge. Docked children keep their height
// (top, bottom) or width (left, right); hidden children take no space. A
// child with AlignWithMargins keeps its margins free around it.

#include <QLayout>
#include <QList>

// Stored by ordinal; the order is fixed.
enum TAlign : int {
    alNone = 0,
    alTop = 1,
    alBottom = 2,
    alLeft = 3,
    alRight = 4,
    alClient = 5,
    alCustom = 6,
};

class TAlignLayout : public QLayout {
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget* AParent);
    ~TAlignLayout() override;

    // The layout of the widget when it is a TAlignLayout; null otherwise.
    static TAlignLayout* Of(const QWidget* AParentWidget);
    // The widget's align layout, installed when the widget has no layout
    // yet; null when it already has a layout of another kind.
    static TAlignLayout* Ensure(QWidget* AParentWidget);

    // Adds the widget (a child of the layout's widget) at the end, or keeps
    // its place when it is in already.
    void AddAligned(QWidget* AWidget);
    void RemoveAligned(QWidget* AWidget);
    bool Contains(const QWidget* AWidget) const;
    // Lays the children out at once instead of on the next event pass.
    void AlignNow();

    void addItem(QLayoutItem* AItem) override;
    int count() const override;
    QLayoutItem* itemAt(int AIndex) const override;
    QLayoutItem* takeAt(int AIndex) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& ARect) override;
    Qt::Orientations expandingDirections() const override;

private:
    QList<QLayoutItem*> m_items;
};
