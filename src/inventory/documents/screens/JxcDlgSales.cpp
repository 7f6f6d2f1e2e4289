/*
 * Builds and runs the sales order dialog on top of TJxcDlgOrder. The order itself is held in
 * FOrder, its goods lines in the detail editor, and its running sums also in the one master row.
 * An Init_ method fills FOrder and gets it shown, SumsChanged brings new sums back from the master
 * row, and SaveOrder collects controls and lines before handing FOrder to TJxcSalesEdit. ShowOrder
 * overwrites the controls from FOrder, so a handler that changes the order while the user is
 * editing has to call ReadControls first. The TJxcDlgSales_UI functions at the end open the dialog
 * and plug it into the sales list.
 */
#include "inventory/documents/screens/JxcDlgSales.h"

#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/model/JxcSalesEdit.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/NumberState.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "ui/SmallDialogs.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace jxcdlgsales_detail {

// The values are positional, so their order has to match the members of TJxcDlgOrderKind. The last
// one is a function instead of a reference: the hooks are looked up when it is called, not while
// this constant is being initialised.
const TJxcDlgOrderKind Kind {"JxcDlgSales", "销售单", "客户", "销售客户", "销售单号", "销售时间",
    "EditSalesIDString", 680, 150, "QueryMaster", "SalesID", "Calc_SalesIDString",
    "GoodsQty,GoodsMoney,GoodsWeight,GoodsCostMoney", "layoutDetail", "PopupMenuMore",
    []() -> TJxcOrderGridHooks& { return JxcSalesGridHooks(); }};

QString Money2(double AValue)
{
    return TJxcDecimal::Text2(AValue);
}

// The number typed in a money edit as the save reads it (0 when empty, or
// while it is no number: the save names it).
double MoneyOf(const QLineEdit* AEdit)
{
    double v = 0;
    QString error;
    // The caption stays empty and the error text is dropped because this runs while the user is
    // still typing. SaveOrder puts the same text through ReadTyped with a caption and reports what
    // is wrong.
    return TJxcDecimal::ReadTyped(AEdit->text(), QString(), v, error) ? v : 0;
}

// The page passed as parent owns the edit, so nobody deletes it by hand.
QLineEdit* ReadOnly(QWidget* AParent, const char* AName)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    e->setReadOnly(true);
    return e;
}

QComboBox* Combo(QWidget* AParent, const char* AName, int AMaxLength)
{
    return TJxcDialogParts::NewComboBox(AParent, AName, AMaxLength);
}

QToolButton* Tool(QWidget* AParent, const char* AName, const QString& ACaption)
{
    return TJxcListFrameParts::NewToolButton(AParent, AName, ACaption);
}

void Fill(QComboBox* ABox, const TJxcChoiceList& AList)
{
    TJxcDialogParts::Fill(ABox, AList.Items, AList.Fixed);
}

void SetValue(QComboBox* ABox, const QString& AValue)
{
    TJxcDialogParts::SetValue(ABox, AValue);
}

QLabel* Label(QWidget* AParent, const QString& AText)
{
    return new QLabel(AText, AParent);
}

} // namespace jxcdlgsales_detail

namespace dlgsales_d = jxcdlgsales_detail;

// Build runs in the constructor body because it needs the finished TJxcDlgOrder part to add its
// controls to.
TJxcDlgSales::TJxcDlgSales(QWidget* AOwner)
    : TJxcDlgOrder(dlgsales_d::Kind, AOwner)
{
    Build();
}

// Differs from the other constructor only in what the base is given; both use the same kind and
// the same Build, so the controls are identical.
TJxcDlgSales::TJxcDlgSales(TBySender ASender)
    : TJxcDlgOrder(dlgsales_d::Kind, ASender)
{
    Build();
}

TJxcDlgSales::~TJxcDlgSales() = default;

