#include "inventory/documents/screens/JxcFrameSalesGrid.h"

#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/NumberState.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFrameSalesGrid);

namespace jxcframesalesgrid_detail {

const char* const ColumnRules = "Calc_SalesIDString,销售单号,20,left\n"
                                "FriendName,客户名称,25,left\n"
                                "GoodsText,商品摘要,20,left\n"
                                "GoodsQty,总数量,8,center,0.######\n"
                                "GoodsMoney,总金额,13,right,￥0.00\n"
                                "GoodsCostMoney,商品成本,11,right,0.00\n"
                                "OtherCostMoney,其它成本,11,right,0.00\n"
                                "Profit,利润,12,right,￥0.00\n"
                                "SalesMan,业务员,10,center\n"
                                "TransactionMode,交易方式,12,center\n"
                                "LogisticsName,物流公司,10,center\n"
                                "LogisticsWayBillNo,运单号码,16,center\n"
                                "Calc_CollectionStateString,收款状态,22,left\n"
                                "Calc_CollectionMoney1,应收款,10,right,0.00\n"
                                "Calc_CollectionMoney2,已收款,10,right,0.00\n"
                                "Calc_CollectionMoney3,未收款,10,right,0.00\n"
                                "Calc_StockOutStateString,出库状态,22,left\n"
                                "Calc_StockOutQty1,应出库,8,center,0.######\n"
                                "Calc_StockOutQty2,已出库,8,center,0.######\n"
                                "Calc_StockOutQty3,未出库,8,center,0.######\n"
                                "Calc_InvoiceStateString,开票状态,22,left\n"
                                "Calc_InvoiceMoney1,应开票,10,right,0.00\n"
                                "Calc_InvoiceMoney2,已开票,10,right,0.00\n"
                                "Calc_InvoiceMoney3,未开票,10,right,0.00\n"
                                "Calc_CreationDateTime,销售时间,18,left\n"
                                "CreatorEmployeeName,操作员,10,center\n"
                                "Calc_Remark,备注,25,left\n"
                                "SalesKind,销售类型,10,center\n"
                                "Address,客户地址,15,left\n"
                                "ContactName,客户姓名,10,left\n"
                                "PhoneNumbers,客户电话,15,left\n";

const std::vector<TJxcCalcFieldDef> CalcFields = {
    {"Calc_Checked", ftBoolean, 0},
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_LogisticsPackageCount", ftString, 20},
    {"Calc_CollectionStateString", ftString, 50},
    {"Calc_CollectionMoney1", ftFloat, 0},
    {"Calc_CollectionMoney2", ftFloat, 0},
    {"Calc_CollectionMoney3", ftFloat, 0},
    {"Calc_StockOutStateString", ftString, 50},
    {"Calc_StockOutQty1", ftFloat, 0},
    {"Calc_StockOutQty2", ftFloat, 0},
    {"Calc_StockOutQty3", ftFloat, 0},
    {"Calc_InvoiceStateString", ftString, 50},
    {"Calc_InvoiceMoney1", ftFloat, 0},
    {"Calc_InvoiceMoney2", ftFloat, 0},
    {"Calc_InvoiceMoney3", ftFloat, 0},
    {"Calc_Remark", ftString, 700},
};

const char* const QtySums = "GoodsQty,Calc_StockOutQty1,Calc_StockOutQty2,Calc_StockOutQty3";
const char* const MoneySums = "GoodsMoney,GoodsCostMoney,OtherCostMoney,Profit,Calc_CollectionMoney1,"
                              "Calc_CollectionMoney2,Calc_CollectionMoney3,Calc_InvoiceMoney1,"
                              "Calc_InvoiceMoney2,Calc_InvoiceMoney3";
const QString StateColumns
    = QStringLiteral("Calc_CollectionStateString,Calc_StockOutStateString,Calc_InvoiceStateString");

} // namespace jxcframesalesgrid_detail

namespace salesgrid_d = jxcframesalesgrid_detail;

TJxcSalesGridHooks& JxcSalesGridHooks()
{
    static TJxcSalesGridHooks hooks;
    return hooks;
}

