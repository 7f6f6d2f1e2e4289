// Address import from sheets: the titles resource, title matching (blanks of
// both widths, joined address columns), the preview, the refusals of the
// first row and the counts of an import done twice; the old data file.

#include "address/ExpressAddressImport.h"
#include "address/AddressModule.h"
#include "address/ExpressAddress.h"
#include "address/screens/DlgImportExpressAddress.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/ZipPackage.h"
#include "utils/system/UiServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

// Every hand-back of freed memory to the system is counted on its way to the
// allocator: when the program gives memory back is what the user sees of it.
namespace {
int trimsSoFar = 0;
}

extern "C" int malloc_trim(size_t APad) noexcept
{
    ++trimsSoFar;
    using TTrim = int (*)(size_t);
    static const auto allocators = reinterpret_cast<TTrim>(dlsym(RTLD_NEXT, "malloc_trim"));
    return allocators ? allocators(APad) : 0;
}

namespace expressaddressimporttest_detail {

using C = TExpressAddressImportFieldsConfig;

QString WriteCsv(const QTemporaryDir& ADir, const QString& AName, const QString& AText)
{
    const QString path = ADir.filePath(AName);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(AText.toUtf8());
    return path;
}

// A one-sheet workbook ("Sheet1") around the given shared texts and sheet XML.
QString WriteBook(
    const QTemporaryDir& ADir, const QString& AName, const QByteArray& AShared, const QByteArray& ASheet)
{
    const QString path = ADir.filePath(AName);
    const QList<QPair<QString, QByteArray>> parts = {
        {QStringLiteral("xl/workbook.xml"),
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
            "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/sharedStrings.xml"), AShared},
        {QStringLiteral("xl/worksheets/sheet1.xml"), ASheet},
    };
    EXPECT_TRUE(WriteZipPackage(path, parts));
    return path;
}

// A one-sheet workbook like WriteBook, its shared texts and sheet written by
// the writers as they are packed (parts larger than memory cost none).
QString WriteLargeBook(const QTemporaryDir& ADir, const QString& AName, const TZipPartWriter& AShared,
    const TZipPartWriter& ASheet)
{
    const auto whole = [](const QByteArray& AText) {
        return [AText](QIODevice& AFile) { return AFile.write(AText) == AText.size(); };
    };
    const QString path = ADir.filePath(AName);
    const QList<QPair<QString, TZipPartWriter>> parts = {
        {QStringLiteral("xl/workbook.xml"),
            whole("<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                  "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
            whole("<Relationships><Relationship Id=\"rId1\" "
                  "Target=\"worksheets/sheet1.xml\"/></Relationships>")},
        {QStringLiteral("xl/sharedStrings.xml"), AShared},
        {QStringLiteral("xl/worksheets/sheet1.xml"), ASheet},
    };
    EXPECT_TRUE(WriteZipPackageStreamed(path, parts));
    return path;
}

// The address import dialog of the benchmarks' child program opens ASheet,
// which it must refuse: what it told (its stderr) and its peak resident size
// in KiB (-1 when it did not refuse the sheet or could not run).
struct TChildRead {
    QString Told;
    long PeakKiB = -1;
};

QString SheetImportChild()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../bench/pp_sheet_import_child"));
}

TChildRead OpenRefusedInChild(const QString& ASheet)
{
    TChildRead read;
    const QByteArray program = QFile::encodeName(SheetImportChild());
    const QByteArray sheet = QFile::encodeName(ASheet);
    int out[2];
    if (::pipe(out) != 0)
        return read;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("address-refused"),
            const_cast<char*>(sheet.constData()), const_cast<char*>("0"), nullptr};
        ::execv(program.constData(), argv);
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return read;
    read.Told = QString::fromUtf8(told);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        read.PeakKiB = usage.ru_maxrss;
    return read;
}

// What the sheet grid and the preview showed when a read began.
struct ShownAtRead {
    static inline const TDlgImportExpressAddressFromExcel* Dialog = nullptr;
    static inline QList<QPair<int, int>> Seen;
    static void Note(const QString&, int)
    {
        if (Dialog)
            Seen << qMakePair(Dialog->DBGridEh1->model()->rowCount(), Dialog->Preview().size());
    }
};

} // namespace expressaddressimporttest_detail

TEST(ExpressAddressImportFields, ResourceAndTitleMatching)
{
    using namespace expressaddressimporttest_detail;
    C config;
    ASSERT_TRUE(config.LoadFromRes());
    EXPECT_EQ(config.FNameFields.size(), 6);
    EXPECT_EQ(config.FAddressFields.size(), 28);
    EXPECT_EQ(config.FCompanyNameFields.size(), 4 + 5 * 4 + 1);
    EXPECT_EQ(config.FMobilePhoneNumberFields.size(), 12 + 5 * 8);
    EXPECT_EQ(config.FPostCodeFields.size(), 2 + 5 * 2);
    EXPECT_EQ(config.FRemarkFields, QStringList {u"备注"_qs});
    struct Case {
        QString title;
        int dest;
    } cases[] = {{u"收 件 人"_qs, C::dName}, {u"收　件　人"_qs, C::dName}, {u"省"_qs, C::dAddress},
        {u"客户"_qs, C::dCompany}, {u"收件人公司"_qs, C::dCompany}, {u"客户手机号码"_qs, C::dPhone},
        {u"联系邮编"_qs, C::dPostCode}, {u"备注"_qs, C::dRemark}, {u"金额"_qs, -1}, {QString(), -1}};
    for (const Case& c : cases)
        EXPECT_EQ(config.Match(c.title), c.dest) << c.title.toStdString();

    QStringList list;
    C::AddNames_ByLine(u"  甲，乙?,  , 丙  "_qs, list);
    EXPECT_EQ(list, (QStringList {u"甲"_qs, u"乙"_qs, u"丙"_qs}));
}

