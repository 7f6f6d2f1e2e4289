#pragma once
// The order reports' settings: which template each document kind prints
// with and, per template, the company heading and footer terms, paper,
// margins, row heights, grid columns and shown fields. Kept as one ini text
// in t_Sys.FrxConfig (row ID 1); the company logos in t_Sys.FrxLogo..5.

#include "utils/system/IniFile.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/KestTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TfrxReport;

enum TPriceMode { pmNormal, pmBlankPrice, pmZeroPrice };

struct TFrxCompanyRecord {
    // The widths of t_Sys's heading columns.
    static constexpr int NameLength = 50;
    static constexpr int AddrLength = 100;
    static constexpr int TelLength = 50;
    QString CompanyName;
    QString CompanyAddr;
    QString CompanyTel;
    QString ReportSuffixName;
    QString FooterRemark1;
    QString FooterRemark2;
    QString FooterRemark3;
    QString FooterRemark4;
    QString FooterRemark5;
    QString FooterRemark(int AIndex1To5) const;
    void SetFooterRemark(int AIndex1To5, const QString& AText);
    // A record the dialog changed is stored as confirmed there (with the
    // heading it showed); one left as shown stays as stored.
    void ApplyChanged(const TFrxCompanyRecord& AShown, const TFrxCompanyRecord& AConfirmed);
};

class TFrxGridColumn {
public:
    QString FieldName;
    bool Visible = true;
    QString Title;
    double Width = 0;
    int HAlign = 0; // 0 left, 1 right, 2 centred
    // "GoodsName,1,名 称,4.00,0". A title holding ",", "|", "?" or "%", or
    // empty, is stored percent-escaped so it reads back as typed.
    QString LineText() const;
    void SetLineText(const QString& AText);
};

class TFrxGridColumnList : public std::vector<TFrxGridColumn> {
public:
    TFrxGridColumn* Find_ByFieldName(const QString& AFieldName);
    // A column as the column dialog showed it and as it was confirmed: only
    // the values changed there go into the column's entry, which keeps its
    // place; a column not listed yet is appended once something changed.
    void ApplyChanged(const TFrxGridColumn& AShown, const TFrxGridColumn& AConfirmed);
};

struct TStandardPaper {
    int PaperID = 0;
    QString PaperName;
    double Width = 0;
    double Height = 0;
    bool IsSmallPaper() const { return Width <= 100; }
    QString PaperNameWithSize() const;
};

class TStandardPaperList {
public:
    void Init_List();
    TStandardPaper* AddOne(int APaperID, const QString& APaperName, double AWidth, double AHeight);
    TStandardPaper* AddOne7(double AWidth, double AHeight);
    const TStandardPaper* Find_ByPaperID(int APaperID) const;
    bool IsExistPaperID(int APaperID) const { return Find_ByPaperID(APaperID) != nullptr; }
    QString GetPaperNameWithSize_ByPaperID(int APaperID) const;
    const QList<TStandardPaper>& Items() const { return FItems; }

private:
    QList<TStandardPaper> FItems;
};

struct TBand {
    int BandID = 0;
    QString BandName;
    QString BandTitle;
};

class TBandList : public QList<TBand> {
public:
    const TBand* Find_ByBandID(int ABandID) const;
    QString GetBandName(int ABandID) const;
    QString GetBandTitle(int ABandID) const;
    QString GetBandName_Def(int ABandID) const;
};

class TFrxConfig_General {
public:
    int QuotationTemplateID = 1;
    int SalesTemplateID = 1;
    int PurchaseTemplateID = 1;
    int ReturnTemplateID = 1;
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation);
};

class TFrxConfig_Template {
public:
    TfrxReport* FReport = nullptr;
    int TemplateID = 0;
    QString TemplateName;
    TJxcReportOrderKind OrderKind = rkSales;
    bool IsSmallLabel = false;
    TBandList FTitleBands;
    TBandList FFriendBands;
    int CompanyID = 0;
    std::array<TFrxCompanyRecord, 5> CompanyRecords;
    int TitleBandID = 0;
    int FriendBandID = 0;
    int PaperID = 3002;
    double PaperCustomWidth = 241;
    double PaperCustomHeight = 279.4;
    double ReportMargin_TopMM = 10;
    double ReportMargin_BottomMM = 0;
    double ReportMargin_LeftMM = 30;
    double ReportMargin_RightMM = 30;
    double GridHeaderHeightCM = 0.6;
    double GridMasterHeightCM = 0.6;
    double GridFooterHeightCM = 0.6;
    int SpaceRowCount = 5;
    bool IsHidePriceWhenZeros = false;
    bool IsHideMoneyWhenZeros = false;
    bool IsHideSumMoneyWhenZeros = false;
    bool IsVisible_GridHeader = true;
    bool IsVisible_lblFriendName = true;
    bool IsVisible_lblFriendAddr = true;
    bool IsVisible_lblFriendTel = true;
    bool IsVisible_mvFriendName = true;
    bool IsVisible_mvFriendAddr = true;
    bool IsVisible_mvFriendTel = true;
    bool IsVisible_lblCreationDateTime = true;
    bool IsVisible_lblOrderIDString = true;
    bool IsVisible_lblLogisticsName = true;
    bool IsVisible_mvCreationDateTime = true;
    bool IsVisible_mvOrderIDString = true;
    bool IsVisible_mvLogisticsName = true;
    bool IsVisible_GridSummary = true;
    bool IsVisible_SumQty = false;
    TFrxGridColumnList FColumns;

