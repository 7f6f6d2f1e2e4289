/*
 * Sends JSON commands to a local print component over a WebSocket and matches each reply to the
 * command that waits for it. A command object builds its request, hands the text to the current
 * link and then searches the shared message list by command and request ID. The link's own thread
 * fills that list through HandleMessage, so sender and receiver meet only there. A connection must
 * be loaded before a command is sent; sending does not connect by itself. A decoded reply is not
 * yet a success: the print and configuration calls check its status afterwards.
 */
#include "ewb/model/PrintComponent.h"

#include "app/Procedure.h"

#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>
#include <QWebSocket>

#include <atomic>
#include <mutex>

namespace printcomponent_detail {

// Together with KeepMs this decides what DeleteOldItems spares: a message stays if it meets either
// limit, so the list can grow past 29 when many arrive within a minute.
constexpr int KeepNewest = 29;
constexpr qint64 KeepMs = 60000;
constexpr int ConnectWaitMs = 3000;
// Upper limit of one sleep in the reply loop, not of the whole wait.
constexpr int WaitSliceMs = 300;
constexpr int LogSuffix = 1; // the print component's own daily file

// The leading empty string becomes a blank line once the lines are joined, setting the advice
// apart from the reason before it.
const QStringList& ReopenAdvice()
{
    static const QStringList lines = {QString(), QStringLiteral("操作建议："),
        QStringLiteral("1、请重新打开CAINIAO打印组件。"), QStringLiteral("2、请重新打开岚杉软件。")};
    return lines;
}

// An empty text shows no box even when AShow is true, so a failure without a message stays silent
// and only the caller's return value tells of it.
void ShowError(bool AShow, const QString& AText, const QString& ACaption = QString())
{
    if (AShow && !AText.isEmpty())
        Ui().MessageBox(AText, ACaption, MsgFlags::IconStop);
}

// The socket and its thread. The socket is created, used and deleted on the
// thread; other threads only queue work to it.
class Link final : public QThread {
public:
    explicit Link(const QString& AUrl)
        : m_url(AUrl)
    {
    }
    // Ends the event loop and then blocks until run() has returned. Without the wait the members
    // would be destroyed while the socket's handlers, which capture this, could still run. The
    // destruction must therefore happen on a thread other than the link's own.
    ~Link() override
    {
        quit();
        wait();
    }

    // Waits until connected or failed; false with the reason.
    bool WaitConnected(QString& AError)
    {
        // The handlers release the semaphore at the first outcome, good or bad. On a time-out
        // m_error is left unread, because the socket thread may still be writing it.
        if (!m_settled.tryAcquire(1, ConnectWaitMs)) {
            AError = QStringLiteral("连接超时");
            return false;
        }
        // The handlers write m_error and m_connected before they release the semaphore, so both
        // are settled here. The error is empty after a successful connect.
        AError = m_error;
        return m_connected.load();
    }
    bool IsConnected() const { return m_connected.load(); }
    // True means only that the text was queued for the socket's thread, not that it went out or
    // arrived.
    bool Send(const QString& AText)
    {
        if (!m_connected.load() || !m_socket)
            return false;
        // With the socket as context object, the lambda runs on the thread the socket lives on. It
        // holds its own copy of the text, so the caller's string may be gone by then.
        return QMetaObject::invokeMethod(
            m_socket, [s = m_socket, AText]() { s->sendTextMessage(AText); }, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        // Created inside run() so that the socket belongs to this thread; a member of Link would
        // belong to the thread that constructed the Link. The handlers below have no context
        // object and so run directly on the thread that emits the signal.
        QWebSocket socket;
        m_socket = &socket;
        QObject::connect(&socket, &QWebSocket::connected, [this]() {
            // The flag must be set before the release, or a woken WaitConnected could still read
            // false.
            m_connected = true;
            m_settled.release();
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this]() {
            // The exchange tells a lost connection from one that never came up. After a live
            // connection only the flag falls, and later sends are refused. Before it, the close
            // counts as the connect failure, unless an error has already been recorded and has
            // released the waiter.
            const bool was = m_connected.exchange(false);
            if (!was && m_error.isEmpty()) {
                m_error = QStringLiteral("连接被关闭");
                m_settled.release();
            }
        });
        QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
            [this, &socket](QAbstractSocket::SocketError) {
                // Only an error before the connection stands is kept as the reason, and only the
                // first one. Errors on a live connection are left to the disconnected handler.
                if (!m_connected.load() && m_error.isEmpty()) {
                    m_error = socket.errorString();
                    m_settled.release();
                }
            });
        // Text and binary frames take the same path as UTF-8 bytes. HandleMessage runs on this
        // thread, so it must stay short and must not wait for a reply, which could only arrive
        // through this same event loop.
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
            [](const QString& AText) { TPrinterManager32::HandleMessage(AText.toUtf8()); });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
            [](const QByteArray& ABytes) { TPrinterManager32::HandleMessage(ABytes); });
        socket.open(QUrl(m_url));
        // Blocks here, serving the socket's signals and the queued sends, until the destructor
        // calls quit().
        exec();
        // Flag and pointer are cleared before the local socket goes out of scope, so that Send has
        // nothing left to refer to.
        m_connected = false;
        m_socket = nullptr;
        socket.close();
    }