TJxcFrameSalesGrid::TJxcFrameSalesGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameSalesGrid"));
    FQuery->SetName(QStringLiteral("QuerySales"));
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom T_JXC_SALES\r\nwhere 1=2"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Sales"), salesgrid_d::CalcFields);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(salesgrid_d::ColumnRules));
    BuildMenusAndToolBars();
    connect(btnSearchOK, &QPushButton::clicked, this, &TJxcFrameSalesGrid::btnSearchOKClick);

    F_TableName = QStringLiteral("t_Jxc_Sales");
    F_KeyFieldName = QStringLiteral("SalesID");
    FExportXlsModuleName = QStringLiteral("销售单");
    FDoubleClickTarget = popModify;
    AfterConstruction();

    Grid1->BeginColumnsUpdate();
    auto sums = [this](const char* AFields, const QString& AFormat) {
        for (const QString& name : QString::fromLatin1(AFields).split(u',')) {
            if (TColumnEh* c = Grid1->FieldColumn(name)) {
                c->Footer.ValueType = fvtSum;
                c->Footer.DisplayFormat = AFormat;
            }
        }
    };
    sums(salesgrid_d::QtySums, QStringLiteral("0.######"));
    sums(salesgrid_d::MoneySums, QStringLiteral("0.00"));
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    Set3StatesBlue();
    TEmployeePermissionUI::TryHideColumn_ForSales(Grid1);
}

