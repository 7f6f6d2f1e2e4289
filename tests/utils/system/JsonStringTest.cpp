#include "utils/system/xJsonString.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(JsonString, Tests)
{
    struct Case {
        QString text;
        bool json;
        bool emptyOrNull;
    } cases[] = {
        {u"  {\"a\":1}\r\n"_qs, true, false},
        {u"[1,2]"_qs, true, false},
        {u"{}"_qs, true, false},
        {u"{"_qs, false, false},
        {u"[}"_qs, false, false},
        {QString(), false, true},
        {u" \t"_qs, false, true},
        {u" NULL "_qs, false, true},
        {u"nul"_qs, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxJsonString::IsJsonString(c.text), c.json) << c.text.toStdString();
        EXPECT_EQ(TxJsonString::IsEmptyStringOrNull(c.text), c.emptyOrNull) << c.text.toStdString();
    }
    const QString j = u"{\"Code\":0,\"ba\":1}"_qs;
    EXPECT_TRUE(TxJsonString::IsExistKey(j, u"code"_qs));
    EXPECT_FALSE(TxJsonString::IsExistKey(j, u"a"_qs)); // the key form starts with the quote
    EXPECT_FALSE(TxJsonString::IsExistKey(u"{\"Code\" :0}"_qs, u"Code"_qs));
}

TEST(JsonString, PickValue)
{
    struct Case {
        QString json;
        QString value;
    } cases[] = {
        {u"{\"a\": \"x,y\",\"b\":1}"_qs, u"x,y"_qs},
        {u"{\"a\":12,\"b\":1}"_qs, u"12"_qs},
        {u"{\"a\": 12 }"_qs, u"12"_qs},
        {u"{\"a\":[1,[2]],\"b\":1}"_qs, u"[1,[2]]"_qs},
        {u"{\"a\":{\"x\":{\"y\":1}},\"b\":1}"_qs, u"{\"x\":{\"y\":1}}"_qs},
        {u"{\"A\":1}"_qs, QString()}, // case-sensitive
        {u"{\"ba\":1}"_qs, QString()},
        {u"{\"a\":\"open}"_qs, QString()}, // no closing quote
        {u"{\"a\":[1,2}"_qs, QString()}, // no matching bracket
        {u"{\"a\":null}"_qs, u"null"_qs},
        {u"[{\"b\":0,\"a\":5}]"_qs, u"5"_qs},
        {u"{\"a\":5"_qs, QString()}, // runs off the end
        {u"{\"a\":\"\",\"b\":1}"_qs, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxJsonString::PickValue(c.json, u"a"_qs), c.value) << c.json.toStdString();
        EXPECT_EQ(TxJsonString::PickValueAsString(c.json, u"a"_qs), c.value);
    }
    const QString j = u"{\"n\":42,\"f\":2.5,\"t\":1,\"s\":\"True\",\"x\":\"no\"}"_qs;
    EXPECT_EQ(TxJsonString::PickValueAsInteger(j, u"n"_qs, -1), 42);
    EXPECT_EQ(TxJsonString::PickValueAsInteger(j, u"f"_qs, -1), -1);
    EXPECT_EQ(TxJsonString::PickValueAsInteger(j, u"missing"_qs, -1), -1);
    EXPECT_EQ(TxJsonString::PickValueAsFloat(j, u"f"_qs, -1), 2.5);
    EXPECT_EQ(TxJsonString::PickValueAsFloat(j, u"x"_qs, -1), -1);
    EXPECT_TRUE(TxJsonString::PickValueAsBoolean(j, u"t"_qs, false));
    EXPECT_TRUE(TxJsonString::PickValueAsBoolean(j, u"s"_qs, false));
    EXPECT_TRUE(TxJsonString::PickValueAsBoolean(j, u"x"_qs, true));
}

TEST(JsonString, ChildObjectsAndStringValues)
{
    const QString j = u"{\"data\": {\"a\":{\"b\":1},\"c\":2} ,\"n\":3,\"tail\":{\"z\":0}}"_qs;
    EXPECT_EQ(TxJsonString::GetChildJsonString(j, u"data"_qs), u"{\"a\":{\"b\":1},\"c\":2}"_qs);
    EXPECT_EQ(TxJsonString::GetChildJsonString(j, u"Data"_qs), QString());
    // Meant for objects: after a number the scan runs on to a later object's end.
    EXPECT_EQ(TxJsonString::GetChildJsonString(j, u"n"_qs), u"3,\"tail\":{\"z\":0}"_qs);
    EXPECT_EQ(TxJsonString::GetChildJsonString(u"{\"d\":{\"a\":1"_qs, u"d"_qs), QString());

    const QString s = u"{\"a\":\"xy\",\"b\": \"z\",\"c\":\"open"_qs;
    EXPECT_EQ(TxJsonString::GetStringValue_InString(s, u"a"_qs), u"xy"_qs);
    EXPECT_EQ(TxJsonString::GetStringValue_InString(s, u"b"_qs), QString());
    EXPECT_EQ(TxJsonString::GetStringValue_InString(s, u"c"_qs), QString());
    EXPECT_EQ(TxJsonString::GetStringValue_InPChar(s.constData(), u"a"_qs), u"xy"_qs);
    EXPECT_EQ(TxJsonString::GetStringValue_InPChar(nullptr, u"a"_qs), QString());
}

