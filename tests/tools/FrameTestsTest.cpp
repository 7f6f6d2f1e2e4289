// The developer test frames: made by class name, writing what they saw.

#include "../ewb/CourierTestSupport.h"
#include "../inventory/model/InventoryFixture.h"

#include "address/ExpressAddress.h"
#include "data/widgets/DBGridEh.h"
#include "ewb/model/CainiaoTemplates.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/model/JxcGoods.h"
#include "support/FakeHttpServer.h"
#include "tools/model/DeveloperTests.h"
#include "tools/model/TestOutput.h"
#include "tools/screens/FrameTests.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xClass.h"
#include "utils/text/DateTimeValue.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using FrameTests = InventoryDb;

TEST_F(FrameTests, FramesAreMadeByClassNameAndWriteIntoTheirMemo)
{
    // A frame can only be made by name if its class is registered, so every listed name is looked
    // up before one of them is created.
    for (const QString& name : TBaseFrameTest::ClassNames())
        EXPECT_TRUE(TxClass::IsExistClassName(name)) << name.toStdString();
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (3, '扳手', 5)")));
    std::unique_ptr<QObject> made
        = TxClass::Create_ByClassName(QStringLiteral("TFrameTest307_TransGoodsQty"));
    // The factory hands back a plain QObject, and the cast gives null if the name produced another
    // class. Ownership stays with made.
    auto* frame = qobject_cast<TFrameTest307_TransGoodsQty*>(made.get());
    ASSERT_NE(frame, nullptr);
    frame->Button1->click();
    // Raised three times inside the transaction, back after the rollback.
    EXPECT_EQ(frame->Memo1->toPlainText(), QStringLiteral("扳手 = 5\n扳手 = 8\n扳手 = 5"));
    // The memo shows what the frame read, while this asks the database itself: 5 became 8 inside
    // the transaction and must be 5 again after the rollback.
    EXPECT_EQ(Scalar(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=3")), 5);
}

// Button1 opens customer 20's orders and counts them; 显示金额 counts what
// is open without reading again, whatever the filter buttons set.
TEST_F(FrameTests, FilteredTotalMoneyCountsWhatTheOpenedOrdersShow)
{
    // ARow is the text of the three values in column order, so "4, 20, 7" is order 4 of customer
    // 20 over 7.
    const auto addOrder = [this](const QString& ARow) {
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, GoodsMoney) values (%1)").arg(ARow)))
            << db.LastExceptionMessage.toStdString();
    };
    // The third order belongs to customer 3 and must stay out of the total: 10.10 + 20.20 gives
    // 30.30 from two records.
    for (const QString& row :
        {QStringLiteral("1, 20, 10.10"), QStringLiteral("2, 20, 20.20"), QStringLiteral("3, 3, 5")})
        addOrder(row);
    TFrameTest309_FilteredTotalMoney frame;
    frame.btnAll->click(); // nothing opened yet
    frame.Button1->click();
    // Added after the orders were opened, so it must not appear in the totals until Button1 reads
    // them again.
    addOrder(QStringLiteral("4, 20, 7"));
    frame.btnAll->click();
    frame.Button3->click();
    frame.btnAll->click();
    frame.Button4->click();
    frame.btnAll->click();
    // Expected four times: once written by Button1 itself and once for each of the three btnAll
    // clicks after it. The line with zeros before them comes from the click made while nothing was
    // open.
    const QString opened = QStringLiteral("记录条数：2，  金额：30.30");
    EXPECT_EQ(frame.Memo1->toPlainText().split(u'\n'),
        QStringList({QStringLiteral("记录条数：0，  金额：0.00"), opened, opened, opened, opened}));
    frame.Button1->click();
    // Opening again brings in order 4: three records, 30.30 + 7 = 37.30.
    EXPECT_EQ(frame.Memo1->toPlainText().split(u'\n').last(), QStringLiteral("记录条数：3，  金额：37.30"));
}

// 307's Button2 reads the first goods again; 308's Button2 writes every
// goods name back as it is, between "begin" and "end".
TEST_F(FrameTests, GoodsButtonsReadAgainAndWriteNamesBackUnchanged)
{
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (3, '扳手', 5)")));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (4, '钳子', 2)")));
    TJxcGoodsList goods;
    ASSERT_TRUE(goods.LoadFromDB_All());
    // The cache is loaded after both inserts and then published, because 308 takes the names it
    // writes from the list in this slot.
    TJxcGoodsList* previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
    TFrameTest307_TransGoodsQty trans;
    trans.Button2->click();
    // The row is changed by SQL without touching the cached list, so 6.5 in the second line shows
    // that the button reads the stock again.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set StockQty=6.5 where GoodsID=3")));
    trans.Button2->click();
    EXPECT_EQ(trans.Memo1->toPlainText(), QStringLiteral("扳手 = 5\n扳手 = 6.5"));

    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsName='改过' where GoodsID=4")));
    TFrameTest308_DBConnection connection;
    connection.Button2->click();
    // Put back before the checks and before the local list is destroyed, so the slot is not left
    // pointing at it.
    JxcGoodsListSlot() = previousGoods;
    EXPECT_EQ(connection.Memo1->toPlainText(), QStringLiteral("begin\nend"));
    // The cached names are what is written: the one changed behind the
    // cache's back is written back to what the cache holds.
    EXPECT_EQ(
        Text(QStringLiteral("select GoodsName from t_Jxc_Goods where GoodsID=3")), QStringLiteral("扳手"));
    EXPECT_EQ(
        Text(QStringLiteral("select GoodsName from t_Jxc_Goods where GoodsID=4")), QStringLiteral("钳子"));
}

