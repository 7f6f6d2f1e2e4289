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
class QToolButton;
class QWidget;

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
};

// What the document dialogs build alike: their drop-downs, and the watcher
// of the master row the line editor writes its sums into.
class TJxcDialogParts {
public:
    TJxcDialogParts() = delete;
    // Editable, 30 rows dropped down, at most AMaxLength characters typed.
    static QComboBox* NewComboBox(QWidget* AParent, const char* AName, int AMaxLength);
    // AItems; AFixed: pick only. The text shown stays.
    static void Fill(QComboBox* ABox, const QStringList& AItems, bool AFixed);
    // A stored value outside the list still shows.
    static void SetValue(QComboBox* ABox, const QString& AValue);
};

// Runs AOnChange when the watched row or data set changed.
class TJxcDataSetChangeObserver : public TDataSetObserver {
public:
    explicit TJxcDataSetChangeObserver(std::function<void()> AOnChange)
        : m_onChange(std::move(AOnChange))
    {
    }
    void DataSetEvent(TDataSet&, TDataSetEvent AEvent) override
    {
        if (AEvent == deRecordChange || AEvent == deDataSetChange)
            m_onChange();
    }
    void DataSetDestroyed(TDataSet&) override { }

private:
    std::function<void()> m_onChange;
};
