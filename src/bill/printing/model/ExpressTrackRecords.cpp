/*
 * Turns print records into the texts, questions and export cells that record screens show, and
 * carries out the edits made to them. Names come from the cloud callbacks or from the template and
 * company lists. A column edit changes the record in memory, writes it inside a transaction and
 * puts the old value back when that fails, so the shown record and the stored row agree. The last
 * part deals with electronic waybills whose label was handed out before a crash: the user is asked
 * before a reprint or a give-back, and the answer either clears the note or records the label as
 * printed.
 */
#include "bill/printing/model/ExpressTrackRecords.h"

#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "data/SimpleMaker.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/xDateTime.h"

#include <QStringList>

namespace expresstrackrecords_detail {

// Bill kinds as BillIDOf returns them: a template of the first marks its record as an electronic
// waybill, one of the second can stand in for a deleted template.
constexpr int EwbBillID = 1002;
constexpr int PaperBillID = 1001;

// Empty parts are dropped before the join, so no separator is doubled or left at an end: "A", "",
// "B" gives A and B with one separator.
QString JoinNonEmpty(const QStringList& AParts, const QString& ASeparator)
{
    QStringList kept;
    for (const QString& s : AParts)
        if (!s.isEmpty())
            kept << s;
    return kept.join(ASeparator);
}

// Gives 0 when there is no template list; HasOwnTemplate then counts the template as gone.
int BillIDOf(int ATemplateID)
{
    const TBillTemplateList* list = BillTemplateList();
    return list ? list->GetBillID_ByTemplateID(ATemplateID) : 0;
}

QString OneLine(QString AText)
{
    // The pair goes first, so that one Windows line end becomes one space; replacing the single
    // characters first would leave two.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return AText;
}

} // namespace expresstrackrecords_detail

namespace etr = expresstrackrecords_detail;

// --- TExpressTrackNames ---

QString TExpressTrackNames::TemplateName(int ATemplateID)
{
    // The cloud callback is used only when one is set; without it a cloud template is looked up in
    // the local list like the others.
    if (TExpressTrack::IsCainiaoTemplateID(ATemplateID) && CloudTemplateName)
        return CloudTemplateName(ATemplateID);
    const TBillTemplateList* list = BillTemplateList();
    return list ? list->GetTemplateName_ByTemplateID(ATemplateID) : QString();
}

QString TExpressTrackNames::TemplateNameNoSpace(int ATemplateID)
{
    QString s = TemplateName(ATemplateID);
    // Removes the plain space and the full-width Chinese one (U+3000); other white space stays.
    s.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return s;
}

QString TExpressTrackNames::CompanyName(int ATemplateID)
{
    if (TExpressTrack::IsCainiaoTemplateID(ATemplateID) && CloudCompanyName)
        return CloudCompanyName(ATemplateID);
    const TBillCompanyList* list = BillCompanyList();
    return list ? list->GetCompanyName_ByTemplateID(ATemplateID) : QString();
}

// --- TExpressTrackRecords ---

QString TExpressTrackRecords::ReceiverText(const TExpressTrack& ATrack)
{
    // The name is padded to six characters but not cut: a name of two gets four spaces, then the
    // two fixed ones, while a longer name simply pushes the address on.
    return ATrack.ReceiverName.leftJustified(6, QLatin1Char(' ')) + QStringLiteral("  ")
        + etr::JoinNonEmpty(
            {ATrack.ReceiverDetailedAddress, ATrack.ReceiverCompanyName, ATrack.ReceiverPhoneMobileNo},
            QStringLiteral("， "));
}

QString TExpressTrackRecords::MyRemarkText(const TExpressTrack& ATrack)
{
    // Trimmed before the line ends are replaced, so breaks at either end vanish instead of turning
    // into spaces.
    return etr::OneLine(ATrack.MyRemark.trimmed());
}

QString TExpressTrackRecords::EwbStateText(const TExpressTrack& ATrack)
{
    // Without a waybill number there is no state to show. A paper record with a count of 0 would
    // otherwise read as an obtained number.
    if (ATrack.RealEwbNo().isEmpty())
        return QString();
    switch (ATrack.CopiesCount) {
    case EwbState::Obtained:
        return ATrack.IsHandedOut() ? QStringLiteral("可能已打印") : QStringLiteral("已取号，未打印");
    case EwbState::Cancelled:
        return QStringLiteral("已回收");
    // Any other count, such as Printed, gives no text, and PrintedText then shows the time alone.
    default:
        return QString();
    }
}

