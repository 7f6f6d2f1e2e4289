#pragma once
// Bill templates (t_Bill_Template) and courier companies (t_Bill_Company),
// with the process-wide caches BillTemplateList and BillCompanyList. The
// cache holds every column but the memo columns (BlocksConfig,
// BlocksConfigDef, LastInnerValues, LastEwbContent), which a caller reads on
// demand with Load_ByTemplateID_IncludeBlobFields.

#include "data/TableEntities.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TDataSet;

class TBillTemplate : public TEntity_BillTemplate {
public:
    double LeftMargin() const { return Offset_Hor; }
    void SetLeftMargin(double V) { Offset_Hor = V; }
    double TopMargin() const { return Offset_Ver; }
    void SetTopMargin(double V) { Offset_Ver = V; }
    bool PaperEnterIsHorizontal() const { return Orientation != 1; }
    void SetPaperEnterIsHorizontal(bool V) { Orientation = V ? 0 : 1; }
    QPageLayout::Orientation OrientationT() const;
    void SetOrientationT(QPageLayout::Orientation V);
    QPageLayout::Orientation PrintOrientation() const { return OrientationT(); }
    bool IsCustomizePaperSize() const { return FactWidth > 0 || FactHeight > 0; }
    double RealPaperWidth() const { return FactWidth > 0 ? FactWidth : PaperWidthMM; }
    double RealPaperHeight() const { return FactHeight > 0 ? FactHeight : PaperHeightMM; }
    QString FullTemplateName() const { return TemplateName; }
    // <program folder>/jpg/<TemplateID, 4 digits at least>.jpg ("0007.jpg")
    QString JpgFilePath() const;

    bool Load_ByTemplateID_IncludeBlobFields(int ATemplateID);
    bool DB_Reload_IncludeBlobFields() { return Load_ByTemplateID_IncludeBlobFields(TemplateID); }
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update_All();
    [[nodiscard]] bool DB_Update_BlockConfigs();
    [[nodiscard]] bool DB_Update_LastInnerValues();
    [[nodiscard]] bool DB_Update_Offset();
    [[nodiscard]] bool DB_Update_Orientation();
    [[nodiscard]] bool DB_Update_PaperWidthMM_PaperHeightMM();
    [[nodiscard]] bool DB_Update_PaperSize0();
    [[nodiscard]] bool DB_Update_PaperSize1();
    [[nodiscard]] bool DB_Update_PrintedDateTimeAndCount();

    bool CheckIsValidFactHeight(double AHeight) const;
    static QString GetNearExpressNo(const QString& ANo, int AInterval);
    // Four numbers after LastExpressNo, an empty line, four before; each line
    // followed by CR LF. "" without a last number.
    QString GetNearExpressNosText() const;
};

class TBillTemplateList {
public:
    TBillTemplateList() = default;
    TBillTemplateList(const TBillTemplateList&) = delete;
    TBillTemplateList& operator=(const TBillTemplateList&) = delete;

    int Count() const { return int(FItems.size()); }
    TBillTemplate* Items(int AIndex) const;
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TBillTemplate> ATemplate) { FItems.push_back(std::move(ATemplate)); }

    TBillTemplate* Find_ByTemplateID(int ATemplateID) const;
    TBillTemplate* Find_ByTemplateName(const QString& AName) const;
    int GetTemplateID_ByTemplateName(const QString& AName) const;
    bool IsExistTemplateID(int ATemplateID) const { return Find_ByTemplateID(ATemplateID) != nullptr; }
    int GetBillID_ByTemplateID(int ATemplateID) const;
    int GetCompanyID_ByTemplateID(int ATemplateID) const;
    QString GetTemplateName_ByTemplateID(int ATemplateID) const;
    QString GetFullTemplateName_ByTemplateID(int ATemplateID) const;
    bool GetTemplateOffset_ByTempalteID(int ATemplateID, double& AHor, double& AVer) const;
    int CountOfBill(int ABillID) const;

    bool LoadFromDB_All();
    bool LoadFromDB_ByBillID(int ABillID);
    // The cached templates of one kind in list order (not owned).
    std::vector<TBillTemplate*> PickTemplateListOfBill(int ABillID) const;

    void Sort_ByTemplateID();
    void Sort_ByCompanyID();
    void Sort_ByEwbCompanyID(const QString& ACompanyIDs);

private:
    bool LoadFromDB(int ABillID);
    std::vector<std::unique_ptr<TBillTemplate>> FItems;
};

class TBillCompany : public TEntity_BillCompany { };

class TBillCompanyList {
public:
    TBillCompanyList() = default;
    TBillCompanyList(const TBillCompanyList&) = delete;
    TBillCompanyList& operator=(const TBillCompanyList&) = delete;

    int Count() const { return int(FItems.size()); }
    TBillCompany* Items(int AIndex) const
    {
        return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
    }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TBillCompany> ACompany) { FItems.push_back(std::move(ACompany)); }

    bool LoadFromDB_All();
    TBillCompany* FindCompany_ByCompanyID(int ACompanyID) const;
    TBillCompany* FindCompany_ByTemplateID(int ATemplateID) const;
    QString GetCompanyName_ByTemplateID(int ATemplateID) const;
    // The name without a closing "快递", then "速递", then "速运".
    QString GetCompanyShortName_ByTemplateID(int ATemplateID) const;

private:
    std::vector<std::unique_ptr<TBillCompany>> FItems;
};

// A user's own template as the new-template dialog collects it.
// A template the shop makes has no courier; a copy keeps its source's.
struct TNewBillTemplate {
    QString TemplateName;
    int BillID = 0;
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;
    // A copy ("另存为"): the stored template whose margins, feed, picture and
    // remembered values the new one takes, and the blocks it starts with.
    int CopyOfTemplateID = 0;
    QString BlocksConfig;
};

