/*
 * Checks the life of an express print record: saving it from a bill, loading and searching it,
 * guessing its number, naming its waybill picture, and editing and exporting it on the screens.
 * ExpressTrackTest supplies the database, templates and courier, and two derived fixtures add the
 * recent-records window and the record screen over the same data. Tests write rows directly, let
 * the code under test act, and compare widgets with a fresh read of t_Express_Track. The
 * connection, clock, options, hooks and downloader are process-wide, so whatever a test replaces
 * is put back before the replacement goes out of scope. Modal dialogs run inside the call that
 * opens them, which is why their handlers are registered first.
 */
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/printing/model/EwbPictureUtils.h"
#include "bill/printing/model/ExpressNoGuesser.h"

#include "bill/BillDbTest.h"

#include "app/App.h"
#include "app/Options.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/BillPanel.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/text/DateTimeValue.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "bill/model/TemplateDownload.h"
#include "bill/printing/BillRecordScreens.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FormPrintAccountBills.h"
#include "bill/printing/FrameBillForBank.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "data/SimpleMaker.h"
#include "data/widgets/DlgExcelExport.h"
#include "data/xSheetFile.h"
#include "support/ExecOrFail.h"
#include "support/ExportedTable.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"
#include "utils/system/ImageList.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <QIcon>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace expresstracktest_detail {

// SetUp stores these three keys. 77 and 78 belong to bill 1001 and count as paper, while 79
// belongs to bill 1002 and counts as electronic.
constexpr int PaperTemplate = 77;
constexpr int OtherTemplate = 78;
constexpr int EwbTemplate = 79;

// A schema database with three templates of one courier and the caches.
class ExpressTrackTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // inserts would run on a database that may not be there.
        if (HasFatalFailure())
            return;
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        // The bill kind decides what IsEwb answers, so the third pair differs in it while the rest
        // of the template data is the same.
        for (auto [id, bill] :
            {std::pair {PaperTemplate, 1001}, {OtherTemplate, 1001}, {EwbTemplate, 1002}}) {
            TBillTemplate t;
            t.TemplateID = id;
            t.BillID = bill;
            t.CompanyID = 5;
            t.TemplateName = QStringLiteral("模板%1").arg(id);
            t.PaperWidthMM = 230;
            t.PaperHeightMM = 127;
            ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        }
        db.CommitTrans();
        // IsEwb and the screens look templates up in this list, not in the table, so it is loaded
        // after the commit.
        templates.LoadFromDB_All();
        auto company = std::make_unique<TBillCompany>();
        // Must equal the templates' CompanyID, or the courier name would be missing from grid,
        // memo and export.
        company->CompanyID = 5;
        company->CompanyName = QStringLiteral("圆通速递");
        companies.Add(std::move(company));
    }
    void TearDown() override
    {
        // Some tests freeze the clock. It is process-wide, so the real time is restored here even
        // when a test stopped early on an ASSERT.
        dtv::SetNowOverride(std::nullopt);
        BillDbTest::TearDown();
    }

    // A row as a writer would store it; the new key.
    int Insert(int ATemplateID, const QString& AExpressNo, const QString& AEwbNo = QString(),
        const QString& AChildEwbNo = QString(), TDateTime APrinted = 0)
    {
        TExpressTrack t;
        t.TemplateID = ATemplateID;
        t.ExpressNo = AExpressNo;
        t.EwbNo = AEwbNo;
        t.ChildEwbNo = AChildEwbNo;
        t.ReceiverName = QStringLiteral("收件人");
        t.CopiesCount = 1;
        // 0 stands for no time given and means now. Tests about another day or a fixed clock pass
        // their own value.
        t.PrintedDateTime = APrinted != 0 ? APrinted : dtv::Now();
        EXPECT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
        // Nothing is committed here. Tests that need the row committed do it themselves, or use
        // InsertFor in the screen fixture.
        return t.TrackID;
    }
    // Reads one stored value past the objects under test. A column name cannot be a bound
    // parameter, so it is put into the SQL text, while the key is bound.
    QString Column(int ATrackID, const QString& AColumn)
    {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select %1 from t_Express_Track where TrackID=:TrackID").arg(AColumn),
            QStringLiteral("TrackID"), ATrackID);
    }
    int RowCount() { return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")); }

    ScriptedUi ui;
    TBillCompanyList companies;
    // Declared after companies, so it is destroyed first and the global slot does not outlive the
    // list it points to.
    ScopedSlot<TBillCompanyList> companiesSlot {BillCompanyListSlot(), &companies};
};

} // namespace expresstracktest_detail

using namespace expresstracktest_detail;

// Saves one filled bill, loads it under the returned key and compares field by field. Values the
// bill does not carry, such as the copy count and the print time, must come from the saving
// itself.
TEST_F(ExpressTrackTest, SavedPaperCopyHoldsTheBillWithTextsCutToTheirColumns)
{
    TExpressTrackBillValues v;
    v.TemplateID = PaperTemplate;
    // 60 characters for a column that keeps 50, so the cut can be seen. The other texts fit and
    // must come back whole.
    v.Sender.SetName(QString(60, QChar(u'张')));
    v.Sender.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文三路1号"));
    v.Receiver.SetName(QStringLiteral("李四"));
    v.Receiver.SetPhoneMobileNo(QStringLiteral("13812345678"));
    v.EBuyerID = QStringLiteral("buyer1");
    v.EOrderID = QStringLiteral("order1");
    v.GoodsContent = QStringLiteral("衣服");
    v.GoodsQty = QStringLiteral("2");
    v.Remark = QStringLiteral("易碎");
    v.InnerValuesText = QStringLiteral("收件人姓名=李四\r\n###@###\r\n件数=2");
    const int first = TExpressTrack::SaveFromBill(v);
    ASSERT_GT(first, 0);
    // The same values saved again give a second record with the next key: a reprint is not merged
    // with the first print.
    EXPECT_EQ(TExpressTrack::SaveFromBill(v), first + 1);
    EXPECT_TRUE(ui.Messages.isEmpty());

    TExpressTrack t;
    ASSERT_TRUE(t.LoadFromDB(first));
    // Descriptive texts are cut silently, as no message was shown above. Numbers are treated
    // otherwise: they are refused.
    EXPECT_EQ(t.SenderName, QString(50, QChar(u'张')));
    EXPECT_EQ(t.ReceiverName, QStringLiteral("李四"));
    EXPECT_EQ(t.ReceiverPhoneMobileNo, QStringLiteral("13812345678"));
    EXPECT_EQ(t.SenderDetailedAddress, QStringLiteral("浙江省杭州市西湖区文三路1号"));
    EXPECT_EQ(t.EOrderID, QStringLiteral("order1"));
    EXPECT_EQ(t.GoodsContent, QStringLiteral("衣服"));
    EXPECT_EQ(t.GoodsQty, QStringLiteral("2"));
    EXPECT_EQ(t.Remark, QStringLiteral("易碎"));
    EXPECT_EQ(t.InnerValuesText, v.InnerValuesText);
    EXPECT_EQ(t.CopiesCount, 1);
    EXPECT_EQ(t.WebID, 0);
    EXPECT_TRUE(t.ExpressNo.isEmpty());
    // A day is 1.0, so the tolerance 1.0 / 24 / 60 is one minute.
    EXPECT_NEAR(t.PrintedDateTime, dtv::Now(), 1.0 / 24 / 60);
    EXPECT_FALSE(t.IsEwb());

    // The object keeps what it stored.
    TExpressTrack direct;
    // Inserting also cuts the field in memory, so the object and its row agree without loading it
    // again.
    direct.SenderName = QString(60, QChar(u'王'));
    ASSERT_TRUE(direct.DB_Insert());
    EXPECT_EQ(direct.SenderName.size(), 50);
}

// Replaces the global connection by one that was never opened, so that the insert fails. The bill
// is already on paper by then, which is why the message says it was printed but not recorded.
TEST_F(ExpressTrackTest, RecordThatCannotBeSavedIsReportedAndGivesNoKey)
{
    TExpressTrackBillValues v;
    v.TemplateID = PaperTemplate;
    v.Receiver.SetName(QStringLiteral("李四"));
    TAnyDB_Firedac_Firebird unreachable; // no connection
    SetAnyDB(&unreachable);
    // 0 is the failure value. Real keys are above it, as the test before this one expects.
    EXPECT_EQ(TExpressTrack::SaveFromBill(v), 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("快递单已经打印，但打印记录没有保存")))
        << ui.Messages[0].Text.toStdString();
    // The message names the receiver, so the user can tell which of several bills has no record.
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("李四")));
    // Batch callers may keep quiet and report themselves.
    EXPECT_EQ(TExpressTrack::SaveFromBill(v, false), 0);
    // Still one: with the second argument false the failure is told by the return value alone.
    EXPECT_EQ(ui.Messages.size(), 1);
    // The global connection has to point to the fixture's database again before the local object
    // is destroyed at the end of the test.
    SetAnyDB(&db);
    EXPECT_EQ(RowCount(), 0);
}