// 304: the scroll button moves the grid to 100, 100 (as far as it goes), a
// press writes where it was, a double click whether it hit a row.
TEST_F(FrameTests, GridFrameScrollsAndWritesPressesAndDoubleClicks)
{
    // Makes 19 customers. arg replaces every %1 in the text, so id 7 gives the values (7, 0,
    // '客户7').
    for (int id = 1; id < 20; ++id)
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, FriendName) values "
                                        "(%1, 0, '客户%1')")
                             .arg(id)));
    TFrameTest304_GridRecordPosition frame;
    // Kept narrow and low so that the grid has more to show than fits. The check on the scroll
    // bars' maximum below makes sure of it, since scrolling a grid that fits would prove nothing.
    frame.resize(200, 400);
    frame.show();
    frame.btnOpen->click();
    QApplication::processEvents();
    ASSERT_EQ(frame.Memo1->toPlainText(), QStringLiteral("RecordCount=19"));
    QScrollBar* h = frame.DBGridEh1->horizontalScrollBar();
    QScrollBar* v = frame.DBGridEh1->verticalScrollBar();
    ASSERT_GT(h->maximum() + v->maximum(), 0) << h->maximum() << " " << v->maximum();
    frame.btnScroll->click();
    // The expected position is capped by the bar's range: with a maximum of 60 it stops at 60,
    // with 250 it reaches 100.
    EXPECT_EQ(h->value(), std::min(100, h->maximum()));
    EXPECT_EQ(v->value(), std::min(100, v->maximum()));
    // Back to the origin with an empty memo, so the lines that follow come from the mouse alone
    // and start at the first row.
    h->setValue(0);
    v->setValue(0);
    frame.btnClear->click();
    QWidget* area = frame.DBGridEh1->viewport();
    int nameSection = -1;
    // Finds the section by the field it shows and not by a fixed number. Case is ignored because
    // Firebird reports unquoted column names in capitals.
    for (int sct = 0; sct < frame.DBGridEh1->model()->columnCount(); ++sct)
        if (const TColumnEh* c = frame.DBGridEh1->ColumnOfSection(sct);
            c && c->FieldName().compare(QStringLiteral("FriendName"), Qt::CaseInsensitive) == 0)
            nameSection = sct;
    ASSERT_GE(nameSection, 0);
    // In a frame 200 wide the name column may lie outside the view, so it is scrolled in before
    // its rectangle is taken. visualRect is in viewport coordinates, which is why the clicks go to
    // the viewport and not to the grid.
    frame.DBGridEh1->scrollTo(frame.DBGridEh1->model()->index(0, nameSection));
    const QRect first = frame.DBGridEh1->visualRect(frame.DBGridEh1->model()->index(0, nameSection));
    ASSERT_FALSE(first.isEmpty());
    QTest::mouseClick(area, Qt::LeftButton, {}, first.center());
    // A simulated double click contains presses of its own, which may write more lines. The checks
    // therefore look only at the first line, from the single click, and at the end of the memo.
    QTest::mouseDClick(area, Qt::LeftButton, {}, first.center());
    EXPECT_EQ(frame.Memo1->toPlainText().split(u'\n').first(),
        QStringLiteral("MouseDown X=%1 Y=%2").arg(first.center().x()).arg(first.center().y()));
    EXPECT_TRUE(frame.Memo1->toPlainText().endsWith(
        QStringLiteral("DoubleClick 客户1\nDoubleClick X=%1 Y=%2\nDataRegion")
            .arg(first.center().x())
            .arg(first.center().y())))
        << frame.Memo1->toPlainText().toStdString();
    // Below the last row the grid is empty.
    const QRect last = frame.DBGridEh1->visualRect(frame.DBGridEh1->model()->index(18, nameSection));
    // Row index 18 is the last of the 19. The empty area is tried only if there is room under it:
    // with the row ending at 380 and a height of 395, 390 is below 395 and the click lands at 392.
    // When the rows fill the view, this part is skipped.
    if (last.bottom() + 10 < area->height()) {
        QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(first.center().x(), area->height() - 3));
        EXPECT_TRUE(frame.Memo1->toPlainText().endsWith(QStringLiteral("\nEmpty")));
    }
}

