/*
 * Drives the window that maintains the stored values of one bill field, through its own buttons,
 * against a temporary Firebird database. The fixture makes that database the program-wide one and
 * seeds four rows; a test then opens the form for a BillID and an InnerName, queues scripted
 * answers, clicks, and compares the list, the messages and the stored rows. An answer has to be
 * queued before the click that asks for it.
 */
#include "bill/screens/FormHotData.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/widgets/DBGridEh.h"
#include "support/ExecOrFail.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <QHeaderView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace hotdatatest_detail {

// gtest builds a new fixture for each test, so the ids, queued answers and recorded messages start
// afresh every time.
class HotDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        // The form is given no database, so the global one is swapped; the former pointer is kept
        // for TearDown to put back.
        previousDb = SetAnyDB(&db);
        // Frees ids 1 to 4 for the rows below and lets a test expect 5 for the next row.
        ExecOrFail(db, QStringLiteral("delete from t_Hot_Data where HotID > 0"));
        // Each entry is BillID, InnerName, InnerValue. Bill 1001 has two values of one field, bill
        // 1002 one value in each of two fields, so a query that ignores either key shows up.
        const char* rows[][3] = {{"1001", "货物内容", "衣服"}, {"1001", "货物内容", "文件"},
            {"1002", "Ewb-GoodsName", "鞋子"}, {"1002", "Ewb-Remark", "易碎"}};
        int id = 1;
        for (const auto& r : rows)
            ExecOrFail(db,
                QStringLiteral("insert into t_Hot_Data (HotID, BillID, InnerName, InnerValue, "
                               "PrintedCount) values (%1, %2, '%3', '%4', 3)")
                    .arg(id++)
                    .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])));
    }
    void TearDown() override { SetAnyDB(previousDb); }

    // AWhere goes into the statement as it stands, so callers quote their own text values.
    int Rows(const QString& AWhere)
    {
        return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Hot_Data where ") + AWhere);
    }

    ScriptedUi ui;
    // Declared ahead of connection and db and therefore destroyed after them: the database
    // outlives its users.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

} // namespace hotdatatest_detail

using namespace hotdatatest_detail;

TEST_F(HotDataTest, ListShowsOneFieldAndAddsAndChangesItsValues)
{
    // Of the seeded rows just the first gets a print time, to compare later with a row that has
    // none.
    ASSERT_TRUE(db.DoExecNonQuery(
        QStringLiteral("update t_Hot_Data set PrintedDateTime='2026-12-01 10:20:00' where HotID=1")));
    TFormHotData form;
    form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据维护 - 货物内容"));
    EXPECT_EQ(form.Values(), QStringList({QStringLiteral("衣服"), QStringLiteral("文件")}));
    // What the user sees: titled columns with the texts in them.
    QStringList titles;
    for (const TColumnEh* c : form.Grid1->ShownColumns())
        titles << form.Grid1->model()->headerData(form.Grid1->SectionOfColumn(c), Qt::Horizontal).toString();
    EXPECT_EQ(titles,
        QStringList({QStringLiteral("编号"), QStringLiteral("货物内容"), QStringLiteral("打印次数"),
            QStringLiteral("最后打印时间")}));
    // The section is found by field name, so moving a column does not break the value checks.
    const int value = form.Grid1->SectionOfColumn(form.Grid1->FieldColumn(QStringLiteral("InnerValue")));
    EXPECT_EQ(form.Grid1->model()->index(1, value).data().toString(), QStringLiteral("文件"));

    // Cancelled or empty input changes nothing.
    form.btnAdd->click();
    // The click above found no queued answer, which counts as cancelling; the next one is answered
    // with an empty text.
    ui.InputAnswers.enqueue(QString());
    form.btnAdd->click();
    EXPECT_FALSE(form.IsChanged);
    EXPECT_EQ(form.Values().size(), 2);

    ui.InputAnswers.enqueue(QStringLiteral("书籍"));
    form.btnAdd->click();
    EXPECT_TRUE(form.IsChanged);
    EXPECT_EQ(
        form.Values(), QStringList({QStringLiteral("衣服"), QStringLiteral("文件"), QStringLiteral("书籍")}));
    // The seeded rows carry PrintedCount 3, so 0 shows that a new value starts its own count.
    EXPECT_EQ(Rows(QStringLiteral("HotID=5 and PrintedCount=0 and BillID=1001")), 1);
    // Never printed: no last print time shown; a printed one shows its own.
    const int printed
        = form.Grid1->SectionOfColumn(form.Grid1->FieldColumn(QStringLiteral("PrintedDateTime")));
    EXPECT_EQ(form.Grid1->model()->index(2, printed).data().toString(), QString());
    EXPECT_TRUE(
        form.Grid1->model()->index(0, printed).data().toString().startsWith(QStringLiteral("2026-12-01")))
        << form.Grid1->model()->index(0, printed).data().toString().toStdString();

    // Modify works on the current row; row 1 is the second value, 文件.
    form.Grid1->setCurrentIndex(form.Grid1->model()->index(1, 0));
    ui.InputAnswers.enqueue(QStringLiteral("合同文件"));
    form.btnModify->click();
    EXPECT_EQ(form.Values(),
        QStringList({QStringLiteral("衣服"), QStringLiteral("合同文件"), QStringLiteral("书籍")}));
}

