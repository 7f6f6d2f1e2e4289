#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"

#include "app/Options.h"

#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace billsheettest_detail {

struct SheetFixture : ::testing::Test {
    SheetFixture() { TMyUtil::SetScreenPPIOverride(96); }
    ~SheetFixture() override
    {
        TMyUtil::SetScreenPPIOverride(0);
        TOptions_BillControls::SetGlobalIsLocked(false);
    }
};

const char* const kGoods
    = "[表格\\\\记录@3]\r\n数量 = GoodsQty /acEmpty /acHold\r\n价格 = GoodsPrice /acEmpty /acHold\r\n"
      "金额 = GoodsMoney /acEmpty /acHold\r\n[合计]\r\n合计数量 = SumGoodsQty /acEmpty /acHold\r\n"
      "合计金额 = SumGoodsMoney /acEmpty /acHold\r\n";

QString Line(const QString& name, int top)
{
    return QStringLiteral("[Kind=Number][Name=%1][Left=10][Top=%2][Width=60][Height=20]\r\n")
        .arg(name)
        .arg(top);
}

} // namespace billsheettest_detail

using namespace billsheettest_detail;

TEST_F(SheetFixture, GoodsMoneyFollowsShownQuantityAndPrice)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.Fields.CreateFields_ByIniText(QString::fromUtf8(kGoods));
    QString config;
    int top = 10;
    for (const char* n : {"数量-1", "价格-1", "金额-1", "数量-2", "价格-2", "金额-2", "合计数量", "合计金额"})
        config += Line(QString::fromUtf8(n), top += 22);
    config.replace("[Kind=Number][Name=金额", "[Kind=Money][Name=金额");
    config.replace("[Kind=Number][Name=合计金额", "[Kind=Money][Name=合计金额");
    sheet.SetBlocksConfig_WhenStart(config);
    ASSERT_EQ(sheet.Blocks.Count(), 8);
    sheet.Fields.SetValues("数量-1", "4");
    sheet.Fields.SetValues("价格-1", "2.5");
    sheet.Fields.SetValues("数量-2", "3");
    sheet.Fields.SetValues("价格-2", "2.5");
    sheet.RepaintAllBlocks_Force();
    EXPECT_EQ(sheet.Fields.Values("金额-1"), "10");
    EXPECT_EQ(sheet.Fields.Values("金额-2"), "7.5");
    EXPECT_EQ(sheet.Fields.Values("合计金额"), "17.5");
    EXPECT_EQ(sheet.Fields.Values("合计数量"), "7");

    // Without row 2's price block, row 2 has no money and the sum is row 1's.
    sheet.RemoveBlock(sheet.Blocks[4]);
    sheet.RepaintAllBlocks_Force();
    EXPECT_EQ(sheet.Fields.Values("金额-2"), "");
    EXPECT_EQ(sheet.Fields.Values("合计金额"), "10");
}

