#include "bill/screens/DragResizeMan.h"

#include "bill/model/Block.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <climits>
#include <cstdlib>

namespace dragresizeman_detail {

void Paint(QWidget* AWidget, const QColor& AColor)
{
    QPalette pal = AWidget->palette();
    pal.setColor(QPalette::Window, AColor);
    AWidget->setPalette(pal);
    AWidget->setAutoFillBackground(true);
}

bool IsArrow(int AKey)
{
    return AKey == Qt::Key_Left || AKey == Qt::Key_Right || AKey == Qt::Key_Up || AKey == Qt::Key_Down;
}

QPoint ArrowStep(int AKey)
{
    switch (AKey) {
    case Qt::Key_Left:
        return {-1, 0};
    case Qt::Key_Right:
        return {1, 0};
    case Qt::Key_Up:
        return {0, -1};
    case Qt::Key_Down:
        return {0, 1};
    default:
        return {};
    }
}

} // namespace dragresizeman_detail

const QColor TDragResizeMan::LockedColor = QColor(0xC0, 0xC0, 0xC0);

QString TDragResizeMan::HandleHint()
{
    return QStringLiteral("微调方法1：按住CTRL键微调\r\n微调方法2：按键盘上的←↑↓→方向键");
}

// ---------------------------------------------------------------- parts

