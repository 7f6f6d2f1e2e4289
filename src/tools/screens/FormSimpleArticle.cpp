/*
 * Lists, edits and deletes short articles of one kind at a time, with a dialog for a single
 * article, a grid over T_Simple_Article and a form that puts the grid beside a menu tree. The kind
 * is chosen in the form's constructor and handed to the tree, the grid and, through the grid, the
 * dialog for a new article. Choosing a tree item runs a menu action, and this calls one of the
 * grid's LoadRecords methods, which share the private Load. Load records what it opened, so that a
 * keyword search can later give way to the list shown before it. The first show or activation of
 * the form builds the tree and loads all records of the kind.
 */
#include "tools/screens/FormSimpleArticle.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/Group.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "tools/screens/ToolsListParts.h"
#include "ui/SmallDialogs.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace formsimplearticle_detail {

// The Calc_ names must match the calculated fields declared in the constructor of
// TFrameSimpleArticleGrid, because the table query does not deliver them. The date format at the
// end of a line is optional.
const char* const ColumnRules = "ArticleTitle,标题,60,left\n"
                                "Calc_GroupName,分组名称,15,center\n"
                                "Calc_TodoState,进度状态,20,center\n"
                                "CreationDateTime,创建时间,11,center,yyyy-mm-dd\n"
                                "ModificationDateTime,修改时间,11,center,yyyy-mm-dd\n";

// A date of 0 counts as not set and gives an empty text; formatted, it would read as a day in
// 1899. In the format, nn stands for minutes, since mm is the month.
QString TimeText(TDateTime AValue)
{
    return AValue > 0 ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), AValue) : QString();
}

} // namespace formsimplearticle_detail

namespace fsa_d = formsimplearticle_detail;

// ---------------------------------------------------------------------------
// TDlgSimpleArticle

TDlgSimpleArticle::TDlgSimpleArticle(QWidget* AOwner)
    : TBaseDlgOKCancel_ForAddModify(AOwner)
{
    setObjectName(QStringLiteral("DlgSimpleArticle"));
    FDesignCaption = QStringLiteral("增加/修改");
    setWindowTitle(FDesignCaption);
    resize(640, 520);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    EditArticleTitle = new QLineEdit(body);
    EditArticleTitle->setObjectName(QStringLiteral("EditArticleTitle"));
    TCustomEditHelper::SetMaxLength(*EditArticleTitle, 200);
    MemoContent = new QPlainTextEdit(body);
    MemoContent->setObjectName(QStringLiteral("MemoContent"));
    MemoContent->setLineWrapMode(QPlainTextEdit::NoWrap);
    frmGroup = new TFrameGroupComboBox(body);
    frmGroup->setObjectName(QStringLiteral("frmGroup"));
    // The button and the gap are taken off, so that combo box, gap and button together are 300
    // wide.
    frmGroup->SetComboWidth(300 - TFrameGroupComboBox::ButtonWidth - TFrameGroupComboBox::Gap);
    frmGroup->setMinimumHeight(TFrameGroupComboBox::FrameHeight);
    EditCreationDateTime = new QLineEdit(body);
    EditCreationDateTime->setReadOnly(true);
    EditModificationDateTime = new QLineEdit(body);
    EditModificationDateTime->setReadOnly(true);
    // The three buttons need a parent of their own: Qt makes radio buttons with the same parent
    // exclude each other, and SetArticleKind hides the whole row through this parent.
    auto* states = new QWidget(body);
    auto* statesLayout = new QHBoxLayout(states);
    statesLayout->setContentsMargins(0, 0, 0, 0);
    rbTodoState0 = new QRadioButton(QStringLiteral("未处理"), states);
    rbTodoState1 = new QRadioButton(QStringLiteral("正在处理"), states);
    rbTodoState2 = new QRadioButton(QStringLiteral("√已完成"), states);
    for (QRadioButton* rb : {rbTodoState0, rbTodoState1, rbTodoState2})
        statesLayout->addWidget(rb);
    statesLayout->addStretch(1);
    lblTodoState = new QLabel(QStringLiteral("状态："), body);
    form->addRow(QStringLiteral("标题："), EditArticleTitle);
    form->addRow(QStringLiteral("内容："), MemoContent);
    form->addRow(QStringLiteral("分组："), frmGroup);
    form->addRow(lblTodoState, states);
    form->addRow(QStringLiteral("创建时间："), EditCreationDateTime);
    form->addRow(QStringLiteral("修改时间："), EditModificationDateTime);
    TControlHelper::SetAlign(body, alClient);
    // Comes last because it works on the group box, the state label and the state buttons, which
    // must exist by then. Both Init methods set the real kind afterwards.
    SetArticleKind(akKnowledge);
}

