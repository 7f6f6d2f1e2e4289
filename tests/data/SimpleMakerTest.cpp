/*
 * Exports small tables to CSV and XLSX and checks the files that come out. A maker is filled from
 * left to right with columns and cells, a line break ends each row, a footer may follow, and
 * SaveToFile writes the result. CSV is compared byte for byte, while a workbook is opened as a zip
 * archive and its XML parts are searched. Other tests cover the choice of a maker by format,
 * targets that cannot be replaced, and what happens to an old file when a write succeeds or fails.
 * The last one sends a whole data set through a layout.
 */
#include "data/SimpleMaker.h"
#include "data/DataSet.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <dlfcn.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

namespace simplemakertest_detail {

// A file that cannot be opened gives the same empty array as an empty file. The tests compare with
// content that is not empty, so both cases fail there.
QByteArray ReadAll(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns an empty string when the archive does not open or has no such entry, so a caller should
// check for that before it searches the text.
QString ZipEntry(const QString& AZipPath, const QString& AEntry)
{
    QuaZip zip(AZipPath);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(AEntry))
        return QString();
    // Reads the entry that setCurrentFile selected above; the archive object must stay open as
    // long as this one reads from it.
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The n-th (0-based) <xf> of <cellXfs> in styles.xml.
QString CellXf(const QString& AStyles, int AIndex)
{
    // Cuts out the cellXfs section first, because styles.xml also lists xf elements under
    // cellStyleXfs, and counting those would shift the index.
    const qsizetype start = AStyles.indexOf(QLatin1String("<cellXfs"));
    const QString part = AStyles.mid(start, AStyles.indexOf(QLatin1String("</cellXfs>")) - start);
    const QRegularExpression xf(QStringLiteral("<xf [^>]*>"));
    auto it = xf.globalMatch(part);
    // A cell's s attribute is a 0-based position in this section, so s="2" means the third xf. An
    // index past the end falls through to the empty string.
    for (int i = 0; it.hasNext(); ++i) {
        const QString m = it.next().captured(0);
        if (i == AIndex)
            return m;
    }
    return QString();
}

} // namespace simplemakertest_detail

using namespace simplemakertest_detail;

TEST(SimpleMakerTest, CsvTwoColumnsOneRecordAndFooterGiveThreeCrLfLinesWithBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    auto maker = TxSimpleMaker::CreateMaker(ffcsv, path);
    ASSERT_TRUE(maker);
    maker->AddColumn(QStringLiteral("单号"), 20);
    maker->AddColumn(QStringLiteral("备注"), 10);
    maker->AddLineBreak();
    maker->AddCell(QStringLiteral("007"));
    // Contains quotes to be escaped, and an alignment and a number format, which leave no trace in
    // a CSV file.
    maker->AddCell(QStringLiteral("说\"明\""), Qt::AlignRight, QStringLiteral("0.00"));
    maker->AddLineBreak();
    // The footer spans two columns but is written as one field, and it ends its own line: no
    // AddLineBreak follows, yet the expected bytes close with CR LF.
    maker->AddFooterLine(QStringLiteral("合计：1"), 2);
    ASSERT_TRUE(maker->SaveToFile(path));
    // The file starts with the three bytes of the UTF-8 mark, every field is quoted, and a quote
    // inside a field is doubled. The last cell thus ends in three quotes: two for its own, one
    // that closes the field.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral("\"单号\",\"备注\"\r\n\"007\",\"说\"\"明\"\"\"\r\n\"合计：1\"\r\n").toUtf8();
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(SimpleMakerTest, CsvCellForms)
{
    TSimpleMaker_csv csv;
    TDateTime dt = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 3, 5, 14, 7, 9, 0, dt));
    // The same moment in both forms: 14:07:09 is cut to 14:07 here, and AddCellDate below leaves
    // out the time altogether.
    csv.AddCell(dt);
    csv.AddCellDate(dt);
    csv.AddCell(QString());
    csv.AddLineBreak();
    csv.AddLineBreak(); // an empty line is kept
    csv.AddCell(QStringLiteral("a,b"));
    // Lines() holds finished lines only. The "a,b" cell is still pending, so there are two
    // entries, the second one empty.
    EXPECT_EQ(
        csv.Lines(), QStringList({QStringLiteral("\"2024-03-05 14:07\",\"2024-03-05\",\"\""), QString()}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    ASSERT_TRUE(csv.SaveToFile(path)); // the unfinished line is ended first
    // The first CR LF ends the date line and the second is the empty line; the comma stays inside
    // the quoted field.
    EXPECT_TRUE(ReadAll(path).endsWith("\r\n\r\n\"a,b\"\r\n"));
    EXPECT_FALSE(csv.SaveToFile(dir.filePath(QStringLiteral("missing/x.csv"))));
}

TEST(SimpleMakerTest, CreateMakerByFormat)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.out"));
    // The maker is a temporary that lives until the end of the statement, so the pointer is only
    // compared with null and never kept. The same path serves all three calls, which shows that
    // the format decides and not the file's extension.
    EXPECT_NE(dynamic_cast<TSimpleMaker_csv*>(TxSimpleMaker::CreateMaker(ffcsv, path).get()), nullptr);
    EXPECT_NE(dynamic_cast<TSimpleMaker_xls*>(TxSimpleMaker::CreateMaker(ffxls, path).get()), nullptr);
    // A format without a maker gives null and shows no message, unlike the blocked target in the
    // next test.
    EXPECT_EQ(TxSimpleMaker::CreateMaker(ffet, path), nullptr);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST(SimpleMakerTest, ExistingTargetIsKeptUntilReplacedAndBlockedTargetIsRefused)
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // False means that nothing stands in the way: an existing file that can be replaced is no
    // obstacle and raises no message.
    EXPECT_FALSE(TSimpleMaker::CheckFile_ExistedAndReadonly(path, true));
    EXPECT_EQ(ReadAll(path), QByteArray("old")); // not deleted before the new file exists

    // A folder in the way cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
    const QString blocked = dir.filePath(QStringLiteral("taken.csv"));
    EXPECT_EQ(TxSimpleMaker::CreateMaker(ffcsv, blocked), nullptr);
    // Fatal, because the lines below read Messages[0]. The count of one also shows that the
    // earlier check of old.csv raised no message.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("无法导出"));
    EXPECT_EQ(ui.Messages[0].Text,
        QStringLiteral("要导出的目标文件已经存在，并且写保护或者被其它软件打开！\r\n\r\n") + blocked);
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconStop);
    // With false as the second argument the blocked target is still reported through the result,
    // but the message count stays at one.
    EXPECT_TRUE(TSimpleMaker::CheckFile_ExistedAndReadonly(blocked, false));
    EXPECT_EQ(ui.Messages.size(), 1);
}

