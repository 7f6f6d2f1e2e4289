/*
 * Carries an electronic waybill print from its settings to the texts shown afterwards: it knows
 * the direct couriers, decides which content fields a template shows, remembers used values,
 * checks the input and runs single pages and batches. The checks read a TEwbCheckInput, speak
 * through an IEwbCheckUi and stop at the first refusal. A page run keeps numbers that were
 * obtained but not printed in FPending, so that a retry takes them up again. Remembered values are
 * written in transactions, and a cached list touched by a failed write is restored or reloaded.
 */
#include "ewb/model/EwbPrintRoad.h"

#include "app/Software.h"

#include "address/ExpressAddress.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "bill/printing/model/HotData.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/CourierCommon.h"
#include "utils/system/xRes.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TypedNumber.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>

#include <optional>
#include <vector>

namespace ewbprintroad {

// Commas and white space separate alike and runs of them count once: "a, b  c" gives a, b and c.
// Empty text gives an empty list.
QStringList SplitItems(QString AText)
{
    AText.replace(QLatin1Char(','), QLatin1Char(' '));
    QStringList items;
    for (const QString& part : AText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            items << part.trimmed();
    return items;
}

// The sections of an ini text: name -> key -> value (keys ignoring case).
using TIni = QMap<QString, QMap<QString, QString>>;

// Section names and keys are stored in lower case, so lookups must use lower case too. Values are
// only trimmed, and when a key is repeated within a section the last one wins.
TIni ParseIni(const QString& AText)
{
    TIni ini;
    QString section;
    for (QString line : AText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            // The subscript creates the section even if no key follows, so it is found as present.
            // A section name met a second time adds to the first.
            ini[section];
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them: "Fields=a=b" gives
        // the key "fields" and the value "a=b". Lines without a key, and keys before the first
        // section, are dropped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !section.isEmpty())
            ini[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
    }
    return ini;
}

// A money text as every number field reads it (TTypedNumber), and as the
// record's readers read it again later.
bool ReadMoney(const QString& AText, double& AValue)
{
    // The reader's own error text is dropped; Check_Money words its message with the name of the
    // field.
    QString error;
    return TTypedNumber::ReadDecimal(AText, QString(), AValue, error);
}

} // namespace ewbprintroad

namespace epr = ewbprintroad;

// ---------------------------------------------------------------- direct couriers

TDirectEwbCompanyList::TDirectEwbCompanyList()
{
    // Each text holds the third ID, the English name and the Chinese name, joined by underscores:
    // the first row gives ThirdID 1 and "Yunda". The split parts are read by fixed index, so a new
    // row must have all three and no further underscore inside a name.
    const struct {
        const char* Text;
        int CompanyID;
    } couriers[] {{"001_Yunda_韵达", EwbCompany::Yunda}, {"002_Anneng_安能", EwbCompany::Anneng},
        {"003_Ky_跨越", EwbCompany::Ky}, {"004_Sure_速尔", EwbCompany::Sure},
        {"005_Unitop_全一", EwbCompany::Unitop}};
    for (const auto& c : couriers) {
        const QStringList parts = QString::fromUtf8(c.Text).split(QLatin1Char('_'));
        FItems.append({parts[0].trimmed().toInt(), parts[1].trimmed(), parts[2].trimmed(), c.CompanyID});
    }
    // Fixes the order in which the couriers are listed. The finders below walk the list from the
    // front and do not depend on it.
    std::sort(FItems.begin(), FItems.end(),
        [](const TDirectEwbCompany& A, const TDirectEwbCompany& B) { return A.CompanyID < B.CompanyID; });
}

// The result points into FItems and is not owned by the caller. It holds as long as the list lives
// unchanged, which for the shared list is the rest of the run.
const TDirectEwbCompany* TDirectEwbCompanyList::Find_ByThirdID(int AThirdID) const
{
    for (const TDirectEwbCompany& c : FItems)
        if (c.ThirdID == AThirdID)
            return &c;
    return nullptr;
}

// A null result is also how Check_Template and PrintableTemplates recognise a template whose
// courier cannot be printed here.
const TDirectEwbCompany* TDirectEwbCompanyList::Find_ByCompanyID(int ACompanyID) const
{
    for (const TDirectEwbCompany& c : FItems)
        if (c.CompanyID == ACompanyID)
            return &c;
    return nullptr;
}

// Zero stands for an unknown courier, and ReadConfig_ByTemplateID likewise takes only company IDs
// above zero.
int TDirectEwbCompanyList::GetCompanyID_ByThirdID(int AThirdID) const
{
    const TDirectEwbCompany* c = Find_ByThirdID(AThirdID);
    return c ? c->CompanyID : 0;
}

QString TDirectEwbCompanyList::GetCompanyName_ByThirdID(int AThirdID) const
{
    const TDirectEwbCompany* c = Find_ByThirdID(AThirdID);
    return c ? c->ChsName : QString();
}

// Zero for an unknown courier; the third IDs in the table start at 1.
int TDirectEwbCompanyList::GetThirdID_ByCompanyID(int ACompanyID) const
{
    const TDirectEwbCompany* c = Find_ByCompanyID(ACompanyID);
    return c ? c->ThirdID : 0;
}

// Built at the first call and constant from then on, so the checks, the content configuration and
// the template list all work from the same table.
const TDirectEwbCompanyList& DirectEwbCompanyList()
{
    static const TDirectEwbCompanyList list;
    return list;
}

// AChange edits the live account settings from inside StorePart, so callers must not change them
// beforehand. False comes with a text in AError: either that no database is open, or the
// database's last message.
bool TEwbAccounts::Store(const std::function<void(TSettingField_Ewb&)>& AChange, QString& AError)
{
    AError.clear();
    TSys* sys = Sys();
    TSettingField_Ewb* accounts = sys && sys->Setting() ? sys->Setting()->Ewb : nullptr;
    if (!accounts) {
        AError = QStringLiteral("没有打开数据库。");
        return false;
    }
    if (sys->Setting()->StorePart(*accounts, [&] { AChange(*accounts); }))
        return true;
    AError = AnyDB().LastExceptionMessage;
    return false;
}

// ---------------------------------------------------------------- content configuration

QStringList EwbContentFieldNames()
{
    // ReadConfig_ByTemplateID matches the field lists of the ini text against these names,
    // ignoring case. A name changed here has to be changed there too, or the field is no longer
    // shown.
    return {QStringLiteral("GoodsName"), QStringLiteral("GoodsQty"), QStringLiteral("GoodsSpec"),
        QStringLiteral("GoodsWeight"), QStringLiteral("GoodsPackage"), QStringLiteral("Remark"),
        QStringLiteral("Service"), QStringLiteral("Payment"), QStringLiteral("InsureanceAmount"),
        QStringLiteral("CodMoney"), QStringLiteral("ReturnNo"), QStringLiteral("NeedReturnBill"),
        QStringLiteral("MonthlyAccountNo"), QStringLiteral("Freight")};
}

void TEwbContentConfig::ReadConfig_ByTemplateID(int ATemplateID)
{
    // The overload with the text does the work, so a configuration can also be read from a text
    // that is not the resource.
    ReadConfig_ByTemplateID(ATemplateID,
        TxRes::ReadStringsFromRes(QStringLiteral("EwbContentConfig_ini"), QStringLiteral("RES")));
}

// Results of an earlier read are cleared first, so an unknown courier ends with no fields and no
// choices. Sections are read from general to special: their fields add up, while payments and
// services of a later section replace the earlier ones.
void TEwbContentConfig::ReadConfig_ByTemplateID(int ATemplateID, const QString& AIniText)
{
    FFieldNames.clear();
    Payments.clear();
    Services.clear();
    const epr::TIni ini = epr::ParseIni(AIniText);
    QStringList sections;
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID)) {
        sections << QStringLiteral("Cainiao");
    } else {
        const int company = TEwbUtils::CompanyID_ByTemplateID(ATemplateID);
        const TDirectEwbCompany* c = company > 0 ? DirectEwbCompanyList().Find_ByCompanyID(company) : nullptr;
        if (!c)
            return;
        const QString base = QStringLiteral("Third_%1_%2").arg(c->ThirdNo(), c->EngName);
        // The template's own section is the courier's section name with the template ID added,
        // ending in "_57" for template 57. It has to stay second in the list to be able to
        // override the courier's section.
        sections << base << QStringLiteral("%1_%2").arg(base).arg(ATemplateID);
    }
    const QStringList known = EwbContentFieldNames();
    for (const QString& name : sections) {
        // The name is lowered because ParseIni stores section names that way. A section that does
        // not exist is simply passed over.
        const auto s = ini.constFind(name.toLower());
        if (s == ini.constEnd())
            continue;
        // Unknown names and repeats are skipped without a message, and the order of first
        // appearance is kept. A template's section can therefore add fields but not take one away.
        for (const QString& field : epr::SplitItems(s->value(QStringLiteral("fields"))))
            if (known.contains(field, Qt::CaseInsensitive)
                && !FFieldNames.contains(field, Qt::CaseInsensitive))
                FFieldNames << field;
        // The test is for the key and not for a value: an empty "payments=" in the template's
        // section clears the courier's list, while a missing key leaves it as it is.
        if (s->contains(QStringLiteral("payments")))
            Payments = s->value(QStringLiteral("payments"));
        if (s->contains(QStringLiteral("services")))
            Services = s->value(QStringLiteral("services"));
    }
}

