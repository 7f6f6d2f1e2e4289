#pragma once
// Every exchange with a courier or the Cainiao platform about one electronic
// waybill is an action object: a master action obtains a number with its label
// and prints it, a child action adds child waybills to a multi-parcel
// shipment, a cancel action gives a number back ("回收"), a content checker
// refuses contents a courier's API would reject. Screens never name a
// courier: they ask a factory for the action of a template, fill its inputs,
// run its one operation and read its outputs. An action lives for one run;
// no exception leaves it, it shows its own failures (parented to FCaller).
//
// The courier actions register with the factories by company ID
// (TEwbActionFactories::Register...); Cainiao templates are recognised by ID.

#include "address/EwbRecords.h"
#include "app/Options.h" // TMutiplePackageMode
#include "bill/printing/model/ExpressTrack.h" // EwbState
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

enum class TChildMode {
    cmMasterChild, // children right after their new master
    cmAppendChild, // children added later to a master printed before
};

// How a number obtained and not printed can be printed later.
enum class TEwbReuseWay {
    Reuse, // its label can be drawn from what its record holds
    AskAgain, // the courier is asked again with the same order number (no new number)
    NoReuse, // nothing to draw its label with
};

// The input fields of the waybill frame a check can point at.
enum class TEwbInputField {
    None,
    SenderName,
    SenderAddress,
    ReceiverName,
    ReceiverAddress,
    Service,
    Payment,
    CodMoney,
    Freight,
    ReturnNo,
    InsureanceAmount,
    GoodsWeight,
    GoodsQty
};

struct TPrintCopies {
    int Count = 1;
    TMutiplePackageMode Mode = mmMasterMaster;
    int PageNo = 1; // 1-based, within Count
};

struct TEwbMasterAction_OutputRecord {
    QString VROrderNo;
    QString EwbNo;
    TDateTime PrintedDateTime = 0;
    int TrackID = 0;
    QString JpgFilePath;
    QString SureChildEwbNos; // comma-separated
    QString SureAllocateName;
    QString SureDestSiteName;
    QString UnitopOriginSiteName;
    QString UnitopDestSiteName;
    // A number possibly printed before a crash that the user said is on its
    // parcel: recorded as printed, nothing sent to the printer now.
    bool CheckedPrinted = false;
};
using TEwbMasterAction_OutputRecords = QList<TEwbMasterAction_OutputRecord>;

// The frame an action works for, as far as an action may touch it.
class IEwbActionFrame {
public:
    virtual ~IEwbActionFrame() = default;
    // Puts a corrected sender address into the sender's address edit,
    // selected and focused.
    virtual void ReplaceSenderDetailedAddress(const QString& AAddress) = 0;
};

class TEwbAction {
public:
    virtual ~TEwbAction();
    TEwbAction(const TEwbAction&) = delete;
    TEwbAction& operator=(const TEwbAction&) = delete;

    QWidget* FCaller = nullptr; // parent of every message box
    QWidget* FHintContainer = nullptr; // waiting and hint panels are centred over it

    QWidget* FCallerHandle() const { return FCaller; }
    // A hint over FHintContainer for 1500 ms; AFlags picks the icon (16, 48, 64).
    void ShowHintPanel(const QString& AText, int AFlags) const;
    // Closes the waiting panel; a non-empty text opens a new one and lets it paint.
    void SetWaitingPanelText(const QString& AText) const;
    void CloseWaitingPanel() const;

protected:
    TEwbAction() = default;
};

class TEwbMasterAction : public TEwbAction {
public:
    IEwbActionFrame* frmEwbPointer = nullptr;
    int FTemplateID = 0;
    TEwbContentRecord FInputContentRecord;
    TPrintCopies FPrintCopies;
    int FPageIndex = 0; // kept for callers; no action reads it
    // The result. A caller that retries a failed print hands in the output of
    // the earlier run (EwbNo and TrackID of a record still "obtained"): the
    // action then prints that number again instead of asking for another.
    TEwbMasterAction_OutputRecord FOutput;

    virtual bool Virtual_Execute_Preview() { return false; }
    [[nodiscard]] virtual bool Virtual_Execute_Print() { return false; }

    // "0" for no template; the courier of a Cainiao template, else the
    // template's company.
    QString CurrentCompanyName() const;
    QString CurrentFullTemplateName() const;
    QString CurrentFullTemplateName_NoSpace() const;

