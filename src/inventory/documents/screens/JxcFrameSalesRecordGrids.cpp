#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/model/JxcSalesRecordLists.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcIDStrings.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace jxcframesalesrecordgrids_detail {

const char* const StockOutRules = "Calc_StockOutIDString,出库编号,20,left\n"
                                  "Calc_SalesIDString,销售单号,20,left\n"
                                  "Calc_FriendName,客户名称,25,left\n"
                                  "Calc_OutTimes,出库次数,8,center\n"
                                  "OutGoodsText,出库商品,30,left\n"
                                  "OutGoodsQty,出库数量,10,center,0.######\n"
                                  "RemarkForSelf,内部备注,20,left\n"
                                  "CreatorEmployeeName,操作员,10,center\n"
                                  "Calc_CreationDateTime,操作时间,18,left\n";

const std::vector<TJxcCalcFieldDef> StockOutCalc = {
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_StockOutIDString", ftString, 30},
    {"Calc_OutTimes", ftInteger, 0},
    {"Calc_FriendName", ftString, 100},
};

const char* const InvoiceRules = "Calc_InvoiceIDString,开票编号,20,left\n"
                                 "Calc_SalesIDString,销售单号,20,left\n"
                                 "Calc_FriendName,客户名称,25,left\n"
                                 "InvoiceMoney,发票金额,13,right,0.00\n"
                                 "Remark,发票备注,25,left\n"
                                 "CreatorEmployeeName,操作员,10,center\n"
                                 "Calc_CreationDatetime,操作时间,18,left\n";

const std::vector<TJxcCalcFieldDef> InvoiceCalc = {
    {"Calc_InvoiceIDString", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_FriendName", ftString, 100},
    {"Calc_CreationDatetime", ftString, 30},
};

} // namespace jxcframesalesrecordgrids_detail

namespace d_grids = jxcframesalesrecordgrids_detail;

// --- base ---

TJxcFrameSalesRecordGrid::TJxcFrameSalesRecordGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
}

TJxcFrameSalesRecordGrid::~TJxcFrameSalesRecordGrid() = default;

void TJxcFrameSalesRecordGrid::Build(
    const char* AName, const QString& ATable, const QString& AKey, const char* ARules)
{
    setObjectName(QLatin1String(AName));
    FQuery->SetName(QStringLiteral("Query1"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(ARules));
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("查看/修改"));
    popRefresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    F_TableName = ATable;
    F_KeyFieldName = AKey;
    FDoubleClickTarget = popModify;
    AfterConstruction();
}

bool TJxcFrameSalesRecordGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    if (!EnsureFields() || !ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameSalesRecordGrid::Sub_ModifyRecord()
{
    if (Check_IsNoRecords())
        return false;
    const int id = CurrentKeyID();
    if (id <= 0 || !ShowForModify(id))
        return false;
    ReopenDataSet_LocateNew(id);
    return true;
}

// --- stock-outs ---

TJxcFrameSalesStockOutGrid::TJxcFrameSalesStockOutGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    FQuery->SetSQL(QStringLiteral("select * from t_Jxc_Stock_Out where 1=2"));
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Stock_Out"), d_grids::StockOutCalc);
    Build("JxcFrameSalesStockOutGrid", QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("OutID"),
        d_grids::StockOutRules);
}

bool TJxcFrameSalesStockOutGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Stock_Out"), d_grids::StockOutCalc))
        return false;
    RebuildGridColumns();
    return true;
}

void TJxcFrameSalesStockOutGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcStockOutDataSet::Calc_StockOutIDString(ADataSet);
    TJxcDataSet::Calc_FriendName(ADataSet);
    const int salesID = ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger();
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(TJxcCachingSalesID::MakeSalesIDString(salesID));
    // The stored count: the first stock-out of an order is 1.
    ADataSet.FieldByName(QStringLiteral("Calc_OutTimes"))
        .SetAsInteger(ADataSet.FieldByName(QStringLiteral("OutTimes")).AsInteger());
}

bool TJxcFrameSalesStockOutGrid::ShowForModify(int AKeyID)
{
    return TJxcDlgSalesStockOut_UI::Show_ForModify(this, AKeyID);
}

bool TJxcFrameSalesStockOutGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_All());
}

bool TJxcFrameSalesStockOutGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_ByFriendID(AFriendID));
}

bool TJxcFrameSalesStockOutGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_BySalesID(ASalesID));
}

// --- invoices ---

TJxcFrameSalesInvoiceGrid::TJxcFrameSalesInvoiceGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    FQuery->SetSQL(QStringLiteral("select A.CreationDateTime as SalesDateTime, B.* from t_JXC_Sales A, "
                                  "t_JXC_Sales_Invoice B where 1=2"));
    EnsureFields();
    Build("JxcFrameSalesInvoiceGrid", QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("InvoiceID"),
        d_grids::InvoiceRules);
    btnInvoiceBatch = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnInvoiceBatch", QStringLiteral("销售开票"));
    connect(btnInvoiceBatch, &QToolButton::clicked, this, [this] {
        if (TJxcDlgSalesInvoice_Batch_UI::Show(this))
            RefreshAllRecords_Silent();
    });
}

bool TJxcFrameSalesInvoiceGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (FQuery->Active())
        return false;
    if (!TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Sales_Invoice"), d_grids::InvoiceCalc))
        return false;
    // The order's creation date the select joins in.
    FQuery->AddField(QStringLiteral("SalesDateTime"), ftDateTime);
    if (Grid1)
        RebuildGridColumns();
    return true;
}

void TJxcFrameSalesInvoiceGrid::CalcFields(TDataSet& ADataSet)
{
    const int id = ADataSet.FieldByName(QStringLiteral("InvoiceID")).AsInteger();
    const TDateTime created = ADataSet.FieldByName(QStringLiteral("CreationDateTime")).AsDateTime();
    ADataSet.FieldByName(QStringLiteral("Calc_InvoiceIDString"))
        .SetAsString(TJxcSalesInvoiceUtils::MakeInvoiceIDString(id, created));
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(
            TJxcSalesUtils::MakeSalesIDString(ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger(),
                ADataSet.FieldByName(QStringLiteral("SalesDateTime")).AsDateTime()));
    TJxcDataSet::Calc_FriendName(ADataSet);
    ADataSet.FieldByName(QStringLiteral("Calc_CreationDatetime"))
        .SetAsString(
            created > 0 ? dtv::ToQDateTime(created).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
}

bool TJxcFrameSalesInvoiceGrid::ShowForModify(int AKeyID)
{
    if (!TJxcDlgSalesInvoice_Single_UI::Show_ForModify(this, AKeyID))
        return false;
    DoAction_AfterModify();
    return true;
}

int TJxcFrameSalesInvoiceGrid::GetCurrentInvoiceID() const
{
    return CurrentInvoiceID();
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_All());
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_ByCreationDateTime(SS, EE));
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_ByFriendID(AFriendID));
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_BySalesID(ASalesID));
}
