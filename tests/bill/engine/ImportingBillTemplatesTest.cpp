/*
 * Checks how a downloaded template database is merged into the shop's own, both by calling the
 * import directly and through its progress window. The fixture keeps two temporary Firebird
 * databases: ours, seeded with templates in different states and made the program-wide database,
 * and downloaded, which a test fills and then damages or alters with SQL. After the import the
 * tests read the rows back from ours and compare them, along with the list or message naming the
 * rows left out. The file has to be filled before it is altered, since filling deletes its
 * templates and companies first.
 */
#include "bill/model/BillTemplate.h"
#include "bill/model/BillTemplateImport.h"
#include "bill/model/TemplateDownload.h"
#include "bill/screens/BillScreensStartup.h"
#include "bill/screens/DlgImportingBillTemplates.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace importingbilltemplatestest_detail {

// Runs statements with "?" parameters on a database file of its own.
void Exec(fb::Connection& AConn, const QString& ASql, const QVariantList& AParams = {})
{
    // Each call has its own transaction and commits it, so the change is visible to other
    // connections, such as the one the import opens, as soon as the call returns.
    fb::Transaction tr(AConn);
    tr.start();
    fb::Statement s(tr, ASql);
    // Parameters are numbered from 0 in the order of the question marks.
    for (int i = 0; i < AParams.size(); ++i)
        s.setVariant(i, AParams[i]);
    s.execute();
    tr.commit();
}

// Takes seven parameters: id, name, blocks, published blocks, the code of each, and the print
// count. The bill kind, company 10021 and a paper of 230 by 127 mm are fixed, so tests that need
// others update the row afterwards.
const QString kInsert = QStringLiteral(
    "insert into t_Bill_Template (TemplateID, BillID, CompanyID, TemplateName, PaperWidthMM, PaperHeightMM, "
    "BlocksConfig, BlocksConfigDef, BlocksCrcCode, BlocksCrcCodeDef, TotalPrintedCount) "
    "values (?, 1001, 10021, ?, 230, 127, ?, ?, ?, ?, ?)");

// Expected codes come from the program's own function, so the tests compare codes without fixing
// how they are calculated.
QString Code(const QString& AText)
{
    return TBillTemplateProcedure::MakeBlocksDefCrcCode(AText);
}

