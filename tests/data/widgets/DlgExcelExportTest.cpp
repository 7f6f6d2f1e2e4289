/*
 * Drives the export dialog from the choice of format to the written file with nobody at the
 * screen. ScriptedUi supplies queued answers to the file and message dialogs and records what was
 * shown, so an answer must be queued before the click that needs it. Format and folder pass from
 * one run to the next through an ini file, which tests write beforehand or read back. The export
 * itself is a routine given to the dialog, which receives the path, the dialog and a success flag;
 * some tests pass small lambdas, the last two the real data set export.
 */
#include "data/widgets/DlgExcelExport.h"
#include "data/DataSet.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "utils/system/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace dlgexcelexporttest_detail {

// WriteOnly empties an existing file first, and without Text mode the \r\n in the given bytes
// reaches the disk unchanged.
void WriteText(const QString& APath, const QByteArray& AText)
{
    QFile f(APath);
    if (f.open(QIODevice::WriteOnly))
        f.write(AText);
}

// Fixes the clock for the enclosing scope, so that names with a time stamp can be compared
// exactly. The destructor clears the override instead of restoring an earlier one, so two of these
// must not be nested.
struct NowFixed {
    explicit NowFixed(TDateTime ANow) { dtv::SetNowOverride(ANow); }
    ~NowFixed() { dtv::SetNowOverride(std::nullopt); }
};

} // namespace dlgexcelexporttest_detail

using namespace dlgexcelexporttest_detail;

TEST(DlgExcelExportTest, RemembersFormatAndFolderInTheIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("opt.ini"));
    // A missing file is not the same as a missing key. Without an ini the dialog starts on the
    // workbook with no folder; with an ini that lacks the keys it starts on CSV and D:\. A stored
    // 0 means CSV, while 1 and also 2 give the workbook.
    struct Case {
        const char* Content; // nullptr: no file
        bool Csv;
        const char* LastDir;
    } cases[] = {
        {nullptr, false, ""},
        {"[Export]\r\nOther=1\r\n", true, "D:\\"},
        {"[Export]\r\nLastFormat=1\r\nLastDir=/tmp/x/\r\n", false, "/tmp/x/"},
        {"[Export]\r\nLastFormat=0\r\n", true, "D:\\"},
        {"[Export]\r\nLastFormat=2\r\n", false, "D:\\"},
    };
    for (const Case& c : cases) {
        QFile::remove(ini);
        if (c.Content)
            WriteText(ini, c.Content);
        TDlgExcelExport dlg;
        dlg.Init(QString(), QStringLiteral("发货单"), {}, ini);
        EXPECT_EQ(dlg.rbCSV->isChecked(), c.Csv) << (c.Content ? c.Content : "no ini");
        EXPECT_EQ(dlg.GetExportFileFormat(), c.Csv ? ffcsv : ffxls);
        EXPECT_EQ(dlg.LastDir, QString::fromUtf8(c.LastDir));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("导出发货单"));
    }

    // Closed by Esc or 取消 (or without a file chosen), the dialog stores nothing; a
    // file chosen at 立即导出 stores the format and its folder.
    ScriptedUi ui;
    QTemporaryDir out;
    for (const char* how : {"Esc", "取消", "no file", "立即导出"}) {
        QFile::remove(ini);
        WriteText(ini, "[Main]\r\nA=1\r\n");
        {
            // The inner block destroys the dialog before the ini is read back, so anything written
            // as late as its closing is seen too.
            TDlgExcelExport dlg;
            // The routine reports failure, so 立即导出 leaves the dialog open and the reject() below
            // has to close it. Format and folder are stored all the same: what counts is that a
            // file was chosen, not that the export succeeded.
            dlg.Init(
                QStringLiteral("标题"), QStringLiteral("m"),
                [](const QString&, TDlgExcelExport*, bool& AIsOK) { AIsOK = false; }, ini);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("标题"));
            dlg.show();
            QTest::mouseClick(dlg.rbCSV, Qt::LeftButton);
            const QString h = QString::fromUtf8(how);
            if (h == QStringLiteral("Esc"))
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else if (h == QStringLiteral("取消"))
                dlg.btnCancel->click();
            else {
                ui.PathAnswers.enqueue(
                    h == QStringLiteral("no file") ? QString() : out.filePath(QStringLiteral("list.csv")));
                dlg.btnOK->click();
                dlg.reject();
            }
        }
        const TMemIniFile saved(ini);
        const bool stored = QString::fromUtf8(how) == QStringLiteral("立即导出");
        // The default -1 differs from the 0 stored for CSV, so it shows that the key is absent.
        EXPECT_EQ(
            saved.ReadInteger(QStringLiteral("Export"), QStringLiteral("LastFormat"), -1), stored ? 0 : -1)
            << how;
        EXPECT_EQ(saved.ReadString(QStringLiteral("Export"), QStringLiteral("LastDir"), QString()),
            stored ? out.path() + QLatin1Char('/') : QString())
            << how;
    }
}

