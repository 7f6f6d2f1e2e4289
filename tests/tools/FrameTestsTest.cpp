// The developer test frames: made by class name, writing what they saw.

#include "../inventory/model/InventoryFixture.h"

#include "address/ExpressAddress.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "tools/model/DeveloperTests.h"
#include "tools/model/TestOutput.h"
#include "tools/screens/FrameTests.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xClass.h"
#include "utils/text/DateTimeValue.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using FrameTests = InventoryDb;

TEST_F(FrameTests, FramesAreMadeByClassNameAndWriteIntoTheirMemo)
{
    for (const QString& name : TBaseFrameTest::ClassNames())
        EXPECT_TRUE(TxClass::IsExistClassName(name)) << name.toStdString();
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (3, '扳手', 5)")));
    std::unique_ptr<QObject> made
        = TxClass::Create_ByClassName(QStringLiteral("TFrameTest307_TransGoodsQty"));
    auto* frame = qobject_cast<TFrameTest307_TransGoodsQty*>(made.get());
    ASSERT_NE(frame, nullptr);
    frame->Button1->click();
    // Raised three times inside the transaction, back after the rollback.
    EXPECT_EQ(frame->Memo1->toPlainText(), QStringLiteral("扳手 = 5\n扳手 = 8\n扳手 = 5"));
    EXPECT_EQ(Scalar(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=3")), 5);
}

TEST_F(FrameTests, FilteredTotalMoneyCountsOnlyTheCustomersOrders)
{
    for (const QString& row :
        {QStringLiteral("1, 20, 10.10"), QStringLiteral("2, 20, 20.20"), QStringLiteral("3, 3, 5")})
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, GoodsMoney) values (%1)").arg(row)))
            << db.LastExceptionMessage.toStdString();
    TTestOutput out;
    ASSERT_TRUE(TDeveloperTests::FilteredTotalMoney(20, out));
    ASSERT_TRUE(TDeveloperTests::FilteredTotalMoney(0, out));
    EXPECT_EQ(out.Lines(),
        (QStringList {
            QStringLiteral("记录条数：2，  金额：30.30"), QStringLiteral("记录条数：3，  金额：35.30")}));
}

TEST_F(FrameTests, OrderToExcelProbeFillsTheWorkbook)
{
    QTemporaryDir dir;
    // The template is written beside the program: a folder of this test's own.
    const QString previousExe = TApplicationHelper::GetExeName();
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    QString templatePath;
    const bool written
        = TJxcOrderToExcelRun::Check_TemplateFile(TJxcOrderToExcel_WorkScene::wsSales, templatePath);
    TApplicationHelper::SetExeName(previousExe);
    ASSERT_TRUE(written);
    const QString book = dir.filePath(QStringLiteral("probe.xlsx"));
    ASSERT_TRUE(QFile::copy(templatePath, book));
    {
        std::unique_ptr<TJxcOrderToExcel> excel
            = TJxcOrderToExcel::Create(TJxcOrderToExcel_WorkScene::wsSales);
        ASSERT_TRUE(excel->OpenFile(book)) << excel->LastExceptMessage.toStdString();
        excel->Set_CellsText(12, 5, QStringLiteral("单号<%销售单号%>"));
        ASSERT_TRUE(excel->SaveFile());
    }
    TTestOutput out;
    ASSERT_TRUE(TDeveloperTests::OrderToExcelProbe(book, out));
    EXPECT_EQ(out.Lines().mid(0, 4),
        (QStringList {QStringLiteral("打开成功"), QStringLiteral("Cell HorizontalAlignment 成功"),
            QStringLiteral("HorizontalAlignment 成功"), QStringLiteral("单号<%销售单号%>")}));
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
    receiver.LastPrintedDateTime = dtv::EncodeDate(2026, 5, 1);
    TExpressAddress sender;
    sender.Name = QStringLiteral("李四");
    sender.LastPrintedDateTime = TExpressAddress::NeverPrinted;
    EXPECT_EQ(TDeveloperTests::AddressRowTexts(receiver),
        (QStringList {QString(), QStringLiteral("张三"), QStringLiteral("杭州市西湖区1号，岚杉公司"),
            QString(), QString(), QStringLiteral("2026-05-01 00:00"), QString()}));
    EXPECT_TRUE(TDeveloperTests::AddressRowTexts(sender).at(5).isEmpty());

    TFrameTest203_Ky ky;
    ky.Button1->click();
    EXPECT_TRUE(ky.Memo1->toPlainText().contains(QStringLiteral("测试通过，两者一致")));
}
