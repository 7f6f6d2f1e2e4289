/*
 * Keeps gifts of money received and sent, and the people they belong to. A grid action takes the
 * key of the current row, opens a dialog through its _UI class and reloads the grid after a saved
 * change; the dialogs edit a copy of the record and hand it to TRedPacketStore.
 * RedPacketFriendList() is a shared list of people that fills the name box: the main window loads
 * it, changes to people reload it, and closing empties it. TRedPacketMemory carries the last
 * group, reason and date over to the next new record. In the main window a date item loads the
 * first page, while the current person on the second page decides which records appear below.
 */
#include "tools/screens/FormRedPacket.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "tools/screens/ToolsListParts.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TypedEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace formredpacket_detail {

// Each line starts with a field name. Calc_GroupName is not a plain column of the query but one of
// the calculated fields declared in the grid's constructor, so a new name has to be given in both
// places.
const char* const FriendColumnRules = "FriendName,亲友姓名,25,left\n"
                                      "Calc_GroupName,分组,20,center\n"
                                      "FriendAddress,地址,30,left\n"
                                      "FriendPhoneNumbers,电话,20,left\n"
                                      "Remark,备注,40,left\n";

// A record has one Reason, one Money and the flag IsIn; the grid shows them in separate received
// and sent columns, which lets each direction have its own sum. The time line has a fifth part, a
// date format without hours.
const char* const InOutColumnRules = "Calc_FriendName,亲友姓名,20,left\n"
                                     "Calc_InReason,收红包事项,20,center\n"
                                     "Calc_InMoney,收红包金额,11,center\n"
                                     "Calc_OutReason,发红包事项,20,center\n"
                                     "Calc_OutMoney,发红包金额,11,center\n"
                                     "OccurrenceDateTime,时间,11,center,yyyy-mm-dd\n"
                                     "Remark,备注,30,left\n";

// A TDateTime counts days, with the time of day as the fraction, so trunc leaves midnight:
// 45000.75 becomes 45000. Callers rely on this when they subtract 1 or 2 for earlier days. Without
// an application object the clock of dtv::Now() is used.
TDateTime Today()
{
    const TApp* app = App();
    return std::trunc(app ? app->CurrentDateTime() : dtv::Now());
}

QPlainTextEdit* RemarkMemo(QWidget* AParent)
{
    auto* memo = new QPlainTextEdit(AParent);
    memo->setObjectName(QStringLiteral("MemoRemark"));
    // QPlainTextEdit has no length limit of its own, so the limit travels as a property named by
    // the base dialog. It must stay equal to the 500 in Remark(), which does the cutting when the
    // record is saved.
    memo->setProperty(TBaseDlgOKCancel::DataFieldSizeProperty, 500);
    return memo;
}

// A remark over its limit is cut, as the memo's field allows no more.
QString Remark(const QPlainTextEdit* AMemo)
{
    return AMemo->toPlainText().left(500);
}

// True means there is no row to work on, and the caller stops before it reads a key from the
// current row.
bool IsEmptyWithHint(QWidget* AFrame, const TDataSet& AData)
{
    return TJxcListFrameParts::IsEmptyWithHint(AFrame, AData);
}

// The window picture of the add/modify dialogs: a plus for a new record, a
// pen for a changed one. Drawn, the program carries no picture files.
QIcon AddModifyIcon(bool AModify)
{
    const auto make = [](bool AModifyIcon) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (!AModifyIcon) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 150, 60));
            // Circle and bars share the centre 16,16 of the 32-pixel picture: the circle runs from
            // 2 to 30, the upright bar starts at 14 and is 4 wide, so its middle is 14 + 2 = 16.
            p.drawEllipse(2, 2, 28, 28);
            p.setBrush(Qt::white);
            p.drawRect(14, 7, 4, 18);
            p.drawRect(7, 14, 18, 4);
        } else {
            // With the origin in the middle and the axes turned, the pen can be drawn lying flat
            // along x, from its end at -14 to its tip at 14. Turning by -45 degrees is
            // counter-clockwise on screen, so the tip lands at the upper right, near pixel 26,6.
            p.translate(16, 16);
            p.rotate(-45);
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(QColor(235, 160, 30));
            p.drawRect(-11, -4, 18, 8);
            p.setBrush(QColor(250, 220, 170));
            p.drawPolygon(QPolygon({QPoint(7, -4), QPoint(14, 0), QPoint(7, 4)}));
            p.setBrush(QColor(220, 90, 90));
            p.drawRect(-14, -4, 3, 8);
        }
        return QIcon(pm);
    };
    // Both pictures are drawn at the first call and shared by later ones. QPixmap needs a running
    // QApplication, so that first call must not happen during static initialisation.
    static const QIcon add = make(false);
    static const QIcon modify = make(true);
    return AModify ? modify : add;
}

// Must run after a person is saved or deleted and before a name box is filled again, because
// FillFriends reads this list and not the database. Without a list there is nothing to do.
void ReloadFriendCache()
{
    if (TRedPacketFriendList* list = RedPacketFriendList())
        list->LoadRecords_All();
}

} // namespace formredpacket_detail

namespace rpf_d = formredpacket_detail;

// ---------------------------------------------------------------------------
// TBaseDlgOKCancel_ForAddModify

TBaseDlgOKCancel_ForAddModify::TBaseDlgOKCancel_ForAddModify(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
}

// Init_ForAdd passes 0 and Init_ForModify the record's key, and AddOrModify() is asked only after
// the value is set. Title and icon follow from the answer.
void TBaseDlgOKCancel_ForAddModify::SetModifyingID(int AValue)
{
    FModifyingID = AValue;
    // The title is overwritten below, so the designed caption is saved once; later calls start
    // from it and not from a title already adapted. The dialogs here fill it in their
    // constructors.
    if (FDesignCaption.isEmpty())
        FDesignCaption = windowTitle();
    setWindowTitle(TAddModifyCaption::Caption(FDesignCaption, AddOrModify() == amModify));
    setWindowIcon(rpf_d::AddModifyIcon(AddOrModify() == amModify));
}

