// Receivers of the address book turned into customers: who becomes one,
// who counts as a repeat, and the window that runs it.

#include "DocumentsFixture.h"
#include "inventory/stock_reports/model/JxcImportData.h"
#include "inventory/stock_reports/screens/JxcFormImportData.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPushButton>

namespace importdatatest_detail {

class ReceiversDb : public DocumentsDb {
protected:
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
        AddSupplier(9, QStringLiteral("赵氏包装"), QStringLiteral(" ZHAO "),
            QStringLiteral("南京市鼓楼区中山路8号 "), QStringLiteral("13600000004"));
        // Same receiver under another company name: one customer only.
        AddAddress(5, false, QStringLiteral("张三"), QStringLiteral("杭州市西湖区文三路100号"),
            QStringLiteral("西湖茶庄分店"), QStringLiteral("13800000001"));
    }
    int Customers() { return Scalar(QStringLiteral("select count(*) from t_Jxc_Friend where FriendKind=0")); }
};

} // namespace importdatatest_detail

using importdatatest_detail::ReceiversDb;

TEST_F(ReceiversDb, ReceiversBecomeCustomersOnceAndRepeatsAreCounted)
{
    TImportResult result;
    QStringList statuses;
    QString error;
    ASSERT_TRUE(TJxcMoveReceiverToCustomer::Run(
        result, [&](const QString& AStatus) { statuses << AStatus; }, &error))
        << error.toStdString();
    EXPECT_EQ(result.SuccessCount, 2);
    EXPECT_EQ(result.RepeatCount, 2);
    EXPECT_EQ(result.FailedCount, 0);
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在转换... [4/4]"))) << statuses.join('|').toStdString();
    EXPECT_EQ(
        TJxcMoveReceiverToCustomer::SummaryLine(result), QStringLiteral("成功转换客户 2 个，忽略重复 2 个"));

    // In the database and in the cache, with the fields and the stamp.
    const TJxcFriend* shop = friends.Find_ByFriendName(QStringLiteral("西湖茶庄"), fkJxcCustomer);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ContactName, QStringLiteral("张三"));
    EXPECT_EQ(shop->Address, QStringLiteral("杭州市西湖区文三路100号"));
    EXPECT_EQ(shop->PhoneNumbers, QStringLiteral("13800000001"));
    EXPECT_EQ(shop->PostCode, QStringLiteral("310000"));
    EXPECT_EQ(shop->CreatorEmployeeName, QStringLiteral("王会计"));
    // Without a company the customer is named after the contact.
    EXPECT_NE(friends.Find_ByFriendName(QStringLiteral("李四"), fkJxcCustomer), nullptr);
    EXPECT_EQ(friends.Find_ByFriendName(QStringLiteral("王店主"), fkJxcCustomer), nullptr);
    EXPECT_EQ(Customers(), 2);

    // The second run finds every receiver already there.
    ASSERT_TRUE(TJxcMoveReceiverToCustomer::Run(result));
    EXPECT_EQ(result.SuccessCount, 0);
    EXPECT_EQ(result.RepeatCount, 4);
    EXPECT_EQ(Customers(), 2);
}

TEST_F(ReceiversDb, TheWindowShowsTheCountsRunsAndSaysHowItWent)
{
    QString countText;
    modaldriver::WhenShown<TFormMoveReceiverToCustomer>([&](TFormMoveReceiverToCustomer* f) {
        countText = f->lblCount->text();
        f->btnStart->click();
    });
    EXPECT_TRUE(TFormMoveReceiverToCustomer_UI::Show(nullptr));
    EXPECT_EQ(countText, QStringLiteral("当前共有4个收件人，0个客户"));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        QStringLiteral("转换结束。\n成功转换客户 2 个，忽略重复 2 个\n\n请关闭岚杉软件，重新打开！"));
    EXPECT_EQ(Customers(), 2);
}
