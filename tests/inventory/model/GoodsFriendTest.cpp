// Goods quantities, agency prices and the goods cache; customers and
// suppliers with their finds and guarded delete; industry presets and
// large texts.

#include "InventoryFixture.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/TypedKeys.h"

#include "app/AppSingletons.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "utils/system/zRtti.h"
#include "utils/text/IntegerList.h"
#include "utils/text/StringList.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

// --- quantity texts (no database) ---

TEST(PackageQty, BreaksTypedTextsIntoPackagesAndPieces)
{
    // Expected outcome of one typed text. In rows with Ok false the remaining fields are zero or
    // empty, because a failed break must leave the quantity object cleared, not half filled.
    struct Case {
        const char* Text;
        bool Ok;
        double Whole;
        const char* Name;
        int Included;
        double Fragment;
        // Pieces beyond the whole packages. A minus sign makes this negative, so 3箱×１２－２ gives -2.
        double Real;
        const char* Normalised;
    };
    // The total is worked out from the parts, and a typed one is ignored: "=99" still ends as 3 *
    // 12 - 2 = 34, and "2.5盒 * 10 = 7" as 25. Full-width digits and signs read like the plain
    // ones. Zero packages, a package size of zero and a bare number are not package texts.
    const Case cases[] = {
        {"3箱*12+5", true, 3, "箱", 12, 5, 41, "3箱 * 12 + 5 = 41"},
        {"3箱×１２－２=99", true, 3, "箱", 12, -2, 34, "3箱 * 12 + -2 = 34"},
        {"3箱*12", true, 3, "箱", 12, 0, 36, "3箱 * 12 = 36"},
        {"2.5盒 * 10 = 7", true, 2.5, "盒", 10, 0, 25, "2.5盒 * 10 = 25"},
        {"3箱*0", false, 0, "", 0, 0, 0, ""},
        {"0箱*12", false, 0, "", 0, 0, 0, ""},
        {"41", false, 0, "", 0, 0, 0, ""},
        {"箱子", false, 0, "", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TPackageQty q;
        ASSERT_EQ(q.BreakQtyStr(QString::fromUtf8(c.Text)), c.Ok);
        EXPECT_EQ(q.WholeQty, c.Whole);
        EXPECT_EQ(q.PackageName, QString::fromUtf8(c.Name));
        EXPECT_EQ(q.PackageIncluded, c.Included);
        EXPECT_EQ(q.FragmentQty, c.Fragment);
        QString text;
        double real = 0;
        // CalcQty must agree with BreakQtyStr on what is acceptable. Its two outputs are compared
        // for accepted texts alone, so nothing here fixes what they hold after a refusal.
        EXPECT_EQ(TPackageQtyUtils::CalcQty(QString::fromUtf8(c.Text), text, real), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(text, QString::fromUtf8(c.Normalised));
            EXPECT_EQ(real, c.Real);
        }
    }
}

// What a user types into a quantity cell: the line keeps a number as typed
// and a package text in the package dialog's form; anything else is
// refused with a message that names the text, never taken as 1 or 0.
TEST(PackageQty, TypedQuantitiesAreReadAsTypedOrRefused)
{
    // One typed text and what the line should keep of it. A null Text marks a refusal, and Qty,
    // Kind and Text are then not compared.
    struct Case {
        const char* Typed;
        const char* Text; // null: refused
        double Qty;
        // 0 when the text was read as a plain number, 1 when it was read as a package text.
        int Kind;
    };
    // An empty cell is accepted as 0, while a half-valid text such as "3箱*12+abc" is refused whole
    // instead of being cut to 36. A wrong typed total is corrected: 4箱 * 12 + 5 typed with "= 41"
    // is kept with 4 * 12 + 5 = 53.
    const Case cases[] = {
        {"", "0", 0, 0},
        {" 12.5 ", "12.5", 12.5, 0},
        {"１２", "12", 12, 0},
        {"-3", "-3", -3, 0},
        {"3包*500+20", "3包 * 500 + 20 = 1520", 1520, 1},
        {"3箱 * 12 + 5 = 41", "3箱 * 12 + 5 = 41", 41, 1},
        {"3箱×１２－２=99", "3箱 * 12 + -2 = 34", 34, 1},
        {"4箱 * 12 + 5 = 41", "4箱 * 12 + 5 = 53", 53, 1},
        {"abc", nullptr, 0, 0},
        {"3包", nullptr, 0, 0},
        {"3箱*12+abc", nullptr, 0, 0},
        {"3箱*12+5+2", nullptr, 0, 0},
        {"3箱*abc", nullptr, 0, 0},
        {"3箱*12.5", nullptr, 0, 0},
        {"箱*12", nullptr, 0, 0},
        {"3箱*0", nullptr, 0, 0},
        {"3箱*-12", nullptr, 0, 0},
        {"1e20", nullptr, 0, 0},
        // 48 characters typed would be 55 in the dialog's form: more than the line keeps.
        {"3很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长*12",
            nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        TTypedQty read;
        QString error;
        const bool ok = TPackageQtyUtils::ReadTypedQty(QString::fromUtf8(c.Typed), read, error);
        // The returned flag has to match the row before anything else is looked at. ASSERT ends
        // the test at the first mismatch, so later rows are not run.
        ASSERT_EQ(ok, c.Text != nullptr) << error.toStdString();
        if (!ok) {
            // The message quotes the text without its outer blanks, hence the trimmed comparison.
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.Typed).trimmed())) << error.toStdString();
            continue;
        }
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(read.Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(read.Qty, c.Qty);
        EXPECT_EQ(read.Kind, c.Kind);
    }
}

TEST(PackageQty, PiecesBackToPackageTexts)
{
    // The pieces are split by the package size: 41 / 12 gives 3 whole packages and 5 left over.
    // With nothing left over, as for 36, the "+" part is dropped.
    EXPECT_EQ(TPackageQtyUtils::RealQtyToString("箱", 12, 41), "3箱 * 12 + 5 = 41");
    EXPECT_EQ(TPackageQtyUtils::RealQtyToString("箱", 12, 36), "3箱 * 12 = 36");
    // A package of one piece or of none is no real package, so the plain number comes back. Size 0
    // also has to be caught before it is used as a divisor.
    EXPECT_EQ(TPackageQtyUtils::RealQtyToString("箱", 1, 41), "41");
    EXPECT_EQ(TPackageQtyUtils::RealQtyToString("箱", 0, 41), "41");
    // Decimal pieces stay exact: 0.7 + 0.1 packages' worth is no 0.7999….
    EXPECT_EQ(TPackageQtyUtils::RealQtyToString("箱", 10, 30.6), "3箱 * 10 + 0.6 = 30.6");
    // Here the packages and the loose pieces are given apart and the total is computed: 2 * 6 + 1
    // = 13.
    EXPECT_EQ(TPackageQtyUtils::WholeQtyToString("盒", 6, 2, 1), "2盒 * 6 + 1 = 13");

    // One object is reused for three texts, so each SetQtyStr also has to clear what the text
    // before it left behind.
    TGoodsQtyStr q;
    q.SetQtyStr("2箱 * 24 = 48");
    EXPECT_EQ(q.LargeQty, 2);
    EXPECT_EQ(q.PackageUnit, "箱");
    EXPECT_EQ(q.PackageIncluded, 24);
    EXPECT_EQ(q.FactQty, 48);
    // QtyStr puts no blank after the equals sign, unlike the text that was set and unlike
    // RealQtyToString. Code comparing the two forms as strings would see them as different.
    EXPECT_EQ(q.QtyStr(), "2箱 * 24 =48");
    q.SetQtyStr("１７");
    // A plain number after a package text: FactQty is 17 and the text is just "17", with no trace
    // of the earlier 2箱 * 24.
    EXPECT_EQ(q.FactQty, 17);
    EXPECT_EQ(q.QtyStr(), "17");
    q.SetQtyStr("2箱 * x");
    // A package size that is not a number counts as 0, and the total becomes 0 as well.
    EXPECT_EQ(q.PackageIncluded, 0);
    EXPECT_EQ(q.FactQty, 0);
}