TJxcFrameSalesGrid::~TJxcFrameSalesGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFrameSalesGrid::BuildMenusAndToolBars()
{
    using namespace salesgrid_d;
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popAdd = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAdd", QStringLiteral("添加销售单"));
    popCopy = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popCopy", QStringLiteral("/复制销售单"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("/修改"));
    popDelete = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("/删除"));
    PopupMenuRight->addSeparator();
    popCollectSingle
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popCollectSingle", QStringLiteral("/单笔收款"));
    popStockOutSingle
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popStockOutSingle", QStringLiteral("/单笔出库"));
    popInvoiceSingle
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popInvoiceSingle", QStringLiteral("/单笔开票"));
    PopupMenuRight->addSeparator();
    // The related records of the row's order and customer.
    TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popHolder_All", QStringLiteral("popHolder_All"));
    popRefresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));

    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord_Auto(); });
    connect(popCopy, &QAction::triggered, this, [this] { Sub_AddRecord_Repeat(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    connect(popCollectSingle, &QAction::triggered, this,
        [this] { RunState(JxcSalesGridHooks().CollectSingle, true); });
    connect(popInvoiceSingle, &QAction::triggered, this,
        [this] { RunState(JxcSalesGridHooks().InvoiceSingle, true); });
    connect(popStockOutSingle, &QAction::triggered, this, [this] {
        if (IsEmptyWithHint())
            return;
        // An order already out asks before another stock-out.
        if (CurrentIntegerOf(QStringLiteral("StockOutState")) == nsAll
            && Ui().MessageBoxFor(this,
                   QStringLiteral("该销售单<%1>已经全部出库，要继续吗?").arg(CurrentSalesIDString()),
                   QStringLiteral("已出库"), MsgFlags::YesNo | MsgFlags::IconWarning)
                != MsgFlags::ResultYes)
            return;
        RunState(JxcSalesGridHooks().StockOutSingle, true);
    });

    btnAdd = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnAdd", QStringLiteral("添加销售"));
    btnCopy = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnCopy", QStringLiteral("重复销售"));
    btnModify = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnModify", QStringLiteral("修改"));
    btnDelete = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnDelete", QStringLiteral("删除"));
    btnStockOut = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnStockOut", QStringLiteral("出库"));
    btnCollect = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnCollect", QStringLiteral("收款"));
    btnInvoice = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnInvoice", QStringLiteral("开票"));
    btnPrintOrder = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnPrintOrder", QStringLiteral("打印销售单"));
    btnPrintExpress = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnPrintExpress", QStringLiteral("打印快递单"));
    connect(btnAdd, &QToolButton::clicked, popAdd, &QAction::trigger);
    connect(btnCopy, &QToolButton::clicked, popCopy, &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    connect(btnDelete, &QToolButton::clicked, popDelete, &QAction::trigger);
    connect(btnPrintOrder, &QToolButton::clicked, this, [this] { Sub_PrintOrder(); });
    connect(btnPrintExpress, &QToolButton::clicked, this, [this] {
        if (!IsEmptyWithHint() && JxcSalesGridHooks().PrintExpress)
            JxcSalesGridHooks().PrintExpress(btnPrintExpress, FQuery.get(), nullptr);
    });

    // "出库", "收款", "开票": the single command for the current order and the batch run.
    auto statePopup = [this](QToolButton* AButton, const char* AName, const QString& ASingle,
                          QAction* ASingleAction, const QString& ABatch, std::function<void()> ARunBatch) {
        TJxcListFrameParts::AddStatePopup(this, AButton, AName, ASingle, ASingleAction, ABatch, ARunBatch,
            *FQuery, QStringLiteral("销售单号"), [this] { return CurrentSalesIDString(); });
    };
    statePopup(btnStockOut, "PopupMenuStockOut", QStringLiteral("单笔出库"), popStockOutSingle,
        QStringLiteral("批量出库"), [this] { RunBatch(JxcSalesGridHooks().StockOutBatch, false); });
    statePopup(btnCollect, "PopupMenuCollect", QStringLiteral("单笔收款"), popCollectSingle,
        QStringLiteral("批量收款"), [this] { RunBatch(JxcSalesGridHooks().CollectBatch, true); });
    statePopup(btnInvoice, "PopupMenuInvoice", QStringLiteral("单笔开票"), popInvoiceSingle,
        QStringLiteral("批量开票"), [this] { RunBatch(JxcSalesGridHooks().InvoiceBatch, false); });
}

void TJxcFrameSalesGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcSalesDataSet::Calc_SalesIDString(ADataSet);
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_LogisticsPackageCount")))
        f->SetAsString(QStringLiteral("%1件").arg(
            ADataSet.FieldByName(QStringLiteral("LogisticsPackageCount")).AsInteger()));
    TJxcSalesDataSet::Calc_3StatesAndValues(ADataSet, false, true);
    TJxcRemark::Calc_Remark(ADataSet);
}

bool TJxcFrameSalesGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Sales"), salesgrid_d::CalcFields))
        return false;
    RebuildGridColumns();
    return true;
}

void TJxcFrameSalesGrid::Set3StatesBlue()
{
    SetColumnTextColor_Blue(salesgrid_d::StateColumns);
}

// --- loading ---

bool TJxcFrameSalesGrid::LoadRecords(const TJxcSalesLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    Set3StatesBlue();
    if (!EnsureFields())
        return false;
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    switch (ALoad.Filter) {
    case TSalesLoadFilter::All:
        FLastWhere.SetAll();
        break;
    case TSalesLoadFilter::Friend:
        FLastWhere.SetFriendID(ALoad.FilterFriendID);
        break;
    case TSalesLoadFilter::SalesKind:
        FLastWhere.SetSalesKind(ALoad.FilterText);
        break;
    case TSalesLoadFilter::SalesMan:
        FLastWhere.SetSalesMan(ALoad.FilterText);
        break;
    case TSalesLoadFilter::None:
        break;
    }
    if (!ALoad.RedColumn.isEmpty())
        SetColumnTextColor_Red(ALoad.RedColumn);
    FQuery->Last();
    return true;
}

bool TJxcFrameSalesGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesListLoads::All());
}

bool TJxcFrameSalesGrid::LoadRecords_RecentCount(int ARecentCount)
{
    return LoadRecords(TJxcSalesListLoads::RecentCount(ARecentCount, TJxcSalesDB::GetRecordCount()));
}

bool TJxcFrameSalesGrid::LoadRecords_ByDateRange(TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcSalesListLoads::ByDateRange(EE, SS));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID(AFriendID));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_ByDateTime(AFriendID, EE, SS));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_CollectionState(AFriendID, AIsAllCollected));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_StockOutState(int AFriendID, bool AIsAllOut)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_StockOutState(AFriendID, AIsAllOut));
}

bool TJxcFrameSalesGrid::LoadRecords_ByCollectionState(bool AIsAllCollected)
{
    return LoadRecords(TJxcSalesListLoads::ByCollectionState(AIsAllCollected));
}

bool TJxcFrameSalesGrid::LoadRecords_ByStockOutState(bool AIsAllOut)
{
    return LoadRecords(TJxcSalesListLoads::ByStockOutState(AIsAllOut));
}

