#pragma once
// What the direct courier clients (Yunda, Anneng, Ky, Sure, Unitop) share:
// their hosts and the system's own credentials as settings, the courier HTTP
// post, the order number sent to a courier, timestamps, digests, and a small
// XML writer and reader for the two couriers that speak XML.
//
// Nothing here throws or shows a box: failures come back as texts.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TSettingField_Ewb;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class TDirectCourier { Yunda, Anneng, Ky, Sure, Unitop };

// Section [DirectCouriers] of "ManualConfig.ini" beside the program overrides
// these. The roots are the courier servers' base addresses; the keys and
// secrets are the ones each courier issued to this software.
struct TDirectCourierSettings {
    QString YundaRoot;
    QString AnnengRoot;
    QString AnnengAppCode = QStringLiteral("VR");
    QString AnnengAppSecret;
    QString KyRoot;
    QString KyAppKey;
    QString KyAppSecret;
    QString KyPlatformFlag;
    QString SureGatewayRoot;
    QString SureAppKey;
    QString SureSecretKey;
    QString SureClientId = QStringLiteral("vrel");
    QString SureClientName = QStringLiteral("岚杉软件");
    // Root of the maker's web service that hands out the Sure token.
    QString SureTokenRoot;
    QString UnitopRoot;

    // The keys of the section a courier's labels need and that are empty.
    QStringList MissingKeys(TDirectCourier ACourier) const;
    // What the shop is told when MissingKeys is not empty: which courier's
    // platform is not set up and where to set it; "" when all are set.
    QString MissingText(TDirectCourier ACourier) const;
    static QString CourierName(TDirectCourier ACourier);

    static const TDirectCourierSettings& Current();
    static void SetCurrent(const TDirectCourierSettings& ASettings);
    static void ResetCurrent();
};

struct TCourierXmlNode;

class TCourierUtils {
public:
    TCourierUtils() = delete;
    // "VR-yyyymmdd-hhnnss-<n>", at most 32 characters; n is a non-negative
    // tick that never repeats within the process followed by four digits
    // drawn once per process, so neither two orders of one run nor two runs
    // or workstations in the same millisecond share a number.
    static QString GenerateTradeOrderID32();
    // Milliseconds since 1970 UTC of the nearest whole second (ends in "000").
    static QString GetTimeStampLong();
    static QString Md5Hex(const QString& AText, bool AUpperCase = false);
    // Base64 of the UTF-8 bytes in MIME layout: CR LF after every 76 characters.
    static QString ToBase64Mime(const QString& AText);
    // A root and a path joined with exactly the path's own slashes.
    static QString JoinUrl(const QString& ARoot, const QString& APath);
    // "" when the address may carry a token or secret: https, or http to a
    // loopback host; otherwise the reason.
    static QString CheckSafeUrl(const QString& AUrl);
    // Trimmed text in braces (or square brackets when AOrArray).
    static bool IsJsonString(const QString& S, bool AOrArray = false);
    static bool IsXmlString(const QString& S);
    // "(<first 20>..<last 10>)" of an answer for messages.
    static QString HeadAndTail(const QString& S);
    // Each line followed by CR LF.
    static QString JoinLines(const QStringList& ALines);
    // One line of the daily log.
    static void Log(const QString& ALine);
    // The checks of a JSON answer: empty, or not in braces (with its head and
    // tail when AWithHeadAndTail, else the answer on its own line). False
    // with the line added.
    static bool CheckJsonAnswer(const QString& AText, QStringList& AErrors, bool AWithHeadAndTail);
    // The root of an XML answer of the courier (its name in the messages),
    // or nullopt with the line added.
    static std::optional<TCourierXmlNode> ReadXmlAnswer(
        const QString& AText, const QString& ACourier, QStringList& AErrors);
    // AText with each secret replaced by its name (secrets shorter than 4
    // characters are left, they would mask ordinary words).
    static QString MaskSecrets(const QString& AText, const QList<QPair<QString, QString>>& ASecretsAndNames);
    // A request as the log and the print records keep it: the client's own
    // secrets replaced by their names, then TCourierRequestMask (the log's
    // masking of fields named after a secret). The only form in which a
    // request is kept.
    static QString MaskedRequest(
        const QString& AText, const QList<QPair<QString, QString>>& ASecretsAndNames);