TEST(GoodsTexts, NumbersPackagesAndAgencyPrices)
{
    EXPECT_EQ(TJxcGoodsUtils::MakeGoodsIDString(56789), "SP-56789");
    // The info needs both a package size and a package unit. A blank unit or a size of 0 gives an
    // empty text, not a half-built one such as "12个/".
    EXPECT_EQ(TJxcGoodsUtils::MakePackageInfo(12, "个", "箱"), "12个/箱");
    EXPECT_EQ(TJxcGoodsUtils::MakePackageInfo(12, "个", " "), "");
    EXPECT_EQ(TJxcGoodsUtils::MakePackageInfo(0, "个", "箱"), "");

    TJxcGoods g;
    g.SalesPrice = 100;
    // One line per group in the form group=price. A leading % makes the value a factor on
    // SalesPrice, so group 3 pays 100 * 0.85 = 85. The line with the key x must not disturb the
    // readable ones.
    g.AgencyPrices = "3=%0.85\r\nx=%0.5\r\n0=1\r\n";
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(3), 85);
    // A group without a line pays the sales price.
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(4), 100);
    // Group 0 also pays the sales price, although the text holds the line "0=1". That line is not
    // consulted.
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(0), 100);
    // Without the % the value is the price itself and SalesPrice plays no part.
    g.AgencyPrices = "3=72.50";
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(3), 72.5);
    g.AgencyPrices = "3=abc";
    // A line that exists but cannot be read gives 0, not the sales price. Falling back to
    // SalesPrice happens for a missing line, not for a broken one.
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(3), 0);
    // 19.9 × 0.7 is 13.93 on paper, not 13.929999….
    g.SalesPrice = 19.9;
    g.AgencyPrices = "5=%0.7";
    EXPECT_EQ(g.GetAgencyPrice_ByGroupID(5), 13.93);

    g.GoodsName = "螺丝";
    g.GoodsSpec1 = "";
    // The blank between name and spec stays even when the spec is empty, so the result ends in a
    // space.
    EXPECT_EQ(g.GoodsNameAndSpec1(), "螺丝 ");
    g.PackageIncluded = 12;
    g.GoodsUnit = "个";
    g.PackageUnit = "箱";
    EXPECT_EQ(g.PackageInfoString(), "12个/箱");
    // The goods passes its own package unit and size on, giving the same text as the static
    // conversion of 41 pieces by 12.
    EXPECT_EQ(g.RealQtyToString(41), "3箱 * 12 + 5 = 41");
}

// --- database ---

class GoodsFriendDb : public InventoryDb {
protected:
    // Points the program-wide list slots at this fixture's own lists, so model code that asks for
    // the global lists works on what the test loaded. The former pointers are kept for TearDown.
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
    }
    // Undoes SetUp in reverse order. The slots must be put back because they point at members of
    // this fixture, which are destroyed after the test and would leave the slots dangling.
    void TearDown() override
    {
        JxcGoodsListSlot() = previousGoods;
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    // Stores a friend and returns its new key. It writes to the database and does not fill the
    // friends list, so a test that reads the list has to load it afterwards.
    int AddFriend(int AKind, const QString& AName, const QString& APhones,
        const QString& AAddress = QString(), const QString& AContact = QString())
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        f.PhoneNumbers = APhones;
        f.Address = AAddress;
        f.ContactName = AContact;
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns int.
        EXPECT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        return f.FriendID;
    }
    // The goods counterpart of AddFriend: one committed row, its key returned, and the goods list
    // left as it was.
    int AddGoods(int AGroupID, const QString& AName, const QString& ASpec1 = QString(),
        const QString& ASpec2 = QString())
    {
        TJxcGoods g;
        g.GroupID = AGroupID;
        g.GoodsName = AName;
        g.GoodsSpec1 = ASpec1;
        g.GoodsSpec2 = ASpec2;
        EXPECT_TRUE(g.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        return g.GoodsID;
    }

    // The lists installed in the slots for the length of a test. They start empty and are filled
    // by an explicit load, or by the first use where a test switches that on.
    TJxcFriendList friends;
    TJxcGoodsList goods;
    // What the slots held before SetUp, not owned here.
    TJxcFriendList* previousFriends = nullptr;
    TJxcGoodsList* previousGoods = nullptr;
};

