/*
 * Runs an order list whose table, captions, columns and dialogs come from the kind descriptor
 * FKind, so one class serves several kinds of order. The constructor sets up the query, fields,
 * menus and footer sums; rows arrive through LoadRecords(), which also records the filter in
 * force. Commands read the key of the query's current row and hand it to TJxcOrderListCommands,
 * TJxcListFrameParts or the kind's hooks. Adding, copying and deleting also pass or call a reload,
 * so the grid follows the database.
 */
#include "inventory/documents/screens/JxcFrameOrderGrid.h"

#include "app/Employee.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/NumberState.h"
#include "utils/system/UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TJxcFrameOrderGrid::TJxcFrameOrderGrid(const TJxcOrderGridKind& AKind, QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FKind(AKind)
    , FQuery(std::make_unique<TFbQuery>())
{
    const QString table = QLatin1String(FKind.Table);
    setObjectName(QLatin1String(FKind.ObjectName));
    FQuery->SetName(QLatin1String(FKind.QueryName));
    // The condition 1=2 is true for no row, so this statement describes the table's columns
    // without listing an order. Only this text uses the upper-case table name; F_TableName keeps
    // the kind's spelling.
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom %1\r\nwhere 1=2").arg(table.toUpper()));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { FKind.CalcRow(ADataSet); };
    // The result is not checked here, because EnsureFields() tries again before a load if no data
    // field exists yet.
    DefineFields();
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(FKind.ColumnRules));
    BuildMenusAndToolBars();
    connect(btnSearchOK, &QPushButton::clicked, this, &TJxcFrameOrderGrid::btnSearchOKClick);

    F_TableName = table;
    F_KeyFieldName = QLatin1String(FKind.KeyField);
    FExportXlsModuleName = QString::fromUtf8(FKind.OrderName);
    // Needs popModify, so BuildMenusAndToolBars() must have run by now.
    FDoubleClickTarget = popModify;
    AfterConstruction();

    Grid1->BeginColumnsUpdate();
    // Puts a sum footer under each named column. The list is split at commas without trimming, so
    // "A,B" gives A and B, while "A, B" would look for " B". A name without a column is skipped.
    auto sums = [this](const char* AFields, const QString& AFormat) {
        for (const QString& name : QString::fromLatin1(AFields).split(u',')) {
            if (TColumnEh* c = Grid1->FieldColumn(name)) {
                c->Footer.ValueType = fvtSum;
                c->Footer.DisplayFormat = AFormat;
            }
        }
    };
    // Quantities show up to six decimals and money always two: 2.5 reads 2.5 in the first and 2.50
    // in the second.
    sums(FKind.QtySums, QStringLiteral("0.######"));
    sums(FKind.MoneySums, QStringLiteral("0.00"));
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    Set3StatesBlue();
    if (FKind.HideColumns)
        FKind.HideColumns(Grid1);
}

