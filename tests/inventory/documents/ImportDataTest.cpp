// Receivers of the address book turned into customers: who becomes one,
// who counts as a repeat, and the window that runs it.

#include "DocumentsFixture.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/stock_reports/model/JxcImportData.h"
#include "inventory/stock_reports/screens/JxcFormImportData.h"
#include "shell/DmMainMenu.h"
#include "support/ModalDriver.h"
#include "ui/ShellRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

namespace importdatatest_detail {

// Five addresses and one supplier cover the cases of the conversion. Receivers 1 and 2 are new, 3
// is a sender and takes no part, 4 matches the supplier and 5 repeats receiver 1. That makes two
// customers and two repeats out of four receivers.
class ReceiversDb : public DocumentsDb {
protected:
    // The five texts go into one arg call, which fills %3 to %7 in a single pass, so a percent
    // sign inside a value is not taken for a placeholder. The values are pasted between quotes, so
    // they must not contain an apostrophe. A text left out is stored as an empty string, not as
    // null.
    void AddAddress(int AID, bool AIsSender, const QString& AName, const QString& AAddress,
        const QString& ACompany, const QString& APhone, const QString& APostCode = QString())
    {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Express_Address (AddressID, IsSender, Name, "
                                        "DetailedAddress, CompanyName, PhoneMobileNo, PostCode) "
                                        "values (%1, %2, '%3', '%4', '%5', '%6', '%7')")
                             .arg(AID)
                             .arg(AIsSender ? 1 : 0)
                             .arg(AName, AAddress, ACompany, APhone, APostCode)))
            << db.LastExceptionMessage.toStdString();
    }
    // Kind 1 marks a supplier and group 0 means no group. The contact is passed apart from the
    // supplier's name because the receiver's name is matched against the contact.
    void AddSupplier(int AID, const QString& AName, const QString& AContact, const QString& AAddress,
        const QString& APhones)
    {
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, "
                                "ContactName, Address, PhoneNumbers) values (%1, 1, 0, '%2', '%3', "
                                "'%4', '%5')")
                     .arg(AID)
                     .arg(AName, AContact, AAddress, APhones)))
            << db.LastExceptionMessage.toStdString();
    }
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        AddAddress(1, false, QStringLiteral("张三"), QStringLiteral("杭州市西湖区文三路100号"),
            QStringLiteral("西湖茶庄"), QStringLiteral("13800000001"), QStringLiteral("310000"));
        AddAddress(2, false, QStringLiteral("李四"), QStringLiteral("上海市浦东新区世纪大道1号"), QString(),
            QStringLiteral("13900000002"));
        AddAddress(3, true, QStringLiteral("王店主"), QStringLiteral("广州市天河区体育西路5号"), QString(),
            QStringLiteral("13700000003"));
        // Known as a supplier (case and blanks aside): a repeat, not a customer.
        AddAddress(4, false, QStringLiteral("Zhao"), QStringLiteral("南京市鼓楼区中山路8号"), QString(),
            QStringLiteral("13600000004"));
        // The supplier's own name differs from the receiver's. What agrees is the contact, the
        // address and the phone number, once blanks and letter case are ignored.
        AddSupplier(9, QStringLiteral("赵氏包装"), QStringLiteral(" ZHAO "),
            QStringLiteral("南京市鼓楼区中山路8号 "), QStringLiteral("13600000004"));
        // Same receiver under another company name: one customer only.
        AddAddress(5, false, QStringLiteral("张三"), QStringLiteral("杭州市西湖区文三路100号"),
            QStringLiteral("西湖茶庄分店"), QStringLiteral("13800000001"));
    }
    // Counts in the table, not in the cache, so it shows what was really stored.
    int Customers() { return Scalar(QStringLiteral("select count(*) from t_Jxc_Friend where FriendKind=0")); }
};

} // namespace importdatatest_detail

using importdatatest_detail::ReceiversDb;

TEST_F(ReceiversDb, ReceiversBecomeCustomersOnceAndRepeatsAreCounted)
{
    TImportResult result;
    QStringList statuses;
    QString error;
    // The status callback collects the progress lines and the error text is printed only if the
    // run fails.
    ASSERT_TRUE(TJxcMoveReceiverToCustomer::Run(
        result, [&](const QString& AStatus) { statuses << AStatus; }, &error))
        << error.toStdString();
    // Receivers 1 and 2 are converted. Receiver 4 is held back by the supplier and receiver 5 by
    // the customer that receiver 1 has just become, so rows made during the run count as known
    // too.
    EXPECT_EQ(result.SuccessCount, 2);
    EXPECT_EQ(result.RepeatCount, 2);
    EXPECT_EQ(result.FailedCount, 0);
    // The total is 4 and not 5, because the sender is left out before the counting.
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在转换... [4/4]"))) << statuses.join('|').toStdString();
    EXPECT_EQ(
        TJxcMoveReceiverToCustomer::SummaryLine(result), QStringLiteral("成功转换客户 2 个，忽略重复 2 个"));

    // In the database and in the cache, with the fields and the stamp.
    const TJxcFriend* shop = friends.Find_ByFriendName(QStringLiteral("西湖茶庄"), fkJxcCustomer);
    // Nothing reloads the cache between the run and this lookup, so the run itself must have put
    // the new customer there. The check is fatal since the pointer is used right below.
    ASSERT_NE(shop, nullptr);
    // Receivers 1 and 5 differ only in the company and the post code. The post code 310000 checked
    // below shows that the first of them became the customer.
    EXPECT_EQ(shop->ContactName, QStringLiteral("张三"));
    EXPECT_EQ(shop->Address, QStringLiteral("杭州市西湖区文三路100号"));
    EXPECT_EQ(shop->PhoneNumbers, QStringLiteral("13800000001"));
    EXPECT_EQ(shop->PostCode, QStringLiteral("310000"));
    EXPECT_EQ(shop->CreatorEmployeeName, QStringLiteral("王会计"));
    // Without a company the customer is named after the contact.
    EXPECT_NE(friends.Find_ByFriendName(QStringLiteral("李四"), fkJxcCustomer), nullptr);
    // The sender must not turn up as a customer.
    EXPECT_EQ(friends.Find_ByFriendName(QStringLiteral("王店主"), fkJxcCustomer), nullptr);
    EXPECT_EQ(Customers(), 2);

    // The second run finds every receiver already there.
    ASSERT_TRUE(TJxcMoveReceiverToCustomer::Run(result));
    // The same result object is passed again, and 0 here instead of 2 shows that each run starts
    // its counts afresh. All four receivers are repeats now. The callback and the error text may
    // be left out.
    EXPECT_EQ(result.SuccessCount, 0);
    EXPECT_EQ(result.RepeatCount, 4);
    EXPECT_EQ(Customers(), 2);
}

