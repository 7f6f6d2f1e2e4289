#include "inventory/screens/JxcFrameGoodsGrid.h"

#include "app/BusinessLog.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/RelatedRecord.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "utils/system/IDWithPositionBinnaryList.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/text/xMath.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFrameGoodsGrid);
PP_REGISTER_CLASS(TJxcFrameGoodsGrid_WithHistoryPrice);

namespace jxcframegoodsgrid_detail {

// Goods of unknown groups or names sort last.
constexpr int NotFoundPosition = 99998888;

// The friend a remembered-price list is for; no friend chosen yet matches
// none, not the orders kept without a customer or supplier.
int FriendKey(int AFriendID)
{
    return AFriendID > 0 ? AFriendID : -1;
}

// Captions, widths, alignment and formats of the goods columns, in order.
const char* const ColumnRules = "GoodsNo,货号,10,center\n"
                                "BarCode,条码,10,center\n"
                                "GoodsName,商品名称,30,left\n"
                                "GoodsSpec1,规格,10,left\n"
                                "GoodsSpec2,型号,10,left\n"
                                "GoodsSpec3,品牌,10,center\n"
                                "GoodsSpec4,尺码,10,center\n"
                                "GoodsSpec5,颜色,10,center\n"
                                "Calc_GroupName,分组,12,center\n"
                                "GoodsUnit,单位,5,center\n"
                                "SalesPrice,销售价,10,right,0.00###\n"
                                "CostPrice,成本价,10,right,0.00###\n"
                                "Calc_HistoryPrice,记忆价,10,right,0.00###\n"
                                "Weight,重量,8,right\n"
                                "Calc_PackageInfo,包装,12,right\n"
                                "LowerLimit,库存下限,10,center\n"
                                "StockQty,库存数量,8,center\n"
                                "Calc_StockMoney,库存成本,10,right,0.00\n"
                                "Calc_Remark,商品备注,20,left\n"
                                "/GoodsID,,10,left\n"
                                "/GroupID,,10,left\n"
                                "/PackageIncluded,,10,left\n"
                                "/PackageUnit,,10,left\n";

QAction* AddItem(QMenu* AMenu, const char* AName, const QString& ACaption)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QString::fromLatin1(AName));
    return a;
}

// Before the search button, in the order added (docked buttons are ordered
// by their left edge).
QToolButton* AddButton(QWidget* AParent, const QWidget* ABefore, const char* AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->move(ABefore->x() - 1, 0);
    b->setObjectName(QString::fromLatin1(AName));
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

QString PriceText(double APrice)
{
    // The sales price as the shop types it: no trailing zeros.
    return QString::number(APrice, 'g', 15);
}

// Stores the goods' new group (one transaction) and refreshes its cache
// entry; a failure is said in a box.
[[nodiscard]] bool StoreNewGroup(QWidget* AOwner, int AGoodsID, int ANewGroupID)
{
    QString reason;
    if (!TJxcGoodsUtils::Store_NewGroupID(AGoodsID, ANewGroupID, &reason)) {
        TProcedure::MsgBox(AOwner, QStringLiteral("移动商品失败，请重试！\r\n\r\n%1").arg(reason),
            QStringLiteral("移动到"), 16);
        return false;
    }
    if (JxcGoodsList())
        JxcGoodsList()->ReloadOne(AGoodsID);
    return true;
}

} // namespace jxcframegoodsgrid_detail

TJxcGoodsGridHooks& JxcGoodsGridHooks()
{
    static TJxcGoodsGridHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------------------
// TJxcFrameGoodsGrid

TJxcFrameGoodsGrid::TJxcFrameGoodsGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameGoodsGrid"));
    FQuery->SetName(QStringLiteral("QueryGoods"));
    FQuery->SetSQL(QStringLiteral("select * from T_JXC_Goods"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) {
        if (m_calcOn)
            CalcFields(ADataSet);
    };
    DefineFields();
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(jxcframegoodsgrid_detail::ColumnRules));
    BuildMenusAndToolBars();
    connect(btnSearchOK, &QPushButton::clicked, this, &TJxcFrameGoodsGrid::btnSearchOKClick);

    F_TableName = QStringLiteral("t_Jxc_Goods");
    F_KeyFieldName = QStringLiteral("GoodsID");
    FExportXlsModuleName = QStringLiteral("商品资料");
    FDoubleClickTarget = popModify;
    // Rows may be dragged onto the group tree beside the grid.
    FAllowDragOut = true;
    AfterConstruction();

    Grid1->BeginColumnsUpdate();
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("StockQty"))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QStringLiteral("0.#####");
    }
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("Calc_StockMoney"))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QStringLiteral("0.00");
        // From the two data fields: summing the calculated column would
        // compute every calculated field of every row.
        c->Footer.SumFunction = [this](TDataSet& ADataSet) {
            return m_calcOn ? TJxcGoodsDataSet::SumStockMoney(ADataSet) : QVariant(0.0);
        };
    }
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    HideColumns(QStringLiteral("Calc_HistoryPrice"));
    SetColumnTextColor_Blue(QStringLiteral("Calc_HistoryPrice"));
    TEmployeePermissionUI::TryHideColumn_ForGoods(Grid1);
}

