#pragma once
// Destination marks ("大头笔(集包专用)") from the web services of three
// couriers: ZTO (10004), GuoTong (10021) and XinFeng (10028). A reader is
// made by the factory for one lookup: fill FInput, call ReadMarkFromWeb,
// read FOutput (Mark to print, WarningType a refusal to show, ErrorText a
// failure to show).
//
// The services' roots and credentials are settings (TMarkSettings): the
// section [Mark] of "ManualConfig.ini" overrides the defaults, which name
// no real host. Signing keys and signatures never reach the log.

#include "address/ChinaAddress.h"

#include <QString>

#include <functional>
#include <memory>

struct TMarkSettings {
    QString ZtoRoot = QStringLiteral("http://mark-zto.parcelprinter.example");
    QString ZtoCompanyID;
    QString ZtoKey;
    QString GuoTongRoot = QStringLiteral("http://mark-gto.parcelprinter.example:6686");
    QString GuoTongPartnerID;
    QString GuoTongKey;
    QString GuoTongSellerNick = QStringLiteral("岚杉打单");
    QString XinFengRoot = QStringLiteral("http://mark-xf.parcelprinter.example:8085");
    QString XinFengToken;

    // The settings in force: read once from "ManualConfig.ini" beside the
    // program (section [Mark], keys as the member names), unless set.
    static const TMarkSettings& Current();
    static void SetCurrent(const TMarkSettings& ASettings);
    static void ResetCurrent();
};

struct TMarkInputRecord {
    TDetailedAddressRecord FSenderDetailedAddress;
    TDetailedAddressRecord FReceiverDetailedAddress;
    QString FReceiverFullAddress;
};

struct TMarkOutputRecord {
    int ResponseCode = 0;
    QString ResponseText;
    QString ErrorText;
    QString Mark;
    QString WarningType;
    QString WarningReason;

    void Clear() { *this = TMarkOutputRecord(); }
    QString GetMarkOneLine() const;
    void AddErrorText(const QString& AText);
};

class TMark {
public:
    virtual ~TMark() = default;
    TMarkInputRecord FInput;
    TMarkOutputRecord FOutput;
    // Reads the mark for FInput into FOutput; true when a mark was found.
    virtual bool ReadMarkFromWeb() { return false; }
    int ReadTimeoutMs = 5000;
};

class TMark_001_zto : public TMark {
public:
    bool ReadMarkFromWeb() override;
    // The data text: "{", eight field lines, "}", each line ending in CR LF.
    QString MakeDataText() const;
    static QString MakeDataDigest(const QString& AData, const QString& AKey);
    QString MakeRequestUrl() const;
};

class TMark_002_GuoTong : public TMark {
public:
    bool ReadMarkFromWeb() override;
    static QString Sha1UpperHex(const QString& AText);
    QString MakeRequestUrl(const QString& ATimestamp) const;
    // The warning text of a refusal code ("【拦截】未知代码%s" for others).
    static QString WarningText(const QString& AErrorCode);
};

class TMark_003_XinFeng : public TMark {
public:
    TMark_003_XinFeng() { ReadTimeoutMs = 10000; }
    bool ReadMarkFromWeb() override;
};

// The courier company of a bill template (0 when it has none). The bill
// template cache lives above this library, so the bill engine installs the
// lookup at start-up; without one no template has a company.
using TTemplateCompanyLookup = std::function<int(int ATemplateID)>;

class TMarkFactory {
public:
    TMarkFactory() = delete;
    static std::unique_ptr<TMark> Create_ByCompanyID(int ACompanyID);
    // The reader of the template's courier; none when the template has no company.
    static std::unique_ptr<TMark> Create_ByTemplateID(int ATemplateID);

    static void SetTemplateCompanyLookup(TTemplateCompanyLookup ALookup);
    static int GetCompanyID_ByTemplateID(int ATemplateID);
};

class TMarkUtils {
public:
    TMarkUtils() = delete;
    static bool IsSupportMark_ByCompanyID(int ACompanyID);
    static bool IsSupportMark_ByTemplateID(int ATemplateID);
    static bool IsNeedSender_ByCompanyID(int ACompanyID);
    static bool IsNeedSender_ByTemplateID(int ATemplateID);
    static QString GetCompanyName(int ACompanyID);
};

class TXinFengConst {
public:
    TXinFengConst() = delete;
    static QString Token() { return TMarkSettings::Current().XinFengToken; }
    // This system always runs the production service.
    static bool IsWorkMode() { return true; }
};