TEST(DlgExcelExportTest, ProposedNameDropsSlashesAndCancelKeepsTheDialogOpen)
{
    ScriptedUi ui;
    NowFixed now(dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(14, 7, 9, 0));
    TDlgExcelExport dlg;
    bool called = false;
    dlg.Init(
        QString(), QStringLiteral("a/b\\c"), [&](const QString&, TDlgExcelExport*, bool&) { called = true; },
        QString());
    dlg.SetExportFileFormat(ffcsv);
    // An empty path stands for a cancelled file dialog; the click must then return without calling
    // the routine.
    ui.PathAnswers.enqueue(QString());
    dlg.btnOK->click();
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Kind, QStringLiteral("save"));
    // Both slashes are dropped, as they would read as folders in a path: "a/b\c" becomes "abc",
    // followed by the fixed date and time.
    EXPECT_EQ(ui.Dialogs[0].FileName, QStringLiteral("abc2024-03-05-140709.csv"));
    EXPECT_TRUE(ui.Dialogs[0].Filter.contains(QStringLiteral("*.csv")));
    EXPECT_FALSE(called);
    EXPECT_EQ(dlg.result(), 0);

    dlg.SetExportFileFormat(ffxls);
    EXPECT_EQ(dlg.ProposedFileName(QStringLiteral("x")), QStringLiteral("x2024-03-05-140709.xlsx"));
}

TEST(DlgExcelExportTest, ExportRunsTheRoutineAndOffersToOpenTheFile)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    for (const bool routineOk : {false, true}) {
        ui.Messages.clear();
        ui.ShellOpened.clear();
        TDlgExcelExport dlg;
        QString gotPath;
        bool okWasDisabled = false;
        // The routine runs inside the click, with btnOK disabled so that a second export cannot be
        // started from it meanwhile. The flag arrives as false, so a routine that never sets it
        // counts as failed.
        dlg.Init(
            QString(), QStringLiteral("list"),
            [&](const QString& APath, TDlgExcelExport* ADlg, bool& AIsOK) {
                gotPath = APath;
                okWasDisabled = !ADlg->btnOK->isEnabled();
                ADlg->DisplayProgress_Begin();
                EXPECT_FALSE(ADlg->pnlExporting->isHidden());
                ADlg->reject(); // refused while progress shows
                EXPECT_EQ(ADlg->result(), 0);
                EXPECT_FALSE(AIsOK);
                AIsOK = routineOk;
            },
            QString());
        ui.PathAnswers.enqueue(dir.filePath(QStringLiteral("list")));
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        dlg.btnOK->click();
        EXPECT_EQ(gotPath, dir.filePath(QStringLiteral("list.xlsx"))); // default extension added
        EXPECT_TRUE(okWasDisabled);
        // The routine began the progress display and never ended it, so it is the dialog that
        // hides the panel and enables the button again, after a failure as well as a success.
        EXPECT_TRUE(dlg.pnlExporting->isHidden());
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        EXPECT_EQ(dlg.LastDir, dir.path() + QLatin1Char('/'));
        // A false flag alone leaves the dialog unaccepted and brings up no message. Only the
        // successful pass asks whether to open the file, and the queued Yes then opens it once.
        if (!routineOk) {
            EXPECT_EQ(dlg.result(), 0);
            EXPECT_TRUE(ui.Messages.isEmpty());
            continue;
        }
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("导出成功！"));
        EXPECT_EQ(ui.Messages[0].Text,
            QStringLiteral("导出成功！目标文件：%1\r\n\r\n立即打开查看吗？").arg(gotPath));
        EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconInformation | MsgFlags::YesNo);
        EXPECT_EQ(ui.ShellOpened.size(), 1);
    }
    // A name typed with the older Excel ending gets the workbook's own.
    for (const QString& typed : {QStringLiteral("week.xls"), QStringLiteral("week.XLS")}) {
        // The old ending is replaced, not extended: week.xls becomes week.xlsx, not week.xls.xlsx,
        // and .XLS is treated alike. The routine reports failure, so no question about opening the
        // file has to be answered.
        TDlgExcelExport dlg;
        QString gotPath;
        dlg.Init(
            QString(), QStringLiteral("list"),
            [&](const QString& APath, TDlgExcelExport*, bool& AIsOK) {
                gotPath = APath;
                AIsOK = false;
            },
            QString());
        ui.PathAnswers.enqueue(dir.filePath(typed));
        dlg.btnOK->click();
        EXPECT_EQ(gotPath, dir.filePath(QStringLiteral("week.xlsx"))) << typed.toStdString();
    }
}