    // The fifteen flags with the names of the report objects they drive.
    struct TVisibleFlag {
        const char* Name; // "IsVisible_GridHeader"
        bool TFrxConfig_Template::*Field;
        bool Default;
    };
    static const std::vector<TVisibleFlag>& VisibleFlags();

    TBand& AddTitleBand(int ABandID, const QString& ABandEngName, const QString& ABandChsName);
    TBand& AddFriendBand(int ABandID, const QString& ABandEngName, const QString& ABandChsName);

    // The paper the form prints on: the standard paper of PaperID, else the
    // custom size (241 × 279.4 for a side not above 0).
    void PaperSizeMM(const TStandardPaperList& APapers, double& AWidth, double& AHeight) const;
    // The tallest grid row the paper holds between its top and bottom
    // margins, in cm: a taller one is refused, never stored.
    double MostRowHeightCM(const TStandardPaperList& APapers) const;
    // The widest a column can print: the paper's width within the margins
    // it prints with (PrintedSideMarginsMM).
    double MostColumnWidthCM(const TStandardPaperList& APapers) const;
    // The left and right margins a page of APaperWidthMM prints with: margins
    // meant for a wide paper (the recommended 30 mm) would leave a sticker a
    // strip too narrow to print the form readable on, so they give way
    // alike, down to 2 mm each.
    static void PrintedSideMarginsMM(double APaperWidthMM, double& ALeftMM, double& ARightMM);

    const TFrxCompanyRecord& ActiveCompanyRecord() const;
    // The records as the form prints and shows them: an empty first record,
    // while chosen, gives the program's company heading. Only shown: the
    // stored record stays empty, so the heading follows the program's.
    std::array<TFrxCompanyRecord, 5> ShownCompanyRecords() const;
    TFrxCompanyRecord ShownActiveCompanyRecord() const;
    int CompanyID_LimitedIn01234() const;
    int ActiveTitleBandID() const;
    int ActiveFriendBandID() const;
    QString ActiveTitleBandName() const { return FTitleBands.GetBandName_Def(TitleBandID); }
    QString ActiveFriendBandName() const { return FFriendBands.GetBandName_Def(FriendBandID); }
    QString ComanyNameAndReportSuffixName() const;

    // "Template_1_Sales"; the return and stock-out templates have sections
    // of their own ("Template_1_Return", "Template_1_StockOut").
    QString SectionName() const;
    void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation);

private:
    void TryReadFrom585(TCustomIniFile& AIni);
    void TryReadFrom587(TCustomIniFile& AIni, const QString& ASection);
};

class TFrxConfig_TemplateList : public std::vector<std::unique_ptr<TFrxConfig_Template>> {
public:
    TFrxConfig_Template* AddOne(TfrxReport* AReport, const QString& ATemplateName, bool AIsSmallLabel,
        TJxcReportOrderKind AOrderKind);
    TFrxConfig_Template* Find_ByTemplateID(int ATemplateID, TJxcReportOrderKind AReportKind) const;
};

class TFrxConfig {
public:
    TFrxConfig_General FGeneral;
    TFrxConfig_TemplateList FTemplateList;

    QString ToText();
    void FromText(const QString& AText);
    bool LoadFromDB();
    // One transaction; false (with the reason) when the text was not stored.
    [[nodiscard]] bool SaveToDB(QString* AError = nullptr);
    // The settings with what the company dialog changed, in the same
    // transaction: the heading the rest of the program uses (t_Sys's
    // company columns) and the five logos (an empty one clears its column).
    // All stored, or none (false, with the reason).
    [[nodiscard]] bool SaveToDB_WithCompany(const TFrxCompanyRecord& AHeading,
        const std::array<QByteArray, 5>& ALogos, QString* AError = nullptr);
};

class TFrxCompanyProcedure {
public:
    TFrxCompanyProcedure() = delete;
    static int LimitedCompanyID(int ACompanyID)
    {
        return ACompanyID >= 0 && ACompanyID <= 4 ? ACompanyID : 0;
    }
};

class TFrxLogoProcedure {
public:
    TFrxLogoProcedure() = delete;
    static QString MakeLogoFieldName(int ACompanyID);
    static bool LoadLogoFromDB(int ACompanyID, QByteArray& ABytes);
};

class TFrxChsUtils {
public:
    TFrxChsUtils() = delete;
    static QString OrderWord(TJxcReportOrderKind AOrderKind);
    static QString ReplaceOrderToChs_S(const QString& AText, TJxcReportOrderKind AOrderKind);
    // "Friend" as the supplier word for purchase documents, else the customer word.
    static QString ReplaceFriendToChs_S(const QString& AText, TJxcReportOrderKind AOrderKind);
};