QString TExpressTrackRecords::PrintedText(const TExpressTrack& ATrack)
{
    const QString time = TxDateTime::ToChsReadable_LanshanPrint_3(ATrack.PrintedDateTime);
    const QString state = EwbStateText(ATrack);
    return state.isEmpty() ? time : QStringLiteral("【%1】%2").arg(state, time);
}

QString TExpressTrackRecords::BuyerText(const TExpressTrack& ATrack)
{
    // The colon belongs to the web name, so a record without one shows the bare buyer ID.
    const QString web = ATrack.WebIDString();
    return (web.isEmpty() ? QString() : web + QStringLiteral("：")) + ATrack.EBuyerID;
}

bool TExpressTrackRecords::IsEwbView(const TExpressTrack& ATrack)
{
    // One sign is enough. The number and platform kept in the row still identify an electronic
    // waybill after its template has lost its bill kind.
    return TExpressTrack::IsCainiaoTemplateID(ATrack.TemplateID)
        || etr::BillIDOf(ATrack.TemplateID) == etr::EwbBillID || !ATrack.EwbNo.isEmpty()
        || !ATrack.OpenPlatform.isEmpty();
}

bool TExpressTrackRecords::HasOwnTemplate(const TExpressTrack& ATrack)
{
    // A deleted template that printed records keeps its row with no bill kind.
    return etr::BillIDOf(ATrack.TemplateID) > 0;
}

int TExpressTrackRecords::StandInTemplateID()
{
    TBillNames* names = BillNames();
    TBill* bill = names ? names->Find_ByBillID(etr::PaperBillID) : nullptr;
    if (!bill)
        return 0;
    const int last = bill->LastTemplateID_OrFirst();
    return etr::BillIDOf(last) == etr::PaperBillID ? last : bill->FirstTemplateID();
}

QString TExpressTrackRecords::TemplateGoneText(const TExpressTrack& ATrack, int AStandInID)
{
    const QString gone = TExpressTrackNames::TemplateName(ATrack.TemplateID);
    const QString head = gone.isEmpty() ? QStringLiteral("打印这条记录的快递模板已经删除。")
                                        : QStringLiteral("打印这条记录的快递模板“%1”已经删除。").arg(gone);
    if (AStandInID <= 0)
        return head
            + QStringLiteral("\n\n没有其它快递模板可以打开这条记录，请先在“更多模板”中添加一个快递模板。");
    return head
        + QStringLiteral("\n\n要用快递模板“%1”打开这条记录，查看或重新打印吗？")
              .arg(TExpressTrackNames::TemplateName(AStandInID));
}

// An empty result means the number may be changed. The tests match IsEwbView, with the cloud
// templates first so that they get their own wording; keep the two in step.
QString TExpressTrackRecords::NumberChangeRefusal(const TExpressTrack& ATrack)
{
    if (TExpressTrack::IsCainiaoTemplateID(ATrack.TemplateID))
        return QStringLiteral("这是菜鸟电子面单打印记录，不能修改快递单号！");
    if (etr::BillIDOf(ATrack.TemplateID) == etr::EwbBillID || !ATrack.EwbNo.isEmpty()
        || !ATrack.OpenPlatform.isEmpty())
        return QStringLiteral("这是电子面单打印记录，不能修改快递单号！");
    return QString();
}

// Picks the rows to be numbered from the selected one on. With templates 5, 7, 5, 5, 5, the first
// selected and only the fourth already numbered, the result is 0 and 2: the second row is skipped
// for its template, and the fourth ends the search. The selected row is taken even when it has a
// number; a null or out-of-range selection gives an empty list.
std::vector<int> TExpressTrackRecords::FollowingOfSameTemplate(
    const std::vector<const TExpressTrack*>& ARows, int ASelected)
{
    std::vector<int> r;
    if (ASelected < 0 || ASelected >= int(ARows.size()) || !ARows[size_t(ASelected)])
        return r;
    r.push_back(ASelected);
    const int templateID = ARows[size_t(ASelected)]->TemplateID;
    for (int i = ASelected + 1; i < int(ARows.size()); ++i) {
        const TExpressTrack* t = ARows[size_t(i)];
        if (!t || t->TemplateID != templateID)
            continue;
        // Stops at the first numbered row of this template rather than stepping over it, so the
        // numbers go to one unbroken run.
        if (!t->ExpressNo.isEmpty())
            break;
        r.push_back(i);
    }
    return r;
}

