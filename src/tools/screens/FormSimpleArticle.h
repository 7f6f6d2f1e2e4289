#pragma once
// The simple articles' windows: knowledge, notes and to-dos, one window
// class told apart by its subclass, with its list and add/modify dialog.
// Every write is one call of the model (tools/model/SimpleArticle.h).

#include "tools/model/SimpleArticle.h"
#include "tools/screens/FormRedPacket.h"

#include <memory>
#include <optional>

class QLineEdit;
class QTabWidget;
class QPlainTextEdit;
class QRadioButton;
class QLabel;
class TFrameGroupComboBox;

class TDlgSimpleArticle : public TBaseDlgOKCancel_ForAddModify {
    Q_OBJECT
public:
    explicit TDlgSimpleArticle(QWidget* AOwner = nullptr);

    QLineEdit* EditArticleTitle = nullptr; // "标题："
    QPlainTextEdit* MemoContent = nullptr; // "内容："
    QLineEdit* EditCreationDateTime = nullptr; // "创建时间：", shown only
    QLineEdit* EditModificationDateTime = nullptr; // "修改时间："
    TFrameGroupComboBox* frmGroup = nullptr; // "分组："
    QLabel* lblTodoState = nullptr; // "状态："
    QRadioButton* rbTodoState0 = nullptr; // "未处理"
    QRadioButton* rbTodoState1 = nullptr; // "正在处理"
    QRadioButton* rbTodoState2 = nullptr; // "√已完成"

    TSimpleArticleKind ArticleKind() const { return FArticleKind; }
    void SetArticleKind(TSimpleArticleKind AKind);
    bool Init_ForAdd(int AGroupID, TSimpleArticleKind AKind);
    // False when the entry does not exist.
    bool Init_ForModify(int AArticleID);
    int SavedID() const { return FArticle.ArticleID; }

protected:
    void FormShow() override;
    bool CheckAndSave() override;

private:
    void ShowTimes();
    TSimpleArticleKind FArticleKind = akKnowledge;
    TSimpleArticle FArticle;
};

class TDlgSimpleArticle_UI {
public:
    TDlgSimpleArticle_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int AGroupID, TSimpleArticleKind AKind);
    static bool Show_ForModify(QWidget* AOwner, int AArticleID);
};

class TFrameSimpleArticleGrid : public TToolsFrameDataGrid {
    Q_OBJECT
public:
    explicit TFrameSimpleArticleGrid(QWidget* AParent = nullptr);

    QToolButton* btnAdd = nullptr; // "增加"

    TSimpleArticleKind ArticleKind() const { return FArticleKind; }
    void SetArticleKind(TSimpleArticleKind AKind)
    {
        if (AKind != FArticleKind)
            FListLoad.reset();
        FArticleKind = AKind;
    }

    bool LoadRecords_All();
    bool LoadRecords_ByDateRange(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByGroupID(int AGroupID);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords_ByTodoState(int AState);
    int Sub_AddRecord();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();

private:
    bool Load(const TJxcListLoad& ALoad, bool AKeepFilter = false);
    TSimpleArticleKind FArticleKind = akKnowledge;
    // The list shown before a search (and its group), shown again after it.
    struct TListLoad {
        TJxcListLoad Load;
        int GroupID = 0;
    };
    std::optional<TListLoad> FListLoad;
};

class TFormSimpleArticle : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormSimpleArticle(QWidget* AOwner = nullptr);

    QTabWidget* PageControl1 = nullptr; // its one page "Sheet1" bears the kind's name
    TFrameGroupTreeMenu* frmLeftGroup = nullptr;
    TFrameSimpleArticleGrid* frmMaster = nullptr;
    QMenu* PopupMenu_LeftTree3 = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;
    QMenu* menuTodoStates = nullptr; // "进度状态"

    TSimpleArticleKind ArticleKind() const { return FArticleKind; }
    void FirstActivate();

protected:
    // The subclasses give their kind here, before the window is set up.
    explicit TFormSimpleArticle(TSimpleArticleKind AKind, QWidget* AOwner);
    void FormShow() override;
    void FormActivate() override;

private:
    void Setup();
    void RunDateItem(QAction* AItem);
    TSimpleArticleKind FArticleKind = akKnowledge;
    QMenu* m_times = nullptr;
};

class TFormSimpleArticleAsKnowledge : public TFormSimpleArticle {
    Q_OBJECT
public:
    explicit TFormSimpleArticleAsKnowledge(QWidget* AOwner = nullptr)
        : TFormSimpleArticle(akKnowledge, AOwner)
    {
    }
};

class TFormSimpleArticleAsNote : public TFormSimpleArticle {
    Q_OBJECT
public:
    explicit TFormSimpleArticleAsNote(QWidget* AOwner = nullptr)
        : TFormSimpleArticle(akNote, AOwner)
    {
    }
};

class TFormSimpleArticleAsTodo : public TFormSimpleArticle {
    Q_OBJECT
public:
    explicit TFormSimpleArticleAsTodo(QWidget* AOwner = nullptr)
        : TFormSimpleArticle(akTodo, AOwner)
    {
    }
};