TEST_F(FrameTests, OrderToExcelProbeFillsTheWorkbook)
{
    QTemporaryDir dir;
    // The template is written beside the program: a folder of this test's own.
    const QString previousExe = TApplicationHelper::GetExeName();
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    QString templatePath;
    // The result is kept and asserted only after the program name is restored, because a failing
    // ASSERT leaves the test at once and would carry the changed name into later tests.
    const bool written
        = TJxcOrderToExcelRun::Check_TemplateFile(TJxcOrderToExcel_WorkScene::wsSales, templatePath);
    TApplicationHelper::SetExeName(previousExe);
    ASSERT_TRUE(written);
    const QString book = dir.filePath(QStringLiteral("probe.xlsx"));
    // The probe works on a copy, so the template itself stays as it was written.
    ASSERT_TRUE(QFile::copy(templatePath, book));
    {
        // The block ends the life of this workbook object before the probe opens the same file.
        std::unique_ptr<TJxcOrderToExcel> excel
            = TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene::wsSales);
        ASSERT_TRUE(excel->OpenFile(book)) << excel->LastExceptMessage.toStdString();
        // Puts a placeholder into a cell. The probe's fourth line shows it still unfilled, and the
        // workbook read back at the end has XS-2001-01-01-000012 in its place.
        excel->Set_CellsText(12, 5, QStringLiteral("单号<%销售单号%>"));
        ASSERT_TRUE(excel->SaveFile());
    }
    TTestOutput out;
    ASSERT_TRUE(TDeveloperTests::OrderToExcelProbe(book, out));
    // Only the first four lines are compared, so whatever the probe writes after them is left
    // open.
    EXPECT_EQ(out.Lines().mid(0, 4),
        (QStringList {QStringLiteral("打开成功"), QStringLiteral("Cell HorizontalAlignment 成功"),
            QStringLiteral("HorizontalAlignment 成功"), QStringLiteral("单号<%销售单号%>")}));
    // A fresh object reads the file again, which shows that the number and the alignment were
    // saved and not just changed in memory.
    std::unique_ptr<TJxcOrderToExcel> excel = TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene::wsSales);
    ASSERT_TRUE(excel->OpenFile(book));
    EXPECT_EQ(excel->Get_CellsText(12, 5), QStringLiteral("单号XS-2001-01-01-000012"));
    EXPECT_EQ(excel->Get_Cells_HorizontalAlignment(10, 2), TJxcOrderToExcel::xlCenter);
}

