/*
 * Reprints stored electronic waybills under their old numbers, appends child waybills to an old
 * master, and builds the texts and picture page shown about them. A reprint reloads its record,
 * passes the refusal test and the possibly-printed question, then takes the Cainiao or the
 * direct-courier path according to the template ID. These steps share the record behind FTrack,
 * whose CopiesCount tells whether a number is still waiting for its first print. Work on children
 * goes to an action from the child factory, which must have its caller, mode and master filled in
 * before it is started.
 */
#include "ewb/model/EwbOldRecords.h"

#include "app/App.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ewb/model/CainiaoApiMessages.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/PrintComponent.h"
#include "utils/system/xRes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

#include <memory>

namespace ewboldrecords_detail {

// Gives an empty name when there is no options object, so whoever takes the result has to cope
// with a blank printer.
QString PrinterOf(int ATemplateID)
{
    const TOptions* options = Options();
    return options ? options->EwbPrinters.GetPrinterName_ByTemplateID(ATemplateID) : QString();
}

// With no dialog installed the answer is true and the print goes on with the stored printer; false
// from an installed dialog stops the print.
bool AskPrinter(QWidget* AOwner, int ATemplateID)
{
    const auto& dialog = TPrintOldEwbAction::PrinterDialog();
    return dialog ? dialog(AOwner, ATemplateID) : true;
}

} // namespace ewboldrecords_detail

namespace eor = ewboldrecords_detail;

// ---------------------------------------------------------------- reprint

TPrintOldEwbAction::TPrinterDialog& TPrintOldEwbAction::PrinterDialog()
{
    // One shared function object, empty at first. It is handed out by reference so that a screen
    // can install its dialog by plain assignment.
    static TPrinterDialog dialog;
    return dialog;
}

int& TPrintOldEwbAction::PauseMs()
{
    // Pause only compares this with zero and sleeps for its own argument, so 1 does not mean one
    // millisecond. With 0 set, Pause(1000) still processes events but returns without sleeping.
    static int ms = 1;
    return ms;
}

void TPrintOldEwbAction::Pause(int AMs) const
{
    // Pending paint events are handled before the sleep, because msleep blocks this thread and a
    // panel text set just before might not appear until it wakes.
    QCoreApplication::processEvents();
    if (PauseMs() > 0)
        QThread::msleep(ulong(AMs));
}

// Looks at the Cancelled state alone. A number that is still Obtained passes, since DoPrint can
// also give such a number its first print.
QString TPrintOldEwbAction::ReprintRefusal(const TExpressTrack& ATrack)
{
    if (ATrack.CopiesCount == EwbState::Cancelled)
        return QStringLiteral("电子面单%1已经回收，不能再打印！").arg(ATrack.RealEwbNo());
    return QString();
}

// The order is fixed: reload, refusal, possibly-printed question, print. Each question needs the
// state read by the reload, and the first negative answer ends the call with false.
bool TPrintOldEwbAction::DoPrint()
{
    if (!FTrack)
        return false;
    // The decision reads the stored record, not the caller's copy: the number
    // may have been given back since the caller loaded it.
    if (FTrack->TrackID > 0 && !FTrack->LoadFromDB(FTrack->TrackID)) {
        // A refused read is no missing record.
        TProcedure::MsgBox(FCaller,
            AnyDB().LastExecutionFailed()
                ? QStringLiteral("打印记录读取失败，没有打印：\n\n%1").arg(AnyDB().LastExceptionMessage)
                : QStringLiteral("这条打印记录已经不存在！"),
            QStringLiteral("重打旧电子面单"), 48);
        return false;
    }
    const QString refusal = ReprintRefusal(*FTrack);
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(FCaller, refusal, QStringLiteral("重打旧电子面单"), 48);
        return false;
    }
    // Handed out when a crash came: the label may be out, the user looks first.
    switch (TEwbPossiblyPrinted::AskBeforeReprint(FCaller, *FTrack)) {
    case TPossiblyPrintedAnswer::GoOn:
        break;
    case TPossiblyPrintedAnswer::Recorded:
        // The answer may have changed the stored record, so the caller's object is read again. The
        // result is still false because this call sent nothing to a printer.
        FTrack->LoadFromDB(FTrack->TrackID);
        return false;
    case TPossiblyPrintedAnswer::Stop:
        return false;
    }
    // Neither path calls ReprintRefusal itself; they rely on the reload and the refusal test above
    // having been done.
    return TEwbUtils::IsCainiaoTemplateID(FTrack->TemplateID) ? DoPrint_Cainiao() : DoPrint_Direct();
}

