// TxWin: command lines, starting programs, services, the named lock, machine
// facts and the logon-shell entries.

#include "utils/system/ApplicationHelper.h"
#include "utils/system/xWin.h"

#include "utils/system/Registry.h"
#include "utils/system/UiServices.h"
#include "utils/system/xPath.h"
#include "utils/text/TextPrimitives.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace xwinprocess_detail {

// --- services ---

struct ServiceConfig {
    // Guards both fields below. Callers copy what they need under it and release it before running
    // a command.
    std::mutex m;
    TProcessRunner runner;
    // Keys must be in lower case because UnitOf lowers the service name before the lookup. The
    // list order is the order of preference.
    QHash<QString, QStringList> unitNames {
        {QStringLiteral("firebirdserverdefaultinstance"),
            {QStringLiteral("firebird3.0"), QStringLiteral("firebird")}},
    };
};

ServiceConfig& Services()
{
    static ServiceConfig config;
    return config;
}

TProcessRunResult RunProgram(const QString& program, const QStringList& args)
{
    // A start may wait for the user to confirm administrator rights.
    return TxWin::RunProgramQuietly(program, args, 60000);
}

TProcessRunResult Systemctl(const QStringList& args)
{
    // A command may take up to the 60 seconds set in RunProgram, so the lock is held only while
    // the runner is copied; otherwise the setters would block for that long.
    TProcessRunner runner;
    {
        std::lock_guard<std::mutex> guard(Services().m);
        runner = Services().runner;
    }
    if (runner)
        return runner(QStringLiteral("systemctl"), args);
    return RunProgram(QStringLiteral("systemctl"), args);
}

bool Succeeded(const TProcessRunResult& r)
{
    // All three tests are needed: a program that started may have been killed after the timeout or
    // have crashed, and then its exit code says nothing about success.
    return r.Started && r.Finished && r.ExitCode == 0;
}

