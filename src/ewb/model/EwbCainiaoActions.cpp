/*
 * Gets a waybill number from Cainiao, stores it, prints its label and can hand the number back.
 * Virtual_Execute_Print leads the way: Sub_GetEwbNo writes the asked row and sends the request,
 * Sub_SaveExpressTrack stores the answer and closes that row, PrintLabel drives the print
 * component, and Sub_SaveJpg keeps the preview picture. The steps share FOutput, FPrintData and
 * FAskedID, so their order matters: a number is stored before its label is printed. When an
 * earlier run left a number unprinted, the stored answer supplies the print data and no new number
 * is asked for.
 */
#include "ewb/model/EwbCainiaoActions.h"

#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/printing/model/EwbPictureUtils.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/CourierCommon.h"
#include "ewb/model/EwbAsked.h"
#include "ewb/model/PrintComponent.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

namespace ewbcainiaoactions {

const QString kCaption = QStringLiteral("申请电子面单失败");

void Log(const QString& AText)
{
    TBasicTextFileLogUtils::WriteToFile_Auto(AText, 0);
}

// For plain Latin-1 literals such as the gateway's English codes. Chinese texts must go through
// the QString overload, because QLatin1String would misread their bytes.
bool SameText(const QString& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace ewbcainiaoactions

namespace eca = ewbcainiaoactions;

// ---------------------------------------------------------------- master

TEwbMasterAction_Cainiao::TEwbMasterAction_Cainiao()
    : FHttpClient(std::make_unique<TCainiaoHttpClient_TmsWaybillGet>())
{
}

TEwbMasterAction_Cainiao::~TEwbMasterAction_Cainiao() = default;

// One dialog hook shared by all actions and empty until someone assigns it, so ShowGatewayFailure
// tests it before the call.
TEwbMasterAction_Cainiao::TCorrectSenderAddressDialog& TEwbMasterAction_Cainiao::CorrectSenderAddressDialog()
{
    static TCorrectSenderAddressDialog dialog;
    return dialog;
}

QString TEwbMasterAction_Cainiao::GenerateRequestID32()
{
    return TCourierUtils::GenerateTradeOrderID32();
}

QString TEwbMasterAction_Cainiao::GenerateTradeOrderID32()
{
    return TCourierUtils::GenerateTradeOrderID32();
}

// True means that the print component accepted the label. The checks that need no number come
// first, so that a missing template, printer or component costs nothing. After a number has been
// stored, a false leaves it in the database for a later retry.
bool TEwbMasterAction_Cainiao::Virtual_Execute_Print()
{
    const TCainiaoTemplateList* list = CainiaoTemplateList();
    const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(FTemplateID) : nullptr;
    if (!t)
        return false;
    // A number asked for with a placeholder address could never be printed.
    if (t->PlaceholderUrl) {
        TProcedure::MsgBox(
            FCaller, TCainiaoStandardTemplates::NotUpdatedText(), QStringLiteral("菜鸟标准模板"), 48);
        return false;
    }
    const TOptions* options = Options();
    const QString printer
        = options ? options->EwbPrinters.GetPrinterName_ByTemplateID(FTemplateID) : QString();
    if (printer.isEmpty())
        return false;
    // No number is taken while the component that prints it is not there.
    if (!TCainiaoClientManager::Check_CainiaoClientIsRunning(true) || EarlierRecordUnreadable())
        return false;

    // On a retry FOutput already holds the number and TrackID of the earlier run, and both must
    // survive; the other branch starts from an empty output record.
    if (IsRetryOfObtainedNumber()) {
        // The number of the earlier run, still unprinted: print its label again.
        FPrintData = StoredPrintData();
        if (FPrintData.isEmpty()) {
            // An empty result has two causes, which the message keeps apart: the database could
            // not be read, or the record was read but holds no usable print data.
            const QString why = AnyDB().LastExecutionFailed() ? AnyDB().LastExceptionMessage
                                                              : QStringLiteral("记录中没有菜鸟的打印数据。");
            TProcedure::MsgBox(FCaller,
                QStringLiteral("电子面单%1的打印数据无法读取，面单没有打印，原因如下：\n\n%2\n\n"
                               "单号已经保存，重新打印时将使用同一个单号。")
                    .arg(FOutput.EwbNo, why),
                QStringLiteral("打印记录读取失败"), 48);
            return false;
        }
    } else {
        // Clears number, key and picture path of any earlier label, so that a failure below cannot
        // leave them attached to the new parcel.
        FOutput = TEwbMasterAction_OutputRecord();
        if (!Sub_GetEwbNo() || FOutput.EwbNo.isEmpty())
            return false;
        // first() needs a non-empty list. Sub_GetEwbNo returns true only after reading a number
        // from that same first entry, so the order of these two steps must stay.
        FPrintData = FHttpClient->Response()->waybillCloudPrintResponseList.first().printData;
        // Set before saving, since the record stores this time and Sub_SaveJpg later builds the
        // picture's path from it.
        FOutput.PrintedDateTime = dtv::Now();
        // A number that could not be recorded is not printed: the label would be in use without
        // any record of it. The shop is shown the reason instead.
        if (!Sub_SaveExpressTrack()) {
            ShowNotRecorded(FLastTrackError);
            return false;
        }
    }
    if (!PrintLabel(*t, printer)) {
        // PrintLabel sets FNotPrintedTold when it has already shown its own message, so the shop
        // does not get two for one failure.
        if (!FNotPrintedTold)
            ShowNotPrinted();
        return false;
    }
    // The label is already out at this point. A failure to note that is reported, yet the result
    // stays true, since false would suggest that nothing was printed.
    if (QString error; !TEwbUtils::SetPrinted(FOutput.TrackID, error))
        ShowPrintedNotRecorded(error);
    // The result is ignored on purpose of the flow: a missing picture does not make a printed
    // label a failure.
    Sub_SaveJpg();
    return true;
}

// Sets up the printer twice, once for the preview picture and once for the paper, because the two
// use different logo and offset settings. Any step that fails before SetHandedOut leaves the
// record as it was, so the number can still be offered as unprinted.
bool TEwbMasterAction_Cainiao::PrintLabel(const TCainiaoTemplate& ATemplate, const QString& APrinter)
{
    FNotPrintedTold = false;
    const TCainiaoTemplate* t = &ATemplate;
    const QString& printer = APrinter;
    const TCainiaoIsvCustomAreaTemplateList* areas = CainiaoIsvCustomAreaTemplateList();
    // Without a custom area name, or without the list of areas, the URL stays empty and the label
    // goes out with no custom area of its own.
    const QString areaUrl = t->CustomAreaTemplateName.isEmpty() || !areas
        ? QString()
        : areas->GetUrl_ByName(t->CustomAreaTemplateName);
    const QString remark = FInputContentRecord.GetGoodsInfoAndRemark();

    // The picture is made with both logo flags on and offsets of 0, whatever the shop has set for
    // its paper.
    if (!TCainiaoClientFunctions::SetPrinterConfig_NeedLogoOffset(
            true, printer, true, true, t->PaperWidth, t->PaperHeight, 0, 0))
        return false;
    eca::Log(QStringLiteral("准备生成图片："));
    FPreviewJpgUrl
        = TCainiaoClientFunctions::Sub_GetJpgUrl_WithLogo(true, printer, FPrintData, areaUrl, remark);
    // Without a picture the label is not printed either. FPreviewJpgUrl is also what Sub_SaveJpg
    // downloads afterwards.
    if (FPreviewJpgUrl.isEmpty()) {
        eca::Log(QStringLiteral("生成图片，失败，退出"));
        return false;
    }
    eca::Log(QStringLiteral("成功生成图片：") + FPreviewJpgUrl);
    eca::Log(QStringLiteral("准备设置Logo\\Offset："));

    const TOptions* options = Options();
    const bool logo = options && options->Ewb.NeedLogoTemplates().IsNeedLogo(FTemplateID);
    // Must follow the picture and precede Print: it replaces the picture's settings with the
    // template's offsets and the shop's logo choice. Without it the paper would be printed with
    // the preview's settings.
    if (!TCainiaoClientFunctions::SetPrinterConfig_NeedLogoOffset(
            true, printer, logo, logo, t->PaperWidth, t->PaperHeight, t->HorOffset, t->VEROFFSET)) {
        eca::Log(QStringLiteral("设置Logo\\Offset，失败，退出"));
        return false;
    }
    eca::Log(QStringLiteral("成功设置Logo\\Offset："));
    eca::Log(QStringLiteral("准备打印"));
    // Noted before the component has it: a crash after the hand-out leaves
    // the number possibly printed, not offered as unprinted.
    if (!TEwbUtils::SetHandedOut(FOutput.TrackID, true)) {
        eca::Log(QStringLiteral("打印记录无法保存，退出"));
        TProcedure::MsgBox(
            FCaller, TEwbUtils::HandOutNotNotedText(FOutput.EwbNo), QStringLiteral("打印记录保存失败"), 48);
        FNotPrintedTold = true;
        return false;
    }
    // A refusal takes the hand-out note back, so the number becomes available for a retry. The
    // same print data, area and remark are used as for the picture, which keeps picture and paper
    // alike.
    if (!TCainiaoClientFunctions::Print(true, printer, FPrintData, areaUrl, remark)) {
        (void)TEwbUtils::SetHandedOut(FOutput.TrackID, false); // refused, it stays "possibly printed"
        eca::Log(QStringLiteral("打印失败，退出"));
        return false;
    }
    eca::Log(QStringLiteral("打印成功"));
    return true;
}

// Fills the client's request in place from the template and the input record. Sub_GetEwbNo calls
// it before TEwbAsked::Begin, because the order number stored in the row is created here.
void TEwbMasterAction_Cainiao::FillRequest(const TCainiaoTemplate& ATemplate)
{
    T_Request_TmsWaybillGet& rq = FHttpClient->FRequestData;
    rq.cpCode = ATemplate.cpCode;

    const TAddressRecord& s = FInputContentRecord.SenderAddress;
    TEwbAddressRecord sender;
    sender.FromAddressRecord(s);
    rq.sender.address.province = sender.Province;
    rq.sender.address.city = sender.City;
    rq.sender.address.district = sender.District;
    // The town is left empty because TownAndStreet, sent as detail, already contains it. The
    // receiver's address below is handled in the same way.
    rq.sender.address.town.clear();
    rq.sender.address.detail = sender.TownAndStreet;
    rq.sender.name = s.Name();
    rq.sender.mobile = sender.MobileNumber;
    rq.sender.phone = sender.PhoneNumber;

    const TAddressRecord& r = FInputContentRecord.ReceiverAddress;
    TEwbAddressRecord receiver;
    receiver.FromAddressRecord(r);
    T_Request_UserInfoDto& to = rq.tradeOrderInfoDto.recipient;
    // Unlike the sender's, the receiver's province and city go through the OrAbsent getters; the
    // district is sent as it was split from the address.
    to.address.province = receiver.GetProvinceOrAbsent();
    to.address.city = receiver.GetCityOrAbsent();
    to.address.district = receiver.District;
    to.address.town.clear();
    to.address.detail = receiver.TownAndStreet;
    to.name = r.Name();
    to.mobile = receiver.MobileNumber;
    to.phone = receiver.PhoneNumber;

    QString goods = FInputContentRecord.GoodsName.trimmed();
    // A parcel with no goods name is sent as "物品". The name is then cut to 32 characters, so a
    // name of 40 loses its last 8 in the request while the stored record keeps its own text.
    if (goods.isEmpty())
        goods = QStringLiteral("物品");
    rq.tradeOrderInfoDto.itemName = goods.left(32);
    // At least one piece is sent: a quantity of 0 or below becomes 1.
    rq.tradeOrderInfoDto.itemCount = qMax(1, FInputContentRecord.GetGoodsQtyAsInteger(1));

    rq.tradeOrderInfoDto.orderChannelsType = QStringLiteral("OTHERS");
    rq.tradeOrderInfoDto.tradeOrder = GenerateTradeOrderID32();
    // This second generated number, not tradeOrder, is the one that identifies the request in the
    // asked row and in the log.
    rq.tradeOrderInfoDto.objectId = GenerateRequestID32();
    rq.tradeOrderInfoDto.templateUrl = ATemplate.StandardTemplateUrl;
    rq.tradeOrderInfoDto.userId = 1001;
}

// True only with a non-empty FOutput.EwbNo, and the asked row is then still open:
// Sub_SaveExpressTrack closes it. On failure the row is closed if it is certain that no number was
// issued, and otherwise stays open for ResolveOpenRows.
bool TEwbMasterAction_Cainiao::Sub_GetEwbNo()
{
    const TCainiaoTemplateList* list = CainiaoTemplateList();
    const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(FTemplateID) : nullptr;
    if (!t)
        return false;
    // A number is paid for: none is asked for a parcel its record would keep cut.
    if (QString cut; !TEwbUtils::ContentFits(FInputContentRecord, cut)) {
        TProcedure::MsgBox(FCaller, cut, eca::kCaption, 16);
        return false;
    }
    FillRequest(*t);
    // Committed before the request: a crash after the answer leaves this row.
    FAskedID = TEwbAsked::Begin(FTemplateID, QStringLiteral("cainiao"),
        FHttpClient->FRequestData.tradeOrderInfoDto.objectId, FInputContentRecord);
    // Without a committed row a crash after the answer would lose the number, so the request is
    // not sent at all.
    if (FAskedID <= 0) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral(
                "申请电子面单单号失败（菜鸟\\%1）！\r\n申请记录无法保存到数据库，没有申请电子面单号。")
                .arg(CurrentCompanyName()),
            eca::kCaption, 16);
        return false;
    }
    // Must be set before the post and equal the order number given to Begin. AnswerInLog finds the
    // logged answer by this number; with a different one the row could not be resolved after a
    // crash.
    FHttpClient->AskedOrderNo = FHttpClient->FRequestData.tradeOrderInfoDto.objectId;
    const bool ok = FHttpClient->Post_ForGetEwbNo(15000);
    const T_Response_TmsWaybillGet* answer = FHttpClient->Response();
    if (ok && answer) {
        // The gateway can report success with an empty list or a blank number. Both end in the
        // message below, and the row is closed as having no number.
        if (!answer->waybillCloudPrintResponseList.isEmpty())
            FOutput.EwbNo = answer->waybillCloudPrintResponseList.first().waybillCode.trimmed();
        if (!FOutput.EwbNo.isEmpty()) {
            TEwbAsked::CutPoint(QStringLiteral("answered"));
            return true;
        }
        (void)TEwbAsked::SetNoNumber(FAskedID); // an open row is shown to be checked: no number is lost
        TProcedure::MsgBox(FCaller,
            QStringLiteral("申请电子面单单号失败（菜鸟\\%1）！\r\n返回的快递单号为空\r\n\r\n%2")
                .arg(CurrentCompanyName(), FHttpClient->ErrorText()),
            eca::kCaption, 16);
        return false;
    }
    // A parsed answer or a failure that proves no number was issued closes the row. After a
    // time-out neither holds, and the row stays open because the courier may have issued one.
    if (answer || TEwbAsked::FailedWithoutNumber({FHttpClient->ErrorText()}, FHttpClient->ResponseText()))
        (void)TEwbAsked::SetNoNumber(FAskedID); // an open row is shown to be checked: no number is lost
    ShowGatewayFailure();
    return false;
}

