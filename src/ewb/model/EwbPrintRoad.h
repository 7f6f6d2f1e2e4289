#pragma once
// What the electronic-waybill frame does without widgets: the direct
// couriers, the fields each template asks for, the chain of checks before a
// number is requested, the run of the copies of one print (one number per
// parcel, a failed page kept for its retry), the copy texts of the success
// window and the batch over the rows of an address sheet.

#include "ewb/model/EwbActions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// ---------------------------------------------------------------- direct couriers

struct TDirectEwbCompany {
    int ThirdID = 0;
    QString EngName;
    QString ChsName;
    int CompanyID = 0;
    QString ThirdNo() const { return QStringLiteral("%1").arg(ThirdID, 3, 10, QLatin1Char('0')); }
};

// The five couriers whose APIs are called directly, by company ID.
class TDirectEwbCompanyList {
public:
    TDirectEwbCompanyList();
    int Count() const { return int(FItems.size()); }
    const TDirectEwbCompany& Items(int AIndex) const { return FItems[AIndex]; }
    const TDirectEwbCompany* Find_ByThirdID(int AThirdID) const;
    const TDirectEwbCompany* Find_ByCompanyID(int ACompanyID) const;
    int GetCompanyID_ByThirdID(int AThirdID) const;
    QString GetCompanyName_ByThirdID(int AThirdID) const;
    int GetThirdID_ByCompanyID(int ACompanyID) const;

private:
    QList<TDirectEwbCompany> FItems;
};

const TDirectEwbCompanyList& DirectEwbCompanyList();

class TSettingField_Ewb;

// The shop's accounts with the direct couriers (section "Ewb" of the
// per-database settings).
class TEwbAccounts {
public:
    TEwbAccounts() = delete;
    // AChange edits the accounts, which are stored at once; when the
    // database refuses, the accounts are as they were and AError says why.
    [[nodiscard]] static bool Store(const std::function<void(TSettingField_Ewb&)>& AChange, QString& AError);
};

// ---------------------------------------------------------------- content configuration

struct TDropDownTextValue {
    QString Text;
    QString Value;
    bool IsEmptyLine() const { return Text.isEmpty() && Value.isEmpty(); }
};

// Which goods fields a template shows and the choices of its payment and
// service boxes (resource "EwbContentConfig_ini").
class TEwbContentConfig {
public:
    void ReadConfig_ByTemplateID(int ATemplateID);
    // Reads from the given ini text instead of the resource (tests).
    void ReadConfig_ByTemplateID(int ATemplateID, const QString& AIniText);
    bool IsNeedShowField(const QString& AFieldName) const;
    const QStringList& FieldNames() const { return FFieldNames; }
    QString Payments;
    QString Services;
    // "a:1  $ b" -> {a,1}, {"",""}, {b,b}.
    static QList<TDropDownTextValue> ParseChoices(const QString& AText);

private:
    QStringList FFieldNames;
};

// The fourteen input fields, in the frame's order.
QStringList EwbContentFieldNames();

