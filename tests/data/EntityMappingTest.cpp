/*
 * Checks how rows and objects are copied into entity objects by matching member names, with the Qt
 * meta object saying which members there are. An entity class holds the table's columns, and a
 * business class may add members of its own; the entity calls touch the columns, while the object
 * calls take the business members too. The copying calls return the names they handled as a comma
 * list, so a test compares that list first and the values afterwards. Datasets are built in memory
 * by one helper, and the sample classes come from a shared header.
 */
#include "data/DataSet.h"
#include "data/KestBaseEntityInfo.h"
#include "data/xReflection.h"

#include "SampleEntities.h"
#include "support/ScriptedUi.h"

#include <QObject>

#include <gtest/gtest.h>

namespace entitymappingtest_detail {

// One open dataset with the given columns and rows.
std::unique_ptr<TDataSet> MakeDataSet(
    const QList<QPair<QString, TFieldType>>& AColumns, const QList<QList<QVariant>>& ARows, int ABcdScale = 2)
{
    // The steps have an order: columns are added before the dataset is opened, and rows are loaded
    // after that. The checks are EXPECT and not ASSERT, because an ASSERT returns without a value
    // and cannot stand in a function that returns one.
    auto ds = std::make_unique<TDataSet>();
    for (const auto& [name, type] : AColumns)
        EXPECT_NE(ds->AddField(name, type, TField::IsBcdType(type) ? ABcdScale : 0), nullptr);
    EXPECT_TRUE(ds->Open());
    EXPECT_TRUE(ds->LoadRecords(ARows)) << ds->LastError().toStdString();
    // The reading calls take the current record, so the cursor is put on the first row here.
    ds->First();
    return ds;
}

} // namespace entitymappingtest_detail

// A QObject with no entity class behind it. Two properties share names with entity columns and one
// does not, which shows that copying goes by name and passes over the rest.
class TEntitySampleObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int SalesID READ SalesID WRITE SetSalesID)
    Q_PROPERTY(QString FriendName READ FriendName WRITE SetFriendName)
    Q_PROPERTY(QString Unmatched READ Unmatched WRITE SetUnmatched)
public:
    int SalesID() const { return m_salesID; }
    void SetSalesID(int v) { m_salesID = v; }
    QString FriendName() const { return m_friendName; }
    void SetFriendName(const QString& v) { m_friendName = v; }
    QString Unmatched() const { return m_unmatched; }
    void SetUnmatched(const QString& v) { m_unmatched = v; }

private:
    int m_salesID = 0;
    QString m_friendName;
    // A starting value that differs from an empty string, so that overwriting it with nothing
    // would be noticed.
    QString m_unmatched = u"own"_qs;
};

