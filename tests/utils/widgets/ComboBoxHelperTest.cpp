/*
 * Checks the combo box helpers: item IDs and objects, selection by index, text or number, adding
 * items without repeats, and focusing. Tests work on boxes built in memory and read back the
 * current index, the text or, through Items, the whole list. Many cases depend on whether the box
 * is editable, since only an editable box can show text that is not among its items.
 */
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/text/KestObject.h"
#include "utils/text/StringList.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace comboboxhelpertest_detail {

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Filling an empty box makes Qt select the first item, so tests that need another starting point
// set the index themselves.
void Fill(QComboBox& box, const QStringList& items)
{
    box.clear();
    box.addItems(items);
}

// IDs and object pointers share the item's user data. An item without data reads as ID 0, and so
// does a box without a selection, so 0 cannot tell the two apart.
TEST(ComboBoxHelper, CarriesIntegerIDsAndObjects)
{
    QComboBox box;
    TComboBoxHelper::AddIDItem(box, 10, u"十"_qs);
    TCustomComboBoxHelper::AddItemWithID(box, u"二十"_qs, 20);
    TCustomComboBoxHelper::AddItemWithID(box, u"负一"_qs, -1);
    box.addItem(u"no ID"_qs);

    box.setCurrentIndex(-1);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 0);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedObject(box), nullptr);
    EXPECT_EQ(TComboBoxHelper::GetSelectedText(box), QString());

    TCustomComboBoxHelper::SelectByID(box, 20);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 20);
    EXPECT_EQ(TComboBoxHelper::GetSelectedText(box), u"二十"_qs);
    // -1 is an ordinary ID here, not a mark for "nothing selected".
    TCustomComboBoxHelper::SelectByID(box, -1);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), -1);

    // No match changes nothing; ID 0 is "no object".
    TCustomComboBoxHelper::SelectByID(box, 99);
    EXPECT_EQ(box.currentIndex(), 2);
    TCustomComboBoxHelper::SelectByID(box, 0);
    // Index 3 is the item added without data: searching for 0 finds it.
    EXPECT_EQ(box.currentIndex(), 3);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 0);

    TObject first;
    TObject second;
    QComboBox objects;
    // The pointer is stored as a quintptr, the form the helper reads back as a TObject pointer.
    // The box does not own the objects.
    objects.addItem(u"a"_qs, QVariant::fromValue(reinterpret_cast<quintptr>(&first)));
    objects.addItem(u"b"_qs, QVariant::fromValue(reinterpret_cast<quintptr>(&second)));
    TComboBoxHelper::SelectByObject(objects, &second);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedObject(objects), &second);
    TCustomComboBoxHelper::SelectByObject(objects, &first);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedObject(objects), &first);
}

