#pragma once
// What the express-record screen shows and changes, without widgets: the
// texts of a record's row and of its text view, the records that follow a
// record of the same template, the writes of numbers, remarks and deletions
// (each one transaction) and the export lines.

#include "bill/printing/model/ExpressTrack.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TSimpleMaker;

// Template and courier names; the electronic-waybill side answers for its
// cloud templates through the hooks.
class TExpressTrackNames {
public:
    TExpressTrackNames() = delete;
    static inline std::function<QString(int ATemplateID)> CloudTemplateName;
    static inline std::function<QString(int ATemplateID)> CloudCompanyName;

    static QString TemplateName(int ATemplateID);
    static QString TemplateNameNoSpace(int ATemplateID);
    static QString CompanyName(int ATemplateID);
};

class TExpressTrackRecords {
public:
    TExpressTrackRecords() = delete;

    // "收件方": the name padded to 6, two blanks, then address, company and
    // phone joined by "， ".
    static QString ReceiverText(const TExpressTrack& ATrack);
    // "我的备注" on one line, trimmed.
    static QString MyRemarkText(const TExpressTrack& ATrack);
    // "买家昵称": the platform's name and "：" when known, then the buyer.
    static QString BuyerText(const TExpressTrack& ATrack);
    // The state of an electronic waybill's number beside its print time:
    // "已取号，未打印", "可能已打印" (handed out when a crash came) or "已回收";
    // "" for a printed one and a paper waybill.
    static QString EwbStateText(const TExpressTrack& ATrack);
    // "打印时间": the time, then the state when there is one.
    static QString PrintedText(const TExpressTrack& ATrack);
    // Records shown in the waybill view: Cainiao templates, kind 1002, and
    // any record with an electronic number (its template may be gone).
    static bool IsEwbView(const TExpressTrack& ATrack);

    // A paper record is shown and printed again on its own template while
    // that exists. Once the shop deleted it, the paper waybill kind's last
    // (or first) template stands in: its ID, 0 when none is left.
    static bool HasOwnTemplate(const TExpressTrack& ATrack);
    static int StandInTemplateID();
    // What the user is told when the record's template is gone: the question
    // whether to use AStandInID, or why nothing can be shown (AStandInID 0).
    static QString TemplateGoneText(const TExpressTrack& ATrack, int AStandInID);
    // Why the number of a record cannot be changed; "" when it can.
    static QString NumberChangeRefusal(const TExpressTrack& ATrack);

    // The selected row and, walking down, the rows of its template up to the
    // first that already has a number (rows of other templates skipped).
    static std::vector<int> FollowingOfSameTemplate(
        const std::vector<const TExpressTrack*>& ARows, int ASelected);

    // The number stored and kept as the template's last one; one transaction.
    // False with the reason when refused.
    [[nodiscard]] static bool SaveExpressNo(
        TExpressTrack& ATrack, const QString& AExpressNo, QString& AError);
    // Many numbers at once (the fill dialog); the last non-empty one becomes
    // the template's last number. All or nothing.
    [[nodiscard]] static bool SaveExpressNos(
        const std::vector<std::pair<TExpressTrack*, QString>>& ANumbers, QString& AError);
    // False with what the user is told when refused, the record unchanged.
    [[nodiscard]] static bool SaveMyRemark(TExpressTrack& ATrack, const QString& AMyRemark, QString& AError);
    // A goods text longer than its column is refused: false with AError
    // naming it, the record unchanged.
    [[nodiscard]] static bool SaveGoodsContent(
        TExpressTrack& ATrack, const QString& AGoodsContent, QString& AError);
    // Deletes the rows; all or nothing. False with what the user is told
    // when the database refused.
    [[nodiscard]] static bool DeleteRecords(const std::vector<TExpressTrack*>& ATracks, QString& AError);
    // Empties the numbers of the records that have one; their count, -1
    // (with what the user is told) on failure.
    [[nodiscard]] static int ClearExpressNos(const std::vector<TExpressTrack*>& ATracks, QString& AError);

    // The text view of one record (with its child waybills when it has any).
    static QString MemoText(const TExpressTrack& ATrack);

    // The export header in order, then one line per record.
    static QStringList ExportCaptions();
    static void WriteExport(TSimpleMaker& AMaker, const std::vector<const TExpressTrack*>& ATracks,
        const std::function<void(int ACurrent, int ACount)>& AProgress = {});
};

// A number handed to the printer when the program was cut off may already be
// on a parcel ("可能已打印"). Giving it back would send that parcel out with a
// cancelled number, printing it again would put one number on two parcels:
// the user looks first and says which, or that it is printed.
enum class TPossiblyPrintedAnswer {
    GoOn, // not possibly printed, or the user says it is not out
    Recorded, // "已经打印（核对过）": now recorded as printed
    Stop, // neither now
};

class TEwbPossiblyPrinted {
public:
    TEwbPossiblyPrinted() = delete;
    static QString ReprintQuestion(const TExpressTrack& ATrack);
    static QString GiveBackQuestion(const TExpressTrack& ATrack);
    // Asked (Yes: not out, its hand-out note is taken out and the caller
    // goes on; No: checked and printed; Cancel: stop) only for a possibly
    // printed record; GoOn at once for any other. A No that cannot be
    // recorded says why and stops.
    [[nodiscard]] static TPossiblyPrintedAnswer AskBeforeReprint(
        QWidget* ACaller, const TExpressTrack& ATrack);
    [[nodiscard]] static TPossiblyPrintedAnswer AskBeforeGiveBack(
        QWidget* ACaller, const TExpressTrack& ATrack);
    // "已经打印（核对过）": the obtained number becomes printed and loses its
    // hand-out note, in one transaction with the row locked. Refused (AError)
    // when the record is gone or was given back meanwhile; true when it was
    // printed already.
    [[nodiscard]] static bool RecordCheckedPrinted(int ATrackID, QString& AError);
};
