#include "WalkShop.h"

#include "address/AddressRecord.h"
#include "address/ExpressAddress.h"
#include "app/Software.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/model/ExpressBatch.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcFriendTalk.h"
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/stock_reports/model/JxcProductionEdit.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "program/ProgramSetup.h"
#include "shell/MainForm.h"
#include "shell/MainFormStartup.h"
#include "support/PdfPrintTarget.h"
#include "ui/LayoutUtils.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/QtTranslations.h"
#include "utils/system/Registry.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PasteGuard.h"
#include "utils/widgets/PrinterPropertyDialog.h"
#include "utils/widgets/xPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace walkshop_detail {

// The first template a shop makes takes the first of the shop's own IDs.
constexpr int OwnWaybillTemplateID = 55550001;

// One printer; every job, whatever prints it, becomes a PDF file.
class TWalkPrinters final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("店里的打印机")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

struct TPrintInto {
    QTemporaryDir Dir;
    TWalkPrinters Printers;
    PdfPrintTarget<IBillPrintTarget> Bills {Dir.path()};
    PdfPrintTarget<IOrderReportPrintTarget> Reports {Dir.path()};
};

// A browser view that shows no page: given to Cainiao's association window
// only (自动关联, whose page is Cainiao's, at a loopback address here), so
// the window opens as with the embedded browser. The maker's pages (the
// home tabs) stay without a browser: their own test covers them.
class TBlankBrowser final : public QWidget, public IWebBrowserControl {
public:
    using QWidget::QWidget;
    void Navigate(const QString& AUrl) override { m_url = AUrl; }
    bool IsBusy() const override { return false; }
    void Stop() override { }
    bool HasDocument() const override { return false; }
    void WriteDocument(const QString&) override { }
    void SetSilent(bool) override { }
    QString LocationURL() const override { return m_url; }

private:
    QString m_url;
};

// What main() does before the main window, once per process; then what
// the test machine must not do: pages of the maker's web service in the
// embedded browser (its own test covers it), paper out of a real printer,
// the system's print dialog.
void InstallProgramOnce()
{
    static const bool installed = [] {
        TPasteGuard::Install();
        TKeyboardHelper::InstallForEveryWindow();
        TQtTranslations::InstallChinese();
        TProgramSetup::Install();
        SetUiApplicationTitle(TCopyright().ApplicationTitle);
        TWebBrowserHelper::SetBrowserCreator([](QWidget* AParent) -> QWidget* {
            if (AParent && AParent->window()->inherits("TDlgAssoVrelWin10"))
                return new TBlankBrowser(AParent);
            return nullptr;
        });
        static TPrintInto print;
        TxPrinter::SetPrinterProvider(&print.Printers);
        TBillPrinter::SetPrintTarget(&print.Bills);
        TOrderReportPrinter::SetPrintTarget(&print.Reports);
        TPrinterPropertyDialogMan::SetRunner([](QPrinter&, QWidget*) {});
        return true;
    }();
    (void)installed;
}

// A folder in memory when the machine has one with room: the program's
// database writes every commit through to the disk, and a walk commits
// often; a busy disk would hold it up.
QString ScratchTemplate()
{
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    constexpr qint64 Room = 512LL * 1024 * 1024;
    if (shm.isValid() && shm.isReady() && !shm.isReadOnly() && shm.bytesAvailable() > Room
        && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return QStringLiteral("/dev/shm/walk-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/walk-XXXXXX");
}

constexpr qint64 Plenty = 10LL * 1024 * 1024 * 1024;

TAddressRecord Address(const QString& AName, const QString& APhone, const QString& AAddress)
{
    TAddressRecord r;
    r.SetName(AName);
    r.SetPhoneMobileNo(APhone);
    r.SetDetailedAddress(AAddress);
    return r;
}

// A row's fields, as TShopState keeps them.
constexpr QChar FieldSeparator(0x1f);

QString Shortened(const QString& AText)
{
    constexpr int Most = 120;
    QString t = AText;
    t.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    t.replace(FieldSeparator, QStringLiteral(" | "));
    return t.size() > Most ? t.left(Most) + QStringLiteral("…") : t;
}

// The first line where two texts differ, each side shortened.
QString FirstDifferingLine(const QString& ABefore, const QString& AAfter)
{
    const QStringList a = ABefore.split(QLatin1Char('\n'));
    const QStringList b = AAfter.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QString();
        const QString y = i < b.size() ? b[i] : QString();
        if (x != y)
            return QStringLiteral("第%1行「%2」→「%3」").arg(i + 1).arg(Shortened(x), Shortened(y));
    }
    return QString();
}

