/*
 * Shows the parts that one or several production orders need, and lets the user tick orders to be
 * merged into one such list. TJxcFormPartList::Init has FParts work out the rows for the order IDs
 * and copies them into FTable, which feeds the grid; row moves change that table alone, not
 * FParts. The picker loads orders of one state, keeps its sums in step with the ticks and appends
 * the ticked IDs to the caller's list. The _UI classes are the entry points: they build each
 * window on the stack and run it modally.
 */
#include "inventory/stock_reports/screens/JxcProductionPartList.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// --- the material list ---

TJxcFormPartList::TJxcFormPartList(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
    , FTable(std::make_unique<TDataSet>(QStringLiteral("MemTable")))
{
    setObjectName(QStringLiteral("JxcFormPartList"));
    resize(900, 560);
    btnExport = TJxcListFrameParts::NewToolButton(pnlToolbar, "btnExport", QStringLiteral("导出Excel"));
    btnMoveUp = TJxcListFrameParts::NewToolButton(pnlToolbar, "btnMoveUp", QStringLiteral("上移"));
    btnMoveDown = TJxcListFrameParts::NewToolButton(pnlToolbar, "btnMoveDown", QStringLiteral("下移"));
    // Placed by hand: the first button at 4, each next one 4 pixels after the last. With a first
    // width of 80 the second starts at 4 + 80 + 4 = 88. adjustSize must come first, as width() is
    // read from it.
    int left = 4;
    for (QToolButton* b : {btnExport, btnMoveUp, btnMoveDown}) {
        b->adjustSize();
        b->move(left, 2);
        left += b->width() + 4;
    }
    // The order matters: the fields must exist before the table opens, and the translator and the
    // grid columns are then built from those fields.
    TPartList::DefineFields(*FTable);
    FTable->Open();
    FTranslator = new TDataSetTranslator(this);
    FTranslator->setObjectName(QStringLiteral("DataSetTranslator1"));
    FTranslator->SetDataSet(FTable.get());
    TStringList rules;
    for (const QString& line : TPartList::DisplayRules())
        rules.Add(line);
    FTranslator->SetLangStrings1(rules);
    FTranslator->TranslateDataSet();
    Grid1 = new TDBGridEh(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetDataSet(FTable.get());
    Grid1->RebuildColumnsFromFields();
    // Needs the columns that RebuildColumnsFromFields has just made; the order is that of the
    // translator's rules.
    TDBGridEhHelper::SetColumnOrder(Grid1, FTranslator->FieldOrder().join(QLatin1Char(',')));
    TDBGridEhHelper::SetFooterSum_Number(Grid1, QStringLiteral("NeedQty"), QStringLiteral("0.######"));
    TDBGridEhHelper::SetFooterSum_Number(Grid1, QStringLiteral("LessQty"), QStringLiteral("0.######"));
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    TDBGridEhHelper::SetColumnsFontColor(Grid1, QStringLiteral("NeedQty"), QColor(255, 0, 0));
    TJxcIndustryProcedure::SetIndustryFieldsVisible(Grid1);
    TControlHelper::SetAlign(Grid1, alClient);
    connect(btnExport, &QToolButton::clicked, this, &TJxcFormPartList::Sub_Export);
    connect(btnMoveUp, &QToolButton::clicked, this, [this] { Sub_Move(true); });
    connect(btnMoveDown, &QToolButton::clicked, this, [this] { Sub_Move(false); });
}

TJxcFormPartList::~TJxcFormPartList()
{
    // The grid is a child widget, so Qt would delete it only after the members, when FTable is
    // already gone. Deleting it here keeps it from outliving the table it shows.
    delete Grid1;
    Grid1 = nullptr;
}

void TJxcFormPartList::Init(const QList<int>& AProductionIDs)
{
    // One order is named by its ID string; any other number of orders, none included, is shown as
    // a count, so first() is not called on an empty list.
    setWindowTitle(AProductionIDs.size() == 1
            ? QStringLiteral("物料清单 <%1>")
                  .arg(TJxcProductionDB::GetProductionIDString(AProductionIDs.first()))
            : QStringLiteral("物料清单（共%1个生产任务）").arg(AProductionIDs.size()));
    FParts.Build(AProductionIDs);
    FParts.FillDataSet(*FTable);
}

void TJxcFormPartList::Sub_Export()
{
    if (FTable->IsEmpty()) {
        Ui().ShowHintOver(this, QStringLiteral("一条记录也没有！"), 48, TProcedure::HintMilliseconds);
        return;
    }
    QString path;
    TDBGridEhHelper::ExportWithTimeStampName(Grid1, QStringLiteral("所需配件清单"), path);
}

// Swaps RowNo between two neighbours and then sorts by it. With ID 7 at RowNo 1 and ID 9 at RowNo
// 2, moving 9 up gives at = 1 and to = 0, so 9 gets RowNo 1 and 7 gets RowNo 2. Neighbours are
// taken as the rows stand now, so earlier moves count.
void TJxcFormPartList::Sub_Move(bool AUp)
{
    TDataSet& t = *FTable;
    if (t.RecordCount() < 2)
        return;
    // Read before the loops below, which move the cursor off the current row.
    const int id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    QList<QPair<int, int>> rows; // ID and RowNo as shown
    for (t.First(); !t.Eof(); t.Next())
        rows.append({t.FieldByName(QStringLiteral("ID")).AsInteger(),
            t.FieldByName(QStringLiteral("RowNo")).AsInteger()});
    // Searches from the first row on every call and leaves the cursor on the match, ready for
    // Edit.
    const auto locate = [&t](int AID) {
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("ID")).AsInteger() == AID)
                return true;
        return false;
    };
    int at = 0;
    while (at < rows.size() && rows[at].first != id)
        ++at;
    const int to = AUp ? at - 1 : at + 1;
    // Moving the first row up gives to = -1, and moving the last one down gives to = rows.size();
    // both skip the swap and only put the cursor back.
    if (at < rows.size() && to >= 0 && to < rows.size()) {
        // Both new numbers come from the copy in rows, so the second write does not depend on the
        // first. Rows are found by ID, not by position.
        for (const auto& [rowID, rowNo] :
            {QPair<int, int> {id, rows[to].second}, {rows[to].first, rows[at].second}}) {
            if (locate(rowID)) {
                t.Edit();
                t.FieldByName(QStringLiteral("RowNo")).SetAsInteger(rowNo);
                t.Post();
            }
        }
        // The rows in their new order.
        t.SetIndexFieldNames(QStringLiteral("RowNo"));
    }
    // Back to the moved row, so repeated clicks carry the same row further.
    locate(id);
}