void TDlgSimpleArticle::FormShow()
{
    TBaseDlgOKCancel_ForAddModify::FormShow();
    EditArticleTitle->setFocus();
}

// Switches the dialog to one kind: the group box offers the groups of that kind, and the state row
// shows for akTodo only. A hidden row keeps its checked button, so CheckAndSave still writes the
// state that was loaded.
void TDlgSimpleArticle::SetArticleKind(TSimpleArticleKind AKind)
{
    FArticleKind = AKind;
    frmGroup->SetGroupKind(TGroupProcedure::GetGroupKind_ByArticleKind(AKind));
    const bool todo = AKind == akTodo;
    lblTodoState->setVisible(todo);
    rbTodoState0->parentWidget()->setVisible(todo);
}

void TDlgSimpleArticle::ShowTimes()
{
    EditCreationDateTime->setText(fsa_d::TimeText(FArticle.CreationDateTime));
    EditModificationDateTime->setText(fsa_d::TimeText(FArticle.ModificationDateTime));
}

// SetModifyingID must run before the kind name is appended, as the caption depends on the mode. No
// state button is checked here, so a new article whose state is left alone is saved as tdNone.
bool TDlgSimpleArticle::Init_ForAdd(int AGroupID, TSimpleArticleKind AKind)
{
    SetModifyingID(0);
    SetArticleKind(AKind);
    setWindowTitle(windowTitle() + TSimpleArticleText::KindName(AKind));
    FArticle = TSimpleArticleStore::NewArticle(AKind);
    frmGroup->SetCurrentGroupID(AGroupID);
    ShowTimes();
    return true;
}

// Returns false before any widget is touched if the article cannot be loaded. The kind comes from
// the stored record and not from the caller, so the groups and the state row fit the article
// itself.
bool TDlgSimpleArticle::Init_ForModify(int AArticleID)
{
    FArticle = TSimpleArticle();
    if (!FArticle.Load_ByID(AArticleID))
        return false;
    SetModifyingID(AArticleID);
    SetArticleKind(TSimpleArticleText::KindOf(FArticle.ArticleKind));
    frmGroup->ShowStoredGroupID(FArticle.GroupID);
    EditArticleTitle->setText(FArticle.ArticleTitle);
    MemoContent->setPlainText(FArticle.Content);
    QRadioButton* states[] = {rbTodoState0, rbTodoState1, rbTodoState2};
    // The test keeps the index inside the array. With a stored state of 5, for example, no button
    // is checked, and CheckAndSave reads that as tdNone.
    if (FArticle.TodoState >= 0 && FArticle.TodoState <= 2)
        states[FArticle.TodoState]->setChecked(true);
    ShowTimes();
    return true;
}

// Works on a copy of FArticle, so fields without an input, such as the creation time, are carried
// along, and a refused save leaves FArticle as it was. The ID is 0 when adding. A result of 0 or
// less from Save means failure, and its error text is shown.
bool TDlgSimpleArticle::CheckAndSave()
{
    TSimpleArticle article = FArticle;
    article.ArticleID = ModifyingID();
    article.ArticleKind = FArticleKind;
    article.GroupID = frmGroup->CurrentGroupID();
    article.ArticleTitle = EditArticleTitle->text();
    article.Content = MemoContent->toPlainText();
    article.TodoState = rbTodoState1->isChecked() ? tdDoing
        : rbTodoState2->isChecked()               ? tdFininshed
                                                  : tdNone;
    QString error;
    if (TSimpleArticleStore::Save(article, error) <= 0) {
        TToolsListParts::ShowSaveFailed(this, error);
        return false;
    }
    FArticle = article;
    return true;
}

