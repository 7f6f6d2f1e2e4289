/*
 * Checks the parameter lists that supply values and SQL text for insert, update and where clauses.
 * Parameters enter one at a time through the AddParam family or in bulk from an object's members,
 * and the Make methods then join them into statement text in list order. Names and expressions
 * that don't pass the checks give a null parameter or an empty text, with the reason in LastError.
 * Most tests use a fresh list for each case, so neither entries nor errors carry over.
 */
#include "data/AnyFieldParam.h"

#include "SampleEntities.h"

#include <gtest/gtest.h>

namespace parameterstest_detail {

// Gives the names in list order and keeps duplicates, so a test can see both position and
// repetition.
QStringList ParamNames(const TAnyFieldParamList& AList)
{
    QStringList names;
    for (int i = 0; i < AList.Count(); ++i)
        names.append(AList.Items(i)->ParamName());
    return names;
}

// The fractions 45000.5 and 2.5 are exact in binary, so the tests can compare them for equality.
// Money is left unassigned.
TEntity_SampleSales SampleSales()
{
    TEntity_SampleSales sales;
    sales.SalesID = 7;
    sales.GroupID = 3;
    sales.GroupName = u"华东"_qs;
    sales.FriendName = u"张三"_qs;
    sales.SalesDate = 45000.5;
    sales.Qty = 2.5;
    sales.IsPaid = true;
    return sales;
}

} // namespace parameterstest_detail

TEST(Parameters, AddParamReplacesByNameInPlaceWhileTypedAddsAppend)
{
    TDataParameters params;
    params.AddParam(u"SalesID"_qs, QString(), 1);
    params.AddParam(u"FriendName"_qs, u"Friend"_qs, u"a"_qs);
    // The name matches the first parameter despite its different case. The count stays at 2, the
    // same object comes back, and its field name, parameter name and value are all overwritten.
    TAnyFieldParam* again = params.AddParam(u"salesid"_qs, u"SALESID"_qs, 2);
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(again, params.Items(0));
    EXPECT_EQ(again->FieldName(), u"salesid"_qs);
    EXPECT_EQ(again->ParamName(), u"SALESID"_qs);
    EXPECT_EQ(again->VariantValue(), QVariant(2));
    // Lookup goes by parameter name, ignoring case, and not by field name. The second entry is
    // therefore found as "friend" but not as "FriendName".
    EXPECT_EQ(params.FindParam(u"friend"_qs), params.Items(1));
    EXPECT_EQ(params.FindParam(u"FriendName"_qs), nullptr);

    // The typed add doesn't look for an existing name, so Qty now stands in the list twice.
    params.AddParam_Int32(u"Qty"_qs, 1);
    params.AddParam_Int32(u"Qty"_qs, 2);
    EXPECT_EQ(parameterstest_detail::ParamNames(params),
        (QStringList {u"SALESID"_qs, u"Friend"_qs, u"Qty"_qs, u"Qty"_qs}));

    // The later of two same-named parameters goes first.
    EXPECT_TRUE(params.DeleteParam(u"QTY"_qs));
    // The entry with value 2 was removed, and the earlier one with value 1 remains.
    ASSERT_EQ(params.Count(), 3);
    EXPECT_EQ(params.Items(2)->VariantValue(), QVariant(1));
    EXPECT_FALSE(params.DeleteParam(u"Missing"_qs));
    EXPECT_EQ(params.Count(), 3);
    EXPECT_EQ(params.Items(3), nullptr);
    EXPECT_EQ(params.Items(-1), nullptr);
}

