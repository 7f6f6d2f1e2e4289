/*
 * Lets the user filter an order list and tick the rows a batch run shall handle. SetGrid comes
 * first, since most methods use the grid and dataset without a test; then the list is prepared,
 * its columns chosen and the counts for the filter menus taken. A filter or search changes the
 * rows shown and ticks them, and TicksChanged then repaints the grid and calls the owner back. The
 * owner reads the keys and totals from the CheckedShown methods, which count a row only if it is
 * both ticked and shown.
 */
#include "inventory/documents/screens/JxcOrderStateBatchToolbar.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/model/JxcDecimal.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/EventDelayTimer.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace jxcorderstatebatchtoolbar_detail {

const QString Checked = QStringLiteral("Calc_Checked");

QToolButton* ToolButton(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setText(ACaption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

bool IsTicked(const TDataSet& ARow)
{
    return ARow.FieldByName(Checked).AsBoolean();
}

// When Edit is refused the row keeps its old tick and nothing is reported. Each change is posted
// at once, so no row is left in edit state when the cursor moves on.
void SetTick(TDataSet& ARow, bool AOn)
{
    if (ARow.Edit()) {
        ARow.FieldByName(Checked).SetAsBoolean(AOn);
        ARow.Post();
    }
}

} // namespace jxcorderstatebatchtoolbar_detail

namespace d_bar = jxcorderstatebatchtoolbar_detail;

// Builds and connects the controls before any dataset is set. The widgets and menus are children
// of this frame, so Qt deletes them with it.
TJxcFrameOrderState_Batch_Toolbar::TJxcFrameOrderState_Batch_Toolbar(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("frmHeader"));
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    btnCheckAll = d_bar::ToolButton(this, "btnCheckAll", QStringLiteral("全部打勾"));
    btnCheckClear = d_bar::ToolButton(this, "btnCheckClear", QStringLiteral("全部取消"));
    btnCheckReverse = d_bar::ToolButton(this, "btnCheckReverse", QStringLiteral("反向打勾"));
    // Hidden but still connected below, so showing it is enough to bring the command back.
    btnCheckReverse->hide();
    btnCheckByFriend = d_bar::ToolButton(this, "btnCheckByFriend", QStringLiteral("筛选客户"));
    btnCheckByLogisticsName
        = d_bar::ToolButton(this, "btnCheckByLogisticsName", QStringLiteral("筛选物流公司"));
    for (QToolButton* b :
        {btnCheckAll, btnCheckClear, btnCheckReverse, btnCheckByFriend, btnCheckByLogisticsName})
        bar->addWidget(b);
    bar->addStretch(1);
    cboKey = new QComboBox(this);
    cboKey->setObjectName(QStringLiteral("cboKey"));
    // Must come before the connection to lineEdit() below, which is null while the box is not
    // editable.
    cboKey->setEditable(true);
    cboKey->setMinimumWidth(160);
    btnSearchOK = new QPushButton(QStringLiteral("查找"), this);
    btnSearchOK->setObjectName(QStringLiteral("btnSearchOK"));
    // Within a dialog a push button is auto-default unless told otherwise, and Enter in the search
    // box could then press it as well.
    btnSearchOK->setAutoDefault(false);
    btnSearchCancel = new QPushButton(QStringLiteral("取消"), this);
    btnSearchCancel->setObjectName(QStringLiteral("btnSearchCancel"));
    btnSearchCancel->setAutoDefault(false);
    bar->addWidget(cboKey);
    bar->addWidget(btnSearchOK);
    bar->addWidget(btnSearchCancel);
    PopupMenuFriends = new QMenu(this);
    PopupMenuFriends->setObjectName(QStringLiteral("PopupMenuFriends"));
    PopupMenuLogistics = new QMenu(this);
    PopupMenuLogistics->setObjectName(QStringLiteral("PopupMenuLogistics"));

    connect(btnCheckAll, &QToolButton::clicked, this, &TJxcFrameOrderState_Batch_Toolbar::TickShown);
    connect(btnCheckClear, &QToolButton::clicked, this, [this] {
        ClearAllTicks();
        TicksChanged();
    });
    connect(btnCheckReverse, &QToolButton::clicked, this, [this] {
        ForShownRows([](TDataSet& ARow) { d_bar::SetTick(ARow, !d_bar::IsTicked(ARow)); });
        TicksChanged();
    });
    connect(
        btnCheckByFriend, &QToolButton::clicked, this, &TJxcFrameOrderState_Batch_Toolbar::PopupFriendMenu);
    connect(btnCheckByLogisticsName, &QToolButton::clicked, this,
        &TJxcFrameOrderState_Batch_Toolbar::PopupLogisticsMenu);
    connect(btnSearchOK, &QPushButton::clicked, this, [this] { Search(cboKey->currentText()); });
    connect(cboKey->lineEdit(), &QLineEdit::returnPressed, this, [this] { Search(cboKey->currentText()); });
    // Takes off the filter only: the ticks stay, and the owner's totals then also count ticked
    // rows that were hidden.
    connect(btnSearchCancel, &QPushButton::clicked, this, [this] {
        if (FDataSet)
            FDataSet->SetFiltered(false);
        TicksChanged();
    });
}