// Takes the print data out of the stored courier answer and sends it again with the custom area
// and the remark. Record and template are checked before the printer dialog, so the user is not
// asked about a label that cannot be printed. After the dialog come printer settings, hand-out
// note, print and printed mark, in that order.
bool TPrintOldEwbAction::DoPrint_Cainiao()
{
    const TExpressTrack& t = *FTrack;
    if (!TCainiaoClientManager::Check_CainiaoClientIsRunning(true))
        return false;
    // A record without the platform's print data is said so, with what to do.
    const auto refuse = [this, &t](const QString& AWhy) {
        // Advice on giving the number back is added only while it is Obtained. In other states the
        // third argument is empty, and trimmed() removes the blank lines left at the end.
        TProcedure::MsgBox(FCaller,
            QStringLiteral("电子面单%1%2，不能重打。\n\n%3")
                .arg(t.RealEwbNo(), AWhy,
                    t.CopiesCount == EwbState::Obtained ? TEwbUtils::GiveBackAdvice(t.TemplateID) : QString())
                .trimmed(),
            QStringLiteral("重打旧电子面单"), 48);
        return false;
    };
    const QString noData = QStringLiteral("没有保存菜鸟的打印数据");
    // The print needs the stored answer for its print data and the stored contents for its remark,
    // so a record lacking either is refused along with one lacking a number.
    if (t.EwbNo.trimmed().isEmpty() || t.EwbResponseJson.trimmed().isEmpty()
        || t.EwbContent.trimmed().isEmpty())
        return refuse(noData);
    const TCainiaoTemplateList* list = CainiaoTemplateList();
    const TCainiaoTemplate* tpl = list ? list->Find_ByTemplateID(t.TemplateID) : nullptr;
    if (!tpl)
        return refuse(QStringLiteral("的菜鸟模板已经不存在"));
    if (!TCainiaoIsvCustomAreaTemplateUtils::Check_IsValidCustomAreaTemplateUrl(tpl->CustomAreaTemplateName))
        return false;

    QString error;
    // Malformed text does not fail here: fromJson gives a null document whose object is empty, and
    // the checks on the answer below catch it.
    const QJsonObject o = QJsonDocument::fromJson(t.EwbResponseJson.toUtf8()).object();
    const auto answer = TCainiaoJsonReader::ReadRecord<T_Response_TmsWaybillGet>(o, error);
    if (!answer || answer->waybillCloudPrintResponseList.isEmpty()
        || answer->waybillCloudPrintResponseList.first().printData.trimmed().isEmpty())
        return refuse(noData);
    const QString printData = answer->waybillCloudPrintResponseList.first().printData;
    // Without the area list the address stays empty and the print goes on.
    const TCainiaoIsvCustomAreaTemplateList* areas = CainiaoIsvCustomAreaTemplateList();
    const QString areaUrl = areas ? areas->GetUrl_ByName(tpl->CustomAreaTemplateName) : QString();
    TEwbContentRecord content;
    content.FromLastValuesText(t.EwbContent);
    const QString remark = content.GetGoodsInfoAndRemark();

    if (!eor::AskPrinter(FCaller, t.TemplateID))
        return false;
    // Read after the dialog, which can change the printer and offsets stored for the template. The
    // offsets are fetched after it for the same reason.
    const QString printer = eor::PrinterOf(t.TemplateID);
    SetWaitingPanelText(QStringLiteral("正在重打菜鸟电子面单..."));
    double hor = 0;
    double ver = 0;
    // The list cannot be null here, because tpl was found through it.
    list->GetTemplateOffset_ByTempalteID(t.TemplateID, hor, ver);
    // The stored label already carries what it needs: no logos over it.
    if (!TCainiaoClientFunctions::SetPrinterConfig_NeedLogoOffset(
            true, printer, false, false, tpl->PaperWidth, tpl->PaperHeight, hor, ver)) {
        // The waiting panel is open from here on, so both early returns below have to close it
        // first.
        CloseWaitingPanel();
        return false;
    }
    // An obtained number's hand-out is noted first (see the master action).
    if (!TEwbUtils::SetHandedOut(FTrack->TrackID, true)) {
        CloseWaitingPanel();
        TProcedure::MsgBox(
            FCaller, TEwbUtils::HandOutNotNotedText(FTrack->EwbNo), QStringLiteral("打印记录保存失败"), 48);
        return false;
    }
    // The hand-out note has to be stored before this call. If the program dies during the print,
    // the note is what later makes the record read as possibly printed.
    const bool printed = TCainiaoClientFunctions::Print(true, printer, printData, areaUrl, remark);
    // A number obtained but never printed is printed now; refused, the
    // hand-out note stays: the record reads "possibly printed".
    if (printed && FTrack->CopiesCount == EwbState::Obtained) {
        // A failed mark leaves CopiesCount at Obtained and shows a box, but the label has been
        // sent, so the function still returns true. The else branch below serves two cases: a
        // refused print, and an accepted print of a record that was not Obtained.
        if (QString error; TEwbUtils::SetPrinted(FTrack->TrackID, error))
            FTrack->CopiesCount = EwbState::Printed;
        else
            TProcedure::MsgBox(FCaller, TEwbMasterAction::PrintedNotRecordedText(FTrack->EwbNo, error),
                QStringLiteral("打印记录保存失败"), 48);
    } else {
        (void)TEwbUtils::SetHandedOut(FTrack->TrackID, false); // refused, it stays "possibly printed"
    }
    // The panel stays for this pause whether the print was accepted or refused; the hint that
    // follows is shown only on success.
    Pause(1000);
    CloseWaitingPanel();
    if (printed)
        ShowHintPanel(QStringLiteral("打印任务已经发送给打印机"), 64);
    Pause(300);
    return printed;
}

