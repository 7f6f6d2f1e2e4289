/*
 * Translates between an address record and the party fields of a sheet, in both directions.
 * Writing goes from SetRecord through SetName, SetDetailedAddress and SetPhoneMobileNo, which
 * split the address and the phone text and fill the single and the joined fields alike. Reading
 * goes through Record, which rebuilds address and phone from what the form shows and falls back to
 * the stored whole field. Field names are put together from a party prefix and a suffix, so one
 * body of code serves sender and receiver. Address breaking works on one shared city library
 * object that carries its result in its own members.
 */
#include "bill/printing/model/BillPartyFields.h"

#include "address/AddressLines.h"
#include "address/ChinaAddress.h"
#include "address/EwbRecords.h"
#include "address/ExpressAddress.h"
#include "bill/model/BillSheet.h"
#include "utils/text/xString.h"

#include <QStringList>

namespace billpartyfields_detail {

// The field names of a party: "发件…"/"收件…" for places, "发件人…"/"收件人…" for the person.
struct TNames {
    // Place takes suffixes such as 省份 or 邮编 (发件省份), Person takes 姓名 or 电话 (发件人姓名).
    QString Place, Person;
};

TNames NamesOf(TBillParty AParty)
{
    return AParty == TBillParty::Sender ? TNames {QStringLiteral("发件"), QStringLiteral("发件人")}
                                        : TNames {QStringLiteral("收件"), QStringLiteral("收件人")};
}

QString Cat(const QString& A, const QString& B)
{
    return TxString::CatWords(A, B);
}

// The city library is large; one copy serves every sheet.
TChinaAddressMan& AddressMan()
{
    static TChinaAddressMan man;
    return man;
}

struct TAddressParts {
    QString Country, Province, City, District, Town, Street;
};

// Takes the country off first, then lets the city library split the rest. A part that is not found
// stays empty; when the split fails, only the country can be filled.
TAddressParts Break(const QString& AText)
{
    TAddressParts p;
    QString rest = AText;
    QString country, remain;
    if (TxCountry::GetCountry(AText, country, remain) && !country.isEmpty()) {
        p.Country = country;
        rest = remain;
    }
    // The results are members of the shared object, so they are copied out here before another
    // break can replace them.
    TChinaAddressMan& man = AddressMan();
    if (man.DoBreak(rest)) {
        p.Province = man.Province;
        p.City = man.City;
        p.District = man.District;
        p.Town = man.Town;
        p.Street = man.Street;
    }
    return p;
}

// The joined field repeats the phone and the mobile fields; a number
// already taken is not taken again.
void AddPhoneNumbers(QStringList& AParts, const QString& AValue)
{
    // Numbers are compared as trimmed text, so one number written in two ways is kept twice. Empty
    // pieces, as from "a,,b", are dropped.
    for (const QString& n : AValue.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty() && !AParts.contains(n.trimmed()))
            AParts << n.trimmed();
}

} // namespace billpartyfields_detail

using namespace billpartyfields_detail;

QString TBillPartyFields::DetailedAddress(const TBillSheet& ASheet, TBillParty AParty)
{
    const QString p = NamesOf(AParty).Place;
    auto shown = [&](const QString& AName) { return ASheet.GetVisibleFieldValueAsString(p + AName); };
    const QString detailed = p + QStringLiteral("详细地址");
    // A shown whole-address field decides alone, even when it is empty; the parts are not
    // consulted then.
    if (ASheet.IsVisibleFieldName(detailed))
        return shown(QStringLiteral("详细地址"));
    QString r = shown(QStringLiteral("省份"));
    // The combined 市县 field takes the place of the two single ones, so a form showing all three
    // does not repeat the city.
    if (ASheet.IsVisibleFieldName(p + QStringLiteral("市县")))
        r = Cat(r, shown(QStringLiteral("市县")));
    else
        r = Cat(Cat(r, shown(QStringLiteral("市"))), shown(QStringLiteral("县")));
    const QString town = shown(QStringLiteral("乡镇"));
    const QString street = shown(QStringLiteral("街道门牌号"));
    const bool townShown = ASheet.IsVisibleFieldName(p + QStringLiteral("乡镇"));
    // The town is left out when the form does not show it or when the street already begins with
    // it: town 龙井镇 with street 龙井镇1号 gives the street alone. An empty town also lands here, as
    // every text starts with an empty one. The receiver's shown town and street are appended
    // directly, the other cases go through Cat.
    if (!townShown || street.startsWith(town, Qt::CaseInsensitive))
        r = AParty == TBillParty::Sender || !townShown ? Cat(r, street) : r + street;
    else
        r = AParty == TBillParty::Sender ? Cat(Cat(r, town), street) : r + town + street;
    r = Cat(r, shown(QStringLiteral("国家"))).trimmed();
    return r.isEmpty() ? ASheet.Fields.Values(detailed) : r;
}