// The contents last printed with a template (column LastEwbContent of
// t_Cainiao_Template or t_Bill_Template), and the template lists the frame
// offers: the Cainiao templates, then the own templates of the direct couriers.
class TEwbTemplateValues {
public:
    TEwbTemplateValues() = delete;
    static QString LoadLastEwbContentValues_ByTemplateID(int ATemplateID);
    // One update in one transaction; false for no template.
    [[nodiscard]] static bool SaveLastEwbContentValues_ToTemplateTable(
        const QString& AValuesText, int ATemplateID);
    // The whole content when the electronic-waybill tab last closed (t_Sys row 1).
    static QString LoadLastEwbContent_Sys();
    [[nodiscard]] static bool SaveLastEwbContent_Sys(const QString& AValuesText);
    // The payment and service chosen for a template (text and value) and the
    // monthly account typed for it (who pays) put into what the template and
    // the tab remember, in one transaction, the moment they are made; the
    // rest of what they remember stays.
    [[nodiscard]] static bool StoreChosenPaymentServiceAndAccount(
        int ATemplateID, const TEwbContentRecord& AChosen);
    // The sender the user typed, put into what the tab remembers
    // (t_Sys row 1) the moment it changes: the rest stays (AOthers when
    // nothing is remembered yet). A crash then never brings back an older one.
    [[nodiscard]] static bool StoreChosenSender(
        const TAddressRecord& ASender, const TEwbContentRecord& AOthers);
    static QString GetCompanyName_ByTemplateID(int ATemplateID);
    static QString GetTemplateName_ByTemplateID(int ATemplateID);
    // The text offsets (mm) of a Cainiao or an own template; false when not found.
    static bool GetTemplateOffset_ByTempalteID(int ATemplateID, double& AHorOffset, double& AVerOffset);
    // The paper's side of a Cainiao or an own template the offset moves
    // along (ATop: its height), 0 when not known.
    static double GetTemplatePaperSide_ByTemplateID(int ATemplateID, bool ATop);
    // In one transaction; the cached template takes the offsets only when
    // they are stored. False and why when refused (an offset beyond the
    // paper, TBillTemplateDB::ReadOffset; or no such template).
    [[nodiscard]] static bool SaveTemplateOffset(
        int ATemplateID, double AHorOffset, double AVerOffset, QString& AError);
    // Goods name, quantity and remark kept as hot data of bill kind 1002
    // ("Ewb-GoodsName", "Ewb-GoodsQty", "Ewb-Remark"), the return number cached
    // with its receiver.
    // In one transaction; false and why when the database refused (the list
    // then holds what is stored).
    [[nodiscard]] static bool RememberPrintedValues(
        class TBillHotDataList& AHotData, const TEwbContentRecord& AContent, QString& AError);
    // Before a page is asked for, whatever becomes of it: the sender into
    // the address book as a sender, the receiver as a receiver, in one
    // transaction. False and why when refused (the book's cache then holds
    // what is stored).
    [[nodiscard]] static bool RecordParties(const TEwbContentRecord& AContent, QString& AError);
    // After a page went to the printer: for a platform template its print
    // time and count (an own template's print job counted it with its page);
    // then the count of printed waybills. The page stays printed when the
    // database refuses: false and why, the caches holding what is stored.
    [[nodiscard]] static bool RecordPrinted(int ATemplateID, QString& AError);
    // The remembered values of one inner name, most used first.
    static QStringList HotValues(const class TBillHotDataList& AHotData, const QString& AInnerName);
    // The lines of the broken-content window: how both addresses are split.
    static QStringList BrokenContentLines(const TEwbContentRecord& ARecord);
    // (ID, name) of every template an electronic waybill can be printed with.
    static QList<QPair<int, QString>> PrintableTemplates();
};

// ---------------------------------------------------------------- the check chain

struct TEwbCheckInput {
    int TemplateID = 0;
    QString TemplateName;
    TEwbContentRecord Content;
    bool ServiceVisible = false;
    bool PaymentVisible = false;
    bool CodMoneyVisible = false;
    bool FreightVisible = false;
    bool ReturnNoVisible = false;
    // The amount insured and the weight go to the courier as numbers: a
    // text that is no number is refused like a money text.
    bool InsureanceAmountVisible = false;
    bool GoodsWeightVisible = false;
    QString ServiceText;
    QString PaymentText;
    QString CodMoneyText;
    QString FreightText;
    QString InsureanceAmountText;
    QString GoodsWeightText;
};

// What the chain asks of the screen.
class IEwbCheckUi {
public:
    virtual ~IEwbCheckUi() = default;
    virtual void Hint(TEwbInputField AField, const QString& AText) = 0;
    virtual int Box(const QString& AText, const QString& ACaption, int AFlags) = 0;
    // Focuses the field (its text selected).
    virtual void Focus(TEwbInputField AField) = 0;
    virtual void OpenCainiaoWizard() = 0;
    virtual void OpenAccountSettings(int AThirdID) = 0;
    // The print component runs and the template's custom area is valid
    // (they report themselves).
    virtual bool CheckCainiaoComponent(int ATemplateID) = 0;
    virtual bool CheckContent(TEwbContentChecker& AChecker) = 0;
    // Puts the frame on another template (a child template's master).
    virtual void SwitchTemplate(int ATemplateID) = 0;
};