// An unknown courier leaves the list empty, so this answers false for each field then.
bool TEwbContentConfig::IsNeedShowField(const QString& AFieldName) const
{
    return FFieldNames.contains(AFieldName, Qt::CaseInsensitive);
}

// "$" stands for a blank choice, and an item without a colon is used for both halves. "$ Cash:1
// Month" gives a blank entry, then Cash with 1, then Month with Month. Items are split at blanks
// and commas, so neither half can contain one.
QList<TDropDownTextValue> TEwbContentConfig::ParseChoices(const QString& AText)
{
    QList<TDropDownTextValue> items;
    for (const QString& item : epr::SplitItems(AText)) {
        if (item == QLatin1String("$")) {
            items.append(TDropDownTextValue());
            continue;
        }
        // The first colon separates the halves; further colons stay in the second one.
        const int colon = item.indexOf(QLatin1Char(':'));
        items.append(colon < 0 ? TDropDownTextValue {item, item}
                               : TDropDownTextValue {item.left(colon), item.mid(colon + 1)});
    }
    return items;
}

// ---------------------------------------------------------------- template values

namespace ewbprintroad {

// The two kinds of template live in different tables, but both are addressed by TemplateID and
// hold LastEwbContent, so callers only exchange the table name.
QString TemplateTable(int ATemplateID)
{
    return TEwbUtils::IsCainiaoTemplateID(ATemplateID) ? QStringLiteral("t_Cainiao_Template")
                                                       : QStringLiteral("t_Bill_Template");
}

} // namespace ewbprintroad

QString TEwbTemplateValues::LoadLastEwbContentValues_ByTemplateID(int ATemplateID)
{
    if (ATemplateID <= 0)
        return QString();
    TAnyDB& db = AnyDB();
    // The database object is shared, so text and parameters left by an earlier statement are
    // cleared before a new one is built.
    db.ClearSqlTextAndParams();
    // A table name cannot be a bound parameter and is put into the text; it is one of the two
    // fixed names from TemplateTable. The ID is bound as usual.
    return db.DoSelect_ScalarStr(QStringLiteral("select LastEwbContent from %1 where TemplateID=:TemplateID")
                                     .arg(epr::TemplateTable(ATemplateID)),
        QStringLiteral("TemplateID"), ATemplateID);
}

// An ID that is not positive, a refused update and an exception all end in false, and the reason
// is not passed on.
bool TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(const QString& AValuesText, int ATemplateID)
{
    if (ATemplateID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&] {
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("LastEwbContent"), AValuesText);
            return db.DoUpdate(epr::TemplateTable(ATemplateID), QStringLiteral("TemplateID"), ATemplateID);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// The contents remembered for the tab sit in the row of t_Sys with ID 1, so there is one set for
// the whole database and not one for each template.
QString TEwbTemplateValues::LoadLastEwbContent_Sys()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarStr(
        QStringLiteral("select LastEwbContent from t_Sys where ID=:ID"), QStringLiteral("ID"), 1);
}

// Writes the same row that LoadLastEwbContent_Sys reads. As with the template's values, an
// exception becomes a plain false.
bool TEwbTemplateValues::SaveLastEwbContent_Sys(const QString& AValuesText)
{
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&] {
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("LastEwbContent"), AValuesText);
            return db.DoUpdate(QStringLiteral("t_Sys"), QStringLiteral("ID"), 1);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// Puts the chosen payment, service and monthly account into two remembered texts, the template's
// and the tab's, and leaves the other values of each as they were. Both updates run in one
// transaction, so that the two texts do not drift apart when the second one fails.
bool TEwbTemplateValues::StoreChosenPaymentServiceAndAccount(
    int ATemplateID, const TEwbContentRecord& AChosen)
{
    if (ATemplateID <= 0)
        return false;
    // Reads the text into a record, overwrites the five chosen values and writes the record out
    // again. An empty text works too and gives a record with little more than the choice.
    const auto withChoice = [&AChosen](const QString& AText) {
        TEwbContentRecord r;
        r.FromLastValuesText(AText);
        r.PaymentText = AChosen.PaymentText;
        r.PaymentValue = AChosen.PaymentValue;
        r.ServiceText = AChosen.ServiceText;
        r.ServiceValue = AChosen.ServiceValue;
        r.MonthlyAccountNo = AChosen.MonthlyAccountNo;
        return r.ToLastValuesText();
    };
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&] {
            // Loaded before the update is prepared. The load clears the parameters of the same
            // database object, so placed after AddInParam it would throw away the value to be
            // stored.
            const QString ofTemplate = withChoice(LoadLastEwbContentValues_ByTemplateID(ATemplateID));
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("LastEwbContent"), ofTemplate);
            if (!db.DoUpdate(epr::TemplateTable(ATemplateID), QStringLiteral("TemplateID"), ATemplateID))
                return false;
            // Nothing remembered for the tab yet: it starts from the template's.
            const QString tab = LoadLastEwbContent_Sys();
            // This counts as success, so the template's update above is kept.
            if (tab.trimmed().isEmpty())
                return true;
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("LastEwbContent"), withChoice(tab));
            return db.DoUpdate(QStringLiteral("t_Sys"), QStringLiteral("ID"), 1);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// Changes the sender in the contents remembered for the tab. AOthers supplies the remaining values