// Picks the message by the gateway's code or text, compared without regard to case. Known causes
// come first and each returns, so the last box is reached just by errors that no branch names.
void TEwbMasterAction_Cainiao::ShowGatewayFailure()
{
    const QString first = QStringLiteral("申请电子面单单号失败（菜鸟\\%1）！").arg(CurrentCompanyName());
    const QString error = FHttpClient->ErrorText();
    const T_Response_TmsWaybillGet* answer = FHttpClient->Response();
    // No parsed answer means there is no code to examine, so the client's own error text is shown.
    if (!answer) {
        TProcedure::MsgBox(FCaller, first + QStringLiteral("\r\n") + error, eca::kCaption, 16);
        return;
    }
    const QString code = answer->errorCode.trimmed();
    const QString msg = answer->errorMsg.trimmed();
    if (eca::SameText(code, "shipping address cannot match any service")
        || eca::SameText(msg, QStringLiteral("发货地址没有匹配的电子面单服务"))) {
        const QString old = FInputContentRecord.SenderAddress.DetailedAddress();
        QString chosen;
        const auto& dialog = CorrectSenderAddressDialog();
        // The shop picks one of the addresses known to Cainiao. The request is not repeated here:
        // the new address goes into the form, and the shop prints again.
        if (dialog && dialog(FCaller, FTemplateID, chosen, old) && !chosen.trimmed().isEmpty()) {
            if (frmEwbPointer)
                frmEwbPointer->ReplaceSenderDetailedAddress(chosen.trimmed());
            ShowHintPanel(QStringLiteral("已经修改了发件地址为菜鸟匹配地址，请重新打印！"), 64);
        }
        return;
    }
    if (eca::SameText(code, "subscribe service not found")
        || eca::SameText(msg, QStringLiteral("面单订购服务不存在"))) {
        TProcedure::MsgBoxWithHelpID(FCaller,
            first + QStringLiteral("\r\n当前模板：%1\r\n").arg(CurrentFullTemplateName()) + error,
            eca::kCaption, 156, 16);
        return;
    }
    // Here code and text must both match, unlike the cases above where one is enough. The same
    // code with another text falls through to the later branches.
    if (eca::SameText(code, "isp.WAYBILL_APPLY_NEW_ERROR")
        && eca::SameText(msg, "fail to apply new waybillCode")) {
        TProcedure::MsgBoxWithHelpID(FCaller,
            first + QStringLiteral("\r\n") + error
                + QStringLiteral("\r\n可能收件地址中含有错别字、生僻字，请仔细检查。"),
            eca::kCaption, 201, 16);
        return;
    }
    if (eca::SameText(msg, QStringLiteral("电子面单账户余额不足"))) {
        TProcedure::MsgBoxWithHelpID(FCaller,
            first + QStringLiteral("\r\n") + error
                + QStringLiteral("\r\n注：电子面单单号需要向快递公司购买，一个单号的价格为2元-5元，"
                                 "请联系快递业务员购买充值。"),
            eca::kCaption, 205, 16);
        return;
    }
    TProcedure::MsgBox(FCaller, first + QStringLiteral("\r\n") + error, eca::kCaption, 16);
}