void TJxcDlgSales::Build()
{
    using namespace dlgsales_d;
    // The right is read once and kept. Showing, reading, profit and saving all branch on this
    // field, so they agree with the controls hidden below for as long as the dialog lives.
    FShowCost = TEmployeePermissionUI::AllowShowCost();
    EditSalesIDString = BuildTop({}, {});
    cboTransactionMode->addItem(QStringLiteral("代收货款"));
    // The model gets a bare pointer to the master data set, so m_master must not be replaced while
    // the dialog is in use.
    DataSourceMaster = new TDataSetModel(m_master.get(), this);
    DataSourceMaster->setObjectName(QStringLiteral("DataSourceMaster"));
    frmDetail = new TJxcFrameDetailEditorForSales;
    AddDetailEditor(frmDetail);
    {
        auto [w, l] = AddPage(QStringLiteral(" 常规 "));
        EditGoodsMoney = ReadOnly(w, "EditGoodsMoney");
        cboRemarkForPrint = Combo(w, "cboRemarkForPrint", 100);
        cboSalesMan = Combo(w, "cboSalesMan", 20);
        l->addWidget(Label(w, QStringLiteral("商品金额")), 0, 0);
        l->addWidget(EditGoodsMoney, 0, 1);
        l->addWidget(Label(w, QStringLiteral("打印备注")), 1, 0);
        l->addWidget(cboRemarkForPrint, 1, 1, 1, 3);
        l->addWidget(Label(w, QStringLiteral("业务员")), 0, 2);
        l->addWidget(cboSalesMan, 0, 3);
    }
    {
        auto [w, l] = AddPage(QStringLiteral(" 利润 "));
        EditGoodsCostMoney = ReadOnly(w, "EditGoodsCostMoney");
        // The one figure on this page that can be typed. Goods cost comes from the sums and profit
        // is calculated, so a profit set by hand has to be expressed through this edit.
        EditOtherCostMoney = new QLineEdit(w);
        EditOtherCostMoney->setObjectName(QStringLiteral("EditOtherCostMoney"));
        // Repeats the goods money of the first page. UpdateControl_Profit writes both edits, which
        // keeps them equal.
        EditGoodsMoney2 = ReadOnly(w, "EditGoodsMoney2");
        EditProfit = ReadOnly(w, "EditProfit");
        btnManualProfit = Tool(w, "btnManualProfit", QStringLiteral("手动修改利润"));
        btnRecalcCost = Tool(w, "btnRecalcCost", QStringLiteral("按当前成本价重新计算成本"));
        // These three labels are kept in variables so that they can be hidden together with their
        // edits.
        QLabel* lblGoodsCostMoney = Label(w, QStringLiteral("商品成本"));
        QLabel* lblOtherCostMoney = Label(w, QStringLiteral("其它成本"));
        QLabel* lblProfit = Label(w, QStringLiteral("利润"));
        l->addWidget(Label(w, QStringLiteral("商品金额")), 0, 0);
        l->addWidget(EditGoodsMoney2, 0, 1);
        l->addWidget(lblGoodsCostMoney, 0, 2);
        l->addWidget(EditGoodsCostMoney, 0, 3);
        l->addWidget(lblOtherCostMoney, 1, 0);
        l->addWidget(EditOtherCostMoney, 1, 1);
        l->addWidget(lblProfit, 1, 2);
        l->addWidget(EditProfit, 1, 3);
        l->addWidget(btnManualProfit, 0, 4);
        l->addWidget(btnRecalcCost, 1, 4);
        // Without the right to see costs the page keeps only the goods
        // money; the profit is still computed and saved.
        if (!FShowCost)
            for (QWidget* c :
                std::initializer_list<QWidget*> {lblGoodsCostMoney, EditGoodsCostMoney, lblOtherCostMoney,
                    EditOtherCostMoney, lblProfit, EditProfit, btnManualProfit, btnRecalcCost})
                c->hide();
    }
    {
        auto [w, l] = AddPage(QStringLiteral(" 物流 "));
        EditLogisticsWayBillNo = new QLineEdit(w);
        EditLogisticsWayBillNo->setObjectName(QStringLiteral("EditLogisticsWayBillNo"));
        TCustomEditHelper::SetMaxLength(*EditLogisticsWayBillNo, 100);
        EditLogisticsRemark = new QLineEdit(w);
        EditLogisticsRemark->setObjectName(QStringLiteral("EditLogisticsRemark"));
        TCustomEditHelper::SetMaxLength(*EditLogisticsRemark, 100);
        cboLogisticsName2 = Combo(w, "cboLogisticsName2", 20);
        cboPackageCount = new QComboBox(w);
        cboPackageCount->setObjectName(QStringLiteral("cboPackageCount"));
        // The blank item comes first, which puts every count one place further down: 0 packages is
        // index 1, 3 packages is index 4. ShowOrder adds this 1 and ReadControls takes it off
        // again, so all three places have to change together.
        cboPackageCount->addItem(QString());
        for (int i = 0; i <= 10; ++i)
            cboPackageCount->addItem(QString::number(i));
        l->addWidget(Label(w, QStringLiteral("物流单号")), 0, 0);
        l->addWidget(EditLogisticsWayBillNo, 0, 1);
        l->addWidget(Label(w, QStringLiteral("物流公司")), 0, 2);
        l->addWidget(cboLogisticsName2, 0, 3);
        l->addWidget(Label(w, QStringLiteral("发货备注")), 1, 0);
        l->addWidget(EditLogisticsRemark, 1, 1);
        l->addWidget(Label(w, QStringLiteral("发货件数")), 1, 2);
        l->addWidget(cboPackageCount, 1, 3);
        // Both carrier boxes edit the one column.
        connect(cboLogisticsName2, &QComboBox::currentTextChanged, this, [this](const QString& AText) {
            // The comparison ends the echo between the two boxes. A change here sets the other
            // box, whose own signal then finds equal texts and does nothing.
            if (cboLogisticsName->currentText() != AText)
                dlgsales_d::SetValue(cboLogisticsName, AText);
        });
        connect(cboLogisticsName, &QComboBox::currentTextChanged, this, [this](const QString& AText) {
            if (cboLogisticsName2->currentText() != AText)
                dlgsales_d::SetValue(cboLogisticsName2, AText);
        });
    }
    {
        auto [w, l] = AddPage(QStringLiteral(" 状态 "));
        // The three state labels start empty; ShowOrder composes their text from the order.
        lblCollectionState = Label(w, QString());
        lblCollectionState->setObjectName(QStringLiteral("lblCollectionState"));
        lblStockOutState = Label(w, QString());
        lblStockOutState->setObjectName(QStringLiteral("lblStockOutState"));
        lblInvoiceState = Label(w, QString());
        lblInvoiceState->setObjectName(QStringLiteral("lblInvoiceState"));
        chkNoInvoice = new QCheckBox(QStringLiteral("客户不需要发票"), w);
        chkNoInvoice->setObjectName(QStringLiteral("chkNoInvoice"));
        l->addWidget(lblCollectionState, 0, 0);
        l->addWidget(lblStockOutState, 1, 0);
        l->addWidget(lblInvoiceState, 2, 0);
        l->addWidget(chkNoInvoice, 2, 1);
    }
    {
        auto [w, l] = AddPage(QStringLiteral(" 其它 "));
        cboSalesKind = Combo(w, "cboSalesKind", 20);
        l->addWidget(Label(w, QStringLiteral("销售类型")), 0, 0);
        l->addWidget(cboSalesKind, 0, 1);
        // The empty third column takes the spare width, so the box does not stretch across the
        // page.
        l->setColumnStretch(2, 1);
    }
    AddRemarkPage();
    // Passes the index of the last page present at this moment, so it has to come after the calls
    // that add pages.
    FinishBuild(PageControlSummary->count() - 1);

    // The lambda swallows the bool that clicked sends, so PickFriend runs with its default key and
    // not with a typed one.
    connect(btnSelectFriend, &QToolButton::clicked, this, [this] { PickFriend(); });
    connect(btnSelectFriendSmall, &QToolButton::clicked, this, [this] { PickFriend(); });
    connect(btnNewFriend, &QToolButton::clicked, this, &TJxcDlgSales::NewFriend);
    connect(btnModifyFriend, &QToolButton::clicked, this, &TJxcDlgSales::ModifyFriend);
    connect(btnManualProfit, &QToolButton::clicked, this, &TJxcDlgSales::ManualProfit);
    connect(btnRecalcCost, &QToolButton::clicked, this, [this] { frmDetail->Sub_RecalcGoodsCostMoney(); });
    // The signal also fires when code sets the text. While ShowOrder is filling the controls the
    // refresh is skipped, and ShowOrder makes up for it with one call at its end.
    connect(EditOtherCostMoney, &QLineEdit::textChanged, this, [this] {
        if (!m_showing)
            UpdateControl_Profit();
    });
    // Comes last because it needs all the combo boxes to exist.
    FillChoices();
}

