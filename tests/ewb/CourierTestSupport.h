/*
 * Sets up the process-wide courier state for one test and takes it down again. Construction
 * publishes the platform settings, registers the account source and drops cached tokens;
 * destruction undoes this, so scopes must not overlap. A test may edit the public members in
 * between, but edited settings count only after another publish.
 */
#pragma once
// What the direct courier tests share: every courier pointed at one loopback
// fake, the system's keys and the shop's accounts given by the test, the log
// in a file of the test's own, and the process-wide tokens forgotten.

#include "EwbTestSupport.h"
#include "app/Sys.h"
#include "ewb/model/CourierCommon.h"
#include "ewb/model/KyClient.h"
#include "ewb/model/SureClient.h"

#include <QCryptographicHash>

namespace couriertest {

class CourierScope {
public:
    explicit CourierScope(const QString& ARoot)
        : log(ARoot)
    {
        Settings.YundaRoot = ARoot;
        Settings.AnnengRoot = ARoot;
        Settings.AnnengAppSecret = QStringLiteral("0123456789abcdef0123456789abcdef");
        Settings.KyRoot = ARoot;
        Settings.KyAppKey = QStringLiteral("80421");
        Settings.KyAppSecret = QStringLiteral("A1BA13C7DCAF8846544503BE9A28BE30");
        Settings.KyPlatformFlag = QStringLiteral("F00DF00DF00DF00DF00DF00DF00DF00D");
        Settings.SureGatewayRoot = ARoot;
        Settings.SureTokenRoot = ARoot;
        Settings.SureAppKey = QStringLiteral("apdqfu8l9s9g0f1a6a3p1b2f1m65884362c9n6");
        Settings.SureSecretKey = QStringLiteral("seyiwi4z5z1k16s8g3y0v6v2y5905953889g2x");
        Settings.UnitopRoot = ARoot;
        TDirectCourierSettings::SetCurrent(Settings);
        Account.YundaCustomerNo = QStringLiteral("YD-10086");
        Account.YundaCustomerPassword = QStringLiteral("yd-pass-7731");
        Account.AnnengCustomerCode = QStringLiteral("AN-55");
        Account.KyClientID = QStringLiteral("0755123456");
        Account.KyCheckAreaStatus = false;
        Account.SureSiteNo = QStringLiteral("S021");
        Account.SureCustomerNo = QStringLiteral("C77");
        Account.SurePickerName = QStringLiteral("P9");
        Account.UnitopCompanyID = QStringLiteral("UT-CO");
        Account.UnitopCustomerID = QStringLiteral("UT-KEY");
        Account.UnitopCustomerCode = QStringLiteral("UT-CODE");
        // The callback hands out the address of this object's member, so account edits need no
        // publishing. It also ties the registration to this address: the scope must not be copied
        // or moved while registered.
        TDirectCourierAccount::SetSource([this] { return &Account; });
        // A token kept from an earlier test would spare this one its token request.
        TKyToken::Clear();
        TSureConst::ClearToken();
    }
    ~CourierScope()
    {
        TKyToken::Clear();
        TSureConst::ClearToken();
        // Unregistered here because members die after this body, and the callback would then point
        // at a dead account.
        TDirectCourierAccount::SetSource({});
        TDirectCourierSettings::ResetCurrent();
    }
    // Call after changing Settings, for instance when blanking one root to test a missing
    // platform.
    void Apply() { TDirectCourierSettings::SetCurrent(Settings); }
    QString Log() const { return log.Log(); }

    // Hashes the UTF-8 bytes into 32 hex digits, lower case unless AUpper: "abc" gives
    // 900150983cd24fb0d6963f7d28e17f72.
    static QString Md5(const QString& S, bool AUpper = false)
    {
        const QString hex
            = QString::fromLatin1(QCryptographicHash::hash(S.toUtf8(), QCryptographicHash::Md5).toHex());
        return AUpper ? hex.toUpper() : hex;
    }

    TDirectCourierSettings Settings;
    TSettingField_Ewb Account;

private:
    ewbtest::GatewayScope log;
};

} // namespace couriertest
