#pragma once
// The business log window: the list of t_Log entries with a search box,
// and the detail dialog of one entry.

#include "ui/BaseChildForm.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"

#include <memory>

class QAction;
class QPlainTextEdit;
class QToolButton;
class TDataSet;
class TDataSetModel;
class TFbQuery;

// The list of entries (newest last), searchable by action, ID text and name
// through the list's search bar.
class TFrameLogGrid : public TBaseFrameDataGrid {
    Q_OBJECT

public:
    explicit TFrameLogGrid(QWidget* AParent = nullptr);
    ~TFrameLogGrid() override;

    TDataSetModel* DataSource1 = nullptr;
    QAction* ActionBrowse = nullptr;
    QToolButton* btnBrowse = nullptr;

    TDataSet* QueryLog() const;

    // Every entry, on the last row; false when the query fails.
    bool LoadRecords_All();
    // Entries whose ActionName, ObjectIDString or ObjectName hold the key
    // (trimmed); an empty key loads all.
    bool LoadRecords_ByKey(const QString& AKey);
    // Closes the list with its 100 ms pause, then loads by the search text.
    void btnSearchOKClick();
    // Opens the current entry's detail.
    void ActionBrowseExecute();

private:
    bool OpenSql(const QString& AKey);
    bool DefineFields();

    std::unique_ptr<TFbQuery> FQuery;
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