void TJxcDlgSales::FillChoices()
{
    using dlgsales_d::Fill;
    Fill(cboTransactionMode, TJxcSalesChoices::TransactionModes({QStringLiteral("代收货款")}));
    // Read once for both carrier boxes, so that they offer the same choices.
    const TJxcChoiceList carriers = TJxcSalesChoices::LogisticsNames({});
    Fill(cboLogisticsName, carriers);
    Fill(cboLogisticsName2, carriers);
    Fill(cboSalesKind, TJxcSalesChoices::SalesKinds({}));
    Fill(cboSalesMan, TJxcSalesChoices::SalesMen({}));
    Fill(cboRemarkForPrint, TJxcSalesChoices::RemarksForPrint({}));
}

TDataSet* TJxcDlgSales::FDataSetDetail() const
{
    // The lines belong to the editor, not to the dialog. The pointer can be null, which is why
    // Init_ForModify tests it before moving to a line.
    return frmDetail->FDataSetDetail;
}

// --- showing and reading the order ---

void TJxcDlgSales::ShowOrder()
{
    using dlgsales_d::SetValue;
    // Stays set until the master row is posted. S below is FOrder itself, so if SumsChanged ran
    // after the new quantity was written but before the new money, it would copy the previous
    // money from the row into the order, and that old value would then be shown and posted.
    m_showing = true;
    const TJxcSales& S = FOrder;
    EditFriendName->setText(S.FriendName);
    EditAddress->setText(S.Address);
    EditPhoneNumbers->setText(S.PhoneNumbers);
    EditContactName->setText(S.ContactName);
    EditSalesIDString->setText(S.SalesIDString());
    SetValue(cboTransactionMode, S.TransactionMode);
    SetValue(cboLogisticsName, S.LogisticsName);
    SetValue(cboLogisticsName2, S.LogisticsName);
    SetValue(cboSalesKind, S.SalesKind);
    SetValue(cboSalesMan, S.SalesMan);
    SetValue(cboRemarkForPrint, S.RemarkForPrint);
    dtpCreationDateTime->setDate(dtv::ToQDate(S.CreationDateTime));
    // A cost as typed stays: shown again after a customer is picked, a
    // text that is no number would turn into 0 and be saved as such.
    if (FShowCost && dlgsales_d::MoneyOf(EditOtherCostMoney) != S.OtherCostMoney)
        EditOtherCostMoney->setText(
            S.OtherCostMoney == 0 ? QString() : TJxcDecimal::TextQty(S.OtherCostMoney));
    EditLogisticsWayBillNo->setText(S.LogisticsWayBillNo);
    EditLogisticsRemark->setText(S.LogisticsRemark);
    cboPackageCount->setCurrentIndex(
        S.LogisticsPackageCount >= 0 && S.LogisticsPackageCount <= 10 ? S.LogisticsPackageCount + 1 : 0);
    chkNoInvoice->setChecked(S.IsNoInvoiceRequired != 0);
    MemoRemarkForSelf->setPlainText(S.RemarkForSelf);
    // Per track its state, then the total, done and open amounts: money to
    // the cent (the open money as a collection would propose it),
    // quantities in their shortest text.
    auto state = [](const QString& AText, TDateTime ADate, const char* AUnit, const QString& ATotal,
                     const QString& ADone, const QString& AOpen) {
        // A date of 0 or less counts as no date, and the state text then stands alone.
        QString s = AText.trimmed();
        if (ADate > 0)
            s += u' ' + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate);
        // All five texts go into one arg call, so a percent sign inside the state text is not
        // taken for a placeholder. With 10 ordered and 4 delivered the stock-out label ends in
        // "应出/已出/未出：10 / 4 / 6".
        return QStringLiteral("%1    %2：%3 / %4 / %5")
            .arg(s, QString::fromUtf8(AUnit), ATotal, ADone, AOpen);
    };
    auto money
        = [&state](const QString& AText, TDateTime ADate, const char* AUnit, double ATotal, double ADone) {
              return state(AText, ADate, AUnit, TJxcDecimal::Text2(ATotal), TJxcDecimal::Text2(ADone),
                  TJxcDecimal::Text2(TNumberStateUtils::GetOpenMoney(ADone, ATotal)));
          };
    lblCollectionState->setText(money(TNumberStateUtils::GetCollectionStateString(S.CollectionState),
        S.CollectionDateTime, "应收/已收/未收", S.GoodsMoney, S.CollectedMoney));
    lblStockOutState->setText(
        state(TNumberStateUtils::GetStockOutStateString(S.StockOutState), S.StockOutDateTime,
            "应出/已出/未出", TJxcDecimal::TextQty(S.GoodsQty), TJxcDecimal::TextQty(S.StockOutQty),
            TJxcDecimal::TextQty(TJxcDecimal::Sub(S.GoodsQty, S.StockOutQty))));
    lblInvoiceState->setText(money(TNumberStateUtils::GetSalesInvoiceStateString(S.InvoiceState),
        S.InvoiceDateTime, "应开/已开/未开", S.GoodsMoney, S.InvoicedMoney));
    // The row mirrors just the keys, the name, the number and the three sums; the rest of the
    // order is held in FOrder alone. The sums travel both ways: written here, read back by
    // SumsChanged.
    TDataSet& m = *m_master;
    m.Edit();
    m.FieldByName(QStringLiteral("SalesID")).SetAsInteger(S.SalesID);
    m.FieldByName(QStringLiteral("FriendID")).SetAsInteger(S.FriendID);
    m.FieldByName(QStringLiteral("FriendName")).SetAsString(S.FriendName);
    m.FieldByName(QStringLiteral("Calc_SalesIDString")).SetAsString(S.SalesIDString());
    m.FieldByName(QStringLiteral("GoodsQty")).SetAsFloat(S.GoodsQty);
    m.FieldByName(QStringLiteral("GoodsMoney")).SetAsFloat(S.GoodsMoney);
    m.FieldByName(QStringLiteral("GoodsCostMoney")).SetAsFloat(S.GoodsCostMoney);
    m.Post();
    m_showing = false;
    // Needed even when nothing else changed, since the handlers that would have refreshed the
    // goods money and profit were held back above.
    UpdateControl_Profit();
}

