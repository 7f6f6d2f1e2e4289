/*
 * Lets a user write, change, delete and read talk records of customers. The grid keeps its rows in
 * one query that it owns; the Load methods fill it, and the Sub_ methods act on its current row.
 * Adding and changing go through the dialog, which loads a talk into FTalk, writes the fields to
 * the store in CheckAndSave and hands the key back, after which the grid reads its rows again. An
 * Init_ method has to run before the dialog is shown, since it sets the customer and the moment
 * that CheckAndSave saves. The plain-text window reads the grid's own query and changes no record.
 */
#include "inventory/documents/screens/JxcDlgFriendTalk.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcFriend.h"
#include "ui/BaseChildForm.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

PP_REGISTER_CLASS(TJxcFrameFriendTalkGrid);

namespace jxcdlgfriendtalk_detail {

// One line per grid column, starting with the field name and its caption. The two Calc_ names have
// to match the fields that the grid's constructor defines and fills in OnCalcFields.
const char* const ColumnRules = "Calc_CreationDateTime,交流时间,18,left\n"
                                "FriendName,客户名称,20,left\n"
                                "Topic,交流主题,20,left\n"
                                "Calc_Content,交流内容,50,left\n";

// The application's clock where there is an application object, else the clock of dtv, so the
// dialog also opens without one.
TDateTime Now()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

} // namespace jxcdlgfriendtalk_detail

namespace talk_d = jxcdlgfriendtalk_detail;

TJxcDlgFriendTalk::TJxcDlgFriendTalk(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgFriendTalk"));
    resize(560, 420);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    EditFriendName = new QLineEdit(body);
    EditFriendName->setObjectName(QStringLiteral("EditFriendName"));
    EditFriendName->setReadOnly(true);
    EditTopic = new QLineEdit(body);
    EditTopic->setObjectName(QStringLiteral("EditTopic"));
    TCustomEditHelper::SetMaxLength(*EditTopic, 50);
    EditContent = new QPlainTextEdit(body);
    EditContent->setObjectName(QStringLiteral("EditContent"));
    auto* when = new QWidget(body);
    auto* whenLayout = new QHBoxLayout(when);
    whenLayout->setContentsMargins(0, 0, 0, 0);
    dtpDate = new QDateEdit(when);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    dtpTime = new QTimeEdit(when);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    whenLayout->addWidget(dtpDate);
    whenLayout->addWidget(dtpTime);
    whenLayout->addStretch(1);
    form->addRow(QStringLiteral("客户名称："), EditFriendName);
    form->addRow(QStringLiteral("交流主题："), EditTopic);
    form->addRow(QStringLiteral("交流内容："), EditContent);
    form->addRow(QStringLiteral("交流时间："), when);
    TControlHelper::SetAlign(body, alClient);
    // Focus given to the dialog itself lands in the topic field.
    setFocusProxy(EditTopic);
    // The topic is typed first.
    TKeyboardHelper::SetOpeningField(EditTopic);
}

// Reads FFriendID, so both Init_ methods set that first. Without a friend list, or with a key the
// list does not hold, the name is shown empty.
void TJxcDlgFriendTalk::ShowFriend()
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends ? friends->Find_ByFriendID(FFriendID) : nullptr;
    EditFriendName->setText(f ? f->ToFriendText_Default() : QString());
}

// Splits one moment over the two pickers; CheckAndSave joins them again.
void TJxcDlgFriendTalk::SetMoment(TDateTime AMoment)
{
    dtpDate->setDate(dtv::ToQDate(AMoment));
    dtpTime->setTime(dtv::ToQTime(AMoment));
}

bool TJxcDlgFriendTalk::Init_Add(int AFriendID)
{
    setWindowTitle(QStringLiteral("添加客户交流记录"));
    // Starting from an empty record keeps the key of an earlier talk out of the new one.
    FTalk = TJxcFriendTalk();
    FFriendID = AFriendID;
    FTalk.FriendID = AFriendID;
    ShowFriend();
    SetMoment(talk_d::Now());
    return true;
}

bool TJxcDlgFriendTalk::Init_Modify(int ATalkID)
{
    setWindowTitle(QStringLiteral("修改客户交流记录"));
    FTalk = TJxcFriendTalk();
    // Leaves before the fields are filled when the talk cannot be loaded; Show_ForModify then
    // returns without showing the dialog.
    if (!FTalk.LoadFromDB_ByTalkID(ATalkID))
        return false;
    // The customer comes from the stored talk, so saving a change leaves the talk with the same
    // customer.
    FFriendID = FTalk.FriendID;
    ShowFriend();
    EditTopic->setText(FTalk.Topic);
    // Qt reads a stored "\r\n" as one line break and gives it back as "\n", so the replacement in
    // CheckAndSave does not double the "\r".
    EditContent->setPlainText(FTalk.Content);
    SetMoment(FTalk.CreationDateTime);
    return true;
}

