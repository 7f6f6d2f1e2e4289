// The text log's own file names and head lines, and the business log in
// t_Log with its copies in the text log.

#include "app/App.h"
#include "app/BusinessLog.h"
#include "app/FileLogLines.h"
#include "app/LangDataSet.h"
#include "app/ManualConfig.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/firebird/FbStatement.h"
#include "data/widgets/DBGridEh.h"
#include "shell/FormLog.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/text/DateTimeValue.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace logtest_detail {

TDateTime At(int AHour, int AMin, int ASec, int AMs)
{
    return dtv::EncodeDate(2024, 5, 1) + dtv::EncodeTime(AHour, AMin, ASec, AMs);
}

// The program in a temporary folder on 2024-05-01 10:00, computer "PC",
// employee "操作员001", a hand-stepped tick and TFileLogLines registered.
class TextLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.path() + u"/ParcelPrinter"_qs);
        app.PCName = u"PC"_qs;
        app.CurrentEmployeeID = 1;
        app.CurrentEmployeeName = u"操作员001"_qs;
        dtv::SetNowOverride(At(10, 0, 0, 0));
        zBasicTextFileLog::SetTickSource([this] { return tick; });
        zBasicTextFileLog::ResetLogState();
        TFileLogLines::RegisterAsLogLinesClass();
    }
    void TearDown() override
    {
        zBasicTextFileLog::SetLogLinesClass({});
        zBasicTextFileLog::SetTickSource({});
        zBasicTextFileLog::ResetLogState();
        dtv::SetNowOverride(std::nullopt);
        TApplicationHelper::SetExeName(QString());
    }

    QString LogFile(const QString& AName) const { return dir.path() + u"/Log/"_qs + AName; }
    QString ReadLog(const QString& AName) const
    {
        QFile f(LogFile(AName));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    TApp app;
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    qint64 tick = 1000000;
};

TEST_F(TextLogTest, DailyFileNamesBySuffix)
{
    TFileLogLines lines;
    EXPECT_EQ(lines.GetLogFileName(0), LogFile(u"2024-05-01.log"_qs));
    EXPECT_EQ(lines.GetLogFileName(1), LogFile(u"2024-05-01_CainiaoWebSocket.log"_qs));
    EXPECT_EQ(lines.GetLogFileName(7), LogFile(u"2024-05-01_7.log"_qs));
    dtv::SetNowOverride(At(0, 0, 0, 1) + 1);
    EXPECT_EQ(lines.GetLogFileName(0), LogFile(u"2024-05-02.log"_qs));
}

TEST_F(TextLogTest, HeadLinesCarryComputerVersionTimeElapsedAndEmployee)
{
    TFileLogLines first;
    first.SetNewHeadLine(u"text"_qs);
    EXPECT_EQ(
        first.GetStringsText(), u"[PC  V8.0.3  2024-05-01 10:00:00:000  0.000] [操作员001] text\r\n"_qs);

    tick += 2500;
    dtv::SetNowOverride(At(10, 0, 2, 500));
    app.CurrentEmployeeName = u"小王"_qs;
    TFileLogLines second;
    second.SetNewHeadLine(u"next"_qs);
    EXPECT_EQ(second.GetStringsText(), u"[PC  V8.0.3  2024-05-01 10:00:02:500  2.500] [小王] next\r\n"_qs);

    tick += 3 * 60 * 1000;
    TFileLogLines third;
    third.SetNewHeadLine(u"later"_qs);
    EXPECT_TRUE(third.GetStringsText().contains(u"  0.000] [小王] later"_qs));
}

TEST_F(TextLogTest, TheWritersUseTheRegisteredClass)
{
    TBasicTextFileLogUtils::WriteToFile_Head(u"side"_qs, 1);
    EXPECT_EQ(ReadLog(u"2024-05-01_CainiaoWebSocket.log"_qs),
        u"[PC  V8.0.3  2024-05-01 10:00:00:000  0.000] [操作员001] side\r\n"_qs);
}

