/*
 * Builds the statistics windows for sales, purchases and low stock, and registers an opener for
 * each under a fixed name. TJxcStatForm_BaseGrid supplies the toolbar, the grid and a first count
 * that starts once the window is shown; derived classes set the column rules in their constructors
 * and fill the table in Sub_Stat or Load. The range forms add a tree of periods whose choice is
 * kept in FHasRange, FSS and FEE, and both the totals and the detail dialogs read it. Double-click
 * and the details button both end in ActionShowRecords, which turns the current row into a query
 * for its records.
 */
#include "inventory/stock_reports/screens/JxcStatForms.h"

#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/documents/screens/JxcSalesStatementGrids.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/SmallDialogs.h"
#include "utils/widgets/ControlHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace jxcstatforms_detail {

// Field, caption, width, alignment, format: one line a shown column.
const char* const SalesPeriodRules = "FDateString,%1,%2,center\n"
                                     "sum_recordcount,销售记录,14,center\n"
                                     "sum_goodsqty,销售数量,14,center,0.######\n"
                                     "sum_goodsmoney,销售金额,14,right,0.00###\n"
                                     "sum_goodscostmoney,商品成本,14,right,0.00###\n"
                                     "sum_othercostmoney,其它成本,14,right,0.00###\n"
                                     "sum_profit,利润,14,right,0.00###\n";
// As in the sales rules, %1 and %2 are the caption and width of the first column, put in by the
// TJxcStatForm_PeriodSummary constructor. The other rule texts are used as they stand or joined to
// a first line.
const char* const PurchasePeriodRules = "FDateString,%1,%2,center\n"
                                        "sum_recordcount,采购次数,14,center\n"
                                        "sum_goodsqty,采购数量,14,center,0.######\n"
                                        "sum_goodsmoney,采购金额,14,right,0.00###\n";
const char* const GoodsSalesRules = "Calc_GoodsName,商品名称,40,left\n"
                                    "Calc_GoodsUnit,单位,5,center\n"
                                    "count_records,销售次数,10,center\n"
                                    "sum_Qty,销售数量,12,center,0.######\n"
                                    "Calc_AvgPrice,平均价格,8,right,0.00####\n"
                                    "Min_Price,最低价格,8,right,0.00####\n"
                                    "Max_Price,最高价格,8,right,0.00####\n"
                                    "sum_money,销售金额,14,right,0.00###\n"
                                    "Calc_CostPrice,成本价,8,right,0.00####\n"
                                    "Calc_CostMoney,成本金额,12,right,0.00\n"
                                    "Calc_Profit,利润,12,right,0.00\n"
                                    "Calc_GoodsQty,当前库存,12,center,0.######\n";
const char* const GoodsPurchaseRules = "Calc_GoodsName,商品名称,40,left\n"
                                       "Calc_GoodsUnit,单位,5,center\n"
                                       "count_records,采购次数,14,center\n"
                                       "sum_Qty,采购数量,14,center,0.######\n"
                                       "sum_money,采购金额,14,right,0.00###\n"
                                       "Calc_AvgPrice,平均价格,12,right,0.00####\n"
                                       "Min_Price,最低价格,10,right,0.00####\n"
                                       "Max_Price,最高价格,10,right,0.00####\n";
const char* const SupplierRules = "Calc_FriendNameContactName,供应商名称,25,left\n"
                                  "sum_recordcount,采购次数,14,center\n"
                                  "sum_goodsqty,采购数量,14,center,0.######\n"
                                  "sum_goodsmoney,采购金额,14,right,0.00###\n";
// Has no name column of its own: the customer and salesman forms each put their own first line
// before it, which must therefore end in a line break.
const char* const SixSums = "sum_recordcount,销售记录,14,center\n"
                            "sum_goodsqty,商品数量,14,center,0.######\n"
                            "sum_goodsmoney,商品金额,14,right,0.00###\n"
                            "sum_goodscostmoney,商品成本,14,right,0.00###\n"
                            "sum_othercostmoney,其它成本,14,right,0.00###\n"
                            "sum_profit,利润,14,right,0.00###\n";

