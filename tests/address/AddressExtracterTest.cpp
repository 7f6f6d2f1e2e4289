/*
 * Checks which reader of the address chain accepts a pasted text and what ends up in the record. A
 * table of texts runs through the whole chain first; then single readers, the manager with its
 * remembered result, and the sample report are tested. The AddressPasteRoad tests go one step
 * further and break the extracted address into province, city, district and street. The remaining
 * tests feed in very long texts and the fuzz corpus, mainly to see that the readers return.
 */
#include "address/AddressExtracter.h"
#include "address/ChinaAddress.h"
#include "fuzz/AddressReadersCheck.h"
#include "fuzz/FuzzCorpus.h"

#include "PasteTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace addressextractertest_detail {

// One row of the chain table. An empty engine also means that TryExtract must return false, and
// the fields after it are then not compared. Several numbers stand in one string, joined by ","
// without a blank.
struct PasteCase {
    const char* what;
    QString text;
    QString engine; // "" when the chain refuses
    QString name;
    QString numbers;
    QString address;
    QString company;
    QString postCode;
};

} // namespace addressextractertest_detail

using addressextractertest_detail::PasteCase;

// The engine name is checked along with the fields because small changes of layout move a text to
// another reader: the first two rows differ only in a line break, yet go to T1001 and T1002.
TEST(AddressExtracter, ChainPicksTheFirstLayoutThatFits)
{
    // The rows also pin how readers join an address: T5001 puts area and street together directly,
    // while T8001 leaves a blank between them. Changing either breaks rows whose texts differ only
    // in their colons.
    const PasteCase cases[] = {
        {"four heads on one line",
            u"姓名：张三 电话：13812345678 地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs, u"T1001"_qs,
            u"张三"_qs, u"13812345678"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u"310012"_qs},
        {"the same with a line break",
            u"姓名：张三 电话：13812345678\r\n地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs,
            u"T1002"_qs, u"张三"_qs, u"13812345678"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs,
            u"310012"_qs},
        {"heads on lines with company",
            u"姓名：赵敏\r\n手机：13712345678\r\n电话：020-"
            u"38001234\r\n地址：广东省广州市越秀区中山五路33号\r\n"
            u"公司名称：广州大道贸易有限公司\r\n邮编：510030"_qs,
            u"T1002"_qs, u"赵敏"_qs, u"13712345678,020-38001234"_qs, u"广东省广州市越秀区中山五路33号"_qs,
            u"广州大道贸易有限公司"_qs, u"510030"_qs},
        {"two lines with the same head, heads without colons",
            u"姓名 赵敏\n电话：13712345678\n电话：020-38001234\n地址 广东省广州市越秀区中山五路33号\n单位名称：越秀书店"_qs,
            u"T1002"_qs, u"赵敏"_qs, u"13712345678,020-38001234"_qs, u"广东省广州市越秀区中山五路33号"_qs,
            u"越秀书店"_qs, u""_qs},
        {"a company without its head stays out",
            u"姓名：赵敏\r\n广州大道贸易有限公司\r\n手机号码：13712345678\r\n地址：广东省广州市越秀区中山五路33号"_qs,
            u"T1002"_qs, u"赵敏"_qs, u"13712345678"_qs, u"广东省广州市越秀区中山五路33号"_qs, u""_qs, u""_qs},
        {"four fixed heads",
            u"收货人: 刘洋\r\n手机号码: 13912345678\r\n所在地区: 广东省广州市天河区\r\n详细地址: 体育西路191号中石化大厦B座2501"_qs,
            u"T5001"_qs, u"刘洋"_qs, u"13912345678"_qs,
            u"广东省广州市天河区体育西路191号中石化大厦B座2501"_qs, u""_qs, u""_qs},
        // 5001 wants ":" and a blank; with "：" the text is another copy.
        {"four heads with full-width colons go to the fuzzy reader",
            u"收货人：刘洋\r\n手机号码：13912345678\r\n所在地区：广东省广州市天河区\r\n详细地址：体育西路191号中石化大厦B座2501"_qs,
            u"T8001"_qs, u"刘洋"_qs, u"13912345678"_qs,
            u"广东省广州市天河区 体育西路191号中石化大厦B座2501"_qs, u""_qs, u""_qs},
        {"four heads with a colon and no blank go to the fuzzy reader",
            u"收货人:刘洋\r\n手机号码:13912345678\r\n所在地区:广东省广州市天河区\r\n详细地址:体育西路191号中石化大厦B座2501"_qs,
            u"T8001"_qs, u"刘洋"_qs, u"13912345678"_qs,
            u"广东省广州市天河区 体育西路191号中石化大厦B座2501"_qs, u""_qs, u""_qs},
        {"Taobao order detail",
            u"收货地址：王小明，13800000001，0571-88880000，浙江省 杭州市 西湖区 文一路100号 西溪花园3幢2单元501室，310012"_qs,
            u"T2001"_qs, u"王小明"_qs, u"13800000001,0571-88880000"_qs,
            u"浙江省 杭州市 西湖区 文一路100号 西溪花园3幢2单元501室"_qs, u""_qs, u"310012"_qs},
        // 2001 wants a name first: the shipping page goes on to 2002.
        {"Taobao shipping page", u"浙江省 杭州市 西湖区 文一路100号，310012，王小明，13800000001"_qs,
            u"T2002"_qs, u"王小明"_qs, u"13800000001"_qs, u"浙江省 杭州市 西湖区 文一路100号"_qs, u""_qs,
            u"310012"_qs},
        {"free lines",
            u"刘洋\r\n13912345678\r\n广东省广州市天河区体育西路191号中石化大厦B座2501\r\n510620"_qs,
            u"T8001"_qs, u"刘洋"_qs, u"13912345678"_qs,
            u"广东省广州市天河区体育西路191号中石化大厦B座2501"_qs, u""_qs, u"510620"_qs},
        {"a name but no address head", u"姓名：孙丽 13600000005 江苏省南京市鼓楼区中山北路30号"_qs,
            u"T8001"_qs, u"孙丽"_qs, u"13600000005"_qs, u"江苏省南京市鼓楼区中山北路30号"_qs, u""_qs, u""_qs},
        {"no address at all", u"谢谢老板，发顺丰"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs},
        {"empty", u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const PasteCase& c : cases) {
        TAddressRecord r;
        // Marker values that no row expects, so a reader that writes to its outputs and then
        // refuses is noticed.
        r.SetName(u"unset"_qs);
        QString engine = u"unset"_qs;
        const bool ok = TAddressExtracterProcedure::TryExtract(c.text, r, engine);
        // The expected result is derived from the engine column: filled means accepted, empty
        // means refused.
        EXPECT_EQ(ok, !c.engine.isEmpty()) << c.what;
        if (!ok) {
            // Refused: the outputs are left as they were.
            EXPECT_EQ(engine, u"unset"_qs) << c.what;
            EXPECT_EQ(r.Name(), u"unset"_qs) << c.what;
            continue;
        }
        EXPECT_EQ(engine, c.engine) << c.what;
        EXPECT_EQ(r.Name(), c.name) << c.what;
        EXPECT_EQ(r.PhoneMobileNo(), c.numbers) << c.what;
        EXPECT_EQ(r.DetailedAddress(), c.address) << c.what;
        EXPECT_EQ(r.CompanyName(), c.company) << c.what;
        EXPECT_EQ(r.PostCode(), c.postCode) << c.what;
    }
}

// Calls the readers directly: in the chain, a refusal would be hidden by a later reader that
// accepts the same text.
TEST(AddressExtracter, SingleExtractersRefuseOtherLayouts)
{
    const QString oneLine
        = u"姓名：张三 电话：13812345678 地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs;
    const QString twoLines
        = u"姓名：张三 电话：13812345678\r\n地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs;
    // Shared by the refusals below, where only the return value counts; the accepted texts get
    // records of their own.
    TAddressRecord r;
    EXPECT_FALSE(TAddressExtracter_5001_Custom().Extract(oneLine, r));
    EXPECT_FALSE(TAddressExtracter_1001_SingleLine().Extract(twoLines, r));
    // A missing head refuses 1001; a missing word refuses 1002.
    EXPECT_FALSE(TAddressExtracter_1001_SingleLine().Extract(
        u"姓名：张三 电话：13812345678 地址：浙江省杭州市"_qs, r));
    EXPECT_FALSE(TAddressExtracter_1002_MutilpeLine().Extract(u"姓名：张三\r\n电话：13812345678"_qs, r));
    // Heads found but no number: not a valid receiver.
    EXPECT_FALSE(
        TAddressExtracter_1002_MutilpeLine().Extract(u"姓名：张三\r\n地址：浙江省杭州市西湖区"_qs, r));
    // 5001 needs four lines and each head.
    EXPECT_FALSE(TAddressExtracter_5001_Custom().Extract(
        u"收货人: 刘洋\r\n手机号码: 13912345678\r\n详细地址: 体育西路191号\r\n备注: 无"_qs, r));

    // Question marks of a badly copied page do not hide a head.
    TAddressRecord q;
    // One question mark sits in a head and one inside the number: "139?12345678" has to come out
    // as 13912345678. ASSERT is used because the field checks below mean nothing after a refusal.
    ASSERT_TRUE(TAddressExtracter_5001_Custom().Extract(
        u"收货人?: 刘洋\r\n手机号码: 139?12345678\r\n所在地区: 广东省广州市天河区\r\n详细地址: 体育西路191号"_qs,
        q));
    EXPECT_EQ(q.Name(), u"刘洋"_qs);
    EXPECT_EQ(q.PhoneMobileNo(), u"13912345678"_qs);
    EXPECT_EQ(q.DetailedAddress(), u"广东省广州市天河区体育西路191号"_qs);

    // 5001 touches neither company nor post code of the record it is given.
    TAddressRecord kept;
    // Filled beforehand so that clearing them would show. For callers this means that a reused
    // record carries its old company and post code through this reader.
    kept.SetCompanyName(u"天河书店"_qs);
    kept.SetPostCode(u"510620"_qs);
    ASSERT_TRUE(TAddressExtracter_5001_Custom().Extract(
        u"收货人: 刘洋\r\n手机号码: 13912345678\r\n所在地区: 广东省广州市天河区\r\n详细地址: 体育西路191号"_qs,
        kept));
    EXPECT_EQ(kept.CompanyName(), u"天河书店"_qs);
    EXPECT_EQ(kept.PostCode(), u"510620"_qs);
}

// The manager's list is the chain the paste dialog runs.
TEST(AddressExtracter, ManagerRemembersTheAcceptingExtracter)
{
    // One manager serves the whole test, since the checks build on the state left by the calls
    // before them.
    TAddressExtracterMan man;
    QStringList numbers;
    for (int i = 0; i < man.Count(); ++i)
        numbers << TAddressExtracterProcedure::ExtracterName(*man.Items(i));
    // The order is the priority, not a sorted list: T5001 is asked before T1001. Moving an entry
    // can change which reader wins for a text that fits several.
    EXPECT_EQ(numbers, QStringList({"T5001", "T1001", "T1002", "T2001", "T2002", "T8001", "T9001"}));
    // Before the first success there is neither a name nor a reader, so callers have to expect
    // null.
    EXPECT_EQ(man.ActiveExtracterName(), u""_qs);
    EXPECT_EQ(man.ActiveExtracter(), nullptr);

    ASSERT_TRUE(
        man.TryExtract(u"姓名：张三 电话：13812345678 地址：浙江省杭州市西湖区文一路100号 邮编：310012"_qs));
    EXPECT_EQ(man.ActiveExtracterName(), u"T1001"_qs);
    // Index 1 is T1001 in the list above. Comparing pointers shows that the active reader is the
    // manager's own item, not a copy.
    EXPECT_EQ(man.ActiveExtracter(), man.Items(1));
    EXPECT_EQ(man.ResultAddressRecord().Name(), u"张三"_qs);

    // The four fixed heads are read by 5001, first in the chain, as in the dialog.
    const QString fixedHeads
        = u"收货人: 刘洋\r\n手机号码: 13912345678\r\n所在地区: 广东省广州市天河区\r\n详细地址: 体育西路191号中石化大厦"_qs;
    // Runs on the same manager, so this success must replace the T1001 result from before.
    ASSERT_TRUE(man.TryExtract(fixedHeads));
    EXPECT_EQ(man.ActiveExtracterName(), u"T5001"_qs);
    EXPECT_EQ(man.ResultAddressRecord().DetailedAddress(), u"广东省广州市天河区体育西路191号中石化大厦"_qs);
    TAddressRecord viaDialog;
    QString engine;
    // The static procedure and the manager are separate entries to the chain; for the same text
    // they must agree on both the reader and the record.
    ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(fixedHeads, viaDialog, engine));
    EXPECT_EQ(engine, man.ActiveExtracterName());
    EXPECT_TRUE(zAddressRecord::IsSameAddressRecord(viaDialog, man.ResultAddressRecord(), true));

    // A refusal keeps the last result.
    EXPECT_FALSE(man.TryExtract(u"谢谢老板"_qs));
    // Since the earlier result stays, only the return value of TryExtract tells whether the last
    // text was read; the name and the record alone do not.
    EXPECT_EQ(man.ActiveExtracterName(), u"T5001"_qs);
    EXPECT_EQ(man.ResultAddressRecord().Name(), u"刘洋"_qs);
}

