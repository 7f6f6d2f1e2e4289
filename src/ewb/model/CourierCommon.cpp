/*
 * Serves the direct courier clients with settings, order numbers, checks of answers, log entries,
 * one HTTP post and a small XML tree. The settings are read from the ini file when Current() is
 * first called and then kept in a static holder; the account source is kept the same way.
 * RunLogged wraps Run, which fills either the error text or the answer text. CheckJsonAnswer and
 * ReadXmlAnswer then judge an answer by its outer characters, and ReadXmlAnswer goes on to
 * TCourierXml::Parse. On the way out, nodes built with the Add methods become text in ToXmlString,
 * which hands each child to the recursive WriteNode.
 */
#include "ewb/model/CourierCommon.h"

#include "app/CourierRequestMask.h"
#include "app/Sys.h"

#include "ewb/model/CainiaoGateway.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/HttpExchange.h"
#include "utils/system/IniFile.h"
#include "utils/system/TextFileLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

namespace couriercommon_detail {

// Empty means "not loaded yet": Current() then fills it from the ini file. SetCurrent() fills it
// without the file, and ResetCurrent() empties it so that the file is read again.
std::optional<TDirectCourierSettings>& Override()
{
    static std::optional<TDirectCourierSettings> value;
    return value;
}

TDirectCourierSettings LoadFromManualConfig()
{
    TDirectCourierSettings s;
    TMemIniFile ini(TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini"));
    const QString section = QStringLiteral("DirectCouriers");
    // The field is both the fallback and the target, so a key absent from the file leaves the
    // struct's own default standing, for example "VR" for AnnengAppCode.
    const auto read = [&ini, &section](const char* AKey, QString& AValue) {
        AValue = ini.ReadString(section, QLatin1String(AKey), AValue).trimmed();
    };
    read("YundaRoot", s.YundaRoot);
    read("AnnengRoot", s.AnnengRoot);
    read("AnnengAppCode", s.AnnengAppCode);
    read("AnnengAppSecret", s.AnnengAppSecret);
    read("KyRoot", s.KyRoot);
    read("KyAppKey", s.KyAppKey);
    read("KyAppSecret", s.KyAppSecret);
    read("KyPlatformFlag", s.KyPlatformFlag);
    read("SureGatewayRoot", s.SureGatewayRoot);
    read("SureAppKey", s.SureAppKey);
    read("SureSecretKey", s.SureSecretKey);
    read("SureClientId", s.SureClientId);
    read("SureClientName", s.SureClientName);
    read("SureTokenRoot", s.SureTokenRoot);
    read("UnitopRoot", s.UnitopRoot);
    return s;
}

// A leaf gives one line; a parent gives its opening tag, its children by recursion, and its
// closing tag. IsParent decides, not the presence of children, so a parent without children still
// gives two lines.
void WriteNode(const TCourierXmlNode& ANode, int ALevel, const QStringList& ACDATAFields, QStringList& AOut)
{
    const QString indent(ALevel * 2, QLatin1Char(' '));
    if (!ANode.IsParent) {
        static const QString specials = QStringLiteral("<>&'\"");
        // CDATA is chosen by field name or by content: "A&B" is wrapped even when its field is not
        // listed, while "AB" in an unlisted field is written bare.
        bool cdata = ACDATAFields.contains(ANode.Name);
        for (QChar c : ANode.Text)
            cdata = cdata || specials.contains(c);
        AOut << indent + QStringLiteral("<%1>").arg(ANode.Name)
                + (cdata ? TCourierXml::CData(ANode.Text) : ANode.Text)
                + QStringLiteral("</%1>").arg(ANode.Name);
        return;
    }
    AOut << indent + QStringLiteral("<%1>").arg(ANode.Name);
    // An array item at level 2 has its tags indented by 4 spaces and its fields, at level 4, by 8.
    for (const TCourierXmlNode& c : ANode.Children)
        WriteNode(c, ALevel + (ANode.IsArrayItem ? 2 : 1), ACDATAFields, AOut);
    AOut << indent + QStringLiteral("</%1>").arg(ANode.Name);
}

} // namespace couriercommon_detail

// ---------------------------------------------------------------- settings

QStringList TDirectCourierSettings::MissingKeys(TDirectCourier ACourier) const
{
    // The pairs point into this object, which is fine for the length of the call. Fields left out
    // here, such as AnnengAppCode or KyPlatformFlag, may be blank without the courier counting as
    // not set up.
    std::vector<std::pair<const char*, const QString*>> needed;
    switch (ACourier) {
    case TDirectCourier::Yunda:
        needed = {{"YundaRoot", &YundaRoot}};
        break;
    case TDirectCourier::Anneng:
        needed = {{"AnnengRoot", &AnnengRoot}, {"AnnengAppSecret", &AnnengAppSecret}};
        break;
    case TDirectCourier::Ky:
        needed = {{"KyRoot", &KyRoot}, {"KyAppKey", &KyAppKey}, {"KyAppSecret", &KyAppSecret}};
        break;
    case TDirectCourier::Sure:
        needed = {{"SureGatewayRoot", &SureGatewayRoot}, {"SureAppKey", &SureAppKey},
            {"SureSecretKey", &SureSecretKey}, {"SureTokenRoot", &SureTokenRoot}};
        break;
    case TDirectCourier::Unitop:
        needed = {{"UnitopRoot", &UnitopRoot}};
        break;
    }
    QStringList missing;
    // Trimmed again because settings installed through SetCurrent() did not pass through the
    // loader's trimming.
    for (const auto& [key, value] : needed)
        if (value->trimmed().isEmpty())
            missing << QLatin1String(key);
    return missing;
}

QString TDirectCourierSettings::CourierName(TDirectCourier ACourier)
{
    switch (ACourier) {
    case TDirectCourier::Yunda:
        return QStringLiteral("韵达");
    case TDirectCourier::Anneng:
        return QStringLiteral("安能");
    case TDirectCourier::Ky:
        return QStringLiteral("跨越");
    case TDirectCourier::Sure:
        return QStringLiteral("速尔");
    case TDirectCourier::Unitop:
        return QStringLiteral("全一");
    }
    return QString();
}

QString TDirectCourierSettings::MissingText(TDirectCourier ACourier) const
{
    const QStringList missing = MissingKeys(ACourier);
    if (missing.isEmpty())
        return QString();
    // The courier's name fills all three places of %1, and the list of keys fills %2.
    return QStringLiteral("%1开放平台的接口地址或密钥还没有设置，无法向%1取电子面单号。\n\n"
                          "请在程序目录下的“ManualConfig.ini”文件中，[DirectCouriers] 一节填写：%2"
                          "（由%1开放平台提供），保存后重新打开本程序再打印。")
        .arg(CourierName(ACourier), missing.join(QStringLiteral("、")));
}

// Edits to the ini file go unseen until ResetCurrent() or a restart. The reference points into the
// shared holder: SetCurrent() changes what it shows, and it must not be used after ResetCurrent().
const TDirectCourierSettings& TDirectCourierSettings::Current()
{
    auto& value = couriercommon_detail::Override();
    if (!value)
        value = couriercommon_detail::LoadFromManualConfig();
    return *value;
}

void TDirectCourierSettings::SetCurrent(const TDirectCourierSettings& ASettings)
{
    couriercommon_detail::Override() = ASettings;
}

void TDirectCourierSettings::ResetCurrent()
{
    couriercommon_detail::Override().reset();
}

// ---------------------------------------------------------------- utils

QString TCourierUtils::GenerateTradeOrderID32()
{
    static QMutex mutex;
    static qint64 last = -1;
    const QDateTime now = QDateTime::currentDateTime();
    // The remainder has at most nine digits, which bounds the length: 19 characters up to the last
    // dash, nine for the tick and four for the process make 32.
    qint64 tick = QDateTime::currentMSecsSinceEpoch() % 1000000000LL;
    {
        QMutexLocker lock(&mutex);
        // Covers a second call in the same millisecond as well as a clock set back: with last at
        // 5000, a call at 5000 gets 5001 and the next one 5002.
        if (tick <= last)
            tick = last + 1;
        last = tick;
    }
    // The tick tells this process's orders apart, the random part this
    // process from another run or workstation in the same millisecond.
    static const qint64 process = QRandomGenerator::system()->bounded(10000);
    // The factor leaves four digits free for the process part, 0 to 9999: tick 123456 and process
    // 42 give 1234560042. The product can exceed 32 bits, hence qint64.
    const QString s
        = QStringLiteral("VR-%1-%2-%3")
              .arg(now.toString(QStringLiteral("yyyyMMdd")), now.toString(QStringLiteral("HHmmss")))
              .arg(tick * 10000 + process);
    return s.left(32);
}

QString TCourierUtils::GetTimeStampLong()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Adding 500 before the integer division rounds to the nearest second: 1700000000499 gives
    // 1700000000000, and 1700000000500 gives 1700000001000.
    return QString::number((ms + 500) / 1000 * 1000);
}