TEST_F(GoodsFriendDb, FriendFindsAndTexts)
{
    // c1 and s1 share a phone number, address and contact but differ in kind, so a find that
    // ignored the kind would return the wrong one.
    const int c1
        = AddFriend(fkJxcCustomer, "华强五金", "13912345678, 0755-1234 567 8888", "深圳市福田区", "张三");
    const int s1 = AddFriend(fkJxcSupplier, "宏达供应", "13912345678", "深圳市福田区", "张三");
    // A name of 49 characters, one short of the 50 that the reference text may hold.
    const int c2 = AddFriend(fkJxcCustomer, QString(49, QChar(u'名')), "020-88886666");
    ASSERT_TRUE(friends.LoadFromDB_All());
    ASSERT_EQ(friends.Count(), 3);
    EXPECT_EQ(friends.Items(0)->FriendID, c1);

    // Only the 8-character part of "12345678, 123 4567 8888" is searched.
    EXPECT_EQ(friends.Find_ByPhoneNumber("88886666, 123 4567 8888", fkJxcCustomer)->FriendID, c2);
    // c1 has these same digits, spaced differently, inside its phone text, and still there is no
    // match.
    EXPECT_EQ(friends.Find_ByPhoneNumber("123 4567 8888", fkJxcCustomer), nullptr);
    EXPECT_EQ(friends.Find_ByPhoneNumber("13912345678", fkJxcSupplier)->FriendID, s1);
    // c1 has this address and contact, but its phone text holds a second number as well, so it is
    // not a match. The supplier's phone text equals the one asked for, so the same search finds
    // it.
    EXPECT_EQ(friends.Find_ByAddress("深圳市福田区", "张三", "13912345678", fkJxcCustomer), nullptr);
    EXPECT_EQ(friends.Find_ByAddress("深圳市福田区", "张三", "13912345678", fkJxcSupplier)->FriendID, s1);
    EXPECT_EQ(friends.Find_ByFriendName(" 华强五金 ", fkJxcCustomer)->FriendID, c1);

    // Without a name the reference falls back to the bare number.
    EXPECT_EQ(TJxcFriendUtils::MakeFriendReferenceString(12, QString()), "12");
    // The 49-character name together with the other parts of the reference would pass the limit,
    // so the text is cut to exactly 50 characters.
    EXPECT_EQ(friends.GetFriendReference50_ByFriendID(c2).size(), 50);
    EXPECT_EQ(TJxcFriendUtils::MakeFriendIDString_NoFriendKind(7), "0007");
    EXPECT_EQ(
        friends.GetFriendIDString_ByFriendID(c1), TJxcFriendUtils::MakeFriendIDString(c1, fkJxcCustomer));
    // An ID that is not in the list has no known kind, so the plain number is returned without a
    // prefix or padding.
    EXPECT_EQ(friends.GetFriendIDString_ByFriendID(999), "999");
    EXPECT_EQ(friends.Find_ByFriendID(c1)->FriendNameAndContactName(), "华强五金，张三");

    // The pick follows the order of the given IDs, not that of the list. The repeated c2 is picked
    // once, and the unknown 999 yields no friend.
    TIntegerList ids {c2, c1, c2, 999};
    const auto picked = friends.PickList_ByFriendIDList(ids);
    ASSERT_EQ(picked->Count(), 2);
    EXPECT_EQ(picked->Items(0)->FriendID, c2);
    EXPECT_EQ(picked->Items(1)->FriendID, c1);
    // The caller's list is changed too: the second c2 is removed from it, while 999 stays although
    // no friend matches.
    EXPECT_EQ(ids, TIntegerList({c2, c1, 999}));

    EXPECT_EQ(TJxcFriendUtils::ReplaceFriendToChs("修改Friend", fkJxcSupplier), "修改供应商");
    // A kind without a Chinese word leaves the text untouched.
    EXPECT_EQ(TJxcFriendUtils::ReplaceFriendToChs("修改Friend", 7), "修改Friend");

    AddGroup(3, "老客户", gkJxcCustomer);
    ASSERT_TRUE(groups.LoadRecords_All());
    // The update bypasses the cached friend, so the cache is stale until ReloadOne reads the row
    // again.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Friend set GroupID=3, QQNumber='10001', Email='a@b.cn', "
                                    "Remark='月结' where FriendID=%1")
                         .arg(c1)));
    ASSERT_TRUE(friends.ReloadOne(c1));
    // The group is shown by its name, which is why the groups were loaded above. Details that were
    // not filled in, such as the post code, get no line.
    EXPECT_EQ(TJxcFriendMemoText::Lines_ByFriendID(c1),
        QStringList({"名称：华强五金", "地址：深圳市福田区", "电话：13912345678, 0755-1234 567 8888",
            "联系人：张三", "分组：老客户", "腾讯QQ：10001", "邮箱：a@b.cn", "", "备注信息：", "月结", ""}));
    EXPECT_TRUE(TJxcFriendMemoText::Lines_ByFriendID(999).isEmpty());

    // Removing after a sort checks that the lookup by ID still fits the list: c1 is gone and c2,
    // which has moved up, is still found.
    friends.Sort_ByFriendID();
    friends.Remove_ByFriendID(c1);
    EXPECT_EQ(friends.Find_ByFriendID(c1), nullptr);
    EXPECT_EQ(friends.Find_ByFriendID(c2)->FriendID, c2);
}

TEST_F(GoodsFriendDb, RepeatedPhonesWarnPerKindAndFirstFriendOnly)
{
    // The two suppliers share a number and the customer has another. This separates a repeat
    // within a kind from one across kinds.
    AddFriend(fkJxcCustomer, "客户甲", "13800001111");
    AddFriend(fkJxcSupplier, "供应商乙", "13800002222");
    AddFriend(fkJxcSupplier, "供应商丙", "13800002222");
    ASSERT_TRUE(friends.LoadFromDB_All());

    QComboBox combo;
    // The extra first entry carries the value 0, so a caller reading the item data can tell it
    // from a real friend. Two suppliers and that entry make three; the customer is left out.
    TJxcFriendComboBox::FillCboWithAll(&combo, fkJxcSupplier);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "[全部]");
    EXPECT_EQ(combo.itemData(0).toInt(), 0);
    EXPECT_EQ(combo.itemText(2), "供应商丙");
    // No friend has kind 9, so just the extra entry remains. It also shows that the box is emptied
    // before each fill, or the three earlier items would still be there.
    TJxcFriendComboBox::FillCboWithNull(&combo, 9);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "无");

    TRepeatedPhoneNumberList list;
    // The number belongs to a customer, so among the suppliers it is no repeat.
    list.GetRepeatedPhoneNumberList("13800001111", fkJxcSupplier, 0);
    EXPECT_EQ(list.Count(), 0);
    // The full-width comma separates two numbers. 123456 matches nobody and adds no item, so the
    // count is 1. Two suppliers hold the other number, and the item names just the first.
    list.GetRepeatedPhoneNumberList("13800002222，123456", fkJxcSupplier, 0);
    ASSERT_EQ(list.Count(), 1);
    ASSERT_EQ(list.Items(0).FriendList.size(), 1);
    EXPECT_EQ(list.Items(0).FriendList[0]->FriendName, "供应商乙");
    // The list writes the neutral word "Friend". The dialog's warning shows 供应商 in its place.
    EXPECT_EQ(list.ToText(),
        "【本Friend的电话号码：13800002222】\r\n\r\n其它Friend：供应商乙\r\n详细地址：\r\n手机电话：138000022"
        "22\r\n");
}

