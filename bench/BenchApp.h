#pragma once
// One widget application for the benchmarks that need one, offscreen unless
// the caller chose a platform.

#include <QApplication>

namespace benchapp {

inline void EnsureApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pp_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace benchapp