enum class TNewTemplateCheck { Ok, EmptyName, BadWidth, BadHeight };

class TBillTemplateDB {
public:
    TBillTemplateDB() = delete;
    static int GetNextTemplateID();
    // The next free template ID, at least 55550001 (users' own templates).
    static int NextUserTemplateID();
    // Name not empty, paper from 20 to 2000 mm each way; the message for a refusal.
    static TNewTemplateCheck CheckNewTemplate(const TNewBillTemplate& AValues);
    static QString CheckMessage(TNewTemplateCheck ACheck);
    // The paper sides every dialog accepts: a number in millimetres, from
    // MinPaperMM to MaxPaperMM (a narrower one is no form; a wider one
    // would make the design panel and the page unusable).
    static constexpr double MinPaperMM = 20;
    static constexpr double MaxPaperMM = 2000;
    static bool IsPaperSide(double AMM);
    // The typed text of a paper side as a number; false for an empty text,
    // one that is no number, or a side IsPaperSide refuses.
    static bool ReadPaperSide(const QString& AText, double& AMM);
    // Why ATyped is no paper width (AWidth) or height, naming what was typed.
    static QString PaperSideMessage(bool AWidth, const QString& ATyped);
    // The paper-size dialog's refusal: a text that is no number is asked
    // again as such, a number outside the paper's bounds names them.
    static QString PaperSizeMessage(bool AWidth, const QString& ATyped);
    // An offset moves the print at most by the paper's own side: further,
    // nothing of it lands on the paper. An empty text is 0.
    static bool ReadOffset(const QString& AText, double APaperSideMM, double& AMM);
    // Why ATyped is no top (ATop) or left offset on a paper side of APaperSideMM;
    // the field named AFieldName (上边距 or 左边距 when empty).
    static QString OffsetMessage(
        bool ATop, const QString& ATyped, double APaperSideMM, const QString& AFieldName = QString());

    // The stores of one template's settings, each in one transaction. The
    // template (the cached one) takes the new values only when they are
    // stored; otherwise it keeps what it had and AError says why.
    // The paper as a plain paper of that size (no fine-tuned size).
    [[nodiscard]] static bool StorePaperSize(
        TBillTemplate& ATemplate, double AWidthMM, double AHeightMM, QString& AError);
    // The fine-tuned size of a paper printed over a picture (0: as designed).
    [[nodiscard]] static bool StoreFactSize(
        TBillTemplate& ATemplate, double AWidthMM, double AHeightMM, QString& AError);
    // Offsets beyond the paper's sides (RealPaperWidth, RealPaperHeight) are
    // refused, AError naming the bound.
    [[nodiscard]] static bool StoreOffset(
        TBillTemplate& ATemplate, double AHorMM, double AVerMM, QString& AError);
    // The offsets and, when given, the paper direction (true: horizontal feed).
    [[nodiscard]] static bool StoreOffsetAndOrientation(TBillTemplate& ATemplate, double AHorMM,
        double AVerMM, std::optional<bool> AHorizontalFeed, QString& AError);
    // The design, with the paper size the sheet shows.
    [[nodiscard]] static bool StoreBlocks(TBillTemplate& ATemplate, const QString& ABlocksConfig,
        double APaperWidthMM, double APaperHeightMM, QString& AError);
    [[nodiscard]] static bool StoreLastInnerValues(
        TBillTemplate& ATemplate, const QString& AValues, QString& AError);
    // Inserts the template (margins 0, horizontal feed, published now) in one
    // transaction and appends it to the cache; its ID, 0 when refused or
    // failed (AError, when given, then says why). A copy stored whose paper
    // picture could not be copied says so in AWarning.
    [[nodiscard]] static int InsertUserTemplate(
        const TNewBillTemplate& AValues, QString* AError = nullptr, QString* AWarning = nullptr);
    // The shop's own templates (IDs from 55550001) may be deleted; the
    // starter and downloaded ones may not, nor the electronic-waybill side's
    // cloud templates, whose IDs lie above the own ones.
    static bool IsUserTemplateID(int ATemplateID);
    // Deletes an own template in one transaction and drops it from the cache.
    // One that print records name is kept out of every kind instead (bill
    // kind 0), so the records still show its name. False when refused or
    // failed (AError, when given, then says why).
    [[nodiscard]] static bool DeleteUserTemplate(int ATemplateID, QString* AError = nullptr);
    [[nodiscard]] static bool Update_AllTemplates_LeftMargin(int ABillID, double AMargin);
    [[nodiscard]] static bool Update_AllTemplates_TopMargin(int ABillID, double AMargin);
};

class TBillTemplateDataSet {
public:
    TBillTemplateDataSet() = delete;
    // The current row's Calc_TemplateName from the cache (TemplateID > 0 only).
    static void Calc_TemplateName(TDataSet& ADataSet);
};

class TBillTemplateProcedure {
public:
    TBillTemplateProcedure() = delete;
    // "<length>-<sum>-<weighted sum>" of the trimmed, ASCII-lower-cased text.
    static QString MakeBlocksDefCrcCode(const QString& AText);
};

class TBillTemplateUtils {
public:
    TBillTemplateUtils() = delete;
    // Retired template IDs: none in this system, but every user asks here.
    static bool IsDeadTemplateID(int ATemplateID);
    static QString DeadTemplateIDs() { return QStringLiteral(",,,,"); }
};

TBillTemplateList* BillTemplateList();
TBillTemplateList*& BillTemplateListSlot();
TBillCompanyList* BillCompanyList();
TBillCompanyList*& BillCompanyListSlot();
