/*
 * Holds the shop-wide settings and states of row 1 of t_Sys as objects and carries them between
 * the row, two ini texts and plain members. LoadFromDB fills the row fields first and then gives
 * each text to its field object, whose parts pick up their members through AccessIni, one routine
 * for both directions. Callers edit the members of a part and then save. The saves of the
 * settings, the states or both end in SaveFields, which locks the row, merges, updates and
 * commits, and refreshes the objects only after the commit has worked.
 */
#include "app/Sys.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QVariant>

#include <algorithm>

namespace sys_detail {

// The main token, the tokens per interface and the template lines share this one section, so the
// code tells its keys apart by prefix and suffix.
const QString SectionCainiao = QStringLiteral("Cainiao");
const QString ApiPrefix = QStringLiteral("Api.");
const QString AccessTokenSuffix = QStringLiteral(".AccessToken");
const QString ExpireDateSuffix = QStringLiteral(".ExpireDate");

// The interface name of an "Api.<name><suffix>" key; "" when the key is not one.
QString ApiNameOfKey(const QString& AKey, const QString& ASuffix)
{
    // Both ends can match while sharing a dot, so the length decides.
    // "Api.TMS_WAYBILL_GET.AccessToken" has 31 characters, less 4 and 12 leaves 15, the name.
    // "Api.AccessToken" has 15, which leaves -1, so it counts as no interface key.
    if (!prim::StartsWithNoCase(AKey, ApiPrefix) || !prim::EndsWithNoCase(AKey, ASuffix))
        return QString();
    const qsizetype length = AKey.size() - ApiPrefix.size() - ASuffix.size();
    return length > 0 ? AKey.mid(ApiPrefix.size(), length) : QString();
}

// Returns a copy of the key names, so a caller can delete keys from the section while it walks the
// list.
QStringList KeysOf(const TCustomIniFile& AIni, const QString& ASection)
{
    TStringList list;
    AIni.ReadSection(ASection, list);
    QStringList keys;
    for (int i = 0; i < list.Count(); ++i)
        keys << list.Strings(i);
    return keys;
}

// The platform's interfaces in the order their tokens are listed.
const QStringList& ApiOrder()
{
    // Built once, at the first call. The index of an entry is its sort position, so moving a line
    // here changes the order Sort_ByApiName produces.
    static const QStringList order = {
        QStringLiteral("TMS_WAYBILL_SUBSCRIPTION_QUERY"),
        QStringLiteral("TMS_WAYBILL_GET"),
        QStringLiteral("TMS_WAYBILL_DISCARD"),
        QStringLiteral("TMS_WAYBILL_UPDATE"),
        QStringLiteral("CLOUDPRINT_STANDARD_TEMPLATES"),
        QStringLiteral("CLOUDPRINT_ISV_TEMPLATES"),
        QStringLiteral("CLOUDPRINT_CMD_RENDER"),
        QStringLiteral("CLOUDPRINT_SELLER_CUSTOM_AREA_DETAIL"),
        QStringLiteral("CLOUDPRINT_SELLER_CUSTOM_AREAS"),
        QStringLiteral("CLOUDPRINT_SELLER_ISV_TEMPLATES"),
    };
    return order;
}

// An unlisted name gives -1, which is less than every index and so puts it in front when sorting.
int ApiPosition(const QString& AApiName)
{
    const QStringList& order = ApiOrder();
    for (int i = 0; i < order.size(); ++i) {
        if (prim::SameTextAscii(order.at(i), AApiName))
            return i;
    }
    return -1;
}

// Splits at ",", trims, drops empty entries.
QStringList SplitIDs(const QString& AText)
{
    // " 3,,5 " gives "3" and "5"; a text of blanks and commas gives an empty list.
    QStringList result;
    for (const QString& item : AText.split(u',')) {
        const QString id = prim::Trim(item);
        if (!id.isEmpty())
            result << id;
    }
    return result;
}

// AItem must not refer to an element of AList: remove_if moves the elements while the comparison
// still reads AItem.
void RemoveAllNoCase(QStringList& AList, const QString& AItem)
{
    AList.erase(std::remove_if(AList.begin(), AList.end(),
                    [&AItem](const QString& s) { return prim::SameTextAscii(s, AItem); }),
        AList.end());
}

// Stores the fields' changes into row 1 in one transaction: the row is read
// (and locked) first, each field's changes merged into what it holds.
[[nodiscard]] bool SaveFields(TSys* AOwner, TSettingField* ASetting, TStatesField* AStates)
{
    // Either field may be null, and its column then stays out of the update. AOwner may be null
    // too, for a field object made without a TSys.
    TAnyDB_Firedac_Firebird& db = AnyDB();
    db.BeginTrans();
    db.ClearSqlTextAndParams();
    // "with lock" holds the row until the transaction ends, so no other save can change the texts
    // between this read and the update below. Without it the merge could rest on a text that is
    // already out of date.
    const std::unique_ptr<TDataSet> row = db.DoSelect_DataSet(
        QStringLiteral("select SettingText, StatesText from t_Sys where ID=1 with lock"));
    // Without a readable result the stored texts are unknown, and merging into empty ones would
    // drop what other workstations saved. So the save stops here and ends the transaction.
    if (!row || !row->Active() || db.LastExecutionFailed()) {
        db.RollbackTrans();
        return false;
    }
    QString storedSetting;
    QString storedStates;
    if (!row->IsEmpty()) {
        storedSetting = row->FieldByName(QStringLiteral("SettingText")).AsString();
        storedStates = row->FieldByName(QStringLiteral("StatesText")).AsString();
    }
    // The merged texts are kept beyond the update because the objects take them over after the
    // commit.
    QString mergedSetting;
    QString mergedStates;
    // The select used the same db object, so its text and parameters go before the update's are
    // added.
    db.ClearSqlTextAndParams();
    if (ASetting) {
        mergedSetting = ASetting->MergeInto(storedSetting);
        db.AddInParam(QStringLiteral("SettingText"), mergedSetting);
    }
    if (AStates) {
        mergedStates = AStates->MergeInto(storedStates);
        db.AddInParam(QStringLiteral("StatesText"), mergedStates);
    }
    db.AddWhereParam(QStringLiteral("ID"), 1);
    if (!db.DoUpdate(QStringLiteral("t_Sys"))) {
        db.RollbackTrans();
        return false;
    }
    // The commit can fail as well. Returning before the objects are refreshed keeps the owner's
    // texts from showing something the database did not accept.
    db.CommitTrans();
    if (db.LastExecutionFailed())
        return false;
    // What is stored now becomes the fields' new starting point (changes
    // other workstations made meanwhile included).
    if (ASetting) {
        // The owner's copy has to follow, or a later ReadFromSys would bring back the text from
        // before this save.
        if (AOwner)
            AOwner->SettingText = mergedSetting;
        ASetting->SetBlobText(mergedSetting);
    }
    if (AStates) {
        if (AOwner)
            AOwner->StatesText = mergedStates;
        AStates->SetBlobText(mergedStates);
    }
    return true;
}

} // namespace sys_detail