private:
    QString m_url;
    // Points to the local variable of run(), hence null before the thread has started and after
    // its loop has ended.
    QWebSocket* m_socket = nullptr;
    std::atomic<bool> m_connected {false};
    QString m_error;
    QSemaphore m_settled;
};

// The mutex guards the link pointer. SendJsonText holds it during the whole call, which keeps the
// link from being destroyed under it.
struct LinkState {
    QMutex mutex;
    std::unique_ptr<Link> link;
    bool everLoaded = false;
};

LinkState& State()
{
    static LinkState state;
    return state;
}

void WriteLines(const QStringList& ALines, const QString& AHead)
{
    auto lines = zBasicTextFileLog::NewLogLines();
    if (!lines)
        return;
    lines->SetNewHeadLine(AHead);
    for (const QString& line : ALines)
        lines->SetNewBodyLine(line);
    lines->WriteToFile(LogSuffix);
}

// One counter serves both request IDs and task numbers, so the two never share a value within a
// run. It starts from the clock modulo 1000000000: at 1700000123456 ms the seed is 123456, the
// first request becomes VR-123457 and a print task built for it gets 123458. A restarted program
// thus does not begin again at the same low numbers.
std::atomic<qint64>& Counter()
{
    static std::atomic<qint64> counter {QDateTime::currentMSecsSinceEpoch() % 1000000000};
    return counter;
}

} // namespace printcomponent_detail

// ---------------------------------------------------------------- message list

qint64 TPrinterManager32MessageList::TickCount()
{
    // The first call starts the timer, and call_once keeps simultaneous first calls from starting
    // it twice. The values are milliseconds since then, so they can be compared only within this
    // process and do not follow changes of the wall clock.
    static QElapsedTimer timer;
    static std::once_flag once;
    std::call_once(once, [] { timer.start(); });
    return timer.elapsed();
}

void TPrinterManager32MessageList::AddOne(
    const QString& ACmd, const QString& ARequestID, const QString& AMessageBody)
{
    QMutexLocker lock(&FLock);
    // Item and count change under the same lock before the wake-up, so a woken thread that sees
    // the new count also finds the message.
    FItems.push_back({TickCount(), ACmd, ARequestID, AMessageBody});
    ++FAddedCount;
    FAdded.wakeAll();
}

bool TPrinterManager32MessageList::PickMessageBody_ByCmdAndRequestID(
    const QString& ACmd, const QString& ARequestID, int& ARemainCount, QString& AMessageBody)
{
    QMutexLocker lock(&FLock);
    // Walks from the back so that the newest of several equal replies wins; older duplicates stay
    // until DeleteOldItems or Clear removes them. With no match both output parameters keep their
    // former values.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        if (it->requestID == ARequestID && it->cmd.compare(ACmd, Qt::CaseInsensitive) == 0) {
            AMessageBody = it->MessageBody;
            // A reverse iterator's base() lies one element behind the one it refers to, so it is
            // advanced first to make erase hit the match itself. The erase invalidates the
            // iterators, which is why the loop ends here.
            FItems.erase(std::next(it).base());
            ARemainCount = int(FItems.size());
            return true;
        }
    }
    return false;
}