// only when nothing is remembered yet; otherwise the remembered text takes precedence.
bool TEwbTemplateValues::StoreChosenSender(const TAddressRecord& ASender, const TEwbContentRecord& AOthers)
{
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&] {
            const QString tab = LoadLastEwbContent_Sys();
            TEwbContentRecord r = AOthers;
            if (!tab.trimmed().isEmpty())
                r.FromLastValuesText(tab);
            // Set after the text has been read in, so that the remembered text cannot bring the
            // old sender back.
            r.SenderAddress = ASender;
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("LastEwbContent"), r.ToLastValuesText());
            return db.DoUpdate(QStringLiteral("t_Sys"), QStringLiteral("ID"), 1);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// If the list in question is missing, both offsets keep the caller's values, so they should be
// initialised before the call.
bool TEwbTemplateValues::GetTemplateOffset_ByTempalteID(
    int ATemplateID, double& AHorOffset, double& AVerOffset)
{
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID)) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list && list->GetTemplateOffset_ByTempalteID(ATemplateID, AHorOffset, AVerOffset);
    }
    const TBillTemplateList* list = BillTemplateList();
    return list && list->GetTemplateOffset_ByTempalteID(ATemplateID, AHorOffset, AVerOffset);
}

// ATop selects the height, the side against which a vertical offset is measured; otherwise it is
// the width. An unknown template gives 0.
double TEwbTemplateValues::GetTemplatePaperSide_ByTemplateID(int ATemplateID, bool ATop)
{
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID)) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
        return !t ? 0 : ATop ? t->PaperHeight : t->PaperWidth;
    }
    const TBillTemplateList* list = BillTemplateList();
    const TBillTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
    return !t ? 0 : ATop ? t->RealPaperHeight() : t->RealPaperWidth();
}

bool TEwbTemplateValues::SaveTemplateOffset(
    int ATemplateID, double AHorOffset, double AVerOffset, QString& AError)
{
    // Set in advance so that the plain false returns for a bad ID or a missing template already
    // have their text. Other failures on the Cainiao path replace it, and success there clears it.
    AError = QStringLiteral("模板已不存在。");
    if (ATemplateID <= 0)
        return false;
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID)) {
        // The vertical offset is checked first, against the paper height, then the horizontal one
        // against the width. Both must pass before anything is stored.
        for (const bool top : {true, false}) {
            const double mm = top ? AVerOffset : AHorOffset;
            const double side = GetTemplatePaperSide_ByTemplateID(ATemplateID, top);
            double read = 0;
            // The number goes through text so that the reader of TBillTemplateDB applies its own
            // limits. Only its verdict counts; the value read back is not used.
            if (!TBillTemplateDB::ReadOffset(QString::number(mm, 'g', 15), side, read)) {
                AError = TBillTemplateDB::OffsetMessage(top, QString::number(mm, 'g', 15), side);
                return false;
            }
        }
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        TCainiaoTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
        if (!t)
            return false;
        // The change is made and stored on a copy. The template in the list takes it over only
        // after the transaction succeeded, so a failed write leaves the list as it was.
        TCainiaoTemplate changed = *t;
        changed.HorOffset = AHorOffset;
        changed.VEROFFSET = AVerOffset;
        if (!TAnyDBTransaction::Run(AnyDB(), [&changed] { return changed.DB_Update_Offset(); })) {
            AError = AnyDB().LastExceptionMessage;
            return false;
        }
        *t = changed;
        AError.clear();
        return true;
    }
    const TBillTemplateList* list = BillTemplateList();
    TBillTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
    return t && TBillTemplateDB::StoreOffset(*t, AHorOffset, AVerOffset, AError);
}

QString TEwbTemplateValues::GetCompanyName_ByTemplateID(int ATemplateID)
{
    // An action serves as a mere lookup here: only its template ID is set and it is never run.
    TEwbMasterAction probe;
    probe.FTemplateID = ATemplateID;
    return ATemplateID > 0 ? probe.CurrentCompanyName() : QString();
}

QString TEwbTemplateValues::GetTemplateName_ByTemplateID(int ATemplateID)
{
    TEwbMasterAction probe;
    probe.FTemplateID = ATemplateID;
    return probe.CurrentFullTemplateName();
}

// Remembers the return number together with its receiver, then stores goods name, quantity and
// remark as values to be offered again. The three values share one transaction; on failure AError
// holds the reason.
bool TEwbTemplateValues::RememberPrintedValues(
    TBillHotDataList& AHotData, const TEwbContentRecord& AContent, QString& AError)
{
    AError.clear();
    // This is what Check_ReturnNo later searches for repeats. It happens outside the transaction,
    // so the number stays in the cache even if the values below cannot be stored.
    if (!AContent.ReturnNo.trimmed().isEmpty())
        ReturnNoCacheList().AddOne(AContent.ReturnNo.trimmed(), AContent.ReceiverAddress);
    const QPair<const char*, QString> values[] {{"Ewb-GoodsName", AContent.GoodsName},
        {"Ewb-GoodsQty", AContent.GoodsQty}, {"Ewb-Remark", AContent.Remark}};
    TAnyDBTransaction::TFailure failure;
    const bool stored = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AFailure) {
            for (const auto& [name, value] : values)
                if (!AHotData.Try_AddNewData_SaveToDB(1002, QLatin1String(name), value.trimmed())) {
                    // Taken down at once, because later statements could replace the connection's
                    // last message.
                    AFailure.Reason = AnyDB().LastExceptionMessage;
                    return false;
                }
            return true;
        },
        &failure);
    if (!stored) {
        // The list may already hold values that the failed transaction did not keep, so it is read
        // again from the database.
        AHotData.LoadFromDB_ByBillID(1002);
        AError = failure.Reason;
    }
    return stored;
}

// Saves sender and receiver in the address book. Having no address book counts as success, since
// there is nothing to keep up to date.
bool TEwbTemplateValues::RecordParties(const TEwbContentRecord& AContent, QString& AError)
{
    AError.clear();
    TExpressAddressList* book = ExpressAddressList();
    if (!book)
        return true;
    // The marks have to be taken before the first save, which may change the cached book; they are
    // what a failed transaction is undone with.
    const std::vector<TExpressAddressList::TCacheMark> marks {
        book->MarkCache(AContent.SenderAddress, true), book->MarkCache(AContent.ReceiverAddress, false)};
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool stored = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            // The loop runs over addresses of the two members, so that comparing pointers tells
            // whether the record is the sender. A party without a valid name and address is
            // skipped and is no failure.
            for (const TAddressRecord* r : {&AContent.SenderAddress, &AContent.ReceiverAddress})
                if (r->IsValid_Name_Address() && !book->SaveAddressRecord(*r, r == &AContent.SenderAddress)) {
                    AFailure.Reason = db.LastExceptionMessage;
                    return false;
                }
            return true;
        },
        &failure);
    if (!stored) {
        // Undone in reverse order: if both saves touched the same entry, the state from before the
        // first one is the one that remains.
        for (auto it = marks.rbegin(); it != marks.rend(); ++it)
            book->RestoreCache(*it);
        AError = failure.Reason;
    }
    return stored;
}

