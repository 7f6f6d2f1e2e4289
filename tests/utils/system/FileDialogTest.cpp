/*
 * Checks the dialog helpers of TxWin, its special folder lookups and the conversion of
 * pipe-separated filters into Qt's form. Dialog tests queue answers in a ScriptedUi, call a helper
 * and inspect the recorded requests; folder tests fill SpecialFolders by number before asking. The
 * start folder is expected without a final slash for these dialogs, whereas the special folder
 * getters add one. The filter functions work on text alone and need no ScriptedUi.
 */
#include "support/ScriptedUi.h"
#include "utils/system/xWin.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TxWinFileDialogs, OpenDialogsOfferTheirFilterThenAllFiles)
{
    struct Case {
        // The helpers in the table share this signature of path and title, so one loop can run
        // them through a plain function pointer.
        QString (*show)(const QString&, const QString&);
        QString filter;
    };
    const Case cases[] = {
        {&TxWin::ShowDialog_OpenFile_csv, u"文本文档(*.csv)|*.csv|全部文件(*.*)|*.*"_qs},
        {&TxWin::ShowDialog_OpenFile_jpg, u"jpg图片文件(*.jpg)|*.jpg|全部文件(*.*)|*.*"_qs},
        {&TxWin::ShowDialog_OpenFile_jpg_png,
            u"jpg或者png图片文件(*.jpg; *.png)|*.jpg; *.png|全部文件(*.*)|*.*"_qs},
        {&TxWin::ShowDialog_OpenFile_txt, u"文本文档(*.txt)|*.txt|全部文件(*.*)|*.*"_qs},
        {&TxWin::ShowDialog_OpenFile_xls, u"Microsoft Excel 文件(*.xls)|*.xls|全部文件(*.*)|*.*"_qs},
        {&TxWin::ShowDialog_OpenFile_xls_csv,
            u"Excel或者csv文件(*.xls; *.csv)|*.xls; *.csv|全部文件(*.*)|*.*"_qs},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        ui.PathAnswers.enqueue(u"/data/chosen.csv"_qs);
        // The chosen csv path comes back unchanged from the jpg and xls helpers too: the filter
        // shapes the request and does not check the answer.
        EXPECT_EQ(c.show(u"C:\\data\\in.csv"_qs, u"导入"_qs), u"/data/chosen.csv"_qs);
        ASSERT_EQ(ui.Dialogs.size(), 1);
        const DialogRequest& d = ui.Dialogs[0];
        EXPECT_EQ(d.Kind, u"open"_qs);
        EXPECT_EQ(d.Filter, c.filter);
        EXPECT_EQ(d.Title, u"导入"_qs);
        EXPECT_EQ(d.InitialDir, u"/data"_qs);
        EXPECT_EQ(d.FileName, u"in.csv"_qs);
    }
}

TEST(TxWinFileDialogs, PlainOpenDialogAndOneFilterWithoutAllFiles)
{
    ScriptedUi ui;
    EXPECT_EQ(TxWin::ShowDialog_OpenFile(u"/data/in.txt"_qs), QString()) << "cancelled";
    // The final false leaves out the all-files pair. The label is put together from name and mask,
    // so Excel and *.xls give Excel(*.xls).
    EXPECT_EQ(
        TxWin::ShowDialog_OpenFile(u"/data/in.xls"_qs, u"t"_qs, u"Excel"_qs, u"*.xls"_qs, false), QString());
    ASSERT_EQ(ui.Dialogs.size(), 2);
    EXPECT_EQ(ui.Dialogs[0].Filter, QString());
    EXPECT_EQ(ui.Dialogs[0].Title, QString());
    EXPECT_EQ(ui.Dialogs[0].InitialDir, u"/data"_qs);
    EXPECT_EQ(ui.Dialogs[0].FileName, u"in.txt"_qs);
    EXPECT_EQ(ui.Dialogs[1].Filter, u"Excel(*.xls)|*.xls"_qs);
}

TEST(TxWinFileDialogs, SaveDialogStartsInAFolderOrProposesTheLastName)
{
    // A real folder is needed because dir.path() has no final slash, so its text looks like a
    // folder plus a file name. Existing folders become the start folder whole, while
    // C:\out\list.csv is split into /out and list.csv.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedUi ui;
    TxWin::ShowDialog_SaveFile(dir.path(), u"另存为"_qs);
    TxWin::ShowDialog_SaveFile(u"C:\\out\\list.csv"_qs, u"另存为"_qs);
    ASSERT_EQ(ui.Dialogs.size(), 2);
    for (const DialogRequest& d : ui.Dialogs) {
        EXPECT_EQ(d.Kind, u"save"_qs);
        EXPECT_EQ(d.Title, u"另存为"_qs);
        EXPECT_EQ(d.Filter, u"全部文件(*.*)|*.*"_qs);
    }
    EXPECT_EQ(ui.Dialogs[0].InitialDir, dir.path());
    EXPECT_EQ(ui.Dialogs[0].FileName, QString());
    EXPECT_EQ(ui.Dialogs[1].InitialDir, u"/out"_qs);
    EXPECT_EQ(ui.Dialogs[1].FileName, u"list.csv"_qs);
}

