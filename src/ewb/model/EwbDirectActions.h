#pragma once
// The actions of the direct couriers (Yunda, Anneng, Ky, Sure, Unitop): each
// asks its courier for a number and prints the label itself on the
// electronic-waybill template (bill kind 1002) of the template engine.
//
// The label is filled and printed by a host the screens install
// (TEwbLabelPrinter): the model says which values go where and writes the
// print record. A number is recorded the moment its label is filled, with 0
// copies ("obtained"); the frame's print marks it printed. A label that
// does not print leaves an obtained record that is printed again with the
// same number (TEwbMasterAction::IsRetryOfObtainedNumber), never a lost one.

#include "ewb/model/AnnengClient.h"
#include "ewb/model/EwbActions.h"
#include "ewb/model/KyClient.h"
#include "ewb/model/SureClient.h"
#include "ewb/model/UnitopClient.h"
#include "ewb/model/YundaClient.h"

#include <QList>
#include <QString>

#include <functional>

class TBillSheet;
class TExpressTrack;

// The places of a label a courier writes (the waybill frame's properties),
// or a bill field by name (Named).
enum class TEwbLabelField {
    Named,
    EwbNo,
    MasterNo,
    ServiceName,
    PaymentName,
    GoodsPackageNo,
    GoodsWeight,
    EwbOriginSiteName,
    EwbDestSiteName,
    EwbDestSiteCode,
    EwbDestAreaCode,
    EwbFlightInfo,
    EwbAllocateName,
    EwbAllocateCode,
    EwbPrintMarker,
    SenderCode,
    Freight,
};

struct TEwbLabelValue {
    TEwbLabelField Field = TEwbLabelField::Named;
    QString Value;
    QString FieldName; // for Named
};

// One label to fill and print: template, contents, the courier's values in
// the order they are written, and optionally the field values of an earlier
// label restored first (child labels, reprints).
struct TEwbLabelJob {
    int TemplateID = 0;
    TEwbContentRecord Content;
    bool WriteContent = true;
    QString RestoreValuesText;
    QList<TEwbLabelValue> Values;
    QWidget* Caller = nullptr;

    // The value written last for AField ("" when none).
    QString ValueOf(TEwbLabelField AField, const QString& AFieldName = QString()) const;
    // The fields a courier's answer fills (number, routing, summaries): the
    // host empties them before anything is written, so a label never shows
    // the values the template remembers of another parcel.
    static const QStringList& CourierFieldNames();
};

enum class TEwbLabelOutcome {
    NoHost, // nothing could be filled (no host, no template)
    Printed,
    NotPrinted, // filled and recorded, but the print failed
    NotRecorded, // filled, but its record could not be written: not printed
};

class TEwbLabelPrinter {
public:
    TEwbLabelPrinter() = delete;
    // Called with the filled sheet before the print: writes the record and
    // gives its TrackID; the print marks that record printed. 0 (no record)
    // stops the print: a label without a record would be a lost number.
    using TRecordWriter = std::function<int(TBillSheet& ASheet)>;
    using THost = std::function<TEwbLabelOutcome(const TEwbLabelJob&, const TRecordWriter&)>;
    static void Install(THost AHost);
    static TEwbLabelOutcome Print(const TEwbLabelJob& AJob, const TRecordWriter& AWriter);
};