// Updates two counters one after the other: the Cainiao template's count and last print time in a
// transaction, then the total of printed waybills in the system states.
bool TEwbTemplateValues::RecordPrinted(int ATemplateID, QString& AError)
{
    AError.clear();
    // An own template's page went through the bill print job, which counted
    // the template with the page.
    TCainiaoTemplate* cainiao = nullptr;
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID))
        if (const TCainiaoTemplateList* list = CainiaoTemplateList())
            cainiao = list->Find_ByTemplateID(ATemplateID);
    // The copy serves twice, as the base of the new count and as the state to return to if the
    // write fails.
    const std::optional<TCainiaoTemplate> cainiaoBefore
        = cainiao ? std::optional<TCainiaoTemplate>(*cainiao) : std::nullopt;
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool stored = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            bool ok = true;
            if (cainiao) {
                cainiao->LastPrintedDateTime = dtv::Now();
                // Counted from the copy and not from the live value, so the result is one more
                // than before even if this block is run again.
                cainiao->TotalPrintedCount = cainiaoBefore->TotalPrintedCount + 1;
                ok = cainiao->DB_Update_LastPrintedDateTime_PrintCount();
            }
            if (!ok)
                AFailure.Reason = db.LastExceptionMessage;
            return ok;
        },
        &failure);
    if (!stored) {
        if (cainiao)
            *cainiao = *cainiaoBefore;
        AError = failure.Reason;
        return false;
    }
    TSys* sys = Sys();
    // Without the states there is no total to keep, and the template's count alone makes this a
    // success.
    if (!sys || !sys->States() || !sys->States()->Ewb)
        return true;
    // Raised in memory first, because SaveToDB stores what the states hold. If that fails the
    // raise is taken back, but the template's count stored above stays, so false does not mean
    // that nothing was recorded.
    sys->States()->Ewb->PrintedCount += 1;
    if (sys->States()->SaveToDB())
        return true;
    sys->States()->Ewb->PrintedCount -= 1;
    AError = db.LastExceptionMessage;
    return false;
}

// The name is compared ignoring case, while values must match exactly to count as repeats. The
// order of the list is kept.
QStringList TEwbTemplateValues::HotValues(const TBillHotDataList& AHotData, const QString& AInnerName)
{
    QStringList values;
    for (int i = 0; i < AHotData.Count(); ++i) {
        const TBillHotData* d = AHotData.Items(i);
        if (d->BillID == 1002 && d->InnerName.compare(AInnerName, Qt::CaseInsensitive) == 0
            && !values.contains(d->InnerValue))
            values << d->InnerValue;
    }
    return values;
}

// Shows how sender and receiver were taken apart, one line for each part, so that a wrongly split
// address can be spotted. Missing address parts appear as bracketed labels instead of vanishing.
QStringList TEwbTemplateValues::BrokenContentLines(const TEwbContentRecord& ARecord)
{
    const auto part
        = [](const QString& AValue, const QString& AEmpty) { return AValue.isEmpty() ? AEmpty : AValue; };
    const auto address = [&part](const TAddressRecord& A, const QString& AStreetEmpty) {
        TEwbAddressRecord r;
        r.FromAddressRecord(A);
        // Braces mark a value held in AbsentProvince, to tell it from one held in Province. The
        // city is treated the same way.
        const QString province
            = r.IsProvinceAbsent() ? QStringLiteral("{%1}").arg(r.AbsentProvince) : r.Province;
        const QString city = r.IsCityAbsent() ? QStringLiteral("{%1}").arg(r.AbsentCity) : r.City;
        // The four parts are filled in by a single arg call. Chained calls could take a percent
        // sign with a digit inside an address for a placeholder.
        return std::make_pair(r,
            QStringLiteral("%1 \\ %2 \\ %3 \\ %4")
                .arg(part(province, QStringLiteral(" [省] ")), part(city, QStringLiteral(" [市] ")),
                    part(r.District, QStringLiteral(" [县] ")), part(r.TownAndStreet, AStreetEmpty)));
    };
    // Sender and receiver differ only in the label shown for a missing street part.
    const auto [s, sText] = address(ARecord.SenderAddress, QStringLiteral("[门牌号]"));
    const auto [r, rText] = address(ARecord.ReceiverAddress, QStringLiteral("[街道门牌号]"));
    // The empty entry in the middle is a blank line between sender and receiver.
    return {QStringLiteral("发件人姓名：%1").arg(s.Name), QStringLiteral("发件人地址：%1").arg(sText),
        QStringLiteral("发件人手机：%1").arg(s.MobileNumber),
        QStringLiteral("发件人电话：%1").arg(s.PhoneNumber), QString(),
        QStringLiteral("收件人姓名：%1").arg(r.Name), QStringLiteral("收件人地址：%1").arg(rText),
        QStringLiteral("收件人手机：%1").arg(r.MobileNumber),
        QStringLiteral("收件人电话：%1").arg(r.PhoneNumber)};
}

// Cainiao templates come first and are taken without a filter. Bill templates follow only if they
// belong to the electronic waybill bill, 1002, and their courier is in the direct table.
QList<QPair<int, QString>> TEwbTemplateValues::PrintableTemplates()
{
    QList<QPair<int, QString>> rows;
    if (const TCainiaoTemplateList* list = CainiaoTemplateList())
        for (int i = 0; i < list->Count(); ++i)
            rows.append({list->Items(i)->TemplateID, list->Items(i)->TemplateName});
    if (const TBillTemplateList* templates = BillTemplateList())
        for (int i = 0; i < templates->Count(); ++i) {
            const TBillTemplate* t = templates->Items(i);
            if (t->BillID == 1002 && DirectEwbCompanyList().Find_ByCompanyID(t->CompanyID))
                rows.append({t->TemplateID, templates->GetFullTemplateName_ByTemplateID(t->TemplateID)});
        }
    return rows;
}

// ---------------------------------------------------------------- the check chain

bool TEwbPrintChecks::Check_All(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    // The chain is the order of the checks: each runs only if those before it passed, so the user
    // gets one complaint at a time. Checks of the typed parties come early, and the component is
    // asked for Cainiao templates only, after the account is known to be usable.
    return Check_Parties(AInput, AUi) && Check_Lengths(AInput, AUi) && Check_ReceiverRegion(AInput, AUi)
        && Check_WrongChars(AInput, AUi) && Check_Template(AInput, AUi) && Check_ServicePayment(AInput, AUi)
        && Check_Money(AInput, AUi) && Check_Count(AInput, AUi) && Check_Account(AInput, AUi)
        && Check_Content(AInput, AUi)
        && (!TEwbUtils::IsCainiaoTemplateID(AInput.TemplateID)
            || AUi.CheckCainiaoComponent(AInput.TemplateID))
        && Check_ChildTemplate(AInput, AUi) && Check_ReturnNo(AInput, AUi);
}

// Leaves out the checks of region, misspelling, money, content, child template and return number.
// A check added to Check_All does not apply to batches unless it is added here as well.
bool TEwbPrintChecks::Check_Batch(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    return Check_Parties(AInput, AUi) && Check_Lengths(AInput, AUi) && Check_Template(AInput, AUi)
        && Check_ServicePayment(AInput, AUi) && Check_Count(AInput, AUi) && Check_Account(AInput, AUi)
        && (!TEwbUtils::IsCainiaoTemplateID(AInput.TemplateID)
            || AUi.CheckCainiaoComponent(AInput.TemplateID));
}

