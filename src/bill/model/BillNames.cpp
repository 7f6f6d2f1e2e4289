/*
 * Builds the list of bill kinds from an ini text and carries each kind's remembered choices to and
 * from its own section of the options file. The kinds must be loaded before their options, because
 * the option pass walks only the kinds already in the list. One routine, AccessIni, serves both
 * directions, for a single kind as well as for the whole list. On top of that state sit the choice
 * of the template a kind opens with, which consults the template list or the cloud callbacks, and
 * lookups by bill ID that answer with an empty value for an unknown kind.
 */
#include "bill/model/BillNames.h"

#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "utils/system/IniFile.h"
#include "utils/system/xRes.h"
#include "utils/text/StringList.h"

#include <QStringList>

namespace billnames_detail {

// Null until a list is installed through BillNamesSlot. It is a plain pointer, so whoever installs
// the list also keeps it alive and deletes it.
TBillNames* g_billNames = nullptr;

QString OptionsFile()
{
    return TOptions_BillControls::OptionsIniFileName();
}

QString SectionOf(int ABillID)
{
    return QStringLiteral("Bill_%1").arg(ABillID);
}

// The text between two markers of the review definition; "" when missing.
QString Between(const QString& AText, const QString& AStart, const QString& AEnd)
{
    const int a = AText.indexOf(AStart);
    if (a < 0)
        return QString();
    // The end marker is searched only behind the start marker, so an earlier one is ignored:
    // "x}{abc}" with the markers "{" and "}" gives "abc".
    const int from = a + AStart.size();
    const int b = AText.indexOf(AEnd, from);
    return b < 0 ? QString() : AText.mid(from, b - from);
}

// Blanks around the party and its case don't matter, so " me " counts as "Me".
bool IsParty(const QString& AParty, const QString& AName)
{
    return AParty.trimmed().compare(AName, Qt::CaseInsensitive) == 0;
}

} // namespace billnames_detail

// ---------------------------------------------------------------- buttons

QString TBillAccountButtonConfig::BmpResName() const
{
    if (billnames_detail::IsParty(PartyName, QStringLiteral("Me")))
        return QStringLiteral("BillAccount_Me_BMP");
    if (billnames_detail::IsParty(PartyName, QStringLiteral("Friend")))
        return QStringLiteral("BillAccount_Friend_BMP");
    return QString();
}

// Makes the same party choice as BmpResName; a new party has to be added to both.
QString TBillAccountButtonConfig::IconResName() const
{
    if (billnames_detail::IsParty(PartyName, QStringLiteral("Me")))
        return QStringLiteral("BillAccount_Me_ICON");
    if (billnames_detail::IsParty(PartyName, QStringLiteral("Friend")))
        return QStringLiteral("BillAccount_Friend_ICON");
    return QString();
}

// ---------------------------------------------------------------- TBill

TBill::TBill(int ABillID, const QString& ABillName)
    : BillID(ABillID)
    , BillName(ABillName)
{
    // Button IDs count from 1 while the array counts from 0: button 1 is at index 0. The ini keys
    // use the same 1 to 3.
    for (int i = 0; i < 3; ++i) {
        BillAccountButtonConfigs[size_t(i)].BillID = ABillID;
        BillAccountButtonConfigs[size_t(i)].ButtonID = i + 1;
    }
}

// Returns a reference to a function-local static, so assigning to the result installs the callback
// for all bills. It starts empty, and calling an empty std::function throws, hence the test before
// each call in LastTemplateID_OrFirst.
std::function<bool(int)>& TBill::IsCloudTemplateID()
{
    static std::function<bool(int)> f;
    return f;
}

std::function<int()>& TBill::FirstCloudTemplateID()
{
    static std::function<int()> f;
    return f;
}