// Works in two modes. With an empty AOnlyNumber, FTrack is the master and its waiting children are
// printed. With a child's number, FTrack is that child and only it is printed. False means no
// child action for the template, no master record, or a failure in the action itself.
bool TPrintOldEwbAction::PrintObtainedChildren(const QString& AOnlyNumber) const
{
    const TExpressTrack& t = *FTrack;
    std::unique_ptr<TEwbChildAction> child = TEwbChildActionFactory::CreateChildAction(t.TemplateID);
    if (!child)
        return false;
    child->FCaller = FCaller;
    child->FHintContainer = FHintContainer;
    child->FInput.ChildMode = TChildMode::cmMasterChild;
    // A child's EwbNo holds its master's number. For a child C1 of master M1 the lookup therefore
    // takes M1 and finds the master's record, while a master simply uses its own TrackID.
    const int masterID
        = AOnlyNumber.isEmpty() ? t.TrackID : TEwbUtils::TrackID_ByEwbNo(t.TemplateID, t.EwbNo);
    if (!child->FInput.FMasterTrack->LoadFromDB(masterID)) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral("子单%1的母单%2没有打印记录，子单不能打印。").arg(t.ChildEwbNo, t.EwbNo),
            QStringLiteral("重打旧电子面单"), 48);
        return false;
    }
    // In both modes t.EwbNo is the master's number, so it can be copied without a case
    // distinction.
    child->FInput.FMasterRecord.EwbNo = t.EwbNo;
    child->FInput.FMasterRecord.TrackID = masterID;
    return child->PrintObtainedChildren(AOnlyNumber);
}

