// Row classes against the real tables: a row written from an entity and
// loaded back by its key keeps every value; loading by a select text of the
// caller's own; and what a missing key or a bad name leaves behind.

#include "SchemaDbFixture.h"
#include "data/AnyDBKeys.h"
#include "data/EntityLoader.h"
#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

namespace tableentityloadertest_detail {

using schemadb_fixture::SchemaDbTest;

// Adds nothing to SchemaDbTest; the separate name groups these tests into a suite of their own.
// They share its db, its ui and the Exec and Scalar helpers.
class EntityLoader : public SchemaDbTest { };

TEST_F(EntityLoader, AnEntityWrittenAndLoadedBackKeepsItsValues)
{
    TEntity_Jxc_Goods goods;
    goods.GroupID = 3;
    goods.GoodsNo = u"G-001"_qs;
    goods.GoodsName = u"不锈钢螺丝 M3×10"_qs;
    // The numbers differ in scale and sign, so a member rounded or cut on its way through the
    // column shows up below.
    goods.CostPrice = 0.12345;
    goods.SalesPrice = 1234567890.5;
    goods.StockQty = -2.5;
    goods.Weight = 0.001;
    goods.LowerLimit = 10;
    // Parameters gather in db from call to call, so what an earlier statement left is dropped
    // before the entity's fields go in.
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(goods, u"all"_qs);
    // The empty last argument names no further tables that hold the key. t_Jxc_Goods has no rows
    // yet, so its largest key counts as 0 and the insert gets 0 + 1 = 1.
    const int id = TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Jxc_Goods"_qs, u"GoodsID"_qs, QString());
    ASSERT_EQ(id, 1) << db.LastExceptionMessage.toStdString();

    // A second entity starts from its defaults, so each value checked below must have come from
    // the row.
    TEntity_Jxc_Goods back;
    ASSERT_TRUE(TEntityLoader::LoadSingleRecord_ByID(db, back, u"t_Jxc_Goods"_qs, u"GoodsID"_qs, id));
    EXPECT_EQ(back.GoodsID, 1);
    EXPECT_EQ(back.GroupID, 3);
    EXPECT_EQ(back.GoodsNo, goods.GoodsNo);
    EXPECT_EQ(back.GoodsName, goods.GoodsName);
    EXPECT_DOUBLE_EQ(back.CostPrice, 0.12345);
    EXPECT_DOUBLE_EQ(back.SalesPrice, 1234567890.5);
    EXPECT_DOUBLE_EQ(back.StockQty, -2.5);
    EXPECT_DOUBLE_EQ(back.Weight, 0.001);
    EXPECT_EQ(back.LowerLimit, 10);
    // Remark was never set, so it must come back empty; the check takes a null text as well as one
    // of no characters.
    EXPECT_TRUE(back.Remark.isEmpty());
}

TEST_F(EntityLoader, TextBinaryFlagAndDateColumnsRoundTrip)
{
    TEntity_Sys sys;
    sys.ID = 1;
    sys.CompanyName = u"小店"_qs;
    sys.SALESREPORT_MARGINMM_LEFT = 12.5;
    sys.SettingText = u"[Main]\r\nKey=值\r\n"_qs;
    // 5000 characters of three UTF-8 bytes each make 15000 bytes, far more than a short text would
    // exercise.
    sys.StatesText = QString(5000, u'长');
    // The length is given because the bytes begin with a zero, where a terminated string would end
    // at once. Three escaped bytes, a blank and six letters make the 10.
    sys.SAELSFRXBODY = QByteArray("\x00\x01\xFF binary", 10);
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(sys, u"all"_qs);
    // A plain DoInsert computes no key: the row is stored under the ID the entity carries, which
    // is why ID is set by hand above.
    ASSERT_TRUE(db.DoInsert(u"t_Sys"_qs)) << db.LastExceptionMessage.toStdString();

    TEntity_Sys back;
    ASSERT_TRUE(TEntityLoader::LoadSingleRecord_ByID(db, back, u"t_Sys"_qs, u"ID"_qs, 1));
    EXPECT_EQ(back.CompanyName, sys.CompanyName);
    EXPECT_DOUBLE_EQ(back.SALESREPORT_MARGINMM_LEFT, 12.5);
    EXPECT_EQ(back.SettingText, sys.SettingText);
    EXPECT_EQ(back.StatesText, sys.StatesText);
    EXPECT_EQ(back.SAELSFRXBODY, sys.SAELSFRXBODY);
    EXPECT_TRUE(back.FrxLogo.isEmpty());

    TEntity_BillTemplate tpl;
    tpl.TemplateID = 4;
    // One flag is true and the other false, so a loader that gave every flag the same value would
    // fail one of the two checks.
    tpl.PAPERENTERISHORIZONTAL = true;
    tpl.ACCURATEFEEDPAPER = false;
    tpl.PaperWidthMM = 230.5;
    tpl.LastPrintedDateTime = dtv::EncodeDate(2023, 12, 27) + dtv::EncodeTime(13, 45, 12, 345);
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(tpl, u"all"_qs);
    ASSERT_TRUE(db.DoInsert(u"t_Bill_Template"_qs)) << db.LastExceptionMessage.toStdString();
    TEntity_BillTemplate tplBack;
    ASSERT_TRUE(
        TEntityLoader::LoadSingleRecord_ByID(db, tplBack, u"t_Bill_Template"_qs, u"TemplateID"_qs, 4));
    EXPECT_TRUE(tplBack.PAPERENTERISHORIZONTAL);
    EXPECT_FALSE(tplBack.ACCURATEFEEDPAPER);
    EXPECT_DOUBLE_EQ(tplBack.PaperWidthMM, 230.5);
    // Date values count in days, so one millisecond is 1 / 86400000. Half of that is allowed,
    // because the stored timestamp need not give back the same double bit for bit.
    EXPECT_NEAR(tplBack.LastPrintedDateTime, tpl.LastPrintedDateTime, 0.5 / 86400000.0);
}

TEST_F(EntityLoader, AMissingKeyLeavesTheEntityAsItWas)
{
    Exec(u"insert into t_Group (GroupID, GroupName) values (5, '五金')"_qs);
    TEntity_Group group;
    // Blanks around the table name are dropped. This load also fills the entity, so that the
    // failed load of key 6 has values it could wrongly change.
    EXPECT_TRUE(TEntityLoader::LoadSingleRecord_ByID(db, group, u"  t_Group "_qs, u"GroupID"_qs, 5));
    EXPECT_EQ(group.GroupName, u"五金"_qs);
    EXPECT_FALSE(TEntityLoader::LoadSingleRecord_ByID(db, group, u"t_Group"_qs, u"GroupID"_qs, 6));
    EXPECT_EQ(group.GroupID, 5);
    EXPECT_EQ(group.GroupName, u"五金"_qs);

    // Neither a single plain name nor a select, so the load returns false. The count at the end
    // shows that the delete in the text did not run.
    EXPECT_FALSE(TEntityLoader::LoadSingleRecord_ByID(
        db, group, u"t_Group; delete from t_Group"_qs, u"GroupID"_qs, 5));
    // The key field must be a plain name too; a condition in its place makes the load fail.
    EXPECT_FALSE(TEntityLoader::LoadSingleRecord_ByID(db, group, u"t_Group"_qs, u"GroupID=5 or 1"_qs, 5));
    EXPECT_FALSE(TEntityLoader::LoadSingleRecord_ByID(db, group, u"t_Nothing"_qs, u"GroupID"_qs, 5));
    EXPECT_EQ(Scalar(u"select count(*) from t_Group"_qs).toInt(), 1);
}

TEST_F(EntityLoader, ASelectTextOfTheCallersOwnIsUsedAsItIs)
{
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendName, Profit) values (1, '甲', 10)"_qs);
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendName, Profit) values (2, '乙', 20)"_qs);
    Exec(u"insert into t_Jxc_Goods (GoodsID, GoodsNo, GoodsName) values (1, 'N-7', '钉子')"_qs);
    table_entities::TEntity_Jxc_Sales sales;
    // The key field names the parameter in the caller's text: 2 goes in for :SalesID. Both rows
    // have a Profit above 5, so it is the key that picks the second.
    EXPECT_TRUE(TEntityLoader::LoadSingleRecord_ByID(db, sales,
        u"select * from t_Jxc_Sales where SalesID = :SalesID and Profit > 5"_qs, u"SalesID"_qs, 2));
    EXPECT_EQ(sales.FriendName, u"乙"_qs);
    EXPECT_DOUBLE_EQ(sales.Profit, 20);

    TEntity_Jxc_Goods goods;
    EXPECT_TRUE(TEntityLoader::LoadSingleRecord_ByNo(db, goods, u"t_Jxc_Goods"_qs, u"GoodsNo"_qs, u"N-7"_qs));
    EXPECT_EQ(goods.GoodsName, u"钉子"_qs);
    EXPECT_FALSE(
        TEntityLoader::LoadSingleRecord_ByNo(db, goods, u"t_Jxc_Goods"_qs, u"GoodsNo"_qs, u"N-8"_qs));
}

