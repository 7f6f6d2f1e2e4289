// Pasted address texts through the extracter chain, as a batch import runs
// them. Goal: at least 20,000 texts a second on one core.

#include "AddressFloor.h"
#include "BenchSmoke.h"
#include "address/AddressExtracter.h"
#include "address/AddressFuzzyBreaker.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace addressbench_detail {

// The layouts shops paste, in the mix a batch of orders gives: each text
// differs in its name, numbers and house number.
QStringList MixedTexts(int count)
{
    // Names and layouts both turn on i % 8, so a layout keeps the same name throughout; places
    // turn on i % 5, so a pairing of layout and place returns after 40 texts.
    const QString names[]
        = {u"张伟"_qs, u"王芳"_qs, u"李娜"_qs, u"刘洋"_qs, u"陈静"_qs, u"欧阳明"_qs, u"赵敏"_qs, u"孙丽"_qs};
    const QString cities[] = {u"浙江省杭州市西湖区文一路"_qs, u"广东省深圳市南山区科苑路"_qs,
        u"上海市 上海市 青浦区 朱家角镇"_qs, u"江苏省南京市鼓楼区中山北路"_qs, u"北京市朝阳区建国路"_qs};
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = names[i % 8];
        // i * 7 % 89999999 is worked out before the sum, so the part after 139 stays between
        // 10000000 and 99999998 and the mobile keeps its eleven digits: i = 3 gives 13910000021.
        const QString mobile
            = QStringLiteral("139%1").arg(10000000 + i * 7 % 89999999, 8, 10, QLatin1Char('0'));
        const QString phone = QStringLiteral("0571-%1").arg(80000000 + i % 9999999);
        const QString address = cities[i % 5] + QString::number(1 + i % 999) + u"号"_qs;
        // Runs from 100000 to 899999, so a postcode has six digits without padding.
        const QString post = QStringLiteral("%1").arg(100000 + i % 800000);
        switch (i % 8) {
        case 0:
            texts << u"姓名："_qs + name + u" 电话："_qs + mobile + u" 地址："_qs + address + u" 邮编："_qs
                    + post;
            break;
        case 1:
            texts << u"姓名："_qs + name + u"\r\n手机："_qs + mobile + u"\r\n电话："_qs + phone
                    + u"\r\n地址："_qs + address + u"\r\n公司名称：杭州ABC软件有限公司\r\n邮编："_qs + post;
            break;
        case 2:
            // Here the region and the street come under two labels, so the full address has to be
            // put together from both.
            texts << u"收货人: "_qs + name + u"\r\n手机号码: "_qs + mobile + u"\r\n所在地区: "_qs
                    + cities[i % 5] + u"\r\n详细地址: "_qs + QString::number(i % 999) + u"号3幢501室"_qs;
            break;
        case 3:
            // No labels: the pieces have to be told apart by their content, and the storey is cut
            // off from its address by a comma.
            texts << name + u"，"_qs + mobile + u"，"_qs + phone + u"，"_qs + address + u"，二楼，"_qs + post;
            break;
        case 4:
            texts << address + u"，"_qs + post + u"，"_qs + name + u"，"_qs + mobile;
            break;
        case 5:
            texts << name + u"\r\n"_qs + mobile + u"\r\n"_qs + address + u"\r\n"_qs + post;
            break;
        case 6:
            texts << post + u" "_qs + mobile + u" "_qs + name + u" 杭州ABC软件有限公司 "_qs + address;
            break;
        default:
            // Holds no number and no place, so the batch also times a text with little to extract.
            texts << u"谢谢老板，发顺丰，"_qs + name;
            break;
        }
    }
    return texts;
}

// Texts that need the fuzzy breaker's blank-split retry.
QStringList BlankSeparatedTexts()
{
    QStringList texts;
    // The postcode ends in 10 to 98 and the mobile in 1000 to 9998, which keeps them at six and
    // eleven digits. For i = 100 the text has 310021, 13900001100 and house number 100.
    for (int i = 0; i < benchsmoke::Rows(10000); ++i)
        texts << QStringLiteral("3100%1 1390000%2 张三 杭州ABC软件有限公司 浙江省杭州市西湖区文一路%3号")
                     .arg(10 + i % 89)
                     .arg(1000 + i % 8999)
                     .arg(i);
    return texts;
}

} // namespace addressbench_detail

static void BM_AddressChain_100kMixedTexts(benchmark::State& state)
{
    // Built before the loop, so making the texts is not in the measured time.
    const QStringList texts = addressbench_detail::MixedTexts(benchsmoke::Rows(100000, 8));
    int accepted = 0;
    for (auto _ : state) {
        // Set back for each iteration: the counter then tells how many texts of one batch were
        // accepted, not a sum that grows with the iterations.
        accepted = 0;
        for (const QString& text : texts) {
            // A fresh record and engine name for each text, so nothing carries over from the text
            // before; their construction is part of the time.
            TAddressRecord r;
            QString engine;
            if (TAddressExtracterProcedure::TryExtract(text, r, engine))
                ++accepted;
            benchmark::DoNotOptimize(r);
        }
    }
    // Counted in texts, so the reported rate can be held directly against the goal of texts a
    // second.
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_AddressChain_100kMixedTexts)->Unit(benchmark::kMillisecond);

// The fuzzy breaker alone on texts that need its blank-split retry.
static void BM_FuzzyBreaker_BlankSeparated(benchmark::State& state)
{
    const QStringList texts = addressbench_detail::BlankSeparatedTexts();
    for (auto _ : state) {
        for (const QString& text : texts) {
            // One breaker per text: its construction and destruction are timed along with the
            // breaking.
            TAddressFuzzyBreaker2017 breaker;
            benchmark::DoNotOptimize(breaker.BreakText(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_FuzzyBreaker_BlankSeparated)->Unit(benchmark::kMillisecond);

// Their floor (AddressFloor.h): the same texts read by one pass of Qt's
// regular expressions each.
static void BM_AddressChain_100kMixedTexts_Floor(benchmark::State& state)
{
    // Must be the same call as in BM_AddressChain_100kMixedTexts, or the two rates no longer speak
    // of the same texts.
    const QStringList texts = addressbench_detail::MixedTexts(benchsmoke::Rows(100000, 8));
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(addressfloor::Read(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_AddressChain_100kMixedTexts_Floor)->Unit(benchmark::kMillisecond);

static void BM_FuzzyBreaker_BlankSeparated_Floor(benchmark::State& state)
{
    const QStringList texts = addressbench_detail::BlankSeparatedTexts();
    for (auto _ : state) {
        // Read keeps its compiled expressions in statics, so only the first text of the process
        // pays for building them.
        for (const QString& text : texts)
            benchmark::DoNotOptimize(addressfloor::Read(text));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_FuzzyBreaker_BlankSeparated_Floor)->Unit(benchmark::kMillisecond);
