#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/ConfigLine.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace blockconfigtest_detail {

// Tests pin the screen at 96 pixels per inch, where stored pixels equal screen pixels.
struct Ppi96 {
    Ppi96() { TMyUtil::SetScreenPPIOverride(96); }
    ~Ppi96() { TMyUtil::SetScreenPPIOverride(0); }
};

QString TinyPngHex()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace blockconfigtest_detail

using namespace blockconfigtest_detail;

TEST(BlockConfig, OneBlockOfEveryKindWritesBackByteIdentical)
{
    Ppi96 ppi;
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.Fields.CreateFields_ByIniText(QStringLiteral(
        "[g]\r\n收件人姓名 = Text /acLoad /acHold\r\n到付 = Check /acLoad /acReload /Mutex=付款方\r\n"
        "发件时间 = DateTime /acEmpty /acHold\r\n保价金额 = Money /acEmpty /acHold\r\n"
        "件数 = Number /acEmpty /acHold\r\n单号 = Barcode /acEmpty /acHold\r\n"));
    const QString config = QStringLiteral(
        "[Kind=Text][Name=收件人姓名][LeftMM=35.2][TopMM=41.5][WidthMM=52.9][HeightMM=7.938][Left=133][Top="
        "157]"
        "[Width=200][Height=30][FontName=宋体][FontSize=12][FontBold=1][Prefix=收#61件#91人#93：][Data=张三]"
        "\r\n"
        "[Kind=Check][Name=到付][LeftMM=10][TopMM=10][WidthMM=5.292][HeightMM=5.292][Left=38][Top=38][Width="
        "20]"
        "[Height=20][FontName=宋体][FontSize=14][FontBold=1][Data=1]\r\n"
        "[Kind=DateTime][Name=发件时间(月)][LeftMM=60][TopMM=10][WidthMM=10][HeightMM=6][Left=227][Top=38]"
        "[Width=38][Height=23][FontName=宋体][FontSize=12][HorAlign=2][Part=Month][FormatID=201]\r\n"
        "[Kind=Money][Name=保价金额][LeftMM=80][TopMM=10][WidthMM=42.333][HeightMM=6][Left=302][Top=38]["
        "Width=160]"
        "[Height=23][FontName=宋体][FontSize=12][FontItalic=1][HorAlign=3][CellCount=8][CellSpaceMM=0.5]"
        "[Suffix=元][CurrencySign=￥][FormatID=250][Data=4560.78]\r\n"
        "[Kind=Number][Name=件数][LeftMM=130][TopMM=10][WidthMM=20][HeightMM=6][Left=491][Top=38][Width=76]"
        "[Height=23][FontName=宋体][FontSize=12][Data=3.10]\r\n"
        "[Kind=Barcode][Name=单号][LeftMM=10][TopMM=30][WidthMM=66.146][HeightMM=15.875][Left=38][Top=113]"
        "[Width=250][Height=60][FontName=宋体][FontSize=12][FontBold=1][TextVisible=0][Data=1234567890]\r\n"
        "[Kind=Line][LeftMM=10][TopMM=60][WidthMM=100][HeightMM=0.5][Left=38][Top=227][Width=378][Height=2]"
        "\r\n"
        "[Kind=Rectangle][LeftMM=5][TopMM=5][WidthMM=150][HeightMM=80][Left=19][Top=19][Width=567][Height="
        "302]"
        "[BorderWidth=3][RoundAngle=30]\r\n"
        "[Kind=Image][LeftMM=160][TopMM=60][WidthMM=20][HeightMM=20][Left=605][Top=227][Width=76][Height=76]"
        "[Data=%1]\r\n")
                               .arg(TinyPngHex());
    sheet.SetBlocksConfig_WhenStart(config);
    ASSERT_EQ(sheet.Blocks.Count(), 9);
    // Definition fields take their values from the values text, not from "Data".
    sheet.SetBlocksValues(
        QStringLiteral("收件人姓名=张三\r\n###@###\r\n到付=1\r\n###@###\r\n保价金额=4560.78\r\n"
                       "###@###\r\n件数=3.10\r\n###@###\r\n单号=1234567890\r\n###@###\r\n"));
    EXPECT_EQ(sheet.BlocksConfig(), config);

    auto* money = dynamic_cast<TTextBlock_Money*>(sheet.Blocks[3]);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->CurrencySign(), "￥");
    EXPECT_EQ(money->Styles().CellCount(), 8);
    auto* when = dynamic_cast<TTextBlock_DateTime*>(sheet.Blocks[2]);
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->Part(), dtMonth);
    EXPECT_EQ(when->FField, sheet.Fields.Find_ByFieldName("发件时间"));
    EXPECT_EQ(dynamic_cast<TTextBlock_Text*>(sheet.Blocks[0])->Styles().Prefix(), "收=件[人]：");
    EXPECT_FALSE(dynamic_cast<TGraphicBlock_Image*>(sheet.Blocks[8])->Picture().isNull());
}