// The write and read halves must use the same keys and value types, so a new option needs a line
// in both. Reading passes the current value as the default, which leaves a field unchanged when
// its key is absent.
void TBill::AccessIni(TCustomIniFile& AIni, bool AWrite)
{
    const QString s = billnames_detail::SectionOf(BillID);
    if (AWrite) {
        AIni.WriteString(s, QStringLiteral("BestTemplateIDs"), BestTemplateIDs);
        AIni.WriteInteger(s, QStringLiteral("LastTemplateID"), LastTemplateID);
        AIni.WriteString(s, QStringLiteral("LastTemplateKey"), LastTemplateKey);
        AIni.WriteString(s, QStringLiteral("LastPrinterName"), LastPrinterName);
        AIni.WriteString(s, QStringLiteral("Batch_LastImportExcelFilePath"), Batch_LastImportExcelFilePath);
        AIni.WriteInteger(s, QStringLiteral("Batch_PrintCountOnce"), Batch_PrintCountOnce);
        AIni.WriteBool(s, QStringLiteral("Batch_IngorePrinted"), Batch_IngorePrinted);
        AIni.WriteBool(s, QStringLiteral("Batch_AsOneTask"), Batch_AsOneTask);
        return;
    }
    BestTemplateIDs = AIni.ReadString(s, QStringLiteral("BestTemplateIDs"), BestTemplateIDs);
    LastTemplateID = AIni.ReadInteger(s, QStringLiteral("LastTemplateID"), LastTemplateID);
    LastTemplateKey = AIni.ReadString(s, QStringLiteral("LastTemplateKey"), LastTemplateKey);
    LastPrinterName = AIni.ReadString(s, QStringLiteral("LastPrinterName"), LastPrinterName);
    Batch_LastImportExcelFilePath
        = AIni.ReadString(s, QStringLiteral("Batch_LastImportExcelFilePath"), Batch_LastImportExcelFilePath);
    Batch_PrintCountOnce = AIni.ReadInteger(s, QStringLiteral("Batch_PrintCountOnce"), Batch_PrintCountOnce);
    // These two flags fall back to fixed defaults, not to their current values: an absent key
    // resets them to true and false.
    Batch_IngorePrinted = AIni.ReadBool(s, QStringLiteral("Batch_IngorePrinted"), true);
    Batch_AsOneTask = AIni.ReadBool(s, QStringLiteral("Batch_AsOneTask"), false);
}

void TBill::LoadFromIni()
{
    const QString file = billnames_detail::OptionsFile();
    if (file.isEmpty())
        return;
    TMemIniFile ini(file);
    AccessIni(ini, false);
}

void TBill::SaveToIni() const
{
    const QString file = billnames_detail::OptionsFile();
    if (file.isEmpty())
        return;
    TMemIniFile ini(file);
    WriteSectionTo(ini);
    (void)ini.UpdateFile(); // a bill's last print choices, chosen again
}

void TBill::WriteSectionTo(TCustomIniFile& AIni) const
{
    // The cast is sound only while AccessIni's write branch changes no member; it shares its code
    // with the reading branch, which does.
    const_cast<TBill*>(this)->AccessIni(AIni, true);
}

void TBill::ChooseTemplate(int ATemplateID)
{
    LastTemplateID = ATemplateID;
    SaveToIni();
}

bool TBill::IsEnabledModule(const QString& AModule) const
{
    // This is a substring test without case, so "address,goods" enables both Address and Goods. A
    // module name must therefore not be part of another one's name.
    return EnabledModules.contains(AModule, Qt::CaseInsensitive);
}

bool TBill::IsBestTemplateID(int ATemplateID) const
{
    // The commas on both sides make whole IDs match: 12 is not found in "112,5", because ",112,5,"
    // has no ",12,".
    const QString needle = QStringLiteral(",%1,").arg(ATemplateID);
    return (QLatin1Char(',') + BestTemplateIDs + QLatin1Char(',')).contains(needle, Qt::CaseInsensitive);
}