// ---------------------------------------------------------------------------
// TDlgRedPacketFriend

TDlgRedPacketFriend::TDlgRedPacketFriend(QWidget* AOwner)
    : TBaseDlgOKCancel_ForAddModify(AOwner)
{
    setObjectName(QStringLiteral("DlgRedPacketFriend"));
    FDesignCaption = QStringLiteral("增加亲友/修改");
    setWindowTitle(FDesignCaption);
    resize(480, 330);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    frmGroup = new TFrameGroupComboBox(body);
    frmGroup->setObjectName(QStringLiteral("frmGroup"));
    frmGroup->SetGroupKind(gkRedPacketFriend);
    frmGroup->setMinimumHeight(TFrameGroupComboBox::FrameHeight);
    EditFriendName = new QLineEdit(body);
    EditFriendName->setObjectName(QStringLiteral("EditFriendName"));
    TCustomEditHelper::SetMaxLength(*EditFriendName, 50);
    EditFriendAddress = new QLineEdit(body);
    EditFriendAddress->setObjectName(QStringLiteral("EditFriendAddress"));
    TCustomEditHelper::SetMaxLength(*EditFriendAddress, 100);
    EditFriendPhoneNumbers = new QLineEdit(body);
    EditFriendPhoneNumbers->setObjectName(QStringLiteral("EditFriendPhoneNumbers"));
    TCustomEditHelper::SetMaxLength(*EditFriendPhoneNumbers, 100);
    MemoRemark = rpf_d::RemarkMemo(body);
    form->addRow(QStringLiteral("分组"), frmGroup);
    form->addRow(QStringLiteral("姓名"), EditFriendName);
    form->addRow(QStringLiteral("地址"), EditFriendAddress);
    form->addRow(QStringLiteral("电话"), EditFriendPhoneNumbers);
    form->addRow(QStringLiteral("备注"), MemoRemark);
    TControlHelper::SetAlign(body, alClient);
    setFocusProxy(EditFriendName);
}

void TDlgRedPacketFriend::FormShow()
{
    TBaseDlgOKCancel_ForAddModify::FormShow();
    // The user comes to type the name; the group stays as proposed.
    EditFriendName->setFocus();
}

// A group of 0 or less means that none was proposed, and the group of the last added person is
// taken: with AGroupID 0 and a remembered 7 the box shows 7. The list is filled before the choice,
// which needs its entries. The text fields are not emptied, so the method counts on a new dialog.
bool TDlgRedPacketFriend::Init_ForAdd(int AGroupID)
{
    SetModifyingID(0);
    FFriend = TRedPacketFriend();
    frmGroup->FillCbo();
    frmGroup->SetCurrentGroupID(AGroupID > 0 ? AGroupID : TRedPacketMemory::LastFriendGroupID);
    return true;
}

// The record is read before the form is touched, so a key that can't be loaded returns false with
// the dialog still in its first state.
bool TDlgRedPacketFriend::Init_ForModify(int AFriendID)
{
    FFriend = TRedPacketFriend();
    if (!FFriend.Load_ByID(AFriendID))
        return false;
    SetModifyingID(AFriendID);
    frmGroup->FillCbo();
    frmGroup->ShowStoredGroupID(FFriend.GroupID);
    EditFriendName->setText(FFriend.FriendName);
    EditFriendAddress->setText(FFriend.FriendAddress);
    EditFriendPhoneNumbers->setText(FFriend.FriendPhoneNumbers);
    MemoRemark->setPlainText(FFriend.Remark);
    return true;
}

// Works on a copy of FFriend, so fields the form does not show keep their loaded values. FFriend
// takes the copy over only after a successful save; a refused one leaves the dialog open to the
// user's input and the loaded record as it was.
bool TDlgRedPacketFriend::CheckAndSave()
{
    TRedPacketFriend person = FFriend;
    person.FriendID = ModifyingID();
    person.GroupID = frmGroup->CurrentGroupID();
    person.FriendName = EditFriendName->text();
    person.FriendAddress = EditFriendAddress->text();
    person.FriendPhoneNumbers = EditFriendPhoneNumbers->text();
    person.Remark = rpf_d::Remark(MemoRemark);
    // Remembered even when the save below fails. Modifying a person leaves it alone, so correcting
    // an old entry does not change the proposal for the next new one.
    if (AddOrModify() == amAdd)
        TRedPacketMemory::LastFriendGroupID = person.GroupID;
    QString error;
    // A key of 0 or less signals failure, and error then holds the text to show.
    if (TRedPacketStore::SaveFriend(person, error) <= 0) {
        TToolsListParts::ShowSaveFailed(this, error);
        return false;
    }
    FFriend = person;
    return true;
}

// A key above 0 means a person was saved, and the shared list is reread just in that case. Callers
// can therefore fill a name box right after the return and find the new entry in it.
int TDlgRedPacketFriend_UI::Show_ForAdd(QWidget* AOwner, int AGroupID)
{
    const int id = TToolsListParts::ExecForAdd<TDlgRedPacketFriend>(AOwner, AGroupID);
    if (id > 0)
        rpf_d::ReloadFriendCache();
    return id;
}

// The list is reread here too, since a changed name would otherwise stay old in the name box.
bool TDlgRedPacketFriend_UI::Show_ForModify(QWidget* AOwner, int AFriendID)
{
    if (!TToolsListParts::ExecForModify<TDlgRedPacketFriend>(AOwner, AFriendID))
        return false;
    rpf_d::ReloadFriendCache();
    return true;
}

// ---------------------------------------------------------------------------
// TDlgRedPacketInOut

