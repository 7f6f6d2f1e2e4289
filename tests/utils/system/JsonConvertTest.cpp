#include "JsonConvertTestTypes.h"

#include "utils/system/xJsonConvert2.h"

#include <gtest/gtest.h>

namespace jsonconverttest_detail {

JctRecord Sample()
{
    JctRecord r;
    r.BaseId = 9;
    r.Id = 5;
    r.Name = u"中\"x"_qs;
    r.Active = true;
    r.Amount = 12.5;
    r.Days = 45296.5;
    r.When = dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(8, 30, 0, 0);
    r.Big = 1234567890123LL;
    r.Sort = JctRecord::kPurchase;
    r.Mark = QLatin1Char('m');
    r.Small = -3;
    r.Address.City = u"杭州"_qs;
    r.Address.Zip = 310000;
    return r;
}

} // namespace jsonconverttest_detail

TEST(JsonConvert, RendezvousTextKeepsMemberOrder)
{
    JctRendezvous req;
    req.UserID = 7;
    req.ComputerName = u"前台"_qs;
    req.IpAddress = u"192.168.1.5"_qs;
    req.fdbFilePath = u"D:/Data/ParcelPrinter.fdb"_qs;
    req.IsCustomPassword = true;
    EXPECT_EQ(TxJsonConvert2::ToJsonText(req, false),
        u"{\"UserID\":7,\"ComputerName\":\"\\u524D\\u53F0\",\"IpAddress\":\"192.168.1.5\","
        "\"fdbFilePath\":\"D:/Data/ParcelPrinter.fdb\",\"IsCustomPassword\":true,\"BusinessPort\":0}"_qs);
}

TEST(JsonConvert, ObjectFieldsByType)
{
    const JctRecord r = jsonconverttest_detail::Sample();
    // Own members first, then the ancestor's; no 64-bit integer, no character;
    // the record member nested without its own record member.
    EXPECT_EQ(TxJsonConvert2::ToJsonText(r, false),
        u"{\"Id\":5,\"Name\":\"\\u4E2D\\\"x\",\"Active\":true,\"Amount\":12.5,"
        "\"Days\":45296.5,\"When\":\"2024-01-05 08:30:00\",\"Sort\":2,\"Small\":-3,"
        "\"Address\":{\"City\":\"\\u676D\\u5DDE\",\"Zip\":310000},\"BaseId\":9}"_qs);
    // As a record, a record member is left out.
    const TJsonOrderedObject rec = TxJsonConvert2::ToJsonObject_ForRecord(r.Address, true);
    EXPECT_EQ(rec.ToJsonText(), u"{\"City\":\"杭州\",\"Zip\":310000}"_qs);
}

TEST(JsonConvert, ChildObjects)
{
    JctNode a;
    JctNode b;
    a.Name = u"a"_qs;
    b.Name = u"b"_qs;
    a.Next = &b;
    b.Next = &a; // a cycle must end
    a.Address.City = u"x"_qs;
    EXPECT_EQ(TxJsonConvert2::ToJsonText(&a, false),
        u"{\"Name\":\"a\",\"Address\":{\"City\":\"x\",\"Zip\":0},\"Count\":3}"_qs);
    EXPECT_EQ(TxJsonConvert2::ToJsonText(&a, true),
        u"{\"Name\":\"a\",\"Next\":{\"Name\":\"b\",\"Address\":{\"City\":\"\",\"Zip\":0},\"Count\":3},"
        "\"Address\":{\"City\":\"x\",\"Zip\":0},\"Count\":3}"_qs);
    b.Next = nullptr;
    const TJsonOrderedObject json = TxJsonConvert2::ToJsonObject_ForObject(&b, true);
    EXPECT_EQ(json.IndexOf(u"Next"_qs), -1);
    EXPECT_EQ(TxJsonConvert2::ToJsonText(static_cast<const QObject*>(nullptr), true), u"{}"_qs);
}