TEST(AddressExtracter, TaobaoLayoutsGiveTheSameRecord)
{
    // The same items in the order-detail and the shipping-page order.
    TAddressRecord detail;
    // The address holds the same full-width comma that separates the fields, so the floors must
    // stay in it while the final 311600 becomes the post code. The blank before the last comma
    // must go: "四楼 ，" ends as "四楼".
    ASSERT_TRUE(TAddressExtracter_2001_TaobaoDetail().Extract(
        u"周敏，13957100001，0571-64001234，浙江省 杭州市 建德市 新安江街道洋溪路100号，二楼，三楼，四楼 ，311600"_qs,
        detail));
    TAddressRecord send;
    // Here the address and post code come first, then the name and the numbers, so the end of the
    // address has to be found from the other side.
    ASSERT_TRUE(TAddressExtracter_2002_TaobaoSend().Extract(
        u"浙江省 杭州市 建德市 新安江街道洋溪路100号，二楼，三楼，四楼，311600，周敏，13957100001，0571-64001234"_qs,
        send));
    // The shipping page's reader takes its last number first.
    EXPECT_EQ(detail.PhoneMobileNo(), u"13957100001,0571-64001234"_qs);
    EXPECT_EQ(send.PhoneMobileNo(), u"0571-64001234,13957100001"_qs);
    // Everything but the order of the numbers must be equal, so one set of expectations serves
    // both records.
    for (const TAddressRecord* r : {&detail, &send}) {
        EXPECT_EQ(r->Name(), u"周敏"_qs);
        EXPECT_EQ(r->DetailedAddress(), u"浙江省 杭州市 建德市 新安江街道洋溪路100号，二楼，三楼，四楼"_qs);
        EXPECT_EQ(r->PostCode(), u"311600"_qs);
    }
}