// A select of the caller's own (or a column an older program left typed
// otherwise) can give a value its member cannot take: the load fails with the
// reason, the user is shown it, and the member keeps what it had.
TEST_F(EntityLoader, AValueThatCannotBecomeItsMemberFailsTheLoadAndIsSaid)
{
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendName, FriendID) values (1, '甲', 4)"_qs);
    // Three ways to miss the member: text that is no number, a number above 2147483647 (the
    // largest 32-bit int), and text that is no date. Each alias makes the value arrive under the
    // member's own name.
    const struct {
        const char* Column;
        const char* Member;
        QString Shown;
    } cases[] = {
        {"'abc' as FriendID", "FriendID", u"abc"_qs},
        {"cast(3000000000 as bigint) as FriendID", "FriendID", u"3000000000"_qs},
        {"'someday' as CreationDateTime", "CreationDateTime", u"someday"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        // Messages gather over the loop, and each case expects exactly one.
        ui.Messages.clear();
        table_entities::TEntity_Jxc_Sales sales;
        // 7 is neither the stored 4 nor anything the cases select, so finding it afterwards proves
        // the member was not written.
        sales.FriendID = 7;
        sales.CreationDateTime = 45000;
        const QString sql
            = u"select SalesID, FriendName, %1 from t_Jxc_Sales where SalesID = :SalesID"_qs.arg(
                QLatin1String(c.Column));
        EXPECT_FALSE(TEntityLoader::LoadSingleRecord_ByID(db, sales, sql, u"SalesID"_qs, 1));
        EXPECT_TRUE(db.LastExceptionMessage.contains(c.Shown)) << db.LastExceptionMessage.toStdString();
        EXPECT_EQ(sales.FriendID, 7);
        EXPECT_EQ(sales.CreationDateTime, 45000);
        // An assertion that ends the test, because the next lines read Messages[0].
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Caption, u"读取DataSet记录时异常"_qs);
        // The message names the field in capitals with the refused value, for example
        // FRIENDID=abc.
        EXPECT_TRUE(ui.Messages[0].Text.contains(
            u"问题字段：%1=%2"_qs.arg(QLatin1String(c.Member).toString().toUpper(), c.Shown)))
            << ui.Messages[0].Text.toStdString();
    }
    // The stored values themselves load.
    table_entities::TEntity_Jxc_Sales sales;
    // The same row loads by its table name, so the failures above came from the selected
    // expressions and not from the row.
    EXPECT_TRUE(TEntityLoader::LoadSingleRecord_ByID(db, sales, u"t_Jxc_Sales"_qs, u"SalesID"_qs, 1));
    EXPECT_EQ(sales.FriendID, 4);
}

