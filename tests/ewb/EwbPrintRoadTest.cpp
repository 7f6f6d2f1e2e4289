/*
 * Tests the steps around printing a label: the chain of checks before it, the batch loop over many
 * rows, the fields a template asks for and the texts shown afterwards. The fixture puts its own
 * settings and template list into the program's slots, where the checks read them. FakeUi records
 * what the checks show and answers their questions with a preset button, Rows holds a batch in
 * plain lists, and lambdas stand in for printing. Check cases start from one complete input and
 * change it; since the chain stops at its first refusal, the order of the checks decides which
 * message a case sees.
 */
#include "ewb/model/EwbPrintRoad.h"

#include "app/Sys.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/HotData.h"
#include "support/ScopedSlot.h"

#include <gtest/gtest.h>

namespace ewbprintroadtest {

struct FakeUi : IEwbCheckUi {
    // A hint is kept as bare text, a box as caption, bar and text. An expected text without a bar
    // is therefore a hint, and one that begins with a bar is a box with an empty caption.
    QStringList shown; // hints and boxes: "caption|text"
    QList<TEwbInputField> focused;
    // Windows button codes: 6 is Yes, 7 is No. With Yes as the default a run goes on past a
    // question unless the test sets 7.
    int answer = 6;
    int wizard = 0;
    QList<int> settings;
    bool component = true;
    void Hint(TEwbInputField, const QString& AText) override { shown << AText; }
    int Box(const QString& AText, const QString& ACaption, int) override
    {
        shown << ACaption + QLatin1Char('|') + AText;
        return answer;
    }
    void Focus(TEwbInputField AField) override { focused << AField; }
    void OpenCainiaoWizard() override { ++wizard; }
    void OpenAccountSettings(int AThirdID) override { settings << AThirdID; }
    bool CheckCainiaoComponent(int) override { return component; }
    // The checker's own verdict is passed on, so a run through the chain depends on the real
    // content rules and not on a preset answer of the fake.
    bool CheckContent(TEwbContentChecker& AChecker) override { return AChecker.DoCheck_IsValid(); }
    int switchedTo = 0;
    void SwitchTemplate(int ATemplateID) override { switchedTo = ATemplateID; }
};

TEwbContentRecord Content()
{
    TEwbContentRecord c;
    c.SenderAddress.SetName(QStringLiteral("张三"));
    c.SenderAddress.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文三路100号"));
    c.ReceiverAddress.SetName(QStringLiteral("李四"));
    c.ReceiverAddress.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
    c.GoodsName = QStringLiteral("衣服");
    return c;
}

} // namespace ewbprintroadtest

using namespace ewbprintroadtest;

// Each test gets a fresh fixture, so templates it adds and settings it changes are gone before the
// next one. The return number cache lies outside the fixture: a test that fills it has to clear
// it.
class EwbPrintRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checks refuse an empty token but take this one, so the text itself does not matter
        // here.
        setting.Cainiao->AccessToken = QStringLiteral("T");
        auto t = std::make_unique<TBillTemplate>();
        t->TemplateID = 7000001;
        t->CompanyID = EwbCompany::Yunda;
        templates.Add(std::move(t));
        // Also Yunda and also without an account, so printing on it has two faults. The case that
        // uses it expects the version message alone, which fixes that the version is checked
        // before the account.
        auto newer = std::make_unique<TBillTemplate>();
        newer->TemplateID = 7000077;
        newer->CompanyID = EwbCompany::Yunda;
        newer->NeedVersion = QStringLiteral("99.5");
        templates.Add(std::move(newer));
        // No template in the list has this id, yet the checks let it pass; it is 0 that counts as
        // no template chosen.
        input.TemplateID = 81000101;
        input.Content = Content();
    }
    // The order of these members matters. The setting reference needs a built sys, and each slot
    // comes after the object it points to, so it is destroyed first and the slot is released while
    // its object still exists.
    TSys sys;
    TSettingField& setting = *sys.Setting();
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TBillTemplateList templates;
    ScopedSlot<TBillTemplateList> templatesSlot {BillTemplateListSlot(), &templates};
    TEwbCheckInput input;
    FakeUi ui;
};

