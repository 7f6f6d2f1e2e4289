#pragma once
// The "电子面单" module: one electronic waybill at a time on the
// electronic-waybill frame, with its toolbar and left menu tree.

#include "bill/printing/BillPrintFormParts.h"
#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QToolButton;
class TFrameEwb;
class TFrameGeneralMenuTree;

class TFormEwb : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TFormEwb(QWidget* AOwner = nullptr);
    ~TFormEwb() override;

    TFrameEwb* frmEwb = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    TBillPrintFormParts Parts;
    QMenu* PopupMenu_Left = nullptr;
    QMenu* PopupMenu_ToolsBox = nullptr;
    QMenu* PopupMenu_Templates = nullptr;
    QMenu* PopupMenu_MorePrint = nullptr;
    QAction* Item(const QString& AName) const;

    // Registers the form for the module tab.
    static void RegisterModule();

protected:
    // A tab page becomes active when it is shown as well.
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

private:
    QAction* NewItem(QMenu* AMenu, const QString& AName, const QString& ACaption,
        std::function<void()> AHandler = nullptr);
    void CreateMenus();
    bool m_saved = false;
};