// --- TSettingField_Backup ---

void TSettingField_Backup::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = TCustomIniFileHelper;
    // Each call below names a member, its key and its default once, and AOperation picks the
    // direction, so reading and writing can't drift apart. A new member needs one more line here.
    const QString s = QStringLiteral("Backup");
    ih::ReadOrWriteBool(AIni, AOperation, s, QStringLiteral("TimerBackupUsed"), TimerBackupUsed, false);
    ih::ReadOrWriteString(
        AIni, AOperation, s, QStringLiteral("TimerBackupDisk1"), TimerBackupDisk1, QString());
    ih::ReadOrWriteString(
        AIni, AOperation, s, QStringLiteral("TimerBackupDisk2"), TimerBackupDisk2, QString());
    ih::ReadOrWriteBool(AIni, AOperation, s, QStringLiteral("ExitingBackupUsed"), ExitingBackupUsed, false);
    ih::ReadOrWriteString(
        AIni, AOperation, s, QStringLiteral("ExitingBackupDisk1"), ExitingBackupDisk1, QString());
    ih::ReadOrWriteString(
        AIni, AOperation, s, QStringLiteral("ExitingBackupDisk2"), ExitingBackupDisk2, QString());
}

// --- TApiToken, TApiTokenList ---

QString TApiToken::GetExpireDateAsYYYYMMDDHHNN() const
{
    // "nn" stands for the minutes, as "mm" is already the month.
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), ExpireDate);
}

