#include "utils/system/JsonObjectHelper.h"
#include "utils/system/JsonOrderedObject.h"

#include "utils/text/DateTimeValue.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace jsonobjecttest_detail {

QJsonObject Parse(const char* text)
{
    const auto json = TJsonObjectFactory::CreateByJsonText(QString::fromUtf8(text));
    EXPECT_TRUE(json.has_value()) << text;
    return json.value_or(QJsonObject());
}

TDateTime At(int y, int m, int d, int h, int n, int s)
{
    return dtv::EncodeDate(y, m, d) + dtv::EncodeTime(h, n, s, 0);
}

} // namespace jsonobjecttest_detail

TEST(JsonObject, CreateByJsonText)
{
    for (const QString& text : {u"null"_qs, QString(), u"[1]"_qs, u"{"_qs, u"\"x\""_qs, u"12"_qs,
             u"{\"a\":1} x"_qs, u"{'a':1}"_qs}) {
        EXPECT_FALSE(TJsonObjectFactory::CreateByJsonText(text).has_value()) << text.toStdString();
    }
    const auto obj = TJsonObjectFactory::CreateByJsonText(u"  {}"_qs);
    ASSERT_TRUE(obj.has_value());
    EXPECT_TRUE(obj->isEmpty());
    const auto full = TJsonObjectFactory::CreateByJsonText(u"\r\n{\"名\":\"中\"}\r\n"_qs);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->value(u"名"_qs).toString(), u"中"_qs);
}

