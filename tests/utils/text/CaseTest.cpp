#include "utils/text/KestObject.h"
#include "utils/text/xCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(TxCaseTest, TwoValueCaseNumbers)
{
    TObject a;
    TObject b;
    struct Row {
        bool first;
        bool second;
        int expected;
    };
    const Row rows[] = {{true, true, 11}, {true, false, 10}, {false, true, 1}, {false, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.first << "," << r.second);
        const void* p1 = r.first ? &a : nullptr;
        const void* p2 = r.second ? &b : nullptr;
        EXPECT_EQ(TxCase::Get4Cases_TwoBoolean(r.first, r.second), r.expected);
        EXPECT_EQ(TxCase::Get4Cases_TwoPointer(p1, p2), r.expected);
        EXPECT_EQ(TxCase::Get4Cases_TwoValidPointer(p1, p2), r.expected);
        EXPECT_EQ(TxCase::Get4Cases_IsNil(p1, p2), r.expected);
        EXPECT_EQ(TxCase::Get4Cases_TwoString_HasString(
                      r.first ? QStringLiteral("x") : QString(), r.second ? QStringLiteral(" ") : QString()),
            r.expected);
    }
}

TEST(TxCaseTest, NNCasesStayInRange)
{
    EXPECT_EQ(TxCase::GetNNCases_NN(2, 3), 23);
    EXPECT_EQ(TxCase::GetNNCases_NN(0, 1), 1);
    EXPECT_EQ(TxCase::GetNNCases_NN(-1, 5), -5);
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(TxCase::GetNNCases_NN(kMax / 10, 7), kMax);
    EXPECT_EQ(TxCase::GetNNCases_NN(kMax, kMax), kMax);
    EXPECT_EQ(TxCase::GetNNCases_NN(kMin, 0), kMin);
}

TEST(TxCaseTest, ThreeCasesBySign)
{
    EXPECT_EQ(TxCase::Get3Cases_Number(-7), -1);
    EXPECT_EQ(TxCase::Get3Cases_Number(0), 0);
    EXPECT_EQ(TxCase::Get3Cases_Number(std::numeric_limits<int>::min()), -1);
    EXPECT_EQ(TxCase::Get3Cases_Number(42), 1);
    EXPECT_EQ(TxCase::Get3Cases_Number(-0.5), -1);
    EXPECT_EQ(TxCase::Get3Cases_Number(-0.0), 0);
    EXPECT_EQ(TxCase::Get3Cases_Number(1e-300), 1);
    EXPECT_EQ(TxCase::Get3Cases_Number(std::nan("")), 1);
}

TEST(TxCaseTest, IndexOfSameObject)
{
    TObject a;
    TObject b;
    TObject c;
    const TObject copyOfA = a; // equal contents, another object
    EXPECT_EQ(TxCase::IndexOf_012345(&b, {&a, &b, &c, &b}), 1);
    EXPECT_EQ(TxCase::IndexOf_123456(&b, {&a, &b, &c, &b}), 2);
    EXPECT_EQ(TxCase::IndexOf_012345(&copyOfA, {&a, &b}), -1);
    EXPECT_EQ(TxCase::IndexOf_123456(&copyOfA, {&a, &b}), 0);
    EXPECT_EQ(TxCase::IndexOf_012345(&a, {}), -1);
    EXPECT_EQ(TxCase::IndexOf_012345(nullptr, {&a, nullptr}), 1);

    const std::vector<const TObject*> objects = {&c, &a};
    EXPECT_EQ(TxCase::IndexOf_012345(&a, objects), 1);
    EXPECT_EQ(TxCase::IndexOf_123456(&c, objects), 1);
}

namespace casetest_detail {
struct FakeRadioButton {
    bool checked = false;
    bool isChecked() const { return checked; }
};
} // namespace casetest_detail

TEST(TxCaseTest, RadioButtonsLaterCheckedWins)
{
    using casetest_detail::FakeRadioButton;
    FakeRadioButton off;
    FakeRadioButton on {true};
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&off, &off), 0);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, &off), 1);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&off, &on), 2);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, &on), 2);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, &off, &off), 1);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, &on, &off), 2);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, &on, &on), 3);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&off, &off, &off), 0);
    const FakeRadioButton* none = nullptr;
    EXPECT_EQ(TxCase::GetRadioButtonsCases(&on, none, none), 1);
    EXPECT_EQ(TxCase::GetRadioButtonsCases(none, none), 0);
}
