#pragma once
// The requests for electronic-waybill numbers (t_Ewb_Asked). A number is paid
// for the moment the courier answers, so every request leaves a committed
// row before it is sent, and the row is closed in the same transaction that
// records the numbers of the answer. A row still open when the program
// starts again belongs to a run that ended between the two: its answer is
// looked for in that day's text log and the next day's (where the courier
// clients write every answer as it arrives, headed with the order number of
// the row it answers)
// and recorded from there; when the log has none the row stays open and the
// pending-number window names it as "已申请，结果未知" with its order number,
// for the shop to ask the courier.

#include "address/EwbRecords.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TExpressTrack;

namespace EwbAskedState {
constexpr int Asked = 0; // sent, no answer recorded
constexpr int Recorded = 1; // its numbers are in t_Express_Track (TrackID: the master's)
constexpr int NoNumber = 2; // the answer carried no number
constexpr int SetAside = 3; // the shop cleared it after asking the courier
} // namespace EwbAskedState

struct TEwbAskedRow {
    int AskedID = 0;
    int TemplateID = 0;
    QString OpenPlatform;
    QString VROrderNo;
    QString MasterEwbNo; // a child request: the master's number
    QString ReceiverName;
    QString ReceiverDetailedAddress;
    QString ReceiverPhoneMobileNo;
    QString EwbContent;
    int AskedState = EwbAskedState::Asked;
    int TrackID = 0;
    TDateTime AskedDateTime = 0;
};

class TEwbAsked {
public:
    TEwbAsked() = delete;

    // A new order number for a request ("VR-yyyymmdd-hhnnss-tick", 32 at most).
    static QString NewOrderNo();
    // Writes the open row (one transaction) and the log line that marks where
    // the answer to AOrderNo follows. 0 when it could not be written: the
    // request is then not sent.
    [[nodiscard]] static int Begin(int ATemplateID, const QString& AOpenPlatform, const QString& AOrderNo,
        const TEwbContentRecord& AContent, const QString& AMasterEwbNo = QString());
    // The answer carried no number (one transaction).
    [[nodiscard]] static bool SetNoNumber(int AAskedID);
    // A failed request that cannot have been given a number: an answer came
    // (AResponseText), the courier answered with an HTTP error, or the
    // request never left (no account, no address, connection refused). A
    // time-out is not: the courier may have issued a number.
    static bool FailedWithoutNumber(const QStringList& AErrors, const QString& AResponseText);
    // The shop asked the courier about an open row and clears it.
    [[nodiscard]] static bool SetAside(int AAskedID);
    // Inserts ATracks (every number of one answer) and closes the asked row
    // with the first one's key, all in one transaction. Each inserted record
    // gets its TrackID. False (nothing written, AError says why) otherwise.
    [[nodiscard]] static bool RecordAnswer(int AAskedID, QList<TExpressTrack*> ATracks, QString& AError);

    // Open rows, oldest first (ATemplateID 0: of every template).
    static QList<TEwbAskedRow> OpenRows(int ATemplateID = 0);
    // The oldest open master request of the template for this receiver
    // (name, address, phone as a record stores them); AskedID 0 when none.
    static TEwbAskedRow OpenRowForReceiver(int ATemplateID, const TAddressRecord& AReceiver);
    // The log line before a request sent again with an open row's order number.
    static void MarkAgain(const QString& AOrderNo);

    // The log line written before a request (for the reader of the log).
    static QString MarkerText(const QString& AOrderNo);
    // The latest answer in ALogText logged with the order number AOrderNo
    // (TCourierUtils::LogAnswer; the courier's text as received); "" when
    // the log has no whole answer headed with it.
    static QString AnswerInLog(const QString& ALogText, const QString& AOrderNo);
    // The numbers an answer text of a platform ("vr\yunda", "cainiao", ...)
    // carries: the master's and, for couriers that number children in the
    // same answer, the children's (for a child request: only children).
    static bool NumbersOfAnswer(const QString& AOpenPlatform, const QString& AAnswer, bool AChildRequest,
        QString& AEwbNo, QStringList& AChildNos);

    // The folder of the daily text logs; tests set their own.
    static QString& LogFolder();
    // The day's log file of a date ("yyyy-mm-dd.log" in LogFolder()).
    static QString LogFilePath(TDateTime ADate);
    // At start: every open row is resolved from its day's log (or the next
    // day's, for an answer that came after midnight) where the
    // answer is there (numbers recorded "obtained", row closed, one
    // transaction each). The rows still open afterwards.
    static int ResolveOpenRows();

    // Called at the points between a request and its record (a test kills
    // the process there); unset in the program.
    static std::function<void(const QString& APoint)>& CutPointHook();
    static void CutPoint(const QString& APoint);
};
