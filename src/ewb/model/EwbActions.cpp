/*
 * Creates the objects that request, extend, check and cancel electronic waybill numbers for a
 * template, and keeps the print records in step with them. Creators are registered by company in
 * one shared registry, and the factories look a template's company up there; Cainiao templates,
 * known by their ID range, have separate slots. Registration therefore has to come before
 * creation, which otherwise gives null. A record's CopiesCount holds its state (obtained, printed,
 * cancelled), with a separate handed-out mark beside it. TEwbUtils writes both, and finds a number
 * still waiting for a receiver so that it can be used again.
 */
#include "ewb/model/EwbActions.h"

#include "address/ExpressAddress.h"
#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbAsked.h"
#include "utils/system/UiServices.h"

#include <QCoreApplication>
#include <QMap>

namespace ewbactions {

// The maps are keyed by company ID. The Cainiao creators need no key, since one pair serves every
// template in the Cainiao ranges.
struct TRegistry {
    QMap<int, TEwbActionFactories::TMasterCreator> Masters;
    QMap<int, TEwbActionFactories::TChildCreator> Children;
    QMap<int, TEwbActionFactories::TCancelCreator> Cancels;
    QMap<int, TEwbActionFactories::TCheckerCreator> Checkers;
    TEwbActionFactories::TMasterCreator CainiaoMaster;
    TEwbActionFactories::TCancelCreator CainiaoCancel;
};

TRegistry& Registry()
{
    static TRegistry r;
    return r;
}

// The creator registered for the template's courier; null when none.
template <class TCreator> TCreator CreatorFor(const QMap<int, TCreator>& AMap, int ATemplateID)
{
    // Without a template list the company is 0. That case and a company nobody registered both end
    // in an empty creator, which the factories turn into null.
    const int company = TEwbUtils::CompanyID_ByTemplateID(ATemplateID);
    return company > 0 ? AMap.value(company) : TCreator();
}

} // namespace ewbactions

namespace ea = ewbactions;

// ---------------------------------------------------------------- TEwbAction

TEwbAction::~TEwbAction()
{
    // A waiting panel never outlives the action that opened it.
    if (FHintContainer)
        TProcedure::CloseWaitingPanel(FHintContainer);
}

void TEwbAction::ShowHintPanel(const QString& AText, int AFlags) const
{
    TProcedure::ShowHintText(FHintContainer, AText, AFlags, TProcedure::HintMilliseconds);
}

// The open panel is closed first, so a new text replaces the old one. An empty text only closes.
void TEwbAction::SetWaitingPanelText(const QString& AText) const
{
    TProcedure::CloseWaitingPanel(FHintContainer);
    if (!AText.isEmpty()) {
        TProcedure::ShowWaitingText(FHintContainer, AText);
        // Lets the panel be painted before the caller goes on to block the thread. Other waiting
        // events run here too, so callers have to expect their own handlers to be entered.
        QCoreApplication::processEvents();
    }
}

// Also runs the waiting events, which SetWaitingPanelText with an empty text does not.
void TEwbAction::CloseWaitingPanel() const
{
    TProcedure::CloseWaitingPanel(FHintContainer);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- TEwbMasterAction

QString TEwbMasterAction::CurrentCompanyName() const
{
    // No template gives the text "0", while a list that is not available gives an empty name.
    if (FTemplateID <= 0)
        return QStringLiteral("0");
    if (TEwbUtils::IsCainiaoTemplateID(FTemplateID)) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list ? list->GetCompanyName_ByTemplateID(FTemplateID) : QString();
    }
    const TBillCompanyList* companies = BillCompanyList();
    return companies ? companies->GetCompanyName_ByTemplateID(FTemplateID) : QString();
}

QString TEwbMasterAction::CurrentFullTemplateName() const
{
    if (TEwbUtils::IsCainiaoTemplateID(FTemplateID)) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list ? list->GetTemplateName_ByTemplateID(FTemplateID) : QString();
    }
    const TBillTemplateList* templates = BillTemplateList();
    return templates ? templates->GetFullTemplateName_ByTemplateID(FTemplateID) : QString();
}

QString TEwbMasterAction::CurrentFullTemplateName_NoSpace() const
{
    // Removes the ordinary space only; tabs and full-width spaces stay.
    return CurrentFullTemplateName().remove(QLatin1Char(' '));
}

