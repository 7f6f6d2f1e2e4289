#include "inventory/screens/JxcFrameGoodsAgencyPrices.h"

#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "ui/SmallDialogs.h"
#include "utils/text/TextPrimitives.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>

void TFace_AgencyPrice::Display()
{
    if (!FListItem)
        return;
    FListItem->setText(0, FGroupName);
    switch (AgencyPriceDiscountType) {
    case dtDiscountRate:
        FListItem->setText(
            1, QStringLiteral("代理价格：原价 * %1").arg(TJxcDecimal::Text2(AgencyPriceValue)));
        break;
    case dtRealPrice:
        FListItem->setText(1, QStringLiteral("代理价格：%1元").arg(TJxcDecimal::Text2(AgencyPriceValue)));
        break;
    default:
        FListItem->setText(1, QStringLiteral("和默认销售价格一样"));
        break;
    }
}

TJxcFrameGoodsAgencyPrices::TJxcFrameGoodsAgencyPrices(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("JxcFrameGoodsAgencyPrices"));
    lvAgencyPrices = new QTreeWidget(this);
    lvAgencyPrices->setObjectName(QStringLiteral("lvAgencyPrices"));
    lvAgencyPrices->setRootIsDecorated(false);
    lvAgencyPrices->setColumnCount(2);
    lvAgencyPrices->setHeaderLabels({QStringLiteral("客户分组名称"), QStringLiteral("代理价格")});
    lvAgencyPrices->setColumnWidth(0, 150);
    lvAgencyPrices->setColumnWidth(1, 250);
    lvAgencyPrices->setGeometry(6, 6, 420, 190);
    btnModify = new QPushButton(QStringLiteral("修改代理价"), this);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->setGeometry(434, 6, 90, 28);
    lblNote = new QLabel(QStringLiteral("以下设置在 <行业设置> - <启用代理价格> 打勾之后才能生效"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setTextFormat(Qt::PlainText);
    lblNote->setGeometry(6, 200, 500, 20);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mniDefault = PopupMenu1->addAction(QStringLiteral("和默认销售价格一样"), this, [this] { SetDefault(); });
    mniDiscountRate
        = PopupMenu1->addAction(QStringLiteral("手动输入代理折扣率"), this, [this] { AskDiscountRate(); });
    mniRealPrice
        = PopupMenu1->addAction(QStringLiteral("直接输入代理价格"), this, [this] { AskRealPrice(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { PopupAtCursor(); });
    connect(lvAgencyPrices, &QTreeWidget::itemDoubleClicked, this, [this] { PopupAtCursor(); });
}

TJxcFrameGoodsAgencyPrices::~TJxcFrameGoodsAgencyPrices()
{
    // The items point at the faces: gone first.
    lvAgencyPrices->clear();
}

void TJxcFrameGoodsAgencyPrices::Sub_CreateListItems()
{
    lvAgencyPrices->clear();
    FFaces.clear();
    const TGroupList* groups = GroupList();
    if (!groups)
        return;
    std::unique_ptr<TGroupList> customers = groups->PickList_Customer();
    customers->Sort_ByLastOrdersText();
    for (int i = 0; i < customers->Count(); ++i) {
        const TGroup* g = customers->Items(i);
        if (!g->IsFirstGroup())
            continue;
        auto face = std::make_shared<TFace_AgencyPrice>();
        face->FGroupID = g->GroupID;
        face->FGroupName = g->GroupName;
        face->AddToListView(lvAgencyPrices);
        FFaces << face;
    }
}

void TJxcFrameGoodsAgencyPrices::Sub_DisplayItems()
{
    for (const auto& face : FFaces)
        face->Display();
}

TFace_AgencyPrice* TJxcFrameGoodsAgencyPrices::FindListItem_ByGroupID(int AGroupID) const
{
    for (const auto& face : FFaces)
        if (face->FGroupID == AGroupID)
            return face.get();
    return nullptr;
}

TFace_AgencyPrice* TJxcFrameGoodsAgencyPrices::SelectedFace() const
{
    const QTreeWidgetItem* item = lvAgencyPrices->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    for (const auto& face : FFaces)
        if (face->FListItem == item)
            return face.get();
    return nullptr;
}

QString TJxcFrameGoodsAgencyPrices::AgencyPricesText() const
{
    // Compared as stored (two decimals): a price typed as the sales price
    // stores nothing.
    QString text;
    for (const auto& face : FFaces) {
        if (face->AgencyPriceDiscountType == dtDiscountRate
            && TJxcDecimal::Text2(face->AgencyPriceValue) != TJxcDecimal::Text2(1))
            text += QStringLiteral("%1=%%2\r\n")
                        .arg(face->FGroupID)
                        .arg(TJxcDecimal::Text2(face->AgencyPriceValue));
        else if (face->AgencyPriceDiscountType == dtRealPrice
            && TJxcDecimal::Text2(face->AgencyPriceValue) != TJxcDecimal::Text2(FNormalSalesPrice))
            text += QStringLiteral("%1=%2\r\n")
                        .arg(face->FGroupID)
                        .arg(TJxcDecimal::Text2(face->AgencyPriceValue));
    }
    return text;
}

void TJxcFrameGoodsAgencyPrices::SetAgencyPricesText(const QString& AText)
{
    for (const QString& rawLine : AText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const int groupID = line.left(eq).trimmed().toInt(&ok);
        TFace_AgencyPrice* face = ok && groupID > 0 ? FindListItem_ByGroupID(groupID) : nullptr;
        if (!face)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.startsWith(QLatin1Char('%'))) {
            face->AgencyPriceDiscountType = dtDiscountRate;
            value = value.mid(1);
        } else {
            face->AgencyPriceDiscountType = dtRealPrice;
        }
        double number = 0;
        face->AgencyPriceValue = prim::TryStrToFloat(value.trimmed(), number) ? number : 0;
    }
}

void TJxcFrameGoodsAgencyPrices::SetNormalSalesPrice(double AValue)
{
    FNormalSalesPrice = AValue;
    if (!FFaces.isEmpty())
        Sub_DisplayItems();
}

void TJxcFrameGoodsAgencyPrices::PopupAtCursor()
{
    if (SelectedFace())
        PopupMenu1->popup(QCursor::pos());
}

void TJxcFrameGoodsAgencyPrices::SetDefault()
{
    if (TFace_AgencyPrice* face = SelectedFace()) {
        face->AgencyPriceDiscountType = dtDefault;
        face->Display();
    }
}

void TJxcFrameGoodsAgencyPrices::AskDiscountRate()
{
    TFace_AgencyPrice* face = SelectedFace();
    if (!face)
        return;
    double rate = face->AgencyPriceDiscountType == dtDiscountRate ? face->AgencyPriceValue : 0.9;
    if (!TDlgInputDiscountRate_UI::Show(
            window(), rate, QStringLiteral("请输入代理折扣率"), QStringLiteral("代理折扣率")))
        return;
    face->AgencyPriceDiscountType = dtDiscountRate;
    face->AgencyPriceValue = rate;
    face->Display();
}

void TJxcFrameGoodsAgencyPrices::AskRealPrice()
{
    TFace_AgencyPrice* face = SelectedFace();
    if (!face)
        return;
    double price = face->AgencyPriceDiscountType == dtRealPrice ? face->AgencyPriceValue : FNormalSalesPrice;
    if (!TDlgInputMoney_UI::Show(
            window(), price, QStringLiteral("请输入代理价格"), QStringLiteral("代理价格")))
        return;
    face->AgencyPriceDiscountType = dtRealPrice;
    face->AgencyPriceValue = price;
    face->Display();
}
