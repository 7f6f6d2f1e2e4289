#include "bill/printing/model/ExpressBatch.h"

#include "address/AddressLines.h"
#include "address/EwbRecords.h"
#include "address/ExpressAddressImport.h"
#include "bill/model/BillSheet.h"
#include "bill/printing/model/BillPartyFields.h"
#include "bill/printing/model/ClientDataSetFile.h"
#include "data/DataSet.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/xMD5.h"
#include "utils/text/xAddress.h"
#include "utils/text/xExpressNo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace expressbatch_detail {

const QStringList& P1Titles()
{
    static const QStringList titles {QStringLiteral("姓名"), QStringLiteral("地址"),
        QStringLiteral("单位名称"), QStringLiteral("手机电话"), QStringLiteral("邮编")};
    return titles;
}

// ASCII and full-width blanks.
QString WithoutBlanks(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (QChar c : S)
        if (c != QLatin1Char(' ') && c != QChar(0x3000) && c != QLatin1Char('\t'))
            r += c;
    return r;
}

const QString kSystem = QStringLiteral("System");
const QString kCheckedFieldsName = QStringLiteral("CheckedFieldsName");
const QString kExpressNoInterval = QStringLiteral("ExpressNoInterval");

std::unique_ptr<TExpressP2Fields>& FieldsSlot()
{
    static std::unique_ptr<TExpressP2Fields> slot;
    return slot;
}

QString CellOf(const QStringList& ARow, int AColumn)
{
    return AColumn < ARow.size() ? ARow[AColumn] : QString();
}

} // namespace expressbatch_detail

// ---------------------------------------------------------------- fixed format

TAddressRecord TExpressP1_Address::GetAddressRecord() const
{
    TAddressRecord r;
    r.SetName(Name);
    r.SetDetailedAddress(Address);
    r.SetCompanyName(CompanyName);
    r.SetPhoneMobileNo(PhoneMobileNo);
    r.SetPostCode(PostCode);
    return r;
}

void TExpressP1_Address::SetAddressRecord(const TAddressRecord& ARecord)
{
    Name = ARecord.Name();
    Address = ARecord.DetailedAddress();
    CompanyName = ARecord.CompanyName();
    PhoneMobileNo = ARecord.PhoneMobileNo();
    PostCode = ARecord.PostCode();
}

bool TExpressP1_Address::IsAllEmpty() const
{
    const TAddressRecord r = GetAddressRecord();
    return r.Name().isEmpty() && r.DetailedAddress().isEmpty() && r.CompanyName().isEmpty()
        && r.PhoneMobileNo().isEmpty() && r.PostCode().isEmpty();
}

QString TExpressP1Import::TitlesText()
{
    return expressbatch_detail::P1Titles().join(QStringLiteral(" | "));
}

bool TExpressP1Import::ReadFile(const QString& AFilePath, QList<TExpressP1_Address>& ARows, QString& AError)
{
    QList<QStringList> sheet;
    if (!TExpressAddressImport::ReadSheetFile(AFilePath, sheet, AError))
        return false;
    return FromSheetRows(sheet, ARows, AError);
}