// The order of the table is the order of complaint. The first empty field gets the hint and the
// focus, and the rest are not looked at. A field holding only blanks counts as empty.
bool TEwbPrintChecks::Check_Parties(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const TEwbContentRecord& c = AInput.Content;
    const struct {
        bool Empty;
        TEwbInputField Field;
        const char* Text;
    } checks[] {
        {c.SenderAddress.Name().trimmed().isEmpty(), TEwbInputField::SenderName,
            "发件人姓名为空，请填写发件人姓名！"},
        {c.SenderAddress.DetailedAddress().trimmed().isEmpty(), TEwbInputField::SenderAddress,
            "发件人地址为空，请填写发件人地址！"},
        {c.ReceiverAddress.Name().trimmed().isEmpty(), TEwbInputField::ReceiverName,
            "收件人姓名为空，请填写收件人姓名！"},
        {c.ReceiverAddress.DetailedAddress().trimmed().isEmpty(), TEwbInputField::ReceiverAddress,
            "收件人地址为空，请填写收件人地址！"},
    };
    for (const auto& check : checks)
        if (check.Empty) {
            AUi.Hint(check.Field, QString::fromUtf8(check.Text));
            AUi.Focus(check.Field);
            return false;
        }
    return true;
}

bool TEwbPrintChecks::Check_Lengths(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    QString error;
    TEwbInputField field = TEwbInputField::None;
    if (TEwbUtils::ContentFits(AInput.Content, error, &field))
        return true;
    // Without a field there is nothing to put a hint on or to focus, so the message goes into a
    // box.
    if (field == TEwbInputField::None) {
        AUi.Box(error, QStringLiteral("电子面单没有打印"), 16);
    } else {
        AUi.Hint(field, error);
        AUi.Focus(field);
    }
    return false;
}

// One of province, city or district is enough to pass. A province or city held only as "absent"
// counts too, because the combined getters are asked.
bool TEwbPrintChecks::Check_ReceiverRegion(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    TEwbAddressRecord r;
    r.FromAddressRecord(AInput.Content.ReceiverAddress);
    if (r.GetProvinceOrAbsent().isEmpty() && r.GetCityOrAbsent().isEmpty() && r.District.isEmpty()) {
        AUi.Box(QStringLiteral("收件人地址中没有省、市、县、区，不允许打印！"),
            QStringLiteral("收件人地址不完整"), 16);
        return false;
    }
    return true;
}

// Looks only at the beginning of the receiver's address, after trimming. This is a question and
// not a refusal: the user may print anyway.
bool TEwbPrintChecks::Check_WrongChars(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    if (!AInput.Content.ReceiverAddress.DetailedAddress().trimmed().startsWith(QStringLiteral("安微")))
        return true;
    const QString text
        = QStringLiteral("收件人地址中发现错误字：安微，正确的应该是：安徽\r\n\r\n要继续打印吗？\r\n\r\n"
                         "是(Y)：继续打印\r\n否(N)：取消打印，纠正错别字");
    // 6 is the Yes answer, the one that the text promises will go on printing; any other answer
    // cancels.
    return AUi.Box(text, QStringLiteral("发现%1个可疑字符").arg(1), 52) == 6;
}

// The order goes from the bare ID to the details: an ID must be there and not be retired before a
// template is looked up, and a bill template must exist before its courier and needed version are
// read.
bool TEwbPrintChecks::Check_Template(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const int id = AInput.TemplateID;
    if (id <= 0) {
        AUi.Box(QStringLiteral("模板为空(TemplateID=0)，请选择模板，再打印"), QString(), 16);
        return false;
    }
    if (TBillTemplateUtils::IsDeadTemplateID(id)) {
        AUi.Box(QStringLiteral("模板(%1,TempalteID=%2)已经失效，请选择其它模板！")
                    .arg(AInput.TemplateName)
                    .arg(id),
            QString(), 16);
        return false;
    }
    if (TEwbUtils::IsCainiaoTemplateID(id)) {
        // Refused before any dialog: a number asked for with a placeholder could never print.
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(id) : nullptr;
        if (t && t->PlaceholderUrl) {
            AUi.Box(TCainiaoStandardTemplates::NotUpdatedText(), QStringLiteral("菜鸟标准模板"), 48);
            return false;
        }
        // Cainiao templates are done here. The courier table and the needed version below concern
        // bill templates only.
        return true;
    }
    const TBillTemplateList* templates = BillTemplateList();
    const TBillTemplate* t = templates ? templates->Find_ByTemplateID(id) : nullptr;
    if (!t) {
        AUi.Box(QStringLiteral("系统中找不到模板(TempalteID=%1)已经失效，请重新运行软件！").arg(id),
            QString(), 16);
        return false;
    }
    if (!DirectEwbCompanyList().Find_ByCompanyID(t->CompanyID)) {
        AUi.Box(QStringLiteral("此模板不支持电子面单，请升级岚杉软件，TemplateID=%1，CompanyID=%2！")
                    .arg(id)
                    .arg(t->CompanyID),
            QString(), 16);
        return false;
    }
    // A template published for a newer program may use fields this one does not know.
    bool isNumber = false;
    // An empty or non-numeric version leaves isNumber false and passes. Versions are compared as
    // decimal numbers: a template needing 8.5 is refused by program 8.4 and accepted by 8.5, and
    // "8.10" reads as 8.1.
    const double needed = t->NeedVersion.trimmed().toDouble(&isNumber);
    if (isNumber && TCopyright::VersionAsFloat() < needed) {
        AUi.Box(QStringList {QStringLiteral(
                                 "这是一个新的模板，您的岚杉软件太旧，不能打印此模板，请升级岚杉软件！"),
                    QString(), QStringLiteral("模板名称：%1").arg(AInput.TemplateName),
                    QStringLiteral("模板版本：V%1").arg(t->NeedVersion), QString(),
                    QStringLiteral("升级方法：点击岚杉软件上方的菜单【系统\\软件升级】")}
                    .join(QStringLiteral("\r\n")),
            QString(), 16);
        return false;
    }
    return true;
}

// A choice is demanded only if its field is visible, since the user could not fill in a hidden
// one. Service is asked for before payment.
bool TEwbPrintChecks::Check_ServicePayment(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    if (AInput.ServiceVisible && AInput.ServiceText.isEmpty()) {
        AUi.Box(QStringLiteral("运输时效不能为空，请选择运输时效！"), QString(), 16);
        AUi.Focus(TEwbInputField::Service);
        return false;
    }
    if (AInput.PaymentVisible && AInput.PaymentText.isEmpty()) {
        AUi.Box(QStringLiteral("付款方式不能为空，请选择付款方式！"), QString(), 16);
        AUi.Focus(TEwbInputField::Payment);
        return false;
    }
    return true;
}

