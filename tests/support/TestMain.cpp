#include <QApplication>
#include <gtest/gtest.h>

#include <ctime>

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
    return RUN_ALL_TESTS();
}