// Unit names as systemd writes them; nothing that could pass for an option.
bool IsValidUnitName(const QString& name)
{
    if (name.isEmpty() || name.size() > 256 || name.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : name) {
        // The letter ranges are spelled out because QChar::isLetter would also accept letters of
        // other scripts.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || prim::IsAsciiDigit(c)
            || QStringLiteral(":_.\\@-").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

QHash<QString, QString> ShowProperties(const QString& unit, const QStringList& names)
{
    // Stays empty when the command fails, so callers see a missing property as an empty string and
    // need no separate error path.
    QHash<QString, QString> values;
    QStringList args {QStringLiteral("show")};
    for (const QString& name : names)
        args << QStringLiteral("--property=") + name;
    args << unit;
    const TProcessRunResult r = Systemctl(args);
    if (!Succeeded(r))
        return values;
    const QStringList lines = QString::fromUtf8(r.StdOut).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" separates name and value, since values contain more of them:
        // "ExecStart={ path=/x ; argv[]=/x }" gives the key "ExecStart" and the whole rest as its
        // value. If a name comes twice, the first value stays.
        if (eq > 0 && !values.contains(line.left(eq)))
            values.insert(line.left(eq), line.mid(eq + 1).trimmed());
    }
    return values;
}

bool IsLoaded(const QString& unit)
{
    // The load state has to be read because systemctl show also exits with 0 for a unit that does
    // not exist, reporting "not-found".
    return ShowProperties(unit, {QStringLiteral("LoadState")}).value(QStringLiteral("LoadState"))
        == QLatin1String("loaded");
}

// The unit for a service name: the first loaded candidate, else the first one.
QString UnitOf(const QString& serviceName)
{
    QStringList candidates;
    {
        std::lock_guard<std::mutex> guard(Services().m);
        candidates = Services().unitNames.value(serviceName.toLower());
    }
    if (candidates.isEmpty())
        candidates << serviceName;
    // Configured names are tested just like a name passed in by the caller, so nothing unchecked
    // becomes a systemctl argument. If none remains, the empty result tells callers to stop.
    candidates.removeIf([](const QString& unit) { return !IsValidUnitName(unit); });
    if (candidates.isEmpty())
        return QString();
    // A single candidate is returned without asking systemctl, so a non-empty result does not
    // prove that the unit exists. Callers that need to know check the load state themselves.
    if (candidates.size() > 1) {
        for (const QString& unit : candidates) {
            if (IsLoaded(unit))
                return unit;
        }
    }
    return candidates.first();
}

// "{ path=/usr/sbin/x ; argv[]=/usr/sbin/x -a -b ; ignore_errors=no ; ... }" -> "/usr/sbin/x -a -b"
QString ArgvOfExecStart(const QString& execStart)
{
    // In the example above the text after the marker runs up to the next " ;". Without that
    // separator the rest of the string is taken, and without the marker the result is empty.
    const QString marker = QStringLiteral("argv[]=");
    const qsizetype from = execStart.indexOf(marker);
    if (from < 0)
        return QString();
    const qsizetype start = from + marker.size();
    qsizetype end = execStart.indexOf(QLatin1String(" ;"), start);
    if (end < 0)
        end = execStart.size();
    return execStart.mid(start, end - start).trimmed();
}

// --- the named lock ---

struct LockTable {
    std::mutex m;
    std::map<quintptr, int> fds; // -1 for an unnamed lock
    // Handles count up from 1, because 0 is what CreateMutex returns on failure. A released number
    // is not given out again, so an old handle cannot close a newer lock.
    quintptr next = 1;
};

LockTable& Locks()
{
    static LockTable table;
    return table;
}

QString& LockFolderOverride()
{
    static QString folder;
    return folder;
}

// The user's runtime folder (private to the user), found once, unless set.
QString LockFolder()
{
    {
        std::lock_guard<std::mutex> guard(Locks().m);
        // The override is read on each call, so SetMutexFolder works at any time, while the
        // default below is fixed at its first use. Locks already held stay with the file they were
        // opened on.
        if (!LockFolderOverride().isEmpty())
            return LockFolderOverride();
    }
    // Without a runtime folder a fixed name in the shared temporary folder
    // would let another user hold or plant the lock: a folder of our own.
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // An empty result from PrivateLockFolder is kept for the whole run, and CreateMutex then
        // refuses named locks.
        return runtime.isEmpty() ? TxWin::PrivateLockFolder(QDir::tempPath()) : runtime;
    }();
    return folder;
}