TJxcFrameOrderState_Batch_Toolbar::~TJxcFrameOrderState_Batch_Toolbar() = default;

void TJxcFrameOrderState_Batch_Toolbar::SetSalesOrPurchase(bool APurchase)
{
    FPurchase = APurchase;
    btnCheckByFriend->setText(APurchase ? QStringLiteral("筛选供应商") : QStringLiteral("筛选客户"));
}

// Keeps plain pointers and deletes neither, so both must outlive their use here.
void TJxcFrameOrderState_Batch_Toolbar::SetGrid(TBaseFrameDataGrid* AGrid, TFbQuery* ADataSet)
{
    frmGrid = AGrid;
    FDataSet = ADataSet;
}

// Call it once per list, after SetGrid: each call adds another click handler and another timer
// action.
void TJxcFrameOrderState_Batch_Toolbar::PrepareListFrame()
{
    frmGrid->SetAllowComfortWidths(false);
    frmGrid->FAllowDoubleClick = false;
    frmGrid->DisableDoubleClick();
    frmGrid->FAllowRightMenu = false;
    if (frmGrid->pnlBasicToolBar)
        frmGrid->pnlBasicToolBar->hide();
    if (frmGrid->pnlSearch)
        frmGrid->pnlSearch->hide();
    frmGrid->HideIndicator();
    // The list flips the tick it keeps with the row; the totals follow a
    // click at once and any other tick (the space key) by the list's timer.
    connect(frmGrid->Grid1, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        const TColumnEh* c = frmGrid->Grid1->ColumnOfSection(AIndex.column());
        if (c && c->FieldName().compare(d_bar::Checked, Qt::CaseInsensitive) == 0)
            TicksChanged();
    });
    auto* afterChecked = new QAction(this);
    connect(afterChecked, &QAction::triggered, this, &TJxcFrameOrderState_Batch_Toolbar::TicksChanged);
    frmGrid->FLoopCheckTimer->FAction = afterChecked;
}

