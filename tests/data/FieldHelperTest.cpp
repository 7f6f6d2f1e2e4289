/*
 * Checks how TFieldHelper reads and writes a field's value, its tag and its column title, on data
 * sets built inside each test. Fields are added before Open, and Append then gives a current
 * record to hold the values. The column title test skips both steps, because the title depends
 * only on the field's place in the set.
 */
#include "data/FieldHelper.h"

#include "data/DataSet.h"
#include "utils/text/KestObject.h"

#include <gtest/gtest.h>

TEST(FieldHelper, ValuesThroughTheirTextWithDefaults)
{
    TDataSet ds;
    TField* text = ds.AddField(QStringLiteral("Text"), ftString);
    TField* number = ds.AddField(QStringLiteral("Number"), ftFloat);
    ds.Open();
    ds.Append();

    // The integer and float readings differ in strictness. "12 " with a trailing blank gives the
    // integer default -1 but the float 12.0, while a leading blank is accepted by both. "$1F"
    // reads as hexadecimal 31 for the integer and falls back to -1.5 for the float.
    const struct {
        QVariant Value;
        int AsIntegerDef;
        double AsFloatDef;
        const char* Trimmed;
    } cases[] = {
        {QVariant(), -1, -1.5, ""},
        {QStringLiteral(" 12"), 12, 12.0, "12"},
        {QStringLiteral("12 "), -1, 12.0, "12"},
        {QStringLiteral("2.5"), -1, 2.5, "2.5"},
        {QStringLiteral("abc"), -1, -1.5, "abc"},
        {QStringLiteral("$1F"), 31, -1.5, "$1F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value.toString().toStdString());
        // Each pass overwrites the value in the same appended record, so the cases need no new
        // rows.
        text->SetAsVariant(c.Value);
        EXPECT_EQ(TFieldHelper::GetAsIntegerDef(*text, -1), c.AsIntegerDef);
        EXPECT_EQ(TFieldHelper::GetAsFloatDef(*text, -1.5), c.AsFloatDef);
        EXPECT_EQ(TFieldHelper::GetAsTrimmedString(*text), QString::fromUtf8(c.Trimmed));
    }
    number->SetAsFloat(2.5);
    EXPECT_EQ(TFieldHelper::GetAsIntegerDef(*number, -1), -1) << "2.5 is no integer text";
    EXPECT_EQ(TFieldHelper::GetAsFloatDef(*number, -1), 2.5);
    EXPECT_EQ(TFieldHelper::AsStringValue(*number), QStringLiteral("2.5"));
}

TEST(FieldHelper, FlagsNullAndTag)
{
    TDataSet ds;
    TField* flag = ds.AddField(QStringLiteral("Flag"), ftInteger);
    TField* b = ds.AddField(QStringLiteral("B"), ftBoolean);
    ds.Open();
    ds.Append();
    EXPECT_FALSE(TFieldHelper::IsNotNull(*flag));
    EXPECT_FALSE(TFieldHelper::GetAsBool(*flag));
    flag->SetAsInteger(2);
    EXPECT_TRUE(TFieldHelper::IsNotNull(*flag));
    EXPECT_FALSE(TFieldHelper::GetAsBool(*flag)) << "only 1 is true";
    EXPECT_TRUE(TFieldHelper::SetAsBool(*flag, true));
    EXPECT_EQ(flag->AsInteger(), 1);
    EXPECT_TRUE(TFieldHelper::GetAsBool(*flag));
    EXPECT_TRUE(TFieldHelper::SetAsBool(*b, true));
    EXPECT_TRUE(b->AsBoolean());
    EXPECT_TRUE(TFieldHelper::GetAsBool(*b));

    TObject owner;
    EXPECT_EQ(TFieldHelper::GetTagObject(*flag), nullptr);
    // The tag keeps the bare address as an integer, and an unset tag reads back as a null object.
    TFieldHelper::SetTagObject(*flag, &owner);
    EXPECT_EQ(TFieldHelper::GetTagObject(*flag), &owner);
    EXPECT_EQ(flag->Tag(), reinterpret_cast<qintptr>(&owner));
}

TEST(FieldHelper, ExcelColumnTitleOfTheFieldNumber)
{
    TDataSet ds;
    // 28 fields are just enough to pass Z: index 25 is the 26th field and gives "Z", index 26
    // starts the two-letter titles with "AA".
    for (int i = 1; i <= 28; ++i)
        ds.AddField(QStringLiteral("F%1").arg(i), ftInteger);
    EXPECT_EQ(TFieldHelper::GetExcelColumnTitle(*ds.Fields(0)), QStringLiteral("A"));
    EXPECT_EQ(TFieldHelper::GetExcelColumnTitle(*ds.Fields(25)), QStringLiteral("Z"));
    EXPECT_EQ(TFieldHelper::GetExcelColumnTitle(*ds.Fields(26)), QStringLiteral("AA"));
    EXPECT_EQ(TFieldHelper::GetExcelColumnTitle(*ds.Fields(27)), QStringLiteral("AB"));
}