// Show is a plain function pointer, so the static Show of a _UI class fits but nothing that
// carries state does.
struct Opener {
    const char* Name;
    void (*Show)(QWidget*);
};

// The single list behind OpenerNames, Show and Register: a row added here is registered and can be
// opened without further code. Names must stay unique, as Show runs each row that matches.
const Opener Openers[] = {
    {"Show_Stat_SalesSummaryByYear", &TJxcStatForm_SalesSummaryByYear_UI::Show},
    {"Show_Stat_SalesSummaryByMonth", &TJxcStatForm_SalesSummaryByMonth_UI::Show},
    {"Show_Stat_SalesSummaryByDay", &TJxcStatForm_SalesSummaryByDay_UI::Show},
    {"Show_Stat_PurchaseSummaryByYear", &TJxcStatForm_PurchaseSummaryByYear_UI::Show},
    {"Show_Stat_PurchaseSummaryByMonth", &TJxcStatForm_PurchaseSummaryByMonth_UI::Show},
    {"Show_Stat_PurchaseSummaryByDay", &TJxcStatForm_PurchaseSummaryByDay_UI::Show},
    {"Show_Stat_PurchaseSummaryByFriend", &TJxcStatForm_PurchaseSummaryByFriend_UI::Show},
    {"Show_Stat_GoodsSalesSummaryByGoods", &TJxcStatForm_GoodsSalesSummaryByGoods_UI::Show},
    {"Show_Stat_GoodsPurchaseSummaryByGoods", &TJxcStatForm_GoodsPurchaseSummaryByGoods_UI::Show},
    {"Show_Stat_GoodsLowerLimitAlarm", &TJxcStatForm_GoodsLowerLimitAlarm_UI::Show},
    {"Show_Stat_SalesSummaryByFriend", &TJxcFormSalesSummaryByFriend_UI::Show},
    {"Show_Stat_SalesSummaryBySalesMan", &TJxcFormSalesSummaryBySalesMan_UI::Show},
};

// The range items of the left tree, by the ending of their names.
const QList<QPair<QString, QString>> RangeItems = {{QStringLiteral("本月"), QStringLiteral("tv_ThisMonth")},
    {QStringLiteral("上月"), QStringLiteral("tv_PreMonth")},
    {QStringLiteral("今年"), QStringLiteral("tv_ThisYear")},
    {QStringLiteral("去年"), QStringLiteral("tv_PreYear")},
    {QStringLiteral("全部"), QStringLiteral("tv_AllDays")},
    {QStringLiteral("其它时段"), QStringLiteral("tv_OtherDays")}};

// Purchases have only the goods money to sum; cost, other cost and profit are columns of the sales
// side alone.
QStringList MoneyFooters(bool ASales)
{
    QStringList fields = {QStringLiteral("sum_GoodsMoney")};
    if (ASales)
        fields << QStringLiteral("sum_GoodsCostMoney") << QStringLiteral("sum_OtherCostMoney")
               << QStringLiteral("sum_Profit");
    return fields;
}

} // namespace jxcstatforms_detail

namespace d_statforms = jxcstatforms_detail;

// --- TJxcStatForm_BaseGrid ---

TJxcStatForm_BaseGrid::TJxcStatForm_BaseGrid(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    resize(1000, 600);
    Frame = new TJxcFrameTableGrid(this);
    Frame->setObjectName(QStringLiteral("FrameGrid"));
    TControlHelper::SetAlign(Frame, alClient);
    Frame->HideToolbars();
    // Grid1 and FTable are shortcuts into Frame, which supplies both.
    Grid1 = Frame->Grid1;
    FTable = Frame->Table();
    // The frame takes a QAction as its double-click target. The lambda calls the virtual method at
    // click time, so the derived form's version runs although the connection is made in the base
    // constructor.
    auto* details = new QAction(this);
    connect(details, &QAction::triggered, this, [this] { ActionShowRecords(); });
    Frame->FDoubleClickTarget = details;
    btnRefreshRecords = AddButton("btnRefreshRecords", QStringLiteral("刷新"));
    connect(btnRefreshRecords, &QToolButton::clicked, this, [this] { Sub_Stat(); });
}

