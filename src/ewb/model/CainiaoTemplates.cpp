/*
 * Builds the list of waybill templates from three sources: lines carried in the program's
 * resource, lines stored in the settings after an update from the platform, and rows of
 * t_Cainiao_Template that hold offsets and print counts. They are joined by TemplateID, with the
 * partner list as the gate, so partners must be loaded first. Lines are text of eight
 * blank-separated columns; MatchToLines writes them from a platform answer and BreakLineToTemplate
 * reads them back, so both must change together. The shared lists are reached through pointer
 * slots that may be null. Custom areas, subscribed addresses and plain-text listings of a platform
 * answer follow.
 */
#include "ewb/model/CainiaoTemplates.h"

#include "app/Sys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/system/IniFile.h"
#include "utils/system/UiServices.h"
#include "utils/system/xRes.h"
#include "utils/text/DateTimeValue.h"

#include <QRegularExpression>

#include <algorithm>

namespace cainiaotemplates_detail {

const QString kResType = QStringLiteral("RES");
const QString kTable = QStringLiteral("t_Cainiao_Template");
// Used both to cut a name and to declare the parameter, so that a bound name does not exceed its
// declared length.
constexpr int TemplateNameLength = 50;

// Splits at runs of blanks or tabs, so columns may be padded for alignment, but a value with a
// blank inside would turn into two columns and spoil the count its reader checks.
QStringList Columns(const QString& ALine)
{
    return ALine.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool IsCommentOrEmpty(const QString& ALine)
{
    const QString s = ALine.trimmed();
    return s.isEmpty() || s.startsWith(QLatin1String("//")) || s.startsWith(QLatin1Char(';'));
}

// The template root of the settings before an address given as a path.
QString FullTemplateUrl(const QString& AAddress)
{
    // A full address passes unchanged. A path gets the root as set at this moment, so a changed
    // TemplateRoot shows only after the templates are loaded again.
    if (!AAddress.startsWith(QLatin1Char('/')))
        return AAddress;
    QString root = TCainiaoSettings::Current().TemplateRoot.trimmed();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + AAddress;
}

// The prefix takes 7 of the 50 characters, which leaves 43 for the display name; the rest is cut
// off.
QString StoredName(const QString& ADisplayName)
{
    return (QStringLiteral("菜鸟电子面单\\") + ADisplayName).left(TemplateNameLength);
}

} // namespace cainiaotemplates_detail

// ---------------------------------------------------------------- partners

void TCainiaoResPartnerList::AddLine(const QString& ALine)
{
    if (cainiaotemplates_detail::IsCommentOrEmpty(ALine))
        return;
    const QStringList c = cainiaotemplates_detail::Columns(ALine);
    // Lines with another number of columns are dropped silently. A third column that is not a
    // number becomes 0.
    if (c.size() != 3)
        return;
    FItems.push_back({c[0], c[1], c[2].toInt()});
}

void TCainiaoResPartnerList::LoadFromText(const QString& AText)
{
    // Replaces the whole list, so pointers from an earlier Find_ByCpCode must not be kept across a
    // load.
    FItems.clear();
    for (const QString& line : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        AddLine(line);
}

void TCainiaoResPartnerList::LoadFromRes_Auto()
{
    LoadFromText(TxRes::ReadStringsFromRes(
        QStringLiteral("CainiaoResPartner_ini"), cainiaotemplates_detail::kResType));
}

// Takes the lines from an ini section instead of the resource, but sends them through the same
// AddLine and so under the same rules.
void TCainiaoResPartnerList::LoadFromRes(const TCustomIniFile& AIni)
{
    FItems.clear();
    TStringList values;
    AIni.ReadSectionValues(QStringLiteral("Partner"), values);
    for (int i = 0; i < values.Count(); ++i)
        AddLine(values.Strings(i));
}

// Ignores case but does not trim the code. The pointer belongs to the list.
const TCainiaoResPartner* TCainiaoResPartnerList::Find_ByCpCode(const QString& ACpCode) const
{
    for (const TCainiaoResPartner& p : FItems)
        if (p.cpCode.compare(ACpCode, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QString TCainiaoResPartnerList::GetCpName_ByCpCode(const QString& ACpCode) const
{
    const TCainiaoResPartner* p = Find_ByCpCode(ACpCode);
    return p ? p->cpName : QString();
}

// Unlike Find_ByCpCode this trims the code asked for. The position doubles as the sort rank in
// Sort_ByCpCode, so the order of the partner lines decides the order of the templates.
int TCainiaoResPartnerList::IndexOfcpCode(const QString& ACpCode) const
{
    const QString code = ACpCode.trimmed();
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].cpCode.compare(code, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Returns the pointer by reference so that the list's owner can install or clear it. It is null
// until then, which is why users of the list test it.
TCainiaoResPartnerList*& CainiaoResPartnerListSlot()
{
    static TCainiaoResPartnerList* slot = nullptr;
    return slot;
}

TCainiaoResPartnerList* CainiaoResPartnerList()
{
    return CainiaoResPartnerListSlot();
}

// ---------------------------------------------------------------- resource templates

std::unique_ptr<TCainiaoResTemplate> TCainiaoResTemplateList::BreakLineToTemplate(const QString& ALine)
{
    // The columns are ID, courier code, original name, display name, date, paper size, custom area
    // and address. A wrong count is dropped without a word, whereas a bad ID or an unknown courier
    // shows a message; each of them gives null.
    const QStringList c = cainiaotemplates_detail::Columns(ALine);
    if (c.size() != 8)
        return nullptr;
    auto t = std::make_unique<TCainiaoResTemplate>();
    QString idText = c[0];
    // Dashes only make the ID easier to read: "8505-00" becomes 850500. Zero, negative and
    // overflowing values fail the test below.
    idText.remove(QLatin1Char('-'));
    bool ok = false;
    t->TemplateID = idText.toInt(&ok);
    if (!ok || t->TemplateID <= 0) {
        Ui().MessageBox(
            QStringLiteral("读取Res模板时出错，错误的TemplateID") + c[0], QString(), MsgFlags::IconStop);
        return nullptr;
    }
    t->cpCode = c[1];
    // With no partners loaded, each template line would end here with a message, so the partner
    // list has to be filled before the templates are read.
    const TCainiaoResPartnerList* partners = CainiaoResPartnerList();
    if (!partners || !partners->Find_ByCpCode(t->cpCode)) {
        Ui().MessageBox(QStringLiteral("ggCainiaoResPartnerList中找不到cpCode=") + t->cpCode, QString(),
            MsgFlags::IconStop);
        return nullptr;
    }
    t->OriginalName = c[2];
    t->PaperSize = c[5];
    // "100*180" gives width 100 and height 180. A missing or unreadable part gives 0.
    const QStringList wh = t->PaperSize.split(QLatin1Char('*'));
    t->PaperWidth = wh.value(0).toInt();
    t->PaperHeight = wh.value(1).toInt();
    // The display name may hold the word "size" in any case as a place marker for the paper size.
    // With 100*180, "A(Size,二联单)" becomes "A (100*180,二联单)"; the blank before the bracket is added
    // here because a column cannot contain one.
    QString name = c[3];
    name.replace(
        QRegularExpression(QStringLiteral("size"), QRegularExpression::CaseInsensitiveOption), t->PaperSize);
    const qsizetype bracket = name.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        name.replace(bracket, 1, QStringLiteral(" ("));
    t->TemplateName = name;
    // An unreadable date does not reject the line; it is replaced by the first day of 2000.
    const QDate date = QDate::fromString(c[4], QStringLiteral("yyyy-MM-dd"));
    t->PublishedDateTime = date.isValid() ? dtv::EncodeDate(date.year(), date.month(), date.day())
                                          : dtv::EncodeDate(2000, 1, 1);
    const QString area = c[6];
    // "None", "CUSTOM" and texts shorter than 7 characters mean no custom area. The column has to
    // be filled even then, or the line would fall short of eight.
    const bool none = area.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0
        || area.compare(QLatin1String("CUSTOM"), Qt::CaseInsensitive) == 0 || area.size() < 7;
    t->CustomAreaTemplateName = none ? QString() : area;
    // Judged on the raw column, because after the next step a path can no longer be told from a
    // full address. UpdateFromPlatform leaves the stored names of such templates alone.
    t->PlaceholderUrl = c[7].startsWith(QLatin1Char('/'));
    t->StandardTemplateUrl = cainiaotemplates_detail::FullTemplateUrl(c[7]);
    return t;
}

void TCainiaoResTemplateList::LoadFromText(const QString& AText)
{
    // A refused line is skipped and the rest still load. Lines with the same ID are all kept, and
    // the first one answers Find_ByTemplateID.
    FItems.clear();
    for (const QString& line : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (cainiaotemplates_detail::IsCommentOrEmpty(line))
            continue;
        if (auto t = BreakLineToTemplate(line.trimmed()))
            FItems.push_back(*t);
    }
}

void TCainiaoResTemplateList::LoadFromRes_Auto()
{
    LoadFromText(TxRes::ReadStringsFromRes(
        QStringLiteral("CainiaoResTemplate_ini"), cainiaotemplates_detail::kResType));
}

const TCainiaoResTemplate* TCainiaoResTemplateList::Find_ByTemplateID(int ATemplateID) const
{
    for (const TCainiaoResTemplate& t : FItems)
        if (t.TemplateID == ATemplateID)
            return &t;
    return nullptr;
}

// Adds to the list instead of replacing it. A line with a known ID overwrites that entry whole, in
// its old place, so lines merged later win over the resource; new IDs go to the end.
void TCainiaoResTemplateList::MergeLines(const QStringList& ALines)
{
    for (const QString& line : ALines) {
        if (cainiaotemplates_detail::IsCommentOrEmpty(line))
            continue;
        const std::unique_ptr<TCainiaoResTemplate> t = BreakLineToTemplate(line.trimmed());
        if (!t)
            continue;
        const auto same = std::find_if(FItems.begin(), FItems.end(),
            [&t](const TCainiaoResTemplate& AItem) { return AItem.TemplateID == t->TemplateID; });
        if (same != FItems.end())
            *same = *t;
        else
            FItems.push_back(*t);
    }
}

bool TCainiaoResTemplateList::SaveNewTemplatesToDB(const TCainiaoTemplateList& AStored) const
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    if (!db.IsConnected())
        return false;
    // AStored does not change during the loop, so IDs inserted here are remembered separately.
    // Without that, a second entry with the same ID would be inserted again.
    QList<int> inserted;
    bool ok = true;
    db.BeginTrans();
    for (const TCainiaoResTemplate& t : FItems) {
        if (AStored.IsExistTemplateID(t.TemplateID) || inserted.contains(t.TemplateID))
            continue;
        // The connection object is shared, so parameters left by an earlier statement are removed
        // before each insert.
        db.ClearSqlTextAndParams();
        TDataParameters& p = db.DataParameters();
        p.AddParam_Int32(QStringLiteral("TemplateID"), t.TemplateID);
        p.AddParam_String(QStringLiteral("TemplateName"), cainiaotemplates_detail::StoredName(t.TemplateName),
            cainiaotemplates_detail::TemplateNameLength);
        p.AddParam_Double(QStringLiteral("HorOffset"), 0);
        p.AddParam_Double(QStringLiteral("VerOffset"), 0);
        p.AddParam_Int32(QStringLiteral("TotalPrintedCount"), 0);
        p.AddParam_DateTime(QStringLiteral("PublishedDateTime"), t.PublishedDateTime);
        // The first refused insert stops the loop, and EndTrans then gets false for the batch as a
        // whole.
        if (!db.DoInsert(cainiaotemplates_detail::kTable)) {
            ok = false;
            break;
        }
        inserted << t.TemplateID;
    }
    db.EndTrans(ok);
    // True tells the caller that new rows exist and a reload is worth it. False covers both a
    // failure and having nothing to add.
    return ok && !inserted.isEmpty();
}

// ---------------------------------------------------------------- templates

QString TCainiaoTemplate::PublishedDateTime_YYYYMMDD() const
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), PublishedDateTime);
}

int TCainiaoTemplate::GetTemplateVersion() const
{
    // Only 100*180 paper is told apart by kind, so the result depends on the sizes that
    // Asso_CainiaoResTemplates copies in. Anything else, including a name without either word, is
    // 0.
    if (PaperWidth != 100 || PaperHeight != 180)
        return 0;
    if (TemplateName.contains(QStringLiteral("二联单")))
        return 1;
    if (TemplateName.contains(QStringLiteral("三联单")))
        return 2;
    return 0;
}

// Writes just the two offsets of this row, so print counts and names in the table are left as they
// are.
bool TCainiaoTemplate::DB_Update_Offset() const
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.DataParameters().AddParam_Double(QStringLiteral("HorOffset"), HorOffset);
    db.DataParameters().AddParam_Double(QStringLiteral("VerOffset"), VEROFFSET);
    db.AddWhereParam(QStringLiteral("TemplateID"), TemplateID);
    return db.DoUpdate(cainiaotemplates_detail::kTable);
}

// Stores the values as they stand in the object and counts nothing itself, so the caller raises
// TotalPrintedCount and sets the date first.
bool TCainiaoTemplate::DB_Update_LastPrintedDateTime_PrintCount() const
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.DataParameters().AddParam_DateTime(QStringLiteral("LastPrintedDateTime"), LastPrintedDateTime);
    db.DataParameters().AddParam_Int32(QStringLiteral("TotalPrintedCount"), TotalPrintedCount);
    db.AddWhereParam(QStringLiteral("TemplateID"), TemplateID);
    return db.DoUpdate(cainiaotemplates_detail::kTable);
}

