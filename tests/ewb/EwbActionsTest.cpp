/*
 * Checks which courier action the factories build for a template ID, and which logged answer is
 * accepted for an order number. The fixture fills the static factory registry with stub actions
 * tagged by company number, and a template list that ties IDs to companies; the tests then pass in
 * an ID alone and read the tag back. The log test uses none of that fixture: it feeds hand-built
 * log text to the reader, then repeats the search on a log written by the program's own log
 * functions.
 */
#include "ewb/model/EwbActions.h"

#include "EwbTestSupport.h"
#include "bill/model/BillTemplate.h"
#include "ewb/model/CourierCommon.h"
#include "ewb/model/EwbAsked.h"
#include "support/ScopedSlot.h"

#include <gtest/gtest.h>

namespace ewbactionstest {

// Courier actions as a courier library registers them, named by their courier.
template <class TBase> class Named : public TBase {
public:
    explicit Named(int ACompanyID)
        : CompanyID(ACompanyID)
    {
    }
    int CompanyID;
};

// Gives 0 for no action, the tag for a stub, and -1 for an action that is not a stub. No row of
// the courier table expects -1, so an untagged action fails there instead of passing as "none".
template <class TBase> int CompanyOf(const std::unique_ptr<TBase>& AAction)
{
    if (!AAction)
        return 0;
    const auto* named = dynamic_cast<const Named<TBase>*>(AAction.get());
    return named ? named->CompanyID : -1;
}

} // namespace ewbactionstest

using namespace ewbactionstest;

class EwbActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is static and outlives each fixture, so creators left by an earlier test
        // could fill places the courier table expects empty.
        TEwbActionFactories::Clear();
        // What the courier libraries register, by the table of couriers.
        const QList<int> masters {
            EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky, EwbCompany::Sure, EwbCompany::Unitop};
        // The company number is captured by value because the creators run long after the loop
        // variable is gone.
        for (int c : masters)
            TEwbActionFactories::RegisterMaster(
                c, [c] { return std::make_unique<Named<TEwbMasterAction>>(c); });
        for (int c : {EwbCompany::Ky, EwbCompany::Sure}) {
            TEwbActionFactories::RegisterChild(
                c, [c] { return std::make_unique<Named<TEwbChildAction>>(c); });
            TEwbActionFactories::RegisterChecker(
                c, [c] { return std::make_unique<Named<TEwbContentChecker>>(c); });
        }
        // Sure gets no cancel action, just as Unitop gets nothing but a master, so the table can
        // show that one kind of action does not imply another.
        for (int c : {EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky})
            TEwbActionFactories::RegisterCancel(
                c, [c] { return std::make_unique<Named<TEwbCancelAction>>(c); });
        // Cainiao creators are registered without a company number. The tag 1 only marks them,
        // distinct from 0, -1 and the company numbers in the table.
        TEwbActionFactories::RegisterCainiao([] { return std::make_unique<Named<TEwbMasterAction>>(1); },
            [] { return std::make_unique<Named<TEwbCancelAction>>(1); });

        int id = 7000001;
        // IDs run in list order: 10006 gets 7000001 and 10004 gets 7000006. The last has a
        // template but no expected action, which separates "template known" from "courier
        // registered".
        for (int c : {10006, 10134, 10057, 10023, 10031, 10004}) {
            auto t = std::make_unique<TBillTemplate>();
            t->TemplateID = id;
            t->CompanyID = c;
            templateOf[c] = id++;
            templates.Add(std::move(t));
        }
    }
    void TearDown() override { TEwbActionFactories::Clear(); }

    TBillTemplateList templates;
    // Declared after the list so that it is destroyed first and never outlives what it points at.
    // It holds the list's address, so SetUp can still fill the list afterwards.
    ScopedSlot<TBillTemplateList> templatesSlot {BillTemplateListSlot(), &templates};
    QMap<int, int> templateOf;
};

