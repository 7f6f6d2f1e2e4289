#pragma once
// What the small tools' lists and dialogs build alike: a list's query,
// data source, column rules and right menu; opening a load on the last
// row; the guarded delete; the message of a failed save.

#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/screens/JxcListFrameParts.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;
class TBaseFrameDataGrid;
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
};