// A sheet may give as many rows as the book has room for entries, no more:
// the book and the sheet read into it stay within the program's memory.
TEST(ExpressAddressImportFields, ASheetIsReadOnlyAsFarAsTheBookHasRoom)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    const QString path = WriteCsv(dir, u"地址.csv"_qs,
        u"姓名,地址,手机电话\r\n张三,杭州市文一路1号,138\r\n李四,上海市世纪大道2号,139\r\n王五,北京市1号,137\r\n"_qs);
    const struct {
        int book;
        QString error;
    } cases[] = {
        {0, QString()},
        {TExpressAddressImport::MaxBookEntries - 3, QString()},
        {TExpressAddressImport::MaxBookEntries - 2,
            u"表格太大：工作表“地址.csv”多于3行，软件无法读取。\r\n"
            u"地址簿里已有1048573个地址，最多还能导入2行（地址簿最多容纳1048575个地址）。"_qs},
    };
    for (const auto& c : cases) {
        TxSheet sheet;
        QString error;
        EXPECT_EQ(
            TxSheetFile::ReadDefaultSheet(path, sheet, error, TExpressAddressImport::SheetLimits(c.book)),
            c.error.isEmpty())
            << c.book;
        EXPECT_EQ(error, c.error) << c.book << ": " << error.toStdString();
        EXPECT_EQ(sheet.rowCount, c.error.isEmpty() ? 4 : 0) << c.book;
    }
}

TEST(ExpressAddressImportFields, PreviewJoinsAddressColumnsAndChecksTheFirstRow)
{
    using namespace expressaddressimporttest_detail;
    C config;
    ASSERT_TRUE(config.LoadFromRes());
    const QList<QStringList> rows = {
        {u"姓名"_qs, u"省"_qs, u"市"_qs, u"县"_qs, u"详细地址"_qs, u"金额"_qs, u"电话"_qs},
        {u"张三"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路1号"_qs, u"9"_qs, u"13800000000"_qs},
        {QString(), QString(), QString(), QString(), QString(), u"5"_qs, QString()},
        {u"李四"_qs, QString(), u"上海市"_qs, QString(), u"世纪大道2号"_qs, QString(), QString()},
    };
    const auto preview
        = TExpressAddressImport::BuildPreview(TExpressAddressImport::MatchTitles(config, rows.first()), rows);
    ASSERT_EQ(preview.size(), 2); // the row with only an unknown column gives none
    EXPECT_EQ(preview[0].Values[C::dAddress], u"浙江省 杭州市 西湖区 文一路1号"_qs);
    EXPECT_EQ(preview[0].OriginalRecNo, 2);
    EXPECT_EQ(preview[1].Values[C::dAddress], u"上海市 世纪大道2号"_qs);
    EXPECT_EQ(preview[1].OriginalRecNo, 4);
    EXPECT_TRUE(TExpressAddressImport::CheckFirstRow(preview).isEmpty());

    QList<TExpressAddressPreviewRow> noPhone = {preview[1]};
    EXPECT_EQ(TExpressAddressImport::CheckFirstRow(noPhone), u"手机电话为空，不是完整地址，不能导入！"_qs);
    EXPECT_EQ(TExpressAddressImport::CheckFirstRow(QList<TExpressAddressPreviewRow>()),
        u"姓名为空，不是完整地址，不能导入！"_qs);
}

class ExpressAddressImportDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        previousBook = std::exchange(ExpressAddressListSlot(), &book);
    }
    void TearDown() override
    {
        ExpressAddressListSlot() = previousBook;
        SetAnyDB(previousDb);
    }

    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TExpressAddressList book;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    TExpressAddressList* previousBook = nullptr;
    ScriptedUi ui;
};

TEST_F(ExpressAddressImportDb, TheSameSheetImportedTwiceImportsNothingTheSecondTime)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    const QString path = WriteCsv(dir, u"地址.csv"_qs,
        u"收 件 "
        u"人,地址,手机电话,备注\r\n张三,杭州市文一路1号,13800000000,老客户\r\n李四,上海市世纪大道2号,,\r\n"
        u"王五,,13900000000,\r\n"_qs);
    for (int pass = 0; pass < 2; ++pass) {
        TDlgImportExpressAddressFromExcel dlg;
        dlg.Init_IsSender(false);
        ASSERT_TRUE(dlg.OpenFile(path));
        EXPECT_EQ(dlg.cdsMain->rowCount(), 3);
        EXPECT_EQ(dlg.FSheetModel->headerData(0, Qt::Horizontal).toString(), u"A"_qs);
        // The sheet grid shows every row read, the title row first.
        const QAbstractItemModel* shown = dlg.DBGridEh1->model();
        EXPECT_EQ(shown->rowCount(), 4);
        EXPECT_EQ(shown->index(1, 0).data().toString(), u"张三"_qs);
        EXPECT_EQ(shown->index(3, 2).data().toString(), u"13900000000"_qs);
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        ASSERT_TRUE(dlg.DoImport());
    }
    ASSERT_EQ(ui.Messages.size(), 4);
    EXPECT_EQ(ui.Messages[1].Text,
        u"导入结束。\r\n成功导入地址 2 个\r\n忽略重复地址 0 个\r\n忽略不完整地址 1 个"_qs);
    EXPECT_EQ(ui.Messages[1].Caption, u"导入结束"_qs);
    EXPECT_EQ(ui.Messages[3].Text,
        u"导入结束。\r\n成功导入地址 0 个\r\n忽略重复地址 2 个\r\n忽略不完整地址 1 个"_qs);
    db.CommitTrans();
    EXPECT_EQ(
        db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address where IsSender = 0")),
        2);
    EXPECT_EQ(
        db.DoSelect_ScalarStr(QStringLiteral("select Remark from t_Express_Address where Name = '张三'")),
        u"老客户"_qs);
    // Imported entries read "never printed" like entries added by hand.
    EXPECT_EQ(
        db.DoSelect_ScalarInt(QStringLiteral(
            "select count(*) from t_Express_Address where LastPrintedDateTime = '1900-01-01 00:00:00'")),
        2);
}