// A cut number would be a different, wrong number, so too long a one is refused whole. Both sides
// of each limit are tried: 51 and 50 characters for the waybill number, 25 and 20 for the paper
// number.
TEST_F(ExpressTrackTest, NumbersThatDoNotFitAreRefusedNotCut)
{
    TExpressTrack t;
    t.TemplateID = EwbTemplate;
    t.EwbNo = QString(51, QChar(u'7'));
    QString error;
    EXPECT_FALSE(t.Check_NumbersFit(error));
    EXPECT_TRUE(error.contains(QStringLiteral("电子面单号"))) << error.toStdString();
    // DB_Insert makes the same check itself, so a caller that did not ask Check_NumbersFit first
    // still cannot store the number.
    EXPECT_FALSE(t.DB_Insert());
    // The key stays 0 after a refusal, so the same object can be corrected and inserted, as
    // happens next.
    EXPECT_EQ(t.TrackID, 0);
    EXPECT_EQ(RowCount(), 0);
    t.EwbNo = QString(50, QChar(u'7'));
    ASSERT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
    EXPECT_EQ(Column(t.TrackID, QStringLiteral("EwbNo")), t.EwbNo);

    // A typed paper number of 25 characters is refused; 20 are stored whole.
    const int id = Insert(PaperTemplate, QString());
    TExpressTrack paper;
    ASSERT_TRUE(paper.LoadFromDB(id));
    paper.ExpressNo = QStringLiteral("YT12345678901234567890123");
    EXPECT_FALSE(paper.DB_Update_ExpressNo());
    EXPECT_TRUE(paper.LastErrorText.contains(QStringLiteral("25个字符")))
        << paper.LastErrorText.toStdString();
    // A refused update leaves the stored value as it was, here empty.
    EXPECT_EQ(Column(id, QStringLiteral("ExpressNo")), QString());
    // YT and 18 digits make exactly the 20 characters that fit.
    paper.ExpressNo = QStringLiteral("YT123456789012345678");
    EXPECT_TRUE(paper.DB_Update_ExpressNo());
    EXPECT_EQ(Column(id, QStringLiteral("ExpressNo")), QStringLiteral("YT123456789012345678"));
}

// Mixes 100 electronic rows with 10 paper ones and checks that each load picks its own rows in key
// order.
TEST_F(ExpressTrackTest, LoadsOfElectronicRowsKeepTheirOrderAndLeaveOthersOut)
{
    for (int i = 1; i <= 100; ++i) {
        // Numbers are padded to four digits, so row 7 is EWB0007 and an expected number can be
        // read straight from its row.
        Insert(EwbTemplate, QString(), QStringLiteral("EWB%1").arg(i, 4, 10, QLatin1Char('0')));
        if (i % 10 == 0)
            Insert(PaperTemplate, QStringLiteral("YT%1").arg(i)); // paper rows between them
    }
    // Sets null, not an empty text, because a comparison with '' does not catch null in SQL. The
    // row must still be left out.
    ExecOrFail(db, QStringLiteral("update t_Express_Track set EwbNo=null where EwbNo='EWB0100'"));
    db.CommitTrans();

    TExpressTrackList list;
    ASSERT_TRUE(list.LoadRecords_Ewb_Recent(30));
    ASSERT_EQ(list.Count(), 30);
    // The newest electronic row lost its number (null): EWB0070 to EWB0099, oldest first.
    EXPECT_EQ(list.Items(0)->EwbNo, QStringLiteral("EWB0070"));
    EXPECT_EQ(list.Items(29)->EwbNo, QStringLiteral("EWB0099"));
    // The newest 30 are chosen, yet the list runs oldest first, so the keys must rise from each
    // item to the next.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(list.Items(i - 1)->TrackID, list.Items(i)->TrackID);

    // A master with two children: only the children, in print order.
    const int master = Insert(EwbTemplate, QString(), QStringLiteral("M1"));
    const int c1 = Insert(EwbTemplate, QString(), QStringLiteral("M1"), QStringLiteral("C1"));
    const int c2 = Insert(EwbTemplate, QString(), QStringLiteral("M1"), QStringLiteral("C2"));
    ASSERT_TRUE(list.LoadRecords_ChildEwbs(QStringLiteral("M1")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->TrackID, c1);
    EXPECT_EQ(list.Items(1)->TrackID, c2);
    // The lookup works on the loaded list alone: the master is in the table but is not found.
    EXPECT_NE(list.Find_ByTrackID(c2), nullptr);
    EXPECT_EQ(list.Find_ByTrackID(master), nullptr);
    // Without a master number there is nothing to look for, and the load answers false.
    EXPECT_FALSE(list.LoadRecords_ChildEwbs(QString()));

    // Today holds every row; a day without prints gives false and nothing.
    EXPECT_TRUE(list.LoadFromDB_Today());
    // 100 electronic, 10 paper and 3 master and child rows: 113, each printed now.
    EXPECT_EQ(list.Count(), RowCount());
    EXPECT_FALSE(list.LoadFromDB_DateRange(dtv::Today() - 10, dtv::Today() - 9));
    // The list still held today's rows before this call. A load that finds nothing must empty it,
    // or old records would stay in view.
    EXPECT_EQ(list.Count(), 0);
}

// Each record carries its text in a different column, so the one that is found shows which columns
// the key is compared with.
TEST_F(ExpressTrackTest, KeySearchIgnoresCaseAndBlanksAcrossTheSearchedColumns)
{
    TExpressTrack a;
    a.TemplateID = PaperTemplate;
    a.ReceiverCompanyName = QStringLiteral("ACME贸易");
    ASSERT_TRUE(a.DB_Insert());
    TExpressTrack b;
    b.TemplateID = PaperTemplate;
    b.EwbNo = QStringLiteral("JDX0001");
    ASSERT_TRUE(b.DB_Insert());
    TExpressTrack c;
    c.TemplateID = PaperTemplate;
    c.MyRemark = QStringLiteral("acme"); // not a searched column
    ASSERT_TRUE(c.DB_Insert());

    TExpressTrackList list;
    // Trimmed to acme and compared without case, the key matches ACME贸易 in the receiver's company.
    // The same word in MyRemark of the third record must not count.
    ASSERT_TRUE(list.LoadFromDB_Key(QStringLiteral("  acme ")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->TrackID, a.TrackID);
    ASSERT_TRUE(list.LoadFromDB_Key(QStringLiteral("jdx")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->TrackID, b.TrackID);
    // An empty key filters nothing and loads the three rows. The last of them being c shows that
    // they come in key order.
    ASSERT_TRUE(list.LoadFromDB_Key(QString()));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(2)->TrackID, c.TrackID);
    TIntegerList ids;
    list.GetDistinctTemplateList(ids);
    // Three records share one template, so its key is listed once.
    EXPECT_EQ(ids.Count(), 1);

    // A "_" typed in the search box stands for any one character.
    TExpressTrack underscore;
    underscore.TemplateID = PaperTemplate;
    underscore.ReceiverName = QStringLiteral("A_1");
    ASSERT_TRUE(underscore.DB_Insert());
    TExpressTrack other;
    other.TemplateID = PaperTemplate;
    other.ReceiverName = QStringLiteral("AB1");
    ASSERT_TRUE(other.DB_Insert());
    // In SQL's LIKE the underscore matches any single character, so A_1 finds both the stored A_1
    // and AB1.
    ASSERT_TRUE(list.LoadFromDB_Key(QStringLiteral("A_1")));
    ASSERT_EQ(list.Count(), 2);
    QList<int> found {list.Items(0)->TrackID, list.Items(1)->TrackID};
    // Sorted on both sides, so this check does not depend on the order of the two rows.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
        (QList<int> {
            std::min(underscore.TrackID, other.TrackID), std::max(underscore.TrackID, other.TrackID)}));
}

// Runs through the combinations of paper, master and child number, then the ways a template key
// makes a record electronic.
TEST_F(ExpressTrackTest, NumberTextsAndKindOfARecord)
{
    struct Case {
        // Joined is the text for display: paper and waybill number with a comma, master and child
        // with a backslash. Real is the number of the parcel itself: the child if there is one,
        // otherwise the master, and empty for a paper bill.
        QString ExpressNo, EwbNo, Child, Joined, Real;
    };
    for (const Case& c :
        {Case {QStringLiteral("YT1"), QString(), QString(), QStringLiteral("YT1"), QString()},
            Case {QString(), QStringLiteral("M1"), QString(), QStringLiteral("M1"), QStringLiteral("M1")},
            Case {QString(), QStringLiteral("M1"), QStringLiteral("C1"), QStringLiteral("M1\\C1"),
                QStringLiteral("C1")},
            Case {QStringLiteral("YT1"), QStringLiteral("M1"), QString(), QStringLiteral("YT1,M1"),
                QStringLiteral("M1")}}) {
        // No database is needed, since both texts are built from the fields of the object.
        TExpressTrack t;
        t.ExpressNo = c.ExpressNo;
        t.EwbNo = c.EwbNo;
        t.ChildEwbNo = c.Child;
        EXPECT_EQ(t.ExpressNoAndEwbNo(), c.Joined);
        EXPECT_EQ(t.RealEwbNo(), c.Real);
    }
    TExpressTrack t;
    t.TemplateID = EwbTemplate;
    EXPECT_TRUE(t.IsEwb());
    // SetUp stores no template with this key, so the key itself has to be enough to tell the kind.
    t.TemplateID = 81000001; // a Cainiao template
    EXPECT_TRUE(t.IsEwb());
    t.TemplateID = PaperTemplate;
    EXPECT_FALSE(t.IsEwb());
    t.WebID = 1;
    EXPECT_EQ(t.WebIDString(), QStringLiteral("淘宝"));
}

// The file name is made of print day, record key and waybill number, and the local path and the
// master's address both end in it.
TEST_F(ExpressTrackTest, PictureNamesPathsAndMasterAddress)
{
    // Half a day is added, so the time is noon. Only the date may appear in the name.
    const TDateTime day = dtv::FromQDate(QDate(2024, 3, 5)) + 0.5;
    // The key is padded to six digits: 42 gives 000042.
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFileName(42, QStringLiteral("7735"), QString(), day),
        QStringLiteral("20240305_000042_7735.jpg"));
    // Six digits are a minimum, so a key of seven digits stays whole.
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFileName(1234567, QStringLiteral("7735"), QString(), day),
        QStringLiteral("20240305_1234567_7735.jpg"));
    // A child number is added at the end, which keeps the pictures of one master's parcels apart.
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFileName(42, QStringLiteral("7735"), QStringLiteral("88"), day),
        QStringLiteral("20240305_000042_7735_88.jpg"));
    // Without a key or a waybill number there is no name. The path is empty as well, rather than
    // the bare folder.
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFileName(0, QStringLiteral("7735"), QString(), day), QString());
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFileName(42, QString(), QString(), day), QString());
    EXPECT_EQ(TEwbPictureUtils::MakeJpgFilePath(42, QString(), QString(), day), QString());

    TApp app;
    // The address of the master computer is taken from the application object in this slot, so it
    // has to be set before the address is asked for.
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    app.LanClient->LanMaster_IpAddress = QStringLiteral("192.168.1.9");
    TExpressTrack t;
    t.TrackID = 42;
    // The blank inside the number stays as it is, both in the path and in the address.
    t.EwbNo = QStringLiteral("77 35");
    t.PrintedDateTime = day;
    EXPECT_TRUE(t.MakeJpgFilePath().endsWith(QStringLiteral("EwbPictures/20240305_000042_77 35.jpg")))
        << t.MakeJpgFilePath().toStdString();
    EXPECT_EQ(t.MakeJpgUrl(),
        QStringLiteral("http://192.168.1.9:3060/EwbPictureGet?FileName=20240305_000042_77 35.jpg"));

    // A single computer never uploads, even an existing file.
    const QString file = dir.filePath(QStringLiteral("a.jpg"));
    // The file really exists, so the false below comes from the computer's role and not from a
    // missing file.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpg");
    f.close();
    EXPECT_FALSE(TEwbPictureUtils::Try_UploadJpgToMaster(file));
}

