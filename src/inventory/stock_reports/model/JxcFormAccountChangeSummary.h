#pragma once
// The income and expense summary of a period: the money records summed per
// kind at 5 places, and the lines the "收入支出" window shows above its
// lists, amounts to the cent in two right-aligned columns.

#include "utils/text/DateTimeValue.h"

#include <QStringList>
#include <QVariant>

struct TJxcAccountChangeSums {
    // Scaled to 5 places (TJxcDecimal).
    qint64 Collections = 0; // kind 1, InMoney
    qint64 Payments = 0; // kind 2, OutMoney
    qint64 OtherIncome = 0; // kind 3, InMoney
    qint64 OtherExpense = 0; // kind 4, OutMoney

    qint64 TotalIncome() const { return Collections + OtherIncome; }
    qint64 TotalExpense() const { return Payments + OtherExpense; }
    qint64 Balance() const { return TotalIncome() - TotalExpense(); }
    // One record; kinds other than 1 to 4 are not counted.
    void Add(int AAccountChangeAction, const QVariant& AInMoney, const QVariant& AOutMoney);
};

class TJxcAccountChangeSummary {
public:
    TJxcAccountChangeSummary() = delete;
    // The records created from SS inclusive to EE exclusive; false when the
    // query failed (ASums then stays empty).
    static bool Load(TDateTime SS, TDateTime EE, TJxcAccountChangeSums& ASums);
    // The seven lines: empty, collections / payments, other income / other
    // expense, empty, totals, empty, "      收支结余= a - b = c".
    static QStringList Lines(const TJxcAccountChangeSums& ASums);
    // "1234.50": to the cent, halves away from zero.
    static QString Text2(qint64 AScaled);
};
