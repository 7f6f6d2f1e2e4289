#include "utils/text/StringList.h"
#include "utils/text/xAddress.h"
#include "utils/text/xChineseSurname.h"

#include <gtest/gtest.h>

namespace contacttexttest_detail {

struct ContactTextCase {
    QString s;
    bool expected;
};

} // namespace contacttexttest_detail

using contacttexttest_detail::ContactTextCase;

TEST(ContactText, SurnameTableIsBuiltOnceWithItsSeventyOneLines)
{
    const TStringList& table = TxChineseSurname::GetSurnameList();
    EXPECT_EQ(&table, &TxChineseSurname::GetSurnameList());
    ASSERT_EQ(table.Count(), 71);
    EXPECT_EQ(table.Strings(0), u"赵钱孙李周吴郑王"_qs);
    EXPECT_EQ(table.Strings(50), u"游竺权逑盖益桓公"_qs);
    EXPECT_EQ(table.Strings(51), u"万俟 司马 上官 欧阳"_qs);
    EXPECT_EQ(table.Strings(70), u"闫 小 闪 侯 钟邱闵兰付肖"_qs);
}

TEST(ContactText, SurnameIsASubstringOfATableLine)
{
    const ContactTextCase cases[] = {
        {u"王"_qs, true},
        {u"欧阳"_qs, true},
        {u"赵钱"_qs, true}, // neighbours in a line count too
        {u"马 上"_qs, true}, // across the blank between 司马 and 上官
        {u"钱赵"_qs, false},
        {u"我"_qs, false},
        {u"a"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases) {
        EXPECT_EQ(TxChineseSurname::IsSurname1(c.s), c.expected) << c.s.toStdString();
        EXPECT_EQ(TxChineseSurname::IsSurname2(c.s), c.expected) << c.s.toStdString();
        EXPECT_EQ(TxChineseSurname::IsSurname3(c.s), c.expected) << c.s.toStdString();
    }
}

TEST(ContactText, IsStartWithSurname)
{
    const ContactTextCase cases[] = {
        {u"王明"_qs, true},
        {u"欧阳明"_qs, true},
        {u"赵钱"_qs, true},
        {u"小明"_qs, true},
        {u"万俟明"_qs, true},
        {u"我们"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxChineseSurname::IsStartWithSurname(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikePersonName)
{
    const ContactTextCase cases[] = {
        {u"小王"_qs, true}, {u"王明"_qs, true}, {u"欧阳明"_qs, true}, {u"王明华光"_qs, true},
        {u" 王明\t"_qs, true}, {u"王明[5678]"_qs, true}, {u"王[5678]"_qs, true}, {u"欧阳明华[5678]"_qs, true},
        {u"赵明华光辉"_qs, false}, // 5 characters
        {u"王"_qs, false}, {u"ab"_qs, false}, {u"我们"_qs, false}, {u"我明[5678]"_qs, false},
        {u"王明[567a]"_qs, false}, {u"王明华光辉[5678]"_qs, false}, // 11 characters
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsLikePersonName(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsEndWithBracket4Digits)
{
    const ContactTextCase cases[] = {
        {u"王[5678]"_qs, true},
        {u"王明[0000]"_qs, true},
        {u"[5678]"_qs, false},
        {u"王[56a8]"_qs, false},
        {u"王(5678)"_qs, false},
        {u"王[5678] "_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsEndWithBracket4Digits(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikePostCode)
{
    const ContactTextCase cases[] = {
        {u"100000"_qs, true},
        {u"000000"_qs, true},
        {u" 518000 "_qs, true},
        {u"000001"_qs, true},
        {u"10000"_qs, false},
        {u"1000000"_qs, false},
        {u"10000a"_qs, false},
        {u"-00001"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsLikePostCode(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikeMobileNo)
{
    const ContactTextCase cases[] = {
        {u"13800000000"_qs, true},
        {u" 19912345678 "_qs, true},
        {u"+8613800000000"_qs, true},
        {u"8613800000000"_qs, true},
        {u"1380000xxxx"_qs, true},
        {u"1380000XXXX"_qs, true},
        {u"13800000000-5678"_qs, true},
        {u"13800000000-567"_qs, true},
        {u"12800000000"_qs, false},
        {u"23800000000"_qs, false},
        {u"1380000000"_qs, false},
        {u"138000000000"_qs, false},
        {u"1380000000a"_qs, false},
        {u"13800000000-56"_qs, false},
        {u"13800000000-56a8"_qs, false},
        {u"13800000000/5678"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsLikeMobileNo(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikePhoneNo)
{
    const ContactTextCase cases[] = {
        {u"8888999"_qs, true},
        {u"88889999"_qs, true},
        {u"8888xxxx"_qs, true},
        {u"020-88889999"_qs, true},
        {u"0755 8888 9999"_qs, true},
        {u"010/88889999"_qs, true},
        {u"0755－8888\u30009999"_qs, true},
        {u"0755\\88889999"_qs, true},
        {u"+86-02088889999"_qs, true},
        {u"1000000"_qs, false}, // not above the limit
        {u"10000000"_qs, false},
        {u"20-88889999"_qs, false}, // no trunk 0
        {u"0208888"_qs, false}, // 7 digits starting with 0
        {u"020888899"_qs, false}, // 9 digits
        {u"0208888999912"_qs, false},
        {u"020-8888999a"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsLikePhoneNo(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikeMobilePhoneNoTakesEither)
{
    EXPECT_TRUE(TxAddress::IsLikeMobilePhoneNo(u" 13800000000 "_qs));
    EXPECT_TRUE(TxAddress::IsLikeMobilePhoneNo(u"020-88889999"_qs));
    EXPECT_FALSE(TxAddress::IsLikeMobilePhoneNo(u"深圳市"_qs));
    EXPECT_FALSE(TxAddress::IsLikeMobilePhoneNos(u"13800000000,020-88889999"_qs));
    EXPECT_EQ(TxAddress::CatPhoneMobileNos(u"13800000000"_qs, u"020-88889999"_qs), QString());
}

TEST(ContactText, IsLikeAddressByProvince)
{
    struct Case {
        QString s;
        bool needRoad;
        bool expected;
    };
    const Case cases[] = {
        {u"广东省深圳市"_qs, false, true},
        {u"广东省深圳市"_qs, true, false},
        {u"广东省深圳市南山区"_qs, true, true},
        {u"黑龙江哈尔滨道里区"_qs, true, true},
        {u"青海西宁"_qs, false, true},
        {u"深圳市南山区"_qs, false, false},
        {u" 广东省深圳市"_qs, false, false}, // a leading blank defeats the prefix
        {u""_qs, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxAddress::IsLikeAddress_ByProvince(c.s, c.needRoad), c.expected)
            << c.s.toStdString() << " " << c.needRoad;
}

TEST(ContactText, IsLikeAddressBySpecialCharCountsListEntries)
{
    const ContactTextCase cases[] = {
        {u"深圳市南山区科技路"_qs, true}, // 市, 区 and 路 listed twice
        {u"深圳市南山区"_qs, false},
        {u"深圳市南山区科技园"_qs, false}, // exactly 3
        {u"南山区科技园3栋5楼"_qs, true},
        {u"广东省深圳市南山区"_qs, false},
        {u""_qs, false},
    };
    for (const ContactTextCase& c : cases)
        EXPECT_EQ(TxAddress::IsLikeAddress_BySpecialChar(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, IsLikeCompanyName)
{
    const ContactTextCase byEnd[] = {
        {u"华南科技"_qs, true}, {u" 深圳华南有限公司 "_qs, true}, {u"南山实验小学"_qs, true},
        {u"科技"_qs, false}, {u"华南科"_qs, false}, {u"华南科技有限公司的人"_qs, false},
        {QString(16, u'华') + u"有限公司"_qs, true}, // 20 characters
        {QString(17, u'华') + u"有限公司"_qs, false}, // 21
    };
    for (const ContactTextCase& c : byEnd)
        EXPECT_EQ(TxAddress::IsLikeCompanyName_ByEnd(c.s), c.expected) << c.s.toStdString();

    const ContactTextCase byMiddle[] = {
        {u"深圳华南科技有限"_qs, true}, {u"科技华南深圳"_qs, true}, {u"华南科技"_qs, false},
        {u"深圳华南有限公司"_qs, false}, {QString(28, u'华') + u"科技"_qs, true}, // 30 characters
        {QString(29, u'华') + u"科技"_qs, false}, // 31
    };
    for (const ContactTextCase& c : byMiddle)
        EXPECT_EQ(TxAddress::IsLikeCompanyName_ByMiddle(c.s), c.expected) << c.s.toStdString();
}

TEST(ContactText, CatPhoneMobileNo)
{
    struct Case {
        QString main, sub, with, expected;
    };
    const Case cases[] = {
        {u"020-88889999"_qs, u"13800000000"_qs, u","_qs, u"020-88889999,13800000000"_qs},
        {u"13800000000"_qs, u"13800000000"_qs, u","_qs, u"13800000000"_qs},
        {u""_qs, u" 13800000000 "_qs, u","_qs, u"13800000000"_qs},
        {u" 020-88889999 "_qs, u""_qs, u","_qs, u"020-88889999"_qs},
        {u"020-88889999,13800000000"_qs, u"13800000000"_qs, u","_qs, u"020-88889999,13800000000"_qs},
        {u"1380000XXXX"_qs, u"1380000xxxx"_qs, u","_qs, u"1380000XXXX"_qs}, // ASCII case ignored
        {u""_qs, u""_qs, u","_qs, u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxAddress::CatPhoneMobileNo(c.main, c.sub, c.with), c.expected)
            << c.main.toStdString() << " + " << c.sub.toStdString();
}

TEST(ContactText, PhoneNumberAndCodeConversions)
{
    EXPECT_EQ(TxPhoneCode::PhoneNumberToCode(u"+86-138/0000－0000"_qs), u"008613800000000"_qs);
    EXPECT_EQ(TxPhoneCode::PhoneNumberToCode(u"020 8888"_qs), u"020 8888"_qs);

    struct Case {
        QString code, number;
    };
    const Case toNumber[] = {
        {u"01088889999"_qs, u"010-88889999"_qs},
        {u"02088889999"_qs, u"020-88889999"_qs},
        {u"075588889999"_qs, u"0755-88889999"_qs},
        {u"013800000000"_qs, u"13800000000"_qs},
        {u"0086108888"_qs, u"0086108888"_qs},
        {u"13800000000"_qs, u"13800000000"_qs},
        {u""_qs, u""_qs},
    };
    for (const Case& c : toNumber)
        EXPECT_EQ(TxPhoneCode::PhoneCodeToNumber(c.code), c.number) << c.code.toStdString();

    const Case deleteFirst0[] = {
        {u"013800000000"_qs, u"13800000000"_qs},
        {u"01088889999"_qs, u"01088889999"_qs},
        {u"02088889999"_qs, u"02088889999"_qs},
        {u"13800000000"_qs, u"13800000000"_qs},
    };
    for (const Case& c : deleteFirst0) {
        EXPECT_EQ(TxPhoneCode::DeleteFirst0_MobileNo(c.code), c.number) << c.code.toStdString();
        EXPECT_EQ(TxPhoneCode::PickedCodeToCode(c.code), c.number) << c.code.toStdString();
    }
    EXPECT_EQ(TxPhoneCode::PickedCodeToNumber(u"013800000000"_qs), u"13800000000"_qs);
    EXPECT_EQ(TxPhoneCode::PickedCodeToNumber(u"01088889999"_qs), u"010-88889999"_qs);
}

TEST(ContactText, NumbersToNumberListSplitsAtEveryCommaKind)
{
    TStringList list;
    list.Add(u"old"_qs);
    EXPECT_TRUE(TxPhoneCode::NumbersToNumberList(u"a，b；c;d,,e、f"_qs, list));
    EXPECT_EQ(
        list.ToStringList(), (QStringList {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u""_qs, u"e"_qs, u"f"_qs}));
}

TEST(ContactText, NumbersToCodes)
{
    EXPECT_EQ(TxPhoneCode::NumbersToCodes(u"020-8888，+86 138"_qs), u"[0208888][0086 138]"_qs);
    EXPECT_EQ(
        TxPhoneCode::NumbersToCodes(u" 13800000000 ;; ，020-88889999,"_qs), u"[13800000000][02088889999]"_qs);
    EXPECT_EQ(
        TxPhoneCode::NumbersToCodes(u"13800000000、0755-88889999"_qs), u"[13800000000][075588889999]"_qs);
    EXPECT_EQ(TxPhoneCode::NumbersToCodes(u""_qs), u""_qs);
}

TEST(ContactText, CodesToCodeListRoundTrip)
{
    TStringList list;
    list.Add(u"old"_qs);
    EXPECT_TRUE(
        TxPhoneCode::CodesToCodeList(TxPhoneCode::NumbersToCodes(u"13800000000；020-88889999"_qs), list));
    EXPECT_EQ(list.ToStringList(), (QStringList {u"13800000000"_qs, u"02088889999"_qs}));

    TxPhoneCode::CodesToCodeList(u"x[1]y[2"_qs, list);
    EXPECT_EQ(list.ToStringList(), QStringList {u"1"_qs});
}