bool TExpressP1Import::FromSheetRows(
    const QList<QStringList>& ASheet, QList<TExpressP1_Address>& ARows, QString& AError)
{
    using namespace expressbatch_detail;
    ARows.clear();
    if (ASheet.size() < 2) {
        AError = QStringLiteral("表格里面没有数据！");
        return false;
    }
    QVector<int> column;
    for (const QString& title : P1Titles()) {
        int found = -1;
        for (int c = 0; c < ASheet[0].size() && found < 0; ++c)
            if (ASheet[0][c].trimmed().compare(title, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0) {
            AError = QStringLiteral("单元格格式不匹配，Excel第一行必须如下：\r\n\r\n%1 ").arg(TitlesText());
            return false;
        }
        column << found;
    }
    for (int r = 1; r < ASheet.size(); ++r) {
        const QStringList& row = ASheet[r];
        TExpressP1_Address a {CellOf(row, column[0]), CellOf(row, column[1]), CellOf(row, column[2]),
            CellOf(row, column[3]), CellOf(row, column[4])};
        if (!a.IsAllEmpty())
            ARows << a;
    }
    return true;
}

// ---------------------------------------------------------------- catalogue

void TExpressP2Fields::AddField(
    const QString& AGroupName, bool AIsDataField, bool AIsExtendField, bool AIsBindMenu, const QString& AText)
{
    QStringList parts = AText.split(QLatin1Char('/'));
    for (QString& p : parts)
        p = p.trimmed().remove(QLatin1Char('?'));
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    auto f = std::make_unique<TExpressP2Field>();
    f->GroupName = AGroupName;
    f->IsDataField = AIsDataField;
    f->IsExtendField = AIsExtendField;
    f->IsBindMenu = AIsBindMenu;
    f->FieldName = part(0);
    f->FieldTitle = part(1);
    f->InnerName = part(2);
    for (const QString& w : part(3).split(QLatin1Char('-'), Qt::SkipEmptyParts))
        if (!w.trimmed().isEmpty())
            f->TitleWordsList << w.trimmed();
    FItems.push_back(std::move(f));
}

void TExpressP2Fields::InitFields()
{
    FItems.clear();
    const QString r = QStringLiteral("收件人"), g = QStringLiteral("货物"), o = QStringLiteral("订单"),
                  s = QStringLiteral("发件人"), x = QStringLiteral("其它");
    AddField(QStringLiteral("Group"), true, false, true, QStringLiteral("Group1/分组/noInnerName/快递公司"));
    AddField(QStringLiteral("Other"), false, false, false, QStringLiteral("IsPrinted/已打印"));
    AddField(QStringLiteral("Other"), false, false, false, QStringLiteral("ExpressName/快递名称"));
    AddField(QStringLiteral("Other"), false, false, false, QStringLiteral("ExpressNo/快递单号"));
    AddField(r, true, false, true, QStringLiteral("ReceiverName/收件人姓名/收件人姓名/收件人姓名-姓名"));
    AddField(r, true, false, true,
        QStringLiteral("ReceiverDetailedAddress/收件人地址/收件详细地址/"
                       "收件地址-详细地址-省-市-县-区-镇-乡-街道地址-地址"));
    AddField(r, true, false, true,
        QStringLiteral("ReceiverCompanyName/收件人单位名称/收件人单位名称/收件人公司-单位名称"));
    AddField(r, true, false, true,
        QStringLiteral("ReceiverPhoneMobileNo/收件人手机电话/收件人手机电话/收件人手机-收件人电话-手机电话"));
    AddField(r, true, false, true,
        QStringLiteral("ReceiverPostCode/收件人邮编/收件邮编/收件人邮编-收件人邮政编码-邮编"));
    AddField(r, false, false, true,
        QStringLiteral("TaobaoAddressText/收件人淘宝地址串(岚杉自动识别分解)/淘宝地址串/淘宝发货地址"));
    AddField(g, true, true, true, QStringLiteral("GoodsContent/货物内容/货物内容/货物-商品-产品-物品-SKU"));
    AddField(g, true, true, true, QStringLiteral("GoodsQty/件数/件数/数量-件数"));
    AddField(g, true, true, true, QStringLiteral("GoodsWeight/重量/重量/重量"));
    AddField(o, true, true, true, QStringLiteral("OrderNo/订单编号/订单编号/订单编号"));
    AddField(o, true, true, true, QStringLiteral("BuyerID/买家ID/买家ID/买家ID"));
    AddField(o, true, true, true, QStringLiteral("BuyerWords/买家留言/买家留言"));
    AddField(QStringLiteral("代收货款"), true, true, true,
        QStringLiteral("CODMoney/代收货款金额/代收货款金额/代收货款金额-代收货款"));
    AddField(x, true, true, true, QStringLiteral("Remark1/固定备注1/固定备注1/备注"));
    AddField(x, true, true, true, QStringLiteral("Remark2/固定备注2/固定备注2"));
    AddField(x, true, true, true, QStringLiteral("Remark3/固定备注3/固定备注3"));
    AddField(s, true, true, true, QStringLiteral("SenderName/发件人姓名/发件人姓名/发件人姓名-寄件人姓名"));
    AddField(s, true, true, true, QStringLiteral("SenderDetailedAddress/发件人地址/发件详细地址/发件人地址"));
    AddField(s, true, true, true,
        QStringLiteral("SenderCompanyName/发件人单位名称/发件人单位名称/发件人公司-寄件人公司"));
    AddField(s, true, true, true,
        QStringLiteral("SenderPhoneMobileNo/发件人手机电话/发件人手机电话/"
                       "发件人手机-发件人电话-寄件人手机-寄件人电话"));
    AddField(
        s, true, true, true, QStringLiteral("SenderPostCode/发件人邮编/发件邮编/发件人邮编-发件人邮政编码"));
}

const TExpressP2Field* TExpressP2Fields::Find_ByFieldName(const QString& AFieldName) const
{
    for (const auto& f : FItems)
        if (f->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

const TExpressP2Field* TExpressP2Fields::Find_ByTitleWords(const QString& AKey) const
{
    const QString key = expressbatch_detail::WithoutBlanks(AKey);
    if (key.isEmpty())
        return nullptr;
    for (const auto& f : FItems)
        for (const QString& w : f->TitleWordsList)
            if (w.compare(key, Qt::CaseInsensitive) == 0)
                return f.get();
    for (const auto& f : FItems)
        for (const QString& w : f->TitleWordsList)
            if (key.contains(w, Qt::CaseInsensitive))
                return f.get();
    return nullptr;
}

TExpressP2Fields& ExpressP2Fields()
{
    if (!expressbatch_detail::FieldsSlot())
        InitExpressImportGlobals();
    return *expressbatch_detail::FieldsSlot();
}

void InitExpressImportGlobals()
{
    auto& slot = expressbatch_detail::FieldsSlot();
    if (slot)
        return;
    slot = std::make_unique<TExpressP2Fields>();
    slot->InitFields();
}

void FreeExpressImportGlobals()
{
    expressbatch_detail::FieldsSlot().reset();
}

// ---------------------------------------------------------------- files

QString& TExpressP2Files::Folder()
{
    static QString folder;
    return folder;
}

QString TExpressP2Files::DataFolder()
{
    return (Folder().isEmpty() ? TApplicationHelper::GetExePath() : Folder()) + QStringLiteral("data/");
}

QString TExpressP2Files::TablePath()
{
    return DataFolder() + QStringLiteral("ExpressP2_2.dat");
}

QString TExpressP2Files::IniPath()
{
    return DataFolder() + QStringLiteral("ExpressP2.ini");
}

bool TExpressP2Files::PrepareIni()
{
    const QFileInfo info(IniPath());
    if (info.isDir())
        QDir(IniPath()).removeRecursively();
    return QDir().mkpath(DataFolder());
}

QString TExpressP2Files::ReadCheckedFieldsName()
{
    TMemIniFile ini(IniPath());
    return ini.ReadString(expressbatch_detail::kSystem, expressbatch_detail::kCheckedFieldsName, QString());
}

bool TExpressP2Files::WriteCheckedFieldsName(const QString& AValue)
{
    if (!PrepareIni())
        return false;
    TMemIniFile ini(IniPath());
    ini.WriteString(expressbatch_detail::kSystem, expressbatch_detail::kCheckedFieldsName, AValue);
    return ini.UpdateFile();
}

int TExpressP2Files::ReadExpressNoInterval(const QString& ACompanyName)
{
    if (ACompanyName.isEmpty())
        return 1;
    TMemIniFile ini(IniPath());
    const int v = ini.ReadInteger(expressbatch_detail::kExpressNoInterval, ACompanyName, 0);
    return v == 0 ? 1 : v;
}

bool TExpressP2Files::WriteExpressNoInterval(const QString& ACompanyName, int AInterval)
{
    if (ACompanyName.isEmpty())
        return true;
    if (!PrepareIni())
        return false;
    TMemIniFile ini(IniPath());
    ini.WriteInteger(expressbatch_detail::kExpressNoInterval, ACompanyName, AInterval);
    return ini.UpdateFile();
}

// ---------------------------------------------------------------- the table

void TExpressP2Table::DefineFields(TDataSet& ADataSet)
{
    ADataSet.AddField(QStringLiteral("ID"), ftSingle);
    ADataSet.AddField(QStringLiteral("Group1"), ftWideString, 100);
    const char* names[] = {"SenderName", "SenderDetailedAddress", "SenderCompanyName", "SenderPhoneMobileNo",
        "SenderPostCode", "ReceiverName", "ReceiverDetailedAddress", "ReceiverCompanyName",
        "ReceiverPhoneMobileNo", "ReceiverPostCode", "OrderNo", "GoodsContent", "GoodsQty", "GoodsWeight",
        "BuyerID", "BuyerWords", "CODMoney", "Remark1", "Remark2", "Remark3"};
    for (const char* n : names) {
        const QString name = QLatin1String(n);
        const int size
            = name.endsWith(QLatin1String("DetailedAddress")) || name == QLatin1String("GoodsContent") ? 200
                                                                                                       : 100;
        ADataSet.AddField(name, ftWideString, size);
    }
    ADataSet.AddField(QStringLiteral("IsPrinted"), ftBoolean)
        ->SetDisplayFormat(QStringLiteral("√已打印;未打印"));
    ADataSet.AddField(QStringLiteral("ExpressName"), ftWideString, 100);
    ADataSet.AddField(QStringLiteral("ExpressNo"), ftWideString, 30);
}

void TExpressP2Table::Prepare(TDataSet& ADataSet, int& ANextID)
{
    ADataSet.OnNewRecord = [&ANextID](TDataSet& D) {
        D.FieldByName(QStringLiteral("IsPrinted")).SetAsBoolean(false);
        D.FieldByName(QStringLiteral("ID")).SetAsInteger(ANextID++);
    };
    if (TField* id = ADataSet.FindField(QStringLiteral("ID")))
        id->SetVisible(false);
}

int TExpressP2Table::NextIdOf(TDataSet& ADataSet)
{
    std::unique_ptr<TDataSet> all = ADataSet.Clone();
    if (!all->Active())
        return 1;
    all->SetFiltered(false);
    const TField* id = all->FindField(QStringLiteral("ID"));
    double highest = 0;
    for (int r = 0; id && r < all->RecordCount(); ++r)
        highest = std::max(highest, all->ValueAt(r, id).toDouble());
    // The loaded IDs are in range; never past the largest one.
    return int(std::min(highest, double(MaxRowId - 1))) + 1;
}

void TExpressP2Table::LoadFromFile(TDataSet& ADataSet, const QString& AFilePath, QString& AWarning)
{
    AWarning.clear();
    ADataSet.Close();
    bool loaded = false;
    if (QFileInfo::exists(AFilePath)) {
        loaded = LoadClientDataSetFromFile(ADataSet, AFilePath);
        // A file of another layout lacks some field: its rows would come back half empty.
        if (loaded) {
            std::unique_ptr<TDataSet> probe = std::make_unique<TDataSet>();
            if (!LoadClientDataSetFromFile(*probe, AFilePath))
                loaded = false;
            for (int i = 0; loaded && i < ExpressP2Fields().Count(); ++i) {
                const TExpressP2Field& f = ExpressP2Fields().Items(i);
                if (f.IsDataField && !probe->FindField(f.FieldName))
                    loaded = false;
            }
        }
        // A row ID out of range would make the next IDs collide or wrap.
        QString badId;
        if (loaded) {
            std::unique_ptr<TDataSet> all = ADataSet.Clone();
            all->SetFiltered(false);
            const TField* id = all->FindField(QStringLiteral("ID"));
            for (int r = 0; id && r < all->RecordCount() && badId.isEmpty(); ++r) {
                const QVariant value = all->ValueAt(r, id);
                const double v = value.toDouble();
                if (value.isValid() && !(v >= 1 && v <= MaxRowId && v == std::floor(v)))
                    badId = value.toString();
            }
            loaded = badId.isEmpty();
        }
        if (!loaded) {
            const QString bak = AFilePath + QStringLiteral(".bak");
            QFile::remove(bak);
            QFile::rename(AFilePath, bak);
            const QString why = badId.isEmpty()
                ? QStringLiteral("批量打印的地址表文件无法读取")
                : QStringLiteral("批量打印的地址表文件中有超出范围的编号（%1，应在1到%2之间），无法读取")
                      .arg(badId)
                      .arg(MaxRowId);
            AWarning = QStringLiteral("%1，已经另存为：\r\n%2\r\n现在从空表开始。")
                           .arg(why, QDir::toNativeSeparators(bak));
        }
    }
    if (!loaded) {
        ADataSet.Close();
        ADataSet.Open();
    }
}

bool TExpressP2Table::SaveToFile(TDataSet& ADataSet, const QString& AFilePath)
{
    ADataSet.CheckBrowseMode();
    std::unique_ptr<TDataSet> all = ADataSet.Clone();
    if (all->Active())
        all->SetFiltered(false);
    if (!all->Active() || all->RecordCount() == 0) {
        QFile::remove(AFilePath);
        return true;
    }
    return SaveClientDataSetToFile(ADataSet, AFilePath);
}

void TExpressP2Table::TransFieldsTitle(TDataSet& ADataSet)
{
    for (int i = 0; i < ExpressP2Fields().Count(); ++i) {
        const TExpressP2Field& f = ExpressP2Fields().Items(i);
        if (TField* field = ADataSet.FindField(f.FieldName)) {
            field->SetDisplayLabel(f.FieldTitle);
            field->SetAlignment(Qt::AlignCenter);
        }
    }
}

void TExpressP2Table::ShowFields_ByNames(TDataSet& ADataSet, const QString& ANames, bool AVisible)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        TField* f = ADataSet.Fields(i);
        if (ANames.contains(QLatin1Char('[') + f->FieldName() + QLatin1Char(']'), Qt::CaseInsensitive))
            f->SetVisible(AVisible);
    }
}

void TExpressP2Table::SetGroupFilter(TDataSet& ADataSet, const QString& AGroup)
{
    ADataSet.SetFilterPredicate(
        [AGroup](TDataSet& D) { return D.FieldByName(QStringLiteral("Group1")).AsString() == AGroup; });
    ADataSet.SetFiltered(true);
}

void TExpressP2Table::ClearFilter(TDataSet& ADataSet)
{
    ADataSet.SetFiltered(false);
}

QStringList TExpressP2Table::Group1Strings(TDataSet& ADataSet)
{
    QStringList r {QString()};
    const TField* g = ADataSet.FindField(QStringLiteral("Group1"));
    for (int i = 0; g && i < ADataSet.RecordCount(); ++i) {
        const QString v = ADataSet.ValueAt(i, g).toString();
        if (!v.isEmpty() && !r.contains(v))
            r << v;
    }
    return r;
}

TAddressRecord TExpressP2Table::ReceiverAddressRecord(TDataSet& ADataSet)
{
    TAddressRecord r;
    r.SetName(ADataSet.FieldByName(QStringLiteral("ReceiverName")).AsString());
    r.SetDetailedAddress(ADataSet.FieldByName(QStringLiteral("ReceiverDetailedAddress")).AsString());
    r.SetCompanyName(ADataSet.FieldByName(QStringLiteral("ReceiverCompanyName")).AsString());
    r.SetPhoneMobileNo(ADataSet.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).AsString());
    r.SetPostCode(ADataSet.FieldByName(QStringLiteral("ReceiverPostCode")).AsString());
    return r;
}