TEST_F(ExpressAddressImportDb, SheetWithoutKnownTitlesIsRefusedAndTheOldDataFileIsExplained)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    ASSERT_TRUE(dlg.OpenFile(WriteCsv(dir, u"x.csv"_qs, u"甲,乙\r\n1,2\r\n"_qs)));
    EXPECT_EQ(dlg.cdsMain->rowCount(), 0);
    EXPECT_FALSE(dlg.DoImport());
    EXPECT_EQ(ui.LastMessage(), u"姓名为空，不是完整地址，不能导入！"_qs);

    // A Firebird file is refused before anything else; an old data file cannot be read here.
    const QString fdb = dir.filePath(u"data.fdb"_qs);
    QFile f(fdb);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromHex("0100393000000000"));
    f.close();
    ui.PathAnswers.enqueue(fdb);
    EXPECT_FALSE(TAddressModule::ImportOldDataFile(nullptr));
    EXPECT_EQ(ui.LastMessage(), u"这是一个fdb数据库文件，不是V3.20的数据文件，不能导入！"_qs);
    ui.PathAnswers.enqueue(WriteCsv(dir, u"data.dat"_qs, u"Standard Jet DB"_qs));
    EXPECT_FALSE(TAddressModule::ImportOldDataFile(nullptr));
    EXPECT_TRUE(ui.LastMessage().contains(u"不能读取Access数据库"_qs));
}

TEST_F(ExpressAddressImportDb, TemplateLinksSaveSampleSheetsThatImportWhole)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    EXPECT_EQ(
        dlg.lblNote->text(), u"岚杉软件能识别大部分的地址表格。如果不能识别，请下载以下excel表格模板。"_qs);
    EXPECT_EQ(
        dlg.lblXls001->text(), u"导入表格001.xlsx  格式：姓名 | 地址 | 单位名称 | 手机电话 | 邮编 | 备注"_qs);
    EXPECT_EQ(dlg.lblXls002->text(),
        u"导入表格002.xlsx  格式：姓名 | 省 | 市 | 县 | 地址 | 单位名称 | 手机电话 | 邮编 | 备注"_qs);

    // A click on the second link: saved where the user said, then opened.
    const QString path = dir.filePath(u"导入表格002.xlsx"_qs);
    ui.PathAnswers.enqueue(path);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.lblXls002, &release);
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].FileName, u"导入表格002.xlsx"_qs);
    EXPECT_EQ(ui.LastMessage(), u"成功保存到%1\r\n\r\n立即打开吗？"_qs.arg(path));
    EXPECT_EQ(ui.ShellOpened, QStringList {path});

    // Both samples are read back as complete addresses; the split address joins.
    for (int no : {1, 2}) {
        const QString file = dir.filePath(TExpressAddressImportTemplates::FileName(no));
        QString error;
        ASSERT_TRUE(no == 2 || TExpressAddressImportTemplates::WriteToFile(no, file, error))
            << error.toStdString();
        TDlgImportExpressAddressFromExcel sheet;
        ASSERT_TRUE(sheet.OpenFile(file));
        ASSERT_EQ(sheet.Preview().size(), 3);
        const TExpressAddressPreviewRow& first = sheet.Preview().at(0);
        EXPECT_EQ(first.Values[C::dName], u"张三"_qs);
        EXPECT_EQ(first.Values[C::dAddress],
            no == 1 ? u"浙江省杭州市西湖区文三路100号"_qs : u"浙江省 杭州市 西湖区 文三路100号"_qs);
        EXPECT_EQ(first.Values[C::dPostCode], u"310012"_qs);
        EXPECT_EQ(sheet.Preview().at(2).Values[C::dPhone], u"010-65001234"_qs);
        EXPECT_TRUE(TExpressAddressImport::CheckFirstRow(sheet.Preview()).isEmpty());
    }
}