QString TCourierUtils::Md5Hex(const QString& AText, bool AUpperCase)
{
    const QString hex
        = QString::fromLatin1(QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Md5).toHex());
    return AUpperCase ? hex.toUpper() : hex;
}

QString TCourierUtils::ToBase64Mime(const QString& AText)
{
    const QString b = QString::fromLatin1(AText.toUtf8().toBase64());
    QStringList lines;
    // 100 characters give lines of 76 and 24. The separator stands between lines only, so there is
    // none at the end, and an empty text stays empty.
    for (qsizetype i = 0; i < b.size(); i += 76)
        lines << b.mid(i, 76);
    return lines.join(QStringLiteral("\r\n"));
}

// "root//" and "/api" give "root/api", but "root" and "api" give "rootapi", so the path has to
// bring its own slash. An empty root gives an empty address instead of a bare path, and
// TCourierPost::Run refuses that.
QString TCourierUtils::JoinUrl(const QString& ARoot, const QString& APath)
{
    QString root = ARoot.trimmed();
    if (root.isEmpty())
        return QString();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + APath;
}

QString TCourierUtils::CheckSafeUrl(const QString& AUrl)
{
    return TCainiaoConst::CheckSafeUrl(AUrl);
}

// Looks at the first and last characters only: "{abc}" passes, so true does not mean that the text
// will parse.
bool TCourierUtils::IsJsonString(const QString& S, bool AOrArray)
{
    const QString t = S.trimmed();
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        return true;
    return AOrArray && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

bool TCourierUtils::IsXmlString(const QString& S)
{
    const QString t = S.trimmed();
    return t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'));
}

// In a text shorter than 30 characters the two parts overlap: "abc" gives "(abc..abc)".
QString TCourierUtils::HeadAndTail(const QString& S)
{
    return QStringLiteral("(%1..%2)").arg(S.left(20), S.right(10));
}

QString TCourierUtils::JoinLines(const QStringList& ALines)
{
    QString s;
    for (const QString& line : ALines)
        s += line + QStringLiteral("\r\n");
    return s;
}

void TCourierUtils::Log(const QString& ALine)
{
    TBasicTextFileLogUtils::WriteToFile_Auto(ALine, 0);
}

// AErrors is added to and never cleared, so lines from earlier steps stay. Arrays are accepted as
// well as objects, and a caller that needs an object has to check for it.
bool TCourierUtils::CheckJsonAnswer(const QString& AText, QStringList& AErrors, bool AWithHeadAndTail)
{
    if (AText.isEmpty()) {
        AErrors << QStringLiteral("服务器返回的ResponseText为空");
        return false;
    }
    if (IsJsonString(AText, true))
        return true;
    const QString line = QStringLiteral("服务器返回的ResponseText不是有效的Json格式");
    if (AWithHeadAndTail)
        AErrors << line + HeadAndTail(AText);
    else
        AErrors << line << AText;
    return false;
}

// The empty text is tested first because it would fail the next test too and get the less exact
// message. A text of blanks alone is not empty here and is reported as not being XML.
std::optional<TCourierXmlNode> TCourierUtils::ReadXmlAnswer(
    const QString& AText, const QString& ACourier, QStringList& AErrors)
{
    if (AText.isEmpty()) {
        AErrors << QStringLiteral("%1返回数据为空！").arg(ACourier);
        return std::nullopt;
    }
    if (!IsXmlString(AText)) {
        AErrors << QStringLiteral("%1返回数据不是XML格式！").arg(ACourier);
        return std::nullopt;
    }
    std::optional<TCourierXmlNode> root = TCourierXml::Parse(AText);
    if (!root)
        AErrors << QStringLiteral("无法解析%1返回的数据，可能不是有效的XML格式！").arg(ACourier);
    return root;
}

// Pairs are applied in list order to the text as already changed, so a secret that contains
// another belongs before it: with "abcd" first, "abcdef" would leave "ef" behind the name.
QString TCourierUtils::MaskSecrets(
    const QString& AText, const QList<QPair<QString, QString>>& ASecretsAndNames)
{
    QString s = AText;
    for (const auto& [secret, name] : ASecretsAndNames)
        if (secret.size() >= 4)
            s.replace(secret, name);
    return s;
}

QString TCourierUtils::MaskedRequest(
    const QString& AText, const QList<QPair<QString, QString>>& ASecretsAndNames)
{
    return TCourierRequestMask::Masked(MaskSecrets(AText, ASecretsAndNames));
}

QString TCourierUtils::AnswerHeadLine(const QString& AName, const QString& AAskedOrderNo)
{
    return AAskedOrderNo.isEmpty() ? AName : AName + QStringLiteral("（订单号：%1）").arg(AAskedOrderNo);
}

void TCourierUtils::LogAnswer(
    const QString& AName, const QString& AAskedOrderNo, const QString& AHttpError, const QString& AAnswer)
{
    // Without a transport error its line stays in the entry as a blank one, so the answer starts
    // on the second line of the body.
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(AnswerHeadLine(AName, AAskedOrderNo),
        QStringList {AHttpError.trimmed(), AAnswer.trimmed(), QString(27, QLatin1Char('-'))}.join(
            QStringLiteral("\r\n")),
        0);
}

// ---------------------------------------------------------------- post

bool TCourierPost::Run(QString& AHttpErrorText, QString& AResponseText) const
{
    // Both texts are cleared first so that nothing from an earlier call remains. After a failure
    // only the error text is filled; after success only the answer, which may itself be empty.
    AHttpErrorText.clear();
    AResponseText.clear();
    THttpExchangeRequest rq;
    rq.Method = Method;
    rq.Url = QUrl(Url);
    rq.IdleTimeoutMs = TCainiaoHttpUtils::TimeOutMs(TimeOutMillSeconds);
    rq.Headers = {
        {"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*"},
        {"Accept-Language", "zh-cn"},
        {"User-Agent",
            "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/32.0.1667.0 Safari/537.36"}};
    if (!ContentType.isEmpty())
        rq.Headers.append({"Content-Type", ContentType});
    rq.Headers.append(ExtraHeaders);
    rq.Body = Body;
    rq.LogCaption = LogCaption.isEmpty() ? QStringLiteral("Courier") : LogCaption;
    rq.LogHiddenFormFields = LogHiddenFormFields;
    // An asked number's answer: its first trace in the log is RunLogged's
    // entry headed with the order number, the one a restart matches.
    rq.LogResponse = AskedOrderNo.isEmpty();
    // Both tests are needed: a relative address such as "/api" is a valid QUrl but has no host.
    if (!rq.Url.isValid() || rq.Url.host().isEmpty()) {
        AHttpErrorText = QStringLiteral("数据发送到服务器时发生异常，地址无效：%1").arg(Url);
        return false;
    }
    const THttpExchangeResult r = THttpExchange::Run(rq);
    // A transport error fails the post even when a status has arrived, so a body broken off midway
    // is not taken for an answer.
    if (!r.GotStatus || !r.TransportError.isEmpty()) {
        AHttpErrorText = QStringLiteral("数据发送到服务器时发生异常，")
            + (r.TransportError.isEmpty() ? QStringLiteral("没有回应") : r.TransportError);
        return false;
    }
    // Any other status fails, 201 as much as 500, and its body is not handed to the caller.
    if (r.StatusCode != 200) {
        AHttpErrorText = QStringLiteral("Http异常代码%1").arg(r.StatusCode);
        return false;
    }
    AResponseText = QString::fromUtf8(r.Body);
    return true;
}

bool TCourierPost::RunLogged(const QString& ACaption, const QStringList& ARequestLines,
    QString& AHttpErrorText, QString& AResponseText) const
{
    // The request lines are logged as given, so the caller has to mask them beforehand, for
    // instance with MaskedRequest.
    const QString dashes(27, QLatin1Char('-'));
    TCourierUtils::Log(dashes);
    TCourierUtils::Log(ACaption + QStringLiteral(".Request"));
    for (const QString& line : ARequestLines)
        TCourierUtils::Log(line);
    // The request is logged before the post, so it is on record while the answer is still awaited.
    // The answer's entry is written after a failed post too, then with the error text.
    const bool posted = Run(AHttpErrorText, AResponseText);
    TCourierUtils::LogAnswer(
        ACaption + QStringLiteral(".Response"), AskedOrderNo, AHttpErrorText, AResponseText);
    return posted;
}

// ---------------------------------------------------------------- XML

TCourierXmlNode& TCourierXmlNode::Add(const QString& AName, const QString& AText)
{
    // Returns this node and not the new leaf, so chained calls add siblings.
    TCourierXmlNode n(AName, false);
    n.Text = AText;
    Children.push_back(std::move(n));
    return *this;
}

TCourierXmlNode& TCourierXmlNode::Add(const QString& AName, qint64 AValue)
{
    return Add(AName, QString::number(AValue));
}

// Has its own name because a double passed to Add would convert to qint64 and lose its fraction:
// 1.5 would be written as 1.
TCourierXmlNode& TCourierXmlNode::AddFloat(const QString& AName, double AValue)
{
    return Add(AName, TCourierXml::FloatText(AValue));
}

// IsParent of this node is not changed. Children added to a node built as a leaf stay in the tree,
// but WriteNode does not write them.
TCourierXmlNode& TCourierXmlNode::AddChild(TCourierXmlNode AChild)
{
    Children.push_back(std::move(AChild));
    return *this;
}

TCourierXmlNode& TCourierXmlNode::AddArrayItem(TCourierXmlNode AItem)
{
    AItem.IsArrayItem = true;
    return AddChild(std::move(AItem));
}

// The pointer leads into Children and is good only until another child is added or the node goes
// away.
const TCourierXmlNode* TCourierXmlNode::Child(const QString& AName) const
{
    for (const TCourierXmlNode& c : Children)
        if (c.Name == AName)
            return &c;
    return nullptr;
}

// A missing child and an empty one both give an empty text; use Child() to tell them apart.
QString TCourierXmlNode::ChildText(const QString& AName) const
{
    const TCourierXmlNode* c = Child(AName);
    return c ? c->Text : QString();
}

// ATop is only a holder: its own name and text are not written.
QString TCourierXml::ToXmlString(
    const TCourierXmlNode& ATop, const QString& ARootNodeName, const QStringList& ACDATAFields)
{
    QStringList lines;
    if (!ARootNodeName.isEmpty())
        lines << QStringLiteral("<%1>").arg(ARootNodeName);
    for (const TCourierXmlNode& c : ATop.Children)
        couriercommon_detail::WriteNode(c, 1, ACDATAFields, lines);
    if (!ARootNodeName.isEmpty())
        lines << QStringLiteral("</%1>").arg(ARootNodeName);
    return lines.join(QStringLiteral("\r\n"));
}

QString TCourierXml::CData(const QString& AText)
{
    QString t = AText;
    // "]]>" would end the section early. It is cut after "]]", and the ">" opens a second section,
    // so "a]]>b" reads back unchanged.
    t.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + t + QStringLiteral("]]>");
}

std::optional<TCourierXmlNode> TCourierXml::Parse(const QString& AText)
{
    // Trimmed because an XML declaration is only allowed at the very start of the document. The
    // stack holds the elements still open, the innermost at the back.
    QXmlStreamReader reader(AText.trimmed());
    std::vector<TCourierXmlNode> stack;
    std::optional<TCourierXmlNode> root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // name() is the local name, so an element with a namespace prefix is found by Child()
            // without it. Attributes are not kept.
            stack.emplace_back(reader.name().toString(), false);
        } else if (reader.isCharacters() && !stack.empty()) {
            // Appended, since the reader may deliver one element's text in several pieces, for
            // example around a CDATA section.
            stack.back().Text += reader.text().toString();
        } else if (reader.isEndElement() && !stack.empty()) {
            TCourierXmlNode done = std::move(stack.back());
            stack.pop_back();
            // Having children makes an element a parent, and the line breaks between them are
            // trimmed from its text. A leaf keeps its blanks, and an empty element comes out as a
            // leaf with empty text.
            if (!done.Children.empty()) {
                done.IsParent = true;
                done.Text = done.Text.trimmed();
            }
            if (stack.empty())
                root = std::move(done);
            else
                stack.back().Children.push_back(std::move(done));
        }
    }
    // The error is tested even when a root exists, because faulty text may follow the closed root
    // element.
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}