// The lines of a settings file by "[section]key" (a line without "=" is
// its own key), in file order.
QList<std::pair<QString, QString>> KeyedLines(const QByteArray& ABytes)
{
    QList<std::pair<QString, QString>> out;
    QString section;
    for (QString line : QString::fromUtf8(ABytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        out.append({section + (eq < 0 ? line : line.left(eq)), eq < 0 ? QString() : line.mid(eq + 1)});
    }
    return out;
}

// A design's blocks by name (a name met again counted: "名称#2"), each its
// line as stored.
QMap<QString, QString> BlocksByName(const QString& ADesign)
{
    static const QRegularExpression name(QStringLiteral("\\[Name=([^\\]]*)\\]"));
    QMap<QString, QString> out;
    for (const QString& line :
        ADesign.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        QString key = name.match(trimmed).captured(1);
        for (int n = 2; out.contains(key); ++n)
            key = name.match(trimmed).captured(1) + QStringLiteral("#%1").arg(n);
        out.insert(key, trimmed);
    }
    return out;
}

// The items ("[Key=value]") that differ between two lines of one block. A
// place in pixels (Left, Top, Width, Height) written beside the same place
// in millimetres (LeftMM …) is that place again, not a move.
QStringList ChangedItems(const QString& ABefore, const QString& AAfter)
{
    static const QRegularExpression item(QStringLiteral("\\[([^=\\]]*)=([^\\]]*)\\]"));
    const auto items = [](const QString& ALine) {
        QMap<QString, QString> out;
        for (auto m = item.globalMatch(ALine); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            out.insert(one.captured(1), one.captured(2));
        }
        return out;
    };
    const QMap<QString, QString> a = items(ABefore);
    const QMap<QString, QString> b = items(AAfter);
    const auto samePlace = [&](const QString& AKey) {
        static const QStringList pixels = {
            QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")};
        const QString mm = AKey + QStringLiteral("MM");
        return pixels.contains(AKey) && a.contains(mm) && a.value(mm) == b.value(mm);
    };
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if ((b.value(it.key()) != it.value() || !b.contains(it.key())) && !samePlace(it.key()))
            out << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()) && !samePlace(it.key()))
            out << it.key();
    return out;
}

// A design compared block by block by name: a block added ("where+") or
// removed ("where-") is meant where a command of the walk adds or deletes
// one (添加文字, 删除 …); a block kept and changed (moved, another font)
// is meant only in the items a command that ran sets ("where[FontName]":
// 修改字体's 确定), and a move never is. Empty when the design's differences are all meant, else the
// first block that is not.
QString DesignDifference(const QString& AWhere, const QString& ABefore, const QString& AAfter,
    const std::function<QString(const QString&)>& AAllowed)
{
    // A template the walk made has no design until it is first shown.
    if (ABefore.trimmed().isEmpty())
        return QString();
    const QMap<QString, QString> a = BlocksByName(ABefore);
    const QMap<QString, QString> b = BlocksByName(AAfter);
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key())) {
            if (AAllowed(AWhere + QLatin1Char('-')).isEmpty())
                return QStringLiteral("删掉了块「%1」").arg(it.key());
        } else if (b.value(it.key()) != it.value()) {
            const QStringList items = ChangedItems(it.value(), b.value(it.key()));
            QStringList notMeant;
            for (const QString& item : items)
                if (AAllowed(AWhere + QLatin1Char('[') + item + QLatin1Char(']')).isEmpty())
                    notMeant << item;
            if (!items.isEmpty() && notMeant.isEmpty())
                continue;
            // Beside a meant change (the font), the items that are not, each with its values.
            if (notMeant.size() < items.size()) {
                const auto valueOf = [](const QString& ALine, const QString& AItem) {
                    const QRegularExpression item(
                        QStringLiteral("\\[%1=([^\\]]*)\\]").arg(QRegularExpression::escape(AItem)));
                    return Shortened(item.match(ALine).captured(1));
                };
                QStringList named;
                for (const QString& item : std::as_const(notMeant))
                    named << QStringLiteral("%1「%2」→「%3」")
                                 .arg(item, valueOf(it.value(), item), valueOf(b.value(it.key()), item));
                return QStringLiteral("块「%1」改了 %2").arg(it.key(), named.join(QStringLiteral("，")));
            }
            return QStringLiteral("块「%1」改了：「%2」→「%3」")
                .arg(it.key(), Shortened(it.value()), Shortened(b.value(it.key())));
        }
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()) && AAllowed(AWhere + QLatin1Char('+')).isEmpty())
            return QStringLiteral("添了块「%1」").arg(it.key());
    return QString();
}

bool IsDesign(const QString& AWhere)
{
    return AWhere.endsWith(QLatin1String(".BLOCKSCONFIG"));
}

// Whether a settings text (a file, a field holding one) differs from
// ABefore only in keys AAllowed names. A change the keys do not show (a
// line without a key) is never allowed.
bool AllKeysAllowed(const QString& AWhere, const QByteArray& ABefore, const QByteArray& AAfter,
    const std::function<QString(const QString&)>& AAllowed)
{
    const auto a = KeyedLines(ABefore);
    const auto b = KeyedLines(AAfter);
    if (a == b)
        return false;
    QSet<QString> keys;
    for (const auto& line : a)
        if (!b.contains(line))
            keys << line.first;
    for (const auto& line : b)
        if (!a.contains(line))
            keys << line.first;
    return std::all_of(
        keys.begin(), keys.end(), [&](const QString& AKey) { return !AAllowed(AWhere + AKey).isEmpty(); });
}