// Copies the totals from the master row into FOrder, so that profit and saving work with the
// current figures.
void TJxcDlgSales::SumsChanged()
{
    // Without an open data set and a row there is nothing to read, and the order keeps the sums it
    // has.
    if (m_showing || !m_master->Active() || m_master->IsEmpty())
        return;
    FOrder.GoodsQty = m_master->FieldByName(QStringLiteral("GoodsQty")).AsFloat();
    FOrder.GoodsMoney = m_master->FieldByName(QStringLiteral("GoodsMoney")).AsFloat();
    FOrder.GoodsCostMoney = m_master->FieldByName(QStringLiteral("GoodsCostMoney")).AsFloat();
    UpdateControl_Profit();
}

// Works from the edit to the order: the other cost is read first, so the profit follows what was
// just typed. Code that assigns FOrder.OtherCostMoney must therefore write the edit too before
// calling this, or the old text wins, as SetProfit_Manual shows.
void TJxcDlgSales::UpdateControl_Profit()
{
    // Hidden, the cost fields hold no figure either: the order keeps its
    // other cost as loaded.
    if (FShowCost)
        FOrder.OtherCostMoney = dlgsales_d::MoneyOf(EditOtherCostMoney);
    EditGoodsMoney->setText(dlgsales_d::Money2(FOrder.GoodsMoney));
    EditGoodsMoney2->setText(dlgsales_d::Money2(FOrder.GoodsMoney));
    if (!FShowCost)
        return;
    EditGoodsCostMoney->setText(dlgsales_d::Money2(FOrder.GoodsCostMoney));
    EditProfit->setText(dlgsales_d::Money2(TJxcSalesEdit::Profit(FOrder)));
}