// Holds the shop's database and the downloaded one side by side. Only ours is reached through db
// and the global pointer; the downloaded file is handed to the import by its path.
class ImportingBillTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ours.isValid()) << ours.error().toStdString();
        ASSERT_TRUE(downloaded.isValid()) << downloaded.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(ours.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        // The import is given just the path of the source file and writes to the global database,
        // so that has to be ours while a test runs; TearDown restores the former one.
        previousDb = SetAnyDB(&db);
        ResetOurs();
    }
    void TearDown() override { SetAnyDB(previousDb); }

    // Brings the shop's side back to its starting state. SetUp calls it once, and table-driven
    // tests call it again per case so that one import cannot influence the next. A failed ASSERT
    // leaves only this function, which is why those loops check HasFatalFailure afterwards.
    void ResetOurs()
    {
        ASSERT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_Bill_Template")));
        ASSERT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_Bill_Company")));
        // A second connection to the same database, because Exec works on an fb::Connection and
        // not on db.
        fb::Connection mine;
        mine.attach(ours.params());
        // Stored: 2 untouched and never printed, 3 edited, 4 printed, 5 same design.
        Exec(mine, kInsert, {2, QStringLiteral("旧二"), old, old, Code(old), Code(old), 0});
        // The user's edit shows in the data as a code that differs from the code of the published
        // design.
        Exec(mine, kInsert, {3, QStringLiteral("旧三"), edited, old, Code(edited), Code(old), 0});
        Exec(mine, kInsert, {4, QStringLiteral("旧四"), old, old, Code(old), Code(old), 5});
        // The published design is already the fresh one, so the file brings this template no new
        // design although its blocks are edited.
        Exec(mine, kInsert, {5, QStringLiteral("旧五"), edited, fresh, Code(edited), Code(fresh), 0});
        Exec(mine,
            QStringLiteral("insert into t_Bill_Company (CompanyID, CompanyName) values (10021, '旧名')"));
    }

    // The maker's file: company 10021 renamed, 10004 new, templates 1 (new) to 5 with the fresh design.
    void FillDownloaded() { FillDownloaded(downloaded); }
    void FillDownloaded(const TempFbDatabase& AFile)
    {
        fb::Connection src;
        src.attach(AFile.params());
        Exec(src, QStringLiteral("delete from t_Bill_Template where TemplateID > -1"));
        Exec(src, QStringLiteral("delete from t_Bill_Company where CompanyID > -1"));
        Exec(src, QStringLiteral("insert into t_Bill_Company (CompanyID, CompanyName) values (?, ?)"),
            {10021, QStringLiteral("中通快递")});
        Exec(src, QStringLiteral("insert into t_Bill_Company (CompanyID, CompanyName) values (?, ?)"),
            {10004, QStringLiteral("圆通速递")});
        // The code "x" and the print count 99 are deliberately out of place: if the import copied
        // them instead of working out its own values, the checks on template 1 would fail.
        // BlocksConfig is empty, so the design can come only from BlocksConfigDef.
        for (int id = 1; id <= 5; ++id)
            Exec(src, kInsert,
                {id, QStringLiteral("新%1").arg(id), QString(), fresh, QStringLiteral("x"),
                    QStringLiteral("x"), 99});
    }

    // A template as stored. For an id that does not exist the defaults remain: an empty Name and
    // Printed at -1, which no seeded row has. Tests use the empty Name to show that a row was not
    // imported.
    struct TRow {
        QString Name, Blocks, Def, Code, DefCode;
        int Printed = -1;
        double Width = 0, Height = 0;
        QString Picture;
    };
    TRow Row(int AID)
    {
        TRow r;
        connection.OpenSql(
            QStringLiteral("select TemplateName, BlocksConfig, BlocksConfigDef, BlocksCrcCode, "
                           "BlocksCrcCodeDef, TotalPrintedCount, PaperWidthMM, PaperHeightMM, "
                           "JpgCrcCode from t_Bill_Template where "
                           "TemplateID = :ID"),
            [&] {
                // Built in a lambda that is called on the spot, since the bind value has to be
                // filled in before it is set under the name used in the statement, without its
                // colon.
                TAnyDBBindValues v;
                TAnyDBBindValue id;
                id.Value = AID;
                v.Set(QStringLiteral("ID"), id);
                return v;
            }(),
            [&](fb::Statement& s) {
                // The initializer follows the order of both the select list and the members of
                // TRow; a column added to one has to be added at the same place in the others.
                if (s.fetch())
                    r = {s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                        s.value(3).toString(), s.value(4).toString(), s.value(5).toInt(),
                        s.value(6).toDouble(), s.value(7).toDouble(), s.value(8).toString()};
            });
        return r;
    }
    // Returns an empty text for a company that is not stored; trimming removes any line end that
    // joining the list adds.
    QString CompanyName(int AID)
    {
        return db
            .DoSelect_StringList(
                QStringLiteral("select CompanyName from t_Bill_Company where CompanyID = %1").arg(AID))
            ->Text()
            .trimmed();
    }

    // Three designs told apart by their text: old is the one first published, edited is old with a
    // Left of 40 added by the user, and fresh is the new publication with a second block.
    const QString old = QStringLiteral("[Kind=Text][Name=收件人]");
    const QString edited = QStringLiteral("[Kind=Text][Name=收件人][Left=40]");
    const QString fresh = QStringLiteral("[Kind=Text][Name=收件人][Left=12]\n[Kind=Text][Name=寄件人]");
    // Both databases are declared ahead of the connection and db, so they are destroyed after
    // them.
    TempFbDatabase ours {TempFbDatabase::Kind::Schema};
    TempFbDatabase downloaded {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

} // namespace importingbilltemplatestest_detail

using namespace importingbilltemplatestest_detail;