bool TJxcFrameSalesGrid::LoadRecords_ByInvoiceState(bool AIsAllInvoiced)
{
    return LoadRecords(TJxcSalesListLoads::ByInvoiceState(AIsAllInvoiced));
}

bool TJxcFrameSalesGrid::LoadRecords_ByInvoiceState_IsNoInvoiceRequired()
{
    return LoadRecords(TJxcSalesListLoads::ByInvoiceState_IsNoInvoiceRequired());
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesKind(const QString& ASalesKind)
{
    return LoadRecords(TJxcSalesListLoads::BySalesKind(ASalesKind));
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesMan(const QString& ASalesMan)
{
    return LoadRecords(TJxcSalesListLoads::BySalesMan(ASalesMan));
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesMan_ByDateTime(
    const QString& ASalesMan, TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcSalesListLoads::BySalesMan_ByDateTime(ASalesMan, EE, SS));
}

bool TJxcFrameSalesGrid::LoadRecords_ByTransactionMode(const QString& ATransactionMode)
{
    return LoadRecords(TJxcSalesListLoads::ByTransactionMode(ATransactionMode));
}

bool TJxcFrameSalesGrid::LoadRecords_ByLogisticsName(const QString& ALogisticsName)
{
    return LoadRecords(TJxcSalesListLoads::ByLogisticsName(ALogisticsName));
}

bool TJxcFrameSalesGrid::LoadRecords_ByKey(const QString& AKey)
{
    return LoadRecords(TJxcSalesListLoads::ByKey(AKey, &AnyDB()));
}

bool TJxcFrameSalesGrid::LoadRecords_ByComboArgs(const TSalesComboSelectArgs& AArgs)
{
    return LoadRecords(TJxcSalesListLoads::ByComboArgs(AArgs));
}

void TJxcFrameSalesGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

// --- commands ---

bool TJxcFrameSalesGrid::IsEmptyWithHint()
{
    return TJxcListFrameParts::IsEmptyWithHint(this, *FQuery);
}

int TJxcFrameSalesGrid::Sub_AddRecord_Auto()
{
    return TJxcOrderListCommands::AddNew(
        this, *FQuery, JxcSalesGridHooks().ShowForAdd, [this] { return LoadRecords_All(); });
}

int TJxcFrameSalesGrid::Sub_AddRecord_Repeat()
{
    return TJxcOrderListCommands::AddCopy(this, *FQuery, CurrentSalesID(),
        QStringLiteral("正在读取旧的销售单..."), JxcSalesGridHooks().ShowForCopy,
        [this] { return LoadRecords_All(); });
}

bool TJxcFrameSalesGrid::Sub_ModifyRecord()
{
    return TJxcOrderListCommands::Modify(this, *FQuery, CurrentSalesID(), JxcSalesGridHooks().ShowForModify);
}

bool TJxcFrameSalesGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    if (!TEmployeePermissionUI::Check_AllowDeleteOrder(this))
        return false;
    const int id = CurrentSalesID();
    if (id < 1)
        return false;
    const QString related = TJxcSalesDelete::RelatedRecordsText(id);
    const QString number = CurrentSalesIDString();
    const bool deleted = TJxcListFrameParts::DeleteOrder(this, QStringLiteral("销售单"), number,
        related.isEmpty() ? QString() : TJxcSalesDelete::RefusalText(number, related),
        [id](QString& AError) { return TJxcSalesDelete::Delete(id, AError); });
    if (deleted)
        RefreshAllRecords_Silent();
    Grid1->setFocus();
    return deleted;
}

bool TJxcFrameSalesGrid::Sub_PrintOrder()
{
    if (IsEmptyWithHint() || CurrentSalesID() <= 0 || !JxcSalesGridHooks().PrintOrder)
        return false;
    JxcSalesGridHooks().PrintOrder(this, CurrentSalesID());
    return true;
}

void TJxcFrameSalesGrid::RunState(const std::function<int(QWidget*, int)>& ASingle, bool ATellOwner)
{
    TJxcOrderListCommands::RunState(this, *FQuery, CurrentSalesID(), ASingle, ATellOwner);
}

void TJxcFrameSalesGrid::RunBatch(const std::function<bool(QWidget*)>& ABatch, bool ATellOwner)
{
    TJxcOrderListCommands::RunBatch(this, ABatch, ATellOwner);
}