// Stores the number as "obtained"; the change to printed follows later through SetPrinted. False
// leaves FOutput.TrackID at 0 and the reason in FLastTrackError, which the caller shows.
bool TEwbMasterAction_Cainiao::Sub_SaveExpressTrack()
{
    const TEwbContentRecord& c = FInputContentRecord;
    TExpressTrack track;
    track.TemplateID = FTemplateID;
    track.SetSenderAddressRecord(c.SenderAddress);
    track.SetReceiverAddressRecord(c.ReceiverAddress);
    track.WebID = 0;
    track.GoodsContent = c.GoodsName;
    track.GoodsQty = c.GoodsQty;
    track.Remark = c.Remark;
    track.CODMoney = 0;
    track.EwbNo = FOutput.EwbNo;
    track.OpenPlatform = QStringLiteral("cainiao");
    track.EwbContent = c.ToLastValuesText();
    track.EwbRequestJson = FHttpClient->MaskedRequestDataText();
    // The whole answer is kept because StoredPrintData reads the print data back from it when a
    // label has to be printed again. Shortening it would make a retry impossible.
    track.EwbResponseJson = FHttpClient->ResponseText().trimmed();
    track.CopiesCount = EwbState::Obtained;
    track.PrintedDateTime = FOutput.PrintedDateTime;
    // The record and the asked row's close in one transaction.
    const bool ok = TEwbAsked::RecordAnswer(FAskedID, {&track}, FLastTrackError);
    // TrackID is taken over only after the transaction succeeded, so a positive value stands for a
    // committed record.
    FOutput.TrackID = ok ? track.TrackID : 0;
    if (ok)
        TEwbAsked::CutPoint(QStringLiteral("recorded"));
    return FOutput.TrackID > 0;
}