// AColumns gives both which columns are shown and their order. The steps depend on each other:
// field visibility is set first, the columns are rebuilt from the fields, and only then are the
// columns themselves adjusted, as a rebuild would make new ones.
void TJxcFrameOrderState_Batch_Toolbar::ShowColumns(
    const QStringList& AColumns, const QString& ARed, const QString& ARedFormat)
{
    // The list's own rules know no tick column: every field is hidden but
    // the track's, which are shown in their order after the columns are
    // built again.
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField* f = FDataSet->Fields(i);
        f->SetVisible(AColumns.contains(f->FieldName(), Qt::CaseInsensitive));
    }
    // The part before the semicolon is the text for true, the empty part after it the one for
    // false, so an unticked row shows a blank cell.
    FDataSet->FieldByName(d_bar::Checked).SetDisplayFormat(QStringLiteral("√;"));
    frmGrid->RebuildGridColumns();
    TDBGridEh* grid = frmGrid->Grid1;
    grid->BeginColumnsUpdate();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumnEh* c = grid->Column(i);
        c->SetVisible(AColumns.contains(c->FieldName(), Qt::CaseInsensitive));
    }
    // Positions are given from the left, so placing column i does not disturb those already placed
    // at 0 to i-1. A name without a column is skipped.
    for (int i = 0; i < AColumns.size(); ++i) {
        if (TColumnEh* c = grid->FieldColumn(AColumns[i])) {
            c->SetVisible(true);
            c->SetIndex(i);
        }
    }
    if (TColumnEh* c = grid->FieldColumn(d_bar::Checked)) {
        c->Title.Caption = QStringLiteral(" ");
        c->SetWidth(28); // the list's own rules give it no width
    }
    // A red state column (the receipts') has no sum: no format given.
    for (const QString& name : {QStringLiteral("GoodsMoney"), ARedFormat.isEmpty() ? QString() : ARed}) {
        if (TColumnEh* c = name.isEmpty() ? nullptr : grid->FieldColumn(name)) {
            c->Footer.ValueType = fvtSum;
            c->Footer.DisplayFormat
                = name == QLatin1String("GoodsMoney") ? QStringLiteral("0.00") : ARedFormat;
        }
    }
    grid->EndColumnsUpdate();
    grid->RecalcFooters();
    frmGrid->SetColumnTextColor_Red(ARed);
}

// Counts the orders of each FriendID over all rows, filtered or not; rows of friends 7, 7, 9 and 0
// give 7:2 and 9:1. The clone has its own cursor, so the list's current row does not move. Call it
// again after a reload, as the menu uses these counts as they stand.
void TJxcFrameOrderState_Batch_Toolbar::Backup_FriendIDList()
{
    FFriendIDWithCountList.clear();
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int id = rows->FieldByName(QStringLiteral("FriendID")).AsInteger();
        if (id > 0)
            ++FFriendIDWithCountList[id];
    }
}

void TJxcFrameOrderState_Batch_Toolbar::Backup_LogisticsNameList()
{
    FLogisticWithCountList.clear();
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->FieldByName(QStringLiteral("LogisticsName")).AsString();
        if (!name.isEmpty())
            ++FLogisticWithCountList[name];
    }
}

// Runs AStep on each row the current filter lets through, with the list's cursor itself. Controls
// are disabled so that the grid does not follow the walk, and the bookmark brings back the user's
// row. AStep must neither move the cursor nor change the filter. Without an open dataset nothing
// runs, so the counts and totals built on it come out as 0 or empty.
void TJxcFrameOrderState_Batch_Toolbar::ForShownRows(const std::function<void(TDataSet&)>& AStep) const
{
    if (!FDataSet || !FDataSet->Active())
        return;
    FDataSet->DisableControls();
    const TBookmark mark = FDataSet->GetBookmark();
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
        AStep(*FDataSet);
    FDataSet->GotoBookmark(mark);
    FDataSet->EnableControls();
}

void TJxcFrameOrderState_Batch_Toolbar::TickShown()
{
    ForShownRows([](TDataSet& ARow) { d_bar::SetTick(ARow, true); });
    TicksChanged();
}

void TJxcFrameOrderState_Batch_Toolbar::ClearAllTicks()
{
    // Hidden rows too: a new filter starts from no ticks.
    if (!FDataSet || !FDataSet->Active())
        return;
    // Relies on edits made through the clone reaching the list's own rows. Only ticked rows are
    // edited, which spares a post on the others.
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next())
        if (d_bar::IsTicked(*rows))
            d_bar::SetTick(*rows, false);
}

