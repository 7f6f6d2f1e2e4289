/*
 * Lets the user fill in, choose and maintain the accounts attached to a bill. TFrameBillAccount
 * edits one record, and TDlgInputBillAccount hosts one or two such frames. A frame's select button
 * opens TDlgSelectBillAccount, which in turn opens TDlgBillAccount to add or modify a stored
 * account. The Show functions build their dialog on the stack, run Init_ or its variant before
 * exec, and hand back data only after OK. Stored accounts come from the shared BillAccountList(),
 * and the chooser's rows merely point at them.
 */
#include "bill/printing/BillAccountDialogs.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "utils/system/UiServices.h"
#include "utils/text/xDateTime.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FaceForListItem.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/ListViewHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace billaccountdialogs_detail {

// Indexed like TAccountRecord::Field and FieldLength, so the order here must follow the record's.
// BuildEdits takes its labels from this table and TDlgBillAccount::CheckAndSave names a refused
// field with it; a swapped pair would mislabel both.
const char* const kCaptions[TAccountRecord::FieldCount] = {"账户名称", "账号卡号", "银行名称", "省份", "城市",
    "联系电话", "身份证件类型", "身份证件号码", "国籍", "职业"};

QPushButton* LinkButton(QWidget* AParent, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:#0645ad;text-decoration:underline;border:none;}"));
    return b;
}

// Ten labelled boxes in two columns; the labels and boxes are returned.
void BuildEdits(QWidget* AParent, QGridLayout* AGrid, int ATopRow, QLabel** ALabels, QLineEdit** AEdits)
{
    // Fields 0 to 2 get a full-width row each, the rest go in pairs. Index 4 gives row 3 + 1 / 2 =
    // 3 and column (1 % 2) * 2 = 2, right of index 3; the last one, 9, lands alone in row 6.
    // Callers place their own widgets in row 8, so further fields must not grow the grid that far.
    for (int i = 0; i < TAccountRecord::FieldCount; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kCaptions[i]) + QStringLiteral("："), AParent);
        auto* e = new QLineEdit(AParent);
        TCustomEditHelper::SetMaxLength(*e, TAccountRecord::FieldLength(i)); // the column's width
        const int row = ATopRow + (i < 3 ? i : 3 + (i - 3) / 2);
        const int col = i < 3 ? 0 : ((i - 3) % 2) * 2;
        AGrid->addWidget(l, row, col);
        AGrid->addWidget(e, row, col + 1, 1, i < 3 ? 3 : 1);
        // ALabels may be null when the caller never renames the captions, as in TDlgBillAccount.
        // AEdits must have room for FieldCount pointers.
        if (ALabels)
            ALabels[i] = l;
        AEdits[i] = e;
    }
}

QIcon PartyIcon(TAccountPartyType APartyT)
{
    // A party without a picture name yields a null icon, which TDlgBillAccount::SetPartyT tests
    // for before replacing the window icon.
    const QString name = TBillAccountUtils::GetBmpResName_ByT(APartyT);
    return name.isEmpty() ? QIcon() : QIcon(QPixmap(QStringLiteral(":/res/") + name));
}

// A row of the chooser: the account stays the global list's.
class TFace_Account : public TFaceForListItem {
public:
    explicit TFace_Account(TBillAccount* AData)
        : FData(AData)
    {
    }
    TBillAccount* FData;
    void Display() override
    {
        // Display writes into the row, so AddToListView has to come first; without an item it does
        // nothing. It can be run again to refresh the row after the account has changed.
        QTreeWidgetItem* it = FListItem;
        if (!it || !FData)
            return;
        const TBillAccount& a = *FData;
        // Texts start at column 1 because column 0 is kept for the check box.
        it->setText(1, a.AccountName);
        it->setIcon(1, PartyIcon(a.PartyT()));
        it->setText(2, a.AccountNumber);
        it->setText(3, a.BankName);
        // The remaining fields share one column, joined by single spaces. Empty ones are skipped
        // so that no double gaps appear: a city and a profession alone give just those two words.
        QStringList other;
        for (const QString* s :
            {&a.Province, &a.City, &a.PhoneNumber, &a.IDType, &a.IDNumber, &a.Nationality, &a.Profession})
            if (!s->isEmpty())
                other << *s;
        it->setText(4, other.join(QLatin1Char(' ')));
        // A time of 36526 or less is treated as no print time and leaves the cell blank.
        it->setText(5,
            a.LastPrintedDateTime <= 36526
                ? QString()
                : TxDateTime::ToChsReadable_LanshanPrint_20120910(a.LastPrintedDateTime));
        // Line breaks become spaces to keep the row one line high. The pair \r\n is replaced
        // before the lone \n; the other way round, each pair would leave its \r behind.
        QString remark = a.Remark;
        remark.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        it->setText(6, remark.trimmed());
    }
};

