#pragma once
// The agency prices of one goods, one row per first-level customer group:
// the default sales price, a rate of it, or a price of its own. Stored in
// the goods' AgencyPrices as lines "<group>=%<rate>" or "<group>=<price>";
// rows equal to the default store nothing.

#include "utils/text/BLL_Type.h"
#include "utils/widgets/FaceForListItem.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

class TFace_AgencyPrice : public TFaceForListItem {
public:
    int FGroupID = 0;
    QString FGroupName;
    TAgencyPriceDiscountType AgencyPriceDiscountType = dtDefault;
    double AgencyPriceValue = 0; // the rate or the price
    void Display() override;
};

class TJxcFrameGoodsAgencyPrices : public QFrame {
    Q_OBJECT
public:
    explicit TJxcFrameGoodsAgencyPrices(QWidget* AParent = nullptr);
    ~TJxcFrameGoodsAgencyPrices() override;

    QTreeWidget* lvAgencyPrices = nullptr; // "客户分组名称", "代理价格"
    QPushButton* btnModify = nullptr; // "修改代理价"
    QLabel* lblNote = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mniDefault = nullptr; // "和默认销售价格一样"
    QAction* mniDiscountRate = nullptr; // "手动输入代理折扣率"
    QAction* mniRealPrice = nullptr; // "直接输入代理价格"

    // One default row per first-level customer group, in the saved order.
    void Sub_CreateListItems();
    void Sub_DisplayItems();
    int Count() const { return int(FFaces.size()); }
    TFace_AgencyPrice* Items(int AIndex) const { return FFaces[AIndex].get(); }
    TFace_AgencyPrice* FindListItem_ByGroupID(int AGroupID) const;
    // The row of the selected item; null when none is selected.
    TFace_AgencyPrice* SelectedFace() const;

    QString AgencyPricesText() const;
    void SetAgencyPricesText(const QString& AText);
    double NormalSalesPrice() const { return FNormalSalesPrice; }
    void SetNormalSalesPrice(double AValue);

private:
    void PopupAtCursor();
    void SetDefault();
    void AskDiscountRate();
    void AskRealPrice();

    QList<std::shared_ptr<TFace_AgencyPrice>> FFaces;
    double FNormalSalesPrice = 0;
};
