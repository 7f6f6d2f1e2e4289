#pragma once
// A stand-in for the local print component on 127.0.0.1 and the settings
// that point the program at it, shared by the electronic-waybill tests.

#include "ewb/model/PrintComponent.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

namespace ewbtest {

// A stand-in for the print component on 127.0.0.1, answering from its own
// thread while the test's thread waits for a reply. The handler gets each
// request and returns the reply text ("" for none).
class FakeComponent final : public QThread {
public:
    using Handler = std::function<QString(const QJsonObject&)>;
    explicit FakeComponent(Handler AHandler)
        : m_handler(std::move(AHandler))
    {
        start();
        m_ready.acquire();
    }
    ~FakeComponent() override
    {
        quit();
        wait();
    }
    QString Url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_port); }
    QStringList Requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

protected:
    void run() override
    {
        QWebSocketServer server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode);
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        QObject::connect(&server, &QWebSocketServer::newConnection, [this, &server]() {
            QWebSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QWebSocket::textMessageReceived, [this, socket](const QString& AText) {
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests << AText;
                }
                const QString reply = m_handler(QJsonDocument::fromJson(AText.toUtf8()).object());
                if (!reply.isEmpty())
                    socket->sendTextMessage(reply);
            });
        });
        m_ready.release();
        exec();
    }

private:
    Handler m_handler;
    quint16 m_port = 0;
    QSemaphore m_ready;
    mutable QMutex m_mutex;
    QStringList m_requests;
};

// A reply to a request with its cmd and requestID and the given members.
inline QString Reply(const QJsonObject& ARequest, QJsonObject AMembers)
{
    AMembers.insert(QStringLiteral("cmd"), ARequest.value(QStringLiteral("cmd")));
    AMembers.insert(QStringLiteral("requestID"), ARequest.value(QStringLiteral("requestID")));
    return QString::fromUtf8(QJsonDocument(AMembers).toJson(QJsonDocument::Compact));
}

// The component's usual answers; print and setPrinterConfig say what the test wants.
struct Answers {
    QString printStatus = QStringLiteral("success");
    QString configStatus = QStringLiteral("success");
    bool answerPrint = true;
    QString realPrintStatus; // the print itself (not the preview); "": printStatus
    QString previewUrl = QStringLiteral("http://127.0.0.1/p.jpg");
    bool previewPicture = true; // false: a preview answered without its picture
    bool readablePrint = true; // false: the print answered with previewImage of the wrong type
    QString operator()(const QJsonObject& rq) const
    {
        const QString cmd = rq.value(QStringLiteral("cmd")).toString();
        if (cmd == QLatin1String("getAgentInfo"))
            return Reply(rq,
                {{QStringLiteral("status"), QStringLiteral("success")},
                    {QStringLiteral("version"), QStringLiteral("1.4.2")}});
        if (cmd == QLatin1String("setPrinterConfig"))
            return Reply(rq,
                {{QStringLiteral("status"), configStatus},
                    {QStringLiteral("msg"), QStringLiteral("打印机不存在")}});
        if (cmd == QLatin1String("print") && answerPrint) {
            const bool preview
                = rq.value(QStringLiteral("task")).toObject().value(QStringLiteral("preview")).toBool();
            const QString status = preview || realPrintStatus.isEmpty() ? printStatus : realPrintStatus;
            if (!preview && !readablePrint)
                return Reply(rq, {{QStringLiteral("status"), status}, {QStringLiteral("previewImage"), 1}});
            return Reply(rq,
                {{QStringLiteral("status"), status}, {QStringLiteral("msg"), QStringLiteral("模板错误")},
                    {QStringLiteral("previewImage"),
                        preview && previewPicture ? QJsonArray {previewUrl} : QJsonArray {}}});
        }
        return QString();
    }
};

// Component settings and the connection for one test.
class ComponentScope {
public:
    explicit ComponentScope(const QString& AUrl)
    {
        TCainiaoSettings s = TCainiaoSettings::Current(); // keeps a gateway set before
        s.PrintComponentUrl = AUrl;
        TCainiaoSettings::SetCurrent(s);
        PrinterManager32MessageList().Clear();
    }
    ~ComponentScope()
    {
        TPrinterManager32::FreeDll();
        TCainiaoSettings::ResetCurrent();
    }
};

} // namespace ewbtest