TDlgRedPacketInOut::TDlgRedPacketInOut(QWidget* AOwner)
    : TBaseDlgOKCancel_ForAddModify(AOwner)
{
    setObjectName(QStringLiteral("DlgRedPacketInOut"));
    FDesignCaption = QStringLiteral("增加/修改");
    setWindowTitle(FDesignCaption);
    resize(480, 360);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);

    auto* friendRow = new QHBoxLayout;
    cboFriendName = new QComboBox(body);
    cboFriendName->setObjectName(QStringLiteral("cboFriendName"));
    cboFriendName->setMaxVisibleItems(20);
    btnNewFriend = new QPushButton(QStringLiteral("新建"), body);
    btnNewFriend->setObjectName(QStringLiteral("btnNewFriend"));
    btnModifyFriend = new QPushButton(QStringLiteral("修改"), body);
    btnModifyFriend->setObjectName(QStringLiteral("btnModifyFriend"));
    friendRow->addWidget(cboFriendName, 1);
    friendRow->addWidget(btnNewFriend);
    friendRow->addWidget(btnModifyFriend);
    form->addRow(QStringLiteral("亲友姓名"), friendRow);

    cboReason = new QComboBox(body);
    cboReason->setObjectName(QStringLiteral("cboReason"));
    // The list merely proposes: a reason may be typed freely, and CheckAndSave stores the text and
    // not an index. The length limit goes on the line edit inside the box.
    cboReason->setEditable(true);
    cboReason->setMaxVisibleItems(20);
    TCustomEditHelper::SetMaxLength(*cboReason->lineEdit(), 50);
    form->addRow(QStringLiteral("事项"), cboReason);

    cboMoney = new QComboBox(body);
    cboMoney->setObjectName(QStringLiteral("cboMoney"));
    cboMoney->setEditable(true);
    // The empty entries set the amounts apart in groups; picking one empties the field. Other
    // amounts can be typed.
    cboMoney->addItems({QString(), QStringLiteral("0"), QString(), QStringLiteral("100"),
        QStringLiteral("200"), QStringLiteral("500"), QString(), QStringLiteral("600"), QStringLiteral("800"),
        QStringLiteral("1000"), QString(), QStringLiteral("1200"), QStringLiteral("1500"),
        QStringLiteral("2000")});
    lblMoney = new QLabel(body);
    form->addRow(lblMoney, cboMoney);

    auto* dateRow = new QHBoxLayout;
    DBDateTimePicker1 = new QDateEdit(body);
    DBDateTimePicker1->setObjectName(QStringLiteral("DBDateTimePicker1"));
    DBDateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBDateTimePicker1->setCalendarPopup(true);
    btnToday = new QPushButton(QStringLiteral("今天"), body);
    btnYesterday = new QPushButton(QStringLiteral("昨天"), body);
    btnBeforeYesterday = new QPushButton(QStringLiteral("前天"), body);
    dateRow->addWidget(DBDateTimePicker1, 1);
    dateRow->addWidget(btnToday);
    dateRow->addWidget(btnYesterday);
    dateRow->addWidget(btnBeforeYesterday);
    lblDate = new QLabel(body);
    form->addRow(lblDate, dateRow);

    MemoRemark = rpf_d::RemarkMemo(body);
    form->addRow(QStringLiteral("备注"), MemoRemark);
    TControlHelper::SetAlign(body, alClient);

    // Today is worked out at each click, not when the dialog is built, so the buttons stay right
    // in a dialog left open past midnight.
    connect(btnToday, &QPushButton::clicked, this, [this] { SetDay(rpf_d::Today()); });
    connect(btnYesterday, &QPushButton::clicked, this, [this] { SetDay(rpf_d::Today() - 1); });
    connect(btnBeforeYesterday, &QPushButton::clicked, this, [this] { SetDay(rpf_d::Today() - 2); });
    // Group 0 makes the person dialog propose the last used group. The new person is then selected
    // at once; after a cancel the box keeps its present choice.
    connect(btnNewFriend, &QPushButton::clicked, this, [this] {
        const int id = TDlgRedPacketFriend_UI::Show_ForAdd(this, 0);
        if (id > 0)
            FillFriends(id);
    });
    // With the blank entry chosen the key is 0 and the click does nothing. After a change the box
    // is rebuilt, because its entries hold copies of the names.
    connect(btnModifyFriend, &QPushButton::clicked, this, [this] {
        const int id = SelectedFriendID();
        if (id > 0 && TDlgRedPacketFriend_UI::Show_ForModify(this, id))
            FillFriends(id);
    });
    // Gives the labels, reasons and names a valid first state. The Init_ methods set both again
    // for the real record.
    FillFriends(0);
    SetIsIn(true);
}

// Rebuilds the box from the shared list and selects the given person; 0 selects the blank entry.
// The shared list has to be loaded first, since a key not found in it is taken for a deleted
// person.
void TDlgRedPacketInOut::FillFriends(int AFriendID)
{
    cboFriendName->clear();
    // No person chosen is a choice of its own, stored as 0.
    cboFriendName->addItem(QString(), 0);
    if (const TRedPacketFriendList* list = RedPacketFriendList())
        for (int i = 0; i < list->Count(); ++i)
            cboFriendName->addItem(list->Items(i)->FriendName, list->Items(i)->FriendID);
    int index = cboFriendName->findData(AFriendID);
    // A record of a deleted person keeps its key unless the user picks another.
    if (index < 0 && AFriendID > 0) {
        // With key 12 missing from the list, an entry with data 12 is put at the end and selected,
        // so saving an untouched record writes 12 back and not 0.
        cboFriendName->addItem(QStringLiteral("（已删除的亲友）"), AFriendID);
        index = cboFriendName->count() - 1;
    }
    cboFriendName->setCurrentIndex(index >= 0 ? index : 0);
}

// The key travels as the entry's data, so two people with the same name stay distinct. With no
// current entry the result is 0, the same as for the blank one.
int TDlgRedPacketInOut::SelectedFriendID() const
{
    return cboFriendName->currentData().toInt();
}

