#pragma once
// The customer or supplier list (one kind per list) and the picker every
// document dialog chooses its customer or supplier with. Captions carry the
// word "Friend", replaced by "客户" or "供应商" for the list's kind.
//
// The waybill print dialogs and the purchase order dialog belong to other
// screens: reached through TJxcFriendGridHooks; unset, nothing happens.

#include "inventory/documents/model/JxcFriendLists.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/text/BLL_Type.h"

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TAddressRecord;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
class TFrameGroupTreeMenu;
class TImageList;

struct TJxcFriendGridHooks {
    std::function<void(QWidget* AOwner, const TAddressRecord& AAddress)> PrintExpress;
    std::function<void(QWidget* AOwner, const TAddressRecord& AAddress)> PrintEwb;
    // A new purchase order for the supplier: its key, or 0.
    std::function<int(QWidget* AOwner, int AFriendID)> AddPurchase;
};
TJxcFriendGridHooks& JxcFriendGridHooks();

class TJxcFrameFriendGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameFriendGrid(QWidget* AParent = nullptr);
    ~TJxcFrameFriendGrid() override;

    TFbQuery* QueryFriend() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr; // "添加Friend"
    QAction* popModify = nullptr; // "/修改Friend"
    QAction* popDelete = nullptr; // "/删除Friend"
    QAction* popMoveTo = nullptr; // "移动到"
    QAction* popPrintExpress = nullptr; // "打印快递单、托运单"
    QAction* popPrintEwb = nullptr; // "打印菜鸟电子面单"
    QAction* popRefresh = nullptr; // "刷新"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"
    QToolButton* btnDelete = nullptr;
    QToolButton* btnModify = nullptr;
    QToolButton* btnAdd = nullptr; // "添加Friend"
    QToolButton* btnAddOrder = nullptr; // "销售单" / "采购单"
    // The kind pictures the "Calc_Image" column draws: 0 customer, 1 supplier.
    TImageList* ImageList16 = nullptr;

    int FriendKind() const { return FFriendKind; }
    // Set once before the first load: captions and the add-order button.
    void SetFriendKind(int AFriendKind);
    TGroupKind GroupKind() const;

    bool LoadRecords_All();
    bool LoadRecords_All_OrderByCreationDateTime();
    bool LoadRecords_All_OrderByUpdateDateTime();
    bool LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByGroupID(int AGroupID);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords(const TJxcFriendLoad& ALoad);

    int Sub_AddRecord();
    bool Sub_ModifyRecord(bool AIsForRemark);
    [[nodiscard]] bool Sub_DeleteRecord();
    [[nodiscard]] bool Sub_ChangeGroupID(int ANewGroupID);
    bool Sub_PrintExpress1_Normal();
    bool Sub_PrintExpress2_Ewb();
    int Sub_AddOrder();
    [[nodiscard]] bool DB_ChangeGroupID_AfterDrag(int ANewGroupID) override;
    void btnSearchOKClick();

private:
    void BuildMenusAndToolBars();
    void RebuildMoveToMenu();
    bool EnsureFields();
    bool IsEmpty() const;

    std::unique_ptr<TFbQuery> FQuery;
    int FFriendKind = fkJxcCustomer;
    // The list shown before a search, shown again after it.
    std::optional<TJxcFriendLoad> FListLoad;
};

// The picker: the group tree on the left, the list of one kind on the right.
class TJxcDlgSelectFriend : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectFriend(QWidget* AOwner = nullptr);

    TFrameGroupTreeMenu* frmTree = nullptr;
    TJxcFrameFriendGrid* frmFriendGrid = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuAll = nullptr; // "全部Friend"
    QAction* menuRecentAdded = nullptr; // "最近加入"
    QAction* menuRecentUpdated = nullptr; // "最近更新"
    QAction* menuGroupAll = nullptr; // "全部Friend" over the groups
    QAction* menuGroupMod1 = nullptr;
    QLabel* lblKey = nullptr; // "模糊查找："
    QComboBox* cboKey = nullptr;
    QToolButton* btnSearch = nullptr; // "查找 "
    QToolButton* btnCancelSearch = nullptr; // "取消查找"
    QToolButton* btnAdd = nullptr; // "添加Friend"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnTools = nullptr; // "工具箱"
    QLabel* imgFriendKind = nullptr; // the kind's picture

    bool Init_ByFriendID(int AFriendKind, int AOldFriendID);
    int SelectedFriendID() const;
    void UpdateCaption();

protected:
    bool CheckAndSave() override;
    bool FormKeyPress(QKeyEvent* AEvent) override;

private:
    void ExpandTree();

    int FFriendKind = fkJxcCustomer;
};

class TJxcDlgSelectFriend_UI {
public:
    TJxcDlgSelectFriend_UI() = delete;
    // The chosen friend's key, 0 on Cancel. ATypedKey: what the user began
    // to type elsewhere, put into the search box to type on.
    static int Show_ByFriendID(
        QWidget* AOwner, int AFriendKind, int AOldFriendID, const QString& ATypedKey = QString());
};
