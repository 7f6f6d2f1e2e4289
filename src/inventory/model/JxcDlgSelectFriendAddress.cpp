/*
 * Shows the cached friends of one kind in a list where the user can search, add, change and delete
 * them, and hands back the selected one as a key, a cached object or an address. One of the Init
 * methods has to run before the dialog is shown: it sets the kind, fills the list and selects the
 * row that fits the old choice. Rows keep the friend's key and look the friend up in the cache
 * again whenever its data is needed. The selection is read after the dialog is accepted, and
 * Install makes this sequence available to the address picker.
 */
#include "inventory/model/JxcDlgSelectFriendAddress.h"

#include "address/FriendAddressPicker.h"
#include "inventory/model/JxcDlgFriend.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/ListViewHelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxcdlgselectfriendaddress_detail {

// The order must match the header labels set in the constructor, since these values are used as
// column indexes.
enum TColumn { colIcon, colID, colName, colAddress, colContact, colPhones, colRemark };

} // namespace jxcdlgselectfriendaddress_detail

using namespace jxcdlgselectfriendaddress_detail;

TJxcDlgSelectFriendAddress::TJxcDlgSelectFriendAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectFriendAddress"));
    resize(900, 560);
    auto* body = new QWidget(this);
    TControlHelper::SetAlign(body, alClient);
    auto* root = new QVBoxLayout(body);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("模糊查找："), body));
    EditKey = new QLineEdit(body);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    top->addWidget(EditKey, 1);
    btnFind = new QPushButton(QStringLiteral("查找 "), body);
    btnCancelFind = new QPushButton(QStringLiteral("取消查找"), body);
    top->addWidget(btnFind);
    top->addWidget(btnCancelFind);
    top->addSpacing(20);
    btnAdd = new QPushButton(QStringLiteral("增加Friend"), body);
    btnModify = new QPushButton(QStringLiteral("修 改"), body);
    btnDelete = new QPushButton(QStringLiteral("删 除"), body);
    top->addWidget(btnAdd);
    top->addWidget(btnModify);
    top->addWidget(btnDelete);
    root->addLayout(top);
    ListView1 = new QTreeWidget(body);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    // The word Friend in these labels is a placeholder that SetKind passes through
    // ReplaceFriendToChs once the kind is known.
    ListView1->setHeaderLabels(
        {QString(), QStringLiteral("Friend编号"), QStringLiteral("Friend名称"), QStringLiteral("详细地址"),
            QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("备注")});
    ListView1->setColumnWidth(colIcon, 24);
    // Hidden from the user, but its UserRole data holds the key by which the other methods find
    // the row's friend.
    ListView1->setColumnHidden(colID, true);
    ListView1->setColumnWidth(colName, 180);
    ListView1->setColumnWidth(colAddress, 300);
    ListView1->setColumnWidth(colContact, 80);
    ListView1->setColumnWidth(colPhones, 120);
    ListView1->installEventFilter(this);
    root->addWidget(ListView1, 1);
    EditKey->installEventFilter(this);

    connect(btnFind, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnFindClick);
    connect(btnCancelFind, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnCancelFindClick);
    connect(btnAdd, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TJxcDlgSelectFriendAddress::btnDeleteClick);
    // Goes through the OK button, so a double click takes the same path as pressing OK.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem && AItem->isSelected())
            btnOK->click();
    });
}

// Used both to compare friends with the old address and to build the result, so an address chosen
// here can be matched to its friend next time. The friend's name goes into the company name and
// the contact into the person's name.
TAddressRecord TJxcDlgSelectFriendAddress::AddressRecordOf(const TJxcFriend& AFriend)
{
    TAddressRecord r;
    r.SetCompanyName(AFriend.FriendName);
    r.SetName(AFriend.ContactName);
    r.SetDetailedAddress(AFriend.Address);
    r.SetPhoneMobileNo(AFriend.PhoneNumbers);
    r.SetPostCode(AFriend.PostCode);
    return r;
}

void TJxcDlgSelectFriendAddress::SetKind(int AFriendKind)
{
    // Kept for later: BuildList filters by it, the caption names it, and a friend added from here
    // gets it.
    FFriendKind = AFriendKind;
    btnAdd->setText(TJxcFriendUtils::ReplaceFriendToChs(QStringLiteral("增加Friend"), AFriendKind));
    QTreeWidgetItem* header = ListView1->headerItem();
    for (int c = 0; c < header->columnCount(); ++c)
        header->setText(c, TJxcFriendUtils::ReplaceFriendToChs(header->text(c), AFriendKind));
}