// True when the number in FOutput was obtained earlier and its record still waits to be printed.
// It prefers what EarlierRecordUnreadable has just read and goes to the database only when that
// reading was of another record.
bool TEwbMasterAction::IsRetryOfObtainedNumber() const
{
    if (FOutput.EwbNo.isEmpty() || FOutput.TrackID <= 0)
        return false;
    // Both the record and the number have to match, so a verdict on an earlier number is not
    // applied to a new one.
    if (FReadTrackID == FOutput.TrackID && FReadEwbNo == FOutput.EwbNo)
        return FReadWaiting;
    TExpressTrack track;
    return track.LoadFromDB(FOutput.TrackID) && track.TemplateID == FTemplateID
        && track.EwbNo == FOutput.EwbNo && track.CopiesCount == EwbState::Obtained;
}

// Separates a record that cannot be read from one that does not exist: only a failed execution
// returns true. The result is kept in the FRead fields for IsRetryOfObtainedNumber.
bool TEwbMasterAction::EarlierRecordUnreadable() const
{
    if (FOutput.EwbNo.isEmpty() || FOutput.TrackID <= 0)
        return false;
    TExpressTrack track;
    // LastExecutionFailed has to be asked right after the load, before other database work. A load
    // that ran but found no row counts as readable.
    if (track.LoadFromDB(FOutput.TrackID) || !AnyDB().LastExecutionFailed()) {
        FReadTrackID = FOutput.TrackID;
        FReadEwbNo = FOutput.EwbNo;
        // A record of another template, with another number or in another state is no retry, even
        // when its TrackID fits.
        FReadWaiting = track.TrackID == FOutput.TrackID && track.TemplateID == FTemplateID
            && track.EwbNo == FOutput.EwbNo && track.CopiesCount == EwbState::Obtained;
        return false;
    }
    // The message says that nothing was printed and no new number was requested, so a caller has
    // to stop when this returns true.
    TProcedure::MsgBox(FCaller,
        QStringLiteral(
            "电子面单%1的打印记录无法读取，没有打印，也没有申请新单号，原因如下：\n\n%2\n\n请稍后重新打印。")
            .arg(FOutput.EwbNo, AnyDB().LastExceptionMessage),
        QStringLiteral("打印记录读取失败"), 48);
    return true;
}

namespace ewbactions {

// The numbers an answer gave: the master's, and its children's when it came with some.
QString NumbersText(const TEwbMasterAction_OutputRecord& AOutput)
{
    // Empty parts are skipped, so a trailing comma adds no child. Master A with "B,C," is shown as
    // A（母单）和子单B,C.
    const QStringList children = AOutput.SureChildEwbNos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return children.isEmpty()
        ? AOutput.EwbNo
        : QStringLiteral("%1（母单）和子单%2").arg(AOutput.EwbNo, children.join(QLatin1Char(',')));
}

} // namespace ewbactions

void TEwbMasterAction::ShowNotPrinted() const
{
    TProcedure::MsgBox(FCaller,
        QStringLiteral("已经取得电子面单号%1，但面单没有打印出来。\n\n单号已经保存，请检查打印机后重新打印，"
                       "将使用同一个单号。")
            .arg(ewbactions::NumbersText(FOutput)),
        QStringLiteral("电子面单没有打印"), 48);
}

// Both values go into one arg call, so a "%2" that happens to stand in the first of them is not
// filled in by mistake.
QString TEwbMasterAction::PrintedNotRecordedText(const QString& ANumbers, const QString& AReason)
{
    return QStringLiteral(
        "电子面单%1已经打印，但打印记录没有改为“已打印”，记录中是“可能已打印”，原因如下：\n\n%2\n\n"
        "再打印这个收件人时会先询问，不会重新申请单号。")
        .arg(ANumbers, AReason);
}

void TEwbMasterAction::ShowPrintedNotRecorded(const QString& AReason) const
{
    TProcedure::MsgBox(FCaller, PrintedNotRecordedText(ewbactions::NumbersText(FOutput), AReason),
        QStringLiteral("打印记录保存失败"), 48);
}

// The reason is taken from the database at the time of the call, so this has to come before
// further database work. ShowNotRecorded is given its reason instead.
void TEwbMasterAction::ShowRecordUnread() const
{
    TProcedure::MsgBox(FCaller,
        QStringLiteral("电子面单%1的打印记录读取失败，面单没有打印，原因如下：\n\n%2\n\n"
                       "单号已经保存，重新打印时将使用同一个单号。")
            .arg(ewbactions::NumbersText(FOutput), AnyDB().LastExceptionMessage),
        QStringLiteral("打印记录读取失败"), 48);
}

