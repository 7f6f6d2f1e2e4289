// Picking a customer's or supplier's address from the searchable list, and
// the friend memo frame.

#include "InventoryFixture.h"
#include "support/ModalDriver.h"

#include "inventory/model/JxcFriend.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace friendaddressselecttest_detail {

QStringList Column(QTableView* AView, int AColumn)
{
    QStringList out;
    for (int r = 0; r < AView->model()->rowCount(); ++r)
        out << AView->model()->index(r, AColumn).data().toString();
    return out;
}

QStringList ShownTitles(QTableView* AView)
{
    QStringList out;
    for (int c = 0; c < AView->model()->columnCount(); ++c)
        if (!AView->isColumnHidden(c))
            out << AView->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

void SendKey(QWidget* AWidget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

} // namespace friendaddressselecttest_detail

using namespace friendaddressselecttest_detail;

class FriendAddressSelectDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
    }
    void TearDown() override
    {
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int AddFriend(int AKind, const QString& AName, const QString& AContact, const QString& APhones,
        const QString& AAddress, const QString& APostCode = QString())
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        f.ContactName = AContact;
        f.PhoneNumbers = APhones;
        f.Address = AAddress;
        f.PostCode = APostCode;
        EXPECT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        return f.FriendID;
    }

    TJxcFriendList friends;
    TJxcFriendList* previousFriends = nullptr;
};

TEST_F(FriendAddressSelectDb, SelectDialogListsTheKindFindsByKeyAndHandsBackTheAddress)
{
    AddFriend(fkJxcCustomer, "华强五金", "张三", "13912345678", "深圳市福田区华强北路1号", "518000");
    const int li
        = AddFriend(fkJxcCustomer, "广州电料", "李四", "13800001111", "广州市天河区体育西路2号", "510000");
    AddFriend(fkJxcSupplier, "宏达供应", "王五", "13700002222", "东莞市长安镇");
    const int used = AddFriend(fkJxcCustomer, "老客户", "赵六", "13600003333", "佛山市禅城区");
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID) values (1, %1)").arg(used)));
    ASSERT_TRUE(friends.LoadFromDB_All());

    // Started with a waybill's receiver: the same person is selected, the
    // post code does not matter.
    TAddressRecord old;
    old.SetName("李四");
    old.SetCompanyName("广州电料");
    old.SetPhoneMobileNo("13800001111");
    old.SetDetailedAddress("广州市天河区体育西路2号");
    TAddressRecord picked;
    modaldriver::WhenShown<TJxcDlgSelectFriendAddress>([&](TJxcDlgSelectFriendAddress* d) {
        EXPECT_EQ(d->windowTitle(), "选择/查找客户   [共3条记录]");
        EXPECT_EQ(ShownTitles(d->lvFriend),
            QStringList({"", "客户名称", "详细地址", "联系人", "联系电话", "备注"}));
        EXPECT_EQ(Column(d->lvFriend, 2), QStringList({"华强五金", "广州电料", "老客户"}));
        EXPECT_EQ(d->btnAdd->text(), "增加客户");
        EXPECT_EQ(d->GetSelectedFriendID(), li);

        // Enter in the key box searches; Backspace in the list goes back to it.
        d->edtKey->setText("福田");
        SendKey(d->edtKey, Qt::Key_Return);
        EXPECT_EQ(Column(d->lvFriend, 2), QStringList({"华强五金"}));
        EXPECT_EQ(d->windowTitle(), "选择/查找客户   [共1条记录]");
        SendKey(d->lvFriend, Qt::Key_Backspace);
        EXPECT_EQ(d->edtKey->text(), "");
        d->btnCancelSearch->click();
        EXPECT_EQ(d->RowCount(), 3);

        // A customer with sales is not deleted and stays in the list.
        d->lvFriend->selectRow(2);
        d->btnDelete->click();
        EXPECT_EQ(d->RowCount(), 3);
        EXPECT_EQ(ui.Messages.last().Caption, "不能删除");

        d->lvFriend->selectRow(0);
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(nullptr, fkJxcCustomer, picked, old));
    EXPECT_EQ(picked.CompanyName(), "华强五金");
    EXPECT_EQ(picked.Name(), "张三");
    EXPECT_EQ(picked.PhoneMobileNo(), "13912345678");
    EXPECT_EQ(picked.DetailedAddress(), "深圳市福田区华强北路1号");
    EXPECT_EQ(picked.PostCode(), "518000");

    // An address nobody has selects nothing; OK then only hints.
    TAddressRecord stranger;
    stranger.SetName("陌生人");
    modaldriver::WhenShown<TJxcDlgSelectFriendAddress>([&](TJxcDlgSelectFriendAddress* d) {
        EXPECT_EQ(d->windowTitle(), "选择/查找供应商   [共1条记录]");
        EXPECT_EQ(d->GetSelectedFriendID(), 0);
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.Hints.last(), "请先选择一条记录！");
        d->btnModify->click();
        EXPECT_EQ(ui.Hints.last(), "请先选择要修改的记录！");
        d->btnCancel->click();
    });
    picked = TAddressRecord();
    EXPECT_FALSE(
        TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(nullptr, fkJxcSupplier, picked, stranger));
    EXPECT_TRUE(picked.IsAllEmpty());

    // Added from the list: the new friend is the last, selected row.
    modaldriver::WhenShown<TJxcDlgSelectFriendAddress>([&](TJxcDlgSelectFriendAddress* d) {
        modaldriver::WhenShown<TJxcDlgFriend>([](TJxcDlgFriend* f) {
            f->EditFriendName->setText("新开客户");
            f->EditPhoneNumbers->setText("13500004444");
            f->btnOK->click();
        });
        d->btnAdd->click();
        EXPECT_EQ(d->RowCount(), 4);
        EXPECT_EQ(d->windowTitle(), "选择/查找客户   [共4条记录]");
        ASSERT_NE(d->GetSelectedFriend(), nullptr);
        EXPECT_EQ(d->GetSelectedFriend()->FriendName, "新开客户");
        SendKey(d->lvFriend, Qt::Key_Return);
    });
    EXPECT_TRUE(
        TJxcDlgSelectFriendAddress_UI::Show_ForAddressRecord(nullptr, fkJxcCustomer, picked, stranger));
    EXPECT_EQ(picked.CompanyName(), "新开客户");
}

TEST_F(FriendAddressSelectDb, MemoFrameShowsTheFriendSummaryAndTheKindWord)
{
    const int s = AddFriend(fkJxcSupplier, "宏达供应", "王五", "13700002222", "东莞市长安镇");
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Friend set QQNumber='10001', Email='a@b.cn', Remark='月结' "
                                    "where FriendID=%1")
                         .arg(s)));
    ASSERT_TRUE(friends.LoadFromDB_All());

    TJxcFrameFriendMemo memo;
    memo.SetFriendKind(fkJxcSupplier);
    EXPECT_EQ(memo.btnModifyFriend->text(), "修改供应商");
    memo.Display_ByFriendID(s);
    EXPECT_EQ(memo.Memo1->toPlainText(),
        "名称：宏达供应\n地址：东莞市长安镇\n电话：13700002222\n联系人：王五\n分组：\n腾讯QQ：10001\n邮箱：a@"
        "b.cn\n\n"
        "备注信息：\n月结\n");
    memo.Display_ByFriendID(999);
    EXPECT_EQ(memo.Memo1->toPlainText(), "");
}