TEST(Parameters, ValueKindsStayApart)
{
    TDataParameters params;
    // The parameters are added while this table is being built. Braced initialisers are evaluated
    // from left to right, so the AddOne entry is the one at index 0. The values 1LL << 40 and
    // 4000000000 don't fit a signed 32-bit integer, so a mix-up of kinds would change them.
    const struct {
        TAnyFieldParam* param;
        QMetaType kind;
        QVariant value;
    } cases[] = {
        {params.AddOne(), QMetaType::fromType<quint8>(), QVariant::fromValue(quint8(0))},
        {params.AddParam_Int32(u"A"_qs, -5), QMetaType::fromType<int>(), -5},
        {params.AddParam_Int64(u"B"_qs, 1LL << 40), QMetaType::fromType<qlonglong>(), qlonglong(1LL << 40)},
        {params.AddParam_DWORD(u"C"_qs, 4000000000u), QMetaType::fromType<uint>(), 4000000000u},
        {params.AddParam_Double(u"D"_qs, 0.5), QMetaType::fromType<double>(), 0.5},
        {params.AddParam_DateTime(u"E"_qs, 45000.5), QMetaType::fromType<TVarDateTime>(),
            QVariant::fromValue(TVarDateTime(45000.5))},
        {params.AddParam(u"F"_qs, QString(), QVariant()), QMetaType(), QVariant()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.param->ParamValueType(), vtVariant) << c.param->FieldName().toStdString();
        // The type needs a check of its own, because QVariant can find two numbers of different
        // types equal.
        EXPECT_EQ(c.param->VariantValue().metaType(), c.kind) << c.param->FieldName().toStdString();
        EXPECT_EQ(c.param->VariantValue(), c.value) << c.param->FieldName().toStdString();
    }
    EXPECT_EQ(params.Items(0)->FieldName(), QString());

    const TAnyFieldParam* memo = params.AddParam_Memo(u"Remark"_qs, u"长文本"_qs);
    EXPECT_EQ(memo->ParamValueType(), vtMemo);
    EXPECT_EQ(memo->MemoValue(), u"长文本"_qs);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    QByteArray blob("\x00\x01\x02", 3);
    const TAnyFieldParam* stream = params.AddParam_Stream(u"Picture"_qs, blob);
    blob.clear(); // the parameter keeps its own bytes
    EXPECT_EQ(stream->ParamValueType(), vtStream);
    EXPECT_EQ(stream->StreamValue(), QByteArray("\x00\x01\x02", 3));
}

TEST(Parameters, StringLimit)
{
    // The emoji takes two UTF-16 units, so this text is four units long. The limit counts units: a
    // limit of 3 would split the pair, so the text is cut back to "ab". Limits of 0 and -1 leave
    // the text whole.
    const QString smile = QString::fromUtf16(u"ab\U0001F600");
    const struct {
        QString text;
        int limit;
        QString expected;
    } cases[] = {
        {u"abcdef"_qs, 0, u"abcdef"_qs},
        {u"abcdef"_qs, -1, u"abcdef"_qs},
        {u"abcdef"_qs, 3, u"abc"_qs},
        {u"abcdef"_qs, 6, u"abcdef"_qs},
        {u"收件人地址"_qs, 2, u"收件"_qs},
        {smile, 3, u"ab"_qs}, // never half a surrogate pair
        {smile, 4, smile},
    };
    for (const auto& c : cases) {
        TDataParameters params;
        EXPECT_EQ(params.AddParam_String(u"S"_qs, c.text, c.limit)->VariantValue(), QVariant(c.expected))
            << c.text.toStdString() << " " << c.limit;
    }
}

TEST(Parameters, StatementTexts)
{
    TDataParameters data;
    EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales"_qs), QString());
    EXPECT_EQ(data.MakeUpdateClause(u"t_Jxc_Sales"_qs), QString());
    data.AddParam_Int32(u"SalesID"_qs, 7);
    data.AddParam_String(u"FriendName"_qs, u"张三"_qs, 0);
    EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales"_qs),
        u"Insert Into t_Jxc_Sales(SalesID,FriendName) Values(:SalesID,:FriendName)"_qs);
    // Here the two names differ: the column part uses the field name Friend_Name2 and the
    // placeholder uses the parameter name, giving Friend_Name2=:P2.
    data.AddParam(u"Friend_Name2"_qs, u"P2"_qs, 1);
    ASSERT_NE(data.AddParam_Express(u"Qty"_qs, u"Qty+1"_qs), nullptr);
    EXPECT_EQ(data.MakeUpdateClause(u"t_Jxc_Sales"_qs),
        u"Update t_Jxc_Sales Set SalesID=:SalesID,FriendName=:FriendName,Friend_Name2=:P2,Qty=Qty+1 "_qs);
    // An expression goes into the value list, never behind a colon.
    EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales"_qs),
        u"Insert Into t_Jxc_Sales(SalesID,FriendName,Friend_Name2,Qty) Values(:SalesID,:FriendName,:P2,Qty+1)"_qs);

    TWhereParameters where;
    // An empty list gives no text at all, not even the word "where". Otherwise the clause starts
    // with a blank, so it can be put straight behind an update clause.
    EXPECT_EQ(where.MakeWhereClause(), QString());
    where.AddParam(u"GroupID"_qs, u"GroupID"_qs, 5);
    TAnyFieldParam* express = where.AddParam_Express(u"Qty"_qs, u"Qty+1"_qs);
    ASSERT_NE(express, nullptr);
    EXPECT_EQ(express->ParamValueType(), vtExpress);
    EXPECT_EQ(where.MakeWhereClause(), u" where GroupID=:GroupID and Qty=Qty+1"_qs);
}

