#include "utils/system/UiServices.h"
#include "utils/system/ApplicationHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace uiservices_detail {

// The session's file manager selects the item; without one the folder that
// holds it is opened instead.
bool ShowItemInFileManager(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    // dbus-send cuts array items at commas.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded())
                            .replace(QLatin1Char(','), QLatin1String("%2C"));
    QProcess call;
    call.start(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1.ShowItems"), QStringLiteral("array:string:") + uri,
            QStringLiteral("string:")});
    if (call.waitForStarted(2000)) {
        if (call.waitForFinished(5000) && call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0)
            return true;
        call.kill();
        call.waitForFinished(1000);
    }
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool PrintDocument(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QFileInfo(path).absoluteFilePath()});
    if (!lp.waitForStarted(2000))
        return false;
    if (!lp.waitForFinished(15000)) {
        lp.kill();
        lp.waitForFinished(1000);
        return false;
    }
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

QString StandardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// Classic shell folder ids mapped to the desktop's folders. Ids without a
// counterpart here (favourites, program files, the system folders) give "".
QString FolderOfId(int folderId)
{
    switch (folderId) {
    case 0: // the desktop as the shell shows it
    case 16:
        return StandardFolder(QStandardPaths::DesktopLocation);
    case 2: // start-menu programs
    case 11: // the start menu
        return StandardFolder(QStandardPaths::ApplicationsLocation);
    case 5:
        return StandardFolder(QStandardPaths::DocumentsLocation);
    case 7: { // start-up: the session's autostart entries
        const QString config = StandardFolder(QStandardPaths::GenericConfigLocation);
        return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
    }
    case 13:
        return StandardFolder(QStandardPaths::MusicLocation);
    case 14:
        return StandardFolder(QStandardPaths::MoviesLocation);
    case 20:
        return StandardFolder(QStandardPaths::FontsLocation);
    case 26:
        return StandardFolder(QStandardPaths::GenericConfigLocation); // roaming application data
    case 28:
        return StandardFolder(QStandardPaths::GenericDataLocation); // local application data
    case 32:
        return StandardFolder(QStandardPaths::GenericCacheLocation);
    case 39:
        return StandardFolder(QStandardPaths::PicturesLocation);
    case 40:
        return StandardFolder(QStandardPaths::HomeLocation);
    default:
        return QString();
    }
}

TDesktopUiServices g_desktopUi;
IUiServices* g_default = &g_desktopUi;
IUiServices* g_current = nullptr;
TUiWidgetLookups g_lookups;

} // namespace uiservices_detail

QUrl ShellOpenUrl(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return QUrl();
    // A bare name is a file of the current folder when one exists, else a web address.
    const QUrl url = text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text)
                                                       : QUrl::fromUserInput(text, QDir::currentPath());
    if (!url.isValid())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("mailto") && !url.path().isEmpty())
        return url;
    if (url.isLocalFile() && url.host().isEmpty())
        return url;
    return QUrl();
}

int TDesktopUiServices::MessageBox(const QString&, const QString&, int)
{
    return 0;
}

int TDesktopUiServices::MessageBoxFor(QWidget*, const QString&, const QString&, int)
{
    return 0;
}

void TDesktopUiServices::ShowHint(const QString&, int, int) { }

void TDesktopUiServices::ShowHintOver(QWidget*, const QString&, int, int, int, int) { }

QString TDesktopUiServices::OpenFileDialog(const QString&, const QString&, const QString&, const QString&)
{
    return QString();
}

QString TDesktopUiServices::SaveFileDialog(const QString&, const QString&, const QString&, const QString&)
{
    return QString();
}

QString TDesktopUiServices::SelectFolderDialog(const QString&, const QString&)
{
    return QString();
}

bool TDesktopUiServices::InputBox(const QString&, const QString&, QString&)
{
    return false;
}

