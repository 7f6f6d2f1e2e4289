#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/DlgSelectBillTemplate.h"

#include "app/Options.h"
#include "app/Software.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "utils/text/DateTimeValue.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(SelectBillTemplateRules, KeywordsFavouritesAndPublicationDates)
{
    // Generic words are cut from the end, several in a row if need be: the last case loses both 快运
    // and 物流. "快递" on its own survives, while "银行支票" is reduced to nothing, which the cheque test
    // below relies on to list everything.
    const struct {
        const char* in;
        const char* out;
    } keys[] = {
        {" 中通快递 ", "中通"},
        {"快递", "快递"},
        {"银行支票", ""},
        {"顺丰速运", "顺丰"},
        {"德邦物流快运", "德邦"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(TDlgSelectBillTemplate::NormalizeKeyword(QString::fromUtf8(k.in)), QString::fromUtf8(k.out))
            << k.in;

    // The 7 is already in the list, so it is only sorted and not added twice.
    EXPECT_EQ(TDlgSelectBillTemplate::AddBestTemplateID(QStringLiteral("9,3,7"), 7), QStringLiteral("3,7,9"));
    EXPECT_EQ(TDlgSelectBillTemplate::AddBestTemplateID(QString(), 12), QStringLiteral("12"));
    // Duplicates already stored collapse too, and the order is by number: as text, 10 would come
    // before 2.
    EXPECT_EQ(
        TDlgSelectBillTemplate::AddBestTemplateID(QStringLiteral("10,2,10"), 1), QStringLiteral("1,2,10"));

    // The moment is 0.9 of a day into 14 December. Taking off 0.8 leaves 0.1 of the same day,
    // still 今天, while taking off 1 lands at 0.9 of the 13th, so calendar days are compared and not
    // elapsed hours.
    const double today = dtv::FromQDate(QDate(2026, 12, 14)) + 0.9;
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(today - 0.8, today), QStringLiteral("今天"));
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(today - 1, today), QStringLiteral("昨天"));
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(today - 2, today), QStringLiteral("前天"));
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(dtv::FromQDate(QDate(2019, 3, 5)), today),
        QStringLiteral("2019-03-05"));
    // This date before 2000 gives no text by default; with the third argument true it is raised to
    // 2000-01-01.
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(dtv::FromQDate(QDate(1999, 3, 5)), today), QString());
    EXPECT_EQ(TDlgSelectBillTemplate::PublishedText(dtv::FromQDate(QDate(1999, 3, 5)), today, true),
        QStringLiteral("2000-01-01"));
}

namespace selectbilltemplatetest_detail {

// Reads the first column of the top-level rows. A row without text, which is how a separator
// looks, becomes "-", so that expected lists can show where separators stand.
QStringList Rows(QTreeWidget* AList)
{
    QStringList rows;
    for (int i = 0; i < AList->topLevelItemCount(); ++i)
        rows << (AList->topLevelItem(i)->text(0).isEmpty() ? QStringLiteral("-")
                                                           : AList->topLevelItem(i)->text(0));
    return rows;
}

class SelectBillTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Started first because ClientRootUrl below is taken from the running server's address.
        ASSERT_TRUE(server.start());
        server.setFallback([](const FakeHttpRequest&) {
            return FakeHttpResponse::text(200, "<html><body>预览</body></html>", "text/html; charset=utf-8");
        });
        copyright.ClientRootUrl = server.baseUrl();
        previousCopyright = std::exchange(CopyrightSlot(), &copyright);
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        previousIni = TOptions_BillControls::OptionsIniFileName();
        // Options go to a file in the test's own temporary folder, so what OK remembers does not
        // land in the options file named before.
        TOptions_BillControls::SetOptionsIniFileName(
            dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        names.LoadBillNamesFromRes();
        previousNames = std::exchange(BillNamesSlot(), &names);
        previousCache = std::exchange(BillTemplateListSlot(), &cache);
        // Clears the rows with a positive ID, so the counts expected below come from the five
        // inserts alone.
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID > 0"));
        // Stored out of company order on purpose.
        Insert(1001, 10021, QStringLiteral("中通快递单（一联）"), 3);
        Insert(1001, 10004, QStringLiteral("圆通快递单"), 0);
        Insert(1001, 10021, QStringLiteral("中通快递单（二联）"), 0);
        Insert(2001, 0, QStringLiteral("工商银行支票"), 0);
        Insert(2001, 0, QStringLiteral("农业银行支票"), 0);
    }
    void TearDown() override
    {
        // Puts back what SetUp saved, in the reverse order of the swaps.
        BillTemplateListSlot() = previousCache;
        BillNamesSlot() = previousNames;
        TOptions_BillControls::SetOptionsIniFileName(previousIni);
        SetAnyDB(previousDb);
        CopyrightSlot() = previousCopyright;
    }
    // From the catalogue unless no picture check code is given (made here).
    void Insert(int ABillID, int ACompanyID, const QString& AName, int APrinted,
        const QString& AJpgCrcCode = QStringLiteral("1234-5"))
    {
        TBillTemplate t;
        t.JpgCrcCode = AJpgCrcCode;
        t.PaperWidthMM = 230;
        t.PaperHeightMM = 127;
        t.BillID = ABillID;
        t.CompanyID = ACompanyID;
        t.TemplateName = AName;
        t.TotalPrintedCount = APrinted;
        // Published today, which is why the list shows 今天 in its third column.
        t.PublishedDateTime = dtv::Today();
        ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        // Taken after the insert, when the ID is known. The order is that of the Insert calls:
        // ids[1] is the only waybill template of company 10004, ids[2] the second one of company
        // 10021, ids[4] the second cheque.
        ids << t.TemplateID;
    }