// Rewrites a row's texts from the cache, using the key stored in the row. The row stays as it is
// when the index is out of range, there is no cache, or the friend is no longer in it.
void TJxcDlgSelectFriendAddress::RefreshRow(int ARow)
{
    QTreeWidgetItem* item = ListView1->topLevelItem(ARow);
    const TJxcFriendList* list = JxcFriendList();
    const TJxcFriend* f
        = item && list ? list->Find_ByFriendID(item->data(colID, Qt::UserRole).toInt()) : nullptr;
    if (!f)
        return;
    item->setText(colID, f->FriendIDString());
    item->setText(colName, f->FriendName);
    item->setText(colAddress, f->Address);
    item->setText(colContact, f->ContactName);
    item->setText(colPhones, f->PhoneNumbers);
    item->setText(colRemark, f->Remark);
}

void TJxcDlgSelectFriendAddress::AddRow(const TJxcFriend& AFriend)
{
    QTreeWidgetItem* item = TListViewHelper::AddItem(ListView1);
    // The key, not the cached object: a reload of the cache frees the friends.
    item->setData(colID, Qt::UserRole, AFriend.FriendID);
    // The key must already be set, because RefreshRow finds the friend through it. The index
    // relies on AddItem appending the row at the end.
    RefreshRow(ListView1->topLevelItemCount() - 1);
}

// Counts the rows shown, not the friends in the cache, so it has to be called after rows are added
// or removed.
void TJxcDlgSelectFriendAddress::RefreshCaption()
{
    setWindowTitle(QStringLiteral("选择/查找%1   [共%2条记录]")
                       .arg(TJxcFriendUtils::GetFriendChs_ByFriendKind(FFriendKind))
                       .arg(ListView1->topLevelItemCount()));
}

// Refills the list from the cache with the friends of the current kind that match the trimmed key.
// The old rows go first, and the selection with them, so a caller that wants a row selected must
// do so afterwards. Without a cache the list ends up empty.
void TJxcDlgSelectFriendAddress::BuildList(const QString& AKey)
{
    const QString key = AKey.trimmed();
    ListView1->clear();
    if (const TJxcFriendList* list = JxcFriendList())
        for (int i = 0; i < list->Count(); ++i) {
            const TJxcFriend* f = list->Items(i);
            if (f->FriendKind == FFriendKind && f->IsMatchByKey(key))
                AddRow(*f);
        }
    RefreshCaption();
}

void TJxcDlgSelectFriendAddress::SelectRow(int ARow)
{
    // An index without a row gives null and nothing happens, so callers may ask for row 0 of an
    // empty list.
    if (QTreeWidgetItem* item = ListView1->topLevelItem(ARow)) {
        ListView1->setCurrentItem(item);
        item->setSelected(true);
        ListView1->scrollToItem(item);
    }
}

// The old address carries no key, so each listed friend is turned into an address and compared.
// The first match in list order is selected, even if several friends share the address; with no
// match, no row is selected here.
bool TJxcDlgSelectFriendAddress::Init_ByAddressRecord(int AFriendKind, const TAddressRecord& AOldAddress)
{
    SetKind(AFriendKind);
    BuildList(QString());
    const TJxcFriendList* list = JxcFriendList();
    for (int i = 0; list && i < ListView1->topLevelItemCount(); ++i) {
        const TJxcFriend* f
            = list->Find_ByFriendID(ListView1->topLevelItem(i)->data(colID, Qt::UserRole).toInt());
        if (f && AddressRecordOf(*f).IsSameWith_IngorePostCode(AOldAddress)) {
            SelectRow(i);
            break;
        }
    }
    return true;
}

// Selects the row whose key equals AOldFriendID. A key that is not in the list, such as 0 for no
// earlier choice or a friend of another kind, selects nothing and still returns true.
bool TJxcDlgSelectFriendAddress::Init_ByFriendID(int AFriendKind, int AOldFriendID)
{
    SetKind(AFriendKind);
    BuildList(QString());
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->data(colID, Qt::UserRole).toInt() == AOldFriendID) {
            SelectRow(i);
            break;
        }
    return true;
}

int TJxcDlgSelectFriendAddress::GetSelectedFriendID() const
{
    const QTreeWidgetItem* item = TListViewHelper::GetSelected(ListView1);
    return item ? item->data(colID, Qt::UserRole).toInt() : 0;
}

// The object belongs to the cache and is freed when the cache reloads, so use it at once and keep
// the key instead. Null when nothing is selected or the key is no longer cached.
TJxcFriend* TJxcDlgSelectFriendAddress::GetSelectedFriend() const
{
    const int id = GetSelectedFriendID();
    return id > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(id) : nullptr;
}