class TEwbPrintChecks {
public:
    TEwbPrintChecks() = delete;
    // The whole chain before a print; false at the first refusal (shown).
    static bool Check_All(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    // The shorter chain of a batch: parties, template, service, payment,
    // account, the print component.
    static bool Check_Batch(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);

    static bool Check_Parties(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    // Every text fits where the record and the book keep it (before any
    // number is bought).
    static bool Check_Lengths(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_ReceiverRegion(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_WrongChars(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_Template(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_ServicePayment(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_Money(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    // The count is one the label, the record and the courier can all say.
    static bool Check_Count(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_Account(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    static bool Check_Content(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    // A template named "...(子单)" is switched to its master and refused.
    static bool Check_ChildTemplate(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);
    // A return number already printed for another receiver asks first.
    static bool Check_ReturnNo(const TEwbCheckInput& AInput, IEwbCheckUi& AUi);

    // A copies count the printer dialog accepts: 1..500; the message otherwise.
    static bool Check_Copies(int ACopies, QString& AText, QString& ACaption);
};

// ---------------------------------------------------------------- the print run

// One print of one content: every parcel gets its own number, each page
// starts from an empty output, and a page whose label failed after its number
// arrived keeps that number for the next try to the same receiver (goods and
// remark may change); a number an earlier run left unprinted for that
// receiver is found in the print records.
class TEwbPrintRoad {
public:
    // Makes and runs the action of one page (the frame fills caller, hint
    // container and frame pointer). Tests put in their own.
    using TRunPage = std::function<bool(TEwbMasterAction& AAction)>;

    // One page (ACopies.PageNo): a new action, the number still waiting for
    // this content and page handed in, the number kept when the label failed.
    // A waiting number possibly printed before a crash is printed again only
    // after the question (parented to FCaller); one the user says is printed
    // is recorded so and comes back with CheckedPrinted, no action run.
    bool RunPage(int ATemplateID, const TEwbContentRecord& AContent, const TPrintCopies& ACopies,
        const TRunPage& ARunPage, TEwbMasterAction_OutputRecord& AOutput);
    // The number waiting to be printed again for this receiver and page (or
    // left unprinted for the receiver by an earlier run); empty when none.
    TEwbMasterAction_OutputRecord Pending(
        int ATemplateID, const TEwbContentRecord& AContent, int APageNo) const;
    void ClearPending() { FPending.clear(); }
    QWidget* FCaller = nullptr; // parent of the question before a reprint

private:
    static QString Key(int ATemplateID, const TEwbContentRecord& AContent, int APageNo);
    QMap<QString, TEwbMasterAction_OutputRecord> FPending;
};

// ---------------------------------------------------------------- success texts

class TEwbSuccessTexts {
public:
    TEwbSuccessTexts() = delete;
    static QString LabelText(const TEwbMasterAction_OutputRecords& ARecords);
    static QString EwbNos(const TEwbMasterAction_OutputRecords& ARecords);
    static QStringList CopyText1(const QString& ACompanyName, const TEwbMasterAction_OutputRecords& ARecords);
    static QStringList CopyText2(const QString& ACompanyName, const TAddressRecord& AReceiver,
        const TEwbMasterAction_OutputRecords& ARecords);
    // The page of resource "html_CopyEwbNo_html" with the two texts and the pictures.
    static QString MakePage(
        const QStringList& AText1, const QStringList& AText2, const TEwbMasterAction_OutputRecords& ARecords);
    // "btnCopy001" -> 1, "btnCopy002" -> 2 from a link "#Action?Name=...", else 0.
    static int CopyLinkIndex(const QString& AUrl);
};

// ---------------------------------------------------------------- batch

// One row of an address sheet as the batch sees it.
class IEwbBatchRows {
public:
    virtual ~IEwbBatchRows() = default;
    virtual bool Eof() const = 0;
    virtual bool IsPrinted() const = 0;
    // A row the shop said to skip (found printed today), whatever the skip box says.
    virtual bool IsSkipped() const { return false; }
    // The next row, shown in the window (navigator and page alike).
    virtual void Next() = 0;
    // The current row's number and company, printed mark set; false when it
    // could not be written.
    [[nodiscard]] virtual bool WritePrinted(const QString& AExpressName, const QString& AExpressNo) = 0;
};

struct TEwbBatchResult {
    int Printed = 0;
    int CheckedPrinted = 0; // rows given a number the user said was printed before

    bool StoppedOnFailure = false;
    QString UnwrittenEwbNo; // printed, but its row could not be marked: the batch stopped there
    bool StoppedByUser = false;
};

class TEwbBatchRun {
public:
    TEwbBatchRun() = delete;
    // From the current row to the end: skips printed rows when AIgnorePrinted
    // and the rows the shop said to skip,
    // prints one master waybill per row (APrintRow fills the frame from the
    // row and prints), writes the number into the row, and stops at the first
    // failure, leaving that row current and unprinted. After every
    // APauseEvery prints (0: never) APause(from, to) may stop the batch,
    // leaving the row just printed current.
    static TEwbBatchResult Run(IEwbBatchRows& ARows, bool AIgnorePrinted, int APauseEvery,
        const QString& AExpressName,
        const std::function<bool(TEwbMasterAction_OutputRecord& AOutput)>& APrintRow,
        const std::function<bool(int AFrom, int ATo)>& APause,
        const std::function<void(const QString&)>& AProgress = {});
    // What "打印当前电子面单" asks on a row marked printed (its number, if
    // any): printing it again buys a second number for the same parcel.
    static QString PrintedRowQuestion(const QString& AExpressNo);
};
