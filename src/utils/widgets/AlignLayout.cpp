/*
 * Docks child widgets by shrinking a free rectangle: top children cut from it first, then bottom,
 * left and right ones, and client children get the remainder. The layout holds only the items;
 * alignment and margins are read from TControlHelper on each pass, and the widgets' present
 * positions decide their order within an edge. AddAligned and RemoveAligned merely mark the layout
 * as outdated, so the children move on the next pass or at once through AlignNow.
 */
#include "utils/widgets/AlignLayout.h"

#include "utils/widgets/ControlHelper.h"

#include <QWidget>

#include <algorithm>

namespace alignlayout_detail {

// Snapshot of one child taking part in a pass, gathered before anything is moved.
struct Docked {
    QWidget* Widget = nullptr;
    int Index = 0; // order of docking, breaks ties
    TAlign Align = alNone;
    QMargins Margins;
};

// Margins count only while the widget's AlignWithMargins is on; otherwise they are zero.
QMargins MarginsOf(const QWidget* w)
{
    return TControlHelper::GetAlignWithMargins(w) ? TControlHelper::GetMargins(w) : QMargins();
}

void Place(QWidget* w, int x, int y, int width, int height)
{
    // The free area can be smaller than the margins or the children already docked, which would
    // make a size negative; it becomes 0 instead.
    w->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

} // namespace alignlayout_detail

TAlignLayout::TAlignLayout(QWidget* AParent)
    : QLayout(AParent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // Docking never dictates the parent's size.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TAlignLayout::~TAlignLayout()
{
    // Frees the layout items only; the widgets belong to their parent.
    qDeleteAll(m_items);
}

TAlignLayout* TAlignLayout::Of(const QWidget* AParentWidget)
{
    return AParentWidget ? qobject_cast<TAlignLayout*>(AParentWidget->layout()) : nullptr;
}

TAlignLayout* TAlignLayout::Ensure(QWidget* AParentWidget)
{
    if (!AParentWidget)
        return nullptr;
    if (!AParentWidget->layout())
        return new TAlignLayout(AParentWidget);
    return Of(AParentWidget);
}

void TAlignLayout::AddAligned(QWidget* AWidget)
{
    if (AWidget && !Contains(AWidget))
        addWidget(AWidget);
    // Also done when the widget was in already, so that a changed alignment takes effect on the
    // next pass.
    invalidate();
}

void TAlignLayout::RemoveAligned(QWidget* AWidget)
{
    // QLayout finds the item through itemAt and takeAt and deletes it; the widget itself lives on.
    if (AWidget && Contains(AWidget))
        removeWidget(AWidget);
    invalidate();
}

bool TAlignLayout::Contains(const QWidget* AWidget) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
        [AWidget](const QLayoutItem* item) { return item->widget() == AWidget; });
}

void TAlignLayout::AlignNow()
{
    // Activated again at once, so the next resize of the parent re-docks too.
    invalidate();
    activate();
}

void TAlignLayout::addItem(QLayoutItem* AItem)
{
    m_items.append(AItem);
}

int TAlignLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* TAlignLayout::itemAt(int AIndex) const
{
    return AIndex >= 0 && AIndex < m_items.size() ? m_items.at(AIndex) : nullptr;
}

QLayoutItem* TAlignLayout::takeAt(int AIndex)
{
    // The caller owns the item taken out. Null for an index out of range is what ends QLayout's
    // own loops over the items.
    return AIndex >= 0 && AIndex < m_items.size() ? m_items.takeAt(AIndex) : nullptr;
}

QSize TAlignLayout::sizeHint() const
{
    // What the docked children need at their present sizes.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        const QWidget* w = item->widget();
        if (!w || w->isHidden())
            continue;
        const QMargins m = alignlayout_detail::MarginsOf(w);
        // Top and bottom children add only to the height, left and right ones only to the width;
        // client children ask for nothing.
        switch (TControlHelper::GetAlign(w)) {
        case alTop:
        case alBottom:
            height += w->height() + m.top() + m.bottom();
            break;
        case alLeft:
        case alRight:
            width += w->width() + m.left() + m.right();
            break;
        default:
            break;
        }
    }
    return QSize(width, height);
}

