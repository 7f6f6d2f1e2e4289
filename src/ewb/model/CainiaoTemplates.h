#pragma once
// Cainiao partner codes, the standard templates the program carries (resource
// "CainiaoResTemplate_ini") merged with the table t_Cainiao_Template, the
// custom-area templates of the platform account, and the user's waybill
// subscriptions. The lists are process-wide places of the application
// context (CainiaoResPartnerList(), CainiaoTemplateList(), ...).

#include "data/TableEntities.h"
#include "ewb/model/CainiaoApiMessages.h"
#include "utils/text/KestObject.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCustomIniFile;

// ---------------------------------------------------------------- partners

struct TCainiaoResPartner {
    QString cpCode;
    QString cpName;
    int CompanyID = 0;
};

class TCainiaoResPartnerList : public TObject {
public:
    int Count() const { return int(FItems.size()); }
    const TCainiaoResPartner& Items(int AIndex) const { return FItems[size_t(AIndex)]; }
    void Clear() { FItems.clear(); }
    // The resource "CainiaoResPartner_ini": code, name, company ID a line.
    void LoadFromRes_Auto();
    void LoadFromText(const QString& AText);
    // The value lines of section "Partner" of an ini object.
    void LoadFromRes(const TCustomIniFile& AIni);
    // Ignoring case; null when absent.
    const TCainiaoResPartner* Find_ByCpCode(const QString& ACpCode) const;
    QString GetCpName_ByCpCode(const QString& ACpCode) const;
    // Ignoring case and surrounding blanks; -1 when absent.
    int IndexOfcpCode(const QString& ACpCode) const;

private:
    void AddLine(const QString& ALine);
    std::vector<TCainiaoResPartner> FItems;
};

TCainiaoResPartnerList* CainiaoResPartnerList();
TCainiaoResPartnerList*& CainiaoResPartnerListSlot();

// ---------------------------------------------------------------- resource templates

struct TCainiaoResTemplate {
    int TemplateID = 0;
    QString cpCode;
    QString OriginalName;
    QString TemplateName; // the display name
    TDateTime PublishedDateTime = 0;
    QString PaperSize;
    int PaperWidth = 0;
    int PaperHeight = 0;
    QString CustomAreaTemplateName;
    QString StandardTemplateUrl;
    // The address is the carried placeholder (a path below the template
    // root), not yet taken from the platform's list: nothing is printed with it.
    bool PlaceholderUrl = false;
};

class TCainiaoResTemplateList {
public:
    int Count() const { return int(FItems.size()); }
    const TCainiaoResTemplate& Items(int AIndex) const { return FItems[size_t(AIndex)]; }
    void LoadFromRes_Auto();
    // One template a line; bad IDs and unknown codes are shown and skipped.
    void LoadFromText(const QString& AText);
    // Null for a line that does not hold exactly 8 columns (silently) or
    // whose ID or code is refused (with an error box).
    static std::unique_ptr<TCainiaoResTemplate> BreakLineToTemplate(const QString& ALine);
    const TCainiaoResTemplate* Find_ByTemplateID(int ATemplateID) const;
    // Lines taken from the platform (TCainiaoStandardTemplates) replace the
    // carried line of their ID or are added after them.
    void MergeLines(const QStringList& ALines);
    // Inserts, in one transaction, the templates not yet stored; true when
    // anything was inserted.
    [[nodiscard]] bool SaveNewTemplatesToDB(const class TCainiaoTemplateList& AStored) const;

private:
    std::vector<TCainiaoResTemplate> FItems;
};

// ---------------------------------------------------------------- templates

class TCainiaoTemplate : public TEntity_CainiaoTemplate {
public:
    QString cpCode;
    QString cpName;
    int PaperWidth = 0;
    int PaperHeight = 0;
    int TemplateVersion = 0;
    QString CustomAreaTemplateName;
    QString StandardTemplateUrl;
    bool PlaceholderUrl = false; // as TCainiaoResTemplate::PlaceholderUrl

