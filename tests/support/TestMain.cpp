#include <QApplication>
#include <gtest/gtest.h>

#include <ctime>

namespace testmain_detail {

// A CTest shard (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) picks its tests
// before the environments are set up; the variables go then, so a child that
// runs this executable again with its own filter runs that filter whole.
class TShardVariablesGone : public ::testing::Environment {
public:
    void SetUp() override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
        qunsetenv("GTEST_SHARD_STATUS_FILE");
    }
};

} // namespace testmain_detail

// One Qt application object per test process: locale, codecs and widgets
// need it. Tests run headless, and in the shops' time zone so date tests
// mean the same on every machine; running a test binary by hand works too.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    QApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new testmain_detail::TShardVariablesGone);
    return RUN_ALL_TESTS();
}