TEST_F(EwbPrintRoadTest, TheChainRefusesAtTheFirstFaultWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void(TEwbCheckInput&, TSettingField&)> change;
        QString shows;
        // None means that the case leaves the focus unchecked, not that nothing may be focused.
        TEwbInputField focus;
    };
    const QList<Case> cases {
        {"sender name first",
            [](TEwbCheckInput& I, TSettingField&) {
                // Both names are cleared but one message is expected: the sender is checked first
                // and the chain ends there.
                I.Content.SenderAddress.SetName(QString());
                I.Content.ReceiverAddress.SetName(QString());
            },
            QStringLiteral("发件人姓名为空，请填写发件人姓名！"), TEwbInputField::SenderName},
        {"receiver address",
            [](TEwbCheckInput& I, TSettingField&) {
                I.Content.ReceiverAddress.SetDetailedAddress(QString());
            },
            QStringLiteral("收件人地址为空，请填写收件人地址！"), TEwbInputField::ReceiverAddress},
        {"no region",
            [](TEwbCheckInput& I, TSettingField&) {
                // Not empty, so it passes the check for a missing address and fails for want of a
                // region. One level is enough: the same kind of address with only a district in
                // front passes after the loop.
                I.Content.ReceiverAddress.SetDetailedAddress(QStringLiteral("科技园1号楼301"));
            },
            QStringLiteral("收件人地址不完整|收件人地址中没有省、市、县、区，不允许打印！"),
            TEwbInputField::None},
        {"no template", [](TEwbCheckInput& I, TSettingField&) { I.TemplateID = 0; },
            QStringLiteral("|模板为空(TemplateID=0)，请选择模板，再打印"), TEwbInputField::None},
        {"service before payment",
            [](TEwbCheckInput& I, TSettingField&) {
                // The visible flags switch these checks on. The input that passes after the loop
                // has both texts empty too, but does not set the flags.
                I.ServiceVisible = I.PaymentVisible = true;
                I.PaymentText = QStringLiteral("收方付\\到付");
            },
            QStringLiteral("|运输时效不能为空，请选择运输时效！"), TEwbInputField::Service},
        {"payment",
            [](TEwbCheckInput& I, TSettingField&) {
                I.ServiceVisible = I.PaymentVisible = true;
                I.ServiceText = QStringLiteral("当天达");
            },
            QStringLiteral("|付款方式不能为空，请选择付款方式！"), TEwbInputField::Payment},
        {"collection money",
            [](TEwbCheckInput& I, TSettingField&) {
                I.CodMoneyVisible = true;
                // Digits followed by a unit are refused as a whole, not read as 12, and the
                // message quotes the text as it was typed.
                I.CodMoneyText = QStringLiteral("12元");
            },
            QStringLiteral("数字不正确|【代收货款 12元】不是有效的数字，请检查输入！"),
            TEwbInputField::CodMoney},
        {"negative freight",
            [](TEwbCheckInput& I, TSettingField&) {
                I.FreightVisible = true;
                // This is a valid number, so it gets past the number check and is refused for its
                // sign with a message of its own.
                I.FreightText = QStringLiteral("-3");
            },
            QStringLiteral("负数|【运费 -3】不能为负数，请检查输入！"), TEwbInputField::Freight},
        // Both went to the courier read as 0 and 1 kg without a word.
        {"insured amount",
            [](TEwbCheckInput& I, TSettingField&) {
                I.InsureanceAmountVisible = true;
                I.InsureanceAmountText = QStringLiteral("2,000");
            },
            QStringLiteral("数字不正确|【保价金额 2,000】不是有效的数字，请检查输入！"),
            TEwbInputField::InsureanceAmount},
        {"weight",
            [](TEwbCheckInput& I, TSettingField&) {
                I.GoodsWeightVisible = true;
                I.GoodsWeightText = QStringLiteral("1.5kg");
            },
            QStringLiteral("数字不正确|【货物重量 1.5kg】不是有效的数字，请检查输入！"),
            TEwbInputField::GoodsWeight},
        {"no token", [](TEwbCheckInput&, TSettingField& S) { S.Cainiao->AccessToken.clear(); },
            QStringLiteral("|菜鸟电子面单账号为空，请按步骤开通菜鸟电子面单！"), TEwbInputField::None},
        {"expired token",
            [](TEwbCheckInput&, TSettingField& S) {
                // An ordinary past date. 1 January 2000, used after the loop, is past as well but
                // counts as no date recorded and passes, so it would not do here.
                S.Cainiao->ExpireDate = dtv::FromQDate(QDate(2020, 1, 1));
            },
            QStringLiteral("|菜鸟电子面单账号授权号已经过期，请重新关联绑定！"), TEwbInputField::None},
        {"yunda account", [](TEwbCheckInput& I, TSettingField&) { I.TemplateID = 7000001; },
            QStringLiteral("|韵达电子面单账号、密码为空，请在确定之后输入韵达电子面单账号密码！"),
            TEwbInputField::None},
        {"template for a newer program",
            [](TEwbCheckInput& I, TSettingField&) {
                I.TemplateID = 7000077;
                I.TemplateName = QStringLiteral("韵达新版");
            },
            QStringLiteral("|这是一个新的模板，您的岚杉软件太旧，不能打印此模板，请升级岚杉软件！\r\n\r\n"
                           "模板名称：韵达新版\r\n模板版本：V99.5\r\n\r\n"
                           "升级方法：点击岚杉软件上方的菜单【系统\\软件升级】"),
            TEwbInputField::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEwbCheckInput in = input;
        // Settings of this case's own replace the fixture's until the end of the turn, so a
        // cleared token or an old date cannot reach the next case. SetUp filled only the fixture's
        // settings, hence the token is set again.
        TSys s;
        ScopedSlot<TSys> slot {SysSlot(), &s};
        s.Setting()->Cainiao->AccessToken = QStringLiteral("T");
        c.change(in, *s.Setting());
        FakeUi u;
        EXPECT_FALSE(TEwbPrintChecks::Check_All(in, u));
        // Exactly one message shows that nothing was checked after the refusal. The assertion also
        // guards the index on the next line, and its failure ends the whole test, not just this
        // case.
        ASSERT_EQ(u.shown.size(), 1);
        EXPECT_EQ(u.shown[0], c.shows);
        if (c.focus != TEwbInputField::None) {
            EXPECT_EQ(u.focused, QList<TEwbInputField>({c.focus}));
        }
    }
    // A token without a recorded date, a district alone: printed.
    setting.Cainiao->ExpireDate = dtv::FromQDate(QDate(2000, 1, 1));
    input.Content.ReceiverAddress.SetDetailedAddress(QStringLiteral("南山区科技园1号"));
    EXPECT_TRUE(TEwbPrintChecks::Check_All(input, ui)) << ui.shown.join(QLatin1Char('\n')).toStdString();
    // "安微" at the start asks; No refuses.
    input.Content.ReceiverAddress.SetDetailedAddress(QStringLiteral("安微省合肥市蜀山区1号"));
    ui.answer = 7;
    EXPECT_FALSE(TEwbPrintChecks::Check_All(input, ui));
    EXPECT_TRUE(ui.shown.last().startsWith(QStringLiteral("发现1个可疑字符|收件人地址中发现错误字：安微")));

    // A child template is switched to its master and refused.
    FakeUi child;
    auto master = std::make_unique<TBillTemplate>();
    master->TemplateID = 7000009;
    master->TemplateName = QStringLiteral("跨越一联");
    templates.Add(std::move(master));
    TEwbCheckInput childInput = input;
    // The copied input still has the misspelt province, which would raise its own question and
    // spoil the count of two messages below.
    childInput.Content.ReceiverAddress.SetDetailedAddress(QStringLiteral("南山区科技园1号"));
    // Only the name marks this as a child template, as the id is unchanged. The master is found by
    // the name without the suffix.
    childInput.TemplateName = QStringLiteral("跨越一联(子单)");
    EXPECT_FALSE(TEwbPrintChecks::Check_All(childInput, child));
    EXPECT_EQ(child.switchedTo, 7000009);
    ASSERT_EQ(child.shown.size(), 2);
    EXPECT_TRUE(child.shown[0].startsWith(QStringLiteral("|您选择的是子单专用模板！")));
    EXPECT_EQ(child.shown[1], QStringLiteral("模板切换成功|已经成功切换为模板：跨越一联\r\n\r\n请重试。"));

    // A return number printed before for another receiver asks; No refuses
    // and selects the number, Yes prints. The same receiver is not asked.
    TEwbCheckInput again = childInput;
    again.TemplateName = QStringLiteral("跨越一联");
    again.ReturnNoVisible = true;
    // The spaces are part of the test: the number must be trimmed to match R100 in the cache, and
    // the message shows it trimmed.
    again.Content.ReturnNo = QStringLiteral(" R100 ");
    TAddressRecord other;
    other.SetName(QStringLiteral("王五"));
    ASSERT_TRUE(ReturnNoCacheList().AddOne(QStringLiteral("R100"), other));
    FakeUi refuse;
    refuse.answer = 7;
    EXPECT_FALSE(TEwbPrintChecks::Check_All(again, refuse));
    EXPECT_EQ(refuse.shown, QStringList({QStringLiteral("|回单号 R100 已经重复，要继续打印吗？")}));
    EXPECT_EQ(refuse.focused, QList<TEwbInputField>({TEwbInputField::ReturnNo}));
    FakeUi goOn;
    EXPECT_TRUE(TEwbPrintChecks::Check_All(again, goOn));
    ReturnNoCacheList().Clear();
    ASSERT_TRUE(ReturnNoCacheList().AddOne(QStringLiteral("R100"), again.Content.ReceiverAddress));
    FakeUi same;
    // With No as the answer a question would refuse the print, so passing proves that none was
    // asked.
    same.answer = 7;
    EXPECT_TRUE(TEwbPrintChecks::Check_All(again, same));
    EXPECT_TRUE(same.shown.isEmpty());
    ReturnNoCacheList().Clear();

    // The broken-up addresses show what a courier receives.
    TEwbContentRecord noDistrict = input.Content;
    noDistrict.ReceiverAddress.SetDetailedAddress(QStringLiteral("广东省深圳市科技园1号"));
    const QStringList lines = TEwbTemplateValues::BrokenContentLines(noDistrict);
    EXPECT_TRUE(lines[6].contains(QStringLiteral(" [县] "))) << lines[6].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("发件人姓名：张三"));

    QString text, caption;
    EXPECT_TRUE(TEwbPrintChecks::Check_Copies(500, text, caption));
    EXPECT_FALSE(TEwbPrintChecks::Check_Copies(501, text, caption));
    EXPECT_EQ(caption, QStringLiteral("请分批打印"));
    EXPECT_EQ(text, QStringLiteral("一次最多打印500张，超出500张，请分批打印！"));
}