TJxcFrameGoodsGrid::~TJxcFrameGoodsGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFrameGoodsGrid::DefineFields()
{
    TDataSet& q = *FQuery;
    q.AddCalcField(QStringLiteral("Calc_GroupName"), ftString, 100);
    q.AddField(QStringLiteral("idxGroupID"), ftInteger);
    q.AddField(QStringLiteral("idxGoodsName"), ftInteger);
    q.AddField(QStringLiteral("Internal_IndexID"), ftInteger);
    q.AddCalcField(QStringLiteral("Calc_PackageInfo"), ftString, 50);
    q.AddCalcField(QStringLiteral("Calc_HistoryPrice"), ftFloat);
    q.AddCalcField(QStringLiteral("Calc_Remark"), ftString, 500);
    q.AddCalcField(QStringLiteral("Calc_StockMoney"), ftBCD, TJxcDecimal::Scale);
    auto bcd = [&q](const char* AName, int APrecision) {
        if (TField* f = q.AddField(QString::fromLatin1(AName), ftBCD, 5))
            f->SetPrecision(APrecision);
    };
    q.AddField(QStringLiteral("GoodsID"), ftInteger);
    q.AddField(QStringLiteral("GroupID"), ftInteger);
    q.AddField(QStringLiteral("GoodsNo"), ftString, 30);
    q.AddField(QStringLiteral("BarCode"), ftString, 30);
    q.AddField(QStringLiteral("GoodsSpec1"), ftString, 100);
    q.AddField(QStringLiteral("GoodsSpec2"), ftString, 50);
    q.AddField(QStringLiteral("GoodsSpec3"), ftString, 20);
    q.AddField(QStringLiteral("GoodsSpec4"), ftString, 20);
    q.AddField(QStringLiteral("GoodsSpec5"), ftString, 20);
    q.AddField(QStringLiteral("GoodsUnit"), ftString, 10);
    bcd("SalesPrice", 15);
    bcd("CostPrice", 18);
    q.AddField(QStringLiteral("PackageIncluded"), ftInteger);
    q.AddField(QStringLiteral("PackageUnit"), ftString, 10);
    bcd("StockQty", 15);
    q.AddField(QStringLiteral("Remark"), ftString, 500);
    q.AddField(QStringLiteral("GoodsName"), ftString, 200);
    q.AddField(QStringLiteral("AgencyPrices"), ftString, 500);
    q.AddField(QStringLiteral("LowerLimit"), ftInteger);
    q.AddField(QStringLiteral("PictureFileName"), ftString, 20);
    bcd("Weight", 18);
}