QToolButton* TJxcStatForm_BaseGrid::AddButton(const char* AName, const QString& ACaption)
{
    // A new button is first moved just past the last one, since docking goes by the left edge.
    // QRect::right() is left + width - 1, so a button at 0 with width 60 has right() 59 and the
    // next starts at 60. The order of AddButton calls is thus the order on the toolbar.
    QToolButton* b = TJxcListFrameParts::NewToolButton(pnlToolbar, AName, ACaption);
    // Docked buttons keep the order of their left edges: after the last one.
    if (FLastButton)
        b->move(FLastButton->geometry().right() + 1, 0);
    TControlHelper::SetAlign(b, alLeft);
    FLastButton = b;
    return b;
}

void TJxcStatForm_BaseGrid::Sub_Export()
{
    Frame->Sub_ExportToFile_ByModuleName(windowTitle());
}

void TJxcStatForm_BaseGrid::showEvent(QShowEvent* AEvent)
{
    TBaseFormSizable_WithTopToolBar::showEvent(AEvent);
    if (FStatDone)
        return;
    // Set before the timer is started, so hiding and showing the window again does not count
    // twice. The zero timer lets showEvent return first and runs FirstShow from the event loop.
    FStatDone = true;
    QTimer::singleShot(0, this, [this] { FirstShow(); });
}

void TJxcStatForm_BaseGrid::FirstShow()
{
    Grid1->hide();
    TProcedure::ShowWaitingText(this, QStringLiteral("正在统计..."));
    // Sub_Stat blocks the event loop, so the waiting text has to be painted now or it would not be
    // seen.
    QApplication::processEvents();
    Sub_Stat();
    TProcedure::CloseWaitingPanel(this);
    Grid1->show();
    // Hidden while it counted, the grid gave the caret to the toolbar: it
    // takes it back, so the first Enter presses no 刷新 or 关闭返回.
    if (QWidget* at = focusWidget(); !at || qobject_cast<QAbstractButton*>(at))
        Grid1->setFocus(Qt::OtherFocusReason);
}

// --- by day, month, year ---

TJxcStatForm_PeriodSummary::TJxcStatForm_PeriodSummary(
    QWidget* AOwner, TJxcSummarySide ASide, TJxcStatPeriod APeriod)
    : TJxcStatForm_BaseGrid(AOwner)
    , FSide(ASide)
    , FPeriod(APeriod)
{
    namespace d = d_statforms;
    const bool sales = ASide == TJxcSummarySide::Sales;
    const QString what = APeriod == TJxcStatPeriod::Day ? QStringLiteral("日")
        : APeriod == TJxcStatPeriod::Month              ? QStringLiteral("月")
                                                        : QStringLiteral("年");
    // Gives names such as JxcStatForm_SalesSummaryByDay or JxcStatForm_PurchaseSummaryByYear, from
    // the side and the period.
    setObjectName(QStringLiteral("JxcStatForm_%1SummaryBy%2")
                      .arg(sales ? QStringLiteral("Sales") : QStringLiteral("Purchase"),
                          APeriod == TJxcStatPeriod::Day         ? QStringLiteral("Day")
                              : APeriod == TJxcStatPeriod::Month ? QStringLiteral("Month")
                                                                 : QStringLiteral("Year")));
    setWindowTitle(QStringLiteral("%1统计(按%2汇总)")
                       .arg(sales ? QStringLiteral("销售") : QStringLiteral("采购"), what));
    const QString firstCaption = APeriod == TJxcStatPeriod::Day ? QStringLiteral("日期")
        : APeriod == TJxcStatPeriod::Month                      ? QStringLiteral("月份")
                                                                : QStringLiteral("年份");
    // Years get 10, purchase months 12, and sales months and the days of both sides 20.
    const int firstWidth
        = APeriod == TJxcStatPeriod::Year ? 10 : (APeriod == TJxcStatPeriod::Month && !sales ? 12 : 20);
    // Each arg call replaces the lowest marker left, so the caption must come before the width.
    // For sales by year the first rule becomes FDateString,年份,10,center.
    Frame->DataSetTranslator1->LangStrings1().SetText(
        QString::fromUtf8(sales ? d::SalesPeriodRules : d::PurchasePeriodRules)
            .arg(firstCaption)
            .arg(firstWidth));
    btnShowRecords = AddButton(
        "btnShowRecords", sales ? QStringLiteral("查看销售记录") : QStringLiteral("查看采购记录"));
    connect(btnShowRecords, &QToolButton::clicked, this, [this] { ActionShowRecords(); });
    btnExportXls = AddButton("btnExportXls", QStringLiteral("导出Excel文件"));
    connect(btnExportXls, &QToolButton::clicked, this, [this] { Sub_Export(); });
}

