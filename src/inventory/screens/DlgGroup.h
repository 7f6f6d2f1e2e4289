#pragma once
// The group dialog: adds a first-level or second-level group, or renames
// one, keeping names unique among the groups of one kind under one parent
// (ASCII letter case ignored). The companion announces the change to every
// group tree.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/BLL_Type.h"

class QLabel;
class QLineEdit;

class TDlgGroup : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgGroup(QWidget* AOwner = nullptr);

    QLabel* lblGroupName = nullptr;
    QLineEdit* EditGroupName = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblParentGroupName = nullptr;
    QLineEdit* EditParentGroupName = nullptr;

    // Caption "增加<kind>分组", or "增加<kind>分组（二级分组）" with the
    // parent's name shown when AParentGroupID is given.
    void Init_ForAdd(TGroupKind ACategoryT, int AParentGroupID);
    // False when the group is not in GroupList().
    bool Init_ForModify(int AGroupID);

    bool IsAdd() const { return FModifyingGroupID == 0; }
    bool IsModifying() const { return FModifyingGroupID > 0; }
    int ResultGroupID() const { return FResultGroupID; }

protected:
    [[nodiscard]] bool CheckAndSave() override;
    void FormShow() override;

private:
    void ShowParent();
    [[nodiscard]] bool Save_ForAdd(const QString& AName);
    [[nodiscard]] bool Save_ForModify(const QString& AName);
    void FocusName(bool ASelect);

    TGroupKind FCategoryT = gkJxcGoods;
    int FParentGroupID = 0;
    int FModifyingGroupID = 0;
    int FResultGroupID = 0;
};

class TDlgGroup_UI {
public:
    TDlgGroup_UI() = delete;
    // The new group's key (after Notify_AddGroup), 0 on Cancel.
    static int Show_ForAdd(QWidget* AOwner, TGroupKind ACategoryT, int AParentGroupID = 0);
    // True after a confirmed rename (after Notify_RefreshAllGroups).
    static bool Show_ForModify(QWidget* AOwner, int AGroupID);
};
