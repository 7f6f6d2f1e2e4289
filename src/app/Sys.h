#pragma once
// Settings that belong to the shop's data rather than to one workstation:
// row 1 of t_Sys, with two ini texts parsed into section objects
// (SettingText: backups, courier accounts, platform tokens, the inventory
// industry, the sender area for destination marks; StatesText: states the
// program remembers, such as the order of groups). Every computer of a LAN
// shop sees the same values; saving merges this workstation's changes into
// what the row holds at that moment (IniPart.h), so two workstations do not
// overwrite each other's settings.

#include "app/IniPart.h"
#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TCustomIniFile;
class TSys;

// --- SettingText ---

class TSettingField_Backup : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    bool TimerBackupUsed = false;
    QString TimerBackupDisk1; // such as "D:"
    QString TimerBackupDisk2; // a removable disk
    bool ExitingBackupUsed = false;
    QString ExitingBackupDisk1;
    QString ExitingBackupDisk2;
};

// The token of one platform interface.
class TApiToken {
public:
    QString ApiName;
    QString AccessToken;
    TDateTime ExpireDate = 0;

    // "yyyy-mm-dd hh:nn".
    QString GetExpireDateAsYYYYMMDDHHNN() const;
};

class TApiTokenList {
public:
    int Count() const { return int(FItems.size()); }
    TApiToken* Items(int AIndex) const;
    TApiToken* Add();
    void Clear();

    // The first token whose name equals AApiName, both trimmed, ASCII case
    // ignored; null when none.
    TApiToken* Find_ByApiName(const QString& AApiName) const;
    // Clears the list and reads the "Api.<name>.AccessToken" keys of section
    // "Cainiao", then the "Api.<name>.ExpireDate" keys (a float, default 0).
    void ReadFromIni(const TCustomIniFile& AIni);
    // The two keys of every token, in list order.
    void WriteToIni(TCustomIniFile& AIni) const;
    // By the position of the name in the platform's interface list (names
    // not in it first), ASCII case ignored.
    void Sort_ByApiName();

    static QString MakeName_AccessToken(const QString& AApiName);
    static QString MakeName_ExpireDate(const QString& AApiName);

private:
    std::vector<std::unique_ptr<TApiToken>> FItems;
};

class TSettingField_Cainiao : public TIniPart {
public:
    TSettingField_Cainiao();
    ~TSettingField_Cainiao() override;
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString AccessToken;
    TDateTime ExpireDate = 0;
    QString CpCodes; // courier company codes of the shop's platform account
    // The platform's standard templates as template lines, one a key
    // ("StandardTemplate_<ID>"); empty until taken from the platform.
    QStringList StandardTemplateLines;

    TApiTokenList* ApiTokenList() const { return FApiTokenList.get(); }
    // The interface's own token when the list has one, else AccessToken.
    QString GetAccessToken_ByApiName(const QString& AApiName) const;
    // ExpireDate as "yyyy-mm-dd hh:nn".
    QString GetExpireDateString() const;
    // Fewer than 2 distinct non-empty tokens (ASCII case ignored) among the
    // main token and the listed ones.
    bool GetIsSameAccessToken() const;

private:
    std::unique_ptr<TApiTokenList> FApiTokenList;
};

// The shop's own accounts with the direct couriers.
class TSettingField_Ewb : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString YundaCustomerNo;
    QString YundaCustomerPassword;
    QString AnnengCustomerCode;
    QString KyClientID;
    bool KyCheckAreaStatus = true;
    QString SureSiteNo;
    QString SureCustomerNo;
    QString SurePickerName;
    QString UnitopCompanyID;
    QString UnitopCustomerID;
    QString UnitopCustomerCode;
};

class TSettingField_JxcIndustry : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    int IndustryID = 0;
    QString SelectedGoodsFields = QStringLiteral("GoodsSpec1");
    bool AllowInputGoodsSpecs = false;
    bool UseSalesHistoryPrice = true;
    bool UsePurchaseHistoryPrice = true;
    bool UseAgencyPrice = false;
    bool IsHideNewGoodsButton = false;

    // AFieldName occurs anywhere in SelectedGoodsFields (ASCII case ignored).
    bool IsInGoodsFields(const QString& AFieldName) const;
    bool IsShowGoodsNo() const;
    bool IsShowGoodsBarCode() const;
    bool IsShowGoodsSpec1() const;
    bool IsShowGoodsSpec2() const;
    bool IsShowGoodsSpec3() const;
    bool IsShowGoodsSpec4() const;
    bool IsShowGoodsSpec5() const;
};

