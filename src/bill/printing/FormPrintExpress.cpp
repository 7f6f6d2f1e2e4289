/*
 * Runs the express waybill as a tab page: toolbar buttons and menu items end in calls on one
 * waybill frame, which holds the bill and does the printing. The constructor makes the frame
 * first, then the menus whose handlers use it, and last the left tree that shows one of those
 * menus. Activation brings in the last used template or rereads the stored layout. Hiding the
 * page, losing the window focus and closing all lead to SaveFrame, with m_closing keeping a close
 * from saving again when the page hides.
 */
#include "bill/printing/FormPrintExpress.h"

#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/FormHotData.h"
#include "data/Bcd.h"
#include "data/DataSet.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenu>
#include <QToolButton>

#include <memory>
#include <utility>

TFormPrintExpress::TFormPrintExpress(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormPrintExpress"));
    Parts.Build(this, 140);
    pnlToolbar = Parts.pnlToolbar;
    Panel1 = new QFrame(Parts.layoutClient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();

    frmExpress = new TFrameBillForExpress(Parts.layoutClient);
    Parts.PlaceFrame(frmExpress);
    // Fixes the kind before the first activation, because FormActivate looks up the last template
    // by the frame's kind and returns early while there is no current bill.
    frmExpress->SetBillID(1001);
    CreateMenus();

    // The handlers below capture this pointer by value, so the frame must stay the same object for
    // as long as the buttons exist.
    TFrameBillForExpress* f = frmExpress;
    btnBestTemplates = Parts.AddButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用快递模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    Parts.AddAddressButtons(f, btnSelectSender, btnSelectReceiver, btnPasteReceiver);
    btnInputAddress = Parts.AddButton(QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"),
        [this](QToolButton*) { Sub_InputAddress(); });
    btnPrint = Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("打印快递单"),
        [f](QToolButton*) { f->PrintDocument_Manual(); });
    btnPrintShippingMark = Parts.AddButton(QStringLiteral("btnPrintShippingMark"), QStringLiteral("发货标签"),
        [this](QToolButton*) { Sub_Show_ShippingLabel(); });
    btnDesign = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"),
        [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    // The menu opens at the button's lower left corner: a button 30 pixels high whose top left is
    // at (200, 50) on screen opens it at (200, 80). The menu member is read at click time.
    btnToolsBox = Parts.AddButton(QStringLiteral("btnToolsBox"), QStringLiteral("工具箱"),
        [this](QToolButton* b) { PopupMenu_ToolsBox->popup(b->mapToGlobal(QPoint(0, b->height()))); });

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    // The factory result is tested here and again in FormActivate, so the form also works without
    // a tree.
    if (frmLeftTree) {
        frmLeftTree->FMenu2 = frmExpress->PopupMenu_DesignLeft;
        frmLeftTree->FAutoClearSelectionAfterMenuClick = true;
    }
}

// The object name given here is the key that Item searches for, so it has to be unique across both
// menus. An item without a handler gets no connection and does nothing when triggered.
QAction* TFormPrintExpress::NewItem(
    QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(AName);
    // Calling an empty std::function would throw, so only a real handler is connected. The
    // connection has the form as its context and ends with it.
    if (AHandler)
        connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
    return a;
}

// The name goes on the submenu's own action and not on the QMenu, since Item compares the names of
// actions; a folder can then be found like any other item.
QMenu* TFormPrintExpress::NewFolder(QMenu* AMenu, const QString& AName, const QString& ACaption)
{
    QMenu* sub = AMenu->addMenu(ACaption);
    sub->menuAction()->setObjectName(AName);
    return sub;
}

// Items made without a handler are hidden at once, but they still exist under their names.
// FormActivate relies on this when it selects menuPrintExpress in the tree.
void TFormPrintExpress::CreateMenus()
{
    TFrameBillForExpress* f = frmExpress;
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    QMenu* express = NewFolder(PopupMenu_Left, QStringLiteral("N1"), QStringLiteral("快递单"));
    NewItem(express, QStringLiteral("menuPrintExpress"), QStringLiteral("快递单打印"))->setVisible(false);
    NewItem(express, QStringLiteral("menuTrack"), QStringLiteral("快递单打印记录"), [f] {
        f->SetActiveBlock(nullptr);
        // The print-record window registers itself under this opener.
        TBusinessModules::Show_SlipPrinter_ExpressTrack();
    });
    QMenu* history = NewFolder(PopupMenu_Left, QStringLiteral("N12"), QStringLiteral("历史数据"));
    // The frame rereads its hot data only when the goods-name window returns true; otherwise the
    // lists it has stay as they are.
    NewItem(history, QStringLiteral("popGoodsContents"), QStringLiteral("货物内容"), [this] {
        if (TFormHotData_UI::Show_Express_GoodsName(this))
            frmExpress->ReloadHotData();
    });
    NewItem(history, QStringLiteral("popRemark"), QStringLiteral("备注"))->setVisible(false);
    NewItem(history, QStringLiteral("popOther"), QStringLiteral("其它"))->setVisible(false);
    QMenu* mark = NewFolder(PopupMenu_Left, QStringLiteral("popZto"), QStringLiteral("大头笔"));
    // The destination-mark test and field belong to the address layer.
    NewItem(mark, QStringLiteral("popMarkTest"), QStringLiteral("大头笔测试"),
        [this] { frmExpress->Show_DlgMark(); });
    NewItem(mark, QStringLiteral("popAddMarkField"), QStringLiteral("添加大头笔"),
        [this] { frmExpress->Try_AddMarkField(this); });
    NewItem(mark, QStringLiteral("popMarkSenderCity"), QStringLiteral("始发城市"))->setVisible(false);
    NewItem(PopupMenu_Left, QStringLiteral("popHelp"), QStringLiteral("使用说明 "))->setVisible(false);

    PopupMenu_ToolsBox = new QMenu(this);
    PopupMenu_ToolsBox->setObjectName(QStringLiteral("PopupMenu_ToolsBox"));
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popClearSender"), QStringLiteral("清空发件人"),
        [f] { f->ClearSenderAddressRecord(); });
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popClearReceiver"), QStringLiteral("清空收件人"),
        [f] { f->ClearReceiverAddressRecord(); });
    NewItem(
        PopupMenu_ToolsBox, QStringLiteral("popClearSenderAndReceiver"), QStringLiteral("清空发件人和收件人"))
        ->setVisible(false);
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popCopySender"), QStringLiteral("复制发件人到剪贴板"),
        [this] { CopySenderToClipboard(); });
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popCopyReceiver"), QStringLiteral("复制收件人到剪贴板"),
        [this] { CopyReceiverToClipboard(); });
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popInputExpressNo"), QStringLiteral("补填快递单号"),
        [this] { Sub_InputExpressNo(); });
    PopupMenu_ToolsBox->addSeparator();
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popControlPrinters"), QStringLiteral("控制面板\\打印机"),
        [] { TxWin::OpenControlPanel_Printers(); });
}

