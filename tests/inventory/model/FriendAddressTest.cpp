// Customers and suppliers from pasted addresses: the paste dialog's "add"
// as the program installs it, and the customer/supplier dialog's paste and
// copy buttons.

#include "InventoryFixture.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include "address/screens/DlgPasteAddress.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/screens/InventoryModelSetup.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "ui/BaseFrameDataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

namespace friendaddresstest_detail {

const char* const kPasted = "姓名：张三 电话：13812345678 地址：浙江省杭州市西湖区文一路100号 邮编：310012";

class FriendAddress : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        TInventoryModelSetup::Register();
    }
    void TearDown() override
    {
        TDlgPasteAddress_UI::SetFriendHooks({});
        TBaseFrameDataGrid::SetColumnsHook({});
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int FriendRows() { return Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")); }

    TJxcFriendList friends;
    TJxcFriendList* previousFriends = nullptr;
};

// The colour in the middle of the picture's head.
QColor HeadColour(const QLabel* AImage)
{
    const QImage image = AImage->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() * 9 / 32);
}

} // namespace friendaddresstest_detail

using friendaddresstest_detail::FriendAddress;

TEST_F(FriendAddress, PastedAddressBecomesASupplierNamedAfterThePersonWhenNoCompany)
{
    using namespace friendaddresstest_detail;
    QApplication::clipboard()->setText(QString::fromUtf8(kPasted));
    QString caption;
    QColor head;
    modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
        caption = d->windowTitle();
        head = HeadColour(d->ImageHeader);
        d->btnOK->click();
    });
    const int id = TDlgPasteAddress_UI::ShowForAddFriend(fkJxcSupplier);
    EXPECT_EQ(caption, "粘贴，识别供应商信息");
    // The supplier picture (green), not the receiver badge.
    EXPECT_EQ(head, QColor(40, 150, 80));
    ASSERT_GT(id, 0);
    const TJxcFriend* added = friends.Find_ByFriendID(id);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsSupplier());
    EXPECT_EQ(added->FriendName, "张三");
    EXPECT_EQ(added->ContactName, "张三");
    EXPECT_EQ(added->Address, "浙江省杭州市西湖区文一路100号");
    EXPECT_EQ(added->PhoneNumbers, "13812345678");
    EXPECT_EQ(added->PostCode, "310012");

    // Cancel adds nothing; a kind that is neither opens nothing.
    const int rows = FriendRows();
    modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
        caption = d->windowTitle();
        head = HeadColour(d->ImageHeader);
        d->btnCancel->click();
    });
    EXPECT_EQ(TDlgPasteAddress_UI::ShowForAddFriend(fkJxcCustomer), 0);
    EXPECT_EQ(caption, "粘贴，识别客户信息");
    EXPECT_EQ(head, QColor(30, 110, 200));
    EXPECT_EQ(TDlgPasteAddress_UI::ShowForAddFriend(5), 0);
    EXPECT_EQ(FriendRows(), rows);

    // A pasted address longer than its column is refused at 确定 with the
    // field named and stays to be shortened; shortened, it is stored as shown.
    QApplication::clipboard()->setText(
        QStringLiteral("姓名：李四 电话：13912345678 地址：广东省深圳市南山区%1号 邮编：518000")
            .arg(QString(120, QLatin1Char('9'))));
    bool openAfterFirstOk = false;
    QStringList messagesAtFirstOk;
    modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
        d->EditReceiverCompanyName->setText("深圳李记商行");
        d->btnOK->click();
        openAfterFirstOk = d->isVisible();
        for (const auto& m : ui.Messages)
            messagesAtFirstOk << m.Text;
        typedkeys::Retype(d->EditReceiverDetailedAddress, u"广东省深圳市南山区科技园8号"_qs);
        d->btnOK->click();
    });
    const int longID = TDlgPasteAddress_UI::ShowForAddFriend(fkJxcCustomer);
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(messagesAtFirstOk.value(0), u"详细地址太长：最多可保存100个字符，现有130个字符，请删减。"_qs);
    ASSERT_GT(longID, 0);
    EXPECT_EQ(friends.Find_ByFriendID(longID)->FriendName, "深圳李记商行");
    EXPECT_EQ(friends.Find_ByFriendID(longID)->ContactName, "李四");
    EXPECT_EQ(friends.Find_ByFriendID(longID)->Address, u"广东省深圳市南山区科技园8号"_qs);
}

TEST_F(FriendAddress, FriendDialogPastesAndCopiesItsAddress)
{
    using namespace friendaddresstest_detail;
    QApplication::clipboard()->setText(QString::fromUtf8(kPasted));
    QString copied;
    modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
        EXPECT_EQ(d->btnPasteAddress->text(), "粘贴");
        EXPECT_EQ(d->btnCopyAddress->text(), "复制");
        d->EditFriendName->setText("旧名称");
        modaldriver::WhenShown<TDlgPasteAddress>([](TDlgPasteAddress* p) {
            EXPECT_EQ(p->windowTitle(), "粘贴，识别客户信息");
            p->btnOK->click();
        });
        d->btnPasteAddress->click();
        // No company in the text: the person's name becomes the customer name.
        EXPECT_EQ(d->EditFriendName->text(), "张三");
        EXPECT_EQ(d->EditContactName->text(), "张三");
        EXPECT_EQ(d->EditAddress->text(), "浙江省杭州市西湖区文一路100号");
        EXPECT_EQ(d->EditPhoneNumbers->text(), "13812345678");
        EXPECT_EQ(d->EditPostCode->text(), "310012");

        d->EditFriendName->setText("张记杂货");
        d->btnCopyAddress->click();
        copied = QApplication::clipboard()->text();
        d->btnOK->click();
    });
    const int id = TJxcDlgFriend_UI::Show_ForAdd(nullptr, fkJxcCustomer, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(friends.Find_ByFriendID(id)->FriendName, "张记杂货");
    EXPECT_EQ(friends.Find_ByFriendID(id)->ContactName, "张三");
    EXPECT_TRUE(ui.Hints.contains("成功将地址复制到剪贴板!"));
    EXPECT_EQ(copied.split(QRegularExpression(QStringLiteral("\r?\n"))).mid(0, 5),
        QStringList({"张三", "浙江省杭州市西湖区文一路100号", "张记杂货", "13812345678", "310012"}));
}