namespace ewbprintroadtest {

struct Rows : IEwbBatchRows {
    QList<bool> printed;
    QStringList numbers;
    int at = 0;
    int refuseAt = -1; // the row whose mark cannot be written
    bool Eof() const override { return at >= printed.size(); }
    bool IsPrinted() const override { return printed[at]; }
    void Next() override { ++at; }
    [[nodiscard]] bool WritePrinted(const QString&, const QString& ANo) override
    {
        // A refused write leaves the row unprinted and without a number, as a failed save would.
        if (at == refuseAt)
            return false;
        printed[at] = true;
        numbers[at] = ANo;
        return true;
    }
};

} // namespace ewbprintroadtest

TEST_F(EwbPrintRoadTest, TheBatchStopsAtTheFirstFailureWithTheNumbersOfThePrintedRows)
{
    Rows rows;
    // Row 0 is already printed and is passed over. Rows 1 and 2 get B1 and B2, the third call
    // fails on row 3, and row 4 is not reached.
    rows.printed = {true, false, false, false, false};
    rows.numbers = QStringList(5, QString());
    int n = 0;
    const auto print = [&n](TEwbMasterAction_OutputRecord& O) {
        if (++n == 3)
            return false;
        O.EwbNo = QStringLiteral("B%1").arg(n);
        return true;
    };
    QStringList log;
    const TEwbBatchResult r = TEwbBatchRun::Run(
        rows, true, 0, QStringLiteral("圆通速递"), print, nullptr, [&log](const QString& A) { log << A; });
    EXPECT_EQ(r.Printed, 2);
    EXPECT_TRUE(r.StoppedOnFailure);
    EXPECT_EQ(rows.numbers,
        QStringList({QString(), QStringLiteral("B1"), QStringLiteral("B2"), QString(), QString()}));
    EXPECT_EQ(rows.at, 3); // the failed row stays current
    EXPECT_EQ(log.first(), QStringLiteral("正在打印第1个电子面单..."));

    // A pause after every two prints; refusing it ends the batch with the count so far.
    Rows more;
    more.printed = QList<bool>(5, false);
    more.numbers = QStringList(5, QString());
    n = 10;
    QList<QPair<int, int>> pauses;
    const TEwbBatchResult p = TEwbBatchRun::Run(
        more, false, 2, QString(),
        [&n](TEwbMasterAction_OutputRecord& O) {
            O.EwbNo = QString::number(++n);
            return true;
        },
        [&pauses](int A, int B) {
            pauses << qMakePair(A, B);
            // The size is taken after the entry is added: 1 at the first pause, so the batch goes
            // on, and 2 at the second, so it stops with four of the five rows printed.
            return pauses.size() < 2;
        });
    EXPECT_EQ(p.Printed, 4);
    EXPECT_TRUE(p.StoppedByUser);
    EXPECT_EQ(more.at, 3); // the row just printed stays current

    // A printed number its row cannot keep stops the batch there, named:
    // going on would print that row again at the next run.
    Rows unwritten;
    unwritten.printed = QList<bool>(4, false);
    unwritten.numbers = QStringList(4, QString());
    // Row 0 keeps 21. Row 1 is printed as 22 but cannot store it, so Printed is 2 although only
    // one row is marked.
    unwritten.refuseAt = 1;
    n = 20;
    const TEwbBatchResult u = TEwbBatchRun::Run(
        unwritten, false, 0, QString(),
        [&n](TEwbMasterAction_OutputRecord& O) {
            O.EwbNo = QString::number(++n);
            return true;
        },
        nullptr);
    EXPECT_TRUE(u.StoppedOnFailure);
    EXPECT_EQ(u.UnwrittenEwbNo, QStringLiteral("22"));
    EXPECT_EQ(u.Printed, 2);
    EXPECT_EQ(unwritten.at, 1);
    EXPECT_EQ(n, 22); // nothing printed after it
    // The last run had no pause callback, so these are the pauses of the run before: after labels
    // 1 to 2 and 3 to 4.
    EXPECT_EQ(pauses, (QList<QPair<int, int>>({{1, 2}, {3, 4}})));
}