// The list takes ownership. The returned pointer survives later additions, since only the owning
// pointers move, but not a reload that clears the list.
TCainiaoTemplate* TCainiaoTemplateList::Add(std::unique_ptr<TCainiaoTemplate> ATemplate)
{
    FItems.push_back(std::move(ATemplate));
    return FItems.back().get();
}

bool TCainiaoTemplateList::LoadRecords_All()
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    if (!db.IsConnected()) {
        // Without a connection the list is emptied, unlike after a refused read further down,
        // where the old content stays.
        FItems.clear();
        return false;
    }
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds
        = db.DoSelect_DataSet(QStringLiteral("select * from t_Cainiao_Template order by TemplateID"));
    // A refused read keeps the templates as last read, as the waybill
    // templates do: an emptied list finds no template for any label.
    if (!ds || !ds->Active())
        return false;
    // From here the earlier templates are gone, and with them the pointers handed out by the Find
    // methods.
    FItems.clear();
    // The row's columns fill the entity's members by name, as every cache does.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto t = std::make_unique<TCainiaoTemplate>();
        t->ReadFromDataSet(*ds);
        FItems.push_back(std::move(t));
    }
    // An empty table also gives false, although the read itself worked and the list was replaced.
    return !FItems.empty();
}

// Copies what the table does not decide from the entry with the same ID. A row without such an
// entry keeps what it was read with, and offsets and print counts are not touched. The name is set
// with its prefix but uncut, so it can be longer than the stored one.
void TCainiaoTemplateList::Asso_CainiaoResTemplates(const TCainiaoResTemplateList& AResList)
{
    const TCainiaoResPartnerList* partners = CainiaoResPartnerList();
    for (const auto& t : FItems) {
        const TCainiaoResTemplate* r = AResList.Find_ByTemplateID(t->TemplateID);
        if (!r)
            continue;
        t->cpCode = r->cpCode;
        t->cpName = partners ? partners->GetCpName_ByCpCode(r->cpCode) : QString();
        t->TemplateName = QStringLiteral("菜鸟电子面单\\") + r->TemplateName;
        t->PaperWidth = r->PaperWidth;
        t->PaperHeight = r->PaperHeight;
        t->CustomAreaTemplateName = r->CustomAreaTemplateName;
        t->StandardTemplateUrl = r->StandardTemplateUrl;
        t->PlaceholderUrl = r->PlaceholderUrl;
    }
}

