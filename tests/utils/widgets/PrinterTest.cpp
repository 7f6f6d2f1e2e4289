#include "utils/text/StringList.h"
#include "utils/widgets/xPrinter.h"

#include <QComboBox>
#include <QMap>
#include <gtest/gtest.h>

namespace printertest_detail {

struct PrintJob {
    QString Printer;
    QStringList Lines;
    QString FontFamily;
    QString JobName;
};

class FakePrinters final : public IPrinterProvider {
public:
    QStringList Names;
    QMap<QString, bool> Landscape; // printers that print landscape
    QList<PrintJob> Jobs;
    QStringList OrientationAsked;

    QStringList PrinterNames() override { return Names; }
    bool IsPortrait(const QString& APrinterName) override
    {
        OrientationAsked << APrinterName;
        return !Landscape.value(APrinterName);
    }
    bool PrintLines(const QString& APrinterName, const QStringList& ALines, const QFont& AFont,
        const QString& AJobName) override
    {
        Jobs.append({APrinterName, ALines, AFont.family(), AJobName});
        return true;
    }
};

} // namespace printertest_detail

class TxPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printers.Names = QStringList {u"b"_qs, u"A"_qs, u"c"_qs};
        TxPrinter::SetPrinterProvider(&printers);
    }
    void TearDown() override { TxPrinter::SetPrinterProvider(nullptr); }

    printertest_detail::FakePrinters printers;
};

TEST_F(TxPrinterTest, ChoiceListsAreSortedWithTheDefaultEntryFirst)
{
    TStringList list;
    list.Add(u"old"_qs);
    TxPrinter::GetSortedPrinterList(list, true);
    const QString pdf = TxPrinter::PdfPrinterName();
    EXPECT_EQ(list.ToStringList(), (QStringList {u"默认打印机"_qs, u"A"_qs, u"b"_qs, u"c"_qs, pdf}));
    TxPrinter::GetSortedPrinterList(list, false);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"A"_qs, u"b"_qs, u"c"_qs, pdf}));
    EXPECT_TRUE(TxPrinter::GetSortedPrinterNames(list));
    EXPECT_EQ(list.ToStringList(), (QStringList {u"A"_qs, u"b"_qs, u"c"_qs, pdf}));

    EXPECT_TRUE(TxPrinter::GetPrinterNames(list));
    EXPECT_EQ(list.ToStringList(), (QStringList {u"b"_qs, u"A"_qs, u"c"_qs, pdf})) << "the platform's order";
    EXPECT_EQ(TxPrinter::GetPrinterNamesText(), u"b\r\nA\r\nc\r\n"_qs + pdf + u"\r\n"_qs);

    QComboBox combo;
    combo.addItem(u"old"_qs);
    TxPrinter::FillCbo(&combo);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), u"A"_qs);
    EXPECT_EQ(combo.itemText(2), u"c"_qs);
    EXPECT_EQ(combo.itemText(3), pdf);
}

TEST_F(TxPrinterTest, SelectingByNameAndTheDefaultPrinter)
{
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), QString()) << "the default printer at first";
    TxPrinter::SetCurrentPrint(u"a"_qs);
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), u"A"_qs);
    TxPrinter::SetCurrentPrint(u"默认打印机"_qs);
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), QString());
    TxPrinter::SetCurrentPrint(u"c"_qs);
    TxPrinter::SetCurrentPrint(u"not installed"_qs);
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), QString());
}

TEST_F(TxPrinterTest, TheListIsReadAgainOnlyWhenRefreshedAndTheSelectionFollowsTheName)
{
    TxPrinter::SetCurrentPrint(u"c"_qs);
    printers.Names = QStringList {u"d"_qs, u"c"_qs};
    TStringList list;
    TxPrinter::GetPrinterNames(list);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"b"_qs, u"A"_qs, u"c"_qs, TxPrinter::PdfPrinterName()}))
        << "not refreshed";
    EXPECT_TRUE(TxPrinter::IsExistsPrinter(u"b"_qs));

    TxPrinter::GetSortedPrinterList(list, false);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"c"_qs, u"d"_qs, TxPrinter::PdfPrinterName()}));
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), u"c"_qs);
    EXPECT_FALSE(TxPrinter::IsExistsPrinter(u"b"_qs));

    printers.Names = QStringList {u"d"_qs};
    TxPrinter::SetCurrentPrint(u"d"_qs);
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), u"d"_qs);
}