// The list keeps ownership. The pointer stays good while tokens are added or sorted, since the
// vector holds pointers and not the tokens themselves, but Clear and ReadFromIni end it.
TApiToken* TApiTokenList::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return FItems[size_t(AIndex)].get();
}

// Does not look for an existing token of the same name; ReadFromIni does that itself before it
// adds one.
TApiToken* TApiTokenList::Add()
{
    FItems.push_back(std::make_unique<TApiToken>());
    return FItems.back().get();
}

void TApiTokenList::Clear()
{
    FItems.clear();
}

TApiToken* TApiTokenList::Find_ByApiName(const QString& AApiName) const
{
    const QString name = prim::Trim(AApiName);
    for (const auto& token : FItems) {
        if (prim::SameTextAscii(prim::Trim(token->ApiName), name))
            return token.get();
    }
    return nullptr;
}

// Two passes fix the list order: names with an AccessToken key come first, in key order, then
// names that have just an ExpireDate key. Keys "Api.A.ExpireDate", "Api.B.AccessToken",
// "Api.A.AccessToken" give B, then A, and the second pass puts the date on the A already there.
void TApiTokenList::ReadFromIni(const TCustomIniFile& AIni)
{
    namespace d = sys_detail;
    Clear();
    const QStringList keys = d::KeysOf(AIni, d::SectionCainiao);
    // Finds or adds, so the two keys of an interface meet in one token. Names that differ in ASCII
    // case or outer blanks share a token as well, and the value read last stays.
    auto tokenOf = [this](const QString& AName) {
        TApiToken* token = Find_ByApiName(AName);
        if (!token) {
            token = Add();
            token->ApiName = AName;
        }
        return token;
    };
    for (const QString& key : keys) {
        const QString name = d::ApiNameOfKey(key, d::AccessTokenSuffix);
        if (!name.isEmpty())
            tokenOf(name)->AccessToken = AIni.ReadString(d::SectionCainiao, key, QString());
    }
    for (const QString& key : keys) {
        const QString name = d::ApiNameOfKey(key, d::ExpireDateSuffix);
        if (!name.isEmpty())
            tokenOf(name)->ExpireDate = AIni.ReadFloat(d::SectionCainiao, key, 0);
    }
}

// Writes over keys of the same name but removes none. Keys of tokens that have left the list must
// be deleted beforehand, as AccessIni of the section does.
void TApiTokenList::WriteToIni(TCustomIniFile& AIni) const
{
    for (const auto& token : FItems) {
        AIni.WriteString(
            sys_detail::SectionCainiao, MakeName_AccessToken(token->ApiName), token->AccessToken);
        AIni.WriteFloat(sys_detail::SectionCainiao, MakeName_ExpireDate(token->ApiName), token->ExpireDate);
    }
}

// Exchange sort: slot i ends with the lowest position among the slots from i on. With positions 2,
// -1, 1 the first round gives -1, 2, 1 and the second -1, 1, 2. Just the owning pointers change
// places, so a TApiToken pointer held by a caller still points to the same token.
void TApiTokenList::Sort_ByApiName()
{
    const size_t n = FItems.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (sys_detail::ApiPosition(FItems[j]->ApiName) < sys_detail::ApiPosition(FItems[i]->ApiName))
                std::swap(FItems[i], FItems[j]);
        }
    }
}

// The counterpart of ApiNameOfKey: the text here must agree with ApiPrefix and AccessTokenSuffix,
// or a written token would not be recognized at the next read.
QString TApiTokenList::MakeName_AccessToken(const QString& AApiName)
{
    return QStringLiteral("Api.%1.AccessToken").arg(AApiName);
}