TEST_F(GoodsFriendDb, DeletingAFriendWithDocumentsIsRefusedWithItsTables)
{
    const int c = AddFriend(fkJxcCustomer, "老客户", "13811112222", "广州", "李四");
    const int free = AddFriend(fkJxcCustomer, "新客户", "13833334444", "佛山", "王五");
    // One talk record and two sales for the same customer, so that the refusal can be checked for
    // separate counts per table.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Friend_Talk (TalkID, FriendID) values (1, %1)").arg(c)));
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (5, %1)").arg(c)));
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (6, %1)").arg(c)));
    ASSERT_TRUE(friends.LoadFromDB_All());
    // New keys stay above every table that holds a FriendID.
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (7, 40)")));
    // No friend 40 exists, only a sale that names it. Taking the next key from the friend table
    // alone could hand out 40 and tie the new friend to that old sale.
    EXPECT_EQ(TJxcFriendDB::GetNextFriendID(), 41);

    // No answer is queued, because a refusal is a plain notice and not a question.
    EXPECT_FALSE(TJxcFriendUtils::MsgBox_DeleteFriend(nullptr, c));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        "不能删除客户 老客户 \r\n\r\n因为该客户已经发生过业务，系统中存在多个与他相关的记录。"
        "\r\n\r\n交流记录：1条\r\n销售记录：2条\r\n");
    EXPECT_EQ(ui.Messages[0].Caption, "不能删除");
    // A refused delete must leave the cached friend in place as well as the row.
    EXPECT_NE(friends.Find_ByFriendID(c), nullptr);

    // Answers are queued before the call, since the box takes its answer while MsgBox_DeleteFriend
    // is still running.
    ui.MessageAnswers.enqueue(7); // No
    EXPECT_FALSE(TJxcFriendUtils::MsgBox_DeleteFriend(nullptr, free));
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除吗？\r\n名称：新客户 \r\n地址：佛山 \r\n联系人：王五 ");
    ui.MessageAnswers.enqueue(6);
    EXPECT_TRUE(TJxcFriendUtils::MsgBox_DeleteFriend(nullptr, free));
    EXPECT_EQ(friends.Find_ByFriendID(free), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Friend where FriendID=%1").arg(free)), 0);
    // One log record in total: the finished delete writes it, while the refused and the declined
    // attempts write none.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Log")), 1);
}

TEST_F(GoodsFriendDb, TheProgramsCachesLoadOnFirstUseWithANotice)
{
    const int a = AddGoods(1, "螺丝", "M3");
    const int customer = AddFriend(fkJxcCustomer, "客户", "13800001111");
    QStringList notices;
    // The callback holds a reference to the local notices, so it has to be replaced before that
    // list goes out of scope. The last line of the test does this.
    TAppSingletons::SetLoadNotice([&notices](const QString& AText) { notices << AText; });
    // Marks the list as still to be read. The load is started by the accessor JxcGoodsList(), not
    // by the list's own methods, which is why goods.Count() below still sees 0.
    goods.SetLoadOnFirstUse(true);
    friends.SetLoadOnFirstUse(true);
    // Nothing is read at the start; the first screen asking reads it once.
    EXPECT_EQ(goods.Count(), 0);
    EXPECT_EQ(JxcGoodsList()->Find_ByGoodsID(a)->GoodsName, u"螺丝"_qs);
    EXPECT_EQ(JxcFriendList()->Count(), 1);
    EXPECT_EQ(JxcFriendList()->Items(0)->FriendID, customer);
    // Each load sends two notices, its text before reading and an empty one when done. The second
    // call of JxcFriendList() adds none, so two loads give four entries.
    EXPECT_EQ(notices,
        (QStringList {u"正在读取商品资料，请稍候……"_qs, QString(), u"正在读取客户和供应商资料，请稍候……"_qs,
            QString()}));
    // A load made directly counts as the first use.
    AddGoods(1, "螺母", "M3");
    // Sets the mark again to show that LoadFromDB_All clears it: the accessor call that follows
    // reads nothing and the notices stay at four.
    friends.SetLoadOnFirstUse(true);
    ASSERT_TRUE(friends.LoadFromDB_All());
    JxcFriendList();
    // The second goods is stored by now, but a list that has been loaded is not read again by the
    // accessor, so it still holds one.
    EXPECT_EQ(JxcGoodsList()->Count(), 1);
    EXPECT_EQ(notices.size(), 4);
    // Read again as stored now (the goods window's close): the same line.
    notices.clear();
    ASSERT_TRUE(JxcGoodsList()->Refresh_All());
    EXPECT_EQ(JxcGoodsList()->Count(), 2);
    EXPECT_EQ(notices, (QStringList {u"正在读取商品资料，请稍候……"_qs, QString()}));
    TAppSingletons::SetLoadNotice({});
}

TEST_F(GoodsFriendDb, GoodsCacheFindsUnitsAndRecentPrices)
{
    const int a = AddGoods(1, "螺丝", "M3");
    const int b = AddGoods(1, "螺母", "M3");
    // The columns are set by SQL before the load, so the cached goods get them without a reload.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Goods set GoodsUnit='个', PackageUnit='箱', BarCode='690123', "
                            "SalesPrice=2.5 where GoodsID=%1")
                 .arg(a)));
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set PackageUnit='盒' where GoodsID=%1").arg(b)));
    ASSERT_TRUE(goods.LoadFromDB_All());
    ASSERT_EQ(goods.Count(), 2);
    EXPECT_EQ(goods.Find_ByBarCode(" 690123 ")->GoodsID, a);
    // Upper and lower case of the spec are treated alike: "m3" finds "M3".
    EXPECT_EQ(goods.Find_ByGoodsNameSpec("螺母", "m3")->GoodsID, b);
    EXPECT_EQ(goods.GetSalesPrice_ByGoodsID(a), 2.5);
    EXPECT_EQ(goods.GetIndex_ByGoodsID(b), 1);
    TStringList units;
    goods.GetStrings_PackageUnit(units);
    EXPECT_EQ(units.Count(), 2); // 盒 counts without a piece unit
    // The same string list is reused. One entry instead of three shows that it is cleared before
    // it is filled.
    goods.GetGoodsUnitStrings(units);
    EXPECT_EQ(units.Count(), 1);

    // Two lines of one sale for the same goods, first at 2.4 and then at 2.3. The recent price has
    // to be that of the later line.
    const int customer = AddFriend(fkJxcCustomer, "客户", "13800001111");
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (1, %1)").arg(customer)));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID, Price) values "
                            "(1, 1, %1, 2.4)")
                 .arg(a)));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID, Price) values "
                            "(2, 1, %1, 2.3)")
                 .arg(a)));
    TRecentGoodsPriceList prices;
    ASSERT_TRUE(prices.Load_ByCustomerID(customer));
    ASSERT_NE(prices.Find_ByGoodsID(a), nullptr);
    EXPECT_EQ(prices.Find_ByGoodsID(a)->Price, 2.3);
    // Goods this customer has not bought have no entry, so callers must test for null before they
    // read a price.
    EXPECT_EQ(prices.Find_ByGoodsID(b), nullptr);
    double price = 0;
    EXPECT_TRUE(TRecentGoodsPriceUtils::DB_GetRecentSalesPrice(a, customer, price));
    EXPECT_EQ(price, 2.3);
    // The return value tells whether a price was found. It has to be checked, because price still
    // holds the result of the call before.
    EXPECT_FALSE(TRecentGoodsPriceUtils::DB_GetRecentSalesPrice(b, customer, price));

    // A goods with sales lines is not deleted.
    EXPECT_FALSE(TJxcGoodsUtils::MsgBox_DeleteGoods(nullptr, a));
    EXPECT_EQ(ui.Messages.last().Text,
        "不能删除商品 <螺丝 "
        "M3>\r\n\r\n因为该商品已经发生过业务，系统中存在多个与它相关的记录\r\n\r\n销售记录：2条\r\n\r\n"
        "您可以专门新建一个分组，用于归类存放不再使用的商品");
    ui.MessageAnswers.enqueue(6);
    // b has no sales lines, so the question is asked and the queued Yes deletes it.
    EXPECT_TRUE(TJxcGoodsUtils::MsgBox_DeleteGoods(nullptr, b));

    // Stock is written as an absolute balance.
    EXPECT_TRUE(TJxcGoodsDB::Update_StockQty(a, 12.5));
    db.CommitTrans();
    // The stock was written to the table alone, so the cached goods has to be reloaded before it
    // can show 12.5.
    EXPECT_TRUE(goods.ReloadOne(a));
    EXPECT_EQ(goods.Find_ByGoodsID(a)->StockQty, 12.5);
}

