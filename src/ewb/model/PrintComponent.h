#pragma once
// The local Cainiao print component, reached over its WebSocket (default
// "ws://localhost:13528", [Cainiao] PrintComponentUrl of "ManualConfig.ini").
//
// The socket lives on a thread of its own (TPrinterManager32); what it
// receives goes into the process-wide message list and wakes a waiting
// sender. A command (TCainiaoWebSocketClient) is sent from the calling thread,
// which then waits for the reply with its command and request ID, at most the
// command's time-out; it never runs an event loop of its own meanwhile.
// Print data goes into a print request as parsed JSON, never pasted as text.
// Failures end as false with lines in ErrorText(); the facade
// TCainiaoClientFunctions shows them when asked to.

#include "ewb/model/CainiaoGateway.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <deque>
#include <memory>

struct TPrinterManager32Message {
    qint64 RecvTickCount = 0; // steady milliseconds at arrival
    QString cmd;
    QString requestID;
    QString MessageBody;
};

class TPrinterManager32MessageList {
public:
    void AddOne(const QString& ACmd, const QString& ARequestID, const QString& AMessageBody);
    // The newest message with exactly this request ID and this command (any
    // case); it is removed. ARemainCount: the messages left.
    bool PickMessageBody_ByCmdAndRequestID(
        const QString& ACmd, const QString& ARequestID, int& ARemainCount, QString& AMessageBody);
    // Keeps the 29 newest and whatever arrived within the last minute.
    void DeleteOldItems();
    int Count() const;
    void Clear();
    // The number of messages ever added; WaitForAdded waits (at most AMs)
    // until it differs from AKnown.
    quint64 AddedCount() const;
    void WaitForAdded(quint64 AKnown, int AMs);

    static qint64 TickCount();

private:
    mutable QMutex FLock;
    QWaitCondition FAdded;
    std::deque<TPrinterManager32Message> FItems;
    quint64 FAddedCount = 0;
};

TPrinterManager32MessageList& PrinterManager32MessageList();

// The connection to the component (the bridge of the design).
class TPrinterManager32 {
public:
    TPrinterManager32() = delete;
    // Connects to the component's address; false (shown as an error box when
    // AShowError) when it cannot be reached within 3 s.
    static bool LoadDll(bool AShowError);
    static bool FreeDll();
    static bool ReLoadDll(bool AShowError);
    static bool DllIsLoad();
    // 0 sent, -1 not connected, -99 no connection was ever made.
    static int SendJsonText(const QString& AMessage);
    // One received message (on the socket's thread): logged, dropped without
    // cmd or requestID and for "notifyPrintResult", else added to the list.
    static void HandleMessage(const QByteArray& ABuf);
};

// ---------------------------------------------------------------- commands

class TCainiaoWebSocketClientBase {
public:
    explicit TCainiaoWebSocketClientBase(const QString& AClassName);
    virtual ~TCainiaoWebSocketClientBase() = default;
    TCainiaoWebSocketClientBase(const TCainiaoWebSocketClientBase&) = delete;
    TCainiaoWebSocketClientBase& operator=(const TCainiaoWebSocketClientBase&) = delete;

    bool SendCommand_ReturnJson(const QString& ACmd, int ATimeOutMillSeconds);
    QString ErrorText() const { return FErrorList.join(QStringLiteral("\r\n")); }
    // The class name after "TCainiaoWebSocketClient_" ("Print").
    QString CommandName() const;
    // "VR-<n>" from a counter that only grows.
    static QString NextRequestID();
    static qint64 NextTaskNumber();

    QString FRequestJsonString;
    QString FResponseJsonString;
    QStringList FErrorList;
    int FSpendMillSeconds = -999;
    QString FRequestID;

protected:
    // The request members after cmd, requestID and version; false (with
    // error lines) when the request cannot be built.
    virtual bool AddRequestMembers(TJsonOrderedObject& ARequest) = 0;
    virtual bool Decode(const QJsonObject& AObject, QString& AError) = 0;
    // What the command asks of the component, as the shop's messages name it.
    virtual QString TaskText() const = 0;

private:
    QString FClassName;
};

struct TCainiaoWebSocketResponse_Status {
    QString cmd, requestID, status, msg;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
    bool IsSuccess() const { return status.compare(QLatin1String("success"), Qt::CaseInsensitive) == 0; }
};