// What a user does: "打开Excel文件" chooses the sheet in the file dialog; the
// preview grid shows each sheet row's recognised values ("省", "市" and
// "详细地址" joined, an unknown column left out, a row with nothing known
// skipped); a click on a sheet row brings the preview to that row; "确定，
// 开始导入" and Yes store the rows, read back from the address book's table.
TEST_F(ExpressAddressImportDb, AUserChoosesTheSheetSeesItsPreviewAndImportsIt)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    const QString path = WriteCsv(dir, u"客户.csv"_qs,
        u"姓名,省,市,详细地址,金额,电话,备注\r\n"
        u"张三,浙江省,杭州市,文一路1号,9,13800000000,老客户\r\n"
        u",,,,5,,\r\n"
        u"李四,,上海市,世纪大道2号,,13900000000,\r\n"
        u"王五,广东省,,科技园8号,,,月结\r\n"_qs);
    ui.PathAnswers.enqueue(path);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // "真的要导入吗！"
    QList<QStringList> previewShown;
    QStringList previewTitles;
    int previewRowOfClick = -1;
    modaldriver::WhenShown<TDlgImportExpressAddressFromExcel>([&](TDlgImportExpressAddressFromExcel* d) {
        d->btnOpenExcelFile->click();
        const QAbstractItemModel* shown = d->DBGridEh2->model();
        for (int c = 0; c < shown->columnCount(); ++c)
            previewTitles << shown->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < shown->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < shown->columnCount(); ++c)
                row << shown->index(r, c).data().toString();
            previewShown << row;
        }
        // A click on 李四's sheet row (the fourth); the preview follows once
        // the sheet grid's timer has fired.
        QEventLoop followed;
        QObject::connect(
            d->TimerAfterScroll1, &QTimer::timeout, &followed, &QEventLoop::quit, Qt::QueuedConnection);
        // The window system's click gives the grid the focus before the
        // press arrives; a sent event does not.
        d->DBGridEh1->setFocus(Qt::MouseFocusReason);
        QWidget* port = d->DBGridEh1->viewport();
        const QPoint at = d->DBGridEh1->visualRect(d->DBGridEh1->model()->index(3, 0)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, port->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(port, &click);
        }
        if (d->TimerAfterScroll1->isActive())
            followed.exec();
        previewRowOfClick = d->DBGridEh2->currentIndex().row();
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgImportExpressAddressFromExcel_UI::Show(nullptr, false));

    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Title, u"打开Excel文件"_qs);
    // The file types the dialog offers, the sheets first.
    EXPECT_EQ(
        ToQtFileDialogFilter(ui.Dialogs[0].Filter), u"Excel文件 (*.xls *.xlsx *.csv);;全部文件 (*.*)"_qs);
    EXPECT_EQ(previewTitles,
        (QStringList {u"姓名"_qs, u"地址"_qs, u"单位名称"_qs, u"手机电话"_qs, u"邮编"_qs, u"备注"_qs}));
    const QList<QStringList> expected {
        {u"张三"_qs, u"浙江省 杭州市 文一路1号"_qs, QString(), u"13800000000"_qs, QString(), u"老客户"_qs},
        {u"李四"_qs, u"上海市 世纪大道2号"_qs, QString(), u"13900000000"_qs, QString(), QString()},
        {u"王五"_qs, u"广东省 科技园8号"_qs, QString(), QString(), QString(), u"月结"_qs},
    };
    EXPECT_EQ(previewShown, expected);
    EXPECT_EQ(previewRowOfClick, 1);
    EXPECT_EQ(
        ui.LastMessage(), u"导入结束。\r\n成功导入地址 3 个\r\n忽略重复地址 0 个\r\n忽略不完整地址 0 个"_qs);

    db.CommitTrans();
    QList<QStringList> stored;
    db.DoSelect_EachRow(QStringLiteral("select Name, DetailedAddress, PhoneMobileNo, Remark, IsSender "
                                       "from t_Express_Address order by PhoneMobileNo, Name"),
        [&stored](const TDataSet& ARow) {
            stored << QStringList {ARow.FieldByName(u"Name"_qs).AsString(),
                ARow.FieldByName(u"DetailedAddress"_qs).AsString(),
                ARow.FieldByName(u"PhoneMobileNo"_qs).AsString(), ARow.FieldByName(u"Remark"_qs).AsString(),
                ARow.FieldByName(u"IsSender"_qs).AsString()};
        });
    const QList<QStringList> book {
        {u"王五"_qs, u"广东省 科技园8号"_qs, QString(), u"月结"_qs, u"0"_qs},
        {u"张三"_qs, u"浙江省 杭州市 文一路1号"_qs, u"13800000000"_qs, u"老客户"_qs, u"0"_qs},
        {u"李四"_qs, u"上海市 世纪大道2号"_qs, u"13900000000"_qs, QString(), u"0"_qs},
    };
    EXPECT_EQ(stored, book);
}

