/*
 * Checks how the five text fields of an address record are cleaned, compared, judged complete and
 * written out as text. Records are mostly filled through the setters, so what the later calls see
 * is already stripped of a leading colon and outer blanks. The validity tests move one field at a
 * time across a limit, and the text tests compare whole strings, separators and line breaks
 * included. The last test wraps a record with buyer, order and goods, whose fields are assigned
 * directly and so keep their blanks.
 */
#include "address/AddressRecord.h"

#include <gtest/gtest.h>

namespace addressrecordtest_detail {

// Goes through the setters, so an argument is stored cleaned: a colon inside the text survives,
// one at the very start does not.
TAddressRecord Make(const QString& name, const QString& company, const QString& numbers,
    const QString& address, const QString& postCode)
{
    TAddressRecord r;
    r.SetName(name);
    r.SetCompanyName(company);
    r.SetPhoneMobileNo(numbers);
    r.SetDetailedAddress(address);
    r.SetPostCode(postCode);
    return r;
}

} // namespace addressrecordtest_detail

using addressrecordtest_detail::Make;

TEST(AddressRecord, SettersDropOneLeadingColonOfEachKindAndTrim)
{
    // One input goes to all five setters and must be stored the same way by each; even a post code
    // is stored without a check of its content.
    struct Case {
        QString in;
        QString stored;
    };
    // The colon goes before the trim. "：:张三 " loses one full-width colon, one ASCII colon and then
    // the blank, while " ：张三" starts with a blank, so its colon stays.
    const Case cases[] = {
        {u"：张三"_qs, u"张三"_qs},
        {u"：:张三 "_qs, u"张三"_qs},
        {u"::张三"_qs, u":张三"_qs},
        {u"：：张三"_qs, u"：张三"_qs},
        {u"姓名：张三"_qs, u"姓名：张三"_qs},
        {u"  张三\t"_qs, u"张三"_qs},
        {u" ：张三"_qs, u"：张三"_qs}, // only a colon at the very start
        {u""_qs, u""_qs},
    };
    for (const Case& c : cases) {
        TAddressRecord r;
        r.SetName(c.in);
        r.SetCompanyName(c.in);
        r.SetPhoneMobileNo(c.in);
        r.SetDetailedAddress(c.in);
        r.SetPostCode(c.in);
        EXPECT_EQ(r.Name(), c.stored) << c.in.toStdString();
        EXPECT_EQ(r.CompanyName(), c.stored);
        EXPECT_EQ(r.PhoneMobileNo(), c.stored);
        EXPECT_EQ(r.DetailedAddress(), c.stored);
        EXPECT_EQ(r.PostCode(), c.stored);
    }
}