void TJxcFrameGoodsGrid::BuildMenusAndToolBars()
{
    using namespace jxcframegoodsgrid_detail;
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popAdd = AddItem(PopupMenuRight, "popAdd", QStringLiteral("增加商品"));
    popCopy = AddItem(PopupMenuRight, "popCopy", QStringLiteral("/复制商品"));
    popModify = AddItem(PopupMenuRight, "popModify", QStringLiteral("/修改"));
    popDelete = AddItem(PopupMenuRight, "popDelete", QStringLiteral("/删除"));
    PopupMenuRight->addSeparator();
    mnuCopyToClipboard = new QMenu(QStringLiteral("/复制到剪贴板"), this);
    mnuCopyToClipboard->setObjectName(QStringLiteral("mnuCopyToClipboard"));
    mnuCopyToClipboard->menuAction()->setObjectName(QStringLiteral("popCopyToClipboard"));
    PopupMenuRight->addMenu(mnuCopyToClipboard);
    popCopyGoodsName = AddItem(mnuCopyToClipboard, "popCopyGoodsName", QStringLiteral("/商品名称"));
    popCopyGoodsNameAndPrice
        = AddItem(mnuCopyToClipboard, "popCopyGoodsNameAndPrice", QStringLiteral("/商品名称及价格"));
    PopupMenuRight->addSeparator();
    auto* moveMenu = new QMenu(QStringLiteral("移动到"), this);
    moveMenu->setObjectName(QStringLiteral("mnuMoveTo"));
    popMoveTo = PopupMenuRight->addMenu(moveMenu);
    popMoveTo->setObjectName(QStringLiteral("popMoveTo"));
    PopupMenuRight->addSeparator();
    popSinglePurchase = AddItem(PopupMenuRight, "popSinglePurchase", QStringLiteral("/单品采购入库"));
    popCorrectStockQty = AddItem(PopupMenuRight, "popCorrectStockQty", QStringLiteral("/库存修正"));
    PopupMenuRight->addSeparator();
    popBatchStockIn = AddItem(PopupMenuRight, "popBatchStockIn", QStringLiteral("批量入库"));
    popBatchStockOut = AddItem(PopupMenuRight, "popBatchStockOut", QStringLiteral("批量出库"));
    PopupMenuRight->addSeparator();
    popRefresh = AddItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    // The move sub-menu follows the current row each time the menu opens.
    connect(PopupMenuRight, &QMenu::aboutToShow, this, &TJxcFrameGoodsGrid::RebuildMoveToMenu);

    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord_Auto(); });
    connect(popCopy, &QAction::triggered, this, [this] { Sub_AddRecord_Dup(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popCopyGoodsName, &QAction::triggered, this, &TJxcFrameGoodsGrid::Sub_CopyGoodsName);
    connect(
        popCopyGoodsNameAndPrice, &QAction::triggered, this, &TJxcFrameGoodsGrid::Sub_CopyGoodsNameAndPrice);
    connect(popCorrectStockQty, &QAction::triggered, this, [this] { Sub_CorrectStockQty(); });
    auto reloadWhen = [this](bool AChanged) {
        if (AChanged)
            Sub_Reopen_SortRecord_LocateOld();
    };
    connect(popSinglePurchase, &QAction::triggered, this, [this, reloadWhen] {
        const int goodsID = CurrentGoodsID();
        if (const auto& f = JxcGoodsGridHooks().SinglePurchase; f && goodsID > 0 && f(this, goodsID))
            reloadWhen(true);
    });
    connect(popBatchStockIn, &QAction::triggered, this, [this, reloadWhen] {
        if (const auto& f = JxcGoodsGridHooks().BatchStockIn)
            reloadWhen(f(this));
    });
    connect(popBatchStockOut, &QAction::triggered, this, [this, reloadWhen] {
        if (const auto& f = JxcGoodsGridHooks().BatchStockOut)
            reloadWhen(f(this));
    });

    // Tool bar: each button runs its menu item's command.
    btnAdd = AddButton(pnlBasicToolBar, btnBaseSearch, "btnAdd", QStringLiteral("添加商品"));
    btnCopy = AddButton(pnlBasicToolBar, btnBaseSearch, "btnCopy", QStringLiteral("复制商品"));
    btnModify = AddButton(pnlBasicToolBar, btnBaseSearch, "btnModify", QStringLiteral("修改"));
    btnDelete = AddButton(pnlBasicToolBar, btnBaseSearch, "btnDelete", QStringLiteral("删除"));
    btnCorrectStockQty
        = AddButton(pnlBasicToolBar, btnBaseSearch, "btnCorrectStockQty", QStringLiteral("库存修正"));
    btnStockOut = AddButton(pnlBasicToolBar, btnBaseSearch, "btnStockOut", QStringLiteral("出库"));
    btnStockIn = AddButton(pnlBasicToolBar, btnBaseSearch, "btnStockIn", QStringLiteral("入库"));
    connect(btnAdd, &QToolButton::clicked, popAdd, &QAction::trigger);
    connect(btnCopy, &QToolButton::clicked, popCopy, &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    connect(btnDelete, &QToolButton::clicked, popDelete, &QAction::trigger);
    connect(btnCorrectStockQty, &QToolButton::clicked, popCorrectStockQty, &QAction::trigger);
    connect(btnStockOut, &QToolButton::clicked, popBatchStockOut, &QAction::trigger);
    connect(btnStockIn, &QToolButton::clicked, popBatchStockIn, &QAction::trigger);

    pnlToolBar2 = new QFrame(this);
    pnlToolBar2->setObjectName(QStringLiteral("pnlToolBar2"));
    auto* bar2 = new QHBoxLayout(pnlToolBar2);
    bar2->setContentsMargins(2, 2, 2, 2);
    const std::pair<const char*, QString> second[]
        = {{"btn2Add", QStringLiteral("添加商品")}, {"btn2Copy", QStringLiteral("复制商品")},
            {"btn2Modify", QStringLiteral("修改")}, {"btn2Delete", QStringLiteral("删除")},
            {"btn2Search", QStringLiteral("查找")}, {"btn2Refresh", QStringLiteral("刷新")}};
    QAction* targets[] = {popAdd, popCopy, popModify, popDelete, nullptr, nullptr};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(pnlToolBar2);
        b->setObjectName(QString::fromLatin1(second[i].first));
        b->setText(second[i].second);
        b->setAutoRaise(true);
        bar2->addWidget(b);
        if (targets[i])
            connect(b, &QToolButton::clicked, targets[i], &QAction::trigger);
    }
    bar2->addStretch(1);
    connect(pnlToolBar2->findChild<QToolButton*>(QStringLiteral("btn2Search")), &QToolButton::clicked, this,
        [this] { btnBaseSearch->click(); });
    pnlToolBar2->hide();
    TControlHelper::SetAlign(pnlToolBar2, alTop);

    PopupMenuTools = new QMenu(this);
    PopupMenuTools->setObjectName(QStringLiteral("PopupMenuToolsBox"));
    auto* revise = PopupMenuTools->addMenu(QStringLiteral("批量调价"));
    popRevisePrice_Sales = AddItem(revise, "popRevisePrice_Sales", QStringLiteral("批量调价(销售价)"));
    popRevisePrice_Cost = AddItem(revise, "popRevisePrice_Cost", QStringLiteral("批量调价(成本价)"));
    popImportGoods = AddItem(PopupMenuTools, "popImportGoods", QStringLiteral("导入商品资料"));
    connect(popRevisePrice_Sales, &QAction::triggered, this,
        [this] { (void)Sub_Batch_RevisePrice(pvSalesPrice); }); // told inside
    connect(popRevisePrice_Cost, &QAction::triggered, this,
        [this] { (void)Sub_Batch_RevisePrice(pvCostPrice); }); // told inside
    connect(popImportGoods, &QAction::triggered, this, [this] {
        if (const auto& f = JxcGoodsGridHooks().ImportGoods; f && f(this))
            ReopenDataSet_First();
    });
}

void TJxcFrameGoodsGrid::RebuildMoveToMenu()
{
    TGroupMoveMenuHelper::BuildSubItems(gkJxcGoods, popMoveTo, CurrentGroupID(), [this](int AGroupID) {
        if (AGroupID > 0)
            (void)Sub_ChangeGroupID(AGroupID); // a refused store is told inside
    });
    popMoveTo->setEnabled(FQuery->Active() && !FQuery->IsEmpty());
}

void TJxcFrameGoodsGrid::CalcFields(TDataSet& ADataSet)
{
    TGroupDataSet::Calc_GroupName(ADataSet, QStringLiteral("GroupID"), QStringLiteral("Calc_GroupName"));
    TJxcGoodsDataSet::Calc_PackageInfo(ADataSet);
    TJxcGoodsDataSet::Calc_StockMoney(ADataSet);
    TJxcRemark::Calc_Remark(ADataSet);
}

// --- loading ---

bool TJxcFrameGoodsGrid::OpenSql(const QStringList& ALines, const QString& AParamName, int AParamValue)
{
    ClearLastWhereAndTextColor();
    FQuery->Close();
    m_calcOn = true;
    FQuery->SetIndexFieldNames(QString());
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    for (const QString& line : ALines)
        db.AddSqlText(line);
    if (!AParamName.isEmpty())
        db.AddInParam(AParamName, AParamValue);
    return db.OpenDataSet(FQuery.get());
}

bool TJxcFrameGoodsGrid::OpenSorted(const QStringList& ALines, const std::function<void()>& AAfterOpen)
{
    // Closed while the grid still hears: held afterwards, it shows no rows,
    // also behind a message a failed open shows.
    ClearLastWhereAndTextColor();
    FQuery->Close();
    struct THeld {
        TDataSet& DataSet;
        ~THeld() { DataSet.EnableControls(); }
    } held {*FQuery};
    FQuery->DisableControls();
    if (!OpenSql(ALines))
        return false;
    if (AAfterOpen)
        AAfterOpen();
    SortRecords();
    FQuery->First();
    return true;
}

bool TJxcFrameGoodsGrid::LoadRecords_All()
{
    RememberListLoad([this] { LoadRecords_All(); });
    return OpenSorted({QStringLiteral("select * from t_JXC_Goods ")});
}

bool TJxcFrameGoodsGrid::LoadRecords_All_OrderByGoodsID()
{
    RememberListLoad([this] { LoadRecords_All_OrderByGoodsID(); });
    if (!OpenSql({QStringLiteral("select * from t_JXC_Goods"), QStringLiteral("order by GoodsID")}))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameGoodsGrid::LoadRecords_ByGroupID(int AGroupID)
{
    RememberListLoad([this, AGroupID] { LoadRecords_ByGroupID(AGroupID); });
    // Remembered after the load, which clears the filter it had.
    return OpenSorted({QStringLiteral("select * from t_JXC_Goods"),
                          QStringLiteral("where ") + TGroupProcedure::SQL_Group(AGroupID),
                          QStringLiteral("order by GoodsID")},
        [this, AGroupID] { FLastWhere.SetGroupID(AGroupID); });
}

bool TJxcFrameGoodsGrid::LoadRecords_ByKey(const QString& AKey)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return LoadRecords_All();
    return LoadSearchHits([this, &key] {
        ClearLastWhereAndTextColor();
        FQuery->Close();
        m_calcOn = true;
        FQuery->SetIndexFieldNames(QString());
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("Select * from t_JXC_Goods"));
        db.AddSqlText(QStringLiteral("where GoodsID=:GoodsID"));
        db.AddInParam(QStringLiteral("GoodsID"), 0);
        db.AddSQLText_Or_Likes(QStringLiteral("GoodsNo,BarCode,GoodsName,GoodsSpec1,GoodsSpec2,GoodsSpec3,"
                                              "GoodsSpec4,GoodsSpec5,Remark,,,,,,,,"),
            key);
        db.AddSqlText(QStringLiteral("order by GoodsID"));
        if (!db.OpenDataSet(FQuery.get()))
            return false;
        SortRecords();
        FQuery->Last();
        return true;
    });
}