// Switches the dialog between received and sent. The title follows the direction only while
// adding, so the record's key must be set first; in a modified record the labels alone show it.
void TDlgRedPacketInOut::SetIsIn(bool AValue)
{
    FIsIn = AValue;
    if (AddOrModify() == amAdd)
        setWindowTitle(AValue ? QStringLiteral("收红包") : QStringLiteral("发红包"));
    lblMoney->setText(AValue ? QStringLiteral("接收红包金额") : QStringLiteral("发送红包金额"));
    lblDate->setText(AValue ? QStringLiteral("接收红包时间") : QStringLiteral("发送红包时间"));
    // Clearing an editable box also clears what was typed, and adding entries selects the first
    // one. The text is therefore saved here and put back after the new reasons are in.
    const QString text = cboReason->currentText();
    cboReason->clear();
    cboReason->addItems(TRedPacketStore::Reasons(AValue));
    cboReason->setEditText(text);
}

void TDlgRedPacketInOut::SetDay(TDateTime ADay)
{
    DBDateTimePicker1->setDate(dtv::ToQDate(ADay));
}

// SetModifyingID(0) comes first because SetIsIn asks AddOrModify() and then replaces the general
// title by the one for the direction. An empty reason falls back to the last one used.
bool TDlgRedPacketInOut::Init_ForAdd(int AFriendID, const QString& AReason, bool AIsIn)
{
    SetModifyingID(0);
    FRecord = TRedPacketInOut();
    SetIsIn(AIsIn);
    FillFriends(AFriendID);
    cboReason->setEditText(AReason.isEmpty() ? TRedPacketMemory::LastReason : AReason);
    cboMoney->setEditText(QString());
    // A remembered date above 0 is proposed again, which suits entering several records of one
    // event in a row; otherwise today is taken.
    SetDay(TRedPacketMemory::LastDate > 0 ? std::trunc(TRedPacketMemory::LastDate) : rpf_d::Today());
    return true;
}

// Nothing on the form changes when the record can't be loaded. The key is set before SetIsIn,
// which would otherwise title the window as a new record.
bool TDlgRedPacketInOut::Init_ForModify(int AInOutID)
{
    FRecord = TRedPacketInOut();
    if (!FRecord.Load_ByID(AInOutID))
        return false;
    SetModifyingID(AInOutID);
    SetIsIn(FRecord.IsIn);
    FillFriends(FRecord.FriendID);
    cboReason->setEditText(FRecord.Reason);
    // QString::number writes plain digits without group separators, so CheckAndSave can read the
    // amount back as an integer.
    cboMoney->setEditText(QString::number(FRecord.Money));
    // The picker holds a date alone, so a time of day in the stored record is not carried through
    // a save.
    SetDay(FRecord.OccurrenceDateTime);
    MemoRemark->setPlainText(FRecord.Remark);
    // Replaces the title that SetModifyingID built from the design caption.
    setWindowTitle(QStringLiteral("修改"));
    return true;
}

bool TDlgRedPacketInOut::CheckAndSave()
{
    // Whole yuan as typed: letters or a decimal are named, never taken as 0.
    int money = 0;
    // The limits passed are those of int itself, so no narrower range is set for the amount. On
    // false the method leaves before the record or the remembered values are touched.
    if (!TTypedEdit::ReadInteger(cboMoney, QStringLiteral("红包金额"), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), money))
        return false;
    TRedPacketInOut record = FRecord;
    record.InOutID = ModifyingID();
    record.FriendID = SelectedFriendID();
    record.IsIn = FIsIn;
    record.Reason = cboReason->currentText();
    record.Money = money;
    record.OccurrenceDateTime = dtv::FromQDate(DBDateTimePicker1->date());
    record.Remark = rpf_d::Remark(MemoRemark);
    // Reason and date are remembered before the save and in both modes, so modifying a record also
    // changes what the next new one proposes. The group in the person dialog differs: it is
    // remembered only when adding.
    TRedPacketMemory::LastReason = record.Reason;
    TRedPacketMemory::LastDate = std::trunc(record.OccurrenceDateTime);
    QString error;
    if (TRedPacketStore::SaveInOut(record, error) <= 0) {
        TToolsListParts::ShowSaveFailed(this, error);
        return false;
    }
    // Reached only after a successful save, so FRecord matches what was handed to the store.
    FRecord = record;
    return true;
}

// No reload of the shared list here: it holds people, and a money record does not change them. A
// person created from inside the dialog has already caused its own reload.
int TDlgRedPacketInOut_UI::Show_ForAdd(QWidget* AOwner, int AFriendID, const QString& AReason, bool AIsIn)
{
    return TToolsListParts::ExecForAdd<TDlgRedPacketInOut>(AOwner, AFriendID, AReason, AIsIn);
}

bool TDlgRedPacketInOut_UI::Show_ForModify(QWidget* AOwner, int AInOutID)
{
    return TToolsListParts::ExecForModify<TDlgRedPacketInOut>(AOwner, AInOutID);
}

// ---------------------------------------------------------------------------
// TFrameRedPacketFriendGrid

