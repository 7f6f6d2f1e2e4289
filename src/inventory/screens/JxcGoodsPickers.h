#pragma once
// The two pickers of the document line editors: the drop-down goods list,
// which hands each chosen goods back through the caller's callback and stays
// open so several goods can be picked in turn, and the price picker, which
// lists the earlier prices of one goods for a customer or supplier.

#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/BaseDlgOKCancel.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TJxcDlgSelectGoodsDropDown : public QWidget {
    Q_OBJECT
public:
    explicit TJxcDlgSelectGoodsDropDown(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectGoodsDropDown() override;

    // The caller's action, run with the picked goods.
    std::function<void(const TJxcSelectGoodsRecord* ARecord)> FCallBack_AddGoods;

    QFrame* pnlBorder = nullptr;
    QFrame* pnlSearch = nullptr;
    QLabel* lblCaption = nullptr;
    QLineEdit* edtKey = nullptr;
    QPushButton* btnSearch = nullptr; // "查询"
    QPushButton* btnCancelSearch = nullptr; // "取消"
    QPushButton* btnMore = nullptr; // "更多"
    QToolButton* btnClose = nullptr;
    QMenu* pmMore = nullptr;
    QToolButton* btnNew = nullptr; // "新建商品"
    QToolButton* btnModify = nullptr; // "修改"
    QToolButton* btnDelete = nullptr; // "删除"
    TJxcFrameGoodsGrid_WithHistoryPrice* frmGoods = nullptr;

    // Top-left corner at the control's bottom-left corner, or above the
    // control when the screen's work area has no room below; loads all goods
    // the first time; shown without being modal.
    void ShowBelowControl(QWidget* AControl);
    // The current goods to the callback (when there is one and a callback).
    bool PickCurrent();
    void Search();
    void CancelSearch();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void HideIfFocusLeft();
};

// One row of the price picker: a partner's earlier line, or the goods' own price.
class TJxcHistoryPriceFace {
public:
    enum TKind { hkSeparator, hkGoods, hkDetail };
    TKind Kind = hkSeparator;
    int GoodsID = 0;
    int FriendID = 0;
    int DetailID = 0;
    double Price = 0;
    double Qty = 0;
    double CreationDateTime = 0;
    bool ThisPartner = false;
    // A row whose goods or partner left the caches shows nothing.
    bool Blank = false;
};

class TJxcDlgSelectHistoryPrice : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectHistoryPrice(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectHistoryPrice() override;

    QLineEdit* edtGoodsName = nullptr;
    QTreeWidget* lvPrice = nullptr;

    // False (nothing to show) when the goods or the friend is not cached.
    bool Init(int AGoodsID, int AFriendID, double APrice);
    // The price of the selected row; false for none or a separator.
    bool SelectedPrice(double& APrice) const;
    const QList<TJxcHistoryPriceFace>& Faces() const { return FFaces; }

protected:
    bool CheckAndSave() override;
    void FormActivate() override;

private:
    void AddRow(const TJxcHistoryPriceFace& AFace);

    QList<TJxcHistoryPriceFace> FFaces;
    int FGoodsID = 0;
    int FFriendID = 0;
    bool FScrolled = false;
};

class TJxcDlgSelectHistoryPrice_UI {
public:
    TJxcDlgSelectHistoryPrice_UI() = delete;
    // APrice comes in preselected and goes out as the chosen price on OK.
    static bool Show(QWidget* AOwner, int AGoodsID, double& APrice, int AFriendID);
};
