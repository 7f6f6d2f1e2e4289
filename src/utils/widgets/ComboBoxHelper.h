#pragma once
// Operations added to combo boxes (QComboBox; a data-aware combo box is one
// too), called with the box first.
//
// An item's object slot is its data under Qt::UserRole, holding the object's
// address; an integer ID is kept there as if it were an address, so 0 (or an
// item without data) means "no ID". Item texts are looked up ignoring case,
// as the platform's list search does. An editable box is the platform's
// drop-down style, a non-editable one the drop-down list.
//
// Numbers are read with the program's number reading on the untrimmed text,
// 0 on bad input; number texts are those of edits (TEditNumberText).

#include "utils/text/KestTypes.h"

#include <QString>

class QComboBox;
class TObject;
class TStrings;

namespace TCustomComboBoxHelper {

void AddItemWithID(QComboBox& ABox, const QString& AText, int AID);
// Trims the text; adds it unless it is empty or already an item.
void AddItemNoRepeat(QComboBox& ABox, const QString& AText);
// The object of the selected item; null when no item is selected.
TObject* GetSelectedObject(const QComboBox& ABox);
// The selected item's ID; 0 when none is selected.
int GetSelectedID(const QComboBox& ABox);
// Selects the first item with that object (a null one matches an item
// without object); nothing changes when none matches.
void SelectByObject(QComboBox& ABox, const TObject* AObject);
void SelectByID(QComboBox& ABox, int AID);
// Only for -1 <= AIndex < count (-1 clears the selection).
void SetItemIndex_Safe(QComboBox& ABox, int AIndex);

} // namespace TCustomComboBoxHelper

namespace TComboBoxHelper {

void AddIDItem(QComboBox& ABox, int AID, const QString& AText);
// Trims the box's own text and adds it to the items unless it is empty or
// present; always false.
bool AddTextToItems(QComboBox& ABox);
// The selected item's text; empty when none is selected.
QString GetSelectedText(const QComboBox& ABox);
int GetInt(const QComboBox& ABox);
double GetFloat(const QComboBox& ABox);
void SelectByObject(QComboBox& ABox, const TObject* AObject);
// Selects the first item equal to the text ignoring case. When there is
// none, an editable box shows the text and a drop-down list has no
// selection.
void SelectByText(QComboBox& ABox, const QString& AText);
void SetInt(QComboBox& ABox, int AValue);
void SetFloat_1f(QComboBox& ABox, double AValue);
void SetFloat_2f(QComboBox& ABox, double AValue);
// The fewest decimals as for edits: selects "3", "2.5" or "2.26".
void SetFloat_IntOr1fOr2f(QComboBox& ABox, double AValue);
// Editable: shows the shortest text of the value. Drop-down list: selects
// the item of that value, else the second item.
void SetFloat(QComboBox& ABox, double AValue);
// Selects the first item whose number equals the value to 6 decimals
// (truncated: 2.0000001 matches 2) and returns true; items that are no
// numbers are skipped. Without a match AFallbackIndex is selected when
// -1 <= AFallbackIndex < count, and the result is false.
bool SelectByFloat(QComboBox& ABox, int AFallbackIndex, double AValue);
// rwDisplayToControl: SelectByText of AText; rwSaveToMemory: AText := the box's text.
void ReadOrWrite(QComboBox& ABox, TReadOrWriteForAccessControl AFlag, QString& AText);
// Selects all text of an editable box, then focuses the box when it can
// take the focus.
void SelectAllAndFocus(QComboBox& ABox);

} // namespace TComboBoxHelper

namespace TDBComboBoxHelper {

// Every non-empty line of the list not yet among the items is added; true.
bool AddStringsNoRepeat(QComboBox& ABox, const TStrings& AStrings);
// AFieldText is the text of the field the box is bound to ("" when it is
// bound to none or its dataset is closed). A text not yet among the items
// is added and selected, so the box shows the value it now finds there.
void AddCurrentValueToItems(QComboBox& ABox, const QString& AFieldText);

} // namespace TDBComboBoxHelper
