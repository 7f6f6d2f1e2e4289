/*
 * Builds the customer and the supplier window from one base class, told apart by FFriendKind. The
 * constructor lays out the group tree, the friend list and the detail pages, but loads no data;
 * that waits for the first FormActivate. A choice in the tree reloads the list, and the list's
 * scroll timer then triggers ActionEvent_AfterMainScroll, which refills the pages for the current
 * friend. An edit in the memo page goes the other way and refreshes the list. Only the pages of
 * the window's own kind are created, so the frame pointers of the other kind stay null and must
 * not be used without testing the kind.
 */
#include "inventory/stock_reports/screens/JxcFormFriend.h"

#include "inventory/documents/model/JxcReturn.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/stock_reports/screens/JxcFormAccountChange.h"
#include "inventory/stock_reports/screens/JxcFormReturn.h"
#include "ui/DataFrameBase.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

PP_REGISTER_CLASS(TJxcFormFriendForCustomer);
PP_REGISTER_CLASS(TJxcFormFriendForSupplier);

// The kind has to be known here because captions, tree and pages are all built from it; changing
// FFriendKind later would not rebuild them.
TJxcFormFriend::TJxcFormFriend(QWidget* AOwner, int AFriendKind)
    : TBaseChildForm_Jxc(AOwner)
    , FFriendKind(AFriendKind)
{
    setWindowTitle(TJxcFriendUtils::GetFriendChs_ByFriendKind(AFriendKind));
    // Both actions are made before the Build methods run, since those store the pointers in the
    // list's timer and in the memo.
    ActionEvent_AfterMainScroll = new QAction(this);
    ActionEvent_AfterMainScroll->setObjectName(QStringLiteral("ActionEvent_AfterMainScroll"));
    connect(ActionEvent_AfterMainScroll, &QAction::triggered, this,
        &TJxcFormFriend::ActionEvent_AfterMainScrollExecute);
    ActionEvent_AfterDetailModify = new QAction(this);
    ActionEvent_AfterDetailModify->setObjectName(QStringLiteral("ActionEvent_AfterDetailModify"));
    connect(ActionEvent_AfterDetailModify, &QAction::triggered, this,
        &TJxcFormFriend::ActionEvent_AfterDetailModifyExecute);

    auto* splitter = new QSplitter(this);
    frmLeftGroup = new TFrameGroupTreeMenu;
    frmLeftGroup->setObjectName(QStringLiteral("frmLeftGroup"));
    btnRefreshGroup = TJxcModuleFormLayout::AddLeftPanel(splitter, frmLeftGroup);
    connect(btnRefreshGroup, &QPushButton::clicked, this, &TJxcFormFriend::btnRefreshGroupClick);

    auto* right = new QSplitter(Qt::Vertical, splitter);
    right->setObjectName(QStringLiteral("layoutRight"));
    // Neither the list nor the pages can be dragged down to nothing.
    right->setChildrenCollapsible(false);
    frmMaster = new TJxcFrameFriendGrid(right);
    frmMaster->setObjectName(QStringLiteral("frmMaster"));
    right->addWidget(frmMaster);
    PageControlDetails = new QTabWidget(right);
    PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
    PageControlDetails->setMinimumHeight(150);
    right->addWidget(PageControlDetails);
    // The two numbers act as proportions once the window has its real height: about 640 pixels
    // give 380 to the list and 260 to the pages, and twice that height gives each about double.
    right->setSizes({380, 260});
    splitter->addWidget(right);
    TJxcModuleFormLayout::Finish(splitter);

    // The builders need the frames made above. The page styles come last because the tabs exist
    // only after BuildFrames_Details.
    BuildFrames_LeftGroup();
    BuildFrames_Master();
    BuildFrames_Details();
    TLayoutUtils::SetPageControlDetailsStyles(PageControlDetails);
}

TJxcFormFriend::~TJxcFormFriend() = default;