// The batch window's table (批量打印): two receivers to print to, with a
// remark column ticked earlier, which its print window shows as a block of
// its own (never stored with the design).
void WriteBatchRows()
{
    TDataSet rows;
    TExpressP2Table::DefineFields(rows);
    int next = 1;
    TExpressP2Table::Prepare(rows, next);
    rows.Open();
    for (const auto& [name, phone, address] :
        {std::tuple {"王小明", "13700001111", "上海市浦东新区世纪大道100号"},
            std::tuple {"陈静", "13600002222", "南京市鼓楼区中山路8号"}}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(name));
        rows.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).SetAsString(QString::fromUtf8(phone));
        rows.FieldByName(QStringLiteral("ReceiverDetailedAddress")).SetAsString(QString::fromUtf8(address));
        rows.FieldByName(QStringLiteral("GoodsContent")).SetAsString(QStringLiteral("书籍"));
        rows.FieldByName(QStringLiteral("Remark1")).SetAsString(QStringLiteral("易碎"));
        rows.Post();
    }
    EXPECT_TRUE(QDir().mkpath(TExpressP2Files::DataFolder()));
    EXPECT_TRUE(TExpressP2Table::SaveToFile(rows, TExpressP2Files::TablePath()));
    EXPECT_TRUE(TExpressP2Files::WriteCheckedFieldsName(QStringLiteral("[Remark1]")));
}

} // namespace walkshop_detail

using namespace walkshop_detail;

const QString TWalkShop::Customer = QStringLiteral("华强五金");
const QString TWalkShop::Supplier = QStringLiteral("宏达供应");
const QString TWalkShop::Goods = QStringLiteral("螺丝刀");

TWalkShop::TWalkShop()
    : m_dir(ScratchTemplate())
{
    InstallProgramOnce();
    // Made once, in a start of its own, before this program folder is set.
    const QString seeded = SeededDatabase();
    Prepare();
    EXPECT_TRUE(QFile::copy(seeded, FolderPath(QStringLiteral("data.fdb"))));
    WriteBatchRows();
    // The first kind of batch (Excel固定格式导入) is given a sheet of three
    // receivers when it asks for one: its list, its rows' window and its
    // print window open, and its print pauses after the shop's two a time.
    // Every other file dialog is cancelled.
    const QString sheet = FolderPath(QStringLiteral("home/收件人.csv"));
    QFile file(sheet);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("\uFEFF姓名,地址,单位名称,手机电话,邮编\r\n"
                              "李华,杭州市西湖区文三路1号,华光商行,13500003333,310000\r\n"
                              "赵敏,成都市武侯区人民南路2号,,13400004444,610000\r\n"
                              "孙力,武汉市江汉区解放大道3号,力行贸易,13300005555,430000\r\n")
                   .toUtf8());
    file.close();
    Ui.PathFor = [sheet](const DialogRequest& ARequest) {
        return ARequest.Kind == QLatin1String("open")
                && ARequest.Title == QStringLiteral("打开Excel或者csv文件")
            ? sheet
            : QString();
    };
}

TWalkShop::TWalkShop(bool)
    : m_dir(ScratchTemplate())
{
    Prepare();
}

void TWalkShop::Prepare()
{
    EXPECT_TRUE(m_dir.isValid());
    // The user's own places (desktop, settings, data) in the folder too: a
    // shortcut made on the desktop lands there.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        m_environment.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        const QString place = FolderPath(QLatin1String(name).toString().toLower());
        QDir().mkpath(place);
        qputenv(name, place.toUtf8());
    }
    EXPECT_TRUE(m_maker.start());
    TApplicationHelper::SetExeName(FolderPath(QStringLiteral("ParcelPrinter")));
    TRegistry::SetStoreFolder(FolderPath(QStringLiteral("registry")));
    TxFile::SetFreeSpaceSource([](const QString&) { return Plenty; });
    // The exit backup goes to drive D:, here a folder of the test.
    TxPath::SetDriveMountPoint(QLatin1Char('D'), FolderPath(QStringLiteral("d")));
    // The maker's service at a loopback address that knows no page.
    QFile config(FolderPath(QStringLiteral("ManualConfig.ini")));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    const QString root = m_maker.baseUrl() + QLatin1Char('/');
    // A Cainiao key of the shop's, so 开通菜鸟电子面单's 关联 windows open;
    // Cainiao's pages and services are at the same loopback address.
    config.write(QStringLiteral("[Maker]\r\nCompanyWebsite=%1\r\nClientRootUrl=%1\r\nFilesRootUrl=%1\r\n"
                                "[Cainiao]\r\nAppKey=12345678\r\nAppSecret=walkshop\r\nGrantRoot=%1\r\n"
                                "ExchangeRoot=%1\r\nRegisterUrl=%1\r\nSubscribeUrl=%1\r\nGatewayRoot=%1\r\n"
                                "TemplateRoot=%1\r\nPrintComponentUrl=%2\r\n")
                     .arg(root, QString(root).replace(QStringLiteral("http://"), QStringLiteral("ws://")))
                     .toUtf8());
    // The waybill templates in use: the shop's own copy only, the starter
    // it was made from shown (the last one chosen) but not among them, so a
    // search in 选择模板 lists a template not in use first.
    // Every remembered choice is one the shop made, none a window's default,
    // so a window that writes its default over it (a cancelled dialog
    // turning 一票多件 back to 一票一件) shows. (The batch skips rows printed
    // already, as by default: else its printer window asks first, and the
    // walk's No never opens it.)
    const QString exportDir = FolderPath(QStringLiteral("home/导出/"));
    EXPECT_TRUE(QDir().mkpath(exportDir));
    QFile options(FolderPath(QStringLiteral("Options_ParcelPrinter.ini")));
    EXPECT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(QStringLiteral("[Bill_1001]\r\nBestTemplateIDs=%1\r\nLastTemplateID=990001\r\n"
                                 "LastPrinterName=%2\r\nBatch_PrintCountOnce=2\r\n"
                                 "Batch_AsOneTask=1\r\n"
                                 "[Bill_1002]\r\nLastPrinterName=%2\r\n"
                                 "[Ewb]\r\nMutiplePackagePrintMode=1\r\nCopyEwbNoAfterPrint=0\r\n"
                                 "NeedLogoTemplates=88010101\r\n"
                                 "[JxcGeneral]\r\nLastFrxPrinterName1=%2\r\nLastFrxPrinterName2=%2\r\n"
                                 "[BillControls]\r\nDefaultFont=%3\r\nBatchFont=%3\r\n"
                                 "[Export]\r\nLastDir=%4\r\n")
                      .arg(OwnWaybillTemplateID)
                      .arg(QStringLiteral("店里的打印机"), QStringLiteral("黑体,11,Bold"), exportDir)
                      .toUtf8());
}

