#include "inventory/documents/screens/JxcFramePurchaseGrid.h"

#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "ui/SmallDialogs.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFramePurchaseGrid);

namespace jxcframepurchasegrid_detail {

const char* const ColumnRules = "Calc_PurchaseIDString,采购单号,20,left\n"
                                "FriendName,供应商,25,left\n"
                                "GoodsText,商品摘要,20,left\n"
                                "GoodsQty,总数量,8,center,0.######\n"
                                "GoodsMoney,总金额,13,right,￥0.00\n"
                                "TransactionMode,交易方式,12,center\n"
                                "LogisticsName,物流公司,10,center\n"
                                "Calc_PaymentStateString,付款状态,22,left\n"
                                "Calc_PaymentMoney1,应付款,10,right,0.00\n"
                                "Calc_PaymentMoney2,已付款,10,right,0.00\n"
                                "Calc_PaymentMoney3,未付款,10,right,0.00\n"
                                "Calc_StockInStateString,入库状态,22,left\n"
                                "Calc_StockInQty1,应入库,8,center,0.######\n"
                                "Calc_StockInQty2,已入库,8,center,0.######\n"
                                "Calc_StockInQty3,未入库,8,center,0.######\n"
                                "Calc_InvoiceStateString,发票状态,22,left\n"
                                "Calc_InvoiceMoney1,应收票,10,right,0.00\n"
                                "Calc_InvoiceMoney2,已收票,10,right,0.00\n"
                                "Calc_InvoiceMoney3,未收票,10,right,0.00\n"
                                "Calc_CreationDateTime,采购时间,18,left\n"
                                "CreatorEmployeeName,操作员,10,center\n"
                                "Calc_Remark,备注,25,left\n";

const std::vector<TJxcCalcFieldDef> CalcFields = {
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_PurchaseIDString", ftString, 30},
    {"Calc_PaymentStateString", ftString, 50},
    {"Calc_PaymentMoney1", ftFloat, 0},
    {"Calc_PaymentMoney2", ftFloat, 0},
    {"Calc_PaymentMoney3", ftFloat, 0},
    {"Calc_StockInStateString", ftString, 50},
    {"Calc_StockInQty1", ftFloat, 0},
    {"Calc_StockInQty2", ftFloat, 0},
    {"Calc_StockInQty3", ftFloat, 0},
    {"Calc_InvoiceStateString", ftString, 50},
    {"Calc_InvoiceMoney1", ftFloat, 0},
    {"Calc_InvoiceMoney2", ftFloat, 0},
    {"Calc_InvoiceMoney3", ftFloat, 0},
    {"Calc_Remark", ftString, 700},
};

const char* const QtySums = "GoodsQty,Calc_StockInQty1,Calc_StockInQty2,Calc_StockInQty3";
const char* const MoneySums = "GoodsMoney,Calc_PaymentMoney1,Calc_PaymentMoney2,Calc_PaymentMoney3";
const QString StateColumns
    = QStringLiteral("Calc_PaymentStateString,Calc_StockInStateString,Calc_InvoiceStateString");

// The check mark is kept per row (not recomputed), so the batch dialogs
// can tick orders.
bool Define(TDataSet& ADataSet)
{
    return TJxcListFrameParts::Define(ADataSet, QStringLiteral("t_Jxc_Purchase"), CalcFields)
        && ADataSet.AddField(QStringLiteral("Calc_Checked"), ftBoolean);
}

} // namespace jxcframepurchasegrid_detail

namespace purchasegrid_d = jxcframepurchasegrid_detail;

TJxcPurchaseGridHooks& JxcPurchaseGridHooks()
{
    static TJxcPurchaseGridHooks hooks;
    return hooks;
}

TJxcFramePurchaseGrid::TJxcFramePurchaseGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFramePurchaseGrid"));
    FQuery->SetName(QStringLiteral("QueryPurchase"));
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom T_JXC_PURCHASE\r\nwhere 1=2"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    purchasegrid_d::Define(*FQuery);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(purchasegrid_d::ColumnRules));
    BuildMenusAndToolBars();
    connect(btnSearchOK, &QPushButton::clicked, this, &TJxcFramePurchaseGrid::btnSearchOKClick);

    F_TableName = QStringLiteral("t_Jxc_Purchase");
    F_KeyFieldName = QStringLiteral("PurchaseID");
    FExportXlsModuleName = QStringLiteral("采购单");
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
    sums(purchasegrid_d::QtySums, QStringLiteral("0.######"));
    sums(purchasegrid_d::MoneySums, QStringLiteral("0.00"));
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    Set3StatesBlue();
}