TEST(TxWinFileDialogs, FolderDialogs)
{
    ScriptedUi ui;
    // One answer serves the first call; the other two are cancelled and only their requests are
    // checked.
    ui.PathAnswers.enqueue(u"/picked"_qs);
    EXPECT_EQ(TxWin::ShowDialog_SelectDir(u"C:\\old"_qs), u"/picked"_qs);
    TxWin::ShowDialog_SelectDir_1(u"/old"_qs);
    TxWin::ShowDialog_SelectDir_3(u"/old"_qs);
    ASSERT_EQ(ui.Dialogs.size(), 3);
    EXPECT_EQ(ui.Dialogs[0].Kind, u"folder"_qs);
    EXPECT_EQ(ui.Dialogs[0].InitialDir, u"/old"_qs);
    EXPECT_EQ(ui.Dialogs[0].Title, QString());
    EXPECT_EQ(ui.Dialogs[1].Title, u"选择文件夹"_qs);
    EXPECT_EQ(ui.Dialogs[2].Title, QString());
}

TEST(TxWinSpecialFolders, EndWithASlashOrAreEmpty)
{
    ScriptedUi ui;
    // This entry has no final slash and the next one has: the getters add a slash only where it is
    // absent, so a file name can be appended directly.
    ui.SpecialFolders.insert(16, u"/home/u/桌面"_qs);
    ui.SpecialFolders.insert(7, u"/home/u/.config/autostart/"_qs);
    ui.SpecialFolders.insert(2, u"/home/u/.local/share/applications"_qs);
    EXPECT_EQ(TxWin::GetDesktopDir(), u"/home/u/桌面/"_qs);
    EXPECT_EQ(TxWin::GetStartupDir(), u"/home/u/.config/autostart/"_qs);
    EXPECT_EQ(TxWin::GetProgramsDir(), u"/home/u/.local/share/applications/"_qs);
    // An empty folder must stay empty. With a slash added it would name the root.
    EXPECT_EQ(TxWin::GetFavoritesDir(), QString());
    EXPECT_EQ(TxWin::GetSpecialDir_ProgramFiles_X86(), QString());
    EXPECT_EQ(TxWin::GetWindowsDir(), QString());
    EXPECT_TRUE(TxWin::GetTempDir().endsWith(u'/'));
}

// Masks come from the part after the pipe, with semicolons and spaces reduced to single spaces;
// the bracketed copy in the text is dropped, and so is a last text without masks.
// NameFiltersInBothCases keeps each mask as written and adds the lower and upper case forms that
// differ from it: *.Xls becomes *.Xls *.xls *.XLS, while *.* stays single.
TEST(UiServicesFilter, QtFiltersTakeTheMasksFromTheMaskPart)
{
    const struct {
        QString filter;
        QString qt;
    } cases[] = {
        {u"Excel文件(*.xls)|*.xls|全部文件(*.*)|*.*"_qs, u"Excel文件 (*.xls);;全部文件 (*.*)"_qs},
        {u"图片文件(*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png"_qs,
            u"图片文件 (*.bmp *.jpg *.jpeg *.png)"_qs},
        {u"jpg或者png图片文件(*.jpg; *.png)|*.jpg; *.png"_qs, u"jpg或者png图片文件 (*.jpg *.png)"_qs},
        {u"Text|*.txt|dangling"_qs, u"Text (*.txt)"_qs},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQtFileDialogFilter(c.filter), c.qt) << c.filter.toStdString();

    // For the desktop's own dialog, which matches masks with letter case.
    EXPECT_EQ(NameFiltersInBothCases({u"jpg或者png图片文件 (*.jpg *.PNG)"_qs, u"fdb数据文件 (*.fdb)"_qs,
                  u"全部文件 (*.*)"_qs, u"Mixed (*.Xls)"_qs, u"No masks"_qs}),
        (QStringList {u"jpg或者png图片文件 (*.jpg *.JPG *.PNG *.png)"_qs, u"fdb数据文件 (*.fdb *.FDB)"_qs,
            u"全部文件 (*.*)"_qs, u"Mixed (*.Xls *.xls *.XLS)"_qs, u"No masks"_qs}));
}