void TExpressP2Table::SetReceiverAddressRecord(TDataSet& ADataSet, const TAddressRecord& ARecord)
{
    if (ADataSet.State() == dsBrowse)
        ADataSet.Edit();
    ADataSet.FieldByName(QStringLiteral("ReceiverName")).SetAsString(ARecord.Name());
    ADataSet.FieldByName(QStringLiteral("ReceiverDetailedAddress")).SetAsString(ARecord.DetailedAddress());
    ADataSet.FieldByName(QStringLiteral("ReceiverCompanyName")).SetAsString(ARecord.CompanyName());
    ADataSet.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).SetAsString(ARecord.PhoneMobileNo());
    ADataSet.FieldByName(QStringLiteral("ReceiverPostCode")).SetAsString(ARecord.PostCode());
}

int TExpressP2Table::FillExpressNo(TDataSet& ADataSet, const QString& ANumber, int AStep, QString* ALast)
{
    ADataSet.CheckBrowseMode();
    const int start = ADataSet.RecNo();
    if (start <= 0)
        return 0;
    // An empty number typed empties the numbers; a number that steps past
    // zero stops there, never wiping the rows after it.
    const bool clearing = ANumber.trimmed().isEmpty();
    QString number = ANumber.trimmed();
    ADataSet.DisableControls();
    int left = 0;
    while (!ADataSet.Eof()) {
        if (number.isEmpty() && !clearing) {
            ++left;
        } else {
            ADataSet.Edit();
            ADataSet.FieldByName(QStringLiteral("ExpressNo")).SetAsString(number);
            ADataSet.Post();
            if (ALast)
                *ALast = number;
            if (!clearing)
                number = TxExpressNo::IncExpressNo(number, AStep);
        }
        ADataSet.Next();
    }
    ADataSet.SetRecNo(start);
    ADataSet.EnableControls();
    return left;
}