QSize TAlignLayout::minimumSize() const
{
    return QSize(0, 0);
}

Qt::Orientations TAlignLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

void TAlignLayout::setGeometry(const QRect& ARect)
{
    using alignlayout_detail::Docked;
    using alignlayout_detail::Place;
    QLayout::setGeometry(ARect);

    QList<Docked> docked;
    for (int i = 0; i < m_items.size(); ++i) {
        QWidget* w = m_items.at(i)->widget();
        // A child that is a window of its own is positioned on the screen, not inside the parent,
        // so it is left out.
        if (!w || w->isHidden() || w->isWindow())
            continue;
        const TAlign align = TControlHelper::GetAlign(w);
        if (align == alNone || align == alCustom)
            continue;
        docked.append({w, i, align, alignlayout_detail::MarginsOf(w)});
    }
    // Builds a comparison by ascending key; equal keys fall back to the order of docking.
    const auto byKey = [](auto key) {
        return [key](const Docked& a, const Docked& b) {
            const int ka = key(a);
            const int kb = key(b);
            return ka != kb ? ka < kb : a.Index < b.Index;
        };
    };
    // Returns a sorted copy, complete before the first child of that edge is placed, so moving
    // children in the loop can't disturb their order.
    const auto sortedOf = [&](TAlign align, auto key) {
        QList<Docked> part;
        for (const Docked& d : docked) {
            if (d.Align == align)
                part.append(d);
        }
        std::stable_sort(part.begin(), part.end(), byKey(key));
        return part;
    };

    // Free area as left, top, right and bottom edges (right and bottom just outside).
    int left = ARect.left();
    int top = ARect.top();
    // QRect::right() would be one less: left 0 and width 100 give 100 here, not 99.
    int right = ARect.left() + ARect.width();
    int bottom = ARect.top() + ARect.height();

    // Two children of heights 20 and 30 without margins, in an area starting at 0, land at 0 and
    // 20 and leave top at 50.
    for (const Docked& d : sortedOf(alTop, [](const Docked& x) { return x.Widget->y(); })) {
        const QMargins& m = d.Margins;
        const int h = d.Widget->height();
        Place(d.Widget, left + m.left(), top + m.top(), right - left - m.left() - m.right(), h);
        top += m.top() + h + m.bottom();
    }
    // The key is negated to put the lowest child first: bottom edges 100 and 80 give -100 and -80.
    for (const Docked& d :
        sortedOf(alBottom, [](const Docked& x) { return -(x.Widget->y() + x.Widget->height()); })) {
        const QMargins& m = d.Margins;
        const int h = d.Widget->height();
        // With bottom 100, height 20 and margins of 5, the child starts at 75 and bottom moves up
        // to 70.
        Place(d.Widget, left + m.left(), bottom - m.bottom() - h, right - left - m.left() - m.right(), h);
        bottom -= m.top() + h + m.bottom();
    }
    // Top and bottom are final by now, so side children span only the height between them.
    for (const Docked& d : sortedOf(alLeft, [](const Docked& x) { return x.Widget->x(); })) {
        const QMargins& m = d.Margins;
        const int w = d.Widget->width();
        Place(d.Widget, left + m.left(), top + m.top(), w, bottom - top - m.top() - m.bottom());
        left += m.left() + w + m.right();
    }
    for (const Docked& d :
        sortedOf(alRight, [](const Docked& x) { return -(x.Widget->x() + x.Widget->width()); })) {
        const QMargins& m = d.Margins;
        const int w = d.Widget->width();
        Place(d.Widget, right - m.right() - w, top + m.top(), w, bottom - top - m.top() - m.bottom());
        right -= m.left() + w + m.right();
    }
    // Must come last, when all four edges are settled. Client children don't shrink the area, so
    // several of them lie over one another.
    for (const Docked& d : docked) {
        if (d.Align != alClient)
            continue;
        const QMargins& m = d.Margins;
        Place(d.Widget, left + m.left(), top + m.top(), right - left - m.left() - m.right(),
            bottom - top - m.top() - m.bottom());
    }
}