int TDlgSimpleArticle_UI::Show_ForAdd(QWidget* AOwner, int AGroupID, TSimpleArticleKind AKind)
{
    return TToolsListParts::ExecForAdd<TDlgSimpleArticle>(AOwner, AGroupID, AKind);
}

bool TDlgSimpleArticle_UI::Show_ForModify(QWidget* AOwner, int AArticleID)
{
    return TToolsListParts::ExecForModify<TDlgSimpleArticle>(AOwner, AArticleID);
}

// ---------------------------------------------------------------------------
// TFrameSimpleArticleGrid

TFrameSimpleArticleGrid::TFrameSimpleArticleGrid(QWidget* AParent)
    : TToolsFrameDataGrid(AParent,
        {"QueryArticle", "select * from T_Simple_Article", "t_Simple_Article",
            {{"Calc_Checked", ftBoolean, 0}, {"Calc_GroupName", ftString, 50},
                {"Calc_TodoState", ftString, 20}},
            fsa_d::ColumnRules},
        [](TDataSet& ADataSet) { TSimpleArticleDataSet::Calc_Fields(ADataSet); })
{
    setObjectName(QStringLiteral("FrameSimpleArticleGrid"));
    QAction* popRefresh
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    TToolsListParts::AddEditButtons(
        this, "btnAdd", QStringLiteral("增加"), btnAdd, btnModify, btnDelete, [this] { Sub_AddRecord(); },
        [this] { Sub_ModifyRecord(); }, [this] { Sub_DeleteRecord(); },
        [this](const QString& AKey) { LoadRecords_ByKey(AKey); });
    // This action is in no menu; it exists so that a double click on a row has a target that opens
    // the modify dialog.
    auto* modify = new QAction(this);
    connect(modify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });

    F_TableName = QStringLiteral("t_Simple_Article");
    F_KeyFieldName = QStringLiteral("ArticleID");
    FDoubleClickTarget = modify;
    FAllowDragOut = true;
    AfterConstruction();
    if (btnBaseTools)
        btnBaseTools->hide();
}

// The common path of every list load. Without AKeepFilter the remembered group is cleared first,
// so the entry in FListLoad gets group 0; with it the group is read from FLastWhere. Loading group
// 7 thus records group 7, and loading all records afterwards records 0.
bool TFrameSimpleArticleGrid::Load(const TJxcListLoad& ALoad, bool AKeepFilter)
{
    ForgetSearchShown();
    if (!AKeepFilter)
        ClearLastWhere();
    FListLoad = TListLoad {ALoad, AKeepFilter ? FLastWhere.GetGroupID() : 0};
    CloseDataSetAndDelay100ms();
    return TToolsListParts::Open(*FQuery, ALoad);
}

bool TFrameSimpleArticleGrid::LoadRecords_All()
{
    return Load(TSimpleArticleLoads::All(FArticleKind));
}

bool TFrameSimpleArticleGrid::LoadRecords_ByDateRange(TDateTime SS, TDateTime EE)
{
    Load(TSimpleArticleLoads::ByDateRange(FArticleKind, SS, EE));
    return true;
}

bool TFrameSimpleArticleGrid::LoadRecords_ByGroupID(int AGroupID)
{
    // Must be set before Load, which reads the group back from FLastWhere; the true argument stops
    // Load from clearing it.
    FLastWhere.SetGroupID(AGroupID);
    return Load(TSimpleArticleLoads::ByGroupID(FArticleKind, AGroupID), true);
}