TFrameRedPacketFriendGrid::TFrameRedPacketFriendGrid(QWidget* AParent)
    : TToolsFrameDataGrid(AParent,
        {"QueryFriend", "select * from T_RedPacket_Friend", "t_RedPacket_Friend",
            {{"Calc_Checked", ftBoolean, 0}, {"Calc_GroupName", ftString, 100}}, rpf_d::FriendColumnRules},
        [](TDataSet& ADataSet) { TRedPacketDataSet::Calc_Friend(ADataSet); })
{
    setObjectName(QStringLiteral("FrameRedPacketFriendGrid"));
    QAction* popAdd = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAdd", QStringLiteral("增加"));
    QAction* popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("修改"));
    QAction* popDelete = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("删除"));
    PopupMenuRight->addSeparator();
    QAction* popRefresh
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    // The three buttons are members handed over to be set, and they run the same methods as the
    // menu items. The last callback receives the text of a search.
    TToolsListParts::AddEditButtons(
        this, "btnAdd", QStringLiteral("添加亲友"), btnAdd, btnModify, btnDelete, [this] { Sub_AddRecord(); },
        [this] { Sub_ModifyRecord(); }, [this] { Sub_DeleteRecord(); },
        [this](const QString& AKey) { LoadRecords_ByKey(AKey); });

    // These are set before AfterConstruction(), so whatever it prepares from them sees the values
    // of this grid.
    F_TableName = QStringLiteral("t_RedPacket_Friend");
    F_KeyFieldName = QStringLiteral("FriendID");
    FExportXlsModuleName = QStringLiteral("亲朋好友");
    // A double click on a row acts as the modify item of the menu.
    FDoubleClickTarget = popModify;
    // Goes with SetAllowDragDBGrid in TFormRedPacket, which hands this grid to the group tree.
    FAllowDragOut = true;
    AfterConstruction();
}

// The LoadRecords_ methods all end here. The closure copies FLastWhere at this moment, so callers
// must set or clear it before the call. A later reload puts that copy back and goes through Load
// again, which registers the closure anew for the next time.
bool TFrameRedPacketFriendGrid::Load(const TJxcListLoad& ALoad)
{
    // Loaded again with the condition it was loaded under.
    RememberListLoad([this, ALoad, where = FLastWhere] {
        FLastWhere = where;
        Load(ALoad);
    });
    return TToolsListParts::Open(*FQuery, ALoad);
}

// The remembered condition is dropped before loading, because Load copies it for later reloads;
// clearing it afterwards would leave an old group in that copy.
bool TFrameRedPacketFriendGrid::LoadRecords_All()
{
    ClearLastWhere();
    CloseDataSetAndDelay100ms();
    return Load(TRedPacketLoads::Friends_All());
}

bool TFrameRedPacketFriendGrid::LoadRecords_ByGroupID(int AGroupID)
{
    // Remembered for two uses: Load keeps it for reloads, and Sub_AddRecord proposes this group
    // for a new person even when the group is still empty and has no current row.
    FLastWhere.SetGroupID(AGroupID);
    CloseDataSetAndDelay100ms();
    return Load(TRedPacketLoads::Friends_ByGroupID(AGroupID));
}

// The lambda holds AKey by reference, so it is valid only while this call runs; LoadSearchHits
// must not keep it for later. Reloads are served by the copy inside the load object.
bool TFrameRedPacketFriendGrid::LoadRecords_ByKey(const QString& AKey)
{
    ClearLastWhereAndTextColor();
    return LoadSearchHits([this, &AKey] { return Load(TRedPacketLoads::Friends_ByKey(AKey)); });
}

// Returns the new key, or a value not above 0 when nobody was added. ShowAdded gets the full load
// as a callback, so the way of loading stays with this grid.
int TFrameRedPacketFriendGrid::Sub_AddRecord()
{
    const int id = TDlgRedPacketFriend_UI::Show_ForAdd(this, LastWhereGroupID_Or_CurrentGroupID());
    TToolsListParts::ShowAdded(this, *FQuery, id, [this] { return LoadRecords_All(); });
    return id;
}