TEST(JsonString, Appending)
{
    struct Case {
        QString main;
        QString out;
    } cases[] = {
        {u"{\"a\":1}"_qs, u"{\"a\":1,\"b\":2}"_qs}, {u" {\"a\":1}\r\n"_qs, u"{\"a\":1,\"b\":2}"_qs},
        {u"{}"_qs, u"{\"b\":2}"_qs}, {u"{ \r\n }"_qs, u"{ \r\n \"b\":2}"_qs},
        {u" not json "_qs, u"not json"_qs}, {u"[1]"_qs, u"[1]"_qs}, // a pair cannot go into an array
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxJsonString::AppendItem_Integer(c.main, u"b"_qs, 2), c.out) << c.main.toStdString();

    EXPECT_EQ(TxJsonString::AppendItem_SubJson(u"{\"a\":1}"_qs, u"s"_qs, u"[1,{\"x\":2}]"_qs),
        u"{\"a\":1,\"s\":[1,{\"x\":2}]}"_qs);
    const QString withText = TxJsonString::AppendItem_String(u"{}"_qs, u"s"_qs, u"他说\"好\"\\\r\n"_qs);
    EXPECT_EQ(withText, u"{\"s\":\"他说\\\"好\\\"\\\\\\u000D\\u000A\"}"_qs);
    // What was appended reads back as it went in.
    const QJsonDocument doc = QJsonDocument::fromJson(withText.toUtf8());
    EXPECT_EQ(doc.object().value(u"s"_qs).toString(), u"他说\"好\"\\\r\n"_qs);
}

TEST(JsonString, ReplaceDataHolder)
{
    const QString j = u"{\"code\":0,\"Data\":\"\",\"data2\":\"\"}"_qs;
    struct Case {
        QString value;
        QString out;
    } cases[] = {
        {u"[1]"_qs, u"{\"code\":0,\"list\":[1],\"data2\":\"\"}"_qs},
        {u"{\"a\":\"b\"}"_qs, u"{\"code\":0,\"list\":{\"a\":\"b\"},\"data2\":\"\"}"_qs},
        {u"12"_qs, u"{\"code\":0,\"list\":12,\"data2\":\"\"}"_qs},
        {u"\"ok\""_qs, u"{\"code\":0,\"list\":\"ok\",\"data2\":\"\"}"_qs},
        {u"plain \"text\""_qs, u"{\"code\":0,\"list\":\"plain \\\"text\\\"\",\"data2\":\"\"}"_qs},
        {QString(), u"{\"code\":0,\"list\":\"\",\"data2\":\"\"}"_qs},
        {u"[1],[2]"_qs, u"{\"code\":0,\"list\":\"[1],[2]\",\"data2\":\"\"}"_qs},
    };
    for (const auto& c : cases) {
        const QString out = TxJsonString::ReplaceDataHolder(j, u"data"_qs, u"list"_qs, c.value);
        EXPECT_EQ(out, c.out) << c.value.toStdString();
        EXPECT_FALSE(QJsonDocument::fromJson(out.toUtf8()).isNull()) << out.toStdString();
    }
    EXPECT_EQ(TxJsonString::ReplaceDataHolder(j, u"code"_qs, u"x"_qs, u"1"_qs), j);
}

TEST(JsonString, Rewrites)
{
    EXPECT_EQ(TxJsonString::ReplaceTrueFalseToBoolean(u"{\"a\":\"true\",\"b\":\"false\",\"c\":\"True\"}"_qs),
        u"{\"a\":true,\"b\":false,\"c\":\"True\"}"_qs);
    EXPECT_EQ(TxJsonString::ReplaceTrueFalseToString(u"{\"a\":true,\"b\":false,\"c\": true}"_qs),
        u"{\"a\":\"true\",\"b\":\"false\",\"c\": true}"_qs);
    const QString loose = u"{ \"a b\" :\r\n\t\"x y\" }\n"_qs;
    EXPECT_EQ(TxJsonString::CompressJsonString(loose), u"{\"ab\":\t\"xy\"}"_qs);
    EXPECT_EQ(TxJsonString::ToSingleLine(loose), u"{\"ab\":\t\"xy\"}"_qs);
}
