#pragma once
// Associating the shop's Cainiao account with the program: the grant page
// hands out a one-time access code, the program exchanges it for one access
// token per platform API and keeps them in the per-database settings, where
// every gateway request reads them.
//
// The exchange runs over HTTPS with peer verification (plain HTTP only to a
// loopback host), every query value percent-encoded; tokens are shown and
// logged masked. A failed exchange changes nothing stored.

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TSettingField_Cainiao;

// Section [Cainiao] of "ManualConfig.ini" beside the program overrides these.
struct TCainiaoAuthSettings {
    QString GrantRoot = QStringLiteral("https://lcp.cloud.cainiao.com");
    QString ExchangeRoot = QStringLiteral("https://lcp.cloud.cainiao.com");
    QString RegisterUrl = QStringLiteral("https://www.cainiao.com/");
    QString SubscribeUrl = QStringLiteral("https://www.cainiao.com/");

    static const TCainiaoAuthSettings& Current();
    static void SetCurrent(const TCainiaoAuthSettings& ASettings);
    static void ResetCurrent();
};

class TAssoVrelUtils {
public:
    TAssoVrelUtils() = delete;
    // The maker's client root joined with "CainiaoAuth/AssoCallBack".
    static QString VrelCallbackUrl_NoAnchor();
    static QString VrelCallbackUrl_WithAnchor();
    // "" when an application key is set; otherwise why an account cannot be linked.
    static QString MissingAppKeyText();
    static QString MakeAssoEntranceUrl_Win10();
    static QString MakeAssoEntranceUrl_WinXP();
    // The code after "accessCode=" up to the next "&"; "" when none.
    static QString AccessCodeOfUrl(const QString& AUrl);
    // A pasted text without a leading "临时令牌：" and then "：".
    static QString CodeOfPastedText(const QString& AText);
    // A typed text without a leading "临时令牌:" or "临时令牌：", trimmed.
    static QString CodeOfTypedText(const QString& AText);
};

struct TCainiaoAccessToken {
    QString accessCode;
    QString accessToken;
    QString apiId;
    QString grantBy;
    QString principal;
    TDateTime expireDate = 0;
};

class TGetAccessTokenHttp {
public:
    static QString MakeGetAccessTokenMD5(const QString& AAccessCode);
    static QString MakeGetAccessTokenUrl(const QString& AAccessCode);
    // True with the body for status 200; false with "" for another status,
    // with the failure's text for a failed transfer or an error status.
    bool DoGet(const QString& AAccessCode, QString& AResponseText);
};

// The reading of an exchange reply, without boxes.
struct TGetAccessTokenResult {
    bool Ok = false;
    QString ErrorText; // the box text on failure
    QString ErrorCaption;
    QList<TCainiaoAccessToken> Tokens;

    // Decodes AReply (the checks of the exchange, in order).
    static TGetAccessTokenResult FromReply(const QString& AReply);
    // "恭喜，关联成功！" with each token masked and its expiry.
    QString SuccessText() const;
};

class TGetAccessToken_UI {
public:
    TGetAccessToken_UI() = delete;
    // Exchanges, checks, stores and tells (boxes owned by AOwner).
    [[nodiscard]] static bool GetAccessTokens(QWidget* AOwner, const QString& AAccessCode);
};

class TMyUtils {
public:
    TMyUtils() = delete;
    // Replaces the stored tokens and writes the settings at once.
    [[nodiscard]] static bool SaveApiTokensToSys(const QList<TCainiaoAccessToken>& ATokens);
    // The same on a given settings part (no writing).
    static void ApplyApiTokens(TSettingField_Cainiao& ACainiao, const QList<TCainiaoAccessToken>& ATokens);
};

class TCainiaoAccountTexts {
public:
    TCainiaoAccountTexts() = delete;
    // A token as shown and logged: its first 4 and last 4 characters.
    static QString MaskToken(const QString& AToken);
    // "还剩%d天" while AExpire lies ahead of AToday, else "通行证已经过期！过期%d天！！".
    static QString DaysText(TDateTime AExpire, TDateTime AToday);
    // The lines the set-up wizard shows about the stored tokens (step 2 and 3 of the detection).
    static QStringList TokenLines(const TSettingField_Cainiao& ACainiao, TDateTime AToday);
};

// Step 4 of the account detection: the shop's subscriptions.
struct TCainiaoSubscriptionCheck {
    QStringList Lines;
    QString ErrorText;
    // Asks the platform (4000 ms); on success the subscriptions are kept for
    // the sender-address checks and the courier codes stored. False with
    // ErrorText; NeedRenew when the pass has expired at the platform.
    bool Run(bool AShowPlaceholders = false);
    bool NeedRenew() const;
};
