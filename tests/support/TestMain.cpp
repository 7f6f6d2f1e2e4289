#include <QCoreApplication>
#include <gtest/gtest.h>

// One Qt application object per test process: locale, codecs and (later)
// widgets need it. Tests run headless with QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