TEST(AddressExtracter, TestAllDemos)
{
    // The report is compared as a whole: marks, blanks, "\r\n" and the order of the readers, which
    // is that of the manager's list. A new reader, or a sample for one without, changes the
    // expected text.
    TAddressExtracterMan man;
    // 5001's sample has no heads; 8001 and 9001 have no sample.
    EXPECT_EQ(man.TestAllDemos(),
        u"╳ TAddressExtracter_5001_Custom ------ 测试失败\r\n"
        u"√ TAddressExtracter_1001_SingleLine \r\n"
        u"√ TAddressExtracter_1002_MutilpeLine \r\n"
        u"√ TAddressExtracter_2001_TaobaoDetail \r\n"
        u"√ TAddressExtracter_2002_TaobaoSend \r\n"
        u"╳ TAddressExtracter_8001_Fuzzy ------ 测试失败\r\n"
        u"╳ TAddressExtracter_9001_Place ------ 测试失败\r\n"_qs);
}

// The paste dialog's road: the chain, then the address in parts.
namespace addressextractertest_detail {

// Runs each case through both stages, text to record and then address to parts. ASSERT_TRUE leaves
// this helper at the first refused text, so the cases after it are not run; this use of ASSERT is
// also why the function returns void.
void ExpectRoadReads(const std::vector<pastetexts::TPasteCase>& ACases)
{
    for (const pastetexts::TPasteCase& c : ACases) {
        // Adds the kind of the case to failure messages, which would otherwise point only at the
        // shared lines below.
        SCOPED_TRACE(c.Kind);
        TAddressRecord r;
        QString engine;
        ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(c.Text, r, engine)) << c.Text.toStdString();
        TDetailedAddressRecord parts;
        // The second stage reads the address as the first one delivered it, so a wrong part may
        // stem from either; the parts start empty for each case.
        parts.FromString(r.DetailedAddress());
        // Converted to UTF-8 strings so that a failed comparison prints readable text.
        const auto shown = [](const QString& s) { return s.toStdString(); };
        EXPECT_EQ(shown(r.Name()), shown(c.Name));
        // An expected empty number demands that none was found. Otherwise the number must be one
        // whole entry of the comma list, and further numbers are allowed: "020-38001234" passes in
        // "13712345678,020-38001234", a fragment of it does not.
        if (c.Number.isEmpty())
            EXPECT_EQ(shown(r.PhoneMobileNo()), "");
        else
            EXPECT_TRUE(r.PhoneMobileNo().split(u',').contains(c.Number)) << shown(r.PhoneMobileNo());
        // The case holds one expected province, which may arrive in either of two fields: Province
        // is used when filled, else AbsentProvince. The city works the same way, while district
        // and street have a single field.
        EXPECT_EQ(shown(parts.Province.isEmpty() ? parts.AbsentProvince : parts.Province), shown(c.Province));
        EXPECT_EQ(shown(parts.City.isEmpty() ? parts.AbsentCity : parts.City), shown(c.City));
        EXPECT_EQ(shown(parts.District), shown(c.District));
        EXPECT_EQ(shown(parts.Street), shown(c.Street));
    }
}

} // namespace addressextractertest_detail

