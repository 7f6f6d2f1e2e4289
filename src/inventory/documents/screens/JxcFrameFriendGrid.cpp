#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "utils/widgets/KeyboardHelper.h"

#include "address/AddressRecord.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcFriendImageUtils.h"
#include "ui/SmallDialogs.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/ImageList.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

PP_REGISTER_CLASS(TJxcFrameFriendGrid);

namespace jxcframefriendgrid_detail {

const char* const ColumnRules = "Calc_Image, ,3,center\n"
                                "Calc_FriendIDString,编号,12,left\n"
                                "FriendName,Friend名称,25,left\n"
                                "ContactName,联系人,10,left\n"
                                "PhoneNumbers,电话,18,left\n"
                                "Address,地址,30,left\n"
                                "Calc_GroupName,分组,12,center\n"
                                "PostCode,邮编,8,center\n"
                                "QQNumber,QQ,12,left\n"
                                "WeChatNumber,微信,12,left\n"
                                "Aliwangwang,旺旺,12,left\n"
                                "Email,邮箱,15,left\n"
                                "Website,网址,15,left\n"
                                "Calc_Remark,备注,25,left\n"
                                "Calc_CreationDateTime,加入时间,18,left\n"
                                "Calc_UpdateDateTime,更新时间,18,left\n"
                                "CreatorEmployeeName,操作员,10,center\n";

const std::vector<TJxcCalcFieldDef> CalcFields = {
    {"Calc_Checked", ftBoolean, 0},
    {"Calc_Image", ftInteger, 0},
    {"Calc_FriendIDString", ftString, 20},
    {"Calc_GroupName", ftString, 100},
    {"Calc_Remark", ftString, 600},
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_UpdateDateTime", ftString, 30},
};

} // namespace jxcframefriendgrid_detail

namespace friendgrid_d = jxcframefriendgrid_detail;

TJxcFriendGridHooks& JxcFriendGridHooks()
{
    static TJxcFriendGridHooks hooks;
    return hooks;
}

TJxcFrameFriendGrid::TJxcFrameFriendGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameFriendGrid"));
    FQuery->SetName(QStringLiteral("QueryFriend"));
    FQuery->SetSQL(QStringLiteral("select * from T_JXC_Friend"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) {
        // Picture 0 of the list's image list is the customer's, 1 the supplier's.
        if (TField* image = ADataSet.FindField(QStringLiteral("Calc_Image")))
            image->SetAsInteger(FFriendKind == fkJxcSupplier ? 1 : 0);
        TJxcFriendDataSet::Calc_FriendIDString(ADataSet);
        TGroupDataSet::Calc_GroupName(ADataSet, QStringLiteral("GroupID"), QStringLiteral("Calc_GroupName"));
        TJxcRemark::Calc_Remark(ADataSet);
        TDateTimeProcedure::Calc_YYYYMMDD_Today123(
            &ADataSet, QStringLiteral("CreationDateTime"), QStringLiteral("Calc_CreationDateTime"));
        TDateTimeProcedure::Calc_YYYYMMDD_Today123(
            &ADataSet, QStringLiteral("UpdateDateTime"), QStringLiteral("Calc_UpdateDateTime"));
    };
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Friend"), friendgrid_d::CalcFields);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(friendgrid_d::ColumnRules));
    BuildMenusAndToolBars();
    connect(btnSearchOK, &QPushButton::clicked, this, &TJxcFrameFriendGrid::btnSearchOKClick);

    F_TableName = QStringLiteral("t_Jxc_Friend");
    F_KeyFieldName = QStringLiteral("FriendID");
    FDoubleClickTarget = popModify;
    FAllowDragOut = true;
    AfterConstruction();
    ImageList16 = new TImageList(this);
    ImageList16->Add(TJxcFriendImageUtils::FriendPicture(fkJxcCustomer));
    ImageList16->Add(TJxcFriendImageUtils::FriendPicture(fkJxcSupplier));
    TDBGridEhHelper::SetColumnImageList(Grid1, QStringLiteral("Calc_Image"), ImageList16);
    SetFriendKind(fkJxcCustomer);
}