// Bound to ApiPrefix and ExpireDateSuffix in the same way.
QString TApiTokenList::MakeName_ExpireDate(const QString& AApiName)
{
    return QStringLiteral("Api.%1.ExpireDate").arg(AApiName);
}

// --- TSettingField_Cainiao ---

TSettingField_Cainiao::TSettingField_Cainiao()
    : FApiTokenList(std::make_unique<TApiTokenList>())
{
}

TSettingField_Cainiao::~TSettingField_Cainiao() = default;

// The order within a write matters: old interface keys and template keys are deleted before the
// current ones are written, so entries removed from the lists do not come back at the next read.
void TSettingField_Cainiao::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = TCustomIniFileHelper;
    namespace d = sys_detail;
    // This key has no "Api." prefix, so the clean-up below leaves it alone.
    ih::ReadOrWriteString(
        AIni, AOperation, d::SectionCainiao, QStringLiteral("AccessToken"), AccessToken, QString());
    ih::ReadOrWriteDateTime(AIni, AOperation, d::SectionCainiao, QStringLiteral("ExpireDate"), ExpireDate, 0);
    if (AOperation == rwRead) {
        FApiTokenList->ReadFromIni(AIni);
    } else if (AOperation == rwWrite) {
        // Deletes just the keys that have the form of an interface key; other keys of the section
        // stay, including ones this code does not know.
        for (const QString& key : d::KeysOf(AIni, d::SectionCainiao)) {
            if (!d::ApiNameOfKey(key, d::AccessTokenSuffix).isEmpty()
                || !d::ApiNameOfKey(key, d::ExpireDateSuffix).isEmpty())
                AIni.DeleteKey(d::SectionCainiao, key);
        }
        FApiTokenList->WriteToIni(AIni);
    }
    ih::ReadOrWriteString(AIni, AOperation, d::SectionCainiao, QStringLiteral("CpCodes"), CpCodes, QString());
    const QString linePrefix = QStringLiteral("StandardTemplate_");
    if (AOperation == rwRead) {
        // Emptied first, as the loop appends and a second read would otherwise double the lines.
        StandardTemplateLines.clear();
        for (const QString& key : d::KeysOf(AIni, d::SectionCainiao))
            if (key.startsWith(linePrefix, Qt::CaseInsensitive))
                StandardTemplateLines << AIni.ReadString(d::SectionCainiao, key, QString());
    } else if (AOperation == rwWrite) {
        for (const QString& key : d::KeysOf(AIni, d::SectionCainiao))
            if (key.startsWith(linePrefix, Qt::CaseInsensitive))
                AIni.DeleteKey(d::SectionCainiao, key);
        for (const QString& line : StandardTemplateLines) {
            // The ID is the first word of the line, leading blanks skipped: "101 Standard" is
            // stored under "StandardTemplate_101". Lines with the same ID share one key, and the
            // last of them is what remains.
            const QString id = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            AIni.WriteString(d::SectionCainiao, linePrefix + id, line);
        }
    }
}

// Being listed decides, not having a text: an interface that has just an expiry date gets its own
// empty token and not the main one.
QString TSettingField_Cainiao::GetAccessToken_ByApiName(const QString& AApiName) const
{
    const TApiToken* token = FApiTokenList->Find_ByApiName(AApiName);
    return token ? token->AccessToken : AccessToken;
}

QString TSettingField_Cainiao::GetExpireDateString() const
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), ExpireDate);
}

// Main "abc" with listed "ABC" and "" leaves one distinct token, so true; a further "xyz" makes
// two, so false. With no token at all the answer is true.
bool TSettingField_Cainiao::GetIsSameAccessToken() const
{
    QStringList distinct;
    auto add = [&distinct](const QString& AToken) {
        if (AToken.isEmpty())
            return;
        for (const QString& known : distinct) {
            if (prim::SameTextAscii(known, AToken))
                return;
        }
        distinct << AToken;
    };
    add(AccessToken);
    for (int i = 0; i < FApiTokenList->Count(); ++i)
        add(FApiTokenList->Items(i)->AccessToken);
    return distinct.size() < 2;
}

// --- TSettingField_Ewb ---