bool TExpressTrackRecords::SaveExpressNo(TExpressTrack& ATrack, const QString& AExpressNo, QString& AError)
{
    return SaveExpressNos({{&ATrack, AExpressNo}}, AError);
}

// Stores all the numbers or none. Every length is checked before the first write, so a number that
// is too long leaves records and database untouched.
bool TExpressTrackRecords::SaveExpressNos(
    const std::vector<std::pair<TExpressTrack*, QString>>& ANumbers, QString& AError)
{
    AError.clear();
    for (const auto& [track, number] : ANumbers)
        if (!TExpressTrack::Check_ExpressNoFits(number, AError))
            return false;
    // Copied before the run, because the lambda overwrites the numbers and may be run again after
    // a lock conflict; copies taken inside could already be the new values.
    std::vector<QString> old;
    for (const auto& p : ANumbers)
        old.push_back(p.first->ExpressNo);
    const bool ok = TAnyDBTransaction::Run(AnyDB(), [&] {
        for (const auto& [track, number] : ANumbers) {
            track->ExpressNo = number;
            if (!track->DB_Update_ExpressNo()) {
                AError = track->LastErrorText;
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        // The shown records keep what is stored.
        for (size_t i = 0; i < ANumbers.size(); ++i)
            ANumbers[i].first->ExpressNo = old[i];
        // The reason of the failed row is preferred. It is empty when no row update gave one, for
        // instance when the commit failed, and then the connection's message is shown.
        AError = QStringLiteral("保存失败！\r\n\r\n")
            + (AError.isEmpty() ? AnyDB().LastExceptionMessage : AError);
        return false;
    }
    // Reached only after a successful save. The last non-empty number in list order is remembered
    // with its template: "A1", "A2", "" keeps "A2". A call that only clears numbers leaves the
    // remembered one alone.
    QString last;
    int templateID = 0;
    for (const auto& [track, number] : ANumbers)
        if (!number.isEmpty()) {
            last = number;
            templateID = track->TemplateID;
        }
    if (!last.isEmpty())
        TProcedure::Sub_UpdateLastExpressNo(templateID, last);
    return true;
}

bool TExpressTrackRecords::SaveMyRemark(TExpressTrack& ATrack, const QString& AMyRemark, QString& AError)
{
    AError.clear();
    const QString old = ATrack.MyRemark;
    // A long remark is cut to 200 characters without a message, unlike goods content, which is
    // refused when it does not fit.
    ATrack.MyRemark = AMyRemark.left(TExpressTrack::RemarkLength);
    if (TAnyDBTransaction::Run(AnyDB(), [&] { return ATrack.DB_Update_MyRemark(); }))
        return true;
    ATrack.MyRemark = old;
    AError = QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage;
    return false;
}

bool TExpressTrackRecords::SaveGoodsContent(
    TExpressTrack& ATrack, const QString& AGoodsContent, QString& AError)
{
    AError.clear();
    // Checked before the record is touched, so a refusal needs no restoring.
    if (!TColumnFit::Check(
            QStringLiteral("商品名称"), AGoodsContent, TExpressTrack::GoodsContentLength, AError))
        return false;
    const QString old = ATrack.GoodsContent;
    ATrack.GoodsContent = AGoodsContent;
    if (TAnyDBTransaction::Run(AnyDB(), [&] { return ATrack.DB_Update_GoodsContent(); }))
        return true;
    ATrack.GoodsContent = old;
    AError = QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage;
    return false;
}

// One transaction for all: a delete that fails also undoes those before it. The objects are
// neither freed nor taken out of their list here; that is left to the caller.
bool TExpressTrackRecords::DeleteRecords(const std::vector<TExpressTrack*>& ATracks, QString& AError)
{
    AError.clear();
    if (TAnyDBTransaction::Run(AnyDB(), [&] {
            for (TExpressTrack* t : ATracks)
                if (!t->DB_Delete())
                    return false;
            return true;
        }))
        return true;
    AError = QStringLiteral("删除失败！\r\n\r\n") + AnyDB().LastExceptionMessage;
    return false;
}

// Returns how many records were cleared: 0 when none had a number, -1 when the save failed and all
// the numbers were put back.
int TExpressTrackRecords::ClearExpressNos(const std::vector<TExpressTrack*>& ATracks, QString& AError)
{
    std::vector<std::pair<TExpressTrack*, QString>> numbers;
    for (TExpressTrack* t : ATracks)
        if (!t->ExpressNo.isEmpty())
            numbers.emplace_back(t, QString());
    return SaveExpressNos(numbers, AError) ? int(numbers.size()) : -1;
}

QString TExpressTrackRecords::MemoText(const TExpressTrack& ATrack)
{
    const QString dash = QString(50, QLatin1Char('-'));
    QStringList l;
    l << QString() << QStringLiteral("快递公司：%1").arg(TExpressTrackNames::CompanyName(ATrack.TemplateID))
      << QStringLiteral("快递单号：%1").arg(ATrack.ExpressNoAndEwbNo()) << QString();
    if (!ATrack.ChildEwbNo.isEmpty())
        l << QStringLiteral("主 单 号：%1").arg(ATrack.EwbNo)
          << QStringLiteral("子 单 号：%1").arg(ATrack.ChildEwbNo) << QString();
    // Children are looked up by the master number, so a master and its children show the same
    // list, with this record's own child marked by a star. When the load fails or finds none, the
    // block is left out and the rest of the memo still appears.
    TExpressTrackList children;
    if (!ATrack.EwbNo.isEmpty() && children.LoadRecords_ChildEwbs(ATrack.EwbNo) && children.Count() > 0) {
        l << dash << QStringLiteral("主 单 号：%1").arg(ATrack.EwbNo);
        for (int i = 0; i < children.Count(); ++i) {
            const QString child = children.Items(i)->ChildEwbNo;
            l << QStringLiteral("第%1个子单：%2").arg(i + 1).arg(child)
                    + (child == ATrack.ChildEwbNo && !child.isEmpty() ? QStringLiteral(" *") : QString());
        }
        // The total includes the master: three children give 4 numbers, 1 master and 3 children.
        l << QString()
          << QStringLiteral("共%1个单号（母单1个，子单%2个)").arg(children.Count() + 1).arg(children.Count())
          << QString();
    }
    l << dash << QStringLiteral("发件人姓名：%1").arg(ATrack.SenderName)
      << QStringLiteral("发件人地址：%1").arg(ATrack.SenderDetailedAddress)
      << QStringLiteral("发件人单位：%1").arg(ATrack.SenderCompanyName)
      << QStringLiteral("发件人电话：%1").arg(ATrack.SenderPhoneMobileNo)
      << QStringLiteral("发件人邮编：%1").arg(ATrack.SenderPostCode) << QString() << dash
      << QStringLiteral("收件人姓名：%1").arg(ATrack.ReceiverName)
      << QStringLiteral("收件人地址：%1").arg(ATrack.ReceiverDetailedAddress)
      << QStringLiteral("收件人单位：%1").arg(ATrack.ReceiverCompanyName)
      << QStringLiteral("收件人电话：%1").arg(ATrack.ReceiverPhoneMobileNo)
      << QStringLiteral("收件人邮编：%1").arg(ATrack.ReceiverPostCode) << QString() << dash
      << QStringLiteral("货物内容：%1").arg(ATrack.GoodsContent) << QString() << dash;
    if (ATrack.IsEwb())
        l << QStringLiteral("开放平台：%1").arg(ATrack.OpenPlatform);
    l << QStringLiteral("打印模板：%1").arg(TExpressTrackNames::TemplateName(ATrack.TemplateID))
      << QStringLiteral("打印时间：%1")
             .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), ATrack.PrintedDateTime));
    return l.join(QLatin1Char('\n'));
}