// Looks through the left menu first, then the tools menu, and returns the first match.
// findChildren descends into submenus, so menuPrintExpress is found although it sits inside the
// folder N1. An unknown name gives null, which the caller has to expect.
QAction* TFormPrintExpress::Item(const QString& AName) const
{
    for (QMenu* menu : {PopupMenu_Left, PopupMenu_ToolsBox})
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == AName)
                return a;
    return nullptr;
}

void TFormPrintExpress::Sub_InputAddress()
{
    frmExpress->Sub_InputAddress();
}

void TFormPrintExpress::Sub_InputExpressNo()
{
    TFormRecentExpressTrack_UI::Show(this, 0, 0);
}

// Releases the active block before the records are read, then hands them to the label window. That
// window is modal, so the call returns only after it closes, and nothing is written back into this
// waybill.
bool TFormPrintExpress::Sub_Show_ShippingLabel()
{
    frmExpress->SetActiveBlock(nullptr);
    return TFormPrintShippingLabel_UI::Show3(this, frmExpress->SenderAddressRecord(),
        frmExpress->GoodsRecord_Simple(), frmExpress->ReceiverAddressRecord());
}

void TFormPrintExpress::CopySenderToClipboard()
{
    frmExpress->CopySenderToClipboard();
}

void TFormPrintExpress::CopyReceiverToClipboard()
{
    frmExpress->CopyReceiverToClipboard();
}