TWalkShop::~TWalkShop()
{
    Stop();
    for (const TVariable& v : std::as_const(m_environment)) {
        if (v.Set)
            qputenv(v.Name, v.Value);
        else
            qunsetenv(v.Name);
    }
    TMainFormStartup::ResetHooks();
    TxFile::SetFreeSpaceSource({});
    TRegistry::SetStoreFolder(QString());
    TApplicationHelper::SetExeName(QString());
    TxPath::ResetDriveMountPoints();
}

QString TWalkShop::FolderPath(const QString& AName) const
{
    return m_dir.filePath(AName);
}

qint64 TWalkShop::Writes() const
{
    qint64 n = -1;
    EXPECT_TRUE(AnyDB().DoSelect_EachRow(
        QStringLiteral("select r.MON$RECORD_INSERTS + r.MON$RECORD_UPDATES + r.MON$RECORD_DELETES "
                       "from MON$ATTACHMENTS a join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                       "where a.MON$ATTACHMENT_ID = current_connection"),
        [&](const TDataSet& ARow) { n = ARow.Fields(0)->AsString().toLongLong(); }));
    return n;
}

TShopState TWalkShop::State() const
{
    TShopState state;
    QStringList tables;
    AnyDB().DoSelect_EachRow(
        QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null"),
        [&](const TDataSet& ARow) { tables << ARow.Fields(0)->AsString(); });
    EXPECT_FALSE(tables.isEmpty()) << "no table read";
    for (const QString& table : std::as_const(tables)) {
        QStringList& rows = state.Tables[table];
        EXPECT_TRUE(AnyDB().DoSelect_EachRow(QStringLiteral("select * from \"%1\"").arg(table),
            [&](const TDataSet& ARow) {
                QStringList fields;
                for (int i = 0; i < ARow.FieldCount(); ++i) {
                    const TField* f = ARow.Fields(i);
                    // No value and an empty text look the same to the user.
                    fields << f->FieldName() + QLatin1Char('=') + f->AsString();
                }
                rows << fields.join(FieldSeparator);
            }))
            << table.toStdString();
        rows.sort();
    }
    const QString root = m_dir.path();
    const QString database = FolderPath(QStringLiteral("data.fdb"));
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == database)
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            state.Files.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    // A kind of bill's choices are held by the program and written whole at
    // its next save, under whatever command makes it: read here as that
    // save would write them, so a change counts for the command that made it
    // (a search in 选择模板 that adds a favourite, then cancelled).
    const QString options = QStringLiteral("Options_ParcelPrinter.ini");
    if (TBillNames* bills = BillNames(); bills && state.Files.contains(options)) {
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(options);
        QFile::copy(FolderPath(options), copy);
        TMemIniFile ini(copy);
        for (int i = 0; i < bills->Count(); ++i)
            bills->Items(i)->WriteSectionTo(ini);
        EXPECT_TRUE(ini.UpdateFile());
        QFile f(copy);
        if (f.open(QIODevice::ReadOnly))
            state.Files[options] = f.readAll();
    }
    return state;
}

