#pragma once
// Document-number texts: a prefix, the document date as yyyymmdd and the
// numeric key padded with zeros ("XS-20240105-0007").

#include "utils/text/DateTimeValue.h"

#include <QString>

class TxIDString {
public:
    TxIDString() = delete;

    // One trailing "-" of APre is dropped. AID is padded with zeros to
    // AIDLength digits; a longer number keeps all its digits and a negative
    // one is written as it is.
    static QString MakeIDString(const QString& APre, int AID, TDateTime ADateTime, int AIDLength);
    static QString MakeIDString(const QString& APre, int AID, int AIDLength);
};
