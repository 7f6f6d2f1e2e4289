#pragma once
// The bill-printing home: a grid of large buttons generated from a popup
// menu (one line of buttons per top item, one button per visible child),
// the menu held by the data module TDmHomeButtons.

#include "ui/BaseChildForm.h"

#include <QFrame>

#include <functional>

class QMenu;
class QToolButton;
class TImageList;

// Makes the buttons of menu items on a container.
class TMenuToButtons {
public:
    explicit TMenuToButtons(QWidget* AContainer);

    QWidget* FContainer = nullptr;
    int FLeftMargin = 5;
    int FTopMargin = 5;
    int FSpaceX = 10;
    int FSpaceY = 10;
    int FButtonSpacing = 4;
    int FButtonWidth = 80;
    int FButtonHeight = 60;
    bool FShowHint = false;
    std::function<void(QToolButton*)> FEvent_OnNewButton;

    // One line per visible child of the item / per visible top item of the menu.
    void BuildButtons(QMenu* AMenu);
    void AddLine(QMenu* AParentMenuItem, int ALineIndex);

private:
    TImageList* FImages = nullptr;
};

class TFrameHomeButtons : public QFrame {
    Q_OBJECT
public:
    explicit TFrameHomeButtons(QWidget* AParent = nullptr);

    // Nothing without an image list on the menu; sizes by the image width.
    void BuildButtons(QMenu* AMenu);
    void UnifyButtons();
};

// The home buttons' menu: PopupMenu_GeneralBill drawn with ImageList_Home48.
class TDmHomeButtons : public QObject {
    Q_OBJECT
public:
    explicit TDmHomeButtons(QObject* AOwner = nullptr);
    ~TDmHomeButtons() override;

    QMenu* PopupMenu_GeneralBill = nullptr;
    TImageList* ImageList_Home48 = nullptr;
};

// The process-wide data module, made on first use.
TDmHomeButtons* DmHomeButtons();

// Module 5: the bill-printing home.
class TFormGeneralBillHome : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TFormGeneralBillHome(QWidget* AOwner = nullptr);

    QFrame* pnlToolbar = nullptr;
    QFrame* layoutClient = nullptr;
    TFrameHomeButtons* frmButtons = nullptr;

protected:
    void FormResize() override;
};
