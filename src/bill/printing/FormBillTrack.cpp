/*
 * Lists the stored prints of one bill type and opens them again. The form's menu tree turns an
 * entry into a date range, the grid queries that range, and actions on the current row open the
 * reprint or remark dialog. Init_ByBillID() must succeed before the form runs, because it sets the
 * bill ID for the queries and the headings of the two party columns. The dialogs get only a
 * TrackID and load the record themselves, so after a saved remark the grid has to be reopened to
 * show it.
 */
#include "bill/printing/FormBillTrack.h"

#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/FrameBillFactory.h"
#include "bill/printing/FrameBillForBusiness.h"
#include "bill/printing/model/BillTrack.h"
#include "bill/screens/BillPanel.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "ui/LayoutUtils.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVariant>

PP_REGISTER_CLASS(TFrameBillTrackGrid);

namespace formbilltrack_detail {

QToolButton* ToolButton(QWidget* ABar, QAction* AAction, const QString& AName)
{
    auto* b = new QToolButton(ABar);
    b->setObjectName(AName);
    // The default action gives the button its text and enabled state and receives its clicks, so
    // menu entry and button stay in step through the shared QAction.
    b->setDefaultAction(AAction);
    b->setAutoRaise(true);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

} // namespace formbilltrack_detail

namespace fbt = formbilltrack_detail;

// --- TFrameBillTrackGrid ---

TFrameBillTrackGrid::TFrameBillTrackGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("FrameBillTrackGrid"));
    FQuery->SetName(QStringLiteral("QueryTrack"));
    // The condition is never true, so this text selects no rows. OpenSql() joins its own where
    // clause to the select and from parts when there is something to load.
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom T_Bill_Track\r\nwhere 1=2"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    // The result can be ignored here because OpenSql() tries again as long as the query has no
    // fields.
    DefineFields();
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    ActionMyRemark = new QAction(QStringLiteral("修改备注"), this);
    ActionMyRemark->setObjectName(QStringLiteral("ActionMyRemark"));
    connect(ActionMyRemark, &QAction::triggered, this, &TFrameBillTrackGrid::ActionMyRemarkExecute);
    ActionRePrint = new QAction(QStringLiteral("查看/重打"), this);
    ActionRePrint->setObjectName(QStringLiteral("ActionRePrint"));
    connect(ActionRePrint, &QAction::triggered, this, &TFrameBillTrackGrid::ActionRePrintExecute);
    btnMyRemark = fbt::ToolButton(pnlBasicToolBar, ActionMyRemark, QStringLiteral("btnMyRemark"));
    btnRePrint = fbt::ToolButton(pnlBasicToolBar, ActionRePrint, QStringLiteral("btnRePrint"));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    PopupMenuRight->addAction(ActionMyRemark);
    PopupMenuRight->addSeparator();
    PopupMenuRight->addAction(QStringLiteral("刷新"), this, [this] { RefreshAllRecords_Manual(); });

    // A double click on the remark edits it; anywhere else shows the bill.
    auto* dblClick = new QAction(this);
    // The field name decides, not the column position, so the test still holds after columns have
    // been moved. When no column is found, the click counts as one on the bill.
    connect(dblClick, &QAction::triggered, this, [this] {
        const TColumnEh* c = Grid1->ColumnOfSection(Grid1->currentIndex().column());
        if (c && c->FieldName().compare(QLatin1String("MyRemark"), Qt::CaseInsensitive) == 0)
            ActionMyRemarkExecute();
        else
            ActionRePrintExecute();
    });
    F_TableName = QStringLiteral("t_Bill_Track");
    F_KeyFieldName = QStringLiteral("TrackID");
    FExportXlsModuleName = QStringLiteral("票据打印记录");
    FDoubleClickTarget = dblClick;
    AfterConstruction();
    Grid1->BeginColumnsUpdate();
    // The column is missing when the table's fields could not be read in DefineFields(), hence the
    // test.
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("Amount")))
        c->Footer.ValueType = fvtSum;
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    SetColumnTextColor_Red(QStringLiteral("Amount"));
}

