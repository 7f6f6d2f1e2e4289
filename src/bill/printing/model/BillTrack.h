#pragma once
// Print records of bank and enterprise bills (t_Bill_Track): one row per
// printed copy with the bill kind, template, amount and the values of the
// visible blocks, so a bill can be shown and printed again. The list's
// summary columns are computed from the stored values.

#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TBillSheet;

class TBillTrack : public TEntity_BillTrack {
public:
    // Inside the caller's transaction; TrackID is the new key (0 on failure).
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Delete();
    bool DB_LoadByID(int ATrackID);

    QString GetInnerValue(const QString& AFieldName) const;
    QString GetInnerValueAsString(const QString& AFieldName) const { return GetInnerValue(AFieldName); }
    // The value as a day number; 2000-01-01 when empty or not a number.
    TDateTime GetInnerValueAsDateTime(const QString& AFieldName) const;

    // The record of one printed copy of the sheet: kind, template, the
    // visible values, the amount of the kind's amount field, one copy, now.
    static TBillTrack FromSheet(const TBillSheet& ASheet, int ABillID, int ATemplateID);
    // The amount field's visible value at two places; 0 without one.
    static double AmountOf(const TBillSheet& ASheet, int ABillID);
};

class TBillTrackDB {
public:
    TBillTrackDB() = delete;
    // One transaction.
    [[nodiscard]] static bool Update_MyRemark(int ATrackID, const QString& AMyRemark);
};

// The computed columns of the record list.
class TBillTrackCalc {
public:
    TBillTrackCalc() = delete;
    // The name, number and bank values of account button 1..3, trimmed, the
    // empty ones dropped, joined by "，".
    static QString Party(int ABillID, int AButtonID, const QString& AInnerValues);
    // "item：value" of the kind's summary items with a value, joined by "，".
    static QString Text(int ABillID, const QString& AInnerValues);
};