TFace_Account* FaceOf(const QTreeWidgetItem* AItem)
{
    // The cast gives null when the item's data is not a TFace_Account, so callers that may have no
    // row must test the result.
    return dynamic_cast<TFace_Account*>(TListItemHelper::GetData(AItem));
}

bool AskYesNo(QWidget* AOwner, const QString& AText, const QString& ACaption)
{
    // Warning icon, Yes and No; 6 is Yes.
    return TProcedure::MsgBox(
               AOwner, AText, ACaption, MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == 6;
}

} // namespace billaccountdialogs_detail

namespace bad2 = billaccountdialogs_detail;

// --- TFrameBillAccount ---

TFrameBillAccount::TFrameBillAccount(QWidget* AParent)
    : QFrame(AParent)
{
    // The style sheets in Init_ByConfig select by this name, which keeps the background on the
    // frame itself and off its labels and boxes. Changing it here alone would lose the colours.
    setObjectName(QStringLiteral("frmBillAccount"));
    auto* grid = new QGridLayout(this);
    bad2::BuildEdits(this, grid, 0, Labels, Edits);
    auto* buttons = new QHBoxLayout;
    btnSelect = bad2::LinkButton(this, QStringLiteral("选择"));
    btnDemo = bad2::LinkButton(this, QStringLiteral("自动填写示范账号"));
    btnCopy = bad2::LinkButton(this, QStringLiteral("复制"));
    btnClear = bad2::LinkButton(this, QStringLiteral("清空"));
    for (QPushButton* b : {btnSelect, btnDemo, btnCopy, btnClear})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 8, 0, 1, 4);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnDemo, &QPushButton::clicked, this, [this] { btnDemoClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    resize(420, 260);
}

// Adapts the captions and background to one button of the bill; the record in the boxes is not
// touched. The config is kept because the select and demo buttons need its BillID, ButtonID and
// PartyName later.
bool TFrameBillAccount::Init_ByConfig(const TBillAccountButtonConfig& AConfig)
{
    FConfig = AConfig;
    const QString captions[3] = {AConfig.AccountName, AConfig.AccountNumber, AConfig.BankName};
    // Only the first three captions can be configured. An empty one leaves the standard label from
    // BuildEdits in place.
    for (int i = 0; i < 3; ++i)
        if (!captions[i].isEmpty())
            Labels[i]->setText(captions[i] + QStringLiteral("："));
    const TAccountPartyType party = TBillAccountUtils::PartyNameToT(AConfig.PartyName);
    // Money green for our side, sky blue for the other.
    if (party == TAccountPartyType::ptMe)
        setStyleSheet(QStringLiteral("#frmBillAccount{background:#C0DCC0;border-radius:8px;}"));
    else if (party == TAccountPartyType::ptFriend)
        setStyleSheet(QStringLiteral("#frmBillAccount{background:#A6CAF0;border-radius:8px;}"));
    return true;
}

// Reads the boxes afresh on each call and trims the copy, so the boxes may still show spaces that
// the returned record lacks.
TAccountRecord TFrameBillAccount::AccountRecord() const
{
    TAccountRecord r;
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        r.Field(i) = Edits[i]->text();
    r.TrimAll();
    return r;
}

void TFrameBillAccount::SetAccountRecord(const TAccountRecord& AValue)
{
    // Trimming needs a copy because the argument is const. It may also come from another frame, as
    // in the swap.
    TAccountRecord r = AValue;
    r.TrimAll();
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        Edits[i]->setText(r.Field(i));
}

