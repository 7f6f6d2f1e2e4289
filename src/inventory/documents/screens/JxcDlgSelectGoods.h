#pragma once
// The goods pickers of the documents and the goods memo:
// - TJxcDlgSelectGoods: goods by group, and the sales or purchase history of
//   the document's customer or supplier with the price last used. Each
//   double-click hands one goods to the owner's callback while the dialog
//   stays open, so several goods are added in one visit.
// - TJxcDlgSelectGoodsSingle (with its opener): one GoodsID.
// - TJxcFrameGoodsMemo: a read-only description of one goods.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/BLL_Type.h"
#include "utils/widgets/Frame.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDBGridEh;
class TJxcFramePurchaseDetailGrid;
class TJxcFrameSalesDetailGrid;
class TDataSet;
class TFrameGroupTreeMenu;
class TJxcFrameGoodsGrid;
class TJxcFrameGoodsGrid_WithHistoryPrice;

enum class TJxcDlgSelectGoods_WorkScene { wsNone, wsSales, wsPurchase };

class TJxcDlgSelectGoods : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectGoods(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectGoods() override;

    TJxcDlgSelectGoods_WorkScene FWorkScene = TJxcDlgSelectGoods_WorkScene::wsNone;
    std::function<void(const TJxcSelectGoodsRecord* ARecord)> FCallBack_AddGoods;

    QTabWidget* PageControl1 = nullptr;
    QWidget* SheetGoods = nullptr; // "  商品库  "
    QWidget* SheetSales1 = nullptr; // " 销售历史 "
    QWidget* SheetPurchase1 = nullptr; // " 采购历史 "
    TFrameGroupTreeMenu* frmTree = nullptr;
    TJxcFrameGoodsGrid_WithHistoryPrice* frmGoodsGrid = nullptr;
    TJxcFrameSalesDetailGrid* frmSalesDetailGrid = nullptr;
    TJxcFramePurchaseDetailGrid* frmPurchaseDetailGrid = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuAllGoods1 = nullptr; // "全部商品"
    QAction* mniOrderByGoodsID = nullptr; // "最近添加商品"
    QAction* mniHistoryByCustomer = nullptr; // "客户记忆价"
    QAction* mniHistoryBySupplier = nullptr; // "供应商记忆价"
    QAction* menuGroupAll = nullptr; // "全部商品"
    QAction* menuGroupMod1 = nullptr;
    QAction* menuGroupMod2 = nullptr;

    void Init_ForHistoryPrice_Sales();
    void Init_ForHistoryPrice_Purchase();
    void Init_ForNone() { }
    int FriendID() const { return FFriendID; }
    void SetFriendID(int AFriendID);

    // The current row of the active tab.
    int GetCurrentGoodsID() const;
    TJxcSelectGoodsRecord GetSelectedGoodsRecord() const;
    // The group tree with its fixed nodes open.
    void BuildTree();
    // What a double-click does: the record to the callback.
    void DoubleClicked();

    TDataSet* SalesHistory() const;
    TDataSet* PurchaseHistory() const;

protected:
    void FormActivate() override;

private:
    void LoadHistory();
    int FFriendID = 0;
    bool FIsFirstShow = true;
};

class TJxcDlgSelectGoodsSingle : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectGoodsSingle(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectGoodsSingle() override;

    TFrameGroupTreeMenu* frmTree = nullptr;
    TJxcFrameGoodsGrid* frmGrid = nullptr;
    QMenu* pmTree = nullptr;
    QAction* menuGroupAll = nullptr;
    QAction* menuGroupMod1 = nullptr;
    QAction* menuGroupMod2 = nullptr;

    // The GoodsID chosen, 0 when cancelled.
    int ShowModal_GetSelectedGoodsID(bool AIsTopRight);

protected:
    bool CheckAndSave() override;
};

class TJxcDlgSelectGoodsSingle_UI {
public:
    TJxcDlgSelectGoodsSingle_UI() = delete;
    static int Show(QWidget* AOwner, int AOldGoodsID, bool AIsTopRight);
};

class TJxcFrameGoodsMemo : public TFrame {
    Q_OBJECT
public:
    explicit TJxcFrameGoodsMemo(QWidget* AParent = nullptr);

    int FGoodsID = 0;
    QToolButton* btnModify = nullptr; // "修改"
    QPlainTextEdit* Memo1 = nullptr;
    // Run after the goods was changed here (the owner reloads its lists).
    std::function<void()> OnAfterModify;

    void Display_ByGoodsID(int AGoodsID);
    void ActionBasic_Modify();
    // The memo's text for a cached goods (empty when not cached).
    static QString MakeMemoText(int AGoodsID);
};