// The order is shared with the widths and the cells in WriteExport; a column added, moved or
// removed must change in all three places.
QStringList TExpressTrackRecords::ExportCaptions()
{
    return {QStringLiteral("发件人姓名"), QStringLiteral("发件人地址"), QStringLiteral("发件人公司名称"),
        QStringLiteral("发件人电话"), QStringLiteral("发件人邮编"), QStringLiteral("收件人姓名"),
        QStringLiteral("收件人地址"), QStringLiteral("收件人公司名称"), QStringLiteral("收件人电话"),
        QStringLiteral("收件人邮编"), QStringLiteral("买家ID昵称"), QStringLiteral("货物名称"),
        QStringLiteral("货物数量"), QStringLiteral("备注"), QStringLiteral("快递公司"),
        QStringLiteral("快递模板"), QStringLiteral("快递单号"), QStringLiteral("打印时间"),
        QStringLiteral("我的备注")};
}

void TExpressTrackRecords::WriteExport(TSimpleMaker& AMaker, const std::vector<const TExpressTrack*>& ATracks,
    const std::function<void(int, int)>& AProgress)
{
    // Read by caption index, so there must be at least one width per caption; a missing one would
    // be read past the end of the array.
    static const int widths[] = {10, 60, 25, 30, 10, 10, 60, 25, 30, 10, 10, 20, 10, 30, 15, 20, 20, 20, 30};
    const QStringList captions = ExportCaptions();
    for (int i = 0; i < captions.size(); ++i)
        AMaker.AddColumn(captions[i], widths[i]);
    AMaker.AddLineBreak();
    const int count = int(ATracks.size());
    for (int i = 0; i < count; ++i) {
        const TExpressTrack& t = *ATracks[size_t(i)];
        // Called before the row is written and counted from 1: three records report 1, 2 and 3 of
        // 3.
        if (AProgress)
            AProgress(i + 1, count);
        const TAddressRecord s = t.SenderAddressRecord();
        const TAddressRecord r = t.ReceiverAddressRecord();
        // Sender first, then receiver, five cells each, which fills the first ten columns in
        // caption order.
        for (const TAddressRecord* a : {&s, &r}) {
            AMaker.AddCell(a->Name());
            AMaker.AddCell(a->DetailedAddress());
            AMaker.AddCell(a->CompanyName());
            AMaker.AddCell(a->PhoneMobileNo());
            AMaker.AddCell(a->PostCode());
        }
        AMaker.AddCell(t.EBuyerID);
        AMaker.AddCell(t.GoodsContent);
        AMaker.AddCell(t.GoodsQty);
        AMaker.AddCell(t.Remark);
        AMaker.AddCell(TExpressTrackNames::CompanyName(t.TemplateID));
        AMaker.AddCell(TExpressTrackNames::TemplateName(t.TemplateID));
        AMaker.AddCell(t.ExpressNoAndEwbNo());
        AMaker.AddCell(t.PrintedDateTime);
        AMaker.AddCell(t.MyRemark);
        AMaker.AddLineBreak();
    }
}