// Unlike in the other boxes, no record holds the number, so a later print cannot find it. That is
// why the user is asked to write it down.
void TEwbMasterAction::ShowNotRecorded(const QString& AReason) const
{
    TProcedure::MsgBox(FCaller,
        QStringLiteral("已经取得电子面单号%1，但打印记录没有保存，面单没有打印，原因如下：\n\n%2\n\n"
                       "请记下这个单号。")
            .arg(ewbactions::NumbersText(FOutput), AReason),
        QStringLiteral("打印记录保存失败"), 48);
}

void TEwbMasterAction::ShowRequestFailure(const QStringList& AErrorLines) const
{
    QStringList lines {QStringLiteral("申请电子面单失败！"), QString(),
        QStringLiteral("快递公司：%1").arg(CurrentCompanyName()),
        QStringLiteral("模板名称：%1").arg(CurrentFullTemplateName_NoSpace()), QString()};
    lines << AErrorLines;
    TProcedure::MsgBox(FCaller, lines.join(QLatin1Char('\n')), QStringLiteral("申请电子面单失败"), 16);
}

// ---------------------------------------------------------------- TEwbChildAction

TEwbChildAction::TEwbChildAction()
{
    // Created at once so that a caller can fill in the master's record without making one first.
    FInput.FMasterTrack = std::make_unique<TExpressTrack>();
}

// Defined here, where TExpressTrack is a complete type, as the deleter of the unique_ptr needs.
TEwbChildAction::~TEwbChildAction() = default;

// Refuses only a master that was loaded and is marked cancelled. A TrackID of 0 means there is no
// record to judge by, and the check passes.
bool TEwbChildAction::CheckMasterNotCancelled() const
{
    if (FInput.FMasterTrack && FInput.FMasterTrack->TrackID > 0
        && FInput.FMasterTrack->CopiesCount == EwbState::Cancelled) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral("电子面单%1已经回收，不能再增加子单！").arg(FInput.FMasterTrack->EwbNo),
            QStringLiteral("增加子单"), 48);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TEwbCancelAction

bool TEwbCancelAction::MarkRecordCancelled(const QString& ACaption)
{
    // Belongs before the number is given back: when it returns false, its box has already said
    // that nothing was given back. If the courier then refuses, UnmarkRecordCancelled restores the
    // old state. Without a TrackID the record is looked up by number.
    FMarkedTrackID = TrackID > 0 ? TrackID : TEwbUtils::TrackID_ByEwbNo(FTemplateID, EwbNo);
    TExpressTrack track;
    const bool read = FMarkedTrackID > 0 && track.LoadFromDB(FMarkedTrackID);
    // Three outcomes: no record lets the cancellation go on, a record that was read is marked
    // below, and a failed read stops with the message. The 0 makes a later UnmarkRecordCancelled
    // do nothing.
    if (!read && !AnyDB().LastExecutionFailed()) {
        FMarkedTrackID = 0; // no record: nothing to keep from printing
        return true;
    }
    // Kept before the state is overwritten, so that a printed record goes back to printed and not
    // to obtained.
    FStateBefore = track.CopiesCount;
    if (read && TEwbUtils::SetTrackState(FMarkedTrackID, EwbState::Cancelled))
        return true;
    // Nothing was marked, so a later UnmarkRecordCancelled must not write a state either.
    FMarkedTrackID = 0;
    TProcedure::MsgBox(FCaller,
        QStringLiteral("打印记录无法改为已回收，没有回收电子面单%1：\n\n%2")
            .arg(EwbNo, AnyDB().LastExceptionMessage),
        ACaption, 16);
    return false;
}

void TEwbCancelAction::UnmarkRecordCancelled()
{
    // Does nothing when no record was marked. If the old state cannot be written back, the record
    // stays cancelled and the user is told that this number will not print again.
    if (FMarkedTrackID <= 0 || TEwbUtils::SetTrackState(FMarkedTrackID, FStateBefore))
        return;
    TProcedure::MsgBox(FCaller,
        QStringLiteral(
            "电子面单%1没有回收，但打印记录仍是“已回收”（数据库没有保存）：这个单号不会再打印。\n\n%2")
            .arg(EwbNo, AnyDB().LastExceptionMessage),
        QStringLiteral("保存失败"), 48);
}

