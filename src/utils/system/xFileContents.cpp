// Whole-file contents, dated backups and shell information of TxFile.
#include "utils/system/xFile.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xPath.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace xfilecontents_detail {

const QByteArray LineEnd("\r\n");
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Written beside the target and renamed over it: a failure or a crash leaves
// the old file whole.
bool WriteWhole(const QString& local, const QByteArray& bytes)
{
    return TAtomicFile::WriteBytes(local, bytes);
}

// The last line gets its CR LF too, and mixed line ends come out alike: "a\nb" becomes
// "a\r\nb\r\n".
QByteArray LinesAsBytes(const QString& text)
{
    QByteArray out;
    const QStringList lines = prim::SplitLines(text);
    for (const QString& line : lines)
        out += line.toUtf8() + LineEnd;
    return out;
}

// Writes in place at the end of the file, unlike WriteWhole. Append creates a missing file and
// keeps an existing one, but a missing folder makes the open fail. Line breaks inside the line are
// written as they are.
bool AppendLine(const QString& local, const QString& line)
{
    QFile f(local);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + LineEnd;
    const bool written = f.write(bytes) == bytes.size();
    // write() may only fill the file object's buffer; close() passes the rest to the system, so
    // the error is asked for afterwards to catch a full disk.
    f.close();
    return written && f.error() == QFileDevice::NoError;
}

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace xfilecontents_detail

// --- writing texts ---

bool TxFile::AppendStringToFile(const QString& AFilePath, const QString& S)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    const QString dir = TxPath::ExtractDir_NoSlant(AFilePath);
    if (local.isEmpty() || dir.isEmpty() || !TryCreateDirectories(dir))
        return false;
    // A text of blanks only is reduced to an empty line; any other text keeps its leading and
    // trailing blanks.
    return xfilecontents_detail::AppendLine(local, prim::Trim(S).isEmpty() ? QString() : S);
}

bool TxFile::AppendStringToFile_TodayLog(const QString& S)
{
    // The name is worked out at each call, so a program running past midnight goes on in a new
    // file. AppendStringToFile creates the Log folder when it is missing.
    const QString name
        = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), dtv::Now()) + QStringLiteral(".log");
    return AppendStringToFile(TApplicationHelper::GetExePath() + QStringLiteral("Log/") + name, S);
}

bool TxFile::WriteStrToFile(const QString& FileName, const QString& sLine)
{
    // No folder is created here, and a line of blanks is written unchanged; AppendStringToFile
    // differs in both.
    const QString local = TxPath::ToLocalPath(FileName);
    return !local.isEmpty() && xfilecontents_detail::AppendLine(local, sLine);
}

bool TxFile::SaveStringToFile(const QString& S, const QString& AFilePath)
{
    return xfilecontents_detail::WriteWhole(
        TxPath::ToLocalPath(AFilePath), xfilecontents_detail::LinesAsBytes(S));
}

bool TxFile::SaveStringToFile_UTF8(const QString& S, const QString& AFilePath)
{
    return xfilecontents_detail::WriteWhole(TxPath::ToLocalPath(AFilePath),
        xfilecontents_detail::Utf8Bom + xfilecontents_detail::LinesAsBytes(S));
}

bool TxFile::SaveBytesToFile(const QByteArray& ABytes, const QString& AFilePath)
{
    // A bare file name has no folder part and goes straight to the write, where AppendStringToFile
    // would refuse it.
    const QString dir = TxPath::ExtractDir_NoSlant(AFilePath);
    if (!dir.isEmpty() && !TryCreateDirectories(dir))
        return false;
    return xfilecontents_detail::WriteWhole(TxPath::ToLocalPath(AFilePath), ABytes);
}

// --- reading contents ---

bool TxFile::LoadFromFile_AsBytes(const QString& AFilePath, QByteArray& ABytes)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return false;
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Read into a local array first, so that ABytes changes only after a complete read; FileBytes
    // in the check codes relies on this.
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    ABytes = bytes;
    return true;
}

QString TxFile::ReadStringFromFile(const QString& AFilePath, int AFrom, int ASize)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || AFrom < 0 || ASize <= 0 || !QFileInfo(local).isFile())
        return QString();
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(AFrom))
        return QString();
    // Near the end of the file fewer than ASize bytes may come back; they are still decoded,
    // whereas Config_ReadFromFileEnd treats a short read as a failure.
    const QByteArray bytes = f.read(ASize);
    QString text;
    text.reserve(bytes.size() / 2);
    // Units are taken in whole pairs, so an odd last byte is dropped: 5 bytes give at most two
    // characters. The bytes 41 00 42 00 00 00 give "AB", the zero unit ending the text.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(
            static_cast<quint8>(bytes.at(i)) | (static_cast<quint8>(bytes.at(i + 1)) << 8));
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text.left(ASize);
}