    // The head line of an answer in the daily log: "<AName>" and, for the
    // answer to an asked row, "（订单号：<order number>）" after it.
    static QString AnswerHeadLine(const QString& AName, const QString& AAskedOrderNo);
    // Writes an answer to the daily log as one entry, in one write: the head
    // line (with the log's time prefix), the transport error, the answer
    // (both trimmed) and a line of 27 "-" that closes it. An entry cut
    // short has no closing line.
    static void LogAnswer(const QString& AName, const QString& AAskedOrderNo, const QString& AHttpError,
        const QString& AAnswer);
};

// The courier HTTP post: UTF-8 body, the browser-like headers every courier
// gets, read time-out (below 500 taken as seconds). True with the answer for
// status 200; otherwise "Http异常代码%d" or "数据发送到服务器时发生异常，" and the reason.
struct TCourierPost {
    TCourierPost() = default;
    TCourierPost(const QString& AUrl, const QByteArray& AContentType, const QString& ABody, int ATimeOut,
        const QString& ALogCaption)
        : Url(AUrl)
        , ContentType(AContentType)
        , Body(ABody.toUtf8())
        , TimeOutMillSeconds(ATimeOut)
        , LogCaption(ALogCaption)
    {
    }

    QString Url;
    QByteArray Method = "POST";
    QByteArray ContentType;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> ExtraHeaders;
    int TimeOutMillSeconds = 10000;
    QString LogCaption;
    QStringList LogHiddenFormFields;
    // The order number of the asked row this request belongs to; its answer
    // is logged with it, so that a restart finds that answer and no other.
    QString AskedOrderNo;

    bool Run(QString& AHttpErrorText, QString& AResponseText) const;
    // Run between the log lines every courier writes: dashes, "<caption>.Request"
    // and ARequestLines, then the answer's entry (LogAnswer) headed
    // "<caption>.Response" with AskedOrderNo.
    bool RunLogged(const QString& ACaption, const QStringList& ARequestLines, QString& AHttpErrorText,
        QString& AResponseText) const;
};

// An element of the XML the couriers exchange: a leaf with text or a parent
// with children, written in the order they were added.
struct TCourierXmlNode {
    QString Name;
    QString Text;
    std::vector<TCourierXmlNode> Children;
    bool IsParent = false;
    // An element of an array: its own fields sit two levels below its tag.
    bool IsArrayItem = false;

    TCourierXmlNode() = default;
    explicit TCourierXmlNode(const QString& AName, bool AIsParent = true)
        : Name(AName)
        , IsParent(AIsParent)
    {
    }
    TCourierXmlNode& Add(const QString& AName, const QString& AText);
    TCourierXmlNode& Add(const QString& AName, qint64 AValue);
    TCourierXmlNode& AddFloat(const QString& AName, double AValue);
    TCourierXmlNode& AddChild(TCourierXmlNode AChild);
    // One element of the array this node is (marked IsArrayItem).
    TCourierXmlNode& AddArrayItem(TCourierXmlNode AItem);

    // The first child of that name (exact), or nullptr.
    const TCourierXmlNode* Child(const QString& AName) const;
    QString ChildText(const QString& AName) const;
};

class TCourierXml {
public:
    TCourierXml() = delete;
    // The children of ATop, one line each, two spaces per level, joined by
    // CR LF without a final one; no declaration; the fields of an array's
    // element two levels below the element's tag. With a root name they are
    // wrapped in that element at level 0, else they start at level 1. A text
    // with < > & ' or a double quote, or a field named in ACDATAFields, goes
    // into CDATA ("]]>" inside is split over two sections).
    static QString ToXmlString(
        const TCourierXmlNode& ATop, const QString& ARootNodeName, const QStringList& ACDATAFields = {});
    static QString CData(const QString& AText);
    // The document's root element, or nullopt when the text is no XML.
    static std::optional<TCourierXmlNode> Parse(const QString& AText);
    // A float as its shortest text with "." as the decimal point.
    static QString FloatText(double AValue);
};

// The shop's own accounts with the direct couriers: the per-database
// settings (TSettingField_Ewb of Sys()), or what a test installs.
class TDirectCourierAccount {
public:
    TDirectCourierAccount() = delete;
    using TSource = std::function<const TSettingField_Ewb*()>;
    static void SetSource(TSource ASource);
    // Empty accounts when there are no settings.
    static const TSettingField_Ewb& Current();
};