// Each case stores the earlier numbers of one template and asks for the number of the record after
// them. With a plausible step there is one candidate, otherwise a list around the last number.
TEST_F(ExpressTrackTest, GuesserFollowsTheStepOrOffersNumbersAroundTheLast)
{
    struct Case {
        const char* Name;
        QStringList Numbers; // oldest first
        QString Guess;
        // The guess is the next number to propose, the candidates are what a drop-down would list.
        // An empty entry marks the place of the last number itself.
        QStringList Candidates;
    };
    // Four numbers below 100, the gap, and four above. 100 is not offered, since it is already
    // used.
    const QStringList around100 = {QStringLiteral("YT00000096"), QStringLiteral("YT00000097"),
        QStringLiteral("YT00000098"), QStringLiteral("YT00000099"), QString(), QStringLiteral("YT00000101"),
        QStringLiteral("YT00000102"), QStringLiteral("YT00000103"), QStringLiteral("YT00000104")};
    // The step is last minus previous. 125 - 124 = 1 gives 126, and 120 - 124 = -4 gives 116. 100
    // - 250 = -150 is too large to be a feed, so the guess falls back to 100 + 1 with the list
    // around 100. A single number has no step and is treated the same way.
    const Case cases[] = {
        {"step of one", {QStringLiteral("YT00000124"), QStringLiteral("YT00000125")},
            QStringLiteral("YT00000126"), {QStringLiteral("YT00000126")}},
        {"descending feed", {QStringLiteral("YT00000124"), QStringLiteral("YT00000120")},
            QStringLiteral("YT00000116"), {QStringLiteral("YT00000116")}},
        {"single number", {QStringLiteral("YT00000100")}, QStringLiteral("YT00000101"), around100},
        {"jump of 150", {QStringLiteral("YT00000250"), QStringLiteral("YT00000100")},
            QStringLiteral("YT00000101"), around100},
        // The last eight digits at 00000000: the numbers around it borrow and
        // carry through the whole number, none is left empty.
        {"past eight nines", {QStringLiteral("YT4599999999"), QStringLiteral("YT4600000000")},
            QStringLiteral("YT4600000001"),
            {QStringLiteral("YT4599999996"), QStringLiteral("YT4599999997"), QStringLiteral("YT4599999998"),
                QStringLiteral("YT4599999999"), QString(), QStringLiteral("YT4600000001"),
                QStringLiteral("YT4600000002"), QStringLiteral("YT4600000003"),
                QStringLiteral("YT4600000004")}},
    };
    for (const Case& c : cases) {
        // The cases share one table, so the rows of the case before must go, or its numbers would
        // count as earlier ones.
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        for (const QString& n : c.Numbers)
            Insert(PaperTemplate, n);
        // Noise: another template's number, and a later record of this one.
        Insert(OtherTemplate, QStringLiteral("YT00000500"));
        // The record being filled in. Rows are ordered by key, so YT00000900, inserted after it,
        // is later and must not serve as the last number.
        const int current = Insert(PaperTemplate, QString());
        Insert(PaperTemplate, QStringLiteral("YT00000900"));
        // The entry put in beforehand shows that the guesser adds to the list it is given and does
        // not clear it.
        QStringList candidates {QStringLiteral("kept")};
        TExpressNoGuesser guesser;
        EXPECT_EQ(guesser.GetNearestExpressNos(PaperTemplate, current, candidates), c.Guess) << c.Name;
        EXPECT_EQ(candidates, QStringList {QStringLiteral("kept")} + c.Candidates) << c.Name;
    }
    // No earlier number: no guess.
    QStringList none;
    TExpressNoGuesser guesser;
    // The row YT00000500 of the last case is still stored for this template, but its key is not
    // before 1, so there is nothing to follow.
    EXPECT_EQ(guesser.GetNearestExpressNos(OtherTemplate, 1, none), QString());
    EXPECT_TRUE(none.isEmpty());
}

// Saves a record by way of the print job without printing: the frame is filled, the job takes over
// its addresses, and the values copied from the job are stored.
TEST_F(ExpressTrackTest, PrintJobRecordTakesTheValuesTheFrameShows)
{
    TFrameBillForExpress frame;
    // The bill kind is set before the template, which belongs to it.
    frame.SetBillID(1001);
    frame.SetTemplateID(PaperTemplate);
    TAddressRecord sender;
    sender.SetName(QStringLiteral("张三"));
    sender.SetPhoneMobileNo(QStringLiteral("13900000000"));
    frame.SetSenderAddressRecord(sender);
    TAddressRecord receiver;
    receiver.SetName(QStringLiteral("李四"));
    receiver.SetDetailedAddress(QStringLiteral("上海市浦东新区世纪大道100号"));
    frame.SetReceiverAddressRecord(receiver);

    // The lists are reached through global accessors that can return null, so each is tested
    // before it is searched. The job needs both results as references.
    TBillTemplate* tmpl = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(PaperTemplate) : nullptr;
    const TBill* bill = BillNames() ? BillNames()->Find_ByBillID(1001) : nullptr;
    ASSERT_TRUE(tmpl && bill);
    TBillPrintJob job(frame.BillPanel1->Sheet(), *tmpl, *bill);
    // The addresses are handed over one by one, because the job is built from sheet, template and
    // bill and does not know the frame.
    job.Sender = frame.SenderAddressRecord();
    job.Receiver = frame.ReceiverAddressRecord();
    const int id = TBillPrintJob::SaveRecordToDB(job.CopyValues());
    ASSERT_GT(id, 0);
    TExpressTrack t;
    ASSERT_TRUE(t.LoadFromDB(id));
    EXPECT_EQ(t.TemplateID, PaperTemplate);
    EXPECT_EQ(t.SenderName, QStringLiteral("张三"));
    EXPECT_EQ(t.SenderPhoneMobileNo, QStringLiteral("13900000000"));
    EXPECT_EQ(t.ReceiverName, QStringLiteral("李四"));
    EXPECT_EQ(t.ReceiverDetailedAddress, QStringLiteral("上海市浦东新区世纪大道100号"));
    // This text holds the bill's fields as name=value, so the receiver appears here as well as in
    // a column of its own.
    EXPECT_TRUE(t.InnerValuesText.contains(QStringLiteral("收件人姓名=李四")))
        << t.InnerValuesText.toStdString();
}

// --- the recent-records window ---

class RecentExpressTrackWindowTest : public ExpressTrackTest {
protected:
    // The window is kept by TFormRecentExpressTrack_UI beyond a test. It goes first, while the
    // options and the database it works with still exist.
    void TearDown() override
    {
        TFormRecentExpressTrack_UI::FreeWindow();
        ExpressTrackTest::TearDown();
    }
    // Needs an open window. A cell without an item reads as empty text, so a missing item and an
    // empty one compare alike.
    QString Cell(int ARow, int ACol)
    {
        const QTableWidgetItem* item = TFormRecentExpressTrack_UI::Window()->Grid1->item(ARow, ACol);
        return item ? item->text() : QString();
    }
    TOptions options;
    // Declared after options, so the slot is released before the object it points to.
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
};