void TCainiaoTemplateList::Sort_ByCpCode()
{
    const TCainiaoResPartnerList* partners = CainiaoResPartnerList();
    // A courier outside the partner list has rank -1, so its templates come before the others.
    // With no list at all every rank is -1 and the names alone decide.
    const auto position
        = [partners](const TCainiaoTemplate& t) { return partners ? partners->IndexOfcpCode(t.cpCode) : -1; };
    std::stable_sort(FItems.begin(), FItems.end(), [&position](const auto& a, const auto& b) {
        const int pa = position(*a);
        const int pb = position(*b);
        if (pa != pb)
            return pa < pb;
        return QString::localeAwareCompare(a->TemplateName, b->TemplateName) < 0;
    });
}

TCainiaoTemplate* TCainiaoTemplateList::Find_ByTemplateID(int ATemplateID) const
{
    for (const auto& t : FItems)
        if (t->TemplateID == ATemplateID)
            return t.get();
    return nullptr;
}

// Compares the code with its case, unlike the partner list. Several templates can share a courier;
// the first in list order is taken, which after Sort_ByCpCode is the one whose name sorts first.
TCainiaoTemplate* TCainiaoTemplateList::Find_ByCpCode(const QString& ACpCode) const
{
    for (const auto& t : FItems)
        if (t->cpCode == ACpCode)
            return t.get();
    return nullptr;
}