TJxcFrameFriendGrid::~TJxcFrameFriendGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFrameFriendGrid::BuildMenusAndToolBars()
{
    using namespace friendgrid_d;
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popAdd = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAdd", QStringLiteral("添加Friend"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("/修改Friend"));
    popDelete = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("/删除Friend"));
    auto* moveMenu = new QMenu(QStringLiteral("移动到"), this);
    moveMenu->setObjectName(QStringLiteral("mnuMoveTo"));
    popMoveTo = PopupMenuRight->addMenu(moveMenu);
    popMoveTo->setObjectName(QStringLiteral("popMoveTo"));
    auto* printMenu = new QMenu(QStringLiteral("/打印快递单"), this);
    printMenu->setObjectName(QStringLiteral("mnuPrint"));
    PopupMenuRight->addMenu(printMenu);
    popPrintExpress
        = TJxcListFrameParts::AddMenuItem(printMenu, "popPrintExpress", QStringLiteral("打印快递单、托运单"));
    popPrintEwb
        = TJxcListFrameParts::AddMenuItem(printMenu, "popPrintEwb", QStringLiteral("打印菜鸟电子面单"));
    PopupMenuRight->addSeparator();
    popRefresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(PopupMenuRight, &QMenu::aboutToShow, this, &TJxcFrameFriendGrid::RebuildMoveToMenu);

    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(false); });
    connect(popDelete, &QAction::triggered, this, [this] { (void)Sub_DeleteRecord(); }); // told inside
    connect(popPrintExpress, &QAction::triggered, this, [this] { Sub_PrintExpress1_Normal(); });
    connect(popPrintEwb, &QAction::triggered, this, [this] { Sub_PrintExpress2_Ewb(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });

    btnPrintExpress = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnPrintExpress", QStringLiteral("打印快递单"));
    btnDelete = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnDelete", QStringLiteral("删除"));
    btnModify = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnModify", QStringLiteral("修改"));
    btnAdd = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnAdd", QStringLiteral("添加Friend"));
    btnAddOrder = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnAddOrder", QStringLiteral("销售单"));
    btnPrintExpress->setMenu(printMenu);
    btnPrintExpress->setPopupMode(QToolButton::InstantPopup);
    connect(btnDelete, &QToolButton::clicked, popDelete, &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    connect(btnAdd, &QToolButton::clicked, popAdd, &QAction::trigger);
    connect(btnAddOrder, &QToolButton::clicked, this, [this] { Sub_AddOrder(); });
}

void TJxcFrameFriendGrid::SetFriendKind(int AFriendKind)
{
    if (AFriendKind != FFriendKind)
        FListLoad.reset();
    FFriendKind = AFriendKind;
    btnAdd->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("添加Friend"), AFriendKind));
    // The items' captions as the list base keeps them (a leading "/": only
    // with rows), and as shown.
    const std::pair<QAction*, QString> items[] = {{popAdd, QStringLiteral("添加Friend")},
        {popModify, QStringLiteral("/修改Friend")}, {popDelete, QStringLiteral("/删除Friend")}};
    for (const auto& [action, design] : items) {
        const QString caption = TJxcFriendUtils::ReplaceFriendToChs(design, AFriendKind);
        const QString shown = caption.startsWith(u'/') ? caption.mid(1) : caption;
        action->setText(shown);
        for (TCachedMenuItem& cached : FCachedMenuItemList->Items)
            if (cached.FMenuItem == action) {
                cached.FOriginalCaption = caption;
                cached.FNoSlashCaption = shown;
            }
    }
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("FriendName"))) {
        c->Title.Caption = TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("Friend名称"), AFriendKind);
        c->Changed();
    }
    btnAddOrder->setText(AFriendKind == fkJxcSupplier ? QStringLiteral("采购单") : QStringLiteral("销售单"));
    TJxcFriendImageUtils::DisplayFriendIcon_Add(AFriendKind, btnAdd);
    TJxcFriendImageUtils::DisplayFriendIcon_Modify(AFriendKind, btnModify);
    TJxcFriendImageUtils::DisplayFriendIcon_Delete(AFriendKind, btnDelete);
    FExportXlsModuleName = TJxcFriendUtils::GetFriendChs_ByFriendKind(AFriendKind);
}