// The cache reads its rows straight from the select: every member as the
// single-goods read gives it, nulls as empty texts and zeros.
TEST_F(GoodsFriendDb, GoodsCacheReadsEveryMemberAsTheSingleGoodsRead)
{
    // Two extremes: one goods with its columns filled, including decimals, a negative stock and a
    // line break in the remark, and one with nulls.
    const int full = AddGoods(3, "不锈钢螺丝", "M3", "10mm");
    ASSERT_TRUE(Exec(QStringLiteral(
        "update t_Jxc_Goods set GoodsNo='H01', BarCode='6901234567890', GoodsSpec3='A', GoodsSpec4='B', "
        "GoodsSpec5='C', GoodsUnit='个', CostPrice=12.34567, SalesPrice=20.5, AgencyPrices='1=%90', "
        "PackageIncluded=12, PackageUnit='箱', StockQty=-3.5, Remark='第二排\r\n货架', LowerLimit=10, "
        "PictureFileName='a.jpg', Weight=0.125 where GoodsID=%1")
                         .arg(full)));
    const int bare = AddGoods(0, "垫片");
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GroupID=null, GoodsSpec1=null, CostPrice=null, "
                                    "StockQty=null, PackageIncluded=null where GoodsID=%1")
                         .arg(bare)));
    ASSERT_TRUE(goods.LoadFromDB_All());
    ASSERT_EQ(goods.Count(), 2);
    // The members are listed through the meta-object, so a property added to the entity later is
    // compared without a change to this test.
    TRttiMan members;
    members.OpenClass(&TEntity_Jxc_Goods::staticMetaObject);
    for (const int id : {full, bare}) {
        const TJxcGoods* cached = goods.Find_ByGoodsID(id);
        ASSERT_NE(cached, nullptr) << id;
        TJxcGoods single;
        ASSERT_TRUE(single.LoadFromDB_ByGoodsID(id));
        for (const QMetaProperty& m : members.Members())
            EXPECT_EQ(TRttiInstance(*cached).Read(m), TRttiInstance(single).Read(m)) << id << " " << m.name();
    }
    // Fixed values on top of the comparison: if both ways of reading lost decimals or line breaks
    // in the same manner, the loop above would still pass.
    const TJxcGoods* g = goods.Find_ByGoodsID(full);
    EXPECT_EQ(g->CostPrice, 12.34567);
    EXPECT_EQ(g->StockQty, -3.5);
    EXPECT_EQ(g->Remark, QStringLiteral("第二排\r\n货架"));
    EXPECT_EQ(g->Weight, 0.125);
    g = goods.Find_ByGoodsID(bare);
    EXPECT_EQ(g->GroupID, 0);
    EXPECT_EQ(g->StockQty, 0);
    EXPECT_TRUE(g->GoodsSpec1.isEmpty());
}

TEST_F(GoodsFriendDb, GoodsSortsKeepGroupPlacesAndFollowGroupOrder)
{
    AddGroup(10, "五金", gkJxcGoods);
    AddGroup(20, "电料", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    // Group 20 is put before 10, against the order of their numbers, so that following the setting
    // can be told from sorting by group ID. It is saved and read back so that the sort works from
    // the stored setting.
    sys.States()->Group->GroupOrders = "20,10";
    ASSERT_TRUE(sys.States()->SaveToDB());
    ASSERT_TRUE(sys.LoadFromDB());

    // The insertion order is the loaded order: group 10 at places 0 and 2, group 20 at 1 and 4, no
    // group at 3.
    AddGoods(10, "螺丝", "M10");
    AddGoods(20, "Switch");
    AddGoods(10, "螺丝", "M9");
    AddGoods(0, "Misc");
    AddGoods(20, "Socket");
    ASSERT_TRUE(goods.LoadFromDB_All());

    // Goods trade places just within their own group. M9 comes before M10 because the digits
    // compare as numbers; compared as text, M10 would be first.
    goods.Sort_ByGoodsNameSpec1();
    QStringList names;
    for (int i = 0; i < goods.Count(); ++i)
        names << goods.Items(i)->GoodsName + goods.Items(i)->GoodsSpec1;
    // Group 10 keeps places 0 and 2, group 20 places 1 and 4.
    EXPECT_EQ(names, QStringList({"螺丝M9", "Socket", "螺丝M10", "Misc", "Switch"}));

    goods.Sort_Smart();
    names.clear();
    for (int i = 0; i < goods.Count(); ++i)
        names << goods.Items(i)->GoodsName + goods.Items(i)->GoodsSpec1;
    // Now the groups are brought together in the order 20, 10, with the goods without a group
    // last. Inside a group the order by name and spec holds.
    EXPECT_EQ(names, QStringList({"Socket", "Switch", "螺丝M9", "螺丝M10", "Misc"}));
}

TEST_F(GoodsFriendDb, NamesSortInPinyinOrderAndEqualNamesKeepTheirOrder)
{
    // The two equal names stand at positions 1 and 4, so their keys can show whether the sort is
    // stable.
    const QStringList names = {"张三", "王五", "李四", "阿里", "王五", "赵六"};
    QList<int> goodsIDs;
    QList<int> friendIDs;
    for (const QString& name : names) {
        // Every goods gets group 0, so the sort is free to move them across the whole list.
        goodsIDs << AddGoods(0, name);
        friendIDs << AddFriend(fkJxcCustomer, name, QString());
    }
    // Pinyin order: A, Li, Wang, Wang, Zhang, Zhao. By character code 张 would come first and 阿
    // last.
    const QStringList sorted = {"阿里", "李四", "王五", "王五", "张三", "赵六"};

    ASSERT_TRUE(goods.LoadFromDB_All());
    goods.Sort_ByGoodsNameSpec1();
    QStringList got;
    for (int i = 0; i < goods.Count(); ++i)
        got << goods.Items(i)->GoodsName;
    EXPECT_EQ(got, sorted);
    // The two 王五 stay in the order they were loaded in.
    EXPECT_EQ(goods.Items(2)->GoodsID, goodsIDs[1]);
    EXPECT_EQ(goods.Items(3)->GoodsID, goodsIDs[4]);

    ASSERT_TRUE(friends.LoadFromDB_All());
    // The friends must follow the same name order and keep equal names as loaded, just as the
    // goods do.
    friends.Sort_ByFriendName();
    got.clear();
    for (int i = 0; i < friends.Count(); ++i)
        got << friends.Items(i)->FriendName;
    EXPECT_EQ(got, sorted);
    EXPECT_EQ(friends.Items(2)->FriendID, friendIDs[1]);
    EXPECT_EQ(friends.Items(3)->FriendID, friendIDs[4]);
}

TEST_F(GoodsFriendDb, IndustryPresetsFieldsAndLargeTexts)
{
    ASSERT_EQ(JxcIndustryList().Count(), 11);
    EXPECT_EQ(JxcIndustryList().Find_ByIndustryID(1008), nullptr);
    EXPECT_EQ(JxcIndustryList().Find_ByIndustryID(1007)->SpecFields, "GoodsSpec1,GoodsSpec4,GoodsSpec5");

    // A database that never saved the setting shows spec field 1 only.
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(QStringLiteral("select * from t_Jxc_Goods"));
    ASSERT_TRUE(ds && ds->Active());
    TDBGridEh grid;
    // The columns are built from the fields of the open data set, so the set has to be attached
    // first, and the columns must exist before their visibility can be set.
    grid.SetDataSet(ds.get());
    grid.RebuildColumnsFromFields();
    TJxcIndustryProcedure::SetIndustryFieldsVisible(&grid);
    EXPECT_TRUE(grid.FieldColumn("GoodsSpec1")->Visible());
    for (const char* hidden : {"GoodsSpec2", "GoodsSpec3", "GoodsSpec4", "GoodsSpec5", "GoodsNo", "BarCode"})
        EXPECT_FALSE(grid.FieldColumn(hidden)->Visible()) << hidden;
    // The name is not one of the fields the setting governs, so it stays visible though the
    // setting does not list it.
    EXPECT_TRUE(grid.FieldColumn("GoodsName")->Visible());

    // Changing the setting does not touch an existing grid. The visibility changes when
    // SetIndustryFieldsVisible runs again, which is why it is called once more.
    sys.Setting()->JxcIndustry->SelectedGoodsFields = "GoodsSpec1,GoodsSpec4,GoodsSpec5,BarCode";
    TJxcIndustryProcedure::SetIndustryFieldsVisible(&grid);
    EXPECT_TRUE(grid.FieldColumn("BarCode")->Visible());
    EXPECT_TRUE(grid.FieldColumn("GoodsSpec4")->Visible());
    EXPECT_FALSE(grid.FieldColumn("GoodsNo")->Visible());

    // A text that was never saved reads as empty, not as an error.
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_SalesMan(), "");
    ASSERT_TRUE(TLargeTextDB::SaveToDB(TLargeTextDB::Name_SalesMan, "张三\r\n李四\r\n\r\n"));
    db.CommitTrans();
    // The empty lines at the end do not come back, so the text can be split into lines without
    // blank entries.
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_SalesMan(), "张三\r\n李四");
    ASSERT_TRUE(TLargeTextDB::SaveToDB(TLargeTextDB::Name_SalesMan, "王五"));
    db.CommitTrans();
    EXPECT_EQ(TLargeTextDB::GetLargeText_JxcSales_SalesMan(), "王五");
    // The second save replaced the first row. Without that the name would have two rows.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Large_Text where LargeName='JxcSales_SalesMan'")), 1);
}