// Sorts the record into three cases: a number whose label was never drawn, a child still waiting
// for its first print, and any other record, which is redrawn from its stored field values. The
// first two must be settled before the label job is built, since that job treats the record as a
// single label of its own.
bool TPrintOldEwbAction::DoPrint_Direct()
{
    const TExpressTrack& t = *FTrack;
    // Before any dialog: a number whose label was never drawn is drawn only
    // on its own routing; its children waited with it and follow it.
    if (TEwbLabellessRecord::IsLabelless(t)) {
        // The printer is asked only for a label that can be drawn.
        if (TEwbUtils::ReuseWay(t) == TEwbReuseWay::Reuse && !eor::AskPrinter(FCaller, t.TemplateID))
            return false;
        // Remembered before the print, because PrintOrRefuse receives the record itself and its
        // state may differ afterwards.
        const bool waiting = t.CopiesCount == EwbState::Obtained;
        if (!TEwbLabellessRecord::PrintOrRefuse(FCaller, FHintContainer, *FTrack))
            return false;
        // The children's result does not change the return value, which speaks for this record's
        // own label.
        if (waiting)
            PrintObtainedChildren(QString());
        return true;
    }
    if (!eor::AskPrinter(FCaller, t.TemplateID))
        return false;
    bool billFound = false;
    // The answer comes back in billFound. Without the bill the function ends here, before the
    // waiting panel is opened.
    TEwbMasterActionUtils::PrepareEwbPrinter(t.TemplateID, billFound);
    if (!billFound)
        return false;
    // A child that came with its master and was never drawn is drawn as a
    // child (its own package number), not on its master's values.
    if (!t.ChildEwbNo.isEmpty() && t.CopiesCount == EwbState::Obtained) {
        // Passing the child's number keeps its waiting siblings out of this print.
        if (!PrintObtainedChildren(t.ChildEwbNo))
            return false;
        // The child action was not given FTrack, so the caller's copy has to be brought in line
        // here.
        FTrack->CopiesCount = EwbState::Printed;
        return true;
    }
    TEwbLabelJob job;
    job.TemplateID = t.TemplateID;
    job.Content = t.EwbContentRecord();
    // A number recorded without its label has no field values: its contents fill it.
    job.WriteContent = t.InnerValuesText.isEmpty();
    job.RestoreValuesText = t.InnerValuesText;
    // The two numbers are passed separately because on a child record EwbNo is the master's
    // number, while the child's own number is in ChildEwbNo.
    job.Values
        = {{TEwbLabelField::EwbNo, t.RealEwbNo(), QString()}, {TEwbLabelField::MasterNo, t.EwbNo, QString()}};
    job.Caller = FCaller;
    SetWaitingPanelText(QStringLiteral("正在重打直连电子面单..."));
    // Copied into a plain int so that the callback holds the ID by value and does not reach into
    // the record.
    const int trackID = t.TrackID;
    // The old record is the label's record: its print marks it printed, no new one is written.
    const TEwbLabelOutcome outcome = TEwbLabelPrinter::Print(job, [trackID](TBillSheet&) { return trackID; });
    Pause(500);
    SetWaitingPanelText(QStringLiteral("打印任务已经发送给打印机"));
    Pause(1000);
    CloseWaitingPanel();
    // The printer got the track ID and not FTrack, so this copy still shows the state from before
    // the print and tells whether the number was waiting.
    if (outcome == TEwbLabelOutcome::Printed && FTrack->CopiesCount == EwbState::Obtained) {
        // Its children waited with it: printed now, from their records.
        if (t.ChildEwbNo.isEmpty())
            PrintObtainedChildren(QString());
        FTrack->CopiesCount = EwbState::Printed;
    }
    return outcome == TEwbLabelOutcome::Printed;
}

// The action borrows all three pointers for the length of the call. ATrack is not just read:
// DoPrint reloads it from the database and may update its state. A null ATrack gives false without
// a message.
bool TPrintOldEwbAction_UI::Execute(QWidget* ACallerForm, QWidget* AHintContainer, TExpressTrack* ATrack)
{
    TPrintOldEwbAction action;
    action.FCaller = ACallerForm;
    action.FHintContainer = AHintContainer;
    action.FTrack = ATrack;
    return action.DoPrint();
}

// ---------------------------------------------------------------- children