TJxcFrameOrderGrid::~TJxcFrameOrderGrid()
{
    // Must happen in the destructor's body: the query is destroyed right after it, and the base
    // class with its grid later still.
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFrameOrderGrid::BuildMenusAndToolBars()
{
    using P = TJxcListFrameParts;
    const QString order = QString::fromUtf8(FKind.OrderName);
    const QString verb = QString::fromUtf8(FKind.Verb);
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popAdd = P::AddMenuItem(PopupMenuRight, "popAdd", QStringLiteral("添加") + order);
    popCopy = P::AddMenuItem(PopupMenuRight, "popCopy", QStringLiteral("/复制") + order);
    popModify = P::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("/修改"));
    popDelete = P::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("/删除"));
    PopupMenuRight->addSeparator();
    // The row order's own records (its money, goods and invoice records).
    const QString orderHolder = QStringLiteral("popHolder_") + QLatin1String(FKind.KeyField);
    // The entry's name and caption are both built from the key field: a key field K gives
    // popHolder_K. The Latin-1 bytes live only until this call returns.
    P::AddMenuItem(PopupMenuRight, orderHolder.toLatin1().constData(), orderHolder);
    PopupMenuRight->addSeparator();
    // Menu entries follow the track index 0, 1, 2, whatever ButtonOrder says.
    for (int i = 0; i < 3; ++i) {
        const TJxcOrderGridTrack& t = FKind.Tracks[i];
        FTrackItems[i] = P::AddMenuItem(
            PopupMenuRight, t.SingleName, QStringLiteral("/") + QString::fromUtf8(t.SingleCaption));
    }
    PopupMenuRight->addSeparator();
    // Everything related to the row's order and its customer or supplier.
    P::AddMenuItem(PopupMenuRight, "popHolder_All", QStringLiteral("popHolder_All"));
    PopupMenuRight->addSeparator();
    popRefresh = P::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));

    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord_Auto(); });
    connect(popCopy, &QAction::triggered, this, [this] { Sub_AddRecord_Repeat(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });

    auto tool = [this](const char* AName, const QString& ACaption) {
        return P::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAdd = tool("btnAdd", QStringLiteral("添加") + verb);
    btnCopy = tool("btnCopy", QStringLiteral("重复") + verb);
    btnModify = tool("btnModify", QStringLiteral("修改"));
    btnDelete = tool("btnDelete", QStringLiteral("删除"));
    // ButtonOrder changes only the position on the toolbar; the array stays indexed by track. With
    // the order 2, 0, 1 the first button made is still stored in FTrackButtons[2]. A track left
    // out gets no button, and its menu entry no handler.
    for (int i : FKind.ButtonOrder)
        FTrackButtons[i] = tool(FKind.Tracks[i].ButtonName, QString::fromUtf8(FKind.Tracks[i].ButtonCaption));
    btnPrintOrder = tool("btnPrintOrder", QStringLiteral("打印") + order);
    btnPrintExpress = tool("btnPrintExpress", QStringLiteral("打印快递单"));
    // The buttons trigger the menu actions instead of calling the commands, so both share one path
    // and a disabled action also stops its button.
    connect(btnAdd, &QToolButton::clicked, popAdd, &QAction::trigger);
    connect(btnCopy, &QToolButton::clicked, popCopy, &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    connect(btnDelete, &QToolButton::clicked, popDelete, &QAction::trigger);
    connect(btnPrintOrder, &QToolButton::clicked, this, [this] { Sub_PrintOrder(); });
    connect(btnPrintExpress, &QToolButton::clicked, this, [this] {
        if (!IsEmptyWithHint() && FKind.Hooks().PrintExpress)
            FKind.Hooks().PrintExpress(btnPrintExpress, FQuery.get(), nullptr);
    });
    // Runs after both loops above, since BuildTrack() needs the track's menu entry and its button.
    for (int i : FKind.ButtonOrder)
        BuildTrack(i);
    // Second names for track 2's entry and button, so a kind must keep its invoice track at index
    // 2.
    popInvoiceSingle = FTrackItems[2];
    btnInvoice = FTrackButtons[2];
}

// A track's single command (asking first on a finished goods track) and
// its button's menu: the single command for the current order and the
// batch run.
void TJxcFrameOrderGrid::BuildTrack(int ATrack)
{
    const TJxcOrderGridTrack& t = FKind.Tracks[ATrack];
    // The handler keeps a reference to the track, not a copy, so FKind.Tracks must stay in place
    // as long as the frame. Single() is called at each click.
    connect(FTrackItems[ATrack], &QAction::triggered, this, [this, &t] {
        // A null DoneStateField means the track never asks. Otherwise the question appears only
        // when the row's state is nsAll, and any answer but Yes stops the command; No is the
        // default.
        if (t.DoneStateField) {
            if (IsEmptyWithHint())
                return;
            if (CurrentIntegerOf(QLatin1String(t.DoneStateField)) == nsAll
                && Ui().MessageBoxFor(this, QString::fromUtf8(t.DoneQuestion).arg(CurrentNumber()),
                       QString::fromUtf8(t.DoneTitle),
                       MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
                    != MsgFlags::ResultYes)
                return;
        }
        RunState(t.Single());
    });
    // The batch run and the order number are passed as callbacks, so they read the row that is
    // current when called, not the one at construction.
    TJxcListFrameParts::AddStatePopup(
        this, FTrackButtons[ATrack], t.PopupName, QString::fromUtf8(t.SingleCaption), FTrackItems[ATrack],
        QString::fromUtf8(t.BatchCaption),
        [this, &t] { TJxcOrderListCommands::RunBatch(this, t.Batch(), CurrentID(), t.BatchTellsOwner); },
        *FQuery, QString::fromUtf8(FKind.OrderName) + QStringLiteral("号"),
        [this] { return CurrentNumber(); });
}

bool TJxcFrameOrderGrid::DefineFields()
{
    if (!TJxcListFrameParts::Define(*FQuery, QLatin1String(FKind.Table), *FKind.CalcFields))
        return false;
    // Calc_Checked is added only for kinds that ask for it; for the others the fields are complete
    // without it.
    return !FKind.CheckedAsData || FQuery->AddField(QStringLiteral("Calc_Checked"), ftBoolean);
}

bool TJxcFrameOrderGrid::EnsureFields()
{
    // No data fields here means the constructor's attempt failed. After a successful retry the
    // grid columns are rebuilt, as they were made without these fields.
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!DefineFields())
        return false;
    RebuildGridColumns();
    return true;
}

void TJxcFrameOrderGrid::Set3StatesBlue()
{
    SetColumnTextColor_Blue(QLatin1String(FKind.StateColumns));
}

bool TJxcFrameOrderGrid::LoadRecords(const TJxcSalesLoad& ALoad)
{
    // Captures the load by value, so it can be repeated after the caller's object is gone. It is
    // remembered before anything can fail, so a failed load can be repeated too.
    RememberListLoad([this, ALoad] { LoadRecords(ALoad); });
    ClearLastWhereAndTextColor();
    // Colours were just cleared together with the last filter, so the state columns need their
    // blue again.
    Set3StatesBlue();
    if (!EnsureFields())
        return false;
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    // Reached only after the query opened, so FLastWhere never names a filter whose load failed. A
    // load for friend 42 records SetFriendID(42); None leaves it cleared.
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
    // Leaves the cursor on the last row, which CurrentID() and the commands then refer to.
    FQuery->Last();
    return true;
}

void TJxcFrameOrderGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

// --- commands ---

int TJxcFrameOrderGrid::CurrentID() const
{
    // Deleting and printing treat a key below 1 as no order.
    return CurrentIntegerOf(QLatin1String(FKind.KeyField));
}

QString TJxcFrameOrderGrid::CurrentNumber() const
{
    // The kind holds a pointer to the member function that gives the number, called here on this
    // frame; it must be set.
    return (this->*FKind.CurrentIDString)();
}

bool TJxcFrameOrderGrid::IsEmptyWithHint()
{
    return TJxcListFrameParts::IsEmptyWithHint(this, *FQuery);
}

int TJxcFrameOrderGrid::Sub_AddRecord_Auto()
{
    // The reload passed along is the full list, not the remembered filter.
    return TJxcOrderListCommands::AddNew(
        this, *FQuery, FKind.Hooks().ShowForAdd, [this] { return LoadRecords_All(); });
}

int TJxcFrameOrderGrid::Sub_AddRecord_Repeat()
{
    return TJxcOrderListCommands::AddCopy(this, *FQuery, CurrentID(),
        QStringLiteral("正在读取旧的%1...").arg(QString::fromUtf8(FKind.OrderName)),
        FKind.Hooks().ShowForCopy, [this] { return LoadRecords_All(); });
}

bool TJxcFrameOrderGrid::Sub_ModifyRecord()
{
    return TJxcOrderListCommands::Modify(this, *FQuery, CurrentID(), FKind.Hooks().ShowForModify);
}

bool TJxcFrameOrderGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    if (!TEmployeePermissionUI::Check_AllowDeleteOrder(this))
        return false;
    const int id = CurrentID();
    if (id < 1)
        return false;
    // Text about related records becomes the refusal text; an empty text passes an empty refusal
    // to DeleteOrder().
    const QString related = FKind.RelatedRecordsText(id);
    const QString number = CurrentNumber();
    // Copied, as is the key, so the callback deletes the order chosen at the start even if the
    // current row changes meanwhile.
    auto remove = FKind.Delete;
    const bool deleted = TJxcListFrameParts::DeleteOrder(this, QString::fromUtf8(FKind.OrderName), number,
        related.isEmpty() ? QString() : FKind.RefusalText(number, related),
        [id, remove](QString& AError) { return remove(id, AError); });
    if (deleted)
        RefreshAllRecords_Silent();
    Grid1->setFocus();
    return deleted;
}

bool TJxcFrameOrderGrid::Sub_PrintOrder()
{
    // The hint for an empty list comes first; a missing key or an unset hook then ends silently.
    // True means the hook was called, not that anything was printed.
    if (IsEmptyWithHint() || CurrentID() <= 0 || !FKind.Hooks().PrintOrder)
        return false;
    FKind.Hooks().PrintOrder(this, CurrentID());
    return true;
}

void TJxcFrameOrderGrid::RunState(const TJxcTrackSingle& ASingle)
{
    TJxcOrderListCommands::RunState(this, *FQuery, CurrentID(), ASingle, true);
}
