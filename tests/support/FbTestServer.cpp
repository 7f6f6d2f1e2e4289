/*
 * Runs a private Firebird server for tests, in a temporary folder and on a free loopback port. A
 * security database with a known SYSDBA password is built once per process through isql and then
 * copied for each start, since building it is the slow part. Starting writes a configuration root,
 * launches the server process and polls the port until it answers; a failed attempt is cleaned up
 * and tried again with a new folder and port. Stopping ends the process before its folder is
 * removed.
 */
#include "support/FbTestServer.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace fbtestserver_detail {

// ASCII only: other characters do not survive the way the password is set.
const char* const kPassword = "ppTest7sysdba";

// The search path comes first; the extra folders are tried only when it has no such program. Empty
// when neither has it.
QString FindTool(const QString& name, const QStringList& extraDirs)
{
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(name, extraDirs);
    return p;
}

QString Isql()
{
    const QStringList dirs
        = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/bin"), QStringLiteral("/opt/firebird/bin")};
    // The name isql-fb is tried first because plain isql is also the name of unixODBC's tool.
    const QString p = FindTool(QStringLiteral("isql-fb"), dirs);
    return p.isEmpty() ? FindTool(QStringLiteral("isql"), dirs) : p;
}

QString ServerBinary()
{
    return FindTool(
        QStringLiteral("firebird"), {QStringLiteral("/usr/sbin"), QStringLiteral("/opt/firebird/bin")});
}

QString SecurityScript()
{
    for (const char* p :
        {"/usr/share/firebird/3.0/security.sql", "/opt/firebird/misc/upgrade/security/security.sql"})
        if (QFile::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    return QString();
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // A short write counts as a failure too, so a truncated configuration or script is reported
    // instead of used.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A configuration root of our own: firebird.conf as given, the system's
// plugin and character set lists, no aliases.
bool MakeRoot(const QString& root, const QByteArray& conf, QString& error)
{
    if (!QDir().mkpath(root)) {
        error = QStringLiteral("cannot make ") + root;
        return false;
    }
    if (!WriteFile(root + QStringLiteral("/firebird.conf"), conf)
        || !WriteFile(root + QStringLiteral("/databases.conf"), QByteArray())) {
        error = QStringLiteral("cannot write the configuration in ") + root;
        return false;
    }
    for (const char* name : {"plugins.conf", "fbintl.conf"}) {
        const QString target = QStringLiteral("/etc/firebird/3.0/") + QLatin1String(name);
        // A list the system does not have is simply left out, but a failed link is an error.
        // Linking also fails when the name already exists, so root has to be a fresh folder.
        if (QFile::exists(target) && !QFile::link(target, root + QLatin1Char('/') + QLatin1String(name))) {
            error = QStringLiteral("cannot link ") + target;
            return false;
        }
    }
    return true;
}

QProcessEnvironment EnvFor(const QString& root, const QString& lock)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the Firebird programs at our own root and lock folder instead of the system's, which
    // keeps them apart from an installed server.
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
    // Firebird takes these two as default credentials, so values from the developer's shell must
    // not reach the child process.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// Builds a security database with the known SYSDBA password through the
// embedded isql, under a configuration that points at that database.
bool BuildSecurityDatabase(const QString& folder, QString& error)
{
    const QString isql = Isql();
    const QString script = SecurityScript();
    if (isql.isEmpty() || script.isEmpty()) {
        error = QStringLiteral("isql or security.sql of Firebird 3 not found");
        return false;
    }
    const QString root = folder + QStringLiteral("/root");
    const QString lock = folder + QStringLiteral("/lock");
    const QString db = folder + QStringLiteral("/security3.fdb");
    const QByteArray conf = "SecurityDatabase = " + db.toUtf8() + "\n";
    if (!MakeRoot(root, conf, error) || !QDir().mkpath(lock))
        return false;
    // The order matters: the script needs the new database to be open, and the user can only be
    // created once the script has made the security tables.
    const QByteArray sql = QByteArrayList{
        "CREATE DATABASE '" + db.toUtf8() + "' USER 'SYSDBA';",
        "INPUT '" + script.toUtf8() + "';",
        QByteArray("CREATE OR ALTER USER SYSDBA PASSWORD '") + kPassword + "' USING PLUGIN Srp;",
        "COMMIT;\n",
    }.join('\n');
    const QString sqlFile = folder + QStringLiteral("/make-security.sql");
    if (!WriteFile(sqlFile, sql)) {
        error = QStringLiteral("cannot write ") + sqlFile;
        return false;
    }
    QProcess p;
    p.setProcessEnvironment(EnvFor(root, lock));
    // Error output is merged in, so that the message below can quote what isql complained about.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql,
        {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
            QStringLiteral("-i"), sqlFile});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("building the security database failed: ")
            + QString::fromUtf8(p.readAll()).trimmed();
        // Still running here means that the 60 seconds ran out; it is killed and waited for before
        // p is destroyed.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
        return false;
    }
    // The comma expression stores the message and yields false when isql succeeded but left no
    // file.
    return QFile::exists(db) || (error = QStringLiteral("no security database was made"), false);
}