TEST(SimpleMakerTest, XlsxKeepsTextFormatMergesFooterAndSetsWidths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    TSimpleMaker_xls xls;
    xls.AddColumn(QStringLiteral("编号"), 12);
    xls.AddColumn(QStringLiteral("数量"), 8);
    xls.AddColumn(QStringLiteral("日期"), 18);
    xls.AddLineBreak();
    xls.AddCell(QStringLiteral("007"));
    xls.AddCell(QStringLiteral("5.5"), Qt::AlignRight, QStringLiteral("0.00"));
    // The added 0.25 is a quarter of a day, 06:00, and must not reach the cell.
    xls.AddCellDate(dtv::EncodeDate(2024, 3, 5) + 0.25);
    xls.AddLineBreak();
    // Rows and columns count from 1. The header took row 1 and the record row 2, so the next cell
    // would go to A3.
    EXPECT_EQ(xls.NextRow(), 3);
    EXPECT_EQ(xls.NextCol(), 1);
    // The footer moves on to the next row by itself, as the row number 4 below shows.
    xls.AddFooterLine(QStringLiteral("共1条"), 3);
    EXPECT_EQ(xls.NextRow(), 4);
    ASSERT_TRUE(xls.SaveToFile(path)) << xls.LastError().toStdString();

    const QString sheet = ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = ZipEntry(path, QStringLiteral("xl/sharedStrings.xml"));
    const QString styles = ZipEntry(path, QStringLiteral("xl/styles.xml"));
    ASSERT_FALSE(sheet.isEmpty());

    // Widths of the three columns.
    EXPECT_TRUE(
        sheet.contains(QRegularExpression(QStringLiteral("<col min=\"1\" max=\"1\" width=\"12[.\"]"))));
    // The class after the number allows a width written as 18 or with decimals, but not one such
    // as 180 that merely begins with the same digits.
    EXPECT_TRUE(
        sheet.contains(QRegularExpression(QStringLiteral("<col min=\"3\" max=\"3\" width=\"18[.\"]"))));
    // The footer spans A3:C3.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"A3:C3\"/>")));

    // "007" is a string cell with the text number format (built-in 49).
    const QRegularExpression a2(QStringLiteral("<c r=\"A2\" s=\"(\\d+)\" t=\"s\"><v>(\\d+)</v></c>"));
    // The first group is the cell's style index, looked up in cellXfs; the second is its index
    // into the shared strings, because t="s" cells hold no text themselves.
    const auto m = a2.match(sheet);
    ASSERT_TRUE(m.hasMatch()) << sheet.toStdString();
    EXPECT_TRUE(CellXf(styles, m.captured(1).toInt()).contains(QStringLiteral("numFmtId=\"49\"")));
    const QRegularExpression si(QStringLiteral("<si><t>([^<]*)</t></si>"));
    QStringList shared;
    for (auto it = si.globalMatch(strings); it.hasNext();)
        shared << it.next().captured(1);
    // Guards the index used on the next line.
    ASSERT_GT(shared.size(), m.captured(2).toInt());
    EXPECT_EQ(shared[m.captured(2).toInt()], QStringLiteral("007"));

    // A number text in a general column becomes a number; the date keeps only the day.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B2\" s=\"\\d+\"><v>5.5</v></c>"))));
    // int() cuts the serial number to the whole day, and the closing tag must follow directly, so
    // a cell that still had the .25 would not match.
    EXPECT_TRUE(sheet.contains(QRegularExpression(
        QStringLiteral("<c r=\"C2\" s=\"\\d+\"><v>%1</v></c>").arg(int(dtv::EncodeDate(2024, 3, 5))))));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd;@\"")));
}

