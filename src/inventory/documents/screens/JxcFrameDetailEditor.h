#pragma once
// The goods-line editor in the lower half of every document dialog (sales,
// purchase, quotation, return): a grid of goods lines with quantity, unit,
// price, money and remark, toolbars to add lines from the goods pickers, a
// new goods or a barcode scanner, the quantity menu, the price history,
// moving and deleting lines, and the sums written into the dialog's master
// row. The lines stay in memory (TJxcDetailLines) until the dialog saves
// the document; the dialog hands them to its save in one transaction
// (ReadLines), then reloads them.
//
// The dialog's master dataset is the first data source of the dialog that
// does not show the lines; a dialog may also set it (SetDataSetMaster).

#include "inventory/documents/model/JxcDetailLines.h"
#include "ui/FrameEditGrid.h"
#include "utils/widgets/Frame.h"

#include <QPointer>

#include <functional>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TJxcDlgSelectGoods;
class TJxcDlgSelectGoodsDropDown;

// The edit grid with the goods items of its owner's right-click menu
// ("<GoodsName>" in a caption takes the current line's goods name; a
// caption starting with "/" is enabled only when there are lines).
class TFrameEditGrid_ForJxcGoods : public TFrameEditGrid {
    Q_OBJECT
public:
    explicit TFrameEditGrid_ForJxcGoods(QWidget* AParent = nullptr);

    // The data source and translator (with its display rules) of a line
    // dataset, owned by AOwner, as the grid finds them.
    static void CreateDataControls(QObject* AOwner, TDataSet* ADataSet, const QStringList& ARules,
        TDataSetModel*& ASource, TDataSetTranslator*& ATranslator);

    int GetCurrentGoodsID() const;
    QString GetCurrentGoodsName() const;
    // Fills the template captions of AMenu's items for the current line.
    void UpdateMenuItems(QMenu* AMenu) const;
    // The right-click menu of the line's sales, purchase and related records,
    // owned by AOwner ("PopupMenu_EditGrid_Right").
    QMenu* NewBusinessRecordsMenu(QWidget* AOwner);
    // The same three items (sales, purchase, all records) with these
    // captions, appended to AMenu.
    void AddBusinessRecordsItems(QMenu* AMenu, const QStringList& ACaptions);

    // The business records of the current line's goods: its sales lines,
    // its purchase lines, or everything related. The dialog belongs to the
    // customer and supplier screens, which install it; unset, nothing.
    enum TRecordsKind { rkSalesDetail, rkPurchaseDetail, rkAll };
    using TBusinessRecordsHook = std::function<void(QWidget* AOwner, int AGoodsID, TRecordsKind AKind)>;
    static TBusinessRecordsHook& BusinessRecordsHook();
    void ShowBusinessRecords_GoodsID_SalesDetail() { ShowBusinessRecords(rkSalesDetail); }
    void ShowBusinessRecords_GoodsID_PurchaseDetail() { ShowBusinessRecords(rkPurchaseDetail); }
    void ShowBusinessRecords_GoodsID_AllFrames() { ShowBusinessRecords(rkAll); }

private:
    void ShowBusinessRecords(TRecordsKind AKind);
};