void TSettingField_Ewb::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = TCustomIniFileHelper;
    // The texts go through the trimming variant, so blanks around a typed or pasted account number
    // do not stay part of it.
    const QString s = QStringLiteral("Ewb");
    const QString e;
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("YundaCustomerNo"), YundaCustomerNo, e);
    ih::ReadOrWriteString_Trim(
        AIni, AOperation, s, QStringLiteral("YundaCustomerPassword"), YundaCustomerPassword, e);
    ih::ReadOrWriteString_Trim(
        AIni, AOperation, s, QStringLiteral("AnnengCustomerCode"), AnnengCustomerCode, e);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("KyClientID"), KyClientID, e);
    // The default repeats the initializer of the member in the header. The two must agree, or a
    // fresh object and one read from an ini without the key would differ.
    ih::ReadOrWriteBool(AIni, AOperation, s, QStringLiteral("KyCheckAreaStatus"), KyCheckAreaStatus, true);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("SureSiteNo"), SureSiteNo, e);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("SureCustomerNo"), SureCustomerNo, e);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("SurePickerName"), SurePickerName, e);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("UnitopCompanyID"), UnitopCompanyID, e);
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("UnitopCustomerID"), UnitopCustomerID, e);
    ih::ReadOrWriteString_Trim(
        AIni, AOperation, s, QStringLiteral("UnitopCustomerCode"), UnitopCustomerCode, e);
}

// --- TSettingField_JxcIndustry ---

void TSettingField_JxcIndustry::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = TCustomIniFileHelper;
    // The defaults below match the initializers in the header, and a change to one needs the same
    // change to the other.
    const QString s = QStringLiteral("JxcIndustry");
    ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("IndustryID"), IndustryID, 0);
    ih::ReadOrWriteString(AIni, AOperation, s, QStringLiteral("SelectedGoodsFields"), SelectedGoodsFields,
        QStringLiteral("GoodsSpec1"));
    ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("AllowInputGoodsSpecs"), AllowInputGoodsSpecs, false);
    ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("UseSalesHistoryPrice"), UseSalesHistoryPrice, true);
    ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("UsePurchaseHistoryPrice"), UsePurchaseHistoryPrice, true);
    ih::ReadOrWriteBool(AIni, AOperation, s, QStringLiteral("UseAgencyPrice"), UseAgencyPrice, false);
    ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("IsHideNewGoodsButton"), IsHideNewGoodsButton, false);
}

// Positions count from 1 and 0 means not found: in "GoodsNo,Barcode" the name "Barcode" is at 9.
// As this is a plain text search, a new field name should not be contained in another one.
bool TSettingField_JxcIndustry::IsInGoodsFields(const QString& AFieldName) const
{
    return !AFieldName.isEmpty() && prim::PosNoCase(AFieldName, SelectedGoodsFields) > 0;
}

// This and the six methods after it ask for one fixed name each. Nothing is cached, so a changed
// SelectedGoodsFields counts from the next call.
bool TSettingField_JxcIndustry::IsShowGoodsNo() const
{
    return IsInGoodsFields(QStringLiteral("GoodsNo"));
}

bool TSettingField_JxcIndustry::IsShowGoodsBarCode() const
{
    return IsInGoodsFields(QStringLiteral("Barcode"));
}

// With the default SelectedGoodsFields this is the one of the seven that is true.
bool TSettingField_JxcIndustry::IsShowGoodsSpec1() const
{
    return IsInGoodsFields(QStringLiteral("GoodsSpec1"));
}

bool TSettingField_JxcIndustry::IsShowGoodsSpec2() const
{
    return IsInGoodsFields(QStringLiteral("GoodsSpec2"));
}

bool TSettingField_JxcIndustry::IsShowGoodsSpec3() const
{
    return IsInGoodsFields(QStringLiteral("GoodsSpec3"));
}

bool TSettingField_JxcIndustry::IsShowGoodsSpec4() const
{
    return IsInGoodsFields(QStringLiteral("GoodsSpec4"));
}

bool TSettingField_JxcIndustry::IsShowGoodsSpec5() const
{
    return IsInGoodsFields(QStringLiteral("GoodsSpec5"));
}