TAddressRecord TJxcDlgSelectFriendAddress::GetSelectedAddressRecord() const
{
    const TJxcFriend* f = GetSelectedFriend();
    // An empty record stands for no selection, or for a friend that has left the cache.
    return f ? AddressRecordOf(*f) : TAddressRecord();
}

void TJxcDlgSelectFriendAddress::btnFindClick()
{
    BuildList(EditKey->text());
    SelectRow(0);
    // Focus moves to the list even when nothing was found; from there Backspace leads back to an
    // emptied search box.
    ListView1->setFocus();
}

void TJxcDlgSelectFriendAddress::btnCancelFindClick()
{
    // Shows the whole kind again, but leaves the typed key in the edit and selects no row.
    BuildList(QString());
}

void TJxcDlgSelectFriendAddress::btnAddClick()
{
    const int id = TJxcDlgFriend_UI::Show_ForAdd(btnAdd, FFriendKind);
    // The add dialog returns just a key, so the new friend is read from the cache. Without a
    // usable key, or if the friend is not cached, the list stays unchanged.
    const TJxcFriend* f = id > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(id) : nullptr;
    if (!f)
        return;
    // Appended without testing the current search key, so the new friend is visible and selected
    // even when it does not match.
    AddRow(*f);
    RefreshCaption();
    SelectRow(ListView1->topLevelItemCount() - 1);
}

void TJxcDlgSelectFriendAddress::btnModifyClick()
{
    const int id = GetSelectedFriendID();
    if (id <= 0) {
        Ui().ShowHintOver(ListView1, QStringLiteral("请先选择要修改的记录！"), MsgFlags::IconWarning, 1500);
        return;
    }
    // The row is looked up again after the dialog closes and updated in place. It is not filtered
    // again, so it stays even if the changed friend no longer matches the search.
    if (TJxcDlgFriend_UI::Show_ForModify(this, id))
        RefreshRow(ListView1->indexOfTopLevelItem(TListViewHelper::GetSelected(ListView1)));
}

void TJxcDlgSelectFriendAddress::btnDeleteClick()
{
    QTreeWidgetItem* item = TListViewHelper::GetSelected(ListView1);
    const int id = GetSelectedFriendID();
    if (!item || id <= 0) {
        Ui().ShowHintOver(ListView1, QStringLiteral("请先选择要删除的记录！"), MsgFlags::IconWarning, 1500);
        return;
    }
    // The row is removed only after this returns true; otherwise list and caption stay as they
    // were.
    if (!TJxcFriendUtils::MsgBox_DeleteFriend(this, id))
        return;
    TListViewHelper::DeleteItemAndSelectNext(ListView1, item);
    RefreshCaption();
}

// Stores nothing, as changes are made by the friend dialogs. It just requires a selected row,
// because the caller reads the selection after acceptance.
bool TJxcDlgSelectFriendAddress::CheckAndSave()
{
    return !TListViewHelper::IsEmptyOrNoneSelected_ShowHint(ListView1);
}

bool TJxcDlgSelectFriendAddress::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // Returning true consumes the key, so Enter in the search box starts the search and is not
        // handled any further.
        if (AWatched == EditKey && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            btnFindClick();
            return true;
        }
        // Clears the key and returns to the edit for a new search. The rows stay until the next
        // search or cancel.
        if (AWatched == ListView1 && key == Qt::Key_Backspace) {
            EditKey->clear();
            EditKey->setFocus();
            return true;
        }
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

// ANewAddress is written only after acceptance, so a cancelled dialog leaves the caller's address
// alone. AOldAddress is last used before the dialog opens, so both may be the same object.
bool TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(
    QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress)
{
    TJxcDlgSelectFriendAddress dlg(AOwner);
    if (!dlg.Init_ByAddressRecord(AFriendKind, AOldAddress))
        return false;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ANewAddress = dlg.GetSelectedAddressRecord();
    return true;
}

void TJxcDlgSelectFriendAddress_UI::Install()
{
    // The slot passes the old address before the new one, while Show_ForAddressRecord takes the
    // new one first, so the two are swapped in the call. Install has to run before the picker can
    // reach this dialog.
    TFriendAddressPicker::Slot()
        = [](QWidget* AOwner, int AFriendKind, const TAddressRecord& AOld, TAddressRecord& ANew) {
              return Show_ForAddressRecord(AOwner, AFriendKind, ANew, AOld);
          };
}