TGroupKind TJxcFrameFriendGrid::GroupKind() const
{
    return TJxcFriendUtils::FriendKind_To_GroupKind(FFriendKind);
}

void TJxcFrameFriendGrid::RebuildMoveToMenu()
{
    TGroupMoveMenuHelper::BuildSubItems(GroupKind(), popMoveTo, CurrentGroupID(), [this](int AGroupID) {
        if (AGroupID > 0)
            (void)Sub_ChangeGroupID(AGroupID); // told inside
    });
    popMoveTo->setEnabled(!IsEmpty());
}

bool TJxcFrameFriendGrid::IsEmpty() const
{
    return !FQuery->Active() || FQuery->IsEmpty();
}

bool TJxcFrameFriendGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Friend"), friendgrid_d::CalcFields))
        return false;
    RebuildGridColumns();
    SetFriendKind(FFriendKind);
    return true;
}

// --- loading ---

bool TJxcFrameFriendGrid::LoadRecords(const TJxcFriendLoad& ALoad)
{
    ForgetSearchShown();
    FListLoad = ALoad;
    ClearLastWhereAndTextColor();
    if (!EnsureFields())
        return false;
    if (!ALoad.KeepIndex)
        FQuery->SetIndexFieldNames(QString());
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    if (ALoad.FilterGroupID > 0)
        FLastWhere.SetGroupID(ALoad.FilterGroupID);
    if (!ALoad.RedColumn.isEmpty())
        SetColumnTextColor_Red(ALoad.RedColumn);
    FQuery->Last();
    if (!ALoad.IndexFieldNames.isEmpty()) {
        FQuery->SetIndexFieldNames(ALoad.IndexFieldNames);
        FQuery->Last();
    }
    return true;
}

bool TJxcFrameFriendGrid::LoadRecords_All()
{
    return LoadRecords(TJxcFriendListLoads::All(FFriendKind));
}

bool TJxcFrameFriendGrid::LoadRecords_All_OrderByCreationDateTime()
{
    return LoadRecords(TJxcFriendListLoads::All_OrderByCreationDateTime(FFriendKind));
}

bool TJxcFrameFriendGrid::LoadRecords_All_OrderByUpdateDateTime()
{
    return LoadRecords(TJxcFriendListLoads::All_OrderByUpdateDateTime(FFriendKind));
}

bool TJxcFrameFriendGrid::LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcFriendListLoads::ByCreationDateTime(FFriendKind, SS, EE));
}

bool TJxcFrameFriendGrid::LoadRecords_ByGroupID(int AGroupID)
{
    return LoadRecords(TJxcFriendListLoads::ByGroupID(FFriendKind, AGroupID));
}

bool TJxcFrameFriendGrid::LoadRecords_ByKey(const QString& AKey)
{
    const TJxcFriendLoad list = FListLoad.value_or(TJxcFriendListLoads::All(FFriendKind));
    const bool loaded = LoadRecords(TJxcFriendListLoads::ByKey(FFriendKind, AKey, &AnyDB()));
    FListLoad = list;
    MarkSearchShown([this] { LoadRecords(*FListLoad); });
    return loaded;
}

void TJxcFrameFriendGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

// --- commands ---

int TJxcFrameFriendGrid::Sub_AddRecord()
{
    const int group = FLastWhere.GetGroupID() > 0 ? FLastWhere.GetGroupID() : CurrentGroupID();
    const int id = TJxcDlgFriend_UI::Show_ForAdd(this, FFriendKind, QString(), group);
    if (id > 0) {
        if (!FQuery->Active())
            LoadRecords_All();
        ReopenDataSet_LocateNew(id);
    }
    return id;
}

