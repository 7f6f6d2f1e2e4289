#pragma once
// A private Firebird server for tests of the LAN roles: its own folder with
// firebird.conf (a free port on 127.0.0.1 only), its own security database
// with a known SYSDBA password, its own lock folder, and access limited to
// its data folder. Started as a child process, waited for until the port
// answers, stopped by its PID when the object goes. It never uses a server
// that happens to run already.
//
// The security database is built once per process and copied for every
// further server. Start a server from the thread that will outlive it: the
// server is told to end with that thread (and so with a crashed test).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class FbTestServer {
public:
    FbTestServer();
    ~FbTestServer();
    FbTestServer(const FbTestServer&) = delete;
    FbTestServer& operator=(const FbTestServer&) = delete;

    // False with errorString() when the server could not be made ready.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    qint64 pid() const;
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const;
    // The only folder the server opens databases in.
    QString dataDir() const;
    // "127.0.0.1/<port>:<data folder>/<fileName>", what a client attaches to.
    QString connectionString(const QString& fileName) const;

private:
    bool startOnce(QString& error);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};
