// The customer and supplier address picker of the waybill frames: the
// dialog lists one kind, finds by key, starts on the current address and
// hands back the friend as an address; installed, it answers the frames' slot.

#include "address/FriendAddressPicker.h"
#include "inventory/model/InventoryFixture.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "support/ModalDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace friendaddresspickertest_detail {

class FriendAddressPickerDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        Add(fkJxcCustomer, QStringLiteral("华强五金"), QStringLiteral("张三"), QStringLiteral("13912345678"),
            QStringLiteral("广东省深圳市福田区华强北路1号"));
        Add(fkJxcSupplier, QStringLiteral("宏达供应"), QStringLiteral("李四"), QStringLiteral("13800001111"),
            QStringLiteral("浙江省杭州市西湖区文三路2号"));
        Add(fkJxcCustomer, QStringLiteral("顺意商行"), QStringLiteral("王五"), QStringLiteral("020-88886666"),
            QStringLiteral("广东省广州市天河区体育西路3号"));
        ASSERT_TRUE(friends.LoadFromDB_All());
    }
    void TearDown() override
    {
        TFriendAddressPicker::Slot() = nullptr;
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    void Add(int AKind, const QString& AName, const QString& AContact, const QString& APhones,
        const QString& AAddress)
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        f.ContactName = AContact;
        f.PhoneNumbers = APhones;
        f.Address = AAddress;
        f.PostCode = QStringLiteral("518000");
        ASSERT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
    }
    static QStringList Names(const TJxcDlgSelectFriendAddress* d)
    {
        QStringList r;
        const QAbstractItemModel* m = d->lvFriend->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 2).data().toString();
        return r;
    }

    TJxcFriendList friends;
    TJxcFriendList* previousFriends = nullptr;
};

} // namespace friendaddresspickertest_detail

using namespace friendaddresspickertest_detail;

TEST_F(FriendAddressPickerDb, CustomerDialogFindsStartsOnTheCurrentAddressAndGivesItBack)
{
    TAddressRecord current;
    current.SetCompanyName(QStringLiteral("顺意商行"));
    current.SetName(QStringLiteral("王五"));
    current.SetPhoneMobileNo(QStringLiteral("020-88886666"));
    current.SetDetailedAddress(QStringLiteral("广东省广州市天河区体育西路3号"));
    current.SetPostCode(QStringLiteral("000000")); // not compared

    TJxcDlgSelectFriendAddress_UI::Install();
    modaldriver::WhenShown<TJxcDlgSelectFriendAddress>([](TJxcDlgSelectFriendAddress* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择/查找客户   [共2条记录]"));
        EXPECT_EQ(d->btnAdd->text(), QStringLiteral("增加客户"));
        EXPECT_EQ(d->lvFriend->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("客户名称"));
        EXPECT_EQ(Names(d), (QStringList {QStringLiteral("华强五金"), QStringLiteral("顺意商行")}));
        EXPECT_EQ(d->GetSelectedFriend()->FriendName, QStringLiteral("顺意商行"));
        d->edtKey->setText(QStringLiteral(" 华强 "));
        d->btnSearch->click();
        EXPECT_EQ(Names(d), QStringList {QStringLiteral("华强五金")});
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择/查找客户   [共1条记录]"));
        d->btnOK->click();
    });
    TAddressRecord chosen;
    ASSERT_TRUE(TFriendAddressPicker::Show_ForAddressRecord(
        nullptr, TFriendAddressPicker::KindCustomer, chosen, current));
    EXPECT_EQ(chosen.CompanyName(), QStringLiteral("华强五金"));
    EXPECT_EQ(chosen.Name(), QStringLiteral("张三"));
    EXPECT_EQ(chosen.PhoneMobileNo(), QStringLiteral("13912345678"));
    EXPECT_EQ(chosen.DetailedAddress(), QStringLiteral("广东省深圳市福田区华强北路1号"));
    EXPECT_EQ(chosen.PostCode(), QStringLiteral("518000"));
}

TEST_F(FriendAddressPickerDb, SupplierDialogWithoutSelectionKeepsOpenAndCancelGivesNothing)
{
    modaldriver::WhenShown<TJxcDlgSelectFriendAddress>([this](TJxcDlgSelectFriendAddress* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择/查找供应商   [共1条记录]"));
        EXPECT_EQ(Names(d), QStringList {QStringLiteral("宏达供应")});
        // An address no supplier has: nothing selected, OK only shows the list's hint.
        EXPECT_EQ(d->GetSelectedFriendID(), 0);
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.Hints.value(0), QStringLiteral("请先选择一条记录！"));
        d->btnModify->click();
        EXPECT_EQ(ui.Hints.value(1), QStringLiteral("请先选择要修改的记录！"));
        d->btnCancel->click();
    });
    TAddressRecord old;
    old.SetName(QStringLiteral("无名"));
    TAddressRecord chosen;
    EXPECT_FALSE(TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(nullptr, fkJxcSupplier, chosen, old));
    EXPECT_TRUE(chosen.Name().isEmpty());
}
