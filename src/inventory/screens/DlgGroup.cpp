/*
 * Takes a group name from the user, stores it in the table and keeps the cached GroupList() in
 * step. Callers go through TDlgGroup_UI, which builds the dialog, runs one of the Init methods
 * before exec(), and sends the notice after the dialog has closed with mrOk. FModifyingGroupID
 * carries the mode from Init to CheckAndSave: 0 inserts a group, a positive key renames that one.
 * A failed write leaves the cache as it was and keeps the dialog from reporting success.
 */
#include "inventory/screens/DlgGroup.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/Group.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QLabel>
#include <QLineEdit>

namespace dlggroup_detail {

QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& ACaption, const QRect& AGeometry)
{
    auto* l = new QLabel(ACaption, AParent);
    l->setObjectName(QLatin1String(AName));
    l->setGeometry(AGeometry);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace dlggroup_detail

// The controls are children of the dialog, so Qt frees them with it. The parent-group pair starts
// hidden and appears only when ShowParent finds a parent key.
TDlgGroup::TDlgGroup(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgGroup"));
    lblGroupName
        = dlggroup_detail::MakeLabel(this, "lblGroupName", QStringLiteral("分组名称："), {16, 34, 100, 22});
    EditGroupName = new QLineEdit(this);
    EditGroupName->setObjectName(QStringLiteral("EditGroupName"));
    EditGroupName->setGeometry(120, 32, 220, 26);
    TCustomEditHelper::SetMaxLength(*EditGroupName, 50); // the column's width
    lblNote = new QLabel(QStringLiteral("注：分组名称不能重复"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setGeometry(120, 62, 220, 20);
    lblParentGroupName = dlggroup_detail::MakeLabel(
        this, "lblParentGroupName", QStringLiteral("上级分组名称："), {16, 94, 100, 22});
    EditParentGroupName = new QLineEdit(this);
    EditParentGroupName->setObjectName(QStringLiteral("EditParentGroupName"));
    EditParentGroupName->setGeometry(120, 92, 220, 26);
    EditParentGroupName->setReadOnly(true);
    lblParentGroupName->hide();
    EditParentGroupName->hide();
    resize(380, 190);
}

// Works from FParentGroupID alone, so both Init methods set that field before calling this.
void TDlgGroup::ShowParent()
{
    const bool second = FParentGroupID > 0;
    lblParentGroupName->setVisible(second);
    EditParentGroupName->setVisible(second);
    if (second && GroupList())
        EditParentGroupName->setText(GroupList()->GetGroupName_ByGroupID(FParentGroupID));
}

// Clearing FModifyingGroupID is what makes IsAdd() true and sends CheckAndSave to Save_ForAdd. An
// AParentGroupID of 0 means a first-level group.
void TDlgGroup::Init_ForAdd(TGroupKind ACategoryT, int AParentGroupID)
{
    FCategoryT = ACategoryT;
    FParentGroupID = AParentGroupID;
    FModifyingGroupID = 0;
    const QString kind = TGroupProcedure::GetGroupKindName_ByKind(ACategoryT);
    setWindowTitle(AParentGroupID > 0 ? QStringLiteral("增加%1分组（二级分组）").arg(kind)
                                      : QStringLiteral("增加%1分组").arg(kind));
    ShowParent();
}

// On false no field has been set and the dialog would still count as adding, so it must not be
// shown then; Show_ForModify returns before exec().
bool TDlgGroup::Init_ForModify(int AGroupID)
{
    const TGroup* group = GroupList() ? GroupList()->Find_ByGroupID(AGroupID) : nullptr;
    if (!group)
        return false;
    FCategoryT = group->GroupKindT();
    FParentGroupID = group->ParentGroupID;
    FModifyingGroupID = group->GroupID;
    EditGroupName->setText(group->GroupName);
    setWindowTitle(QStringLiteral("修改%1分组 (分组编号：%2)")
                       .arg(TGroupProcedure::GetGroupKindName_ByKind(FCategoryT))
                       .arg(group->GroupID));
    ShowParent();
    return true;
}

void TDlgGroup::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    FocusName(true);
}

// Selecting the text lets the next keystroke replace a rejected name; an empty field has nothing
// to select.
void TDlgGroup::FocusName(bool ASelect)
{
    EditGroupName->setFocus();
    if (ASelect)
        EditGroupName->selectAll();
}

// The trimmed name is written back so the user sees exactly what is checked and stored. A name of
// blanks only becomes empty here and is refused.
bool TDlgGroup::CheckAndSave()
{
    const QString name = EditGroupName->text().trimmed();
    EditGroupName->setText(name);
    if (name.isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("分组名称不能为空！"), QString(), 16);
        FocusName(false);
        return false;
    }
    return IsAdd() ? Save_ForAdd(name) : Save_ForModify(name);
}

namespace dlggroup_detail {

void ShowDuplicate(QWidget* AOwner, const QString& AName)
{
    TProcedure::MsgBox(AOwner,
        QStringLiteral("系统中已经存在分组名称<%1>，不能重复，请输入其它分组名称！").arg(AName),
        QStringLiteral("名称重复"), 16);
}

} // namespace dlggroup_detail

// Checks for a duplicate, inserts the row, then adds the group to the cache, in that order, so a
// failed insert leaves nothing in GroupList(). Until the release the unique_ptr owns the group and
// frees it on the failure path.
bool TDlgGroup::Save_ForAdd(const QString& AName)
{
    TGroupList* list = GroupList();
    if (list && list->IsExist_ByGroupName(FCategoryT, AName, FParentGroupID)) {
        dlggroup_detail::ShowDuplicate(this, AName);
        FocusName(true);
        return false;
    }
    auto group = std::make_unique<TGroup>();
    group->SetGroupKindT(FCategoryT);
    group->ParentGroupID = FParentGroupID;
    group->GroupName = AName;
    if (!group->DB_Insert()) {
        TProcedure::MsgBox(this,
            QStringLiteral("添加分组失败，请重试！\r\n\r\n%1").arg(AnyDB().LastExceptionMessage), QString(),
            16);
        FocusName(true);
        return false;
    }
    // Read the key before the release below, which leaves the pointer null.
    FResultGroupID = group->GroupID;
    // The list takes the object over here; without a list the unique_ptr frees it and only the key
    // survives.
    if (list)
        list->Add(group.release());
    return true;
}

// Renames the cached object itself, because DB_Update is called on it; the old name is kept aside
// to undo that.
bool TDlgGroup::Save_ForModify(const QString& AName)
{
    TGroupList* list = GroupList();
    TGroup* group = list ? list->Find_ByGroupID(FModifyingGroupID) : nullptr;
    if (!group)
        return false;
    // The group's own key is left out of the comparison, so confirming an unchanged name is not
    // reported as a duplicate.
    if (list->IsExist_ByGroupName_ExcludeSelf(FCategoryT, AName, FModifyingGroupID, FParentGroupID)) {
        dlggroup_detail::ShowDuplicate(this, AName);
        FocusName(true);
        return false;
    }
    const QString old = group->GroupName;
    group->GroupName = AName;
    if (!group->DB_Update()) {
        // Not stored: the cached group keeps its name and the dialog stays.
        group->GroupName = old;
        TProcedure::MsgBox(this,
            QStringLiteral("修改分组失败，请重试！\r\n\r\n%1").arg(AnyDB().LastExceptionMessage), QString(),
            16);
        FocusName(true);
        return false;
    }
    FResultGroupID = group->GroupID;
    return true;
}

// --- TDlgGroup_UI ---

int TDlgGroup_UI::Show_ForAdd(QWidget* AOwner, TGroupKind ACategoryT, int AParentGroupID)
{
    TDlgGroup dlg(AOwner);
    dlg.Init_ForAdd(ACategoryT, AParentGroupID);
    if (dlg.exec() != TFormHelper::mrOk)
        return 0;
    const int id = dlg.ResultGroupID();
    // Sent only now because the trees look the key up in GroupList(), where Save_ForAdd has
    // already put the group.
    if (GroupNoticeList())
        GroupNoticeList()->Notify_AddGroup(id);
    return id;
}

// Also returns false, without showing anything, when the group is not in GroupList().
bool TDlgGroup_UI::Show_ForModify(QWidget* AOwner, int AGroupID)
{
    TDlgGroup dlg(AOwner);
    if (!dlg.Init_ForModify(AGroupID))
        return false;
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    if (GroupNoticeList())
        GroupNoticeList()->Notify_RefreshAllGroups();
    return true;
}