TEST(GoodsPictureAndRemark, FileNamesAndOneLineRemarks)
{
    // The goods number is padded to five digits and takes the extension of the picked file; the
    // folder and the original name are dropped. Longer numbers are not cut, and the extension
    // keeps its case.
    EXPECT_EQ(TJxcGoodsPictureAccess::MakePictureFileName(42, "/home/shop/照片.png"), "00042.png");
    EXPECT_EQ(TJxcGoodsPictureAccess::MakePictureFileName(457, ".jpg"), "00457.jpg");
    EXPECT_EQ(TJxcGoodsPictureAccess::MakePictureFileName(1234567, "a.JPG"), "1234567.JPG");

    // A line break becomes one space and the outer blanks go. Inner blanks are halved and not
    // fully collapsed: the four before 尾 become two.
    EXPECT_EQ(TJxcRemark::GetRemarkString(QStringLiteral("  第一行\r\n第二行    尾  ")), "第一行 第二行  尾");
    EXPECT_EQ(TJxcRemark::GetRemarkString(QStringLiteral("第一行\n第二行")), "第一行 第二行");
    // With one part empty no separating space is added.
    EXPECT_EQ(TJxcRemark::GetRemarkString(QString(), QStringLiteral("只有二")), "只有二");
    EXPECT_EQ(TJxcRemark::GetRemarkString(QStringLiteral("甲"), QStringLiteral("乙")), "甲 乙");
}

