#pragma once
// The designer's frame around the active block: four thin red lines and
// eight square resize handles on the bill panel, and a one-pixel focus sink
// that takes the arrow keys after a block was pressed. Dragging a handle
// resizes the block, snapped to 5 pixels unless Ctrl or an arrow key is
// held, inside the panel and never below 15 x 10. While the template is
// locked the handles are silver and a long drag asks to unlock.
//
// There is no pointer warping here: the arrow keys drive the resize step
// (on a handle, while the button is held) and the block's position (on the
// focus sink) directly by one pixel.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>

class TBlock;
class TDragResizeMan;

enum TLineDirection : int { ddLeftLine, ddTopLine, ddRightLine, ddBottomLine };
enum TBlockDirection : int {
    dbLeftCenter,
    dbTopCenter,
    dbRightCenter,
    dbBottomCenter,
    dbLeftTop,
    dbTopRight,
    dbRightBottom,
    dbLeftBottom
};

class TDragLine : public QWidget {
    Q_OBJECT
public:
    TDragLine(QWidget* AParent, TLineDirection ADirection);
    TLineDirection Direction() const { return FDirection; }

private:
    TLineDirection FDirection;
};

class TDragBlock : public QWidget {
    Q_OBJECT
public:
    TDragBlock(QWidget* AParent, TBlockDirection ADirection, TDragResizeMan* AMan);
    TBlockDirection Direction() const { return FDirection; }
    bool IsDragging() const { return FIsDragging; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Step(const QPoint& APosInHandle, bool ANoSnap);

    TBlockDirection FDirection;
    bool FIsDragging = false;
    QPoint FPointWhenStartDrag;
    QPoint LastCursorPos;
    // The pointer as the arrow keys moved it (panel coordinates) while dragging.
    QPoint FVirtualPos;
    bool FArrowDown = false;
    TDragResizeMan* FDragMan;
};

class TDragSesame : public QWidget {
    Q_OBJECT
public:
    TDragSesame(QWidget* AParent, TDragResizeMan* AMan);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    TDragResizeMan* FDragMan;
};

class TDragResizeMan {
public:
    static constexpr int LineThickness = 2;
    static constexpr int HandleSize = 5;
    static constexpr int SnapGrid = 5;
    static constexpr int MinWidth = 15;
    static constexpr int MinHeight = 10;
    static constexpr int UnlockTravel = 30;
    static const QColor LockedColor; // silver C0C0C0
    static QString HandleHint();

    TDragResizeMan() = default;
    TDragResizeMan(const TDragResizeMan&) = delete;
    TDragResizeMan& operator=(const TDragResizeMan&) = delete;

    // The parts live on (and are freed with) the parent.
    void BindParentControl(QWidget* AParent);
    QWidget* Parent() const { return FParent; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool V);
    TBlock* TargetControl() const { return FTargetControl; }
    void SetTargetControl(TBlock* ATarget);
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool V);

    std::function<void(TBlock*)> OnResize;
    // Sender: the handle; the answer starts false.
    std::function<void(QObject*, bool&)> OnAllowUnlock;

    void StickLinesToControlSide();
    void UpdateLinesBorder();
    QRect BlocksOutRect() const;
    int GetBlocksOutWidth() const { return BlocksOutRect().width(); }

    // One resize step of handle ADirection by the pointer's travel.
    void ResizeStep(TBlockDirection ADirection, int dx, int dy, bool ANoSnap, QObject* ASender = nullptr);
    // Moves the target by one arrow step (focus sink), kept on the panel.
    void NudgeTarget(int dx, int dy);

    TDragLine* Line(TLineDirection D) const { return FLines[size_t(D)]; }
    TDragBlock* Handle(TBlockDirection D) const { return FBlocks[size_t(D)]; }
    TDragSesame* Sesame() const { return FSesame; }

private:
    void ColourHandles();

    bool FVisible = false;
    TBlock* FTargetControl = nullptr;
    bool FIsLocked = false;
    QWidget* FParent = nullptr;
    std::array<TDragLine*, 4> FLines {};
    std::array<TDragBlock*, 8> FBlocks {};
    TDragSesame* FSesame = nullptr;
};
