/*
 * Requests one Unitop master waybill by putting FRequest into XML, sending that as a form field
 * and reading the XML answer into FResponse. The caller fills FRequest first and starts with an
 * empty FErrorList, since an entry left there stops the post. Parsing and judging are separate
 * steps, used alike for an answer from the server and for a stored one. FResponse is to be relied
 * on only after a true result.
 */
#include "ewb/model/UnitopClient.h"

#include "app/CourierRequestMask.h"

#include <QUrl>

// The element name comes from the caller, so one type serves as both sender and receiver.
TCourierXmlNode TUnitopParty::ToXml(const QString& AElementName) const
{
    TCourierXmlNode n(AElementName);
    n.Add(QStringLiteral("name"), name)
        .Add(QStringLiteral("postCode"), postCode)
        .Add(QStringLiteral("phone"), phone)
        .Add(QStringLiteral("prov"), prov)
        .Add(QStringLiteral("city"), city)
        .Add(QStringLiteral("area"), area)
        .Add(QStringLiteral("address"), address)
        .Add(QStringLiteral("mobile"), mobile);
    return n;
}

// The top node gets no name here; Post supplies "RequestOrder" when it writes the text.
TCourierXmlNode TUnitopOrder::ToXml() const
{
    TCourierXmlNode o;
    o.Add(QStringLiteral("logisticProviderID"), logisticProviderID)
        .Add(QStringLiteral("customerId"), customerId)
        .Add(QStringLiteral("txLogisticID"), txLogisticID)
        .Add(QStringLiteral("tradeNo"), tradeNo)
        .Add(QStringLiteral("mailNo"), mailNo)
        .Add(QStringLiteral("type"), type)
        .Add(QStringLiteral("ecCompanyId"), ecCompanyId)
        .Add(QStringLiteral("flag"), flag)
        .Add(QStringLiteral("getbarcode"), getbarcode)
        .Add(QStringLiteral("getcitycode"), getcitycode)
        .Add(QStringLiteral("getsubcode"), getsubcode)
        .Add(QStringLiteral("getbackcode"), getbackcode)
        .Add(QStringLiteral("Custcode"), Custcode)
        .AddChild(sender.ToXml(QStringLiteral("sender")))
        .AddChild(receiver.ToXml(QStringLiteral("receiver")))
        .Add(QStringLiteral("sendStartTime"), sendStartTime)
        .Add(QStringLiteral("sendEndTime"), sendEndTime)
        .AddFloat(QStringLiteral("goodsValue"), goodsValue)
        .AddFloat(QStringLiteral("itemsValue"), itemsValue);
    TCourierXmlNode item(QStringLiteral("item"));
    item.Add(QStringLiteral("itemName"), itemName)
        .Add(QStringLiteral("number"), number)
        .AddFloat(QStringLiteral("itemValue"), itemValue);
    // The order has fields for a single item, yet it is sent inside a list element: items holds
    // one item. Both nodes are moved into their parent and must not be used afterwards.
    TCourierXmlNode items(QStringLiteral("items"));
    items.AddArrayItem(std::move(item));
    o.AddChild(std::move(items))
        .AddFloat(QStringLiteral("insuranceValue"), insuranceValue)
        .Add(QStringLiteral("remark"), remark)
        .Add(QStringLiteral("piece"), piece);
    return o;
}

QString TUnitopHttpClient_NewMaster::MaskedRequestText() const
{
    // Masks the XML and not the form text. In the form the ID is percent-encoded, a "+" for
    // example being written "%2B", so a search for the plain value could miss it.
    return TCourierUtils::MaskedRequest(
        FRequestXmlData, {{FRequest.customerId, TCourierRequestMask::UnitopCustomerIDName()}});
}