TEST(EntityMapping, MemberExpressions)
{
    // The last three are never chosen, neither by "all" nor by their own name, as the last case
    // shows.
    const QStringList members {u"SalesID"_qs, u"GroupID"_qs, u"GroupName"_qs, u"FriendName"_qs,
        u"AllowDiscount"_qs, u"TableName"_qs, u"KeyIDValue"_qs, u"FKeyIDName"_qs};
    const struct {
        QString expression;
        QStringList chosen;
    } cases[] = {
        {QString(), {u"SalesID"_qs, u"GroupID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"  "_qs, {u"SalesID"_qs, u"GroupID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"ALL"_qs, {u"SalesID"_qs, u"GroupID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"all,-GroupID"_qs, {u"SalesID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"All －groupid　-SalesID"_qs, {u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"all,GroupID"_qs,
            {u"SalesID"_qs, u"GroupID"_qs, u"GroupName"_qs, u"FriendName"_qs, u"AllowDiscount"_qs}},
        {u"GroupName，FriendName"_qs, {u"GroupName"_qs, u"FriendName"_qs}},
        {u"friendname salesid"_qs, {u"SalesID"_qs, u"FriendName"_qs}},
        {u"Group"_qs, {}},
        // A list starting with a name that begins with "all" is still a list.
        {u"AllowDiscount,GroupID"_qs, {u"GroupID"_qs, u"AllowDiscount"_qs}},
        {u"TableName,KeyIDValue,FKeyIDName,GroupName"_qs, {u"GroupName"_qs}},
    };
    for (const auto& c : cases) {
        const TMemberExpression expression(c.expression);
        QStringList chosen;
        // Members are asked in their own order, so the order of the expression does not matter:
        // "friendname salesid" still gives SalesID before FriendName.
        for (const QString& m : members) {
            if (expression.Chooses(m))
                chosen.append(m);
        }
        EXPECT_EQ(chosen, c.chosen) << c.expression.toStdString();
    }
}

TEST(EntityMapping, EntityClassOfAnObject)
{
    // The test is on the start of the name, in either case, and the underscore is part of it:
    // TEntitySales fails for want of one, and TMyEntityInfo has the word in the wrong place.
    const struct {
        QString name;
        bool entity;
    } names[] = {{u"TEntity_SampleSales"_qs, true}, {u"tentityinfo_Group"_qs, true},
        {u"T_Entity_Goods"_qs, true}, {u"T_EntityInfo_Group"_qs, true}, {u"TEntitySales"_qs, false},
        {u"TJxcSales"_qs, false}, {u"TMyEntityInfo"_qs, false}, {QString(), false}};
    for (const auto& n : names)
        EXPECT_EQ(TxReflection::IsEntityClassName(n.name), n.entity) << n.name.toStdString();

    TJxcSales business;
    // Seen through the base reference the object must still answer for its real class. The answer
    // is the entity class behind TJxcSales, not TJxcSales itself, whose name does not mark an
    // entity.
    const TKestBaseEntityInfo& base = business;
    EXPECT_EQ(base.GetEntityInfoClass(), &TEntity_SampleSales::staticMetaObject);
    EXPECT_EQ(TxReflection::GetEntityInfoClass(business), &TEntity_SampleSales::staticMetaObject);
    EXPECT_EQ(T_EntityInfo_Group().GetEntityInfoClass(), &T_EntityInfo_Group::staticMetaObject);
    // With no entity class behind the object the answer is null, which the entity calls in later
    // tests turn into doing nothing.
    EXPECT_EQ(TSalesDraft().GetEntityInfoClass(), nullptr);
    TEntitySampleObject object;
    EXPECT_EQ(TxReflection::GetEntityInfoClass(object), nullptr);
}

TEST(EntityMapping, ReadingARowFillsOnlyTheEntityColumns)
{
    TDateTime salesDate = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 3, 5, 14, 30, 0, 0, salesDate));
    // The column salesid is written in lower case, while the returned list says SalesID: matching
    // ignores case and reports the member's own name. DetailCount is in the row but belongs to the
    // business class, and Extra has no member at all.
    const auto ds = entitymappingtest_detail::MakeDataSet(
        {{u"salesid"_qs, ftInteger}, {u"FriendName"_qs, ftWideString}, {u"SalesDate"_qs, ftDateTime},
            {u"Qty"_qs, ftFloat}, {u"Money"_qs, ftBCD}, {u"IsPaid"_qs, ftBoolean},
            {u"DetailCount"_qs, ftInteger}, {u"Extra"_qs, ftString}},
        {{12, u"张三 «测试»"_qs, salesDate, 2.5, QVariant::fromValue(TBcd(1234567, 2)), true, 99, u"x"_qs}});

    TJxcSales sales;
    // These three get values the row does not hold, so that a wrong write shows.
    sales.GroupName = u"kept"_qs;
    sales.DetailCount = 4;
    sales.DetailIDs = {1, 2};
    QStringList errors;
    EXPECT_EQ(sales.ReadFromDataSet(*ds, &errors), u"SalesID,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(sales.SalesID, 12);
    EXPECT_EQ(sales.FriendName, u"张三 «测试»"_qs);
    EXPECT_EQ(sales.SalesDate, salesDate);
    EXPECT_EQ(sales.Qty, 2.5);
    // TBcd(1234567, 2) is 12345.67.
    EXPECT_EQ(sales.Money, 12345.67);
    EXPECT_TRUE(sales.IsPaid);
    // Columns without a field, and members the dataset lacks, stay as they were.
    EXPECT_EQ(sales.GroupName, u"kept"_qs);
    EXPECT_EQ(sales.DetailCount, 4);
    EXPECT_EQ(sales.DetailIDs, (QList<int> {1, 2}));

    // Through the object's own class the business member is read too.
    EXPECT_EQ(TxReflection::DataSetToObject(*ds, sales),
        u"DetailCount,SalesID,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    // The 99 of the row arrives by this call only; ReadFromDataSet left the 4 in place.
    EXPECT_EQ(sales.DetailCount, 99);
}

TEST(EntityMapping, NullsReadAsEmptyValues)
{
    const auto ds = entitymappingtest_detail::MakeDataSet(
        {{u"SalesID"_qs, ftInteger}, {u"FriendName"_qs, ftString}, {u"SalesDate"_qs, ftDateTime},
            {u"Qty"_qs, ftFloat}, {u"IsPaid"_qs, ftBoolean}},
        {{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    TEntity_SampleSales sales;
    // Each member starts with a value of its own, since a null has to overwrite it and not be
    // skipped.
    sales.SalesID = 1;
    sales.FriendName = u"a"_qs;
    sales.SalesDate = 45000;
    sales.Qty = 3;
    sales.IsPaid = true;
    // A null column counts as read, so its name is in the list.
    EXPECT_EQ(sales.ReadFromDataSet(*ds), u"SalesID,FriendName,SalesDate,Qty,IsPaid"_qs);
    EXPECT_EQ(sales.SalesID, 0);
    EXPECT_TRUE(sales.FriendName.isEmpty());
    EXPECT_EQ(sales.SalesDate, 0);
    EXPECT_EQ(sales.Qty, 0);
    EXPECT_FALSE(sales.IsPaid);
}

TEST(EntityMapping, AValueThatDoesNotFitIsReportedAndTheRestIsRead)
{
    // SalesID and SalesDate arrive as text and need converting: "2024-01-02" becomes a date, while
    // 七 is no number for the integer member. The second row is there for the record count.
    const auto ds = entitymappingtest_detail::MakeDataSet(
        {{u"GroupName"_qs, ftString}, {u"SalesID"_qs, ftString}, {u"FriendName"_qs, ftString},
            {u"SalesDate"_qs, ftString}},
        {{u"华东"_qs, u"七"_qs, u"李四"_qs, u"2024-01-02"_qs},
            {u"华南"_qs, u"8"_qs, u"王五"_qs, u"someday"_qs}});
    TEntity_SampleSales sales;
    sales.SalesID = 5;
    QStringList errors;
    EXPECT_EQ(sales.ReadFromDataSet(*ds, &errors), u"GroupName,FriendName,SalesDate"_qs);
    // The failed member keeps the 5 it had, and columns after it are still read.
    EXPECT_EQ(sales.SalesID, 5);
    EXPECT_EQ(sales.FriendName, u"李四"_qs);
    EXPECT_EQ(sales.SalesDate, dtv::EncodeDate(2024, 1, 2));
    ASSERT_EQ(errors.size(), 1);
    const QStringList lines = errors.first().split(u'\n');
    // Fatal, because the lines are indexed below. They are a headline, the cause, a blank line,
    // the record number, the key field and the field that failed.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], u"读取DataSet记录时异常"_qs);
    EXPECT_TRUE(lines[1].contains(u"SalesID"_qs));
    EXPECT_EQ(lines[2], QString());
    // Position and count: the first of two records.
    EXPECT_EQ(lines[3], u"记录编号：1/2"_qs);
    // The first column serves as the key that tells the user which row is meant.
    EXPECT_EQ(lines[4], u"关键字段：GroupName=华东"_qs);
    EXPECT_EQ(lines[5], u"问题字段：SalesID=七"_qs);

    // A failing first column names no key field.
    const auto keyFirst
        = entitymappingtest_detail::MakeDataSet({{u"SalesDate"_qs, ftString}}, {{u"someday"_qs}});
    errors.clear();
    EXPECT_EQ(sales.ReadFromDataSet(*keyFirst, &errors), QString());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().split(u'\n').size(), 4);
    // The date from the earlier read survives the failed one.
    EXPECT_EQ(sales.SalesDate, dtv::EncodeDate(2024, 1, 2));

    // A caller that collects no errors leaves them to the user: one stop box each.
    ScriptedUi ui;
    ds->First();
    EXPECT_EQ(sales.ReadFromDataSet(*ds), u"GroupName,FriendName,SalesDate"_qs);
    // The headline becomes the caption of the box, and the text still ends with the field that
    // failed.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, u"读取DataSet记录时异常"_qs);
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconStop);
    EXPECT_TRUE(ui.Messages[0].Text.endsWith(u"问题字段：SalesID=七"_qs))
        << ui.Messages[0].Text.toStdString();
}

TEST(EntityMapping, NothingIsReadWithoutACurrentRecordOrEntityClass)
{
    const auto empty = entitymappingtest_detail::MakeDataSet({{u"SalesID"_qs, ftInteger}}, {});
    TEntity_SampleSales sales;
    sales.SalesID = 3;
    EXPECT_EQ(sales.ReadFromDataSet(*empty), QString());
    EXPECT_EQ(sales.SalesID, 3);
    // Has a column but is never opened, so there is no current record to read.
    TDataSet closed;
    closed.AddField(u"SalesID"_qs, ftInteger);
    EXPECT_EQ(sales.ReadFromDataSet(closed), QString());

    const auto ds = entitymappingtest_detail::MakeDataSet({{u"SalesID"_qs, ftInteger}}, {{8}});
    TSalesDraft draft;
    // The entity call finds no entity class behind the draft and leaves it alone, although the
    // names match. DataSetToObject further down goes by the object's own class and does read the
    // 8.
    EXPECT_EQ(draft.ReadFromDataSet(*ds), QString());
    EXPECT_EQ(draft.SalesID, 0);
    // A class that is not the object's own is refused.
    EXPECT_EQ(TxReflection::DataSetToT2(*ds, draft, &TEntity_SampleSales::staticMetaObject), QString());
    EXPECT_EQ(TxReflection::DataSetToObject(*ds, draft), u"SalesID"_qs);
    EXPECT_EQ(draft.SalesID, 8);
}

TEST(EntityMapping, ClearingEmptiesTheEntityColumnsOnly)
{
    TJxcSales sales;
    sales.SalesID = 1;
    sales.FriendName = u"a"_qs;
    sales.SalesDate = 45000;
    sales.Qty = 2;
    sales.IsPaid = true;
    sales.DetailCount = 3;
    EXPECT_TRUE(sales.ClearEntityInfo());
    EXPECT_EQ(sales.SalesID, 0);
    EXPECT_TRUE(sales.FriendName.isEmpty());
    EXPECT_EQ(sales.SalesDate, 0);
    EXPECT_EQ(sales.Qty, 0);
    EXPECT_FALSE(sales.IsPaid);
    // DetailCount is a member of the business class and not a column, so clearing leaves it.
    EXPECT_EQ(sales.DetailCount, 3);

    TSalesDraft draft;
    draft.SalesID = 4;
    // Without an entity class the call returns false and changes nothing.
    EXPECT_FALSE(draft.ClearEntityInfo());
    EXPECT_EQ(draft.SalesID, 4);
}

TEST(EntityMapping, CopyingBetweenEntities)
{
    TEntity_SampleSales source;
    source.SalesID = 7;
    source.GroupID = 2;
    source.GroupName = u"华北"_qs;
    source.FriendName = u"赵六"_qs;
    TJxcSales target;
    target.DetailCount = 5;
    // The list names the members that were copied, including those still at their defaults, such
    // as Qty. GroupID is left out, so the target keeps 0 while the source holds 2.
    EXPECT_EQ(target.CopyFromOtherInfo(source, u"all,-GroupID"_qs),
        u"SalesID,GroupName,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    EXPECT_EQ(target.SalesID, 7);
    EXPECT_EQ(target.GroupID, 0);
    EXPECT_EQ(target.FriendName, u"赵六"_qs);
    EXPECT_EQ(target.DetailCount, 5);

    // Only the members both entity classes have; the never-chosen ones stay.
    T_EntityInfo_Group group;
    group.TableName = u"own"_qs;
    // Without an expression the members common to both classes are taken.
    EXPECT_EQ(source.CopyToOtherInfo(group), u"GroupID,GroupName"_qs);
    EXPECT_EQ(group.GroupID, 2);
    EXPECT_EQ(group.GroupName, u"华北"_qs);
    EXPECT_EQ(group.TableName, u"own"_qs);

    TEntity_SampleSales back;
    // The group holds GroupID 2 as well, but the expression asks for the name alone.
    EXPECT_EQ(back.CopyFromOtherInfo(group, u"GroupName"_qs), u"GroupName"_qs);
    EXPECT_EQ(back.GroupID, 0);

    TSalesDraft draft;
    // A source without an entity class gives nothing to copy.
    EXPECT_EQ(back.CopyFromOtherInfo(draft), QString());
}

TEST(EntityMapping, CopyingBetweenObjectsAndEntities)
{
    TJxcSales sales;
    sales.SalesID = 11;
    sales.FriendName = u"钱七"_qs;
    sales.DetailCount = 2;
    TEntitySampleObject object;
    // DetailCount is 2 in the source but has no property of that name in the object.
    EXPECT_EQ(TxReflection::EntityToObject(sales, object), u"SalesID,FriendName"_qs);
    EXPECT_EQ(object.SalesID(), 11);
    EXPECT_EQ(object.FriendName(), u"钱七"_qs);
    EXPECT_EQ(object.Unmatched(), u"own"_qs);

    // A new number, so the next check cannot pass on the 11 of the first copy.
    object.SetSalesID(12);
    TEntity_SampleSales entity;
    EXPECT_EQ(TxReflection::ObjectToEntity(object, entity), u"SalesID,FriendName"_qs);
    EXPECT_EQ(entity.SalesID, 12);

    TJxcSales copy;
    // Object to object takes the business member along; entity to entity, from the same source,
    // leaves it at 0.
    EXPECT_EQ(TxReflection::ObjectToObject(sales, copy),
        u"DetailCount,SalesID,GroupID,GroupName,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    EXPECT_EQ(copy.DetailCount, 2);
    TJxcSales entityOnly;
    EXPECT_EQ(TxReflection::EntityToEntity(sales, entityOnly),
        u"SalesID,GroupID,GroupName,FriendName,SalesDate,Qty,Money,IsPaid"_qs);
    EXPECT_EQ(entityOnly.DetailCount, 0);

    // Same names, other types: converted to the destination's type.
    TSalesDraft draft;
    sales.Qty = 2.5;
    EXPECT_EQ(TxReflection::ObjectToObject(sales, draft), u"SalesID,FriendName,Qty"_qs);
    // The draft's Qty does not keep the fraction: 2.5 arrives as 2, not 3.
    EXPECT_EQ(draft.Qty, 2);
}

#include "EntityMappingTest.moc"
