#include "utils/system/ApplicationHelper.h"
#ifdef PP_TEST_KEYBOARD_RULES
#include "utils/widgets/KeyboardHelper.h"
#endif

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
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

// The program folder holds the options file (grid layouts, last choices),
// logs and templates. Beside the executable it would be shared by every
// shard running at once and by the next run of the same build, so one test
// would read what another left. Each test process gets a folder of its own;
// a child it starts inherits it through the environment.
void UseOwnProgramFolder(std::unique_ptr<QTemporaryDir>& AOwned)
{
    QString folder = qEnvironmentVariable("PP_TEST_PROGRAM_FOLDER");
    if (folder.isEmpty()) {
        AOwned = std::make_unique<QTemporaryDir>();
        folder = AOwned->path();
        qputenv("PP_TEST_PROGRAM_FOLDER", folder.toUtf8());
    }
    TApplicationHelper::SetDefaultExeName(
        folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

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
#ifdef PP_TEST_KEYBOARD_RULES
    // As the program's start-up: the keyboard rules of every window.
    TKeyboardHelper::InstallForEveryWindow();
#endif
    std::unique_ptr<QTemporaryDir> programFolder;
    testmain_detail::UseOwnProgramFolder(programFolder);
    ::testing::AddGlobalTestEnvironment(new testmain_detail::TShardVariablesGone);
    return RUN_ALL_TESTS();
}