TEST_F(ReceiversDb, TheWindowShowsTheCountsRunsAndSaysHowItWent)
{
    QString countText;
    // The handler is set up before Show, because Show returns only after the window has closed.
    // The label is copied before the click, as the counts are those from before the conversion.
    modaldriver::WhenShown<TFormMoveReceiverToCustomer>([&](TFormMoveReceiverToCustomer* f) {
        countText = f->lblCount->text();
        f->btnStart->click();
    });
    EXPECT_TRUE(TFormMoveReceiverToCustomer_UI::Show(nullptr));
    EXPECT_EQ(countText, QStringLiteral("当前共有4个收件人，0个客户"));
    ASSERT_EQ(ui.Messages.size(), 1);
    // The message uses carriage return and line feed, so the line ends are unified before the
    // comparison.
    EXPECT_EQ(ui.Messages[0].Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        QStringLiteral("转换结束。\n成功转换客户 2 个，忽略重复 2 个\n\n请关闭岚杉软件，重新打开！"));
    EXPECT_EQ(Customers(), 2);
}

namespace importdatatest_detail {

// Another data file of this program, filled through its own attachment.
class MergeDb : public DocumentsDb {
protected:
    void Source(const QString& ASql) { SourceIn(other, ASql); }
    // Each call opens its own attachment, runs one statement and commits. Both objects go out of
    // scope at the end, so no connection or open transaction of the test is left on the file when
    // an import reads it. Without the commit the importing connection would not see the row.
    static void SourceIn(const TempFbDatabase& AFile, const QString& ASql)
    {
        fb::Connection connection;
        connection.attach(AFile.params());
        fb::Transaction tr(connection);
        tr.start();
        fb::Statement(tr, ASql).execute();
        tr.commit();
    }
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // The steps below need the database that the base class prepared, so they are skipped when
        // that failed.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(other.isValid()) << other.error().toStdString();
        // Here: a customer group of the same name, a supplier group named like
        // the source's customer group "零售", and a customer already known.
        AddGroup(7, QStringLiteral("批发客户"), gkJxcCustomer);
        // Same name but another kind: an import that looked only at the name would wrongly put the
        // source's retail customers into this supplier group.
        AddGroup(8, QStringLiteral("零售"), gkJxcSupplier);
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, "
                                "ContactName, Address, PhoneNumbers) values (1, 0, 7, '西湖茶庄', "
                                "'张三', '杭州市文三路100号', '13800000001')")));
        // The customer above went in by plain SQL, past the cache, so the cache is read again to
        // know it.
        ASSERT_TRUE(friends.LoadFromDB_All());

        // The source's keys 31 to 33 are unlike the keys 7 and 8 used here, so a group key copied
        // over unchanged would show in the checks. The blanks around the name must not stop it
        // from matching group 7.
        Source(QStringLiteral("insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) values "
                              "(31, ' 批发客户 ', 1, 0)"));
        Source(QStringLiteral("insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) values "
                              "(32, '零售', 1, 0)"));
        // Kind 0 is a goods group. No group of this name is set up here, so the import has to make
        // one.
        Source(QStringLiteral("insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) values "
                              "(33, '饮料', 0, 0)"));
        // The known customer again, case and blanks aside: a repeat.
        Source(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, "
                              "ContactName, Address, PhoneNumbers) values (5, 0, 31, ' 西湖茶庄', "
                              "'张三 ', '杭州市文三路100号', '13800000001')"));
        // A new customer in source group 31, expected in group 7 here. Its remark is looked up
        // later to see that the lesser fields travel too.
        Source(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, "
                              "ContactName, Remark) values (6, 0, 31, '东湖商行', '李四', '老客户')"));
        // The customer whose group has only a supplier namesake here.
        Source(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName) "
                              "values (7, 0, 32, '街口小店')"));
        // A supplier without a group, which must stay at group 0.
        Source(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName) "
                              "values (8, 1, 0, '纸箱厂')"));
        // An address known here (a leading colon and blanks aside), the same one as a
        // sender, and a new receiver.
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Express_Address (AddressID, IsSender, Name, "
                                        "DetailedAddress, CompanyName, PhoneMobileNo) values (1, 0, '张三', "
                                        "'杭州市文三路100号', '西湖茶庄', '13800000001')")));
        // The colon in front is the full-width one. With it and the blank before the address
        // removed, the row equals the address already here.
        Source(QStringLiteral("insert into t_Express_Address (AddressID, IsSender, Name, DetailedAddress, "
                              "CompanyName, PhoneMobileNo) values (11, 0, '：张三', ' 杭州市文三路100号', "
                              "'西湖茶庄', '13800000001')"));
        // All texts equal the known address, but it is a sender, and a sender is not a repeat of a
        // receiver. It is therefore imported.
        Source(QStringLiteral("insert into t_Express_Address (AddressID, IsSender, Name, DetailedAddress, "
                              "CompanyName, PhoneMobileNo) values (12, 1, '张三', '杭州市文三路100号', "
                              "'西湖茶庄', '13800000001')"));
        // The printed count is set to 3 so that a row stored with a fresh counter would be
        // noticed.
        Source(QStringLiteral("insert into t_Express_Address (AddressID, IsSender, Name, DetailedAddress, "
                              "PhoneMobileNo, PrintedCount) values (13, 0, '李四', '上海市世纪大道1号', "
                              "'13900000002', 3)"));
        // Equal but for the cost price: two goods.
        Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName, GoodsUnit, SalesPrice, "
                              "CostPrice, StockQty) values (3, 33, '矿泉水', '瓶', 2.5, 1.2, 40)"));
        Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName, GoodsUnit, SalesPrice, "
                              "CostPrice) values (4, 33, '矿泉水', '瓶', 2.5, 1.3)"));
    }
    // The group key stored for a customer or supplier of that exact name, 0 for one without a
    // group. As the name must match exactly, the lookup also shows that blanks around it were
    // removed on import.
    int GroupOf(const QString& AFriendName)
    {
        return Scalar(
            QStringLiteral("select GroupID from t_Jxc_Friend where FriendName='%1'").arg(AFriendName));
    }

    // A member, so each test gets its own source file, made before SetUp fills it. The schema kind
    // already holds the program's tables, which the inserts above rely on.
    TempFbDatabase other {TempFbDatabase::Kind::Schema};
};

} // namespace importdatatest_detail