TEST(FrameTestsNoDb, AddressListViewAndKyDigest)
{
    TExpressAddress receiver;
    receiver.IsSender = false;
    receiver.Name = QStringLiteral("张三");
    receiver.DetailedAddress = QStringLiteral("杭州市西湖区1号");
    receiver.CompanyName = QStringLiteral("岚杉公司");
    // A date without a time is midnight, hence the 00:00 in the expected text.
    receiver.LastPrintedDateTime = dtv::EncodeDate(2026, 5, 1);
    TExpressAddress sender;
    sender.Name = QStringLiteral("李四");
    sender.LastPrintedDateTime = TExpressAddress::NeverPrinted;
    // A row has seven texts. The address and the company name share one of them, joined by a
    // full-width comma, and the print time is at index 5.
    EXPECT_EQ(TDeveloperTests::AddressRowTexts(receiver),
        (QStringList {QString(), QStringLiteral("张三"), QStringLiteral("杭州市西湖区1号，岚杉公司"),
            QString(), QString(), QStringLiteral("2026-05-01 00:00"), QString()}));
    // The NeverPrinted value must give an empty text and not be written out as a date.
    EXPECT_TRUE(TDeveloperTests::AddressRowTexts(sender).at(5).isEmpty());

    TFrameTest203_Ky ky;
    ky.Button1->click();
    EXPECT_TRUE(ky.Memo1->toPlainText().contains(QStringLiteral("测试通过，两者一致")));
}

TEST(FrameTestsNoDb, CourierFramesPostToTheirServicesAndShowNoCredential)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    // Points the courier clients at the local server for the length of the test. It also holds the
    // settings whose key and secret are searched for in the memo further down.
    couriertest::CourierScope scope(server.baseUrl());
    const QString token = QStringLiteral("KYTOKEN-9f8e7d6c5b");
    // The token is a long, distinctive text, so finding it in the memo could not be a coincidence.
    server.on("POST", QLatin1String(TKyHttpClient::TokenPath),
        FakeHttpResponse::json(200,
            QStringLiteral(R"({"code":0,"success":true,"data":{"token":"%1","expire_time":7200}})")
                .arg(token)
                .toUtf8()));
    TFrameTest203_Ky ky;
    ky.btnKy001->click();
    const QString kyText = ky.Memo1->toPlainText();
    EXPECT_TRUE(
        kyText.contains(QStringLiteral(" 提交数据\n") + server.baseUrl() + QStringLiteral("/security/token")))
        << kyText.toStdString();
    EXPECT_TRUE(kyText.contains(QStringLiteral(" 返回数据\n")));
    // The reply is shown with the token's value replaced by the word Token. The loop below then
    // checks that the app key, the app secret and the real token appear nowhere in the text.
    EXPECT_TRUE(kyText.contains(QStringLiteral(R"("token":"Token")")));
    for (const QString& secret : {scope.Settings.KyAppKey, scope.Settings.KyAppSecret, token})
        EXPECT_FALSE(kyText.contains(secret)) << secret.toStdString();
    EXPECT_EQ(server.lastRequest().header("X-from"), QByteArray("openapi_app"));
    // Cleared so that the next check cannot be met by lines of the first request.
    ky.btnClear->click();
    // Registering the same path again replaces the good reply. A 502 has no JSON to read, so the
    // frame must report the status itself.
    server.on(
        "POST", QLatin1String(TKyHttpClient::TokenPath), FakeHttpResponse::text(502, QStringLiteral("busy")));
    ky.btnKy001->click();
    EXPECT_TRUE(ky.Memo1->toPlainText().contains(QStringLiteral("Http异常代码502")));

    // The double slash is part of the path the client posts to, and the reply has to be registered
    // under exactly that text.
    server.on("POST", QStringLiteral("//ApexOrder/Orders.aspx"),
        FakeHttpResponse::text(200,
            QStringLiteral("<Response><mailNo>UT7001</mailNo><success>true</success></Response>"),
            "text/xml"));
    TFrameTest202_Sure sure;
    sure.btnUnitop001->click();
    EXPECT_EQ(sure.Memo1->toPlainText(), QStringLiteral("成功\nUT7001"));
    // Reads the XML out of the form field that was sent, to check the request as well as what the
    // frame made of the reply.
    const QString xml = server.lastRequest().formValue(QStringLiteral("Logistics_interface"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<piece>5</piece>"))) << xml.toStdString();
    sure.btnClear->click();
    sure.btnUnitop002->click();
    // The reply set for the order path is still the successful one, so this refusal is not taken
    // from it.
    EXPECT_EQ(sure.Memo1->toPlainText(), QStringLiteral("--\nFalse\n客户编码不存在"));
    sure.btnClear->click();
    server.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=tok4567890\r\nToken2=tok4567890\r\n")));
    // The service refuses with status 200 and says so in the body. The frame joins the note and
    // the error code: 网点不存在 and E9 become 网点不存在(Code=E9).
    server.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path),
        FakeHttpResponse::json(200, R"({"success":false,"errorCode":"E9","notes":"网点不存在"})"));
    sure.Button2->click();
    EXPECT_EQ(sure.Memo1->toPlainText(), QStringLiteral("DoTest_CreateOrder\n网点不存在(Code=E9)"));
}