QString TEwbAppendChildren::SupportChildRefusal(int ATemplateID)
{
    // Cainiao templates are sorted out first, because the bill lookup below searches the separate
    // list of bill templates.
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID))
        return QStringLiteral("这是一个菜鸟电子面单打印记录，菜鸟电子面单不支持子单功能！");
    const TBillTemplateList* templates = BillTemplateList();
    // A missing list gives 0, which ends in the "not an electronic waybill" refusal. The texts
    // below show the meaning of the two IDs: 1001 is the five-part paper form, 1002 the electronic
    // waybill.
    const int billID = templates ? templates->GetBillID_ByTemplateID(ATemplateID) : 0;
    if (billID == 1001)
        return QStringLiteral("这是传统五联快递单，传统五联单不支持子单功能！");
    if (billID != 1002)
        return QStringLiteral("不是电子面单，不支持子单功能！");
    // Created only to ask what the courier's children can do; it is not run and is destroyed on
    // return.
    const std::unique_ptr<TEwbChildAction> action = TEwbChildActionFactory::CreateChildAction(ATemplateID);
    const TBillCompanyList* companies = BillCompanyList();
    const QString company = companies ? companies->GetCompanyName_ByTemplateID(ATemplateID) : QString();
    if (!action)
        return QStringLiteral("【%1】不支持子单功能！").arg(company);
    // Some couriers hand out children only together with their master.
    if (!action->CanAppendToOldMaster())
        return QStringLiteral("【%1】的子单只能和母单一起打印，不能给已打印的母单增加子单！").arg(company);
    return QString();
}

bool TEwbAppendChildren::Check_IsSupportChild(QWidget* ACaller, int ATemplateID)
{
    const QString refusal = SupportChildRefusal(ATemplateID);
    if (refusal.isEmpty())
        return true;
    TProcedure::MsgBox(ACaller, refusal, QString(), 16);
    return false;
}

// The number list is emptied first, so after any false return the caller finds it empty and not
// filled with an earlier run's numbers.
bool TEwbAppendChildren::Run(
    QWidget* ACaller, QWidget* AHintContainer, int AMasterTrackID, int ACount, QString& AChildEwbNos)
{
    AChildEwbNos.clear();
    std::unique_ptr<TEwbChildAction> action;
    {
        // This first load serves only to learn the template ID, which the factory needs. The
        // action then loads the same record into its own master track.
        TExpressTrack master;
        if (!master.LoadFromDB(AMasterTrackID))
            return false;
        action = TEwbChildActionFactory::CreateChildAction(master.TemplateID);
    }
    if (!action || ACount <= 0)
        return false;
    action->FCaller = ACaller;
    action->FHintContainer = AHintContainer;
    if (!action->FInput.FMasterTrack->LoadFromDB(AMasterTrackID))
        return false;
    const TExpressTrack& m = *action->FInput.FMasterTrack;
    action->FInput.FMasterRecord.EwbNo = m.EwbNo;
    action->FInput.FMasterRecord.VROrderNo = m.VROrderNo;
    action->FInput.FMasterRecord.TrackID = m.TrackID;
    action->FInput.ChildEwbCount = ACount;
    // Append mode sets these apart from children that came with their master, which the reprint
    // prints in cmMasterChild mode.
    action->FInput.ChildMode = TChildMode::cmAppendChild;
    if (!action->Virtual_Execute())
        return false;
    AChildEwbNos = action->FOutput.ChildEwbNos;
    return true;
}

// Both outputs are cleared first and filled after the last check, so a false result leaves them
// empty.
bool TEwbChildNumbersText::Make(int AMasterTrackID, const QString& AChildEwbNos, bool AMasterAndChild)
{
    Label.clear();
    MemoLines.clear();
    TExpressTrack master;
    if (!master.LoadFromDB(AMasterTrackID) || master.EwbNo.trimmed().isEmpty())
        return false;
    TExpressTrackList children;
    if (!children.LoadRecords_ChildEwbs(master.EwbNo) || children.Count() == 0)
        return false;
    // Empty parts are skipped, so "A1,,A2," counts as two numbers.
    const QStringList news = AChildEwbNos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (news.isEmpty())
        return false;
    // The counts describe this print and not the stock of records. With five children stored and
    // two just appended, the label says 0 masters and 2 children.
    Label = QStringLiteral("恭喜，已经将打印任务发送给打印机！（母单%1个，子单%2个）")
                .arg(AMasterAndChild ? 1 : 0)
                .arg(news.size());
    MemoLines << QString()
              << QStringLiteral("快递公司：%1").arg(TExpressTrackNames::CompanyName(master.TemplateID))
              << QStringLiteral("快递单号：%1").arg(master.EwbNo);
    // Lists the children stored under the master, older ones included, numbered from 1.
    for (int i = 0; i < children.Count(); ++i)
        MemoLines << QStringLiteral("第%1个子单：%2").arg(i + 1).arg(children.Items(i)->ChildEwbNo);
    // After an append the list above may mix old and new children, so the numbers of this print
    // are repeated in a block of their own.
    if (!AMasterAndChild) {
        MemoLines << QString() << QStringLiteral("------------ 本次打印 ------------");
        for (const QString& no : news)
            MemoLines << QStringLiteral("子单单号：%1").arg(no.trimmed());
    }
    return true;
}