// Brings the user's entries into FOrder. Call it before anything that ends in ShowOrder, which
// would otherwise replace unsaved entries with the older values. The sums are not read here,
// because SumsChanged already keeps them current.
void TJxcDlgSales::ReadControls()
{
    TJxcSales& S = FOrder;
    S.TransactionMode = cboTransactionMode->currentText().trimmed();
    // Reading one carrier box is enough, since the signals set up in Build keep the second one
    // equal.
    S.LogisticsName = cboLogisticsName->currentText().trimmed();
    S.SalesKind = cboSalesKind->currentText().trimmed();
    S.SalesMan = cboSalesMan->currentText().trimmed();
    S.LogisticsWayBillNo = EditLogisticsWayBillNo->text().trimmed();
    S.LogisticsRemark = EditLogisticsRemark->text().trimmed();
    // Index 0, the blank item, and -1, no selection, both read as 0 packages; index 4 reads as 3.
    S.LogisticsPackageCount = cboPackageCount->currentIndex() > 0 ? cboPackageCount->currentIndex() - 1 : 0;
    // Text that is no number becomes 0 here without a message. SaveOrder refuses such text before
    // it gets this far, so the 0 is not stored in its place.
    if (FShowCost)
        S.OtherCostMoney = dlgsales_d::MoneyOf(EditOtherCostMoney);
    ReadCommonControls(S);
}