// Takes the current list aside, because Load overwrites FListLoad with the search, and puts it
// back afterwards. Two searches in a row therefore still return to the list before the first one.
// If nothing was loaded yet, that list is all records of the kind.
bool TFrameSimpleArticleGrid::LoadRecords_ByKey(const QString& AKey)
{
    const TListLoad list = FListLoad.value_or(TListLoad {TSimpleArticleLoads::All(FArticleKind), 0});
    const bool loaded = Load(TSimpleArticleLoads::ByKey(FArticleKind, AKey.trimmed()));
    FListLoad = list;
    // Has to follow Load, which begins by forgetting any search shown. For a list of group 7 the
    // callback sets 7 in FLastWhere again, since the search cleared it, and loads with the filter
    // kept.
    MarkSearchShown([this] {
        // A copy is needed because Load assigns FListLoad while it works from its argument.
        const TListLoad shown = *FListLoad;
        if (shown.GroupID > 0)
            FLastWhere.SetGroupID(shown.GroupID);
        Load(shown.Load, shown.GroupID > 0);
    });
    return loaded;
}

bool TFrameSimpleArticleGrid::LoadRecords_ByTodoState(int AState)
{
    return Load(TSimpleArticleLoads::ByTodoState(FArticleKind, AState));
}

int TFrameSimpleArticleGrid::Sub_AddRecord()
{
    const int id
        = TDlgSimpleArticle_UI::Show_ForAdd(this, LastWhereGroupID_Or_CurrentGroupID(), FArticleKind);
    TToolsListParts::ShowAdded(this, *FQuery, id, [this] { return LoadRecords_All(); });
    return id;
}