TEST(Parameters, ExpressionsAreArithmeticOnly)
{
    // Accepted are names, plain decimal numbers, brackets and the four arithmetic signs. Two minus
    // signs in a row start a comment in SQL, so "Qty--1" is refused while "Qty - -1" with a blank
    // passes. Bracket depth is limited too: 20 levels pass and 40 don't.
    const struct {
        QString expression;
        bool accepted;
    } cases[] = {
        {u"Qty+1"_qs, true},
        {u" ( Qty - OutQty ) * 2 / 3.5 "_qs, true},
        {u"-1"_qs, true},
        {u"Qty - -1"_qs, true},
        {u"Qty"_qs, true},
        {QString(), false},
        {u"   "_qs, false},
        {u"Qty or 1"_qs, false},
        {u"1 or 1=1"_qs, false},
        {u"Qty; delete from t_Jxc_Sales"_qs, false},
        {u"Qty--1"_qs, false},
        {u"Qty/*x*/"_qs, false},
        {u"Qty+"_qs, false},
        {u"(Qty+1"_qs, false},
        {u"Qty+1)"_qs, false},
        {u"abs(Qty)"_qs, false},
        {u"1e5"_qs, false},
        {u"1."_qs, false},
        {u"'a'"_qs, false},
        {u"Qty||'x'"_qs, false},
        {u"数量+1"_qs, false},
        {QString(40, u'(') + u"1"_qs + QString(40, u')'), false},
        {QString(20, u'(') + u"1"_qs + QString(20, u')'), true},
    };
    for (const auto& c : cases) {
        TWhereParameters where;
        TAnyFieldParam* param = where.AddParam_Express(u"Qty"_qs, c.expression);
        // A refused expression returns null, adds nothing to the list and sets LastError, so
        // callers must test the pointer before using it.
        EXPECT_EQ(param != nullptr, c.accepted) << c.expression.toStdString();
        EXPECT_EQ(where.Count(), c.accepted ? 1 : 0) << c.expression.toStdString();
        EXPECT_EQ(where.LastError().isEmpty(), c.accepted) << c.expression.toStdString();
    }
    TWhereParameters where;
    // The field name is checked at the time of adding too, even when the expression itself is
    // fine.
    EXPECT_EQ(where.AddParam_Express(u"Qty = Qty"_qs, u"1"_qs), nullptr);
    EXPECT_EQ(where.Count(), 0);
}

TEST(Parameters, NamesThatAreNoIdentifiersGiveNoText)
{
    {
        TDataParameters data;
        data.AddParam_Int32(u"SalesID"_qs, 7);
        EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales; drop table t_Group"_qs), QString());
        EXPECT_FALSE(data.LastError().isEmpty());
        EXPECT_EQ(data.MakeUpdateClause(u"t_Jxc_Sales x"_qs), QString());
        // A bad table name leaves the parameters intact. The next call with a good name succeeds
        // and clears LastError.
        EXPECT_NE(data.MakeInsertSql(u"t_Jxc_Sales"_qs), QString());
        EXPECT_TRUE(data.LastError().isEmpty());
    }
    {
        TDataParameters data;
        // This add accepts the name with a blank in it; the refusal comes only when a statement
        // text is built.
        data.AddParam_Int32(u"Sales ID"_qs, 7);
        EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales"_qs), QString());
        EXPECT_EQ(data.MakeUpdateClause(u"t_Jxc_Sales"_qs), QString());
    }
    {
        TWhereParameters where;
        where.AddParam(u"GroupID"_qs, u"GroupID or 1=1"_qs, 5);
        EXPECT_EQ(where.MakeWhereClause(), QString());
        EXPECT_FALSE(where.LastError().isEmpty());
    }
    {
        // An expression changed after it was added is checked again.
        TWhereParameters where;
        where.AddParam_Express(u"Qty"_qs, u"Qty+1"_qs)->SetParamName(u"1 or 1=1"_qs);
        // An expression parameter carries its expression as its parameter name, so SetParamName
        // replaces the expression that was checked on adding. Building the clause has to check it
        // once more.
        EXPECT_EQ(where.MakeWhereClause(), QString());
    }
}