// --- TEwbPossiblyPrinted ---

namespace expresstrackrecords_detail {

QString PossiblyPrintedHead(const TExpressTrack& ATrack)
{
    return QStringLiteral("电子面单%1可能已经打印（上次打印时程序中断），收件人：%2。")
        .arg(ATrack.RealEwbNo(), ATrack.ReceiverName);
}

// Shared by both questions, so their wording must keep the same meaning: Yes is "not printed, go
// on", No is "printed, record it", and anything else stops with the record unchanged. A record
// that is not possibly printed goes on without a question.
[[nodiscard]] TPossiblyPrintedAnswer Ask(
    QWidget* ACaller, const TExpressTrack& ATrack, const QString& AQuestion)
{
    if (!ATrack.IsPossiblyPrinted())
        return TPossiblyPrintedAnswer::GoOn;
    // Cancel is the default: Enter or Esc leave the number as it is.
    const int answer = TProcedure::MsgBox(ACaller, AQuestion, QStringLiteral("电子面单可能已打印"),
        MsgFlags::YesNoCancel | MsgFlags::IconWarning | 0x200);
    if (answer == MsgFlags::ResultYes) {
        // The user looked: not out. The note goes, so that what follows
        // (the children of a reprinted master, say) does not ask again; a
        // note that stays would ask again, so nothing goes on without it.
        const bool cleared = TAnyDBTransaction::Run(AnyDB(), [&ATrack] {
            // The row is read again and changed as stored, since the caller's copy may be behind;
            // a note already gone needs no write. ATrack itself is not updated and still carries
            // the note afterwards.
            TExpressTrack track;
            if (!track.LoadFromDB(ATrack.TrackID) || !track.IsPossiblyPrinted())
                return true;
            track.SetHandedOut(false);
            return track.DB_Update_EwbContent();
        });
        if (cleared)
            return TPossiblyPrintedAnswer::GoOn;
        TProcedure::MsgBox(ACaller,
            QStringLiteral("保存失败，没有继续！\r\n\r\n") + AnyDB().LastExceptionMessage,
            QStringLiteral("电子面单可能已打印"), MsgFlags::IconStop);
        return TPossiblyPrintedAnswer::Stop;
    }
    if (answer != MsgFlags::ResultNo)
        return TPossiblyPrintedAnswer::Stop;
    QString error;
    // The state is judged again on the locked row, so a number given back in the meantime ends
    // here with a message and Stop.
    if (TEwbPossiblyPrinted::RecordCheckedPrinted(ATrack.TrackID, error))
        return TPossiblyPrintedAnswer::Recorded;
    TProcedure::MsgBox(ACaller, error, QStringLiteral("电子面单可能已打印"), MsgFlags::IconWarning);
    return TPossiblyPrintedAnswer::Stop;
}

} // namespace expresstrackrecords_detail