// Works on the typed texts and not on converted values, so that something unreadable is reported
// and not silently taken as a number. The weight is checked by the same rules as the amounts.
bool TEwbPrintChecks::Check_Money(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const struct {
        bool Visible;
        QString Text;
        const char* Name;
        TEwbInputField Field;
    } edits[] {{AInput.CodMoneyVisible, AInput.CodMoneyText.trimmed(), "代收货款", TEwbInputField::CodMoney},
        {AInput.FreightVisible, AInput.FreightText.trimmed(), "运费", TEwbInputField::Freight},
        {AInput.InsureanceAmountVisible, AInput.InsureanceAmountText.trimmed(), "保价金额",
            TEwbInputField::InsureanceAmount},
        {AInput.GoodsWeightVisible, AInput.GoodsWeightText.trimmed(), "货物重量",
            TEwbInputField::GoodsWeight}};
    for (const auto& e : edits) {
        // Hidden and empty fields are optional and pass. Zero passes as well; only unreadable and
        // negative entries are stopped.
        if (!e.Visible || e.Text.isEmpty())
            continue;
        double value = 0;
        if (!epr::ReadMoney(e.Text, value)) {
            AUi.Box(QStringLiteral("【%1 %2】不是有效的数字，请检查输入！")
                        .arg(QString::fromUtf8(e.Name), e.Text),
                QStringLiteral("数字不正确"), 16);
            AUi.Focus(e.Field);
            return false;
        }
        if (value < 0) {
            AUi.Box(
                QStringLiteral("【%1 %2】不能为负数，请检查输入！").arg(QString::fromUtf8(e.Name), e.Text),
                QStringLiteral("负数"), 16);
            AUi.Focus(e.Field);
            return false;
        }
    }
    return true;
}

// Does not ask whether the quantity field is visible, because the count is needed anyway: RunPage
// converts the same content through ParcelCount().
bool TEwbPrintChecks::Check_Count(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const QString count = AInput.Content.GoodsQty;
    if (TEwbContentRecord::IsParcelCount(count))
        return true;
    AUi.Box(TEwbContentRecord::NotACountText(count), QStringLiteral("件数不正确"), 16);
    AUi.Focus(TEwbInputField::GoodsQty);
    return false;
}

// For Cainiao an access token that has not expired is needed. For a direct courier its own account
// fields must be filled, and then the settings of the courier's open platform must be complete. A
// missing or expired account also opens the place where it can be set up.
bool TEwbPrintChecks::Check_Account(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const TSys* sys = Sys();
    const TSettingField* setting = sys ? sys->Setting() : nullptr;
    if (TEwbUtils::IsCainiaoTemplateID(AInput.TemplateID)) {
        const TSettingField_Cainiao* c = setting ? setting->Cainiao : nullptr;
        if (!c || c->AccessToken.isEmpty()) {
            AUi.Box(QStringLiteral("菜鸟电子面单账号为空，请按步骤开通菜鸟电子面单！"), QString(), 16);
            AUi.OpenCainiaoWizard();
            return false;
        }
        // An expiry date on or before this day counts as not set, so an account without a known
        // expiry is not reported as expired.
        const TDateTime noDate = dtv::FromQDate(QDate(2000, 1, 1));
        if (c->ExpireDate > noDate && dtv::Now() > c->ExpireDate) {
            AUi.Box(QStringLiteral("菜鸟电子面单账号授权号已经过期，请重新关联绑定！"), QString(), 16);
            AUi.OpenCainiaoWizard();
            return false;
        }
        return true;
    }
    const TSettingField_Ewb* e = setting ? setting->Ewb : nullptr;
    // Used when no settings are loaded, so the cases below can read the fields without testing for
    // null. It must live as long as the reference bound to it.
    const TSettingField_Ewb none;
    const TSettingField_Ewb& s = e ? *e : none;
    const int company = TEwbUtils::CompanyID_ByTemplateID(AInput.TemplateID);
    bool set = true;
    QString text;
    // The starting value belongs to the first case, which therefore does not set it. Each other
    // courier's case has to set its own, or the platform check at the end would ask about the
    // wrong courier.
    TDirectCourier courier = TDirectCourier::Yunda;
    switch (company) {
    case EwbCompany::Yunda:
        set = !s.YundaCustomerNo.isEmpty() && !s.YundaCustomerPassword.isEmpty();
        text = QStringLiteral("韵达电子面单账号、密码为空，请在确定之后输入韵达电子面单账号密码！");
        break;
    case EwbCompany::Anneng:
        courier = TDirectCourier::Anneng;
        set = !s.AnnengCustomerCode.isEmpty();
        text = QStringLiteral("安能电子面单账号为空，请在确定之后输入安能电子面单账号！");
        break;
    case EwbCompany::Ky:
        courier = TDirectCourier::Ky;
        set = !s.KyClientID.isEmpty();
        text = QStringLiteral("跨越电子面单账号为空，请在确定之后输入跨越电子面单账号！");
        break;
    case EwbCompany::Sure:
        courier = TDirectCourier::Sure;
        set = !s.SureSiteNo.isEmpty() && !s.SureCustomerNo.isEmpty() && !s.SurePickerName.isEmpty();
        text = QStringLiteral("速尔电子面单账号为空，请在确定之后输入速尔电子面单账号！");
        break;
    case EwbCompany::Unitop:
        courier = TDirectCourier::Unitop;
        set = !s.UnitopCompanyID.isEmpty() && !s.UnitopCustomerID.isEmpty()
            && !s.UnitopCustomerCode.isEmpty();
        text = QStringLiteral("全一电子面单账号为空，请在确定之后输入全一电子面单账号！");
        break;
    default:
        AUi.Box(
            QStringLiteral("未加入电子面单账号为空判断。函数名：Check_IsValid_AccessTokenOrEwbAccoun。！"),
            QString(), 16);
        // The box only informs: a company without a case above does not stop the print and skips
        // the platform check.
        return true;
    }
    if (!set) {
        AUi.Box(text, QString(), 16);
        // The settings screen is opened by third ID, so the company ID is translated first.
        AUi.OpenAccountSettings(DirectEwbCompanyList().GetThirdID_ByCompanyID(company));
        return false;
    }
    // The courier's open platform is said missing before a printer is chosen.
    const QString platform = TDirectCourierSettings::Current().MissingText(courier);
    // An empty text means that nothing is missing.
    if (platform.isEmpty())
        return true;
    AUi.Box(platform, QStringLiteral("电子面单没有打印"), 16);
    return false;
}

// The factory may have no checker for a template, and then there is nothing more to check.
// Otherwise the checker is filled with the content and the screen decides how to run it.
bool TEwbPrintChecks::Check_Content(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    std::unique_ptr<TEwbContentChecker> checker = TEwbContentCheckerFactory::CreateChecker(AInput.TemplateID);
    if (!checker)
        return true;
    checker->FContentRecord = AInput.Content;
    return AUi.CheckContent(*checker);
}