QString LockFilePath(const QString& name)
{
    // Encoding removes path separators, so a name cannot lead out of the lock folder: "Global\App"
    // becomes "pp-lock-Global%5CApp.lock".
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
    // File systems commonly limit a name to 255 bytes. A longer encoded form is replaced by its
    // SHA-256 hash, always 64 hex digits, so equal names still meet in the same file.
    if (encoded.size() > 200)
        encoded = QString::fromLatin1(
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QDir(LockFolder()).filePath(QStringLiteral("pp-lock-%1.lock").arg(encoded));
}

// Open-file-description locks: a second description conflicts even inside
// one process, children never inherit them (close-on-exec), and the lock
// goes with the last close, a crash included.
bool TryLock(int fd)
{
    // The zeroed fields matter: l_pid must be 0 for this kind of lock or fcntl fails, and a start
    // and length of 0 cover the whole file. F_OFD_SETLK does not wait; it fails at once when
    // another description holds the lock.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace xwinprocess_detail

// --- command lines ---

bool TxWin::SplitCommandLine(const QString& ACommandLine, QString& AProgram, QStringList& AArgs)
{
    QStringList items;
    QString current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument at all. The line "C:/a b/x.exe" -t "",
    // quotes included, gives the program C:/a b/x.exe and the arguments -t and an empty string.
    bool hasItem = false;
    for (qsizetype i = 0; i < ACommandLine.size(); ++i) {
        const QChar c = ACommandLine.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one literal quote, and the extra step
                // skips its second half: "a""b" yields a"b.
                if (i + 1 < ACommandLine.size() && ACommandLine.at(i + 1) == QLatin1Char('"')) {
                    current += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
            || c == QLatin1Char('\n')) {
            if (hasItem)
                items << current;
            current.clear();
            hasItem = false;
        } else if (c == QLatin1Char('"')) {
            // A quote inside a word does not end the item: a"b c"d becomes the single item ab cd.
            // A quote left open runs to the end of the line.
            inQuotes = true;
            hasItem = true;
        } else {
            current += c;
            hasItem = true;
        }
    }
    if (hasItem)
        items << current;
    // The output parameters are written only after this test, so they keep their old values when
    // the line is blank or the program name is empty.
    if (items.isEmpty() || items.first().isEmpty())
        return false;
    AProgram = items.takeFirst();
    AArgs = items;
    return true;
}

QString TxWin::JoinCommandLine(const QStringList& AItems)
{
    QStringList parts;
    for (const QString& item : AItems) {
        // An empty item must be quoted, or it would vanish when the line is split again. Items
        // with blanks or quotes are wrapped and their quotes doubled, so say "hi" becomes "say
        // ""hi""" and SplitCommandLine restores it.
        bool quote = item.isEmpty();
        for (const QChar c : item) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('"')
                || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                quote = true;
        }
        parts << (quote ? QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\""))
                    + QLatin1Char('"')
                        : item);
    }
    return parts.join(QLatin1Char(' '));
}

// --- starting programs ---

namespace xwinprocess_detail {

quint32 StartDetached(const QString& program, const QStringList& args)
{
    const QString local = TxPath::ToLocalPath(program);
    // An unusable path and a failed start give the same code, so callers cannot tell the two
    // apart.
    if (local.isEmpty())
        return TxWin::ExecFileNotFound;
    return TApplicationHelper::StartDetached(local, args) ? TxWin::ExecOK : TxWin::ExecFileNotFound;
}

} // namespace xwinprocess_detail

quint32 TxWin::WinExec(const QString& lpCmdLine, quint32)
{
    QString program;
    QStringList args;
    if (!SplitCommandLine(lpCmdLine, program, args))
        return ExecFileNotFound;
    return xwinprocess_detail::StartDetached(program, args);
}

quint32 TxWin::WinExec(const QString& AExeName, const QString& AParams, quint32)
{
    if (AExeName.isEmpty())
        return ExecFileNotFound;
    // AParams is passed as one single argument and is not split at blanks. An empty string gives
    // no argument at all, rather than an empty one.
    return xwinprocess_detail::StartDetached(
        AExeName, AParams.isEmpty() ? QStringList() : QStringList {AParams});
}

quint32 TxWin::WinExec_ByNotepad(const QString& AFilePath)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty())
        return ExecFileNotFound;
    return Ui().OpenWithShell(local) ? ExecOK : ExecFileNotFound;
}

quint32 TxWin::WinExec_Regsvr(const QString&, quint32)
{
    return ExecFileNotFound;
}

QString TxWin::GetRunArgString()
{
    if (!QCoreApplication::instance())
        return QString();
    // The program's own name is dropped. Quoting is rebuilt by JoinCommandLine, so the text can
    // differ from what was typed while its items stay the same.
    return JoinCommandLine(QCoreApplication::arguments().mid(1));
}

// --- services ---

