#pragma once
// What the inventory list frames build alike: their fields (the table's
// columns as the database describes them, then the calculated fields),
// their menu items and their tool buttons.

#include "data/DataSet.h"

#include <QString>

class QAction;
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