TEST_F(TxPrinterTest, InstalledNamesAreFoundTrimmedAndIgnoringCase)
{
    const struct {
        QString name;
        bool exists;
    } cases[] = {
        {u"A"_qs, true},
        {u"a"_qs, true},
        {u" b "_qs, true},
        {u"   "_qs, false},
        {QString(), false},
        {u"默认打印机"_qs, false},
        {u"d"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxPrinter::IsExistsPrinter(c.name), c.exists) << c.name.toStdString();
}

TEST_F(TxPrinterTest, OrientationOfTheCurrentPrinter)
{
    printers.Landscape.insert(u"b"_qs, true);
    EXPECT_TRUE(TxPrinter::PaperEnterIsIsHorizontal());
    TxPrinter::SetCurrentPrint(u"B"_qs);
    EXPECT_FALSE(TxPrinter::PaperEnterIsIsHorizontal());
    EXPECT_EQ(printers.OrientationAsked, (QStringList {QString(), u"b"_qs}));
}

TEST_F(TxPrinterTest, PlainTextJobsOnTheCurrentPrinter)
{
    TxPrinter::SetCurrentPrint(u"c"_qs);
    QFont font(u"Courier"_qs);
    TxPrinter::PrintText(u"第一行\r\n第二行"_qs, &font);
    TxPrinter::PrintText(QString(), nullptr);

    TStringList lines;
    lines.Add(u"x"_qs);
    TxPrinter::PrintStrings_WithFont(lines, nullptr, u"运单"_qs);
    TxPrinter::PrintStrings(lines);

    ASSERT_EQ(printers.Jobs.size(), 4);
    EXPECT_EQ(printers.Jobs[0].Printer, u"c"_qs);
    EXPECT_EQ(printers.Jobs[0].Lines, (QStringList {u"第一行"_qs, u"第二行"_qs}));
    EXPECT_EQ(printers.Jobs[0].FontFamily, u"Courier"_qs);
    EXPECT_EQ(printers.Jobs[0].JobName, QString());
    EXPECT_TRUE(printers.Jobs[1].Lines.isEmpty()) << "an empty text is an empty job";
    EXPECT_EQ(printers.Jobs[1].FontFamily, u"Courier"_qs) << "the printer font stays";
    EXPECT_EQ(printers.Jobs[2].JobName, u"运单"_qs);
    EXPECT_EQ(printers.Jobs[3].JobName, QString()) << "the job title is emptied after the job";
    EXPECT_EQ(printers.Jobs[3].Lines, QStringList {u"x"_qs});
}

// A computer without printers still has one: the PDF printer, which is then
// also the default one; a driver of the same name is not listed twice.
TEST_F(TxPrinterTest, ThePdfPrinterIsAlwaysListedLastAndIsTheDefaultWhenNothingIsInstalled)
{
    const QString pdf = TxPrinter::PdfPrinterName();
    EXPECT_EQ(pdf, u"PDF 文件（虚拟打印机）"_qs);
    EXPECT_FALSE(TxPrinter::IsCurrentPdfPrinter()) << "the default is an installed printer";
    TxPrinter::SetCurrentPrint(u" pdf 文件（虚拟打印机） "_qs.trimmed());
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), pdf);
    EXPECT_TRUE(TxPrinter::IsCurrentPdfPrinter());
    EXPECT_TRUE(TxPrinter::IsExistsPrinter(pdf));
    EXPECT_TRUE(TxPrinter::PaperEnterIsIsHorizontal());
    EXPECT_TRUE(printers.OrientationAsked.isEmpty()) << "no driver is asked about the PDF printer";
    TxPrinter::PrintText(u"不打印"_qs, nullptr);
    EXPECT_TRUE(printers.Jobs.isEmpty()) << "no plain-text jobs on the PDF printer";

    printers.Names = QStringList {pdf, u"z"_qs};
    TStringList list;
    TxPrinter::GetSortedPrinterList(list, true);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"默认打印机"_qs, u"z"_qs, pdf}));

    printers.Names.clear();
    TxPrinter::SetCurrentPrint(u"默认打印机"_qs);
    TxPrinter::GetSortedPrinterList(list, false);
    EXPECT_EQ(list.ToStringList(), QStringList {pdf});
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), QString());
    EXPECT_TRUE(TxPrinter::IsCurrentPdfPrinter());
    EXPECT_GT(TxPrinter::Resolution(QString()), 0);
}