bool TJxcFormPartList_UI::Show(QWidget* AOwner, const QList<int>& AProductionIDs)
{
    if (AProductionIDs.isEmpty())
        return false;
    TJxcFormPartList form(AOwner);
    TProcedure::ShowWaitingText(AOwner, QStringLiteral("正在统计配件数量..."));
    form.Init(AProductionIDs);
    // The waiting text must go before exec, which does not return until the form is closed.
    TProcedure::CloseWaitingPanel(AOwner);
    form.exec();
    return true;
}

bool TJxcFormPartList_UI::Show_ByProductionID(QWidget* AOwner, int AProductionID)
{
    return AProductionID > 0 && Show(AOwner, {AProductionID});
}

// --- the batch picker ---

TJxcDlgSelectProductions::TJxcDlgSelectProductions(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectProductions"));
    setWindowTitle(QStringLiteral("批量选择"));
    resize(950, 550);
    btnOK->setText(QStringLiteral("确定，合并生成物料清单"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(6, 4, 6, 0);
    auto* bar = new QHBoxLayout;
    btnCheckAll = TJxcListFrameParts::NewToolButton(body, "btnCheckAll", QStringLiteral("全部打勾"));
    btnCheckClear = TJxcListFrameParts::NewToolButton(body, "btnCheckClear", QStringLiteral("全部取消"));
    bar->addWidget(btnCheckAll);
    bar->addWidget(btnCheckClear);
    bar->addStretch(1);
    v->addLayout(bar);
    frmGrid = new TJxcFrameProductionGrid(body);
    frmGrid->setObjectName(QStringLiteral("frmGrid"));
    frmGrid->Init_AsPicker();
    v->addWidget(frmGrid, 1);
    auto* sum = new QHBoxLayout;
    sum->addWidget(new QLabel(QStringLiteral("生产数量"), body));
    edtQty = new QLineEdit(QStringLiteral("0"), body);
    edtQty->setObjectName(QStringLiteral("edtQty"));
    edtQty->setReadOnly(true);
    edtQty->setFixedWidth(120);
    sum->addWidget(edtQty);
    lblCount = new QLabel(body);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    sum->addWidget(lblCount);
    sum->addStretch(1);
    v->addLayout(sum);
    TControlHelper::SetAlign(body, alClient);
    connect(btnCheckAll, &QToolButton::clicked, this, [this] {
        frmGrid->Chk_CheckAll();
        TicksChanged();
    });
    connect(btnCheckClear, &QToolButton::clicked, this, [this] {
        frmGrid->Chk_Clear();
        TicksChanged();
    });
    // The sums follow a click at once and any other tick (the space key)
    // by the list's timer.
    connect(frmGrid->Grid1, &QAbstractItemView::clicked, this, [this] { TicksChanged(); });
    // The timer takes a QAction as its callback, so this one exists only to call TicksChanged and
    // is shown nowhere.
    auto* afterChecked = new QAction(this);
    connect(afterChecked, &QAction::triggered, this, [this] { TicksChanged(); });
    frmGrid->FLoopCheckTimer->FAction = afterChecked;
}

TJxcDlgSelectProductions::~TJxcDlgSelectProductions() = default;

bool TJxcDlgSelectProductions::Init_ByState(int AState)
{
    // Rows read afresh carry no tick.
    const bool ok = frmGrid->LoadRecords_ByProductState(AState);
    // Run even when the load fails, so the sums match whatever the grid now holds.
    TicksChanged();
    return ok;
}

// Counts the ticked rows and adds up their quantities from scratch: ticks on orders of 10 and 25
// show 35 and a count of 2. It walks a clone so the grid's current row stays put. With the query
// closed or without the tick column both show 0.
void TJxcDlgSelectProductions::TicksChanged()
{
    TDataSet& q = *frmGrid->QueryMain();
    int count = 0;
    qint64 qty = 0;
    if (q.Active() && q.FindField(QStringLiteral("Calc_Checked"))) {
        std::unique_ptr<TDataSet> c = q.Clone();
        for (c->First(); !c->Eof(); c->Next())
            if (c->FieldByName(QStringLiteral("Calc_Checked")).AsBoolean()) {
                ++count;
                qty += TJxcProductionDataSet::GetProductionQty(*c);
            }
    }
    edtQty->setText(QString::number(qty));
    lblCount->setText(QStringLiteral("(共%1个生产任务)").arg(count));
}

bool TJxcDlgSelectProductions::CheckAndSave()
{
    if (!frmGrid->CheckedIDs().isEmpty())
        return true;
    Ui().ShowHintOver(frmGrid, QStringLiteral("请先打勾记录！"), 48, TProcedure::HintMilliseconds);
    return false;
}

bool TJxcDlgSelectProductions_UI::Show_ByState(QWidget* AOwner, int AState, QList<int>* AIntList)
{
    // Checked before the dialog is built, so nobody ticks orders that have nowhere to go. A
    // cancelled dialog leaves the list as it was, and accepted IDs are added after those already
    // there.
    if (!AIntList)
        return false;
    TJxcDlgSelectProductions dlg(AOwner);
    dlg.Init_ByState(AState);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *AIntList += dlg.frmGrid->CheckedIDs();
    return true;
}