void TPrinterManager32MessageList::DeleteOldItems()
{
    QMutexLocker lock(&FLock);
    const qint64 now = TickCount();
    // Index of the first message kept whatever its age. With 35 messages it is 6: numbers 6 to 34
    // stay, 0 to 5 only if at most 60000 ms old. The comparison also keeps the unsigned
    // subtraction from wrapping when there are fewer than 29.
    const size_t keepFrom = FItems.size() > size_t(printcomponent_detail::KeepNewest)
        ? FItems.size() - printcomponent_detail::KeepNewest
        : 0;
    std::deque<TPrinterManager32Message> kept;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (i >= keepFrom || now - FItems[i].RecvTickCount <= printcomponent_detail::KeepMs)
            kept.push_back(FItems[i]);
    FItems.swap(kept);
}

int TPrinterManager32MessageList::Count() const
{
    QMutexLocker lock(&FLock);
    return int(FItems.size());
}

// The added count is not reset, since waiters compare against a value they read earlier.
void TPrinterManager32MessageList::Clear()
{
    QMutexLocker lock(&FLock);
    FItems.clear();
}

quint64 TPrinterManager32MessageList::AddedCount() const
{
    QMutexLocker lock(&FLock);
    return FAddedCount;
}

void TPrinterManager32MessageList::WaitForAdded(quint64 AKnown, int AMs)
{
    QMutexLocker lock(&FLock);
    // Count and wait share one lock, so a message added after the caller read AKnown either makes
    // the test fail or wakes the wait. It may return without a new message, by time-out or
    // spurious wake-up, and the caller has to search again.
    if (FAddedCount == AKnown)
        FAdded.wait(&FLock, QDeadlineTimer(AMs));
}

TPrinterManager32MessageList& PrinterManager32MessageList()
{
    static TPrinterManager32MessageList list;
    return list;
}

// ---------------------------------------------------------------- connection

bool TPrinterManager32::LoadDll(bool AShowError)
{
    using namespace printcomponent_detail;
    // The old link goes first, so a failed attempt leaves no connection at all, not the previous
    // one.
    FreeDll();
    const QString url = TCainiaoSettings::Current().PrintComponentUrl.trimmed();
    // A refused address never opens a socket; the reason appears in the same message as a connect
    // failure.
    QString error = TCainiaoConst::CheckSafeUrl(url);
    if (error.isEmpty()) {
        auto link = std::make_unique<Link>(url);
        link->start();
        if (link->WaitConnected(error)) {
            // Locked only after the wait, so other threads can still query the state during the up
            // to 3 seconds of connecting. If the wait fails, the local pointer destroys the link
            // and joins its thread before the error box opens.
            QMutexLocker lock(&State().mutex);
            State().link = std::move(link);
            State().everLoaded = true;
            return true;
        }
    }
    ShowError(AShowError,
        QStringLiteral("无法连接CAINIAO打印组件（%1）：%2\r\n可能是CAINIAO打印组件未运行。").arg(url, error));
    return false;
}

bool TPrinterManager32::FreeDll()
{
    // The link is moved out under the lock but destroyed after it, because its destructor joins
    // the socket thread and would otherwise hold up everyone who needs the mutex. Calling this
    // without a link does nothing and still returns true.
    std::unique_ptr<printcomponent_detail::Link> link;
    {
        QMutexLocker lock(&printcomponent_detail::State().mutex);
        link = std::move(printcomponent_detail::State().link);
    }
    link.reset();
    return true;
}

bool TPrinterManager32::ReLoadDll(bool AShowError)
{
    FreeDll();
    return LoadDll(AShowError);
}

// Tells whether a link is held, not whether it is alive. After the component closes the connection
// this stays true and SendJsonText answers -1.
bool TPrinterManager32::DllIsLoad()
{
    QMutexLocker lock(&printcomponent_detail::State().mutex);
    return printcomponent_detail::State().link != nullptr;
}

int TPrinterManager32::SendJsonText(const QString& AMessage)
{
    QMutexLocker lock(&printcomponent_detail::State().mutex);
    auto& link = printcomponent_detail::State().link;
    // Also the answer after FreeDll or a failed LoadDll, since both leave the pointer null.
    if (!link)
        return -99;
    return link->Send(AMessage) ? 0 : -1;
}