// A row whose address (its columns joined) or remark is longer than the book
// keeps is not stored cut: it is left out, and the summary names its sheet
// row and the field; a row of exactly the width is stored whole.
TEST_F(ExpressAddressImportDb, ARowLongerThanTheBookKeepsIsLeftOutAndNamed)
{
    using namespace expressaddressimporttest_detail;
    const QString street = QString(93, QChar(0x4E1C)); // "浙江省 " + 93 + " 1号": 100 characters
    const QString remark501 = QString(501, QChar(0x5907));
    QTemporaryDir dir;
    const QString path = WriteCsv(dir, u"长地址.csv"_qs,
        u"姓名,省,地址,电话,备注\r\n"_qs + u"张三,浙江省,%1 1号,13800000000,\r\n"_qs.arg(street)
            + u"李四,浙江省,%1 12号,13900000000,\r\n"_qs.arg(street)
            + u"王五,浙江省,文一路1号,13700000000,%1\r\n"_qs.arg(remark501));
    ui.PathAnswers.enqueue(path);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // "真的要导入吗！"
    modaldriver::WhenShown<TDlgImportExpressAddressFromExcel>([](TDlgImportExpressAddressFromExcel* d) {
        d->btnOpenExcelFile->click();
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgImportExpressAddressFromExcel_UI::Show(nullptr, false));
    EXPECT_EQ(ui.LastMessage().toStdString(),
        u"导入结束。\r\n成功导入地址 1 个\r\n忽略重复地址 0 个\r\n忽略不完整地址 0 个\r\n"
        u"忽略过长地址 2 个（第3行：收件人详细地址太长：最多可保存100个字符，现有101个字符，请删减。）"_qs
            .toStdString());

    db.CommitTrans();
    QStringList stored;
    db.DoSelect_EachRow(QStringLiteral("select Name, DetailedAddress, Remark from t_Express_Address"),
        [&stored](const TDataSet& ARow) {
            stored << ARow.Fields(0)->AsString() + u'|' + ARow.Fields(1)->AsString() + u'|'
                    + ARow.Fields(2)->AsString();
        });
    EXPECT_EQ(stored.join(u'\n').toStdString(), u"张三|浙江省 %1 1号|"_qs.arg(street).toStdString());
}

// The import keeps the book's rule of "the same address": blanks, commas of
// both widths, a leading colon and the case of Latin letters do not count;
// anything else does (post code, phone, company, a full-width blank, a tab
// or a colon inside, full-width letters, the other side). A row the sheet
// already gave is repeated too. Each row's remark says which one it is.
TEST_F(ExpressAddressImportDb, RowsTheSameAsTheBookAreRepeatedAndOthersImported)
{
    using namespace expressaddressimporttest_detail;
    const auto record = [](const QString& AName, const QString& AAddress, const QString& ACompany,
                            const QString& APhone, const QString& APostCode) {
        TAddressRecord r;
        r.SetName(AName);
        r.SetDetailedAddress(AAddress);
        r.SetCompanyName(ACompany);
        r.SetPhoneMobileNo(APhone);
        r.SetPostCode(APostCode);
        return r;
    };
    ASSERT_TRUE(book.SaveAddressRecord(
        record(u"张三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs), false));
    ASSERT_TRUE(book.SaveAddressRecord(
        record(u"Li Lei"_qs, u"Room A, 88 Road"_qs, QString(), u"139"_qs, QString()), false));
    ASSERT_TRUE(book.SaveAddressRecord(
        record(u"王五"_qs, u"上海市世纪大道2号"_qs, QString(), u"137"_qs, QString()), true));

    const struct Case {
        const char16_t* remark;
        QString name, address, company, phone, postCode;
        const char* outcome; // "repeated", "imported", "incomplete"
    } cases[] = {
        {u"同一地址", u"张三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs,
            "repeated"},
        {u"空格", u"张 三"_qs, u" 杭州市 文一路 1号 "_qs, u"茶 行"_qs, u"138 0000 0000"_qs, u"310012"_qs,
            "repeated"},
        {u"逗号", u"张三"_qs, u"杭州市,文一路，1号"_qs, u"茶行"_qs, u"13800000000,"_qs, u"310012"_qs,
            "repeated"},
        {u"大小写", u"LI LEI"_qs, u"room a, 88 road"_qs, QString(), u"139"_qs, QString(), "repeated"},
        {u"开头冒号", u"：张三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs,
            "repeated"},
        {u"邮编不同", u"张三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310013"_qs,
            "imported"},
        {u"电话不同", u"张三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000001"_qs, u"310012"_qs,
            "imported"},
        {u"单位不同", u"张三"_qs, u"杭州市文一路1号"_qs, u"茶庄"_qs, u"13800000000"_qs, u"310012"_qs,
            "imported"},
        {u"全角空格", u"张　三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs,
            "imported"},
        {u"制表符", u"张\t三"_qs, u"杭州市文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs,
            "imported"},
        {u"中间冒号", u"张三"_qs, u"杭州市:文一路1号"_qs, u"茶行"_qs, u"13800000000"_qs, u"310012"_qs,
            "imported"},
        {u"全角字母", u"Ｌｉ Ｌｅｉ"_qs, u"Room A, 88 Road"_qs, QString(), u"139"_qs, QString(), "imported"},
        {u"发件人", u"王五"_qs, u"上海市世纪大道2号"_qs, QString(), u"137"_qs, QString(), "imported"},
        {u"新地址", u"赵六"_qs, u"北京市1号"_qs, QString(), u"135"_qs, QString(), "imported"},
        {u"表内重复", u"赵 六"_qs, u"北京市1号"_qs, QString(), u"135"_qs, QString(), "repeated"},
        {u"没有地址", u"钱七"_qs, QString(), QString(), u"136"_qs, QString(), "incomplete"},
    };
    // The rule itself, as the book's own look-up gives it, for the rows
    // the book decides.
    for (const Case& c : cases) {
        const QString remark = QString::fromUtf16(c.remark);
        if (remark == u"表内重复"_qs || remark == u"没有地址"_qs)
            continue;
        EXPECT_EQ(
            book.FindReceiverByRecord(record(c.name, c.address, c.company, c.phone, c.postCode)) != nullptr,
            std::string(c.outcome) == "repeated")
            << remark.toStdString();
    }

    const auto quoted = [](const QString& AText) { return u"\""_qs + AText + u"\""_qs; };
    QString csv = u"姓名,地址,单位名称,手机电话,邮编,备注\r\n"_qs;
    for (const Case& c : cases)
        csv += QStringList {quoted(c.name), quoted(c.address), quoted(c.company), quoted(c.phone),
                   quoted(c.postCode), QString::fromUtf16(c.remark)}
                   .join(u',')
            + u"\r\n"_qs;
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    dlg.Init_IsSender(false);
    ASSERT_TRUE(dlg.OpenFile(WriteCsv(dir, u"规则.csv"_qs, csv)));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    ASSERT_TRUE(dlg.DoImport());
    EXPECT_EQ(
        ui.LastMessage(), u"导入结束。\r\n成功导入地址 9 个\r\n忽略重复地址 6 个\r\n忽略不完整地址 1 个"_qs);

    db.CommitTrans();
    QStringList stored;
    db.DoSelect_EachRow(QStringLiteral("select Remark from t_Express_Address where IsSender = 0"),
        [&stored](const TDataSet& ARow) { stored << ARow.FieldByName(u"Remark"_qs).AsString(); });
    for (const Case& c : cases) {
        const QString remark = QString::fromUtf16(c.remark);
        EXPECT_EQ(stored.count(remark), std::string(c.outcome) == "imported" ? 1 : 0) << remark.toStdString();
    }
}

// Every value of a sheet row lands in its own column, on the side chosen,
// with the keys counted up from the book's largest; the book holds the same
// entries, under the same keys.
TEST_F(ExpressAddressImportDb, EachValueIsStoredInItsColumnAndTheBookHoldsTheSame)
{
    using namespace expressaddressimporttest_detail;
    ASSERT_TRUE(db.DoExecNonQuery(
        QStringLiteral("insert into t_Express_Address (AddressID, Name, DetailedAddress, IsSender) "
                       "values (41, '老客户', '杭州市文三路9号', 1)")));
    ASSERT_TRUE(book.LoadFromDB_All());
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    dlg.Init_IsSender(true);
    ASSERT_TRUE(dlg.OpenFile(WriteCsv(dir, u"发件人.csv"_qs,
        u"姓名,地址,单位名称,手机电话,邮编,备注\r\n"
        u"张三,浙江省杭州市西湖区文三路100号,杭州张记茶行,13812345678,310012,老客户\r\n"
        u"李四,广东省深圳市南山区科技园南路8号,,0755-86001234,518057,\r\n"_qs)));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    ASSERT_TRUE(dlg.DoImport());
    EXPECT_EQ(
        ui.LastMessage(), u"导入结束。\r\n成功导入地址 2 个\r\n忽略重复地址 0 个\r\n忽略不完整地址 0 个"_qs);

    db.CommitTrans();
    QList<QStringList> stored;
    db.DoSelect_EachRow(QStringLiteral("select AddressID, Name, DetailedAddress, CompanyName, PhoneMobileNo, "
                                       "PostCode, Remark, IsSender, GroupName, PrintedCount, "
                                       "LastPrintedDateTime from t_Express_Address where AddressID > 41 "
                                       "order by AddressID"),
        [&stored](const TDataSet& ARow) {
            QStringList row;
            for (int c = 0; c < 10; ++c)
                row << ARow.Fields(c)->AsString();
            row << (ARow.Fields(10)->AsDateTime() == TExpressAddress::NeverPrinted ? u"never"_qs : u"?"_qs);
            stored << row;
        });
    const QList<QStringList> expected {
        {u"42"_qs, u"张三"_qs, u"浙江省杭州市西湖区文三路100号"_qs, u"杭州张记茶行"_qs, u"13812345678"_qs,
            u"310012"_qs, u"老客户"_qs, u"1"_qs, QString(), u"0"_qs, u"never"_qs},
        {u"43"_qs, u"李四"_qs, u"广东省深圳市南山区科技园南路8号"_qs, QString(), u"0755-86001234"_qs,
            u"518057"_qs, QString(), u"1"_qs, QString(), u"0"_qs, u"never"_qs},
    };
    const auto lines = [](const QList<QStringList>& ARows) {
        QStringList text;
        for (const QStringList& row : ARows)
            text << row.join(u'|');
        return text.join(u'\n').toStdString();
    };
    EXPECT_EQ(lines(stored), lines(expected));
    QList<QStringList> held;
    for (int i = 1; i < book.Count(); ++i) {
        const TExpressAddress* e = book.Items(i);
        held << QStringList {QString::number(e->AddressID), e->Name, e->DetailedAddress, e->CompanyName,
            e->PhoneMobileNo, e->PostCode, e->Remark, e->IsSender ? u"1"_qs : u"0"_qs, e->GroupName,
            QString::number(e->PrintedCount),
            e->LastPrintedDateTime == TExpressAddress::NeverPrinted ? u"never"_qs : u"?"_qs};
    }
    EXPECT_EQ(lines(held), lines(expected));
}

// A sheet longer than a batch is let go of as its rows are stored: the rows
// after read whole (their texts lie in blocks after the ones given back), a
// row the same as one of a batch let go of is still found repeated, and the
// grids are emptied once the import ends.
TEST_F(ExpressAddressImportDb, ASheetLetGoOfAsItIsStoredStoresEveryRowWhole)
{
    using namespace expressaddressimporttest_detail;
    constexpr int rows = 4100; // three batches; the remarks fill two blocks of texts before the third
    const auto remark
        = [](int ARow) { return u"%1-"_qs.arg(ARow) + QString(450, QChar(0x4E00 + ARow % 500)); };
    QString csv = u"姓名,地址,手机电话,备注\r\n"_qs;
    for (int r = 1; r <= rows; ++r) {
        const bool again = r == rows - 50; // the first row, loosely
        csv += (again ? u"客户 1,杭州市文一路1号,13800000001,%1\r\n"_qs.arg(remark(r))
                      : u"客户%1,杭州市文一路%1号,138%2,%3\r\n"_qs.arg(r)
                            .arg(r, 8, 10, QLatin1Char('0'))
                            .arg(remark(r)));
    }
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    dlg.Init_IsSender(false);
    ASSERT_TRUE(dlg.OpenFile(WriteCsv(dir, u"长表.csv"_qs, csv)));
    ASSERT_EQ(dlg.Preview().size(), rows);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    ASSERT_TRUE(dlg.DoImport());
    EXPECT_EQ(ui.LastMessage(),
        u"导入结束。\r\n成功导入地址 %1 个\r\n忽略重复地址 1 个\r\n忽略不完整地址 0 个"_qs.arg(rows - 1));
    EXPECT_EQ(dlg.DBGridEh1->model()->rowCount(), 0);
    EXPECT_EQ(dlg.DBGridEh2->model()->rowCount(), 0);

    db.CommitTrans();
    QStringList stored;
    db.DoSelect_EachRow(QStringLiteral("select Name, Remark from t_Express_Address order by AddressID"),
        [&stored](const TDataSet& ARow) {
            stored << ARow.Fields(0)->AsString() + u'|' + ARow.Fields(1)->AsString();
        });
    QStringList expected;
    for (int r = 1; r <= rows; ++r)
        if (r != rows - 50)
            expected << u"客户%1|"_qs.arg(r) + remark(r);
    ASSERT_EQ(stored.size(), expected.size());
    for (qsizetype i = 0; i < stored.size(); ++i)
        ASSERT_EQ(stored.at(i).toStdString(), expected.at(i).toStdString()) << "stored row " << i + 1;
    EXPECT_EQ(book.Count(), rows - 1);
}

// A second sheet opened in the same window is read after the window let go
// of the first: while it is read, neither grid shows a row of the first.
TEST_F(ExpressAddressImportDb, ASecondSheetIsReadAfterTheFirstIsLetGo)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    TDlgImportExpressAddressFromExcel dlg;
    ASSERT_TRUE(dlg.OpenFile(WriteCsv(dir, u"一.csv"_qs,
        u"姓名,地址,手机电话\r\n张三,杭州市文一路1号,138\r\n李四,上海市世纪大道2号,139\r\n"_qs)));
    ASSERT_EQ(dlg.Preview().size(), 2);

    const TUiWidgetLookups previous = UiWidgetLookups();
    TUiWidgetLookups lookups = previous;
    lookups.WorkProgress = &ShownAtRead::Note;
    SetUiWidgetLookups(lookups);
    ShownAtRead::Dialog = &dlg;
    ShownAtRead::Seen.clear();
    const bool opened
        = dlg.OpenFile(WriteCsv(dir, u"二.csv"_qs, u"姓名,地址,手机电话\r\n王五,北京市1号,137\r\n"_qs));
    ShownAtRead::Dialog = nullptr;
    SetUiWidgetLookups(previous);

    ASSERT_TRUE(opened);
    ASSERT_FALSE(ShownAtRead::Seen.isEmpty());
    EXPECT_EQ(ShownAtRead::Seen.first(), qMakePair(0, 0));
    EXPECT_EQ(dlg.DBGridEh1->model()->rowCount(), 2);
    ASSERT_EQ(dlg.Preview().size(), 1);
    EXPECT_EQ(dlg.Preview().at(0).Values[C::dName], u"王五"_qs);
}

// A sheet of either template as tall as Excel allows is read (its stated
// size is within what the import holds); a sheet that says it is larger is
// refused from that statement, before its texts or rows are read (both are
// broken here: reading them would fail otherwise).
TEST_F(ExpressAddressImportDb, AFullHeightTemplateOpensAndALargerSheetIsRefusedFromItsSize)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    for (int no : {1, 2}) {
        const QStringList titles = TExpressAddressImportTemplates::Titles(no);
        QByteArray shared = "<sst>";
        QByteArray row = "<row r=\"1\">";
        for (int c = 0; c < titles.size(); ++c) {
            shared += "<si><t>" + titles.at(c).toUtf8() + "</t></si>";
            row += "<c r=\"" + QByteArray(1, char('A' + c)) + "1\" t=\"s\"><v>" + QByteArray::number(c)
                + "</v></c>";
        }
        shared += "<si><t>张三</t></si><si><t>杭州市文一路1号</t></si></sst>";
        const QByteArray last = QByteArray(1, char('A' + titles.size() - 1));
        const QByteArray sheet = "<worksheet><dimension ref=\"A1:" + last + "1048576\"/><sheetData>" + row
            + "</row><row r=\"1048576\"><c r=\"A1048576\" t=\"s\"><v>" + QByteArray::number(titles.size())
            + "</v></c><c r=\"" + QByteArray(1, char('A' + titles.indexOf(u"地址"_qs)))
            + "1048576\" t=\"s\"><v>" + QByteArray::number(titles.size() + 1)
            + "</v></c></row></sheetData></worksheet>";
        TDlgImportExpressAddressFromExcel dlg;
        ASSERT_TRUE(dlg.OpenFile(WriteBook(dir, u"满表%1.xlsx"_qs.arg(no), shared, sheet)))
            << no << ": " << ui.LastMessage().toStdString();
        EXPECT_EQ(dlg.DBGridEh1->model()->rowCount(), 1048576) << no;
        ASSERT_EQ(dlg.Preview().size(), 1) << no;
        EXPECT_EQ(dlg.Preview().at(0).Values[C::dName], u"张三"_qs) << no;
        EXPECT_EQ(dlg.Preview().at(0).OriginalRecNo, 1048576) << no;
    }

    const QByteArray broken = "<sst><si><t>姓名</t></si><si><t>未完";
    const QByteArray tooWide
        = "<worksheet><dimension ref=\"A1:M1048576\"/><sheetData><row r=\"1\"><c r=\"A1\"";
    TDlgImportExpressAddressFromExcel dlg;
    EXPECT_FALSE(dlg.OpenFile(WriteBook(dir, u"太大.xlsx"_qs, broken, tooWide)));
    EXPECT_TRUE(ui.LastMessage().contains(u"表格太大：工作表“Sheet1”用到了1048576行、13列"_qs))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(dlg.DBGridEh1->model()->rowCount(), 0);
}

// A sheet refused when opened gives what the window held back to the system
// before the user is told, and a sheet opened and not imported gives it back
// when the window is closed: as after an import, not only after a later one.
TEST_F(ExpressAddressImportDb, ARefusedOrUnimportedSheetIsGivenBackToTheSystem)
{
    using namespace expressaddressimporttest_detail;
    QTemporaryDir dir;
    const QString readable
        = WriteCsv(dir, u"地址.csv"_qs, u"姓名,地址,手机电话\r\n张三,杭州市文一路1号,138\r\n"_qs);
    const QString tooLarge = WriteBook(dir, u"太大.xlsx"_qs, "<sst><si><t>姓名</t></si></sst>",
        "<worksheet><dimension ref=\"A1:M1048576\"/><sheetData><row r=\"1\"><c r=\"A1\"");
    ui.PathAnswers.enqueue(readable);
    ui.PathAnswers.enqueue(tooLarge);
    ui.PathAnswers.enqueue(readable);
    QList<int> trimsWhenTold;
    ui.OnShown = [&trimsWhenTold](const QString&) { trimsWhenTold << trimsSoFar; };
    int trimsBeforeRefusal = 0;
    int trimsBeforeClose = 0;
    int rowsShownAfterRefusal = -1;
    modaldriver::WhenShown<TDlgImportExpressAddressFromExcel>([&](TDlgImportExpressAddressFromExcel* d) {
        d->btnOpenExcelFile->click();
        trimsBeforeRefusal = trimsSoFar;
        d->btnOpenExcelFile->click();
        rowsShownAfterRefusal = d->DBGridEh1->model()->rowCount();
        d->btnOpenExcelFile->click();
        trimsBeforeClose = trimsSoFar;
        d->btnCancel->click();
    });
    EXPECT_FALSE(TDlgImportExpressAddressFromExcel_UI::Show(nullptr, false));

    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(u"表格太大"_qs)) << ui.Messages[0].Text.toStdString();
    ASSERT_EQ(trimsWhenTold.size(), 1);
    EXPECT_GT(trimsWhenTold[0], trimsBeforeRefusal);
    EXPECT_EQ(rowsShownAfterRefusal, 0);
    EXPECT_GT(trimsSoFar, trimsBeforeClose);
    db.CommitTrans();
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address")), 0);
}

// Two small workbooks that unpack to far more than they hold: shared texts
// of about 1 GB in UTF-16 (1,100,000 texts of 480 letters), and a sheet
// holding 600 MiB of blanks between two cells (under the 1,024 MB unpacked
// cap). Opened in the address import dialog, each is refused with a reason,
// and what is held is counted as it is read: the program never passes 1 GiB
// (its peak read from the child program that opened it).
TEST(ExpressAddressImportMemory, AWorkbookThatUnpacksToGigabytesIsRefusedWithinAGigabyte)
{
    using namespace expressaddressimporttest_detail;
    if (!QFileInfo::exists(SheetImportChild()))
        GTEST_SKIP() << "the benchmarks' child is not built: " << SheetImportChild().toStdString();
    QTemporaryDir dir;
    const QByteArray text = "<si><t>" + QByteArray(480, 'x') + "</t></si>";
    const QByteArray oneCell
        = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>姓名</t></is></c></row>";
    const auto shared = [&text](QIODevice& AFile) {
        if (AFile.write("<sst>") != 5)
            return false;
        QByteArray chunk;
        for (int i = 0; i < 1000; ++i)
            chunk += text;
        for (int i = 0; i < 1100; ++i)
            if (AFile.write(chunk) != chunk.size())
                return false;
        return AFile.write("</sst>") == 6;
    };
    const auto blanks = [&oneCell](QIODevice& AFile) {
        if (AFile.write(oneCell) != oneCell.size())
            return false;
        const QByteArray chunk(1 << 20, ' ');
        for (int i = 0; i < 600; ++i)
            if (AFile.write(chunk) != chunk.size())
                return false;
        const QByteArray end = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>张三</t></is></c></row>"
                               "</sheetData></worksheet>";
        return AFile.write(end) == end.size();
    };
    const auto small = [](const QByteArray& AText) {
        return [AText](QIODevice& AFile) { return AFile.write(AText) == AText.size(); };
    };
    const struct {
        const char* What;
        QString Sheet;
        QString Told;
    } cases[] = {
        {"shared texts",
            WriteLargeBook(dir, u"文字.xlsx"_qs, shared, small(oneCell + "</sheetData></worksheet>")),
            u"表格太大：表格文件中的单元格文字超过软件能容纳的384MB，软件无法读取。"_qs},
        {"blanks", WriteLargeBook(dir, u"空白.xlsx"_qs, small("<sst/>"), blanks),
            u"表格文件中的工作表“Sheet1”里有一段超过16MB的连续文字（或空白）"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_LT(QFileInfo(c.Sheet).size(), 16 << 20);
        const TChildRead read = OpenRefusedInChild(c.Sheet);
        EXPECT_TRUE(read.Told.contains(c.Told)) << read.Told.toStdString();
        ASSERT_GT(read.PeakKiB, 0) << read.Told.toStdString();
        EXPECT_LT(read.PeakKiB, 1024 * 1024) << "peak " << read.PeakKiB / 1024 << " MiB";
    }
}