TFrameBillTrackGrid::~TFrameBillTrackGrid() = default;

TDataSet* TFrameBillTrackGrid::QueryTrack() const
{
    return FQuery.get();
}

// Takes the table's own fields, adds four calculated ones and then sets which of them appear.
// False means that the table's fields could not be read; nothing has been added by then, so a
// later call can start afresh.
bool TFrameBillTrackGrid::DefineFields()
{
    if (!AnyDB().DefineFields_ByTable(FQuery.get(), QStringLiteral("t_Bill_Track")))
        return false;
    FQuery->AddCalcField(QStringLiteral("Calc_TemplateName"), ftString, 50);
    FQuery->AddCalcField(QStringLiteral("Calc_Party1"), ftString, 500);
    FQuery->AddCalcField(QStringLiteral("Calc_Party2"), ftString, 500);
    FQuery->AddCalcField(QStringLiteral("Calc_Text"), ftString, 200);
    struct Look {
        const char* Field;
        const char* Caption;
        int Width;
        bool Right;
        const char* Format;
    };
    // The two party fields have no caption here because it depends on the bill;
    // UpdatePartyColumns_ByBillID() supplies it. An empty caption or format leaves the field's own
    // setting alone.
    const Look looks[] = {{"Calc_TemplateName", "票据名称", 25, false, ""},
        {"Calc_Party1", "", 35, false, ""}, {"Calc_Party2", "", 35, false, ""},
        {"Calc_Text", "摘要事项", 20, false, ""}, {"Amount", "金额", 13, true, "0.00"},
        {"PrintedDateTime", "打印时间", 18, false, "YYYY-MM-DD hh:nn"},
        {"MyRemark", "我的备注", 50, false, ""}};
    // Hiding everything first means that a new table column stays out of the grid until it gets an
    // entry in looks.
    for (int i = 0; i < FQuery->FieldCount(); ++i)
        FQuery->Fields(i)->SetVisible(false);
    for (const Look& l : looks) {
        TField* f = FQuery->FindField(QString::fromUtf8(l.Field));
        if (!f)
            continue;
        f->SetVisible(true);
        if (*l.Caption)
            f->SetDisplayLabel(QString::fromUtf8(l.Caption));
        f->SetDisplayWidth(l.Width);
        f->SetAlignment(l.Right ? Qt::AlignRight : Qt::AlignLeft);
        if (*l.Format)
            f->SetDisplayFormat(QString::fromUtf8(l.Format));
    }
    return true;
}

// Works out the display fields of one record. The parties and the summary text are not read from
// columns of their own but derived from the stored InnerValues, and the bill ID tells
// TBillTrackCalc how to read that text.
void TFrameBillTrackGrid::CalcFields(TDataSet& ADataSet)
{
    TBillTemplateDataSet::Calc_TemplateName(ADataSet);
    const int billID = ADataSet.FieldByName(QStringLiteral("BillID")).AsInteger();
    const QString values = ADataSet.FieldByName(QStringLiteral("InnerValues")).AsString();
    ADataSet.FieldByName(QStringLiteral("Calc_Party1")).SetAsString(TBillTrackCalc::Party(billID, 1, values));
    ADataSet.FieldByName(QStringLiteral("Calc_Party2")).SetAsString(TBillTrackCalc::Party(billID, 2, values));
    ADataSet.FieldByName(QStringLiteral("Calc_Text")).SetAsString(TBillTrackCalc::Text(billID, values));
}