void TExpressP2Table::CopyRecordsFrom(TDataSet& ADataSet, TDataSet& APreview)
{
    QList<QPair<TField*, TField*>> pairs;
    for (int i = 0; i < ExpressP2Fields().Count(); ++i) {
        const TExpressP2Field& f = ExpressP2Fields().Items(i);
        TField* to = ADataSet.FindField(f.FieldName);
        TField* from = APreview.FindField(f.FieldName);
        if (f.IsDataField && to && from)
            pairs << qMakePair(to, from);
    }
    ADataSet.DisableControls();
    for (bool more = APreview.First(); more && !APreview.Eof(); more = APreview.Next()) {
        ADataSet.Append();
        for (const auto& p : std::as_const(pairs))
            p.first->SetAsString(p.second->AsString());
        ADataSet.Post();
    }
    ADataSet.EnableControls();
}

bool TExpressP2Table::MarkPrinted(TDataSet& ADataSet, const QString& ACompanyName)
{
    if (!ADataSet.Edit())
        return false;
    ADataSet.FieldByName(QStringLiteral("ExpressName")).SetAsString(ACompanyName);
    ADataSet.FieldByName(QStringLiteral("IsPrinted")).SetAsBoolean(true);
    return ADataSet.Post();
}

QString TExpressP2Table::ImportReplaceQuestion(TDataSet& ADataSet)
{
    std::unique_ptr<TDataSet> all = ADataSet.Clone();
    if (!all->Active())
        return QString();
    all->SetFiltered(false);
    const int rows = all->RecordCount();
    if (rows == 0)
        return QString();
    const TField* p = all->FindField(QStringLiteral("IsPrinted"));
    int printed = 0;
    for (int r = 0; p && r < rows; ++r)
        if (all->ValueAt(r, p).toBool())
            ++printed;
    const QString held = printed > 0
        ? QStringLiteral("导入会替换现有的全部记录（共%1条），其中有%2条已经打印的记录。")
              .arg(rows)
              .arg(printed)
        : QStringLiteral("导入会替换现有的全部记录（共%1条）。").arg(rows);
    return held + QStringLiteral("替换掉的记录不会另外保存。\r\n\r\n真的要替换吗？");
}

