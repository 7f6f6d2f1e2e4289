// The mark test dialog against a loopback fake of GuoTong's service: what it
// sends and shows, the origin check before a ZTO lookup, and the add-field
// button with and without a waybill frame behind it.

#include "address/DlgMarkTest.h"

#include "address/DlgMarkSenderAddress.h"

#include "address/Mark.h"
#include "app/Sys.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace dlgmarktesttest_detail {

class DlgMarkTestFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        TMarkSettings s;
        s.GuoTongRoot = server.baseUrl();
        TMarkSettings::SetCurrent(s);
        previousSys = std::exchange(SysSlot(), &sys);
        origin()->SenderProvince = QStringLiteral("山东省");
        origin()->SenderCity = QStringLiteral("青岛市");
        origin()->SenderDistrict = QStringLiteral("市南区");
    }
    void TearDown() override
    {
        SysSlot() = previousSys;
        TMarkSettings::ResetCurrent();
    }
    TSettingField_SenderAddressForMark* origin() { return sys.Setting()->SenderAddressForMark; }

    ScriptedUi ui;
    FakeHttpServer server;
    TSys sys;
    TSys* previousSys = nullptr;
};

} // namespace dlgmarktesttest_detail

using namespace dlgmarktesttest_detail;

TEST_F(DlgMarkTestFake, ReadsTheMarkOfTheAddressAndShowsTheAnswer)
{
    server.on("GET", QStringLiteral("/Rest/GetReachable.aspx"),
        FakeHttpResponse::json(200,
            R"({"logistics_address_reachable_response":{"reachable_result_list":{"address_reachable_result":[{"reachable":1,"error_code":"0","dtb_msg":"粤","fenbo_msg":"罗湖"}]}}})"));
    TDlgMarkTest dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("大头笔(集包专用) 测试"));
    EXPECT_EQ(dlg.EditSender->text(), QStringLiteral("山东省 青岛市 市南区"));
    EXPECT_EQ(dlg.EditReceiver->text(), QStringLiteral("广东省深圳市罗湖区深南中路9999号901室"));
    dlg.btnGuoTong->click();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().queryValue(QStringLiteral("address")),
        QStringLiteral("广东省深圳市罗湖区深南中路9999号901室"));
    EXPECT_EQ(dlg.EditMark->text(), QStringLiteral("粤 罗湖"));
    const QStringList memo = dlg.Memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(memo.value(0), QStringLiteral("发件：山东省,青岛市,市南区,"));
    EXPECT_EQ(memo.value(1), QStringLiteral("收件：广东省,深圳市,罗湖区,深南中路9999号901室"));
    EXPECT_TRUE(memo.value(3).startsWith(QStringLiteral("国通快递大头笔查询结果：(耗时 ")));
    EXPECT_EQ(memo.last(), QStringLiteral("国通快递大头笔：粤 罗湖"));
}

TEST_F(DlgMarkTestFake, ZtoNeedsTheOriginAndTheAddButtonNeedsAFrame)
{
    // ZTO without an origin: the message and the origin dialog, no request.
    origin()->SenderCity.clear();
    {
        TDlgMarkTest dlg;
        bool asked = false;
        modaldriver::WhenShown<TDlgMarkSenderAddress>([&asked](TDlgMarkSenderAddress* d) {
            asked = true;
            d->reject();
        });
        dlg.btnZto->click();
        EXPECT_TRUE(asked);
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("包裹始发城市为空，请填写始发城市！"));
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_TRUE(dlg.EditMark->text().isEmpty());
    }
    origin()->SenderCity = QStringLiteral("青岛市");
    // Without a frame the add button only explains where the field is.
    {
        TDlgMarkTest dlg;
        dlg.btnAddMarkField->click();
        EXPECT_EQ(ui.LastMessage(),
            QStringLiteral("点击 模板设计\\添加字段\\收件人，找到【大头笔（集包专用）】，将它打勾即可"));
    }
    // With a frame: the frame adds the field and the dialog closes on success.
    int calls = 0;
    TDlgMarkTest dlg(nullptr, [&calls](QWidget*) { return ++calls == 2; });
    dlg.btnAddMarkField->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dlg.result(), 0);
    dlg.btnAddMarkField->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}
