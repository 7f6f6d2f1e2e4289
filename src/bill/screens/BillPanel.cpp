#include "bill/screens/BillPanel.h"

#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"
#include "utils/system/xRes.h"

#include <QBitmap>

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

TBillPanel::TBillPanel(QWidget* AParent)
    : QWidget(AParent)
{
    setMouseTracking(true);
    // Arrow keys reach the designer while the panel has the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    FSheet.OnRepaint = [this](TBlock* b) {
        // A block moved by its own dragging takes its frame along.
        if (b && b == FDragMan.TargetControl() && FDragMan.Visible())
            FDragMan.StickLinesToControlSide();
        if (b)
            update(b->Bounds().adjusted(-1, -1, 1, 1));
        else
            update();
    };
    FSheet.OnLockChanged = [this]() {
        UpdateLockButton();
        FDragMan.SetIsLocked(FSheet.IsLockBlocks());
    };
    FDragMan.BindParentControl(this);
    FDragMan.SetIsLocked(FSheet.IsLockBlocks());
    FSheet.OnActiveBlockChanged = [this]() {
        FDragMan.SetIsLocked(FSheet.IsLockBlocks());
        FDragMan.SetTargetControl(FSheet.ActiveBlock());
        emit ActiveBlockChanged();
    };
    FDragMan.OnResize = [this](TBlock*) { emit ActiveBlockResized(); };
    // A locked handle dragged far asks, like a locked block, whether to unlock.
    FDragMan.OnAllowUnlock = [this](QObject*, bool& AAllow) {
        if (FSheet.OnAllowUnlock)
            FSheet.OnAllowUnlock(FDragMan.TargetControl(), AAllow);
        if (AAllow)
            SetIsLockBlocks(false);
    };

    FLockButton = new QToolButton(this);
    FLockButton->setAutoRaise(true);
    FLockButton->setFixedSize(68, 25);
    FLockButton->setCursor(Qt::PointingHandCursor);
    FLockButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FLockMenu = new QMenu(this);
    QAction* lock = FLockMenu->addAction(QStringLiteral("锁定"));
    QAction* unlock = FLockMenu->addAction(QStringLiteral("解除锁定"));
    FLockMenu->addSeparator()->setVisible(false);
    QAction* help = FLockMenu->addAction(QStringLiteral("微调说明（位置、大小）"));
    help->setVisible(false);
    connect(help, &QAction::triggered, this, [this]() { TBillControlsProcedure::ShowResizeHelp(this); });
    // With no block active, say what the lock means.
    connect(lock, &QAction::triggered, this, [this]() {
        SetIsLockBlocks(true);
        if (!FSheet.ActiveBlock())
            TBillControlsProcedure::ShowHintText(
                this, QStringLiteral("模板已经锁定，不能再移动打印字段！"), 64);
    });
    connect(unlock, &QAction::triggered, this, [this]() {
        SetIsLockBlocks(false);
        if (!FSheet.ActiveBlock())
            TBillControlsProcedure::ShowHintText(
                this, QStringLiteral("已经解除锁定，您可以自由调整模板！"), 64);
    });
    connect(FLockButton, &QToolButton::clicked, this, [this]() { ShowLockMenu(); });
    UpdateLockButton();
    resize(FSheet.Size());
}

TBillPanel::~TBillPanel()
{
    FSheet.OnRepaint = nullptr;
    FSheet.OnLockChanged = nullptr;
    FSheet.OnActiveBlockChanged = nullptr;
    FDragMan.SetTargetControl(nullptr);
}

void TBillPanel::SetPaperWidthMM(double V)
{
    FSheet.SetPaperWidthMM(V);
    resize(FSheet.Size());
    PlaceLockButton();
}

void TBillPanel::SetPaperHeightMM(double V)
{
    FSheet.SetPaperHeightMM(V);
    resize(FSheet.Size());
    PlaceLockButton();
}

void TBillPanel::UpdateLockButton()
{
    const bool locked = FSheet.IsLockBlocks();
    FLockButton->setText(locked ? QStringLiteral("已锁定") : QStringLiteral("未锁定"));
    QImage glyph;
    if (TxRes::SaveToBmp(locked ? QStringLiteral("Lock1_Bmp") : QStringLiteral("Lock0_Bmp"), glyph)) {
        // The bitmap's bottom-left colour is its transparent colour.
        QPixmap pix = QPixmap::fromImage(glyph);
        pix.setMask(QBitmap::fromImage(glyph.createMaskFromColor(glyph.pixel(0, glyph.height() - 1))));
        FLockButton->setIcon(QIcon(pix));
    }
    QPalette pal = FLockButton->palette();
    pal.setColor(QPalette::ButtonText, Qt::red);
    FLockButton->setPalette(pal);
    FLockMenu->actions().at(0)->setEnabled(!locked);
    FLockMenu->actions().at(1)->setEnabled(locked);
}