// With "5, 7,5" stored, adding 9 gives "5,7,9", and adding 7 gives "5,7". Only the field in memory
// changes; saving is a separate call.
void TBill::AddBestTemplateID(int ATemplateID)
{
    QStringList ids;
    const QString added = QString::number(ATemplateID);
    for (const QString& part : BestTemplateIDs.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString id = part.trimmed(); !id.isEmpty() && !ids.contains(id, Qt::CaseInsensitive))
            ids << id;
    if (!ids.contains(added))
        ids << added;
    BestTemplateIDs = ids.join(QLatin1Char(','));
}

QString TBill::GetDefaultBestTemplateIDs_WhenFirstStartup() const
{
    QStringList ids;
    if (const TBillTemplateList* list = BillTemplateList())
        for (const TBillTemplate* t : list->PickTemplateListOfBill(BillID)) {
            // Tested before the append, so a fourth template ends the loop; a kind with fewer
            // templates gives a shorter list.
            if (ids.size() == 3)
                break;
            ids << QString::number(t->TemplateID);
        }
    return ids.join(QLatin1Char(','));
}

// Goes by the order of the template list; 0 means there is no list or no template of this kind.
int TBill::FirstTemplateID() const
{
    if (const TBillTemplateList* list = BillTemplateList())
        for (int i = 0; i < list->Count(); ++i)
            if (list->Items(i)->BillID == BillID)
                return list->Items(i)->TemplateID;
    return 0;
}

int TBill::LastTemplateID_OrFirst()
{
    // Runs before the lookup below, so a retired ID can't be found there even if its template is
    // still cached.
    if (LastTemplateID > 0 && TBillTemplateUtils::IsDeadTemplateID(LastTemplateID))
        LastTemplateID = 0;
    const TBillTemplateList* list = BillTemplateList();
    // A deleted template that printed records stays cached without a kind:
    // it is never this kind's current template again.
    const TBillTemplate* t = LastTemplateID > 0 && list ? list->Find_ByTemplateID(LastTemplateID) : nullptr;
    const bool cached = t && t->BillID == BillID;
    // Only a template without a kind clears the stored ID. One that isn't in the list, or belongs
    // to another kind, leaves the ID stored and is merely not used this time.
    if (t && t->BillID == 0)
        LastTemplateID = 0;
    // Kind 1002 accepts its last ID if either the cloud callback knows it or it is cached for this
    // kind. Otherwise it takes the first cloud template, never FirstTemplateID, and 0 when no
    // callback is installed.
    if (IsEwb1002()) {
        const bool cloud = LastTemplateID > 0 && IsCloudTemplateID() && IsCloudTemplateID()(LastTemplateID);
        if (cloud || cached)
            return LastTemplateID;
        return FirstCloudTemplateID() ? FirstCloudTemplateID()() : 0;
    }
    // The fallback is returned but not stored, so a last ID that isn't cached now is used again
    // once its template is in the list.
    return cached ? LastTemplateID : FirstTemplateID();
}

int TBill::ActiveAccountButtonCount() const
{
    int n = 0;
    for (const auto& b : BillAccountButtonConfigs)
        n += b.IsActive() ? 1 : 0;
    return n;
}

QString TBill::A__Definition_All() const
{
    if (!FReviewRead) {
        // Set before the lookup, so a kind without the resource is also asked only once and keeps
        // an empty text.
        FReviewRead = true;
        const QString name = TProcedure::MakeBillResName(BillID);
        if (TxRes::ExistsRes(name, QStringLiteral("RES")))
            FReviewDefinition = TxRes::ReadStringsFromRes(name, QStringLiteral("RES"));
    }
    return FReviewDefinition;
}

QString TBill::A__Definition_HotContext() const
{
    return billnames_detail::Between(
        A__Definition_All(), QStringLiteral(";HotContext{"), QStringLiteral(";HotContext}"));
}

QString TBill::A__Definition_TrackView() const
{
    return billnames_detail::Between(
        A__Definition_All(), QStringLiteral(";TrackView{"), QStringLiteral(";TrackView}"));
}