TEST(AddressPasteRoad, AnAddressAloneIsFilled)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::AddressOnly());
    // Nothing the place library knows: still refused.
    TAddressRecord r;
    QString engine;
    EXPECT_FALSE(TAddressExtracterProcedure::TryExtract(u"谢谢老板，发顺丰"_qs, r, engine));
}

TEST(AddressPasteRoad, NamesGluedToTheNumberAreSplitOff)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::GluedNames());
}

TEST(AddressPasteRoad, BlanksInsideTheAddressLoseNothing)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::BlanksInAddress());
}

TEST(AddressPasteRoad, CommaListsGoToTheLayoutTheyFit)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::CommaLists());
}

TEST(AddressPasteRoad, LabelledFormsKeepEveryLineAndNumber)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::LabelledForms());
}

TEST(AddressPasteRoad, PlacesAreNotReadAsOthers)
{
    addressextractertest_detail::ExpectRoadReads(pastetexts::PlaceNames());
}

TEST(AddressPasteRoad, LongPastesAreReadInOnePass)
{
    // 100,000 characters of short pieces through every reader of the chain
    // and the place model: they must come back (the benchmark times them).
    const QString pieces[] = {u"好的，"_qs, u"姓名：张三 "_qs, u"王芳13800138000 "_qs,
        u"地址：广东省深圳市南山区科技园南路8号\r\n"_qs, u"收货人: 李四\r\n"_qs,
        u"手机号码: 13900001111\r\n"_qs, u"所在地区: 廣東省\r\n"_qs, u"详细地址: 科技園\r\n"_qs,
        u"0755-26001234转8，"_qs, u"邮编518000，"_qs};
    QString text;
    // 7 and 10 have no common factor, so ten steps in a row use each piece once, in the order 0,
    // 7, 4, 1, 8, 5, 2, 9, 6, 3. The mix is thus the same on every run; the last piece may take
    // the text slightly past 100,000 characters.
    for (int i = 0; text.size() < 100000; ++i)
        text += pieces[i * 7 % 10];
    TAddressRecord r;
    QString engine;
    // Which reader accepts this mix is left open; only success and a name that is not empty are
    // required.
    ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(text, r, engine));
    EXPECT_FALSE(r.Name().isEmpty());
    // The chain stops at the first reader that accepts, so the others would never see the long
    // text; here they are called one by one. Their answers are ignored, because refusing is fine
    // as long as they return.
    for (TAddressExtracterClass create :
        {&TAddressExtracter_1001_SingleLine::Create, &TAddressExtracter_1002_MutilpeLine::Create,
            &TAddressExtracter_2001_TaobaoDetail::Create, &TAddressExtracter_2002_TaobaoSend::Create,
            &TAddressExtracter_8001_Fuzzy::Create, &TAddressExtracter_9001_Place::Create}) {
        TAddressRecord each;
        create()->Extract(text, each);
    }
    // One line of the same pieces for the one-line readers.
    const QString line = QString(text).replace(u"\r\n"_qs, u"，"_qs);
    // A text with line breaks can be refused early, as 1001 does above, without the long input
    // being worked through. Replacing each break by a comma gives these readers one very long
    // line.
    for (TAddressExtracterClass create : {&TAddressExtracter_1001_SingleLine::Create,
             &TAddressExtracter_2001_TaobaoDetail::Create, &TAddressExtracter_2002_TaobaoSend::Create}) {
        TAddressRecord each;
        create()->Extract(line, each);
    }
    TDetailedAddressRecord parts;
    // The phrase has 17 characters, so 6000 copies make 102,000. The province is expected in the
    // traditional characters of the text, not converted to simplified ones.
    EXPECT_TRUE(parts.FromString(QString(u"廣東省深圳市南山區科技園南路8號，"_qs).repeated(6000)));
    EXPECT_EQ(parts.Province, u"廣東省"_qs);
}

// Every input kept by the pasted text fuzz target (tests/fuzz/corpus/address)
// goes through every extracter and the breaker without a crash.
TEST(AddressExtracter, TheFuzzCorpusIsReadEveryWay)
{
    const QMap<QString, QByteArray> corpus = FuzzCorpusFiles(QStringLiteral("address"));
    // Guards against a corpus that was not found: with an empty map the loop below would pass
    // without reading anything.
    ASSERT_TRUE(corpus.contains(QStringLiteral("taobao.txt")));
    // The files are raw bytes, and fromUtf8 replaces invalid sequences instead of failing, so each
    // file yields a text. No result is compared; the test is passed by getting through.
    for (const QByteArray& text : corpus)
        ReadAddressTextEveryWay(QString::fromUtf8(text));
}
