#pragma once
// The purchase-line list (lines with their order's supplier and date) and
// the past-price picker built on it ("选择价格").

#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcListLoad;

class TJxcFramePurchaseDetailGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseDetailGrid(QWidget* AParent = nullptr);
    ~TJxcFramePurchaseDetailGrid() override;

    TFbQuery* QueryDetail() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QToolButton* btnAddPurchaseRepeat = nullptr; // "重复采购"
    QAction* popModify = nullptr; // "修改" (also a double click)
    QAction* popAddPurchaseRepeat = nullptr; // "重复采购"
    QAction* popAddPurchaseOne = nullptr; // "单品采购"

    // A new order copied from the current line's; its key, 0 when none was saved.
    int Sub_AddPurchaseRepeat();
    // A quick purchase of the current line's goods; the new order's key or 0.
    int Sub_AddPurchaseOne();
    // The line's order, opened on the line; true when it was saved.
    bool Sub_Modify();
    // After a load by supplier only: the lines whose goods name, specs or
    // remark hold the text (case ignored); false (nothing filtered) otherwise.
    bool Search(const QString& AText);

    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByGoodsID(int AGoodsID);
    bool LoadRecords_ByPurchaseID(int APurchaseID);
    bool LoadRecords_ByPurchaseDateTime(TDateTime EE, TDateTime SS);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    bool LoadRecords_ByGoodsID_ByPurchaseDateTime(int AGoodsID, TDateTime SS, TDateTime EE);

private:
    bool LoadRecords(const TJxcListLoad& ALoad);
    void CalcFields(TDataSet& ADataSet);
    bool EnsureFields();
    std::unique_ptr<TFbQuery> FQuery;
};

class TJxcDlgSelectPurchasePriceOrQty : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectPurchasePriceOrQty(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectPurchasePriceOrQty() override;

    TJxcFramePurchaseDetailGrid* frmDetail = nullptr;
    // The goods' earlier lines with the price (quantity) column red.
    bool Init_ForSelectPrice(int AGoodsID);
    bool Init_ForSelectQty(int AGoodsID);
    double CurrentValue(const QString& AFieldName) const;

protected:
    bool CheckAndSave() override;
};

class TJxcDlgSelectPurchasePriceOrQty_UI {
public:
    TJxcDlgSelectPurchasePriceOrQty_UI() = delete;
    // True with the chosen line's value after OK. AFriendID does not narrow the list.
    static bool Show_SelectPrice(QWidget* AOwner, int AGoodsID, double& APrice, int AFriendID = 0);
    static bool Show_SelectQty(QWidget* AOwner, int AGoodsID, double& AQty, int AFriendID = 0);
};