// ---------------------------------------------------------------- TEwbUtils

bool TEwbUtils::IsCainiaoTemplateID(int ATemplateID)
{
    // Dropping the last four digits leaves the range to test: 81234567 gives 8123 and is Cainiao,
    // 82000000 gives 8200 and is not. Other couriers' template IDs have to stay outside the three
    // ranges, or the factories will not look up their company.
    const int q = ATemplateID / 10000;
    return (q >= 8100 && q <= 8199) || (q >= 8800 && q <= 8899) || (q >= 9100 && q <= 9199);
}

int TEwbUtils::CompanyID_ByTemplateID(int ATemplateID)
{
    const TBillTemplateList* templates = BillTemplateList();
    return templates ? templates->GetCompanyID_ByTemplateID(ATemplateID) : 0;
}

bool TEwbUtils::InsertTrack(TExpressTrack& ATrack)
{
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&ATrack] { return ATrack.DB_Insert(); });
    } catch (const std::exception& e) {
        // The exception ends here as a text in the record. The TrackID is cleared because an
        // insert that failed must not leave an ID that points to no row.
        ATrack.LastErrorText = QString::fromUtf8(e.what());
        ATrack.TrackID = 0;
        return false;
    }
}

// A child's row carries its master's number in EwbNo, so the second query leaves rows with a child
// number out. With master E1 in row 10 and its child C1 in row 11, E1 finds 10 and C1 finds 11;
// without that condition E1 would find 11. The highest TrackID wins among several matches. A
// result of 0 can also mean a failed query, which MarkRecordCancelled tells apart by
// LastExecutionFailed.
int TEwbUtils::TrackID_ByEwbNo(int ATemplateID, const QString& AEwbNo)
{
    if (AEwbNo.trimmed().isEmpty())
        return 0;
    TAnyDB& db = AnyDB();
    // A child number first, then a master whose own row it is.
    const QString where[] {
        QStringLiteral("ChildEwbNo=:EwbNo"), QStringLiteral("EwbNo=:EwbNo and coalesce(ChildEwbNo,'')=''")};
    for (const QString& w : where) {
        db.ClearSqlTextAndParams();
        const int id = db.DoSelect_ScalarInt(
            QStringLiteral("select max(TrackID) from t_Express_Track where TemplateID=%1 and ")
                    .arg(ATemplateID)
                + w,
            QStringLiteral("EwbNo"), AEwbNo.trimmed());
        if (id > 0)
            return id;
    }
    return 0;
}

bool TEwbUtils::IsForReceiver(const TExpressTrack& ATrack, const TAddressRecord& AReceiver)
{
    // The receiver as a record stores it.
    TExpressTrack probe;
    // Goes through the same setter a record uses, so both sides are compared in the same form.
    probe.SetReceiverAddressRecord(AReceiver);
    // The probe is cut to the column's length because the stored text may have been. With a length
    // of 4, "ABCDEF" matches a stored "ABCD". Both sides are trimmed, since the cut can leave a
    // blank at the end.
    const auto same = [](const QString& AStored, const QString& AProbe, int ALength) {
        return AStored.trimmed() == AProbe.left(ALength).trimmed();
    };
    // All three have to agree; a changed phone number alone makes it another receiver.
    return same(ATrack.ReceiverName, probe.ReceiverName, TExpressTrack::NameLength)
        && same(ATrack.ReceiverDetailedAddress, probe.ReceiverDetailedAddress, TExpressTrack::AddressLength)
        && same(ATrack.ReceiverPhoneMobileNo, probe.ReceiverPhoneMobileNo, TExpressTrack::PhoneLength);
}

// Returns the first waiting number that fits, in the order the list was loaded. Without a
// connection, a readable list or a match, the record comes back as constructed. TrackIDs in
// AExcept are passed over, so a caller can keep one number from serving twice.
TEwbMasterAction_OutputRecord TEwbUtils::ObtainedForReceiver(
    int ATemplateID, const TAddressRecord& AReceiver, const QList<int>& AExcept)
{
    TEwbMasterAction_OutputRecord output;
    if (!AnyDB().IsConnected())
        return output;
    TExpressTrackList obtained;
    if (!obtained.LoadRecords_Ewb_Obtained(ATemplateID))
        return output;
    for (int i = 0; i < obtained.Count(); ++i) {
        const TExpressTrack& t = *obtained.Items(i);
        // In a child's row EwbNo is the master's number, so it must not be offered as a number of
        // its own.
        if (!t.ChildEwbNo.isEmpty() || AExcept.contains(t.TrackID))
            continue;
        // A number whose label could not be drawn again is passed over, and the search goes on to
        // the next record.
        if (!ReuseRefusal(t).isEmpty())
            continue;
        if (IsForReceiver(t, AReceiver)) {
            output.VROrderNo = t.VROrderNo;
            output.EwbNo = t.EwbNo;
            output.TrackID = t.TrackID;
            output.PrintedDateTime = t.PrintedDateTime;
            return output;
        }
    }
    return output;
}