// --- TSettingField_SenderAddressForMark ---

void TSettingField_SenderAddressForMark::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    namespace ih = TCustomIniFileHelper;
    const QString s = QStringLiteral("SenderAddressForMark");
    ih::ReadOrWriteString_Trim(
        AIni, AOperation, s, QStringLiteral("SenderProvince"), SenderProvince, QString());
    ih::ReadOrWriteString_Trim(AIni, AOperation, s, QStringLiteral("SenderCity"), SenderCity, QString());
    ih::ReadOrWriteString_Trim(
        AIni, AOperation, s, QStringLiteral("SenderDistrict"), SenderDistrict, QString());
}

// One blank part makes the whole address invalid, and the three getters below depend on that to
// switch together.
bool TSettingField_SenderAddressForMark::IsValidSenderAddress() const
{
    return !prim::Trim(SenderProvince).isEmpty() && !prim::Trim(SenderCity).isEmpty()
        && !prim::Trim(SenderDistrict).isEmpty();
}

// Tests the whole address and not just the province. If province and city are filled but the
// district is blank, the sample province is returned, so stored and sample parts are not mixed.
QString TSettingField_SenderAddressForMark::SenderProvince2() const
{
    return IsValidSenderAddress() ? SenderProvince : QStringLiteral("浙江省");
}

QString TSettingField_SenderAddressForMark::SenderCity2() const
{
    return IsValidSenderAddress() ? SenderCity : QStringLiteral("杭州市");
}

QString TSettingField_SenderAddressForMark::SenderDistrict2() const
{
    return IsValidSenderAddress() ? SenderDistrict : QStringLiteral("西湖区");
}

// Without a valid address this gives "浙江省 杭州市 西湖区".
QString TSettingField_SenderAddressForMark::SenderProvinceCityDistrict2() const
{
    return SenderProvince2() + QLatin1Char(' ') + SenderCity2() + QLatin1Char(' ') + SenderDistrict2();
}

// --- TSettingField ---

TSettingField::TSettingField(TSys* AOwner)
    : FOwner(AOwner)
{
    // The members are plain pointers for direct access to the parts, and nothing in this class
    // deletes them. Each section needs its part created here before a text is set.
    Backup = CreatePartByClass_AsPointer<TSettingField_Backup>();
    Cainiao = CreatePartByClass_AsPointer<TSettingField_Cainiao>();
    Ewb = CreatePartByClass_AsPointer<TSettingField_Ewb>();
    JxcIndustry = CreatePartByClass_AsPointer<TSettingField_JxcIndustry>();
    SenderAddressForMark = CreatePartByClass_AsPointer<TSettingField_SenderAddressForMark>();
}

// Does nothing without an owner. With one, it parses the text the owner holds in memory and does
// not query the database.
void TSettingField::ReadFromSys()
{
    if (FOwner)
        SetBlobText(FOwner->SettingText);
}

// The null leaves StatesText out of the update, so unsaved states stay unsaved.
bool TSettingField::SaveToDB()
{
    return sys_detail::SaveFields(FOwner, this, nullptr);
}

// Saves the whole setting field, so unsaved edits in other parts go along, but a refusal puts back
// APart alone.
bool TSettingField::StorePart(TIniPart& APart, const std::function<void()>& AChange)
{
    // The snapshot is the part's own ini form, so it covers what AccessIni handles; a member
    // AccessIni leaves out would not be restored.
    TMemIniFile before;
    // Must run before AChange, while the members still hold the old values.
    APart.AccessIni(before, rwWrite);
    AChange();
    if (SaveToDB())
        return true;
    // Reads the old values back: a KyCheckAreaStatus changed from true to false is true again. For
    // the Cainiao part this read rebuilds the token list, so TApiToken pointers taken earlier are
    // no longer valid.
    APart.AccessIni(before, rwRead);
    return false;
}

// --- TStatesField ---

void TStatesField_Group::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    TCustomIniFileHelper::ReadOrWriteString(
        AIni, AOperation, QStringLiteral("Group"), QStringLiteral("GroupOrders"), GroupOrders, QString());
}