TEST_F(SheetFixture, TemplatesBindFieldsReuseCustomFieldsAndKeepTheirPlaces)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(50); // 378 x 189 px
    sheet.Fields.CreateFields_ByIniText(QStringLiteral("[g]\r\n收件人姓名 = Text /acLoad /acHold\r\n"));
    sheet.SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=Text][Name=收件人姓名][Left=-5][Top=10][Width=100][Height=20]\r\n\r\n"
                       "[Kind=Text][Name=自定义][Left=200][Top=10][Width=100][Height=20][Data=甲]\r\n"
                       "[Kind=Text][Left=200][Top=100][Width=50][Height=20][Text=旧值]"));
    ASSERT_EQ(sheet.Blocks.Count(), 3);
    // A block off the paper is shown on it, at the nearest place there that
    // no other block takes; the design keeps the block's place until the
    // user moves it.
    EXPECT_EQ(sheet.Blocks[0]->Bounds(), QRect(0, 10, 100, 20));
    EXPECT_TRUE(sheet.BlocksConfig().contains(QStringLiteral("[Left=-5][Top=10][Width=100][Height=20]")))
        << sheet.BlocksConfig().toStdString();
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.Blocks[0]->SetLeft(30);
    EXPECT_TRUE(sheet.BlocksConfig().contains(QStringLiteral("[Left=30][Top=10]")))
        << sheet.BlocksConfig().toStdString();
    EXPECT_TRUE(sheet.IsDesignChanged());
    auto* custom = dynamic_cast<TDataBlock*>(sheet.Blocks[1]);
    ASSERT_NE(custom->FField, nullptr);
    EXPECT_TRUE(custom->FField->IsCustomField());
    EXPECT_EQ(custom->FField->FDataString, ""); // the start mode sets no value
    const int fieldsAfterFirst = sheet.Fields.Count();

    sheet.SetBlocksConfig_WhenSwitch(
        QStringLiteral("[Kind=Text][Name=自定义][Left=20][Top=10][Width=100][Height=20][Data=乙]\r\n"
                       "[Kind=Text][Left=200][Top=100][Width=50][Height=20][Text=旧值][Data=新]"));
    ASSERT_EQ(sheet.Blocks.Count(), 2);
    EXPECT_EQ(dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField, sheet.Fields.Find_ByFieldName("自定义"));
    EXPECT_EQ(sheet.Fields.Values("自定义"), "乙");
    EXPECT_EQ(dynamic_cast<TDataBlock*>(sheet.Blocks[1])->FField->FDataString, "旧值");
    EXPECT_EQ(sheet.Fields.Count(), fieldsAfterFirst + 1); // the named one reused, one new unnamed
    EXPECT_GE(sheet.DeleteFields_NonReference(), 1); // the first unnamed one is no longer shown
    EXPECT_EQ(sheet.BlocksValues_VisibleOnly(), QStringLiteral("自定义=乙\r\n###@###\r\n"));
}

TEST_F(SheetFixture, OverlapMarksOnlyDataBlocksAndStackingPutsTextOnTop)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=Rectangle][Left=0][Top=0][Width=300][Height=200]\r\n"
                       "[Kind=Text][Left=10][Top=10][Width=50][Height=20]\r\n"
                       "[Kind=Text][Left=59][Top=29][Width=50][Height=20]\r\n"
                       "[Kind=Barcode][Left=150][Top=100][Width=100][Height=50]\r\n"
                       "[Kind=Text][Left=200][Top=10][Width=50][Height=20]\r\n"));
    EXPECT_TRUE(sheet.CheckIsOverlaped());
    EXPECT_FALSE(sheet.Blocks[0]->IsOverlaped());
    EXPECT_TRUE(sheet.Blocks[1]->IsOverlaped());
    EXPECT_TRUE(sheet.Blocks[2]->IsOverlaped());
    EXPECT_FALSE(sheet.Blocks[4]->IsOverlaped());
    const auto& z = sheet.ZOrder();
    ASSERT_EQ(z.size(), 5u);
    EXPECT_EQ(z[0]->BlockKindType, bkBarCode);
    EXPECT_EQ(z[1]->BlockKindType, bkRectangle);
    EXPECT_EQ(z.back(), sheet.Blocks[1]); // earlier in the list ends on top
    EXPECT_EQ(sheet.BlockAt(QPoint(20, 15)), sheet.Blocks[1]);
}

TEST_F(SheetFixture, TicksOfOneGroupExcludeEachOther)
{
    TBillSheet sheet;
    sheet.Fields.CreateFields_ByIniText(
        QStringLiteral("[g]\r\n寄方付 = Check /acLoad /acReload /Mutex=付款方\r\n到付 = Check /acLoad "
                       "/acReload /Mutex=付款方\r\n"
                       "保价 = Check /acLoad /acHold /Mutex=保价\r\n"));
    sheet.SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=Check][Name=到付][Left=5][Top=5][Width=20][Height=20]"));
    sheet.Fields.SetValues("寄方付", "1");
    sheet.Fields.SetValues("保价", "1");
    sheet.Fields.SetValues("到付", "1");
    sheet.ClearOtherCheckBlocks(dynamic_cast<TDataBlock*>(sheet.Blocks[0]));
    EXPECT_EQ(sheet.Fields.Values("寄方付"), "0");
    EXPECT_EQ(sheet.Fields.Values("到付"), "1");
    EXPECT_EQ(sheet.Fields.Values("保价"), "1");
    EXPECT_EQ(dynamic_cast<TDataBlock*>(sheet.Blocks[0])->GetOutputText(), "√");
}