// Follows one window through its whole use: popup after printing, the grid, the number list,
// typing, refreshing and closing. The steps build on each other, since each number stored changes
// which row a later refresh selects.
TEST_F(RecentExpressTrackWindowTest, ShowsTodaysRecordsAndEditsTheGivenRecordsNumber)
{
    // A day is 1.0, so 14.5 / 24 is 14:30. The clock is fixed there, which settles both what
    // counts as today and the text in the time column.
    const TDateTime now = dtv::Today() + 14.5 / 24; // 14:30
    dtv::SetNowOverride(now);
    Insert(PaperTemplate, QString(), QString(), QString(), now - 2); // another day
    Insert(PaperTemplate, QStringLiteral("YT00000124"), QString(), QString(), now);
    const int second = Insert(PaperTemplate, QString(), QString(), QString(), now);
    // Rows two and three both lack a number. Opening for the third shows that the given record
    // wins over the first one without a number.
    const int third = Insert(PaperTemplate, QString(), QString(), QString(), now);
    ExecOrFail(db,
        QStringLiteral("update t_Express_Track set SenderName='张三', ReceiverPhoneMobileNo='139', "
                       "ReceiverDetailedAddress='上海市' where TrackID=%1")
            .arg(third));
    db.CommitTrans();
    // The option is off in fresh options, so the call after printing answers false and does not
    // even create the window.
    EXPECT_FALSE(TFormRecentExpressTrack_UI::PopupAfterPrint(third));
    EXPECT_EQ(TFormRecentExpressTrack_UI::Window(), nullptr);
    options.Express.AutoPopupRecentExpressTrack = true;

    // A day without records shows no empty row.
    {
        // Built directly and not through the UI class, so it is a separate window that ends with
        // this block.
        TFormRecentExpressTrack empty(nullptr);
        // Three days later none of the stored records is from today. The clock goes back before
        // the real window is opened.
        dtv::SetNowOverride(now + 3);
        empty.DisplayGrids(0);
        EXPECT_EQ(empty.Grid1->rowCount(), 0);
        dtv::SetNowOverride(now);
    }

    ASSERT_TRUE(TFormRecentExpressTrack_UI::PopupAfterPrint(third));
    TFormRecentExpressTrack* w = TFormRecentExpressTrack_UI::Window();
    ASSERT_NE(w, nullptr);
    // Four records were stored, but the one from two days ago is not counted.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("补填单号，今天共 3 个打印记录"));
    EXPECT_TRUE(w->chkAutoPopup->isChecked());
    QStringList headers;
    for (int c = 0; c < w->Grid1->columnCount(); ++c)
        headers << w->Grid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers,
        (QStringList {QString(), QStringLiteral("时间"), QStringLiteral("发件人"), QStringLiteral("收件人"),
            QStringLiteral("快递公司"), QStringLiteral("快递单号")}));
    ASSERT_EQ(w->Grid1->rowCount(), 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("3"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("14:30"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("张三"));
    // Name, phone and address are joined into one cell.
    EXPECT_EQ(Cell(2, 3), QStringLiteral("收件人， 139， 上海市"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("圆通速递"));
    EXPECT_EQ(Cell(0, 5), QStringLiteral("YT00000124"));
    // The given record's number cell is being edited although an earlier one lacks a number.
    EXPECT_EQ(w->Grid1->currentRow(), 2);
    EXPECT_EQ(w->Grid1->currentColumn(), 5);
    auto* combo = w->Grid1->findChild<TRecentExpressNoCombo*>(QStringLiteral("cboExpressNo"));
    ASSERT_NE(combo, nullptr);
    // The number list is looked at with the popup open, which is when it has to be filled.
    combo->showPopup();
    EXPECT_EQ(combo->count(), 9); // one earlier number: four below, a gap, four above
    // Entries 0 to 3 lie below and 4 is the gap, so index 5 is the first number above the last
    // one: 124 + 1 = 125.
    EXPECT_EQ(combo->itemText(5), QStringLiteral("YT00000125"));
    combo->hidePopup();

    // Typing a number stores and commits it; a number that does not fit is refused.
    w->Grid1->setCurrentCell(0, 0); // leaves the editor unchanged
    // Setting the item's text goes the same way as finished typing: the change of the cell saves
    // the number.
    w->Grid1->item(2, 5)->setText(QStringLiteral("YT00000126"));
    EXPECT_EQ(Column(third, QStringLiteral("ExpressNo")), QStringLiteral("YT00000126"));
    // 21 characters are one more than fits. The cell goes back to its former text, here empty, so
    // the grid does not show a number that was not stored.
    w->Grid1->item(1, 5)->setText(QString(21, QChar(u'9')));
    EXPECT_EQ(Cell(1, 5), QString());
    EXPECT_EQ(Column(second, QStringLiteral("ExpressNo")), QString());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("21个字符")))
        << ui.Messages[0].Text.toStdString();

    // Refresh without a current record: the first row without a number.
    w->DisplayGrids(0);
    // Row 0 has YT00000124 and row 2 has just got YT00000126, which leaves row 1 as the first
    // without a number.
    EXPECT_EQ(w->Grid1->currentRow(), 1);
    // Every record numbered: the last row.
    EXPECT_TRUE(w->SaveExpressNoOfRow(1, QStringLiteral("YT00000125")));
    w->DisplayGrids(0);
    EXPECT_EQ(w->Grid1->currentRow(), 2);

    // One window only; the check box writes the option back.
    TFormRecentExpressTrack_UI::Show(nullptr, 0, 0);
    // Showing again gives the same window, so pointers held by the test stay valid until
    // FreeWindow.
    EXPECT_EQ(TFormRecentExpressTrack_UI::Window(), w);
    w->chkAutoPopup->setChecked(false);
    TFormRecentExpressTrack_UI::FreeWindow();
    EXPECT_EQ(TFormRecentExpressTrack_UI::Window(), nullptr);
    // Checked after the window is gone, because the option has to outlast it and decides about the
    // next popup.
    EXPECT_FALSE(options.Express.AutoPopupRecentExpressTrack);
}

