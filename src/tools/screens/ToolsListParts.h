#pragma once
// What the small tools' lists and dialogs build alike: a list's query,
// data source, column rules and right menu; opening a load on the last
// row; the guarded delete; the message of a failed save.

#include "data/DataSet.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "ui/BaseFrameDataGrid.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

struct TToolsListSetup {
    const char* QueryName;
    const char* Select; // the design select
    const char* Table; // whose columns the query shows
    std::vector<TJxcCalcFieldDef> Calc;
    const char* ColumnRules;
};

// A small tool's list: its query with the data source, translator and
// right menu of ASetup, the modify and delete buttons; the column layout
// saved when it goes.
class TToolsFrameDataGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    ~TToolsFrameDataGrid() override;

    TFbQuery* Query() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QToolButton* btnModify = nullptr; // "修改"
    QToolButton* btnDelete = nullptr; // "删除"
    QMenu* PopupMenuRight = nullptr;

protected:
    TToolsFrameDataGrid(
        QWidget* AParent, const TToolsListSetup& ASetup, const TDataSetNotifyEvent& ACalcFields);
    std::unique_ptr<TFbQuery> FQuery;
};

class TToolsListParts {
public:
    TToolsListParts() = delete;
    // The frame's "DataSource1", "DataSetTranslator1" and "PopupMenuRight".
    static void Build(TBaseFrameDataGrid* AFrame, TFbQuery& AQuery, const TToolsListSetup& ASetup,
        TDataSetModel*& ASource, TDataSetTranslator*& ATranslator, QMenu*& ARightMenu);
    // Runs the load and ends on the last row.
    static bool Open(TFbQuery& AQuery, const TJxcListLoad& ALoad);
    // Asks AQuestion under "删除确认"; on Yes ADelete runs (a model call),
    // whose failure is shown. True when deleted.
    static bool ConfirmAndDelete(
        QWidget* AOwner, const QString& AQuestion, const std::function<bool(QString& AError)>& ADelete);
    // "保存失败！" with the reason.
    static void ShowSaveFailed(QWidget* AOwner, const QString& AError);

    // The add button (AAddName, AAddCaption), "btnModify" "修改" and
    // "btnDelete" "删除" on the frame's tool bar running AAdd, AModify and
    // ADelete; the search button loads by the key with ALoadByKey.
    static void AddEditButtons(TBaseFrameDataGrid* AFrame, const char* AAddName, const QString& AAddCaption,
        QToolButton*& AAdd, QToolButton*& AModify, QToolButton*& ADelete, const std::function<void()>& AOnAdd,
        const std::function<void()>& AOnModify, const std::function<void()>& AOnDelete,
        const std::function<void(const QString& AKey)>& ALoadByKey);
    // After an add dialog gave AID (0: cancelled): the list loaded by
    // ALoadAll when closed, then the new row found. True when added.
    static bool ShowAdded(
        TBaseFrameDataGrid* AFrame, TFbQuery& AQuery, int AID, const std::function<bool()>& ALoadAll);

    // The add dialog TDlg run: its saved key after OK, else 0.
    template <class TDlg, class... TArgs> static int ExecForAdd(QWidget* AOwner, const TArgs&... AArgs)
    {
        TDlg dlg(AOwner);
        dlg.Init_ForAdd(AArgs...);
        return dlg.exec() == QDialog::Accepted ? dlg.SavedID() : 0;
    }
    // The modify dialog TDlg run on AID: false when it does not load or is
    // cancelled.
    template <class TDlg> static bool ExecForModify(QWidget* AOwner, int AID)
    {
        TDlg dlg(AOwner);
        return dlg.Init_ForModify(AID) && dlg.exec() == QDialog::Accepted;
    }
};
