#pragma once
// List screens tie a button or menu item to a period by the end of its
// object name ("btnDate_Recent10Days", "mi_Month03"); this turns the control
// or its name into the period kind and into start and exclusive end.

#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>

class QObject;

class TxDateTimeRangeSender {
public:
    TxDateTimeRangeSender() = delete;

    // The kind named by the trimmed name's ending (any case); rtNull when none.
    static TDateTimeRangeType ToRangeType(const QString& ASenderName);
    // The period of that kind for now.
    static TDateTimeRange GetDateTimeRange_ByName(const QString& ASenderName);
    // By the object's name; [0, 0) without a sender.
    static TDateTimeRange GetDateTimeRange_BySender(const QObject* ASender);
    // Writes SS and EE and returns true when the kind has a period now;
    // otherwise both keep their values.
    static bool GetDateTimeRangeVar_ByName(const QString& ASenderName, TDateTime& SS, TDateTime& EE);
    static bool GetDateTimeRangeVar_BySender(const QObject* ASender, TDateTime& SS, TDateTime& EE);
    // The untrimmed name ends with "_Custom" or "_OtherDays" (any case); "_OtherDateTime" does not count.
    static bool IsOtherDays(const QString& ASenderName);
};