    // True when FOutput names a number obtained earlier for this template whose
    // record is still waiting to be printed.
    bool IsRetryOfObtainedNumber() const;
    // FOutput names such a number but its record could not be read (the
    // database refused): told; no other number may be bought in its place.
    // Read once: IsRetryOfObtainedNumber answers from that read after it.
    bool EarlierRecordUnreadable() const;
    // A master number recorded without its label's field values: how its
    // label could still be drawn (the courier's answer stored with it, or
    // asking again). NoReuse unless the courier's action knows a way.
    virtual TEwbReuseWay LabellessReuseWay(const TExpressTrack& ATrack)
    {
        (void)ATrack;
        return TEwbReuseWay::NoReuse;
    }
    // A number obtained (and recorded) whose label did not print: the box
    // names it and says the next print of the same parcel uses it again.
    void ShowNotPrinted() const;
    // A number obtained whose record could not be stored: nothing is printed
    // (a label without a record would be lost), the box names the number.
    void ShowNotRecorded(const QString& AReason) const;
    // A label printed whose record could not be marked printed (it stays
    // "possibly printed"): the box names the number and why.
    void ShowPrintedNotRecorded(const QString& AReason) const;
    static QString PrintedNotRecordedText(const QString& ANumbers, const QString& AReason);
    // The number's record could not be read back before its label: nothing printed.
    void ShowRecordUnread() const;
    // The master-action failure box of the direct couriers: "申请电子面单失败！",
    // courier, template, then every line of AErrorLines.
    void ShowRequestFailure(const QStringList& AErrorLines) const;

private:
    // The record FOutput named when last read, and whether it waited.
    mutable int FReadTrackID = 0;
    mutable QString FReadEwbNo;
    mutable bool FReadWaiting = false;
};

struct TEwbChildAction_Input {
    TEwbMasterAction_OutputRecord FMasterRecord;
    std::unique_ptr<TExpressTrack> FMasterTrack; // loaded by the caller by the master's TrackID
    int FTemplateID = 0;
    TChildMode ChildMode = TChildMode::cmMasterChild;
    int ChildEwbCount = 0;
};

struct TEwbChildAction_Output {
    QString ChildEwbNos; // comma-separated
    QString ChildNo;
    TDateTime PrintedDateTime = 0;
    int TrackID = 0;
    QString JpgFilePath;
};

class TEwbChildAction : public TEwbAction {
public:
    TEwbChildAction();
    ~TEwbChildAction() override;

    TEwbChildAction_Input FInput;
    TEwbChildAction_Output FOutput;

    virtual bool Virtual_Execute() { return false; }
    // False for a courier whose children come only with their master.
    virtual bool CanAppendToOldMaster() const { return true; }
    // Prints the children recorded under FInput.FMasterTrack that wait
    // unprinted (only AOnlyNumber when given), asking the courier nothing.
    // False when the courier's children are not drawn from the records or
    // none was printed.
    virtual bool PrintObtainedChildren(const QString& AOnlyNumber)
    {
        (void)AOnlyNumber;
        return false;
    }
    // False (with a message) when the master's record was given back: a
    // cancelled number gets no children. Subclasses call it first.
    bool CheckMasterNotCancelled() const;
};

class TEwbCancelAction : public TEwbAction {
public:
    int FTemplateID = 0;
    QString VROrderNo;
    QString EwbNo;
    // The print record of the number (0: found by the number); a successful
    // give-back marks it cancelled.
    int TrackID = 0;

    virtual bool Virtual_Execute() { return false; }
    // False for a courier whose cancel action only says it cannot give back.
    virtual bool CanGiveBack() const { return true; }

protected:
    // Before the give-back is asked: the record marked cancelled (one
    // transaction), so neither a crash nor a refused write after the courier
    // accepted leaves a given-back number to print again. False, told under
    // ACaption: nothing may be asked.
    [[nodiscard]] bool MarkRecordCancelled(const QString& ACaption);
    // The courier did not take it back: the record returns to its state
    // before. A refused write is told; the record stays cancelled.
    void UnmarkRecordCancelled();

private:
    int FMarkedTrackID = 0;
    int FStateBefore = 0;
};

class TEwbContentChecker : public TEwbAction {
public:
    int FTemplateID = 0;
    TEwbContentRecord FContentRecord;

    virtual bool DoCheck_IsValid() { return true; }
};