using importdatatest_detail::MergeDb;

TEST_F(MergeDb, MergesByNameMapsGroupsAndASecondRunOnlyRepeats)
{
    TFdbImportResults results;
    QStringList statuses;
    QString error;
    // The source comes first and the target second; mixing them up would import this file into the
    // other.
    ASSERT_TRUE(TJxcImportFromFdb::Run(
        other.path(), tempDb.path(), results, [&](const QString& AStatus) { statuses << AStatus; }, &error))
        << error.toStdString();
    // Addresses 12 and 13 are new and 11 repeats. Customers 6 and 7 are new and 5 repeats.
    // Supplier 8 and goods 3 and 4 are all new.
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results),
        QStringLiteral("导入结束。\n成功导入地址 2 个，忽略重复 1 个\n成功导入客户 2 个，忽略重复 1 "
                       "个\n成功导入供应商 1 个，忽略重复 0 个\n"
                       "成功导入商品 2 个，忽略重复 0 个"));
    EXPECT_EQ(statuses.last(), QStringLiteral("导入结束"));

    // The customer group matched by name; a name only known as a supplier
    // group makes a customer group; the goods group is made.
    EXPECT_EQ(GroupOf(QStringLiteral("东湖商行")), 7);
    // The key of the group made by the import is not known beforehand. It is therefore checked by
    // what it must not be, neither no group nor the supplier group 8, and then by its kind.
    const int retail = GroupOf(QStringLiteral("街口小店"));
    EXPECT_NE(retail, 0);
    EXPECT_NE(retail, 8);
    EXPECT_EQ(Scalar(QStringLiteral("select GroupKind from t_Group where GroupID=%1").arg(retail)), 1);
    EXPECT_EQ(GroupOf(QStringLiteral("纸箱厂")), 0);
    // The join counts goods by the name and kind of their group. Both goods must be found, so the
    // group made for the first serves the second as well.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods g join t_Group p on p.GroupID=g.GroupID "
                              "where p.GroupName='饮料' and p.GroupKind=0")),
        2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend where Remark='老客户' and "
                                    "ContactName='李四'")),
        1);
    EXPECT_TRUE(friends.Find_ByFriendName(QStringLiteral("纸箱厂"), fkJxcSupplier) != nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("select PrintedCount from t_Express_Address where Name='李四'")), 3);
    // Only address 12 is a sender, so it must have kept its mark instead of arriving as a
    // receiver.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Express_Address where IsSender=1")), 1);

    // The same file again: only repeats, nothing written.
    ASSERT_TRUE(TJxcImportFromFdb::Run(other.path(), tempDb.path(), results, {}, &error))
        << error.toStdString();
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results),
        QStringLiteral("导入结束。\n成功导入地址 0 个，忽略重复 3 个\n成功导入客户 0 个，忽略重复 3 "
                       "个\n成功导入供应商 0 个，忽略重复 1 个\n"
                       "成功导入商品 0 个，忽略重复 2 个"));
    // One customer was here before, and the first run added two customers and one supplier.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")), 4);
    // The supplier group set up here and the customer group made by the first run. A third would
    // mean that the second run did not find its own group again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Group where GroupName='零售'")), 2);
}