TEST(BlockConfig, GeometryInMillimetresAndPixels)
{
    Ppi96 ppi;
    EXPECT_EQ(TMyUtil::mmToPx(10), 38);
    // Pixels to millimetres through 2.54 cm and 10 mm: these pixel values
    // land on the other side of a half micrometre when divided by 25.4.
    const struct {
        int px;
        double mm;
    } toMM[] = {{38, 10.054}, {39, 10.319}, {66, 17.463}, {102, 26.988}, {198, 52.388}, {246, 65.088}};
    for (const auto& c : toMM)
        EXPECT_EQ(TMyUtil::PxTomm(c.px), c.mm) << c.px;

    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=label][Left=96][Top=48]\r\n[Kind=Text][LeftMM=10][Left=500][WidthMM=0.01]"));
    ASSERT_EQ(sheet.Blocks.Count(), 2);
    TBlock* label = sheet.Blocks[0];
    EXPECT_EQ(label->BlockKindType, bkText);
    EXPECT_DOUBLE_EQ(label->LeftMM(), 25.4);
    EXPECT_DOUBLE_EQ(label->TopMM(), 12.7);
    EXPECT_EQ(label->Width(), 100);

    TBlock* tiny = sheet.Blocks[1];
    EXPECT_EQ(tiny->Left(), 38); // millimetres win over pixels
    EXPECT_EQ(tiny->Width(), 1);
    EXPECT_DOUBLE_EQ(tiny->WidthMM(), 0.01);
    tiny->SetLeft(tiny->Left() + 1);
    EXPECT_DOUBLE_EQ(tiny->LeftMM(), 10.319);
    EXPECT_DOUBLE_EQ(tiny->TopMM(), 0);
}

TEST(BlockConfig, WhichBlockALineMakes)
{
    Ppi96 ppi;
    TBillSheet sheet;
    sheet.Fields.CreateFields_ByIniText(QStringLiteral(
        "[g]\r\n出票日期 = DateTime /acEmpty /acHold\r\n[t@2]\r\n数量 = GoodsQty /acEmpty /acHold\r\n"));
    struct Case {
        const char* line;
        TBlockKindType kind; // bkUnknown: no block
    } cases[] = {
        {"[Kind=LABEL]", bkText},
        {"[Kind=rectangle]", bkRectangle},
        {"[Kind=Nothing][CustomID=3]", bkText},
        {"[CustomID=0][Name=出票日期(年)]", bkDateTime},
        {"[Name=数量-1]", bkUnknown},
        {"[Name=无此字段]", bkUnknown},
        {"[Left=5]", bkUnknown},
    };
    for (const Case& k : cases) {
        TBlock* b = TBlockFactory::CreateBlock_ByConfigLine(sheet, TConfigLine(QString::fromUtf8(k.line)));
        EXPECT_EQ(b ? b->BlockKindType : bkUnknown, k.kind) << k.line;
    }

    EXPECT_EQ(TDateTimePartProcedure::GetPart_ByFieldNameSuffix("出票日期(年)"), dtYear);
    EXPECT_EQ(TDateTimePartProcedure::GetPart_ByFieldNameSuffix("出票日期"), dtDateTime);
    EXPECT_EQ(TDateTimePartProcedure::TryDeleteChsSuffix("出票日期(年)"), "出票日期");
}

TEST(BlockConfig, DefaultsStayOutOfTheLineAndOddPictureDataIsRefused)
{
    Ppi96 ppi;
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(100);
    TBlock* text = TBlockFactory::CreateBlock_ByKindType(sheet, bkText);
    EXPECT_TRUE(text->ConfigLineString().contains("[FontBold=1]")); // new blocks are bold
    text->Styles().SetFontIsBold(false);
    const QString line = text->ConfigLineString();
    EXPECT_FALSE(line.contains("FontBold"));
    EXPECT_FALSE(line.contains("FontItalic"));
    EXPECT_FALSE(line.contains("HorAlign"));

    TBlock* code = TBlockFactory::CreateBlock_ByKindType(sheet, bkBarCode);
    code->Styles().SetFontIsBold(false);
    EXPECT_TRUE(code->ConfigLineString().contains("[FontBold=0][TextVisible=1]"));

    auto* image = dynamic_cast<TGraphicBlock_Image*>(TBlockFactory::CreateBlock_ByKindType(sheet, bkImage));
    image->SetProperties_ByConfigLine(TConfigLine(QStringLiteral("[Data=89504]")));
    EXPECT_TRUE(image->FStream.isEmpty());
    image->SetProperties_ByConfigLine(TConfigLine(QStringLiteral("[Data=424D]")));
    EXPECT_EQ(image->FStream, QByteArray("BM"));
    EXPECT_TRUE(image->Picture().isNull()); // "BM" alone is no picture
}