bool TJxcFrameGoodsGrid::LoadRecords_ForLowerLimit_All()
{
    RememberListLoad([this] { LoadRecords_ForLowerLimit_All(); });
    return OpenSorted({QStringLiteral("select * from t_Jxc_Goods"),
        QStringLiteral("where StockQty<=LowerLimit"), QStringLiteral("order by GoodsID")});
}

bool TJxcFrameGoodsGrid::LoadRecords_ForLowerLimit_IngoreZero()
{
    RememberListLoad([this] { LoadRecords_ForLowerLimit_IngoreZero(); });
    return OpenSorted({QStringLiteral("select * from t_Jxc_Goods"),
        QStringLiteral("where LowerLimit>0 and StockQty<=LowerLimit"), QStringLiteral("order by GoodsID")});
}

// --- order ---

void TJxcFrameGoodsGrid::SortRecords()
{
    if (!FQuery->Active())
        return;
    if (FQuery->RecordCount() <= 500)
        SortRecords_Smart(false);
    else
        SortRecords_ASC();
}

void TJxcFrameGoodsGrid::SortRecords_ASC()
{
    if (!FQuery->Active())
        return;
    m_calcOn = false;
    FQuery->DisableControls();
    const int key = CurrentGoodsID();
    FQuery->SetIndexFieldNames(QString());
    FQuery->SetIndexFieldNames(QStringLiteral("GroupID;GoodsName;GoodsSpec1;GoodsSpec2"));
    if (key > 0)
        FQuery->Locate(QStringLiteral("GoodsID"), key);
    m_calcOn = true;
    FQuery->EnableControls();
    FQuery->Last();
    FQuery->First();
}

