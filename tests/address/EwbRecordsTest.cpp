/*
 * Checks how address and goods texts are turned into waybill records and back. Free phone text is
 * first split into mobile and fixed numbers, then an address record is broken into province, city,
 * district and street, and joined again from those parts. The content record holds its quantities,
 * weights and money as text, read as numbers only through getters that take a default. Its values
 * text is saved and loaded as a round trip, so the writer and the reader must agree on names,
 * separators and skipped fields.
 */
#include "address/EwbRecords.h"
#include "utils/text/StringList.h"

#include <gtest/gtest.h>

namespace ewbrecordstest_detail {

// One input text with the three outputs expected from it, declared in the order in which
// BreakPhoneMobileNos takes them.
struct PhoneCase {
    QString text;
    QString phone, mobile, all;
};

// Fills the record through its setters, so whatever clean-up they do applies to the test data too.
// Company name and post code stay unset; a test that needs them sets them afterwards.
TAddressRecord Record(const QString& AName, const QString& AAddress, const QString& ANumbers)
{
    TAddressRecord r;
    r.SetName(AName);
    r.SetDetailedAddress(AAddress);
    r.SetPhoneMobileNo(ANumbers);
    return r;
}

} // namespace ewbrecordstest_detail

using namespace ewbrecordstest_detail;