// A template meant for children cannot start a print. Once the name ends in the marker the result
// is false, even after a successful switch, because the input at hand still carries the child
// template; the user has to start the print again.
bool TEwbPrintChecks::Check_ChildTemplate(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const QString tail = QStringLiteral("(子单)");
    if (!AInput.TemplateName.endsWith(tail))
        return true;
    // The master's name is the child's without the marker at its end: "X(子单)" leads to "X".
    const QString masterName = AInput.TemplateName.left(AInput.TemplateName.size() - tail.size());
    const TBillTemplateList* templates = BillTemplateList();
    const int master = templates ? templates->GetTemplateID_ByTemplateName(masterName) : 0;
    AUi.Box(QStringLiteral("您选择的是子单专用模板！\r\n\r\n子单模板：%1\r\n母单模板：%2\r\n\r\n"
                           "点击【确定】之后，软件将自动切换为母单模板！")
                .arg(AInput.TemplateName, masterName),
        QString(), 16);
    // If no template has that name, the user gets only the first box and the selection stays as it
    // is.
    if (master > 0) {
        AUi.SwitchTemplate(master);
        AUi.Box(QStringLiteral("已经成功切换为模板：%1\r\n\r\n请重试。").arg(masterName),
            QStringLiteral("模板切换成功"), 64);
        if (TBillNames* names = BillNames())
            if (TBill* bill = names->Find_EwbBill_1002()) {
                // The master also becomes the remembered last template of the bill, so that the
                // child template is not the one taken up again from there.
                bill->LastTemplateID = master;
                bill->SaveToIni();
            }
    }
    return false;
}

// Warns about a return number that is already in the cache for this receiver, which
// RememberPrintedValues fills after a print. The user may go on; on any other answer the focus
// moves to the field.
bool TEwbPrintChecks::Check_ReturnNo(const TEwbCheckInput& AInput, IEwbCheckUi& AUi)
{
    const QString no = AInput.Content.ReturnNo.trimmed();
    if (!AInput.ReturnNoVisible || no.isEmpty())
        return true;
    if (!ReturnNoCacheList().Find_ByReturnNo_ByReceiverRecord(no, AInput.Content.ReceiverAddress))
        return true;
    if (AUi.Box(QStringLiteral("回单号 %1 已经重复，要继续打印吗？").arg(no), QString(), 52) == 6)
        return true;
    AUi.Focus(TEwbInputField::ReturnNo);
    return false;
}

// Accepts 1 to 500: 500 passes, 501 is refused. AText is empty on success, and ACaption is filled
// only when the upper limit is exceeded.
bool TEwbPrintChecks::Check_Copies(int ACopies, QString& AText, QString& ACaption)
{
    ACaption.clear();
    if (ACopies <= 0) {
        AText = QStringLiteral("请输入打印数量！");
        return false;
    }
    if (ACopies > 500) {
        AText = QStringLiteral("一次最多打印500张，超出500张，请分批打印！");
        ACaption = QStringLiteral("请分批打印");
        return false;
    }
    AText.clear();
    return true;
}

// ---------------------------------------------------------------- the print run

QString TEwbPrintRoad::Key(int ATemplateID, const TEwbContentRecord& AContent, int APageNo)
{
    // The parcel is its receiver: goods or a remark may be mended before a retry.
    const TAddressRecord& r = AContent.ReceiverAddress;
    // The key looks like "12|1|name|address|phone" for template 12 and page 1. A changed receiver
    // gives another key, so the number held under the old one is not picked up for a different
    // parcel.
    return QStringList {QString::number(ATemplateID), QString::number(APageNo), r.Name(), r.DetailedAddress(),
        r.PhoneMobileNo()}
        .join(QLatin1Char('|'));
}

// Looks first among the numbers kept by this run, then among stored records. A number kept under
// the key takes precedence, as it belongs to exactly this template, page and receiver.
TEwbMasterAction_OutputRecord TEwbPrintRoad::Pending(
    int ATemplateID, const TEwbContentRecord& AContent, int APageNo) const
{
    const QString key = Key(ATemplateID, AContent, APageNo);
    if (FPending.contains(key))
        return FPending.value(key);
    // A number left unprinted by an earlier run (or a crash) for this
    // receiver, unless one of this run's pages holds it already.
    QList<int> held;
    // Two pages may go to the same receiver. If page 1 holds track 40, the search for page 2 must
    // pass over 40, or both pages would be printed with one number.
    for (const TEwbMasterAction_OutputRecord& o : FPending)
        held << o.TrackID;
    return TEwbUtils::ObtainedForReceiver(ATemplateID, AContent.ReceiverAddress, held);
}

// Prepares the courier's action, gives it the number still waiting for this page, and lets
// ARunPage do the print. Afterwards FPending is brought up to date: success removes the entry, and
// failure keeps a number that was obtained. AOutput is filled only when the result is true.
bool TEwbPrintRoad::RunPage(int ATemplateID, const TEwbContentRecord& AContent, const TPrintCopies& ACopies,
    const TRunPage& ARunPage, TEwbMasterAction_OutputRecord& AOutput)
{
    AOutput = TEwbMasterAction_OutputRecord();
    std::unique_ptr<TEwbMasterAction> action = TEwbMasterActionFactory::CreateNewAction(ATemplateID);
    if (!action)
        return false;
    // Pages count from 1 and the action's index from 0; a page number of 0 or less is treated as
    // page 1, index 0.
    const int page = qMax(1, ACopies.PageNo);
    const QString key = Key(ATemplateID, AContent, page);
    action->FInputContentRecord = AContent;
    // The typed quantity is replaced in the action's copy only; the caller's content keeps its
    // text.
    action->FInputContentRecord.GoodsQty = AContent.ParcelCount();
    action->FPrintCopies = {qMax(1, ACopies.Count), ACopies.Mode, page};
    action->FPageIndex = page - 1;
    // Each page starts from nothing but its own number still waiting.
    action->FOutput = Pending(ATemplateID, AContent, page);
    // The question is asked only for a waiting number whose record can be loaded. Without one the
    // page goes straight to the print.
    if (TExpressTrack waiting; action->FOutput.TrackID > 0 && waiting.LoadFromDB(action->FOutput.TrackID)) {
        switch (TEwbPossiblyPrinted::AskBeforeReprint(FCaller, waiting)) {
        case TPossiblyPrintedAnswer::GoOn:
            break;
        case TPossiblyPrintedAnswer::Recorded:
            // The label is already out, so the page counts as done and its number stops waiting.
            // The mark in the output lets a batch count it apart from labels printed now.
            FPending.remove(key);
            AOutput = action->FOutput;
            AOutput.CheckedPrinted = true;
            return true;
        case TPossiblyPrintedAnswer::Stop:
            // FPending is left as it is, so a later attempt finds the same number and asks again.
            return false;
        }
    }
    if (ARunPage(*action)) {
        FPending.remove(key);
        AOutput = action->FOutput;
        return true;
    }
    // Kept only with both a number and a stored record, because a retry loads the record by its
    // TrackID. Anything less is dropped, and the next attempt starts anew.
    if (!action->FOutput.EwbNo.isEmpty() && action->FOutput.TrackID > 0)
        FPending.insert(key, action->FOutput);
    else
        FPending.remove(key);
    return false;
}

// ---------------------------------------------------------------- success texts

QString TEwbSuccessTexts::LabelText(const TEwbMasterAction_OutputRecords& ARecords)
{
    // A single waybill is named by its number; for any other count, zero included, only the count
    // is given.
    if (ARecords.size() == 1)
        return QStringLiteral("恭喜，已经将电子面单打印任务发送给打印机！ 快递单号：%1。")
            .arg(ARecords.first().EwbNo);
    return QStringLiteral("恭喜，已经将 %1 个电子面单打印任务发送给打印机！ ").arg(ARecords.size());
}

