// The starter templates of a new shop database: one per bill kind printed
// on paper, each drawing its blocks inside its paper with fields of its
// kind, found by the caches the waybill frame opens with, and the courier
// waybill printing the addresses where its blocks are.

#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/DrawParams.h"

#include "app/DatabaseCreation.h"
#include "app/DatabaseUpdate.h"
#include "app/Options.h"
#include "bill/model/HotDataEntry.h"
#include "bill/printing/model/BillAccount.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/LongestShop.h"
#include "support/ScriptedUi.h"

#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace startertemplatestest_detail {

// The fields of a bill kind as the waybill frame builds them.
void CreateFieldsOfKind(TBillSheet& ASheet, const TBill& ABill)
{
    ASheet.BillID = ABill.BillID;
    if (ABill.IsEnabledModule_Address())
        ASheet.CreateFields_ByResName(QStringLiteral("Bill_Basic_Address"));
    if (ABill.IsEnabledModule_Goods())
        ASheet.CreateFields_ByResName(QStringLiteral("Bill_Basic_Goods"));
    ASheet.CreateFields_ByResName(QStringLiteral("Bill_Fields_%1").arg(ABill.BillID));
}

struct TPdfWord {
    QString Text;
    double LeftMM = 0, TopMM = 0, BottomMM = 0, RightMM = 0;
};

// The words of a PDF's first page with their boxes in millimetres.
QList<TPdfWord> PdfWords(const QString& APdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), APdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double mmPerPt = 25.4 / 72;
    QList<TPdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(4), m.captured(1).toDouble() * mmPerPt,
            m.captured(2).toDouble() * mmPerPt, m.captured(3).toDouble() * mmPerPt});
    }
    return words;
}

// The words of every page of a PDF, page by page.
QList<QList<TPdfWord>> PdfPageWords(const QString& APdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), APdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression wordWithRight(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double mmPerPt = 25.4 / 72;
    QList<QList<TPdfWord>> pages;
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        QList<TPdfWord> words;
        for (auto it = wordWithRight.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString text = longestshop::WordText(m.captured(5));
            words.push_back({text, m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt,
                m.captured(4).toDouble() * mmPerPt, m.captured(3).toDouble() * mmPerPt});
        }
        pages << words;
    }
    return pages;
}

// Words in lines (tops within a third of a millimetre), top to bottom, each
// line left to right.
QList<QList<TPdfWord>> Lines(QList<TPdfWord> AWords)
{
    std::stable_sort(
        AWords.begin(), AWords.end(), [](const TPdfWord& A, const TPdfWord& B) { return A.TopMM < B.TopMM; });
    QList<QList<TPdfWord>> lines;
    for (const TPdfWord& w : AWords) {
        if (lines.isEmpty() || w.TopMM - lines.last().first().TopMM > 0.3)
            lines.append(QList<TPdfWord>());
        lines.last() << w;
    }
    for (QList<TPdfWord>& line : lines)
        std::stable_sort(line.begin(), line.end(),
            [](const TPdfWord& A, const TPdfWord& B) { return A.LeftMM < B.LeftMM; });
    return lines;
}

// The longest text a user can give a field of a bill: what the record that
// keeps it holds (a waybill's parties and goods, an account's texts), else
// what a remembered value holds. Each starts with a mark of its own.
QString LongestValue(const QString& AField)
{
    using longestshop::Text;
    const auto has = [&AField](const char16_t* APart) { return AField.contains(QString::fromUtf16(APart)); };
    const QString mark = AField.left(2);
    if (AField == u"货物内容")
        return Text(mark, TExpressTrack::GoodsContentLength, true);
    if (AField == u"件数")
        return Text(mark, TExpressTrack::GoodsQtyLength);
    if (has(u"收件") || has(u"发件")) {
        if (has(u"地址"))
            return Text(mark, TExpressTrack::AddressLength);
        if (has(u"电话"))
            return longestshop::Phones(TExpressTrack::PhoneLength);
        if (has(u"姓名") || has(u"单位名称"))
            return Text(mark, TExpressTrack::NameLength);
    }
    // An account's name, number, bank, province and city.
    if (has(u"账号"))
        return Text(mark, TAccountRecord::FieldLength(1));
    if (has(u"省份") || has(u"城市"))
        return Text(mark, TAccountRecord::FieldLength(3));
    return Text(mark, THotDataEntry::ValueLength);
}

} // namespace startertemplatestest_detail

using namespace startertemplatestest_detail;

class StarterTemplatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_path = s_dir->filePath(QStringLiteral("new.fdb"));
        s_created = TDatabaseCreation::CreateEmptyDatabase(s_path, s_error);
        if (!s_created)
            return;
        // The first start upgrades the new database.
        TAnyDBConnection connection;
        TAnyDB_Firedac_Firebird db;
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(s_path);
        if (!db.OpenConnection(false)) {
            s_created = false;
            return;
        }
        TAnyDB_Firedac_Firebird* previous = SetAnyDB(&db);
        TDatabaseUpdate::AlterDatabaseStructure_All();
        s_upgradeFailures = TDatabaseUpdate::FailedStatementCount();
        SetAnyDB(previous);
        db.CloseConnection();
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_created) << s_error.toStdString();
        TMyUtil::SetScreenPPIOverride(96);
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(s_path);
        ASSERT_TRUE(db.OpenConnection(false));
        previousDb = SetAnyDB(&db);
        previousOptions = TOptions_BillControls::OptionsIniFileName();
        TOptions_BillControls::SetOptionsIniFileName(
            dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        names.LoadBillNamesFromRes();
        names.LoadOptionsFromIni_AllBills();
        previousNames = std::exchange(BillNamesSlot(), &names);
        previousTemplates = std::exchange(BillTemplateListSlot(), &templates);
        previousCompanies = std::exchange(BillCompanyListSlot(), &companies);
        // The start-up order: companies, then templates.
        companies.LoadFromDB_All();
        templates.LoadFromDB_All();
    }
    void TearDown() override
    {
        BillCompanyListSlot() = previousCompanies;
        BillTemplateListSlot() = previousTemplates;
        BillNamesSlot() = previousNames;
        TOptions_BillControls::SetOptionsIniFileName(previousOptions);
        SetAnyDB(previousDb);
        db.CloseConnection();
        TMyUtil::SetScreenPPIOverride(0);
    }

    // The template's blocks on a sheet of its kind and paper.
    void LoadSheet(TBillSheet& ASheet, TBillTemplate& ATemplate)
    {
        ASSERT_TRUE(ATemplate.DB_Reload_IncludeBlobFields());
        const TBill* bill = names.Find_ByBillID(ATemplate.BillID);
        ASSERT_TRUE(bill);
        CreateFieldsOfKind(ASheet, *bill);
        ASheet.TemplateID = ATemplate.TemplateID;
        ASheet.SetPaperWidthMM(ATemplate.PaperWidthMM);
        ASheet.SetPaperHeightMM(ATemplate.PaperHeightMM);
        ASheet.SetBlocksConfig_WhenStart(ATemplate.BlocksConfig);
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_path;
    static inline QString s_error;
    static inline bool s_created = false;
    static inline int s_upgradeFailures = -1;

    ScriptedUi ui;
    QTemporaryDir dir;
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    QString previousOptions;
    TBillNames names;
    TBillNames* previousNames = nullptr;
    TBillTemplateList templates;
    TBillTemplateList* previousTemplates = nullptr;
    TBillCompanyList companies;
    TBillCompanyList* previousCompanies = nullptr;
};