TEST(DlgExcelExportTest, ProgressTextsAndPauses)
{
    // The end text appears only once Current has passed Count: 101 of 100 is finished, 100 of 100
    // is still running. An empty export, 0 of 0, is finished at once. The pause depends on Count
    // alone and shrinks as it grows: 20 for 100, 10 for 300, 5 for 501.
    struct Case {
        int Current, Count;
        const char* Text;
        unsigned Delay;
    } cases[] = {
        {101, 100, "导出结束！ ", 20}, {5, 300, "正在导出，请稍候... (5/300)", 10}, {0, 0, "导出结束！ ", 20},
        {100, 100, "正在导出，请稍候... (100/100)", 20}, {1, 501, "正在导出，请稍候... (1/501)", 5},
        {-1, -1, "正在导出，请稍候... (-1/-1)", 5}, // a negative count counts as huge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDlgExcelExport::ProgressText(c.Current, c.Count), QString::fromUtf8(c.Text));
        EXPECT_EQ(TDlgExcelExport::ProgressDelay(c.Count), c.Delay) << c.Count;
    }
    TDlgExcelExport dlg;
    dlg.DisplayProgress_Text(QStringLiteral("x"), 0);
    EXPECT_EQ(dlg.pnlExporting->text(), QStringLiteral("x"));
    dlg.DisplayProgress_End();
    EXPECT_EQ(dlg.pnlExporting->text(), QStringLiteral("导出结束！ "));
    dlg.HideProgressPanel();
    EXPECT_TRUE(dlg.pnlExporting->isHidden());
}

TEST(DlgExcelExportTest, ShowDlgExportWritesTheDataSetAsCsv)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    TDataSet ds;
    ds.AddField(QStringLiteral("Name"), ftString, 10);
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.LoadRecords({{QStringLiteral("a\"b")}}));
    const QString ini = dir.filePath(QStringLiteral("o.ini"));
    WriteText(ini, "[Export]\r\nLastFormat=0\r\n");
    const QString target = dir.filePath(QStringLiteral("out.csv"));
    ui.PathAnswers.enqueue(target);
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    // Show_DlgExport blocks until the dialog closes, so the click is arranged beforehand. The zero
    // timer fires when the dialog's own event loop runs, and by then the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<TDlgExcelExport*>(QApplication::activeModalWidget()))
            dlg->btnOK->click();
    });
    EXPECT_TRUE(TExcelExport_UI::Show_DlgExport(QString(), QStringLiteral("名单"),
        TExcelExport_UI::DataSetExportProc(ds, TExportLayout::FromDataSet(ds)), ini));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file opens with the UTF-8 byte order mark EF BB BF, the header and the value are quoted,
    // and the quote inside a"b is doubled.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF\"Name\"\r\n\"a\"\"b\"\r\n"));
    EXPECT_TRUE(ui.ShellOpened.isEmpty());
}