TEST_F(SheetFixture, DesignerAdditionsAndDragging)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(100);
    sheet.Fields.CreateFields_ByIniText(
        QStringLiteral("[g]\r\n出票日期 = DateTime /acEmpty /acHold\r\n单号 = Barcode /acEmpty /acHold\r\n"));
    auto* year
        = dynamic_cast<TTextBlock_DateTime*>(sheet.AddBlock_ByFieldName_WithDateTimePart("出票日期", dtYear));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->Width(), 40);
    EXPECT_TRUE(year->ConfigLineString().contains("[Name=出票日期(年)]"));
    EXPECT_EQ(year->Bounds(), QRect(5, 5, 40, 20));
    // Each addition goes below the one before it.
    EXPECT_EQ(sheet.AddBlock_ByFieldName("单号")->Bounds(), QRect(5, 29, 250, 60));
    EXPECT_EQ(sheet.AddBlock_ByFieldName("无"), nullptr);
    // A tick goes to the middle of the paper (378 pixels square).
    TBlock* tick = sheet.AddBlockAndCreateTempField(bkCheck);
    EXPECT_EQ(tick->Bounds(), QRect(179, 179, 20, 20));
    EXPECT_EQ(dynamic_cast<TDataBlock*>(tick)->GetOutputText(), "√");

    // Dragging snaps to 5 pixels and stops 2 pixels before the left edge.
    TBlock* b = year;
    b->SetBounds(QRect(50, 50, 40, 20));
    b->MouseDown(Qt::LeftButton, QPoint(5, 5), false);
    b->MouseMove(Qt::LeftButton, QPoint(5 + 13, 5 + 7), false);
    EXPECT_EQ(b->Bounds().topLeft(), QPoint(60, 55));
    b->MouseMove(Qt::LeftButton, QPoint(5 - 59, 5), false);
    EXPECT_EQ(b->Left(), 60);
    b->MouseMove(Qt::LeftButton, QPoint(5 + 3, 5), true); // Ctrl: whole pixels
    EXPECT_EQ(b->Left(), 63);
    b->MouseUp();

    // Each step repaints where the block was as well as where it is now.
    QRegion repainted;
    sheet.OnRepaint = [&](TBlock* ABlock) { repainted += ABlock ? ABlock->Bounds() : QRect(); };
    const QRect before = b->Bounds();
    b->MouseDown(Qt::LeftButton, QPoint(5, 5), false);
    b->MouseMove(Qt::LeftButton, QPoint(5 + 40, 5 + 40), false);
    b->MouseUp();
    EXPECT_NE(b->Bounds(), before);
    EXPECT_TRUE(repainted.contains(before));
    EXPECT_TRUE(repainted.contains(b->Bounds()));
    sheet.OnRepaint = nullptr;
    b->SetBounds(before);

    // A locked sheet asks before it lets a block move.
    TOptions_BillControls::SetGlobalIsLocked(true);
    int asked = 0;
    sheet.OnAllowUnlock = [&](TBlock*, bool& allow) {
        ++asked;
        allow = true;
    };
    b->MouseDown(Qt::LeftButton, QPoint(5, 5), false);
    b->MouseMove(Qt::LeftButton, QPoint(5 + 20, 5), false);
    EXPECT_EQ(asked, 0);
    b->MouseMove(Qt::LeftButton, QPoint(5 + 31, 5), false);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(sheet.IsLockBlocks());
    EXPECT_EQ(b->Left(), 63);
}