// Prices too long for a double's digits arrive to the cent; goods without
// a name are refused and counted as failures.
TEST_F(MergeDb, LargePricesStayExactAndNamelessGoodsAreRefused)
{
    // The column keeps five decimals, so the cost price is held as 9999999999999.99000, which is
    // 18 digits, while a double is sure of only 15. The value must reach the target without
    // passing through one.
    Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, CostPrice, SalesPrice) values "
                          "(5, '大件', 9999999999999.99, 9999999999.99999)"));
    // One name of blanks and one null: both count as no name.
    Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, SalesPrice) values (6, '  ', 1)"));
    Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, SalesPrice) values (7, null, 2)"));
    TFdbImportResults results;
    QString error;
    ASSERT_TRUE(TJxcImportFromFdb::Run(other.path(), tempDb.path(), results, {}, &error))
        << error.toStdString();
    // The two goods from SetUp and the large one succeed, the two nameless ones fail without
    // stopping the run.
    EXPECT_EQ(results.Goods.SuccessCount, 3);
    EXPECT_EQ(results.Goods.FailedCount, 2);
    // The part about failures appears only when there are some; the summaries without a failure
    // end after the repeats.
    EXPECT_TRUE(TJxcImportFromFdb::SummaryText(results).endsWith(
        QStringLiteral("成功导入商品 3 个，忽略重复 0 个，失败 2 个")))
        << TJxcImportFromFdb::SummaryText(results).toStdString();
    db.ClearSqlTextAndParams();
    // The database itself turns the prices into text, so the check does not lose digits on its own
    // way out.
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select cast(CostPrice as varchar(30)) || ' ' || "
                                                "cast(SalesPrice as varchar(30)) from t_Jxc_Goods "
                                                "where GoodsName='大件'"))
                  .toString(),
        QStringLiteral("9999999999999.99000 9999999999.99999"));
    // Trim and coalesce bring blank, empty and null names to the same value, so this finds a
    // nameless goods in whatever form it was stored.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where coalesce(trim(GoodsName), '') = ''")),
        0);
}

TEST_F(MergeDb, RefusesTheCurrentFileAndAFileItCannotRead)
{
    TFdbImportResults results;
    QString error;
    // Source and target given by the very same path, the plainest case.
    EXPECT_FALSE(TJxcImportFromFdb::Run(tempDb.path(), tempDb.path(), results, {}, &error));
    EXPECT_EQ(error, QStringLiteral("源文件和目标文件是同一个，请选择其它数据文件！"));
    // The same file by a link or by a second name of it.
    QTemporaryDir names;
    const QString link = names.filePath(QStringLiteral("link.fdb"));
    const QString second = names.filePath(QStringLiteral("second.fdb"));
    // This makes a symbolic link, which leads back to the data file once its path is resolved.
    ASSERT_TRUE(QFile::link(tempDb.path(), link));
    // This makes a hard link, a second name with equal rights. Resolving the path does not lead to
    // the first name, so only the identity of the file itself can tell that both are one.
    ASSERT_EQ(::link(QFile::encodeName(tempDb.path()).constData(), QFile::encodeName(second).constData()), 0);
    for (const QString& path : {link, second}) {
        // The text of the pass before is dropped, otherwise it could satisfy the comparison for
        // the second path.
        error.clear();
        EXPECT_FALSE(TJxcImportFromFdb::Run(path, tempDb.path(), results, {}, &error)) << path.toStdString();
        EXPECT_EQ(error, QStringLiteral("源文件和目标文件是同一个，请选择其它数据文件！"));
    }

    // A valid database, but without the program's tables. It can be opened, so the refusal has to
    // come from looking for the tables.
    TempFbDatabase empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(TJxcImportFromFdb::Run(empty.path(), tempDb.path(), results, {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("不是岚杉数据文件！"))) << error.toStdString();
    // Only the customer from SetUp is there: none of the refused runs wrote anything.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")), 1);
}

TEST_F(MergeDb, TheWindowMergesTheChosenFileAndRefusesTheCurrentOne)
{
    // The window takes the current file from here, and the comparison with the chosen file depends
    // on it.
    app.fdbFilePath = tempDb.path();
    modaldriver::WhenShown<TFormImportSingleVersion>([&](TFormImportSingleVersion* f) {
        // The refusal leaves the window open, so a second file can be tried in the same showing.
        f->ImportFile(tempDb.path());
        f->ImportFile(other.path());
    });
    EXPECT_TRUE(TFormImportFormSingleVersion_UI::Show(nullptr));
    // Exactly one message for each file, in the order of the calls. The check is fatal because
    // both are read by position.
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("源文件和目标文件是同一个，请选择其它数据文件！"));
    EXPECT_EQ(ui.Messages[1].Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        QStringLiteral("导入结束。\n成功导入地址 2 个，忽略重复 1 个\n成功导入客户 2 个，忽略重复 1 "
                       "个\n成功导入供应商 1 个，忽略重复 0 个\n"
                       "成功导入商品 2 个，忽略重复 0 个\n\n请关闭岚杉软件，重新打开！"));
    // The same total as for a merge without the window: one customer known before and three
    // friends added.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")), 4);
}

namespace importdatatest_detail {

// One value of the other file, as text ("<none>" without a row).
QString SourceText(const TempFbDatabase& AFile, const QString& ASql)
{
    // A connection of its own is opened for every value, so the source file is not held open
    // between the checks.
    fb::Connection connection;
    connection.attach(AFile.params());
    fb::Transaction tr(connection);
    tr.start();
    fb::Statement statement(tr, ASql);
    statement.open();
    // The text is taken while the statement is still open. A null value gives an empty text, which
    // keeps it apart from a row that was not found.
    const QString text = statement.fetch() ? statement.value(0).toString() : QStringLiteral("<none>");
    statement.close();
    tr.commit();
    return text;
}

} // namespace importdatatest_detail