void TFrameBillAccount::btnSelectClick()
{
    TAccountRecord chosen;
    // The present contents go along so that the chooser can preselect the matching account. If the
    // dialog is cancelled or cannot be opened, the boxes stay as they are.
    if (TDlgSelectBillAccount_UI::Show(window(), FConfig.BillID, chosen, AccountRecord(), FConfig.ButtonID))
        SetAccountRecord(chosen);
}

void TFrameBillAccount::btnDemoClick()
{
    // For a party that is neither ptMe nor ptFriend the record stays as constructed, so the button
    // then has the same effect as btnClearClick.
    TAccountRecord r;
    const TAccountPartyType party = TBillAccountUtils::PartyNameToT(FConfig.PartyName);
    if (party == TAccountPartyType::ptMe)
        r.SetDemo_Me();
    else if (party == TAccountPartyType::ptFriend)
        r.SetDemo_Friend();
    SetAccountRecord(r);
}

void TFrameBillAccount::btnCopyClick()
{
    QApplication::clipboard()->setText(AccountRecord().ToString_WithHeader());
    TProcedure::ShowHintText(this, QStringLiteral("成功复制到剪贴板"), 64);
}

void TFrameBillAccount::btnClearClick()
{
    SetAccountRecord(TAccountRecord());
}

// --- TDlgInputBillAccount ---

TDlgInputBillAccount::TDlgInputBillAccount(QWidget* AOwner, bool ATwo)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(ATwo ? QStringLiteral("填写账号") : QStringLiteral("修改账户"));
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* row = new QHBoxLayout(body);
    frmAccount1 = new TFrameBillAccount(body);
    row->addWidget(frmAccount1);
    // The second frame and the swap button are created only for the two-account form. The other
    // methods test frmAccount2 for null to tell the two forms apart.
    if (ATwo) {
        auto* middle = new QVBoxLayout;
        btnSwap = bad2::LinkButton(body, QStringLiteral("账号互换"));
        auto* arrow = new QLabel(QStringLiteral("⇄"), body);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setStyleSheet(QStringLiteral("font-size:24pt;color:#808080;"));
        middle->addStretch();
        middle->addWidget(btnSwap);
        middle->addWidget(arrow);
        middle->addStretch();
        row->addLayout(middle);
        frmAccount2 = new TFrameBillAccount(body);
        row->addWidget(frmAccount2);
        connect(btnSwap, &QPushButton::clicked, this, [this] { btnSwapClick(); });
    }
    // Two frames of 420 plus 60 for the middle and 12 for margins give 912; the single form is 432
    // wide.
    resize(ATwo ? 2 * 420 + 60 + 12 : 420 + 12, 330);
}

bool TDlgInputBillAccount::Init_(int ABillID, const TAccountRecords& AAccountRecords)
{
    // An unknown bill, or no bill list at all, makes Init_ fail, and ShowInput then returns false
    // without showing the dialog.
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    // The whole set is kept so that Result can return the entries that no frame edits. In the
    // single form, r[1] goes back exactly as it came in.
    FAccountRecords = AAccountRecords;
    frmAccount1->Init_ByConfig(bill->BillAccountButtonConfigs[0]);
    frmAccount1->SetAccountRecord(AAccountRecords[0]);
    if (frmAccount2) {
        frmAccount2->Init_ByConfig(bill->BillAccountButtonConfigs[1]);
        frmAccount2->SetAccountRecord(AAccountRecords[1]);
    }
    return true;
}

TAccountRecords TDlgInputBillAccount::Result() const
{
    // Starts from the stored set and overwrites only the entries that have a frame.
    TAccountRecords r = FAccountRecords;
    r[0] = frmAccount1->AccountRecord();
    if (frmAccount2)
        r[1] = frmAccount2->AccountRecord();
    return r;
}

void TDlgInputBillAccount::btnSwapClick()
{
    if (!frmAccount2)
        return;
    // The first record is copied out before its boxes are overwritten. Only the contents change
    // places: captions, colours and configs stay with their frames, since they describe the
    // position on the bill.
    const TAccountRecord a = frmAccount1->AccountRecord();
    frmAccount1->SetAccountRecord(frmAccount2->AccountRecord());
    frmAccount2->SetAccountRecord(a);
}