// ---------------------------------------------------------------- TBillNames

TBill* TBillNames::Items(int AIndex) const
{
    // An index out of range gives null instead of reading past the list.
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

void TBillNames::LoadBillNamesFromRes()
{
    LoadBillNamesFromText(TxRes::ReadStringsFromRes(QStringLiteral("Bill_Names"), QStringLiteral("RES")));
}

// Appends to the list without clearing it. Loading twice without Clear would hold each kind twice,
// and Find_ByBillID would return the first copy.
void TBillNames::LoadBillNamesFromText(const QString& AIniText)
{
    TMemIniFile ini;
    ini.SetText(AIniText);
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const QString section = sections[i];
        bool ok = false;
        int billID = section.trimmed().toInt(&ok);
        if (!ok)
            billID = 0;
        // One test covers text and bad numbers alike: "abc" became 0 above, and "0" or "-5" fail
        // here too.
        if (billID <= 0) {
            TProcedure::MsgBox(nullptr, QStringLiteral("BillID不是数字，请检查BillNames.ini"), QString(), 16);
            continue;
        }
        const QString name = ini.ReadString(section, QStringLiteral("BillName"), QString()).trimmed();
        if (name.isEmpty()) {
            TProcedure::MsgBox(nullptr, QStringLiteral("BillName为空，请检查BillNames.ini"), QString(), 16);
            continue;
        }
        auto bill = std::make_unique<TBill>(billID, name);
        bill->EnabledModules = ini.ReadString(section, QStringLiteral("EnabledModules"), QString());
        bill->IsNeedJpg = ini.ReadBool(section, QStringLiteral("IsNeedJpg"), true);
        bill->AllowSelectOrientation = ini.ReadBool(section, QStringLiteral("AllowSelectOrientation"), false);
        if (bill->IsEnabledModule_Account()) {
            for (int n = 1; n <= 3; ++n) {
                TBillAccountButtonConfig& b = bill->BillAccountButtonConfigs[size_t(n - 1)];
                const QString pre = QStringLiteral("BillAccount_Button%1_").arg(n);
                // For the second button, key("City") gives "BillAccount_Button2_City".
                auto key = [&](const char* AField) { return pre + QLatin1String(AField); };
                const QString nick = ini.ReadString(section, key("NickName"), QString()).trimmed();
                const QString party = ini.ReadString(section, key("PartyName"), QString()).trimmed();
                // A button needs both texts. Without them its configuration stays empty and
                // IsActive is false.
                if (nick.isEmpty() || party.isEmpty())
                    continue;
                b.NickName = nick;
                b.PartyName = party;
                const struct {
                    const char* Key;
                    QString* Text;
                    const char16_t* Suffix;
                } texts[] = {
                    {"AccountName", &b.AccountName, u"名称"},
                    {"AccountNumber", &b.AccountNumber, u"账号"},
                    {"BankName", &b.BankName, u"银行名称"},
                    {"Province", &b.Province, u"省份"},
                    {"City", &b.City, u"城市"},
                    {"PhoneNumber", &b.PhoneNumber, u"联系电话"},
                    {"IDType", &b.IDType, u"身份证件类型"},
                    {"IDNumber", &b.IDNumber, u"身份证件号码"},
                    {"Nationality", &b.Nationality, u"国籍"},
                    {"Profession", &b.Profession, u"职业"},
                };
                // Each field name defaults to the nickname plus the suffix: nickname "付款人" gives
                // "付款人账号" for AccountNumber.
                for (const auto& t : texts) {
                    *t.Text = nick + QString::fromUtf16(t.Suffix);
                    // Asks whether the key exists, not whether its text is empty, so a key that is
                    // present replaces the built name even with an empty text.
                    if (ini.ValueExists(section, key(t.Key)))
                        *t.Text = ini.ReadString(section, key(t.Key), QString());
                }
            }
        }
        FItems.push_back(std::move(bill));
    }
}