void TPrinterManager32::HandleMessage(const QByteArray& ABuf)
{
    QStringList log {QStringLiteral("begin")};
    const QString text = QString::fromUtf8(ABuf);
    log << QStringLiteral("长度=%1，%2").arg(ABuf.size()).arg(text);
    const auto end = [&log]() {
        log << QStringLiteral("end");
        printcomponent_detail::WriteLines(log, QStringLiteral("HandleMessage"));
    };
    if (ABuf.isEmpty()) {
        log << QStringLiteral("Length=0，退出");
        end();
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(ABuf, &error);
    const QJsonObject o = doc.object();
    const QString cmd = o.value(QLatin1String("cmd")).toString();
    const QJsonValue id = o.value(QLatin1String("requestID"));
    // The ID may come back as a JSON number or a string; both become text, so 7 and "7" match the
    // same request.
    const QString requestID = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    // Malformed JSON and JSON that is not an object end here too, the latter because doc.object()
    // is then empty and has no cmd.
    if (error.error != QJsonParseError::NoError || cmd.isEmpty() || requestID.isEmpty()) {
        log << QStringLiteral("Cmd或者RequestID为空，退出");
        end();
        return;
    }
    if (cmd.compare(QLatin1String("notifyPrintResult"), Qt::CaseInsensitive) == 0) {
        log << QStringLiteral("notifyPrintResult，忽略");
        end();
        return;
    }
    log << QStringLiteral("cmd=%1，requestID=%2").arg(cmd, requestID);
    // Stores the full text, not the parsed object; the waiting sender parses it again into its own
    // response type.
    PrinterManager32MessageList().AddOne(cmd, requestID, text);
    end();
}

// ---------------------------------------------------------------- generic client

TCainiaoWebSocketClientBase::TCainiaoWebSocketClientBase(const QString& AClassName)
    : FClassName(AClassName)
{
}

QString TCainiaoWebSocketClientBase::CommandName() const
{
    // Works on a copy, as remove() changes the string in place. A name without the prefix comes
    // back unchanged. The two printer configurations stay apart in the log as SetPrinterConfig_002
    // and SetPrinterConfig_004.
    QString s = FClassName;
    return s.remove(QStringLiteral("TCainiaoWebSocketClient_"));
}

qint64 TCainiaoWebSocketClientBase::NextTaskNumber()
{
    return ++printcomponent_detail::Counter();
}

QString TCainiaoWebSocketClientBase::NextRequestID()
{
    return QStringLiteral("VR-%1").arg(NextTaskNumber());
}

// Blocks the calling thread until the reply, a failure or the time-out. It must not run on the
// link's thread, where the reply could never be received. True means that a reply was decoded; its
// status is left to the caller. Error lines are appended, not reset, so reusing a client object
// keeps those of earlier calls.
bool TCainiaoWebSocketClientBase::SendCommand_ReturnJson(const QString& ACmd, int ATimeOutMillSeconds)
{
    using namespace printcomponent_detail;
    if (!TPrinterManager32::DllIsLoad()) {
        FErrorList << QStringLiteral("尚未连接CAINIAO打印组件，无法发送命令") << ReopenAdvice();
        return false;
    }
    // Taken before AddRequestMembers runs, and kept in the member because the reply is searched by
    // this exact text.
    FRequestID = NextRequestID();
    TJsonOrderedObject request;
    request.Add(QStringLiteral("cmd"), ACmd)
        .Add(QStringLiteral("requestID"), FRequestID)
        .Add(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!AddRequestMembers(request))
        return false;
    FRequestJsonString = request.ToJsonText();

    TPrinterManager32MessageList& list = PrinterManager32MessageList();
    // Replies nobody waits for any more do not pile up.
    list.DeleteOldItems();
    // The list is searched only after this call, yet a very fast reply is not lost: it is stored
    // in the list until it is picked.
    const int sent = TPrinterManager32::SendJsonText(FRequestJsonString);
    TBasicTextFileLogUtils::WriteToFile_Auto(QString(82, QLatin1Char('-')), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(
        QStringLiteral("WebSocket.SendCommand：%1").arg(CommandName()), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(
        QStringLiteral("WebSocket.SendCommand：%1").arg(FRequestJsonString), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(
        QStringLiteral("WebSocket.SendCommand：发送结果%1").arg(sent), 0);
    if (sent != 0) {
        FErrorList << QStringLiteral("%1的命令没有发送到CAINIAO打印组件（代码%2）").arg(TaskText()).arg(sent);
        if (sent == -1)
            FErrorList << QStringLiteral("原因分析：与CAINIAO打印组件的连接已断开");
        FErrorList << ReopenAdvice();
        return false;
    }

    QElapsedTimer waited;
    waited.start();
    bool first = true;
    while (waited.elapsed() < ATimeOutMillSeconds) {
        // The first round searches without sleeping, as the reply may already be there. Later
        // rounds sleep until something is added, at most 300 ms or the time left: with a time-out
        // of 1000 and 900 elapsed, 100 ms. The slice also bounds the delay for a reply that came
        // in between the last search and this count.
        const quint64 known = list.AddedCount();
        if (!first)
            list.WaitForAdded(
                known, int(std::min<qint64>(WaitSliceMs, ATimeOutMillSeconds - waited.elapsed())));
        first = false;
        int remain = 0;
        QString body;
        // A wake-up may belong to another command's reply, which stays in the list for its own
        // sender.
        if (!list.PickMessageBody_ByCmdAndRequestID(ACmd, FRequestID, remain, body))
            continue;
        FResponseJsonString = body;
        FSpendMillSeconds = int(waited.elapsed());
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("WebSocket.ReceiveJson：%1").arg(CommandName()), 0);
        TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("WebSocket.ReceiveJson：%1").arg(body), 0);
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("WebSocket.ReceiveJson：耗时%1毫秒").arg(FSpendMillSeconds), 0);
        QString error;
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
        if (!doc.isObject())
            error = QStringLiteral("返回内容不是Json对象");
        else
            Decode(doc.object(), error);
        // Decode reports trouble through the error text, so an empty text is what counts as
        // success here.
        if (error.isEmpty()) {
            TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("WebSocket.ReceiveJson：DeJson成功"), 0);
            return true;
        }
        FErrorList << QStringLiteral("CAINIAO打印组件的回答无法识别（%1）：%2").arg(TaskText(), error)
                   << QString() << QStringLiteral("回答的内容如下：") << body;
        TBasicTextFileLogUtils::WriteToFile_Auto(
            QStringLiteral("WebSocket.ReceiveJson：DeJson失败，%1").arg(body), 0);
        return false;
    }
    // Only the waiting ends: the request is not withdrawn, and a late reply stays in the list
    // until it is cleaned out.
    FErrorList
        << QStringLiteral("接收超时，可能CAINIAO打印组件未运行(等待时间为%1毫秒)").arg(ATimeOutMillSeconds)
        << QStringLiteral("没有完成的操作：%1").arg(TaskText());
    TBasicTextFileLogUtils::WriteToFile_Auto(
        QStringLiteral("WebSocket.ReceiveJson超时，%1毫秒").arg(ATimeOutMillSeconds), 0);
    return false;
}