// The check for rows comes first because the dialog needs the key of the current one. Cancelling
// returns false and leaves the grid without a reload.
bool TFrameRedPacketFriendGrid::Sub_ModifyRecord()
{
    if (rpf_d::IsEmptyWithHint(this, *FQuery))
        return false;
    if (!TDlgRedPacketFriend_UI::Show_ForModify(this, CurrentFriendID()))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

// Key, name and number of money records are read before the question, while the row is still
// current; the user sees in the question what hangs on this person.
bool TFrameRedPacketFriendGrid::Sub_DeleteRecord()
{
    if (rpf_d::IsEmptyWithHint(this, *FQuery))
        return false;
    const int id = CurrentFriendID();
    const QString question = TRedPacketStore::DeleteFriendQuestion(
        CurrentTextOf(QStringLiteral("FriendName")), TRedPacketStore::InOutCount_ByFriendID(id));
    if (!TToolsListParts::ConfirmAndDelete(
            this, question, [id](QString& AError) { return TRedPacketStore::DeleteFriend(id, AError); }))
        return false;
    // The shared list is renewed before the grids, so that the action run last, which refreshes
    // the records lists in the main window, already works with the new list.
    rpf_d::ReloadFriendCache();
    RefreshAllRecords_Silent();
    DoAction_AfterModify();
    return true;
}

// ---------------------------------------------------------------------------
// TFrameRedPacketInOutGrid

TFrameRedPacketInOutGrid::TFrameRedPacketInOutGrid(QWidget* AParent)
    : TToolsFrameDataGrid(AParent,
        {"QueryInOut", "select * from T_RedPacket_InOut", "t_RedPacket_InOut",
            {{"Calc_Checked", ftBoolean, 0}, {"Calc_FriendName", ftString, 100},
                {"Calc_InReason", ftString, 50}, {"Calc_OutReason", ftString, 50},
                {"Calc_InMoney", ftInteger, 0}, {"Calc_OutMoney", ftInteger, 0}},
            rpf_d::InOutColumnRules},
        [](TDataSet& ADataSet) { TRedPacketDataSet::Calc_InOut(ADataSet); })
{
    setObjectName(QStringLiteral("FrameRedPacketInOutGrid"));
    QAction* popAddIn = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAddIn", QStringLiteral("收红包"));
    QAction* popAddOut
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAddOut", QStringLiteral("发红包"));
    QAction* popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("修改"));
    QAction* popDelete = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("删除"));
    PopupMenuRight->addSeparator();
    // The two items begin with the same caption; UpdateRightMenu adds the person or the reason
    // each time the menu opens.
    popViewRelations_ByFriend = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popViewRelations_ByFriend", QStringLiteral("查看红包记录"));
    popViewRelations_ByReason = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popViewRelations_ByReason", QStringLiteral("查看红包记录"));
    PopupMenuRight->addSeparator();
    QAction* popRefresh
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(PopupMenuRight, &QMenu::aboutToShow, this, &TFrameRedPacketInOutGrid::UpdateRightMenu);
    connect(popAddIn, &QAction::triggered, this, [this] { Sub_AddRecord(true); });
    connect(popAddOut, &QAction::triggered, this, [this] { Sub_AddRecord(false); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    connect(popViewRelations_ByFriend, &QAction::triggered, this,
        [this] { TDlgRedPacketBusinessRecords_UI::Show_ByFriendID(this, CurrentFriendID()); });
    // A reason is looked up together with its direction, so records received for an occasion are
    // not mixed with those sent for the same one. IsIn holds 1 for received.
    connect(popViewRelations_ByReason, &QAction::triggered, this, [this] {
        TDlgRedPacketBusinessRecords_UI::Show_ByReason(
            this, CurrentReason(), CurrentIntegerOf(QStringLiteral("IsIn")) == 1);
    });
    TToolsListParts::AddEditButtons(
        this, "btnAddIn", QStringLiteral("收红包"), btnAddIn, btnModify, btnDelete,
        [this] { Sub_AddRecord(true); }, [this] { Sub_ModifyRecord(); }, [this] { Sub_DeleteRecord(); },
        [this](const QString& AKey) { LoadRecords_ByKey(AKey); });
    // AddEditButtons takes a single add button, used above for receiving; the one for sending is
    // therefore added and connected here.
    btnAddOut = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnAddOut", QStringLiteral("发红包"));
    connect(btnAddOut, &QToolButton::clicked, this, [this] { Sub_AddRecord(false); });

    F_TableName = QStringLiteral("t_RedPacket_InOut");
    F_KeyFieldName = QStringLiteral("InOutID");
    FExportXlsModuleName = QStringLiteral("红包记录");
    FDoubleClickTarget = popModify;
    AfterConstruction();

    // Received and sent money are summed apart, side by side in a single footer row. The Begin and
    // End calls must stay paired around the column changes.
    Grid1->BeginColumnsUpdate();
    TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("Calc_InMoney"));
    TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("Calc_OutMoney"));
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
}

// Works as in the grid of people: FLastWhere has to be right before the call, as the closure
// copies it and restores it at each reload.
bool TFrameRedPacketInOutGrid::Load(const TJxcListLoad& ALoad)
{
    // Loaded again with the condition it was loaded under.
    RememberListLoad([this, ALoad, where = FLastWhere] {
        FLastWhere = where;
        Load(ALoad);
    });
    return TToolsListParts::Open(*FQuery, ALoad);
}

bool TFrameRedPacketInOutGrid::LoadRecords_All()
{
    return Load(TRedPacketLoads::InOut_All());
}

// A date range names no person, so the old condition is cleared; a new record then proposes the
// person of the current row and not one from an earlier load.
bool TFrameRedPacketInOutGrid::LoadRecords_ByDateRange(TDateTime SS, TDateTime EE)
{
    ClearLastWhere();
    CloseDataSetAndDelay100ms();
    Load(TRedPacketLoads::InOut_ByDateRange(SS, EE));
    return true;
}

bool TFrameRedPacketInOutGrid::LoadRecords_ByFriendID(int AFriendID)
{
    // Kept so that Sub_AddRecord can propose this person even when the list is empty and no row
    // could supply a key.
    FLastWhere.SetFriendID(AFriendID);
    CloseDataSetAndDelay100ms();
    return Load(TRedPacketLoads::InOut_ByFriendID(AFriendID));
}

// As in the grid of people, AKey is held by reference and the lambda must be used up before the
// method returns.
bool TFrameRedPacketInOutGrid::LoadRecords_ByKey(const QString& AKey)
{
    ClearLastWhereAndTextColor();
    CloseDataSetAndDelay100ms();
    return LoadSearchHits([this, &AKey] { return Load(TRedPacketLoads::InOut_ByKey(AKey)); });
}

// The direction belongs to the condition: the same reason text may occur on both sides.
bool TFrameRedPacketInOutGrid::LoadRecords_ByReason(const QString& AReason, bool AIsIn)
{
    ClearLastWhere();
    return Load(TRedPacketLoads::InOut_ByReason(AReason, AIsIn));
}

// The empty reason makes the dialog propose the last one used. The person comes from the
// remembered condition first, else from the current row. Listeners are told only when ShowAdded
// reports true, but the key is returned either way.
int TFrameRedPacketInOutGrid::Sub_AddRecord(bool AIsIn)
{
    const int id
        = TDlgRedPacketInOut_UI::Show_ForAdd(this, LastWhereFriendID_Or_CurrentFriendID(), QString(), AIsIn);
    if (TToolsListParts::ShowAdded(this, *FQuery, id, [this] { return LoadRecords_All(); }))
        DoAction_AfterModify();
    return id;
}

// The grid is reopened before the action runs, so a listener that reads it finds the changed
// record. Cancelling does neither.
bool TFrameRedPacketInOutGrid::Sub_ModifyRecord()
{
    if (rpf_d::IsEmptyWithHint(this, *FQuery))
        return false;
    if (!TDlgRedPacketInOut_UI::Show_ForModify(this, CurrentInOutID()))
        return false;
    ReopenDataSet_HoldOld();
    DoAction_AfterModify();
    return true;
}