// --- initialisation ---

bool TJxcDlgSales::Init_ForAdd(int AFriendID)
{
    // 0 marks an order that is not stored yet. AllowChangeFriend then skips its database check,
    // and SaveOrder passes the 0 on to ReadLines and Save.
    FModifyingSalesID = 0;
    TJxcSalesEdit::NewOrder(FOrder, AFriendID);
    // NewOrder reports no failure, so success is passed as a plain true; the copying variants pass
    // the result of their copy instead.
    return InitNew(QStringLiteral("销售单"), true);
}

bool TJxcDlgSales::Init_ForAdd_CopyFromQuotation(int AQuotationID)
{
    FModifyingSalesID = 0;
    // The copy is an argument, so FOrder is already filled when InitNew starts. The lines are left
    // to the callback, which imports them into the editor.
    return InitNew(QStringLiteral("销售单"), TJxcSalesEdit::CopyFromQuotation(FOrder, AQuotationID),
        [this, AQuotationID] { return frmDetail->ImportDetailsRecords_ByQuotationID(AQuotationID); });
}

bool TJxcDlgSales::Init_ForAdd_CopyFromSales(int ASalesID)
{
    // Stays 0 although the data comes from a stored order: the copy must not be tied to the order
    // it was made from.
    FModifyingSalesID = 0;
    return InitNew(QStringLiteral("重复销售 - 复制销售单"), TJxcSalesEdit::CopyFromSales(FOrder, ASalesID),
        [this, ASalesID] { return frmDetail->ImportDetailsRecords_BySalesID(ASalesID); });
}

bool TJxcDlgSales::Init_ForModify(int ASalesID, int ADetailID)
{
    // Loaded into a local first, so an order that cannot be found leaves FOrder and the controls
    // untouched.
    TJxcSales stored;
    if (ASalesID < 1 || !stored.LoadFromDB_BySalesID(ASalesID))
        return false;
    FModifyingSalesID = ASalesID;
    // Assigns only the TEntity_Jxc_Sales part. The line list is emptied separately, because the
    // lines are edited in the detail editor and ReadLines fills the list again on saving.
    static_cast<TEntity_Jxc_Sales&>(FOrder) = stored;
    FOrder.DetailList().Clear();
    ShowOrder();
    // The header is already on screen and the key set by now, so after a false from here the
    // dialog must not be used for editing.
    if (!frmDetail->LoadDetailRecords_BySalesID(ASalesID))
        return false;
    // 0 means no particular line. A line that cannot be found is no error, and the order still
    // opens.
    if (ADetailID > 0 && frmDetail->FDataSetDetail)
        frmDetail->FDataSetDetail->Locate(QStringLiteral("DetailID"), ADetailID);
    const QString number = FOrder.SalesIDString();
    // With no caption from the sender the title is "销售单", two spaces and the number; otherwise the
    // sender's caption takes the place of "销售单".
    setWindowTitle(FSenderCaption.isEmpty() ? QStringLiteral("销售单  %1").arg(number)
                                            : QStringLiteral("%1  %2").arg(FSenderCaption, number));
    return true;
}