int TxWin::WinSvc_GetServiceState(const QString& AServiceName)
{
    using namespace xwinprocess_detail;
    const QString unit = UnitOf(AServiceName);
    if (unit.isEmpty())
        return 0;
    const QHash<QString, QString> props
        = ShowProperties(unit, {QStringLiteral("LoadState"), QStringLiteral("ActiveState")});
    // This test must precede the state: systemd calls an unknown unit "inactive", which would
    // otherwise be reported as 1, a stopped service. The 0 returned here also covers a failed
    // systemctl call.
    if (props.value(QStringLiteral("LoadState")) != QLatin1String("loaded"))
        return 0;
    const QString state = props.value(QStringLiteral("ActiveState"));
    if (state == QLatin1String("active") || state == QLatin1String("reloading"))
        return 4;
    // A unit that failed counts as stopped, like one that ended normally.
    if (state == QLatin1String("inactive") || state == QLatin1String("failed"))
        return 1;
    if (state == QLatin1String("activating"))
        return 2;
    if (state == QLatin1String("deactivating"))
        return 3;
    return 0;
}

bool TxWin::WinSvc_ServiceIsRunning(const QString& AServiceName)
{
    return WinSvc_GetServiceState(AServiceName) == 4;
}

bool TxWin::WinSvc_StartService(const QString& AServiceName)
{
    using namespace xwinprocess_detail;
    const QString unit = UnitOf(AServiceName);
    if (unit.isEmpty())
        return false;
    // With --no-block systemctl only queues the job, so true means the request was accepted. The
    // service may still be starting or fail afterwards; WinSvc_GetServiceState shows how it went.
    return Succeeded(Systemctl({QStringLiteral("start"), QStringLiteral("--no-block"), unit}));
}

bool TxWin::WinSvc_StopService(const QString& AServiceName)
{
    using namespace xwinprocess_detail;
    const QString unit = UnitOf(AServiceName);
    if (unit.isEmpty())
        return false;
    // As with starting, true comes before the service has ended; its state can pass through 3
    // before it reaches 1.
    return Succeeded(Systemctl({QStringLiteral("stop"), QStringLiteral("--no-block"), unit}));
}

QString TxWin::WinSvc_GetServiceCommandLine(const QString& AServiceName)
{
    using namespace xwinprocess_detail;
    const QString unit = UnitOf(AServiceName);
    if (unit.isEmpty())
        return QString();
    const QHash<QString, QString> props = ShowProperties(unit, {QStringLiteral("ExecStart")});
    return ArgvOfExecStart(props.value(QStringLiteral("ExecStart")));
}

QString TxWin::WinSvc_GetServiceExeName(const QString& AServiceName)
{
    const QString commandLine = WinSvc_GetServiceCommandLine(AServiceName);
    const qsizetype quote = commandLine.indexOf(QLatin1Char('"'));
    if (quote >= 0) {
        const qsizetype close = commandLine.indexOf(QLatin1Char('"'), quote + 1);
        return close < 0 ? commandLine.mid(quote + 1) : commandLine.mid(quote + 1, close - quote - 1);
    }
    // An unquoted command line ends its program at the first blank: "/usr/sbin/x -a -b" gives
    // "/usr/sbin/x". Without arguments the whole text is the program, and an empty one stays
    // empty.
    const qsizetype blank = commandLine.indexOf(QLatin1Char(' '));
    return blank < 0 ? commandLine : commandLine.left(blank);
}

bool TxWin::WinSvc_IsExistService(const QString& AServiceName)
{
    using namespace xwinprocess_detail;
    const QString unit = UnitOf(AServiceName);
    return !unit.isEmpty() && IsLoaded(unit);
}

void TxWin::SetServiceUnitNames(const QString& AServiceName, const QStringList& AUnitNames)
{
    auto& config = xwinprocess_detail::Services();
    std::lock_guard<std::mutex> guard(config.m);
    // An empty list removes the mapping, and UnitOf then takes the service name itself as the
    // unit. Otherwise the list replaces the old one, including the built-in entry.
    if (AUnitNames.isEmpty())
        config.unitNames.remove(AServiceName.toLower());
    else
        config.unitNames.insert(AServiceName.toLower(), AUnitNames);
}

void TxWin::SetServiceCommandRunner(TProcessRunner ARunner)
{
    auto& config = xwinprocess_detail::Services();
    std::lock_guard<std::mutex> guard(config.m);
    config.runner = std::move(ARunner);
}