bool TJxcStatForm_PeriodSummary::Sub_Stat()
{
    // Copied to locals so the fill function holds plain values and not the form.
    const TJxcSummarySide side = FSide;
    const TJxcStatPeriod period = FPeriod;
    const bool ok = Frame->Fill(
        [side, period](TDataSet& ATable) { return TJxcStat::Fill_ByPeriod(AnyDB(), ATable, side, period); });
    // Colours and footers are set after each fill, on the columns of the new result. The count has
    // no number format, quantities show up to six decimals and money shows two.
    const bool sales = FSide == TJxcSummarySide::Sales;
    Frame->SetColumnTextColor_Red(QStringLiteral("FDateString"));
    Frame->SetFooterSums({QStringLiteral("Sum_RecordCount")}, QString());
    Frame->SetFooterSums({QStringLiteral("Sum_GoodsQty")}, QStringLiteral("0.######"));
    Frame->SetFooterSums(d_statforms::MoneyFooters(sales), QStringLiteral("0.00"));
    return ok;
}

void TJxcStatForm_PeriodSummary::ActionShowRecords()
{
    if (FTable->IsEmpty())
        return;
    // A field the table lacks counts as 1. If a yearly table has no FMonth and FDay, a row of 2023
    // is passed on as 2023, 1, 1.
    auto value = [this](const char* AName) {
        const TField* f = FTable->FindField(QString::fromLatin1(AName));
        return f ? f->AsInteger() : 1;
    };
    TDateTime ss = 0;
    TDateTime ee = 0;
    // Fills ss and ee with the bounds of the row's period; FPeriod tells which of the three
    // numbers matter.
    TJxcStat::RangeOf(FPeriod, value("FYear"), value("FMonth"), value("FDay"), ss, ee);
    const QString text = FTable->FieldByName(QStringLiteral("FDateString")).AsString();
    if (FSide == TJxcSummarySide::Sales)
        TJxcDlgBusinessRecords_UI::Show_AllRecords_Sales_ByDateTime(
            this, ss, ee, QStringLiteral("销售记录 - %1").arg(text));
    else
        TJxcDlgBusinessRecords_UI::Show_AllRecords_Purchase_ByDateTime(
            this, ss, ee, QStringLiteral("采购记录 - %1").arg(text));
}

// --- over a range ---

TJxcStatForm_RangeSummary::TJxcStatForm_RangeSummary(QWidget* AOwner)
    : TJxcStatForm_BaseGrid(AOwner)
{
    TreeRange = new QTreeWidget(this);
    TreeRange->setObjectName(QStringLiteral("TreeRange"));
    TreeRange->setHeaderHidden(true);
    TreeRange->setFixedWidth(140);
    TControlHelper::SetAlign(TreeRange, alLeft);
    // The shown text is only a label; the item name kept under Qt::UserRole is what LoadRange
    // works with.
    for (const auto& item : d_statforms::RangeItems) {
        auto* i = new QTreeWidgetItem(TreeRange, {item.first});
        i->setData(0, Qt::UserRole, item.second);
    }
    // itemClicked also fires for the item that is already current, so 其它时段 can be clicked again to
    // pick another period. It does not fire for setCurrentItem, which is why FirstShow loads its
    // range itself.
    connect(TreeRange, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* AItem) { LoadRange(AItem->data(0, Qt::UserRole).toString()); });
}