QString TBillPartyFields::PhoneMobileNo(const TBillSheet& ASheet, TBillParty AParty)
{
    const QString person = NamesOf(AParty).Person;
    QStringList parts;
    // The joined field comes first and sets the order. Joined "111,222" with phone "111" and
    // mobile "333" gives "111,222,333".
    for (const QString& suffix :
        {QStringLiteral("手机电话"), QStringLiteral("电话"), QStringLiteral("手机")}) {
        const QString name = person + suffix;
        // The sender's numbers count wherever a block shows the field.
        const QString value = AParty == TBillParty::Sender
            ? (ASheet.GetReferenceCount_ByField(ASheet.Fields.Find_ByFieldName(name)) > 0
                    ? ASheet.Fields.Values(name)
                    : QString())
            : ASheet.GetVisibleFieldValueAsString(name);
        if (!value.isEmpty())
            AddPhoneNumbers(parts, value);
    }
    const QString r = parts.join(QLatin1Char(',')).trimmed();
    return r.isEmpty() ? ASheet.Fields.Values(person + QStringLiteral("手机电话")) : r;
}

int TBillPartyFields::StoredLength(const QString& AFieldName)
{
    for (TBillParty party : {TBillParty::Sender, TBillParty::Receiver}) {
        const TNames n = NamesOf(party);
        if (AFieldName == n.Person + QStringLiteral("姓名")
            || AFieldName == n.Person + QStringLiteral("单位名称"))
            return TExpressAddress::NameLength;
        if (AFieldName == n.Place + QStringLiteral("邮编"))
            return TExpressAddress::PostCodeLength;
        // Names are compared whole, so 市 does not catch 市县 and the order of the list does not
        // matter.
        for (const char16_t* part :
            {u"详细地址", u"国家", u"省份", u"市县", u"市", u"县", u"乡镇", u"街道门牌号"})
            if (AFieldName == n.Place + QString::fromUtf16(part))
                return TExpressAddress::DetailedAddressLength;
        for (const char16_t* phone : {u"电话", u"手机", u"手机电话"})
            if (AFieldName == n.Person + QString::fromUtf16(phone))
                return TExpressAddress::PhoneLength;
    }
    return 0;
}

// Name, company and post code are taken from the stored values whether shown or not; only phone
// and address depend on what the form shows.
TAddressRecord TBillPartyFields::Record(const TBillSheet& ASheet, TBillParty AParty)
{
    const TNames n = NamesOf(AParty);
    TAddressRecord r;
    r.SetName(ASheet.Fields.Values(n.Person + QStringLiteral("姓名")));
    r.SetCompanyName(ASheet.Fields.Values(n.Person + QStringLiteral("单位名称")));
    r.SetPhoneMobileNo(PhoneMobileNo(ASheet, AParty));
    r.SetDetailedAddress(DetailedAddress(ASheet, AParty));
    r.SetPostCode(ASheet.Fields.Values(n.Place + QStringLiteral("邮编")));
    return r;
}

void TBillPartyFields::SetDetailedAddress(
    TBillSheet& ASheet, TBillParty AParty, const QString& AText, const std::function<void()>& AAfterParts)
{
    const QString pl = NamesOf(AParty).Place;
    auto set = [&](const QString& AName, const QString& AValue) { ASheet.Fields.SetValues(AName, AValue); };
    set(pl + QStringLiteral("详细地址"), AText);
    // Each part is written even when empty, so nothing of the previous address stays behind in the
    // part fields.
    const TAddressParts p = Break(AText);
    set(pl + QStringLiteral("国家"), p.Country);
    set(pl + QStringLiteral("省份"), p.Province);
    set(pl + QStringLiteral("市县"), p.City + p.District);
    set(pl + QStringLiteral("市"), p.City);
    set(pl + QStringLiteral("县"), p.District);
    set(pl + QStringLiteral("乡镇"), p.Town);
    set(pl + QStringLiteral("街道门牌号"), p.Street);
    // The sender has a station of origin but no marks, so the callback follows at once and the
    // receiver's fields stay untouched.
    if (AParty == TBillParty::Sender) {
        set(QStringLiteral("始发站"), p.Province + p.City);
        if (AAfterParts)
            AAfterParts();
        return;
    }
    set(QStringLiteral("大头笔(省市)"), p.Province + p.City);
    set(QStringLiteral("大头笔(省市县)"), p.Province + p.City + p.District);
    set(QStringLiteral("大头笔(省县)"), p.Province + p.District);
    set(QStringLiteral("大头笔(市县)"), p.City + p.District);
    // The callback runs after the marks, so it can replace them, but before 目的站, which is then
    // written from province and city in any case.
    if (AAfterParts)
        AAfterParts();
    set(QStringLiteral("目的站"), p.Province + p.City);
}