// 数据升迁合并 › 导入免费版单机版, the file chosen in the window's file
// dialog: a customer, a supplier and a goods of the other file arrive with
// every column as it was there (stock, dates, creator and the rest), only
// the key new and the group mapped by name.
TEST_F(MergeDb, TheMergeCopiesEveryColumnOfCustomersSuppliersAndGoods)
{
    // Every value is set and the three dates differ from one another. A column left out, two
    // columns swapped or a date replaced by the time of the import would therefore show in the
    // comparison.
    Source(QStringLiteral(
        "insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, ContactName, Address, "
        "PhoneNumbers, PhoneCodes, PostCode, QQNumber, WeChatNumber, Aliwangwang, Email, Website, Remark, "
        "CreationDateTime, CreatorEmployeeID, CreatorEmployeeName, ORDERDATETIME, UpdateDateTime) values "
        "(40, 0, 31, '全列客户', '钱七', '苏州市人民路9号', '0512-6666666', '[0512]', '215000', '12345', "
        "'wx77', 'ww77', 'q7@example.com', 'www.q7.example', '月结', '2019-03-04 05:06:07', 9, '老板', "
        "'2024-05-06 07:08:09', '2025-06-07 08:09:10')"));
    // The same for a supplier, again with values of its own, so that a mix-up with the customer
    // above cannot go unnoticed.
    Source(QStringLiteral(
        "insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, ContactName, Address, "
        "PhoneNumbers, PhoneCodes, PostCode, QQNumber, WeChatNumber, Aliwangwang, Email, Website, Remark, "
        "CreationDateTime, CreatorEmployeeID, CreatorEmployeeName, ORDERDATETIME, UpdateDateTime) values "
        "(41, 1, 0, '全列供应商', '孙八', '宁波市中山路1号', '0574-8888888', '[0574]', '315000', '54321', "
        "'wx88', 'ww88', 's8@example.com', 'www.s8.example', '现结', '2018-01-02 03:04:05', 8, '会计', "
        "'2023-04-05 06:07:08', '2026-07-08 09:10:11')"));
    Source(QStringLiteral(
        "insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, "
        "GoodsSpec3, GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, AgencyPrices, "
        "PackageIncluded, PackageUnit, StockQty, Remark, LowerLimit, PictureFileName, Weight) values "
        "(42, 33, 'SP-42', '6901234567892', '全列商品', '500ml', '玻璃瓶', '西湖', '大', '绿', '瓶', "
        "1.23456, "
        "2.5, '1=2.3', 24, '箱', 77, '易碎', 5, '00042.jpg', 0.75)"));
    // A second goods whose picture file the other folder lacks.
    Source(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, PictureFileName) values "
                          "(43, '缺图商品', '00043.jpg')"));
    // Pictures are named by their goods' keys: the other shop's 00042.jpg is
    // its goods 42's, this shop's 00042.jpg another goods'.
    const auto writeFile = [](const QString& APath, const QByteArray& ABytes) {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(APath).absolutePath());
        QFile f(APath);
        // A fatal check needs a function without a return value and leaves only this lambda, not
        // the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };
    // The pictures of the source are looked for in a folder beside its data file.
    const QString sourcePictures
        = QFileInfo(other.path()).absoluteDir().filePath(QStringLiteral("GoodsPictures"));
    writeFile(sourcePictures + QStringLiteral("/00042.jpg"), "picture of the other shop's goods 42");
    // The same file name with other contents on purpose: copying the picture under its old name
    // would overwrite this one.
    writeFile(app.ExeDir_GoodsPictures() + QStringLiteral("00042.jpg"), "picture of this shop's goods 42");
    app.fdbFilePath = tempDb.path();
    // The answer for the file dialog is queued before the button is clicked, since the click asks
    // for it at once.
    ui.PathAnswers.enqueue(other.path());
    modaldriver::WhenShown<TFormImportSingleVersion>(
        [](TFormImportSingleVersion* f) { f->findChild<QPushButton*>(QStringLiteral("btnOpen"))->click(); });
    TJxcImportDataSetup::Register();
    // The window is opened through the function registered for the menu item, so the registration
    // is tested along with the import.
    EXPECT_TRUE(TShellRegistry::ItemFunction(QStringLiteral("menuImport_Qd"))(nullptr));
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().Text.startsWith(QStringLiteral("导入结束。")))
        << ui.Messages.last().Text.toStdString();
    // The goods whose picture is not there is named in the closing message, and the import still
    // runs to its end.
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("缺图商品（图片文件不存在")))
        << ui.Messages.last().Text.toStdString();

    // Names one imported row: its table, the key column to leave out, and the column and value to
    // find it by.
    struct TRow {
        const char* Table;
        const char* Key;
        const char* NameColumn;
        const char* Name;
    };
    // Table and key names are in capitals because the database keeps unquoted names that way, and
    // both are compared as text below.
    const TRow rows[] = {{"T_JXC_FRIEND", "FRIENDID", "FriendName", "全列客户"},
        {"T_JXC_FRIEND", "FRIENDID", "FriendName", "全列供应商"},
        {"T_JXC_GOODS", "GOODSID", "GoodsName", "全列商品"}};
    for (const TRow& r : rows) {
        db.ClearSqlTextAndParams();
        // The columns come from the database's own catalogue, so a column added to the table later
        // is compared without a change here. The names are stored padded with blanks, which would
        // spoil the comparisons below if they were not trimmed.
        const QStringList columns
            = db.DoSelect_ScalarStr(
                    QStringLiteral("select list(trim(rdb$field_name)) from rdb$relation_fields "
                                   "where rdb$relation_name='%1'")
                        .arg(QString::fromLatin1(r.Table)))
                  .split(u',');
        // An empty or very short list would let the loop pass without comparing anything.
        ASSERT_GT(columns.size(), 10) << r.Table;
        for (const QString& column : columns) {
            // These three may differ by design: the key is new, the group is mapped by name and
            // the picture is named after the new key. Each is checked separately below.
            if (column == QLatin1String(r.Key) || column == QLatin1String("GROUPID")
                || column == QLatin1String("PICTUREFILENAME"))
                continue;
            // The same statement goes to both files. The cast lets numbers, dates and texts all be
            // compared as text, in the form the database gives them.
            const QString where = QStringLiteral("select cast(%1 as varchar(500)) from %2 where %3='%4'")
                                      .arg(column, QString::fromLatin1(r.Table),
                                          QString::fromLatin1(r.NameColumn), QString::fromUtf8(r.Name));
            db.ClearSqlTextAndParams();
            EXPECT_EQ(db.DoSelect_ScalarStr(where), importdatatest_detail::SourceText(other, where))
                << r.Name << " " << column.toStdString();
        }
    }
    // The merged goods' picture is its own copy, named by its new key; this
    // shop's goods 42 keeps its picture; a picture not found is named, not taken.
    const int newID = Scalar(QStringLiteral("select GoodsID from t_Jxc_Goods where GoodsName='全列商品'"));
    // If the new key happened to be 42, both pictures would have the same name and the checks
    // below could not tell them apart.
    ASSERT_NE(newID, 42);
    // The key is padded with zeros to five digits, so key 7 would give 00007.jpg.
    const QString ownName = QStringLiteral("%1.jpg").arg(newID, 5, 10, QLatin1Char('0'));
    db.ClearSqlTextAndParams();
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select PictureFileName from t_Jxc_Goods where GoodsID=%1").arg(newID)),
        ownName);
    const auto readFile = [](const QString& APath) {
        QFile f(APath);
        // A file that cannot be opened gives a text of its own, which no picture written above
        // contains.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    EXPECT_EQ(readFile(app.ExeDir_GoodsPictures() + ownName), "picture of the other shop's goods 42");
    // The merge must not have touched the picture that was here under the source's file name.
    EXPECT_EQ(readFile(app.ExeDir_GoodsPictures() + QStringLiteral("00042.jpg")),
        "picture of this shop's goods 42");
    db.ClearSqlTextAndParams();
    // Null and empty both count as no picture name.
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral(
                  "select coalesce(PictureFileName, '') from t_Jxc_Goods where GoodsName='缺图商品'")),
        QString());
    // The groups by name: the customer's "批发客户" is the group here, the goods' "饮料" made.
    EXPECT_EQ(GroupOf(QStringLiteral("全列客户")), 7);
    EXPECT_EQ(GroupOf(QStringLiteral("全列供应商")), 0);
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods g join t_Group p on p.GroupID=g.GroupID "
                              "where g.GoodsName='全列商品' and p.GroupName='饮料' and p.GroupKind=0")),
        1);
}