// Follows each seeded state through one import: 1 is added, 2 is replaced, 3 and 4 keep their
// blocks, and 5 has nothing new to take.
TEST_F(ImportingBillTemplatesTest, NewDesignsReplaceOnlyUntouchedUnprintedBlocks)
{
    FillDownloaded();
    QString error;
    ASSERT_TRUE(TBillTemplateImport::Import(downloaded.path(), error)) << error.toStdString();

    const TRow added = Row(1);
    EXPECT_EQ(added.Name, QStringLiteral("新1"));
    EXPECT_EQ(added.Blocks, fresh);
    EXPECT_EQ(added.Def, fresh);
    EXPECT_EQ(added.Code, Code(fresh)); // computed here, not taken from the file ("x")
    EXPECT_EQ(added.DefCode, Code(fresh));
    // A new template starts unprinted here, whatever count the file carries, which is 99.
    EXPECT_EQ(added.Printed, 0);

    const TRow replaced = Row(2);
    EXPECT_EQ(replaced.Name, QStringLiteral("新2")); // a renamed template is renamed here too
    EXPECT_EQ(replaced.Blocks, fresh);
    EXPECT_EQ(replaced.Code, Code(fresh));
    EXPECT_EQ(replaced.DefCode, Code(fresh));

    // Template 3 keeps its blocks because they were edited, template 4 because it was printed 5
    // times. Both still take the fresh published design and its code, so afterwards the blocks and
    // the published design differ on purpose.
    for (int id : {3, 4}) {
        const TRow kept = Row(id);
        EXPECT_EQ(kept.Blocks, id == 3 ? edited : old) << id;
        EXPECT_EQ(kept.Code, Code(id == 3 ? edited : old)) << id;
        EXPECT_EQ(kept.Def, fresh) << id;
        EXPECT_EQ(kept.DefCode, Code(fresh)) << id;
    }
    EXPECT_EQ(Row(4).Printed, 5);
    EXPECT_EQ(Row(5).Blocks, edited); // same published design: nothing to do

    // One company exists and is renamed, the other is new and is added.
    EXPECT_EQ(CompanyName(10021), QStringLiteral("中通快递"));
    EXPECT_EQ(CompanyName(10004), QStringLiteral("圆通速递"));
}

// A re-published paper picture comes with a new check code and size: an
// existing template takes them over even when its blocks stay.
TEST_F(ImportingBillTemplatesTest, ANewNamePaperSizeAndPictureCodeAreTakenOver)
{
    FillDownloaded();
    fb::Connection src;
    src.attach(downloaded.params());
    Exec(src,
        QStringLiteral("update t_Bill_Template set PaperWidthMM = 241, PaperHeightMM = 140.5, "
                       "JpgCrcCode = 'C0FFEE' where TemplateID = 5"));
    QString error;
    ASSERT_TRUE(TBillTemplateImport::Import(downloaded.path(), error)) << error.toStdString();

    // Template 5 is the strictest case: its published design is unchanged, yet the name, size and
    // picture code must still be updated. 140.5 has an exact binary form, so comparing the doubles
    // directly is sound.
    const TRow changed = Row(5);
    EXPECT_EQ(changed.Name, QStringLiteral("新5"));
    EXPECT_EQ(changed.Width, 241);
    EXPECT_EQ(changed.Height, 140.5);
    EXPECT_EQ(changed.Picture, QStringLiteral("C0FFEE"));
    EXPECT_EQ(changed.Blocks, edited); // the user's blocks stay
    // Template 3 was not changed in the file beyond its name and design, so it shows that the new
    // size and code reach only the template they belong to.
    const TRow same = Row(3);
    EXPECT_EQ(same.Width, 230);
    EXPECT_EQ(same.Height, 127);
    EXPECT_EQ(same.Picture, QString());
}