namespace billaccountdialogs_detail {

// AAccountRecords is both input and output, and is written only after OK. A false result means
// either a failed Init_ or a cancel, and the caller's records are unchanged in both cases.
bool ShowInput(QWidget* AOwner, int ABillID, TAccountRecords& AAccountRecords, bool ATwo)
{
    TDlgInputBillAccount dlg(AOwner, ATwo);
    if (!dlg.Init_(ABillID, AAccountRecords))
        return false;
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AAccountRecords = dlg.Result();
    return true;
}

} // namespace billaccountdialogs_detail

bool TDlgInputBillAccount1_UI::Show(QWidget* AOwner, int ABillID, TAccountRecords& AAccountRecords)
{
    return bad2::ShowInput(AOwner, ABillID, AAccountRecords, false);
}

bool TDlgInputBillAccount2_UI::Show(QWidget* AOwner, int ABillID, TAccountRecords& AAccountRecords)
{
    return bad2::ShowInput(AOwner, ABillID, AAccountRecords, true);
}

// --- TDlgSelectBillAccount ---

TDlgSelectBillAccount::TDlgSelectBillAccount(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* col = new QVBoxLayout(body);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("模糊查找："), body));
    cboKey = new QComboBox(body);
    cboKey->setEditable(true);
    cboKey->setMinimumWidth(200);
    top->addWidget(cboKey);
    auto* btnFind = new QPushButton(QStringLiteral("查找 "), body);
    top->addWidget(btnFind);
    rbByName = new QRadioButton(QStringLiteral("按名称排序"), body);
    rbByTime = new QRadioButton(QStringLiteral("按最近打印时间排序"), body);
    // Set before Init_ first fills the list, because Sort reads the buttons. It triggers no
    // sorting by itself, as clicked is not emitted for setChecked.
    rbByTime->setChecked(true);
    top->addStretch();
    top->addWidget(rbByName);
    top->addWidget(rbByTime);
    col->addLayout(top);
    lvMain = new QTreeWidget(body);
    lvMain->setRootIsDecorated(false);
    lvMain->setColumnCount(7);
    lvMain->setHeaderLabels(
        {QString(), QStringLiteral("账户名称"), QStringLiteral("账号卡号"), QStringLiteral("银行名称"),
            QStringLiteral("其它"), QStringLiteral("最近打印时间"), QStringLiteral("备注")});
    const int widths[] = {25, 170, 170, 160, 100, 86, 300};
    for (int i = 0; i < 7; ++i)
        lvMain->setColumnWidth(i, widths[i]);
    // With tracking on, mouse moves arrive without a pressed button, which eventFilter relies on
    // to focus the list when the pointer passes over it.
    lvMain->setMouseTracking(true);
    col->addWidget(lvMain);
    auto* bottom = new QHBoxLayout;
    btnBatch = new QPushButton(QStringLiteral("批处理"), body);
    auto* btnAdd = new QPushButton(QStringLiteral("增 加"), body);
    auto* btnModify = new QPushButton(QStringLiteral("修 改"), body);
    auto* btnDelete = new QPushButton(QStringLiteral("删 除"), body);
    auto* btnCopy = new QPushButton(QStringLiteral("复 制"), body);
    for (QPushButton* b : {btnBatch, btnAdd, btnModify, btnDelete, btnCopy})
        bottom->addWidget(b);
    bottom->addStretch();
    col->addLayout(bottom);

    // Shared by the find button and the key box. The caption shows the number of rows, so it is
    // refreshed after the list has been refilled.
    auto find = [this] {
        DisplayAccounts(cboKey->currentText());
        RefreshCaption();
    };
    connect(btnFind, &QPushButton::clicked, this, find);
    // Enter only finds: the choice is made by 确定 or a double click.
    TKeyboardHelper::MakeSearchBox(cboKey, find);
    for (QRadioButton* rb : {rbByName, rbByTime})
        connect(rb, &QRadioButton::clicked, this, [this] {
            // Sort takes all rows out of the tree and so loses the selection; the first row is
            // selected again afterwards.
            Sort();
            TListViewHelper::SelectFirst(lvMain, true);
        });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnBatch, &QPushButton::clicked, this, [this] {
        // Check boxes appear only once batch work is asked for, and the first click turns them on
        // before the menu opens. They are not switched off again here.
        if (!TListViewHelper::HasCheckboxes(lvMain))
            TListViewHelper::SetCheckboxes(lvMain, true);
        QMenu menu(this);
        menu.addAction(
            QStringLiteral("全部打勾"), this, [this] { TListViewHelper::SetAllChecked(lvMain, true); });
        menu.addAction(QStringLiteral("反向打勾"), this, [this] { TListViewHelper::ReverseChecked(lvMain); });
        menu.addAction(QStringLiteral("取消勾选"), this, [this] { TListViewHelper::UncheckAll(lvMain); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("删除打勾的记录"), this, [this] { DeleteChecked(false); });
        menu.addAction(QStringLiteral("删除全部记录"), this, [this] { DeleteChecked(true); });
        // exec blocks until the menu closes, so the menu can live on the stack. It opens at the
        // button's lower left corner.
        menu.exec(btnBatch->mapToGlobal(QPoint(0, btnBatch->height())));
    });
    connect(lvMain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        // Column 0 is left out so that quick clicks on a check box do not accept the dialog. Going
        // through btnOK keeps a double click on the same path as the button.
        if (AItem && AItem->isSelected() && AColumn > 0)
            btnOK->click();
    });
    connect(lvMain, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        // Ticking a box also selects its row. The focus test leaves the selection alone when the
        // change happens while the list is not focused.
        if (AColumn == 0 && lvMain->hasFocus())
            TListItemHelper::SelectAndMakeVisible(AItem);
    });
    cboKey->installEventFilter(this);
    // The viewport, not the tree widget, receives the mouse events, so the filter has to be
    // installed there.
    lvMain->viewport()->installEventFilter(this);
    resize(1040, 520);
}

