/*
 * Sends Yunda orders and cancellations as signed form posts and reads the XML answers. Both kinds
 * of request go through one Post, which takes the account from the current settings, signs the XML
 * and turns the answer into FResponses. Each caller then judges the first record only, in line
 * with the single order it sends. A new waybill needs a further step, in which the JSON inside
 * pdf_info is unwrapped and parsed into FPdfInfo.
 */
#include "ewb/model/YundaClient.h"

#include "app/CourierRequestMask.h"
#include "app/Sys.h"
#include "ewb/model/CainiaoGateway.h"

#include <QJsonDocument>
#include <QUrl>

TCourierXmlNode TYundaParty::ToXml(const QString& AElementName) const
{
    TCourierXmlNode n(AElementName);
    n.Add(QStringLiteral("name"), name)
        .Add(QStringLiteral("company"), company)
        .Add(QStringLiteral("city"), city)
        .Add(QStringLiteral("address"), address)
        .Add(QStringLiteral("postcode"), postcode)
        .Add(QStringLiteral("phone"), phone)
        .Add(QStringLiteral("mobile"), mobile)
        .Add(QStringLiteral("branch"), branch);
    return n;
}

// Builds an unnamed top node holding orders, then order, then items, then item. Both lists get
// exactly one element. Each node is moved into its parent once complete, so fields must be added
// before the move.
TCourierXmlNode TYundaOrder::ToXml() const
{
    TCourierXmlNode order(QStringLiteral("order"));
    order.Add(QStringLiteral("order_serial_no"), order_serial_no)
        .Add(QStringLiteral("khddh"), khddh)
        .Add(QStringLiteral("nbckh"), nbckh)
        .Add(QStringLiteral("mailno"), mailno)
        .AddChild(sender.ToXml(QStringLiteral("sender")))
        .AddChild(receiver.ToXml(QStringLiteral("receiver")))
        .Add(QStringLiteral("weight"), weight)
        .Add(QStringLiteral("size"), size)
        .AddFloat(QStringLiteral("value"), value);
    TCourierXmlNode items(QStringLiteral("items"));
    TCourierXmlNode it(QStringLiteral("item"));
    it.Add(QStringLiteral("name"), item.name)
        .Add(QStringLiteral("number"), item.number)
        .Add(QStringLiteral("remark"), item.remark);
    items.AddArrayItem(std::move(it));
    order.AddChild(std::move(items))
        .Add(QStringLiteral("remark"), remark)
        .Add(QStringLiteral("cus_area1"), cus_area1)
        .Add(QStringLiteral("cus_area2"), cus_area2);
    TCourierXmlNode orders(QStringLiteral("orders"));
    orders.AddArrayItem(std::move(order));
    TCourierXmlNode top;
    top.AddChild(std::move(orders));
    return top;
}

// The name serves only to tell the clients apart in error and log texts.
TYundaHttpClient::TYundaHttpClient(const QString& AClassName)
    : FClassName(AClassName)
{
}