bool TFrameRedPacketInOutGrid::Sub_DeleteRecord()
{
    if (rpf_d::IsEmptyWithHint(this, *FQuery))
        return false;
    // Taken before the question and copied into the lambda, so the record deleted is the one that
    // was selected when the user asked, even if the current row moves meanwhile.
    const int id = CurrentInOutID();
    if (!TToolsListParts::ConfirmAndDelete(this, QStringLiteral("真的要删除选中的记录吗？"),
            [id](QString& AError) { return TRedPacketStore::DeleteInOut(id, AError); }))
        return false;
    RefreshAllRecords_Silent();
    DoAction_AfterModify();
    return true;
}

// Runs each time the menu is about to open. Active() is tested before IsEmpty(), so a query not
// yet opened counts as having no rows.
void TFrameRedPacketInOutGrid::UpdateRightMenu()
{
    const bool rows = FQuery->Active() && !FQuery->IsEmpty();
    popViewRelations_ByFriend->setEnabled(rows);
    popViewRelations_ByReason->setEnabled(rows);
    if (!rows) {
        // The captions may still carry the person and reason of an earlier opening, so they are
        // set back and not just disabled.
        popViewRelations_ByFriend->setText(QStringLiteral("查看红包记录"));
        popViewRelations_ByReason->setText(QStringLiteral("查看红包记录"));
        return;
    }
    // The text in angle brackets is that of the current row: for the reason 结婚 the second item
    // reads 查看红包记录 <结婚>.
    popViewRelations_ByFriend->setText(
        QStringLiteral("查看红包记录 <%1>").arg(CurrentTextOf(QStringLiteral("Calc_FriendName"))));
    popViewRelations_ByReason->setText(QStringLiteral("查看红包记录 <%1>").arg(CurrentReason()));
}

// ---------------------------------------------------------------------------
// TDlgRedPacketBusinessRecords

TDlgRedPacketBusinessRecords::TDlgRedPacketBusinessRecords(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("DlgRedPacketBusinessRecords"));
    setWindowTitle(QStringLiteral("红包记录"));
    resize(900, 520);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    // The same grid class as in the main window, so its menu can open a further window of this
    // kind on top.
    frmInOut = new TFrameRedPacketInOutGrid(pages);
    frmInOut->setObjectName(QStringLiteral("frmInOut"));
    frmInOut->HideToolButtons_HoldToolsBox();
    pages->addTab(frmInOut, QStringLiteral("红包记录"));
    TControlHelper::SetAlign(pages, alClient);
}

// The dialog lives on the stack and exec() returns when it is closed, so the records have to be
// loaded before exec(); the window is gone when the method ends.
void TDlgRedPacketBusinessRecords_UI::Show_ByFriendID(QWidget* AOwner, int AFriendID)
{
    TDlgRedPacketBusinessRecords dlg(AOwner);
    dlg.frmInOut->LoadRecords_ByFriendID(AFriendID);
    dlg.exec();
}

// Differs from the call by person only in the condition; loading again comes before exec().
void TDlgRedPacketBusinessRecords_UI::Show_ByReason(QWidget* AOwner, const QString& AReason, bool AIsIn)
{
    TDlgRedPacketBusinessRecords dlg(AOwner);
    dlg.frmInOut->LoadRecords_ByReason(AReason, AIsIn);
    dlg.exec();
}

// ---------------------------------------------------------------------------
// TFormRedPacket