void TJxcFrameGoodsGrid::SortRecords_Smart(bool ACompareAll)
{
    using jxcframegoodsgrid_detail::NotFoundPosition;
    if (!FQuery->Active())
        return;
    m_calcOn = false;
    FQuery->DisableControls();
    const int key = CurrentGoodsID();
    FQuery->SetIndexFieldNames(QString());

    // The goods to compare: the cache, or one stand-in per row.
    TJxcGoodsList own(true);
    std::unique_ptr<TIDWithPositionBinnaryList> goodsOrder;
    TField& id = FQuery->FieldByName(QStringLiteral("GoodsID"));
    TField& group = FQuery->FieldByName(QStringLiteral("GroupID"));
    if (ACompareAll && JxcGoodsList()) {
        std::unique_ptr<TJxcGoodsList> all = JxcGoodsList()->PickList_All();
        goodsOrder = all->Sort_GoodsNameSpec1Spec2_ReturnOrderBinnaryList();
    } else {
        for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
            auto* g = new TJxcGoods;
            g->GoodsID = id.AsInteger();
            g->GoodsName = FQuery->FieldByName(QStringLiteral("GoodsName")).AsString();
            g->GoodsSpec1 = FQuery->FieldByName(QStringLiteral("GoodsSpec1")).AsString();
            g->GoodsSpec2 = FQuery->FieldByName(QStringLiteral("GoodsSpec2")).AsString();
            g->GroupID = group.AsInteger();
            own.Add(g);
        }
        goodsOrder = own.Sort_GoodsNameSpec1Spec2_ReturnOrderBinnaryList();
    }
    std::unique_ptr<TIDWithPositionBinnaryList> groupOrder
        = GroupList() ? GroupList()->GetGroupOrderBinnaryList(gkJxcGoods) : nullptr;

    // The positions live in the rows only; they never reach the database
    // (the query writes nothing back).
    TField& idxGroup = FQuery->FieldByName(QStringLiteral("idxGroupID"));
    TField& idxName = FQuery->FieldByName(QStringLiteral("idxGoodsName"));
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const int g = group.AsInteger();
        const int groupPos
            = groupOrder && g > 0 ? groupOrder->GetPositionByID(g, NotFoundPosition) : NotFoundPosition;
        const int namePos
            = goodsOrder ? goodsOrder->GetPositionByID(id.AsInteger(), NotFoundPosition) : NotFoundPosition;
        FQuery->Edit();
        idxGroup.SetAsInteger(groupPos);
        idxName.SetAsInteger(namePos);
        FQuery->Post();
    }
    FQuery->SetIndexFieldNames(QStringLiteral("idxGroupID;idxGoodsName"));
    if (key > 0)
        FQuery->Locate(QStringLiteral("GoodsID"), key);
    m_calcOn = true;
    FQuery->EnableControls();
    FQuery->Last();
    FQuery->First();
}

int TJxcFrameGoodsGrid::CurrentGoodsID() const
{
    return CurrentIntegerOf(QStringLiteral("GoodsID"));
}

int TJxcFrameGoodsGrid::CurrentGroupID() const
{
    return CurrentIntegerOf(QStringLiteral("GroupID"));
}

void TJxcFrameGoodsGrid::HideColumns_Weight()
{
    HideColumns(QStringLiteral("Weight"));
}

void TJxcFrameGoodsGrid::ShowColumns_HistoryPrice()
{
    TDBGridEhHelper::SetColumnsVisible(Grid1, QStringLiteral("Calc_HistoryPrice"), true);
}

// --- commands ---

void TJxcFrameGoodsGrid::RefreshInPlace()
{
    FQuery->SetIndexFieldNames(QString());
    RefreshAllRecords_Silent();
}

void TJxcFrameGoodsGrid::ShowNewGoods(int AGoodsID)
{
    if (!FQuery->Active())
        return;
    FQuery->SetIndexFieldNames(QString());
    RefreshAllRecords_Silent();
    SortRecords();
    FQuery->Locate(QStringLiteral("GoodsID"), AGoodsID);
}

int TJxcFrameGoodsGrid::Sub_AddRecord_Auto()
{
    const auto& show = JxcGoodsGridHooks().ShowForAdd;
    if (!show)
        return 0;
    const int group = FLastWhere.GetGroupID() > 0 ? FLastWhere.GetGroupID() : CurrentGroupID();
    const int id = show(this, group);
    if (id > 0) {
        if (!FQuery->Active())
            LoadRecords_All();
        ShowNewGoods(id);
    }
    return id;
}