// Reads the print data back from the saved answer for a retry. An empty result covers a record
// that cannot be loaded, an answer that cannot be parsed and an empty list; the caller then
// refuses to print.
QString TEwbMasterAction_Cainiao::StoredPrintData() const
{
    TExpressTrack track;
    if (!track.LoadFromDB(FOutput.TrackID))
        return QString();
    const QJsonObject o = QJsonDocument::fromJson(track.EwbResponseJson.toUtf8()).object();
    QString error;
    const auto answer = TCainiaoJsonReader::ReadRecord<T_Response_TmsWaybillGet>(o, error);
    if (!answer || answer->waybillCloudPrintResponseList.isEmpty())
        return QString();
    const T_Response_WaybillCloudPrint& first = answer->waybillCloudPrintResponseList.first();
    // The number in the saved answer must equal the one being printed; otherwise a label with
    // another parcel's number could come out.
    return first.waybillCode.trimmed() == FOutput.EwbNo ? first.printData : QString();
}

// The path is built from key, number and time, so all of FOutput must be filled first.
// FOutput.JpgFilePath is set just when the file is there.
bool TEwbMasterAction_Cainiao::Sub_SaveJpg()
{
    if (FPreviewJpgUrl.isEmpty() || FOutput.TrackID <= 0 || FOutput.EwbNo.isEmpty())
        return false;
    const QString path = TEwbPictureUtils::MakeJpgFilePath(
        FOutput.TrackID, FOutput.EwbNo, QString(), FOutput.PrintedDateTime);
    if (path.isEmpty())
        return false;
    TxFile::DownloadFile(FPreviewJpgUrl, path, true);
    // Success is judged by the file on disk, as the download call's result is not used here. The
    // upload to the master follows only for an existing file.
    if (!QFileInfo::exists(path))
        return false;
    FOutput.JpgFilePath = path;
    TEwbPictureUtils::Try_UploadJpgToMaster(path);
    return true;
}