QString TExpressP2Table::SenderCheckMessage(TDataSet& ADataSet)
{
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return QString();
    QStringList lines;
    const std::pair<const char*, const char*> checks[] = {{"SenderName", "发件人姓名为空，不能打印！"},
        {"SenderDetailedAddress", "发件人地址为空，不能打印！"},
        {"SenderPhoneMobileNo", "发件人手机电话为空，不能打印！"}};
    for (const auto& [name, text] : checks) {
        const TField* f = ADataSet.FindField(QLatin1String(name));
        if (f && f->Visible() && f->AsString().trimmed().isEmpty())
            lines << QString::fromUtf8(text);
    }
    if (lines.isEmpty())
        return QString();
    lines << QString() << QStringLiteral("右侧的【发件人姓名】，请不要打勾！")
          << QStringLiteral("右侧的【发件人地址】，请不要打勾！")
          << QStringLiteral("右侧的【发件人手机电话】，请不要打勾！");
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- sheet bindings

void TExpressP2Sheet::SetRows(const QList<QStringList>& ARows)
{
    FRows = ARows;
    FColumnCount = 0;
    for (const QStringList& r : FRows)
        FColumnCount = std::max(FColumnCount, int(r.size()));
    FBindings = QVector<const TExpressP2Field*>(FColumnCount, nullptr);
}

QString TExpressP2Sheet::ColumnLetters(int AColumn)
{
    QString s;
    for (int n = AColumn + 1; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

QString TExpressP2Sheet::ColumnKey(int AColumn)
{
    return QStringLiteral("F%1").arg(AColumn + 1);
}

QString TExpressP2Sheet::ColumnsSection() const
{
    QStringList titles;
    if (!FRows.isEmpty())
        for (const QString& t : FRows[0]) {
            const QString v = expressbatch_detail::WithoutBlanks(t);
            if (!v.isEmpty())
                titles << v;
        }
    QString text = titles.join(QLatin1Char('|'));
    const QString digest = TxMD5::GetMD5Code_ByString(text);
    if (text.size() > 20) {
        text = text.left(20);
        const int bar = text.lastIndexOf(QLatin1Char('|'));
        if (bar > 0)
            text = text.left(bar);
    }
    return digest + QLatin1Char('|') + text;
}

const TExpressP2Field* TExpressP2Sheet::Binding(int AColumn) const
{
    return AColumn >= 0 && AColumn < FBindings.size() ? FBindings[AColumn] : nullptr;
}

void TExpressP2Sheet::Bind(int AColumn, const TExpressP2Field* AField)
{
    if (AColumn >= 0 && AColumn < FBindings.size())
        FBindings[AColumn] = AField;
}

void TExpressP2Sheet::UnbindAll()
{
    FBindings.fill(nullptr);
}

void TExpressP2Sheet::BindAuto()
{
    UnbindAll();
    for (int c = 0; !FRows.isEmpty() && c < FColumnCount; ++c)
        FBindings[c] = ExpressP2Fields().Find_ByTitleWords(expressbatch_detail::CellOf(FRows[0], c));
}

bool TExpressP2Sheet::BindFromIni(const TCustomIniFile& AIni)
{
    const QString section = ColumnsSection();
    if (!AIni.SectionExists(section))
        return false;
    UnbindAll();
    for (int c = 0; c < FColumnCount; ++c) {
        const QString name = AIni.ReadString(section, ColumnKey(c), QString());
        if (!name.isEmpty())
            FBindings[c] = ExpressP2Fields().Find_ByFieldName(name);
    }
    return true;
}

void TExpressP2Sheet::SaveBindings(TCustomIniFile& AIni) const
{
    const QString section = ColumnsSection();
    AIni.EraseSection(section);
    for (int c = 0; c < FColumnCount; ++c)
        if (FBindings[c])
            AIni.WriteString(section, ColumnKey(c), FBindings[c]->FieldName);
}

void TExpressP2Sheet::BindFromFileOrAuto()
{
    TMemIniFile ini(TExpressP2Files::IniPath());
    if (!BindFromIni(ini))
        BindAuto();
}

void TExpressP2Sheet::SaveBindingsToFile() const
{
    if (!IsOpen() || !TExpressP2Files::PrepareIni())
        return;
    TMemIniFile ini(TExpressP2Files::IniPath());
    SaveBindings(ini);
    (void)ini.UpdateFile(); // the columns' bindings, bound again on import
}

QString TExpressP2Sheet::ColumnCaption(int AColumn) const
{
    const QString letters = ColumnLetters(AColumn);
    const TExpressP2Field* f = Binding(AColumn);
    if (!f)
        return letters;
    QString title = f->FieldTitle;
    const int paren = title.indexOf(QLatin1Char('('));
    if (paren >= 0)
        title = title.left(paren);
    return letters + QStringLiteral("(%1)").arg(title);
}

void TExpressP2Sheet::BuildPreview(TDataSet& APreview) const
{
    APreview.EmptyDataSet();
    APreview.DisableControls();
    const QString taobao = QStringLiteral("TaobaoAddressText");
    for (int r = 1; r < FRows.size(); ++r) {
        QHash<QString, QString> values;
        for (int c = 0; c < FColumnCount; ++c) {
            const TExpressP2Field* f = FBindings[c];
            const QString v = expressbatch_detail::CellOf(FRows[r], c);
            if (!f || v.isEmpty())
                continue;
            if (f->FieldName == taobao) {
                TAddressRecord a;
                TExpressP2TaoBaoAddressProcedure::BreakTextToAddress(v, a);
                values[QStringLiteral("ReceiverName")] = a.Name();
                values[QStringLiteral("ReceiverDetailedAddress")] = a.DetailedAddress();
                values[QStringLiteral("ReceiverCompanyName")] = a.CompanyName();
                values[QStringLiteral("ReceiverPhoneMobileNo")] = a.PhoneMobileNo();
                values[QStringLiteral("ReceiverPostCode")] = a.PostCode();
                continue;
            }
            if (!APreview.FindField(f->FieldName))
                continue;
            QString& cur = values[f->FieldName];
            cur = cur.isEmpty() ? v : cur + QLatin1Char(' ') + v;
        }
        bool any = false;
        for (auto it = values.cbegin(); it != values.cend() && !any; ++it)
            any = !it.value().isEmpty();
        if (!any)
            continue;
        APreview.Append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            APreview.FieldByName(it.key()).SetAsString(it.value());
        APreview.Post();
    }
    APreview.First();
    APreview.EnableControls();
}

QStringList TExpressP2Sheet::CountFaults() const
{
    QStringList faults;
    for (int r = 1; r < FRows.size(); ++r) {
        QString value;
        QStringList columns;
        for (int c = 0; c < FColumnCount; ++c) {
            const TExpressP2Field* f = FBindings[c];
            const QString v = expressbatch_detail::CellOf(FRows[r], c);
            if (!f || v.isEmpty() || f->FieldName != QLatin1String("GoodsQty"))
                continue;
            // Two columns bound to it are joined as the table joins them.
            value = value.isEmpty() ? v : value + QLatin1Char(' ') + v;
            columns << ColumnLetters(c);
        }
        if (!value.isEmpty() && !TEwbContentRecord::IsParcelCount(value))
            faults << QStringLiteral("第%1行 %2列：件数“%3”")
                          .arg(r + 1)
                          .arg(columns.join(QLatin1Char('+')), value.trimmed());
    }
    return faults;
}

// ---------------------------------------------------------------- a row on its waybill

void TExpressP2RowFill::Write(
    TDataSet& ADataSet, TBillSheet& ASheet, const std::function<void()>& AReceiverAddressWritten)
{
    using P = TBillParty;
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const TField* field = ADataSet.Fields(i);
        const TExpressP2Field* entry = ExpressP2Fields().Find_ByFieldName(field->FieldName());
        if (!field->Visible() || !entry || !entry->IsDataField)
            continue;
        const QString value = field->AsString();
        const QString& name = entry->FieldName;
        if (name == QLatin1String("SenderName"))
            TBillPartyFields::SetName(ASheet, P::Sender, value);
        else if (name == QLatin1String("SenderDetailedAddress"))
            TBillPartyFields::SetDetailedAddress(ASheet, P::Sender, value);
        else if (name == QLatin1String("SenderPhoneMobileNo"))
            TBillPartyFields::SetPhoneMobileNo(ASheet, P::Sender, value);
        else if (name == QLatin1String("ReceiverDetailedAddress"))
            TBillPartyFields::SetDetailedAddress(ASheet, P::Receiver, value, AReceiverAddressWritten);
        else if (name == QLatin1String("ReceiverPhoneMobileNo"))
            TBillPartyFields::SetPhoneMobileNo(ASheet, P::Receiver, value);
        else
            ASheet.Fields.SetValues(entry->InnerName, value);
    }
}

QStringList TExpressP2RowFill::WrittenFieldNames(TDataSet& ADataSet, const TBillFieldList& AFields)
{
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return {};
    return TBillPartyFields::WrittenFieldNames(
        AFields, [&ADataSet](TBillSheet& ACopy) { Write(ADataSet, ACopy); });
}

// ---------------------------------------------------------------- shop address

bool TExpressP2TaoBaoAddressProcedure::BreakTextToAddress(const QString& AText, TAddressRecord& R)
{
    R = TAddressRecord();
    QString s = AText;
    s.replace(QLatin1Char(','), QStringLiteral("，")).remove(QLatin1Char(' '));
    s = s.trimmed();
    if (s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')))
        return false;
    TAddressStringList items;
    items.SplitText(s, QStringLiteral("，"));
    items.TrimLinesAndDeleteQuestionMarks();
    if (items.Count() < 4)
        return false;
    QString name = items.PickLine(0);
    QString phones = items.PickLine_PhoneMobileNo(1);
    const QString second = items.PickLine_PhoneMobileNo(2);
    if (!second.isEmpty())
        phones = phones.isEmpty() ? second : phones + QLatin1Char(',') + second;
    const QString postCode = items.PickLine_PostCode(-1);
    items.DeleteEmptyLines();
    R.SetName(name);
    R.SetPhoneMobileNo(phones);
    R.SetPostCode(postCode);
    R.SetDetailedAddress(items.JoinLines(QStringLiteral("，")));
    return !R.Name().isEmpty() && !R.DetailedAddress().isEmpty() && !R.PhoneMobileNo().isEmpty();
}

// ---------------------------------------------------------------- the batch loop

int TExpressBatchPrint::Run(
    int AStartRow, int APauseEvery, bool ASkipPrinted, const TExpressBatchSteps& ASteps)
{
    int printed = 0, inBatch = 0;
    for (int row = std::max(0, AStartRow); row < ASteps.RowCount(); ++row) {
        if (!WillPrint(row, ASkipPrinted, ASteps))
            continue;
        ASteps.ShowRow(row);
        if (ASteps.Progress)
            ASteps.Progress(QStringLiteral("正在打印第%1个快递...").arg(printed + 1));
        if (!ASteps.Print())
            break;
        ASteps.MarkPrinted(row);
        ++printed;
        ++inBatch;
        if (APauseEvery > 0 && inBatch >= APauseEvery && CountToPrint(row + 1, ASkipPrinted, ASteps) > 0) {
            if (!ASteps.Pause(printed - inBatch + 1, printed))
                break;
            inBatch = 0;
        }
    }
    return printed;
}

int TExpressBatchPrint::CountToPrint(int AStartRow, bool ASkipPrinted, const TExpressBatchSteps& ASteps)
{
    int n = 0;
    for (int row = std::max(0, AStartRow); row < ASteps.RowCount(); ++row)
        n += WillPrint(row, ASkipPrinted, ASteps) ? 1 : 0;
    return n;
}

bool TExpressBatchPrint::WillPrint(int ARow, bool ASkipPrinted, const TExpressBatchSteps& ASteps)
{
    return !(ASteps.Skipped && ASteps.Skipped(ARow)) && !(ASkipPrinted && ASteps.IsPrinted(ARow));
}

QString TExpressBatchPrint::NothingToPrintText()
{
    return QStringLiteral("从当前这一行到最后，快递单都已经打印过了，没有需要打印的快递单。\n\n"
                          "要重新打印某一张，请选中它，再点“打印当前快递单”。");
}

QString TExpressBatchPrint::SummaryText(int APrinted)
{
    return QStringLiteral("已经将 %1 个打印任务下发给打印机！").arg(APrinted);
}

QString TExpressBatchPrint::PauseText(int AStart, int AEnd)
{
    return QStringLiteral("已经打印了第 %1 - %2 个快递单，请确认打印无误之后再继续！").arg(AStart).arg(AEnd);
}