// 补填单号: a number longer than the record keeps, typed into the number
// cell's editor, is refused on Enter or Tab with the reason; the editor stays
// with what was typed for mending (the record keeps its number), and the
// mended number is stored.
TEST_F(RecentExpressTrackWindowTest, ANumberTheRecordCannotKeepStaysInTheCellEditor)
{
    const TDateTime now = dtv::Today() + 14.5 / 24;
    dtv::SetNowOverride(now);
    const int id = Insert(PaperTemplate, QStringLiteral("YT1"), QString(), QString(), now);
    db.CommitTrans();
    const QString tooLong = QStringLiteral("YT12345678901234567890123"); // 25 characters
    // Return and Tab leave a cell editor in different ways, so both have to pass through the same
    // refusal.
    for (const int leavingKey : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        // Cleared for each key, so that the count of one message below belongs to this pass.
        ui.Messages.clear();
        TFormRecentExpressTrack_UI::Show(nullptr, id, 0);
        TFormRecentExpressTrack* w = TFormRecentExpressTrack_UI::Window();
        ASSERT_NE(w, nullptr);
        const QModelIndex cell = w->Grid1->model()->index(0, TFormRecentExpressTrack::colExpressNo);
        // A QPointer turns null when the editor is deleted, so the check after the key press can
        // tell a closed editor from one still open.
        QPointer<TRecentExpressNoCombo> combo
            = qobject_cast<TRecentExpressNoCombo*>(w->Grid1->indexWidget(cell));
        ASSERT_NE(combo, nullptr);
        typedkeys::Retype(combo, tooLong);
        typedkeys::Key(
            combo, leavingKey, leavingKey == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r"));
        // Lets queued events run first. An editor closed a moment late would otherwise still look
        // open.
        QApplication::processEvents();
        ASSERT_EQ(ui.Messages.size(), 1) << leavingKey;
        EXPECT_EQ(ui.Messages[0].Text,
            QStringLiteral("快递单号“YT12345678901234567890123”有25个字符，打印记录只能保存20个字符，请核对后"
                           "重新输入。"));
        ASSERT_FALSE(combo.isNull()) << leavingKey;
        // The cell must hold the very same editor: a new one opened in its place would have lost
        // the cursor and the typed text.
        ASSERT_EQ(w->Grid1->indexWidget(cell), combo.data()) << leavingKey;
        EXPECT_EQ(combo->currentText(), tooLong) << leavingKey;
        EXPECT_EQ(Column(id, QStringLiteral("ExpressNo")), QStringLiteral("YT1")) << leavingKey;

        // The first 20 characters are exactly the length that fits, so the mended number is
        // accepted.
        typedkeys::Retype(combo, tooLong.left(20));
        typedkeys::Enter(combo);
        QApplication::processEvents();
        EXPECT_EQ(Column(id, QStringLiteral("ExpressNo")), tooLong.left(20)) << leavingKey;
        EXPECT_EQ(Cell(0, TFormRecentExpressTrack::colExpressNo), tooLong.left(20)) << leavingKey;
        // Storing the mended number adds no message to the one about the refusal.
        EXPECT_EQ(ui.Messages.size(), 1) << leavingKey;
        // Puts YT1 back, since the pass with the other key expects it as the number kept after the
        // refusal.
        ExecOrFail(db, QStringLiteral("update t_Express_Track set ExpressNo='YT1' where TrackID=%1").arg(id));
        db.CommitTrans();
    }
}

namespace expresstrackscreentest_detail {

// A key for which the fixture has no template row. Records with it are taken for electronic ones
// by the key alone.
constexpr int Cainiao = 81000001;

// The record screen over the same database, with receivers by name.
class ExpressTrackScreenTest : public expresstracktest_detail::ExpressTrackTest {
protected:
    // Adds a receiver to what the base Insert does, which stores the same receiver for each row.
    // The name is set by an update afterwards and, unlike in Insert, the row is committed.
    int InsertFor(
        int ATemplateID, const QString& AExpressNo, const QString& AReceiver = QStringLiteral("收件人"))
    {
        const int id = Insert(ATemplateID, AExpressNo);
        ExecOrFail(db,
            QStringLiteral("update t_Express_Track set ReceiverName='%1' where TrackID=%2")
                .arg(AReceiver)
                .arg(id));
        db.CommitTrans();
        return id;
    }
    // A paper template of the shop's own, loaded into the list.
    bool InsertOwnTemplate(int ATemplateID, const QString& AName)
    {
        // Same bill kind and courier as the fixture's paper templates, so that one of those can
        // take over when this template is deleted.
        TBillTemplate own;
        own.TemplateID = ATemplateID;
        own.BillID = 1001;
        own.CompanyID = 5;
        own.TemplateName = AName;
        own.PaperWidthMM = 241;
        own.PaperHeightMM = 140;
        if (!own.DB_Insert())
            return false;
        db.CommitTrans();
        // The cached list is refreshed so the screens know the template. When the insert fails,
        // the function returns false before this and leaves the cache as it was.
        templates.LoadFromDB_All();
        return true;
    }
    // This hides the base class's Column(int, QString), as a name in a derived class does in C++.
    // To read a stored value, write ExpressTrackTest::Column.
    static QStringList Column(QTreeWidget* AList, int AColumn)
    {
        QStringList r;
        for (int i = 0; i < AList->topLevelItemCount(); ++i)
            r << AList->topLevelItem(i)->text(AColumn);
        return r;
    }
    // The picture a cell shows (null without one), comparable with the list's.
    static QImage Picture(const QAbstractItemModel* AModel, int ARow, int AColumn)
    {
        // The picture is read from the model's decoration data, so no window has to be painted for
        // it.
        const QIcon icon = AModel->index(ARow, AColumn).data(Qt::DecorationRole).value<QIcon>();
        return icon.isNull() ? QImage()
                             : icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    static QImage Picture(const TImageList* AImages, int AIndex)
    {
        // Converted to the same format as the cell's picture, because QImage compares unequal when
        // the formats differ in their alpha channel.
        return AImages->Get(AIndex).toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

} // namespace expresstrackscreentest_detail

using namespace expresstrackscreentest_detail;
using TLV = TFrameExpressTrackListView;

// The search key is trimmed and found in any searched column, whatever its case.
TEST_F(ExpressTrackScreenTest, KeyIsFoundInAnySearchedColumnIgnoringCase)
{
    // Each of these columns gets the key in a row of its own. A column the search no longer covers
    // would lower the count from 6 to 5.
    const char* columns[] = {"SenderName", "ReceiverDetailedAddress", "ReceiverPhoneMobileNo", "EBuyerID",
        "GoodsContent", "ExpressNo"};
    for (const char* c : columns) {
        const int id = InsertFor(PaperTemplate, QString());
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("update t_Express_Track set %1='xABCx' where TrackID=%2")
                                          .arg(QString::fromUtf8(c))
                                          .arg(id)));
    }
    InsertFor(PaperTemplate, QStringLiteral("YT1"), QStringLiteral("无关"));
    db.CommitTrans();
    TFrameExpressTrackListView frame;
    // The key differs from the stored xABCx by blanks, case and position, so trimming, case and
    // searching inside the text are tried at once.
    frame.LoadAndDisplay_ByKey(QStringLiteral(" abc "));
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), int(std::size(columns)));
    EXPECT_EQ(Column(frame.lvMain, TLV::colRowNo).join(','), QStringLiteral("1,2,3,4,5,6"));
    // The sender and receiver cells show their pictures; no other cell does.
    const QAbstractItemModel* rows = frame.lvMain->model();
    // If the two pictures were equal, the loop below could not notice sender and receiver pictures
    // being swapped.
    EXPECT_NE(Picture(frame.SmallImages, 1), Picture(frame.SmallImages, 2));
    for (int col = 0; col < TLV::ColCount; ++col) {
        // Picture 1 belongs to the sender column and 2 to the receiver column. -1 means the cell
        // must have none.
        const int wanted = col == TLV::colSender ? 1 : col == TLV::colReceiver ? 2 : -1;
        const QImage shown = Picture(rows, 5, col);
        if (wanted < 0)
            EXPECT_TRUE(shown.isNull()) << col;
        else
            EXPECT_EQ(shown, Picture(frame.SmallImages, wanted)) << col;
    }
}

// Row 3 selected; rows 4 and 6 of its template without numbers, row 5 of
// another template, row 7 of the template with a number: the fill dialog
// gets rows 3, 4 and 6 numbered 3, 4, 5 and stops at row 7.
TEST_F(ExpressTrackScreenTest, FillingFollowingNumbersTakesTheTemplatesRowsUpToANumberedOne)
{
    InsertFor(PaperTemplate, QStringLiteral("A1"));
    InsertFor(PaperTemplate, QStringLiteral("A2"));
    const int row3 = InsertFor(PaperTemplate, QString());
    const int row4 = InsertFor(PaperTemplate, QString());
    const int row5 = InsertFor(OtherTemplate, QString());
    const int row6 = InsertFor(PaperTemplate, QString());
    const int row7 = InsertFor(PaperTemplate, QStringLiteral("YT900"));
    const int row8 = InsertFor(PaperTemplate, QString());
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ASSERT_EQ(frame.lvMain->topLevelItemCount(), 8);
    // Rows count from 0 here, so 2 is the third row, where the filling starts.
    frame.lvMain->setCurrentItem(frame.lvMain->topLevelItem(2));

    // The handlers wait for their dialogs, which open one inside the other: btnFillOther in the
    // first leads to the second, all within Sub_InputExpressNo.
    modaldriver::WhenShown<TDlgInputExpressNo>([](TDlgInputExpressNo* d) {
        d->cboExpressNo->setCurrentText(QStringLiteral("YT5005"));
        d->btnFillOther->click();
    });
    QList<int> rowNos;
    // The pictures are copied out in the handler, since the dialog does not outlive the call under
    // test.
    QList<QImage> pictures;
    modaldriver::WhenShown<TDlgFillExpressNo>([&rowNos, &pictures](TDlgFillExpressNo* d) {
        for (int i = 0; i < d->RowCount(); ++i)
            rowNos << d->OldRowNo(i);
        // The row number, sender and receiver cells show the list's pictures 0, 1 and 2.
        for (int col = 0; col < 4; ++col)
            pictures << Picture(d->lvMain->model(), 1, col);
        d->cboExpressNo->setCurrentText(QStringLiteral("YT5005"));
        // With an interval of -1 the three rows get YT5005, YT5004 and YT5003.
        d->cboInterval->setCurrentText(QStringLiteral("-1"));
        d->btnGenerateClick();
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.Sub_InputExpressNo());
    // The last entry is row 6 of the list but is numbered 5: the count runs on from the selected
    // row over the rows taken, not over list positions.
    EXPECT_EQ(rowNos, QList<int>({3, 4, 5}));
    ASSERT_EQ(pictures.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << i;
        EXPECT_EQ(pictures[i], Picture(frame.SmallImages, i)) << i;
    }
    // The fourth column has no picture, so the pictures end with the receiver column.
    EXPECT_TRUE(pictures[3].isNull());
    auto number = [this](int AID) {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select ExpressNo from t_Express_Track where TrackID=:ID"), QStringLiteral("ID"),
            AID);
    };
    EXPECT_EQ(number(row3), QStringLiteral("YT5005"));
    EXPECT_EQ(number(row4), QStringLiteral("YT5004"));
    EXPECT_EQ(number(row6), QStringLiteral("YT5003"));
    EXPECT_EQ(number(row5), QString());
    // The number that ended the run is left as it was, and row 8 behind it stays empty although
    // its template matches.
    EXPECT_EQ(number(row7), QStringLiteral("YT900"));
    EXPECT_EQ(number(row8), QString());
    // List rows 3 to 7 as shown, with row 5 of the other template still blank: the open list is
    // updated along with the table.
    EXPECT_EQ(Column(frame.lvMain, TLV::colExpressNo).mid(2, 5),
        QStringList({QStringLiteral("YT5005"), QStringLiteral("YT5004"), QString(), QStringLiteral("YT5003"),
            QStringLiteral("YT900")}));
}

// 快递单打印记录 opens maximised on today's records, the last one selected.
TEST_F(ExpressTrackScreenTest, OpensMaximisedOnTodaysRecords)
{
    InsertFor(PaperTemplate, QString(), QStringLiteral("王五"));
    InsertFor(PaperTemplate, QString(), QStringLiteral("赵六"));
    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 2);
    // The test selects nothing itself. A current row must be there from opening, and it is the one
    // printed last.
    ASSERT_TRUE(form.frmList->lvMain->currentItem());
    EXPECT_TRUE(form.frmList->lvMain->currentItem()->text(3).startsWith(QStringLiteral("赵六")));
}