TEST_F(ImportingBillTemplatesTest, AFileThatIsNoDatabaseChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("templates_down.fdb"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Long enough to be more than an empty file, but without the header of a Firebird database, so
    // attaching to it fails.
    f.write(QByteArray(20000, 'z'));
    f.close();

    QString error;
    EXPECT_FALSE(TBillTemplateImport::Import(path, error));
    EXPECT_FALSE(error.isEmpty());
    // The path lies in an existing folder, so it is the file alone that is absent.
    EXPECT_FALSE(TBillTemplateImport::Import(dir.filePath(QStringLiteral("missing.fdb")), error));
    // A database without the tables fails as well, before anything is written.
    TempFbDatabase empty;
    EXPECT_FALSE(TBillTemplateImport::Import(empty.path(), error));

    // The three failed imports ran one after another on the same data; the old blocks, the absent
    // template 1, the old company name and the count of 4 show that none of them left a trace.
    EXPECT_EQ(Row(2).Blocks, old);
    EXPECT_EQ(Row(1).Name, QString());
    EXPECT_EQ(CompanyName(10021), QStringLiteral("旧名"));
    EXPECT_EQ(db.GetRecordCount_ByTableName(QStringLiteral("t_Bill_Template"), -1), 4);
}

TEST_F(ImportingBillTemplatesTest, TheProgramRegistersTheImportForDownloads)
{
    // SetImporter hands back the importer it replaces. Clearing it first means that whatever the
    // second call returns was registered by Install, and that same call puts the former importer
    // back.
    auto previous = TBillTemplateDownload::SetImporter(nullptr);
    TBillScreensStartup::Install();
    auto registered = TBillTemplateDownload::SetImporter(previous);
    ASSERT_TRUE(registered);
    FillDownloaded();
    // Being non-null is not enough: the registered function is called to show that it really
    // imports into ours.
    EXPECT_TRUE(registered(nullptr, downloaded.path()));
    EXPECT_EQ(Row(1).Blocks, fresh);
}

TEST_F(ImportingBillTemplatesTest, TheWindowCountsEachStepAndShowsWhyItFailed)
{
    using T = TBillTemplateImport;
    // The first argument picks the step, companies or templates, and the other two are done and
    // total. The share is rounded, not cut: 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7 and gives
    // 67. With a total of 0 there is nothing to divide by, and the step counts as complete.
    EXPECT_EQ(T::ProgressText(1, 1, 3), QStringLiteral("正在导入公司，请稍候...33%"));
    EXPECT_EQ(T::ProgressText(2, 2, 3), QStringLiteral("正在导入模板，请稍候...67%"));
    EXPECT_EQ(T::ProgressText(2, 0, 0), QStringLiteral("正在导入模板，请稍候...100%"));

    ScriptedUi ui;
    FillDownloaded();
    EXPECT_TRUE(TDlgImportingBillTemplates_UI::Show_(nullptr, downloaded.path()));
    // A clean import closes without a word; a message appears only for a failure or for rows left
    // out.
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(Row(2).Blocks, fresh);

    QTemporaryDir dir;
    EXPECT_FALSE(TDlgImportingBillTemplates_UI::Show_(nullptr, dir.filePath(QStringLiteral("missing.fdb"))));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("模板数据库文件不存在"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("导入模板失败"));
}

// An older template file has no column of the version a template needs: its
// templates arrive with an empty one, as the window imports them; a file
// that has it gives its value.
TEST_F(ImportingBillTemplatesTest, AFileWithoutTheVersionColumnImportsItsTemplatesWithNoVersion)
{
    struct Case {
        const char* Change; // on the file
        const char* Stored; // the new template's NeedVersion
    };
    const Case cases[] = {
        {"alter table t_Bill_Template drop NeedVersion", ""},
        {"update t_Bill_Template set NeedVersion = '8.1'", "8.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        // Template 1 must be absent from ours at the start of each case, or the second case would
        // update a row instead of adding one.
        ResetOurs();
        ASSERT_FALSE(HasFatalFailure());
        // A new file per case, because the first case drops a column and would spoil the schema
        // for the next.
        TempFbDatabase file {TempFbDatabase::Kind::Schema};
        FillDownloaded(file);
        {
            // The block ends the connection that altered the table before the import opens the
            // same file.
            fb::Connection src;
            src.attach(file.params());
            Exec(src, QString::fromUtf8(c.Change));
            src.detach();
        }
        ScriptedUi ui;
        EXPECT_TRUE(TDlgImportingBillTemplates_UI::Show_(nullptr, file.path()));
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(Row(1).Name, QStringLiteral("新1"));
        // The coalesce tells an empty text from a null: a null would come back as the word null
        // and fail the first case, which expects an empty text.
        EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral(
                      "select coalesce(NeedVersion, 'null') from t_Bill_Template where TemplateID = 1")),
            QString::fromUtf8(c.Stored));
    }
}