bool TJxcDlgFriendTalk::CheckAndSave()
{
    // An empty text means the input is accepted; otherwise it is the message for the user, and the
    // dialog stays open.
    const QString refusal = TJxcFriendTalkStore::CheckText(EditTopic->text(), EditContent->toPlainText());
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, QString(), 16);
        EditTopic->setFocus();
        return false;
    }
    // The edits go into a copy, so a failed save leaves FTalk as it was loaded. The copy also
    // carries the loaded key along with the new texts.
    TJxcFriendTalk talk = FTalk;
    talk.FriendID = FFriendID;
    talk.Topic = EditTopic->text();
    // Stored with Windows line breaks, as the browser shows them.
    talk.Content = EditContent->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // To the second, as the picker shows it: the clock's milliseconds stay out.
    const double time = double(dtv::ToQTime(0).secsTo(dtpTime->time())) / dtv::SecsPerDay;
    // The time is passed as a fraction of a day: 06:00:00 is 21600 seconds after midnight, and
    // 21600 / 86400 gives 0.25.
    talk.CreationDateTime = TJxcFriendTalkText::JoinMoment(dtv::FromQDate(dtpDate->date()), time);
    QString error;
    if (TJxcFriendTalkStore::Save(talk, error) <= 0) {
        TProcedure::MsgBox(this, QStringLiteral("保存交流记录失败！\r\n\r\n%1").arg(error), QString(), 16);
        return false;
    }
    // SavedTalkID reads the key from here, so Show_ForAdd reports the saved record after OK.
    FTalk = talk;
    return true;
}

// Cancel gives 0, which Sub_AddRecord takes as nothing added.
int TJxcDlgFriendTalk_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    TJxcDlgFriendTalk dlg(AOwner);
    dlg.Init_Add(AFriendID);
    return dlg.exec() == QDialog::Accepted ? dlg.SavedTalkID() : 0;
}