// What 增加 and 修改 store is the typed value trimmed, whole: blanks alone
// store nothing, and a value longer than the column is refused with the
// field named and offered again for shortening, never dropped unseen.
TEST_F(HotDataTest, TypedValuesAreStoredTrimmedAndWholeOrRefusedWithAWord)
{
    TFormHotData form;
    form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
    // One character over the limit of 500, while the next text fits it exactly.
    const QString tooLong = QString(u"长"_qs).repeated(501);
    const QString longest = QString(u"长"_qs).repeated(500);

    ui.InputAnswers.enqueue(QStringLiteral("   "));
    form.btnAdd->click();
    EXPECT_EQ(Rows(QStringLiteral("BillID=1001")), 2);

    ui.InputAnswers.enqueue(tooLong);
    // Trimming takes the outer blanks only: the two after 书籍 are now inside the value and are
    // stored, as the query below expects.
    ui.InputAnswers.enqueue(QStringLiteral("  书籍  ") + longest.left(10));
    form.btnAdd->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(
        ui.Messages[0].Text, QStringLiteral("货物内容太长：最多可保存500个字符，现有501个字符，请删减。"));
    // Prompt 0 took the blanks and prompt 1 the long text, so prompt 2 is the repeated one.
    EXPECT_EQ(ui.InputOffered.value(2), tooLong) << "asked again with what was typed";
    EXPECT_EQ(Rows(QStringLiteral("InnerValue='书籍  ") + longest.left(10) + QStringLiteral("'")), 1);

    form.Grid1->setCurrentIndex(form.Grid1->model()->index(0, 0));
    ui.InputAnswers.enqueue(tooLong);
    form.btnModify->click(); // refused, then given up
    EXPECT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(Rows(QStringLiteral("InnerValue='衣服'")), 1);
    // 501 characters as typed but 500 once trimmed: accepted only because trimming comes before
    // the length check.
    ui.InputAnswers.enqueue(longest + QStringLiteral(" "));
    form.btnModify->click();
    EXPECT_EQ(Rows(QStringLiteral("InnerValue='") + longest + QStringLiteral("'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("BillID=1001")), 3);
    EXPECT_TRUE(form.IsChanged);
}

TEST_F(HotDataTest, DeletingAskAndLeaveTheOtherListsAlone)
{
    TFormHotData form;
    form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
    form.Grid1->setCurrentIndex(form.Grid1->model()->index(0, 0));
    // The answer 7 declines the question; 6, further down, confirms it.
    ui.MessageAnswers.enqueue(7);
    form.btnDelete->click();
    EXPECT_FALSE(form.IsChanged);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("真的要删除当前记录吗？\r\n\r\n衣服"));
    EXPECT_EQ(ui.Messages.at(0).Caption, QStringLiteral("删除确认"));
    ui.MessageAnswers.enqueue(6);
    form.btnDelete->click();
    EXPECT_EQ(form.Values(), QStringList({QStringLiteral("文件")}));

    ui.MessageAnswers.enqueue(6);
    form.btnDeleteAll->click();
    EXPECT_TRUE(form.Values().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("BillID=1002")), 2);

    // The list is empty by now, so each button leaves a hint, in the order of the clicks.
    form.btnDelete->click();
    form.btnModify->click();
    EXPECT_EQ(
        ui.Hints, QStringList({QStringLiteral("一条记录也没有！"), QStringLiteral("没有记录，不能修改！")}));
}

TEST_F(HotDataTest, OpeningAndClosingWithoutChangesReportsNone)
{
    // Registered before the window opens, because the call below returns only after the window has
    // closed, and this handler's click is what closes it.
    modaldriver::WhenShown<TFormHotData>([](TFormHotData* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("数据维护 - 备注内容"));
        // Bill 1002 also holds 鞋子 under another InnerName, which must not be listed here.
        EXPECT_EQ(f->Values(), QStringList({QStringLiteral("易碎")}));
        f->btnClose->click();
    });
    EXPECT_FALSE(TFormHotData_UI::Show_Ewb_Remark(nullptr));
}