TDragLine::TDragLine(QWidget* AParent, TLineDirection ADirection)
    : QWidget(AParent)
    , FDirection(ADirection)
{
    dragresizeman_detail::Paint(this, Qt::red);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TDragBlock::TDragBlock(QWidget* AParent, TBlockDirection ADirection, TDragResizeMan* AMan)
    : QWidget(AParent)
    , FDirection(ADirection)
    , FDragMan(AMan)
{
    dragresizeman_detail::Paint(this, Qt::red);
    static const Qt::CursorShape cursors[8]
        = {Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor,
            Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor};
    setCursor(cursors[int(ADirection)]);
    setToolTip(TDragResizeMan::HandleHint());
    setFocusPolicy(Qt::ClickFocus);
}

bool TDragBlock::event(QEvent* e)
{
    // The arrow keys belong to the handle, not to focus travel.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (dragresizeman_detail::IsArrow(k->key()) && e->type() == QEvent::KeyPress) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void TDragBlock::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    FIsDragging = true;
    FPointWhenStartDrag = e->position().toPoint();
    LastCursorPos = e->globalPosition().toPoint();
    FVirtualPos = mapToParent(FPointWhenStartDrag);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

void TDragBlock::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint screen = e->globalPosition().toPoint();
    if (screen == LastCursorPos)
        return;
    LastCursorPos = screen;
    if (!(e->buttons() & Qt::LeftButton) || !FIsDragging)
        return;
    FVirtualPos = mapToParent(e->position().toPoint());
    const bool noSnap = (e->modifiers() & Qt::ControlModifier) || FArrowDown;
    Step(e->position().toPoint(), noSnap);
}

void TDragBlock::mouseReleaseEvent(QMouseEvent*)
{
    FIsDragging = false;
}

void TDragBlock::keyPressEvent(QKeyEvent* e)
{
    if (!dragresizeman_detail::IsArrow(e->key())) {
        QWidget::keyPressEvent(e);
        return;
    }
    FArrowDown = true;
    if (!FIsDragging)
        return;
    QPoint d = dragresizeman_detail::ArrowStep(e->key());
    // Side handles pass on only their own axis.
    if (FDirection == dbLeftCenter || FDirection == dbRightCenter)
        d.setY(0);
    else if (FDirection == dbTopCenter || FDirection == dbBottomCenter)
        d.setX(0);
    if (d.isNull())
        return;
    FVirtualPos += d;
    Step(FVirtualPos - pos(), true);
}

void TDragBlock::keyReleaseEvent(QKeyEvent* e)
{
    if (dragresizeman_detail::IsArrow(e->key()))
        FArrowDown = false;
    QWidget::keyReleaseEvent(e);
}

void TDragBlock::Step(const QPoint& APosInHandle, bool ANoSnap)
{
    const QPoint d = APosInHandle - FPointWhenStartDrag;
    FDragMan->ResizeStep(FDirection, d.x(), d.y(), ANoSnap, this);
}

TDragSesame::TDragSesame(QWidget* AParent, TDragResizeMan* AMan)
    : QWidget(AParent)
    , FDragMan(AMan)
{
    dragresizeman_detail::Paint(this, Qt::white);
    setFocusPolicy(Qt::StrongFocus);
}

bool TDragSesame::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (dragresizeman_detail::IsArrow(k->key()) || k->key() == Qt::Key_Space) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void TDragSesame::keyPressEvent(QKeyEvent* e)
{
    if (!FDragMan->TargetControl())
        return;
    const QPoint d = e->key() == Qt::Key_Space ? QPoint(-1, 0) : dragresizeman_detail::ArrowStep(e->key());
    if (!d.isNull())
        FDragMan->NudgeTarget(d.x(), d.y());
}

// ---------------------------------------------------------------- manager

void TDragResizeMan::BindParentControl(QWidget* AParent)
{
    FParent = AParent;
    for (int i = 0; i < 4; ++i) {
        if (TDragLine*& l = FLines[size_t(i)])
            l->setParent(AParent);
        else {
            l = new TDragLine(AParent, TLineDirection(i));
            l->setGeometry(4, 4, 10, 10);
            l->hide();
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (TDragBlock*& b = FBlocks[size_t(i)])
            b->setParent(AParent);
        else {
            b = new TDragBlock(AParent, TBlockDirection(i), this);
            b->setGeometry(4, 4, 10, 10);
            b->hide();
        }
    }
    if (!FSesame) {
        FSesame = new TDragSesame(AParent, this);
        FSesame->setGeometry(4, 4, 1, 1);
        FSesame->hide();
    }
    ColourHandles();
}

void TDragResizeMan::SetVisible(bool V)
{
    FVisible = V;
    if (V && FTargetControl)
        StickLinesToControlSide();
    for (TDragLine* l : FLines)
        if (l)
            l->setVisible(V && FTargetControl);
    for (TDragBlock* b : FBlocks)
        if (b)
            b->setVisible(V && FTargetControl);
    if (FSesame)
        FSesame->setVisible(V && FTargetControl);
}

void TDragResizeMan::SetTargetControl(TBlock* ATarget)
{
    FTargetControl = ATarget;
    SetVisible(ATarget != nullptr);
}

void TDragResizeMan::SetIsLocked(bool V)
{
    if (V == FIsLocked)
        return;
    FIsLocked = V;
    ColourHandles();
}

void TDragResizeMan::ColourHandles()
{
    for (TDragBlock* b : FBlocks)
        if (b)
            dragresizeman_detail::Paint(b, FIsLocked ? LockedColor : QColor(Qt::red));
}

void TDragResizeMan::StickLinesToControlSide()
{
    if (!FTargetControl || !FParent)
        return;
    const int L = FTargetControl->Left();
    const int T = FTargetControl->Top();
    const int W = FTargetControl->Width();
    const int H = FTargetControl->Height();
    const int R = L + W;
    const int B = T + H;
    constexpr int lt = LineThickness;
    constexpr int hs = HandleSize;
    FLines[ddLeftLine]->setGeometry(L - lt, T, lt, H);
    FLines[ddTopLine]->setGeometry(L, T - lt, W, lt);
    FLines[ddRightLine]->setGeometry(R, T, lt, H);
    FLines[ddBottomLine]->setGeometry(L, B, W, lt);
    const int midTop = T + H / 2 - hs / 2;
    const int midLeft = L + W / 2 - hs / 2;
    FBlocks[dbLeftCenter]->setGeometry(L - hs, midTop, hs, hs);
    FBlocks[dbRightCenter]->setGeometry(R, midTop, hs, hs);
    FBlocks[dbTopCenter]->setGeometry(midLeft, T - hs, hs, hs);
    FBlocks[dbBottomCenter]->setGeometry(midLeft, B, hs, hs);
    FBlocks[dbLeftTop]->setGeometry(L - hs, T - hs, hs, hs);
    FBlocks[dbTopRight]->setGeometry(R, T - hs, hs, hs);
    FBlocks[dbRightBottom]->setGeometry(R, B, hs, hs);
    FBlocks[dbLeftBottom]->setGeometry(L - hs, B, hs, hs);
    FSesame->setGeometry(L - hs, T - hs, 1, 1);
    for (TDragLine* l : FLines)
        l->raise();
    for (TDragBlock* b : FBlocks)
        b->raise();
    FBlocks[dbLeftTop]->raise();
}

void TDragResizeMan::UpdateLinesBorder()
{
    if (!FTargetControl || !FVisible)
        return;
    StickLinesToControlSide();
    if (OnResize)
        OnResize(FTargetControl);
}

QRect TDragResizeMan::BlocksOutRect() const
{
    if (!FBlocks[0])
        return {};
    const int l = FBlocks[dbLeftCenter]->x();
    const int t = FBlocks[dbTopCenter]->y();
    const int r = FBlocks[dbRightCenter]->geometry().right() + 1;
    const int b = FBlocks[dbBottomCenter]->geometry().bottom() + 1;
    return QRect(l, t, r - l, b - t);
}

void TDragResizeMan::ResizeStep(TBlockDirection ADirection, int dx, int dy, bool ANoSnap, QObject* ASender)
{
    if (!FTargetControl)
        return;
    if (FIsLocked) {
        if (std::abs(dx) <= UnlockTravel && std::abs(dy) <= UnlockTravel)
            return;
        bool allow = false;
        if (OnAllowUnlock)
            OnAllowUnlock(ASender, allow);
        if (allow)
            SetIsLocked(false);
        return;
    }
    const QRect r = FTargetControl->Bounds();
    const int oldL = r.x();
    const int oldT = r.y();
    const int oldR = r.x() + r.width();
    const int oldB = r.y() + r.height();
    int L = oldL, T = oldT, R = oldR, B = oldB;
    bool movedL = false, movedT = false, movedR = false, movedB = false;
    switch (ADirection) {
    case dbLeftCenter:
        movedL = true;
        break;
    case dbTopCenter:
        movedT = true;
        break;
    case dbRightCenter:
        movedR = true;
        break;
    case dbBottomCenter:
        movedB = true;
        break;
    case dbLeftTop:
        movedL = movedT = true;
        break;
    case dbTopRight:
        movedR = movedT = true;
        break;
    case dbRightBottom:
        movedR = movedB = true;
        break;
    case dbLeftBottom:
        movedL = movedB = true;
        break;
    }
    auto snap = [ANoSnap](int V) { return ANoSnap ? V : V / SnapGrid * SnapGrid; };
    if (movedL)
        L = snap(L + dx);
    if (movedR)
        R = snap(R + dx);
    if (movedT)
        T = snap(T + dy);
    if (movedB)
        B = snap(B + dy);
    const int parentW = FParent ? FParent->width() : INT_MAX;
    const int parentH = FParent ? FParent->height() : INT_MAX;
    const bool hMoved = movedL || movedR;
    const bool vMoved = movedT || movedB;
    const bool hRefused = hMoved
        && ((movedL && L < oldL && L < 2) || (movedR && R > oldR && R + 2 > parentW) || R - L < MinWidth);
    const bool vRefused = vMoved
        && ((movedT && T < oldT && T < 2) || (movedB && B > oldB && B + 2 > parentH) || B - T < MinHeight);
    QRect n = r;
    if (hMoved && !hRefused) {
        n.moveLeft(L);
        n.setWidth(R - L);
    }
    if (vMoved && !vRefused) {
        n.moveTop(T);
        n.setHeight(B - T);
    }
    if (n != r)
        FTargetControl->SetBounds(n);
    if ((hRefused && vRefused) || (hRefused && !vMoved) || (vRefused && !hMoved))
        return;
    UpdateLinesBorder();
}

void TDragResizeMan::NudgeTarget(int dx, int dy)
{
    if (!FTargetControl)
        return;
    QRect r = FTargetControl->Bounds().translated(dx, dy);
    if (FParent
        && (r.left() < 0 || r.top() < 0 || r.right() >= FParent->width() || r.bottom() >= FParent->height()))
        return;
    FTargetControl->SetBounds(r);
    UpdateLinesBorder();
}