    // Collects the hints and messages the dialog would show, so that a test can read them and
    // nothing waits for a user.
    ScriptedUi ui;
    FakeHttpServer server;
    TCopyright copyright;
    TCopyright* previousCopyright = nullptr;
    QTemporaryDir dir;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    QString previousIni;
    TBillNames names;
    TBillNames* previousNames = nullptr;
    TBillTemplateList cache;
    TBillTemplateList* previousCache = nullptr;
    QList<int> ids;
};

} // namespace selectbilltemplatetest_detail

using namespace selectbilltemplatetest_detail;

TEST_F(SelectBillTemplateTest, ListsByCompanySearchesConfirmsAndRemembers)
{
    // Points into names, so what the dialog remembers on OK can be read through it afterwards.
    TBill* waybill = names.Find_ByBillID(1001);
    waybill->BestTemplateIDs = QStringLiteral("12,9");
    waybill->LastTemplateKey = QStringLiteral("圆通");
    const int zto2 = ids[2];
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        // Three templates although the list has four rows: the separator is not counted.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("选择模板，共 3 个模板"));
        EXPECT_EQ(d->RzPageControl1->tabText(0), QStringLiteral("快递单"));
        // The remembered keyword is put into the field but does not filter: the list below still
        // holds both companies.
        EXPECT_EQ(d->EditKey->text(), QStringLiteral("圆通"));
        // Company order with a separator row between companies; the old one selected.
        EXPECT_EQ(Rows(d->lvMain),
            (QStringList {QStringLiteral("圆通快递单"), QStringLiteral("-"),
                QStringLiteral("中通快递单（一联）"), QStringLiteral("中通快递单（二联）")}));
        // The template passed to Show is selected, whatever the remembered keyword says.
        EXPECT_EQ(d->SelectedTemplateID(), zto2);
        EXPECT_EQ(d->lvMain->topLevelItem(2)->text(1), QStringLiteral("3"));
        EXPECT_EQ(d->lvMain->topLevelItem(2)->text(2), QStringLiteral("今天"));
        // A template that was never printed shows an empty count instead of 0.
        EXPECT_EQ(d->lvMain->topLevelItem(0)->text(1), QString());

        d->EditKey->setText(QStringLiteral("中通快递"));
        d->btnSearch->click();
        // Both hits belong to one company, so no separator is left between them.
        EXPECT_EQ(Rows(d->lvMain),
            (QStringList {QStringLiteral("中通快递单（一联）"), QStringLiteral("中通快递单（二联）")}));
        d->btnSearchCancel->click();
        // Cancelling the search brings back the three templates and their separator.
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 4);

        // A separator row is no template.
        d->lvMain->setCurrentItem(d->lvMain->topLevelItem(1));
        EXPECT_EQ(d->SelectedTemplateID(), 0);
        // OK without a template gives a hint and leaves the dialog open.
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.Hints.value(0), QStringLiteral("请先选择一个模板！"));
        d->SetSelectedTemplateID(zto2);
        // Typed without pressing search: OK remembers the keyword as it stands in the field.
        d->EditKey->setText(QStringLiteral("中通"));
        d->btnOK->click();
    });
    EXPECT_EQ(TDlgSelectBillTemplate_UI::Show(1001, zto2), zto2);
    // The string expected next puts the new ID in front of 9, which is right only while the ID is
    // smaller.
    ASSERT_LT(zto2, 9);
    // The stored "12,9" is sorted as the new ID is added.
    EXPECT_EQ(waybill->BestTemplateIDs, QStringLiteral("%1,9,12").arg(zto2));
    EXPECT_EQ(waybill->LastTemplateKey, QStringLiteral("中通"));
    EXPECT_EQ(cache.Count(), 5); // the dialog reloaded the cache from the database
}