TEST(FrameTestsNoDb, CainiaoFrameListsTemplatesAndRewritesItsLines)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    ewbtest::GatewayScope scope(server.baseUrl());
    // Both kinds of template list arrive at one path, so the handler chooses the reply by
    // msg_type. Requests other than the ISV one get the two standard YTO templates, of waybill
    // types 2 and 6.
    server.on("POST", QStringLiteral("/gateway/link.do"), [](const FakeHttpRequest& ARequest) {
        if (ARequest.formValue(QStringLiteral("msg_type")) == QLatin1String("CLOUDPRINT_ISV_TEMPLATES"))
            return FakeHttpResponse::json(200,
                R"({"success":true,"isvTemplates":[{"templateName":"自定义一联","templateUrl":"http://t/1"}]})");
        return FakeHttpResponse::json(200,
            R"({"success":true,"data":[{"cpCode":"YTO","standardTemplateDOs":[)"
            R"({"standardWaybillType":"2","standardTemplateName":"圆通三联","standardTemplateUrl":"http://s/2"},)"
            R"({"standardWaybillType":"6","standardTemplateName":"圆通一联","standardTemplateUrl":"http://s/6"}]}]})");
    });
    TCainiaoResPartnerList partners;
    partners.LoadFromText(QStringLiteral("YTO 圆通快递 10003"));
    // The partner list is local to this test and is only lent to the slot, so the former pointer
    // is put back once the buttons that run with it are done.
    TCainiaoResPartnerList* previousPartners = std::exchange(CainiaoResPartnerListSlot(), &partners);
    TFrameTest201_Cainiao frame;
    frame.btnGetCainiaoTemplates->click();
    const QStringList lines = frame.Memo1->toPlainText().split(QLatin1Char('\n'));
    // A negative width makes arg fill up on the right: YTO at 20 gets 17 blanks after it. Longer
    // text is not cut.
    auto pad = [](const QString& AText, int AWidth) { return QStringLiteral("%1").arg(AText, -AWidth); };
    // The first line of the memo is left out of the comparison. Type 2 must be listed under 三联单
    // and type 6 under 一联单, each group followed by blank lines.
    EXPECT_EQ(lines.mid(1),
        (QStringList {QStringLiteral("三联单数据如下"),
            QStringLiteral("88010202 %1 %2 http://s/2")
                .arg(pad(QStringLiteral("圆通三联"), 15), pad("YTO", 20)),
            QString(), QString(), QString(), QStringLiteral("一联单的数据如下"),
            QStringLiteral("88010301 %1 %2 http://s/6")
                .arg(pad(QStringLiteral("圆通一联"), 15), pad("YTO", 20)),
            QString(), QString(), QString()}));
    frame.btnClear->click();
    // One of the two is stored already.
    TCainiaoTemplateList stored;
    auto known = std::make_unique<TCainiaoTemplate>();
    // The address is what this entry has in common with the service's reply, since its name,
    // 圆通三联单, differs from 圆通三联. That is enough for the template at s/2 to count as known and only
    // s/6 to be listed as new.
    known->StandardTemplateUrl = QStringLiteral("http://s/2");
    known->TemplateID = 88010202;
    known->TemplateName = QStringLiteral("圆通三联单");
    stored.Add(std::move(known));
    TCainiaoTemplateList* previous = std::exchange(CainiaoTemplateListSlot(), &stored);
    frame.btnGetCainiaoTemplates4->click();
    // Both slots are restored right after the click and before the ASSERT below, which could
    // otherwise leave the test with them pointing at local lists.
    CainiaoTemplateListSlot() = previous;
    CainiaoResPartnerListSlot() = previousPartners;
    // The listing contains the current day, so the expected lines are built with it and not with a
    // fixed date.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QStringList listed = frame.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(listed.size(), 8);
    EXPECT_EQ(listed.mid(0, 6),
        (QStringList {QStringLiteral("新模板如下："),
            QStringLiteral("810003-00  %1  %2  %3   SIZE  CUSTOM  http://s/6")
                .arg(pad("YTO", 20), pad(QStringLiteral("圆通一联"), 20), today),
            QString(), QStringLiteral("btnGetCainiaoTemplates4"), QString(31, QLatin1Char('-')),
            QStringLiteral("全部模板如下：")}));
    // The known template is listed with its stored id and with both names, the service's padded to
    // 50 and the stored one to 60.
    EXPECT_EQ(listed.at(6),
        QStringLiteral("%1  %2  %3  %4  %5   SIZE  CUSTOM  http://s/2")
            .arg(pad(QStringLiteral("88010202"), 10), pad("YTO", 20), pad(QStringLiteral("圆通三联"), 50),
                pad(QStringLiteral("圆通三联单"), 60), today));
    EXPECT_TRUE(listed.contains(QStringLiteral("分类显示，只显示新的")));
    frame.btnClear->click();
    frame.btnGetIsvTemplates->click();
    EXPECT_EQ(frame.Memo1->toPlainText(), QStringLiteral("自定义一联   http://t/1"));

    // The text tools rewrite the memo's own lines.
    frame.Memo1->setPlainText(
        QStringLiteral("{ text:\"收件人\" value:\"<%=name%>\" }\n\"圆通三联\"\n\"不存在\"\n10001,YTO"));
    // The three tools run one after another on the same four lines, so each works on what the one
    // before left. In the end the first line is reduced to its quoted text, 圆通三联 is unchanged, 不存在
    // is commented out, and 10001,YTO has become a padded line ending in 10001001.
    frame.btnCommentOut->click();
    frame.btnVrelLines->click();
    frame.btnKeepText->click();
    EXPECT_EQ(frame.Memo1->toPlainText().split(QLatin1Char('\n')),
        (QStringList {QStringLiteral("\"收件人\""), QStringLiteral("\"圆通三联\""),
            QStringLiteral("//\"不存在\""),
            QStringLiteral("YTO             10001       VrelCompanyID  10001001")}));
    // Here success is the text "false" and not a JSON boolean, and the error message must still be
    // found.
    EXPECT_EQ(TDeveloperTests::CainiaoErrorMessage(
                  QStringLiteral(R"({"success":"false","errorCode":"S01","errorMsg":"签名错误"})")),
        QStringLiteral("签名错误"));
}