void TBillPartyFields::SetPhoneMobileNo(TBillSheet& ASheet, TBillParty AParty, const QString& AText)
{
    const QString person = NamesOf(AParty).Person;
    QString phone, mobile, joined;
    // One text gives all three fields, and all three are written, so PhoneMobileNo later reads
    // back numbers of the same entry.
    TxPhoneMobileNos::BreakPhoneMobileNos(AText, phone, mobile, joined);
    ASheet.Fields.SetValues(person + QStringLiteral("电话"), phone);
    ASheet.Fields.SetValues(person + QStringLiteral("手机"), mobile);
    ASheet.Fields.SetValues(person + QStringLiteral("手机电话"), joined);
}

void TBillPartyFields::SetName(TBillSheet& ASheet, TBillParty AParty, const QString& AName)
{
    ASheet.Fields.SetValues(NamesOf(AParty).Person + QStringLiteral("姓名"), AName);
    if (AParty == TBillParty::Sender)
        ASheet.Fields.SetValues(QStringLiteral("发件人签名"), AName);
}

void TBillPartyFields::SetRecord(TBillSheet& ASheet, TBillParty AParty, const TAddressRecord& ARecord,
    const std::function<void()>& AAfterParts)
{
    // The joined forms below come from the record itself, not from the sheet, so they do not
    // depend on which fields are shown. An empty record writes its values too and so replaces the
    // party's earlier ones.
    const TNames n = NamesOf(AParty);
    auto set = [&](const QString& AName, const QString& AValue) { ASheet.Fields.SetValues(AName, AValue); };
    SetName(ASheet, AParty, ARecord.Name());
    // The address before the phone: the receiver's mark look-up runs after its parts.
    SetDetailedAddress(ASheet, AParty, ARecord.DetailedAddress(), AAfterParts);
    set(n.Person + QStringLiteral("单位名称"), ARecord.CompanyName());
    SetPhoneMobileNo(ASheet, AParty, ARecord.PhoneMobileNo());
    set(n.Place + QStringLiteral("邮编"), ARecord.PostCode());
    set(n.Person + QStringLiteral("姓名电话地址"), ARecord.ToEwbString1_NamePhoneAddress());
    set(n.Person + QStringLiteral("姓名电话公司地址"), ARecord.ToEwbString2_NamePhoneCompany_Address());
    set(n.Person + QStringLiteral("公司姓名电话"), ARecord.ToEwbString3_CompanyNamePhone());
    set(n.Person + QStringLiteral("公司姓名电话地址"), ARecord.ToEwbString4_CompanyNamePhoneAddress());
}

QStringList TBillPartyFields::WrittenFieldNames(
    const TBillFieldList& AFields, const std::function<void(TBillSheet&)>& AWrite)
{
    // Every field of a copy marked, then written: what changed is written.
    const QString unset(QChar(0xFFFF));
    // The copy has only fields, all of them string fields whatever their type was, so that the
    // marker can be compared. AWrite must not rely on values or blocks of the real sheet: it would
    // read the marker.
    TBillSheet copy;
    for (int i = 0; i < AFields.Count(); ++i) {
        auto f = std::make_unique<TBillField_String>();
        f->FieldName = AFields[i]->FieldName;
        f->FDataString = unset;
        copy.Fields.Add(std::move(f));
    }
    AWrite(copy);
    QStringList names;
    // A field written with an empty text counts as written, since empty differs from the marker.
    for (int i = 0; i < copy.Fields.Count(); ++i)
        if (copy.Fields[i]->FDataString != unset && !copy.Fields[i]->FieldName.isEmpty())
            names << copy.Fields[i]->FieldName;
    return names;
}

QStringList TBillPartyFields::RecordFieldNames(const TBillSheet& ASheet, TBillParty AParty)
{
    // An empty record is enough, because SetRecord writes the same fields whatever the record
    // holds. No callback is given, so fields that only a look-up would write are not listed.
    return WrittenFieldNames(
        ASheet.Fields, [AParty](TBillSheet& ACopy) { SetRecord(ACopy, AParty, TAddressRecord()); });
}