TEST_F(GoodsFriendDb, GoodsSavesRememberDefaultsAndFailedSavesChangeNothing)
{
    OwnProgramFolder programFolder;
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    const QString picture = source.filePath("来源.png");
    // A real image is written so that the save has an actual file to copy.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    TJxcGoods first;
    first.GoodsName = "扳手";
    first.GroupID = 7;
    first.GoodsUnit = "把";
    QString error;
    // One call stores the row, copies the picture under a name made from the new key, caches the
    // goods and writes a log record. The checks below follow these effects one by one.
    ASSERT_TRUE(TJxcGoodsSave::Save_ForAdd(first, psSelected, picture, error)) << error.toStdString();
    EXPECT_EQ(error, "");
    // Group and unit are kept in static members as defaults for the next goods, so they outlive
    // this object.
    EXPECT_EQ(TJxcGoodsDialogMemory::LastGroupID, 7);
    EXPECT_EQ(TJxcGoodsDialogMemory::LastGoodsUnit, "把");
    // The name can be worked out only after the save, since the key is given out by the insert.
    const QString name = TJxcGoodsPictureAccess::MakePictureFileName(first.GoodsID, ".png");
    EXPECT_EQ(first.PictureFileName, name);
    const QString stored = TJxcGoodsPictureAccess::PicturePath(name);
    EXPECT_TRUE(QFile::exists(stored));
    ASSERT_NE(goods.Find_ByGoodsID(first.GoodsID), nullptr);
    EXPECT_EQ(goods.Find_ByGoodsID(first.GoodsID)->PictureFileName, name);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), 1);

    // A name longer than the column: nothing stored, cached or copied.
    TJxcGoods bad;
    // 300 characters pass the check for an empty name and fail in the database, which exercises
    // the undo path and not the input check.
    bad.GoodsName = QString(300, QChar(u'长'));
    ASSERT_FALSE(TJxcGoodsSave::Save_ForAdd(bad, psSelected, picture, error));
    EXPECT_TRUE(error.startsWith("保存商品失败，请重试！")) << error.toStdString();
    EXPECT_EQ(goods.Count(), 1);
    // The object is cleaned up too. A key left in it would make the unsaved goods look stored.
    EXPECT_EQ(bad.GoodsID, 0);
    // Still the one file of the first goods: the failed save left no picture behind.
    EXPECT_EQ(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Goods"), 1);

    TJxcGoods empty;
    // Blanks alone count as an empty name.
    empty.GoodsName = "  ";
    EXPECT_FALSE(TJxcGoodsSave::Save_ForAdd(empty, psNone, QString(), error));
    EXPECT_EQ(error, "商品名称不能为空，请输入！");

    // Modifying and deleting the picture.
    first.SalesPrice = 72.5;
    // psDeleted removes the file and empties the name in the goods, so no path to a missing
    // picture is left.
    ASSERT_TRUE(TJxcGoodsSave::Save_ForModify(first, psDeleted, QString(), error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_EQ(goods.Find_ByGoodsID(first.GoodsID)->SalesPrice, 72.5);
    EXPECT_EQ(goods.Find_ByGoodsID(first.GoodsID)->PictureFileName, "");
    // A copy with the key of the stored goods, so the failing update is aimed at a row that exists
    // and is cached. The cached name must stay 扳手.
    bad = first;
    bad.GoodsName = QString(300, QChar(u'长'));
    EXPECT_FALSE(TJxcGoodsSave::Save_ForModify(bad, psNone, QString(), error));
    EXPECT_EQ(goods.Find_ByGoodsID(first.GoodsID)->GoodsName, "扳手");
    QDir(QFileInfo(stored).absolutePath()).removeRecursively();

    // An empty message means that the rate is accepted. The upper bound itself is refused: 2.00
    // fails and 1.999 passes.
    double rate = 0;
    EXPECT_EQ(TJxcGoodsSave::CheckRevisePriceRate("2.00", rate), "调价系数不能大于2.00");
    EXPECT_EQ(TJxcGoodsSave::CheckRevisePriceRate("0", rate), "调价系数不能为0");
    EXPECT_EQ(TJxcGoodsSave::CheckRevisePriceRate("-1", rate), "调价系数不能为负数");
    // Letters are named with what was typed, not refused for a reason they do not have.
    EXPECT_EQ(TJxcGoodsSave::CheckRevisePriceRate("abc", rate), "调价系数“abc”不是数字，请重新输入。");
    EXPECT_EQ(TJxcGoodsSave::CheckRevisePriceRate("1.999", rate), "");
    EXPECT_EQ(rate, 1.999);
    // The accepted rate is remembered as the typed text, not as a number.
    EXPECT_EQ(TJxcGoodsDialogMemory::LastRevisePriceRate, "1.999");
}

TEST_F(GoodsFriendDb, FriendDialogWarnsOfRepeatedPhonesAndSavesWithLog)
{
    AddFriend(fkJxcSupplier, "供应商乙", "13800002222", "广州", "老李");
    AddFriend(fkJxcSupplier, "供应商丙", "13800002222");
    AddFriend(fkJxcCustomer, "客户甲", "13900003333");
    AddGroup(50, "华南", gkJxcSupplier);
    ASSERT_TRUE(friends.LoadFromDB_All());
    // The log is compared with this count, so records from the preparation do not matter.
    const int logsBefore = Scalar("select count(*) from t_Log");

    // Filled while the dialog is open and checked afterwards, because Show_ForAdd returns when the
    // dialog has closed.
    QString caption, nameLabel, numberShown, tab0;
    // One answer for each box in the order they appear. The callback presses OK three times, and
    // each press raises one box.
    ui.MessageAnswers.enqueue(1); // the empty-name box
    ui.MessageAnswers.enqueue(7); // No: back to the phone edit
    ui.MessageAnswers.enqueue(6); // Yes: save anyway
    // Registered before the dialog is opened, since Show_ForAdd blocks until it closes. The
    // callback has to end with something that closes it.
    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        caption = d->windowTitle();
        nameLabel = d->findChild<QLabel*>("lblFriendName")->text();
        numberShown = d->EditFriendIDString->text();
        tab0 = d->PageControl->tabText(0);
        d->btnOK->click(); // empty name
        EXPECT_TRUE(d->isVisible());
        d->EditFriendName->setText("新供应商");
        d->EditPhoneNumbers->setText("13800002222，123456");
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        // Focus can be checked only when the window is active, which a test run does not
        // guarantee, so an inactive window passes.
        EXPECT_TRUE(d->EditPhoneNumbers->hasFocus() || !d->isActiveWindow());
        // The third press repeats the warning and is answered with Yes, so the dialog saves and
        // closes.
        d->btnOK->click();
    });
    const int id = TJxcDlgFriend_UI::Show_ForAdd(nullptr, fkJxcSupplier, 50);
    EXPECT_EQ(caption, "添加供应商");
    EXPECT_EQ(nameLabel, "供应商名称");
    EXPECT_EQ(tab0, " 备注 ");
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[0].Text, "供应商名称不能为空，请输入！");
    const QString warning = "本供应商的电话号码和其它供应商的电话号码重复，要继续保存吗？\r\n\r\n"
                            "【本供应商的电话号码：13800002222】\r\n\r\n其它供应商：供应商乙，老李\r\n"
                            "详细地址：广州\r\n手机电话：13800002222\r\n";
    EXPECT_EQ(ui.Messages[1].Text, warning);
    EXPECT_EQ(ui.Messages[1].Caption, "手机电话号码重复冲突");
    // No is the default button, so a hasty Enter does not save the repeated number.
    EXPECT_EQ(ui.Messages[1].Flags, 52 | MsgFlags::DefaultNo);
    EXPECT_EQ(ui.Messages[2].Text, warning);
    ASSERT_GT(id, 3);
    EXPECT_TRUE(numberShown.startsWith("GYS-"));
    const TJxcFriend* added = friends.Find_ByFriendID(id);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->FriendName, "新供应商");
    EXPECT_EQ(added->GroupID, 50);
    // The typed text is also kept as separate numbers, each in brackets. The full-width comma
    // splits it.
    EXPECT_EQ(added->PhoneCodes, "[13800002222][123456]");
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore + 1);

    // A customer with the supplier's number is no repeat (kinds differ);
    // changing only the remark writes no log record.
    ui.Messages.clear();
    const int customer = friends.Find_ByFriendName("客户甲", fkJxcCustomer)->FriendID;
    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        caption = d->windowTitle();
        nameLabel = d->findChild<QLabel*>("lblFriendName")->text();
        d->MemoRemark->setPlainText("老客户，月结");
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgFriend_UI::Show_ForModify(nullptr, customer, true));
    EXPECT_EQ(caption, "修改客户 - 客户甲");
    EXPECT_EQ(nameLabel, "客户名称");
    // Saving without a phone conflict must show no box at all; none of the queued answers are left
    // for one.
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(friends.Find_ByFriendID(customer)->Remark, "老客户，月结");
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore + 1);

    // Renaming is logged; a friend that is not cached opens nothing.
    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        d->EditFriendName->setText("客户甲（新）");
        d->EditPhoneNumbers->setText("13800002222");
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgFriend_UI::Show_ForModify(nullptr, customer));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(friends.Find_ByFriendID(customer)->FriendName, "客户甲（新）");
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore + 2);
    // No callback is registered for this call, so it has to return without opening the dialog.
    EXPECT_FALSE(TJxcDlgFriend_UI::Show_ForModify(nullptr, 999));
}