// The template, made once per process; empty with `error` when that failed.
QString TemplateSecurityDatabase(QString& error)
{
    // The statics keep the outcome for the whole process, and the mutex makes a second caller wait
    // for the first build. A recorded failure is kept like a path, so later calls report it again
    // without another build. The folder lives as long as dir, which keeps the returned path valid.
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static QString failure;
    QMutexLocker lock(&mutex);
    if (path.isEmpty() && failure.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            failure = QStringLiteral("no temporary folder");
        else if (BuildSecurityDatabase(dir->path(), failure))
            path = dir->filePath(QStringLiteral("security3.fdb"));
    }
    error = failure;
    return path;
}

// Port 0 lets the system choose. The probe closes on return, which frees the number for the server
// but also for anyone else until the server binds it. 0 means failure.
quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool PortAnswers(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    const bool ok = s.waitForConnected(200);
    s.abort();
    return ok;
}

// The last 2000 bytes of a log, for error messages; empty when it cannot be read.
QString Tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll().right(2000)).trimmed();
}

} // namespace fbtestserver_detail

FbTestServer::FbTestServer() = default;

FbTestServer::~FbTestServer()
{
    stop();
}

bool FbTestServer::start()
{
    if (isRunning())
        return true;
    // A port can be taken between probing and binding: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(m_error))
            return true;
        // A failed attempt can leave a folder and a process behind. They are removed here, so the
        // next attempt begins from nothing; m_error keeps the text of the last one.
        stop();
    }
    return false;
}

bool FbTestServer::startOnce(QString& error)
{
    namespace d = fbtestserver_detail;
    const QString server = d::ServerBinary();
    if (server.isEmpty()) {
        error = QStringLiteral("the Firebird server program is not installed");
        return false;
    }
    const QString tpl = d::TemplateSecurityDatabase(error);
    if (tpl.isEmpty())
        return false;

    // Must come before the first use of dataDir(), which is empty as long as there is no folder.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString base = m_dir->path();
    const QString root = base + QStringLiteral("/root");
    const QString lock = base + QStringLiteral("/lock");
    const QString security = base + QStringLiteral("/security3.fdb");
    if (!QDir().mkpath(lock) || !QDir().mkpath(dataDir()) || !QFile::copy(tpl, security)) {
        error = QStringLiteral("cannot prepare the server folder ") + base;
        return false;
    }
    // Gives owner and group read and write access whatever mode the copy took over from the
    // template, as the server writes to this file.
    QFile::setPermissions(
        security, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_port = d::FreePort();
    if (m_port == 0) {
        error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // The port belongs in the file: "-p" on the command line would bind every address.
    const QByteArray conf = QByteArrayList{
        "RemoteServicePort = " + QByteArray::number(m_port),
        "RemoteBindAddress = 127.0.0.1",
        "SecurityDatabase = " + security.toUtf8(),
        "DatabaseAccess = Restrict " + dataDir().toUtf8(),
        "ServerMode = Super",
        "WireCrypt = Enabled\n",
    }.join('\n');
    if (!d::MakeRoot(root, conf, error))
        return false;

    const QString log = base + QStringLiteral("/server.log");
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(d::EnvFor(root, lock));
    m_process->setStandardOutputFile(log);
    // Both streams share one file. Appending keeps the error stream from truncating what the
    // output stream has opened.
    m_process->setStandardErrorFile(log, QIODevice::Append);
    // Runs in the child before the server program is loaded, so that the kernel ends the server if
    // a crashed test never calls stop(). Linux ties this signal to the thread that created the
    // child, so start() must be called from a thread that outlives the server.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(server, {QStringLiteral("-e"), root, QStringLiteral("-el"), lock});
    if (!m_process->waitForStarted(10000)) {
        error = QStringLiteral("the server did not start: ") + m_process->errorString();
        return false;
    }
    // A started process does not accept connections yet, so the port is polled for up to 20
    // seconds, with a connection attempt of at most 200 ms and a pause of 30 ms in each round.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running) {
            error = QStringLiteral("the server ended at once: ") + d::Tail(log);
            return false;
        }
        if (d::PortAnswers(m_port)) {
            // Someone else may have taken the port; ours must still be alive.
            if (m_process->state() == QProcess::Running)
                return true;
        }
        QThread::msleep(30);
    }
    // The port is filled in before the log is appended, so a percent sign in the log is not taken
    // for a placeholder.
    error = QStringLiteral("the server did not open port %1: ").arg(m_port) + d::Tail(log);
    return false;
}

// Also works after a half-finished start and when called twice. The server gets 15 seconds to shut
// down by itself before it is killed, and its folder goes last because its open databases lie
// there.
void FbTestServer::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate(); // SIGTERM to its PID
            if (!m_process->waitForFinished(15000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }
    m_dir.reset();
    m_port = 0;
}

bool FbTestServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

qint64 FbTestServer::pid() const
{
    return m_process ? m_process->processId() : 0;
}

QString FbTestServer::password() const
{
    return QString::fromLatin1(fbtestserver_detail::kPassword);
}

// The server's configuration restricts database access to this folder, so test databases have to
// be placed in it. Empty when there is no server folder.
QString FbTestServer::dataDir() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/data") : QString();
}

QString FbTestServer::connectionString(const QString& fileName) const
{
    // For port 3051 and "a.fdb" the part after the host is "/3051:", the data folder and "/a.fdb".
    // Both texts go into one arg() call, so a percent sign in the folder's path is not replaced by
    // the file name.
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(m_port).arg(dataDir(), fileName);
}