bool TDlgSelectBillAccount::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The Down key leads from the key box into the list, keeping an existing selection. Returning
    // true consumes the key, which would otherwise step through the combo box entries.
    if (AWatched == cboKey && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Down) {
        lvMain->setFocus();
        if (!TListViewHelper::GetSelected(lvMain))
            TListViewHelper::SelectFirst(lvMain, true);
        return true;
    }
    if (AWatched == lvMain->viewport() && AEvent->type() == QEvent::MouseMove && !lvMain->hasFocus())
        lvMain->setFocus();
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

TDlgSelectBillAccount::~TDlgSelectBillAccount()
{
    // The tree deletes its items but knows nothing of the attached faces, so these are freed here
    // while lvMain still exists. The accounts belong to the list and stay.
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        TListItemHelper::FreeData(lvMain->topLevelItem(i));
}

TAccountPartyType TDlgSelectBillAccount::PartyT() const
{
    return TBillAccountUtils::PartyNameToT(FButtonConfig.PartyName);
}

bool TDlgSelectBillAccount::Init_(int ABillID, int AButtonID, const TAccountRecord& AOldAccountRecord)
{
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    // Button numbers run from 1 to 3 and the configs from 0, so button 2 uses entry 1. The range
    // is tested before the subtraction is used as an index.
    if (!bill || AButtonID < 1 || AButtonID > 3)
        return false;
    // Has to be set before everything below: PartyT, which filters the accounts and picks the
    // icon, and RefreshCaption both read it. A config with an empty NickName is refused.
    FButtonConfig = bill->BillAccountButtonConfigs[size_t(AButtonID - 1)];
    if (FButtonConfig.NickName.isEmpty())
        return false;
    setWindowIcon(bad2::PartyIcon(PartyT()));
    if (!FButtonConfig.AccountName.isEmpty())
        lvMain->headerItem()->setText(1, FButtonConfig.AccountName);
    if (!FButtonConfig.AccountNumber.isEmpty())
        lvMain->headerItem()->setText(2, FButtonConfig.AccountNumber);
    DisplayAccounts();
    RefreshCaption();
    // Selects the first account equal to the record the caller already has. Without a match,
    // nothing is selected here.
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        const bad2::TFace_Account* face = bad2::FaceOf(lvMain->topLevelItem(i));
        if (face && face->FData->AccountRecord().IsSameWith(AOldAccountRecord)) {
            TListItemHelper::SelectAndMakeVisible(lvMain->topLevelItem(i));
            break;
        }
    }
    return true;
}