bool TJxcStatForm_RangeSummary::LoadRange(const QString& AItemName)
{
    if (AItemName.endsWith(QStringLiteral("_AllDays"))) {
        // FSS and FEE keep their old values here, so code that reads them must look at FHasRange
        // first.
        FHasRange = false;
        return Load();
    }
    // The range getter takes a QObject, so this short-lived one stands in for a menu item and
    // carries nothing but the name.
    QObject sender;
    sender.setObjectName(AItemName);
    // Working copies, starting from the present range if there is one. When the getter returns
    // false, the old range and the rows on screen both stay as they are.
    TDateTime ss = FHasRange ? FSS : 0;
    TDateTime ee = FHasRange ? FEE : 0;
    if (!TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(&sender, ss, ee))
        return false;
    FHasRange = true;
    FSS = ss;
    FEE = ee;
    return Load();
}

bool TJxcStatForm_RangeSummary::Sub_Stat()
{
    // 刷新 counts again over the range already chosen and does not ask for a new one.
    return Load();
}

// Replaces the base version, so the first count here runs without the waiting text and without
// hiding the grid. The marked tree item and the loaded range are both the first of RangeItems, and
// must stay the same entry.
void TJxcStatForm_RangeSummary::FirstShow()
{
    TreeRange->setCurrentItem(TreeRange->topLevelItem(0));
    LoadRange(d_statforms::RangeItems.first().second);
}

// Adds 查找 at the present end of the toolbar and makes the frame's search box filter the loaded
// rows by AField. No new count is run. AField must be in the filled table, since the filter reads
// it by name on each row.
void TJxcStatForm_RangeSummary::AddSearch(const QString& AField)
{
    QToolButton* search = AddButton("btnSearch", QStringLiteral("查找"));
    connect(search, &QToolButton::clicked, Frame, &TBaseFrameDataGrid::btnBaseSearchClick);
    connect(Frame->btnSearchOK, &QPushButton::clicked, this, [this, AField] {
        const QString key = Frame->cboKey->currentText().trimmed();
        // Keeps each key once in the drop-down list. findText compares exactly and by case, so
        // "ab" and "AB" become two entries; an empty key is not kept.
        if (!key.isEmpty() && Frame->cboKey->findText(key) < 0)
            Frame->cboKey->addItem(key);
        // The table holds on to this predicate after the click is over, so the field name and the
        // key are captured by value.
        FTable->SetFilterPredicate([AField, key](TDataSet& ADataSet) {
            return TJxcStat::MatchesKey(ADataSet.FieldByName(AField).AsString(), key);
        });
        FTable->SetFiltered(true);
    });
}

// --- by goods ---

TJxcStatForm_GoodsSummary::TJxcStatForm_GoodsSummary(QWidget* AOwner, TJxcSummarySide ASide)
    : TJxcStatForm_RangeSummary(AOwner)
    , FSide(ASide)
{
    const bool sales = ASide == TJxcSummarySide::Sales;
    setObjectName(sales ? QStringLiteral("JxcStatForm_GoodsSalesSummaryByGoods")
                        : QStringLiteral("JxcStatForm_GoodsPurchaseSummaryByGoods"));
    setWindowTitle(sales ? QStringLiteral("商品销售统计") : QStringLiteral("商品采购统计"));
    // The rules must be in place before the first fill; that holds because counting starts only
    // after the window is shown.
    Frame->DataSetTranslator1->LangStrings1().SetText(
        QString::fromUtf8(sales ? d_statforms::GoodsSalesRules : d_statforms::GoodsPurchaseRules));
    btnShowRecords = AddButton(
        "btnShowRecords", sales ? QStringLiteral("查看商品销售明细") : QStringLiteral("查看商品采购明细"));
    connect(btnShowRecords, &QToolButton::clicked, this, [this] { ActionShowRecords(); });
    btnExportXls = AddButton("btnExportXls", QStringLiteral("导出Excel文件"));
    connect(btnExportXls, &QToolButton::clicked, this, [this] { Sub_Export(); });
}