TEST(AddressRecord, DeleteNoiseCharsRemovesFullWidthColonsOnly)
{
    TAddressRecord r
        = Make(u"张：三"_qs, u"公司：A:B"_qs, u"138：00000000"_qs, u"杭州：西湖区"_qs, u"31：0012"_qs);
    // The colons here stand inside the text, where the setters leave them. The ASCII colon in
    // "A:B" must survive.
    r.DeleteNoiseChars();
    EXPECT_EQ(r.Name(), u"张三"_qs);
    EXPECT_EQ(r.CompanyName(), u"公司A:B"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000000"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"杭州西湖区"_qs);
    EXPECT_EQ(r.PostCode(), u"310012"_qs);
}

TEST(AddressRecord, CatPhoneMobileNoAddsEachNumberOnce)
{
    TAddressRecord r;
    // The first number goes into an empty field, so no comma may come before it.
    r.CatPhoneMobileNo(u"：13800000001"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001"_qs);
    r.CatPhoneMobileNo(u"13800000001"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001"_qs);
    // An empty number must not leave a trailing comma.
    r.CatPhoneMobileNo(u""_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001"_qs);
    // The new number is cleaned like a setter's input, then joined with an ASCII comma.
    r.AppendPhoneMobileNo(u":  0571-88880000 "_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001,0571-88880000"_qs);
    r.AppendPhoneMobileNo(u"0571-88880000"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001,0571-88880000"_qs);
}

TEST(AddressRecord, ClearTrimAllAndEmptiness)
{
    TAddressRecord r;
    EXPECT_TRUE(r.IsAllEmpty());
    EXPECT_FALSE(r.HasData());
    // A post code alone is enough to make the record count as holding data.
    r.SetPostCode(u"310012"_qs);
    EXPECT_FALSE(r.IsAllEmpty());
    EXPECT_TRUE(r.HasData());
    r.Clear();
    EXPECT_TRUE(r.IsAllEmpty());
}

TEST(AddressRecord, SameWithIgnoresBlanksCommasAndAsciiCase)
{
    const TAddressRecord a = Make(u"张三"_qs, u"杭州ABC软件有限公司"_qs, u"13800000001,0571-88880000"_qs,
        u"浙江省杭州市西湖区 文一路100号"_qs, u"310012"_qs);
    // Differs from the first record by a blank in the name, the case of "abc", a full-width comma
    // between the numbers and a missing blank in the address.
    const TAddressRecord b = Make(u"张 三"_qs, u"杭州abc软件有限公司"_qs, u"13800000001，0571-88880000"_qs,
        u"浙江省杭州市西湖区文一路100号"_qs, u"310012"_qs);
    EXPECT_TRUE(a.IsSameWith(b));
    EXPECT_TRUE(zAddressRecord::IsSameAddressText(u"Ａ,b，c d"_qs, u"Ａbcd"_qs));
    EXPECT_FALSE(zAddressRecord::IsSameAddressText(u"ａ"_qs, u"Ａ"_qs)); // full-width letters are not folded

    // Copied from the second record, so the spelling differences stay in play and only the post
    // code decides the result.
    TAddressRecord c = b;
    c.SetPostCode(u"310013"_qs);
    EXPECT_FALSE(a.IsSameWith(c));
    EXPECT_TRUE(a.IsSameWith_IngorePostCode(c));
    // One changed digit in the house number is a real difference, even when the post code is left
    // out.
    c.SetDetailedAddress(u"浙江省杭州市西湖区文一路101号"_qs);
    EXPECT_FALSE(a.IsSameWith_IngorePostCode(c));
}

TEST(AddressRecord, ValidityThresholds)
{
    const QString address6 = u"杭州西湖文一"_qs;
    struct Case {
        QString name;
        QString address;
        QString postCode;
        bool normal;
    };
    // Each limit is tried on both sides: a name of 1 to 10 characters (11 fails), an address of at
    // least 6 (5 fails), and a post code that is either empty or exactly six digits.
    const Case cases[] = {
        {u"张三"_qs, address6, u""_qs, true},
        {u"一二三四五六七八九十"_qs, address6, u""_qs, true},
        {u"一二三四五六七八九十一"_qs, address6, u""_qs, false},
        {u""_qs, address6, u""_qs, false},
        {u"张三"_qs, u"杭州西湖文"_qs, u""_qs, false},
        {u"张三"_qs, address6, u"31001"_qs, false},
        {u"张三"_qs, address6, u"310012"_qs, true},
        {u"张三"_qs, address6, u"31001a"_qs, false},
    };
    for (const Case& c : cases) {
        const TAddressRecord r = Make(c.name, u""_qs, u""_qs, c.address, c.postCode);
        EXPECT_EQ(r.IsValidAddress_Normal(), c.normal)
            << c.name.toStdString() << " " << c.address.toStdString() << " " << c.postCode.toStdString();
    }

    // The two-character address would fail the 6-character limit above, yet passes here: these
    // looser tests don't apply it.
    TAddressRecord r = Make(u"张三"_qs, u""_qs, u""_qs, u"杭州"_qs, u""_qs);
    EXPECT_TRUE(r.IsValid_Name_Address());
    EXPECT_FALSE(r.IsValid_Name_Address_PhoneNumber());
    r.SetPhoneMobileNo(u"13800000001"_qs);
    EXPECT_TRUE(r.IsValid_Name_Address_PhoneNumber());
    // An empty post code passes; one that is present must have six characters, so "31001" fails
    // below.
    EXPECT_TRUE(r.IsValid_Name_Address_PhoneNumber_PostCode());
    r.SetPostCode(u"abcdef"_qs); // only the length is tested
    EXPECT_TRUE(r.IsValid_Name_Address_PhoneNumber_PostCode());
    r.SetPostCode(u"31001"_qs);
    EXPECT_FALSE(r.IsValid_Name_Address_PhoneNumber_PostCode());

    // The Taobao test asks for 8 characters of address, no name or phone.
    TAddressRecord t = Make(u""_qs, u""_qs, u""_qs, u"浙江杭州西湖文一"_qs, u""_qs);
    // Exactly 8 characters; dropping the last one leaves 7 and fails.
    EXPECT_TRUE(t.IsValid_TaobaoAddress());
    t.SetDetailedAddress(u"浙江杭州西湖文"_qs);
    EXPECT_FALSE(t.IsValid_TaobaoAddress());
    t.SetDetailedAddress(u"浙江杭州西湖文一"_qs);
    // With the address back at 8 characters, the four-character post code alone causes the
    // failure.
    t.SetPostCode(u"3100"_qs);
    EXPECT_FALSE(t.IsValid_TaobaoAddress());
}

TEST(AddressRecord, TextForms)
{
    // All five fields are filled, so each form shows its full order and separators. The four Ewb
    // forms leave the post code out, and the third leaves out the address too.
    const TAddressRecord full = Make(u"张三"_qs, u"杭州ABC软件有限公司"_qs, u"13800000001"_qs,
        u"浙江省杭州市西湖区文一路100号"_qs, u"310012"_qs);
    EXPECT_EQ(full.ToString_01(),
        u"张三，浙江省杭州市西湖区文一路100号，杭州ABC软件有限公司，13800000001，310012"_qs);
    EXPECT_EQ(full.ToString_Name_Address_Company_PhoneNo_PostCode(), full.ToString_01());
    EXPECT_EQ(full.ToString_Name_Address_Company_PhoneNo(),
        u"张三，浙江省杭州市西湖区文一路100号，杭州ABC软件有限公司，13800000001"_qs);
    EXPECT_EQ(full.ToString_NoName(),
        u"浙江省杭州市西湖区文一路100号，杭州ABC软件有限公司，13800000001，310012"_qs);
    EXPECT_EQ(full.ToString_ForSalesPicked(),
        u"张三，13800000001，浙江省杭州市西湖区文一路100号，杭州ABC软件有限公司，310012"_qs);
    EXPECT_EQ(full.ToString_MsgBox(),
        u"姓名：张三\r\n地址：浙江省杭州市西湖区文一路100号\r\n公司：杭州ABC软件有限公司\r\n"
        u"电话：13800000001\r\n邮编：310012\r\n"_qs);
    EXPECT_EQ(full.ToEwbString1_NamePhoneAddress(),
        u"张三，13800000001\r\n浙江省杭州市西湖区文一路100号\r\n杭州ABC软件有限公司"_qs);
    EXPECT_EQ(full.ToEwbString2_NamePhoneCompany_Address(),
        u"张三 13800000001 杭州ABC软件有限公司\r\n浙江省杭州市西湖区文一路100号"_qs);
    EXPECT_EQ(full.ToEwbString3_CompanyNamePhone(), u"杭州ABC软件有限公司 张三 13800000001"_qs);
    EXPECT_EQ(full.ToEwbString4_CompanyNamePhoneAddress(),
        u"杭州ABC软件有限公司 张三 13800000001\r\n浙江省杭州市西湖区文一路100号"_qs);

    // Shows what empty fields do: most forms drop them with their separator, but HoldEmpty keeps
    // all four commas between five fields, and ForCopy keeps one line per field, so positions stay
    // fixed.
    const TAddressRecord sparse = Make(u"张三"_qs, u""_qs, u""_qs, u""_qs, u"310012"_qs);
    EXPECT_EQ(sparse.ToString_01(), u"张三，310012"_qs);
    EXPECT_EQ(sparse.ToString_Name_Address_Company_PhoneNo_PostCode_HoldEmpty(), u"张三，，，，310012"_qs);
    EXPECT_EQ(sparse.ToString_ForCopy(), u"张三\r\n\r\n\r\n\r\n310012\r\n"_qs);
    EXPECT_EQ(sparse.ToEwbString1_NamePhoneAddress(), u"张三"_qs);
    EXPECT_EQ(sparse.ToEwbString4_CompanyNamePhoneAddress(), u"张三"_qs); // no trailing line break

    // With no name, the line must begin with the phone number and not with a separator.
    const TAddressRecord noCompany = Make(u""_qs, u""_qs, u"13800000001"_qs, u"杭州"_qs, u""_qs);
    EXPECT_EQ(noCompany.ToEwbString1_NamePhoneAddress(), u"13800000001\r\n杭州"_qs);
    EXPECT_EQ(noCompany.ToEwbString2_NamePhoneCompany_Address(), u"13800000001\r\n杭州"_qs);
}

TEST(AddressRecord, DemoRecords)
{
    TAddressRecord s;
    s.FromDemo_Sender();
    // Only the length of the name is checked, here and for the receiver; the two names must also
    // differ.
    EXPECT_EQ(s.Name().size(), 2);
    EXPECT_EQ(s.DetailedAddress(), u"浙江省杭州市西湖区文一路8888号801室"_qs);
    EXPECT_EQ(s.CompanyName(), u"杭州ABC软件有限公司"_qs);
    EXPECT_EQ(s.PhoneMobileNo(), u"0571-8888xxxx 139571xxxxx"_qs);
    EXPECT_EQ(s.PostCode(), u"310000"_qs);
    TAddressRecord r;
    r.FromDemo_Receiver();
    EXPECT_EQ(r.Name().size(), 2);
    EXPECT_NE(r.Name(), s.Name());
    EXPECT_EQ(r.DetailedAddress(), u"广东省深圳市罗湖区深南中路9999号901室"_qs);
    EXPECT_EQ(r.CompanyName(), u"深圳XYZ电子有限公司"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"0755-8888xxxx 139755xxxxx"_qs);
    EXPECT_EQ(r.PostCode(), u"518000"_qs);
}

TEST(AddressRecord, WithOrderKeepsOrderAndGoodsOnClear)
{
    TAddressRecordWithOrder o;
    o.AddressRecord
        = Make(u"张三"_qs, u""_qs, u"13800000001"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs);
    // A plain field without a setter, so the outer blanks and the colon stay and show up in the
    // message text below.
    o.EBuyerID = u" tb：buyer01 "_qs;
    o.EOrderID = u"2601120001"_qs;
    o.EGoodsContent = u"茶叶，茶杯"_qs;
    EXPECT_TRUE(o.IsValidAddress());
    EXPECT_EQ(o.ToString_MsgBox(),
        o.AddressRecord.ToString_MsgBox()
            + u"买家ID： tb：buyer01 \r\n订单ID：2601120001\r\n商品名称：茶叶，茶杯\r\n"_qs);

    // Buyer and order IDs are compared as loosely as the address: blanks and ASCII case don't
    // count. The goods text does, so dropping "茶杯" makes the records differ.
    TAddressRecordWithOrder p = o;
    p.EBuyerID = u"TB：BUYER01"_qs;
    p.EOrderID = u" 2601120001 "_qs;
    EXPECT_TRUE(o.IsSameWith(p));
    p.EGoodsContent = u"茶叶"_qs;
    EXPECT_FALSE(o.IsSameWith(p));

    // For the buyer ID this removes the outer blanks as well as the full-width colon.
    o.DeleteNoiseChars();
    EXPECT_EQ(o.EBuyerID, u"tbbuyer01"_qs);
    // Clears the address and the buyer but keeps order ID and goods; the record is then no longer
    // valid, since validity needs the address.
    o.Clear();
    EXPECT_TRUE(o.AddressRecord.IsAllEmpty());
    EXPECT_TRUE(o.EBuyerID.isEmpty());
    EXPECT_EQ(o.EOrderID, u"2601120001"_qs);
    EXPECT_EQ(o.EGoodsContent, u"茶叶，茶杯"_qs);
    EXPECT_FALSE(o.IsValidAddress());
}