void TDlgSelectBillAccount::DisplayAccounts(const QString& AKey)
{
    TBillAccountList* list = BillAccountList();
    // Faces are freed before clear, because afterwards their items are gone and can no longer lead
    // to them. It also happens before TryLoadFromDB, so no old row holds an account pointer while
    // the list is being loaded.
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        TListItemHelper::FreeData(lvMain->topLevelItem(i));
    lvMain->clear();
    if (!list)
        return;
    list->TryLoadFromDB();
    const QString key = AKey.trimmed();
    for (int i = 0; i < list->Count(); ++i) {
        TBillAccount* a = list->Items(i);
        // Rows are limited to the button's party, and a key narrows them further. A key of blanks
        // only is trimmed to nothing and shows all accounts of that party.
        if (a->PartyT() != PartyT() || (!key.isEmpty() && !a->IsMatchByKey(key)))
            continue;
        auto* face = new bad2::TFace_Account(a);
        face->AddToListView(lvMain);
        face->Display();
    }
    Sort();
}

void TDlgSelectBillAccount::Sort()
{
    std::vector<QTreeWidgetItem*> items;
    // takeTopLevelItem detaches an item without deleting it, so the vector is its only holder
    // until it is added back. The same items return, so the faces attached to them remain valid.
    while (lvMain->topLevelItemCount() > 0)
        items.push_back(lvMain->takeTopLevelItem(0));
    const bool byName = rbByName->isChecked();
    // The sort is stable, so equal rows keep their order. With print times 45000.5, 45001 and
    // 45000.5, the middle row moves to the top and the other two follow as they stood. The
    // comparison reads each face unchecked, so every row must carry one.
    std::stable_sort(items.begin(), items.end(), [byName](QTreeWidgetItem* A, QTreeWidgetItem* B) {
        const TBillAccount* a = bad2::FaceOf(A)->FData;
        const TBillAccount* b = bad2::FaceOf(B)->FData;
        if (byName)
            return QString::localeAwareCompare(a->AccountName, b->AccountName) < 0;
        return a->LastPrintedDateTime > b->LastPrintedDateTime;
    });
    for (QTreeWidgetItem* it : items)
        lvMain->addTopLevelItem(it);
}

TBillAccount* TDlgSelectBillAccount::SelectedAccount() const
{
    // Returns null when no row is selected. The pointer refers to the list's own account, so
    // callers must not delete it.
    const bad2::TFace_Account* face = bad2::FaceOf(TListViewHelper::GetSelected(lvMain));
    return face ? face->FData : nullptr;
}

void TDlgSelectBillAccount::RefreshCaption()
{
    // Counts the rows listed, not the stored accounts: after a search that leaves 3 rows it says
    // 3.
    setWindowTitle(QStringLiteral("选择/查找%1   [共%2条记录]")
                       .arg(FButtonConfig.NickName)
                       .arg(TListViewHelper::GetItemCount(lvMain)));
}

bool TDlgSelectBillAccount::CheckAndSave()
{
    // Accepts only with a selected row. Nothing is stored here, since
    // TDlgSelectBillAccount_UI::Show fetches the account after exec.
    return !TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain);
}

void TDlgSelectBillAccount::btnAddClick()
{
    const int id = TDlgBillAccount_UI::Show_Add(this, PartyT());
    // An id of 0 means cancelled or not saved. The account is looked up again by id because the
    // row needs the list's own object.
    TBillAccount* a = id > 0 && BillAccountList() ? BillAccountList()->Find_ByAccountID(id) : nullptr;
    if (!a)
        return;
    auto* face = new bad2::TFace_Account(a);
    face->AddToListView(lvMain);
    face->Display();
    // The new row is selected but not sorted in; its place by name or time is settled at the next
    // search or click on a sort button.
    face->SelectItemAndMakeVisible();
    RefreshCaption();
}

void TDlgSelectBillAccount::btnModifyClick()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return;
    QTreeWidgetItem* item = TListViewHelper::GetSelected(lvMain);
    bad2::TFace_Account* face = bad2::FaceOf(item);
    // The face keeps its account pointer, so running Display again is enough to show the new
    // values. The row keeps its position even if its name changed.
    if (TDlgBillAccount_UI::Show_Modify(this, face->FData->AccountID))
        face->Display();
}