// --- backups ---

bool TxFile::BackupAsDateTime_Inside_20110327(
    const QString& ASrcFullPath, const QString& ADestRootDir, const QString& ACaption, TDateTime ANow)
{
    if (ADestRootDir.isEmpty()) // never a dated folder at the file-system root
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    dtv::DecodeDateTime(ANow, year, month, day, hour, minute, second, msec);
    using xfilecontents_detail::TwoDigits;
    // Zero padding keeps the folder names sorting by date: year 2024, month 3, day 7 give
    // "2024年03月07日".
    const QString dateText = QStringLiteral("%1年%2月%3日")
                                 .arg(year, 4, 10, QLatin1Char('0'))
                                 .arg(TwoDigits(month), TwoDigits(day));
    const QString timeText
        = QStringLiteral("%1时%2分%3秒").arg(TwoDigits(hour), TwoDigits(minute), TwoDigits(second));
    const QString folder = TxPath::AddLastChar(ADestRootDir) + dateText + QLatin1Char('/');
    // ACaption is joined on rather than passed through arg(), so a "%1" in it stays as typed. The
    // extension is .pdf whatever the source is. A second backup with the same caption within the
    // same second has the same target and replaces the first.
    const QString target = folder + timeText + QLatin1Char(' ') + ACaption + QStringLiteral(".pdf");
    if (!TryCreateDirectories(folder))
        return false;
    return CopyFile(ASrcFullPath, target);
}

bool TxFile::BackupAsDateTime_Inside_20110327(
    const QString& ASrcFullPath, const QStringList& ADestRootDirs, const QString& ACaption, TDateTime ANow)
{
    bool result = false;
    // A failing root does not stop the loop, and each result overwrites the one before: if the
    // first root works and the second fails, the first copy exists but the answer is false. The
    // shared ANow gives the copies the same dated names below each root.
    for (const QString& root : ADestRootDirs)
        result = BackupAsDateTime_Inside_20110327(ASrcFullPath, root, ACaption, ANow);
    return result;
}

bool TxFile::CopyFile_AsManualBackup(const QString& ASrcPath, const QString& ADestPath)
{
    // The user is told of the failure here, so a caller need not report it again.
    if (!CopyFile(ASrcPath, ADestPath)) {
        Ui().MessageBox(QStringLiteral("备份失败！"), QString(), MsgFlags::IconStop);
        return false;
    }
    const QString dest = QString(ADestPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString text = QStringLiteral("成功备份到 %1\r\n\r\n立即查看备份位置吗？\r\n").arg(dest);
    if (Ui().MessageBox(text, QString(), MsgFlags::IconQuestion | MsgFlags::YesNo) == MsgFlags::ResultYes)
        TxWin::Shell_SelectFile_OrOpenParentDir(TxPath::ToLocalPath(dest));
    // The copy is already made, so the result is true whether or not the user wants to see the
    // folder.
    return true;
}

// --- shell information ---

bool TxFile::ShowFileProperty(const QString&)
{
    return false;
}

bool TxFile::GetFileIconByFileName(const QString& AFileName, int IconIndex, QIcon& Icon)
{
    const QString local = TxPath::ToLocalPath(AFileName);
    // The desktop's icons come through the widget style (UiFileIcon).
    if (local.isEmpty() || !QFileInfo::exists(local))
        return false;
    const QIcon icon = UiFileIcon(local);
    // Any index other than 1 counts as large, not just 0.
    const int size = IconIndex == 1 ? 16 : 32;
    const QPixmap pixmap = icon.pixmap(size, size);
    if (pixmap.isNull())
        return false;
    // The caller's icon is replaced only at this point, by one holding just the requested size; on
    // the failures above it keeps its old value.
    Icon = QIcon(pixmap);
    return true;
}

bool TxFile::GetFileIconByFileName_16(const QString& AFileName, QIcon& Icon)
{
    return GetFileIconByFileName(AFileName, 1, Icon);
}

bool TxFile::GetFileIconByFileName_32(const QString& AFileName, QIcon& Icon)
{
    return GetFileIconByFileName(AFileName, 0, Icon);
}