bool TDesktopUiServices::OpenWithShell(const QString& pathOrUrl)
{
    const QUrl url = ShellOpenUrl(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool TDesktopUiServices::ShowInFileManager(const QString& path)
{
    return uiservices_detail::ShowItemInFileManager(path);
}

bool TDesktopUiServices::PrintWithShell(const QString& path)
{
    return uiservices_detail::PrintDocument(path);
}

bool TDesktopUiServices::OpenSystemSettings(const QString& page)
{
    if (page != QLatin1String("printers"))
        return false;
    // The desktop's printer tool when installed, else the local print
    // server's own pages; neither present: false, the caller explains.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
    if (!tool.isEmpty() && TApplicationHelper::StartDetached(tool))
        return true;
    const bool cups = !QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty()
        || QFileInfo::exists(QStringLiteral("/run/cups/cups.sock"));
    return cups && QDesktopServices::openUrl(QUrl(QStringLiteral("http://localhost:631/printers/")));
}

QString TDesktopUiServices::SpecialFolderPath(int folderId)
{
    return uiservices_detail::FolderOfId(folderId);
}

namespace uiservices_detail {
QString& ApplicationTitleStore()
{
    static QString title;
    return title;
}
} // namespace uiservices_detail

QString UiApplicationTitle()
{
    return uiservices_detail::ApplicationTitleStore();
}

void SetUiApplicationTitle(const QString& title)
{
    uiservices_detail::ApplicationTitleStore() = title;
}

IUiServices& Ui()
{
    return uiservices_detail::g_current ? *uiservices_detail::g_current : *uiservices_detail::g_default;
}

IUiServices* SetUiServices(IUiServices* services)
{
    IUiServices* previous = uiservices_detail::g_current;
    uiservices_detail::g_current = services;
    return previous;
}

void SetDefaultUiServices(IUiServices* services)
{
    uiservices_detail::g_default = services ? services : &uiservices_detail::g_desktopUi;
}

const TUiWidgetLookups& UiWidgetLookups()
{
    return uiservices_detail::g_lookups;
}

void SetUiWidgetLookups(const TUiWidgetLookups& lookups)
{
    uiservices_detail::g_lookups = lookups;
}

QWidget* UiWindowOfHandle(quintptr handle)
{
    const auto find = uiservices_detail::g_lookups.WindowOfHandle;
    return find && handle ? find(handle) : nullptr;
}

QWidget* UiFocusedWindow()
{
    const auto find = uiservices_detail::g_lookups.FocusedWindow;
    return find ? find() : nullptr;
}

QIcon UiFileIcon(const QString& localPath)
{
    const auto icon = uiservices_detail::g_lookups.FileIcon;
    return icon ? icon(localPath) : QIcon();
}

void UiShowCaption(QWidget* control, const QString& text)
{
    const auto show = uiservices_detail::g_lookups.ShowCaption;
    if (show && control)
        show(control, text);
}

namespace uiservices_detail {

// Pieces of work under way, the outermost first (window thread only).
int g_workDepth = 0;

} // namespace uiservices_detail

TUiWorkProgress::TUiWorkProgress(const QString& AText)
    : m_text(AText)
    , m_outer(uiservices_detail::g_workDepth++ == 0)
{
    if (m_outer)
        Set(0, 1);
}

TUiWorkProgress::~TUiWorkProgress()
{
    --uiservices_detail::g_workDepth;
    if (!m_outer)
        return;
    if (const auto show = uiservices_detail::g_lookups.WorkProgress)
        show(m_text, -1);
}

void TUiWorkProgress::Set(qint64 ADone, qint64 ATotal)
{
    if (ATotal <= 0)
        return;
    const int percent = int(std::clamp<qint64>(ADone * 100 / ATotal, 0, 100));
    if (percent == m_percent)
        return;
    m_percent = percent;
    if (const auto show = uiservices_detail::g_lookups.WorkProgress)
        show(m_text, percent);
}
QStringList NameFiltersInBothCases(const QStringList& nameFilters)
{
    QStringList out;
    for (const QString& filter : nameFilters) {
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        if (open < 0 || !filter.endsWith(QLatin1Char(')'))) {
            out << filter;
            continue;
        }
        QStringList masks;
        const QStringList given = filter.mid(open + 1).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& mask : given)
            for (const QString& spelling : {mask, mask.toLower(), mask.toUpper()})
                if (!masks.contains(spelling))
                    masks << spelling;
        out << filter.left(open + 1) + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

QString ToQtFileDialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        // "图片文件(*.bmp;*.jpg)": Qt would read "*.bmp;*.jpg" as one pattern.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        QStringList masks;
        const QStringList pieces = parts.at(i + 1).split(QLatin1Char(';'));
        for (const QString& piece : pieces) {
            const QString mask = piece.trimmed();
            if (!mask.isEmpty())
                masks << mask;
        }
        if (masks.isEmpty())
            masks << QStringLiteral("*");
        out << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(')
                + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