TFormRedPacket::TFormRedPacket(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormRedPacket"));
    setWindowTitle(QStringLiteral("红包礼金管理"));
    resize(1100, 680);
    // Loaded before the grids are made and before a dialog can open, as the name box is filled
    // from this list.
    if (TRedPacketFriendList* list = RedPacketFriendList())
        list->LoadRecords_All();

    // The menu serves as the source of the date tree, which gets it through FMenu and is built
    // from it in FirstActivate.
    PopupMenu_Date = new QMenu(this);
    QMenu* dates = PopupMenu_Date->addMenu(QStringLiteral("红包记录"));
    struct Item {
        const char* Name;
        const char* Caption;
        bool Visible;
    };
    // Hidden items are created and connected like the visible ones, so showing one takes no more
    // than its flag. The object names identify the items; menu_ThisYear is looked for by name
    // below.
    for (const Item& it : {Item {"menu_Today", "今天", false}, Item {"menu_Yesterday", "昨天", false},
             Item {"menu_10Days", "最近10天", false}, Item {"menu_30Days", "最近30天", false},
             Item {"menu_ThisYear", "今年", true}, Item {"menu_PreYear", "去年", true},
             Item {"menu_OtherDays", "其它时段", true}, Item {"menu_AllDays", "全部", true}}) {
        QAction* a = dates->addAction(QString::fromUtf8(it.Caption));
        a->setObjectName(QString::fromUtf8(it.Name));
        a->setVisible(it.Visible);
        // The action is captured by value, since the variable ends with each pass of the loop
        // while the connection lives on.
        connect(a, &QAction::triggered, this, [this, a] { RunDateItem(a); });
        if (QLatin1String(it.Name) == QLatin1String("menu_ThisYear"))
            menuThisYear = a;
    }
    PopupMenu_Group = new QMenu(this);
    menuGroupAll = PopupMenu_Group->addAction(QStringLiteral("全部亲朋好友"));
    menuGroupAll->setObjectName(QStringLiteral("menuGroupAll"));
    menuGroupMod1 = PopupMenu_Group->addAction(QStringLiteral("分组"));
    menuGroupMod1->setObjectName(QStringLiteral("menuGroupMod1"));
    menuGroupMod1->setVisible(false);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* split1 = new QSplitter(PageControl1);
    auto* left1 = new QWidget(split1);
    auto* left1Layout = new QVBoxLayout(left1);
    left1Layout->setContentsMargins(0, 0, 0, 0);
    frmDateTree = new TFrameGeneralMenuTree(left1);
    frmDateTree->setObjectName(QStringLiteral("frmDateTree"));
    frmDateTree->FMenu = PopupMenu_Date;
    left1Layout->addWidget(frmDateTree);
    frmInOut1 = new TFrameRedPacketInOutGrid(split1);
    frmInOut1->setObjectName(QStringLiteral("frmInOut1"));
    frmInOut1->SetBasicToolbar_AsMaster();
    split1->addWidget(left1);
    split1->addWidget(frmInOut1);
    // Index 1 is the grid: it takes the extra width when the window grows, while the tree keeps
    // its own.
    split1->setStretchFactor(1, 1);
    split1->setSizes({180, 900});
    PageControl1->addTab(split1, QStringLiteral("收发红包"));

    auto* split2 = new QSplitter(PageControl1);
    frmGroupTree = new TFrameGroupTreeMenu(split2);
    frmGroupTree->setObjectName(QStringLiteral("frmGroupTree"));
    // Needs the menu and both actions, so they are created further up. The hidden menuGroupMod1 is
    // the one action that stands for a single group.
    frmGroupTree->Init(gkRedPacketFriend, PopupMenu_Group, menuGroupAll, menuGroupMod1, nullptr);
    auto* right = new QSplitter(Qt::Vertical, split2);
    frmFriend = new TFrameRedPacketFriendGrid(right);
    frmFriend->setObjectName(QStringLiteral("frmFriend"));
    frmFriend->SetBasicToolbar_AsMaster();
    auto* details = new QTabWidget(right);
    details->setObjectName(QStringLiteral("PageControlDetails"));
    frmInOut3 = new TFrameRedPacketInOutGrid(details);
    frmInOut3->setObjectName(QStringLiteral("frmInOut3"));
    details->addTab(frmInOut3, QStringLiteral("红包记录"));
    right->addWidget(frmFriend);
    right->addWidget(details);
    right->setSizes({380, 240});
    split2->addWidget(frmGroupTree);
    split2->addWidget(right);
    split2->setStretchFactor(1, 1);
    split2->setSizes({180, 900});
    // The grid must exist by now, which is why the tree is linked to it after the right side is
    // built.
    frmGroupTree->SetAllowDragDBGrid(frmFriend->Grid1);
    PageControl1->addTab(split2, QStringLiteral("亲朋好友"));
    TControlHelper::SetAlign(PageControl1, alClient);

    connect(menuGroupAll, &QAction::triggered, this, [this] { frmFriend->LoadRecords_All(); });
    // One action serves all groups, so the handler asks the tree which group is selected. A value
    // of 0 or less names no group and loads nothing.
    connect(menuGroupMod1, &QAction::triggered, this, [this] {
        const int group = frmGroupTree->SelectedGroupID();
        if (group > 0)
            frmFriend->LoadRecords_ByGroupID(group);
    });
    // The timer takes a QAction and not a function, so the method is wrapped in one; the form owns
    // the action.
    auto* afterScroll = new QAction(this);
    connect(afterScroll, &QAction::triggered, this, &TFormRedPacket::AfterFriendScroll);
    frmFriend->FAfterScrollTimer->FAction = afterScroll;
    // A person deleted or renamed shows in the records lists.
    auto* afterFriendChange = new QAction(this);
    // Refreshes the list of the first page, then loads the details again, as the current person
    // may be another one after a deletion.
    connect(afterFriendChange, &QAction::triggered, this, [this] {
        frmInOut1->RefreshAllRecords_Silent();
        AfterFriendScroll();
    });
    frmFriend->FAction_AfterModify = afterFriendChange;
    // Set before the signal is connected, so choosing the first page does not start a refresh.
    PageControl1->setCurrentIndex(0);
    // What was added or changed on one page shows when the other one opens.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (!frmFriend->Query()->Active())
            return; // not loaded yet
        // Page 1 holds the people, where the details depend on the current row; the other page
        // holds the list by date. Just the page coming into view is renewed.
        if (AIndex == 1)
            AfterFriendScroll();
        else
            frmInOut1->RefreshAllRecords_Silent();
    });
}

TFormRedPacket::~TFormRedPacket()
{
    // Read again the next time the window opens.
    if (TRedPacketFriendList* list = RedPacketFriendList())
        list->Clear();
}

// Showing also runs the activation step, so the first load does not depend on a separate
// activation event. IsFirstActive keeps the two ways from loading twice.
void TFormRedPacket::FormShow()
{
    TBaseFormSizable_WithTopToolBar::FormShow();
    FormActivate();
}

void TFormRedPacket::FormActivate()
{
    TBaseFormSizable_WithTopToolBar::FormActivate();
    if (!IsFirstActive)
        return;
    // Cleared before the loading starts, so an activation that arrives during it, for instance
    // after a message box closes, does not begin again.
    IsFirstActive = false;
    FirstActivate();
}

// The trees are built before anything is selected in them. This year is marked and then loaded by
// the same method a click uses. Group 0 stands for all people and matches the full load after it;
// the details are filled last, since they need a current person.
void TFormRedPacket::FirstActivate()
{
    frmDateTree->BuildTree();
    frmGroupTree->BuildTree();
    frmDateTree->SetSelectedMenuItem(menuThisYear);
    RunDateItem(menuThisYear);
    frmGroupTree->SetSelectedGroupID(0);
    frmFriend->LoadRecords_All();
    AfterFriendScroll();
}

// When Get_SS_EE returns false there is no range to use, and the list stays as it is.
void TFormRedPacket::RunDateItem(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!frmDateTree->Get_SS_EE(AItem, SS, EE))
        return;
    frmInOut1->LoadRecords_ByDateRange(SS, EE);
}

// Without a current person the details are emptied, else they would go on showing the records of
// the person selected before.
void TFormRedPacket::AfterFriendScroll()
{
    const int id = frmFriend->CurrentFriendID();
    if (id > 0)
        frmInOut3->LoadRecords_ByFriendID(id);
    else
        frmInOut3->LoadRecords_NoRecord();
}