bool TUnitopHttpClient_NewMaster::Post()
{
    // Both account fields are tested before returning, so a user who lacks both sees both messages
    // at once.
    if (FRequest.ecCompanyId.trimmed().isEmpty())
        FErrorList << QStringLiteral("全一电子面单账号为空！");
    if (FRequest.customerId.trimmed().isEmpty())
        FErrorList << QStringLiteral("全一电子面单密钥为空！");
    // Looks at the whole list, not just the two tests above: an error kept from an earlier call
    // also ends the post here, before anything is sent.
    if (!FErrorList.isEmpty())
        return false;
    const QString url
        = TCourierUtils::JoinUrl(TDirectCourierSettings::Current().UnitopRoot, QLatin1String(Path));
    if (url.isEmpty()) {
        FErrorList << QStringLiteral("NewMaster - Post输入参数不正确，ApiUrl为空");
        return false;
    }
    // Kept in a member because the masked log text is made from it, so it must be set before the
    // logged run.
    FRequestXmlData = TCourierXml::ToXmlString(FRequest.ToXml(), QStringLiteral("RequestOrder"));
    // The order XML is percent-encoded in the form (not put in as it is): a
    // "&", "=" or "+" in a name or address would otherwise cut or change the form.
    FRequestText = QStringLiteral("Logistics_interface=%1&type=online")
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(FRequestXmlData)));
    TCourierPost post(url, "application/x-www-form-urlencoded;charset=UTF-8", FRequestText, 10000,
        QStringLiteral("Unitop"));
    post.AskedOrderNo = AskedOrderNo;
    // The form carries the key inside the order: its masked text is logged below.
    post.LogHiddenFormFields = {QStringLiteral("Logistics_interface")};
    QString httpError;
    QString answer;
    if (!post.RunLogged(QStringLiteral("全一电子面单.TUnitopHttpClient_NewMaster"),
            {url, MaskedRequestText()}, httpError, answer)) {
        FErrorList << httpError;
        return false;
    }
    return ReadAnswer(answer);
}

bool TUnitopHttpClient_NewMaster::ReadAnswer(const QString& AText)
{
    FResponseText = AText.trimmed();
    // Starts from an empty response, so that an answer that can't be read does not leave the
    // waybill number of an earlier one behind.
    FResponse = TUnitopResponse();
    const std::optional<TCourierXmlNode> root
        = TCourierUtils::ReadXmlAnswer(FResponseText, QStringLiteral("全一"), FErrorList);
    if (!root)
        return false;
    TUnitopResponse& r = FResponse;
    r.logisticProviderID = root->ChildText(QStringLiteral("logisticProviderID"));
    r.txLogisticID = root->ChildText(QStringLiteral("txLogisticID"));
    r.mailNo = root->ChildText(QStringLiteral("mailNo"));
    r.subcode = root->ChildText(QStringLiteral("subcode"));
    r.mcitycode = root->ChildText(QStringLiteral("mcitycode"));
    r.dcitycode = root->ChildText(QStringLiteral("dcitycode"));
    // Spaces and case are ignored, so " True " counts as success; any other text is a failure.
    r.success = root->ChildText(QStringLiteral("success"))
                    .trimmed()
                    .compare(QLatin1String("true"), Qt::CaseInsensitive)
        == 0;
    r.Urban = root->ChildText(QStringLiteral("Urban"));
    r.Outskirts = root->ChildText(QStringLiteral("Outskirts"));
    r.Customer = root->ChildText(QStringLiteral("Customer"));
    r.Remarks = root->ChildText(QStringLiteral("Remarks"));
    // Says only that the XML was read. A refusal by the server also gets this far and is caught in
    // CheckAnswer.
    return true;
}

bool TUnitopHttpClient_NewMaster::Post_ForGetEwbNo()
{
    return Post() && CheckAnswer();
}

bool TUnitopHttpClient_NewMaster::ReadStoredAnswer(const QString& AText)
{
    // Without this, old errors would be shown together with those of the stored answer.
    FErrorList.clear();
    return ReadAnswer(AText) && CheckAnswer();
}

bool TUnitopHttpClient_NewMaster::CheckAnswer()
{
    // Adds two entries, a general line and the server's own Remarks, which ErrorText then joins.
    if (!FResponse.success) {
        FErrorList << QStringLiteral("全一服务器返回失败，success=False") << FResponse.Remarks;
        return false;
    }
    // Success alone is not enough: a number that is empty or only spaces is refused, so true
    // promises a usable mailNo.
    if (FResponse.mailNo.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("全一服务器返回的电子面单单号为空");
        return false;
    }
    return true;
}