TEST_F(EwbActionsTest, CainiaoTemplatesAreKnownByTheirIdAlone)
{
    struct Case {
        int ID;
        bool Cainiao;
    };
    // 80999999 lies two below the accepted 81000001, and -81000001 repeats its digits, so a check
    // that ignored the sign would fail.
    const Case cases[] {{81000001, true}, {91990001, true}, {88000101, true}, {82000001, false},
        {92000001, false}, {80999999, false}, {0, false}, {-81000001, false}, {1518, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TEwbUtils::IsCainiaoTemplateID(c.ID), c.Cainiao) << c.ID;
}

TEST_F(EwbActionsTest, FactoriesFollowTheCourierTable)
{
    // Company: master, child, cancel, checker (0: none; 1: Cainiao).
    struct Row {
        int Template;
        int Master, Child, Cancel, Checker;
    };
    // The Cainiao IDs are absent from the template list and must still yield actions. QMap's
    // operator[] returns 0 for a missing key, so a company added here but not in SetUp would
    // silently test template 0.
    const Row rows[] {
        {81000001, 1, 0, 1, 0},
        {91990001, 1, 0, 1, 0},
        {templateOf[10006], 10006, 0, 10006, 0},
        {templateOf[10134], 10134, 0, 10134, 0},
        {templateOf[10057], 10057, 10057, 10057, 10057},
        {templateOf[10023], 10023, 10023, 0, 10023},
        {templateOf[10031], 10031, 0, 0, 0},
        {templateOf[10004], 0, 0, 0, 0},
        {82000001, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Template);
        auto master = TEwbMasterActionFactory::CreateNewAction(r.Template);
        auto child = TEwbChildActionFactory::CreateChildAction(r.Template);
        auto cancel = TEwbCancelActionFactory::CreateCancelAction(r.Template);
        auto checker = TEwbContentCheckerFactory::CreateChecker(r.Template);
        EXPECT_EQ(CompanyOf(master), r.Master);
        EXPECT_EQ(CompanyOf(child), r.Child);
        EXPECT_EQ(CompanyOf(cancel), r.Cancel);
        EXPECT_EQ(CompanyOf(checker), r.Checker);
        EXPECT_EQ(TEwbChildActionFactory::IsSupportChild(r.Template), r.Child != 0);
        // Each new action carries the template it was made for.
        EXPECT_TRUE(!master || master->FTemplateID == r.Template);
        // A child action keeps its template ID inside its input, unlike the other three kinds.
        EXPECT_TRUE(!child || child->FInput.FTemplateID == r.Template);
        EXPECT_TRUE(!cancel || cancel->FTemplateID == r.Template);
        EXPECT_TRUE(!checker || checker->FTemplateID == r.Template);
    }
}

TEST_F(EwbActionsTest, BaseOperationsRefuseWithoutAMessage)
{
    TEwbMasterAction master;
    EXPECT_EQ(master.CurrentCompanyName(), QStringLiteral("0"));
    EXPECT_FALSE(master.Virtual_Execute_Preview());
    EXPECT_FALSE(master.Virtual_Execute_Print());
    EXPECT_FALSE(TEwbChildAction().Virtual_Execute());
    EXPECT_FALSE(TEwbCancelAction().Virtual_Execute());
    // The base checker's default is the opposite of the operations above: it accepts.
    EXPECT_TRUE(TEwbContentChecker().DoCheck_IsValid());
}

namespace ewbactionstest {

const QString kOrderNo = QStringLiteral("VR-20261215-101010-17");
const QString kDashes(27, QLatin1Char('-'));
// Both answers report code 10000 and success, so a success test alone cannot tell them apart; only
// the data differs.
const QString kOwnAnswer
    = QStringLiteral(R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY10001"}]})");
const QString kAreaAnswer = QStringLiteral(R"({"code":10000,"success":true,"data":[{"serviceType":"10"}]})");

QString Entry(const QString& AHead, const QString& AError, const QString& AAnswer)
{
    // An empty error still takes up its line, so the answer is always the third line and the
    // dashes close the entry.
    return QStringList {AHead, AError, AAnswer, kDashes}.join(QStringLiteral("\r\n"));
}

} // namespace ewbactionstest

// At start-up a request's answer is taken only from an entry headed with its
// own order number, whole: never from another request's answer logged after
// it, an older log's entry without the number, a longer order number, a
// transport error or an entry cut short by a kill.
TEST(EwbAskedLog, OnlyAWholeEntryHeadedWithTheOrderNumberIsTheAnswer)
{
    const QString marker = TEwbAsked::MarkerText(kOrderNo);
    const QString own = QStringLiteral("TKyHttpClient_NewMaster.Response（订单号：%1）").arg(kOrderNo);
    const QString area
        = Entry(QStringLiteral("TKyHttpClient_GetAreaStatus.Response"), QString(), kAreaAnswer);
    struct Case {
        const char* name;
        QStringList log;
        // Empty means no answer may be accepted. Qt treats null and empty strings as equal, so the
        // reader may return either.
        QString answer;
    };
    // The longer number turns the ending 17 into 170, which still contains the wanted number, so a
    // plain substring search would wrongly match. It is replaced in a copy, since the head is
    // shared with other cases. The cut entry stops inside its JSON and has no closing dashes
    // before the next start-up line.
    const QList<Case> cases {
        {"an older log's entry without the number",
            {marker,
                Entry(QStringLiteral(
                          "[PC  V8  2026-12-15 10:10:10:000  0.1] [] TKyHttpClient_NewMaster.Response"),
                    QString(), kOwnAnswer)},
            QString()},
        {"another request's answer after it", {marker, area}, QString()},
        {"its own answer after another's", {marker, area, Entry(own, QString(), kOwnAnswer)}, kOwnAnswer},
        {"a longer order number",
            {marker,
                Entry(QString(own).replace(kOrderNo, kOrderNo + QLatin1Char('0')), QString(), kOwnAnswer)},
            QString()},
        {"a transport error",
            {marker,
                Entry(QStringLiteral("TKyHttpClient_NewMaster.Response（订单号：%1）").arg(kOrderNo),
                    QStringLiteral("数据发送到服务器时发生异常，没有回应"), QString())},
            QString()},
        {"an entry cut short",
            {marker, QStringLiteral("TKyHttpClient_NewMaster.Response（订单号：%1）").arg(kOrderNo),
                QString(), QStringLiteral(R"({"code":10000,"success":true,"data":[{"waybillNu)"),
                QStringLiteral("软件启动")},
            QString()},
        {"the later of two answers to one order",
            {marker,
                Entry(QStringLiteral("Sure.Response（订单号：%1）").arg(kOrderNo), QString(), kAreaAnswer),
                marker, area,
                Entry(QStringLiteral("Sure.Response（订单号：%1）").arg(kOrderNo), QString(), kOwnAnswer)},
            kOwnAnswer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TEwbAsked::AnswerInLog(c.log.join(QStringLiteral("\r\n")), kOrderNo), c.answer) << c.name;

    // As the log writer writes it, among other lines.
    ewbtest::GatewayScope log(QStringLiteral("http://127.0.0.1:1"));
    TBasicTextFileLogUtils::WriteToFile_Auto(marker, 0);
    TCourierUtils::LogAnswer(
        QStringLiteral("TKyHttpClient_GetAreaStatus.Response"), QString(), QString(), kAreaAnswer);
    // The order number is passed apart from the title, so this also checks that the head the
    // writer builds is one the reader recognises.
    TCourierUtils::LogAnswer(
        QStringLiteral("TKyHttpClient_NewMaster.Response"), kOrderNo, QString(), kOwnAnswer);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("软件启动"), 0);
    EXPECT_EQ(TEwbAsked::AnswerInLog(log.Log(), kOrderNo), kOwnAnswer) << log.Log().toStdString();
}
