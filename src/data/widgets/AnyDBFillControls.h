#pragma once
// Query results handed straight to input controls, and an empty record
// opened for entry, on the database object given first.
//
// As for every query of the object: a non-empty ASql replaces the statement
// built (an empty one runs it), the where clause of pending where
// parameters is added, and the building state is cleared afterwards. A
// query that fails, or gives fewer columns than needed, adds nothing; the
// combo operations then return the item count as it stands.
//
// Item IDs are kept as the item's object (TComboBoxHelper::AddIDItem), so
// TCustomComboBoxHelper::GetSelectedID / SelectByID read them back.

#include <QString>

class QComboBox;
class TAnyDB;
class TDataSet;

class TAnyDBFillControls {
public:
    TAnyDBFillControls() = delete;

    // The first column of every row as an item, added in one update; the item count.
    static int DoSelect_FillComboBox(TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, bool AClear);
    // Each first-column value, trimmed, unless it is empty or already an item (ignoring case).
    static int DoSelect_FillComboBox_NoRepeat(TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox);
    // Rows of (integer ID, text): the text as item, the ID as its object;
    // item 0 is selected when there are items.
    static int DoSelect_FillComboBox_ID_Text(
        TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, bool AClear);
    // As DoSelect_FillComboBox_ID_Text with the items "text (" + ADefaultID + ID + ")".
    static int DoSelect_FillComboBox_ID_TextID(
        TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, const QString& ADefaultID, bool AClear);
    // The table's columns and no rows, then one appended record whose null
    // fields hold their type's empty value (left in insert state). False,
    // and nothing appended, when the table could not be opened.
    static bool OpenDataSet_NoRecord_ThenAppend(TAnyDB& ADB, TDataSet* ADataSet, const QString& ATableName);
};