bool TJxcStatForm_GoodsSummary::Load()
{
    const TJxcSummarySide side = FSide;
    const bool range = FHasRange;
    const TDateTime ss = FSS;
    const TDateTime ee = FEE;
    // The mark belongs to the sorting of the old rows, so it goes before the new ones come in.
    Frame->ClearSortMarker();
    const bool ok = Frame->Fill(
        [=](TDataSet& ATable) { return TJxcGoodsSummary::Fill(AnyDB(), ATable, side, 0, range, ss, ee); });
    // The fill is used for goods alone here, so the column naming the customer or supplier is
    // hidden.
    Frame->HideColumns(QStringLiteral("Calc_FriendNameAndContactName"));
    Frame->SetColumnTextColor_Red(QStringLiteral("Calc_GoodsName"));
    Frame->SetFooterSums({QStringLiteral("sum_Qty")}, QStringLiteral("0.######"));
    // Sales also sum the profit and show both money columns in blue; purchases have no profit
    // column to sum.
    QStringList money = {QStringLiteral("sum_Money")};
    if (side == TJxcSummarySide::Sales) {
        money << QStringLiteral("Calc_Profit");
        Frame->SetColumnTextColor_Blue(QStringLiteral("sum_Money,Calc_Profit"));
    }
    Frame->SetFooterSums(money, QStringLiteral("0.00"));
    FTable->Last();
    return ok;
}

void TJxcStatForm_GoodsSummary::ActionShowRecords()
{
    if (FTable->IsEmpty())
        return;
    const int goodsID = FTable->FieldByName(QStringLiteral("GoodsID")).AsInteger();
    // The detail dialog wants two dates, so 全部 is passed as 0 up to the end of 2099. FHasRange
    // decides, because FSS and FEE may still hold a range chosen earlier. Records dated after
    // 2099-12-31 would fall outside.
    const TDateTime ss = FHasRange ? FSS : 0;
    const TDateTime ee = FHasRange ? FEE : dtv::EncodeDate(2099, 12, 31);
    if (FSide == TJxcSummarySide::Sales)
        TJxcDlgBusinessRecords_UI::Show_GoodsID_SalesDetail_ByDateTime(this, goodsID, ss, ee);
    else
        TJxcDlgBusinessRecords_UI::Show_GoodsID_PurchaseDetail_ByDateTime(this, goodsID, ss, ee);
}

// --- by customer or supplier ---

TJxcStatForm_FriendSummary::TJxcStatForm_FriendSummary(QWidget* AOwner, TJxcSummarySide ASide)
    : TJxcStatForm_RangeSummary(AOwner)
    , FSide(ASide)
{
    const bool sales = ASide == TJxcSummarySide::Sales;
    setObjectName(sales ? QStringLiteral("JxcFormSalesSummaryByFriend")
                        : QStringLiteral("JxcStatForm_PurchaseSummaryByFriend"));
    setWindowTitle(sales ? QStringLiteral("销售统计(按客户汇总)") : QStringLiteral("采购统计(按供应商汇总)"));
    // Both sides name the friend in the same field and differ in caption, width and sums:
    // customers get the six sales sums, suppliers the shorter purchase list.
    Frame->DataSetTranslator1->LangStrings1().SetText(sales
            ? QStringLiteral("Calc_FriendNameContactName,客户名称,35,left\n")
                + QString::fromUtf8(d_statforms::SixSums)
            : QString::fromUtf8(d_statforms::SupplierRules));
    btnShowRecords = AddButton(
        "btnShowRecords", sales ? QStringLiteral("查看客户销售记录") : QStringLiteral("查看采购记录"));
    connect(btnShowRecords, &QToolButton::clicked, this, [this] { ActionShowRecords(); });
    // Called between the two AddButton calls so that 查找 stands before the export button.
    AddSearch(QStringLiteral("Calc_FriendNameContactName"));
    btnExportXls = AddButton("btnExportXls", QStringLiteral("导出Excel文件"));
    connect(btnExportXls, &QToolButton::clicked, this, [this] { Sub_Export(); });
}