// 快递单打印记录 › 填写快递单号: a number longer than the record keeps is
// refused with a text about typing it (nothing is being printed), and the
// dialog stays with what was typed for mending; the mended number is stored.
TEST_F(ExpressTrackScreenTest, ATooLongNumberIsRefusedAndTheDialogKeepsIt)
{
    const int id = InsertFor(PaperTemplate, QString(), QStringLiteral("王五"));
    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 1);
    form.frmList->lvMain->setCurrentItem(form.frmList->lvMain->topLevelItem(0));
    const QString tooLong = QStringLiteral("YT12345678901234567890123"); // 25 characters
    // Filled inside the handler, because the dialog is gone once the click on the button returns.
    bool stayed = false;
    QString kept;
    modaldriver::WhenShown<TDlgInputExpressNo>([&](TDlgInputExpressNo* d) {
        typedkeys::Type(d->cboExpressNo->lineEdit(), tooLong);
        // The first OK has to be refused. Whether the dialog is still visible and what its box
        // holds is noted before the text is changed.
        d->btnOK->click();
        stayed = d->isVisible();
        kept = d->cboExpressNo->currentText();
        typedkeys::Retype(d->cboExpressNo->lineEdit(), tooLong.left(20));
        d->btnOK->click();
        // Closes the dialog if the second OK was refused too. Otherwise the modal call would not
        // return and the test would hang instead of failing.
        if (d->isVisible())
            d->reject();
    });
    // Returns only when the dialog is closed, so the whole exchange in the handler is over at the
    // next line.
    form.btnInputExpressNo->click();
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.first().Text,
        QStringLiteral(
            "快递单号“YT12345678901234567890123”有25个字符，打印记录只能保存20个字符，请核对后重新输入。"));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, tooLong);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select ExpressNo from t_Express_Track where TrackID=:ID"),
                  QStringLiteral("ID"), id),
        tooLong.left(20));
}

// 快递单打印记录 › 填写快递单号 on a record whose template row is gone: the
// dialog shows the stored number, and Enter without a change keeps it.
TEST_F(ExpressTrackScreenTest, NumberOfARecordWhoseTemplateIsGoneIsShownAndKept)
{
    constexpr int OwnTemplate = 55550002;
    // The template must exist while the record is written and is removed afterwards, as this test
    // is about a record that has lost it.
    ASSERT_TRUE(InsertOwnTemplate(OwnTemplate, QStringLiteral("我的中通")));
    const int id = InsertFor(OwnTemplate, QStringLiteral("ZT7"), QStringLiteral("王五"));
    // An older database lost the template's row outright.
    ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID=%1").arg(OwnTemplate));
    db.CommitTrans();
    // The cached list would still know the template, so it is loaded again after the row has gone.
    templates.LoadFromDB_All();

    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 1);
    form.frmList->lvMain->setCurrentItem(form.frmList->lvMain->topLevelItem(0));
    QString shown;
    modaldriver::WhenShown<TDlgInputExpressNo>([&shown](TDlgInputExpressNo* d) {
        shown = d->cboExpressNo->currentText();
        // Enter without typing must confirm the number shown. Were the box empty for a record
        // without a template, this would wipe ZT7.
        typedkeys::Enter(d->cboExpressNo->lineEdit());
        if (d->isVisible())
            d->reject();
    });
    form.btnInputExpressNo->click();
    EXPECT_EQ(shown, QStringLiteral("ZT7"));
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select ExpressNo from t_Express_Track where TrackID=:ID"),
                  QStringLiteral("ID"), id),
        QStringLiteral("ZT7"));
}

TEST_F(ExpressTrackScreenTest, CainiaoRecordRefusesANumberChange)
{
    const int id = InsertFor(Cainiao, QString());
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ASSERT_EQ(frame.lvMain->topLevelItemCount(), 1);
    // The refusal is a hint, so ui.Messages is still empty when the cancel action is tried below.
    EXPECT_FALSE(frame.Sub_InputExpressNo());
    ASSERT_EQ(ui.Hints.size(), 1);
    EXPECT_EQ(ui.Hints[0], QStringLiteral("这是菜鸟电子面单打印记录，不能修改快递单号！"));

    // Its cancel entry: without the waybill side it says so; with a side that
    // has no action for the template the user is told.
    ExecOrFail(db, QStringLiteral("update t_Express_Track set EwbNo='CN123' where TrackID=%1").arg(id));
    db.CommitTrans();
    // The open list holds the record as it was first loaded, without a waybill number, so it is
    // loaded again before cancelling.
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    frame.ActionEwb_CancelEwb();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, TBusinessModules::NotInstalledText());
    // A false answer here must stop the action with a message before CancelEwb is reached.
    TExpressTrackHooks::HasCancelAction = [](int) { return false; };
    QStringList cancelled;
    TExpressTrackHooks::CancelEwb
        = [&cancelled](QWidget*, QWidget*, int, const QString&, const QString& AEwbNo) {
              cancelled << AEwbNo;
              return true;
          };
    frame.ActionEwb_CancelEwb();
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("此电子面单不支持回收！"));
    TExpressTrackHooks::HasCancelAction = [](int) { return true; };
    frame.ActionEwb_CancelEwb();
    // One number after two attempts: the first ended at HasCancelAction and only the second went
    // through.
    EXPECT_EQ(cancelled, QStringList({QStringLiteral("CN123")}));
    // Both hooks are static, and the second refers to the local list, so they are emptied before
    // the test ends.
    TExpressTrackHooks::HasCancelAction = nullptr;
    TExpressTrackHooks::CancelEwb = nullptr;
}

// A goods name longer than the record's column is refused with a word and
// asked for again with what was typed; the one that fits is stored whole.
TEST_F(ExpressTrackScreenTest, AGoodsNameTooLongIsAskedForAgainNotCut)
{
    const int id = InsertFor(PaperTemplate, QStringLiteral("YT1"));
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    ASSERT_EQ(frame.lvMain->topLevelItemCount(), 1);
    frame.lvMain->setCurrentItem(frame.lvMain->topLevelItem(0));
    // Five characters repeated 101 times make 505, five more than the 500 the column keeps.
    const QString tooLong = QString(u"儿童羊毛衫"_qs).repeated(101); // 505
    // The answers are used in turn: the first prompt gets the long text, the second the same text
    // cut to 500.
    ui.InputAnswers.enqueue(tooLong);
    ui.InputAnswers.enqueue(tooLong.left(500));
    frame.ActionModifyGoodsContent();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(
        ui.Messages[0].Text, QStringLiteral("商品名称太长：最多可保存500个字符，现有505个字符，请删减。"));
    // Entry 1 is what the second prompt was filled with: the refused text in full, so the user can
    // shorten it and need not type it again.
    EXPECT_EQ(ui.InputOffered.value(1), tooLong);
    EXPECT_EQ(ExpressTrackTest::Column(id, QStringLiteral("GoodsContent")), tooLong.left(500));
}

TEST_F(ExpressTrackScreenTest, DeletingAllAsksThenReportsTheCount)
{
    for (int i = 0; i < 3; ++i)
        InsertFor(PaperTemplate, QString());
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    // The answer serves the first call alone. The second finds the queue empty, takes the default
    // and deletes.
    ui.MessageAnswers.enqueue(7); // No
    frame.ActionBatch_DeleteRecords(true);
    // After No, neither the table nor the list may have changed.
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), 3);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("真的要删除全部打印记录吗？\r\n\r\n共 3 条记录"));
    frame.ActionBatch_DeleteRecords(true);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(frame.lvMain->topLevelItemCount(), 0);
    // The frame keeps records apart from the tree rows, and both must be empty after the delete.
    EXPECT_EQ(frame.ExpressTrackList().Count(), 0);
    // value(0) gives an empty text when there was no hint, so a missing one fails the comparison
    // and does not read past the end.
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("成功删除 3 条打印记录！"));
}

// The xlsx holds the header in its order and one line per record, read
// back with the program's own reader.
TEST_F(ExpressTrackScreenTest, ExportWritesTheCaptionsInOrderAndTheRecords)
{
    InsertFor(PaperTemplate, QStringLiteral("YT1"), QStringLiteral("张三"));
    InsertFor(OtherTemplate, QStringLiteral("YT2"), QStringLiteral("李四"));
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    // Ticked rows with none ticked: the hint, no dialog.
    EXPECT_FALSE(frame.ExportRecords(-1));
    // Chooses template 78 for the export, so the record of template 77 is left out of the file.
    frame.FLastExportTemplateID = OtherTemplate;
    const QString path = dir.filePath(QStringLiteral("records.xlsx"));
    ASSERT_TRUE(frame.WriteExportFile(path, nullptr));
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
    ASSERT_FALSE(sheets.isEmpty());
    const TxSheet& s = sheets[0];
    // The header and the single record of template 78.
    ASSERT_EQ(s.rowCount, 2);
    QStringList header;
    for (int c = 0; c < s.columnCount; ++c)
        header << s.Cell(0, c).AsText();
    EXPECT_EQ(header, TExpressTrackRecords::ExportCaptions());
    EXPECT_EQ(header.first(), QStringLiteral("发件人姓名"));
    EXPECT_EQ(header.last(), QStringLiteral("我的备注"));
    // Counted from 0, column 5 is the receiver's name, 14 the courier and 16 the express number.
    EXPECT_EQ(s.Cell(1, 5).AsText(), QStringLiteral("李四"));
    EXPECT_EQ(s.Cell(1, 14).AsText(), QStringLiteral("圆通速递"));
    EXPECT_EQ(s.Cell(1, 16).AsText(), QStringLiteral("YT2"));
}