QString TCourierXml::FloatText(double AValue)
{
    // Infinity and NaN have no plain decimal form, so they are sent as 0.
    if (!std::isfinite(AValue))
        return QStringLiteral("0");
    return QString::number(AValue, 'g', QLocale::FloatingPointShortest);
}

// ---------------------------------------------------------------- account

namespace couriercommon_detail {
TDirectCourierAccount::TSource& AccountSource()
{
    static TDirectCourierAccount::TSource source;
    return source;
}
} // namespace couriercommon_detail

// Passing an empty function brings back the settings of Sys().
void TDirectCourierAccount::SetSource(TSource ASource)
{
    couriercommon_detail::AccountSource() = std::move(ASource);
}

const TSettingField_Ewb& TDirectCourierAccount::Current()
{
    static const TSettingField_Ewb empty;
    const TSource& source = couriercommon_detail::AccountSource();
    // The source is called twice, for the test and for the value, so it has to return the same
    // pointer both times. Null gives the empty account.
    if (source)
        return source() ? *source() : empty;
    // Looked up at each call, so a change of the settings object is seen at once. A missing link
    // anywhere in the chain gives the empty account.
    const TSys* sys = Sys();
    const TSettingField* setting = sys ? sys->Setting() : nullptr;
    return setting && setting->Ewb ? *setting->Ewb : empty;
}