bool TJxcStatForm_FriendSummary::Load()
{
    const TJxcSummarySide side = FSide;
    const bool range = FHasRange;
    const TDateTime ss = FSS;
    const TDateTime ee = FEE;
    // [=] copies the locals above, so the fill works with the range as it was when Load began.
    const bool ok = Frame->Fill(
        [=](TDataSet& ATable) { return TJxcStat::Fill_ByFriend(AnyDB(), ATable, side, range, ss, ee); });
    Frame->SetColumnTextColor_Red(QStringLiteral("Calc_FriendNameContactName"));
    Frame->SetFooterSums({QStringLiteral("sum_RecordCount")}, QString());
    Frame->SetFooterSums({QStringLiteral("sum_GoodsQty")}, QStringLiteral("0.######"));
    Frame->SetFooterSums(d_statforms::MoneyFooters(side == TJxcSummarySide::Sales), QStringLiteral("0.00"));
    return ok;
}

void TJxcStatForm_FriendSummary::ActionShowRecords()
{
    if (FTable->IsEmpty())
        return;
    // The row is passed on by its FriendID and not by the shown name, so two friends with the same
    // name stay apart.
    const int friendID = FTable->FieldByName(QStringLiteral("FriendID")).AsInteger();
    const TDateTime ss = FHasRange ? FSS : 0;
    // As in the goods form, no range becomes 0 to the end of 2099.
    const TDateTime ee = FHasRange ? FEE : dtv::EncodeDate(2099, 12, 31);
    if (FSide == TJxcSummarySide::Sales)
        TJxcDlgBusinessRecords_UI::Show_SalesSummary_ByFriendID_ByDateTime(this, friendID, ss, ee);
    else
        TJxcDlgBusinessRecords_UI::Show_PurchaseSummary_ByFriendID_ByDateTime(this, friendID, ss, ee);
}

// --- by salesman ---

TJxcFormSalesSummaryBySalesMan::TJxcFormSalesSummaryBySalesMan(QWidget* AOwner)
    : TJxcStatForm_RangeSummary(AOwner)
{
    setObjectName(QStringLiteral("JxcFormSalesSummaryBySalesMan"));
    setWindowTitle(QStringLiteral("销售统计(按业务员汇总)"));
    Frame->DataSetTranslator1->LangStrings1().SetText(
        QStringLiteral("Salesman,业务员,12,left\n") + QString::fromUtf8(d_statforms::SixSums));
    btnShowRecords = AddButton("btnShowRecords", QStringLiteral("查看业务员销售记录"));
    connect(btnShowRecords, &QToolButton::clicked, this, [this] { ActionShowRecords(); });
    AddSearch(QStringLiteral("Salesman"));
    btnExportXls = AddButton("btnExportXls", QStringLiteral("导出Excel文件"));
    connect(btnExportXls, &QToolButton::clicked, this, [this] { Sub_Export(); });
}

bool TJxcFormSalesSummaryBySalesMan::Load()
{
    const bool range = FHasRange;
    const TDateTime ss = FSS;
    const TDateTime ee = FEE;
    const bool ok = Frame->Fill(
        [=](TDataSet& ATable) { return TJxcStat::Fill_BySalesMan(AnyDB(), ATable, range, ss, ee); });
    Frame->SetColumnTextColor_Red(QStringLiteral("SalesMan"));
    Frame->SetFooterSums({QStringLiteral("sum_RecordCount")}, QString());
    Frame->SetFooterSums({QStringLiteral("sum_GoodsQty")}, QStringLiteral("0.######"));
    Frame->SetFooterSums(d_statforms::MoneyFooters(true), QStringLiteral("0.00"));
    // Only the list over all days jumps to its last row; with a range the cursor stays where the
    // fill left it.
    if (!range)
        FTable->Last();
    return ok;
}