// "1,2,3,2" with "3,1" first becomes 1,2,3; moving 3 leaves 1,2,3 and moving 1 gives "2,3,1". IDs
// not named in APartOrders keep their order in front. The change is in memory until the states are
// saved.
void TStatesField_Group::MergePartOrders(const QString& APartOrders)
{
    QStringList orders;
    for (const QString& id : sys_detail::SplitIDs(GroupOrders)) {
        // The first occurrence keeps its place and later repeats are dropped.
        const bool seen = std::any_of(
            orders.cbegin(), orders.cend(), [&id](const QString& s) { return prim::SameTextAscii(s, id); });
        if (!seen)
            orders << id;
    }
    for (const QString& id : sys_detail::SplitIDs(APartOrders)) {
        // Removing before appending keeps an ID from appearing twice. An ID that is new to the
        // list is simply appended, and one repeated in APartOrders ends at its last place.
        sys_detail::RemoveAllNoCase(orders, id);
        orders << id;
    }
    GroupOrders = orders.join(u',');
}

void TStatesField_Ewb::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    TCustomIniFileHelper::ReadOrWriteInteger(
        AIni, AOperation, QStringLiteral("Ewb"), QStringLiteral("PrintedCount"), PrintedCount, 0);
}

TStatesField::TStatesField(TSys* AOwner)
    : FOwner(AOwner)
{
    Group = CreatePartByClass_AsPointer<TStatesField_Group>();
    Ewb = CreatePartByClass_AsPointer<TStatesField_Ewb>();
}

void TStatesField::ReadFromSys()
{
    if (FOwner)
        SetBlobText(FOwner->StatesText);
}

// The mirror of the settings' save: SettingText is read and locked with the row but not written.
bool TStatesField::SaveToDB()
{
    return sys_detail::SaveFields(FOwner, nullptr, this);
}

// --- TSys ---

TSys::TSys()
    : FSetting(std::make_unique<TSettingField>(this))
    , FStates(std::make_unique<TStatesField>(this))
{
}

TSys::~TSys() = default;

// A plain read without a lock; the values can be out of date by the time of a save, which is why
// SaveFields reads the row again.
bool TSys::LoadFromDB()
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    db.ClearSqlTextAndParams();
    const std::unique_ptr<TDataSet> rows
        = db.DoSelect_DataSet(QStringLiteral("select * from t_Sys where ID=1"));
    // Returning here leaves the fields and parts with what they held before the call.
    if (!rows || !rows->Active() || rows->IsEmpty())
        return false;
    rows->First();
    // Has to come before the two calls below, as they parse the SettingText and StatesText this
    // fills in.
    static_cast<TEntity_Sys&>(*this).ReadFromDataSet(*rows);
    FSetting->ReadFromSys();
    FStates->ReadFromSys();
    return true;
}

// Both columns go into one update, so either both texts are stored or neither is.
bool TSys::SaveToDB_SettingsStates()
{
    return sys_detail::SaveFields(this, FSetting.get(), FStates.get());
}

// --- TSysDB ---

QString TSysDB::DB_GetForbiddenKeywords()
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarStr(QStringLiteral("select ForbiddenKeywords from t_Sys where ID=1"));
}

// Writes straight to the row, without the merge of SaveFields: the last workstation to store its
// keywords replaces the whole text.
bool TSysDB::DB_UpdateForbiddenKeywords(const QString& AKeywords)
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("ForbiddenKeywords"), AKeywords);
    db.AddWhereParam(QStringLiteral("ID"), 1);
    const bool ok = db.DoUpdate(QStringLiteral("t_Sys"));
    db.CommitTrans();
    // Both steps count: ok holds the result of the update, and the second test covers the commit.
    return ok && !db.LastExecutionFailed();
}

// --- the process-wide object ---

TSys*& SysSlot()
{
    // Starts as null and is returned by reference, so whoever registers the object can set it and
    // empty it again.
    static TSys* instance = nullptr;
    return instance;
}

// Reads the slot at each call, so it gives null before the object is registered and after the slot
// has been emptied; callers at start-up or shutdown have to expect that.
TSys* Sys()
{
    return SysSlot();
}
