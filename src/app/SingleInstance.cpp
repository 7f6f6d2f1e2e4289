#include "app/SingleInstance.h"

#include "utils/system/xWin.h"
#include "utils/text/TextPrimitives.h"

#include <QFileInfo>

namespace singleinstance_detail {

quintptr& Handle()
{
    static quintptr h = 0;
    return h;
}

} // namespace singleinstance_detail

QString TSingleInstance::MakeMutexCode(const QString& S)
{
    const QString text = prim::Trim(prim::LowerAscii(S));
    // 64-bit sums: the same result as the 32-bit rule wherever that one
    // cannot overflow, and still right for very long texts.
    qint64 a = 34223;
    for (qsizetype i = 0; i < text.size(); ++i)
        a = (a + qint64(text.at(i).unicode()) * 777 + qint64(i + 1) * 913) % 99997777;
    return QString::number(a);
}

QString TSingleInstance::MakeMutexName(const QString& AProgramFolder)
{
    // The code alone would make two folders one (same length and character
    // sum, or a difference in case only): the folder's own path keys the lock.
    QString folder = AProgramFolder;
    const QString canonical
        = AProgramFolder.isEmpty() ? QString() : QFileInfo(AProgramFolder).canonicalFilePath();
    if (!canonical.isEmpty())
        folder = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
    return MutexNamePrefix() + MakeMutexCode(AProgramFolder) + folder;
}

bool TSingleInstance::TryAcquire(const QString& AProgramFolder)
{
    const QString name = MakeMutexName(AProgramFolder);
    if (TxWin::ExistsMutex(name))
        return false;
    const quintptr handle = TxWin::CreateMutex(name);
    // Another start may take the lock between the test and the creation.
    if (handle == 0 && TxWin::ExistsMutex(name))
        return false;
    singleinstance_detail::Handle() = handle;
    return true;
}

quintptr TSingleInstance::InstanceMutexHandle()
{
    return singleinstance_detail::Handle();
}