    QString PublishedDateTime_YYYYMMDD() const;
    QString TemplateVersionAs00N() const
    {
        return QStringLiteral("%1").arg(TemplateVersion, 3, 10, QLatin1Char('0'));
    }
    // 1 for a 100 x 180 two-part label, 2 for a three-part one, else 0.
    int GetTemplateVersion() const;
    [[nodiscard]] bool DB_Update_Offset() const;
    [[nodiscard]] bool DB_Update_LastPrintedDateTime_PrintCount() const;
};

class TCainiaoTemplateList : public TObject {
public:
    int Count() const { return int(FItems.size()); }
    TCainiaoTemplate* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    TCainiaoTemplate* Add(std::unique_ptr<TCainiaoTemplate> ATemplate);

    // All rows of t_Cainiao_Template by ID; false when the database is not
    // connected or the table is empty.
    bool LoadRecords_All();
    // Takes courier, paper, custom area, address and display name from the
    // resource line of each stored template.
    void Asso_CainiaoResTemplates(const TCainiaoResTemplateList& AResList);
    // By the position of the courier code in the partner list, then by name.
    void Sort_ByCpCode();

    TCainiaoTemplate* Find_ByTemplateID(int ATemplateID) const;
    TCainiaoTemplate* Find_ByCpCode(const QString& ACpCode) const;
    TCainiaoTemplate* Find_ByTemplateUrl(const QString& AUrl) const;
    // The same template in any version: the address up to its last "/".
    TCainiaoTemplate* Find_ByTemplateUrl_Major(const QString& AUrl) const;
    bool IsExistTemplateID(int ATemplateID) const { return Find_ByTemplateID(ATemplateID); }
    bool IsExistTemplateUrl(const QString& AUrl) const { return Find_ByTemplateUrl(AUrl); }
    bool IsExistTemplateUrl_MajorVersion(const QString& AUrl) const { return Find_ByTemplateUrl_Major(AUrl); }
    QString GetCpCode_ByTemplateID(int ATemplateID) const;
    QString GetCompanyName_ByTemplateID(int ATemplateID) const;
    QString GetCompanyName_ByCpCode(const QString& ACpCode) const;
    QString GetTemplateName_ByTemplateID(int ATemplateID) const;
    QString GetTemplateUrl_ByTemplateID(int ATemplateID) const;
    bool GetTemplateOffset_ByTempalteID(int ATemplateID, double& AHorOffset, double& AVerOffset) const;
    int FirstTemplateID() const { return FItems.empty() ? 0 : FItems.front()->TemplateID; }
    QString ToString_Debug() const;

    // The start-up merge: partner list, resource, stored rows, new rows
    // inserted, resource data linked, sorted. False when nothing is stored.
    bool Try_LoadCainiaoTemplates();

private:
    std::vector<std::unique_ptr<TCainiaoTemplate>> FItems;
};

TCainiaoTemplateList* CainiaoTemplateList();
TCainiaoTemplateList*& CainiaoTemplateListSlot();

// Listings of a standard-templates answer, courier by courier in the
// partner list's order (codes compared ignoring case), from which the
// carried template list is written by hand. AStored may be null (nothing
// stored); AToday is written as "yyyy-mm-dd".
class TCainiaoTemplateListings {
public:
    TCainiaoTemplateListings() = delete;
    // "%d %-15s %-20s %s" (running ID from ABaseID, name, code, address) for
    // the templates of waybill type AWaybillType; three empty lines; the same
    // for couriers that are no partner, the ID running on.
    static QStringList ConfigLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
        const TCainiaoResPartnerList& APartners, int ABaseID, int AWaybillType);
    // The templates whose address is not stored, as carried lines
    // "8<company>-00 ... SIZE  CUSTOM ..."; an empty line after each partner.
    static QStringList NewLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
        const TCainiaoResPartnerList& APartners, const TCainiaoTemplateList* AStored, const QDate& AToday);
    // All templates, then the stored ones (found by the major version of the
    // address), then the new ones, then those of couriers that are no partner.
    static QStringList NewTemplatesLines(const T_Response_CloudPrintStandardTemplates& AAnswer,
        const TCainiaoResPartnerList& APartners, const TCainiaoTemplateList* AStored, const QDate& AToday);
};

