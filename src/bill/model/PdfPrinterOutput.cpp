#include "bill/model/PdfPrinterOutput.h"

#include "app/Options.h"
#include "utils/system/IniFile.h"
#include "utils/system/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pdfprinteroutput_detail {

const QString kSection = QStringLiteral("Express");
const QString kKey = QStringLiteral("PdfPrinterFolder");

// Names stay well below the common 255-byte limit of file systems.
constexpr int kMaxTitleLength = 80;

bool IsUsableFolder(const QString& AFolder)
{
    return !AFolder.isEmpty() && QDir().mkpath(AFolder) && QFileInfo(AFolder).isWritable();
}

} // namespace pdfprinteroutput_detail

namespace ppo = pdfprinteroutput_detail;

QString TPdfPrinterOutput::Folder()
{
    return Options() ? Options()->Express.PdfPrinterFolder : QString();
}

void TPdfPrinterOutput::SetFolder(const QString& AFolder)
{
    const QString folder = QDir::cleanPath(AFolder);
    if (Options())
        Options()->Express.PdfPrinterFolder = folder;
    const QString file = TOptions_BillControls::OptionsIniFileName();
    if (file.isEmpty())
        return;
    TIniFile ini(file);
    ini.WriteString(ppo::kSection, ppo::kKey, folder);
}

bool TPdfPrinterOutput::EnsureFolder(QWidget* AOwner)
{
    if (ppo::IsUsableFolder(Folder()))
        return true;
    return ChooseFolder(AOwner);
}

bool TPdfPrinterOutput::ChooseFolder(QWidget* AOwner)
{
    (void)AOwner; // the services place their dialog over the active window
    QString start = Folder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh account may have no documents folder; the dialog would then
    // open on a missing name with its confirm button disabled.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    for (;;) {
        const QString folder = Ui().SelectFolderDialog(QStringLiteral("选择PDF文件的保存位置"), start);
        if (folder.isEmpty())
            return false;
        if (ppo::IsUsableFolder(folder)) {
            SetFolder(folder);
            return true;
        }
        Ui().MessageBox(QStringLiteral("无法在该文件夹中保存文件，请选择其它文件夹：\n\n%1")
                            .arg(QDir::toNativeSeparators(folder)),
            QString(), 16);
        start = folder;
    }
}

QString TPdfPrinterOutput::SafeFileNamePart(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    for (const QChar c : AText) {
        if (c.unicode() < 0x20 || c == QChar(0x7F) || QStringLiteral("\\/:*?\"<>|").contains(c))
            continue;
        out += c;
    }
    out = out.simplified();
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    while (!out.isEmpty() && (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' '))))
        out.remove(0, 1);
    return out;
}

QString TPdfPrinterOutput::FileTitle(const QString& ATemplateName, const QString& AReceiverName)
{
    QString title = SafeFileNamePart(ATemplateName);
    const QString receiver = SafeFileNamePart(AReceiverName);
    if (title.isEmpty())
        title = QStringLiteral("打印");
    if (!receiver.isEmpty())
        title += QStringLiteral(" - ") + receiver;
    return title.left(ppo::kMaxTitleLength).trimmed();
}

QString TPdfPrinterOutput::NewFilePath(
    const QString& AFolder, const QString& AFileTitle, const QDateTime& ATime)
{
    const QDir dir(AFolder);
    QString title = SafeFileNamePart(AFileTitle);
    if (title.isEmpty())
        title = QStringLiteral("打印");
    const QString base
        = QStringLiteral("%1 - %2").arg(title, ATime.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(PartPath(path)); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QString TPdfPrinterOutput::PartPath(const QString& AFinalPath)
{
    return AFinalPath + QStringLiteral(".part");
}

QString TPdfPrinterOutput::FinishPart(const QString& APartPath, bool AOk)
{
    const QString suffix = QStringLiteral(".part");
    if (!APartPath.endsWith(suffix))
        return AOk ? APartPath : QString();
    const QString finalPath = APartPath.left(APartPath.size() - suffix.size());
    if (AOk && QFile::rename(APartPath, finalPath))
        return finalPath;
    QFile::remove(APartPath);
    return QString();
}
