/*
 * Fills combo boxes, selects in them and reads them by object, ID, text or number. Objects and IDs
 * share one address-sized slot per item, and the small functions in the detail namespace do the
 * conversion both ways. Selection by text goes through SelectByText, which most of the number
 * setters feed with a formatted text, while SelectByFloat compares the values of the items
 * instead. The database variants add missing texts to the items.
 */
#include "utils/widgets/ComboBoxHelper.h"

#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include <cmath>

namespace comboboxhelper_detail {

// Address 0 is stored as no data at all, so an item added with ID 0 is the same as one added
// without an ID.
QVariant SlotValue(quintptr address)
{
    return address ? QVariant::fromValue(address) : QVariant();
}

quintptr SlotAddress(const QComboBox& box, int index)
{
    return box.itemData(index, Qt::UserRole).value<quintptr>();
}

// Going through qintptr keeps the sign: -1 widens to an address with all bits set, and
// GetSelectedID narrows it back to -1.
quintptr IDAddress(int id)
{
    return quintptr(qintptr(id));
}

bool ValidIndex(const QComboBox& box, int index)
{
    return index >= 0 && index < box.count();
}

// MatchFixedString compares the whole text, ignoring case as long as MatchCaseSensitive is not
// added. The result is -1 when nothing matches.
int IndexOfText(const QComboBox& box, const QString& text)
{
    return box.findText(text, Qt::MatchFixedString);
}

void SelectByAddress(QComboBox& box, quintptr address)
{
    for (int i = 0; i < box.count(); ++i) {
        if (SlotAddress(box, i) == address) {
            box.setCurrentIndex(i);
            return;
        }
    }
}

// Six decimals, the rest cut off; kept in a double so no value overflows.
double Truncated6(double v)
{
    // 2.0000001 becomes 2000000.1 and is cut to 2000000, the same as 2. A NaN equals nothing,
    // itself included, so it never matches an item.
    return std::trunc(v * 1e6);
}

} // namespace comboboxhelper_detail

namespace TCustomComboBoxHelper {

void AddItemWithID(QComboBox& ABox, const QString& AText, int AID)
{
    ABox.addItem(AText, comboboxhelper_detail::SlotValue(comboboxhelper_detail::IDAddress(AID)));
}

void AddItemNoRepeat(QComboBox& ABox, const QString& AText)
{
    const QString text = prim::Trim(AText);
    if (!text.isEmpty() && comboboxhelper_detail::IndexOfText(ABox, text) < 0)
        ABox.addItem(text);
}

TObject* GetSelectedObject(const QComboBox& ABox)
{
    const int index = ABox.currentIndex();
    if (!comboboxhelper_detail::ValidIndex(ABox, index))
        return nullptr;
    return reinterpret_cast<TObject*>(comboboxhelper_detail::SlotAddress(ABox, index));
}

// Meant for boxes whose slots were filled with IDs; an object's address would be cut to the width
// of int.
int GetSelectedID(const QComboBox& ABox)
{
    return int(qintptr(reinterpret_cast<quintptr>(GetSelectedObject(ABox))));
}

void SelectByObject(QComboBox& ABox, const TObject* AObject)
{
    comboboxhelper_detail::SelectByAddress(ABox, reinterpret_cast<quintptr>(AObject));
}

void SelectByID(QComboBox& ABox, int AID)
{
    comboboxhelper_detail::SelectByAddress(ABox, comboboxhelper_detail::IDAddress(AID));
}

// An index out of range is ignored and the present selection stays.
void SetItemIndex_Safe(QComboBox& ABox, int AIndex)
{
    if (AIndex >= -1 && AIndex < ABox.count())
        ABox.setCurrentIndex(AIndex);
}

} // namespace TCustomComboBoxHelper