void TJxcFormFriend::BuildFrames_LeftGroup()
{
    PopupMenuLeft = new QMenu(this);
    PopupMenuLeft->setObjectName(QStringLiteral("PopupMenuLeft"));
    // Captions are written once with the placeholder word Friend and passed through the kind, so
    // both windows share this menu code.
    const auto word
        = [this](const QString& AText) { return TJxcFriendUtils::ReplaceFriendToChs(AText, FFriendKind); };
    QMenu* recent = PopupMenuLeft->addMenu(word(QStringLiteral("全部Friend")));
    // The submenu's own action is kept so that the entry holding the two sort items can be named
    // and connected like a plain item. It loads the same full list as menuGroupAll.
    menuRecent = recent->menuAction();
    menuRecent->setObjectName(QStringLiteral("menuRecent"));
    menuSortByCreationDateTime = TJxcListFrameParts::AddMenuItem(
        recent, "menuSortByCreationDateTime", word(QStringLiteral("最近加入")));
    menuSortByUpdateDateTime = TJxcListFrameParts::AddMenuItem(
        recent, "menuSortByUpdateDateTime", word(QStringLiteral("最近更新")));
    menuGroupAll
        = TJxcListFrameParts::AddMenuItem(PopupMenuLeft, "menuGroupAll", word(QStringLiteral("全部Friend")));
    menuGroupMod1 = TJxcListFrameParts::AddMenuItem(PopupMenuLeft, "menuGroupMod1", QStringLiteral("分组"));
    // Hidden in the popup menu, yet still handed to the tree for its group nodes. One action
    // serves them all because its handler asks the tree which group is selected.
    menuGroupMod1->setVisible(false);
    connect(menuRecent, &QAction::triggered, this, &TJxcFormFriend::menuGroupAllClick);
    connect(menuGroupAll, &QAction::triggered, this, &TJxcFormFriend::menuGroupAllClick);
    connect(menuGroupMod1, &QAction::triggered, this, &TJxcFormFriend::menuGroupMod1Click);
    connect(menuSortByCreationDateTime, &QAction::triggered, this,
        &TJxcFormFriend::menuSortByCreationDateTimeClick);
    connect(
        menuSortByUpdateDateTime, &QAction::triggered, this, &TJxcFormFriend::menuSortByUpdateDateTimeClick);
    // Comes after the menu is complete, as the tree receives the finished actions. The last
    // argument is null because this window has a single group action, where the goods window
    // passes two.
    frmLeftGroup->Init(TJxcFriendUtils::FriendKind_To_GroupKind(FFriendKind), PopupMenuLeft, menuGroupAll,
        menuGroupMod1, nullptr);
}

void TJxcFormFriend::BuildFrames_Master()
{
    frmMaster->SetFriendKind(FFriendKind);
    frmMaster->SetBasicToolbar_AsMaster();
    // This is the link from list to pages: without it, moving to another row would leave the pages
    // on the previous friend.
    frmMaster->FAfterScrollTimer->FAction = ActionEvent_AfterMainScroll;
    // A row dragged onto a group node moves into that group.
    frmMaster->FAllowDragOut = true;
    frmLeftGroup->SetAllowDragDBGrid(frmMaster->Grid1);
}

