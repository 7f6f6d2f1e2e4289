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
    // The print record of a master label and its picture: the record is
    // stored "obtained" (one transaction), the JPEG saved and sent to the
    // LAN master; TrackID and picture path go to the action's output. False
    // when the record could not be stored (the box says so; nothing prints).
    static bool SaveExpressTrackAndJpg(TEwbMasterAction& AAction, TBillSheet& ASheet,
        const QString& AResponseText, const QString& ARequestText, const QString& AOpenPlatform);
    // The record of a master label as the action's output and contents give it.
    static TExpressTrack MasterTrack(const TEwbMasterAction& AAction, const QString& AResponseText,
        const QString& ARequestText, const QString& AOpenPlatform);
    // A number without a printed label (unreadable label data, no template
    // to print on): the record stored "obtained" without field values; its
    // key goes to the action's output. False when it could not be stored.
    static bool SaveObtainedTrack(TEwbMasterAction& AAction, const QString& AResponseText,
        const QString& ARequestText, const QString& AOpenPlatform);
    // The same for a prepared record (child labels): the TrackID, or 0.
    static int InsertTrackAndJpg(TExpressTrack& ATrack, TBillSheet& ASheet, QString& AJpgFilePath);
    // A recorded number's label drawn now: its field values stored in its
    // record (one transaction), the JPEG saved. The TrackID, or 0.
    static int UpdateTrackAndJpg(TExpressTrack& ATrack, TBillSheet& ASheet, QString& AJpgFilePath);
    // The record of a child number under its master's record.
    static TExpressTrack ChildTrack(const TExpressTrack& AMaster, int ATemplateID, const QString& AChildNo,
        const QString& ARequestText, const QString& AResponseText, const QString& AOpenPlatform);
    // Child numbers the courier issued: each recorded at once, "obtained",
    // with the master's field values (a child drawn later starts from them).
    // The records stored, in the order given; a failure is logged.
    static QList<TExpressTrack> RecordObtainedChildren(const TExpressTrack& AMaster, int ATemplateID,
        const QStringList& ANumbers, const QString& ARequestText, const QString& AResponseText,
        const QString& AOpenPlatform);
    // A label's record after its print: CopiesCount 1 (one transaction).
    static bool MarkPrinted(int ATrackID);
    // The bill kind 1002 with the template's chosen printer stored as its
    // last printer; "" when the kind is missing, else the printer name.
    static QString PrepareEwbPrinter(int ATemplateID, bool& ABillFound);
    // The two service summaries of the Ky labels.
    static QString MakeServiceText1(const TEwbContentRecord& R);
    static QString MakeServiceText2(const TEwbContentRecord& R);
};

// The sequence the five direct couriers share: printer, request, label.
class TEwbDirectMasterAction : public TEwbMasterAction {
public:
    bool Virtual_Execute_Print() override;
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
    virtual QString RequestText() const = 0;
    virtual QString ResponseText() const = 0;
    // Sure: the token first; false stops without the failure report.
    virtual bool PrepareRequest() { return true; }
    // The number a refused answer still carries (issued, its label data
    // unreadable); "" when it carries none.
    virtual QString IssuedNumberOfRefusedAnswer() const { return QString(); }
    // Child numbers issued with the master's answer (Sure); recorded under
    // the master's record as soon as that exists.
    virtual QStringList IssuedChildNumbers() const { return {}; }

private:
    bool PrintLabel(const TEwbLabelJob& AJob, bool ANewRecord);
    void RecordIssuedChildren();
    bool Reprint();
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
    QString RequestText() const override { return FHttpClient.FRequestText; }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Anneng : public TEwbDirectMasterAction {
public:
    TAnnengHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\Anneng"); }
    TDirectCourier Courier() const override { return TDirectCourier::Anneng; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;

protected:
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.FRequestText; }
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
    // The destination area check; true to go on.
    bool CheckAreaStatus();

protected:
    bool BeforeRequest() override;
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.FRequestText; }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Sure : public TEwbDirectMasterAction {
public:
    TSureHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\sure"); }
    TDirectCourier Courier() const override { return TDirectCourier::Sure; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;

protected:
    bool PrepareRequest() override;
    bool PostRequest(QStringList& AErrorLines) override;
    QStringList IssuedChildNumbers() const override;
    QString RequestText() const override { return FHttpClient.FRequestText; }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

class TEwbMasterAction_Unitop : public TEwbDirectMasterAction {
public:
    TUnitopHttpClient_NewMaster FHttpClient;
    QString OpenPlatform() const override { return QStringLiteral("vr\\Unitop"); }
    TDirectCourier Courier() const override { return TDirectCourier::Unitop; }
    void FillRequest() override;
    QList<TEwbLabelValue> LabelValues() const override;

protected:
    bool PostRequest(QStringList& AErrorLines) override;
    QString RequestText() const override { return FHttpClient.FRequestXmlData; }
    QString ResponseText() const override { return FHttpClient.FResponseText; }
};

// Child labels of Ky and Sure: printed from the master's record.
class TEwbDirectChildAction : public TEwbChildAction {
public:
    // The pause between two labels (the printer takes them one by one).
    static int& PauseMs();

protected:
    // Draws the label of a recorded child (still "obtained") and prints it;
    // its record gets the label's values and the print marks it printed.
    // False when it was not printed.
    bool PrintRecordedChild(
        const TExpressTrack& AChild, const QString& APackageText, const QList<TEwbLabelValue>& AValues);
    void Pause() const;
    // Child numbers just issued: recorded "obtained" under the master before
    // any label is drawn.
    QList<TExpressTrack> RecordObtainedChildren(const QStringList& ANumbers, const QString& ARequestText,
        const QString& AResponseText, const QString& AOpenPlatform) const;
    // Children that got a number but no label, in one box.
    void ReportNotPrinted(const QStringList& ANumbers) const;
};

class TEwbChildAction_Ky : public TEwbDirectChildAction {
public:
    TKyHttpClient_NewChild FHttpClient;
    bool Virtual_Execute() override;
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
};

class TEwbContentChecker_003_Ky : public TEwbContentChecker {
public:
    bool DoCheck_IsValid() override;
};

class TEwbContentChecker_Sure : public TEwbContentChecker {
public:
    bool DoCheck_IsValid() override;
};

class TEwbDirectCouriers {
public:
    TEwbDirectCouriers() = delete;
    // Puts every direct courier's actions into the factories.
    static void RegisterActions();
};