// ApplyFriend puts the customer into FOrder and ShowOrder then redraws every control, which is why
// the callers run ReadControls beforehand. The result is true on every path, so it does not tell
// whether the customer was changed.
bool TJxcDlgSales::DisplayFriendInfo_ByFriendID(int AFriendID)
{
    if (AFriendID <= 0 || !TJxcSalesEdit::ApplyFriend(FOrder, AFriendID))
        return true;
    ShowOrder();
    return true;
}

// --- customer ---

bool TJxcDlgSales::AllowChangeFriend()
{
    // Only a stored order has money, stock-out or invoice rows to move.
    return FModifyingSalesID <= 0 || TJxcSalesDB::CheckAllowChangeFriend(FModifyingSalesID, this);
}

void TJxcDlgSales::PickFriend(const QString& ATypedKey)
{
    ReadControls();
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcCustomer, FOrder.FriendID, ATypedKey);
    // The check comes after the choice, so looking through the list or picking the same customer
    // again never triggers it.
    if (id > 0 && id != FOrder.FriendID && AllowChangeFriend())
        DisplayFriendInfo_ByFriendID(id);
}

void TJxcDlgSales::NewFriend()
{
    ReadControls();
    // Asked before the customer dialog opens, unlike in PickFriend: a new customer always differs
    // from the present one, and a refusal afterwards would leave a customer created for nothing.
    if (!AllowChangeFriend())
        return;
    const int id = TJxcDlgFriend_UI::Show_ForAdd(this, fkJxcCustomer);
    if (id > 0)
        DisplayFriendInfo_ByFriendID(id);
}

void TJxcDlgSales::ModifyFriend()
{
    ReadControls();
    // AllowChangeFriend is not asked because the key stays the same; the edited details are just
    // applied to the order again.
    if (FOrder.FriendID > 0 && TJxcDlgFriend_UI::Show_ForModify(this, FOrder.FriendID))
        DisplayFriendInfo_ByFriendID(FOrder.FriendID);
}

// --- profit ---

void TJxcDlgSales::SetProfit_Manual(double AProfit)
{
    // The wanted profit is turned into the other cost that yields it, so the profit shown is still
    // a calculated figure.
    FOrder.OtherCostMoney = TJxcSalesEdit::OtherCost_ForProfit(FOrder, AProfit);
    EditOtherCostMoney->setText(TJxcDecimal::TextQty(FOrder.OtherCostMoney));
    // Setting the text already refreshes the figures when it differs. This call covers the case
    // where the text stayed the same and no signal was sent.
    UpdateControl_Profit();
}

void TJxcDlgSales::ManualProfit()
{
    // The button is hidden without the right to see costs; the check keeps the rule for any other
    // way of getting here.
    if (!FShowCost)
        return;
    double profit = TJxcSalesEdit::Profit(FOrder);
    // The input starts at the current profit and returns the typed one in the same variable. On
    // cancel the order is left as it was.
    if (!TDlgInputMoney_UI::Show(this, profit, QStringLiteral("利润："), QStringLiteral("手动修改利润")))
        return;
    SetProfit_Manual(profit);
    EditProfit->selectAll();
    EditProfit->setFocus();
}

// --- saving ---