// 导出全部打印记录 as csv and as a workbook, through its dialog: every column the list shows
// comes out under the same title (买家昵称 as 买家ID昵称) with the text the
// list shows, row by row in the list's order; the list's sender and
// receiver cells hold the exported name, address and phone.
TEST_F(ExpressTrackScreenTest, ExportedRecordsCarryEveryColumnTheListShows)
{
    const int first = InsertFor(PaperTemplate, QStringLiteral("YT1"), QStringLiteral("张三"));
    const int second = InsertFor(OtherTemplate, QStringLiteral("YT2"), QStringLiteral("李四"));
    // arg replaces each %1 in the text with n and only then %2 with the key. The second record so
    // gets 衣服2, buyer2 and so on, and swapped rows would show up.
    for (const auto& [id, n] : {std::pair {first, 1}, std::pair {second, 2}})
        ExecOrFail(db,
            QStringLiteral("update t_Express_Track set ReceiverDetailedAddress='杭州市西湖区文三路%1号', "
                           "ReceiverPhoneMobileNo='1381234567%1', SenderName='王五', "
                           "SenderDetailedAddress='上海市浦东新区%1号', SenderPhoneMobileNo='021-6666000%1', "
                           "GoodsContent='衣服%1', GoodsQty='%1', Remark='易碎%1', MyRemark='老客户%1', "
                           "EBuyerID='buyer%1' where TrackID=%2")
                .arg(n)
                .arg(id));
    db.CommitTrans();
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    QTreeWidget* list = frame.lvMain;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Both formats the dialog offers, the workbook read back with the
    // program's own reader.
    for (const bool csv : {true, false}) {
        // Adds the format to failure texts, as both formats run through the same checks.
        SCOPED_TRACE(csv ? "csv" : "xlsx");
        const QString path
            = dir.filePath(csv ? QStringLiteral("records.csv") : QStringLiteral("records.xlsx"));
        // The dialog asks for a path through ScriptedUi, and the answer must be waiting before OK
        // is clicked.
        ui.PathAnswers.enqueue(path);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // not opened after the export
        // Set again for each format, since each export opens its dialog anew.
        modaldriver::WhenShown<TDlgExcelExport>([csv](TDlgExcelExport* d) {
            (csv ? d->rbCSV : d->rbXLS)->click();
            d->btnOK->click();
        });
        // 0 means the records of both templates, where -1 in the test before means the ticked
        // rows.
        ASSERT_TRUE(frame.ExportRecords(0));
        const QList<QStringList> written = exportedtable::Read(path);
        // The header and two records.
        ASSERT_EQ(written.size(), 3);
        const QStringList header = written[0];
        EXPECT_EQ(header, TExpressTrackRecords::ExportCaptions());
        int compared = 0;
        // Starts at the sender column, as the columns before it belong to the list and are not
        // compared.
        for (int c = TFrameExpressTrackListView::colSender; c < list->columnCount(); ++c) {
            QString title = list->headerItem()->text(c);
            if (title == QStringLiteral("买家昵称"))
                title = QStringLiteral("买家ID昵称");
            // -1 when the file has no column of that title, which is allowed only for the two
            // combined cells handled further down.
            const int e = header.indexOf(title);
            SCOPED_TRACE(title.toStdString());
            for (int r = 0; r < 2; ++r) {
                QString shown = list->topLevelItem(r)->text(c);
                // The list names today's prints "今天"; the file keeps the date.
                if (title == QStringLiteral("打印时间") && shown.startsWith(QStringLiteral("今天 ")))
                    shown.replace(0, 2, dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), dtv::Today()));
                // A workbook keeps the time as a time, to the second.
                if (!csv && title == QStringLiteral("打印时间"))
                    shown = written[r + 1].value(e).startsWith(shown) ? written[r + 1].value(e) : shown;
                // A column with the same title must carry the same text, and it is counted so that
                // the total can be checked at the end.
                if (e >= 0) {
                    EXPECT_EQ(written[r + 1].value(e), shown);
                    ++compared;
                    continue;
                }
                // 发件方 shows the sender's name, 收件方 the receiver's name,
                // address and phone: each as exported.
                const bool sender = title == QStringLiteral("发件方");
                ASSERT_TRUE(sender || title == QStringLiteral("收件方"));
                // The sender's columns start at 0 and the receiver's at 5. Parts 0, 1 and 3 are
                // name, address and phone, so the receiver is read from columns 5, 6 and 8.
                const int side = sender ? 0 : 5;
                for (int part : sender ? QList<int> {0} : QList<int> {0, 1, 3}) {
                    // Tested first because every text contains the empty one: an empty export cell
                    // would pass the check after it.
                    EXPECT_FALSE(written[r + 1].value(side + part).isEmpty())
                        << header[side + part].toStdString();
                    EXPECT_TRUE(shown.contains(written[r + 1].value(side + part)))
                        << shown.toStdString() << " / " << written[r + 1].value(side + part).toStdString();
                }
            }
        }
        // 2 records times 8 columns. Without this count, titles that no longer match could leave
        // columns out unnoticed.
        EXPECT_EQ(compared, 2 * 8);
    }
}

// A file that cannot be written is said with its reason and the export
// dialog stays, so another place can be chosen at once.
TEST_F(ExpressTrackScreenTest, ExportToAPlaceThatCannotBeWrittenSaysSoAndTheDialogStays)
{
    InsertFor(PaperTemplate, QStringLiteral("YT1"), QStringLiteral("张三"));
    TFrameExpressTrackListView frame;
    frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    // On Linux no ordinary file can be created under /proc, even by root, so writing fails
    // whatever rights the test runs with.
    const QString refused = QStringLiteral("/proc/pp-records.xlsx");
    const QString written = dir.filePath(QStringLiteral("records.xlsx"));
    // Two paths for two clicks on OK: the refused one first, then one in the test's own folder.
    ui.PathAnswers.enqueue(refused);
    ui.PathAnswers.enqueue(written);
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // not opened after the export
    QString toldFirst;
    modaldriver::WhenShown<TDlgExcelExport>([&](TDlgExcelExport* d) {
        d->btnOK->click();
        // Taken down right after the first click, since the second export brings up a message of
        // its own.
        toldFirst = ui.LastMessage();
        EXPECT_TRUE(d->isVisible());
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.ExportRecords(0));
    const QStringList told = toldFirst.split(QStringLiteral("\r\n\r\n"));
    // Three parts with an empty line between them: what failed, the path, and the reason.
    ASSERT_EQ(told.size(), 3) << toldFirst.toStdString();
    EXPECT_EQ(told[0], QStringLiteral("导出失败：无法写入文件！"));
    EXPECT_EQ(told[1], refused);
    // The reason depends on the system, so it only has to be there.
    EXPECT_FALSE(told[2].isEmpty());
    EXPECT_EQ(ui.Messages.first().Caption, QStringLiteral("无法导出"));
    EXPECT_TRUE(QFileInfo::exists(written));
}

TEST_F(ExpressTrackScreenTest, MemoShowsTheRecordAndSelectionFillsIt)
{
    InsertFor(PaperTemplate, QStringLiteral("YT7"), QStringLiteral("王五"));
    // Puts a blank into the name. The memo must show it as stored, 模板 77, while the list column
    // shows 模板77.
    ExecOrFail(db, QStringLiteral("update t_Bill_Template set TemplateName='模板 77' where TemplateID=77"));
    db.CommitTrans();
    templates.LoadFromDB_All();
    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 1);
    // Triggered directly, so the check does not depend on when the list reports its selection.
    form.ActionEvent_AfterSelect->trigger();
    const QString text = form.frmMemo->Memo1->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("快递公司：圆通速递"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("快递单号：YT7")));
    EXPECT_TRUE(text.contains(QStringLiteral("收件人姓名：王五")));
    EXPECT_TRUE(text.contains(QStringLiteral("打印模板：模板 77")));
    EXPECT_EQ(form.frmList->lvMain->topLevelItem(0)->text(TLV::colTemplate), QStringLiteral("模板77"));

    // A number filled in afterwards shows in the detail at once.
    form.frmList->lvMain->setCurrentItem(form.frmList->lvMain->topLevelItem(0));
    modaldriver::WhenShown<TDlgInputExpressNo>([](TDlgInputExpressNo* d) {
        d->cboExpressNo->setCurrentText(QStringLiteral("YT8"));
        d->btnOK->click();
    });
    EXPECT_TRUE(form.frmList->Sub_InputExpressNo());
    // Nothing is selected again after the edit, so the memo has to be refreshed by the change of
    // the number itself.
    EXPECT_TRUE(form.frmMemo->Memo1->toPlainText().contains(QStringLiteral("快递单号：YT8")));
}

