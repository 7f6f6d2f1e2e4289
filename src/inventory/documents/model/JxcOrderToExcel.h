#pragma once
// Export of one sales, purchase, quotation or return document into an Excel
// workbook made from a template (.xlsx). The template's first sheet holds
// placeholders in angle brackets ("<客户名称>", "<合计金额>", ...) and one
// goods row ("<序号>" ... "<备注>"): the placeholders are replaced by the
// document's values, one row per goods line is inserted in place of the
// goods row (rows, merged ranges and formula references below move down),
// and the columns of goods fields the shop does not use are deleted.
//
// The workbook is edited as a package (TJxcXlsxSheetEditor), no office
// program is needed. Rows and columns are counted from 1, as in the sheet.
//
// A template is carried as a resource and written once into the template
// folder beside the program, where the shop may edit it; a deleted template
// is written again at the next export.

#include "inventory/documents/model/JxcReturn.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcSales.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

class TDataSet;
class TJxcXlsxSheetEditor;

enum class TJxcOrderToExcel_WorkScene { wsSales, wsPurchase, wsQuotation, wsReturn };

// What each kind of document exports with.
struct TJxcOrderToExcelScene {
    QString Caption; // "导出销售单"
    QString ResName; // "Jxc_OrderToExcel_Sales" (type "RES")
    QString TemplateFileName; // "销售单导出模板.xlsx"
    QString FileNameFormat; // "销售单_%1_%2_%3.xlsx": number, customer, time
    QString MasterTable; // "t_Jxc_Sales"
    QString DetailTable; // "t_Jxc_Sales_Detail"
    QString KeyField; // "SalesID"
    static TJxcOrderToExcelScene Of(TJxcOrderToExcel_WorkScene AScene);
};

class TJxcOrderToExcel {
public:
    // Excel's code of a centred cell, the alignment of a cell set to none.
    static constexpr int xlCenter = -4108;
    static constexpr int xlLeft = -4131;
    static constexpr int xlRight = -4152;
    static constexpr int xlGeneral = 1;
    static constexpr int FieldCount = 14;

    struct TFieldParam {
        QString FieldName; // the placeholder found
        int ColIndex = -1; // its column; -1 when the template has none
        int HorizontalAlignment = xlCenter;
        QString NumberFormat;
        int m_StyleIndex = 0; // the cell's style in the workbook
    };
    struct TDetailGridParams {
        int FirstRowNo = -1; // the goods row; -1 when the template has none
        QString FontName;
        int FontSize = 12;
        bool FontBold = false;
        std::array<TFieldParam, FieldCount> Fields;
    };
    // "<序号>", "<货号>", "<条码>", "<商品名称>", "<规格>", "<型号>", "<品牌>",
    // "<尺码>", "<颜色>", "<数量>", "<单位>", "<价格>", "<金额>", "<备注>".
    static const std::array<QString, FieldCount>& GoodsRowPlaceholders();

    TJxcOrderToExcel();
    virtual ~TJxcOrderToExcel();
    TJxcOrderToExcel(const TJxcOrderToExcel&) = delete;
    TJxcOrderToExcel& operator=(const TJxcOrderToExcel&) = delete;

    QString LastExceptMessage; // the reason of the last failed OpenFile / SaveFile

    // Reads the workbook; false with the reason in LastExceptMessage.
    bool OpenFile(const QString& AExcelFilePath);
    // Writes the edited workbook back to the opened path (whole or not at all).
    [[nodiscard]] bool SaveFile();
    [[nodiscard]] bool SaveFileAs(const QString& AExcelFilePath);
    // Drops the workbook; always true.
    bool CloseFile();
    bool IsValidExcel() const;
    QString OpenedFilePath() const { return FOpenedFilePath; }

    // Every occurrence in every cell; nothing when the two are equal
    // ignoring case. ANumber: a cell that held only AOld becomes a number
    // when ANew reads as one (totals stay summable).
    void ReplaceString(const QString& AOld, const QString& ANew, bool ANumber = false);
    void ReplaceCompanyInfo();
    void InsertRow(int ARow);
    void DeleteRow(int ARow);
    void DeleteCol(int ACol);
    QString Get_CellsText(int ARow, int ACol) const;
    void Set_CellsText(int ARow, int ACol, const QString& AValue);
    // A number (int, double, TBcd, or a text that reads as a decimal) is
    // written as a number, anything else as text.
    QVariant Get_CellsValue(int ARow, int ACol) const;
    void Set_CellsValue(int ARow, int ACol, const QVariant& AValue);
    int Get_Cells_HorizontalAlignment(int ARow, int ACol) const;
    void Set_Cells_HorizontalAlignment(int ARow, int ACol, int AValue);