// ---------------------------------------------------------------- replies

void TCainiaoWebSocketResponse_Status::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "cmd", cmd);
    R.Str(O, "requestID", requestID);
    R.Str(O, "status", status);
    R.Str(O, "msg", msg);
}

void TCainiaoWebSocketResponse_GetAgentInfo::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    // Read is not virtual and hides the one of the base, so the base part has to be called
    // explicitly. Without it status would stay empty and IsSuccess() would be false.
    TCainiaoWebSocketResponse_Status::Read(R, O);
    R.Str(O, "version", version);
}

void TCainiaoWebSocketResponse_Print::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    TCainiaoWebSocketResponse_Status::Read(R, O);
    R.Str(O, "taskID", taskID);
    R.Str(O, "previewURL", previewURL);
    R.StrList(O, "previewImage", previewImage);
}

// ---------------------------------------------------------------- commands

bool TCainiaoWebSocketClient_GetAgentInfo::Do_GetAgentInfo(bool AShowErrors)
{
    if (SendCommand_ReturnJson(QStringLiteral("getAgentInfo"), TimeOutMs))
        return true;
    printcomponent_detail::ShowError(AShowErrors, ErrorText());
    return false;
}

QString TCainiaoWebSocketClient_GetAgentInfo::GetClientVersion(bool AShowErrors)
{
    TCainiaoWebSocketClient_GetAgentInfo client;
    // An empty result stands both for a failed call and for a reply that carries no version.
    return client.Do_GetAgentInfo(AShowErrors) ? client.Response()->version : QString();
}

