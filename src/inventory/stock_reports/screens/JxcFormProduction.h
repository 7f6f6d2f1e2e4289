#pragma once
// The "组装生产" module tab: the filter tree on the left, the production
// orders on the right and the material lines of the current order below.
// TJxcProductionScreensSetup::Register installs the tab and the lists'
// pages of the related-records window.

#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QTabWidget;
class TFrameGeneralMenuTree;
class TJxcFrameProductionDetailGrid;
class TJxcFrameProductionGrid;
class TJxcFrameStockChangeGrid;

class TJxcFormProduction : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormProduction(QWidget* AOwner = nullptr);
    ~TJxcFormProduction() override;

    TFrameGeneralMenuTree* frmTree = nullptr;
    TJxcFrameProductionGrid* frmMain = nullptr;
    QTabWidget* PageControlDetails = nullptr;
    TJxcFrameProductionDetailGrid* frmDetail = nullptr;
    TJxcFrameStockChangeGrid* frmMaterialOut = nullptr; // hidden tab
    TJxcFrameStockChangeGrid* frmProductIn = nullptr; // hidden tab
    QMenu* pmTree = nullptr;
    QAction* menuAll_Today = nullptr;
    QAction* menuAll_Yesterday = nullptr;
    QAction* menuAll_10Days = nullptr;
    QAction* menuAll_30Days = nullptr;
    QAction* menuAll_OtherDays = nullptr;
    QAction* menuAll_All = nullptr;
    QAction* menuState_Preparing = nullptr;
    QAction* menuState_Producing = nullptr;
    QAction* menuState_Finish = nullptr;

    // The details follow the current order (run a moment after it changes).
    void AfterMainScroll();

protected:
    void FormActivate() override;
    void FormShow() override;

private:
    QAction* FAfterMainScroll = nullptr;
};

class TJxcProductionScreensSetup {
public:
    TJxcProductionScreensSetup() = delete;
    static void Register();
};
