#include "inventory/screens/JxcDlgIndustrySetting.h"

#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcIndustry.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>

#include <tuple>

namespace jxcdlgindustrysetting_detail {

TSettingField_JxcIndustry* IndustrySetting()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
}

QLabel* MakeNote(QWidget* AParent, const char* AName, const QString& AText, const QRect& ARect)
{
    auto* l = new QLabel(AText, AParent);
    l->setObjectName(QLatin1String(AName));
    l->setGeometry(ARect);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QCheckBox* MakeCheck(
    QWidget* AParent, const char* AName, const QString& ACaption, int AX, int AY, int AW = 460)
{
    auto* c = new QCheckBox(ACaption, AParent);
    c->setObjectName(QLatin1String(AName));
    c->setGeometry(AX, AY, AW, 24);
    return c;
}

// Whole comma-separated names, letter case ignored.
bool HasFieldName(const QString& AFieldsText, const QString& AFieldName)
{
    for (const QString& part : AFieldsText.split(QLatin1Char(',')))
        if (part.trimmed().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace jxcdlgindustrysetting_detail

// --- TDlgLargeTextConfig ---

TDlgLargeTextConfig::TDlgLargeTextConfig(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgLargeTextConfig"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 10, 380, 330);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* note = jxcdlgindustrysetting_detail::MakeNote(
        this, "lblNote", QStringLiteral("每行一个"), QRect(10, 346, 380, 20));
    note->setWordWrap(false);
    resize(400, 420);
}

void TDlgLargeTextConfig::Init_(const QString& ALargeName, const QString& AChsName)
{
    FLargeName = ALargeName;
    setWindowTitle(AChsName);
    TLargeText row;
    Memo1->setPlainText(row.Load_ByName(ALargeName) ? row.LargeText : QString());
}

bool TDlgLargeTextConfig::CheckAndSave()
{
    if (TLargeTextDB::SaveToDB(FLargeName, Memo1->toPlainText()))
        return true;
    TProcedure::MsgBox(this, QStringLiteral("保存失败，请重试！\r\n\r\n%1").arg(AnyDB().LastExceptionMessage),
        QString(), MsgFlags::IconStop);
    return false;
}

bool TDlgLargeTextConfig_UI::Show(QWidget* AOwner, const QString& ALargeName, const QString& AChsName)
{
    TDlgLargeTextConfig dlg(AOwner);
    dlg.Init_(ALargeName, AChsName);
    return dlg.exec() == QDialog::Accepted;
}

bool TDlgLargeTextConfig_UI::Show_For_JxcSales_TransactionMode(QWidget* AOwner)
{
    return Show(AOwner, TLargeTextDB::Name_TransactionMode, QStringLiteral("销售单 - 交易方式"));
}

bool TDlgLargeTextConfig_UI::Show_For_JxcSales_LogisticsName(QWidget* AOwner)
{
    return Show(AOwner, TLargeTextDB::Name_LogisticsName, QStringLiteral("销售单 - 物流公司"));
}

bool TDlgLargeTextConfig_UI::Show_For_JxcSales_SalesKind(QWidget* AOwner)
{
    return Show(AOwner, TLargeTextDB::Name_SalesKind, QStringLiteral("销售单 - 销售类型"));
}

bool TDlgLargeTextConfig_UI::Show_For_JxcSales_SalesMan(QWidget* AOwner)
{
    return Show(AOwner, TLargeTextDB::Name_SalesMan, QStringLiteral("销售单 - 业务员"));
}

// --- TJxcDlgIndustrySetting ---

int TJxcDlgIndustrySetting::BlinkMilliseconds = 300;

TJxcDlgIndustrySetting::TJxcDlgIndustrySetting(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    Build();
}

void TJxcDlgIndustrySetting::Build()
{
    using namespace jxcdlgindustrysetting_detail;
    setObjectName(QStringLiteral("JxcDlgIndustrySetting"));
    setWindowTitle(QStringLiteral("进销存设置"));
    resize(560, 430);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 8, 544, 366);

    auto* tabIndustry = new QWidget;
    lvIndustry = new QListWidget(tabIndustry);
    lvIndustry->setObjectName(QStringLiteral("lvIndustry"));
    lvIndustry->setGeometry(8, 8, 520, 316);
    for (int i = 0; i < JxcIndustryList().Count(); ++i) {
        const TJxcIndustry* industry = JxcIndustryList().Items(i);
        if (industry->IndustryID < 1)
            continue;
        auto* item = new QListWidgetItem(industry->IndustryName, lvIndustry);
        item->setData(Qt::UserRole, industry->IndustryID);
    }
    connect(lvIndustry, &QListWidget::currentRowChanged, this, [this] { IndustryChanged(); });
    PageControl->addTab(tabIndustry, QStringLiteral("所属行业"));

    auto* tabFields = new QWidget;
    const QStringList captions = {QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("品牌"),
        QStringLiteral("尺码"), QStringLiteral("颜色"), QStringLiteral("货号"), QStringLiteral("条码")};
    const QStringList names = TJxcIndustryProcedure::GoodsFieldNames();
    for (int i = 0; i < names.size(); ++i) {
        QCheckBox* c = MakeCheck(tabFields, "", captions[i], 20 + (i % 4) * 120, 16 + (i / 4) * 32, 110);
        c->setObjectName(QStringLiteral("chk") + names[i]);
        chkFields << c;
    }
    rbAllowInputGoodsSpecs
        = new QRadioButton(QStringLiteral("销售时，允许手动输入商品规格、型号等属性"), tabFields);
    rbAllowInputGoodsSpecs->setObjectName(QStringLiteral("rbAllowInputGoodsSpecs"));
    rbAllowInputGoodsSpecs->setGeometry(20, 110, 480, 24);
    rbNotAllowInputGoodsSpecs
        = new QRadioButton(QStringLiteral("销售时，不允许手动输入商品规格、型号等属性"), tabFields);
    rbNotAllowInputGoodsSpecs->setObjectName(QStringLiteral("rbNotAllowInputGoodsSpecs"));
    rbNotAllowInputGoodsSpecs->setGeometry(20, 140, 480, 24);
    PageControl->addTab(tabFields, QStringLiteral("商品字段"));

    auto* tabPrice = new QWidget;
    chkUseSalesHistoryPrice = MakeCheck(
        tabPrice, "chkUseSalesHistoryPrice", QStringLiteral("销售商品时，自动载入客户记忆价"), 20, 16);
    chkUsePurchaseHistoryPrice = MakeCheck(
        tabPrice, "chkUsePurchaseHistoryPrice", QStringLiteral("采购商品时，自动载入供应商记忆价"), 20, 46);
    MakeNote(tabPrice, "lblPriceNote1", QStringLiteral("注1：记忆价指客户最后一次销售/采购的价格。"),
        QRect(20, 96, 480, 20));
    MakeNote(tabPrice, "lblPriceNote2", QStringLiteral("注2：不打勾表示使用商品信息设置的价格"),
        QRect(20, 120, 480, 20));
    PageControl->addTab(tabPrice, QStringLiteral("记忆价格"));

    auto* tabAgency = new QWidget;
    chkUseAgencyPrice = MakeCheck(tabAgency, "chkUseAgencyPrice",
        QStringLiteral("启用多级代理商价格（启用本功能后，客户价格记忆功能将失效）"), 20, 16, 500);
    MakeNote(tabAgency, "lblAgencyNote",
        QStringLiteral("1、在商品信息中，可根据客户等级设置不同的代理价格。\n\n"
                       "2、销售商品时，直接给出客户代理价格\n\n"
                       "3、启用代理商价格之后，客户价格记忆功能将失效"),
        QRect(20, 56, 500, 120));
    PageControl->addTab(tabAgency, QStringLiteral("代理商价格"));

    auto* tabSpecial = new QWidget;
    chkIsHideNewGoodsButton = MakeCheck(tabSpecial, "chkIsHideNewGoodsButton",
        QStringLiteral("隐藏销售单采购单的新建商品按钮（仅限分机版）"), 20, 16);
    auto makeButton = [tabSpecial](const char* AName, const QString& ACaption, int AY) {
        auto* b = new QPushButton(ACaption, tabSpecial);
        b->setObjectName(QLatin1String(AName));
        b->setGeometry(20, AY, 200, 28);
        return b;
    };
    btnTransactionMode = makeButton("btnTransactionMode", QStringLiteral("销售单  - 交易方式"), 60);
    btnSalesMan = makeButton("btnSalesMan", QStringLiteral("销售单  - 业务员  "), 96);
    btnLogisticsName = makeButton("btnLogisticsName", QStringLiteral("销售单  - 物流公司"), 132);
    btnSalesKind = makeButton("btnSalesKind", QStringLiteral("销售单  - 销售类型"), 168);
    connect(btnTransactionMode, &QPushButton::clicked, this,
        [this] { TDlgLargeTextConfig_UI::Show_For_JxcSales_TransactionMode(this); });
    connect(btnSalesMan, &QPushButton::clicked, this,
        [this] { TDlgLargeTextConfig_UI::Show_For_JxcSales_SalesMan(this); });
    connect(btnLogisticsName, &QPushButton::clicked, this,
        [this] { TDlgLargeTextConfig_UI::Show_For_JxcSales_LogisticsName(this); });
    connect(btnSalesKind, &QPushButton::clicked, this,
        [this] { TDlgLargeTextConfig_UI::Show_For_JxcSales_SalesKind(this); });
    PageControl->addTab(tabSpecial, QStringLiteral("特殊设置"));
    PageControl->setCurrentIndex(0);

    auto* note = new QLabel(QStringLiteral("更改之后，需要重新打开软件才能生效！"), pnlOKCancel);
    note->setObjectName(QStringLiteral("lblRestartNote"));
    note->setGeometry(12, 14, 300, 20);
    // 确定 writes the shop's settings: pressed, never a first Enter or a
    // scan's Enter. The window opens in its list of trades.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    TKeyboardHelper::SetOpeningField(lvIndustry);
}

void TJxcDlgIndustrySetting::FormActivate()
{
    TBaseDlgOKCancel::FormActivate();
    IsFirstActive = false;
}

void TJxcDlgIndustrySetting::Init_()
{
    const TSettingField_JxcIndustry defaults;
    const TSettingField_JxcIndustry* s = jxcdlgindustrysetting_detail::IndustrySetting();
    if (!s)
        s = &defaults;
    FSavedIndustryID = s->IndustryID;
    FSavedGoodsFields = s->SelectedGoodsFields;
    FLoading = true;
    int row = 0;
    for (int i = 0; i < lvIndustry->count(); ++i)
        if (lvIndustry->item(i)->data(Qt::UserRole).toInt() == FSavedIndustryID)
            row = i;
    lvIndustry->setCurrentRow(lvIndustry->count() > 0 ? row : -1);
    FLoading = false;
    ShowFields(FSavedGoodsFields);
    rbAllowInputGoodsSpecs->setChecked(s->AllowInputGoodsSpecs);
    rbNotAllowInputGoodsSpecs->setChecked(!s->AllowInputGoodsSpecs);
    chkUseSalesHistoryPrice->setChecked(s->UseSalesHistoryPrice);
    chkUsePurchaseHistoryPrice->setChecked(s->UsePurchaseHistoryPrice);
    chkUseAgencyPrice->setChecked(s->UseAgencyPrice);
    chkIsHideNewGoodsButton->setChecked(s->IsHideNewGoodsButton);
}

void TJxcDlgIndustrySetting::ShowFields(const QString& AFieldsText)
{
    const QStringList names = TJxcIndustryProcedure::GoodsFieldNames();
    for (int i = 0; i < names.size(); ++i)
        chkFields[i]->setChecked(jxcdlgindustrysetting_detail::HasFieldName(AFieldsText, names[i]));
}

void TJxcDlgIndustrySetting::IndustryChanged()
{
    if (FLoading)
        return;
    QListWidgetItem* item = lvIndustry->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    if (id == FSavedIndustryID) {
        ShowFields(FSavedGoodsFields);
        return;
    }
    ShowFields(QString());
    if (isVisible() && BlinkMilliseconds > 0) {
        // Cleared first, then the preset's fields: the user sees them change.
        repaint();
        QThread::msleep(BlinkMilliseconds);
    }
    if (const TJxcIndustry* industry = JxcIndustryList().Find_ByIndustryID(id))
        ShowFields(industry->SpecFields);
}

QString TJxcDlgIndustrySetting::SelectedGoodsFieldsText() const
{
    const QStringList names = TJxcIndustryProcedure::GoodsFieldNames();
    QStringList ticked;
    for (int i = 0; i < names.size(); ++i)
        if (chkFields[i]->isChecked())
            ticked << names[i];
    return ticked.join(QLatin1Char(','));
}

bool TJxcDlgIndustrySetting::CheckAndSave()
{
    TSettingField_JxcIndustry* s = jxcdlgindustrysetting_detail::IndustrySetting();
    if (!s)
        return false;
    const QListWidgetItem* item = lvIndustry->currentItem();
    const auto old = std::make_tuple(s->IndustryID, s->SelectedGoodsFields, s->AllowInputGoodsSpecs,
        s->UseSalesHistoryPrice, s->UsePurchaseHistoryPrice, s->UseAgencyPrice, s->IsHideNewGoodsButton);
    s->IndustryID = item ? item->data(Qt::UserRole).toInt() : 0;
    s->SelectedGoodsFields = SelectedGoodsFieldsText();
    s->AllowInputGoodsSpecs = rbAllowInputGoodsSpecs->isChecked();
    s->UseSalesHistoryPrice = chkUseSalesHistoryPrice->isChecked();
    s->UsePurchaseHistoryPrice = chkUsePurchaseHistoryPrice->isChecked();
    s->UseAgencyPrice = chkUseAgencyPrice->isChecked();
    s->IsHideNewGoodsButton = chkIsHideNewGoodsButton->isChecked();
    if (Sys()->Setting()->SaveToDB())
        return true;
    // Nothing stored: the running program keeps what it had.
    std::tie(s->IndustryID, s->SelectedGoodsFields, s->AllowInputGoodsSpecs, s->UseSalesHistoryPrice,
        s->UsePurchaseHistoryPrice, s->UseAgencyPrice, s->IsHideNewGoodsButton)
        = old;
    TProcedure::MsgBox(this,
        QStringLiteral("保存设置失败，请重试！\r\n\r\n%1").arg(AnyDB().LastExceptionMessage), QString(),
        MsgFlags::IconStop);
    return false;
}

bool TJxcDlgIndustrySetting_UI::Show(QWidget* AOwner)
{
    TJxcDlgIndustrySetting dlg(AOwner);
    dlg.Init_();
    return dlg.exec() == QDialog::Accepted;
}