TEST_F(MergeDb, TakesTheSiblingProductsFileWithGroupsByName)
{
    TempFbDatabase qc;
    ASSERT_TRUE(qc.isValid());
    // Each statement is committed on its own, as SourceIn does it. The inserts at the end need
    // this, because in Firebird a new table can be used only after the transaction that created it
    // has committed.
    for (const char* sql :
        {
            "create table t_Rs_Customer_Group (GroupID integer, GroupName varchar(50))",
            "create table t_Rs_Supplier_Group (GroupID integer, GroupName varchar(50))",
            "create table t_Rs_Customer (CustomerID integer, CustomerName varchar(50), Address varchar(100), "
            "ContactPerson varchar(50), PHONENUMBERS varchar(50), PostCode varchar(10), Remark varchar(100), "
            "GroupID integer)",
            "create table t_Rs_Supplier (SupplierID integer, SupplierName varchar(50), Address varchar(100), "
            "ContactPerson varchar(50), PHONENUMBERS varchar(50), PostCode varchar(10), Remark varchar(100), "
            "GroupID integer)",
            "create table t_Goods (GoodsID integer, GoodsName varchar(50), GoodsType varchar(50), Goods_Spec "
            "varchar(50), Goods_Model varchar(50), Goods_Brand varchar(50), Goods_Size varchar(50), "
            "Goods_Color "
            "varchar(50), GoodsUnit varchar(10), SalesPrice numeric(15,2), CostPrice numeric(15,2), "
            "GoodsRemark "
            "varchar(100), PackageUnit varchar(10), PackageIncluded integer)",
            "insert into t_Rs_Customer_Group values (1, '批发客户')",
            "insert into t_Rs_Supplier_Group values (1, '零售')",
            "insert into t_Rs_Customer values (1, ' 东湖商行 ', '武汉市东湖路1号', '李四', '13900000002', "
            "'', "
            "'', 1)",
            "insert into t_Rs_Supplier values (1, '纸箱厂', '', '', '', '', '', 1)",
            "insert into t_Goods values (1, '矿泉水', '饮料', '550ml', '', '', '', '', '瓶', 2.5, 1.2, '', "
            "'箱', "
            "24)",
            "insert into t_Goods values (2, '矿泉水', '饮料', '550ml', '', '', '', '', '瓶', 2.5, 1.3, '', "
            "'箱', "
            "24)",
        })
        SourceIn(qc, QString::fromUtf8(sql));

    TFdbImportResults results;
    QString error;
    // Unlike Run, this takes no path of the target file.
    ASSERT_TRUE(TJxcImportFromFdb::RunQc(qc.path(), results, {}, &error)) << error.toStdString();
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results),
        QStringLiteral("导入结束。\n成功导入地址 0 个，忽略重复 0 个\n成功导入客户 1 个，忽略重复 0 个\n"
                       "成功导入供应商 1 个，忽略重复 0 个\n成功导入商品 2 个，忽略重复 0 个"));
    // Customer and supplier land in the groups of their names and kinds;
    // goods differing only in cost price are two.
    EXPECT_EQ(GroupOf(QStringLiteral("东湖商行")), 7);
    // Both source groups have the key 1, but in separate tables. The supplier's group matches the
    // supplier group 8 here, the very one that a customer of the same group name must not get.
    EXPECT_EQ(GroupOf(QStringLiteral("纸箱厂")), 8);
    // The contact person arrives as the contact name, and the row carries a creator although the
    // source table has no such column.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend where FriendName='东湖商行' and "
                                    "ContactName='李四' and CreatorEmployeeID=7")),
        1);
    // The source has no goods groups; the goods type is used as the group name. The specification
    // goes into the first specification field.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods g join t_Group p on p.GroupID=g.GroupID "
                              "where p.GroupName='饮料' and g.PackageIncluded=24 and g.GoodsSpec1='550ml'")),
        2);

    ASSERT_TRUE(TJxcImportFromFdb::RunQc(qc.path(), results, {}, &error)) << error.toStdString();
    // One customer, one supplier and two goods, all known from the first run.
    EXPECT_EQ(results.Customers.RepeatCount + results.Suppliers.RepeatCount + results.Goods.RepeatCount, 4);
    EXPECT_EQ(
        results.Customers.SuccessCount + results.Suppliers.SuccessCount + results.Goods.SuccessCount, 0);

    // A file of this program is not the sibling product's.
    EXPECT_FALSE(TJxcImportFromFdb::RunQc(other.path(), results, {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("不是Qc进销存文件！"))) << error.toStdString();
}