bool TJxcFrameFriendGrid::Sub_ModifyRecord(bool AIsForRemark)
{
    if (IsEmpty())
        return false;
    if (!TEmployeePermissionUI::Check_AllowModifyOrder(this))
        return false;
    if (!TJxcDlgFriend_UI::Show_ForModify(this, CurrentFriendID(), AIsForRemark))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameFriendGrid::Sub_DeleteRecord()
{
    if (IsEmpty())
        return false;
    if (!TEmployeePermissionUI::Check_AllowDeleteOrder(this))
        return false;
    if (!TJxcFriendUtils::MsgBox_DeleteFriend(this, CurrentFriendID()))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameFriendGrid::Sub_ChangeGroupID(int ANewGroupID)
{
    if (IsEmpty() || CurrentGroupID() == ANewGroupID)
        return false;
    QString error;
    if (!TJxcFriendGroupMove::Store(CurrentFriendID(), ANewGroupID, error)) {
        TProcedure::MsgBox(
            this, QStringLiteral("移动失败，请重试！\r\n\r\n%1").arg(error), QStringLiteral("移动到"), 16);
        return false;
    }
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameFriendGrid::DB_ChangeGroupID_AfterDrag(int ANewGroupID)
{
    if (!GroupList() || !GroupList()->IsExist_ByGroupID(ANewGroupID))
        return false;
    return Sub_ChangeGroupID(ANewGroupID);
}

bool TJxcFrameFriendGrid::Sub_PrintExpress1_Normal()
{
    if (IsEmpty() || !JxcFriendGridHooks().PrintExpress)
        return false;
    TAddressRecord address;
    TJxcDataSet::GetAddressRecord(*FQuery, address);
    JxcFriendGridHooks().PrintExpress(this, address);
    return true;
}

bool TJxcFrameFriendGrid::Sub_PrintExpress2_Ewb()
{
    if (IsEmpty()) {
        Ui().ShowHintOver(this, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
        return false;
    }
    if (!JxcFriendGridHooks().PrintEwb)
        return false;
    TAddressRecord address;
    TJxcDataSet::GetAddressRecord(*FQuery, address);
    JxcFriendGridHooks().PrintEwb(this, address);
    return true;
}

int TJxcFrameFriendGrid::Sub_AddOrder()
{
    const auto& add
        = FFriendKind == fkJxcSupplier ? JxcFriendGridHooks().AddPurchase : JxcSalesGridHooks().ShowForAdd;
    if (!add)
        return 0;
    const int id = add(this, CurrentFriendID());
    // The owning window reloads its pages of this friend, so the new order shows there.
    if (id > 0)
        FAfterScrollTimer->ExecuteImmediately();
    return id;
}

// ---------------------------------------------------------------------------
// TJxcDlgSelectFriend

TJxcDlgSelectFriend::TJxcDlgSelectFriend(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectFriend"));
    resize(960, 560);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(body);
    layout->addWidget(splitter);

    pmTree = new QMenu(this);
    pmTree->setObjectName(QStringLiteral("pmTree"));
    menuAll = pmTree->addAction(QStringLiteral("全部Friend"));
    menuAll->setObjectName(QStringLiteral("menuAll"));
    auto* sorts = new QMenu(pmTree);
    menuRecentAdded = sorts->addAction(QStringLiteral("最近加入"));
    menuRecentAdded->setObjectName(QStringLiteral("menuRecentAdded"));
    menuRecentUpdated = sorts->addAction(QStringLiteral("最近更新"));
    menuRecentUpdated->setObjectName(QStringLiteral("menuRecentUpdated"));
    menuAll->setMenu(sorts);
    menuGroupAll = pmTree->addAction(QStringLiteral("全部Friend"));
    menuGroupAll->setObjectName(QStringLiteral("menuGroupAll"));
    menuGroupMod1 = pmTree->addAction(QStringLiteral("分组"));
    menuGroupMod1->setObjectName(QStringLiteral("menuGroupMod1"));
    menuGroupMod1->setVisible(false);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    frmTree = new TFrameGroupTreeMenu(left);
    frmTree->setObjectName(QStringLiteral("frmTree"));
    leftLayout->addWidget(frmTree, 1);
    auto* btnRefreshGroups = new QPushButton(QStringLiteral("刷新分组"), left);
    btnRefreshGroups->setObjectName(QStringLiteral("btnRefreshGroups"));
    btnRefreshGroups->setAutoDefault(false);
    leftLayout->addWidget(btnRefreshGroups);
    connect(btnRefreshGroups, &QPushButton::clicked, this, [this] {
        frmTree->RebuildTree();
        ExpandTree();
    });

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(right);
    bar->setObjectName(QStringLiteral("pnlToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    lblKey = new QLabel(QStringLiteral("模糊查找："), bar);
    cboKey = new QComboBox(bar);
    cboKey->setObjectName(QStringLiteral("cboKey"));
    cboKey->setEditable(true);
    cboKey->setMinimumWidth(180);
    auto tool = [bar](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::NewToolButton(bar, AName, ACaption);
    };
    btnSearch = tool("btnSearch", QStringLiteral("查找 "));
    btnCancelSearch = tool("btnCancelSearch", QStringLiteral("取消查找"));
    btnAdd = tool("btnAdd", QStringLiteral("添加Friend"));
    btnModify = tool("btnModify", QStringLiteral("修改"));
    btnDelete = tool("btnDelete", QStringLiteral("删除"));
    btnTools = tool("btnTools", QStringLiteral("工具箱"));
    for (QWidget* w : std::initializer_list<QWidget*> {
             lblKey, cboKey, btnSearch, btnCancelSearch, btnAdd, btnModify, btnDelete, btnTools})
        barLayout->addWidget(w);
    barLayout->addStretch(1);
    imgFriendKind = new QLabel(bar);
    imgFriendKind->setObjectName(QStringLiteral("imgFriendKind"));
    barLayout->addWidget(imgFriendKind);
    rightLayout->addWidget(bar);
    frmFriendGrid = new TJxcFrameFriendGrid(right);
    frmFriendGrid->setObjectName(QStringLiteral("frmFriendGrid"));
    rightLayout->addWidget(frmFriendGrid, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 780});
    TControlHelper::SetAlign(body, alClient);

    frmFriendGrid->HideToolbars();
    frmFriendGrid->HideIndicator();
    auto* pick = new QAction(QStringLiteral("选择"), this);
    pick->setObjectName(QStringLiteral("ActionPick"));
    connect(pick, &QAction::triggered, this, [this] { btnOK->click(); });
    frmFriendGrid->FDoubleClickTarget = pick;
    auto* count = new QAction(this);
    connect(count, &QAction::triggered, this, &TJxcDlgSelectFriend::UpdateCaption);
    frmFriendGrid->FAction_DisplayRecordCount = count;

    connect(menuAll, &QAction::triggered, frmFriendGrid, [this] { frmFriendGrid->LoadRecords_All(); });
    connect(menuGroupAll, &QAction::triggered, frmFriendGrid, [this] { frmFriendGrid->LoadRecords_All(); });
    connect(menuRecentAdded, &QAction::triggered, this,
        [this] { frmFriendGrid->LoadRecords_All_OrderByCreationDateTime(); });
    connect(menuRecentUpdated, &QAction::triggered, this,
        [this] { frmFriendGrid->LoadRecords_All_OrderByUpdateDateTime(); });
    connect(menuGroupMod1, &QAction::triggered, this, [this] {
        if (frmTree->SelectedGroupID() > 0)
            frmFriendGrid->LoadRecords_ByGroupID(frmTree->SelectedGroupID());
    });
    connect(btnSearch, &QToolButton::clicked, this,
        [this] { frmFriendGrid->LoadRecords_ByKey(cboKey->currentText()); });
    connect(btnCancelSearch, &QToolButton::clicked, this,
        [this] { frmFriendGrid->LoadRecords_All_OrderByUpdateDateTime(); });
    connect(btnAdd, &QToolButton::clicked, this, [this] { frmFriendGrid->Sub_AddRecord(); });
    connect(btnModify, &QToolButton::clicked, this, [this] { frmFriendGrid->Sub_ModifyRecord(false); });
    connect(btnDelete, &QToolButton::clicked, this,
        [this] { (void)frmFriendGrid->Sub_DeleteRecord(); }); // told inside
    connect(btnTools, &QToolButton::clicked, frmFriendGrid, &TBaseFrameDataGrid::btnBaseToolsClick);
}

bool TJxcDlgSelectFriend::Init_ByFriendID(int AFriendKind, int AOldFriendID)
{
    FFriendKind = AFriendKind;
    btnAdd->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("添加Friend"), AFriendKind));
    TJxcFriendImageUtils::SetFormIcon(AFriendKind, this);
    TJxcFriendImageUtils::DisplayFriendIcon(AFriendKind, imgFriendKind);
    TJxcFriendImageUtils::DisplayFriendIcon_Add(AFriendKind, btnAdd);
    TJxcFriendImageUtils::DisplayFriendIcon_Modify(AFriendKind, btnModify);
    TJxcFriendImageUtils::DisplayFriendIcon_Delete(AFriendKind, btnDelete);
    for (QAction* a : {menuAll, menuGroupAll})
        a->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("全部Friend"), AFriendKind));
    frmTree->Init(
        TJxcFriendUtils::FriendKind_To_GroupKind(AFriendKind), pmTree, menuGroupAll, menuGroupMod1, nullptr);
    frmTree->BuildTree();
    ExpandTree();
    frmFriendGrid->SetFriendKind(AFriendKind);
    frmFriendGrid->LoadRecords_All();
    if (AOldFriendID > 0)
        frmFriendGrid->QueryFriend()->Locate(QStringLiteral("FriendID"), AOldFriendID);
    UpdateCaption();
    return true;
}

void TJxcDlgSelectFriend::ExpandTree()
{
    // The two sort items stay in sight under the first "all" node.
    frmTree->tvMenu->expandAll();
}

int TJxcDlgSelectFriend::SelectedFriendID() const
{
    return frmFriendGrid->CurrentFriendID();
}

void TJxcDlgSelectFriend::UpdateCaption()
{
    const TDataSet* q = frmFriendGrid->QueryFriend();
    const int count = q->Active() ? q->RecordCount() : 0;
    setWindowTitle(QStringLiteral("选择/查找%1   [共%2条记录]")
                       .arg(TJxcFriendUtils::GetFriendChs_ByFriendKind(FFriendKind))
                       .arg(count));
}

bool TJxcDlgSelectFriend::CheckAndSave()
{
    // Nothing to choose: the picker stays open.
    return frmFriendGrid->QueryFriend()->Active() && !frmFriendGrid->QueryFriend()->IsEmpty();
}

bool TJxcDlgSelectFriend::FormKeyPress(QKeyEvent* AEvent)
{
    const bool inKey = cboKey->isAncestorOf(focusWidget()) || focusWidget() == cboKey;
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && inKey) {
        btnSearch->click();
        return true;
    }
    if (AEvent->key() == Qt::Key_Backspace && frmFriendGrid->isAncestorOf(focusWidget())) {
        cboKey->setEditText(QString());
        cboKey->setFocus();
        return true;
    }
    return TBaseDlgOKCancel::FormKeyPress(AEvent);
}

int TJxcDlgSelectFriend_UI::Show_ByFriendID(
    QWidget* AOwner, int AFriendKind, int AOldFriendID, const QString& ATypedKey)
{
    TJxcDlgSelectFriend dlg(AOwner);
    dlg.Init_ByFriendID(AFriendKind, AOldFriendID);
    if (!ATypedKey.isEmpty()) {
        // The name's next letters, typed while the picker was built, go on in its box.
        TKeyboardHelper::KeepTypeAhead(&dlg);
        dlg.cboKey->setEditText(ATypedKey + TKeyboardHelper::TakeTypedAheadText(&dlg));
        // The search goes on with the next keys, nothing of it selected.
        TKeyboardHelper::SetOpeningFieldTypedInto(dlg.cboKey);
    }
    return dlg.exec() == QDialog::Accepted ? dlg.SelectedFriendID() : 0;
}