// Builds and opens the query for both load methods. AWhere must name :BillID, and must name :SS
// and :EE exactly when a date range is passed. On failure the result is false and the cursor is
// not moved.
bool TFrameBillTrackGrid::OpenSql(const QString& AWhere, int ABillID, TDateTime SS, TDateTime EE)
{
    TAnyDB& db = AnyDB();
    if (FQuery->FieldCount() == 0) {
        if (!DefineFields())
            return false;
        // The grid has no columns for fields that were defined only now, so they are built before
        // the data arrives.
        RebuildGridColumns();
    }
    // AnyDB() gathers text and parameters across calls, so what an earlier query left has to go
    // before the first AddSqlText().
    db.ClearSqlTextAndParams();
    db.AddSqlText(FDesignTimeSQL.FSelect);
    db.AddSqlText(FDesignTimeSQL.FFrom);
    db.AddSqlText(AWhere);
    db.AddSqlText(QStringLiteral("order by TrackID"));
    db.AddWhereParam(QStringLiteral("BillID"), ABillID);
    // Two zeros mean that there is no date range. One value other than zero is enough to bind
    // both, since the date condition uses the two names together.
    if (SS != 0 || EE != 0) {
        db.AddWhereParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
        db.AddWhereParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    }
    if (!db.OpenDataSet(FQuery.get()))
        return false;
    // The rows are in TrackID order, so this makes the record with the highest TrackID the current
    // one.
    FQuery->Last();
    return true;
}

bool TFrameBillTrackGrid::LoadRecords_ByBillID(int ABillID)
{
    ClearLastWhere();
    // The zeros keep OpenSql() from binding dates that this where clause does not name.
    return OpenSql(QStringLiteral("where BillID=:BillID"), ABillID, 0, 0);
}

bool TFrameBillTrackGrid::LoadRecords_ByBillID_ByDateRange(int ABillID, TDateTime SS, TDateTime EE)
{
    // The start belongs to the range and the end does not. With a range from 1 May 00:00 to 2 May
    // 00:00, a print at exactly 2 May 00:00 falls into the next day, so adjoining ranges never
    // show a record twice.
    return OpenSql(QStringLiteral("where BillID=:BillID and PrintedDateTime>=:SS and PrintedDateTime<:EE"),
        ABillID, SS, EE);
}

void TFrameBillTrackGrid::AdjustFields_Show_Hide_ReOrder()
{
    // The bill and its parties first, then what, how much and when: the
    // table's own column order would put the print time first.
    ReOrderFields_ByText(QStringLiteral(
        "/Calc_TemplateName,Calc_Party1,Calc_Party2,Calc_Text,Amount,PrintedDateTime,MyRemark"));
}

// Heads the party columns with the names the bill gives its parties: Calc_Party1 takes the first
// account button's NickName, Calc_Party2 the second. An empty name hides that column. An unknown
// bill returns false and leaves the columns as they were.
bool TFrameBillTrackGrid::UpdatePartyColumns_ByBillID(int ABillID)
{
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    Grid1->BeginColumnsUpdate();
    for (int i = 0; i < 2; ++i) {
        const QString nick = bill->BillAccountButtonConfigs[size_t(i)].NickName;
        const QString field = QStringLiteral("Calc_Party%1").arg(i + 1);
        // Both the field and the existing grid column are set: the column carries its own title,
        // and the field holds the label for columns built from it later.
        if (TField* f = FQuery->FindField(field)) {
            f->SetDisplayLabel(nick);
            f->SetVisible(!nick.isEmpty());
        }
        if (TColumnEh* c = Grid1->FieldColumn(field)) {
            c->Title.Caption = nick;
            c->SetVisible(!nick.isEmpty());
        }
    }
    Grid1->EndColumnsUpdate();
    return true;
}

void TFrameBillTrackGrid::ActionMyRemarkExecute()
{
    if (Check_IsNoRecords())
        return;
    // True comes back only after a saved change, so a cancelled dialog costs no new query.
    if (TDlgInputBillTrackMyRemark_UI::Show(this, CurrentTrackID()))
        ReopenDataSet_HoldOld();
}