// The key typed is the one searched, though the box offers an earlier
// search "YT10" that begins so: Enter and 查找 alike.
TEST_F(ExpressTrackScreenTest, TheKeyTypedIsTheOneSearched)
{
    InsertFor(PaperTemplate, QStringLiteral("YT10"), QStringLiteral("甲"));
    InsertFor(PaperTemplate, QStringLiteral("YT1"), QStringLiteral("乙"));
    InsertFor(PaperTemplate, QStringLiteral("YT2"), QStringLiteral("丙"));
    db.CommitTrans();
    templates.LoadFromDB_All();
    TFormExpressTrack form;
    form.show();
    // Keys go to the focused widget of the active window, so the form is activated before anything
    // is typed.
    form.activateWindow();
    QApplication::processEvents();
    // The form's search button brings up the key box, which is why the box is checked for being
    // visible only after the click.
    QTest::mouseClick(form.btnSearch, Qt::LeftButton);
    QComboBox* key = form.frmList->cboKey;
    ASSERT_TRUE(key->isVisible());
    // A first search for YT10 makes it an earlier entry of the box. Only then could typing YT1 be
    // completed to it.
    typedkeys::Retype(key, QStringLiteral("YT10"));
    typedkeys::Enter(key);
    EXPECT_EQ(Column(form.frmList->lvMain, TLV::colExpressNo).join(','), QStringLiteral("YT10"));
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "查找");
        typedkeys::Retype(key, QStringLiteral("YT1"));
        if (enter)
            typedkeys::Enter(key);
        else
            QTest::mouseClick(form.frmList->btnSearch, Qt::LeftButton);
        EXPECT_EQ(key->currentText().toStdString(), "YT1");
        QStringList found = Column(form.frmList->lvMain, TLV::colExpressNo);
        found.sort();
        // YT1 is part of YT10, so both rows are right. Had the box completed the key, YT10 would
        // have come alone. YT2 must be absent.
        EXPECT_EQ(found.join(',').toStdString(), "YT1,YT10");
    }
}

// "查看/重打" on a record whose own template was deleted says so and offers
// the paper kind's template; with none left it says why nothing opens.
TEST_F(ExpressTrackScreenTest, ReprintOfARecordWhoseTemplateWasDeletedOffersAnother)
{
    constexpr int OwnTemplate = 55550001;
    ASSERT_TRUE(InsertOwnTemplate(OwnTemplate, QStringLiteral("我的圆通")));
    InsertFor(OwnTemplate, QStringLiteral("YT5"), QStringLiteral("王五"));
    // Deleted as a user does it, not by removing the row with SQL. The question below can still
    // give the template's name.
    ASSERT_TRUE(TBillTemplateDB::DeleteUserTemplate(OwnTemplate));

    TFormExpressTrack form;
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.frmList->lvMain->topLevelItemCount(), 1);
    form.frmList->lvMain->setCurrentItem(form.frmList->lvMain->topLevelItem(0));

    // No: nothing opens.
    ui.MessageAnswers.enqueue(7);
    form.btnRePrint->click();
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral("打印这条记录的快递模板“我的圆通”已经删除。\n\n要用快递模板“模板77”打开这条记录，查看"
                       "或重新打印吗？"));
    EXPECT_FALSE(modaldriver::FindShown<TDlgPrintExpressForTrack>());

    // Yes: the record opens on the stand-in.
    int shownOn = 0;
    modaldriver::WhenShown<TDlgPrintExpressForTrack>([&shownOn](TDlgPrintExpressForTrack* d) {
        shownOn = d->Frame()->TemplateID();
        d->close();
    });
    ui.MessageAnswers.enqueue(6);
    form.btnRePrint->click();
    EXPECT_EQ(shownOn, PaperTemplate);

    // No paper template left: the reason, and nothing opens.
    ExecOrFail(db, QStringLiteral("update t_Bill_Template set BillID=0 where TemplateID in (77,78)"));
    db.CommitTrans();
    templates.LoadFromDB_All();
    const int before = int(ui.Messages.size());
    form.btnRePrint->click();
    // Exactly one message more, and no answer is queued for it: it only explains and asks nothing.
    ASSERT_EQ(int(ui.Messages.size()), before + 1);
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("没有其它快递模板可以打开这条记录")))
        << ui.LastMessage().toStdString();
    EXPECT_FALSE(modaldriver::FindShown<TDlgPrintExpressForTrack>());
}

// The reserved openers reach the screens once the start-up registered them.
TEST_F(ExpressTrackScreenTest, OpenersAreRegisteredAndABankKindWithoutTemplateDoesNotOpen)
{
    // The openers are looked up by name, so they have to be registered before the loop asks for
    // them.
    TBillRecordScreens::Register();
    for (const char* name : {"Show_SlipPrinter_ExpressTrack", "Show_SlipPrinter_2001_ZhiPiao",
             "Show_SlipPrinter_2002_JinZhangDan", "Show_SlipPrinter_2003_TuoShou",
             "Show_SlipPrinter_2004_XJJKD", "Show_SlipPrinter_2021_JieSuanYeWu",
             "Show_SlipPrinter_2022_HuiKuanDan", "Show_SlipPrinter_3001_Receipt",
             "Show_SlipPrinter_3003_Payment"})
        EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(QString::fromUtf8(name))) << name;

    int downloads = 0;
    // This downloader counts its calls and reports failure. It is global and refers to the local
    // counter, so the previous one is put back right after the call.
    const auto previous = TBillTemplateDownload::SetDownloader(
        [&downloads](QWidget*, const QString&, const QString&, const QString&, qint64) {
            ++downloads;
            return false;
        });
    // 6 is Yes: the download is agreed to, tried and fails, and the form must then not open.
    ui.MessageAnswers.enqueue(6);
    EXPECT_FALSE(TFormPrintBank_UI::Show_ByBillID(nullptr, 2001));
    TBillTemplateDownload::SetDownloader(previous);
    EXPECT_GE(downloads, 1);
    EXPECT_FALSE(modaldriver::FindShown<TFormPrintBank>());
}

// One template per bill kind, its key the kind's.
static void InsertKindTemplates(std::initializer_list<int> ABillIDs)
{
    for (int id : ABillIDs) {
        TBillTemplate t;
        t.TemplateID = id;
        t.BillID = id;
        t.TemplateName = QStringLiteral("票据%1").arg(id);
        t.PaperWidthMM = 200;
        t.PaperHeightMM = 100;
        // ASSERT leaves this helper only, not the test that called it, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE. They also do the commit and reload the template list.
        ASSERT_TRUE(t.DB_Insert());
    }
}

TEST_F(ExpressTrackScreenTest, FormsShowTheButtonsTheirKindUses)
{
    ASSERT_NO_FATAL_FAILURE(InsertKindTemplates({2002, 3001}));
    db.CommitTrans();
    templates.LoadFromDB_All();

    // 银行 at the front is dropped and 打印 put behind, so 银行进账单 is shown as 进账单打印 after the program's
    // name.
    EXPECT_EQ(TFormPrintAccountBillBase::MakeCaption(QStringLiteral("银行进账单")),
        QStringLiteral("岚杉打印 - 进账单打印"));
    TFormPrintBank bank;
    ASSERT_TRUE(bank.Init_ByBillID(2002));
    // The helper makes the template key equal to the bill kind, so 2002 here proves that the
    // template of the right kind was chosen.
    EXPECT_EQ(bank.frmBank->TemplateID(), 2002);
    EXPECT_EQ(bank.btnAccount1->text(), QStringLiteral("选择出票人"));
    EXPECT_EQ(bank.btnAccount2->text(), QStringLiteral("选择收款人"));
    EXPECT_FALSE(bank.btnAccount1->isHidden());

    TFormPrintEnterpriseBill receipt;
    ASSERT_TRUE(receipt.Init_ByBillID(3001));
    // The form is not shown, so isVisible would be false for every button. isHidden tells those
    // hidden on purpose from the rest.
    for (QToolButton* b : {receipt.btnSelectSender, receipt.btnSelectReceiver, receipt.btnInputAddress,
             receipt.btnPasteReceiver, receipt.btnAccount1, receipt.btnInputAccount})
        EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
    EXPECT_FALSE(receipt.btnPrint->isHidden());
    // There is no template of kind 4242. The form answers false although it was set up for 2002
    // before.
    EXPECT_FALSE(bank.Init_ByBillID(4242));
}

// Both forms open at 40 % of the free width and half of the free height
// of the work area, not in the middle where other sizable windows go.
TEST_F(ExpressTrackScreenTest, BankAndEnterpriseFormsOpenLeftOfTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(InsertKindTemplates({2002, 3001}));
    db.CommitTrans();
    templates.LoadFromDB_All();
    // A fixed work area makes the expected positions independent of the screen the test runs on.
    TScreenWorkArea::SetOverride(QRect(0, 0, 1600, 1000));
    TFormPrintBank bank;
    ASSERT_TRUE(bank.Init_ByBillID(2002));
    bank.show();
    // The free width is 1600 - 1050 = 550, and 40 % of it is 220. The free height is 1000 - 680 =
    // 320, and half of it is 160.
    EXPECT_EQ(QRect(bank.pos(), bank.size()), QRect(220, 160, 1050, 680));
    bank.close();
    TFormPrintEnterpriseBill receipt;
    ASSERT_TRUE(receipt.Init_ByBillID(3001));
    receipt.show();
    // The same width gives the same 220. The height is 650, so half of the free 350 is 175.
    EXPECT_EQ(QRect(receipt.pos(), receipt.size()), QRect(220, 175, 1050, 650));
    receipt.close();
    // The override is global and would move windows in later tests.
    TScreenWorkArea::ClearOverride();
}