TEST(Parameters, FromAnEntityByMemberExpression)
{
    const TEntity_SampleSales sales = parameterstest_detail::SampleSales();
    {
        TDataParameters data;
        // The full-width comma separates names as well. The returned text lists the members taken,
        // joined with plain commas.
        EXPECT_EQ(data.AddParams_FromEntify(sales, u"SalesID，FriendName"_qs), u"SalesID,FriendName"_qs);
        EXPECT_EQ(data.MakeInsertSql(u"t_Jxc_Sales"_qs),
            u"Insert Into t_Jxc_Sales(SalesID,FriendName) Values(:SalesID,:FriendName)"_qs);
        EXPECT_EQ(data.Items(0)->VariantValue(), QVariant(7));
        EXPECT_EQ(data.Items(1)->VariantValue(), QVariant(u"张三"_qs));
    }
    {
        TDataParameters data;
        // Qty is present beforehand with 99. The bulk add changes its value to 2.5 but leaves it
        // at index 0, although the returned names follow the order of the entity's members.
        data.AddParam_Int32(u"Qty"_qs, 99);
        EXPECT_EQ(data.AddParams_FromEntify(sales, u"all,-GroupID"_qs),
            u"SalesID,GroupName,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
        // The parameter added before is replaced in its place.
        EXPECT_EQ(parameterstest_detail::ParamNames(data),
            (QStringList {u"Qty"_qs, u"SalesID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"SalesDate"_qs,
                u"Money"_qs, u"IsPaid"_qs}));
        EXPECT_EQ(data.FindParam(u"Qty"_qs)->VariantValue(), QVariant(2.5));
        // The entity holds the date as a plain number, and the parameter must carry it as a
        // TVarDateTime.
        EXPECT_EQ(
            data.FindParam(u"SalesDate"_qs)->VariantValue(), QVariant::fromValue(TVarDateTime(45000.5)));
        EXPECT_EQ(data.FindParam(u"IsPaid"_qs)->VariantValue(), QVariant(true));
    }
}

TEST(Parameters, OnlyTheEntityClassGivesParameters)
{
    TJxcSales business;
    business.SalesID = 9;
    business.DetailCount = 4;
    TDataParameters data;
    // An empty member expression takes every member of the entity class. DetailCount belongs to
    // the business class, so it is left out although it has a value.
    const QString names = data.AddParams_FromEntify(business, QString());
    EXPECT_EQ(names, u"SalesID,GroupID,GroupName,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    EXPECT_EQ(data.FindParam(u"DetailCount"_qs), nullptr);
    // Through a base reference the object is still seen whole.
    TDataParameters viaBase;
    const TKestBaseEntityInfo& base = business;
    // The names match those from the direct call, so the members come from the object's actual
    // class and not from the type of the reference.
    EXPECT_EQ(viaBase.AddParams_FromEntify(base, QString()), names);

    // The object's own class, business members included.
    TDataParameters own;
    // The result follows the class's member order, not the order of the request: SalesID was asked
    // for first but comes second.
    EXPECT_EQ(own.AddParams_FromObject(business, u"SalesID,DetailCount"_qs), u"DetailCount,SalesID"_qs);

    // No entity class: nothing.
    TSalesDraft draft;
    TDataParameters none;
    EXPECT_EQ(none.AddParams_FromEntify(draft, QString()), QString());
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.AddParams_FromObject(draft, u"all"_qs), u"SalesID,FriendName,Qty"_qs);

    // The table-name and key-value members never become parameters.
    T_EntityInfo_Group group;
    TDataParameters groupData;
    EXPECT_EQ(groupData.AddParams_FromEntify(group, u"all"_qs), u"GroupID,GroupName"_qs);
}