// In the program the browser loads the system's minizip before any export;
// the workbook must still zip through it, not through QuaZip's names. The
// fault shows when this is the process's first workbook (run it alone).
TEST(SimpleMakerTest, XlsxIsWrittenWhenMinizipIsLoadedAlready)
{
    // RTLD_GLOBAL offers the library's symbols to everything loaded later, which is what creates
    // the possible mix-up of names. The library has to be installed, otherwise the test stops with
    // the loader's message.
    void* minizip = dlopen("libminizip.so.1", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(minizip, nullptr) << dlerror();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    TSimpleMaker_xls xls;
    xls.AddColumn(QStringLiteral("商品名称"), 12);
    xls.AddLineBreak();
    xls.AddCell(QStringLiteral("矿泉水"));
    xls.AddLineBreak();
    ASSERT_TRUE(xls.SaveToFile(path)) << xls.LastError().toStdString();
    // Reading the text back shows that the archive is intact, not just that SaveToFile returned
    // true.
    EXPECT_TRUE(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("矿泉水")));
    dlclose(minizip);
}

TEST(SimpleMakerTest, FailedXlsxWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous export");
    }
    TSimpleMaker_xls xls;
    // Counting from 0 up to and including 16384 gives 16385 cells in one row.
    for (int i = 0; i <= 16384; ++i) // one column more than a worksheet holds
        xls.AddCell(QStringLiteral("x"));
    EXPECT_FALSE(xls.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), QByteArray("previous export"));
    // Hidden files are listed too, since a temporary file may start with a dot; only the old
    // export may be left in the folder.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("keep.xlsx")}));
}