// Records without a number are left out, so the joined text has no empty places.
QString TEwbSuccessTexts::EwbNos(const TEwbMasterAction_OutputRecords& ARecords)
{
    QStringList nos;
    for (const TEwbMasterAction_OutputRecord& r : ARecords)
        if (!r.EwbNo.isEmpty())
            nos << r.EwbNo;
    return nos.join(QStringLiteral("，"));
}

QStringList TEwbSuccessTexts::CopyText1(
    const QString& ACompanyName, const TEwbMasterAction_OutputRecords& ARecords)
{
    return {QStringLiteral("货已发出，请注意查收。"), QStringLiteral("快递名称：%1").arg(ACompanyName),
        QStringLiteral("快递单号：%1").arg(EwbNos(ARecords))};
}

// Extends the short text by the receiver's data. Empty values keep their line, so the layout stays
// the same for each parcel.
QStringList TEwbSuccessTexts::CopyText2(const QString& ACompanyName, const TAddressRecord& AReceiver,
    const TEwbMasterAction_OutputRecords& ARecords)
{
    return {QStringLiteral("货已发出，请注意查收。"), QStringLiteral("姓名：%1").arg(AReceiver.Name()),
        QStringLiteral("地址：%1").arg(AReceiver.DetailedAddress()),
        QStringLiteral("单位：%1").arg(AReceiver.CompanyName()),
        QStringLiteral("电话：%1").arg(AReceiver.PhoneMobileNo()),
        QStringLiteral("快递名称：%1").arg(ACompanyName),
        QStringLiteral("快递单号：%1").arg(EwbNos(ARecords))};
}

// Fills the three placeholders of the page resource. An empty resource gives an empty page, since
// there is nothing to replace.
QString TEwbSuccessTexts::MakePage(
    const QStringList& AText1, const QStringList& AText2, const TEwbMasterAction_OutputRecords& ARecords)
{
    QString page = TxRes::ReadStringsFromRes(QStringLiteral("html_CopyEwbNo_html"), QStringLiteral("RES"));
    QStringList images;
    for (const TEwbMasterAction_OutputRecord& r : ARecords)
        images << QStringLiteral("<img src=\"%1\" width=500 />").arg(r.JpgFilePath.toHtmlEscaped());
    // Each line is escaped before joining. Escaping the joined text would turn the line breaks
    // into visible characters.
    const auto html = [](const QStringList& ALines) {
        QStringList escaped;
        for (const QString& line : ALines)
            escaped << line.toHtmlEscaped();
        return escaped.join(QStringLiteral("<br />"));
    };
    // The pictures last: a picture path never holds the other placeholders.
    page.replace(QStringLiteral("PART_1"), html(AText1));
    page.replace(QStringLiteral("PART_2"), html(AText2));
    page.replace(QStringLiteral("PART_IMG"), images.join(QStringLiteral("<br /><br />")));
    return page;
}

// Tells which copy link was clicked: "#Action?Name=btnCopy002" gives 2, btnCopy001 gives 1, and
// anything else gives 0. The key is compared ignoring case, the button name exactly.
int TEwbSuccessTexts::CopyLinkIndex(const QString& AUrl)
{
    const int at = AUrl.indexOf(QStringLiteral("#Action?"));
    if (at < 0)
        return 0;
    // 8 is the length of "#Action?", so the split starts with the first parameter.
    for (const QString& pair : AUrl.mid(at + 8).split(QLatin1Char('&'))) {
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            const QString name = pair.mid(eq + 1);
            if (name == QLatin1String("btnCopy001"))
                return 1;
            if (name == QLatin1String("btnCopy002"))
                return 2;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- batch

QString TEwbBatchRun::PrintedRowQuestion(const QString& AExpressNo)
{
    const QString no = AExpressNo.trimmed();
    // The text names the old number only if the row has one, since a row can be marked as printed
    // without it.
    return (no.isEmpty() ? QStringLiteral("这一行已经打印过快递单。")
                         : QStringLiteral("这一行已经打印过快递单，快递单号：%1。").arg(no))
        + QStringLiteral("\n\n再打印会向快递公司申请一个新单号，同一个包裹就有了两个单号；"
                         "面单丢失或损坏时，请用【工具箱】里的【重打旧单】重打原来的单号。\n\n"
                         "仍要申请新单号打印吗？");
}

// Goes through the rows with the cursor of ARows: print, write the number back, move on. On each
// early end the cursor is not moved, so the row concerned stays current for the user. The result
// tells labels printed now from those the user confirmed as already out.
TEwbBatchResult TEwbBatchRun::Run(IEwbBatchRows& ARows, bool AIgnorePrinted, int APauseEvery,
    const QString& AExpressName, const std::function<bool(TEwbMasterAction_OutputRecord& AOutput)>& APrintRow,
    const std::function<bool(int AFrom, int ATo)>& APause,
    const std::function<void(const QString&)>& AProgress)
{
    TEwbBatchResult result;
    int sincePause = 0;
    while (!ARows.Eof()) {
        // Rows passed over here are not counted and do not bring the next pause nearer.
        if (ARows.IsSkipped() || (AIgnorePrinted && ARows.IsPrinted())) {
            ARows.Next();
            continue;
        }
        if (AProgress)
            AProgress(QStringLiteral("正在打印第%1个电子面单...").arg(result.Printed + 1));
        // The number shown counts labels and not rows: after two printed labels it says 3, however
        // many rows were skipped in between.
        TEwbMasterAction_OutputRecord output;
        if (!APrintRow(output)) {
            // One failure ends the batch; the rows after it are not tried.
            result.StoppedOnFailure = true;
            if (AProgress)
                AProgress(QStringLiteral("打印失败"));
            break;
        }
        if (!ARows.WritePrinted(AExpressName, output.EwbNo)) {
            // A sheet that forgets a printed number would buy another at
            // the next run: nothing more goes on before the shop sees it.
            result.StoppedOnFailure = true;
            result.UnwrittenEwbNo = output.EwbNo;
            // The label is out even though the sheet did not take its number, so it is still
            // counted, under whichever of the two totals applies.
            ++(output.CheckedPrinted ? result.CheckedPrinted : result.Printed);
            if (AProgress)
                AProgress(QStringLiteral("单号没有写入表格"));
            break;
        }
        // Nothing was sent to the printer for this row, so it does not count towards the pause.
        if (output.CheckedPrinted) {
            ++result.CheckedPrinted;
            ARows.Next();
            continue;
        }
        ++result.Printed;
        ++sincePause;
        if (AProgress)
            AProgress(QStringLiteral("打印成功"));
        // Zero or less switches the pauses off. Since the end of the rows is tested only at the
        // top of the loop, the pause is also offered when the last row completes a group.
        if (APauseEvery > 0 && sincePause >= APauseEvery) {
            if (AProgress)
                AProgress(QStringLiteral("成功打印了%1份，校对正确后继续打印").arg(result.Printed));
            // Refused: the row just printed stays current, for the user to check.
            if (APause && !APause(result.Printed - sincePause + 1, result.Printed)) {
                // The range passed to APause covers the labels since the last pause: with a pause
                // after every 10 and 20 printed, it is 20 - 10 + 1 = 11 to 20.
                result.StoppedByUser = true;
                break;
            }
            // The next group starts here, also when no pause function was given.
            sincePause = 0;
        }
        ARows.Next();
    }
    return result;
}
