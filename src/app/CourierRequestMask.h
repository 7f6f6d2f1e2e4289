#pragma once
// A courier request as the print records keep it (t_Express_Track's
// EwbRequestJson): the log's masking of every field named after a secret,
// Unitop's customer ID, the account's key under a name that tells nothing,
// by its element (as XML, or percent-encoded in the order form), and
// Yunda's validation digest, made with the password. The electronic-waybill
// clients keep their requests through it, and the upgrade masks the
// records written before.

#include <QString>

class TCourierRequestMask {
public:
    TCourierRequestMask() = delete;

    static QString Masked(const QString& AText);
    // What Unitop's customer ID reads as.
    static QString UnitopCustomerIDName() { return QStringLiteral("全一客户密钥"); }
    // What Yunda's validation digest reads as.
    static QString ValidationName() { return QStringLiteral("Validation"); }
};