int TJxcFrameGoodsGrid::Sub_AddRecord_Dup()
{
    const auto& show = JxcGoodsGridHooks().ShowForCopy;
    if (!show || !FQuery->Active() || FQuery->IsEmpty())
        return 0;
    Ui().ShowHintOver(this, QStringLiteral("正在读取旧的商品信息..."), 1, 800);
    const int id = show(this, CurrentGoodsID());
    if (id > 0)
        ShowNewGoods(id);
    return id;
}

bool TJxcFrameGoodsGrid::Sub_ModifyRecord()
{
    const auto& show = JxcGoodsGridHooks().ShowForModify;
    if (!show || !FQuery->Active() || FQuery->IsEmpty() || CurrentGoodsID() <= 0)
        return false;
    if (!TEmployeePermissionUI::Check_AllowModifyOrder(this))
        return false;
    if (!show(this, CurrentGoodsID()))
        return false;
    Sub_Reopen_SortRecord_LocateOld();
    return true;
}

bool TJxcFrameGoodsGrid::Sub_DeleteRecord()
{
    if (!FQuery->Active() || FQuery->IsEmpty()) {
        Ui().ShowHintOver(this, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
        return false;
    }
    if (!TEmployeePermissionUI::Check_AllowDeleteOrder(this))
        return false;
    const int goodsID = CurrentGoodsID();
    const QString name = FQuery->FieldByName(QStringLiteral("GoodsName")).AsString();
    bool deleted = false;
    TRelatedRecordMan man;
    const QString key = QStringLiteral("GoodsID");
    man.AddNew(QStringLiteral("t_JXC_Sales_Detail"), key, QStringLiteral("销售记录：%d条"));
    man.AddNew(QStringLiteral("t_JXC_Purchase_Detail"), key, QStringLiteral("采购记录：%d条"));
    man.AddNew(QStringLiteral("t_JXC_Quotation_Detail"), key, QStringLiteral("报价记录：%d条"));
    man.AddNew(QStringLiteral("t_JXC_Production"), key, QStringLiteral("生产成品记录：%d条"));
    man.AddNew(QStringLiteral("t_JXC_Production_Detail"), key, QStringLiteral("生产配件记录：%d条"));
    man.AddNew(QStringLiteral("t_JXC_Stock_Change"), key, QStringLiteral("库存变动：%d条"));
    QString lines;
    if (man.GetRecords_ByIntID(AnyDB(), goodsID, lines) > 0) {
        TProcedure::MsgBox(this,
            QStringLiteral("不能删除商品 "
                           "%1\r\n\r\n\r\n因为该商品已经发生过业务，系统中存在多个与他相关的记录。\r\n\r\n%2")
                .arg(name, lines),
            QStringLiteral("不能删除"), 16);
    } else if (TProcedure::MsgBox(this, QStringLiteral("真的要删除这个商品吗？\r\n商品名称：%1").arg(name),
                   QStringLiteral("删除确认"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == 6) {
        TBusinessLogRecord_Deleting log;
        log.ModuleChsName = QStringLiteral("商品");
        log.OldObjectIDString = TJxcGoodsDataSet::MakeGoodsIDString(*FQuery);
        log.OldObjectName = name;
        log.OldText = TJxcGoodsLogText::GetGoodsLogText_FromDataSet(*FQuery);
        QString reason;
        if (TJxcGoodsUtils::Store_Delete(goodsID, &reason)) {
            (void)log.Save(QStringLiteral("Jxc")); // a log never stops a save
            if (JxcGoodsList())
                JxcGoodsList()->Delete_ByGoodsID(goodsID);
            FQuery->Delete();
            deleted = true;
        } else {
            // The row is still stored: say so rather than drop it from the list.
            TProcedure::MsgBox(this, QStringLiteral("删除商品失败，请重试！\r\n\r\n%1").arg(reason),
                QStringLiteral("删除确认"), 16);
            RefreshInPlace();
        }
    }
    Grid1->setFocus();
    Grid1->RecalcFooters();
    return deleted;
}

bool TJxcFrameGoodsGrid::Sub_ChangeGroupID(int ANewGroupID)
{
    if (!FQuery->Active() || FQuery->IsEmpty() || CurrentGroupID() == ANewGroupID)
        return false;
    const int goodsID = CurrentGoodsID();
    if (!jxcframegoodsgrid_detail::StoreNewGroup(this, goodsID, ANewGroupID))
        return false;
    // The row takes the stored group in memory: re-reading a list of
    // 100,000 goods for one changed column would stall the screen.
    FQuery->DisableControls();
    FQuery->SetIndexFieldNames(QString());
    if (FQuery->Locate(QStringLiteral("GoodsID"), goodsID) && FQuery->Edit()) {
        FQuery->FieldByName(QStringLiteral("GroupID")).SetAsInteger(ANewGroupID);
        FQuery->Post();
    }
    FQuery->EnableControls();
    return true;
}

bool TJxcFrameGoodsGrid::DB_ChangeGroupID_AfterDrag(int ANewGroupID)
{
    if (!GroupList() || !GroupList()->IsExist_ByGroupID(ANewGroupID))
        return false;
    if (!FQuery->Active() || FQuery->IsEmpty() || CurrentGroupID() == ANewGroupID)
        return false;
    const int goodsID = CurrentGoodsID();
    if (!jxcframegoodsgrid_detail::StoreNewGroup(this, goodsID, ANewGroupID))
        return false;
    RefreshAllRecords_Silent();
    FQuery->SetIndexFieldNames(QString());
    FQuery->Locate(QStringLiteral("GoodsID"), goodsID);
    return true;
}

bool TJxcFrameGoodsGrid::Sub_CorrectStockQty()
{
    if (!TEmployeePermissionUI::Check_AllowCorrectGoodsQty(this))
        return false;
    const auto& f = JxcGoodsGridHooks().CorrectStockQty;
    if (!f || !FQuery->Active() || FQuery->IsEmpty() || CurrentGoodsID() <= 0)
        return false;
    if (!f(this, CurrentGoodsID()))
        return false;
    Sub_Reopen_SortRecord_LocateOld();
    return true;
}

void TJxcFrameGoodsGrid::Sub_Reopen_SortRecord_LocateOld()
{
    const int goodsID = CurrentGoodsID();
    if (goodsID <= 0)
        return;
    FQuery->SetIndexFieldNames(QString());
    ReopenDataSet_First();
    SortRecords();
    FQuery->Locate(QStringLiteral("GoodsID"), goodsID);
}

bool TJxcFrameGoodsGrid::AskRate(double& ARate)
{
    if (const auto& f = JxcGoodsGridHooks().AskRevisePriceRate)
        return f(this, ARate);
    QString text = TJxcGoodsDialogMemory::LastRevisePriceRate;
    while (Ui().InputBox(QStringLiteral("批量调价"), QStringLiteral("调价系数："), text)) {
        const QString error = TJxcGoodsSave::CheckRevisePriceRate(text, ARate);
        if (error.isEmpty())
            return true;
        TProcedure::MsgBox(this, error, QStringLiteral("批量调价"), 16);
    }
    return false;
}

QString TJxcFrameGoodsGrid::ProposedPriceRefusal(
    const QString& AFieldName, const QString& APriceName, double ARate) const
{
    std::unique_ptr<TDataSet> rows = FQuery->Clone();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        qint64 scaled = 0;
        const QString refusal
            = TJxcGoodsUtils::RevisedPrice(rows->FieldByName(QStringLiteral("GoodsName")).AsString(),
                APriceName, TJxcDecimal::ScaledOf(rows->FieldByName(AFieldName).AsVariant()), ARate, scaled);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

bool TJxcFrameGoodsGrid::Sub_Batch_RevisePrice(TPrivate_SalesPriceOrCostPrice ASalesPriceOrCostPrice)
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return false;
    const QString priceName
        = ASalesPriceOrCostPrice == pvSalesPrice ? QStringLiteral("销售价") : QStringLiteral("成本价");
    const QString fieldName
        = ASalesPriceOrCostPrice == pvSalesPrice ? QStringLiteral("SalesPrice") : QStringLiteral("CostPrice");
    const int count = FQuery->RecordCount();
    const QString question = QStringLiteral("真的要批量修改 %1 种商品的%2？").arg(count).arg(priceName);
    if (TProcedure::MsgBox(this, question, QStringLiteral("批量调价"),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    double rate = 0;
    // A rate that wipes a loaded price is refused before the question, by
    // the rule the store keeps under the lock; the rate is asked again.
    for (;;) {
        if (!AskRate(rate))
            return false;
        const QString refusal = ProposedPriceRefusal(fieldName, priceName, rate);
        if (refusal.isEmpty())
            break;
        TProcedure::MsgBox(this, refusal, QStringLiteral("批量调价 - %1").arg(priceName), 16);
    }
    if (TProcedure::MsgBox(this,
            question
                + QStringLiteral("\r\n\r\n调价系数：%1\r\n\r\n注：新价格 = 原价格 * 调价系数")
                      .arg(TJxcGoodsUtils::PriceRateText(rate)),
            QStringLiteral("批量调价 - %1").arg(priceName),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;

    // One transaction for all rows: either every loaded goods gets its new
    // price or none does.
    QList<int> goodsIDs;
    QList<std::pair<int, double>> changed;
    const int key = CurrentGoodsID();
    FQuery->DisableControls();
    TField& price = FQuery->FieldByName(fieldName);
    TField& id = FQuery->FieldByName(QStringLiteral("GoodsID"));
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
        goodsIDs.append(id.AsInteger());
    QString reason;
    if (!TJxcGoodsUtils::Store_PriceRate(fieldName, goodsIDs, rate, changed, &reason)) {
        FQuery->Locate(QStringLiteral("GoodsID"), key);
        FQuery->EnableControls();
        TProcedure::MsgBox(this,
            QStringLiteral("批量调价失败，没有修改任何商品的%1。\r\n\r\n%2").arg(priceName, reason),
            QStringLiteral("批量调价 - %1").arg(priceName), 16);
        return false;
    }
    // The rows show what is stored now.
    QList<int> changedIDs;
    for (const auto& [goodsID, newPrice] : changed) {
        if (FQuery->Locate(QStringLiteral("GoodsID"), goodsID)) {
            FQuery->Edit();
            price.SetAsFloat(newPrice);
            FQuery->Post();
        }
        changedIDs << goodsID;
    }
    // The cache reads them now, 500 a query.
    if (JxcGoodsList())
        JxcGoodsList()->ReloadSome(changedIDs);
    FQuery->Locate(QStringLiteral("GoodsID"), key);
    FQuery->EnableControls();
    Grid1->RecalcFooters();
    return true;
}

void TJxcFrameGoodsGrid::Sub_CopyGoodsName()
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    QApplication::clipboard()->setText(TJxcGoodsDataSet::GetGoodsNameAndSpecs(*FQuery));
    Ui().ShowHintOver(this, QStringLiteral("成功复制到剪贴版！"), 1, 1500);
}

void TJxcFrameGoodsGrid::Sub_CopyGoodsNameAndPrice()
{
    if (!FQuery->Active() || FQuery->IsEmpty())
        return;
    const QString unit = FQuery->FieldByName(QStringLiteral("GoodsUnit")).AsString().trimmed();
    const QString price
        = jxcframegoodsgrid_detail::PriceText(FQuery->FieldByName(QStringLiteral("SalesPrice")).AsFloat());
    const QString text = TJxcGoodsDataSet::GetGoodsNameAndSpecs(*FQuery) + QStringLiteral("   ")
        + (unit.isEmpty() ? QStringLiteral("%1元").arg(price) : QStringLiteral("%1元/%2").arg(price, unit));
    QApplication::clipboard()->setText(text);
    Ui().ShowHintOver(this, QStringLiteral("成功复制到剪贴版！"), 1, 1500);
}

void TJxcFrameGoodsGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

// ---------------------------------------------------------------------------
// TJxcFrameGoodsGrid_WithHistoryPrice

TJxcFrameGoodsGrid_WithHistoryPrice::TJxcFrameGoodsGrid_WithHistoryPrice(QWidget* AParent)
    : TJxcFrameGoodsGrid(AParent)
    , FRecentPriceList(std::make_unique<TRecentGoodsPriceList>())
{
    setObjectName(QStringLiteral("JxcFrameGoodsGrid_WithHistoryPrice"));
}

TJxcFrameGoodsGrid_WithHistoryPrice::~TJxcFrameGoodsGrid_WithHistoryPrice() = default;

void TJxcFrameGoodsGrid_WithHistoryPrice::SetFriendID(int AFriendID)
{
    if (AFriendID < 1) {
        FRecentPriceList->Clear();
        FFriendID = 0;
        return;
    }
    if (AFriendID == FFriendID)
        return;
    const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    FRecentPriceList->Clear();
    if (!f) {
        FFriendID = 0;
        return;
    }
    FFriendID = AFriendID;
    if (f->FriendKind == fkJxcSupplier)
        FRecentPriceList->Load_BySupplierID(AFriendID);
    else
        FRecentPriceList->Load_ByCustomerID(AFriendID);
    if (QueryGoods()->Active())
        QueryGoods()->Refresh();
}

void TJxcFrameGoodsGrid_WithHistoryPrice::CalcFields(TDataSet& ADataSet)
{
    TJxcFrameGoodsGrid::CalcFields(ADataSet);
    TField* calc = ADataSet.FindField(QStringLiteral("Calc_HistoryPrice"));
    const TField* id = ADataSet.FindField(QStringLiteral("GoodsID"));
    if (!calc || !id)
        return;
    if (const TRecentGoodsPrice* p = FRecentPriceList->Find_ByGoodsID(id->AsInteger()))
        calc->SetAsFloat(p->Price);
}

bool TJxcFrameGoodsGrid_WithHistoryPrice::LoadRecords_ByFriendID_Customer(int AFriendID)
{
    RememberListLoad([this, AFriendID] { LoadRecords_ByFriendID_Customer(AFriendID); });
    QueryGoods()->Close();
    QCoreApplication::processEvents();
    if (!OpenSql({QStringLiteral("select A.*"), QStringLiteral("from t_Jxc_Goods A"),
                     QStringLiteral("where GoodsID in "), QStringLiteral("  ("),
                     QStringLiteral("     Select C.GoodsID from t_Jxc_Sales B,t_Jxc_Sales_Detail C where "
                                    "B.SalesID=C.SalesID and B.FriendID=:FriendID"),
                     QStringLiteral("  )")},
            QStringLiteral("FriendID"), jxcframegoodsgrid_detail::FriendKey(AFriendID)))
        return false;
    QueryGoods()->Last();
    SortRecords();
    return true;
}

bool TJxcFrameGoodsGrid_WithHistoryPrice::LoadRecords_ByFriendID_Supplier(int AFriendID)
{
    RememberListLoad([this, AFriendID] { LoadRecords_ByFriendID_Supplier(AFriendID); });
    QueryGoods()->Close();
    QCoreApplication::processEvents();
    if (!OpenSql(
            {QStringLiteral("select A.*"), QStringLiteral("from t_Jxc_Goods A"),
                QStringLiteral("where GoodsID in "), QStringLiteral("  ("),
                QStringLiteral("     Select C.GoodsID from t_Jxc_Purchase B,t_Jxc_Purchase_Detail C  where "
                               "B.PurchaseID=C.PurchaseID and B.FriendID=:FriendID"),
                QStringLiteral("  )")},
            QStringLiteral("FriendID"), jxcframegoodsgrid_detail::FriendKey(AFriendID)))
        return false;
    QueryGoods()->Last();
    SortRecords();
    return true;
}