bool TJxcDlgSales::SaveOrder(QString& AError)
{
    // Letters in the cost are refused, not stored as 0; the text stays for mending.
    double otherCost = 0;
    if (FShowCost
        && !TJxcDecimal::ReadTyped(
            EditOtherCostMoney->text(), QStringLiteral("其它成本"), otherCost, AError)) {
        // Asks each page whether it holds the edit, so moving the edit or reordering pages needs
        // no change here. The page has to be in front before the edit can take the focus.
        for (int i = 0; i < PageControlSummary->count(); ++i)
            if (PageControlSummary->widget(i)->isAncestorOf(EditOtherCostMoney))
                PageControlSummary->setCurrentIndex(i);
        EditOtherCostMoney->setFocus();
        EditOtherCostMoney->selectAll();
        return false;
    }
    ReadControls();
    // The lines are taken from the editor only now, after the header fields, so that Save receives
    // an order complete with both.
    frmDetail->ReadLines(FOrder.DetailList(), FModifyingSalesID);
    return TJxcSalesEdit::Save(FOrder, FModifyingSalesID, AError);
}

// Gives access to the live order, unsaved changes included. The reference is valid only as long as
// the dialog exists.
const TKestBaseEntityInfo& TJxcDlgSales::Document() const
{
    return FOrder;
}

// Returns true when the key has been dealt with here. Keys held with Ctrl or Alt skip the customer
// box handling, so shortcuts still reach the base class.
bool TJxcDlgSales::FormKeyPress(QKeyEvent* AEvent)
{
    // The customer comes from the customer list: a name typed into its box
    // goes on in the picker's search instead of being dropped.
    if (focusWidget() == EditFriendName && !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString typed = AEvent->text();
        // Arrow keys carry no text, and Backspace a character that is not printable, so both go on
        // to the base class, as does a space. Typing "a" opens the picker searching for "a".
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isSpace()) {
            PickFriend(typed);
            return true;
        }
        // Enter arrives with a carriage return as its text, which the test above rejects, so it
        // needs its own check. It opens the picker without a search key.
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
            PickFriend();
            return true;
        }
    }
    return TJxcDlgOrder::FormKeyPress(AEvent);
}

// ---------------------------------------------------------------------------

int TJxcDlgSales_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    // The three ways to add an order differ only in the Init call handed to ShowNew; its result is
    // returned unchanged.
    return TJxcDlgOrder::ShowNew<TJxcDlgSales>(
        AOwner, [AFriendID](TJxcDlgSales& D) { return D.Init_ForAdd(AFriendID); });
}

int TJxcDlgSales_UI::Show_ForAdd_CopyFromQuotation(QWidget* AOwner, int AQuotationID)
{
    return TJxcDlgOrder::ShowNew<TJxcDlgSales>(
        AOwner, [AQuotationID](TJxcDlgSales& D) { return D.Init_ForAdd_CopyFromQuotation(AQuotationID); });
}

int TJxcDlgSales_UI::Show_ForAdd_CopyFromSales(QWidget* AOwner, int ASalesID)
{
    return TJxcDlgOrder::ShowNew<TJxcDlgSales>(
        AOwner, [ASalesID](TJxcDlgSales& D) { return D.Init_ForAdd_CopyFromSales(ASalesID); });
}

bool TJxcDlgSales_UI::Show_ForModify(QObject* ASender, int ASalesID, int ADetailID)
{
    return TJxcDlgOrder::ShowModify<TJxcDlgSales>(ASender, ASalesID, ADetailID);
}

void TJxcDlgSales_UI::InstallListHooks()
{
    // Has to be a reference: the assignments must reach the shared hooks that the list uses, not a
    // local copy. Calling this again merely sets the same functions once more.
    TJxcSalesGridHooks& h = JxcSalesGridHooks();
    h.ShowForAdd = [](QWidget* AOwner, int AFriendID) { return Show_ForAdd(AOwner, AFriendID); };
    h.ShowForCopy = [](QWidget* AOwner, int ASalesID) { return Show_ForAdd_CopyFromSales(AOwner, ASalesID); };
    // The 0 stands for no particular line, so the order opens without moving to one.
    h.ShowForModify = [](QWidget* AOwner, int ASalesID) { return Show_ForModify(AOwner, ASalesID, 0); };
    h.ShowForModifyAtLine = [](QWidget* AOwner, int ASalesID, int ADetailID) {
        return Show_ForModify(AOwner, ASalesID, ADetailID);
    };
}