class TEwbMasterActionUtils {
public:
    TEwbMasterActionUtils() = delete;
    // The record of a master label as the action's output and contents give it.
    static TExpressTrack MasterTrack(const TEwbMasterAction& AAction, const QString& AResponseText,
        const QString& ARequestText, const QString& AOpenPlatform);
    // Every number of one answer, the moment it arrived and before anything
    // is drawn: the master's record and its children's (AChildNos), all
    // "obtained" without field values, and the asked row closed, in one
    // transaction. The master's key goes to the action's output. False
    // (logged) when nothing could be stored.
    // APackageNo: the master label's package number ("1/3"), kept with the
    // record; the children follow it ("2/3", "3/3").
    [[nodiscard]] static bool SaveObtainedTrack(TEwbMasterAction& AAction, const QString& AResponseText,
        const QString& ARequestText, const QString& AOpenPlatform, int AAskedID,
        const QStringList& AChildNos = QStringList(), const QString& APackageNo = QString());
    // A recorded number's label drawn now: its field values stored in its
    // record (one transaction), the JPEG saved. The TrackID, or 0.
    [[nodiscard]] static int UpdateTrackAndJpg(
        TExpressTrack& ATrack, TBillSheet& ASheet, QString& AJpgFilePath);
    // The record of a child number under its master's record.
    static TExpressTrack ChildTrack(const TExpressTrack& AMaster, int ATemplateID, const QString& AChildNo,
        const QString& ARequestText, const QString& AResponseText, const QString& AOpenPlatform);
    // Child numbers the courier issued: all recorded at once, "obtained",
    // with the master's field values (a child drawn later starts from them),
    // and the asked row closed, in one transaction. The records stored, in
    // the order given (none when the transaction failed; logged). Each
    // keeps its label's package number of APackageNos (same order).
    static QList<TExpressTrack> RecordObtainedChildren(const TExpressTrack& AMaster, int ATemplateID,
        const QStringList& ANumbers, const QString& ARequestText, const QString& AResponseText,
        const QString& AOpenPlatform, int AAskedID = 0, const QStringList& APackageNos = QStringList());
    // The package number ("2/3") a recorded number's label carries, kept
    // with its contents when it was recorded; "" when none was kept.
    static QString StoredPackageNo(const TExpressTrack& ATrack);
    static QString WithPackageNo(const QString& AEwbContent, const QString& APackageNo);
    // A label's record after its print: CopiesCount 1 (one transaction).
    [[nodiscard]] static bool MarkPrinted(int ATrackID);
    // The bill kind 1002 with the template's chosen printer stored as its
    // last printer; "" when the kind is missing, else the printer name.
    static QString PrepareEwbPrinter(int ATemplateID, bool& ABillFound);
    // The asked row of a request answered with the number of a record that
    // already exists (asked again): closed with that record (one transaction).
    [[nodiscard]] static bool CloseAskedWithRecord(int AAskedID, int ATrackID);
    // The two service summaries of the Ky labels.
    static QString MakeServiceText1(const TEwbContentRecord& R);
    static QString MakeServiceText2(const TEwbContentRecord& R);
};

// The sequence the five direct couriers share: printer, request, label.
class TEwbDirectMasterAction : public TEwbMasterAction {
public:
    [[nodiscard]] bool Virtual_Execute_Print() override;
    // The print record's platform text ("vr\yunda").
    virtual QString OpenPlatform() const = 0;
    virtual TDirectCourier Courier() const = 0;
    // Fills the courier's request from the contents (tests call it alone).
    virtual void FillRequest() = 0;
    // The values written on the label after a successful request.
    virtual QList<TEwbLabelValue> LabelValues() const = 0;
    // Posts the filled request; the number goes to FOutput. False with the
    // client's error lines.
    virtual bool PostRequest(QStringList& AErrorLines) = 0;

protected:
    // Before the request (the Ky area check); false stops.
    virtual bool BeforeRequest() { return true; }
    // The request as the print record keeps it: its secrets masked.
    virtual QString RequestText() const = 0;
    virtual QString ResponseText() const = 0;
    // Sure: the token first; false stops without the failure report.
    virtual bool PrepareRequest() { return true; }
    // The number a refused answer still carries (issued, its label data
    // unreadable); "" when it carries none.
    virtual QString IssuedNumberOfRefusedAnswer() const { return QString(); }
    // Child numbers issued with the master's answer (Sure); recorded with
    // the master in one transaction.
    virtual QStringList IssuedChildNumbers() const { return {}; }
    // The order number of the request (written to the asked row and the log
    // before it is sent, and logged with its answer); FOutput.VROrderNo
    // unless the courier keeps its own.
    virtual QString AskedOrderNo() const { return FOutput.VROrderNo; }

public:
    // True for a courier that answers a repeated order number with the
    // number (and label data) it gave that order the first time.
    virtual bool CanAskAgainWithOrderNo() const { return false; }
    // False for a courier whose request carries no order number of ours:
    // the courier looks the request up by receiver and time instead.
    virtual bool CourierKnowsOrderNo() const { return true; }
    // The courier's answer stored with a record read back (label values
    // and number as if it had just arrived); false when it cannot be read.
    virtual bool ReadStoredAnswer(const QString& AResponseText)
    {
        (void)AResponseText;
        return false;
    }
    // Printed from the records (not as a page of a print run): the label
    // keeps the package number stored with its record.
    bool FFromRecords = false;
    TEwbReuseWay LabellessReuseWay(const TExpressTrack& ATrack) override;
    // The package number ("1/3") of this label, as LabelValues() or the contents write it.
    QString PackageNo() const;
    // A recorded number without label values printed on its stored answer's
    // routing (LabellessReuseWay Reuse); the values go into its record.
    bool PrintFromStoredAnswer(const TExpressTrack& ATrack);
    // The recorded number without its label asked for again with its own
    // order number; when the same number comes back its label is drawn on
    // the answer's routing, stored in the record and printed.
    [[nodiscard]] bool AskAgainAndPrint(const TExpressTrack& ATrack);

protected:
    // Puts AOrderNo into the filled request in place of the new one.
    virtual void UseOrderNo(const QString& AOrderNo) { FOutput.VROrderNo = AOrderNo; }

private:
    // AStoreLabel: the label's field values go into the number's record
    // before it prints (a new number); otherwise they are there already.
    bool PrintLabel(const TEwbLabelJob& AJob, bool AStoreLabel);
    // The template's printer stored for the frame (false: no bill kind or no printer).
    bool PrinterReady() const;
    // The label of a recorded number (its routing in LabelValues()) drawn into its record and printed.
    bool PrintLabelOfRecord(const TExpressTrack& ATrack);
    [[nodiscard]] bool Reprint();
};