TEST_F(SelectBillTemplateTest, ChequesComeInIdOrderWithoutSeparatorsAndThePreviewAsksTheService)
{
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        EXPECT_EQ(
            Rows(d->lvMain), (QStringList {QStringLiteral("工商银行支票"), QStringLiteral("农业银行支票")}));
        // "银行支票" empties to nothing: every cheque is listed.
        d->EditKey->setText(QStringLiteral("银行支票"));
        d->btnSearch->click();
        EXPECT_EQ(d->lvMain->topLevelItemCount(), 2);
        // Selects the second cheque, ids[4], whose ID the request has to carry. The timer after it
        // leaves the delayed preview time to go out before the dialog is cancelled.
        d->lvMain->setCurrentItem(d->lvMain->topLevelItem(1));
        // The preview goes out 100 ms after the last selection change.
        QTimer::singleShot(1500, d, [d] { d->btnCancel->click(); });
    });
    // A cancelled dialog returns 0.
    EXPECT_EQ(TDlgSelectBillTemplate_UI::Show(2001, 0), 0);
    // At least one, as an earlier selection may have been previewed too; only the last request is
    // checked.
    ASSERT_GE(server.requestCount(), 1);
    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(rq.path, QStringLiteral("/Qa/PreviewJpg_700"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("BillID")), QStringLiteral("2001"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("TemplateID")), QString::number(ids[4]));
    EXPECT_EQ(names.Find_ByBillID(2001)->BestTemplateIDs, QString());
    // An unknown bill kind returns 0 without a dialog. No callback is registered here, so nothing
    // would close one.
    EXPECT_EQ(TDlgSelectBillTemplate_UI::Show(4711, 0), 0);
}