// ---------------------------------------------------------------- view

QString TEwbTrackViewPage::Title(const TExpressTrack& ATrack)
{
    return QStringLiteral("%1 - 快递单号%2 - %3")
        .arg(TExpressTrackNames::TemplateName(ATrack.TemplateID), ATrack.EwbNo, ATrack.ReceiverName);
}

QString TEwbTrackViewPage::PictureSource(const TExpressTrack& ATrack)
{
    // The master's address is used only when this is a LAN client and the local file is missing.
    // In other cases the local path is returned even if there is no file, and Html then leaves the
    // picture source empty.
    const QString path = ATrack.MakeJpgFilePath();
    const TApp* app = App();
    if (app && app->IsLanClientDeployment() && !QFileInfo::exists(path))
        return ATrack.MakeJpgUrl();
    return path;
}

QString TEwbTrackViewPage::Html(const QString& APictureSource)
{
    QString page = TxRes::ReadStringsFromRes(QStringLiteral("html_EwbTrackView_html"), QStringLiteral("RES"));
    if (page.isEmpty())
        return QString();
    QString src = APictureSource;
    // A local picture goes into the page itself: a page written into the
    // browser may not read local files.
    if (!src.startsWith(QLatin1String("http"), Qt::CaseInsensitive) && !src.isEmpty()) {
        // A file that cannot be opened gives an empty source, so the page still opens, just
        // without its picture.
        QFile file(src);
        src = file.open(QIODevice::ReadOnly)
            ? QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(file.readAll().toBase64())
            : QString();
    }
    // Escaping comes last and covers both kinds of source; an ampersand in a web address would
    // otherwise be read as markup.
    return page.replace(QStringLiteral("IMAGE_URL"), src.toHtmlEscaped());
}

// ---------------------------------------------------------------- pending numbers