TEST_F(TextLogTest, WithoutApplicationObjectTheEmployeeIsEmpty)
{
    AppSlot() = nullptr;
    TFileLogLines lines;
    lines.SetNewHeadLine(u"x"_qs);
    EXPECT_TRUE(lines.GetStringsText().endsWith(u"] [] x\r\n"_qs));
}

// --- business log ---

class BusinessLogTest : public TextLogTest {
protected:
    void SetUp() override
    {
        TextLogTest::SetUp();
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
    }
    void TearDown() override
    {
        SetAnyDB(previousDb);
        TextLogTest::TearDown();
    }

    int LogRows()
    {
        QVariant v;
        connection.OpenSql(u"select count(*) from t_Log"_qs, TAnyDBBindValues(), [&v](fb::Statement& st) {
            if (st.fetch())
                v = st.value(0);
        });
        return v.toInt();
    }

    static TBusinessLogRecord_Saving Modification()
    {
        TBusinessLogRecord_Saving r;
        r.ModifyingID = 12;
        r.ModuleChsName = u"商品"_qs;
        r.OldObjectIDString = u"G-001"_qs;
        r.OldObjectName = u"螺丝"_qs;
        r.OldText = u"价格=1"_qs;
        r.NewObjectIDString = u"G-002"_qs;
        r.NewObjectName = u"新螺丝"_qs;
        r.NewText = u"价格=2"_qs;
        return r;
    }

