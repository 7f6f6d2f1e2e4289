#pragma once
// The business log window: the list of t_Log entries with a search box,
// and the detail dialog of one entry.

#include "ui/BaseChildForm.h"
#include "ui/BaseDlgOKCancel.h"

#include <QFrame>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDBGridEh;
class TDataSet;

// The list of entries (newest last), searchable by action, ID text and name.
class TFrameLogGrid : public QFrame {
    Q_OBJECT

public:
    explicit TFrameLogGrid(QWidget* AParent = nullptr);
    ~TFrameLogGrid() override;

    QFrame* pnlToolbar = nullptr;
    QLineEdit* EditSearch = nullptr;
    QPushButton* btnSearchOK = nullptr;
    QPushButton* btnBrowse = nullptr;
    TDBGridEh* DBGridEh1 = nullptr;

    TDataSet* QueryLog() const { return FQuery.get(); }

    // Every entry, on the last row; false when the query fails.
    bool LoadRecords_All();
    // Entries whose ActionName, ObjectIDString or ObjectName hold the key
    // (trimmed); an empty key loads all.
    bool LoadRecords_ByKey(const QString& AKey);
    void btnSearchOKClick();
    // Opens the current entry's detail.
    void ActionBrowseExecute();
    // The current row's LogID; 0 without one.
    int CurrentLogID() const;

private:
    bool OpenSql(const QString& AKey);

    std::unique_ptr<TDataSet> FQuery;
};

class TFormLog : public TBaseChildForm_Jxc {
    Q_OBJECT

public:
    explicit TFormLog(QWidget* AOwner = nullptr);
    ~TFormLog() override;

    TFrameLogGrid* FrameLogGrid = nullptr;
};

class TFormLog_UI {
public:
    TFormLog_UI() = delete;
    static void Show(QWidget* AOwner);
};

// One entry in full.
class TDlgLog : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgLog(QWidget* AOwner = nullptr);

    QPlainTextEdit* Memo1 = nullptr;

    // False for an ID of 0 or less or a missing row.
    bool Init_ByLogID(int ALogID);
};

class TDlgLog_UI {
public:
    TDlgLog_UI() = delete;
    static bool Show(QWidget* AOwner, int ALogID);
};
