/*
 * Turns a resource name and type into an embedded path, reads it, and hands the content on as
 * bytes, text, pictures or disk files. ReadRes feeds the byte, line, picture and file forms, while
 * whole texts and ini sections load through the string list and ini helpers. Every disk write ends
 * in SaveToFile: the release forms build a path and go through ReleaseToFile, which clears the
 * target first, and the desktop forms call SaveToFile directly. No state is kept between calls, so
 * failure shows only in the return value.
 */
#include "utils/system/xRes.h"

#include "utils/text/TextPrimitives.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/MemIniFileHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xPath.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>

namespace xres_detail {

// The buffer is assigned only once the file is open, so a failed read leaves it untouched. A
// resource of zero length still gives true; the result, not the size, tells missing from empty.
bool ReadRes(const QString& name, const QString& type, QByteArray& bytes)
{
    const QString path = prim::ResourcePath(name, type);
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return true;
}

// A file without the owner's write permission counts as read-only, as a
// Windows file with that attribute does: it is neither replaced nor deleted.
bool IsReadOnlyFile(const QFileInfo& fi)
{
    // A path that does not exist is not read-only, so a new file passes. Only the owner's bit is
    // tested, whoever runs the program.
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

QString InFolder(const QString& folder, const QString& fileName)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + fileName;
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace xres_detail

bool TxRes::ExistsRes(const QString& AResName, const QString& AResType)
{
    return !prim::ResourcePath(AResName, AResType).isEmpty();
}

QByteArray TxRes::ReadBytesFromRes(const QString& AResName, const QString& AResType)
{
    QByteArray bytes;
    // The result can be dropped because a failed read leaves the array empty. Callers that must
    // tell a missing resource from an empty one ask ExistsRes.
    xres_detail::ReadRes(AResName, AResType, bytes);
    return bytes;
}

QString TxRes::ReadStringsFromRes(const QString& AResName, const QString& AResType)
{
    TStringList lines;
    if (!TStringListHelper::LoadFromRes(lines, AResName, AResType))
        return QString();
    return lines.Text();
}

QString TxRes::ReadStringsFromRes_InIniSection(
    const QString& AResName, const QString& AResType, const QString& ASection)
{
    TMemIniFile ini;
    TMemIniFileHelper::LoadFromRes(ini, AResName, AResType);
    return TCustomIniFileHelper::GetSectionValuesText(ini, ASection);
}

bool TxRes::SaveToStrings(const QString& AResName, const QString& AResType, TStrings& AStrings)
{
    QByteArray bytes;
    if (!xres_detail::ReadRes(AResName, AResType, bytes))
        return false;
    return AStrings.LoadFromBytes(bytes);
}

bool TxRes::SaveToBmp(const QString& AResName, QImage& ABitmap)
{
    return SaveToBmp(AResName, QStringLiteral("RES"), ABitmap);
}

bool TxRes::SaveToBmp(const QString& AResName, const QString& AResType, QImage& ABitmap)
{
    QByteArray bytes;
    if (!xres_detail::ReadRes(AResName, AResType, bytes))
        return false;
    // Decoding goes into a local image so that the caller's picture survives when the bytes are
    // not a picture. No format is given, so Qt finds it from the data.
    QImage image;
    if (!image.loadFromData(bytes))
        return false;
    ABitmap = image;
    return true;
}

bool TxRes::SaveToIcon(const QString& AResName, const QString& AResType, QIcon& AIcon)
{
    QImage image;
    if (!SaveToBmp(AResName, AResType, image))
        return false;
    // QPixmap needs a running QGuiApplication, unlike the QImage that SaveToBmp fills, so icons
    // cannot be made before the application object exists.
    AIcon = QIcon(QPixmap::fromImage(image));
    return true;
}

bool TxRes::SaveToFile(const QString& AResName, const QString& AResType, const QString& AOutFilePath)
{
    QByteArray bytes;
    // The resource is read before the disk is touched, so a missing one creates no folder and
    // leaves an existing file as it was.
    if (AOutFilePath.isEmpty() || !xres_detail::ReadRes(AResName, AResType, bytes))
        return false;
    const QString local = TxPath::ToLocalPath(AOutFilePath);
    if (local.isEmpty())
        return false;
    const QFileInfo fi(local);
    // The order matters: mkpath comes last, so a target refused as read-only or as a folder leaves
    // no new folders behind. mkpath also succeeds when the folder is already there.
    if (xres_detail::IsReadOnlyFile(fi) || fi.isDir() || !QDir().mkpath(fi.absolutePath()))
        return false;
    return TAtomicFile::WriteBytes(fi.absoluteFilePath(), bytes);
}

bool TxRes::ReleaseToFile(const QString& AFilePath, const QString& AResName, const QString& AResType)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty())
        return false;
    const QFileInfo fi(local);
    // exists() follows links and is false for a link whose target is gone; isSymLink() catches
    // that case, so the link itself is removed. A link to a folder counts as a folder and is
    // refused.
    if (fi.exists() || fi.isSymLink()) {
        if (fi.isDir() || xres_detail::IsReadOnlyFile(fi) || !QFile::remove(fi.absoluteFilePath()))
            return false;
    }
    return SaveToFile(AResName, AResType, fi.absoluteFilePath());
}

bool TxRes::ReleaseToCurrentDir(const QString& AFileName, const QString& AResName, const QString& AResType)
{
    // The file name may hold subfolders, since SaveToFile creates the ones that are missing.
    return ReleaseToFile(
        xres_detail::InFolder(TApplicationHelper::GetExePath(), AFileName), AResName, AResType);
}

bool TxRes::ReleaseToTempDir(const QString& AFileName, const QString& AResName, const QString& AResType)
{
    return ReleaseToFile(xres_detail::InFolder(QDir::tempPath(), AFileName), AResName, AResType);
}

bool TxRes::ReleaseToWindowsDir(const QString&, const QString&, const QString&)
{
    return false;
}

bool TxRes::ReleaseToSystemDir(const QString&, const QString&, const QString&)
{
    return false;
}

QString TxRes::SaveToFile_Desktop(
    const QString& AResName, const QString& AResType, const QString& AOutputFileName)
{
    const QString path = xres_detail::InFolder(xres_detail::DesktopFolder(), AOutputFileName);
    // An existing file is not deleted first as in the release forms; the atomic write replaces it.
    return SaveToFile(AResName, AResType, path) ? path : QString();
}

QString TxRes::Sub_SaveResToDesktop(
    QWidget*, const QString& AResName, const QString& AResType, const QString& AOutputFileName)
{
    const QString path = TxPath::ToLocalPath(Ui().SaveFileDialog(QStringLiteral("保存为..."),
        QStringLiteral("All Files(*.*)|*.*"), xres_detail::DesktopFolder(), AOutputFileName));
    if (path.isEmpty() || !SaveToFile(AResName, AResType, path))
        return QString();
    const int answer = Ui().MessageBox(QStringLiteral("成功保存到%1\r\n\r\n立即打开吗？").arg(path),
        QStringLiteral("保存成功"), MsgFlags::YesNo | MsgFlags::IconInformation);
    // The file is already saved here, so the path is returned whatever the answer is and whether
    // or not opening works.
    if (answer == MsgFlags::ResultYes)
        TxWin::Shell_OpenFile(path, 1);
    return path;
}