TEST_F(SheetFixture, AddedFieldsGoOneBelowAnotherInsideThePaper)
{
    struct Case {
        double widthMM, heightMM;
        int count;
    };
    // A roomy waybill, a small label that needs several columns, and more
    // fields than a tiny label holds.
    for (const Case& c : {Case {230, 127, 12}, Case {60, 40, 10}, Case {30, 20, 12}}) {
        SCOPED_TRACE(testing::Message() << c.widthMM << "x" << c.heightMM);
        TBillSheet sheet;
        sheet.SetPaperWidthMM(c.widthMM);
        sheet.SetPaperHeightMM(c.heightMM);
        QString ini = QStringLiteral("[g]\r\n");
        for (int i = 0; i < c.count; ++i)
            ini += QStringLiteral("字段%1 = Text /acEmpty /acHold\r\n").arg(i);
        sheet.Fields.CreateFields_ByIniText(ini);
        // One block the user placed already, in the way of the first column.
        sheet.SetBlocksConfig_WhenSwitch(
            QStringLiteral("[Kind=Text][Name=字段0][Left=5][Top=40][Width=60][Height=20]\r\n"));
        const QRect paper(QPoint(0, 0), sheet.Size());
        std::vector<QRect> added;
        for (int i = 1; i < c.count; ++i)
            added.push_back(sheet.AddBlock_ByFieldName(QStringLiteral("字段%1").arg(i))->Bounds());
        const bool roomy = c.widthMM >= 60;
        for (size_t i = 0; i < added.size(); ++i) {
            const QRect& r = added[i];
            EXPECT_TRUE(paper.contains(r)) << i;
            if (!roomy)
                continue;
            EXPECT_FALSE(r.intersects(sheet.Blocks[0]->Bounds())) << i;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(added[j])) << i << " " << j;
        }
        if (roomy) {
            // Each field sits right below the one before, skipping the user's block.
            EXPECT_EQ(added[0], QRect(5, 5, 100, 20));
            EXPECT_EQ(added[1].topLeft(), QPoint(5, 64));
            EXPECT_EQ(added[2].topLeft(), QPoint(5, 88));
            // The label's bottom is reached: the rest go to a second column.
            if (c.heightMM == 40) {
                EXPECT_EQ(added.back().left(), 109);
            }
        }
        EXPECT_FALSE(sheet.CheckIsOutOfBoundary());
    }
}

TEST_F(SheetFixture, DesignCountsAsChangedUntilSavedOrReloaded)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(100);
    sheet.Fields.CreateFields_ByIniText(QStringLiteral("[g]\r\n收件人 = Text /acEmpty /acHold\r\n"));
    const QString stored
        = QStringLiteral("[Kind=Text][Name=收件人][Left=10][Top=10][Width=100][Height=20]\r\n");
    sheet.SetBlocksConfig_WhenSwitch(stored);
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.Fields.SetValues(QStringLiteral("收件人"), QStringLiteral("张三")); // a value is no design
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.Blocks[0]->SetLeft(30);
    EXPECT_TRUE(sheet.IsDesignChanged());
    sheet.MarkDesignSaved();
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.AddBlockAndCreateTempField(bkText);
    EXPECT_TRUE(sheet.IsDesignChanged());
    sheet.SetBlocksConfig_WhenSwitch(stored);
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.SetBlocksConfig_WhenSwitch(QString()); // a new, empty template
    EXPECT_FALSE(sheet.IsDesignChanged());
    sheet.AddBlock_ByFieldName(QStringLiteral("收件人"));
    EXPECT_TRUE(sheet.IsDesignChanged());
}

TEST_F(SheetFixture, PanelShowsTheSharedLockOnLargePaperOnly)
{
    TOptions_BillControls::SetGlobalIsLocked(true);
    TBillPanel small;
    small.SetPaperWidthMM(90);
    small.SetPaperHeightMM(60);
    EXPECT_EQ(small.size(), QSize(340, 227));
    EXPECT_TRUE(small.LockButton()->isHidden());
    TBillPanel large;
    large.SetPaperWidthMM(80);
    large.SetPaperHeightMM(100);
    EXPECT_FALSE(large.LockButton()->isHidden());
    EXPECT_EQ(large.LockButton()->text(), "已锁定");
    EXPECT_FALSE(large.LockButton()->icon().isNull());
    const QImage lockedIcon = large.LockButton()->icon().pixmap(16, 16).toImage();
    small.SetIsLockBlocks(false);
    large.UpdateLockButton();
    EXPECT_EQ(large.LockButton()->text(), "未锁定");
    EXPECT_NE(large.LockButton()->icon().pixmap(16, 16).toImage(), lockedIcon);
}

TEST_F(SheetFixture, PreviewJpgCreatesItsFolder)
{
    QTemporaryDir dir;
    TBillSheet sheet;
    sheet.SetPaperWidthMM(50);
    sheet.SetPaperHeightMM(30);
    const QString path = dir.filePath("a/b/preview.jpg");
    ASSERT_TRUE(sheet.SavePreviewJpgToFile(path));
    QImage img(path);
    EXPECT_EQ(img.size(), QSize(189, 113));
}