QStringList TShopState::DifferencesFrom(
    const TShopState& ABefore, const std::function<QString(const QString&)>& AAllowed) const
{
    QStringList out;
    const auto fieldsOf = [](const QString& ARow) {
        QList<std::pair<QString, QString>> fields;
        for (const QString& f : ARow.split(FieldSeparator)) {
            const qsizetype eq = f.indexOf(QLatin1Char('='));
            fields.append({f.left(eq), f.mid(eq + 1)});
        }
        return fields;
    };
    QStringList tables = Tables.keys() + ABefore.Tables.keys();
    tables.removeDuplicates();
    tables.sort();
    for (const QString& table : std::as_const(tables)) {
        const QStringList before = ABefore.Tables.value(table);
        const QStringList after = Tables.value(table);
        if (before == after)
            continue;
        // The rows gone and the rows come, each side by its first field
        // (the key): a row with the same key on both sides was changed.
        QMap<QString, QString> gone;
        QMap<QString, QString> come;
        for (const QString& row : before)
            if (!after.contains(row))
                gone.insert(row.section(FieldSeparator, 0, 0), row);
        for (const QString& row : after)
            if (!before.contains(row))
                come.insert(row.section(FieldSeparator, 0, 0), row);
        // A row gone is asked as "TABLE-", a row come as "TABLE+".
        QStringList found;
        for (auto g = gone.cbegin(); g != gone.cend(); ++g) {
            if (!come.contains(g.key())) {
                if (AAllowed(table + QLatin1Char('-')).isEmpty())
                    found << QStringLiteral("删掉了一行「%1」").arg(Shortened(g.value()));
                continue;
            }
            const auto a = fieldsOf(g.value());
            const auto b = fieldsOf(come.value(g.key()));
            // A design stored with blocks added or removed as meant has its
            // own check code.
            bool designChanged = false;
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
                const QString where = table + QLatin1Char('.') + a[i].first;
                if (!IsDesign(where) || a[i].second == b[i].second || !AAllowed(where).isEmpty())
                    continue;
                const QString why = DesignDifference(where, a[i].second, b[i].second, AAllowed);
                if (why.isEmpty())
                    designChanged = true;
                else
                    found << QStringLiteral("%1 的 %2：%3").arg(g.key(), a[i].first, why);
            }
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
                const QString where = table + QLatin1Char('.') + a[i].first;
                if (a[i].second == b[i].second || IsDesign(where) || !AAllowed(where).isEmpty()
                    || AllKeysAllowed(where, a[i].second.toUtf8(), b[i].second.toUtf8(), AAllowed)
                    || (designChanged && where.endsWith(QLatin1String(".BLOCKSCRCCODE"))))
                    continue;
                found << QStringLiteral("%1 的 %2 改了：%3")
                             .arg(g.key(), a[i].first, FirstDifferingLine(a[i].second, b[i].second));
            }
        }
        for (auto c = come.cbegin(); c != come.cend(); ++c)
            if (!gone.contains(c.key()) && AAllowed(table + QLatin1Char('+')).isEmpty())
                found << QStringLiteral("添了一行「%1」").arg(Shortened(c.value()));
        if (!found.isEmpty())
            out << QStringLiteral("表 %1：%2（共%3处）").arg(table, found.first()).arg(found.size());
    }
    QStringList files = Files.keys() + ABefore.Files.keys();
    files.removeDuplicates();
    files.sort();
    for (const QString& file : std::as_const(files)) {
        const bool had = ABefore.Files.contains(file);
        const bool has = Files.contains(file);
        const QByteArray before = ABefore.Files.value(file);
        const QByteArray after = Files.value(file);
        if (had == has && before == after)
            continue;
        if (!AAllowed(file).isEmpty())
            continue;
        if (!had || !has) {
            out << QStringLiteral("文件 %1：%2")
                       .arg(file, had ? QStringLiteral("被删掉了") : QStringLiteral("新写的"));
            continue;
        }
        // A settings file: each changed key on its own.
        const auto a = KeyedLines(before);
        const auto b = KeyedLines(after);
        QStringList found;
        const auto look = [&](const auto& AFrom, const auto& ATo, bool AForward) {
            for (const auto& [key, value] : AFrom) {
                const auto other = std::find_if(
                    ATo.begin(), ATo.end(), [&](const auto& AOther) { return AOther.first == key; });
                const QString there = other == ATo.end() ? QStringLiteral("<无>") : other->second;
                // A key written for the first time is asked as "path[section]key+" too.
                const bool first = !AForward && other == ATo.end();
                if ((other != ATo.end() && other->second == value) || !AAllowed(file + key).isEmpty()
                    || (first && !AAllowed(file + key + QLatin1Char('+')).isEmpty()))
                    continue;
                found << (AForward
                        ? QStringLiteral("%1「%2」→「%3」").arg(key, Shortened(value), Shortened(there))
                        : QStringLiteral("%1「%2」→「%3」").arg(key, Shortened(there), Shortened(value)));
            }
        };
        look(a, b, true);
        look(b, a, false);
        found.removeDuplicates();
        if (!found.isEmpty())
            out << QStringLiteral("文件 %1：%2（共%3处）").arg(file, found.first()).arg(found.size());
    }
    return out;
}