    ScriptedUi ui;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TManualConfig config;
    ScopedSlot<TManualConfig> configSlot {ManualConfigSlot(), &config};
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

TEST_F(BusinessLogTest, SavingRecordsState)
{
    TBusinessLogRecord_Saving r = Modification();
    EXPECT_TRUE(r.IsOld());
    EXPECT_FALSE(r.IsNew());
    EXPECT_TRUE(r.IsChanged());
    EXPECT_EQ(r.GetShownIDString(), u"G-001"_qs);
    EXPECT_EQ(r.GetShownName(), u"螺丝"_qs);
    r.ModifyingID = 0;
    EXPECT_EQ(r.GetShownIDString(), u"G-002"_qs);
    EXPECT_EQ(r.GetShownName(), u"新螺丝"_qs);
    r.Clear();
    EXPECT_TRUE(r.IsNew());
    EXPECT_FALSE(r.IsChanged());
    EXPECT_TRUE(r.ModuleChsName.isEmpty() && r.NewText.isEmpty() && r.OldObjectName.isEmpty());
}

TEST_F(BusinessLogTest, EntriesAreStampedAndNamedByWhatHappened)
{
    struct Case {
        int ModifyingID;
        bool Deleting;
        QString Action, ID, Name, Old, New;
    };
    const Case cases[] = {
        {0, false, u"新建商品"_qs, u"G-002"_qs, u"新螺丝"_qs, u"价格=1"_qs, u"价格=2"_qs},
        {12, false, u"修改商品"_qs, u"G-001"_qs, u"螺丝"_qs, u"价格=1"_qs, u"价格=2"_qs},
        {0, true, u"删除商品"_qs, u"G-001"_qs, u"螺丝"_qs, u"价格=1"_qs, QString()},
    };
    int expectedID = 0;
    for (const Case& c : cases) {
        TBusinessLogRecord_Saving saving = Modification();
        saving.ModifyingID = c.ModifyingID;
        TBusinessLogRecord_Deleting deleting {u"商品"_qs, u"G-001"_qs, u"螺丝"_qs, u"价格=1"_qs};
        ASSERT_TRUE(c.Deleting ? deleting.SaveToDB(u"Jxc"_qs) : saving.SaveToDB(u"Jxc"_qs))
            << db.LastExceptionMessage.toStdString();
        TLog log;
        ASSERT_TRUE(log.LoadFromDB_ByLogID(++expectedID));
        EXPECT_EQ(log.ActionName, c.Action);
        EXPECT_EQ(log.ObjectIDString, c.ID);
        EXPECT_EQ(log.ObjectName, c.Name);
        EXPECT_EQ(log.OldText, c.Old);
        EXPECT_EQ(log.NewText, c.New);
        EXPECT_EQ(log.ActionType, u"Jxc"_qs);
        EXPECT_EQ(log.PcName, u"PC"_qs);
        EXPECT_EQ(log.Ver, u"8.0.3"_qs);
        EXPECT_EQ(log.CreationEmployeeID, 1);
        EXPECT_EQ(log.CreationEmployeeName, u"操作员001"_qs);
        EXPECT_NEAR(log.CreationDateTime, At(10, 0, 0, 0), 1.0 / 86400000);
    }
    TLog missing;
    EXPECT_FALSE(missing.LoadFromDB_ByLogID(99));
}

TEST_F(BusinessLogTest, UnchangedTextWritesNothingChangedTextWritesRowAndFileBySwitch)
{
    TBusinessLogRecord_Saving same = Modification();
    same.NewText = same.OldText;
    EXPECT_TRUE(same.SaveWhenChanged(u"Jxc"_qs));
    EXPECT_EQ(LogRows(), 0);
    EXPECT_FALSE(QFile::exists(LogFile(u"2024-05-01.log"_qs)));

    config.EnableJxcFileLog = false;
    EXPECT_TRUE(Modification().SaveWhenChanged(u"Jxc"_qs));
    EXPECT_EQ(LogRows(), 1);
    EXPECT_FALSE(QFile::exists(LogFile(u"2024-05-01.log"_qs)));

    config.EnableJxcFileLog = true;
    EXPECT_TRUE(Modification().SaveWhenChanged(u"Jxc"_qs));
    TBusinessLogRecord_Deleting deleting {u"商品"_qs, u"G-001"_qs, u"螺丝"_qs, u"价格=1"_qs};
    EXPECT_TRUE(deleting.Save(u"Jxc"_qs));
    EXPECT_EQ(LogRows(), 3);
    const QString text = ReadLog(u"2024-05-01.log"_qs);
    EXPECT_TRUE(text.contains(u"修改商品 G-001 螺丝"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"删除商品 G-001 螺丝"_qs));
}

TEST_F(BusinessLogTest, TextLogEntriesShowOldOrNewIdentity)
{
    TBusinessLogRecord_Saving modification = Modification();
    ASSERT_TRUE(modification.SaveToFile());
    TBusinessLogRecord_Saving addition = Modification();
    addition.ModifyingID = 0;
    tick += 1000;
    ASSERT_TRUE(addition.SaveToFile());
    TBusinessLogRecord_Deleting deleting {u"商品"_qs, u"G-001"_qs, u"螺丝"_qs, u"价格=1"_qs};
    tick += 1000;
    ASSERT_TRUE(deleting.SaveToFile());
    const QString prefix = u"[PC  V8.0.3  2024-05-01 10:00:00:000  %1] [操作员001] "_qs;
    EXPECT_EQ(ReadLog(u"2024-05-01.log"_qs),
        prefix.arg(u"0.000"_qs)
            + u"修改商品 G-001 螺丝\r\n旧的商品记录：价格=1\r\n新的商品记录：价格=2\r\n"_qs
            + prefix.arg(u"1.000"_qs) + u"新建商品 G-002 新螺丝\r\n新建的商品：价格=2\r\n"_qs
            + prefix.arg(u"1.000"_qs) + u"删除商品 G-001 螺丝\r\n删除的商品：价格=1\r\n"_qs);
}

TEST_F(BusinessLogTest, AFailedInsertGivesFalse)
{
    TBusinessLogRecord_Saving tooLong = Modification();
    tooLong.NewText = QString(2001, u'x'); // one more than the column holds
    EXPECT_FALSE(tooLong.SaveToDB(u"Jxc"_qs));
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(BusinessLogTest, DetailShowsOldAndNewTextsByWhichArePresent)
{
    struct Case {
        QString Old, New;
        QStringList Tail;
    };
    const Case cases[] = {
        {QString(), u"价格=2"_qs, {QString(), u"价格=2"_qs}},
        {u"价格=1"_qs, QString(), {QString(), u"价格=1"_qs}},
        {u"价格=1"_qs, u"价格=2"_qs, {QString(), u"旧的数据：价格=1"_qs, QString(), u"新的数据：价格=2"_qs}},
        {QString(), QString(), {}},
    };
    for (const Case& c : cases) {
        TLog log;
        log.Ver = u"8.0.3"_qs;
        log.CreationDateTime = At(9, 5, 7, 0);
        log.CreationEmployeeID = 3;
        log.CreationEmployeeName = u"小王"_qs;
        log.ActionName = u"修改商品"_qs;
        log.ObjectIDString = u"G-1"_qs;
        log.ObjectName = u"螺丝"_qs;
        log.OldText = c.Old;
        log.NewText = c.New;
        const QStringList expected
            = QStringList {u"软件版本：8.0.3"_qs, u"操作时间：2024-05-01 09:05:07"_qs, u"操作员编号：3"_qs,
                  u"操作员姓名：小王"_qs, QString(), QString(), u"操作事项：修改商品 G-1 螺丝"_qs, QString()}
            + c.Tail + QStringList {QString()};
        EXPECT_EQ(log.DetailLines(), expected);
    }
}

TEST_F(BusinessLogTest, DetailDialogNeedsAnExistingEntry)
{
    TBusinessLogRecord_Saving addition = Modification();
    addition.ModifyingID = 0;
    addition.OldText.clear();
    ASSERT_TRUE(addition.SaveToDB(u"Jxc"_qs));
    TDlgLog dlg;
    EXPECT_FALSE(dlg.Init_ByLogID(0));
    EXPECT_FALSE(dlg.Init_ByLogID(2));
    ASSERT_TRUE(dlg.Init_ByLogID(1));
    EXPECT_TRUE(dlg.Memo1->toPlainText().contains(u"操作事项：新建商品 G-002 新螺丝\n\n\n价格=2\n"_qs));
    EXPECT_FALSE(dlg.Memo1->toPlainText().contains(u"新的数据"_qs));
    EXPECT_TRUE(dlg.btnCancel->isHidden());
    EXPECT_FALSE(TDlgLog_UI::Show(nullptr, 5));
}

TEST_F(BusinessLogTest, LogListEndsOnTheNewestAndSearchesThreeColumns)
{
    TBusinessLogRecord_Saving r = Modification();
    ASSERT_TRUE(r.SaveToDB(u"Jxc"_qs)); // 修改商品 G-001 螺丝
    TBusinessLogRecord_Deleting customer {u"客户"_qs, u"C-9"_qs, u"张三"_qs, u"x"_qs};
    ASSERT_TRUE(customer.SaveToDB(u"Jxc"_qs));
    r.ModifyingID = 0;
    r.NewObjectName = u"垫片"_qs;
    ASSERT_TRUE(r.SaveToDB(u"Jxc"_qs)); // 新建商品 G-002 垫片

    // The program's field-title dictionary, as at start-up.
    TLangDataSetMan_ForRes lang;
    ASSERT_TRUE(lang.LoadFromRes(u"Lang_DataSet"_qs, u"RES"_qs));
    ScopedSlot<TLangDataSetMan_ForRes> langSlot {LangDataSetManSlot(), &lang};
    TFrameLogGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All());
    TDataSet* ds = frame.QueryLog();
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(frame.CurrentLogID(), 3);
    EXPECT_EQ(ds->FieldByName(u"Calc_ActionText"_qs).AsString(), u"新建商品 G-002 垫片"_qs);

    struct Case {
        const char* Key;
        QList<int> IDs;
    };
    const Case cases[] = {{"  张三 ", {2}}, {"g-00", {1, 3}}, {"修改", {1}}, {"垫片", {3}}, {"", {1, 2, 3}},
        {"无此项", {}}, {"g_00", {1, 3}}, {"%垫%", {3}}}; // "_" is any one character, an outer "%" dropped
    for (const Case& c : cases) {
        frame.cboKey->setEditText(QString::fromUtf8(c.Key));
        frame.btnSearchOK->click();
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(u"LogID"_qs).AsInteger();
        EXPECT_EQ(ids, c.IDs) << c.Key;
    }

    // What the list shows: the action text under its caption, the parts it
    // joins hidden; the search bar comes with the list's "查找" button.
    QStringList headers;
    QHeaderView* h = frame.Grid1->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!frame.Grid1->isColumnHidden(h->logicalIndex(v)))
            headers << frame.Grid1->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(headers,
        QStringList({u"编号"_qs, u"操作时间"_qs, u"操作事项"_qs, u"操作员"_qs, u"类别"_qs, u"电脑名称"_qs,
            u"软件版本"_qs}));
    // Every title fits its column.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (frame.Grid1->isColumnHidden(logical))
            continue;
        const QString title = frame.Grid1->model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_GE(h->sectionSize(logical), h->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    EXPECT_FALSE(frame.btnBaseSearch->isHidden());
    EXPECT_TRUE(frame.pnlSearch->isHidden());
    frame.btnBaseSearch->click();
    EXPECT_FALSE(frame.pnlSearch->isHidden());
}

// A goods name as shops write them, longer than the log's 30-character
// columns searched beside its name, typed into the search box: the entry
// holding it is found (the search failed and showed an empty list), and a
// key longer than every column finds nothing without failing.
TEST_F(BusinessLogTest, ALongNameTypedIntoTheSearchFindsItsEntry)
{
    const QString longName = u"不锈钢保温杯500毫升双层真空内胆男女通用款商务礼品套装（大号）黑色"_qs;
    ASSERT_GT(longName.size(), 30);
    TBusinessLogRecord_Saving r = Modification();
    r.ModifyingID = 0;
    r.NewObjectName = longName;
    ASSERT_TRUE(r.SaveToDB(u"Jxc"_qs));
    r.NewObjectName = u"垫片"_qs;
    ASSERT_TRUE(r.SaveToDB(u"Jxc"_qs));

    TLangDataSetMan_ForRes lang;
    ASSERT_TRUE(lang.LoadFromRes(u"Lang_DataSet"_qs, u"RES"_qs));
    ScopedSlot<TLangDataSetMan_ForRes> langSlot {LangDataSetManSlot(), &lang};
    TFrameLogGrid frame;
    ASSERT_TRUE(frame.LoadRecords_All());
    frame.show();
    QTest::mouseClick(frame.btnBaseSearch, Qt::LeftButton);
    ASSERT_TRUE(frame.cboKey->isVisible());
    TDataSet* ds = frame.QueryLog();
    const struct {
        QString Key;
        QList<int> IDs;
    } cases[] = {{longName, {1}}, {longName.repeated(7), {}}, {u"垫片"_qs, {2}}};
    for (const auto& c : cases) {
        typedkeys::Retype(frame.cboKey, c.Key);
        typedkeys::Enter(frame.cboKey);
        EXPECT_EQ(frame.cboKey->currentText(), c.Key);
        EXPECT_TRUE(ds->Active()) << db.LastExceptionMessage.toStdString();
        QList<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(u"LogID"_qs).AsInteger();
        EXPECT_EQ(ids, c.IDs) << c.Key.size();
    }
}

TEST(LogDataSet, ActionTextJoinsTheNonEmptyParts)
{
    TDataSet ds;
    for (const char* name : {"ActionName", "ObjectIDString", "ObjectName"})
        ds.AddField(QLatin1String(name), ftString, 30);
    ds.AddCalcField(u"Calc_ActionText"_qs, ftString, 100);
    ds.OnCalcFields = [](TDataSet& d) { TLogDataSet::Calc_ActionText(d); };
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.LoadRecords({{u"修改商品"_qs, u"G-1"_qs, u"螺丝"_qs},
        {u"删除客户"_qs, QString(), u"张三"_qs}, {QString(), QString(), QString()}}));
    const QString expected[] = {u"修改商品 G-1 螺丝"_qs, u"删除客户 张三"_qs, QString()};
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        EXPECT_EQ(ds.FieldByName(u"Calc_ActionText"_qs).AsString(), expected[row++]);
    EXPECT_EQ(row, 3);
}

} // namespace logtest_detail