TEST_F(StarterTemplatesTest, EveryPaperKindHasATemplateWhoseBlocksLieInsideThePaperAndShowItsFields)
{
    EXPECT_EQ(s_upgradeFailures, 0);
    ASSERT_GT(names.Count(), 10);
    for (int k = 0; k < names.Count(); ++k) {
        TBill* bill = names.Items(k);
        SCOPED_TRACE(bill->BillName.toStdString());
        const std::vector<TBillTemplate*> ofKind = templates.PickTemplateListOfBill(bill->BillID);
        ASSERT_FALSE(ofKind.empty());
        if (bill->IsEwb1002()) {
            // One label of the system's own engine per direct courier.
            QList<int> couriers;
            for (TBillTemplate* t : ofKind)
                couriers << t->CompanyID;
            EXPECT_EQ(couriers, QList<int>({10006, 10134, 10057, 10023, 10031}));
            ASSERT_TRUE(companies.FindCompany_ByCompanyID(10031));
            EXPECT_EQ(companies.FindCompany_ByCompanyID(10031)->CompanyName, QStringLiteral("全一快递"));
        } else {
            // The frame opens with the kind's first template and offers it as a favourite.
            EXPECT_EQ(bill->LastTemplateID_OrFirst(), ofKind.front()->TemplateID);
            EXPECT_EQ(bill->GetDefaultBestTemplateIDs_WhenFirstStartup(),
                QString::number(ofKind.front()->TemplateID));
        }
        for (TBillTemplate* t : ofKind) {
            SCOPED_TRACE(t->TemplateName.toStdString());
            EXPECT_TRUE(
                t->TemplateName.contains(QStringLiteral("%1×%2").arg(t->PaperWidthMM).arg(t->PaperHeightMM)));
            TBillSheet sheet;
            LoadSheet(sheet, *t);
            EXPECT_TRUE(t->JpgCrcCode.isEmpty()); // no picture to download
            EXPECT_EQ(t->BlocksConfig, t->BlocksConfigDef);
            EXPECT_EQ(t->BlocksCrcCode, TBillTemplateProcedure::MakeBlocksDefCrcCode(t->BlocksConfigDef));
            EXPECT_EQ(t->BlocksCrcCodeDef, t->BlocksCrcCode);
            const int lines = int(t->BlocksConfig.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());
            ASSERT_EQ(sheet.Blocks.Count(), lines); // every line makes a block
            int dataBlocks = 0;
            for (TBlock* block : sheet.Blocks.CopyListRef()) {
                const QString where = block->ConfigLineString();
                EXPECT_GE(block->LeftMM(), 0) << where.toStdString();
                EXPECT_GE(block->TopMM(), 0) << where.toStdString();
                EXPECT_LE(block->LeftMM() + block->WidthMM(), t->PaperWidthMM) << where.toStdString();
                EXPECT_LE(block->TopMM() + block->HeightMM(), t->PaperHeightMM) << where.toStdString();
                if (auto* data = dynamic_cast<TDataBlock*>(block)) {
                    ++dataBlocks;
                    ASSERT_TRUE(data->FField) << where.toStdString();
                    EXPECT_TRUE(data->FField->IsResField()) << where.toStdString();
                    EXPECT_EQ(
                        TDateTimePartProcedure::TryDeleteChsSuffix(data->BlockName), data->FField->FieldName);
                }
            }
            EXPECT_GE(dataBlocks, 5);
            EXPECT_FALSE(sheet.CheckIsOverlaped());
        }
    }
    ASSERT_TRUE(companies.FindCompany_ByCompanyID(10006));
    EXPECT_EQ(companies.FindCompany_ByCompanyID(10006)->CompanyName, QStringLiteral("韵达快递"));
    EXPECT_EQ(companies.FindCompany_ByCompanyID(10006)->BillID, 1001);
}

// The courier waybill and the shipping label print the sender and the
// receiver where their blocks are (a word starts within half a millimetre of
// its block's left edge and lies within the block's height).
TEST_F(StarterTemplatesTest, TheWaybillAndTheLabelPrintTheAddressesWhereTheirBlocksAre)
{
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("收件人姓名"), QStringLiteral("张三")},
        {QStringLiteral("收件人手机电话"), QStringLiteral("13812345678")},
        {QStringLiteral("收件详细地址"), QStringLiteral("浙江省杭州市西湖区文一路100号")},
        {QStringLiteral("大头笔(省市)"), QStringLiteral("浙江省杭州市")},
        {QStringLiteral("发件人姓名"), QStringLiteral("李四")},
        {QStringLiteral("发件人手机电话"), QStringLiteral("13900001111")},
        {QStringLiteral("发件详细地址"), QStringLiteral("广东省广州市天河区体育西路200号")},
        {QStringLiteral("货物内容"), QStringLiteral("衣服")},
        {QStringLiteral("件数"), QStringLiteral("1")},
    };
    for (const int billID : {1001, 1006}) {
        TBill* bill = names.Find_ByBillID(billID);
        ASSERT_TRUE(bill);
        TBillTemplate* t = templates.Find_ByTemplateID(bill->FirstTemplateID());
        ASSERT_TRUE(t);
        SCOPED_TRACE(t->TemplateName.toStdString());
        TBillSheet sheet;
        LoadSheet(sheet, *t);
        for (const auto& [name, value] : values)
            sheet.Fields.SetValues(name, value);

        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(billID));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(600);
            printer.setFullPage(true);
            printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            printer.setPageSize(QPageSize(QSizeF(t->PaperWidthMM, t->PaperHeightMM), QPageSize::Millimeter,
                QString(), QPageSize::ExactMatch));
            QPainter p(&printer);
            sheet.DrawAllBlocksToPrinter(printer, p);
        }
        const QList<TPdfWord> words = PdfWords(pdf);
        for (const char16_t* field : {u"收件人姓名", u"收件详细地址", u"发件人姓名", u"发件详细地址"}) {
            const QString name = QString::fromUtf16(field);
            TDataBlock* block = sheet.Blocks.Find_ByName(name);
            ASSERT_TRUE(block) << name.toStdString();
            const QString value = sheet.Fields.Values(name);
            const TPdfWord* found = nullptr;
            for (const TPdfWord& w : words)
                if (!found && w.Text.contains(value.left(8)))
                    found = &w;
            ASSERT_TRUE(found) << name.toStdString();
            EXPECT_NEAR(found->LeftMM, block->LeftMM(), 0.5) << name.toStdString();
            EXPECT_GE(found->TopMM, block->TopMM() - 0.5) << name.toStdString();
            EXPECT_LE(found->TopMM, block->TopMM() + block->HeightMM()) << name.toStdString();
        }
    }
}