TEST_F(EntityLoader, WithoutADatabaseObjectTheProgramsOneIsUsed)
{
    Exec(u"insert into t_Group (GroupID, GroupName) values (2, '二')"_qs);
    // SetAnyDB hands back the object set before. The fixture's db is put in its place only for the
    // one load, since it does not live past this test.
    TAnyDB_Firedac_Firebird* previous = SetAnyDB(&db);
    TEntity_Group group;
    const bool loaded = TEntityLoader::LoadSingleRecord_ByID(group, u"t_Group"_qs, u"GroupID"_qs, 2);
    // Put back before the checks, with the result kept in a variable, so that the program-wide
    // pointer is restored whatever they find.
    SetAnyDB(previous);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(group.GroupName, u"二"_qs);
}

// Needs no database and so no fixture: SelectText works on the text alone. A plain name becomes a
// select of all columns, a select in any letter case is only trimmed, and a name with an alias
// gives an empty text.
TEST(EntityLoaderText, TableNamesBecomeSelects)
{
    EXPECT_EQ(TEntityLoader::SelectText(u" t_Group "_qs), u"Select * from t_Group"_qs);
    EXPECT_EQ(
        TEntityLoader::SelectText(u" SELECT GroupID from t_Group "_qs), u"SELECT GroupID from t_Group"_qs);
    EXPECT_EQ(TEntityLoader::SelectText(u"t_Group g"_qs), QString());
}

} // namespace tableentityloadertest_detail