QList<TChangedValue> TShopState::ChangedValues(const TShopState& ABefore) const
{
    QList<TChangedValue> out;
    // What the keyed lines AOld held, by key.
    const auto byKey = [](const QList<std::pair<QString, QString>>& ALines) {
        QMap<QString, QString> m;
        for (const auto& line : ALines)
            m.insert(line.first, line.second);
        return m;
    };
    // Keyed lines: each key whose value is new or other than before, or emptied.
    const auto compareLines = [&](const QString& AWhere, const QList<std::pair<QString, QString>>& AOld,
                                  const QList<std::pair<QString, QString>>& ANew) {
        const QMap<QString, QString> had = byKey(AOld);
        for (const auto& line : ANew) {
            const QString was = had.value(line.first);
            if (was != line.second && !(line.second.isEmpty() && was.isEmpty()))
                out.append({AWhere + line.first, was, line.second});
        }
    };
    // A settings text, a design or a plain value: each key, block item or
    // the value itself that is new or other than before.
    const auto compare = [&](const QString& AWhere, const QString& AOld, const QString& ANew) {
        if (AOld == ANew)
            return;
        if (IsDesign(AWhere)) {
            static const QRegularExpression item(QStringLiteral("\\[([^=\\]]+)=([^\\]]*)\\]"));
            const QMap<QString, QString> a = BlocksByName(AOld);
            const QMap<QString, QString> b = BlocksByName(ANew);
            for (auto it = b.cbegin(); it != b.cend(); ++it) {
                QMap<QString, QString> had;
                for (auto m = item.globalMatch(a.value(it.key())); m.hasNext();) {
                    const QRegularExpressionMatch one = m.next();
                    had.insert(one.captured(1), one.captured(2));
                }
                for (auto m = item.globalMatch(it.value()); m.hasNext();) {
                    const QRegularExpressionMatch one = m.next();
                    if (had.value(one.captured(1)) != one.captured(2))
                        out.append({AWhere + QStringLiteral("[%1]%2").arg(it.key(), one.captured(1)),
                            had.value(one.captured(1)), one.captured(2)});
                }
            }
            return;
        }
        if ((ANew.contains(QLatin1Char('\n')) && ANew.contains(QLatin1Char('=')))
            || (AOld.contains(QLatin1Char('\n')) && AOld.contains(QLatin1Char('=')))) {
            compareLines(AWhere, KeyedLines(AOld.toUtf8()), KeyedLines(ANew.toUtf8()));
            return;
        }
        out.append({AWhere, AOld, ANew});
    };
    for (auto t = Tables.cbegin(); t != Tables.cend(); ++t) {
        const QStringList before = ABefore.Tables.value(t.key());
        if (before == t.value())
            continue;
        QMap<QString, QString> had;
        for (const QString& row : before)
            had.insert(row.section(FieldSeparator, 0, 0), row);
        for (const QString& row : t.value()) {
            if (before.contains(row))
                continue;
            const QString old = had.value(row.section(FieldSeparator, 0, 0));
            const QStringList oldFields = old.split(FieldSeparator);
            const QStringList fields = row.split(FieldSeparator);
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const qsizetype eq = fields[i].indexOf(QLatin1Char('='));
                const QString name = fields[i].left(eq);
                const QString was
                    = i < oldFields.size() && !old.isEmpty() ? oldFields[i].mid(eq + 1) : QString();
                compare(t.key() + QLatin1Char('.') + name, was, fields[i].mid(eq + 1));
            }
        }
    }
    for (auto f = Files.cbegin(); f != Files.cend(); ++f) {
        const QByteArray before = ABefore.Files.value(f.key());
        if (before != f.value())
            compareLines(f.key(), KeyedLines(before), KeyedLines(f.value()));
    }
    return out;
}

namespace {
// A column of a value's place: a design's block left out.
QString ColumnOf(const QString& AWhere)
{
    static const QRegularExpression block(QStringLiteral("^([^\\[]*\\.BLOCKSCONFIG)\\[[^\\]]*\\]"));
    QString out = AWhere;
    return out.replace(block, QStringLiteral("\\1[]"));
}
} // namespace

bool THeldValues::InColumn(const QString& AWhere, const QString& AValue) const
{
    return InColumns.contains(ColumnOf(AWhere) + QLatin1Char('\t') + AValue);
}

bool THeldValues::CopiesName(const QString& AWhere, const QString& AValue) const
{
    const QString column = AWhere.section(QLatin1Char('.'), 1);
    if (!column.endsWith(QLatin1String("NAME")) && !column.endsWith(QLatin1String("REF")))
        return false;
    const QString table = AWhere.section(QLatin1Char('.'), 0, 0);
    for (const QString& name : {AValue, AValue.section(QLatin1Char('/'), 1)}) {
        const auto held = NameTables.constFind(name);
        if (held != NameTables.cend()
            && std::any_of(held->begin(), held->end(), [&](const QString& AOne) { return AOne != table; }))
            return true;
    }
    return false;
}

THeldValues TShopState::Held() const
{
    THeldValues out;
    const TShopState none;
    for (const TChangedValue& v : ChangedValues(none)) {
        out.InColumns.insert(ColumnOf(v.Where) + QLatin1Char('\t') + v.Value.trimmed());
        if (v.Where.endsWith(QLatin1String("NAME"))) {
            out.Names.insert(v.Value.trimmed());
            out.NameTables[v.Value.trimmed()].insert(v.Where.section(QLatin1Char('.'), 0, 0));
        }
    }
    return out;
}