QString TCainiaoCustomAreaUtils::MakeCustomAreaJsonString(
    const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    // A remark alone is dropped, since it is only sent as data for a template. The empty result
    // later makes AddRequestMembers send the print data alone.
    if (ACustomAreaTemplateUrl.isEmpty())
        return QString();
    TJsonOrderedObject data;
    data.Add(QStringLiteral("remark"), ARemark);
    TJsonOrderedObject o;
    o.Add(QStringLiteral("data"), data).Add(QStringLiteral("templateURL"), ACustomAreaTemplateUrl);
    return o.ToJsonText();
}

// Must come before Do_Preview or Do_Print. The print data is parsed only when the request is
// built, so bad JSON shows up there and not here. APreview has to fit the method called next,
// because that method sets the time-out and judges the reply.
void TCainiaoWebSocketClient_Print::SetTask(const QString& APrinterName, const QString& APrintData,
    const QString& ACustomAreaTemplateUrl, const QString& ARemark, bool APreview)
{
    FPrinterName = APrinterName;
    FPrintData = APrintData;
    FCustomAreaJson = TCainiaoCustomAreaUtils::MakeCustomAreaJsonString(ACustomAreaTemplateUrl, ARemark);
    FPreview = APreview;
}

bool TCainiaoWebSocketClient_Print::AddRequestMembers(TJsonOrderedObject& ARequest)
{
    std::vector<TJsonOrderedObject> contents;
    const auto standard = TJsonOrderedObject::FromObjectText(FPrintData);
    if (!standard) {
        FErrorList << QStringLiteral("电子面单打印数据不是有效的Json格式，无法打印");
        return false;
    }
    // The order matters: the waybill is the first content and the custom area, if there is one,
    // the second.
    contents.push_back(*standard);
    // This text was produced by MakeCustomAreaJsonString as an object, so the parse result is used
    // without a test like the one above.
    if (!FCustomAreaJson.isEmpty())
        contents.push_back(*TJsonOrderedObject::FromObjectText(FCustomAreaJson));
    // Task and document carry the same number, as each task here holds exactly one document.
    const QString number = QString::number(NextTaskNumber());
    TJsonOrderedObject document;
    document.Add(QStringLiteral("documentID"), number).Add(QStringLiteral("contents"), contents);
    TJsonOrderedObject task;
    task.Add(QStringLiteral("taskID"), number)
        .Add(QStringLiteral("preview"), FPreview)
        .Add(QStringLiteral("printer"), FPrinterName)
        .Add(QStringLiteral("previewType"), FPreview ? QStringLiteral("image") : QString())
        .Add(QStringLiteral("firstDocumentNumber"), 0)
        .Add(QStringLiteral("totalDocumentCount"), 0)
        .Add(QStringLiteral("documents"), std::vector<TJsonOrderedObject> {document});
    ARequest.Add(QStringLiteral("task"), task);
    return true;
}

namespace printcomponent_detail {

// A delivered reply that does not say success is a failure.
bool CheckStatus(TCainiaoWebSocketClientBase& AClient, const TCainiaoWebSocketResponse_Status& AReply)
{
    if (AReply.IsSuccess())
        return true;
    // The status comes first and the component's own message after it, so the caller's box has at
    // least one line even when msg is empty.
    AClient.FErrorList << QStringLiteral("CAINIAO打印组件返回失败：%1").arg(AReply.status);
    if (!AReply.msg.isEmpty())
        AClient.FErrorList << AReply.msg;
    return false;
}

} // namespace printcomponent_detail

