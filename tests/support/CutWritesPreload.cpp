#include "support/CutWritesPreload.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString CutWritesPreload()
{
    const QString cutter = QCoreApplication::applicationDirPath() + QStringLiteral("/libpp_cut_writes.so");
    // The runtime's own file, when it is a library of its own (GCC); a
    // runtime linked into the executable (Clang's default) has no order.
    void* runtime = ::dlsym(RTLD_DEFAULT, "__asan_init");
    Dl_info info {};
    if (!runtime || ::dladdr(runtime, &info) == 0 || !info.dli_fname)
        return cutter;
    const QString file = QFile::decodeName(info.dli_fname);
    if (!QFileInfo(file).fileName().startsWith(QStringLiteral("libasan"))
        && !QFileInfo(file).fileName().startsWith(QStringLiteral("libclang_rt.asan")))
        return cutter;
    return file + QLatin1Char(':') + cutter;
}