// Decides from the saved data whether a number can be printed again. Cainiao needs its stored
// response; other couriers need label values or a child number. Only when both are lacking is the
// courier's own action asked.
TEwbReuseWay TEwbUtils::ReuseWay(const TExpressTrack& ATrack)
{
    if (IsCainiaoTemplateID(ATrack.TemplateID))
        return ATrack.EwbResponseJson.trimmed().isEmpty() ? TEwbReuseWay::NoReuse : TEwbReuseWay::Reuse;
    // A child is drawn from its master's label.
    if (!ATrack.ChildEwbNo.isEmpty() || !ATrack.InnerValuesText.trimmed().isEmpty())
        return TEwbReuseWay::Reuse;
    // The action is created just to ask for the courier's rule and is dropped afterwards. A
    // courier without a registered master action cannot reuse such a number.
    std::unique_ptr<TEwbMasterAction> action = TEwbMasterActionFactory::CreateNewAction(ATrack.TemplateID);
    return action ? action->LabellessReuseWay(ATrack) : TEwbReuseWay::NoReuse;
}

QString TEwbUtils::ReuseRefusal(const TExpressTrack& ATrack)
{
    // Every way except NoReuse counts as allowed, so an empty text means that the number may be
    // used again.
    if (ReuseWay(ATrack) != TEwbReuseWay::NoReuse)
        return QString();
    return IsCainiaoTemplateID(ATrack.TemplateID)
        ? QStringLiteral("没有保存菜鸟的打印数据")
        : QStringLiteral("没有面单数据（大头笔、目的网点等分拣信息）");
}

bool TEwbUtils::CanGiveBack(int ATemplateID)
{
    const std::unique_ptr<TEwbCancelAction> action = TEwbCancelActionFactory::CreateCancelAction(ATemplateID);
    // A registered cancel action is not enough; it also has to say itself that it can give numbers
    // back.
    return action && action->CanGiveBack();
}

QString TEwbUtils::GiveBackAdvice(int ATemplateID)
{
    if (CanGiveBack(ATemplateID))
        return QStringLiteral("请回收这个单号。");
    const TBillCompanyList* companies = BillCompanyList();
    QString company = companies ? companies->GetCompanyName_ByTemplateID(ATemplateID) : QString();
    if (company.isEmpty())
        company = QStringLiteral("这家快递公司");
    return QStringLiteral("%1没有单号回收功能，请联系快递公司业务员作废这个单号。").arg(company);
}