bool TCainiaoWebSocketClient_Print::Do_Preview(bool AShowErrors, QString& AImageUrl)
{
    AImageUrl.clear();
    // The short circuit matters: FResponse is dereferenced only after a reply has been decoded
    // into it. A successful status is still not enough for a preview, which needs an image as
    // well.
    bool ok = SendCommand_ReturnJson(QStringLiteral("print"), PreviewTimeOutMs)
        && printcomponent_detail::CheckStatus(*this, *FResponse);
    if (ok && FResponse->previewImage.isEmpty()) {
        FErrorList << QStringLiteral("CAINIAO打印组件没有返回电子面单预览图片");
        ok = false;
    }
    if (!ok) {
        printcomponent_detail::ShowError(AShowErrors, ErrorText());
        return false;
    }
    // Further images, if the reply has them, are ignored.
    AImageUrl = FResponse->previewImage.first();
    return true;
}

// False after a time-out does not prove that nothing was printed, because the task had already
// been queued to the component. Printing again may then give a second copy.
bool TCainiaoWebSocketClient_Print::Do_Print(bool AShowErrors)
{
    if (SendCommand_ReturnJson(QStringLiteral("print"), PrintTimeOutMs)
        && printcomponent_detail::CheckStatus(*this, *FResponse))
        return true;
    printcomponent_detail::ShowError(AShowErrors, ErrorText());
    return false;
}

QString TCainiaoWebSocketClient_Print::GetPreviewJpgUrl(bool AShowErrors, const QString& APrinterName,
    const QString& APrintData, const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    TCainiaoWebSocketClient_Print client;
    client.SetTask(APrinterName, APrintData, ACustomAreaTemplateUrl, ARemark, true);
    QString url;
    return client.Do_Preview(AShowErrors, url) ? url : QString();
}

bool TCainiaoWebSocketClient_Print::Print(bool AShowErrors, const QString& APrinterName,
    const QString& APrintData, const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    TCainiaoWebSocketClient_Print client;
    client.SetTask(APrinterName, APrintData, ACustomAreaTemplateUrl, ARemark, false);
    return client.Do_Print(AShowErrors);
}

bool TCainiaoWebSocketClient_SetPrinterConfig::AddRequestMembers(TJsonOrderedObject& ARequest)
{
    TJsonOrderedObject printer;
    printer.Add(QStringLiteral("name"), PrinterName)
        .Add(QStringLiteral("needTopLogo"), NeedTopLogo)
        .Add(QStringLiteral("needBottomLogo"), NeedBottomLogo);
    // Without offsets the members are left out altogether, not sent as 0, so the request says
    // nothing about position or paper size.
    if (FWithOffset) {
        TJsonOrderedObject paper;
        paper.Add(QStringLiteral("width"), PaperWidth).Add(QStringLiteral("height"), PaperHeight);
        printer.Add(QStringLiteral("horizontalOffset"), HorizontalOffset)
            .Add(QStringLiteral("verticalOffset"), VerticalOffset)
            .Add(QStringLiteral("paperSize"), paper);
    }
    ARequest.Add(QStringLiteral("printer"), printer);
    return true;
}

bool TCainiaoWebSocketClient_SetPrinterConfig::Do_Set(bool AShowErrors)
{
    if (!SendCommand_ReturnJson(QStringLiteral("setPrinterConfig"), TimeOutMs)) {
        printcomponent_detail::ShowError(AShowErrors, ErrorText());
        return false;
    }
    if (FResponse->IsSuccess())
        return true;
    // Falls back to the status when msg is empty. If both are empty, no box appears and only the
    // false result remains. Unlike CheckStatus, this shows the component's words alone under a
    // caption of their own.
    const QString msg = FResponse->msg.isEmpty() ? FResponse->status : FResponse->msg;
    FErrorList << msg;
    printcomponent_detail::ShowError(AShowErrors, msg, QStringLiteral("设置打印机出错"));
    return false;
}

// ---------------------------------------------------------------- facade

QString TCainiaoClientFunctions::GetClientVersion(bool AShowErrors)
{
    return TCainiaoWebSocketClient_GetAgentInfo::GetClientVersion(AShowErrors);
}