void TFrameBillTrackGrid::ActionRePrintExecute()
{
    if (Check_IsNoRecords())
        return;
    TDlgPrintBillTrack_UI::Show_ByTrackID(this, CurrentTrackID());
}

// --- TFormBillTrack ---

TFormBillTrack::TFormBillTrack(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("FormBillTrack"));
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("layoutLeft"));
    left->resize(160, left->height());
    TControlHelper::SetAlign(left, alLeft);
    auto* client = new QFrame(this);
    client->setObjectName(QStringLiteral("layoutClient"));
    TControlHelper::SetAlign(client, alClient);
    frmGrid = TDataFrameFactory::CreateAt<TFrameBillTrackGrid>(client, nullptr);
    // Creating the grid frame can fail; the form then still gets built, and Init_ByBillID()
    // refuses to go on.
    if (frmGrid) {
        frmGrid->SetBasicToolbar_AsMaster();
        frmGrid->ShowToolButton_btnBaseClose();
    }
    PopupMenu_Left = new QMenu(this);
    mnuRoot = new QMenu(PopupMenu_Left);
    PopupMenu_Left->addMenu(mnuRoot);
    // The root entry loads all records of the bill with no date limit, unlike the entries below
    // it, which go through RunDateItem().
    connect(mnuRoot->menuAction(), &QAction::triggered, this, [this] {
        if (frmGrid)
            frmGrid->LoadRecords_ByBillID(FBillID);
    });
    struct Item {
        const char* Name;
        const char* Caption;
    };
    for (const Item& it : {Item {"mnuPrint_Today", "今天打印"}, Item {"mnuPrint_Yesterday", "昨天打印"},
             Item {"mnuPrint_10Days", "最近10天"}, Item {"mnuPrint_30Days", "最近30天"},
             Item {"mnuPrint_ThisMonth", "本月打印"}, Item {"mnuPrint_PreMonth", "上月打印"},
             Item {"mnuPrint_OtherDays", "其它时段"}, Item {"mnuPrint_AllDays", "全部"}}) {
        QAction* a = mnuRoot->addAction(QString::fromUtf8(it.Caption));
        // FormShow() finds the entry for today by this object name, so the two must be changed
        // together.
        a->setObjectName(QString::fromUtf8(it.Name));
        a->setVisible(QLatin1String(it.Name) != QLatin1String("mnuPrint_30Days"));
        connect(a, &QAction::triggered, this, [this, a] { RunDateItem(a); });
    }
    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(left, PopupMenu_Left);
    resize(1100, 650);
    SetIsRememberWect(true);
}

// Ties the form to one bill. The bill is looked up before anything is set, so a false result
// leaves FBillID and the titles untouched.
bool TFormBillTrack::Init_ByBillID(int ABillID)
{
    const TBill* bill = ABillID > 0 && BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill || !frmGrid)
        return false;
    FBillID = ABillID;
    QString name = bill->BillName;
    // The window title adds its own word for printing, so that word is taken out of the bill name
    // wherever it occurs: a bill named "支票打印" gives "支票 - 打印记录".
    name.remove(QStringLiteral("打印"));
    mnuRoot->setTitle(name);
    setWindowTitle(QStringLiteral("%1 - 打印记录").arg(name));
    frmGrid->UpdatePartyColumns_ByBillID(ABillID);
    return true;
}

void TFormBillTrack::FormShow()
{
    TBaseFormSizable::FormShow();
    // The tree is built and the first records are loaded only at the first activation; a later
    // show keeps the entry and the records the user had chosen.
    if (!IsFirstActive || !frmLeftTree)
        return;
    frmLeftTree->BuildTree();
    if (QAction* today = mnuRoot->findChild<QAction*>(QStringLiteral("mnuPrint_Today"))) {
        frmLeftTree->SetSelectedMenuItem(today);
        RunDateItem(today);
    }
}

