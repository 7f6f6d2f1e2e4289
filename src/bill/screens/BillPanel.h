#pragma once
// The bill panel: the widget that shows one bill sheet (the paper picture at
// its real size with the template's blocks over it) and lets the designer
// pick and drag blocks. Everything else lives in TBillSheet.

#include "bill/model/BillSheet.h"
#include "bill/screens/DragResizeMan.h"

#include <QWidget>

class QMenu;
class QToolButton;

class TBillPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBillPanel(QWidget* AParent = nullptr);
    ~TBillPanel() override;

    TBillSheet& Sheet() { return FSheet; }
    const TBillSheet& Sheet() const { return FSheet; }

    // Paper size: the panel takes the size the millimetres give on screen.
    void SetPaperWidthMM(double V);
    void SetPaperHeightMM(double V);
    bool IsLockBlocks() const { return FSheet.IsLockBlocks(); }
    void SetIsLockBlocks(bool V) { FSheet.SetIsLockBlocks(V); }
    QToolButton* LockButton() const { return FLockButton; }
    QMenu* LockMenu() const { return FLockMenu; }
    // Shows the shared lock state on the button.
    void UpdateLockButton();
    // The frame and handles around the active block.
    TDragResizeMan& DragMan() { return FDragMan; }

signals:
    // The active block changed (the handles follow it already).
    void ActiveBlockChanged();
    // The active block was resized by its handles.
    void ActiveBlockResized();
    // A block was clicked (pressed and released over it, dragged or not):
    // the block editor takes the keyboard focus.
    void BlockClicked(TBlock* ABlock);
    void ImgClicked(const QPoint& APos);
    void ImgMouseMoved(const QPoint& APos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void PlaceLockButton();
    void ShowLockMenu();

    TBillSheet FSheet;
    TDragResizeMan FDragMan;
    QToolButton* FLockButton = nullptr;
    QMenu* FLockMenu = nullptr;
    TBlock* FPressedBlock = nullptr;
    bool FFollowsDblClick = false;
};