// Every text of every starter template, at the longest a user can give it,
// prints whole: each text block on a page of its own holds its text (its
// prefix, the value, its suffix) in the words from the block's top left
// edge down. A block grows on paper, and where the page's edge stops it
// the text gets smaller; nothing is cut, by the block nor by the page.
// And readable: no word under about 6 pt or narrower than about 70 %, but
// where the page's edge leaves no room, and there the print names the
// field before it goes out (TBillPageSetup::UnreadableTexts). Printed all
// at once, texts drawn over each other are named before the print too.
TEST_F(StarterTemplatesTest, EveryTextOfEveryTemplatePrintsWholeAtTheLongest)
{
    for (int k = 0; k < names.Count(); ++k) {
        TBill* bill = names.Items(k);
        for (TBillTemplate* t : templates.PickTemplateListOfBill(bill->BillID)) {
            SCOPED_TRACE(t->TemplateName.toStdString());
            TBillSheet sheet;
            LoadSheet(sheet, *t);
            QList<TTextBlock*> blocks;
            for (TBlock* block : sheet.Blocks.CopyListRef())
                if (auto* text = dynamic_cast<TTextBlock_Text*>(block); text && text->FField) {
                    blocks << text;
                    sheet.Fields.SetValues(text->FField->FieldName, LongestValue(text->FField->FieldName));
                }
            ASSERT_FALSE(blocks.isEmpty());

            const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(t->TemplateID));
            QList<bool> named; // by the print as unreadable, block by block
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                printer.setResolution(600);
                printer.setFullPage(true);
                printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
                printer.setPageSize(QPageSize(QSizeF(t->PaperWidthMM, t->PaperHeightMM),
                    QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
                QPainter p(&printer);
                const TBillPageSetup page {true, t->PaperWidthMM, t->PaperHeightMM};
                for (TTextBlock* b : blocks) {
                    for (TBlock* block : sheet.Blocks.CopyListRef())
                        block->Visible = block == b;
                    named << page.UnreadableTexts(sheet).contains(b->BlockName);
                    if (b != blocks.first())
                        printer.newPage();
                    sheet.DrawAllBlocksToPrinter(printer, p);
                }
            }
            const QList<QList<TPdfWord>> pages = PdfPageWords(pdf);
            ASSERT_EQ(pages.size(), blocks.size());
            constexpr double ptPerMM = 72 / 25.4;
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                TTextBlock* b = blocks[i];
                const double left = b->LeftMM() - 0.5, right = b->LeftMM() + b->WidthMM() + 0.5;
                QList<TPdfWord> words;
                for (const TPdfWord& w : pages[i])
                    if (w.LeftMM >= left && w.LeftMM < right && w.TopMM >= b->TopMM() - 0.5)
                        words << w;
                QString printed;
                for (const QList<TPdfWord>& line : Lines(words))
                    for (const TPdfWord& w : line)
                        printed += w.Text;
                const QString expected = longestshop::Squeezed(b->TextToDraw());
                EXPECT_EQ(longestshop::Squeezed(printed).toStdString(), expected.toStdString())
                    << b->ConfigLineString().toStdString();
                QList<longestshop::TPageWord> drawn;
                for (const TPdfWord& w : words)
                    drawn << longestshop::TPageWord {QRectF(QPointF(w.LeftMM, w.TopMM) * ptPerMM,
                                                         QPointF(w.RightMM, w.BottomMM) * ptPerMM),
                        w.Text};
                const QStringList unreadable = longestshop::Unreadable(drawn, b->DrawFont().family());
                EXPECT_EQ(!unreadable.isEmpty(), named[i]) << b->ConfigLineString().toStdString() << "\n"
                                                           << unreadable.join(u'\n').toStdString();
            }

            // All at once: texts the page draws over each other are named
            // before it goes out, and none is named that it does not.
            for (TBlock* block : sheet.Blocks.CopyListRef())
                block->Visible = true;
            const QString all = dir.filePath(QStringLiteral("%1-all.pdf").arg(t->TemplateID));
            bool told = false;
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(all);
                printer.setResolution(600);
                printer.setFullPage(true);
                printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
                printer.setPageSize(QPageSize(QSizeF(t->PaperWidthMM, t->PaperHeightMM),
                    QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
                QPainter p(&printer);
                const TBillPageSetup page {true, t->PaperWidthMM, t->PaperHeightMM};
                told = !page.PageFaults(sheet).DrawnOver.isEmpty();
                sheet.DrawAllBlocksToPrinter(printer, p);
            }
            const QList<QList<TPdfWord>> allPages = PdfPageWords(all);
            ASSERT_EQ(allPages.size(), 1);
            QList<longestshop::TPageWord> words;
            for (const TPdfWord& w : allPages[0])
                words << longestshop::TPageWord {
                    QRectF(QPointF(w.LeftMM, w.TopMM) * ptPerMM, QPointF(w.RightMM, w.BottomMM) * ptPerMM),
                    w.Text};
            const QStringList over = longestshop::DrawnOver(words);
            EXPECT_EQ(told, !over.isEmpty()) << over.join(u'\n').toStdString();
        }
    }
}