bool TYundaHttpClient::Post(
    const QString& APath, const QString& ARequestKind, const TCourierXmlNode& ARequest, int ATimeOut)
{
    const TSettingField_Ewb& account = TDirectCourierAccount::Current();
    // The account number is trimmed but the password is taken as it is, so a space in the password
    // becomes part of the digest.
    const QString partnerID = account.YundaCustomerNo.trimmed();
    const QString password = account.YundaCustomerPassword;
    if (partnerID.isEmpty())
        FErrorList << QStringLiteral("韵达电子面单账号为空！");
    if (password.isEmpty())
        FErrorList << QStringLiteral("韵达电子面单密码为空！");
    // Tests the two values again and not FErrorList, so errors from an earlier call do not stop
    // this one.
    if (partnerID.isEmpty() || password.isEmpty())
        return false;
    const QString url = TCourierUtils::JoinUrl(TDirectCourierSettings::Current().YundaRoot, APath);
    if (url.isEmpty()) {
        FErrorList << FClassName + QStringLiteral(" - Post输入参数不正确，ApiUrl为空");
        return false;
    }

    // The next steps build on each other and must keep their order: XML, Base64 of the XML, digest
    // of the Base64, and last the encoded form.
    FRequestXmlData = TCourierXml::ToXmlString(ARequest, QString());
    FRequestXmlDataBase64 = TCourierUtils::ToBase64Mime(FRequestXmlData);
    // The digest covers the Base64 before percent-encoding, which is what a receiver has after
    // decoding the form: an ending "==" travels as "%3D%3D" but is hashed as "==". The number
    // hashed must be the trimmed one that is also sent as partnerid.
    FValidation = TCourierUtils::Md5Hex(FRequestXmlDataBase64 + partnerID + password);
    FRequestXmlDataBase64Encoded = QString::fromLatin1(QUrl::toPercentEncoding(FRequestXmlDataBase64));
    // All four values go into one arg call, which fills the places in a single pass. With chained
    // calls, encoded text such as "%2B" or "%3D" could be taken for a place marker and
    // overwritten.
    FRequestText = QStringLiteral("partnerid=%1&version=1.0&request=%2&xmldata=%3&validation=%4")
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(partnerID)),
                           QString::fromLatin1(QUrl::toPercentEncoding(ARequestKind)),
                           FRequestXmlDataBase64Encoded, FValidation);

    TCourierPost post(
        url, "application/x-www-form-urlencoded", FRequestText, ATimeOut, QStringLiteral("Yunda"));
    post.AskedOrderNo = AskedOrderNo;
    post.LogHiddenFormFields = {QStringLiteral("validation")};
    QString httpError;
    QString answer;
    // The XML is logged beside the form because the form carries it only as Base64, which can't be
    // read at a glance.
    if (!post.RunLogged(QStringLiteral("韵达电子面单.") + FClassName,
            {url, QStringLiteral("---xmldata---"), FRequestXmlData, QStringLiteral("--- request ---"),
                MaskedRequestText()},
            httpError, answer)) {
        FErrorList << httpError;
        return false;
    }
    return ReadAnswer(answer);
}

QString TYundaHttpClient::MaskedRequestText() const
{
    // The validation digest is made with the shop's password.
    return TCourierUtils::MaskedRequest(FRequestText, {{FValidation, TCourierRequestMask::ValidationName()}});
}

bool TYundaHttpClient::ReadAnswer(const QString& AText)
{
    FResponseText = AText.trimmed();
    const std::optional<TCourierXmlNode> root
        = TCourierUtils::ReadXmlAnswer(FResponseText, QStringLiteral("韵达"), FErrorList);
    if (!root)
        return false;
    // The answer has one member, the list: the root itself, whatever its name.
    FResponses.clear();
    // Each child of the root is taken as a record, whatever its element name. A root without
    // children gives an empty list and still returns true, so the callers test for that.
    for (const TCourierXmlNode& c : root->Children) {
        TYundaResponseItem item;
        item.order_serial_no = c.ChildText(QStringLiteral("order_serial_no"));
        item.mail_no = c.ChildText(QStringLiteral("mail_no"));
        item.pdf_info = c.ChildText(QStringLiteral("pdf_info"));
        item.status = c.ChildText(QStringLiteral("status"));
        item.msg = c.ChildText(QStringLiteral("msg"));
        FResponses.append(item);
    }
    FHasResponse = true;
    return true;
}

// Takes the JSON object out of a nested list: [[{"mailno":"1"},["x"]]] gives {"mailno":"1"}. Text
// without these brackets is returned unchanged.
QString TYundaHttpClient_NewMaster::UnwrapPdfInfo(const QString& APdfInfo)
{
    if (!(APdfInfo.startsWith(QLatin1String("[[")) && APdfInfo.endsWith(QLatin1String("]]]"))))
        return APdfInfo;
    const qsizetype start = APdfInfo.indexOf(QLatin1String("[[")) + 2;
    // Looks for the comma, bracket and quote that open the list after the object, here at position
    // 16, so 14 characters are taken from position 2. A field like "a":["x"] does not match, since
    // its bracket follows a colon.
    const qsizetype end = APdfInfo.indexOf(QLatin1String(",[\""), start);
    const QString inner = end < 0 ? QString() : APdfInfo.mid(start, end - start);
    // If nothing could be cut out, the full text goes back and the caller's JSON test decides.
    return inner.isEmpty() ? APdfInfo : inner;
}