// Where the shop's parcels start, for destination-mark look-ups.
class TSettingField_SenderAddressForMark : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString SenderProvince;
    QString SenderCity;
    QString SenderDistrict;

    // Province, city and district all non-empty after trimming.
    bool IsValidSenderAddress() const;
    bool IsEmptySenderAddress() const { return !IsValidSenderAddress(); }
    // The stored values while the address is valid; otherwise all three
    // samples "浙江省", "杭州市", "西湖区" together.
    QString SenderProvince2() const;
    QString SenderCity2() const;
    QString SenderDistrict2() const;
    // The three above joined by single blanks.
    QString SenderProvinceCityDistrict2() const;
};

class TSettingField : public TIniField {
public:
    explicit TSettingField(TSys* AOwner = nullptr);

    TSettingField_Backup* Backup = nullptr;
    TSettingField_Cainiao* Cainiao = nullptr;
    TSettingField_Ewb* Ewb = nullptr;
    TSettingField_JxcIndustry* JxcIndustry = nullptr;
    TSettingField_SenderAddressForMark* SenderAddressForMark = nullptr;

    // BlobText from the owner's SettingText as last loaded.
    void ReadFromSys();
    // Stores this workstation's changes into SettingText of row 1 (merged
    // with what the row holds now, in one transaction). False when the
    // database refused; the reason is in AnyDB().LastExceptionMessage.
    [[nodiscard]] bool SaveToDB();
    // AChange edits APart (one of these settings' parts), then SaveToDB;
    // when the database refuses, the part is put back as it was, so what
    // the program uses is what is stored.
    [[nodiscard]] bool StorePart(TIniPart& APart, const std::function<void()>& AChange);

private:
    TSys* FOwner;
};

// --- StatesText ---

class TStatesField_Group : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    QString GroupOrders; // group IDs in the user's order, comma-separated

    // The IDs of APartOrders move, in their order, to the end of GroupOrders
    // (repeats in GroupOrders dropped first, ASCII case ignored).
    void MergePartOrders(const QString& APartOrders);
};

class TStatesField_Ewb : public TIniPart {
public:
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) override;

    int PrintedCount = 0; // electronic waybills printed
};

class TStatesField : public TIniField {
public:
    explicit TStatesField(TSys* AOwner = nullptr);

    TStatesField_Group* Group = nullptr;
    TStatesField_Ewb* Ewb = nullptr;

    void ReadFromSys();
    [[nodiscard]] bool SaveToDB();

private:
    TSys* FOwner;
};

// --- the row ---

class TSys : public TEntity_Sys {
public:
    TSys();
    ~TSys() override;
    TSys(const TSys&) = delete;
    TSys& operator=(const TSys&) = delete;

    TSettingField* Setting() const { return FSetting.get(); }
    TStatesField* States() const { return FStates.get(); }

    // The first row of t_Sys into the row fields, then both texts parsed;
    // false (nothing parsed) without a row or when the query fails.
    bool LoadFromDB();
    // Both texts, merged with the row as it is now, in one transaction.
    [[nodiscard]] bool SaveToDB_SettingsStates();

private:
    std::unique_ptr<TSettingField> FSetting;
    std::unique_ptr<TStatesField> FStates;
};

// The forbidden keywords of the word checker, in row 1 of t_Sys.
class TSysDB {
public:
    TSysDB() = delete;
    // "" when null, missing or the query fails.
    static QString DB_GetForbiddenKeywords();
    [[nodiscard]] static bool DB_UpdateForbiddenKeywords(const QString& AKeywords);
};

// The process-wide settings object (null outside the program's run);
// SysSlot() is the global itself, for the object registry and for tests.
TSys* Sys();
TSys*& SysSlot();