TEST_F(EwbPrintRoadTest, ContentConfigurationAndSuccessTexts)
{
    auto ky = std::make_unique<TBillTemplate>();
    ky->TemplateID = 7000002;
    ky->CompanyID = EwbCompany::Ky;
    templates.Add(std::move(ky));
    TEwbContentConfig config;
    config.ReadConfig_ByTemplateID(7000002);
    EXPECT_EQ(config.FieldNames(),
        QStringList({"GoodsName", "GoodsQty", "GoodsSpec", "GoodsWeight", "Remark", "Payment", "Service",
            "InsureanceAmount", "CodMoney", "MonthlyAccountNo", "NeedReturnBill"}));
    const auto payments = TEwbContentConfig::ParseChoices(config.Payments);
    ASSERT_EQ(payments.size(), 4);
    EXPECT_EQ(payments[1].Text, QStringLiteral("收方付\\到付"));
    EXPECT_EQ(payments[1].Value, QStringLiteral("20"));
    EXPECT_TRUE(payments[2].IsEmptyLine());
    // The same object is read again for a template without payment choices; those of the first
    // template must not remain.
    config.ReadConfig_ByTemplateID(81000101);
    EXPECT_EQ(config.FieldNames(), QStringList({"GoodsName", "GoodsQty", "Remark"}));
    EXPECT_TRUE(config.Payments.isEmpty());

    TEwbMasterAction_OutputRecords records(3);
    records[0].EwbNo = QStringLiteral("A1");
    // The middle record has no number. The joined list must leave it out, giving two numbers and
    // no empty place between them.
    records[2].EwbNo = QStringLiteral("A3");
    records[0].JpgFilePath = QStringLiteral("/p/a1.jpg");
    TAddressRecord receiver;
    receiver.SetName(QStringLiteral("李四"));
    const QStringList t1 = TEwbSuccessTexts::CopyText1(QStringLiteral("圆通速递"), records);
    EXPECT_EQ(t1.last(), QStringLiteral("快递单号：A1，A3"));
    const QString page = TEwbSuccessTexts::MakePage(
        t1, TEwbSuccessTexts::CopyText2(QStringLiteral("圆通速递"), receiver, records), records);
    EXPECT_TRUE(page.contains(QStringLiteral("货已发出，请注意查收。<br />快递名称：圆通速递")));
    EXPECT_TRUE(page.contains(QStringLiteral("姓名：李四")));
    EXPECT_EQ(page.count(QStringLiteral("<img ")), 3);
    EXPECT_FALSE(page.contains(QStringLiteral("PART_")));
    // The index is the number at the end of the button name, wherever the name stands in the link;
    // a link without such a button gives 0.
    EXPECT_EQ(TEwbSuccessTexts::CopyLinkIndex(QStringLiteral("about:blank#Action?Name=btnCopy002")), 2);
    EXPECT_EQ(TEwbSuccessTexts::CopyLinkIndex(QStringLiteral("#Action?x=1&Name=btnCopy001")), 1);
    EXPECT_EQ(TEwbSuccessTexts::CopyLinkIndex(QStringLiteral("http://x/")), 0);
}