void TJxcFormFriend::BuildFrames_Details()
{
    // The factory is local and the lambda holds it by reference, so pages can be made only while
    // this method runs. The list is passed as master and must therefore exist already.
    TDataFrameFactory_ForRzPageControl factory;
    factory.FRzPageControl = PageControlDetails;
    factory.FMaster = frmMaster;
    // T is deduced from the member pointer, so the class created and the type cast to are the same
    // by construction. A new page needs only a field of the right type and a caption.
    const auto page = [&factory]<class T>(T*& AFrame, const QString& ACaption) {
        AFrame = static_cast<T*>(factory.CreateOne(TFrameClass::Of<T>(), ACaption));
    };
    // The order of the calls is the order of the tabs. A list added to either branch also has to
    // be added to DetailLists and to ActionEvent_AfterMainScrollExecute, or it will not follow the
    // current row.
    if (FFriendKind == fkJxcSupplier) {
        page(frmMemo, QStringLiteral("供应商资料"));
        page(frmPurchase, QStringLiteral("采购单"));
        page(frmPurchaseDetail, QStringLiteral("商品明细"));
        page(frmPurchasePayment, QStringLiteral("付款记录"));
        page(frmPurchaseStockIn, QStringLiteral("入库记录"));
        page(frmPurchaseInvoice, QStringLiteral("采购发票"));
    } else {
        page(frmMemo, QStringLiteral("客户资料"));
        page(frmTalk, QStringLiteral("交流记录"));
        page(frmQuotation, QStringLiteral("报价记录"));
        page(frmSales, QStringLiteral("销售单"));
        page(frmSales_UnCollect, QStringLiteral("/未收款"));
        page(frmSales_UnStockOut, QStringLiteral("/未出库"));
        page(frmSalesDetail, QStringLiteral("销售商品明细"));
        page(frmSalesCollection, QStringLiteral("收款记录"));
        page(frmSalesStockOut, QStringLiteral("出库记录"));
        page(frmSalesInvoice, QStringLiteral("开票记录"));
        // Counted once, over all returns and not those of one friend. Code that uses frmReturn
        // tests it for null for this reason.
        if (TJxcReturnDB::GetReturnRecordCount() > 0)
            page(frmReturn, QStringLiteral("退货单"));
    }
    frmMemo->FAction_AfterModify = ActionEvent_AfterDetailModify;
    frmMemo->SetFriendKind(FFriendKind);
    frmMemo->SetBasicToolbar_AsDetail();
    TRzPageControlHelper::ActivateFirstVisiblePage(PageControlDetails);
}

// Gives the lists that exist for this kind: five for a supplier, nine for a customer, ten with the
// return page. The kind is tested first so that no null pointer gets in, because the caller uses
// each entry unchecked.
QList<TBaseFrameDataGrid*> TJxcFormFriend::DetailLists() const
{
    QList<TBaseFrameDataGrid*> lists;
    if (FFriendKind == fkJxcSupplier)
        lists = {frmPurchase, frmPurchaseDetail, frmPurchasePayment, frmPurchaseStockIn, frmPurchaseInvoice};
    else
        lists = {frmTalk, frmQuotation, frmSales, frmSales_UnCollect, frmSales_UnStockOut, frmSalesDetail,
            frmSalesCollection, frmSalesStockOut, frmSalesInvoice};
    if (frmReturn)
        lists << frmReturn;
    return lists;
}

// Starts the first load from the showing itself, so that it does not depend on an activation
// event. If one follows as well, IsFirstActive is already false and nothing is loaded twice.
void TJxcFormFriend::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormFriend::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    // Cleared before the loading starts, so an activation arriving in the meantime cannot begin a
    // second load.
    IsFirstActive = false;
    BuildTree();
    frmMaster->LoadRecords_All();
    // Called directly so the pages match the first row at once, without relying on the scroll
    // timer.
    ActionEvent_AfterMainScrollExecute();
}

// Brings every page in line with the list's current row. An ID of 0 or below means there is no
// current friend, and the pages are then emptied so that they do not keep showing the previous
// one.
void TJxcFormFriend::ActionEvent_AfterMainScrollExecute()
{
    const int friendID = frmMaster->CurrentFriendID();
    if (friendID <= 0) {
        frmMemo->Display_None();
        for (TBaseFrameDataGrid* list : DetailLists())
            list->LoadRecords_NoRecord();
        return;
    }
    frmMemo->Display_ByFriendID(friendID);
    // The supplier branch must return before the customer calls below, whose frames are null in a
    // supplier window.
    if (FFriendKind == fkJxcSupplier) {
        frmPurchase->LoadRecords_ByFriendID(friendID);
        frmPurchaseDetail->LoadRecords_ByFriendID(friendID);
        frmPurchasePayment->LoadRecords_ByFriendID(friendID);
        frmPurchaseStockIn->LoadRecords_ByFriendID(friendID);
        frmPurchaseInvoice->LoadRecords_ByFriendID(friendID);
        return;
    }
    frmTalk->LoadRecords_ByFriendID(friendID);
    frmQuotation->LoadRecords_ByFriendID(friendID);
    frmSales->LoadRecords_ByFriendID(friendID);
    // These two pages use the same list class as the full sales page. The false argument narrows
    // them to sales not yet collected and not yet out of stock, so one sale can appear on all
    // three.
    frmSales_UnCollect->LoadRecords_ByFriendID_CollectionState(friendID, false);
    frmSales_UnStockOut->LoadRecords_ByFriendID_StockOutState(friendID, false);
    frmSalesDetail->LoadRecords_ByFriendID(friendID);
    frmSalesCollection->LoadRecords_ByFriendID(friendID);
    frmSalesStockOut->LoadRecords_ByFriendID(friendID);
    frmSalesInvoice->LoadRecords_ByFriendID(friendID);
    if (frmReturn)
        frmReturn->LoadRecords_ByFriendID(friendID);
}