TMainForm* TWalkShop::Start()
{
    m_form = std::make_unique<TMainForm>();
    if (m_form->IsRefused()) {
        ADD_FAILURE() << "the program refused to start: " << Ui.LastMessage().toStdString();
        m_form.reset();
        return nullptr;
    }
    m_form->show();
    while (m_form->IsFirstActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return m_form.get();
}

void TWalkShop::Stop()
{
    if (!m_form)
        return;
    m_form->close();
    m_form.reset();
}

QString TWalkShop::SeededDatabase()
{
    static QTemporaryDir keep(ScratchTemplate());
    static const QString path = [] {
        const QString p = keep.filePath(QStringLiteral("shop.fdb"));
        {
            TWalkShop first(true);
            // An empty folder: the first start makes the database.
            first.m_form = std::make_unique<TMainForm>();
            if (first.m_form->IsRefused()) {
                ADD_FAILURE() << "the first start was refused: " << first.Ui.LastMessage().toStdString();
                return QString();
            }
            Seed();
            first.Stop();
            EXPECT_TRUE(QFile::copy(first.FolderPath(QStringLiteral("data.fdb")), p));
        }
        return p;
    }();
    return path;
}

void TWalkShop::Seed()
{
    QString error;
    const auto friendOf
        = [&](int AKind, const QString& AName, const QString& AContact, const QString& AAddress) {
              TJxcFriend f;
              f.FriendKind = AKind;
              f.FriendName = AName;
              f.ContactName = AContact;
              f.Address = AAddress;
              f.PhoneNumbers = QStringLiteral("13812345678");
              EXPECT_TRUE(TJxcFriendDB::Store(f, true, &error)) << error.toStdString();
          };
    friendOf(fkJxcCustomer, Customer, QStringLiteral("李四"), QStringLiteral("深圳市南山区科技路5号"));
    friendOf(fkJxcCustomer, QStringLiteral("东门小铺"), QStringLiteral("王五"),
        QStringLiteral("广州市越秀区东风路8号"));
    // A name with Latin letters, which a search finds in either case.
    friendOf(fkJxcCustomer, QStringLiteral("Lucky便利店"), QStringLiteral("孙七"),
        QStringLiteral("厦门市思明区湖滨路3号"));
    friendOf(fkJxcSupplier, Supplier, QStringLiteral("赵六"), QStringLiteral("义乌市福田路1号"));

    const auto goodsOf = [&](const QString& AName, double APrice, double ACost) {
        TJxcGoods g;
        g.GoodsName = AName;
        g.GoodsUnit = QStringLiteral("把");
        g.SalesPrice = APrice;
        g.CostPrice = ACost;
        EXPECT_TRUE(TJxcGoodsSave::Save_ForAdd(g, psNone, QString(), error)) << error.toStdString();
        return std::pair {g.GoodsID, AName};
    };
    const auto screwdriver = goodsOf(Goods, 12.5, 8);
    const auto hammer = goodsOf(QStringLiteral("羊角锤"), 30, 21);

    // A production of the hammer from a screwdriver: 组装生产 lists one, so
    // its 物料清单 opens.
    {
        TJxcGoods product;
        TJxcGoods material;
        ASSERT_TRUE(product.LoadFromDB_ByGoodsID(hammer.first));
        ASSERT_TRUE(material.LoadFromDB_ByGoodsID(screwdriver.first));
        TJxcProduction order;
        TJxcProductionEdit::NewOrder(order);
        TDataSet detail(QStringLiteral("QueryDetail"));
        TJxcProductionLines lines(detail);
        lines.DefineFields();
        lines.LoadRecords_NoRecord();
        lines.InitCounters(1);
        ASSERT_TRUE(lines.AddRecord_ByGoods(material, 1));
        TJxcProductionEdit::ApplyProduct(order, product);
        int id = 0;
        EXPECT_TRUE(TJxcProductionEdit::Save(order, lines, id, error)) << error.toStdString();
    }

    // Every customer and supplier (those a new database starts with too)
    // has records of each kind, whichever of them a list shows first.
    TJxcFriendList* friends = JxcFriendList();
    ASSERT_NE(friends, nullptr);
    friends->LoadFromDB_All();
    for (int i = 0; i < friends->Count(); ++i) {
        const TJxcFriend* f = friends->Items(i);
        TJxcFriendTalk talk;
        talk.FriendID = f->FriendID;
        talk.Topic = QStringLiteral("询价");
        talk.Content = QStringLiteral("问螺丝刀的批发价，\r\n下周再联系。");
        talk.CreationDateTime = dtv::Now();
        EXPECT_GT(TJxcFriendTalkStore::Save(talk, error), 0) << error.toStdString();
        if (f->IsSupplier()) {
            TJxcPurchase purchase;
            purchase.FriendID = f->FriendID;
            purchase.FriendName = f->FriendName;
            TJxcPurchaseDetailList lines;
            TJxcPurchaseDetail* line = lines.Add();
            line->GoodsID = screwdriver.first;
            line->GoodsName = screwdriver.second;
            line->Qty = 20;
            line->Price = 8;
            EXPECT_TRUE(TJxcPurchaseSave::Save(purchase, lines, error)) << error.toStdString();
            // The shop's own supplier's goods are in: the lists of receipts
            // show one, and 查看/修改 reaches it.
            if (f->FriendName == Supplier) {
                EXPECT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(purchase.PurchaseID, &error))
                    << error.toStdString();
            }
            continue;
        }
        TJxcSales sales;
        sales.FriendID = f->FriendID;
        sales.FriendName = f->FriendName;
        for (const auto& [goods, qty, price] :
            {std::tuple {screwdriver, 3.0, 12.5}, std::tuple {hammer, 1.0, 30.0}}) {
            TJxcSalesDetail* d = sales.DetailList().Add();
            d->GoodsID = goods.first;
            d->GoodsName = goods.second;
            d->Qty = qty;
            d->Price = price;
        }
        EXPECT_TRUE(TJxcSalesSave::Save(sales, error)) << error.toStdString();
        // One customer's order delivered: the lists of stock-outs show one.
        if (f->FriendName == QStringLiteral("东门小铺")) {
            TJxcSalesStockOutTrans_ForBatch out;
            out.FSalesID = sales.SalesID;
            EXPECT_TRUE(out.SaveData()) << out.FError.toStdString();
        }
        TJxcSalesMoneyInput paid;
        paid.Money = 20;
        paid.Remark = QStringLiteral("先付一部分");
        EXPECT_GT(
            TJxcSalesMoneyRecords::SaveNew(TJxcSalesMoneyTrack::Collection, sales.SalesID, paid, &error), 0)
            << error.toStdString();
    }

    // A waybill template of the shop's own beside the starter one, the one
    // in use: a search for 通用 lists both.
    TBillTemplate starter;
    ASSERT_TRUE(starter.Load_ByTemplateID_IncludeBlobFields(990001));
    TNewBillTemplate own;
    own.TemplateName = QStringLiteral("通用快递单（门店）");
    own.BillID = 1001;
    own.PaperWidthMM = starter.PaperWidthMM;
    own.PaperHeightMM = starter.PaperHeightMM;
    own.CopyOfTemplateID = starter.TemplateID;
    own.BlocksConfig = starter.BlocksConfig;
    EXPECT_EQ(TBillTemplateDB::InsertUserTemplate(own), OwnWaybillTemplateID);

    const TAddressRecord sender = Address(
        QStringLiteral("张三"), QStringLiteral("13900001111"), QStringLiteral("杭州市西湖区文三路1号"));
    const TAddressRecord receiver = Address(
        QStringLiteral("李四"), QStringLiteral("13812345678"), QStringLiteral("深圳市南山区科技路5号"));
    EXPECT_TRUE(ExpressAddressList()->SaveAddressRecord(sender, true));
    EXPECT_TRUE(ExpressAddressList()->SaveAddressRecord(receiver, false));

    for (const QString& goods : {QStringLiteral("书籍"), QStringLiteral("衣服")}) {
        TExpressTrackBillValues v;
        v.TemplateID = TExpressTrackRecords::StandInTemplateID();
        v.Sender = sender;
        v.Receiver = receiver;
        v.GoodsContent = goods;
        v.GoodsQty = QStringLiteral("1");
        v.InnerValuesText = QStringLiteral("收件人姓名=李四\r\n###@###\r\n货物内容=") + goods;
        EXPECT_GT(TExpressTrack::SaveFromBill(v), 0);
    }

    // An electronic waybill printed on the shop's Ky label: 重打旧单 and
    // 补打子单 list it, so the walk reaches their printer dialogs.
    TAnyDB& db = AnyDB();
    const int ky
        = db.DoSelect_ScalarInt(QStringLiteral("select first 1 TemplateID from t_Bill_Template where "
                                               "BillID=1002 and CompanyID=10057 order by TemplateID"));
    ASSERT_GT(ky, 0);
    TExpressTrack ewb;
    ewb.TemplateID = ky;
    ewb.SetSenderAddressRecord(sender);
    ewb.SetReceiverAddressRecord(receiver);
    ewb.GoodsContent = QStringLiteral("书籍");
    ewb.GoodsQty = QStringLiteral("1");
    ewb.EwbNo = QStringLiteral("KY80001");
    ewb.OpenPlatform = QStringLiteral("vr\\ky");
    ewb.InnerValuesText = QStringLiteral("收件人姓名=李四\r\n###@###\r\n电子面单单号=KY80001");
    ewb.CopiesCount = 1;
    ewb.PrintedDateTime = dtv::Now();
    EXPECT_TRUE(TAnyDBTransaction::Run(db, [&ewb] { return ewb.DB_Insert(); }))
        << db.LastExceptionMessage.toStdString();

    // The shop's own offsets on its waybill and its Ky label: a print
    // dialog that writes its zeros over them shows.
    for (const int id : {OwnWaybillTemplateID, ky}) {
        TBillTemplate t;
        ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(id));
        EXPECT_TRUE(TBillTemplateDB::StoreOffset(t, 1.5, -2, error)) << error.toStdString();
    }
}