bool TFrameSimpleArticleGrid::Sub_ModifyRecord()
{
    // A closed or empty query has no current row to read, so the ID is 0 then.
    const int id = FQuery->Active() && !FQuery->IsEmpty() ? CurrentArticleID() : 0;
    if (!TDlgSimpleArticle_UI::Show_ForModify(this, id))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

bool TFrameSimpleArticleGrid::Sub_DeleteRecord()
{
    if (TJxcListFrameParts::IsEmptyWithHint(this, *FQuery))
        return false;
    const QString title = CurrentTextOf(QStringLiteral("ArticleTitle"));
    const QString question = title.isEmpty() ? QStringLiteral("真的要删除选中的记录吗？")
                                             : QStringLiteral("真的要删除记录<%1>吗？").arg(title);
    // The ID is read before the question and captured by value, so the record deleted is the one
    // named in the question, even if the current row changes meanwhile.
    const int id = CurrentArticleID();
    if (!TToolsListParts::ConfirmAndDelete(
            this, question, [id](QString& AError) { return TSimpleArticleStore::Delete(id, AError); }))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

// ---------------------------------------------------------------------------
// TFormSimpleArticle

TFormSimpleArticle::TFormSimpleArticle(QWidget* AOwner)
    : TFormSimpleArticle(akKnowledge, AOwner)
{
}

TFormSimpleArticle::TFormSimpleArticle(TSimpleArticleKind AKind, QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
    , FArticleKind(AKind)
{
    Setup();
}

// Builds the menus first, because the tree's Init takes them, and loads no records. The menu
// handlers may be connected before frmMaster exists, as they read the member only when triggered.
void TFormSimpleArticle::Setup()
{
    const QString name = TSimpleArticleText::KindName(FArticleKind);
    setObjectName(QStringLiteral("FormSimpleArticle"));
    setWindowTitle(name + QStringLiteral("管理"));
    resize(1000, 640);

    PopupMenu_LeftTree3 = new QMenu(this);
    PopupMenu_LeftTree3->setObjectName(QStringLiteral("PopupMenu_LeftTree3"));
    m_times = PopupMenu_LeftTree3->addMenu(QStringLiteral("时间"));
    struct Item {
        const char* Name;
        const char* Caption;
    };
    for (const Item& it : {Item {"menuTime_Today", "今天更新"}, Item {"menuTime_Yesterday", "昨天更新"},
             Item {"menuTime_Recent10Days", "最近10天"}, Item {"menuTime_ThisMonth", "本月"},
             Item {"menuTime_PreMonth", "上月"}, Item {"menuTime_OtherDays", "其它时段"}}) {
        QAction* a = m_times->addAction(QString::fromUtf8(it.Caption));
        // RunDateItem receives only the action, so name and caption are what tells one period from
        // another.
        a->setObjectName(QString::fromUtf8(it.Name));
        connect(a, &QAction::triggered, this, [this, a] { RunDateItem(a); });
    }
    menuGroupAll = PopupMenu_LeftTree3->addAction(QStringLiteral("全部") + name);
    menuGroupAll->setObjectName(QStringLiteral("menuGroupAll"));
    menuGroupMod1 = PopupMenu_LeftTree3->addAction(QStringLiteral("分组"));
    menuGroupMod1->setObjectName(QStringLiteral("menuGroupMod1"));
    // Not shown as a menu entry of its own; the tree receives it through Init, and its handler
    // below loads the group selected there.
    menuGroupMod1->setVisible(false);
    menuTodoStates = PopupMenu_LeftTree3->addMenu(QStringLiteral("进度状态"));
    // Relies on the states being consecutive numbers. Each handler captures its own state by
    // value.
    for (int state = tdNone; state <= tdFininshed; ++state) {
        QAction* a = menuTodoStates->addAction(TSimpleArticleText::StateName(state));
        a->setObjectName(QStringLiteral("menuTodoState%1").arg(state));
        connect(a, &QAction::triggered, this, [this, state] { frmMaster->LoadRecords_ByTodoState(state); });
    }
    // The submenu is built for every kind, but its entry appears only for akTodo, the kind whose
    // dialog shows a state.
    menuTodoStates->menuAction()->setVisible(FArticleKind == akTodo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* split = new QSplitter(PageControl1);
    split->setObjectName(QStringLiteral("Sheet1"));
    frmLeftGroup = new TFrameGroupTreeMenu(split);
    frmLeftGroup->setObjectName(QStringLiteral("frmLeftGroup"));
    frmLeftGroup->Init(TGroupProcedure::GetGroupKind_ByArticleKind(FArticleKind), PopupMenu_LeftTree3,
        menuGroupAll, menuGroupMod1, nullptr);
    frmMaster = new TFrameSimpleArticleGrid(split);
    frmMaster->setObjectName(QStringLiteral("frmMaster"));
    frmMaster->SetBasicToolbar_AsMaster();
    // Must precede the first load, since each load of the grid is limited to its kind.
    frmMaster->SetArticleKind(FArticleKind);
    if (FArticleKind != akTodo)
        frmMaster->HideColumns(QStringLiteral("Calc_TodoState"));
    frmLeftGroup->SetAllowDragDBGrid(frmMaster->Grid1);
    split->addWidget(frmLeftGroup);
    split->addWidget(frmMaster);
    // Only the list takes up extra width when the window grows; the tree starts at 200 of the
    // 1000.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    PageControl1->addTab(split, name);
    TControlHelper::SetAlign(PageControl1, alClient);

    connect(menuGroupAll, &QAction::triggered, this, [this] { frmMaster->LoadRecords_All(); });
    connect(menuGroupMod1, &QAction::triggered, this, [this] {
        const int group = frmLeftGroup->SelectedGroupID();
        // Without a real group selected, the list stays as it is.
        if (group > 0)
            frmMaster->LoadRecords_ByGroupID(group);
    });
}

void TFormSimpleArticle::RunDateItem(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    // If no range comes back, the current list is left alone and the zero dates are not used.
    if (TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(AItem, SS, EE))
        frmMaster->LoadRecords_ByDateRange(SS, EE);
}

void TFormSimpleArticle::FormShow()
{
    TBaseFormSizable_WithTopToolBar::FormShow();
    // Runs the activation at once, so the first load does not wait for an activation event. A
    // later activation finds IsFirstActive cleared and loads nothing again.
    FormActivate();
}

void TFormSimpleArticle::FormActivate()
{
    TBaseFormSizable_WithTopToolBar::FormActivate();
    if (!IsFirstActive)
        return;
    // Cleared before the work starts, so an activation arriving during the load cannot start it a
    // second time.
    IsFirstActive = false;
    FirstActivate();
}

void TFormSimpleArticle::FirstActivate()
{
    frmLeftGroup->BuildTree();
    // The time and state items stand open beside the groups.
    frmLeftGroup->tvMenu->expandAll();
    // Group 0 stands for no particular group, which matches the full list loaded next. The tree
    // must be built before a selection can be set.
    frmLeftGroup->SetSelectedGroupID(0);
    frmMaster->LoadRecords_All();
}
