#pragma once
// The lines of one order in the stock-out (stock-in) dialog: the user
// enters this time's quantity per line, or fills them with "清零",
// "全部出库" / "全部入库" or "反出库" / "反入库"; the checks tell what must
// not be saved. In review mode (a stored movement) the quantities are
// shown, not edited.

#include "inventory/documents/model/JxcStockInOutLines.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/Frame.h"

#include <QTabWidget>

#include <memory>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TJxcDataSetChangeWatcher;
class QMenu;
class QToolButton;
class TDBGridEh;
class TDataSet;
class TDataSetModel;
class TDataSetTranslator;
class TFrameEditGrid_ForJxcGoods;

class TJxcFrameSalesPurchaseStockInOutDetailEditor : public TFrame {
    Q_OBJECT
public:
    TJxcFrameSalesPurchaseStockInOutDetailEditor(
        TJxcStockInOutDetailEditor_WorkScene AScene, QWidget* AParent);
    ~TJxcFrameSalesPurchaseStockInOutDetailEditor() override;

    TJxcStockInOutDetailEditor_WorkScene FWorkScene;
    TDataSet* FDataSetDetail = nullptr; // owned
    TDataSetModel* DataSourceDetail = nullptr;
    TDataSetTranslator* TranslatorDetail = nullptr;
    TFrameEditGrid_ForJxcGoods* frmEditGrid = nullptr;
    QFrame* pnlDetailTopToolbar = nullptr;
    QLabel* lblBoldTitle = nullptr;
    QToolButton* btnThisQty_Clear = nullptr; // "清零"
    QToolButton* btnThisQty_Set = nullptr; // "全部出库"
    QToolButton* btnThisQty_Reverse = nullptr; // "反出库"
    QToolButton* btnMore = nullptr; // "更多"
    QMenu* PopupMenu_EditGrid_More = nullptr; // widths reset, the goods' records of the current line
    QMenu* PopupMenu_EditGrid_Right = nullptr; // the grid's right-click menu

    TJxcStockInOutLines& Lines() { return *m_lines; }
    bool LoadRecords_ByOrderID(int AOrderID) { return m_lines->LoadRecords_ByOrderID(AOrderID); }
    // The movement's row (the total goes into its OutGoodsQty / InGoodsQty).
    void SetDataSetMaster(TDataSet* AMaster) { FDataSetMaster = AMaster; }

    void Init_As_Add();
    void Init_As_Modify();
    // True after the message when the quantities must not be saved: one
    // that does not read, nothing to move, one beyond the open quantity or
    // below zero, or one that may be a scanner's slip the user did not
    // confirm.
    bool Check_ThisQty_HasErrors();
    bool Check_ThisQty_IsAllZero();
    bool Check_ThisQty_IsMoreQty();
    bool Check_ThisQty_IsLessZero();
    QString MakeGoodsText_500() const { return m_lines->MakeGoodsText_500(); }
    void UpdateSumValuesToMaster();

private:
    bool Report(const TJxcStockInOutLines::TCheckResult& AResult);
    std::unique_ptr<TJxcStockInOutLines> m_lines;
    TDataSet* FDataSetMaster = nullptr;
};

class TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut
    : public TJxcFrameSalesPurchaseStockInOutDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut(QWidget* AParent = nullptr);
};

class TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn
    : public TJxcFrameSalesPurchaseStockInOutDetailEditor {
    Q_OBJECT
public:
    explicit TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn(QWidget* AParent = nullptr);
};

// The pages under a stock-out's or stock-in's lines: "本次出库" / "本次入库"
// with the date ("出库日期" / "入库日期"), the quantity moved ("出库数量" /
// "入库数量") and the time it was stored ("操作时间"); and "内部备注" (at
// most 500 characters).
class TJxcStockInOutPages : public QTabWidget {
public:
    // AMove: "出库" or "入库".
    TJxcStockInOutPages(QWidget* AParent, const QString& AMove);
    ~TJxcStockInOutPages() override;
    QDateTimeEdit* edtBusinessDateTime = nullptr;
    QLineEdit* EditGoodsQty = nullptr;
    QLineEdit* EditCreationDateTime = nullptr;
    QPlainTextEdit* MemoRemarkForSelf = nullptr;

    // A new movement: now, and the quantity follows the lines as edited.
    void ShowNew(TJxcFrameSalesPurchaseStockInOutDetailEditor* ALines);
    // A stored movement as it was saved.
    void ShowStored(TDateTime ABusinessDateTime, double AGoodsQty, TDateTime ACreationDateTime,
        const QString& ARemarkForSelf);

private:
    std::unique_ptr<TJxcDataSetChangeWatcher> FLinesWatcher;
};