class TJxcFrameDetailEditor : public TFrame {
    Q_OBJECT
public:
    TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene AScene, QWidget* AParent);
    ~TJxcFrameDetailEditor() override;

    TJxcFrameDetailEditor_WorkScene FWorkScene;
    TDataSet* FDataSetDetail = nullptr; // owned
    TDataSetModel* DataSourceDetail = nullptr;
    TDataSetTranslator* TranslatorDetail = nullptr;
    TFrameEditGrid_ForJxcGoods* frmEditGrid = nullptr;
    TDBGridEh* Grid1 = nullptr;
    int FLastDoubleClickGoodsID = 0;

    QFrame* pnlDetailTopToolbar = nullptr;
    QToolButton* btnSelectGoods1 = nullptr; // "+ 选择"
    QToolButton* btnNewGoods1 = nullptr; // "+ 新建"
    QToolButton* btnModify1 = nullptr; // "修改"
    QToolButton* btnDelete1 = nullptr; // "删除"
    QToolButton* btnMoveUp = nullptr; // "上移"
    QToolButton* btnMoveDown = nullptr; // "下移"
    QToolButton* btnHistoryPrice = nullptr; // "历史价格"
    QToolButton* btnMore = nullptr; // "更多"
    QLabel* lblBarCode = nullptr; // "条形码扫描枪："
    QLineEdit* edtBarCode = nullptr;
    QToolButton* btnBarCodeEnter = nullptr; // "Enter"
    QFrame* pnlDetailBottomToolbar = nullptr;
    QToolButton* btnSelectGoods2 = nullptr;
    QToolButton* btnNewGoods2 = nullptr;
    QToolButton* btnModify2 = nullptr;
    QToolButton* btnDelete2 = nullptr;
    QLabel* lblWeight = nullptr; // "重量：%sKG"
    QMenu* PopupMenu_EditGrid_Right = nullptr;
    QMenu* PopupMenu_Qty = nullptr;

    TJxcDetailLines& Lines() { return *m_lines; }
    const TJxcDetailLines& Lines() const { return *m_lines; }

    // The dialog's master row (FriendID read, sums written); found in the
    // dialog at first use when not set.
    TDataSet* DataSetMaster() const;
    void SetDataSetMaster(TDataSet* AMaster);

    // --- loading (true when read) ---
    bool LoadRecords_ByMasterID(int AMasterID);
    bool LoadRecords_NoRecord();

    // --- what the dialog calls ---
    // The lines as the save takes them: RowNo 1..n in the order shown,
    // under AMasterID; new lines with temporary keys (the save gives them
    // keys inside its transaction).
    void ReadLines(TJxcSalesDetailList& ALines, int AMasterID) const
    {
        m_lines->ReadLines(ALines, AMasterID);
    }
    void ReadLines(TJxcPurchaseDetailList& ALines, int AMasterID) const
    {
        m_lines->ReadLines(ALines, AMasterID);
    }
    // Sums into the master row (GoodsQty, GoodsMoney, GoodsWeight and, for
    // sales, GoodsCostMoney when the row has it) and the weight label.
    void UpdateSumValuesToMaster();
    QString GetDetailGoodsText_500() const { return m_lines->GetDetailGoodsText_500(); }
    bool ImportDetailsRecords_BySalesID(int ASalesID);
    bool ImportDetailsRecords_ByPurchaseID(int APurchaseID);
    bool ImportDetailsRecords_ByQuotationID(int AQuotationID);
    void Sub_RecalcGoodsCostMoney();
    void Sub_SortRecords();
    // True (after the hint "一个商品记录也没有！") when there are no lines.
    bool Check_IsNoRecord();
    int GetCurrentDetailID() const { return m_lines->GetCurrentDetailID(); }
    int GetCurrentGoodsID() const { return m_lines->GetCurrentGoodsID(); }
    int GetCurrentFriendID() const;
    // The export file name of the grid: "销售单_<number>_<customer>".
    void ActionCallBack_EditGrid_SetExportModuleName();

    // --- commands ---
    void Sub_SelectGoods(); // "+ 选择" (top): the goods picker
    void Sub_SelectGoodsDropDown(QWidget* AButton); // "+ 选择" (bottom)
    void Sub_NewGoods();
    void Sub_ModifyGoods();
    void Sub_DeleteRecord();
    void Sub_HistoryPrice();
    void Sub_ScanBarCode();
    void Sub_PopupQtyMenu();
    // A picker reports a double-clicked goods.
    void ActionCallBack_AddGoods(const TJxcSelectGoodsRecord* ARecord);

    TJxcDlgSelectGoods* GoodsPicker();

    // The order pickers of "导入旧销售单" / "导入旧采购单" (the chosen
    // order's key, 0 for none), installed by the order lists' screens;
    // the items are offered only when set.
    using TOrderPicker = std::function<int(QWidget* AOwner)>;
    static TOrderPicker& SalesOrderPicker();
    static TOrderPicker& PurchaseOrderPicker();

private:
    void BuildToolbars();
    void BindGrid();
    void ShowHint(const QString& AText, int AIcon, int AMs = 1500);
    void SetQtyFromMenu(const QString& AQtyStr, int AQtyKind);

    std::unique_ptr<TJxcDetailLines> m_lines;
    QPointer<TJxcDlgSelectGoods> F_DlgSelectGoods;
    QPointer<TJxcDlgSelectGoodsDropDown> F_DlgSelectGoodsDropDown;
    mutable TDataSet* m_master = nullptr;
    bool m_masterSet = false;
};

class TJxcFrameDetailEditorForSales : public TJxcFrameDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameDetailEditorForSales(QWidget* AParent = nullptr);
    bool LoadDetailRecords_BySalesID(int ASalesID) { return LoadRecords_ByMasterID(ASalesID); }
    bool LoadDetailRecords_NoRecord() { return LoadRecords_NoRecord(); }
};

class TJxcFrameDetailEditorForPurchase : public TJxcFrameDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameDetailEditorForPurchase(QWidget* AParent = nullptr);
    bool LoadDetailRecords_ByPurchaseID(int APurchaseID) { return LoadRecords_ByMasterID(APurchaseID); }
    bool LoadDetailRecords_NoRecord() { return LoadRecords_NoRecord(); }
};

class TJxcFrameDetailEditorForQuotation : public TJxcFrameDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameDetailEditorForQuotation(QWidget* AParent = nullptr);
    bool LoadRecords_ByQuotationID(int AQuotationID) { return LoadRecords_ByMasterID(AQuotationID); }
};

class TJxcFrameDetailEditorForReturn : public TJxcFrameDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameDetailEditorForReturn(QWidget* AParent = nullptr);
    bool LoadRecords_ByReturnID(int AReturnID) { return LoadRecords_ByMasterID(AReturnID); }
};