QString TEwbPendingNotice::Text(const TExpressTrackList& AObtained, const QList<TEwbAskedRow>& AUnknown)
{
    QStringList lines;
    if (AObtained.Count() > 0) {
        // One record whose template can give numbers back is enough for the summary line to
        // mention that button.
        bool giveBack = false;
        int possiblyPrinted = 0;
        for (int i = 0; i < AObtained.Count(); ++i) {
            giveBack = giveBack || TEwbUtils::CanGiveBack(AObtained.Items(i)->TemplateID);
            possiblyPrinted += AObtained.Items(i)->IsPossiblyPrinted() ? 1 : 0;
        }
        if (possiblyPrinted > 0)
            lines << QStringLiteral(
                "有%1个电子面单号可能已打印（打印时程序中断），请先查看打印机再决定是否打印；"
                "已经打出的请选中后点击【已经打印（核对过）】。")
                         .arg(possiblyPrinted);
        // With five numbers, two of them possibly printed, the line above speaks of 2 and this one
        // of 3. If all are possibly printed, this line is left out.
        if (possiblyPrinted < AObtained.Count())
            lines << (giveBack ? QStringLiteral(
                          "有%1个已获取但未打印的电子面单号（快递公司已经分配，不打印也不回收会浪费单号）。"
                          "请选中后点击【打印选中的单号】或【回收选中的单号】。")
                               : QStringLiteral(
                                   "有%1个已获取但未打印的电子面单号（快递公司已经分配，不打印会浪费单号）。"
                                   "请选中后点击【打印选中的单号】。"))
                         .arg(AObtained.Count() - possiblyPrinted);
        for (int i = 0; i < AObtained.Count(); ++i) {
            const TExpressTrack& t = *AObtained.Items(i);
            const QString number = t.ChildEwbNo.isEmpty() ? t.EwbNo : t.ChildEwbNo;
            // The order of the cases below matters. Possibly printed comes first, because the
            // printer has to be looked at before other advice applies. Children come next, and
            // only then is a master's refusal or way of reuse considered.
            const QString refusal = TEwbUtils::ReuseRefusal(t);
            if (t.IsPossiblyPrinted())
                lines << QStringLiteral("· %1（%2）：可能已打印（打印时程序中断），请先查看打印机是否已经打出"
                                        "这张面单，已经打出的不要再打印。%3")
                             .arg(number, t.ReceiverName,
                                 refusal.isEmpty() && t.ChildEwbNo.isEmpty()
                                     ? QStringLiteral("收件人相同时，继续打印会先询问是否再打印这个单号。")
                                     : QString());
            else if (!t.ChildEwbNo.isEmpty())
                lines << (TEwbUtils::CanGiveBack(t.TemplateID)
                        ? QStringLiteral("· %1（%2）：子单，母单%3，请打印或回收。")
                        : QStringLiteral("· %1（%2）：子单，母单%3，请打印。"))
                             .arg(number, t.ReceiverName, t.EwbNo);
            else if (refusal.isEmpty() && TEwbUtils::ReuseWay(t) == TEwbReuseWay::AskAgain)
                lines << QStringLiteral(
                    "· %1（%2）：没有面单数据；收件人相同时，继续打印会用原订单号%3向快递公司"
                    "重新申请面单数据，仍使用这个单号（不会多买单号）。")
                             .arg(number, t.ReceiverName, t.VROrderNo);
            else if (refusal.isEmpty())
                lines << QStringLiteral("· %1（%2）：收件人相同时，继续打印会使用这个单号。")
                             .arg(number, t.ReceiverName);
            else
                lines << QStringLiteral("· %1（%2）：%3，不会再使用；继续打印会申请新的单号，%4")
                             .arg(number, t.ReceiverName, refusal, TEwbUtils::GiveBackAdvice(t.TemplateID));
        }
    }
    if (!AUnknown.isEmpty()) {
        lines << QStringLiteral(
            "已申请，结果未知（没有收到快递公司的有效回复，或者回复没有保存；快递公司可能已经分配了单号）：");
        for (const TEwbAskedRow& r : AUnknown) {
            // The action is created only to ask about the courier's abilities. If there is none,
            // or it is not a direct-courier action, the cast gives null and a request without a
            // master number gets the general wording at the end.
            std::unique_ptr<TEwbMasterAction> action = TEwbMasterActionFactory::CreateNewAction(r.TemplateID);
            const auto* direct = dynamic_cast<const TEwbDirectMasterAction*>(action.get());
            const QString when = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), r.AskedDateTime);
            // A request for children carries a master number and is kept out of this case, even
            // where the courier can be asked again with the order number.
            if (direct && direct->CanAskAgainWithOrderNo() && r.MasterEwbNo.isEmpty())
                lines << QStringLiteral(
                    "· 订单号%1（%2，%3申请）：收件人相同时，继续打印会用这个订单号重新申请，"
                    "快递公司返回原来的单号，不会多买。")
                             .arg(r.VROrderNo, r.ReceiverName, when);
            else if (!r.MasterEwbNo.isEmpty())
                lines << QStringLiteral(
                    "· 母单%1的子单申请（%2，%3申请）：请向快递公司查询母单%1是否已经分配子单号。")
                             .arg(r.MasterEwbNo, r.ReceiverName, when);
            else if (direct && !direct->CourierKnowsOrderNo())
                // The request carried no order number the courier could look up.
                lines << QStringLiteral(
                    "· 收件人%1（%2，%3）的申请（%4申请）：请按收件人和申请时间向快递公司查询"
                    "是否已经分配单号。")
                             .arg(r.ReceiverName, r.ReceiverDetailedAddress, r.ReceiverPhoneMobileNo, when);
            else
                lines << QStringLiteral(
                    "· 订单号%1（%2，%3申请）：请向快递公司查询这个订单是否已经分配单号。")
                             .arg(r.VROrderNo, r.ReceiverName, when);
        }
    }
    return lines.isEmpty() ? QStringLiteral("已经没有未打印的电子面单号。") : lines.join(QLatin1Char('\n'));
}
