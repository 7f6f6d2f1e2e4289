#pragma once
// One inventory document as a printable report: the two built-in designs
// (the general order form and the sales receipt on label paper), the
// report settings, the document's master row and lines, and the build that
// adapts the chosen design to the settings before the engine prepares it.
// The preview, print form and dialogs sit above this in the screens.

#include "inventory/stock_reports/model/FrxConfig.h"
#include "inventory/stock_reports/model/FrxReport.h"

#include <memory>
#include <vector>

class TDataSet;

class TOrderReport {
public:
    TOrderReport();
    ~TOrderReport();

    TfrxReport frxReport001;
    TfrxReport frxReport002;
    TfrxDataSet TableOrder; // "dsMain"
    TfrxDataSet TableOrderDetail; // "dsDetail"
    TStandardPaperList FStandardPaperList;
    TFrxConfig FConfig;
    TPriceMode FPriceMode = pmNormal;

    TJxcReportOrderKind OrderKind() const { return FReportKind; }
    void SetOrderKind(TJxcReportOrderKind AKind) { FReportKind = AKind; }
    // 1 customer, 2 supplier.
    int FriendKind() const { return FReportKind == rkPurchase ? 2 : 1; }

    bool OpenDataSet_BySalesID(int ASalesID);
    bool OpenDataSet_ByPurchaseID(int APurchaseID);
    bool OpenDataSet_ByQuotationID(int AQuotationID);
    bool OpenDataSet_ByReturnID(int AReturnID);
    bool OpenDataSet_ByStockOutID(int AOutID);
    bool Init_ByDataSet(TJxcReportOrderKind AOrderKind, const TDataSet* AMaster, const TDataSet& ADetail);

    TFrxConfig_Template* GetActiveTemplateConfig() const;
    TfrxReport* GetActiveReport() const;
    // Adapts the active design and prepares it; no pages without a template.
    TfrxPreparedReport BuildReport();
    double GetGridBandWidth() const;
    double GetSumColumnWidth_IngoreRemark() const;

    // The proposed picture file name: number, customer, contact, time.
    QString MakeJpgFileName() const;
    // The document number ("XS-20261201-000005"), naming its PDF files.
    QString DocumentNoText() const;

    // The columns of the general design: name, caption, width, field, shown.
    struct TColumnDef {
        const char* Name;
        const char* Caption;
        double Width;
        const char* Field;
        bool Visible;
    };
    static const std::vector<TColumnDef>& GridColumns();

private:
    void BindTemplates();
    void BuildDesign001();
    void BuildDesign002();
    void ApplyGridColumns(TfrxReport& R, const TFrxConfig_Template& T);
    void ApplySummaryBand(TfrxReport& R, const TFrxConfig_Template& T);
    void ApplyFooterRemarks(TfrxReport& R, const TFrxConfig_Template& T);
    void AlignLabelValuePairs(TfrxReport& R, const QString& APairs);
    // The heading bands of the general form, drawn for 21.6 cm, narrowed
    // to the grid's width where the page is narrower.
    static void FitHeadingToWidth(TfrxReport& R, double AWidthCM);

    TJxcReportOrderKind FReportKind = rkSales;
    std::vector<std::unique_ptr<TfrxReportPage>> m_body001;
    std::vector<std::unique_ptr<TfrxReportPage>> m_body002;
};
