#pragma once
// What the inventory list frames build alike: their fields (the table's
// columns as the database describes them, then the calculated fields),
// their menu items and their tool buttons.

#include "data/DataSet.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class TBaseFrameDataGrid;
class QToolButton;
class QWidget;

#include <functional>
#include <utility>
#include <vector>

struct TJxcCalcFieldDef {
    const char* Name;
    TFieldType Type;
    int Size;
};

class TJxcListFrameParts {
public:
    TJxcListFrameParts() = delete;
    // False (fields untouched) without a connection or when the table
    // cannot be described; the list then defines them at its first load.
    static bool Define(TDataSet& ADataSet, const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc);
    // A flat text button.
    static QToolButton* NewToolButton(QWidget* AParent, const char* AName, const QString& ACaption);
    static QAction* AddMenuItem(QMenu* AMenu, const char* AName, const QString& ACaption);
    // A text button docked left of ABefore on the tool bar (docked buttons
    // are ordered by their left edge, so in the order added).
    static QToolButton* AddToolButton(
        QWidget* AParent, const QWidget* ABefore, const char* AName, const QString& ACaption);

    // The order lists' commands alike.
    // True after the hint "一条记录也没有！" when ADataSet shows no row.
    static bool IsEmptyWithHint(QWidget* AFrame, const TDataSet& ADataSet);
    // The menu of a state button ("出库", "付款", ...): the single command
    // (its text with " <AOrderLabel：number>" of the current row, disabled
    // without rows) and the batch run.
    static void AddStatePopup(QWidget* AOwner, QToolButton* AButton, const char* AName,
        const QString& ASingle, QAction* ASingleAction, const QString& ABatch,
        const std::function<void()>& ARunBatch, const TDataSet& ADataSet, const QString& AOrderLabel,
        const std::function<QString()>& ACurrentNumber);
    // A menu caption's value: "无" for an empty text.
    static QString OrNone(const QString& AText) { return AText.isEmpty() ? QStringLiteral("无") : AText; }
    // A related-records item of a list's right menu: its caption rebuilt
    // from the current row each time the menu opens, enabled only while the
    // list has rows; AOpen runs only then.
    static QAction* AddRecordsItem(QMenu* AMenu, const char* AName, const TDataSet& ADataSet,
        const std::function<QString()>& ACaption, const std::function<void()>& AOpen);
    // The guarded delete of one order: refused with ARefusal when records
    // refer to it, else asked "真的要删除<module> %s 吗？" and run by ADelete.
    static bool DeleteOrder(QWidget* AFrame, const QString& AModule, const QString& ANumber,
        const QString& ARefusal, const std::function<bool(QString&)>& ADelete);
};

// The order lists' (sales, purchases) add, copy, change and state commands
// over the dialogs their hooks open; an unset hook does nothing.
class TJxcOrderListCommands {
public:
    TJxcOrderListCommands() = delete;
    using TShow = std::function<int(QWidget*, int)>;
    // The new order's key; the list reopens on it (ALoadAll first when closed).
    static int AddNew(TBaseFrameDataGrid* AFrame, TDataSet& AData, const TShow& AShow,
        const std::function<bool()>& ALoadAll);
    // A copy of the current order (AHint shown while it is read).
    static int AddCopy(TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID, const QString& AHint,
        const TShow& AShow, const std::function<bool()>& ALoadAll);
    // The modify permission, then the dialog; a save refreshes the list.
    static bool Modify(TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID,
        const std::function<bool(QWidget*, int)>& AShow);
    // A single state dialog for the current order; a stored record tells
    // the owner (when asked) and refreshes the list.
    static void RunState(
        TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID, const TShow& ASingle, bool ATellOwner);
    // The batch starts on the current order (ACurrentID) when it is one of its own.
    static void RunBatch(TBaseFrameDataGrid* AFrame, const std::function<bool(QWidget*, int)>& ABatch,
        int ACurrentID, bool ATellOwner);
};

// Runs AOnChange when ADataSet's record, data or layout changes (an order dialog
// shows the sums the line editor writes into its master row). Removes
// itself from the dataset when destroyed first.
class TJxcDataSetChangeWatcher : public TDataSetObserver {
public:
    TJxcDataSetChangeWatcher(TDataSet& ADataSet, std::function<void()> AOnChange);
    ~TJxcDataSetChangeWatcher() override;
    TJxcDataSetChangeWatcher(const TJxcDataSetChangeWatcher&) = delete;
    TJxcDataSetChangeWatcher& operator=(const TJxcDataSetChangeWatcher&) = delete;
    void DataSetEvent(TDataSet& ADataSet, TDataSetEvent AEvent) override;
    void DataSetDestroyed(TDataSet& ADataSet) override;

private:
    TDataSet* m_dataSet;
    std::function<void()> m_onChange;
};

// What the document dialogs build alike: their drop-downs (the master row the
// line editor writes its sums into is watched by TJxcDataSetChangeWatcher).
class TJxcDialogParts {
public:
    TJxcDialogParts() = delete;
    // Editable, 30 rows dropped down, at most AMaxLength characters typed.
    static QComboBox* NewComboBox(QWidget* AParent, const char* AName, int AMaxLength);
    // AItems; AFixed: pick only. The text shown stays.
    static void Fill(QComboBox* ABox, const QStringList& AItems, bool AFixed);
    // A stored value outside the list still shows.
    static void SetValue(QComboBox* ABox, const QString& AValue);
    // The money account drop-down (the names used so far and the defaults)
    // with "手动输入" beside it, which asks for a name ("请输入<ACaption>").
    static QWidget* AccountLine(
        QWidget* AParent, const QString& ACaption, QComboBox*& ACombo, QPushButton*& AButton);
};
