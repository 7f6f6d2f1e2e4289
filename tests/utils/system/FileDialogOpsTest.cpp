/*
 * Checks the filter texts TxFile builds and the requests its open and save dialogs pass to the
 * user interface. A ScriptedUi stands in for the screen: a test queues paths in PathAnswers, a
 * dialog function takes one as the user's choice, and the request recorded in Dialogs is then
 * compared field by field. A dialog shown with no answer queued counts as cancelled, but its
 * request is recorded all the same.
 */
#include "support/ScriptedUi.h"
#include "utils/system/xFile.h"

#include <gtest/gtest.h>

TEST(TxFileDialogs, FilterTextsJoinThePairsAsGiven)
{
    EXPECT_EQ(TxFile::GetOpenFileDialogFilterText(u"Excel"_qs, u"*.xls"_qs), u"Excel|*.xls"_qs);
    EXPECT_EQ(TxFile::GetOpenFileDialogFilterText(u"Excel"_qs, u"*.xls"_qs, u"csv"_qs, u"*.csv"_qs),
        u"Excel|*.xls|csv|*.csv"_qs);
    EXPECT_EQ(TxFile::GetOpenFileDialogFilterText(
                  u"图片(*.jpg)"_qs, u"*.jpg"_qs, u"文本"_qs, u"*.txt;*.csv"_qs, u"全部文件"_qs, u"*.*"_qs),
        u"图片(*.jpg)|*.jpg|文本|*.txt;*.csv|全部文件|*.*"_qs);
    // Empty parts are not dropped: the separator between text and mask remains, so the result is
    // "|" and not an empty text.
    EXPECT_EQ(TxFile::GetOpenFileDialogFilterText(QString(), QString()), u"|"_qs);
}

TEST(TxFileDialogs, OpenDialogStartsInTheFolderOfThePath)
{
    struct Case {
        QString initPath;
        QString initialDir;
        QString fileName;
    };
    // The folder part is expected in local form with its final slash: C:\data\in.csv loses the
    // drive and splits into /data/ and in.csv. A bare name leaves InitialDir empty.
    const Case cases[] = {
        {u"C:\\data\\in.csv"_qs, u"/data/"_qs, u"in.csv"_qs},
        {u"/data/sub/in.csv"_qs, u"/data/sub/"_qs, u"in.csv"_qs},
        {u"C:\\data\\"_qs, u"/data/"_qs, QString()}, // a folder: no name proposed
        {u"/data/sub/"_qs, u"/data/sub/"_qs, QString()},
        {u"in.csv"_qs, QString(), u"in.csv"_qs},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        ui.PathAnswers.enqueue(u"/data/chosen.csv"_qs);
        EXPECT_EQ(
            TxFile::SelectFile_OpenDialog(c.initPath, u"导入"_qs, u"csv|*.csv"_qs), u"/data/chosen.csv"_qs);
        // ASSERT leaves the test here on a wrong count, because Dialogs[0] would otherwise be read
        // from an empty list.
        ASSERT_EQ(ui.Dialogs.size(), 1) << c.initPath.toStdString();
        const DialogRequest& d = ui.Dialogs[0];
        EXPECT_EQ(d.Kind, u"open"_qs);
        EXPECT_EQ(d.Title, u"导入"_qs);
        EXPECT_EQ(d.Filter, u"csv|*.csv"_qs) << "passed unchanged";
        EXPECT_EQ(d.InitialDir, c.initialDir) << c.initPath.toStdString();
        EXPECT_EQ(d.FileName, c.fileName) << c.initPath.toStdString();
    }
}

TEST(TxFileDialogs, CancelledDialogsGiveEmpty)
{
    ScriptedUi ui;
    ui.SpecialFolders.insert(16, u"/home/u/Desktop"_qs);
    // No answer is queued, so all three calls are cancelled. The save variants must not add .csv
    // to the empty path, or the caller would take ".csv" for a chosen file.
    EXPECT_EQ(TxFile::SelectFile_OpenDialog(u"/data/in.csv"_qs, u"t"_qs, u"csv|*.csv"_qs), QString());
    EXPECT_EQ(TxFile::SelectFile_SaveDialog(0, u"/data/out.csv"_qs, u"t"_qs, u"csv|*.csv"_qs), QString());
    EXPECT_EQ(TxFile::SelectFile_SaveDialog_Desktop(0, u"out.csv"_qs, u"t"_qs, u"csv|*.csv"_qs), QString());
    ASSERT_EQ(ui.Dialogs.size(), 3) << "every dialog was shown";
    EXPECT_EQ(ui.Dialogs[0].Kind, u"open"_qs);
    EXPECT_EQ(ui.Dialogs[1].Kind, u"save"_qs);
    EXPECT_EQ(ui.Dialogs[2].Kind, u"save"_qs);
}