// A damaged file: a company without a name and templates with a paper side
// of -10 mm, 0 mm or 100 m, or no name. They are left out and named; the
// other rows import and no stored company or template takes a damaged value.
TEST_F(ImportingBillTemplatesTest, DamagedRowsAreLeftOutAndNamed)
{
    FillDownloaded();
    fb::Connection src;
    src.attach(downloaded.params());
    // The file's row for 10021 is left out, but the shop already has that company, so the
    // templates belonging to it can still be imported.
    Exec(src, QStringLiteral("update t_Bill_Company set CompanyName = null where CompanyID = 10021"));
    Exec(src, QStringLiteral("update t_Bill_Template set PaperWidthMM = -10 where TemplateID = 2"));
    // A name of one blank counts as no name.
    Exec(src, QStringLiteral("update t_Bill_Template set TemplateName = ' ' where TemplateID = 3"));
    Exec(src, QStringLiteral("update t_Bill_Template set PaperHeightMM = 0 where TemplateID = 4"));
    Exec(src, QStringLiteral("update t_Bill_Template set PaperHeightMM = 100000 where TemplateID = 1"));

    ScriptedUi ui;
    // Leaving rows out is not a failure: the window still returns true and reports them in a
    // message of its own.
    ASSERT_TRUE(TDlgImportingBillTemplates_UI::Show_(nullptr, downloaded.path()));
    EXPECT_EQ(CompanyName(10021), QStringLiteral("旧名"));
    EXPECT_EQ(CompanyName(10004), QStringLiteral("圆通速递"));
    // Template 1 was new, so leaving it out means it does not exist at all, while 2, 3 and 4 stay
    // as they were stored.
    EXPECT_EQ(Row(1).Name, QString());
    EXPECT_EQ(Row(2).Name, QStringLiteral("旧二"));
    EXPECT_EQ(Row(2).Width, 230);
    EXPECT_EQ(Row(2).Blocks, old);
    EXPECT_EQ(Row(3).Name, QStringLiteral("旧三"));
    EXPECT_EQ(Row(4).Height, 127);
    // The one undamaged template goes through in the same run, with its new name and the user's
    // own blocks.
    EXPECT_EQ(Row(5).Name, QStringLiteral("新5"));
    EXPECT_EQ(Row(5).Blocks, edited);

    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("部分模板未导入"));
    // Companies come first, then templates by number, regardless of the order in which the damage
    // was done. A row without a name is identified by its number alone, and a bad paper size is
    // given with both sides.
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("以下数据有误，未导入：\r\n\r\n"
                       "快递公司（编号10021）：名称为空\r\n"
                       "模板“新1”（编号1）：纸张大小230×100000毫米不合理\r\n"
                       "模板“新2”（编号2）：纸张大小-10×127毫米不合理\r\n"
                       "模板（编号3）：名称为空\r\n"
                       "模板“新4”（编号4）：纸张大小230×0毫米不合理"));
}

// A file damaged throughout would list every row and the box would grow far
// beyond the screen, its button out of reach: the first rows are named and
// the rest counted.
TEST_F(ImportingBillTemplatesTest, ManyDamagedRowsAreCountedInABoxThatFits)
{
    FillDownloaded();
    fb::Connection src;
    src.attach(downloaded.params());
    // Adds 35 templates to the five already in the file, which makes 40.
    for (int id = 6; id <= 40; ++id)
        Exec(src, kInsert,
            {id, QStringLiteral("新%1").arg(id), QString(), fresh, QStringLiteral("x"), QStringLiteral("x"),
                0});
    // There is no condition, so every template in the file gets a width of 2300 mm and is refused.
    Exec(src, QStringLiteral("update t_Bill_Template set PaperWidthMM = 2300"));

    ScriptedUi ui;
    ASSERT_TRUE(TDlgImportingBillTemplates_UI::Show_(nullptr, downloaded.path()));
    EXPECT_EQ(Row(6).Name, QString());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("部分模板未导入"));
    const QStringList lines = ui.Messages[0].Text.split(QStringLiteral("\r\n"));
    // 18 lines are the heading, an empty line, 15 named rows and the closing count.
    ASSERT_EQ(lines.size(), 18) << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("以下数据有误，未导入："));
    EXPECT_EQ(lines[2], QStringLiteral("模板“新1”（编号1）：纸张大小2300×127毫米不合理"));
    EXPECT_EQ(lines[16], QStringLiteral("模板“新15”（编号15）：纸张大小2300×127毫米不合理"));
    // The count is of all rows left out, not of the 25 that are not named.
    EXPECT_EQ(lines[17], QStringLiteral("……（共40项未导入）"));
}