// A file that cannot be written is said, with its path and the system's
// reason; the dialog stays for another folder, and nothing is left behind:
// no part of the file, no temporary file, an older file as it was.
TEST(DlgExcelExportTest, AFileThatCannotBeWrittenIsSaidAndLeavesNothingBehind)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    TDataSet ds;
    ds.AddField(QStringLiteral("Name"), ftString, 40);
    ASSERT_TRUE(ds.Open());
    QList<QVariantList> rows;
    // Each row takes about 50 bytes in UTF-8, so 200 rows make over 10,000 bytes of CSV, far more
    // than the limit of 512 set below lets through.
    for (int i = 0; i < 200; ++i)
        rows << QVariantList {QStringLiteral("收件人%1 广东省深圳市南山区科技园").arg(i)};
    ASSERT_TRUE(ds.LoadRecords(rows));
    WriteText(dir.filePath(QStringLiteral("file.txt")), "a file, not a folder");
    WriteText(dir.filePath(QStringLiteral("old.csv")), "an older export");
    WriteText(dir.filePath(QStringLiteral("old.xlsx")), "an older export");
    // Listed before any ini is written, and with hidden files, so that a leftover temporary file
    // with a leading dot would show up as well.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);

    struct Case {
        const char* Where;
        QString Path; // without its extension
        bool Full;
    };
    // /proc refuses new files even to root, whom the permission bits of an ordinary folder would
    // not stop. "old" exists with both extensions, so either format meets an older file there.
    const Case cases[] {
        {"a read-only place", QStringLiteral("/proc/pp-export-test"), false},
        {"a folder that is not there", dir.filePath(QStringLiteral("no/such/folder/out")), false},
        {"a file where the folder should be", dir.filePath(QStringLiteral("file.txt/out")), false},
        {"a full disk, over an older file", dir.filePath(QStringLiteral("old")), true},
    };
    for (const TExportFileFormat format : {ffcsv, ffxls})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Where) + (format == ffcsv ? " (csv)" : " (xlsx)"));
            const QString path
                = c.Path + (format == ffcsv ? QStringLiteral(".csv") : QStringLiteral(".xlsx"));
            const QString ini = dir.filePath(QStringLiteral("o.ini"));
            // The dialog takes its format from the ini, which must agree with the extension of the
            // path queued below.
            WriteText(ini, format == ffcsv ? "[Export]\r\nLastFormat=0\r\n" : "[Export]\r\nLastFormat=1\r\n");
            ui.Messages.clear();
            ui.PathAnswers.enqueue(path);
            bool stayed = false;
            // Registered first because Show_DlgExport blocks until the dialog is closed. stayed is
            // read before reject(), which hides the dialog and lets the call return false.
            modaldriver::WhenShown<TDlgExcelExport>([&](TDlgExcelExport* d) {
                {
                    // The limit holds for the click alone. The block lifts it before reject() and
                    // before the files written for the next pass, which would otherwise fall under
                    // it too.
                    std::unique_ptr<filesizelimit::FileSizeLimit> full;
                    if (c.Full)
                        full = std::make_unique<filesizelimit::FileSizeLimit>(512);
                    d->btnOK->click();
                }
                stayed = d->isVisible();
                d->reject();
            });
            EXPECT_FALSE(TExcelExport_UI::Show_DlgExport(QString(), QStringLiteral("名单"),
                TExcelExport_UI::DataSetExportProc(ds, TExportLayout::FromDataSet(ds)), ini));
            EXPECT_TRUE(stayed);
            ASSERT_EQ(ui.Messages.size(), 1);
            EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("无法导出"));
            const QStringList told = ui.Messages[0].Text.split(QStringLiteral("\r\n\r\n"));
            ASSERT_EQ(told.size(), 3) << ui.Messages[0].Text.toStdString();
            EXPECT_EQ(told[0], QStringLiteral("导出失败：无法写入文件！"));
            EXPECT_EQ(told[1], path);
            // The reason in a shop's words, not the system's or the library's.
            EXPECT_FALSE(told[2].trimmed().isEmpty());
            // A message passed on from the system, such as "Permission denied", would bring Latin
            // letters with it.
            EXPECT_FALSE(told[2].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << told[2].toStdString();
            if (c.Full) {
                EXPECT_TRUE(told[2].contains(QStringLiteral("磁盘空间"))) << told[2].toStdString();
            }
            // Only the full-disk case may find a file at path, the older one. This check also
            // covers /proc, which the folder listing below does not reach.
            EXPECT_FALSE(QFileInfo::exists(path) && !c.Full);
            // The ini was not there when the first listing was made, so it has to go before the
            // two are compared.
            QFile::remove(ini);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), before);
            // The listing compares names only. An export that emptied the older file and then
            // failed would still pass it, so the content is read as well.
            QFile old(dir.filePath(QStringLiteral("old.csv")));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("an older export"));
        }
}