bool TJxcDlgFriendTalk_UI::Show_ForModify(QWidget* AOwner, int ATalkID)
{
    TJxcDlgFriendTalk dlg(AOwner);
    if (!dlg.Init_Modify(ATalkID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

bool TJxcDlgBrowseFriendTalks_UI::Show(QWidget* AOwner, TDataSet& ADataSet)
{
    // A module window frees itself when it closes: made on the heap, never
    // on the stack.
    auto* form = new TBaseChildForm(AOwner);
    form->setObjectName(QStringLiteral("JxcDlgBrowseFriendTalks"));
    form->setWindowTitle(QStringLiteral("浏览记录"));
    form->SetFormAsSizeable(800, 560);
    auto* memo = new QPlainTextEdit(form);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    // The text is built once, before the window opens, and does not follow later changes of the
    // data set.
    memo->setPlainText(TJxcFriendTalkText::BrowseText(ADataSet));
    TControlHelper::SetAlign(memo, alClient);
    // Blocks until the window is closed. The form may be gone afterwards, so it must not be used
    // below this line.
    form->exec();
    return false;
}

// ---------------------------------------------------------------------------
// TJxcFrameFriendTalkGrid

std::function<void(QWidget*)>& TJxcFrameFriendTalkGrid::ShowAllTalksHook()
{
    // One hook shared by all grids, made at the first call and returned by reference so that other
    // code can assign it.
    static std::function<void(QWidget*)> hook;
    return hook;
}

// Sets up the query and its fields, then the model over them, then the menu and buttons, and
// finally the values the base class works with.
TJxcFrameFriendTalkGrid::TJxcFrameFriendTalkGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameFriendTalkGrid"));
    FQuery->SetName(QStringLiteral("QueryFriendTalk"));
    FQuery->SetSQL(QStringLiteral("select * from t_JXC_Friend_Talk"));
    // Fills the display fields of a row from its stored ones. A missing Calc_ field is passed
    // over, but Content and CreationDateTime are read without such a check.
    FQuery->OnCalcFields = [](TDataSet& ADataSet) {
        if (TField* f = ADataSet.FindField(QStringLiteral("Calc_Content")))
            f->SetAsString(
                TJxcFriendTalkText::OneLine(ADataSet.FieldByName(QStringLiteral("Content")).AsString()));
        // In this format mm is the month and nn the minutes.
        if (TField* f = ADataSet.FindField(QStringLiteral("Calc_CreationDateTime")))
            f->SetAsString(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"),
                ADataSet.FieldByName(QStringLiteral("CreationDateTime")).AsFloat()));
    };
    // Adds the Calc_ fields that the table's own definition is joined with. With a name different
    // from the one in OnCalcFields, FindField would find nothing and the column would stay blank.
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Friend_Talk"),
        {{"Calc_Checked", ftBoolean, 0}, {"Calc_Content", ftString, 1000},
            {"Calc_CreationDateTime", ftString, 30}});
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(talk_d::ColumnRules));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("修改"));
    popAllTalks
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAllTalks", QStringLiteral("查看全部交流记录"));
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    // The hook is looked up at the click, so it may be set after the grid was made.
    connect(popAllTalks, &QAction::triggered, this, [this] {
        if (ShowAllTalksHook())
            ShowAllTalksHook()(this);
    });
    auto button = [this](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAdd = button("btnAdd", QStringLiteral("添加记录"));
    btnModify = button("btnModify", QStringLiteral("修改"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    btnBrowse = button("btnBrowse", QStringLiteral("文本浏览"));
    // The customer is asked for at the click, so a new talk goes to the master record of that
    // moment.
    connect(btnAdd, &QToolButton::clicked, this, [this] { Sub_AddRecord(GetMasterKeyID()); });
    connect(btnModify, &QToolButton::clicked, this, [this] { Sub_ModifyRecord(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { (void)Sub_DeleteRecord(); }); // told inside
    connect(btnBrowse, &QToolButton::clicked, this, [this] { Sub_BrowseRecords(); });

    F_TableName = QStringLiteral("t_Jxc_Friend_Talk");
    F_KeyFieldName = QStringLiteral("TalkID");
    FExportXlsModuleName = QStringLiteral("交流记录");
    // A double click runs the same action as the menu entry and so passes the same empty check.
    FDoubleClickTarget = popModify;
    // Stays last, when the query, the widgets and the names above are in place.
    AfterConstruction();
}

// The layout is saved in this body because FQuery is still alive here; it is destroyed as soon as
// the body ends.
TJxcFrameFriendTalkGrid::~TJxcFrameFriendTalkGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

// The common path of the three LoadRecords_ methods, which differ just in the load they pass.
// Traces of the previous load are cleared first, and a successful load leaves the last row
// current.
bool TJxcFrameFriendTalkGrid::Load(const TJxcListLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameFriendTalkGrid::LoadRecords_All()
{
    return Load(TJxcFriendTalkLoads::All());
}

bool TJxcFrameFriendTalkGrid::LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    return Load(TJxcFriendTalkLoads::ByCreationDateTime(SS, EE));
}

bool TJxcFrameFriendTalkGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return Load(TJxcFriendTalkLoads::ByFriendID(AFriendID));
}

// 0 stands for no current talk, whether the query is closed or has no rows.
int TJxcFrameFriendTalkGrid::CurrentTalkID() const
{
    return FQuery->Active() && !FQuery->IsEmpty() ? CurrentIntegerOf(QStringLiteral("TalkID")) : 0;
}

// True means there is no row to work on and the user has been told, so callers simply stop. A
// closed query counts as empty.
bool TJxcFrameFriendTalkGrid::IsEmptyWithHint()
{
    if (FQuery->Active() && !FQuery->IsEmpty())
        return false;
    Ui().ShowHintOver(this, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
    return true;
}

int TJxcFrameFriendTalkGrid::Sub_AddRecord(int AFriendID)
{
    const int id = TJxcDlgFriendTalk_UI::Show_ForAdd(this, AFriendID);
    if (id > 0) {
        // A grid that was not loaded yet first gets this customer's talks, so that there is a list
        // to reopen and find the new key in.
        if (!FQuery->Active())
            LoadRecords_ByFriendID(AFriendID);
        ReopenDataSet_LocateNew(id);
    }
    return id;
}

// The list is read again only after OK; a cancelled dialog or a talk that could not be loaded
// leaves it untouched.
bool TJxcFrameFriendTalkGrid::Sub_ModifyRecord()
{
    if (IsEmptyWithHint())
        return false;
    if (!TJxcDlgFriendTalk_UI::Show_ForModify(this, CurrentTalkID()))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameFriendTalkGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    // A talk without a topic cannot be named, so the question then speaks of the selected record.
    const QString topic = CurrentTextOf(QStringLiteral("Topic"));
    const QString question = topic.isEmpty() ? QStringLiteral("真的要删除选中的记录吗？")
                                             : QStringLiteral("真的要删除记录<%1>吗？").arg(topic);
    // No is the default button, so a stray Enter does not delete, and an answer other than Yes
    // ends here.
    if (TProcedure::MsgBox(this, question, QStringLiteral("删除确认"),
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    QString error;
    // The list is refreshed only when the store reports success; on failure the row stays and the
    // reason is shown.
    if (!TJxcFriendTalkStore::Delete(CurrentTalkID(), error)) {
        TProcedure::MsgBox(
            this, QStringLiteral("删除失败！\r\n\r\n%1").arg(error), QStringLiteral("删除"), 16);
        return false;
    }
    RefreshAllRecords_Silent();
    return true;
}

// True says that the text was shown, not that a record changed; the window's own result is not
// used.
bool TJxcFrameFriendTalkGrid::Sub_BrowseRecords()
{
    if (IsEmptyWithHint())
        return false;
    TJxcDlgBrowseFriendTalks_UI::Show(this, *FQuery);
    return true;
}
