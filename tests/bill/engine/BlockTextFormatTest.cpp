#include "bill/model/BlockTextFormat.h"

#include <gtest/gtest.h>

TEST(MoneyFormats, CellsCapitalsAndErrors)
{
    struct Case {
        const char* text;
        int id;
        const char* out;
    } cases[] = {
        {"0.5", 250, "050"},
        {"0.5", 251, "零伍零"},
        {"0.5", 252, "零"},
        {"5678.9", 250, "567890"},
        {"5678.9", 251, "伍陆柒捌玖零"},
        {"5678.9", 252, "伍陆柒捌"},
        {"5678.9", 1, "5678.90"},
        {"5678.9", 0, "5678.9"},
        {"0", 201, "零元整"},
        {"-5", 201, "负伍元整"},
        {"12a", 0, "12a"},
        {"12a", 250, "12a"},
        {"12a", 201, "12a"},
        {"  ", 250, ""},
        {"", 1, ""},
        {"5678.9", 7, "ERROR_ID"},
        // Typed amounts round on their digits, half up, as on paper.
        {"2.675", 1, "2.68"},
        {"1.005", 1, "1.01"},
        {"-2.675", 1, "-2.68"},
        {"2.675", 250, "268"},
        {"1.005", 251, "壹零壹"},
        {"2.675", 201, "贰元陆角捌分"},
        {"1.005", 201, "壹元零壹分"},
        {"0.125", 1, "0.13"},
        {"0.125", 201, "壹角叁分"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(
            TBlockTextFormat::GetMoneyText(QString::fromUtf8(k.text), k.id, false), QString::fromUtf8(k.out))
            << k.text << " " << k.id;
    EXPECT_EQ(TBlockTextFormat::GetMoneyText("", 250, true), "支票栅栏");
    EXPECT_EQ(TBlockTextFormat::GetMoneyText("", 7, true), "ERROR_ID");
    EXPECT_EQ(TxChineseString::IntToBigChinese_FillLeftZero(7, 3), "零零柒");
    EXPECT_EQ(TxChineseString::IntToBigChinese_FillLeftZero(7, 0), "柒");
}

TEST(DateFormats, PartsFormatsAndCapitals)
{
    const TDateTime d = dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(9, 7, 0, 0);
    const TDateTime d20 = dtv::EncodeDate(2024, 12, 20);
    struct Case {
        TDateTimePart part;
        int id;
        TDateTime when;
        const char* out;
    } cases[] = {
        {dtDateTime, 77, d, "2024-03-05 09:07"},
        {dtDate, 0, d, "2024-03-05"},
        {dtDate, 1, d, "2024/03/05"},
        {dtDate, 3, d, "2024年03月05日"},
        {dtDate, 100, d, "03/05/2024"},
        {dtDate, 101, d, "05/03/2024"},
        {dtTime, 0, d, "09:07"},
        {dtYear, 1, d, "24"},
        {dtYear, 201, d, "贰零贰肆"},
        {dtYear, 202, d, "贰肆"},
        {dtMonth, 0, d, "03"},
        {dtMonth, 201, d, "零叁"},
        {dtMonth, 202, d, "叁"},
        {dtMonth, 201, d20, "壹拾贰"},
        {dtDay, 201, d, "零伍"},
        {dtDay, 201, d20, "零贰拾"},
        {dtDay, 202, d20, "贰拾"},
        {dtDay, 1, d, "ERROR"},
        {dtHour, 5, d, "09"},
        {dtMinute, 5, d, "07"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TDateTimeFormatProcedure::GetValue(k.part, k.id, k.when), QString::fromUtf8(k.out))
            << int(k.part) << " " << k.id;
    EXPECT_EQ(TDateTimeFormatProcedure::GetTitle(dtDay, 1, d), "ERROR");
    EXPECT_EQ(TDateTimeFormatProcedure::GetTitleAndValue(dtDate, 3, d),
        "中文日期YYYY年MM月DD日 ------- 2024年03月05日");
    for (int n : {1, 9, 10, 11, 25, 30, 31})
        EXPECT_FALSE(TxBillChinese::CapitalDayOrMonth(n, true).isEmpty());
    EXPECT_EQ(TxBillChinese::CapitalDayOrMonth(1, true), "零壹");
    EXPECT_EQ(TxBillChinese::CapitalDayOrMonth(10, false), "壹拾");
    EXPECT_EQ(TxBillChinese::CapitalDayOrMonth(31, true), "叁拾壹");
}