// Every starter template holds a shop's ordinary values where its boxes
// are: names of 10 Chinese characters and companies of 16 (each on one
// line), two or three phone numbers and addresses of 60 characters, and a
// courier's ordinary answer on the electronic-waybill labels, printed
// all at once - each whole, readable, and on its own paper no word over
// another; so too on a paper a fifth smaller, where the blocks beyond it
// are brought onto it.
TEST_F(StarterTemplatesTest, EveryTemplateHoldsOrdinaryValuesWithoutOverlap)
{
    const auto ordinary = [](const QString& AField, const QString& APhones) {
        const auto has
            = [&AField](const char16_t* APart) { return AField.contains(QString::fromUtf16(APart)); };
        // A courier's ordinary answer: the destination's name (Yunda gives
        // it with its code) and code, the sorting centre, the route.
        static const QHash<QString, QString> answer {{u"电子面单目的网点名称"_qs, u"浙江杭州 571-A01"_qs},
            {u"电子面单目的网点代码"_qs, u"571-A01"_qs}, {u"电子面单目的网点区号"_qs, u"571"_qs},
            {u"电子面单始发网点名称"_qs, u"杭州西湖营业部"_qs}, {u"电子面单始发网点代码"_qs, u"571-B02"_qs},
            {u"电子面单分拨名称"_qs, u"杭州转运中心"_qs}, {u"电子面单分拨代码"_qs, u"571900"_qs},
            {u"电子面单航班信息"_qs, u"HGH"_qs}, {u"电子面单大头笔"_qs, u"浙A-01 571-A01"_qs}};
        if (answer.contains(AField))
            return answer.value(AField);
        if (!has(u"收件") && !has(u"发件"))
            return QString();
        if (has(u"地址"))
            return longestshop::Text(AField.left(2) + u"浙江省杭州市西湖区文一西路"_qs, 60);
        if (has(u"电话"))
            return APhones;
        if (has(u"单位名称"))
            return (AField.left(2) + u"杭州欧阳商贸有限公司西湖分部"_qs);
        if (has(u"姓名"))
            return (AField.left(2) + u"欧阳商贸有限公司"_qs);
        return QString();
    };
    for (int k = 0; k < names.Count(); ++k) {
        TBill* bill = names.Items(k);
        for (TBillTemplate* t : templates.PickTemplateListOfBill(bill->BillID))
            for (const QString& phones :
                {u"13800001111 0571-88886666"_qs, u"13912345678 13800001111 021-66668888"_qs}) {
                SCOPED_TRACE(t->TemplateName.toStdString() + " " + phones.toStdString());
                TBillSheet sheet;
                LoadSheet(sheet, *t);
                QList<std::pair<TTextBlock*, QString>> filled;
                for (TBlock* block : sheet.Blocks.CopyListRef())
                    if (auto* text = dynamic_cast<TTextBlock_Text*>(block); text && text->FField) {
                        const QString value = ordinary(text->FField->FieldName, phones);
                        if (value.isEmpty())
                            continue;
                        sheet.Fields.SetValues(text->FField->FieldName, value);
                        filled << std::pair<TTextBlock*, QString> {text, value};
                    }
                if (filled.isEmpty())
                    continue;
                // On its own paper, then on a smaller one chosen in 纸张大小 (a
                // fifth smaller, as large as its largest block): the blocks
                // beyond it are brought onto it.
                double widest = 0, tallest = 0, area = 0;
                for (TBlock* block : sheet.Blocks.CopyListRef()) {
                    widest = std::max(widest, block->WidthMM() + 1);
                    tallest = std::max(tallest, block->HeightMM() + 1);
                    if (block->Visible && !block->IsGraphicBlock())
                        area += block->WidthMM() * block->HeightMM();
                }
                for (const int paper : {100, 80}) {
                    SCOPED_TRACE(paper);
                    sheet.SetPaperWidthMM(
                        std::max(t->PaperWidthMM * paper / 100, std::min(widest, t->PaperWidthMM)));
                    sheet.SetPaperHeightMM(
                        std::max(t->PaperHeightMM * paper / 100, std::min(tallest, t->PaperHeightMM)));
                    sheet.CheckIsOutOfBoundary();
                    const QString pdf = dir.filePath(QStringLiteral("ordinary%1-%2-%3.pdf")
                                                         .arg(t->TemplateID)
                                                         .arg(paper)
                                                         .arg(phones.size()));
                    {
                        QPrinter printer(QPrinter::HighResolution);
                        printer.setOutputFormat(QPrinter::PdfFormat);
                        printer.setOutputFileName(pdf);
                        printer.setResolution(600);
                        printer.setFullPage(true);
                        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
                        printer.setPageSize(QPageSize(QSizeF(sheet.PaperWidthMM(), sheet.PaperHeightMM()),
                            QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
                        QPainter p(&printer);
                        sheet.DrawAllBlocksToPrinter(printer, p);
                    }
                    QProcess p;
                    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
                    p.waitForFinished(60000);
                    const QList<QList<longestshop::TPageWord>> pages
                        = longestshop::PageWords(QString::fromUtf8(p.readAllStandardOutput()));
                    ASSERT_EQ(pages.size(), 1);
                    const QList<longestshop::TPageWord>& page = pages[0];
                    // On its own paper each holds its values apart; on the
                    // smaller one too where the blocks leave half of it free - a
                    // paper they fill more may have no room, and then the print
                    // names what it draws over each other.
                    const QStringList over = longestshop::DrawnOver(page);
                    if (paper == 100 || area <= sheet.PaperWidthMM() * sheet.PaperHeightMM() / 2) {
                        EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
                    }
                    // The print's own check finds what the page shows, no more.
                    TBillPageSetup setup = TBillPageSetup::Make(*t, *bill);
                    setup.PaperWidthMM = sheet.PaperWidthMM();
                    setup.PaperHeightMM = sheet.PaperHeightMM();
                    EXPECT_EQ(setup.PageFaults(sheet).DrawnOver.isEmpty(), over.isEmpty());
                    const QStringList unreadable
                        = longestshop::Unreadable(page, filled[0].first->DrawFont().family());
                    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
                    // Each value whole inside its own box: the box holds it, no
                    // growth over a neighbour; a name on one line.
                    constexpr double ptPerMM = 72 / 25.4;
                    for (const auto& [block, value] : filled) {
                        const QString field = block->FField->FieldName;
                        const QRectF box(QPointF(block->LeftMM() - 0.5, block->TopMM() - 0.5) * ptPerMM,
                            QPointF(block->LeftMM() + block->WidthMM() + 0.5,
                                block->TopMM() + block->HeightMM() + 0.5)
                                * ptPerMM);
                        QList<longestshop::TPageWord> inside;
                        for (const longestshop::TPageWord& w : page)
                            if (box.contains(w.Box))
                                inside << w;
                        EXPECT_TRUE(longestshop::ReadsWhole(inside, value))
                            << field.toStdString() << " not whole in its box "
                            << block->ConfigLineString().toStdString();
                        if (field.contains(u"姓名"_qs) || field.contains(u"单位名称"_qs)) {
                            EXPECT_TRUE(std::any_of(inside.begin(), inside.end(),
                                [&](const longestshop::TPageWord& W) {
                                    return longestshop::Squeezed(W.Text).contains(value);
                                }))
                                << field.toStdString() << ": not on one line";
                        }
                    }
                }
            }
    }
}