// Stops at the first text that is too long. AField names the input to go to, but stays None for
// texts without one, such as the phone number, so the return value has to decide and not AField.
bool TEwbUtils::ContentFits(const TEwbContentRecord& AContent, QString& AError, TEwbInputField* AField)
{
    AError.clear();
    if (AField)
        *AField = TEwbInputField::None;
    // The address book and the print record each keep the parties; the
    // narrower column decides.
    const auto width = [](int ABook, int ARecord) { return qMin(ABook, ARecord); };
    const int name = width(TExpressAddress::NameLength, TExpressTrack::NameLength);
    const int address = width(TExpressAddress::DetailedAddressLength, TExpressTrack::AddressLength);
    const int phone = width(TExpressAddress::PhoneLength, TExpressTrack::PhoneLength);
    const int postCode = width(TExpressAddress::PostCodeLength, TExpressTrack::PostCodeLength);
    // The order of the rows is the order of reporting: if both names are too long, the sender's is
    // reported. Goods, quantity and remark are limited by the print record alone.
    const struct {
        QString Caption;
        QString Value;
        int Width;
        TEwbInputField Field;
    } texts[] = {
        {QStringLiteral("发件人姓名"), AContent.SenderAddress.Name(), name, TEwbInputField::SenderName},
        {QStringLiteral("发件人详细地址"), AContent.SenderAddress.DetailedAddress(), address,
            TEwbInputField::SenderAddress},
        {QStringLiteral("发件人单位名称"), AContent.SenderAddress.CompanyName(), name, TEwbInputField::None},
        {QStringLiteral("发件人电话手机"), AContent.SenderAddress.PhoneMobileNo(), phone,
            TEwbInputField::None},
        {QStringLiteral("发件人邮政编码"), AContent.SenderAddress.PostCode(), postCode, TEwbInputField::None},
        {QStringLiteral("收件人姓名"), AContent.ReceiverAddress.Name(), name, TEwbInputField::ReceiverName},
        {QStringLiteral("收件人详细地址"), AContent.ReceiverAddress.DetailedAddress(), address,
            TEwbInputField::ReceiverAddress},
        {QStringLiteral("收件人单位名称"), AContent.ReceiverAddress.CompanyName(), name,
            TEwbInputField::None},
        {QStringLiteral("收件人电话手机"), AContent.ReceiverAddress.PhoneMobileNo(), phone,
            TEwbInputField::None},
        {QStringLiteral("收件人邮政编码"), AContent.ReceiverAddress.PostCode(), postCode,
            TEwbInputField::None},
        {QStringLiteral("货物名称"), AContent.GoodsName, TExpressTrack::GoodsContentLength,
            TEwbInputField::None},
        {QStringLiteral("件数"), AContent.GoodsQty, TExpressTrack::GoodsQtyLength, TEwbInputField::None},
        {QStringLiteral("备注"), AContent.Remark, TExpressTrack::RemarkLength, TEwbInputField::None},
    };
    for (const auto& t : texts)
        if (!TColumnFit::Check(t.Caption, t.Value, t.Width, AError)) {
            if (AField)
                *AField = t.Field;
            return false;
        }
    return true;
}