// Typed into every page of the dialog, as a user types: the stored row
// holds it; Enter in the remark is a new line, Enter in a one-line field
// saves; Esc keeps the stored row.
TEST_F(GoodsFriendDb, TypedCustomerIsStoredAsTypedEnterSavesAndEscKeepsTheRow)
{
    using namespace typedkeys;
    // Set inside the callback, where the dialog is still open, and checked after it has closed.
    bool openAfterMemoEnter = false;
    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        Type(d->EditFriendName, "华强五金 东门店");
        Type(d->EditContactName, "王经理");
        Type(d->EditPhoneNumbers, "13800001111");
        Type(d->EditAddress, "深圳市罗湖区东门路1号");
        Type(d->EditPostCode, "518000");
        // The page is brought to the front before typing, because keys are meant for fields the
        // user can see.
        d->PageControl->setCurrentIndex(0);
        Type(d->MemoRemark, "月结");
        Enter(d->MemoRemark);
        Type(d->MemoRemark, "送货上门");
        openAfterMemoEnter = d->isVisible();
        d->PageControl->setCurrentIndex(1);
        Type(d->EditQQNumber, "123456");
        Type(d->EditWeChatNumber, "hq五金");
        Type(d->EditAliwangwang, "华强旺旺");
        Type(d->EditEmail, "hq@example.com");
        Type(d->EditWebsite, "hq.example.com");
        // Enter in the last field is what saves here; OK is not pressed.
        Enter(d->EditWebsite);
    });
    const int id = TJxcDlgFriend_UI::Show_ForAdd(nullptr, fkJxcCustomer, 0);
    EXPECT_TRUE(openAfterMemoEnter);
    ASSERT_GT(id, 0);
    // The tail shared by the queries below. A column name in front of it completes the statement.
    const QString row = QStringLiteral(" from t_Jxc_Friend where FriendID=%1").arg(id);
    const QStringList columns {"FriendName", "ContactName", "PhoneNumbers", "Address", "PostCode", "Remark",
        "QQNumber", "WeChatNumber", "Aliwangwang", "Email", "Website"};
    QStringList stored;
    for (const QString& c : columns)
        stored << Text("select " + c + row);
    // The row is read by SQL and not from the cache, so this shows what was really stored. Enter
    // in the remark is stored as a single \n.
    EXPECT_EQ(stored,
        QStringList({"华强五金 东门店", "王经理", "13800001111", "深圳市罗湖区东门路1号", "518000",
            "月结\n送货上门", "123456", "hq五金", "华强旺旺", "hq@example.com", "hq.example.com"}));
    EXPECT_EQ(Scalar("select FriendKind" + row), int(fkJxcCustomer));

    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        Retype(d->EditFriendName, "不要的名字");
        Retype(d->EditAddress, "不要的地址");
        Esc(d->EditAddress);
    });
    // Esc makes the call return false, so the caller knows that nothing was changed.
    EXPECT_FALSE(TJxcDlgFriend_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(Text("select FriendName" + row), "华强五金 东门店");
    EXPECT_EQ(Text("select Address" + row), "深圳市罗湖区东门路1号");

    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        Retype(d->EditAddress, "深圳市福田区华强北2号");
        Enter(d->EditAddress);
    });
    // Only the address was retyped, and the name is checked as well, so a save that loses
    // untouched fields would be noticed.
    EXPECT_TRUE(TJxcDlgFriend_UI::Show_ForModify(nullptr, id));
    EXPECT_EQ(Text("select Address" + row), "深圳市福田区华强北2号");
    EXPECT_EQ(Text("select FriendName" + row), "华强五金 东门店");
    // The text after << is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.first().Text.toStdString();
}

// The stores the screens call, without a window: each commits its change,
// and a failed one keeps nothing and says why.
TEST_F(GoodsFriendDb, ModelStoresCommitTheirChangeOrKeepNothing)
{
    AddGroup(3, "五金", gkJxcGoods);
    AddGroup(6, "工具", gkJxcGoods);
    const int a = AddGoods(3, "螺母");
    const int b = AddGoods(3, "螺丝");

    QList<std::pair<int, double>> stored;
    QString reason;
    // Costs chosen for the factor 1.1: 10 becomes 11 and 0.3 becomes 0.33.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set CostPrice=10 where GoodsID=%1").arg(a)));
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set CostPrice=0.3 where GoodsID=%1").arg(b)));
    ASSERT_TRUE(TJxcGoodsUtils::Store_PriceRate("CostPrice", {a, b}, 1.1, stored, &reason))
        << reason.toStdString();
    // The new prices come back with their keys in the order asked for, so a caller can show them
    // without reading the rows again.
    EXPECT_EQ(stored, (QList<std::pair<int, double>> {{a, 11}, {b, 0.33}}));
    // Multiplied by 100000 so that the decimals can be compared as a whole number: 0.33 gives
    // 33000.
    EXPECT_EQ(
        Scalar(QStringLiteral("select CostPrice*100000 from t_Jxc_Goods where GoodsID=%1").arg(b)), 33000);
    // The column does not exist, so the statement fails. The list still holds the pairs of the
    // call before and must come back empty, or a caller would show prices that were not stored.
    EXPECT_FALSE(TJxcGoodsUtils::Store_PriceRate("NoSuchPrice", {a}, 1.1, stored, &reason));
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_FALSE(reason.isEmpty());

    EXPECT_TRUE(TJxcGoodsUtils::Store_NewGroupID(a, 6, &reason));
    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Jxc_Goods where GoodsID=%1").arg(a)), 6);
    EXPECT_TRUE(TJxcGoodsUtils::Store_Delete(a, &reason));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Goods where GoodsID=%1").arg(a)), 0);
    // Deleting a row that is gone already is a failure, not a quiet success.
    EXPECT_FALSE(TJxcGoodsUtils::Store_Delete(a, &reason));

    TJxcFriend f;
    f.FriendKind = 1;
    f.FriendName = "张三";
    // true inserts and gives the object its key; false, further down, updates the row with that
    // key. The same object serves for both.
    ASSERT_TRUE(TJxcFriendDB::Store(f, true, &reason)) << reason.toStdString();
    ASSERT_GT(f.FriendID, 0);
    f.FriendName = "张三丰";
    ASSERT_TRUE(TJxcFriendDB::Store(f, false, &reason)) << reason.toStdString();
    // Drops the statement and parameters held by the connection object, so the check below starts
    // from a clean query.
    db.ClearSqlTextAndParams();
    EXPECT_EQ(db.DoSelect_ScalarStr(
                  QStringLiteral("select FriendName from t_Jxc_Friend where FriendID=%1").arg(f.FriendID)),
        "张三丰");
}