void TDlgSelectBillAccount::btnDeleteClick()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return;
    QTreeWidgetItem* item = TListViewHelper::MakeSelectedVisible(lvMain);
    const TBillAccount* a = bad2::FaceOf(item)->FData;
    if (!bad2::AskYesNo(this,
            QStringLiteral("真的删除选中的记录吗？\r\n\r\n") + a->AccountRecord().ToString_WithHeader(),
            QStringLiteral("删除确认")))
        return;
    // The stored record goes first, and the row is removed only when exactly one deletion is
    // reported. The account pointer is not used after this call, since the account belongs to the
    // list that has just deleted it.
    if (BillAccountList()->DeleteAccounts({a->AccountID}) != 1)
        return;
    // The face must be freed while the item still exists; the next call removes the item.
    TListItemHelper::FreeData(item);
    TListViewHelper::DeleteItemAndSelectNext(lvMain, item);
    RefreshCaption();
}

void TDlgSelectBillAccount::btnCopyClick()
{
    // The copy needs an account, so without one the helper is called just to show its hint.
    const TBillAccount* a = SelectedAccount();
    if (!a) {
        TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain);
        return;
    }
    QApplication::clipboard()->setText(a->AccountRecord().ToString_WithHeader());
    TProcedure::ShowHintText(lvMain, QStringLiteral("已经复制到剪贴板"), 64);
}

// With AAll set, all listed rows are deleted, ticked or not. These are the current party's
// accounts that matched the last search, so 3 rows shown out of 20 stored means 3 deletions.
void TDlgSelectBillAccount::DeleteChecked(bool AAll)
{
    if (AAll ? TListViewHelper::IsEmpty_ShowHint(lvMain)
             : TListViewHelper::IsEmptyOrNoneChecked_ShowHint(lvMain))
        return;
    const int count = AAll ? TListViewHelper::GetItemCount(lvMain) : TListViewHelper::GetCheckedCount(lvMain);
    const QString text = AAll ? QStringLiteral("真的要删除全部记录吗？")
                              : QStringLiteral("真的要删除打勾的 %1 条记录吗？").arg(count);
    if (!bad2::AskYesNo(this, text, QStringLiteral("删除确认")))
        return;
    std::vector<int> ids;
    std::vector<QTreeWidgetItem*> items;
    // Ids and items are gathered before anything is deleted, because the faces' accounts must
    // still be readable and the row indexes must not shift during the loop.
    for (int i = lvMain->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* it = lvMain->topLevelItem(i);
        if (AAll || TListItemHelper::GetChecked(it)) {
            ids.push_back(bad2::FaceOf(it)->FData->AccountID);
            items.push_back(it);
        }
    }
    // The rows are removed only if the number of deletions equals the number of ids. On any other
    // result the list stays as displayed.
    if (BillAccountList()->DeleteAccounts(ids) != int(ids.size()))
        return;
    for (QTreeWidgetItem* it : items) {
        TListItemHelper::FreeData(it);
        // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is
        // needed. Its face has to be freed first.
        delete it;
    }
    TProcedure::ShowHintText(lvMain, QStringLiteral("成功删除了 %1 条记录！").arg(count), 64);
    RefreshCaption();
}

bool TDlgSelectBillAccount_UI::Show(QWidget* AOwner, int ABillID, TAccountRecord& ANewAccountRecord,
    const TAccountRecord& AOldAccountRecord, int AButtonID)
{
    TDlgSelectBillAccount dlg(AOwner);
    if (!dlg.Init_(ABillID, AButtonID, AOldAccountRecord))
        return false;
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    const TBillAccount* a = dlg.SelectedAccount();
    if (!a)
        return false;
    // The record is copied out before the dialog goes. ANewAccountRecord is not written on any of
    // the paths that return false.
    ANewAccountRecord = a->AccountRecord();
    return true;
}

// --- TDlgBillAccount ---

TDlgBillAccount::TDlgBillAccount(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* grid = new QGridLayout(body);
    bad2::BuildEdits(body, grid, 0, nullptr, Edits);
    grid->addWidget(new QLabel(QStringLiteral("备注："), body), 8, 0);
    memRemark = new QPlainTextEdit(body);
    // Row 8 lies below the boxes, which end in row 6, and the memo spans the three columns beside
    // its label.
    grid->addWidget(memRemark, 8, 1, 1, 3);
    TCustomMemoHelper::SetMaxLength(*memRemark, TAccountRecord::RemarkLength); // the column's width
    resize(520, 400);
}