// Loads and writes the record in one transaction. An invalid ID, a missing record and an exception
// all give false.
bool TEwbUtils::SetHandedOut(int ATrackID, bool AHandedOut)
{
    if (ATrackID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    try {
        TExpressTrack track;
        const bool written = TAnyDBTransaction::Run(db, [&track, ATrackID, AHandedOut] {
            if (!track.LoadFromDB(ATrackID))
                return false;
            // True does not prove that the mark is set: a record already printed or cancelled is
            // left as it is when asked to be marked, and that also counts as success.
            if (track.IsHandedOut() == AHandedOut || (AHandedOut && track.CopiesCount != EwbState::Obtained))
                return true;
            track.SetHandedOut(AHandedOut);
            return track.DB_Update_EwbContent();
        });
        if (written && AHandedOut)
            TEwbAsked::CutPoint(QStringLiteral("handed"));
        return written;
    } catch (const std::exception&) {
        return false;
    }
}

QString TEwbUtils::HandOutNotNotedText(const QString& AEwbNo)
{
    return QStringLiteral("电子面单%1的打印记录无法保存，面单没有打印，原因如下：\n\n%2\n\n"
                          "单号已经保存，重新打印时将使用同一个单号。")
        .arg(AEwbNo, AnyDB().LastExceptionMessage);
}

bool TEwbUtils::SetPrinted(int ATrackID, QString& AError)
{
    AError.clear();
    TAnyDB& db = AnyDB();
    try {
        TExpressTrack track;
        const bool written = TAnyDBTransaction::Run(db, [&track, ATrackID] {
            if (!track.LoadFromDB(ATrackID))
                return false;
            // The state and the mark change in the same transaction, and either update failing
            // makes the result false. A printed record thus does not keep its handed-out mark.
            track.CopiesCount = EwbState::Printed;
            track.SetHandedOut(false);
            return track.DB_Update_CopiesCount() && track.DB_Update_EwbContent();
        });
        // A record that was not found may leave no database message, so a general text stands in
        // and the user still sees a reason.
        if (!written)
            AError = db.LastExceptionMessage.isEmpty() ? QStringLiteral("数据库没有保存这条记录。")
                                                       : db.LastExceptionMessage;
        return written;
    } catch (const std::exception& e) {
        AError = QString::fromUtf8(e.what());
        return false;
    }
}

// Writes the one column by key without loading the record, so the handed-out mark and the label
// data stay as they are. MarkRecordCancelled and UnmarkRecordCancelled both rely on it.
bool TEwbUtils::SetTrackState(int ATrackID, int AState)
{
    if (ATrackID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    try {
        return TAnyDBTransaction::Run(db, [&db, ATrackID, AState] {
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("CopiesCount"), AState);
            return db.DoUpdate(QStringLiteral("t_Express_Track"), QStringLiteral("TrackID"), ATrackID);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- factories

void TEwbActionFactories::RegisterMaster(int ACompanyID, TMasterCreator ACreator)
{
    // A second registration for the same company replaces the first; the other maps work the same
    // way.
    ea::Registry().Masters.insert(ACompanyID, std::move(ACreator));
}

void TEwbActionFactories::RegisterChild(int ACompanyID, TChildCreator ACreator)
{
    ea::Registry().Children.insert(ACompanyID, std::move(ACreator));
}

void TEwbActionFactories::RegisterCancel(int ACompanyID, TCancelCreator ACreator)
{
    ea::Registry().Cancels.insert(ACompanyID, std::move(ACreator));
}

void TEwbActionFactories::RegisterChecker(int ACompanyID, TCheckerCreator ACreator)
{
    ea::Registry().Checkers.insert(ACompanyID, std::move(ACreator));
}

// Sets both slots at once, so an empty creator passed here switches off that kind of action for
// Cainiao templates.
void TEwbActionFactories::RegisterCainiao(TMasterCreator AMaster, TCancelCreator ACancel)
{
    ea::Registry().CainiaoMaster = std::move(AMaster);
    ea::Registry().CainiaoCancel = std::move(ACancel);
}

void TEwbActionFactories::Clear()
{
    // From here on the factories return null until creators are registered again; actions already
    // created are not touched.
    ea::Registry() = ea::TRegistry();
}

// Null means that nothing is registered for the template, so the caller has to test the result.
std::unique_ptr<TEwbMasterAction> TEwbMasterActionFactory::CreateNewAction(int ATemplateID)
{
    const auto& r = ea::Registry();
    const auto create = TEwbUtils::IsCainiaoTemplateID(ATemplateID) ? r.CainiaoMaster
                                                                    : ea::CreatorFor(r.Masters, ATemplateID);
    std::unique_ptr<TEwbMasterAction> action = create ? create() : nullptr;
    // The ID is set after the creator has run, so an action's constructor cannot use it yet.
    if (action)
        action->FTemplateID = ATemplateID;
    return action;
}

std::unique_ptr<TEwbChildAction> TEwbChildActionFactory::CreateChildAction(int ATemplateID)
{
    // Cainiao templates are turned away before the registry is asked, so they have no child action
    // whatever is registered. For others the ID goes into FInput, next to the master's record.
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID))
        return nullptr;
    const auto create = ea::CreatorFor(ea::Registry().Children, ATemplateID);
    std::unique_ptr<TEwbChildAction> action = create ? create() : nullptr;
    if (action)
        action->FInput.FTemplateID = ATemplateID;
    return action;
}

bool TEwbChildActionFactory::IsSupportChild(int ATemplateID)
{
    // Makes an action and drops it again, so the answer follows the same rules as creation.
    // Creators therefore have to be cheap and without lasting effects.
    return CreateChildAction(ATemplateID) != nullptr;
}

std::unique_ptr<TEwbCancelAction> TEwbCancelActionFactory::CreateCancelAction(int ATemplateID)
{
    const auto& r = ea::Registry();
    // Chosen as for master actions, but from the cancel creators; a courier may have one kind
    // registered without the other.
    const auto create = TEwbUtils::IsCainiaoTemplateID(ATemplateID) ? r.CainiaoCancel
                                                                    : ea::CreatorFor(r.Cancels, ATemplateID);
    std::unique_ptr<TEwbCancelAction> action = create ? create() : nullptr;
    if (action)
        action->FTemplateID = ATemplateID;
    return action;
}

// Null is the normal answer for Cainiao templates and for couriers that registered no checker.
std::unique_ptr<TEwbContentChecker> TEwbContentCheckerFactory::CreateChecker(int ATemplateID)
{
    if (TEwbUtils::IsCainiaoTemplateID(ATemplateID))
        return nullptr;
    const auto create = ea::CreatorFor(ea::Registry().Checkers, ATemplateID);
    std::unique_ptr<TEwbContentChecker> checker = create ? create() : nullptr;
    if (checker)
        checker->FTemplateID = ATemplateID;
    return checker;
}