TEST_F(MergeDb, TheQcWindowIsInTheMenuAndRefusesAFileOfThisProgram)
{
    TJxcImportDataSetup::Register();
    for (const char* item : {"menuImport_Qc", "menuImport_Qd", "menuJxcMoveReceiverToCustomer"})
        EXPECT_TRUE(TShellRegistry::IsItemFunctionRegistered(QString::fromLatin1(item))) << item;

    QString caption;
    // The refused file leaves the window open, so the handler has to close it; otherwise Show
    // would not return. Closing it this way gives the false expected below, while a finished
    // import gives true in the other windows.
    modaldriver::WhenShown<TFormImportFromQc>([&](TFormImportFromQc* f) {
        caption = f->windowTitle();
        f->ImportFile(other.path());
        f->reject();
    });
    EXPECT_FALSE(TFormImportFromQc_UI::Show(nullptr));
    EXPECT_EQ(caption, QStringLiteral("导入Qc进销存数据"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("不是Qc进销存文件！")));
    // Nothing came over from the refused file.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")), 1);
}

TEST(MergeSourceError, AFileOfTheOlderEngineGetsAdviceInsteadOfTheEnginesWords)
{
    // The texts and codes are handed in directly, so no database is needed. The codes decide which
    // of the two answers is given.
    EXPECT_TRUE(TJxcImportFromFdb::SourceErrorText(QStringLiteral("不是岚杉数据文件！"),
        QStringLiteral("unsupported on-disk structure"), {335544344, 335544379})
                    .contains(QStringLiteral("旧版数据库引擎")));
    // With any code that is not about the file's structure, the heading is kept and the engine's
    // own text follows on the next line.
    EXPECT_EQ(TJxcImportFromFdb::SourceErrorText(
                  QStringLiteral("不是Qc进销存文件！"), QStringLiteral("Table unknown"), {335544569}),
        QStringLiteral("不是Qc进销存文件！\nTable unknown"));
}

namespace importdatatest_detail {

// The old sales module's tables with one customer and three goods, run
// through AExec (the other file or the current one).
void MakeSalesModuleTables(const std::function<void(const QString&)>& AExec)
{
    // The statements run in this order, tables before rows, one call of AExec for each, so the
    // caller can commit every table before a row goes into it. Goods 1 and 3 share the name and
    // specification but differ in type and price, so they stay two.
    for (const char* sql :
        {
            "create table t_Rs_Customer_Group (GroupID integer, GroupName varchar(50))",
            "create table t_Rs_Customer (CustomerID integer, CustomerName varchar(50), Address varchar(100), "
            "ContactPerson varchar(50), PHONENUMBERS varchar(50), PostCode varchar(10), Remark varchar(100), "
            "GroupID integer)",
            "create table t_Rs_Goods (GoodsID integer, GoodsName varchar(50), GoodsType varchar(50), "
            "GoodsSpec varchar(50), GoodsUnit varchar(10), OutPrice numeric(15,2), PackageUnit varchar(10), "
            "PackageQty integer)",
            "insert into t_Rs_Customer_Group values (1, '批发客户')",
            "insert into t_Rs_Customer values (1, ' 东湖商行 ', '武汉市东湖路1号', '李四', '13900000002', "
            "'', "
            "'', 1)",
            "insert into t_Rs_Goods values (1, '绿茶', '饮料', '500ml', '瓶', 3.5, '箱', 15)",
            // The first again but for the letter case: a repeat under this module's rule.
            "insert into t_Rs_Goods values (2, '绿茶', '饮料', '500ML', '瓶', 3.5, '箱', 15)",
            "insert into t_Rs_Goods values (3, '绿茶', '', '500ml', '瓶', 4, '箱', 15)",
        })
        AExec(QString::fromUtf8(sql));
}

} // namespace importdatatest_detail