// The new workbook is written under a name of its own and takes the
// target's place in one rename: the old file is replaced whole (a reader
// holding it keeps the old bytes), its permissions stay, and another
// export's temporary file is not touched.
TEST(SimpleMakerTest, XlsxReplacesTheTargetInOneRename)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    // Looks like the temporary file of another export to the same target, so a writer that used
    // this fixed name would overwrite it.
    const QString otherTemp = dir.filePath(QStringLiteral(".~export-out.xlsx.tmp"));
    for (const QString& p : {path, otherTemp}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Opened before the save, so it keeps hold of the old file. Had the target been rewritten in
    // place, the read below would return the new bytes.
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    TSimpleMaker_xls xls;
    xls.AddCell(QStringLiteral("x"));
    ASSERT_TRUE(xls.SaveToFile(path)) << xls.LastError().toStdString();

    EXPECT_EQ(reader.readAll(), QByteArray("previous"));
    // "PK" is the signature at the start of a zip archive.
    EXPECT_TRUE(ReadAll(path).startsWith("PK"));
    const QFile::Permissions kept = QFileInfo(path).permissions();
    EXPECT_TRUE(kept & QFile::ReadOwner && kept & QFile::WriteOwner && kept & QFile::ReadGroup);
    EXPECT_FALSE(kept & QFile::ReadOther); // as the old file had it, not the usual 0644
    EXPECT_EQ(ReadAll(otherTemp), QByteArray("previous"));
    // Exactly these two names may remain, so the export's own temporary file is gone as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({QStringLiteral(".~export-out.xlsx.tmp"), QStringLiteral("out.xlsx")}));
}

TEST(SimpleMakerTest, DataSetExportFollowsTheLayout)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Code"), ftString, 10)->SetDisplayLabel(QStringLiteral("编号"));
    // A hidden field gets no column in the layout, which is why three columns are expected from
    // four fields.
    ds.AddField(QStringLiteral("Secret"), ftString, 10)->SetVisible(false);
    ds.AddField(QStringLiteral("Amount"), ftBCD, 2);
    ds.AddField(QStringLiteral("Day"), ftDate);
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.LoadRecords(
        {{QStringLiteral("007"), QStringLiteral("s"), QStringLiteral("12.50"), dtv::EncodeDate(2024, 1, 2)},
            {QStringLiteral("008"), QVariant(), QVariant(), QVariant()}}));
    // Puts the cursor on the second record, so the export has to go back to the first by itself
    // and return here afterwards.
    ds.Last();

    // The listed field comes first and the other visible ones follow in their field order: Day,
    // Code, Amount. A field without a display label gets its name as caption.
    TExportLayout layout = TExportLayout::FromDataSet(ds, {QStringLiteral("Day")});
    ASSERT_EQ(layout.Columns.size(), 3);
    EXPECT_EQ(layout.Columns[0].FieldName, QStringLiteral("Day"));
    EXPECT_EQ(layout.Columns[1].Caption, QStringLiteral("编号"));
    layout.Footer = QStringLiteral("合计");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ds.csv"));
    TSimpleMaker_csv csv;
    QList<QPair<int, int>> progress;
    ASSERT_TRUE(TxGridExport::ExportDataSet(csv, ds, layout, path, [&](int ACur, int ACount) {
        progress.append({ACur, ACount});
    }));
    // mid(3) skips the byte order mark. The null values of the second record become empty quoted
    // fields, so each line keeps its three columns.
    EXPECT_EQ(QString::fromUtf8(ReadAll(path).mid(3)),
        QStringLiteral(
            "\"Day\",\"编号\",\"Amount\"\r\n\"2024-01-02\",\"007\",\"12.50\"\r\n\"\",\"008\",\"\"\r\n"
            "\"合计\"\r\n"));
    // The callback runs once per record with the records done so far and the total.
    EXPECT_EQ(progress, (QList<QPair<int, int>> {{1, 2}, {2, 2}}));
    EXPECT_EQ(ds.RecNo(), 2); // the cursor stays
}