class TEwbMasterAction_Yunda : public TEwbDirectMasterAction {
public:
    TYundaHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\yunda"); }
    TDirectCourier Courier() const override { return TDirectCourier::Yunda; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;

protected:
    bool PostRequest(QStringList& AErrorLines) override;
    QString IssuedNumberOfRefusedAnswer() const override;
    bool CanAskAgainWithOrderNo() const override { return true; }
    bool ReadStoredAnswer(const QString& AResponseText) override;
    void UseOrderNo(const QString& AOrderNo) override;
    QString RequestText() const override { return FHttpClient.MaskedRequestText(); }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Anneng : public TEwbDirectMasterAction {
public:
    TAnnengHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\Anneng"); }
    TDirectCourier Courier() const override { return TDirectCourier::Anneng; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;
    bool ReadStoredAnswer(const QString& AResponseText) override;

protected:
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.MaskedRequestText(); }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Ky : public TEwbDirectMasterAction {
public:
    TKyHttpClient_GetAreaStatus FAreatHttpClient;
    TKyHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\ky"); }
    TDirectCourier Courier() const override { return TDirectCourier::Ky; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;
    bool ReadStoredAnswer(const QString& AResponseText) override;
    // The destination area check; true to go on.
    bool CheckAreaStatus();

protected:
    bool BeforeRequest() override;
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.MaskedRequestText(); }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Sure : public TEwbDirectMasterAction {
public:
    TSureHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\sure"); }
    TDirectCourier Courier() const override { return TDirectCourier::Sure; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;
    bool ReadStoredAnswer(const QString& AResponseText) override;

protected:
    bool PrepareRequest() override;
    bool PostRequest(QStringList& AErrorLines) override;
    QStringList IssuedChildNumbers() const override;
    QString RequestText() const override { return FHttpClient.MaskedRequestText(); }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
    // Sure takes no order number: the asked row and the log get one of their own.
    QString AskedOrderNo() const override { return FAskedOrderNo; }

public:
    bool CourierKnowsOrderNo() const override { return false; }

private:
    // The answer read (posted or stored) into the output; false with a line when it has no number.
    bool TakeAnswer(QStringList& AErrorLines);
    QString FAskedOrderNo;
};

class TEwbMasterAction_Unitop : public TEwbDirectMasterAction {
public:
    TUnitopHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\Unitop"); }
    TDirectCourier Courier() const override { return TDirectCourier::Unitop; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;
    bool ReadStoredAnswer(const QString& AResponseText) override;

protected:
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.MaskedRequestText(); }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
    QString AskedOrderNo() const override { return FHttpClient.FRequest.txLogisticID; }

private:
    void TakeAnswer();
};

// Child labels of Ky and Sure: printed from the master's record.
class TEwbDirectChildAction : public TEwbChildAction {
public:
    // The pause between two labels (the printer takes them one by one).
    static int& PauseMs();

protected:
    // Draws the label of a recorded child (still "obtained") and prints it;
    // its record gets the label's values and the print marks it printed.
    // One possibly printed is printed only after the question; true also
    // when the user says it is printed. False when it was not printed.
    bool PrintRecordedChild(
        const TExpressTrack& AChild, const QString& APackageText, const QList<TEwbLabelValue>& AValues);
    void Pause() const;
    // Child numbers just issued: recorded "obtained" under the master before
    // any label is drawn.
    QList<TExpressTrack> RecordObtainedChildren(const QStringList& ANumbers, const QString& ARequestText,
        const QString& AResponseText, const QString& AOpenPlatform, int AAskedID = 0,
        const QStringList& APackageNos = QStringList()) const;
    // Children that got a number but no label, in one box.
    void ReportNotPrinted(const QStringList& ANumbers) const;
    // Children whose routing cannot be read from what their record keeps:
    // never drawn, and the box says what the shop can do with them.
    void ReportNoRouting(const QStringList& ANumbers) const;
};

class TEwbChildAction_Ky : public TEwbDirectChildAction {
public:
    TKyHttpClient_NewChild FHttpClient;
    bool Virtual_Execute() override;
    // Children recorded and not drawn: each on the routing of the answer it came with.
    bool PrintObtainedChildren(const QString& AOnlyNumber) override;
};

class TEwbChildAction_Sure : public TEwbDirectChildAction {
public:
    bool Virtual_Execute() override;
    // The children came with the master and were recorded with it.
    bool PrintObtainedChildren(const QString& AOnlyNumber) override;
    // Sure numbers its children in the master's answer only.
    bool CanAppendToOldMaster() const override { return false; }
};

class TEwbCancelAction_Yunda : public TEwbCancelAction {
public:
    TYundaHttpClient_CancelOrder FHttpClient;
    bool Virtual_Execute() override;
};

class TEwbCancelAction_Anneng : public TEwbCancelAction {
public:
    TAnnengHttpClient_CancelOrder FHttpClient;
    bool Virtual_Execute() override;
};

class TEwbCancelAction_Ky : public TEwbCancelAction {
public:
    bool Virtual_Execute() override;
    bool CanGiveBack() const override { return false; }
};

// A refusing checker puts the cursor into the field it names on the frame
// that asked (FCaller); the waybill screens install how. Unset: nothing.
class TEwbCheckerFocus {
public:
    TEwbCheckerFocus() = delete;
    using TFocus = std::function<void(QWidget* ACaller, const QString& AFieldName)>;
    static TFocus& Hook();
    static void FocusField(QWidget* ACaller, const QString& AFieldName);
};

class TEwbContentChecker_003_Ky : public TEwbContentChecker {
public:
    bool DoCheck_IsValid() override;
};

class TEwbContentChecker_Sure : public TEwbContentChecker {
public:
    bool DoCheck_IsValid() override;
};

// A direct courier's number recorded without its own label values (its
// label data was unreadable, or the program stopped before its label was
// drawn). It is never drawn on the routing another label left behind.
class TEwbLabellessRecord {
public:
    TEwbLabellessRecord() = delete;
    // A master number of a direct courier without field values.
    static bool IsLabelless(const TExpressTrack& ATrack);
    // Printed on its stored answer's routing where that can be read;
    // otherwise the refusal box: why it cannot print, with the offers to
    // give the number back (回收) or, where the courier allows it, to ask
    // again with the same order number. True only when its label printed.
    [[nodiscard]] static bool PrintOrRefuse(QWidget* ACaller, QWidget* AHintContainer, TExpressTrack& ATrack);
    static QString RefusalText(const TExpressTrack& ATrack, bool ACanAskAgain, bool ACanGiveBack);
};

class TEwbDirectCouriers {
public:
    TEwbDirectCouriers() = delete;
    // Puts every direct courier's actions into the factories.
    static void RegisterActions();
};