void TJxcFrameOrderState_Batch_Toolbar::TicksChanged()
{
    if (frmGrid)
        frmGrid->Grid1->viewport()->update();
    if (FAction_AfterSearch)
        FAction_AfterSearch();
}

// AKeep decides which rows remain; an empty function means no filter and leaves every row
// unticked.
void TJxcFrameOrderState_Batch_Toolbar::FilterAndTick(const std::function<bool(TDataSet&)>& AKeep)
{
    // Ticks start from none; a filter shows its rows ticked, none shows all.
    ClearAllTicks();
    if (!AKeep) {
        FDataSet->SetFiltered(false);
    } else {
        FDataSet->SetFilterPredicate(AKeep);
        // Switched off and on again so that the new predicate is applied even if another filter
        // was already active.
        FDataSet->SetFiltered(false);
        FDataSet->SetFiltered(true);
        ForShownRows([](TDataSet& ARow) { d_bar::SetTick(ARow, true); });
    }
    TicksChanged();
}

// An id of 0 or less takes the filter off; the menu's last item uses that by passing 0.
void TJxcFrameOrderState_Batch_Toolbar::FilterByFriendID(int AFriendID)
{
    if (AFriendID <= 0)
        FilterAndTick({});
    else
        FilterAndTick([AFriendID](TDataSet& ARow) {
            return ARow.FieldByName(QStringLiteral("FriendID")).AsInteger() == AFriendID;
        });
}

// AOn alone decides, and AName is ignored when it is false. The predicate holds its own copy of
// the name because the dataset goes on using it after this call returns.
void TJxcFrameOrderState_Batch_Toolbar::FilterByLogisticsName(const QString& AName, bool AOn)
{
    if (!AOn)
        FilterAndTick({});
    else
        FilterAndTick([AName](TDataSet& ARow) {
            return ARow.FieldByName(QStringLiteral("LogisticsName")).AsString() == AName;
        });
}

// Keeps rows where some shown column contains the text, ignoring case and outer blanks: " ab "
// finds "xABy". An empty text keeps all rows. Earlier ticks are not cleared, so a ticked row that
// is now hidden keeps its tick but is left out of the CheckedShown results.
void TJxcFrameOrderState_Batch_Toolbar::Search(const QString& AText)
{
    const QString key = AText.trimmed();
    QStringList fields;
    // The names are taken now, so the filter keeps to these columns even if others are shown
    // later.
    for (TColumnEh* c : frmGrid->Grid1->ShownColumns())
        fields << c->FieldName();
    FDataSet->SetFilterPredicate([key, fields](TDataSet& ARow) {
        if (key.isEmpty())
            return true;
        for (const QString& f : fields) {
            if (ARow.FieldByName(f).AsString().contains(key, Qt::CaseInsensitive))
                return true;
        }
        return false;
    });
    FDataSet->SetFiltered(false);
    FDataSet->SetFiltered(true);
    TickShown();
}

// Keys come in the order the list shows its rows. AKeyField must exist in the dataset.
QList<int> TJxcFrameOrderState_Batch_Toolbar::CheckedShownIDs(const QString& AKeyField) const
{
    QList<int> ids;
    ForShownRows([&ids, &AKeyField](TDataSet& ARow) {
        if (d_bar::IsTicked(ARow))
            ids << ARow.FieldByName(AKeyField).AsInteger();
    });
    return ids;
}

int TJxcFrameOrderState_Batch_Toolbar::CheckedShownCount() const
{
    int count = 0;
    ForShownRows([&count](TDataSet& ARow) {
        if (d_bar::IsTicked(ARow))
            ++count;
    });
    return count;
}