void TBillPanel::ShowLockMenu()
{
    UpdateLockButton();
    QPoint at = FLockButton->mapToGlobal(QPoint(0, FLockButton->height()));
    const QScreen* screen = FLockButton->screen();
    const int menuWidth = FLockMenu->sizeHint().width();
    if (screen && at.x() + menuWidth > screen->availableGeometry().right() - 50)
        at = FLockButton->mapToGlobal(QPoint(FLockButton->width() - menuWidth, FLockButton->height()));
    FLockMenu->popup(at);
}

void TBillPanel::PlaceLockButton()
{
    FLockButton->move(width() - FLockButton->width() - 2, 1);
    FLockButton->setVisible(FSheet.IsLargePaper());
    FLockButton->raise();
}

void TBillPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FSheet.SetSize(size());
    PlaceLockButton();
}

void TBillPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    FSheet.PaintAll(p);
}

void TBillPanel::mousePressEvent(QMouseEvent* e)
{
    setFocus();
    const QPoint pos = e->position().toPoint();
    TBlock* b = FSheet.BlockAt(pos);
    if (!b) {
        emit ImgClicked(pos);
        return;
    }
    // A press inside a large inactive rectangle selects nothing.
    if (!b->AcceptsPress(pos - b->Bounds().topLeft())) {
        FSheet.SetActiveBlock(nullptr);
        return;
    }
    FPressedBlock = b;
    b->MouseDown(e->button(), pos - b->Bounds().topLeft(), FFollowsDblClick);
    FFollowsDblClick = false;
    // The arrow keys now nudge the pressed block.
    if (FDragMan.Sesame() && FDragMan.TargetControl() == b)
        FDragMan.Sesame()->setFocus(Qt::MouseFocusReason);
}

void TBillPanel::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    TBlock* b = FSheet.BlockAt(pos);
    if (!b)
        return;
    FSheet.IsHoldLastActive = true;
    FFollowsDblClick = true;
    if (FSheet.OnBlockDblClick)
        FSheet.OnBlockDblClick(b);
}

void TBillPanel::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const bool noSnap = e->modifiers() & Qt::ControlModifier;
    if (FPressedBlock && FSheet.Blocks.IndexOf(FPressedBlock) < 0)
        FPressedBlock = nullptr; // the template was reloaded under the mouse
    if (FPressedBlock && FPressedBlock->IsDragging()) {
        const QRect before = FPressedBlock->Bounds();
        FPressedBlock->MouseMove(e->buttons(), pos - before.topLeft(), noSnap);
        // Each move step re-places the frame and tells the block editor bar.
        if (FPressedBlock->Bounds() != before && FPressedBlock == FDragMan.TargetControl())
            FDragMan.UpdateLinesBorder();
        return;
    }
    TBlock* b = FSheet.BlockAt(pos);
    if (!b) {
        emit ImgMouseMoved(pos);
        return;
    }
    if (auto* r = dynamic_cast<TGraphicBlock_Rectangle*>(b); r && FSheet.ActiveBlock() != r) {
        // A small block under a large rectangle comes forward to be reachable.
        if (TBlock* s = FSheet.FindSmallBlock_UnderBigRectangle(pos.x(), pos.y(), r)) {
            const bool biggerRect
                = s->BlockKindType == bkRectangle && s->Width() * s->Height() >= r->Width() * r->Height();
            if (!biggerRect)
                FSheet.BringToFront(s);
            return;
        }
    }
    b->MouseMove(e->buttons(), pos - b->Bounds().topLeft(), noSnap);
}

void TBillPanel::mouseReleaseEvent(QMouseEvent* e)
{
    TBlock* b = FPressedBlock;
    FPressedBlock = nullptr;
    if (!b || FSheet.Blocks.IndexOf(b) < 0)
        return;
    b->MouseUp();
    if (e->button() == Qt::LeftButton && b->Bounds().contains(e->position().toPoint()))
        emit BlockClicked(b);
}