class TEwbUtils {
public:
    TEwbUtils() = delete;
    // The whole part of ID / 10000 in 8100..8199, 8800..8899 or 9100..9199.
    static bool IsCainiaoTemplateID(int ATemplateID);
    // The courier company of a template of the system's own engine; 0 when unknown.
    static int CompanyID_ByTemplateID(int ATemplateID);
    // Writes a new print record in one transaction; its key in ATrack.TrackID.
    [[nodiscard]] static bool InsertTrack(TExpressTrack& ATrack);
    // The newest record of the number (a child number's own row first); 0 when none.
    static int TrackID_ByEwbNo(int ATemplateID, const QString& AEwbNo);
    // True when the record is for this receiver (name, address, phone as a
    // record stores them).
    static bool IsForReceiver(const TExpressTrack& ATrack, const TAddressRecord& AReceiver);
    // The oldest master number of the template obtained but never printed
    // for this receiver (name, address, phone), that can be printed again
    // without asking (a direct courier's needs its label's field values);
    // none of AExcept. Empty when none.
    static TEwbMasterAction_OutputRecord ObtainedForReceiver(
        int ATemplateID, const TAddressRecord& AReceiver, const QList<int>& AExcept);
    // "" when a number obtained but not printed can be printed later with its
    // own label (a Cainiao answer stored, a direct courier's field values
    // stored); otherwise why it cannot.
    static QString ReuseRefusal(const TExpressTrack& ATrack);
    static TEwbReuseWay ReuseWay(const TExpressTrack& ATrack);
    // True when a number of the template can be given back (回收) from the records.
    static bool CanGiveBack(int ATemplateID);
    // What the shop can do with a number it cannot use: give it back where
    // the courier can, else have the courier void it.
    static QString GiveBackAdvice(int ATemplateID);
    // Sets the state (EwbState) of a record in one transaction.
    [[nodiscard]] static bool SetTrackState(int ATrackID, int AState);
    // A label of the record went out: the record becomes printed and its
    // hand-out note is taken out, in one transaction. False (AError says
    // why) when refused: the note stays, so the record reads "possibly
    // printed", never "obtained, not printed".
    [[nodiscard]] static bool SetPrinted(int ATrackID, QString& AError);
    // Notes in an obtained number's record, in one transaction, that its
    // label is about to be handed out (AHandedOut; printed and given-back
    // records need no note), or takes the note out once that print ended
    // (printed or refused). False when the note could not be written:
    // nothing may be handed out then.
    [[nodiscard]] static bool SetHandedOut(int ATrackID, bool AHandedOut);
    // What the user is told when that note was refused: the label was not
    // handed out, the number waits for the next print.
    static QString HandOutNotNotedText(const QString& AEwbNo);
    // True when every text of the content fits where the print record and
    // the address book keep it; otherwise false, the first too long named
    // in AError and its input field in AField (None for a field the
    // frame cannot point at). Checked before a
    // number is asked for: a number is paid for, and a record keeps it cut.
    static bool ContentFits(
        const TEwbContentRecord& AContent, QString& AError, TEwbInputField* AField = nullptr);
};

// Courier IDs the factories know.
namespace EwbCompany {
constexpr int Yunda = 10006;
constexpr int Anneng = 10134;
constexpr int Ky = 10057;
constexpr int Sure = 10023;
constexpr int Unitop = 10031;
} // namespace EwbCompany

// Where the courier libraries put their actions. Cainiao templates are
// answered by the factories themselves; every other template by the creator
// registered for its company (none: no such action).
class TEwbActionFactories {
public:
    TEwbActionFactories() = delete;
    using TMasterCreator = std::function<std::unique_ptr<TEwbMasterAction>()>;
    using TChildCreator = std::function<std::unique_ptr<TEwbChildAction>()>;
    using TCancelCreator = std::function<std::unique_ptr<TEwbCancelAction>()>;
    using TCheckerCreator = std::function<std::unique_ptr<TEwbContentChecker>()>;

    static void RegisterMaster(int ACompanyID, TMasterCreator ACreator);
    static void RegisterChild(int ACompanyID, TChildCreator ACreator);
    static void RegisterCancel(int ACompanyID, TCancelCreator ACreator);
    static void RegisterChecker(int ACompanyID, TCheckerCreator ACreator);
    // The Cainiao actions (TEwbMasterAction_Cainiao, TEwbCancelAction_Cainiao).
    static void RegisterCainiao(TMasterCreator AMaster, TCancelCreator ACancel);
    // Forgets every registration (tests).
    static void Clear();

private:
    friend class TEwbMasterActionFactory;
    friend class TEwbChildActionFactory;
    friend class TEwbCancelActionFactory;
    friend class TEwbContentCheckerFactory;
};

class TEwbMasterActionFactory {
public:
    TEwbMasterActionFactory() = delete;
    static std::unique_ptr<TEwbMasterAction> CreateNewAction(int ATemplateID);
};

class TEwbChildActionFactory {
public:
    TEwbChildActionFactory() = delete;
    static std::unique_ptr<TEwbChildAction> CreateChildAction(int ATemplateID);
    static bool IsSupportChild(int ATemplateID);
};

class TEwbCancelActionFactory {
public:
    TEwbCancelActionFactory() = delete;
    static std::unique_ptr<TEwbCancelAction> CreateCancelAction(int ATemplateID);
};

class TEwbContentCheckerFactory {
public:
    TEwbContentCheckerFactory() = delete;
    static std::unique_ptr<TEwbContentChecker> CreateChecker(int ATemplateID);
};