TEST_F(MergeDb, TakesTheOldSalesModulesCustomersGoodsAndAddresses)
{
    // The tables go into the source file beside the program's own, which SetUp has already filled.
    importdatatest_detail::MakeSalesModuleTables([this](const QString& ASql) { Source(ASql); });
    TFdbImportResults results;
    QString error;
    ASSERT_TRUE(TJxcImportFromFdb::RunSales(other.path(), tempDb.path(), results, {}, &error))
        << error.toStdString();
    // The addresses are those of SetUp, with the same result as in the full merge. Customers and
    // goods come from the module's tables only, so the friends and goods that SetUp stored in the
    // source do not appear in the counts. The false leaves out the supplier line.
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results, false),
        QStringLiteral("导入结束。\n成功导入地址 2 个，忽略重复 1 个\n成功导入客户 1 个，忽略重复 0 个\n"
                       "成功导入商品 2 个，忽略重复 1 个"));
    EXPECT_EQ(GroupOf(QStringLiteral("东湖商行")), 7);
    // The goods type has become a goods group, and the package quantity 15 has gone into the
    // included quantity. The count of 1 also shows that the spelling with capitals was not stored
    // beside the first.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods g join t_Group p on p.GroupID=g.GroupID "
                              "where g.GoodsName='绿茶' and p.GroupName='饮料' and p.GroupKind=0 and "
                              "g.GoodsSpec1='500ml' and g.PackageIncluded=15 and g.PackageUnit='箱'")),
        1);
    // A goods with an empty type gets no group, instead of a group with an empty name.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsName='绿茶' and GroupID=0 and "
                              "SalesPrice=4")),
        1);

    // The second run finds the customer and all three goods again. Goods 2 was a repeat before and
    // stays one.
    ASSERT_TRUE(TJxcImportFromFdb::RunSales(other.path(), tempDb.path(), results, {}, &error))
        << error.toStdString();
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results, false),
        QStringLiteral("导入结束。\n成功导入地址 0 个，忽略重复 3 个\n成功导入客户 0 个，忽略重复 1 个\n"
                       "成功导入商品 0 个，忽略重复 3 个"));

    // A file without the module's tables.
    TempFbDatabase plain {TempFbDatabase::Kind::Schema};
    // This file has all the program's tables, so it is the module's own tables whose absence leads
    // to the refusal.
    ASSERT_TRUE(plain.isValid());
    EXPECT_FALSE(TJxcImportFromFdb::RunSales(plain.path(), tempDb.path(), results, {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("不是岚杉数据文件！"))) << error.toStdString();
}

// A file beside the current one whose name differs only in letter case is
// another file on this system: it is read, neither refused as the current
// one nor taken for it.
TEST_F(MergeDb, ANameDifferingOnlyInLetterCaseIsAnotherFile)
{
    importdatatest_detail::MakeSalesModuleTables([this](const QString& ASql) { Source(ASql); });
    const QFileInfo current(tempDb.path());
    const QString upper = current.dir().filePath(current.fileName().toUpper());
    // If the name had no small letter, the copy would have the current file's own path and the
    // test would prove nothing.
    ASSERT_NE(upper, tempDb.path());
    // The copy is made after the last insert was committed and its connection closed, so it holds
    // everything. Copying does not replace an existing file, so success also shows that the system
    // treats the two names as different.
    ASSERT_TRUE(QFile::copy(other.path(), upper));

    TFdbImportResults results;
    QString error;
    // The counts below are those of the source file's contents. Had the current file been read
    // instead, the new customer and goods would not be found there.
    ASSERT_TRUE(TJxcImportFromFdb::RunSales(upper, tempDb.path(), results, {}, &error))
        << error.toStdString();
    EXPECT_EQ(TJxcImportFromFdb::SummaryText(results, false),
        QStringLiteral("导入结束。\n成功导入地址 2 个，忽略重复 1 个\n成功导入客户 1 个，忽略重复 0 个\n"
                       "成功导入商品 2 个，忽略重复 1 个"));
    error.clear();
    // The full merge compares the paths as well and must accept the copy too.
    EXPECT_TRUE(TJxcImportFromFdb::Run(upper, tempDb.path(), results, {}, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QFile::remove(upper);
}

TEST_F(MergeDb, TheSalesWindowReadsTheCurrentFilesOldTables)
{
    TJxcImportDataSetup::Register();
    // The menu entry for this window is registered by the same call as the others.
    EXPECT_TRUE(TShellRegistry::IsItemFunctionRegistered(QStringLiteral("menuImport_Sales")));
    // A definition changes no row, so only the rows' inserts report success.
    importdatatest_detail::MakeSalesModuleTables([this](const QString& ASql) {
        // For a table definition the result is not a sign of failure, so it is checked for the
        // inserts alone.
        const bool ok = Exec(ASql);
        if (ASql.startsWith(QStringLiteral("insert"))) {
            ASSERT_TRUE(ok) << db.LastExceptionMessage.toStdString();
        }
    });
    // The current file is both source and target here. The other merge refuses that, but this
    // window exists to read the old tables that lie in the file itself.
    app.fdbFilePath = tempDb.path();
    QString caption;
    modaldriver::WhenShown<TFormImportSales>([&](TFormImportSales* f) {
        caption = f->windowTitle();
        f->ImportFile(tempDb.path());
    });
    // True means that the import ran to its end, and the handler does not have to close the
    // window.
    EXPECT_TRUE(TFormImportFromSales_UI::Show(nullptr));
    EXPECT_EQ(caption, QStringLiteral("导入销售模块数据"));
    ASSERT_EQ(ui.Messages.size(), 1);
    // Its own addresses are all there already; no supplier line.
    EXPECT_EQ(ui.Messages[0].Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        QStringLiteral("导入结束。\n成功导入地址 0 个，忽略重复 1 个\n成功导入客户 1 个，忽略重复 0 个\n"
                       "成功导入商品 2 个，忽略重复 1 个\n\n请关闭岚杉软件，重新打开！"));
    // The module's group 1 was matched to group 7 by name, as with a separate source file.
    EXPECT_EQ(GroupOf(QStringLiteral("东湖商行")), 7);
}