// An index out of range is ignored and keeps the selection. -1 is the exception: it is valid and
// clears the selection.
TEST(ComboBoxHelper, SetsTheItemIndexOnlyWithinRange)
{
    QComboBox box;
    Fill(box, {u"a"_qs, u"b"_qs});
    TCustomComboBoxHelper::SetItemIndex_Safe(box, 1);
    EXPECT_EQ(box.currentIndex(), 1);
    for (const int bad : {2, -2, 50}) {
        TCustomComboBoxHelper::SetItemIndex_Safe(box, bad);
        EXPECT_EQ(box.currentIndex(), 1) << bad;
    }
    TCustomComboBoxHelper::SetItemIndex_Safe(box, -1);
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(ComboBoxHelper, AddsItemsWithoutRepeats)
{
    QComboBox box;
    // Texts are trimmed, then compared without case, and blank ones are skipped. Six inputs leave
    // two items, and the first spelling stays: "Ems", not "EMS".
    for (const QString& text : {u" 申通 "_qs, u"申通"_qs, u"Ems"_qs, u"EMS"_qs, u"  "_qs, QString()})
        TCustomComboBoxHelper::AddItemNoRepeat(box, text);
    EXPECT_EQ(Items(box), (QStringList {u"申通"_qs, u"Ems"_qs}));

    QComboBox editable;
    editable.setEditable(true);
    editable.addItem(u"one"_qs);
    // The edit text is trimmed before it is stored, so "two" is added. "ONE" then adds nothing
    // because "one" is already there.
    editable.setEditText(u"  two  "_qs);
    EXPECT_FALSE(TComboBoxHelper::AddTextToItems(editable));
    editable.setEditText(u"ONE"_qs);
    EXPECT_FALSE(TComboBoxHelper::AddTextToItems(editable));
    EXPECT_EQ(Items(editable), (QStringList {u"one"_qs, u"two"_qs}));

    TStringList list;
    // Of the four strings only "three" is new: "two" is in the box, the empty one is skipped and
    // "Three" repeats its predecessor.
    list.AddStrings(QStringList {u"two"_qs, QString(), u"three"_qs, u"Three"_qs});
    EXPECT_TRUE(TDBComboBoxHelper::AddStringsNoRepeat(editable, list));
    EXPECT_EQ(Items(editable), (QStringList {u"one"_qs, u"two"_qs, u"three"_qs}));
}

TEST(ComboBoxHelper, SelectsByTextIgnoringCase)
{
    QComboBox list;
    Fill(list, {u"Kg"_qs, u"g"_qs});
    TComboBoxHelper::SelectByText(list, u"KG"_qs);
    EXPECT_EQ(list.currentIndex(), 0);
    // A drop-down list without the text ends with no selection.
    TComboBoxHelper::SelectByText(list, u"t"_qs);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(list.currentText(), QString());

    // An editable box shows the text.
    QComboBox editable;
    editable.setEditable(true);
    Fill(editable, {u"Kg"_qs, u"g"_qs});
    TComboBoxHelper::SelectByText(editable, u"t"_qs);
    EXPECT_EQ(editable.currentIndex(), -1);
    EXPECT_EQ(editable.currentText(), u"t"_qs);
    TComboBoxHelper::SelectByText(editable, u"g"_qs);
    EXPECT_EQ(editable.currentIndex(), 1);

    QString text = u"kg"_qs;
    // The direction argument decides which side is written. "kg" goes into the box and selects
    // "Kg"; reading back gives the item's own spelling, not the text passed in.
    TComboBoxHelper::ReadOrWrite(list, rwDisplayToControl, text);
    EXPECT_EQ(list.currentIndex(), 0);
    text.clear();
    TComboBoxHelper::ReadOrWrite(list, rwSaveToMemory, text);
    EXPECT_EQ(text, u"Kg"_qs);
}

// Text that is no number reads as 0. The integer reading does not round: "2.5" gives 0, not 2,
// while the float reading gives 2.5.
TEST(ComboBoxHelper, ReadsTheBoxTextAsANumber)
{
    struct Case {
        QString text;
        int integer;
        double number;
    };
    const Case cases[] = {
        {u"12"_qs, 12, 12},
        {u"2.5"_qs, 0, 2.5},
        {u" 7"_qs, 7, 7},
        {u"7 "_qs, 0, 7}, // not trimmed: the integer reading refuses a trailing blank
        {u"abc"_qs, 0, 0},
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        QComboBox box;
        box.setEditable(true);
        box.setEditText(c.text);
        EXPECT_EQ(TComboBoxHelper::GetInt(box), c.integer) << c.text.toStdString();
        EXPECT_EQ(TComboBoxHelper::GetFloat(box), c.number) << c.text.toStdString();
    }
}

TEST(ComboBoxHelper, SelectsNumbers)
{
    QComboBox box;
    // "2.5" and "2.50" are equal as numbers but differ as text, which separates selection by value
    // from selection by formatted text further down.
    Fill(box, {u"none"_qs, u"0.5"_qs, u"2.0000001"_qs, u"3"_qs, u"2.5"_qs, u"2.50"_qs, u"1.25"_qs});

    // Six decimals, the rest cut off; text items are skipped.
    EXPECT_TRUE(TComboBoxHelper::SelectByFloat(box, 0, 2));
    EXPECT_EQ(box.currentIndex(), 2);
    // 0.5000009 cut after six decimals is 0.500000 and matches "0.5"; rounding would give 0.500001
    // and miss it.
    EXPECT_TRUE(TComboBoxHelper::SelectByFloat(box, 0, 0.5000009));
    EXPECT_EQ(box.currentIndex(), 1);
    // The second argument is the index to fall back on when no item matches, and the result is
    // then false. -1 clears the selection, while an index past the end, such as 70, leaves it as
    // it was.
    EXPECT_FALSE(TComboBoxHelper::SelectByFloat(box, 3, 9));
    EXPECT_EQ(box.currentIndex(), 3);
    EXPECT_FALSE(TComboBoxHelper::SelectByFloat(box, -1, 9));
    EXPECT_EQ(box.currentIndex(), -1);
    TComboBoxHelper::SelectByFloat(box, 4, 1e300); // no overflow in the comparison
    EXPECT_EQ(box.currentIndex(), 4);
    EXPECT_FALSE(TComboBoxHelper::SelectByFloat(box, 70, 9));
    EXPECT_EQ(box.currentIndex(), 4);

    TComboBoxHelper::SetInt(box, 3);
    EXPECT_EQ(box.currentIndex(), 3);
    // These setters look for the formatted text: one decimal gives "2.5" at index 4, two decimals
    // give "2.50" at index 5.
    TComboBoxHelper::SetFloat_1f(box, 2.5);
    EXPECT_EQ(box.currentIndex(), 4);
    TComboBoxHelper::SetFloat_2f(box, 2.5);
    EXPECT_EQ(box.currentIndex(), 5);
    // The shortest fitting format is used: 3.000001 counts as the integer "3", 2.5 needs one
    // decimal and 1.25 needs two.
    TComboBoxHelper::SetFloat_IntOr1fOr2f(box, 3.000001);
    EXPECT_EQ(box.currentIndex(), 3);
    TComboBoxHelper::SetFloat_IntOr1fOr2f(box, 2.5);
    EXPECT_EQ(box.currentIndex(), 4);
    TComboBoxHelper::SetFloat_IntOr1fOr2f(box, 1.25);
    EXPECT_EQ(box.currentIndex(), 6);
}

TEST(ComboBoxHelper, ShowsAFloatByTheBoxStyle)
{
    // A drop-down list selects the item of the value, else the second one.
    QComboBox list;
    Fill(list, {u"0.5"_qs, u"1"_qs, u"2"_qs});
    TComboBoxHelper::SetFloat(list, 2);
    EXPECT_EQ(list.currentIndex(), 2);
    TComboBoxHelper::SetFloat(list, 3);
    // 3 is not in the list, so index 1 is selected although its item reads "1". A caller cannot
    // take the selection as proof that the value was found.
    EXPECT_EQ(list.currentIndex(), 1);

    QComboBox editable;
    editable.setEditable(true);
    Fill(editable, {u"0.5"_qs, u"1"_qs});
    // An editable box shows the value as text even when no item has it.
    TComboBoxHelper::SetFloat(editable, 2.25);
    EXPECT_EQ(editable.currentText(), u"2.25"_qs);
}

TEST(ComboBoxHelper, AddsTheFieldValueItShows)
{
    QComboBox box;
    Fill(box, {u"红"_qs, u"绿"_qs});
    box.setCurrentIndex(0);

    TDBComboBoxHelper::AddCurrentValueToItems(box, QString());
    // A value already in the list changes nothing, not even the selection: index 0 stays current.
    // Only a new value is appended and selected.
    TDBComboBoxHelper::AddCurrentValueToItems(box, u"绿"_qs);
    EXPECT_EQ(Items(box), (QStringList {u"红"_qs, u"绿"_qs}));
    EXPECT_EQ(box.currentIndex(), 0);

    TDBComboBoxHelper::AddCurrentValueToItems(box, u"蓝"_qs);
    EXPECT_EQ(Items(box), (QStringList {u"红"_qs, u"绿"_qs, u"蓝"_qs}));
    EXPECT_EQ(box.currentText(), u"蓝"_qs);
}

// Selecting the text works in either state, but focus is given only to a box that is shown.
TEST(ComboBoxHelper, SelectsAllAndFocusesAShownBox)
{
    QWidget window;
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->setEditText(u"typed"_qs);
    window.show();
    QApplication::processEvents();

    TComboBoxHelper::SelectAllAndFocus(*box);
    EXPECT_EQ(box->lineEdit()->selectedText(), u"typed"_qs);
    // focusWidget gives the child holding focus inside this window, so the check does not need the
    // window to be active on the desktop.
    EXPECT_EQ(window.focusWidget(), box);

    QComboBox unshown;
    unshown.setEditable(true);
    unshown.setEditText(u"x"_qs);
    TComboBoxHelper::SelectAllAndFocus(unshown);
    EXPECT_EQ(unshown.lineEdit()->selectedText(), u"x"_qs);
    EXPECT_EQ(unshown.focusWidget(), nullptr);
}

} // namespace comboboxhelpertest_detail
