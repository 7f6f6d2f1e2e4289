#pragma once
// Express print records (t_Express_Track): one row per printed copy of a
// paper or electronic waybill, its list with the loads the record screens
// use, the list-view face base, and the one call the paper print makes per
// copy (SaveFromBill / SaveFromFrame).
//
// Text columns are cut to their widths before a write. The number columns
// (ExpressNo, EwbNo, ChildEwbNo, VROrderNo, OpenPlatform) are never cut
// silently: a number that does not fit is reported (Check_NumbersFit) before
// anything is printed, and a row that still fails to store is reported by
// SaveFromBill, so a printed waybill never vanishes from the records unseen.

#include "address/AddressRecord.h"
#include "address/EwbRecords.h"
#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/KestObject.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TIntegerList;

// States of an electronic waybill's print record, kept in its CopiesCount
// (copies printed): a number is recorded the moment it arrives, with 0
// copies, so a print that fails afterwards never loses it: the record is
// printed again with the same number, or given back (-1).
namespace EwbState {
constexpr int Printed = 1;
constexpr int Obtained = 0; // number allocated, label not printed yet
constexpr int Cancelled = -1; // given back; never printed again, no children
} // namespace EwbState

// What the paper print of one copy hands to the record.
struct TExpressTrackBillValues {
    int TemplateID = 0;
    TAddressRecord Sender;
    TAddressRecord Receiver;
    QString EBuyerID;
    QString EOrderID;
    QString GoodsContent; // the visible "货物内容"
    QString GoodsQty; // the visible "件数"
    QString Remark; // the visible "固定备注1"
    QString InnerValuesText; // all block values (the panel's BlocksValues)
    TDateTime PrintedDateTime = 0; // 0: now
};

class TExpressTrack : public TEntity_ExpressTrack {
public:
    // Declared widths of the text columns.
    static constexpr int ExpressNoLength = 20;
    static constexpr int NameLength = 50; // names, companies
    static constexpr int AddressLength = 100;
    static constexpr int PhoneLength = 100;
    static constexpr int PostCodeLength = 20;
    static constexpr int GoodsContentLength = 500;
    static constexpr int GoodsQtyLength = 10;
    static constexpr int EOrderIDLength = 30; // also EBuyerID
    static constexpr int RemarkLength = 200; // also MyRemark
    static constexpr int EwbNoLength = 50; // also ChildEwbNo
    static constexpr int VROrderNoLength = 32;
    static constexpr int OpenPlatformLength = 20;

    TAddressRecord SenderAddressRecord() const;
    void SetSenderAddressRecord(const TAddressRecord& ARecord);
    TAddressRecord ReceiverAddressRecord() const;
    void SetReceiverAddressRecord(const TAddressRecord& ARecord);
    TAddressRecordWithOrder ReceiverAddressRecordWithOrder() const;
    void SetReceiverAddressRecordWithOrder(const TAddressRecordWithOrder& ARecord);
    TEwbContentRecord EwbContentRecord() const;

    bool IsEwb() const;
    // The ID ranges of the Cainiao cloud-print templates.
    static bool IsCainiaoTemplateID(int ATemplateID);
    QString RealEwbNo() const { return ChildEwbNo.isEmpty() ? EwbNo : ChildEwbNo; }
    QString ExpressNoAndEwbNo() const;
    QString WebIDString() const;

    // Cuts the text columns, inserts with a new key (kept in TrackID; 0 when
    // not stored). Refused without a query when a number column does not fit.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Delete();
    [[nodiscard]] bool DB_Update_ExpressNo();
    [[nodiscard]] bool DB_Update_GoodsContent();
    [[nodiscard]] bool DB_Update_MyRemark();
    // The copies printed of an electronic waybill's label (its state, EwbState).
    [[nodiscard]] bool DB_Update_CopiesCount();
    // The label drawn for a number recorded earlier: its template and field values.
    [[nodiscard]] bool DB_Update_Label();
    [[nodiscard]] bool DB_Update_EwbContent();

    // The label of an obtained number was handed out (to the printer or the
    // print component) and that print has not ended: a crash then may have
    // left the label printed. An item of EwbContent, committed before the
    // hand-out and taken out when the print is known to have failed.
    bool IsHandedOut() const;
    void SetHandedOut(bool AHandedOut);
    // Obtained, and its label possibly printed before a crash.
    bool IsPossiblyPrinted() const;
    bool LoadFromDB(int ATrackID);

    QString MakeJpgFileName() const;
    QString MakeJpgFilePath() const;
    QString MakeJpgUrl() const;

    // True when the number columns fit their widths; otherwise false with
    // the message that names the number ("" when it fits).
    bool Check_NumbersFit(QString& AErrorText) const;
    // The same for one waybill number typed or read for ExpressNo, the
    // refusal asking to type it again.
    static bool Check_ExpressNoFits(const QString& AExpressNo, QString& AErrorText);

    // The record of one printed paper copy: writes the row and returns its
    // TrackID. A row that cannot be stored gives 0, is written to the log and,
    // when AReport, reported in a warning box; the print itself still counts.
    [[nodiscard]] static int SaveFromBill(const TExpressTrackBillValues& AValues, bool AReport = true);

    // The reason of the last failed write of this object ("" after a success).
    QString LastErrorText;

private:
    void Sub_CutToFieldLengths();
    [[nodiscard]] bool UpdateColumn(const QString& AColumn);
};

class TExpressTrackList {
public:
    int Count() const { return int(FItems.size()); }
    TExpressTrack* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TExpressTrack> AItem) { FItems.push_back(std::move(AItem)); }
    // Takes the record out of the list and frees it.
    void Remove(const TExpressTrack* AItem);

    bool LoadFromDB_Key(const QString& AKey);
    bool LoadFromDB_Today();
    bool LoadFromDB_DateRange(TDateTime S_DateTime, TDateTime E_DateTime);
    bool LoadRecords_Ewb_ByDateRange(TDateTime SS, TDateTime EE);
    bool LoadRecords_Ewb_Recent(int ARecentCount);
    bool LoadRecords_ChildEwbs(const QString& AMasterEwbNo);
    // The numbers of a template obtained but never printed (masters and
    // children), oldest first.
    bool LoadRecords_Ewb_Obtained(int ATemplateID);

    TExpressTrack* Find_ByTrackID(int ATrackID) const;
    void GetDistinctTemplateList(TIntegerList& AIntegerList) const;

private:
    // Runs the statement built on AnyDB() and appends its rows.
    bool LoadFromStatement();
    std::vector<std::unique_ptr<TExpressTrack>> FItems;
};