// Sums total minus done over the ticked rows: 10 less 4 and 5 less 5 give 6. A row with more done
// than its total counts negative and lowers the sum.
double TJxcFrameOrderState_Batch_Toolbar::CheckedShownOpen(
    const QString& ATotalField, const QString& ADoneField) const
{
    double total = 0;
    ForShownRows([&](TDataSet& ARow) {
        if (d_bar::IsTicked(ARow))
            total = TJxcDecimal::Add(total,
                TJxcDecimal::Sub(
                    ARow.FieldByName(ATotalField).AsFloat(), ARow.FieldByName(ADoneField).AsFloat()));
    });
    return total;
}

// Only gathers the pairs of total and done; how they are summed is left to SumOpenMoney, so this
// can differ from CheckedShownOpen.
double TJxcFrameOrderState_Batch_Toolbar::CheckedShownOpenMoney(
    const QString& ATotalField, const QString& ADoneField) const
{
    QList<QPair<double, double>> orders;
    ForShownRows([&](TDataSet& ARow) {
        if (d_bar::IsTicked(ARow))
            orders.append({ARow.FieldByName(ATotalField).AsFloat(), ARow.FieldByName(ADoneField).AsFloat()});
    });
    return TJxcOrderStateBatchHelper::SumOpenMoney(orders);
}

void TJxcFrameOrderState_Batch_Toolbar::PopupFriendMenu()
{
    // Names as the list shows them, sorted; the counts were taken at the load.
    QMap<int, QString> names;
    // Should a friend appear under different names, the last row read wins, since insert replaces
    // the earlier entry.
    std::unique_ptr<TDataSet> rows = FDataSet->Clone();
    rows->SetFiltered(false);
    for (rows->First(); !rows->Eof(); rows->Next())
        names.insert(rows->FieldByName(QStringLiteral("FriendID")).AsInteger(),
            rows->FieldByName(QStringLiteral("FriendName")).AsString());
    QList<int> ids = FFriendIDWithCountList.keys();
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return names.value(a) < names.value(b); });
    // Deletes the items of the last opening together with their connections, so the menu can be
    // rebuilt each time without an item firing twice.
    PopupMenuFriends->clear();
    for (int id : ids) {
        QAction* a = PopupMenuFriends->addAction(
            TJxcOrderStateBatchHelper::MenuCaption(names.value(id), FFriendIDWithCountList.value(id), 25));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { FilterByFriendID(id); });
    }
    PopupMenuFriends->addSeparator();
    connect(PopupMenuFriends->addAction(QStringLiteral("取消筛选")), &QAction::triggered, this,
        [this] { FilterByFriendID(0); });
    // popup returns at once; the filter runs later, when an item is triggered, which is why the
    // handlers hold the id by value.
    PopupMenuFriends->popup(btnCheckByFriend->mapToGlobal(QPoint(0, btnCheckByFriend->height())));
}

// Built from the counts alone, because the name itself is the key and no second pass over the rows
// is needed. Orders without a logistics name were not counted and get no item.
void TJxcFrameOrderState_Batch_Toolbar::PopupLogisticsMenu()
{
    PopupMenuLogistics->clear();
    for (auto it = FLogisticWithCountList.cbegin(); it != FLogisticWithCountList.cend(); ++it) {
        const QString name = it.key();
        QAction* a
            = PopupMenuLogistics->addAction(TJxcOrderStateBatchHelper::MenuCaption(name, it.value(), 15));
        a->setToolTip(name);
        connect(a, &QAction::triggered, this, [this, name] { FilterByLogisticsName(name, true); });
    }
    PopupMenuLogistics->addSeparator();
    connect(PopupMenuLogistics->addAction(QStringLiteral("取消筛选")), &QAction::triggered, this,
        [this] { FilterByLogisticsName(QString(), false); });
    PopupMenuLogistics->popup(
        btnCheckByLogisticsName->mapToGlobal(QPoint(0, btnCheckByLogisticsName->height())));
}
