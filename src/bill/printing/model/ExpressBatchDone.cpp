#include "bill/printing/model/ExpressBatchDone.h"

#include "address/EwbRecords.h"
#include "app/App.h"
#include "bill/printing/model/ExpressBatch.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/system/UiServices.h"

#include <QHash>

#include <cmath>
#include <memory>

namespace expressbatchdone_detail {

// The receiver as a print record stores it (cut and trimmed).
QString Key(const QString& AName, const QString& AAddress, const QString& APhone)
{
    return AName.left(TExpressTrack::NameLength).trimmed() + QLatin1Char('\n')
        + AAddress.left(TExpressTrack::AddressLength).trimmed() + QLatin1Char('\n')
        + APhone.left(TExpressTrack::PhoneLength).trimmed();
}

} // namespace expressbatchdone_detail

namespace ebd = expressbatchdone_detail;

TDateTime TExpressBatchDoneCheck::Today()
{
    const TApp* app = App();
    return std::floor(app ? app->CurrentDateTime() : dtv::Now());
}

QList<TExpressBatchDone> TExpressBatchDoneCheck::Find(
    int ATemplateID, const QList<QPair<int, TAddressRecord>>& ARows, TDateTime ASince)
{
    QList<TExpressBatchDone> done;
    TAnyDB& db = AnyDB();
    if (ARows.isEmpty() || ATemplateID <= 0 || !db.IsConnected())
        return done;
    // Today's records of the template by receiver: a printed one wins.
    QHash<QString, TExpressBatchDone> records;
    db.ClearSqlTextAndParams();
    db.AddSqlText(
        QStringLiteral("select ReceiverName, ReceiverDetailedAddress, ReceiverPhoneMobileNo, EwbNo, "
                       "ExpressNo, CopiesCount, EwbContent from t_Express_Track"));
    db.AddSqlText(QStringLiteral("where TemplateID=:TemplateID and PrintedDateTime>=:Since"));
    db.AddSqlText(QStringLiteral("and coalesce(ChildEwbNo,'')='' and CopiesCount>=0 order by TrackID"));
    db.AddWhereParam(QStringLiteral("TemplateID"), ATemplateID);
    db.AddWhereParam(QStringLiteral("Since"), QVariant::fromValue(TVarDateTime(ASince)));
    db.DoSelect_EachRow(QString(), [&records](const TDataSet& ARow) {
        const auto s
            = [&ARow](const char* AName) { return ARow.FieldByName(QLatin1String(AName)).AsString(); };
        const QString ewbNo = s("EwbNo").trimmed();
        const int copies = ARow.FieldByName(QStringLiteral("CopiesCount")).AsInteger();
        // A paper record counts its copies; an electronic one with 0 is only obtained.
        const bool printed = copies > 0;
        if (ewbNo.isEmpty() && !printed)
            return;
        const QString key
            = ebd::Key(s("ReceiverName"), s("ReceiverDetailedAddress"), s("ReceiverPhoneMobileNo"));
        TExpressBatchDone& d = records[key];
        if (d.Printed && !printed)
            return;
        d.ReceiverName = s("ReceiverName").trimmed();
        d.Number = ewbNo.isEmpty() ? s("ExpressNo").trimmed() : ewbNo;
        d.Printed = printed;
        d.Electronic = !ewbNo.isEmpty();
        TExpressTrack track;
        track.CopiesCount = copies;
        track.EwbContent = s("EwbContent");
        d.PossiblyPrinted = track.IsPossiblyPrinted();
    });
    for (const auto& [row, receiver] : ARows) {
        TExpressTrack probe;
        probe.SetReceiverAddressRecord(receiver);
        const auto it = records.constFind(
            ebd::Key(probe.ReceiverName, probe.ReceiverDetailedAddress, probe.ReceiverPhoneMobileNo));
        if (it == records.cend())
            continue;
        TExpressBatchDone d = *it;
        d.Row = row;
        done << d;
    }
    return done;
}