struct TCainiaoWebSocketResponse_GetAgentInfo : TCainiaoWebSocketResponse_Status {
    QString version;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct TCainiaoWebSocketResponse_Print : TCainiaoWebSocketResponse_Status {
    QString taskID, previewURL;
    QStringList previewImage;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

template <class TResponse> class TCainiaoWebSocketClient : public TCainiaoWebSocketClientBase {
public:
    using TCainiaoWebSocketClientBase::TCainiaoWebSocketClientBase;
    const TResponse* Response() const { return FResponse.get(); }

protected:
    bool Decode(const QJsonObject& AObject, QString& AError) override
    {
        FResponse = TCainiaoJsonReader::ReadRecord<TResponse>(AObject, AError);
        return FResponse != nullptr;
    }
    std::unique_ptr<TResponse> FResponse;
};

class TCainiaoWebSocketClient_GetAgentInfo
    : public TCainiaoWebSocketClient<TCainiaoWebSocketResponse_GetAgentInfo> {
public:
    TCainiaoWebSocketClient_GetAgentInfo()
        : TCainiaoWebSocketClient(QStringLiteral("TCainiaoWebSocketClient_GetAgentInfo"))
    {
    }
    static constexpr int TimeOutMs = 1000;
    bool Do_GetAgentInfo(bool AShowErrors);
    // The component's version; "" when it does not answer.
    static QString GetClientVersion(bool AShowErrors);

protected:
    bool AddRequestMembers(TJsonOrderedObject&) override { return true; }
    QString TaskText() const override { return QStringLiteral("读取CAINIAO打印组件的版本"); }
};

class TCainiaoWebSocketClient_Print : public TCainiaoWebSocketClient<TCainiaoWebSocketResponse_Print> {
public:
    TCainiaoWebSocketClient_Print()
        : TCainiaoWebSocketClient(QStringLiteral("TCainiaoWebSocketClient_Print"))
    {
    }
    static constexpr int PreviewTimeOutMs = 15000;
    static constexpr int PrintTimeOutMs = 8000;

    // The task: the print data (a JSON object) first, the custom area (when
    // an address is given) second.
    void SetTask(const QString& APrinterName, const QString& APrintData,
        const QString& ACustomAreaTemplateUrl, const QString& ARemark, bool APreview);
    bool Do_Preview(bool AShowErrors, QString& AImageUrl);
    bool Do_Print(bool AShowErrors);

    static QString GetPreviewJpgUrl(bool AShowErrors, const QString& APrinterName, const QString& APrintData,
        const QString& ACustomAreaTemplateUrl, const QString& ARemark);
    static bool Print(bool AShowErrors, const QString& APrinterName, const QString& APrintData,
        const QString& ACustomAreaTemplateUrl, const QString& ARemark);

protected:
    bool AddRequestMembers(TJsonOrderedObject& ARequest) override;
    QString TaskText() const override
    {
        return FPreview ? QStringLiteral("生成电子面单预览图片") : QStringLiteral("打印电子面单");
    }

private:
    QString FPrinterName, FPrintData, FCustomAreaJson;
    bool FPreview = false;
};

class TCainiaoWebSocketClient_SetPrinterConfig
    : public TCainiaoWebSocketClient<TCainiaoWebSocketResponse_Status> {
public:
    explicit TCainiaoWebSocketClient_SetPrinterConfig(bool AWithOffset)
        : TCainiaoWebSocketClient(AWithOffset
                ? QStringLiteral("TCainiaoWebSocketClient_SetPrinterConfig_004")
                : QStringLiteral("TCainiaoWebSocketClient_SetPrinterConfig_002"))
        , FWithOffset(AWithOffset)
    {
    }
    static constexpr int TimeOutMs = 5000;

    QString PrinterName;
    bool NeedTopLogo = false;
    bool NeedBottomLogo = false;
    double HorizontalOffset = 0;
    double VerticalOffset = 0;
    int PaperWidth = 0;
    int PaperHeight = 0;

    // Sends the configuration; a reply whose status is not success shows
    // its msg under "设置打印机出错".
    bool Do_Set(bool AShowErrors);

protected:
    bool AddRequestMembers(TJsonOrderedObject& ARequest) override;
    QString TaskText() const override { return QStringLiteral("设置打印机"); }

private:
    bool FWithOffset;
};

class TCainiaoCustomAreaUtils {
public:
    TCainiaoCustomAreaUtils() = delete;
    // {"data":{"remark":...},"templateURL":...}; "" without an address.
    static QString MakeCustomAreaJsonString(const QString& ACustomAreaTemplateUrl, const QString& ARemark);
};

// The one entry the electronic-waybill screens and actions use.
class TCainiaoClientFunctions {
public:
    TCainiaoClientFunctions() = delete;
    static QString GetClientVersion(bool AShowErrors);
    static QString GetJpgUrl(bool AShowErrors, const QString& APrinterName, const QString& APrintData,
        const QString& ACustomAreaTemplateUrl, const QString& ARemark);
    static bool Print(bool AShowErrors, const QString& APrinterName, const QString& APrintData,
        const QString& ACustomAreaTemplateUrl, const QString& ARemark);
    static bool SetPrinterConfig_NeedLogo(
        bool AShowErrors, const QString& APrinterName, bool ANeedTopLogo, bool ANeedBottomLogo);
    static bool SetPrinterConfig_NeedLogoOffset(bool AShowErrors, const QString& APrinterName,
        bool ANeedTopLogo, bool ANeedBottomLogo, int APaperWidth, int APaperHeight, double AHorOffset,
        double AVerOffset);
    // Both logos on, then the preview; "" when the configuration fails.
    static QString Sub_GetJpgUrl_WithLogo(bool AShowErrors, const QString& APrinterName,
        const QString& APrintData, const QString& ACustomAreaTemplateUrl, const QString& ARemark);
};

class TCainiaoClientManager {
public:
    TCainiaoClientManager() = delete;
    // Connects when needed and asks the version (once more after a
    // reconnect); shows the install advice when the component does not answer.
    static bool Check_CainiaoClientIsRunning(bool AShowErrors);
    static QString InstallAdviceText();
};