void TDlgBillAccount::SetPartyT(TAccountPartyType APartyT)
{
    FPartyT = APartyT;
    const QIcon icon = bad2::PartyIcon(APartyT);
    // A party without a picture keeps the window's present icon instead of getting an empty one.
    if (!icon.isNull())
        setWindowIcon(icon);
}

bool TDlgBillAccount::Init_ForAdd(TAccountPartyType APartyT)
{
    // FModifyingID is not set here: CheckAndSave adds a new account when it is 0, using the party
    // stored by SetPartyT.
    SetPartyT(APartyT);
    setWindowTitle(QStringLiteral("添加账户"));
    return true;
}

bool TDlgBillAccount::Init_ForModify(int AAccountID)
{
    const TBillAccount* a = BillAccountList() ? BillAccountList()->Find_ByAccountID(AAccountID) : nullptr;
    if (!a)
        return false;
    // A non-zero id turns CheckAndSave from adding to modifying. It is set only after the account
    // has been found.
    FModifyingID = AAccountID;
    SetPartyT(a->PartyT());
    setWindowTitle(QStringLiteral("修改账户"));
    const TAccountRecord r = a->AccountRecord();
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        Edits[i]->setText(r.Field(i));
    memRemark->setPlainText(a->Remark);
    return true;
}

TAccountRecord TDlgBillAccount::EditedRecord() const
{
    TAccountRecord r;
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        r.Field(i) = Edits[i]->text();
    r.TrimAll();
    return r;
}

bool TDlgBillAccount::CheckAndSave()
{
    const TAccountRecord r = EditedRecord();
    // One of the three main fields is enough. A bank name alone passes, while a phone number alone
    // is refused. The record is already trimmed, so blanks count as empty.
    if (r.AccountName.isEmpty() && r.AccountNumber.isEmpty() && r.BankName.isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("账户内容不能为空！"), QStringLiteral("提示"), 16);
        return false;
    }
    // Refused with the field named rather than stored cut or not at all.
    QString error;
    // Stops at the first field that does not fit and puts the cursor there, so the user deals with
    // one message at a time. The remark is not part of the record and is checked separately below.
    for (int i = 0; i < TAccountRecord::FieldCount; ++i)
        if (!TColumnFit::Check(
                QString::fromUtf8(bad2::kCaptions[i]), r.Field(i), TAccountRecord::FieldLength(i), error)) {
            TProcedure::MsgBox(this, error, QStringLiteral("提示"), 48);
            Edits[i]->setFocus();
            return false;
        }
    if (!TColumnFit::Check(
            QStringLiteral("备注"), memRemark->toPlainText(), TAccountRecord::RemarkLength, error)) {
        TProcedure::MsgBox(this, error, QStringLiteral("提示"), 48);
        memRemark->setFocus();
        return false;
    }
    TBillAccountList* list = BillAccountList();
    if (!list)
        return false;
    // Adding stores the new id in NewAccountID within the condition, where only a value above 0
    // counts as saved; Show_Add returns that id. Modifying passes no party, as the account already
    // has one.
    const bool saved = FModifyingID == 0
        ? (NewAccountID = list->AddAccount(r, memRemark->toPlainText(), FPartyT)) > 0
        : list->ModifyAccount(FModifyingID, r, memRemark->toPlainText());
    if (!saved)
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage,
            QStringLiteral("提示"), 16);
    return saved;
}

int TDlgBillAccount_UI::Show_Add(QWidget* AOwner, TAccountPartyType APartyT)
{
    TDlgBillAccount dlg(AOwner);
    // Returns 0 if the dialog is cancelled, which btnAddClick takes as nothing to add to its list.
    if (!dlg.Init_ForAdd(APartyT) || dlg.exec() != TFormHelper::mrOk)
        return 0;
    return dlg.NewAccountID;
}

bool TDlgBillAccount_UI::Show_Modify(QWidget* AOwner, int AAccountID)
{
    TDlgBillAccount dlg(AOwner);
    // If the account is not found, the && skips exec and the dialog never appears. True therefore
    // means that the dialog was closed with OK.
    return dlg.Init_ForModify(AAccountID) && dlg.exec() == TFormHelper::mrOk;
}