namespace selectbilltemplatetest_detail {

// Lets the dialog run until the condition holds (or a long while passed).
bool RunUntil(const std::function<bool()>& ACondition)
{
    // Events are processed inside the callback, so timers and network replies of the open dialog
    // still arrive. The wait is bounded at 30 seconds, and the condition is evaluated once more at
    // the end, so the result tells a timeout from success.
    QElapsedTimer clock;
    clock.start();
    while (!ACondition() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return ACondition();
}

} // namespace selectbilltemplatetest_detail

TEST_F(SelectBillTemplateTest, TemplateMadeHereIsPreviewedFromItsPaperAndAnUnreachableServiceIsSaidInWords)
{
    // The empty check code marks the template as made here, so its preview is drawn locally
    // instead of fetched.
    Insert(1001, 0, QStringLiteral("通用快递单 230×127"), 0, QString());
    const int own = ids.last();
    bool ran = false;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        ran = true;
        d->SetSelectedTemplateID(own);
        ASSERT_TRUE(
            RunUntil([d] { return d->WebBrowser1->toHtml().contains(QStringLiteral("preview:jpg")); }));
        // The drawn picture is held by the text document as a resource under this name; it is
        // fetched from there to look at its pixels.
        const QImage shown = d->WebBrowser1->document()
                                 ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("preview:jpg")))
                                 .value<QImage>();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.width(), 420);
        // The paper's edge, as the designer draws it.
        EXPECT_LT(qGray(shown.pixel(shown.width() / 2, 0)), 235);
        // The middle of the top edge and of the left edge must be darker than 235 of 255, so a
        // plain white picture fails.
        EXPECT_LT(qGray(shown.pixel(0, shown.height() / 2)), 235);
        // Drawing the preview sent no request.
        EXPECT_EQ(server.requestCount(), 0);

        // Stopped before a catalogue template is selected, so its preview request finds nobody
        // listening.
        server.stop();
        d->SetSelectedTemplateID(ids[1]);
        ASSERT_TRUE(RunUntil(
            [d] { return d->WebBrowser1->toPlainText().startsWith(QStringLiteral("无法显示预览")); }));
        EXPECT_EQ(
            d->WebBrowser1->toPlainText(), QStringLiteral("无法显示预览：无法连接模板服务器，稍后自动重试"));
        d->btnCancel->click();
    });
    EXPECT_EQ(TDlgSelectBillTemplate_UI::Show(1001, 0), 0);
    // Guards against a callback that never ran, in which case none of its checks would have been
    // made.
    EXPECT_TRUE(ran);
    // The failure is told in the preview pane only, not in a message box.
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// The preview of a cloud-print template tells the service its version, name
// and publication day.
TEST_F(SelectBillTemplateTest, ACloudPrintTemplateIsPreviewedWithItsVersionNameAndDay)
{
    // Replaces the function that supplies the cloud templates. The destructor puts the former one
    // back even when a failed ASSERT leaves the test early.
    struct HookScope {
        TDlgSelectBillTemplate::TCloudTemplates previous
            = std::exchange(TDlgSelectBillTemplate::CloudTemplates(), [] {
                  // The request must repeat these values: the ID, the name, the last field 1 as
                  // TemplateVersion, and 5 March 2019 as "20190305".
                  return QList<TCloudPrintTemplateRow> {{88010101, QStringLiteral("圆通 二联单"),
                      QStringLiteral("YTO"), 0, dtv::FromQDate(QDate(2019, 3, 5)), 1}};
              });
        ~HookScope() { TDlgSelectBillTemplate::CloudTemplates() = previous; }
    } hook;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        EXPECT_EQ(Rows(d->lvMain), QStringList({QStringLiteral("圆通 二联单"), QStringLiteral("-")}));
        EXPECT_EQ(d->SelectedTemplateID(), 88010101);
        // The preview is sent with a delay, so the dialog stays open until the server has seen it.
        ASSERT_TRUE(RunUntil([this] { return server.requestCount() > 0; }));
        d->btnCancel->click();
    });
    EXPECT_EQ(TDlgSelectBillTemplate_UI::ShowForEwb(88010101), 0);
    const FakeHttpRequest rq = server.lastRequest();
    // ShowForEwb takes no bill ID; the request names kind 1002.
    EXPECT_EQ(rq.queryValue(QStringLiteral("BillID")), QStringLiteral("1002"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("TemplateID")), QStringLiteral("88010101"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("TemplateVersion")), QStringLiteral("1"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("TemplateName")), QStringLiteral("圆通 二联单"));
    EXPECT_EQ(rq.queryValue(QStringLiteral("PublishedDateTime")), QStringLiteral("20190305"));
}

// Enter in 关键词 only searches: the dialog stays, and leaving it by Esc
// chooses no template and adds none to the common ones.
TEST_F(SelectBillTemplateTest, EnterInTheKeywordOnlySearches)
{
    TBill* waybill = names.Find_ByBillID(1001);
    waybill->BestTemplateIDs = QStringLiteral("12,9");
    bool open = false;
    QStringList found;
    modaldriver::WhenShown<TDlgSelectBillTemplate>([&](TDlgSelectBillTemplate* d) {
        typedkeys::Retype(d->EditKey, QStringLiteral("中通"));
        typedkeys::Enter(d->EditKey);
        // Lets anything posted by the key press happen first, so a dialog about to close would be
        // seen as closed.
        QApplication::processEvents();
        open = d->isVisible();
        found = Rows(d->lvMain);
        // Esc goes to the focused widget as a real key would, or to the dialog if nothing has the
        // focus.
        typedkeys::Esc(QApplication::focusWidget() ? QApplication::focusWidget() : d);
    });
    EXPECT_EQ(TDlgSelectBillTemplate_UI::Show(1001, 0), 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(
        found, (QStringList {QStringLiteral("中通快递单（一联）"), QStringLiteral("中通快递单（二联）")}));
    // Still unsorted: adding an ID would also have reordered it to start with 9 or the new ID.
    EXPECT_EQ(waybill->BestTemplateIDs, QStringLiteral("12,9"));
}
