#pragma once
// Talk records of customers: the dialog that adds or changes one talk, the
// list of talks (a page of the customer window and of the business
// records), and a plain-text view of the listed talks for reading and
// copying.

#include "inventory/documents/model/JxcFriendTalk.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

class TJxcDlgFriendTalk : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgFriendTalk(QWidget* AOwner = nullptr);

    QLineEdit* EditFriendName = nullptr; // shown only
    QLineEdit* EditTopic = nullptr;
    QPlainTextEdit* EditContent = nullptr;
    QDateEdit* dtpDate = nullptr;
    QTimeEdit* dtpTime = nullptr;

    bool Init_Add(int AFriendID);
    bool Init_Modify(int ATalkID);
    int SavedTalkID() const { return FTalk.TalkID; }

protected:
    // Empty topic and content are refused; a failed save keeps the dialog
    // open with the reason shown.
    bool CheckAndSave() override;

private:
    void ShowFriend();
    void SetMoment(TDateTime AMoment);
    int FFriendID = 0;
    TJxcFriendTalk FTalk;
};

class TJxcDlgFriendTalk_UI {
public:
    TJxcDlgFriendTalk_UI() = delete;
    // The new talk's key after OK, else 0.
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    // False without showing when no talk has the key.
    static bool Show_ForModify(QWidget* AOwner, int ATalkID);
};

class TJxcDlgBrowseFriendTalks_UI {
public:
    TJxcDlgBrowseFriendTalks_UI() = delete;
    // The talks of ADataSet one after another, "浏览记录"; no OK: false.
    static bool Show(QWidget* AOwner, TDataSet& ADataSet);
};

class TJxcFrameFriendTalkGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameFriendTalkGrid(QWidget* AParent = nullptr);
    ~TJxcFrameFriendTalkGrid() override;

    TFbQuery* QueryFriendTalk() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QToolButton* btnAdd = nullptr; // "添加记录"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnBrowse = nullptr; // "文本浏览"
    QMenu* PopupMenuRight = nullptr;
    QAction* popModify = nullptr; // "修改"
    QAction* popAllTalks = nullptr; // "查看全部交流记录"
    // "查看全部交流记录" opens the business records (other screens); unset: nothing.
    static std::function<void(QWidget* AOwner)>& ShowAllTalksHook();

    bool LoadRecords_All();
    bool LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID(int AFriendID);
    int CurrentTalkID() const;

    int Sub_AddRecord(int AFriendID);
    bool Sub_ModifyRecord();
    [[nodiscard]] bool Sub_DeleteRecord();
    bool Sub_BrowseRecords();

private:
    bool Load(const TJxcListLoad& ALoad);
    bool IsEmptyWithHint();
    std::unique_ptr<TFbQuery> FQuery;
};