// ---------------------------------------------------------------- cancel

bool TEwbCancelAction_Cainiao::Virtual_Execute()
{
    // The record is marked as cancelled before the courier is asked, and the mark is taken back if
    // the courier refuses. If the mark cannot be set, nothing is sent, so a number is not given
    // back while its record still shows it as usable.
    TCainiaoHttpClient_TmsWaybillDiscard client;
    const TCainiaoTemplateList* list = CainiaoTemplateList();
    client.FRequestData.cpCode = list ? list->GetCpCode_ByTemplateID(FTemplateID) : QString();
    client.FRequestData.waybillCode = EwbNo;
    const QString caption = QStringLiteral("回收电子面单失败");
    if (!MarkRecordCancelled(caption))
        return false;
    if (!client.Post_ForDiscard(5000)) {
        TProcedure::MsgBox(FCaller, client.ErrorText(), caption, 16);
        UnmarkRecordCancelled();
        return false;
    }
    const QStringList lines {QStringLiteral("您已经主动回收了电子面单，单号%1。").arg(EwbNo), QString(),
        QStringLiteral("注意事项："), QString(),
        QStringLiteral("1、主动回收后，快递公司会在15天内将此单号真正回收"), QString(),
        QStringLiteral("2、不主动回收，快递公司会在30天后将此单号自动回收")};
    TProcedure::MsgBox(FCaller, lines.join(QStringLiteral("\r\n")), QString(), 64);
    return true;
}

// Hands over two factories, one for printing and one for cancelling. Each call of a factory makes
// a new action, so FOutput, FAskedID and the HTTP client are not shared between jobs.
void TEwbCainiaoActions::Register()
{
    TEwbActionFactories::RegisterCainiao([] { return std::make_unique<TEwbMasterAction_Cainiao>(); },
        [] { return std::make_unique<TEwbCancelAction_Cainiao>(); });
}