TEST(JsonObject, Paths)
{
    const QJsonObject o = jsonobjecttest_detail::Parse(
        R"({"code":0,"data":{"list":[{"no":"SF1"},{"no":"SF2","tags":[[5,6]]}],"a.b":7},"n":null})");
    struct Case {
        QString path;
        QJsonValue value;
    } cases[] = {
        {u"code"_qs, 0},
        {u"data.list[1].no"_qs, u"SF2"_qs},
        {u"data.list[1].tags[0][1]"_qs, 6},
        {u"data['a.b']"_qs, 7},
        {u"data[\"a.b\"]"_qs, 7},
        {u"n"_qs, QJsonValue(QJsonValue::Null)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TJSONObjectHelper::GetJsonValue(o, c.path), c.value) << c.path.toStdString();
    EXPECT_TRUE(TJSONObjectHelper::GetJsonValue(o, QString()).isObject());
    for (const QString& missing : {u"Code"_qs, u"data.list[2].no"_qs, u"data.list[x]"_qs, u"data.list."_qs,
             u"code.x"_qs, u"data..list"_qs, u"data.list[0"_qs, u"[0]"_qs, u"data.list[0]x"_qs}) {
        EXPECT_TRUE(TJSONObjectHelper::GetJsonValue(o, missing).isUndefined()) << missing.toStdString();
    }
}

TEST(JsonObject, TypedReads)
{
    const QJsonObject o = jsonobjecttest_detail::Parse(
        R"({"t":true,"ts":"TRUE","i":12,"is":"-12","f":12.5,"big":3000000000,"s":"中","n":null,"z":0,"zs":"0","o":{}})");
    using namespace TJSONObjectHelper;
    EXPECT_TRUE(GetBoolean(o, u"t"_qs, false));
    EXPECT_TRUE(GetBoolean(o, u"ts"_qs, false));
    EXPECT_TRUE(GetBoolean(o, u"i"_qs, true)); // a number is no Boolean: the default
    EXPECT_FALSE(GetBoolean(o, u"missing"_qs, false));

    EXPECT_EQ(GetInteger(o, u"i"_qs, -1), 12);
    EXPECT_EQ(GetInteger(o, u"is"_qs, -1), -12);
    EXPECT_EQ(GetInteger(o, u"f"_qs, -1), -1); // not whole
    EXPECT_EQ(GetInteger(o, u"big"_qs, -1), -1); // beyond 32 bits
    EXPECT_EQ(GetInteger(o, u"s"_qs, -1), -1);
    EXPECT_EQ(GetInteger(o, u"n"_qs, -1), -1);
    EXPECT_EQ(GetInteger(o, u"missing"_qs, 42), 42);

    EXPECT_EQ(GetString(o, u"s"_qs, u"d"_qs), u"中"_qs);
    EXPECT_EQ(GetString(o, u"i"_qs, u"d"_qs), u"12"_qs);
    EXPECT_EQ(GetString(o, u"f"_qs, u"d"_qs), u"12.5"_qs);
    EXPECT_EQ(GetString(o, u"t"_qs, u"d"_qs), u"true"_qs);
    EXPECT_EQ(GetString(o, u"n"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(GetString(o, u"o"_qs, u"d"_qs), u"d"_qs);
    QString s = u"old"_qs;
    EXPECT_FALSE(TryGetString(o, u"missing"_qs, s));
    EXPECT_TRUE(s.isEmpty()); // cleared first

    int v = 99;
    EXPECT_FALSE(TryGetInteger(o, u"n"_qs, v));
    EXPECT_EQ(v, 99);

    EXPECT_TRUE(IsIntegerZero(o, u"z"_qs));
    EXPECT_TRUE(IsIntegerZero(o, u"zs"_qs));
    EXPECT_FALSE(IsIntegerZero(o, u"n"_qs));
    EXPECT_FALSE(IsIntegerZero(o, u"i"_qs));
    EXPECT_FALSE(IsIntegerZero(o, u"missing"_qs));
}

TEST(JsonObject, DateTimes)
{
    using jsonobjecttest_detail::At;
    // TZ=Asia/Shanghai: UTC+8.
    const QJsonObject o = jsonobjecttest_detail::Parse(R"({
        "ms0":"/Date(0)/", "lower":"/date(0)/", "ms":"/Date(1704414600000)/",
        "zone":"/Date(1704414600000+0800)/", "neg":"/Date(-86400000-0500)/", "junk":"/Date(abc)/",
        "text":"2024-01-05 08:30:00", "day":"2024-01-05", "iso":"2024-01-05T00:30:00Z",
        "num":45296.5, "bad":"soon", "n":null })");
    const TDateTime def = -1;
    struct Case {
        const char16_t* path;
        TDateTime expected;
    } cases[] = {
        {u"ms0", At(1970, 1, 1, 8, 0, 0)},
        {u"lower", At(1970, 1, 1, 8, 0, 0)},
        {u"ms", At(2024, 1, 5, 8, 30, 0)},
        {u"zone", At(2024, 1, 5, 8, 30, 0)}, // the count is UTC; the zone only says where it was made
        {u"neg", At(1969, 12, 31, 8, 0, 0)},
        {u"junk", At(1970, 1, 1, 8, 0, 0)},
        {u"text", At(2024, 1, 5, 8, 30, 0)},
        {u"day", At(2024, 1, 5, 0, 0, 0)},
        {u"iso", At(2024, 1, 5, 8, 30, 0)},
        {u"num", 45296.5},
        {u"bad", def},
        {u"n", def},
        {u"missing", def},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_NEAR(TJSONObjectHelper::GetDateTime(o, path, def), c.expected, 1e-9) << path.toStdString();
    }
    TDateTime v = 0;
    EXPECT_TRUE(TJSONObjectHelper::TryGetDateTime(o, u"text"_qs, v));
    EXPECT_NEAR(v, At(2024, 1, 5, 8, 30, 0), 1e-9);
    EXPECT_FALSE(TJSONObjectHelper::TryGetDateTime(o, u"bad"_qs, v));
}

TEST(JsonObject, OrderedObjectKeepsOrderAndRepeats)
{
    using namespace TJSONObjectHelper;
    TJsonOrderedObject child;
    AddString(child, u"z"_qs, u"1"_qs);
    AddString(child, u"a"_qs, u"2"_qs);
    TJsonOrderedObject o;
    AddInteger(AddString(o, u"name"_qs, u"a\"b\\c\n中"_qs), u"id"_qs, -7);
    AddBoolean(o, u"ok"_qs, true);
    AddFloat(o, u"f"_qs, 0.1 + 0.2);
    AddFloat(o, u"whole"_qs, 12.0);
    AddFloat(o, u"huge"_qs, 1e300);
    AddFloat(o, u"nan"_qs, std::nan(""));
    AddDateTime(o, u"when"_qs, jsonobjecttest_detail::At(2024, 1, 5, 8, 30, 0));
    o.Add(u"child"_qs, child);
    o.Add(u"arr"_qs, QJsonArray {1, u"x"_qs, QJsonValue()});
    AddInteger(o, u"id"_qs, 8); // appended, not replacing

    EXPECT_EQ(o.ToJsonText(),
        u"{\"name\":\"a\\\"b\\\\c\\u000A中\",\"id\":-7,\"ok\":true,\"f\":0.3,\"whole\":12,\"huge\":1E300,"
        "\"nan\":null,\"when\":\"2024-01-05 08:30:00\",\"child\":{\"z\":\"1\",\"a\":\"2\"},"
        "\"arr\":[1,\"x\",null],\"id\":8}"_qs);
    EXPECT_TRUE(o.ToJsonText(true).startsWith(u"{\"name\":\"a\\\"b\\\\c\\u000A\\u4E2D\",\"id\""_qs));

    // The text is JSON and reads back; of repeated names the first counts.
    const auto back = TJsonObjectFactory::CreateByJsonText(o.ToJsonText(true));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value(u"name"_qs).toString(), u"a\"b\\c\n中"_qs);
    EXPECT_EQ(o.Value(u"id"_qs), QJsonValue(-7));
    EXPECT_EQ(o.ToJsonObject().value(u"id"_qs), QJsonValue(-7));
    EXPECT_EQ(o.ToJsonObject().value(u"child"_qs).toObject().value(u"a"_qs), QJsonValue(u"2"_qs));
    EXPECT_EQ(o.Count(), 11);
    EXPECT_EQ(o.Name(10), u"id"_qs);
    ASSERT_NE(o.ChildObject(8), nullptr);
    EXPECT_EQ(o.ChildObject(8)->Name(0), u"z"_qs);
    EXPECT_EQ(o.ChildObject(0), nullptr);
    EXPECT_TRUE(o.Value(99).isUndefined());
    EXPECT_EQ(TJsonOrderedObject().ToJsonText(), u"{}"_qs);
}

TEST(JsonObject, OrderedArraysAndObjectsGivenAsText)
{
    // A given object is written exactly as it came; only one whole object is taken.
    const auto given = TJsonOrderedObject::FromObjectText(u" {\"z\":1.50,\"a\":[2]} "_qs);
    ASSERT_TRUE(given.has_value());
    for (const QString& bad : {u"{\"a\":1},{\"b\":2}"_qs, u"[1]"_qs, u"\"x\""_qs, u""_qs, u"{\"a\":"_qs})
        EXPECT_FALSE(TJsonOrderedObject::FromObjectText(bad).has_value()) << bad.toStdString();
    TJsonOrderedObject item;
    item.Add(u"z"_qs, 1).Add(u"a"_qs, 2);
    TJsonOrderedObject o;
    o.Add(u"list"_qs, std::vector<TJsonOrderedObject> {item, *given})
        .Add(u"empty"_qs, std::vector<TJsonOrderedObject> {});
    EXPECT_EQ(o.ToJsonText(), u"{\"list\":[{\"z\":1,\"a\":2},{\"z\":1.50,\"a\":[2]}],\"empty\":[]}"_qs);
    EXPECT_EQ(o.ToJsonObject().value(u"list"_qs).toArray().at(1).toObject().value(u"z"_qs).toDouble(), 1.5);
}