QString TEwbPossiblyPrinted::ReprintQuestion(const TExpressTrack& ATrack)
{
    return QStringList {etr::PossiblyPrintedHead(ATrack), QString(),
        QStringLiteral("请先查看打印机和包裹：已经打出的面单不要再打印，否则一个单号会贴在两个包裹上。"),
        QString(), QStringLiteral("是(Y)：没有打出来，再打印一次"),
        QStringLiteral("否(N)：已经打印（核对过），记为已打印，不再打印"), QStringLiteral("取消：暂不处理")}
        .join(QLatin1Char('\n'));
}

QString TEwbPossiblyPrinted::GiveBackQuestion(const TExpressTrack& ATrack)
{
    return QStringList {etr::PossiblyPrintedHead(ATrack), QString(),
        QStringLiteral("请先查看打印机和包裹：贴着这张面单的包裹，单号回收后会带着作废的单号发出。"),
        QString(), QStringLiteral("是(Y)：没有打出来，回收这个单号"),
        QStringLiteral("否(N)：已经打印（核对过），记为已打印，不回收"), QStringLiteral("取消：暂不处理")}
        .join(QLatin1Char('\n'));
}

// GoOn lets the caller print, Recorded means the row now counts as printed and must not be printed
// again, and Stop means do nothing.
TPossiblyPrintedAnswer TEwbPossiblyPrinted::AskBeforeReprint(QWidget* ACaller, const TExpressTrack& ATrack)
{
    return etr::Ask(ACaller, ATrack, ReprintQuestion(ATrack));
}

// Here GoOn lets the caller give the number back, while Recorded means that it is in use on a
// parcel and must be kept.
TPossiblyPrintedAnswer TEwbPossiblyPrinted::AskBeforeGiveBack(QWidget* ACaller, const TExpressTrack& ATrack)
{
    return etr::Ask(ACaller, ATrack, GiveBackQuestion(ATrack));
}

// Marks an obtained number as printed, working only on the stored row; a record the caller holds
// in memory keeps its old state. Calling it for a row that is already printed succeeds without a
// write.
bool TEwbPossiblyPrinted::RecordCheckedPrinted(int ATrackID, QString& AError)
{
    AError.clear();
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool done = TAnyDBTransaction::Run(
        db,
        [&db, ATrackID](TAnyDBTransaction::TFailure& AFailure) {
            // Locked first: a give-back on another workstation either waits
            // for this or is seen here.
            db.ClearSqlTextAndParams();
            // The row lock lasts until the transaction ends, so the state loaded after it cannot
            // change before the update.
            db.AddSqlText(
                QStringLiteral("select TrackID from t_Express_Track where TrackID=:TrackID with lock"));
            db.AddWhereParam(QStringLiteral("TrackID"), ATrackID);
            QVariant found;
            TExpressTrack track;
            if (!db.DoSelect_ScalarVariant(found) || !track.LoadFromDB(ATrackID)) {
                // A lock conflict is retried by the run; anything else is said.
                AFailure = {QStringLiteral("t_Express_Track"),
                    db.LastExecutionFailed() ? db.LastExceptionMessage
                                             : QStringLiteral("这条打印记录已经不存在！")};
                return false;
            }
            // Tested before the general check below, which would otherwise take a cancelled number
            // for a printed one and report success.
            if (track.CopiesCount == EwbState::Cancelled) {
                AFailure = {QStringLiteral("t_Express_Track"),
                    QStringLiteral("电子面单%1已经回收，不能记为已打印！").arg(track.RealEwbNo())};
                return false;
            }
            // Already printed: the count is kept as it is, so a label printed three times does not
            // fall back to 1.
            if (track.CopiesCount != EwbState::Obtained)
                return true;
            // Count and note change in one transaction. If either write fails, both are undone,
            // and no printed row is left with the note.
            track.CopiesCount = EwbState::Printed;
            track.SetHandedOut(false);
            if (track.DB_Update_CopiesCount() && track.DB_Update_EwbContent())
                return true;
            AFailure = {QStringLiteral("t_Express_Track"), track.LastErrorText};
            return false;
        },
        &failure);
    // The run can fail without giving a reason, so a general text makes sure the caller has
    // something to show.
    if (!done)
        AError = failure.Reason.isEmpty() ? QStringLiteral("打印记录没有保存，请重试。") : failure.Reason;
    return done;
}