    void Init_ReadDetailGridParam();
    const TDetailGridParams& GridParams() const { return FGridParams; }
    // The cells of the goods fields in ARow take the goods row's look.
    void SetRowParams(int ARow);
    // Deletes, right to left, the columns of the goods fields the shop's
    // industry setting does not show.
    void DeleteCols_ForJxcIndustry();

    // The master's current row is the document, the detail set its lines.
    virtual bool WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);

    // The kind's exporter.
    static std::unique_ptr<TJxcOrderToExcel> Create(TJxcOrderToExcel_WorkScene AScene);

protected:
    struct TGoodsRow {
        QString GoodsNo, BarCode, GoodsName;
        std::array<QString, 5> Specs;
        QString QtyStr, GoodsUnit, Remark;
        double Price = 0;
        double Money = 0;
    };
    struct THeadValues {
        QString FriendName, Address, PhoneNumbers, ContactName;
        TDateTime CreationDateTime = 0;
        QString IDString, TransactionMode, LogisticsName, RemarkForPrint;
        double GoodsQty = 0;
        double GoodsMoney = 0;
    };
    // The placeholders of the head and the totals, then the goods rows.
    bool WriteDocument(const THeadValues& AHead, const QList<TGoodsRow>& ARows, bool ASupplier,
        const QString& ATimeWord, const QString& ANumberWord, const QString& AModeWord);
    template <class TLine> static TGoodsRow GoodsRowOf(const TLine& ALine);
    template <class TList> static QList<TGoodsRow> RowsOf(const TList& AList);
    template <class TDoc> static THeadValues HeadOf(const TDoc& ADoc, const QString& AIDString);
    // One kind's WriteToSheet: AWord "销售" names "<销售时间>" and "<销售单号>".
    template <class TDoc, class TList>
    bool WriteKind(TDataSet* AMaster, TDataSet* ADetail, TDoc& ADoc, TList& ALines,
        QString (TDoc::*AIDString)() const, bool ASupplier, const QString& AWord, const QString& AModeWord);

    std::unique_ptr<TJxcXlsxSheetEditor> m_sheet;
    QString FOutputFilePath;
    QString FOpenedFilePath;
    TDetailGridParams FGridParams;
};

class TJxcOrderToExcel_ForSales : public TJxcOrderToExcel {
public:
    bool WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet) override;
    TJxcSales FSales;
    TJxcSalesDetailList FDetailList;
};

class TJxcOrderToExcel_ForPurchase : public TJxcOrderToExcel {
public:
    bool WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet) override;
    TJxcPurchase FPurchase;
    TJxcPurchaseDetailList FDetailList;
};

class TJxcOrderToExcel_ForQuotation : public TJxcOrderToExcel {
public:
    bool WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet) override;
    TJxcQuotation FQuotation;
    TJxcQuotationDetailList FDetailList;
};

class TJxcOrderToExcel_ForReturn : public TJxcOrderToExcel {
public:
    bool WriteToSheet(TDataSet* AMasterDataSet, TDataSet* ADetailDataSet) override;
    TJxcReturn FReturn;
    TJxcReturnDetailList FDetailList;
};

// The export's steps that need no window: the template file, the proposed
// file name, and the whole export into a chosen file.
class TJxcOrderToExcelRun {
public:
    TJxcOrderToExcelRun() = delete;

    // The template folder's file of the scene, written from the resource
    // when missing (the folder is made). False when it still does not exist.
    static bool Check_TemplateFile(TJxcOrderToExcel_WorkScene AScene, QString& ATemplatePath);
    static QString TemplateFolder();
    // "销售单_<number>_<customer>_<yyyymmdd-hhnnss>.xlsx" from the master's
    // current row; characters no file name may hold become "_".
    static QString ProposedFileName(
        TJxcOrderToExcel_WorkScene AScene, const TDataSet& AMaster, const QDateTime& ANow);
    static QString SafeFileNamePart(const QString& AText);

    enum TResult { erOK, erNoTemplate, erCopyFailed, erNoTarget, erOpenFailed, erWriteFailed, erSaveFailed };
    // Copies the template to AOutPath and fills it. AError: the message the
    // user is shown (with its caption in ACaption).
    static TResult Export(TJxcOrderToExcel_WorkScene AScene, TDataSet* AMaster, TDataSet* ADetail,
        const QString& AOutPath, QString& AError, QString& ACaption);

    // The document as a one-row master data set: every column of its entity
    // class, the line sums (GoodsQty, GoodsMoney) taken from ASums when
    // given. For a dialog's document that is being edited and not saved.
    static std::unique_ptr<TDataSet> DocumentDataSet(const TKestBaseEntityInfo& ADoc, const TDataSet* ASums);
    // The master's document number ("XS-20261214-000042").
    static QString IDStringOf(TJxcOrderToExcel_WorkScene AScene, const TDataSet& AMaster);
};