TEST(TxFileDialogs, SaveDialogAddsTheProposedExtensionToABareName)
{
    struct Case {
        QString initPath;
        QString answer;
        QString result;
    };
    // The extension comes from initPath and not from the filter: the last two rows have a csv
    // filter but no extension in the path, so the answer stays bare. An extension the user typed
    // wins, letter case included, so report.txt does not become report.txt.csv.
    const Case cases[] = {
        {u"C:\\out\\list.csv"_qs, u"/x/report"_qs, u"/x/report.csv"_qs},
        {u"C:\\out\\list.csv"_qs, u"/x.d/report"_qs,
            u"/x.d/report.csv"_qs}, // a dotted folder is no extension
        {u"C:\\out\\list.csv"_qs, u"/x/report.txt"_qs, u"/x/report.txt"_qs},
        {u"C:\\out\\list.csv"_qs, u"/x/report.CSV"_qs, u"/x/report.CSV"_qs},
        {u"C:\\out\\list"_qs, u"/x/report"_qs, u"/x/report"_qs},
        {u"C:\\out.d\\"_qs, u"/x/report"_qs, u"/x/report"_qs},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        ui.PathAnswers.enqueue(c.answer);
        EXPECT_EQ(TxFile::SelectFile_SaveDialog(0, c.initPath, u"另存为"_qs, u"csv|*.csv"_qs), c.result)
            << c.initPath.toStdString() << " / " << c.answer.toStdString();
    }
}

TEST(TxFileDialogs, SaveDialogStartsInTheFolderOfThePath)
{
    ScriptedUi ui;
    ui.PathAnswers.enqueue(u"/out/a.csv"_qs);
    EXPECT_EQ(TxFile::SelectFile_SaveDialog(0, u"C:\\out\\list.csv"_qs, u"另存为"_qs, u"csv|*.csv"_qs),
        u"/out/a.csv"_qs);
    // This second dialog is cancelled, as the one answer is used up; only its recorded request
    // matters here.
    TxFile::SelectFile_SaveDialog(0, u"/out/sub/"_qs, u"另存为"_qs, u"csv|*.csv"_qs);
    ASSERT_EQ(ui.Dialogs.size(), 2);
    EXPECT_EQ(ui.Dialogs[0].Kind, u"save"_qs);
    EXPECT_EQ(ui.Dialogs[0].Title, u"另存为"_qs);
    EXPECT_EQ(ui.Dialogs[0].Filter, u"csv|*.csv"_qs);
    EXPECT_EQ(ui.Dialogs[0].InitialDir, u"/out/"_qs);
    EXPECT_EQ(ui.Dialogs[0].FileName, u"list.csv"_qs);
    EXPECT_EQ(ui.Dialogs[1].InitialDir, u"/out/sub/"_qs);
    EXPECT_EQ(ui.Dialogs[1].FileName, QString());
}

TEST(TxFileDialogs, DesktopSaveDialogStartsOnTheDesktop)
{
    ScriptedUi ui;
    // Registered without a final slash, while InitialDir below is expected with one.
    ui.SpecialFolders.insert(16, u"/home/u/Desktop"_qs);
    // The answer has no extension, and the filter offers only *.*, so the expected .pdf can come
    // only from the proposed name label.pdf.
    ui.PathAnswers.enqueue(u"/home/u/Desktop/label"_qs);
    EXPECT_EQ(
        TxFile::SelectFile_SaveDialog_Desktop(0, u"label.pdf"_qs, u"保存为..."_qs, u"All Files(*.*)|*.*"_qs),
        u"/home/u/Desktop/label.pdf"_qs);
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Kind, u"save"_qs);
    EXPECT_EQ(ui.Dialogs[0].Title, u"保存为..."_qs);
    EXPECT_EQ(ui.Dialogs[0].Filter, u"All Files(*.*)|*.*"_qs);
    EXPECT_EQ(ui.Dialogs[0].InitialDir, u"/home/u/Desktop/"_qs);
    EXPECT_EQ(ui.Dialogs[0].FileName, u"label.pdf"_qs);

    // Without a desktop folder the name alone is proposed.
    ui.SpecialFolders.clear();
    TxFile::SelectFile_SaveDialog_Desktop(0, u"label.pdf"_qs, u"保存为..."_qs, u"All Files(*.*)|*.*"_qs);
    ASSERT_EQ(ui.Dialogs.size(), 2);
    EXPECT_EQ(ui.Dialogs[1].InitialDir, QString());
    EXPECT_EQ(ui.Dialogs[1].FileName, u"label.pdf"_qs);
}