TCainiaoTemplate* TCainiaoTemplateList::Find_ByTemplateUrl(const QString& AUrl) const
{
    for (const auto& t : FItems)
        if (t->StandardTemplateUrl.compare(AUrl, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

// Matches on the address up to its last slash, so that two addresses differing only in the final
// part count as the same template: "a/101/3" finds a stored "a/101/7", but not "a/102/3". An
// address without a slash is used whole as the prefix.
TCainiaoTemplate* TCainiaoTemplateList::Find_ByTemplateUrl_Major(const QString& AUrl) const
{
    const qsizetype slash = AUrl.lastIndexOf(QLatin1Char('/'));
    const QString prefix = slash < 0 ? AUrl : AUrl.left(slash + 1);
    // Every text starts with an empty prefix, so an empty address would otherwise find the first
    // template.
    if (prefix.isEmpty())
        return nullptr;
    for (const auto& t : FItems)
        if (t->StandardTemplateUrl.startsWith(prefix, Qt::CaseInsensitive))
            return t.get();
    return nullptr;
}

QString TCainiaoTemplateList::GetCpCode_ByTemplateID(int ATemplateID) const
{
    const TCainiaoTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->cpCode : QString();
}

QString TCainiaoTemplateList::GetCompanyName_ByTemplateID(int ATemplateID) const
{
    const TCainiaoTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->cpName : QString();
}

QString TCainiaoTemplateList::GetCompanyName_ByCpCode(const QString& ACpCode) const
{
    const TCainiaoTemplate* t = Find_ByCpCode(ACpCode);
    return t ? t->cpName : QString();
}

QString TCainiaoTemplateList::GetTemplateName_ByTemplateID(int ATemplateID) const
{
    const TCainiaoTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->TemplateName : QString();
}

QString TCainiaoTemplateList::GetTemplateUrl_ByTemplateID(int ATemplateID) const
{
    const TCainiaoTemplate* t = Find_ByTemplateID(ATemplateID);
    return t ? t->StandardTemplateUrl : QString();
}

// Both outputs keep their former values when the template is unknown, so a caller can preset
// defaults.
bool TCainiaoTemplateList::GetTemplateOffset_ByTempalteID(
    int ATemplateID, double& AHorOffset, double& AVerOffset) const
{
    const TCainiaoTemplate* t = Find_ByTemplateID(ATemplateID);
    if (!t)
        return false;
    AHorOffset = t->HorOffset;
    AVerOffset = t->VEROFFSET;
    return true;
}

QString TCainiaoTemplateList::ToString_Debug() const
{
    QStringList lines {QStringLiteral("共%1个模板").arg(Count())};
    for (const auto& t : FItems)
        lines << QStringLiteral("%1,%2,%3,%4")
                     .arg(t->TemplateID)
                     .arg(t->TemplateName, t->cpCode, t->StandardTemplateUrl);
    return lines.join(QStringLiteral("\r\n"));
}

bool TCainiaoTemplateList::Try_LoadCainiaoTemplates()
{
    // Comes first because each template line is checked against the partners.
    if (TCainiaoResPartnerList* partners = CainiaoResPartnerList(); partners && partners->Count() == 0)
        partners->LoadFromRes_Auto();
    TCainiaoResTemplateList res;
    res.LoadFromRes_Auto();
    // Merged after the resource, so that addresses and names taken from the platform replace the
    // carried ones of the same ID.
    if (const TSys* sys = Sys(); sys && sys->Setting())
        res.MergeLines(sys->Setting()->Cainiao->StandardTemplateLines);
    // Read before saving, as the stored IDs decide which templates are new. After an insert the
    // list is read again so that the new rows are in it too.
    LoadRecords_All();
    if (res.SaveNewTemplatesToDB(*this))
        LoadRecords_All();
    // Must follow the last read, since reading makes new objects without these values. Sorting
    // comes after it because it needs the courier codes and names set here.
    Asso_CainiaoResTemplates(res);
    Sort_ByCpCode();
    return Count() > 0;
}

TCainiaoTemplateList*& CainiaoTemplateListSlot()
{
    static TCainiaoTemplateList* slot = nullptr;
    return slot;
}

TCainiaoTemplateList* CainiaoTemplateList()
{
    return CainiaoTemplateListSlot();
}

// ---------------------------------------------------------------- standard templates

namespace cainiaotemplates_detail {

// The label kind a template name or the platform's waybill type tells.
QString KindOf(const QString& AName, const QString& AWaybillType = QString())
{
    // The words in the name have priority over the waybill type. Without them "6" means 一联单, "2"
    // means 三联单, and anything else, also an omitted type, counts as 二联单.
    for (const char* kind : {"一联单", "二联单", "三联单"})
        if (AName.contains(QString::fromUtf8(kind)))
            return QString::fromUtf8(kind);
    if (AWaybillType == u"6")
        return QStringLiteral("一联单");
    if (AWaybillType == u"2")
        return QStringLiteral("三联单");
    return QStringLiteral("二联单");
}

// A line's columns hold no blanks.
QString Column(const QString& AText, const QString& AEmpty)
{
    // Blanks are removed, not replaced, because Columns would split there. Text with nothing left
    // gets the substitute, since an empty column would vanish when the line is read back.
    QString c = AText;
    c.remove(QRegularExpression(QStringLiteral("\\s")));
    return c.isEmpty() ? AEmpty : c;
}

} // namespace cainiaotemplates_detail

// Turns a platform answer into template lines. Each platform template first looks for a carried
// one of the same courier to take over its ID, paper size and custom area, so the stored offsets
// go on applying. If none is left, a new ID is given out, but only for couriers named in ACpCodes.
// Templates that get no ID are left out.
QStringList TCainiaoStandardTemplates::MatchToLines(const T_Response_CloudPrintStandardTemplates& AList,
    const TCainiaoResTemplateList& ACarried, const QString& ACpCodes, TDateTime AToday)
{
    namespace d = cainiaotemplates_detail;
    const TCainiaoResPartnerList* partners = CainiaoResPartnerList();
    const QStringList shopCodes = ACpCodes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Must have the form that BreakLineToTemplate parses, or the date would fall back to the year
    // 2000.
    const QString today = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), AToday);
    QList<int> taken;
    QStringList lines;
    for (const T_Response_StandardTemplates& courier : AList.data) {
        // A courier without a partner entry is skipped, because its lines would be refused when
        // read back, and new IDs are built from CompanyID.
        const TCainiaoResPartner* partner = partners ? partners->Find_ByCpCode(courier.cpCode) : nullptr;
        if (!partner)
            continue;
        const bool shops = std::any_of(shopCodes.cbegin(), shopCodes.cend(), [&courier](const QString& c) {
            return c.trimmed().compare(courier.cpCode, Qt::CaseInsensitive) == 0;
        });
        int nextNo = 0;
        // New IDs are (900000 + CompanyID) * 100 + number. For company 5 an ID of 90000503 gives
        // 900005 when divided by 100 and 3 as the rest, so numbering goes on after 3. Carried IDs
        // built otherwise are ignored here.
        for (int i = 0; i < ACarried.Count(); ++i) {
            const int id = ACarried.Items(i).TemplateID;
            if (partner->CompanyID > 0 && id / 100 == 900000 + partner->CompanyID)
                nextNo = std::max(nextNo, id % 100);
        }
        for (const T_Response_StandardTemplateDO& t : courier.standardTemplateDOs) {
            if (t.standardTemplateUrl.trimmed().isEmpty())
                continue;
            const QString kind = d::KindOf(t.standardTemplateName, t.standardWaybillType);
            const TCainiaoResTemplate* match = nullptr;
            // The first pass wants the same label kind and the second takes any unused template of
            // the courier. Both skip IDs in taken, so that one ID does not appear on two lines.
            for (int pass = 0; pass < 2 && !match; ++pass)
                for (int i = 0; i < ACarried.Count() && !match; ++i) {
                    const TCainiaoResTemplate& r = ACarried.Items(i);
                    if (r.cpCode.compare(courier.cpCode, Qt::CaseInsensitive) == 0
                        && !taken.contains(r.TemplateID) && (pass == 1 || d::KindOf(r.TemplateName) == kind))
                        match = &r;
                }
            int id = 0;
            // Defaults for a template without a carried match. "None" keeps the custom area column
            // filled, also when the match has no area.
            QString size = kind == u"一联单" ? QStringLiteral("76*130") : QStringLiteral("100*180");
            QString area = QStringLiteral("None");
            if (match) {
                id = match->TemplateID;
                size = match->PaperSize;
                area = match->CustomAreaTemplateName.isEmpty() ? area : match->CustomAreaTemplateName;
            } else if (shops && partner->CompanyID > 0 && nextNo < 99) {
                // Company 5 with 3 as the highest number gets 90000504. The number ends at 99,
                // because 100 would run over into the IDs of the next company.
                id = (900000 + partner->CompanyID) * 100 + ++nextNo;
            }
            if (id <= 0)
                continue;
            taken << id;
            const QString name = d::Column(t.standardTemplateName, courier.cpCode);
            // These are the eight columns BreakLineToTemplate expects, in its order. The word Size
            // stays literal here and is replaced by the paper size on reading.
            lines << QStringList {QString::number(id), courier.cpCode, name,
                QStringLiteral("%1(Size,%2)").arg(name, kind), today, size, area,
                t.standardTemplateUrl.trimmed()}
                         .join(QStringLiteral("  "));
        }
    }
    return lines;
}

// Fetches, matches, stores and then reloads. Up to the save, a failure leaves the settings as they
// were. A false result with AError set can also come after the lines were stored, when only the
// renaming failed.
bool TCainiaoStandardTemplates::UpdateFromPlatform(QString& AError)
{
    AError.clear();
    TSys* sys = Sys();
    if (!sys || !sys->Setting()) {
        AError = QStringLiteral("没有打开数据库。");
        return false;
    }
    TCainiaoHttpClient_CloudPrintStandardTemplates client;
    if (!client.Post_GetStandardTemplates(5000) || !client.Response()) {
        AError = client.ErrorText();
        return false;
    }
    if (TCainiaoResPartnerList* partners = CainiaoResPartnerList(); partners && partners->Count() == 0)
        partners->LoadFromRes_Auto();
    // Matches against the resource alone, without the lines stored by an earlier update, so new
    // numbers start from the same point each time.
    TCainiaoResTemplateList carried;
    carried.LoadFromRes_Auto();
    const QStringList lines
        = MatchToLines(*client.Response(), carried, sys->Setting()->Cainiao->CpCodes, dtv::Now());
    // An answer with nothing usable must not wipe the lines stored before.
    if (lines.isEmpty()) {
        AError = QStringLiteral("菜鸟网站没有返回可用的标准模板。");
        return false;
    }
    // Kept so that the settings in memory can be put back when the save is refused; otherwise they
    // would differ from the database until the next load.
    const QStringList kept = sys->Setting()->Cainiao->StandardTemplateLines;
    sys->Setting()->Cainiao->StandardTemplateLines = lines;
    if (!sys->Setting()->SaveToDB()) {
        sys->Setting()->Cainiao->StandardTemplateLines = kept;
        AError = AnyDB().LastExceptionMessage;
        return false;
    }
    if (TCainiaoTemplateList* list = CainiaoTemplateList()) {
        list->Try_LoadCainiaoTemplates();
        // The stored names follow the platform's, as a new row's would. The
        // lines are stored already: a refusal here is said, and the next
        // update writes the names again.
        const bool named = TAnyDBTransaction::Run(AnyDB(), [list] {
            for (int i = 0; i < list->Count(); ++i) {
                const TCainiaoTemplate* t = list->Items(i);
                // Such a template still has its address from a path in the resource, so its name
                // did not come from the platform either.
                if (t->PlaceholderUrl)
                    continue;
                AnyDB().ClearSqlTextAndParams();
                AnyDB().DataParameters().AddParam_String(QStringLiteral("TemplateName"),
                    t->TemplateName.left(cainiaotemplates_detail::TemplateNameLength),
                    cainiaotemplates_detail::TemplateNameLength);
                AnyDB().AddWhereParam(QStringLiteral("TemplateID"), t->TemplateID);
                if (!AnyDB().DoUpdate(cainiaotemplates_detail::kTable))
                    return false;
            }
            return true;
        });
        if (!named) {
            AError = AnyDB().LastExceptionMessage;
            return false;
        }
    }
    return true;
}

QString TCainiaoStandardTemplates::NotUpdatedText()
{
    return QStringLiteral(
        "请先更新菜鸟标准模板：关联菜鸟账号后，点击“更多模板…”，软件会从菜鸟网站取得模板的名称和地址。"
        "\n\n模板地址更新之前，不会向菜鸟申请单号。");
}

// ---------------------------------------------------------------- custom areas

const TCainiaoIsvCustomAreaTemplate* TCainiaoIsvCustomAreaTemplateList::Find_ByName(
    const QString& AName) const
{
    for (const TCainiaoIsvCustomAreaTemplate& t : FItems)
        if (t.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString TCainiaoIsvCustomAreaTemplateList::GetUrl_ByName(const QString& AName) const
{
    const TCainiaoIsvCustomAreaTemplate* t = Find_ByName(AName);
    return t ? t->Url : QString();
}

bool TCainiaoIsvCustomAreaTemplateList::ReadFromWeb_Cainiao(QString& AErrorText)
{
    TCainiaoHttpClient_CloudPrintISVTemplates client;
    client.FRequestData.templateType = QStringLiteral("6");
    if (!client.Post_GetIsvTemplates(5000)) {
        AErrorText = client.ErrorText();
        return false;
    }
    // Cleared only after a successful post, so a failed one keeps the areas read before.
    FItems.clear();
    for (const T_Response_IsvTemplate& t : client.Response()->isvTemplates)
        AddOne(t.templateName, t.templateUrl);
    return true;
}

TCainiaoIsvCustomAreaTemplateList*& CainiaoIsvCustomAreaTemplateListSlot()
{
    static TCainiaoIsvCustomAreaTemplateList* slot = nullptr;
    return slot;
}

TCainiaoIsvCustomAreaTemplateList* CainiaoIsvCustomAreaTemplateList()
{
    return CainiaoIsvCustomAreaTemplateListSlot();
}

// An empty name means that no custom area is wanted and is accepted. A known name costs no
// request; otherwise the list is read from the web once and asked again. Without a list the answer
// is false with no message, while a failed request or a name still missing shows one.
bool TCainiaoIsvCustomAreaTemplateUtils::Check_IsValidCustomAreaTemplateUrl(
    const QString& ACustomAreaTemplateName)
{
    if (ACustomAreaTemplateName.isEmpty())
        return true;
    TCainiaoIsvCustomAreaTemplateList* list = CainiaoIsvCustomAreaTemplateList();
    if (!list)
        return false;
    if (list->IsExistTemplate(ACustomAreaTemplateName))
        return true;
    QString error;
    if (!list->ReadFromWeb_Cainiao(error)) {
        Ui().MessageBox(QStringLiteral("无法从菜鸟网站读取自定义区模板URL，请重试！\r\n\r\n") + error,
            QString(), MsgFlags::IconStop);
        return false;
    }
    if (!list->IsExistTemplate(ACustomAreaTemplateName)) {
        Ui().MessageBox(QStringLiteral("菜鸟电子面单自定义区模板URL为空，请重试！\r\n\r\n"), QString(),
            MsgFlags::IconStop);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- subscriptions

bool TCainiaoSubscription::ReadFromWebUsingHttp()
{
    TCainiaoHttpClient_TmsWaybillSubscriptionQuery client;
    client.FRequestData.cpCode.clear();
    const bool ok = client.Post_ForQuerySubscription(4000);
    if (ok)
        ReadFromResponse(*client.Response());
    // Set after a failure as well: it tells that the query was tried, not that Companies is
    // current. A failed query leaves the earlier companies in place.
    IsCalled = true;
    return ok;
}

void TCainiaoSubscription::ReadFromResponse(const T_Response_TmsWaybillSubscriptionQuery& AResponse)
{
    Companies = AResponse.waybillApplySubscriptionCols;
}

// Gathers the addresses of all branches under the code, also when the answer holds several entries
// for it. False means that no address was found.
bool TCainiaoSubscription::GetAddressStrings(const QString& ACpCode, QStringList& AStrings) const
{
    AStrings.clear();
    for (const auto& s : Companies) {
        if (s.cpCode.compare(ACpCode, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& b : s.branchAccountCols)
            for (const auto& a : b.shippAddressCols)
                AStrings << a.FullText();
    }
    return !AStrings.isEmpty();
}

TCainiaoSubscription*& CainiaoSubscriptionSlot()
{
    static TCainiaoSubscription* slot = nullptr;
    return slot;
}

TCainiaoSubscription* CainiaoSubscription()
{
    return CainiaoSubscriptionSlot();
}

// ---------------------------------------------------------------- listings

namespace cainiaolistings_detail {

using TAnswer = T_Response_CloudPrintStandardTemplates;

// "%-Ns": padded on the right with blanks to N characters.
QString Left(const QString& AText, int AWidth)
{
    // A negative field width aligns to the left. Longer text is not cut, so it pushes the
    // following columns to the right.
    return QStringLiteral("%1").arg(AText, -AWidth);
}

bool IsPartner(const TCainiaoResPartnerList& APartners, const QString& ACpCode)
{
    return APartners.IndexOfcpCode(ACpCode) >= 0;
}

// The answer's entries of one partner, in answer order.
template <class F> void ForEachOfPartner(const TAnswer& AAnswer, const TCainiaoResPartner& APartner, F AVisit)
{
    for (const T_Response_StandardTemplates& entry : AAnswer.data)
        if (entry.cpCode.trimmed().compare(APartner.cpCode.trimmed(), Qt::CaseInsensitive) == 0)
            for (const T_Response_StandardTemplateDO& t : entry.standardTemplateDOs)
                AVisit(t);
}

QString Separator()
{
    return QString(31, QLatin1Char('-'));
}

} // namespace cainiaolistings_detail

namespace cl_d = cainiaolistings_detail;

// Lists the templates of one waybill type, first in partner order and then, after three empty
// lines, those of couriers outside the partner list.
QStringList TCainiaoTemplateListings::ConfigLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
    const TCainiaoResPartnerList& APartners, int ABaseID, int AWaybillType)
{
    QStringList out;
    int id = ABaseID;
    const QString type = QString::number(AWaybillType);
    auto line = [&out, &id, &type](const QString& ACode, const T_Response_StandardTemplateDO& t) {
        // The ID is raised only for lines written, and one counter serves both parts, so with a
        // base of 100 the lines read 100, 101, 102 without gaps.
        if (t.standardWaybillType != type)
            return;
        // The number goes in first by itself and the texts together in one call, which fills all
        // places at once. Chained calls would take a "%2" inside a name or address for a place to
        // fill.
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(id++)
                   .arg(cl_d::Left(t.standardTemplateName, 15), cl_d::Left(ACode, 20), t.standardTemplateUrl);
    };
    for (int i = 0; i < APartners.Count(); ++i) {
        const TCainiaoResPartner& p = APartners.Items(i);
        cl_d::ForEachOfPartner(
            AAnswer, p, [&](const T_Response_StandardTemplateDO& t) { line(p.cpCode, t); });
    }
    out << QString() << QString() << QString();
    for (const T_Response_StandardTemplates& entry : AAnswer.data)
        if (!cl_d::IsPartner(APartners, entry.cpCode))
            for (const T_Response_StandardTemplateDO& t : entry.standardTemplateDOs)
                line(entry.cpCode, t);
    return out;
}

// Lists only templates whose address is not stored yet; without a stored list that is all of them.
// Company 505 gives "8505-00", the same ID text on each of its lines. A partner with nothing new
// still adds its empty line.
QStringList TCainiaoTemplateListings::NewLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
    const TCainiaoResPartnerList& APartners, const TCainiaoTemplateList* AStored, const QDate& AToday)
{
    QStringList out;
    const QString today = AToday.toString(QStringLiteral("yyyy-MM-dd"));
    for (int i = 0; i < APartners.Count(); ++i) {
        const TCainiaoResPartner& p = APartners.Items(i);
        cl_d::ForEachOfPartner(AAnswer, p, [&](const T_Response_StandardTemplateDO& t) {
            if (AStored && AStored->IsExistTemplateUrl(t.standardTemplateUrl))
                return;
            out << QStringLiteral("8%1-00  %2  %3  %4   SIZE  CUSTOM  %5")
                       .arg(p.CompanyID)
                       .arg(cl_d::Left(p.cpCode, 20), cl_d::Left(t.standardTemplateName, 20), today,
                           t.standardTemplateUrl);
        });
        out << QString();
    }
    return out;
}

// Prints three sections over the partners with the same loop: everything, those with a stored
// counterpart, and those without. The counterpart is found by the address up to its last slash, so
// a template whose final address part changed is listed as stored. Couriers outside the partner
// list follow at the end.
QStringList TCainiaoTemplateListings::NewTemplatesLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
    const TCainiaoResPartnerList& APartners, const TCainiaoTemplateList* AStored, const QDate& AToday)
{
    enum TWhich { wAll, wStored, wNew };
    QStringList out;
    const QString today = AToday.toString(QStringLiteral("yyyy-MM-dd"));
    auto section = [&](TWhich AWhich) {
        for (int i = 0; i < APartners.Count(); ++i) {
            const TCainiaoResPartner& p = APartners.Items(i);
            cl_d::ForEachOfPartner(AAnswer, p, [&](const T_Response_StandardTemplateDO& t) {
                const TCainiaoTemplate* stored
                    = AStored ? AStored->Find_ByTemplateUrl_Major(t.standardTemplateUrl) : nullptr;
                if ((AWhich == wStored && !stored) || (AWhich == wNew && stored))
                    return;
                // A stored template shows its real ID; a new one shows a pattern such as "8505xx",
                // whose last two places are left open.
                const QString id
                    = stored ? QString::number(stored->TemplateID) : QStringLiteral("8%1xx").arg(p.CompanyID);
                out << QStringLiteral("%1  %2  %3  %4  %5   SIZE  CUSTOM  %6")
                           .arg(cl_d::Left(id, 10), cl_d::Left(p.cpCode, 20),
                               cl_d::Left(t.standardTemplateName, 50),
                               cl_d::Left(stored ? stored->TemplateName : QStringLiteral("[新]"), 60), today,
                               t.standardTemplateUrl);
            });
            out << QString();
        }
    };
    out << cl_d::Separator() << QStringLiteral("全部模板如下：");
    section(wAll);
    out << cl_d::Separator() << QStringLiteral("分类显示，只显示旧的");
    section(wStored);
    out << cl_d::Separator() << QStringLiteral("分类显示，只显示新的");
    section(wNew);
    out << cl_d::Separator() << QStringLiteral("以下为新cpCode的的模板");
    for (const T_Response_StandardTemplates& entry : AAnswer.data)
        if (!cl_d::IsPartner(APartners, entry.cpCode))
            for (const T_Response_StandardTemplateDO& t : entry.standardTemplateDOs)
                out << QStringLiteral("%1  %2  %3")
                           .arg(cl_d::Left(entry.cpCode, 20), cl_d::Left(t.standardTemplateName, 40),
                               t.standardTemplateUrl);
    return out;
}

namespace cainiaolistings_detail {

// The last line gets its line break too, so texts can be put one after another.
QString Text(const QStringList& ALines)
{
    QString s;
    for (const QString& l : ALines)
        s += l + QStringLiteral("\r\n");
    return s;
}

const TCainiaoResPartnerList& Partners()
{
    // Gives the listings a valid reference when no partner list is installed. Each courier then
    // counts as unknown and appears only in the part for those outside the list.
    static const TCainiaoResPartnerList none;
    const TCainiaoResPartnerList* p = CainiaoResPartnerList();
    return p ? *p : none;
}

} // namespace cainiaolistings_detail

QString TCainiaoHttpClient_CloudPrintStandardTemplates::ToConfigText(
    int ATemplateBaseID, int AWaybillType) const
{
    // Before an answer is decoded the result is an empty text, the same as for a listing without
    // lines.
    if (!Response())
        return QString();
    return cl_d::Text(
        TCainiaoTemplateListings::ConfigLines(*Response(), cl_d::Partners(), ATemplateBaseID, AWaybillType));
}

QString TCainiaoHttpClient_CloudPrintStandardTemplates::ToConfigText_New() const
{
    if (!Response())
        return QString();
    // The stored list may be null here, which NewLines treats as nothing being stored.
    return cl_d::Text(TCainiaoTemplateListings::NewLines(
        *Response(), cl_d::Partners(), CainiaoTemplateList(), QDate::currentDate()));
}

QString TCainiaoHttpClient_CloudPrintStandardTemplates::ToConfigText_NewTemplates() const
{
    if (!Response())
        return QString();
    return cl_d::Text(TCainiaoTemplateListings::NewTemplatesLines(
        *Response(), cl_d::Partners(), CainiaoTemplateList(), QDate::currentDate()));
}