void TBillNames::LoadOptionsFromIni_AllBills()
{
    const QString file = billnames_detail::OptionsFile();
    if (file.isEmpty())
        return;
    TMemIniFile ini(file);
    for (auto& bill : FItems)
        bill->AccessIni(ini, false);
    // Has to follow the loop, which may fill the printer from the kind's own section; the shared
    // "LastSlipPrinterName" counts only when that left it empty.
    if (TBill* express = Find_ByBillID(1001); express && express->LastPrinterName.isEmpty())
        express->LastPrinterName = ini.ReadString(
            QStringLiteral("BillControls"), QStringLiteral("LastSlipPrinterName"), QString());
}

// Writes every kind's section with what memory holds, so saving before the options were loaded
// would replace the stored choices with defaults. All sections go into one ini, written out once.
void TBillNames::SaveOptionsToIni_AllBills() const
{
    const QString file = billnames_detail::OptionsFile();
    if (file.isEmpty())
        return;
    TMemIniFile ini(file);
    for (const auto& bill : FItems)
        bill->AccessIni(ini, true);
    (void)ini.UpdateFile(); // a bill's last print choices, chosen again
}

// The list keeps ownership. The pointer stays valid while further kinds are added, since each bill
// is allocated on its own, and ends with Clear.
TBill* TBillNames::Find_ByBillID(int ABillID) const
{
    for (const auto& bill : FItems)
        if (bill->BillID == ABillID)
            return bill.get();
    return nullptr;
}

QString TBillNames::GetBillName_ByID(int ABillID) const
{
    const TBill* b = Find_ByBillID(ABillID);
    return b ? b->BillName : QString();
}

QString TBillNames::GetBestTemplateIDs(int ABillID) const
{
    const TBill* b = Find_ByBillID(ABillID);
    return b ? b->BestTemplateIDs : QString();
}

QString TBillNames::GetLastPrinterName(int ABillID) const
{
    const TBill* b = Find_ByBillID(ABillID);
    return b ? b->LastPrinterName : QString();
}

// Gives the stored ID as it is, which may be retired or not cached;
// GetLastTemplateIDOrFirst_ByBillID checks it.
int TBillNames::GetLastTemplateID_ByBillID(int ABillID) const
{
    const TBill* b = Find_ByBillID(ABillID);
    return b ? b->LastTemplateID : 0;
}

// Although const, this can change the bill: LastTemplateID_OrFirst may clear its stored ID.
int TBillNames::GetLastTemplateIDOrFirst_ByBillID(int ABillID) const
{
    TBill* b = Find_ByBillID(ABillID);
    return b ? b->LastTemplateID_OrFirst() : 0;
}

// ---------------------------------------------------------------- utilities

QString TBillUtils::GetAmountFieldName(int ABillID)
{
    // A kind not listed here has no amount field, so a new one with an amount needs its own case.
    switch (ABillID) {
    case 2001:
        return QStringLiteral("支票金额");
    case 2002:
    case 2003:
    case 2004:
    case 2021:
    case 2022:
    case 3001:
        return QStringLiteral("金额");
    case 3003:
        return QStringLiteral("付款金额");
    default:
        return QString();
    }
}

QString TBillNameUtils::RemoveDeadTemplates(const QString& AIDs)
{
    QStringList kept;
    for (const QString& item : AIDs.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        // Drops only items that are numbers and retired; other items, even empty ones, stay as
        // written. With 7 retired, "5,x,7" becomes "5,x".
        if (ok && TBillTemplateUtils::IsDeadTemplateID(id))
            continue;
        kept << item;
    }
    return kept.join(QLatin1Char(','));
}

TBillNames* BillNames()
{
    return billnames_detail::g_billNames;
}

// Returns the pointer itself by reference, so assigning to the result installs or removes the list
// that BillNames hands out.
TBillNames*& BillNamesSlot()
{
    return billnames_detail::g_billNames;
}