// Rows whose keys cannot be right are left out and named like the other
// damaged rows: no template under a key of 0 or below, none without a bill
// kind or a company, none of a company neither the shop nor the file has.
TEST_F(ImportingBillTemplatesTest, RowsWithBrokenKeysAreLeftOutAndNamed)
{
    struct Case {
        const char* Damage; // statements on the file, ";" between them
        const char* Named; // how the left-out row is named
        const char* Stored; // the count of this on the shop's side must be 0
    };
    // To store a null key the file first has to lose its primary key and its not-null rule. The
    // counts for those cases look for keys of 0 or below, because a null read as a number would
    // arrive as 0.
    const Case cases[] = {
        {"update t_Bill_Template set TemplateID = -7 where TemplateID = 1", "模板“新1”：编号-7不合理",
            "select count(*) from t_Bill_Template where TemplateID <= 0"},
        {"alter table t_Bill_Template drop constraint PK_T_BILL_TEMPLATE;"
         "alter table t_Bill_Template alter TemplateID drop not null;"
         "update t_Bill_Template set TemplateID = null where TemplateID = 1",
            "模板“新1”：编号为空", "select count(*) from t_Bill_Template where TemplateID <= 0"},
        {"update t_Bill_Template set BillID = null where TemplateID = 1", "模板“新1”（编号1）：单据种类为空",
            "select count(*) from t_Bill_Template where BillID is null"},
        {"update t_Bill_Template set BillID = 0 where TemplateID = 1", "模板“新1”（编号1）：单据种类0不合理",
            "select count(*) from t_Bill_Template where TemplateID = 1"},
        {"update t_Bill_Template set CompanyID = null where TemplateID = 1",
            "模板“新1”（编号1）：快递公司为空",
            "select count(*) from t_Bill_Template where CompanyID is null"},
        {"update t_Bill_Template set CompanyID = 999999 where TemplateID = 1",
            "模板“新1”（编号1）：快递公司（编号999999）不存在",
            "select count(*) from t_Bill_Template where CompanyID = 999999"},
        {"update t_Bill_Company set CompanyID = -3 where CompanyID = 10004",
            "快递公司“圆通速递”：编号-3不合理", "select count(*) from t_Bill_Company where CompanyID <= 0"},
        {"alter table t_Bill_Company drop constraint PK_T_BILL_COMPANY;"
         "alter table t_Bill_Company alter CompanyID drop not null;"
         "update t_Bill_Company set CompanyID = null where CompanyID = 10004",
            "快递公司“圆通速递”：编号为空", "select count(*) from t_Bill_Company where CompanyID <= 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damage);
        ResetOurs();
        ASSERT_FALSE(HasFatalFailure());
        // The cases remove constraints and change keys, so each gets a file of its own.
        TempFbDatabase file {TempFbDatabase::Kind::Schema};
        FillDownloaded(file);
        fb::Connection src;
        src.attach(file.params());
        // Each statement is committed before the next one runs; the updates to null depend on the
        // altered table being in force by then.
        for (const QString& sql : QString::fromUtf8(c.Damage).split(QLatin1Char(';')))
            Exec(src, sql);
        src.detach();

        QString error;
        QStringList skipped;
        ASSERT_TRUE(TBillTemplateImport::Import(file.path(), error, nullptr, nullptr, &skipped))
            << error.toStdString();
        // The whole list is compared, so the damaged row must be named and no sound row with it.
        // Damaging company 10004 names just the company, since the templates in the file all
        // belong to 10021.
        EXPECT_EQ(skipped, QStringList {QString::fromUtf8(c.Named)});
        EXPECT_EQ(db.DoSelect_ScalarInt(QString::fromUtf8(c.Stored)), 0);
        // The sound rows arrive: company 0 (no company) and the file's new company are known.
        EXPECT_EQ(Row(2).Name, QStringLiteral("新2"));
        EXPECT_EQ(CompanyName(10021), QStringLiteral("中通快递"));
    }
}

// A template of no company (0) and one of a company the file brings are sound.
TEST_F(ImportingBillTemplatesTest, TemplatesOfNoCompanyOrOfANewCompanyAreImported)
{
    FillDownloaded();
    fb::Connection src;
    src.attach(downloaded.params());
    // No company row 0 exists on either side, since both tables were cleared, so 0 has to be
    // accepted without looking it up.
    Exec(src, QStringLiteral("update t_Bill_Template set CompanyID = 0 where TemplateID = 1"));
    // Company 10004 is only in the file, so the check on a template's company has to count the
    // companies arriving in the same import.
    Exec(src, QStringLiteral("update t_Bill_Template set CompanyID = 10004 where TemplateID = 2"));
    QString error;
    QStringList skipped;
    ASSERT_TRUE(TBillTemplateImport::Import(downloaded.path(), error, nullptr, nullptr, &skipped))
        << error.toStdString();
    // The imported names alone would not reveal a sound row reported by mistake, so the list
    // itself has to be empty.
    EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Row(1).Name, QStringLiteral("新1"));
    EXPECT_EQ(Row(2).Name, QStringLiteral("新2"));
}