void TFormBillTrack::RunDateItem(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    // When the entry yields no range the method ends before the grid is closed, so the records on
    // screen stay.
    if (!frmLeftTree || !frmLeftTree->Get_SS_EE(AItem, SS, EE))
        return;
    // The grid is used without a test because TFormBillTrack_UI::Show() runs the form only after
    // Init_ByBillID() has made sure that it exists.
    frmGrid->CloseDataSetAndDelay100ms();
    frmGrid->LoadRecords_ByBillID_ByDateRange(FBillID, SS, EE);
}

bool TFormBillTrack_UI::Show(QWidget* AOwner, int ABillID)
{
    TFormBillTrack form(AOwner);
    if (form.Init_ByBillID(ABillID))
        form.exec();
    return true;
}

// --- TDlgPrintBillTrack ---

TDlgPrintBillTrack::TDlgPrintBillTrack(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setWindowTitle(QStringLiteral("查看打印记录"));
    btnBestTemplates = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QString(), QStringLiteral("常用模板"), [this](QToolButton* b) {
            // FFrame is null until Init_ByTrackID() succeeds, so the toolbar buttons test it at
            // each click.
            if (FFrame)
                FFrame->Sub_PopupMenu_BestTemplates(b);
        });
    btnDesign = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QString(), QStringLiteral("模板设计"), [this](QToolButton* b) {
            if (FFrame)
                FFrame->Sub_PopupMenu_Design(b);
        });
    btnPrint = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QString(), QStringLiteral("重新打印"), [this](QToolButton*) {
            if (FFrame)
                FFrame->PrintDocument_Manual();
        });
    resize(1100, 720);
}

// Rebuilds the print from the record's template ID and stored values. The record is a local copy
// used only for that; an ID below 1, a missing record or a frame that cannot be made gives false,
// and the dialog is then not shown.
bool TDlgPrintBillTrack::Init_ByTrackID(int ATrackID)
{
    TBillTrack track;
    if (ATrackID <= 0 || !track.DB_LoadByID(ATrackID))
        return false;
    FFrame = TFrameBillFactory::CreateFrame_ForStoredPrint(this, track.TemplateID, track.InnerValues);
    if (!FFrame)
        return false;
    FFrame->BillPanel1->setFocus();
    return true;
}

bool TDlgPrintBillTrack_UI::Show_ByTrackID(QWidget* AOwner, int ATrackID)
{
    TDlgPrintBillTrack dlg(AOwner);
    if (dlg.Init_ByTrackID(ATrackID))
        dlg.exec();
    return false;
}

// --- TDlgInputBillTrackMyRemark ---

TDlgInputBillTrackMyRemark::TDlgInputBillTrackMyRemark(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("修改备注(最多200个字)"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    TControlHelper::SetAlign(Memo1, alClient);
    TCustomMemoHelper::SetMaxLength(*Memo1, 200); // the column's width
}

bool TDlgInputBillTrackMyRemark::Init_ByTrackID(int ATrackID)
{
    TBillTrack track;
    if (ATrackID < 1 || !track.DB_LoadByID(ATrackID))
        return false;
    // Set only after the record has been read, so a save goes to a record that was there when the
    // dialog opened.
    FTrackID = ATrackID;
    Memo1->setPlainText(track.MyRemark);
    return true;
}

bool TDlgInputBillTrackMyRemark::CheckAndSave()
{
    // The text is passed on as typed, and the result of the update decides whether the input is
    // accepted; no message is shown here.
    return TBillTrackDB::Update_MyRemark(FTrackID, Memo1->toPlainText());
}

bool TDlgInputBillTrackMyRemark_UI::Show(QWidget* AOwner, int ATrackID)
{
    TDlgInputBillTrackMyRemark dlg(AOwner);
    // The dialog appears only when the record could be loaded. False stands for a missing record
    // as well as for a cancel, and the grid needs no reload in either case.
    return dlg.Init_ByTrackID(ATrackID) && dlg.exec() == TFormHelper::mrOk;
}