QString TCainiaoClientFunctions::GetJpgUrl(bool AShowErrors, const QString& APrinterName,
    const QString& APrintData, const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    return TCainiaoWebSocketClient_Print::GetPreviewJpgUrl(
        AShowErrors, APrinterName, APrintData, ACustomAreaTemplateUrl, ARemark);
}

bool TCainiaoClientFunctions::Print(bool AShowErrors, const QString& APrinterName, const QString& APrintData,
    const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    return TCainiaoWebSocketClient_Print::Print(
        AShowErrors, APrinterName, APrintData, ACustomAreaTemplateUrl, ARemark);
}

bool TCainiaoClientFunctions::SetPrinterConfig_NeedLogo(
    bool AShowErrors, const QString& APrinterName, bool ANeedTopLogo, bool ANeedBottomLogo)
{
    TCainiaoWebSocketClient_SetPrinterConfig client(false);
    client.PrinterName = APrinterName;
    client.NeedTopLogo = ANeedTopLogo;
    client.NeedBottomLogo = ANeedBottomLogo;
    return client.Do_Set(AShowErrors);
}

bool TCainiaoClientFunctions::SetPrinterConfig_NeedLogoOffset(bool AShowErrors, const QString& APrinterName,
    bool ANeedTopLogo, bool ANeedBottomLogo, int APaperWidth, int APaperHeight, double AHorOffset,
    double AVerOffset)
{
    TCainiaoWebSocketClient_SetPrinterConfig client(true);
    client.PrinterName = APrinterName;
    client.NeedTopLogo = ANeedTopLogo;
    client.NeedBottomLogo = ANeedBottomLogo;
    client.PaperWidth = APaperWidth;
    client.PaperHeight = APaperHeight;
    client.HorizontalOffset = AHorOffset;
    client.VerticalOffset = AVerOffset;
    return client.Do_Set(AShowErrors);
}

QString TCainiaoClientFunctions::Sub_GetJpgUrl_WithLogo(bool AShowErrors, const QString& APrinterName,
    const QString& APrintData, const QString& ACustomAreaTemplateUrl, const QString& ARemark)
{
    // The logo setting is sent as a separate command before the preview and is not put back
    // afterwards.
    if (!SetPrinterConfig_NeedLogo(AShowErrors, APrinterName, true, true))
        return QString();
    return GetJpgUrl(AShowErrors, APrinterName, APrintData, ACustomAreaTemplateUrl, ARemark);
}

// ---------------------------------------------------------------- presence

QString TCainiaoClientManager::InstallAdviceText()
{
    return QStringList {
        QStringLiteral("菜鸟电子面单需要菜鸟CAINIAO打印组件支持，您的电脑上尚未运行CAINIAO打印组件！"),
        QStringLiteral("可能原因如下："),
        QStringLiteral("1、CAINIAO打印组件被您关闭了，请重新打开或者重启电脑"),
        QStringLiteral("2、CAINIAO打印组件未安装，请下载安装"),
        QStringLiteral("3、岚杉软件版本过低，请升级岚杉软件")}
        .join(QStringLiteral("\r\n\r\n"));
}

bool TCainiaoClientManager::Check_CainiaoClientIsRunning(bool AShowErrors)
{
    const auto fail = [AShowErrors]() {
        // Dropping the link makes the next check start with a fresh connect instead of asking over
        // a dead one.
        TPrinterManager32::FreeDll();
        // The help article says how to start or install the component.
        if (AShowErrors)
            TProcedure::MsgBoxWithHelpID(nullptr, InstallAdviceText(), QStringLiteral("错误"), 155, 16);
        return false;
    };
    // A failed connect is final and is not tried again. The inner calls get false so that the user
    // sees one advice box instead of a box for each failed step.
    if (!TPrinterManager32::DllIsLoad() && !TPrinterManager32::LoadDll(false))
        return fail();
    if (!TCainiaoClientFunctions::GetClientVersion(false).isEmpty())
        return true;
    // A held link may have died unnoticed, hence one reconnect and a second question. In the worst
    // case the check takes about 8 seconds: two connects of 3 and two version requests of 1.
    if (TPrinterManager32::ReLoadDll(false) && !TCainiaoClientFunctions::GetClientVersion(false).isEmpty())
        return true;
    return fail();
}