// The platform's standard templates (CLOUDPRINT_STANDARD_TEMPLATES) in place
// of the carried placeholders: names, paper sizes and addresses, kept as
// template lines in the shop's settings (part Cainiao) and merged at start-up.
class TCainiaoStandardTemplates {
public:
    TCainiaoStandardTemplates() = delete;
    // Template lines for the platform's list. A template takes the first
    // carried ID of its courier and label kind (一联单, 二联单, 三联单) not yet
    // taken, then any carried ID of its courier; the rest, for the shop's
    // couriers (ACpCodes, comma separated) only, get new IDs
    // 9-<company ID>-<nn> after the courier's highest. Couriers missing from
    // the partner list are left out.
    static QStringList MatchToLines(const T_Response_CloudPrintStandardTemplates& AList,
        const TCainiaoResTemplateList& ACarried, const QString& ACpCodes, TDateTime AToday);
    // Asks the platform, keeps the lines in the settings and reloads the
    // template list. False with the reason in AError.
    [[nodiscard]] static bool UpdateFromPlatform(QString& AError);
    // What a print with a placeholder address says instead of sending anything.
    static QString NotUpdatedText();
};

// ---------------------------------------------------------------- custom areas

struct TCainiaoIsvCustomAreaTemplate {
    QString Name;
    QString Url;
};

class TCainiaoIsvCustomAreaTemplateList : public TObject {
public:
    int Count() const { return int(FItems.size()); }
    const TCainiaoIsvCustomAreaTemplate& Items(int AIndex) const { return FItems[size_t(AIndex)]; }
    void AddOne(const QString& AName, const QString& AUrl) { FItems.push_back({AName, AUrl}); }
    const TCainiaoIsvCustomAreaTemplate* Find_ByName(const QString& AName) const;
    QString GetUrl_ByName(const QString& AName) const;
    bool IsExistTemplate(const QString& AName) const { return Find_ByName(AName); }
    // CLOUDPRINT_ISV_TEMPLATES; on success the list is replaced.
    bool ReadFromWeb_Cainiao(QString& AErrorText);

private:
    std::vector<TCainiaoIsvCustomAreaTemplate> FItems;
};

TCainiaoIsvCustomAreaTemplateList* CainiaoIsvCustomAreaTemplateList();
TCainiaoIsvCustomAreaTemplateList*& CainiaoIsvCustomAreaTemplateListSlot();

class TCainiaoIsvCustomAreaTemplateUtils {
public:
    TCainiaoIsvCustomAreaTemplateUtils() = delete;
    // An empty or known name is valid; otherwise the list is read once more
    // and a name still missing is shown as an error box.
    static bool Check_IsValidCustomAreaTemplateUrl(const QString& ACustomAreaTemplateName);
};

// ---------------------------------------------------------------- subscriptions

class TCainiaoSubscription : public TObject {
public:
    bool IsCalled = false;
    QList<T_Response_WaybillApplySubscriptionCol> Companies;

    // TMS_WAYBILL_SUBSCRIPTION_QUERY; IsCalled becomes true either way.
    bool ReadFromWebUsingHttp();
    void ReadFromResponse(const T_Response_TmsWaybillSubscriptionQuery& AResponse);
    // The full texts of the shipping addresses of every branch of the courier.
    bool GetAddressStrings(const QString& ACpCode, QStringList& AStrings) const;
};

TCainiaoSubscription* CainiaoSubscription();
TCainiaoSubscription*& CainiaoSubscriptionSlot();
