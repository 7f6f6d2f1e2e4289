#pragma once
// The gift-money ledger's windows: the add/modify dialog base of the small
// tools, the person and record dialogs, the two lists, the records window
// of one person or occasion and the ledger window "红包礼金管理". Every
// write is one call of the model (tools/model/RedPacket.h).

#include "tools/model/RedPacket.h"
#include "tools/screens/ToolsListParts.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"
#include "utils/text/KestTypes.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
class TFrameGeneralMenuTree;
class TFrameGroupComboBox;
class TFrameGroupTreeMenu;

// TAddOrModifyMode (amAdd, amModify): utils/text/KestTypes.h

// The add/modify dialogs of the small tools: adding while ModifyingID is
// 0. The design caption "增加亲友/修改" reads "增加亲友" when adding and
// "修改" when modifying.
class TBaseDlgOKCancel_ForAddModify : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TBaseDlgOKCancel_ForAddModify(QWidget* AOwner = nullptr);

    int ModifyingID() const { return FModifyingID; }
    void SetModifyingID(int AValue);
    TAddOrModifyMode AddOrModify() const { return FModifyingID > 0 ? amModify : amAdd; }

protected:
    // The caption with both modes ("增加/修改"), set by the descendant.
    QString FDesignCaption;
    int FModifyingID = 0;
};

class TDlgRedPacketFriend : public TBaseDlgOKCancel_ForAddModify {
    Q_OBJECT
public:
    explicit TDlgRedPacketFriend(QWidget* AOwner = nullptr);

    QLineEdit* EditFriendName = nullptr; // "姓名"
    QLineEdit* EditFriendAddress = nullptr; // "地址"
    QLineEdit* EditFriendPhoneNumbers = nullptr; // "电话"
    QPlainTextEdit* MemoRemark = nullptr; // "备注"
    TFrameGroupComboBox* frmGroup = nullptr; // "分组"

    bool Init_ForAdd(int AGroupID);
    bool Init_ForModify(int AFriendID);
    int SavedID() const { return FFriend.FriendID; }

protected:
    void FormShow() override;
    bool CheckAndSave() override;

private:
    TRedPacketFriend FFriend;
};

class TDlgRedPacketFriend_UI {
public:
    TDlgRedPacketFriend_UI() = delete;
    // The new key after OK (the person cache read again), else 0.
    static int Show_ForAdd(QWidget* AOwner, int AGroupID);
    static bool Show_ForModify(QWidget* AOwner, int AFriendID);
};

class TDlgRedPacketInOut : public TBaseDlgOKCancel_ForAddModify {
    Q_OBJECT
public:
    explicit TDlgRedPacketInOut(QWidget* AOwner = nullptr);

    QComboBox* cboFriendName = nullptr;
    QPushButton* btnNewFriend = nullptr; // "新建"
    QPushButton* btnModifyFriend = nullptr; // "修改"
    QComboBox* cboReason = nullptr;
    QComboBox* cboMoney = nullptr;
    QLabel* lblMoney = nullptr;
    QLabel* lblDate = nullptr;
    QDateEdit* DBDateTimePicker1 = nullptr;
    QPushButton* btnToday = nullptr; // "今天"
    QPushButton* btnYesterday = nullptr; // "昨天"
    QPushButton* btnBeforeYesterday = nullptr; // "前天"
    QPlainTextEdit* MemoRemark = nullptr;

    bool IsIn() const { return FIsIn; }
    void SetIsIn(bool AValue);
    bool Init_ForAdd(int AFriendID, const QString& AReason, bool AIsIn);
    bool Init_ForModify(int AInOutID);
    int SavedID() const { return FRecord.InOutID; }

    // The persons of the cache, each with its key; the person AFriendID chosen.
    void FillFriends(int AFriendID);

protected:
    // Amounts are whole currency units: another text is refused.
    bool CheckAndSave() override;

private:
    void SetDay(TDateTime ADay);
    int SelectedFriendID() const;
    bool FIsIn = true;
    TRedPacketInOut FRecord;
};

class TDlgRedPacketInOut_UI {
public:
    TDlgRedPacketInOut_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int AFriendID, const QString& AReason, bool AIsIn);
    static bool Show_ForModify(QWidget* AOwner, int AInOutID);
};

class TFrameRedPacketFriendGrid : public TToolsFrameDataGrid {
    Q_OBJECT
public:
    explicit TFrameRedPacketFriendGrid(QWidget* AParent = nullptr);

    QToolButton* btnAdd = nullptr; // "添加亲友"

    bool LoadRecords_All();
    bool LoadRecords_ByGroupID(int AGroupID);
    bool LoadRecords_ByKey(const QString& AKey);
    int Sub_AddRecord();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();

private:
    bool Load(const TJxcListLoad& ALoad);
};

class TFrameRedPacketInOutGrid : public TToolsFrameDataGrid {
    Q_OBJECT
public:
    explicit TFrameRedPacketInOutGrid(QWidget* AParent = nullptr);

    QToolButton* btnAddIn = nullptr; // "收红包"
    QToolButton* btnAddOut = nullptr; // "发红包"
    QAction* popViewRelations_ByFriend = nullptr;
    QAction* popViewRelations_ByReason = nullptr;

    bool LoadRecords_All();
    bool LoadRecords_ByDateRange(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords_ByReason(const QString& AReason, bool AIsIn);
    int Sub_AddRecord(bool AIsIn);
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    // The view items' captions for the current row.
    void UpdateRightMenu();

private:
    bool Load(const TJxcListLoad& ALoad);
};

class TDlgRedPacketBusinessRecords : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TDlgRedPacketBusinessRecords(QWidget* AOwner = nullptr);
    TFrameRedPacketInOutGrid* frmInOut = nullptr;
};

class TDlgRedPacketBusinessRecords_UI {
public:
    TDlgRedPacketBusinessRecords_UI() = delete;
    static void Show_ByFriendID(QWidget* AOwner, int AFriendID);
    static void Show_ByReason(QWidget* AOwner, const QString& AReason, bool AIsIn);
};

class TFormRedPacket : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormRedPacket(QWidget* AOwner = nullptr);
    ~TFormRedPacket() override;

    QTabWidget* PageControl1 = nullptr;
    TFrameGeneralMenuTree* frmDateTree = nullptr;
    TFrameGroupTreeMenu* frmGroupTree = nullptr;
    TFrameRedPacketInOutGrid* frmInOut1 = nullptr;
    TFrameRedPacketFriendGrid* frmFriend = nullptr;
    TFrameRedPacketInOutGrid* frmInOut3 = nullptr;
    QMenu* PopupMenu_Date = nullptr;
    QAction* menuThisYear = nullptr;
    QMenu* PopupMenu_Group = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;

    // What the first activation does (the trees, this year's records, all persons).
    void FirstActivate();
    void AfterFriendScroll();

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void RunDateItem(QAction* AItem);
};