TEST(JsonConvert, DeJsonRoundTrip)
{
    const JctRecord sample = jsonconverttest_detail::Sample();
    JctRecord r;
    ASSERT_TRUE(TxJsonConvert2::DeJson(TxJsonConvert2::ToJsonText(sample, true), r));
    EXPECT_EQ(r.BaseId, 9);
    EXPECT_EQ(r.Id, 5);
    EXPECT_EQ(r.Name, sample.Name);
    EXPECT_TRUE(r.Active);
    EXPECT_EQ(r.Amount, 12.5);
    EXPECT_NEAR(r.When, sample.When, 1e-9);
    EXPECT_EQ(r.Sort, JctRecord::kPurchase);
    EXPECT_EQ(r.Small, -3);
    EXPECT_EQ(r.Big, 0); // never written
    EXPECT_EQ(r.Address.City, QString()); // records are not read back
}

TEST(JsonConvert, DeJsonConversions)
{
    JctRecord r;
    r.Name = u"keep"_qs;
    r.Amount = 7;
    ASSERT_TRUE(TxJsonConvert2::DeJson(
        uR"({"id":1,"Id":"42","Active":"1","Big":9007199254740993,"Sort":"x","Small":70000,
             "When":"/Date(0+0800)/","Extra":true})"_qs,
        r));
    EXPECT_EQ(r.Id, 42); // matched exactly, case included
    EXPECT_EQ(r.Name, u"keep"_qs);
    EXPECT_EQ(r.Amount, 7);
    EXPECT_TRUE(r.Active);
    EXPECT_EQ(r.Big, 9007199254740993LL); // all 64 bits
    EXPECT_EQ(r.Sort, JctRecord::kNone);
    EXPECT_EQ(r.Small, 0); // does not fit a short
    EXPECT_NEAR(r.When, dtv::EncodeDate(1970, 1, 1) + 8.0 / 24, 1e-9);

    ASSERT_TRUE(
        TxJsonConvert2::DeJson(uR"({"Id":3000000000,"Amount":"x","Name":12.25,"Active":null})"_qs, r));
    EXPECT_EQ(r.Id, 0);
    EXPECT_EQ(r.Amount, 0);
    EXPECT_EQ(r.Name, u"12.25"_qs);
    EXPECT_FALSE(r.Active);

    r.Id = 5;
    EXPECT_FALSE(TxJsonConvert2::DeJson(u"[1]"_qs, r));
    EXPECT_FALSE(TxJsonConvert2::DeJson(QString(), r));
    EXPECT_EQ(r.Id, 5);

    JctNode node;
    ASSERT_TRUE(TxJsonConvert2::DeJson(uR"({"Name":"n","Count":9,"objectName":"x"})"_qs, &node));
    EXPECT_EQ(node.Name, u"n"_qs);
    EXPECT_EQ(node.objectName(), QString());
}

TEST(JsonConvert, SetFieldValueFromJson)
{
    JctRecord r;
    const QMetaObject& mo = JctRecord::staticMetaObject;
    const QMetaProperty id = mo.property(mo.indexOfProperty("Id"));
    const QMetaProperty mark = mo.property(mo.indexOfProperty("Mark"));
    EXPECT_TRUE(TxJsonConvert2::SetFieldValueFromJson(id, &r, QJsonValue(17)));
    EXPECT_EQ(r.Id, 17);
    EXPECT_FALSE(TxJsonConvert2::SetFieldValueFromJson(id, &r, QJsonValue(QJsonValue::Undefined)));
    EXPECT_EQ(r.Id, 17);
    EXPECT_FALSE(TxJsonConvert2::SetFieldValueFromJson(mark, &r, QJsonValue(u"z"_qs)));
    EXPECT_EQ(r.Mark, QChar());
    EXPECT_TRUE(TxJsonConvert2::SetFieldValueFromJson(id, &r, QJsonValue(u"$10"_qs)));
    EXPECT_EQ(r.Id, 16);
}
