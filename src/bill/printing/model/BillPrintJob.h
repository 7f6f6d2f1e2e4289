#pragma once
// One paper print of a bill, without any window: the template saved as
// printed, the parties to the address book, the remembered values, the page
// set-up, then per copy the page, its print record and the next package
// number. The frames fill it from what the user sees and call Run; tests and
// batches call it with a sheet alone.

#include "address/AddressRecord.h"
#include "bill/printing/model/ExpressTrack.h"

#include <QString>
#include <QStringList>

#include <functional>

class TBill;
class TBillField;
class TBillHotDataList;
class TBillSheet;
class TBillTemplate;
struct TBillPageSetup;

class TBillPrintJob {
public:
    TBillPrintJob(TBillSheet& ASheet, TBillTemplate& ATemplate, const TBill& ABill);

    // The parties as printed; saved to the address book when the bill kind
    // uses addresses.
    TAddressRecord Sender;
    TAddressRecord Receiver;
    // Remembered values of the combo fields (t_Hot_Data); none when null.
    TBillHotDataList* HotData = nullptr;
    // The print queue's name of each job.
    QString JobTitle;
    // Fields a batch writes from its rows: the template goes on remembering
    // its own values for them, so a later waybill never inherits a row's.
    QStringList BatchRowFields;
    // Writes the print record of one copy and gives its TrackID (0: not
    // stored). Express waybills keep one per copy (SaveRecordToDB); labels
    // none (unset). A record that was not stored (its write or its commit
    // refused) is logged and shown in a box by the job; the print itself
    // still counts.
    using TSaveRecord = std::function<int(const TExpressTrackBillValues&)>;
    TSaveRecord SaveRecord;
    // SaveRecord keeps a waybill record (t_Express_Track) of each copy.
    bool KeepsExpressTrack = false;
    // The record as the program stores it.
    [[nodiscard]] static int SaveRecordToDB(const TExpressTrackBillValues& AValues);

    // Prints one copy of the sheet on the page set-up: the printer, or a
    // test's device. False with the reason when the job was refused.
    using TPrintCopy = std::function<bool(TBillSheet&, const TBillPageSetup&, const QString& AJobTitle,
        const QString& AFileTitle, QString& AError)>;
    TPrintCopy PrintCopy;
    // The leaf's own writes before the first copy, in the same transaction
    // (the bank-account book of bank and enterprise bills); false when the
    // database refused one. AfterRollback puts the leaf's caches back to
    // what is stored when that transaction was rolled back.
    std::function<bool()> SaveExtraBeforePrint;
    std::function<void()> AfterRollback;
    // Right before each copy goes to PrintCopy: the leaf's note that it is
    // handed out. False (with the reason) hands nothing out and stops the job.
    std::function<bool(QString& AError)> BeforeCopy;
    // After each printed copy and its record (0 when it has none).
    std::function<void(int ATrackID)> AfterCopy;

    // The record values of the copy the sheet shows now.
    TExpressTrackBillValues CopyValues() const;

    // True when what the book and the record keep of the sheet fits their
    // columns; otherwise false with the first field too long, in the shop's
    // words. Run refuses such a sheet before anything is printed or stored.
    bool CheckTextsFit(QString& AErrorText) const;

    // The characters a print of ABill keeps of AField's value in a column:
    // the narrowest of the account book, the address book, the waybill
    // record (where AKeepsExpressTrack) and the remembered drop-down
    // values; 0 when only the whole text of the bill keeps it. A block's
    // editor takes no more.
    static int StoredLength(const TBill& ABill, const TBillField& AField, bool AKeepsExpressTrack);

    // Prints ACopies, each its own job. The writes before the first copy are
    // one transaction, and so are each copy's; a page the printer cannot
    // take, or writes before the first copy the database refused, print
    // nothing and store nothing: false with LastError. A copy that fails to print
    // stops the job: false with LastError; the copies before it stay printed
    // and recorded. A copy whose record cannot be saved has its writes rolled
    // back and is reported by SaveRecord; the job goes on.
    bool Run(int ACopies);
    QString LastError;
    // The records of the copies printed by the last Run, in order (0: not
    // stored); empty without SaveRecord.
    QList<int> TrackIDs;

    // The steps before the pages, each in one transaction of its own, for
    // callers outside a job: the template as the sheet shows it (values,
    // paper size, design, printed time and count), and the remembered values
    // of the sheet's combo fields.
    // False when the transaction was rolled back (the template and the list
    // then hold what is stored).
    [[nodiscard]] static bool SaveTemplateAsPrinted(TBillTemplate& ATemplate, TBillSheet& ASheet);
    [[nodiscard]] static bool SaveHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID);

private:
    // The parties' and the record's joined texts fit.
    bool CheckRecordTextsFit(QString& AErrorText) const;
    [[nodiscard]] static bool WriteTemplate(
        TBillTemplate& ATemplate, const TBillSheet& ASheet, const QStringList& ABatchRowFields = {});
    [[nodiscard]] static bool WriteHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID);
    [[nodiscard]] bool SaveBeforePrint();
    [[nodiscard]] int SaveCopyRecord();
    void NextPackageNo();

    TBillSheet& FSheet;
    TBillTemplate& FTemplate;
    const TBill& FBill;
};