TEST(EwbRecords, BreakPhoneMobileNosSplitsMobileAndFixedNumbers)
{
    // The joined list keeps the order of the source text, whatever the kind of number. In the
    // second row the full-width digits become ASCII and the fixed number comes first, so the list
    // reads "0571-88889999 13912345678". A leading "86-" is dropped, while an extension such as
    // "x123" stays with its number.
    const PhoneCase cases[] = {
        {u"13912345678，0571-88889999"_qs, u"0571-88889999"_qs, u"13912345678"_qs,
            u"13912345678 0571-88889999"_qs},
        {u"０５７１－８８８８９９９９，１３９１２３４５６７８"_qs, u"0571-88889999"_qs, u"13912345678"_qs,
            u"0571-88889999 13912345678"_qs},
        {u"86-13912345678"_qs, u""_qs, u"13912345678"_qs, u"13912345678"_qs},
        {u"0571-88889999x123"_qs, u"0571-88889999x123"_qs, u""_qs, u"0571-88889999x123"_qs},
        {u"手机:13912345678/15800001111 座机 88889999"_qs, u"88889999"_qs, u"13912345678 15800001111"_qs,
            u"13912345678 15800001111 88889999"_qs},
        // Letters and lone hyphens between numbers are no numbers.
        {u"Tel:0571-88889999 - Fax:0571-88887777"_qs, u"0571-88889999 0571-88887777"_qs, u""_qs,
            u"0571-88889999 0571-88887777"_qs},
        {u"见备注"_qs, u""_qs, u""_qs, u""_qs},
        {u""_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const PhoneCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starting from "old" shows that the outputs are overwritten even when nothing is found:
        // the empty text must return true and leave all three empty.
        QString phone = u"old"_qs, mobile = u"old"_qs, all = u"old"_qs;
        EXPECT_TRUE(TxPhoneMobileNos::BreakPhoneMobileNos(c.text, phone, mobile, all));
        EXPECT_EQ(phone, c.phone);
        EXPECT_EQ(mobile, c.mobile);
        EXPECT_EQ(all, c.all);
    }
}

TEST(EwbRecords, PickMobileNosTakesOnlyElevenDigitMobiles)
{
    TStringList list;
    // The stale entry must be gone afterwards. If the list were only appended to, the count would
    // be 4 instead of 3.
    list.Add(u"stale"_qs);
    // Both comma forms, a line break and a blank separate numbers here. 12345678901 has eleven
    // digits too but is refused, so length alone does not make a mobile number.
    EXPECT_EQ(TxPhoneMobileNos::PickMobileNos_AsComma(
                  u"13912345678,0571-88889999，15800001111\r\n12345678901 18612345678"_qs, list),
        3);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), u"13912345678"_qs);
    EXPECT_EQ(list.Strings(1), u"15800001111"_qs);
    EXPECT_EQ(list.Strings(2), u"18612345678"_qs);
    // Finding nothing still empties the list, so the three numbers from the call before do not
    // survive.
    EXPECT_EQ(TxPhoneMobileNos::PickMobileNos_AsComma(u"0571-88889999"_qs, list), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(EwbRecords, AddressRecordBreaksIntoPartsAndNumbers)
{
    TAddressRecord r
        = Record(u"张三"_qs, u"浙江省杭州市临平区塘栖镇水北街100号"_qs, u"13912345678,0571-88889999"_qs);
    r.SetCompanyName(u"杭州某某贸易有限公司"_qs);
    r.SetPostCode(u"311106"_qs);

    TEwbAddressRecord e;
    e.FromAddressRecord(r);
    EXPECT_EQ(e.Province, u"浙江省"_qs);
    EXPECT_EQ(e.City, u"杭州市"_qs);
    EXPECT_EQ(e.District, u"临平区"_qs);
    EXPECT_EQ(e.Town, u"塘栖镇"_qs);
    // The town is not cut out of the street: 塘栖镇 appears in Town and again at the start of Street
    // and TownAndStreet. Joining Town with either of them would print it twice.
    EXPECT_EQ(e.Street, u"塘栖镇水北街100号"_qs);
    EXPECT_EQ(e.TownAndStreet, u"塘栖镇水北街100号"_qs);
    EXPECT_EQ(e.MobileNumber, u"13912345678"_qs);
    EXPECT_EQ(e.PhoneNumber, u"0571-88889999"_qs);
    EXPECT_EQ(e.Name, u"张三"_qs);
    EXPECT_EQ(e.CompanyName, u"杭州某某贸易有限公司"_qs);
    EXPECT_EQ(e.PostCode, u"311106"_qs);
    EXPECT_FALSE(e.IsProvinceAbsent());
    EXPECT_FALSE(e.IsCityAbsent());

    // A municipality: the city comes from the library.
    e.FromAddressRecord(Record(u"李四"_qs, u"北京市海淀区中关村大街27号"_qs, u"见备注"_qs));
    EXPECT_EQ(e.Province, u"北京市"_qs);
    EXPECT_TRUE(e.City.isEmpty());
    EXPECT_TRUE(e.IsCityAbsent());
    // The text names no separate city, so City stays empty and the getter falls back to the
    // looked-up value, which comes without 市. The province was written in the text and is returned
    // as written, with its 市.
    EXPECT_EQ(e.GetCityOrAbsent(), u"北京"_qs);
    EXPECT_EQ(e.GetProvinceOrAbsent(), u"北京市"_qs);
    // No number in the text: all of it is the phone.
    EXPECT_EQ(e.PhoneNumber, u"见备注"_qs);
    EXPECT_TRUE(e.MobileNumber.isEmpty());

    e.FromAddressRecord(Record(u"王五"_qs, u"石家庄市桥西区自强路12号"_qs, u"15800001111"_qs));
    EXPECT_TRUE(e.IsProvinceAbsent());
    // The province is worked out from 石家庄市, and the looked-up name is the short 河北, without 省.
    EXPECT_EQ(e.GetProvinceOrAbsent(), u"河北"_qs);

    // An empty address leaves every part empty.
    e.FromAddressRecord(Record(u"赵六"_qs, QString(), QString()));
    // The same record has just held 王五's address, so this also shows that old parts are
    // overwritten with empty ones.
    EXPECT_TRUE(e.Province.isEmpty());
    EXPECT_TRUE(e.Street.isEmpty());
    EXPECT_TRUE(e.TownAndStreet.isEmpty());
}

TEST(EwbRecords, ClearKeepsOnlyTheStreet)
{
    TEwbAddressRecord e;
    e.FromAddressRecord(Record(u"张三"_qs, u"北京市海淀区中关村大街27号"_qs, u"13912345678"_qs));
    e.Clear();
    // Street outlives Clear although TownAndStreet does not. Code that reuses a cleared record
    // must set Street itself or load a new address, which replaces it even when that address is
    // empty.
    EXPECT_EQ(e.Street, u"中关村大街27号"_qs);
    EXPECT_TRUE(e.Province.isEmpty());
    EXPECT_TRUE(e.AbsentCity.isEmpty());
    EXPECT_TRUE(e.TownAndStreet.isEmpty());
    EXPECT_TRUE(e.MobileNumber.isEmpty());
    EXPECT_TRUE(e.Name.isEmpty());
}

TEST(EwbRecords, ToAddressRecordJoinsPartsAndNumbersOnce)
{
    TEwbAddressRecord e;
    e.Province = u"浙江省"_qs;
    e.City = u"杭州市"_qs;
    e.District = u"西湖区"_qs;
    e.TownAndStreet = u"文一路100号"_qs;
    e.MobileNumber = u"13912345678 15800001111"_qs;
    // Repeats a mobile number and ends in an ideographic space and a stray question mark. Mobiles
    // are joined first, then the phones not yet listed, so 13912345678 appears once and the "?" is
    // dropped.
    e.PhoneNumber = u"0571-88889999，13912345678　?"_qs;
    e.Name = u"：张三"_qs;
    e.PostCode = u" 310012 "_qs;
    TAddressRecord r = e.ToAddressRecord();
    EXPECT_EQ(r.DetailedAddress(), u"浙江省 杭州市 西湖区 文一路100号"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13912345678,15800001111,0571-88889999"_qs);
    EXPECT_EQ(r.Name(), u"张三"_qs);
    EXPECT_EQ(r.PostCode(), u"310012"_qs);

    // A missing city keeps its blank; a missing province adds none.
    e.City.clear();
    // The empty city still brings its separator: 浙江省, blank, nothing, blank, 西湖区 gives two blanks
    // in a row.
    EXPECT_EQ(e.ToAddressRecord().DetailedAddress(), u"浙江省  西湖区 文一路100号"_qs);
    e.Province.clear();
    e.City = u"杭州市"_qs;
    EXPECT_EQ(e.ToAddressRecord().DetailedAddress(), u"杭州市 西湖区 文一路100号"_qs);
}

TEST(EwbRecords, GoodsQuantityAndWeightDropTheirUnitWords)
{
    TEwbContentRecord c;
    // Unit words are matched by case: "3PCS" gives 3, but "3pcs" is not a number and gives the
    // default 1. Zero, negative and fractional quantities fall back to the default as well.
    const std::pair<QString, int> quantities[] = {{u"3件"_qs, 3}, {u"3PCS"_qs, 3}, {u"12个"_qs, 12},
        {u"2双"_qs, 2}, {u"0"_qs, 1}, {u""_qs, 1}, {u"3pcs"_qs, 1}, {u"-2"_qs, 1}, {u"1.5"_qs, 1}};
    for (const auto& [text, expected] : quantities) {
        c.GoodsQty = text;
        EXPECT_EQ(c.GetGoodsQtyAsInteger(1), expected) << text.toStdString();
    }
    c.GoodsQty = u"5盒"_qs;
    EXPECT_EQ(c.GetGoodsQtyAsIntegerString(1), u"5"_qs);

    // The unit is removed, not converted, so "500克" gives 500 and "3斤" gives 3. "KG" and "Kg" are
    // known, but "1.5kg" falls back to the default 0, as does a negative weight.
    const std::pair<QString, double> weights[] = {{u"1.5KG"_qs, 1.5}, {u"1.5公斤"_qs, 1.5}, {u"3斤"_qs, 3},
        {u" 2Kg "_qs, 2}, {u"500克"_qs, 500}, {u""_qs, 0}, {u"重"_qs, 0}, {u"1.5kg"_qs, 0}, {u"-1"_qs, 0}};
    for (const auto& [text, expected] : weights) {
        c.GoodsWeight = text;
        EXPECT_DOUBLE_EQ(c.GetGoodsWeightAsFloat(0), expected) << text.toStdString();
    }
    c.GoodsWeight = u"1.5KG"_qs;
    EXPECT_EQ(c.GetGoodsWeightAsFloatString(0), u"1.5"_qs);
    EXPECT_EQ(c.GetGoodsWeightAsFloatString_2f(0), u"1.50"_qs);
    c.GoodsWeight = u"0.1千克"_qs;
    EXPECT_EQ(c.GetGoodsWeightAsFloatString(0), u"0.1"_qs);
    c.GoodsWeight.clear();
    // The default goes through the same two-decimal format as a real weight, so 1 becomes "1.00".
    EXPECT_EQ(c.GetGoodsWeightAsFloatString_2f(1), u"1.00"_qs);
}

TEST(EwbRecords, MoneyAndCodeFieldsReadAsNumbers)
{
    TEwbContentRecord c;
    c.InsureanceAmount = u"2000"_qs;
    c.CodMoney = u"99.90"_qs;
    c.Freight = u"十元"_qs;
    c.PaymentValue = u"2"_qs;
    c.ServiceValue = u"快"_qs;
    EXPECT_DOUBLE_EQ(c.GetInsureanceAmountAsFloat(0), 2000);
    EXPECT_EQ(c.GetInsureanceAmountAsFloatString(0), u"2000"_qs);
    // The text is read as a number and written again, so the trailing zero of "99.90" is lost.
    EXPECT_EQ(c.GetCodMoneyAsFloatString(0), u"99.9"_qs);
    // 十元 cannot be read as a number, so the caller's default comes back: 8 here, 0 in the next
    // call.
    EXPECT_DOUBLE_EQ(c.GetFreightAsFloat(8), 8);
    EXPECT_EQ(c.GetFreightAsFloatString(0), u"0"_qs);
    EXPECT_EQ(c.GetPaymentValueAsInteger(-1), 2);
    EXPECT_EQ(c.GetServiceValueAsInteger(-1), -1);
}

TEST(EwbRecords, GoodsInfoAndRemarkIsTwoTrimmedLines)
{
    TEwbContentRecord c;
    c.GoodsName = u"衣服"_qs;
    c.GoodsQty = u"3件"_qs;
    c.Remark = u"易碎轻放 "_qs;
    // The quantity is shown as typed, with its unit, not as the parsed number. Without a remark
    // the line break goes too, as the second check shows.
    EXPECT_EQ(c.GetGoodsInfoAndRemark(), u"货物：衣服 * 3件\r\n易碎轻放"_qs);
    c.Remark.clear();
    EXPECT_EQ(c.GetGoodsInfoAndRemark(), u"货物：衣服 * 3件"_qs);
}

TEST(EwbRecords, ValuesTextOfAnEmptyRecordHoldsOnlyNeedReturnBill)
{
    const TEwbContentRecord empty;
    // Empty text fields are skipped, but the flag has no empty state and is written as 0 or 1.
    EXPECT_EQ(empty.ToLastValuesText(), u"NeedReturnBill=0\r\n###@###\r\n"_qs);

    TEwbContentRecord back;
    back.GoodsName = u"旧的"_qs;
    back.NeedReturnBill = true;
    // Loading resets fields that the text does not name; otherwise 旧的 would remain, because empty
    // fields are never written.
    back.FromLastValuesText(empty.ToLastValuesText());
    EXPECT_FALSE(back.NeedReturnBill);
    EXPECT_EQ(back.GoodsName, QString());
    EXPECT_EQ(back.ToLastValuesText(), empty.ToLastValuesText());
}

TEST(EwbRecords, ValuesTextKeepsEveryFieldInItsOrder)
{
    TEwbContentRecord c;
    c.SenderAddress = Record(u"张三"_qs, u"浙江省杭州市西湖区文一路8888号801室"_qs, u"0571-88889999"_qs);
    c.SenderAddress.SetPostCode(u"310000"_qs);
    c.ReceiverAddress = Record(u"李四"_qs, u"广东省深圳市罗湖区深南中路9999号901室"_qs, u"13912345678"_qs);
    c.ReceiverAddress.SetCompanyName(u"深圳某某电子有限公司"_qs);
    c.GoodsName = u"配件"_qs;
    c.GoodsQty = u"2件"_qs;
    c.GoodsWeight = u"1.5KG"_qs;
    c.PaymentText = u"寄付"_qs;
    c.PaymentValue = u"1"_qs;
    c.ServiceText = u"标准快递"_qs;
    c.ServiceValue = u"0"_qs;
    c.InsureanceAmount = u"500"_qs;
    c.CodMoney = u"120.5"_qs;
    c.ReturnNo = u"R123"_qs;
    c.NeedReturnBill = true;
    c.Freight = u"12"_qs;
    // A value may hold line breaks and equals signs: the ###@### line ends it, and only the first
    // "=" parts it from its name.
    c.Remark = u"第一行\r\n第二行=有等号"_qs;

    const QString text = c.ToLastValuesText();
    // The sender's company name and the receiver's post code are missing here because they are
    // empty.
    EXPECT_EQ(text,
        u"Sender.Name=张三\r\n###@###\r\n"
        u"Sender.DetailedAddress=浙江省杭州市西湖区文一路8888号801室\r\n###@###\r\n"
        u"Sender.PhoneMobileNo=0571-88889999\r\n###@###\r\n"
        u"Sender.PostCode=310000\r\n###@###\r\n"
        u"Receiver.Name=李四\r\n###@###\r\n"
        u"Receiver.DetailedAddress=广东省深圳市罗湖区深南中路9999号901室\r\n###@###\r\n"
        u"Receiver.PhoneMobileNo=13912345678\r\n###@###\r\n"
        u"Receiver.CompanyName=深圳某某电子有限公司\r\n###@###\r\n"
        u"GoodsName=配件\r\n###@###\r\n"
        u"GoodsQty=2件\r\n###@###\r\n"
        u"GoodsWeight=1.5KG\r\n###@###\r\n"
        u"PaymentText=寄付\r\n###@###\r\n"
        u"PaymentValue=1\r\n###@###\r\n"
        u"ServiceText=标准快递\r\n###@###\r\n"
        u"ServiceValue=0\r\n###@###\r\n"
        u"InsureanceAmount=500\r\n###@###\r\n"
        u"CodMoney=120.5\r\n###@###\r\n"
        u"ReturnNo=R123\r\n###@###\r\n"
        u"NeedReturnBill=1\r\n###@###\r\n"
        u"Freight=12\r\n###@###\r\n"
        u"Remark=第一行\r\n第二行=有等号\r\n###@###\r\n"_qs);

    TEwbContentRecord back;
    back.FromLastValuesText(text);
    // Writing the loaded record again compares all the written fields at once, including their
    // order.
    EXPECT_EQ(back.ToLastValuesText(), text);
    EXPECT_EQ(back.Remark, c.Remark);
    EXPECT_TRUE(back.NeedReturnBill);
    EXPECT_EQ(back.ReceiverAddress.CompanyName(), u"深圳某某电子有限公司"_qs);
}

TEST(EwbRecords, ValuesTextReadsNamesIgnoringCaseThroughTheSetters)
{
    TEwbContentRecord c;
    c.FromLastValuesText(
        u"receiver.name=：王五 \r\n###@###\r\nGOODSNAME=茶叶\r\n###@###\r\n"
        u"NeedReturnBill= True \r\n###@###\r\nUnknown=1\r\n###@###\r\nGoodsName=第二个\r\n###@###\r\n"_qs);
    // The leading full-width colon and the trailing blank are gone because the value passes
    // through the name setter.
    EXPECT_EQ(c.ReceiverAddress.Name(), u"王五"_qs);
    // When a name occurs twice the first value wins, so 第二个 is ignored; the unknown name before it
    // does no harm.
    EXPECT_EQ(c.GoodsName, u"茶叶"_qs);
    EXPECT_TRUE(c.NeedReturnBill);
    c.FromLastValuesText(u"NeedReturnBill=也许\r\n###@###\r\n"_qs);
    // A word that is not a yes value gives false, even though the flag was true from the load
    // before.
    EXPECT_FALSE(c.NeedReturnBill);
}

TEST(EwbRecords, ClearKeepsGoodsReturnBillAndRemark)
{
    TEwbContentRecord c;
    c.SenderAddress = Record(u"张三"_qs, u"杭州"_qs, u"1"_qs);
    c.GoodsName = u"配件"_qs;
    c.GoodsQty = u"2"_qs;
    c.PaymentText = u"寄付"_qs;
    c.CodMoney = u"5"_qs;
    c.NeedReturnBill = true;
    c.Remark = u"备注"_qs;
    // Unlike loading a values text, which resets the goods name, Clear leaves part of the record
    // filled. Use a new record where a blank one is needed.
    c.Clear();
    EXPECT_TRUE(c.SenderAddress.IsAllEmpty());
    EXPECT_TRUE(c.PaymentText.isEmpty());
    EXPECT_TRUE(c.CodMoney.isEmpty());
    EXPECT_EQ(c.GoodsName, u"配件"_qs);
    EXPECT_EQ(c.GoodsQty, u"2"_qs);
    EXPECT_TRUE(c.NeedReturnBill);
    EXPECT_EQ(c.Remark, u"备注"_qs);
}