// Runs after the memo was changed, because the list above shows data of the same friend.
void TJxcFormFriend::ActionEvent_AfterDetailModifyExecute()
{
    frmMaster->RefreshAllRecords_Silent();
}

// Reloads only the groups; the friend list keeps its rows. The nodes are expanded again after the
// rebuild.
void TJxcFormFriend::btnRefreshGroupClick()
{
    frmLeftGroup->RebuildTree();
    frmLeftGroup->tvMenu->expandAll();
}

void TJxcFormFriend::BuildTree()
{
    frmLeftGroup->BuildTree();
    // The two sort items stay in sight under the first "all" node.
    frmLeftGroup->tvMenu->expandAll();
}

// Takes the loader as a member pointer, so passing LoadRecords_All closes the open data set and
// then calls frmMaster->LoadRecords_All(). Only loaders without arguments fit, which is why
// menuGroupMod1Click repeats the two steps itself. The loader's result is ignored.
void TJxcFormFriend::ReloadMaster(bool (TJxcFrameFriendGrid::*ALoad)())
{
    frmMaster->CloseDataSetAndDelay100ms();
    (frmMaster->*ALoad)();
}

void TJxcFormFriend::menuGroupAllClick()
{
    ReloadMaster(&TJxcFrameFriendGrid::LoadRecords_All);
}

void TJxcFormFriend::menuGroupMod1Click()
{
    const int group = frmLeftGroup->SelectedGroupID();
    // Without a real group the list stays as it is; the test comes before the data set is closed,
    // so the rows are not lost.
    if (group <= 0)
        return;
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByGroupID(group);
}

void TJxcFormFriend::menuSortByCreationDateTimeClick()
{
    ReloadMaster(&TJxcFrameFriendGrid::LoadRecords_All_OrderByCreationDateTime);
}

void TJxcFormFriend::menuSortByUpdateDateTimeClick()
{
    ReloadMaster(&TJxcFrameFriendGrid::LoadRecords_All_OrderByUpdateDateTime);
}

TJxcFormFriendForCustomer::TJxcFormFriendForCustomer(QWidget* AOwner)
    : TJxcFormFriend(AOwner, fkJxcCustomer)
{
    setObjectName(QStringLiteral("JxcFormFriendForCustomer"));
}

TJxcFormFriendForSupplier::TJxcFormFriendForSupplier(QWidget* AOwner)
    : TJxcFormFriend(AOwner, fkJxcSupplier)
{
    setObjectName(QStringLiteral("JxcFormFriendForSupplier"));
}

// Has to run before one of these modules or the income command is opened, since that is when the
// entries are looked up.
void TJxcFriendReturnIncomeSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormFriendForCustomer>(TTabModuleID::tmJxcCustomer);
    TModuleFormRegistry::Register<TJxcFormFriendForSupplier>(TTabModuleID::tmJxcSupplier);
    TModuleFormRegistry::Register<TJxcFormReturn>(TTabModuleID::tmJxcReturn);
    TModuleFormRegistry::Register<TJxcFormAccountChange>(TTabModuleID::tmJxcAccountChange);
    // The active window is asked for when the command runs, not at registration, when there may be
    // none yet. It can still be null if no window of the program is active.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"),
        [] { TJxcFormAccountChange_UI::ShowAsResizable(QApplication::activeWindow()); });
}