QString TExpressBatchDoneCheck::QuestionText(const QList<TExpressBatchDone>& ADone)
{
    QStringList lines {QStringLiteral("有%1行的收件人今天已经用当前模板打印过，或者已经取得了电子面单号：")
                           .arg(ADone.size()),
        QString()};
    const int shown = qMin(int(ADone.size()), 15);
    for (int i = 0; i < shown; ++i) {
        const TExpressBatchDone& d = ADone[i];
        const QString number = d.Number.isEmpty() ? QString() : QStringLiteral("，单号%1").arg(d.Number);
        lines << (d.Printed ? QStringLiteral("第%1行 %2：已打印%3").arg(d.Row + 1).arg(d.ReceiverName, number)
                : d.PossiblyPrinted
                ? QStringLiteral("第%1行 %2：已取得单号%3，可能已打印（打印时程序中断），打印前会先询问")
                      .arg(d.Row + 1)
                      .arg(d.ReceiverName, number)
                : QStringLiteral("第%1行 %2：已取得单号%3，还没有打印")
                      .arg(d.Row + 1)
                      .arg(d.ReceiverName, number));
    }
    if (ADone.size() > shown)
        lines << QStringLiteral("……（共%1行）").arg(ADone.size());
    // Say what each answer does to each kind listed: Yes skips only the
    // rows printed; every other row listed prints under either answer.
    bool printedPaper = false, printedEwb = false, obtained = false, possibly = false;
    for (const TExpressBatchDone& d : ADone) {
        printedPaper = printedPaper || (d.Printed && !d.Electronic);
        printedEwb = printedEwb || (d.Printed && d.Electronic);
        obtained = obtained || (!d.Printed && !d.PossiblyPrinted);
        possibly = possibly || (!d.Printed && d.PossiblyPrinted);
    }
    QStringList yes;
    QStringList no;
    if (printedPaper || printedEwb)
        yes << QStringLiteral("已打印的行跳过（标记为已打印）");
    if (printedPaper)
        no << QStringLiteral("已打印的快递单会再打印一份");
    if (printedEwb)
        no << QStringLiteral("已打印的电子面单会再申请新单号，再打印一张");
    QStringList both;
    if (obtained)
        both << QStringLiteral("已取得单号还没有打印的行用这个单号打印（不能再用的才申请新单号）");
    if (possibly)
        both << QStringLiteral("可能已打印的行打印前先询问，用原来的单号，不申请新单号");
    yes << both;
    no << both;
    lines << QString()
          << QStringLiteral("【是】") + yes.join(QStringLiteral("；")) + QStringLiteral("；其余的行照常打印")
          << QStringLiteral("【否】全部打印：") + no.join(QStringLiteral("；"))
          << QStringLiteral("【取消】不打印");
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- the batch table

bool TExpressP2SheetState::SaveNow(TDataSet& ADataSet)
{
    const QString path = TExpressP2Files::TablePath();
    if (TExpressP2Table::SaveToFile(ADataSet, path))
        return true;
    Ui().MessageBox(
        QStringLiteral("批量打印的地址表无法保存，本次的打印记号下次打开时不会显示：\r\n%1").arg(path),
        QString(), MsgFlags::IconStop);
    return false;
}

QList<QPair<int, TAddressRecord>> TExpressP2SheetState::RowsToPrint(
    TDataSet& ADataSet, int AFromRow, bool ASkipPrinted)
{
    QList<QPair<int, TAddressRecord>> rows;
    ADataSet.CheckBrowseMode();
    // A clone keeps the view (filter included) without moving the grid's row.
    std::unique_ptr<TDataSet> view = ADataSet.Clone();
    if (!view->Active())
        return rows;
    const TField* printed = view->FindField(QStringLiteral("IsPrinted"));
    for (int row = qMax(0, AFromRow); row < view->RecordCount(); ++row) {
        view->SetRecNo(row + 1);
        if (ASkipPrinted && printed && printed->AsBoolean())
            continue;
        rows << qMakePair(row, TExpressP2Table::ReceiverAddressRecord(*view));
    }
    return rows;
}

QStringList TExpressP2SheetState::CountFaults(TDataSet& ADataSet, const QList<int>& ARows)
{
    QStringList faults;
    ADataSet.CheckBrowseMode();
    std::unique_ptr<TDataSet> view = ADataSet.Clone();
    const TField* count = view->Active() ? view->FindField(QStringLiteral("GoodsQty")) : nullptr;
    if (!count || !count->Visible())
        return faults;
    const TField* name = view->FindField(QStringLiteral("ReceiverName"));
    for (int row : ARows) {
        if (row < 0 || row >= view->RecordCount())
            continue;
        view->SetRecNo(row + 1);
        const QString text = count->AsString();
        if (!TEwbContentRecord::IsParcelCount(text))
            faults << QStringLiteral("第%1行 %2：件数“%3”")
                          .arg(row + 1)
                          .arg(name ? name->AsString().trimmed() : QString(), text.trimmed());
    }
    return faults;
}

QString TExpressP2SheetState::CountFaultsText(const QStringList& AFaults)
{
    QStringList lines {QStringLiteral("有%1行的件数不对，一个也没有打印：").arg(AFaults.size()), QString()};
    lines << AFaults.mid(0, 15);
    if (AFaults.size() > 15)
        lines << QStringLiteral("……（共%1行）").arg(AFaults.size());
    lines << QString()
          << QStringLiteral("件数必须是1或以上的整数（空着算1件）。请在表格里改正这些行的件数，再打印。");
    return lines.join(QLatin1Char('\n'));
}

void TExpressP2SheetState::MarkPrinted(
    TDataSet& ADataSet, const QList<TExpressBatchDone>& ADone, const QString& ACompanyName)
{
    const int current = ADataSet.RecNo();
    bool changed = false;
    for (const TExpressBatchDone& d : ADone) {
        if (!d.Printed)
            continue;
        ADataSet.SetRecNo(d.Row + 1);
        if (!ADataSet.Edit())
            continue;
        if (TField* f = ADataSet.FindField(QStringLiteral("ExpressNo")); f && !d.Number.isEmpty())
            f->SetAsString(d.Number);
        if (TField* f = ADataSet.FindField(QStringLiteral("ExpressName")))
            f->SetAsString(ACompanyName);
        if (TField* f = ADataSet.FindField(QStringLiteral("IsPrinted")))
            f->SetAsBoolean(true);
        changed = ADataSet.Post() || changed;
    }
    if (current > 0)
        ADataSet.SetRecNo(current);
    if (changed)
        (void)SaveNow(ADataSet); // told inside
}