void TJxcFormSalesSummaryBySalesMan::ActionShowRecords()
{
    if (FTable->IsEmpty())
        return;
    const TDateTime ss = FHasRange ? FSS : 0;
    const TDateTime ee = FHasRange ? FEE : dtv::EncodeDate(2099, 12, 31);
    // Salesmen are told apart by their name text alone, so the name in the row is itself the key
    // for the detail records.
    TJxcDlgBusinessRecords_UI::Show_SalesSummary_BySalesMan_ByDateTime(
        this, FTable->FieldByName(QStringLiteral("Salesman")).AsString(), ss, ee);
}

// --- low stock ---

TJxcStatForm_GoodsLowerLimitAlarm::TJxcStatForm_GoodsLowerLimitAlarm(QWidget* AOwner)
    : TJxcStatForm_BaseGrid(AOwner)
{
    setObjectName(QStringLiteral("JxcStatForm_GoodsLowerLimitAlarm"));
    setWindowTitle(QStringLiteral("商品库存不足报警"));
    // The base toolbar and frame are hidden, not removed, as the base class still works with Grid1
    // and FTable. The goods grid takes their place.
    pnlToolbar->hide();
    Frame->hide();
    FrameGoods = new TJxcFrameGoodsGrid(this);
    TControlHelper::SetAlign(FrameGoods, alClient);
    // The casts give the list one element type, without which the braces would not compile for
    // buttons of different classes. A button the frame does not have is null and is skipped.
    for (QWidget* w : {static_cast<QWidget*>(FrameGoods->btnAdd), static_cast<QWidget*>(FrameGoods->btnCopy),
             static_cast<QWidget*>(FrameGoods->btnModify), static_cast<QWidget*>(FrameGoods->btnDelete),
             static_cast<QWidget*>(FrameGoods->btnBaseSearch), static_cast<QWidget*>(FrameGoods->btnStockIn),
             static_cast<QWidget*>(FrameGoods->btnStockOut)})
        if (w)
            w->hide();
    if (FrameGoods->popImportGoods)
        FrameGoods->popImportGoods->setVisible(false);
    // With the form's own toolbar hidden, the goods frame's close button is shown instead and ends
    // the dialog through accept.
    if (FrameGoods->btnBaseClose) {
        FrameGoods->btnBaseClose->show();
        connect(FrameGoods->btnBaseClose, &QToolButton::clicked, this, &QDialog::accept);
    }
}

// Run by the base FirstShow like any other count, but it fills FrameGoods and leaves FTable alone.
// The limit and the stock are marked red so the two can be compared.
bool TJxcStatForm_GoodsLowerLimitAlarm::Sub_Stat()
{
    const bool ok = FrameGoods->LoadRecords_ForLowerLimit_All();
    FrameGoods->SetColumnTextColor_Red(QStringLiteral("LowerLimit,StockQty"));
    return ok;
}

// --- openers ---

QStringList TJxcStatForms_UI::OpenerNames()
{
    QStringList names;
    for (const auto& o : d_statforms::Openers)
        names << QString::fromLatin1(o.Name);
    return names;
}

void TJxcStatForms_UI::Show(const QString& AOpenerName, QWidget* AOwner)
{
    // A name that is not in the table opens nothing and gives no message.
    for (const auto& o : d_statforms::Openers)
        if (AOpenerName == QLatin1String(o.Name))
            o.Show(AOwner);
}

void TJxcStatScreensSetup::Register()
{
    TJxcSalesStatementPages::Register();
    // The name is captured by value because the list it comes from is gone once the loop ends. The
    // owner is looked up when the opener runs, so each window belongs to the one active at that
    // moment, or to none if activeWindow returns null.
    for (const QString& name : TJxcStatForms_UI::OpenerNames())
        TBusinessModules::RegisterOpener(
            name, [name] { TJxcStatForms_UI::Show(name, QApplication::activeWindow()); });
}