int TFormPrintExpress::BillID() const
{
    return frmExpress->BillPanel1->Sheet().BillID;
}

// Changes only the number on the sheet. Unlike the frame's SetBillID used in the constructor, this
// goes past the frame, and no template is chosen here.
void TFormPrintExpress::SetBillID(int ABillID)
{
    frmExpress->BillPanel1->Sheet().BillID = ABillID;
}

// Switching tabs shows the page without activating the main window again, so the activation step
// is called by hand. It can therefore run twice in a row and must tolerate that.
void TFormPrintExpress::FormShow()
{
    TBaseChildForm::FormShow();
    FormActivate();
}

// Spontaneous hide events come from the window system, for example on minimizing, and are left
// out; the save on focus loss is the task of changeEvent. Without a template there is nothing to
// save.
void TFormPrintExpress::hideEvent(QHideEvent* AEvent)
{
    // A closing form saved in its close step already, when it was active.
    if (!AEvent->spontaneous() && !m_closing && frmExpress->TemplateID() > 0)
        SaveFrame();
    TBaseChildForm::hideEvent(AEvent);
}

void TFormPrintExpress::FormActivate()
{
    TBaseChildForm::FormActivate();
    // The tree is built once, on the first activation, and the selection can only be set after
    // BuildTree has made its entries.
    if (IsFirstActive && frmLeftTree) {
        frmLeftTree->BuildTree();
        frmLeftTree->SetSelectedMenuItem(Item(QStringLiteral("menuPrintExpress")));
    }
    // The flag is cleared before the early return below, so the first activation counts as used
    // even when there is no bill or no list of kinds yet.
    const bool first = std::exchange(IsFirstActive, false);
    if (!frmExpress->CurrentBill() || !BillNames())
        return;
    const int id = BillNames()->GetLastTemplateIDOrFirst_ByBillID(frmExpress->BillID());
    // With template 12 on the frame and 15 stored as the last one, the frame switches to 15. With
    // 12 stored it stays and, from the second activation on, rereads its layout below. An id of 0
    // means no template was found and keeps the current one.
    const bool switched = id > 0 && id != frmExpress->TemplateID();
    if (switched)
        frmExpress->SetTemplateID(id);
    // Refreshes the lock button with the panel's own state.
    frmExpress->BillPanel1->SetIsLockBlocks(frmExpress->BillPanel1->IsLockBlocks());
    if (!first && !switched) {
        // Another window (a batch form) may have changed the stored layout.
        frmExpress->ReloadBlocksConfig();
    }
}

// Qt sends ActivationChange both when the window gains and when it loses the focus; the
// isActiveWindow test keeps only the loss.
void TFormPrintExpress::changeEvent(QEvent* AEvent)
{
    TBaseChildForm::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
}

// The frame deals with an unsaved design, and its answer is passed on as the permission to close.
bool TFormPrintExpress::FormCloseQuery()
{
    return frmExpress->Sub_SaveDesign_WhenLeave();
}

// The flag is set before the base class goes on, so a hide event that follows does not save a
// second time. An inactive window was already saved by changeEvent when it lost the focus, hence
// the test for the active one.
void TFormPrintExpress::FormClose()
{
    m_closing = true;
    if (isActiveWindow() && frmExpress->TemplateID() > 0)
        SaveFrame();
    TBaseChildForm::FormClose();
}

// The callers check for a template first. The active block is released before the layout is
// stored, and the field values are saved even if storing the layout failed.
void TFormPrintExpress::SaveFrame()
{
    frmExpress->SetActiveBlock(nullptr);
    (void)frmExpress->SaveBlocksConfig(); // told inside
    frmExpress->SaveLastFieldValues();
}

void TFormPrintExpress::RegisterModule()
{
    TModuleFormRegistry::Register<TFormPrintExpress>(TTabModuleID::tmExpress);
}