// --- single instance ---

QString TxWin::PrivateLockFolder(const QString& ABase)
{
    if (ABase.isEmpty())
        return QString();
    // The effective user id in the name keeps the folders of different users apart under a shared
    // base.
    const QString folder = QDir(ABase).filePath(QStringLiteral("pp-locks-%1").arg(::geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is no failure here, since earlier runs leave it behind; whether it may be
    // used is decided by the checks that follow.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st { };
    // lstat does not follow symbolic links, so a link with this name is refused even if it points
    // to a suitable folder. The entry must be a real directory owned by the effective user.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return QString();
    // The mask 0077 picks the rights of group and others. A folder found with 0755 is narrowed to
    // 0700, and refused if that fails.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return QString();
    return folder;
}

quintptr TxWin::CreateMutex(const QString& sMutexName)
{
    using namespace xwinprocess_detail;
    // Stays -1 for an unnamed lock, which gets a valid handle but excludes nobody.
    int fd = -1;
    if (!sMutexName.isEmpty()) {
        if (LockFolder().isEmpty() || !QDir().mkpath(LockFolder()))
            return 0;
        const QByteArray path = QFile::encodeName(LockFilePath(sMutexName));
        // The file may remain from an earlier run; its existence means nothing, only the lock on
        // it counts. Close-on-exec keeps started programs from holding the lock after this one
        // ends.
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return 0;
        // The lock is held elsewhere, possibly by an earlier call in this same process. Callers
        // get 0, as they do when the file cannot be opened.
        if (!TryLock(fd)) {
            ::close(fd);
            return 0;
        }
    }
    LockTable& table = Locks();
    std::lock_guard<std::mutex> guard(table.m);
    const quintptr handle = table.next++;
    table.fds[handle] = fd;
    return handle;
}

bool TxWin::ExistsMutex(const QString& sMutexName)
{
    using namespace xwinprocess_detail;
    if (sMutexName.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(LockFilePath(sMutexName));
    // Opened without O_CREAT, so asking leaves no file behind; a missing file means that nobody
    // holds the lock.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Read-only descriptions cannot ask about write locks portably; ask with a
    // read lock, which any holder's write lock blocks.
    struct flock lock { };
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_GETLK overwrites the structure: l_type becomes F_UNLCK if the lock could be had,
    // otherwise it describes the blocking one. The answer can be outdated at once, so claim a name
    // with CreateMutex instead of relying on this test.
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

void TxWin::SetMutexFolder(const QString& AFolder)
{
    std::lock_guard<std::mutex> guard(xwinprocess_detail::Locks().m);
    xwinprocess_detail::LockFolderOverride() = AFolder;
}

bool TxWin::DestroyMutex(quintptr hMutex)
{
    using namespace xwinprocess_detail;
    if (hMutex == 0)
        return false;
    LockTable& table = Locks();
    std::lock_guard<std::mutex> guard(table.m);
    const auto it = table.fds.find(hMutex);
    // An unknown or already released handle ends here, so a second call closes nothing.
    if (it == table.fds.end())
        return false;
    // Closing the descriptor is what releases the lock; the file itself stays. Unnamed locks hold
    // -1 and have nothing to close.
    if (it->second >= 0)
        ::close(it->second);
    table.fds.erase(it);
    return true;
}

// --- privileges, power, display and clock ---

bool TxWin::ApplyShutdownTaken(quintptr)
{
    return false;
}

bool TxWin::ApplyShutdownTaken()
{
    return false;
}

bool TxWin::ApplyKillPrivilege(quintptr)
{
    return false;
}

bool TxWin::ApplyKillPrivilege()
{
    return true;
}

bool TxWin::ApplyDebugPrivilege(quintptr)
{
    return false;
}

void TxWin::ForceShutdownWindows() { }

void TxWin::ForceRebootWindows() { }

bool TxWin::GetDisplayPels(int& AWidth, int& AHeight, int& AFrequency)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // Qt gives the size in device-independent pixels, so 1280 x 720 at a ratio of 1.5 becomes 1920
    // x 1080. Rounding rather than cutting turns a rate of 59.94 into 60. The output parameters
    // are untouched when false is returned.
    const double ratio = screen->devicePixelRatio();
    AWidth = int(std::lround(screen->size().width() * ratio));
    AHeight = int(std::lround(screen->size().height() * ratio));
    AFrequency = int(std::lround(screen->refreshRate()));
    return true;
}

bool TxWin::SetDisplayPels(int, int, int)
{
    return false;
}

void TxWin::SetSystemDateTime(TDateTime) { }

void TxWin::SetSystemDateOnly(TDateTime) { }

void TxWin::SetSystemTimeOnly(TDateTime) { }

// --- platform and machine ---

bool TxWin::IsWin64()
{
    // Asks for the processor the program runs on, not the one it was built for. Names such as
    // "x86_64" and "arm64" end in 64; the two compared in full are 64-bit architectures without
    // that ending.
    const QString arch = QSysInfo::currentCpuArchitecture();
    return arch.endsWith(QLatin1String("64")) || arch == QLatin1String("sparcv9")
        || arch == QLatin1String("s390x");
}

bool TxWin::IsWin32()
{
    return !IsWin64();
}

bool TxWin::IsWOW64()
{
    // True only for a 32-bit build, with 4-byte pointers, on a 64-bit processor.
    return IsWin64() && QT_POINTER_SIZE == 4;
}

QString TxWin::GetComputerName()
{
    return prim::Trim(QSysInfo::machineHostName());
}

// --- logon shell and desktop ---

QString TxWin::Boot_GetShellName()
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon")))
        return QString();
    return prim::Trim(reg.ReadString(QStringLiteral("shell")));
}

bool TxWin::Boot_SetShellName(const QString&)
{
    return false;
}

bool TxWin::Boot_ShellNameIsExplorer()
{
    // Case does not matter, but the whole value must match: an entry with a folder or arguments
    // fails, as does the empty string returned when the key cannot be opened.
    return prim::SameTextAscii(Boot_GetShellName(), QStringLiteral("explorer.exe"));
}

bool TxWin::Boot_IsDefaultShellName()
{
    return Boot_ShellNameIsExplorer();
}

bool TxWin::ExplorerIsRunning()
{
    return false;
}

bool TxWin::DragOneFileToWnd(const QString&, HWND)
{
    return false;
}

bool TxWin::DragOneFileToWnd2(const QString&, HWND)
{
    return false;
}

bool TxWin::OpenDeviceMgr_LocateDeviceGroup(const QString&)
{
    return false;
}

TProcessRunResult TxWin::RunProgramQuietly(const QString& AProgram, const QStringList& AArgs, int ATimeoutMs)
{
    TProcessRunResult result;
    // A bare name such as "systemctl" is searched for in PATH. If nothing executable is found, the
    // result goes back with Started not set.
    const QString path = QStandardPaths::findExecutable(AProgram);
    if (path.isEmpty())
        return result;
    QProcess process;
    // The null device keeps the program from waiting for input nobody will type, and its error
    // output is dropped; only standard output is collected.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, AArgs);
    if (!process.waitForStarted(5000))
        return result;
    result.Started = true;
    if (!process.waitForFinished(ATimeoutMs)) {
        // After the timeout the program is killed and given a second to end, so that QProcess is
        // not destroyed while it still runs. The caller sees Started without Finished, and output
        // written so far is not passed on.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    // A crash counts as not finished and gets the exit code -1, so it cannot be mistaken for a
    // normal end with 0.
    result.Finished = process.exitStatus() == QProcess::NormalExit;
    result.ExitCode = result.Finished ? process.exitCode() : -1;
    result.StdOut = process.readAllStandardOutput();
    return result;
}