TJxcFramePurchaseGrid::~TJxcFramePurchaseGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFramePurchaseGrid::BuildMenusAndToolBars()
{
    using P = TJxcListFrameParts;
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popAdd = P::AddMenuItem(PopupMenuRight, "popAdd", QStringLiteral("添加采购单"));
    popCopy = P::AddMenuItem(PopupMenuRight, "popCopy", QStringLiteral("/复制采购单"));
    popModify = P::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("/修改"));
    popDelete = P::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("/删除"));
    PopupMenuRight->addSeparator();
    popPaySingle = P::AddMenuItem(PopupMenuRight, "popPaySingle", QStringLiteral("/单笔付款"));
    popStockInSingle = P::AddMenuItem(PopupMenuRight, "popStockInSingle", QStringLiteral("/单笔入库"));
    popInvoiceSingle = P::AddMenuItem(PopupMenuRight, "popInvoiceSingle", QStringLiteral("/单笔收票"));
    PopupMenuRight->addSeparator();
    popRefresh = P::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));

    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord_Auto(); });
    connect(popCopy, &QAction::triggered, this, [this] { Sub_AddRecord_Repeat(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    connect(popPaySingle, &QAction::triggered, this, [this] { RunState(JxcPurchaseGridHooks().PaySingle); });
    connect(popInvoiceSingle, &QAction::triggered, this,
        [this] { RunState(JxcPurchaseGridHooks().InvoiceSingle); });
    connect(popStockInSingle, &QAction::triggered, this, [this] {
        if (IsEmptyWithHint())
            return;
        // A fully received order asks before another receipt.
        if (CurrentIntegerOf(QStringLiteral("StockInState")) == nsAll
            && Ui().MessageBoxFor(this,
                   QStringLiteral("该采购单<%1>已经全部入库，要继续吗?").arg(CurrentPurchaseIDString()),
                   QStringLiteral("已入库"), MsgFlags::YesNo | MsgFlags::IconWarning)
                != MsgFlags::ResultYes)
            return;
        RunState(JxcPurchaseGridHooks().StockInSingle);
    });

    auto tool = [this](const char* AName, const QString& ACaption) {
        return P::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAdd = tool("btnAdd", QStringLiteral("添加采购"));
    btnCopy = tool("btnCopy", QStringLiteral("重复采购"));
    btnModify = tool("btnModify", QStringLiteral("修改"));
    btnDelete = tool("btnDelete", QStringLiteral("删除"));
    btnPay = tool("btnPay", QStringLiteral("付款"));
    btnStockIn = tool("btnStockIn", QStringLiteral("入库"));
    btnInvoice = tool("btnInvoice", QStringLiteral("发票"));
    btnPrintOrder = tool("btnPrintOrder", QStringLiteral("打印采购单"));
    btnPrintExpress = tool("btnPrintExpress", QStringLiteral("打印快递单"));
    connect(btnAdd, &QToolButton::clicked, popAdd, &QAction::trigger);
    connect(btnCopy, &QToolButton::clicked, popCopy, &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    connect(btnDelete, &QToolButton::clicked, popDelete, &QAction::trigger);
    connect(btnPrintOrder, &QToolButton::clicked, this, [this] {
        if (!IsEmptyWithHint() && CurrentPurchaseID() > 0 && JxcPurchaseGridHooks().PrintOrder)
            JxcPurchaseGridHooks().PrintOrder(this, CurrentPurchaseID());
    });
    connect(btnPrintExpress, &QToolButton::clicked, this, [this] {
        if (!IsEmptyWithHint() && JxcPurchaseGridHooks().PrintExpress)
            JxcPurchaseGridHooks().PrintExpress(btnPrintExpress, FQuery.get(), nullptr);
    });

    // "付款", "入库", "发票": the single command for the current order and the batch run.
    auto statePopup = [this](QToolButton* AButton, const char* AName, const QString& ASingle,
                          QAction* ASingleAction, const QString& ABatch, std::function<void()> ARunBatch) {
        P::AddStatePopup(this, AButton, AName, ASingle, ASingleAction, ABatch, ARunBatch, *FQuery,
            QStringLiteral("采购单号"), [this] { return CurrentPurchaseIDString(); });
    };
    statePopup(btnPay, "PopupMenuPay", QStringLiteral("单笔付款"), popPaySingle, QStringLiteral("批量付款"),
        [this] { RunBatch(JxcPurchaseGridHooks().PayBatch); });
    statePopup(btnStockIn, "PopupMenuStockIn", QStringLiteral("单笔入库"), popStockInSingle,
        QStringLiteral("批量入库"), [this] { RunBatch(JxcPurchaseGridHooks().StockInBatch); });
    statePopup(btnInvoice, "PopupMenuInvoice", QStringLiteral("单笔收票"), popInvoiceSingle,
        QStringLiteral("批量收票"), [this] { RunBatch(JxcPurchaseGridHooks().InvoiceBatch); });
}

void TJxcFramePurchaseGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcPurchaseDataSet::Calc_PurchaseIDString(ADataSet);
    TJxcPurchaseDataSet::Calc_3States(ADataSet, false, true);
    TJxcRemark::Calc_Remark(ADataSet);
}

bool TJxcFramePurchaseGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!purchasegrid_d::Define(*FQuery))
        return false;
    RebuildGridColumns();
    return true;
}

void TJxcFramePurchaseGrid::Set3StatesBlue()
{
    SetColumnTextColor_Blue(purchasegrid_d::StateColumns);
}

bool TJxcFramePurchaseGrid::LoadRecords(const TJxcPurchaseLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    Set3StatesBlue();
    if (!EnsureFields())
        return false;
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    if (ALoad.Filter == TSalesLoadFilter::All)
        FLastWhere.SetAll();
    else if (ALoad.Filter == TSalesLoadFilter::Friend)
        FLastWhere.SetFriendID(ALoad.FilterFriendID);
    if (!ALoad.RedColumn.isEmpty())
        SetColumnTextColor_Red(ALoad.RedColumn);
    FQuery->Last();
    return true;
}

bool TJxcFramePurchaseGrid::LoadRecords_All()
{
    return LoadRecords(TJxcPurchaseListLoads::All());
}

bool TJxcFramePurchaseGrid::LoadRecords_RecentCount(int ARecentCount)
{
    return LoadRecords(
        TJxcPurchaseListLoads::RecentCount(ARecentCount, TJxcPurchaseListLoads::RecordCount()));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByDateRange(TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcPurchaseListLoads::ByDateRange(EE, SS));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByDateRangeMenuItem(QObject* AMenuItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(AMenuItem, SS, EE))
        return false;
    return LoadRecords_ByDateRange(EE, SS);
}

bool TJxcFramePurchaseGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcPurchaseListLoads::ByFriendID_ByDateTime(AFriendID, SS, EE));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcPurchaseListLoads::ByFriendID(AFriendID));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByKey(const QString& AKey)
{
    return LoadRecords(TJxcPurchaseListLoads::ByKey(AKey, &AnyDB()));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByPaymentState(bool AIsAllPaid)
{
    return LoadRecords(TJxcPurchaseListLoads::ByPaymentState(AIsAllPaid));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByStockInState(bool AIsAllIn)
{
    return LoadRecords(TJxcPurchaseListLoads::ByStockInState(AIsAllIn));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByInvoiceState(bool AIsAllInvoiced)
{
    return LoadRecords(TJxcPurchaseListLoads::ByInvoiceState(AIsAllInvoiced));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByInvoiceState_IsNoInvoiceRequired()
{
    return LoadRecords(TJxcPurchaseListLoads::ByInvoiceState_IsNoInvoiceRequired());
}

bool TJxcFramePurchaseGrid::LoadRecords_ByTransactionMode(const QString& AMode)
{
    return LoadRecords(TJxcPurchaseListLoads::ByTransactionMode(AMode));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByLogisticsName(const QString& AName)
{
    return LoadRecords(TJxcPurchaseListLoads::ByLogisticsName(AName));
}

void TJxcFramePurchaseGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

bool TJxcFramePurchaseGrid::IsEmptyWithHint()
{
    return TJxcListFrameParts::IsEmptyWithHint(this, *FQuery);
}

int TJxcFramePurchaseGrid::Sub_AddRecord_Auto()
{
    return TJxcOrderListCommands::AddNew(
        this, *FQuery, JxcPurchaseGridHooks().ShowForAdd, [this] { return LoadRecords_All(); });
}

int TJxcFramePurchaseGrid::Sub_AddRecord_Repeat()
{
    return TJxcOrderListCommands::AddCopy(this, *FQuery, CurrentPurchaseID(),
        QStringLiteral("正在读取旧的采购单..."), JxcPurchaseGridHooks().ShowForCopy,
        [this] { return LoadRecords_All(); });
}

bool TJxcFramePurchaseGrid::Sub_ModifyRecord()
{
    return TJxcOrderListCommands::Modify(
        this, *FQuery, CurrentPurchaseID(), JxcPurchaseGridHooks().ShowForModify);
}

bool TJxcFramePurchaseGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    if (!TEmployeePermissionUI::Check_AllowDeleteOrder(this))
        return false;
    const int id = CurrentPurchaseID();
    if (id < 1)
        return false;
    const QString related = TJxcPurchaseDelete::RelatedRecordsText(id);
    const QString number = CurrentPurchaseIDString();
    const bool deleted = TJxcListFrameParts::DeleteOrder(this, QStringLiteral("采购单"), number,
        related.isEmpty() ? QString() : TJxcPurchaseDelete::RefusalText(number, related),
        [id](QString& AError) { return TJxcPurchaseDelete::Delete(id, AError); });
    if (deleted)
        RefreshAllRecords_Silent();
    Grid1->setFocus();
    return deleted;
}

void TJxcFramePurchaseGrid::RunState(const std::function<int(QWidget*, int)>& ASingle)
{
    TJxcOrderListCommands::RunState(this, *FQuery, CurrentPurchaseID(), ASingle, true);
}

void TJxcFramePurchaseGrid::RunBatch(const std::function<bool(QWidget*)>& ABatch)
{
    TJxcOrderListCommands::RunBatch(this, ABatch, false);
}
