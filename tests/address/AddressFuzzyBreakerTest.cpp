#include "address/AddressFuzzyBreaker.h"

#include <gtest/gtest.h>

TEST(AddressFuzzyBreaker, PiecesOnLinesFillAllFiveFields)
{
    TAddressFuzzyBreaker2017 b;
    ASSERT_TRUE(b.BreakText(
        u"310012\r\n13800000001\r\n张三\r\n杭州ABC软件有限公司\r\n浙江省杭州市西湖区文一路100号"_qs));
    EXPECT_EQ(b.AddressRecord.PostCode(), u"310012"_qs);
    EXPECT_EQ(b.AddressRecord.PhoneMobileNo(), u"13800000001"_qs);
    EXPECT_EQ(b.AddressRecord.Name(), u"张三"_qs);
    EXPECT_EQ(b.AddressRecord.CompanyName(), u"杭州ABC软件有限公司"_qs);
    EXPECT_EQ(b.AddressRecord.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
    EXPECT_TRUE(b.IsWholeInfo());
}

TEST(AddressFuzzyBreaker, FieldsSeparatedByBlanksOnlyNeedTheSecondAttempt)
{
    // Blanks part the pieces as commas do; the number takes only itself.
    TAddressFuzzyBreaker2017 b;
    ASSERT_TRUE(b.BreakText(u"310012 13800000001 张三 杭州ABC软件有限公司 浙江省杭州市西湖区文一路100号"_qs));
    EXPECT_EQ(b.AddressRecord.PostCode(), u"310012"_qs);
    EXPECT_EQ(b.AddressRecord.PhoneMobileNo(), u"13800000001"_qs);
    EXPECT_EQ(b.AddressRecord.Name(), u"张三"_qs);
    EXPECT_EQ(b.AddressRecord.CompanyName(), u"杭州ABC软件有限公司"_qs);
    EXPECT_EQ(b.AddressRecord.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
}

TEST(AddressFuzzyBreaker, PastedTexts)
{
    struct Case {
        QString text;
        bool whole;
        QString name;
        QString numbers;
        QString address;
        QString company;
        QString postCode;
    };
    const Case cases[] = {
        // Heads with colons go with their colon.
        {u"收件人：刘洋 手机：13912345678 广东省广州市天河区体育西路191号中石化大厦B座2501 邮编510620"_qs,
            true, u"刘洋"_qs, u"13912345678"_qs, u"广东省广州市天河区体育西路191号中石化大厦B座2501"_qs,
            u""_qs, u"510620"_qs},
        // The same number twice is kept once; "/" separates two numbers of one piece.
        {u"王芳，13800000001。13800000001；0571-88880000/13900000002，浙江省杭州市西湖区文三路90号东部软件园"_qs,
            true, u"王芳"_qs, u"13800000001,13900000002,0571-88880000"_qs,
            u"浙江省杭州市西湖区文三路90号东部软件园"_qs, u""_qs, u""_qs},
        // A head before a name goes; the name written against the number wins.
        {u"联系人王芳 13800000001\r\n李雷\r\n浙江省杭州市西湖区文三路90号"_qs, true, u"王芳"_qs,
            u"13800000001"_qs, u"浙江省杭州市西湖区文三路90号"_qs, u""_qs, u""_qs},
        // The one piece left is the address without a test, but 8 characters are too few.
        {u"张三，13800000001，西湖区文一路1号"_qs, false, u"张三"_qs, u"13800000001"_qs, u""_qs, u""_qs,
            u""_qs},
        {u"张三，13800000001，西湖区文一路10号"_qs, true, u"张三"_qs, u"13800000001"_qs,
            u"西湖区文一路10号"_qs, u""_qs, u""_qs},
        // Digits only never make an address.
        {u"张三，13800000001，12345678901234"_qs, false, u"张三"_qs, u"13800000001"_qs, u""_qs, u""_qs,
            u""_qs},
        // The shortest name-like piece wins; a company found by its middle word.
        {u"欧阳明华\r\n李四\r\n杭州华南科技有限\r\n0571-88880000\r\n北京市朝阳区建国路88号现代城5号楼1201室"_qs,
            true, u"李四"_qs, u"0571-88880000"_qs, u"北京市朝阳区建国路88号现代城5号楼1201室"_qs,
            u"杭州华南科技有限"_qs, u""_qs},
        // No surname: the first piece of 2 or 3 characters is the name.
        {u"阿斌\r\n13700000003\r\n新疆乌鲁木齐市天山区解放南路1号"_qs, true, u"阿斌"_qs, u"13700000003"_qs,
            u"新疆乌鲁木齐市天山区解放南路1号"_qs, u""_qs, u""_qs},
        // A company piece of 3 characters never ends as the company: the
        // likeness test refuses it, and a piece that passes it with a colon
        // in front (a doubled colon after its head) is 3 characters once
        // the field drops that colon, so the clean-up empties it.
        {u"张三\r\n13800000001\r\n星公司\r\n浙江省杭州市西湖区文一路100号"_qs, true, u"张三"_qs,
            u"13800000001"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u""_qs},
        {u"张三\r\n13800000001\r\n单位::星公司\r\n浙江省杭州市西湖区文一路100号"_qs, true, u"张三"_qs,
            u"13800000001"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u""_qs},
        // A name and a number but no address is not a whole address.
        {u"张三 13800000001"_qs, false, u"张三"_qs, u"13800000001"_qs, u""_qs, u""_qs, u""_qs},
        {u""_qs, false, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const Case& c : cases) {
        TAddressFuzzyBreaker2017 b;
        EXPECT_EQ(b.BreakText(c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(b.AddressRecord.Name(), c.name) << c.text.toStdString();
        EXPECT_EQ(b.AddressRecord.PhoneMobileNo(), c.numbers) << c.text.toStdString();
        EXPECT_EQ(b.AddressRecord.DetailedAddress(), c.address) << c.text.toStdString();
        EXPECT_EQ(b.AddressRecord.CompanyName(), c.company) << c.text.toStdString();
        EXPECT_EQ(b.AddressRecord.PostCode(), c.postCode) << c.text.toStdString();
    }
}

TEST(AddressFuzzyBreaker, OnlyThe2017BreakerDeletesTheReceiveAddressWord)
{
    const QString text = u"收货地址浙江省杭州市西湖区文一路100号，杭州ABC软件有限公司，张三，13800000001"_qs;
    TAddressFuzzyBreaker2017 b2017;
    ASSERT_TRUE(b2017.BreakText(text));
    EXPECT_EQ(b2017.AddressRecord.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
    EXPECT_EQ(b2017.AddressRecord.CompanyName(), u"杭州ABC软件有限公司"_qs);
    TAddressFuzzyBreaker plain;
    ASSERT_TRUE(plain.BreakText(text));
    EXPECT_EQ(plain.AddressRecord.DetailedAddress(), u"收货浙江省杭州市西湖区文一路100号"_qs);

    // With a colon after the word both lose everything up to the colon.
    const QString withColon = u"收货地址：浙江省杭州市西湖区文一路100号，张三，13800000001"_qs;
    ASSERT_TRUE(b2017.BreakText(withColon));
    ASSERT_TRUE(plain.BreakText(withColon));
    EXPECT_EQ(b2017.AddressRecord.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
    EXPECT_EQ(plain.AddressRecord.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
}