namespace TComboBoxHelper {

void AddIDItem(QComboBox& ABox, int AID, const QString& AText)
{
    TCustomComboBoxHelper::AddItemWithID(ABox, AText, AID);
}

bool AddTextToItems(QComboBox& ABox)
{
    const QString text = prim::Trim(ABox.currentText());
    if (!text.isEmpty() && comboboxhelper_detail::IndexOfText(ABox, text) < 0)
        ABox.addItem(text);
    return false;
}

QString GetSelectedText(const QComboBox& ABox)
{
    const int index = ABox.currentIndex();
    return comboboxhelper_detail::ValidIndex(ABox, index) ? ABox.itemText(index) : QString();
}

int GetInt(const QComboBox& ABox)
{
    return prim::StrToIntDef(ABox.currentText(), 0);
}

double GetFloat(const QComboBox& ABox)
{
    return prim::StrToFloatDef(ABox.currentText(), 0.0);
}

void SelectByObject(QComboBox& ABox, const TObject* AObject)
{
    TCustomComboBoxHelper::SelectByObject(ABox, AObject);
}

// An item found in another case is shown in its own spelling. The edit text is set last because
// changing the index rewrites the edit line.
void SelectByText(QComboBox& ABox, const QString& AText)
{
    const int index = comboboxhelper_detail::IndexOfText(ABox, AText);
    ABox.setCurrentIndex(index);
    if (index < 0 && ABox.isEditable())
        ABox.setEditText(AText);
}

void SetInt(QComboBox& ABox, int AValue)
{
    SelectByText(ABox, QString::number(AValue));
}

void SetFloat_1f(QComboBox& ABox, double AValue)
{
    SelectByText(ABox, TEditNumberText::Fixed(AValue, 1));
}

void SetFloat_2f(QComboBox& ABox, double AValue)
{
    SelectByText(ABox, TEditNumberText::Fixed(AValue, 2));
}

void SetFloat_IntOr1fOr2f(QComboBox& ABox, double AValue)
{
    // The whole-number text is made here rather than through SetInt, so a
    // value beyond the integer range still shows as itself.
    SelectByText(ABox, TEditNumberText::IntOr1fOr2f(AValue));
}

// An editable box only gets new text, with no lookup among the items. For a list the fallback is
// index 1; with fewer than two items that is out of range, so the selection stays as it was.
void SetFloat(QComboBox& ABox, double AValue)
{
    if (ABox.isEditable())
        ABox.setEditText(TEditNumberText::Shortest(AValue));
    else
        SelectByFloat(ABox, 1, AValue);
}

bool SelectByFloat(QComboBox& ABox, int AFallbackIndex, double AValue)
{
    const double wanted = comboboxhelper_detail::Truncated6(AValue);
    for (int i = 0; i < ABox.count(); ++i) {
        double item = 0;
        // Without this skip an item such as a heading would be compared as 0 and could be selected
        // for the value 0.
        if (!prim::TryStrToFloat(ABox.itemText(i), item))
            continue;
        if (comboboxhelper_detail::Truncated6(item) == wanted) {
            ABox.setCurrentIndex(i);
            return true;
        }
    }
    TCustomComboBoxHelper::SetItemIndex_Safe(ABox, AFallbackIndex);
    return false;
}

// Any other flag value leaves both the box and AText alone.
void ReadOrWrite(QComboBox& ABox, TReadOrWriteForAccessControl AFlag, QString& AText)
{
    if (AFlag == rwSaveToMemory)
        AText = ABox.currentText();
    else if (AFlag == rwDisplayToControl)
        SelectByText(ABox, AText);
}

void SelectAllAndFocus(QComboBox& ABox)
{
    // A list without an edit line has no text to select and only gets the focus.
    if (QLineEdit* edit = ABox.lineEdit())
        edit->selectAll();
    TWinControlHelper::TrySetFocus(&ABox);
}

} // namespace TComboBoxHelper

namespace TDBComboBoxHelper {

// Each line is looked up after the earlier ones were added, so repeats within AStrings, even in
// another case, go in once. Lines are not trimmed here, unlike in AddItemNoRepeat.
bool AddStringsNoRepeat(QComboBox& ABox, const TStrings& AStrings)
{
    for (int i = 0; i < AStrings.Count(); ++i) {
        const QString line = AStrings.Strings(i);
        if (!line.isEmpty() && comboboxhelper_detail::IndexOfText(ABox, line) < 0)
            ABox.addItem(line);
    }
    return true;
}

void AddCurrentValueToItems(QComboBox& ABox, const QString& AFieldText)
{
    // When the text is already an item, the selection is left untouched; only a newly added item
    // is selected.
    if (AFieldText.isEmpty() || comboboxhelper_detail::IndexOfText(ABox, AFieldText) >= 0)
        return;
    ABox.addItem(AFieldText);
    ABox.setCurrentIndex(ABox.count() - 1);
}

} // namespace TDBComboBoxHelper