bool TYundaHttpClient_NewMaster::Post_ForGetEwbNo()
{
    return Post(QLatin1String(NewMasterPath), QStringLiteral("data"), FRequest.ToXml(), 10000)
        && CheckNewMasterAnswer();
}

bool TYundaHttpClient_NewMaster::ReadStoredAnswer(const QString& AText)
{
    FErrorList.clear();
    // ReadAnswer empties the list only once the XML has been read, so it is cleared here for the
    // case that reading fails.
    FResponses.clear();
    return ReadAnswer(AText) && CheckNewMasterAnswer();
}

// Goes from the record to its contents: status, number, pdf_info, then the JSON within. FPdfInfo
// is filled near the end and is to be used only after true.
bool TYundaHttpClient_NewMaster::CheckNewMasterAnswer()
{
    if (FResponses.isEmpty()) {
        FErrorList << QStringLiteral("韵达返回记录数量为0");
        return false;
    }
    const TYundaResponseItem& first = FResponses.first();
    if (first.status.trimmed() != QLatin1String("1")) {
        FErrorList << first.msg;
        return false;
    }
    if (first.mail_no.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("韵达返回的电子面单单号为空");
        return false;
    }
    if (first.pdf_info.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("韵达返回的pdf_info内容为空");
        return false;
    }
    const QString json = UnwrapPdfInfo(first.pdf_info.trimmed());
    if (!TCourierUtils::IsJsonString(json)) {
        FErrorList << QStringLiteral("韵达返回的pdf_"
                                     "info是加密格式，请联系韵达总部，告知您用的是岚杉软件，让韵达业务员将您"
                                     "的账号配置为未加密的json格式");
        FErrorList << QStringLiteral("韵达总部客服电话：95546");
        return false;
    }
    // Text that can't be parsed gives a document that is no object, so broken JSON and a bare
    // array both end in the same message below.
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    QString error;
    if (doc.isObject()) {
        TCainiaoJsonReader r;
        const QJsonObject o = doc.object();
        r.Str(o, "mailno", FPdfInfo.mailno);
        r.Str(o, "position", FPdfInfo.position);
        r.Str(o, "position_no", FPdfInfo.position_no);
        r.Str(o, "package_wd", FPdfInfo.package_wd);
        r.Str(o, "package_wdjc", FPdfInfo.package_wdjc);
        r.Str(o, "bigpen_code", FPdfInfo.bigpen_code);
        // Keeps the whole object, so values beyond the six read above stay within reach.
        FPdfInfo.Object = o;
        error = r.Error();
    }
    if (!doc.isObject() || !error.isEmpty()) {
        FErrorList << QStringLiteral("Json解析pdf_info时失败");
        return false;
    }
    // The number in the record is not enough; the one inside pdf_info must be there too.
    if (FPdfInfo.mailno.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("韵达返回的PdfInfo信息中的电子面单单号为空");
        return false;
    }
    return true;
}

// Uses the same nesting as a new order, but names the order by its serial number and waybill
// number alone.
bool TYundaHttpClient_CancelOrder::Post_ForCancelOrder()
{
    TCourierXmlNode order(QStringLiteral("order"));
    order.Add(QStringLiteral("order_serial_no"), order_serial_no).Add(QStringLiteral("mailno"), mailno);
    TCourierXmlNode orders(QStringLiteral("orders"));
    orders.AddArrayItem(std::move(order));
    TCourierXmlNode top;
    top.AddChild(std::move(orders));
    if (!Post(QLatin1String(CancelPath), QStringLiteral("cancel_order"), top, 10000))
        return false;
    if (FResponses.isEmpty()) {
        FErrorList << QStringLiteral("韵达返回记录数量为0");
        return false;
    }
    // As with a new order, only status "1" is success; otherwise the server's msg is the reason
    // given.
    if (FResponses.first().status.trimmed() != QLatin1String("1")) {
        FErrorList << FResponses.first().msg;
        return false;
    }
    return true;
}
