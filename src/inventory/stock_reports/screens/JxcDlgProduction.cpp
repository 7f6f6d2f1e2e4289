/*
 * Edits one production order: its header, its list of materials and the costs that follow from
 * both. The openers build the dialog, fill it through one of the Init methods, run it and report
 * whether it was saved. FOrder holds the header and the material editor's lines hold the list; the
 * editor reaches the dialog only through callbacks for the product count, the finished state, the
 * order's ID and changed sums. Typing recalculates a copy of the order for display, while Sub_Save
 * checks the entries, moves them into FOrder and stores order and lines together.
 */
#include "inventory/stock_reports/screens/JxcDlgProduction.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "inventory/stock_reports/model/JxcProductionEdit.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace jxcdlgproduction_detail {

// Shared by the material editor, the product choice and the save, so a finished order is refused
// in the same words everywhere.
const QString FinishedText = QStringLiteral("本单已经完成生产，不能再修改！");

// Appends to the layout at once, so the order of the calls is the order of the buttons from left
// to right.
QToolButton* Button(QWidget* AParent, QHBoxLayout* ALayout, const char* AName, const QString& ACaption)
{
    QToolButton* b = TJxcListFrameParts::NewToolButton(AParent, AName, ACaption);
    ALayout->addWidget(b);
    return b;
}

QLineEdit* ReadOnlyEdit(QWidget* AParent, const char* AName)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setReadOnly(true);
    return e;
}

QString Money(double AValue)
{
    return TJxcDecimal::Text2(AValue);
}

QString Qty(double AValue)
{
    return TQtyUtils::FormatG(TJxcDecimal::Round(AValue));
}

// The quantity as typed, unreadable as 0 while it is typed (the save names
// it); AOk tells which.
int ReadQty(const QString& AText, bool* AOk = nullptr)
{
    // The whole int range is accepted here, so -5 reads as -5 with AOk true; asking for at least 1
    // is left to Sub_Save. Letters give 0 with AOk false, and the error text is dropped because a
    // message at each key would disturb typing.
    int v = 0;
    QString error;
    const bool ok = TTypedNumber::ReadInteger(
        AText, QString(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, error);
    if (AOk)
        *AOk = ok;
    return ok ? v : 0;
}

// The other cost as typed, unreadable as 0 while it is typed.
double ReadCost(const QString& AText, bool* AOk = nullptr)
{
    double v = 0;
    QString error;
    const bool ok = TJxcDecimal::ReadTyped(AText, QString(), v, error);
    if (AOk)
        *AOk = ok;
    // Rounded to the cent, so the sums on the screen use the same precision as the cost the order
    // keeps.
    return ok ? TJxcDecimal::RoundCents(v) : 0;
}

} // namespace jxcdlgproduction_detail

namespace d_dlgprod = jxcdlgproduction_detail;

// --- the material editor ---

TJxcFrameProductionDetailEditor::TJxcFrameProductionDetailEditor(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("JxcFrameProductionDetailEditor"));
    // The data set gets no owner here, so the destructor deletes it. The steps below keep their
    // order: m_lines works on this data set and defines its fields, an empty load and the ID
    // counter follow, and only then are the data controls and the grid bound to it.
    FDataSetDetail = new TDataSet(QStringLiteral("QueryDetail"));
    m_lines = std::make_unique<TJxcProductionLines>(*FDataSetDetail);
    m_lines->DefineFields();
    m_lines->LoadRecords_NoRecord();
    m_lines->InitCounters(TJxcProductionDetailDB::GetNextDetailID());
    TFrameEditGrid_ForJxcGoods::CreateDataControls(
        this, FDataSetDetail, m_lines->DisplayRules(), DataSourceDetail, TranslatorDetail);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlDetailTopToolbar"));
    auto* top = new QHBoxLayout(bar);
    top->setContentsMargins(4, 2, 4, 2);
    lblTitle = new QLabel(QStringLiteral("物料清单"), bar);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(lblTitle);
    btnSelectGoods = d_dlgprod::Button(bar, top, "btnSelectGoods", QStringLiteral("+ 选择"));
    btnNewGoods = d_dlgprod::Button(bar, top, "btnNewGoods", QStringLiteral("+ 新建"));
    btnModify = d_dlgprod::Button(bar, top, "btnModify", QStringLiteral("修改"));
    btnDelete = d_dlgprod::Button(bar, top, "btnDelete", QStringLiteral("删除"));
    btnMoveUp = d_dlgprod::Button(bar, top, "btnMoveUp", QStringLiteral("上移"));
    btnMoveDown = d_dlgprod::Button(bar, top, "btnMoveDown", QStringLiteral("下移"));
    btnMore = d_dlgprod::Button(bar, top, "btnMore", QStringLiteral("更多"));
    top->addStretch(1);
    root->addWidget(bar);
    TJxcMasterDetailEditorUtils::SetDetailTopToolbar(bar);

    frmEditGrid = new TFrameEditGrid_ForJxcGoods(this);
    frmEditGrid->setObjectName(QStringLiteral("frmEditGrid"));
    root->addWidget(frmEditGrid, 1);
    Grid1 = frmEditGrid->Grid1;
    frmEditGrid->Init_ByDataSet3(FDataSetDetail, DataSourceDetail, TranslatorDetail);
    frmEditGrid->Init_MoveRecordParams(true, QStringLiteral("DetailID"), QStringLiteral("RowNo"));
    // The callback is tested when it is called, not here, because the dialog sets OnSumsChanged
    // only after this constructor has returned.
    frmEditGrid->FProcedure_UpdateSumValuesToMaster = [this] {
        if (OnSumsChanged)
            OnSumsChanged();
    };
    TJxcIndustryProcedure::SetIndustryFieldsVisible(Grid1);
    // The quantity per product as the sales line reads it, a package text
    // included; the unit cost as a price.
    TJxcTypedNumbers::SetQtyCell(Grid1, QStringLiteral("RequiredQty"));
    TJxcTypedNumbers::SetPriceCell(Grid1, QStringLiteral("CostPrice"));
    // The totals for the products: nothing while the count does not read.
    const auto totalFooter = [this](TColumnFooterEh* AFooter, double TJxcProductionSums::*ASum) {
        // Replaces the footer's own summing with the total kept by m_lines; ASum picks which
        // member of the sums it shows. With the count typed as "12a", ProductionQty returns
        // nullopt and the footer stays blank; without the callback the total is shown as it is.
        if (AFooter)
            AFooter->SumFunction = [this, ASum](TDataSet&) {
                return ProductionQty && !ProductionQty() ? QVariant() : QVariant(m_lines->GetSums().*ASum);
            };
    };
    totalFooter(TDBGridEhHelper::SetFooterSum_Number(
                    Grid1, QStringLiteral("MaterialQty"), QStringLiteral("0.######")),
        &TJxcProductionSums::TotalQty);
    totalFooter(TDBGridEhHelper::SetFooterSum_Money(
                    Grid1, QStringLiteral("Calc_MaterialMoney"), QStringLiteral("0.00")),
        &TJxcProductionSums::TotalMoney);
    // Called with false to open the three typed columns for editing; a dialog showing a finished
    // order closes them again later.
    SetReadOnly(false);

    PopupMenu_EditGrid_Right = frmEditGrid->NewBusinessRecordsMenu(this);

    connect(btnSelectGoods, &QToolButton::clicked, this, &TJxcFrameProductionDetailEditor::Sub_SelectGoods);
    connect(btnNewGoods, &QToolButton::clicked, this, &TJxcFrameProductionDetailEditor::Sub_NewGoods);
    connect(btnModify, &QToolButton::clicked, this, &TJxcFrameProductionDetailEditor::Sub_ModifyGoods);
    connect(btnDelete, &QToolButton::clicked, this, &TJxcFrameProductionDetailEditor::Sub_DeleteRecord);
    connect(btnMoveUp, &QToolButton::clicked, frmEditGrid, &TFrameEditGrid::MoveCurrentRecordUp);
    connect(btnMoveDown, &QToolButton::clicked, frmEditGrid, &TFrameEditGrid::MoveCurrentRecordDown);
    connect(btnMore, &QToolButton::clicked, this, [this] {
        // Old sales or purchase lines are no material list.
        frmEditGrid->mniBase_ImportOldQuotationDetails->setVisible(false);
        frmEditGrid->mniBase_ImportOldSalesDetails->setVisible(false);
        frmEditGrid->mniBase_ImportOldPurchaseDetails->setVisible(false);
        frmEditGrid->Sub_PopupMenu_EditGrid_More(btnMore);
    });
}

TJxcFrameProductionDetailEditor::~TJxcFrameProductionDetailEditor()
{
    // The picker is created on first use, so this may be a delete of null, which does nothing. The
    // grid goes before the data source and the data set because it is bound to both.
    delete FPicker.data();
    delete frmEditGrid;
    frmEditGrid = nullptr;
    delete DataSourceDetail;
    delete FDataSetDetail;
}

// Sets the grid's own state first, then the columns a user types in: the quantity per product, the
// unit cost and the remark. Closing them clears TextEditing directly and tells the column it
// changed; opening them goes through the grid frame's helper.
void TJxcFrameProductionDetailEditor::SetReadOnly(bool AReadOnly)
{
    frmEditGrid->SetReadOnly(AReadOnly);
    for (const QString& f :
        {QStringLiteral("RequiredQty"), QStringLiteral("CostPrice"), QStringLiteral("Remark")}) {
        if (AReadOnly) {
            if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, f)) {
                c->TextEditing = false;
                c->Changed();
            }
        } else {
            frmEditGrid->SetColumn_TextEditing(f);
        }
    }
}

// Returns true when the action must stop, after telling the user why. An editor without the
// IsFinished callback counts as not finished. The buttons' handlers for selecting, creating,
// modifying and deleting call this before they do anything else.
bool TJxcFrameProductionDetailEditor::RefuseWhenFinished()
{
    if (!IsFinished || !IsFinished())
        return false;
    TProcedure::MsgBox(window(), d_dlgprod::FinishedText, QStringLiteral("不能修改"), MsgFlags::IconStop);
    return true;
}

// The common end of selecting and creating goods. An ID below 1, which a cancelled choice can hand
// over, or one missing from the goods list returns false without a message.
bool TJxcFrameProductionDetailEditor::AddGoods(int AGoodsID)
{
    const TJxcGoods* g = AGoodsID >= 1 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!g)
        return false;
    // The line being typed is posted before another one is added, since both live in the same data
    // set.
    frmEditGrid->PostLine();
    QString error;
    // Without a callback the new line is worked out for one product. With one, nullopt is passed
    // on when the count does not read, so the lines can tell an unknown count from a count of 0. A
    // refusal is shown only if it comes with a text.
    if (!m_lines->AddRecord_ByGoods(*g, ProductionQty ? ProductionQty() : std::optional<int>(1), &error)) {
        if (!error.isEmpty())
            TProcedure::MsgBox(window(), error, QStringLiteral("错误"), MsgFlags::IconStop);
        return false;
    }
    return true;
}

void TJxcFrameProductionDetailEditor::Sub_SelectGoods()
{
    if (RefuseWhenFinished())
        return;
    // Made once and kept for the next selection, with the dialog window as its parent; the
    // constructor of the editor could not do this, as it may not yet sit in its final window.
    if (!FPicker)
        FPicker = new TJxcDlgSelectGoodsSingle(window());
    AddGoods(FPicker->ShowModal_GetSelectedGoodsID(true));
}

void TJxcFrameProductionDetailEditor::Sub_NewGoods()
{
    if (RefuseWhenFinished())
        return;
    const int goodsID = TJxcDlgGoods_UI::Show_ForAdd(window(), 0);
    // The picker is kept between uses: it lists the new goods too.
    if (goodsID > 0 && FPicker)
        FPicker->frmGrid->ShowNewGoods(goodsID);
    AddGoods(goodsID);
}

void TJxcFrameProductionDetailEditor::Sub_ModifyGoods()
{
    if (RefuseWhenFinished())
        return;
    if (frmEditGrid->Check_IsNoRecords())
        return;
    // The ID is kept, not the pointer: the goods are looked up again after their dialog closes, so
    // the line is refreshed from the list as it stands then.
    const int goodsID = m_lines->GetCurrentGoodsID();
    if (!JxcGoodsList() || !JxcGoodsList()->Find_ByGoodsID(goodsID))
        return;
    if (!TJxcDlgGoods_UI::Show_ForModify(window(), goodsID))
        return;
    if (const TJxcGoods* g = JxcGoodsList()->Find_ByGoodsID(goodsID))
        m_lines->RefreshCurrentGoods(*g);
}

void TJxcFrameProductionDetailEditor::Sub_DeleteRecord()
{
    if (RefuseWhenFinished())
        return;
    if (frmEditGrid->Check_IsNoRecords())
        return;
    QString message;
    // A new order passes 0 as its ID. The lines decide whether the current one may go, and a
    // refusal without a text ends quietly.
    if (!m_lines->CanDeleteCurrent(ProductionID ? ProductionID() : 0, message)) {
        if (!message.isEmpty())
            TProcedure::MsgBox(window(), message, QStringLiteral("不能删除"), MsgFlags::IconStop);
        return;
    }
    m_lines->DeleteCurrent();
}

// --- the dialog ---

TJxcDlgProduction::TJxcDlgProduction(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    Build();
}

TJxcDlgProduction::~TJxcDlgProduction() = default;

// Creates the fields once; values come later from the Init methods through ShowOrder. The material
// editor is connected to the dialog by callbacks that read fields of this header, so
// edtProductionQty has to exist before they can be called.
void TJxcDlgProduction::Build()
{
    setObjectName(QStringLiteral("JxcDlgProduction"));
    setWindowTitle(QStringLiteral("生产单"));
    resize(960, 640);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(6, 4, 6, 0);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    edtIDString = d_dlgprod::ReadOnlyEdit(header, "edtIDString");
    edtGoodsName = d_dlgprod::ReadOnlyEdit(header, "edtGoodsName");
    btnSelectProduct
        = TJxcListFrameParts::NewToolButton(header, "btnSelectProduct", QStringLiteral("选择产品"));
    cboGoodsUnit = TJxcDialogParts::NewComboBox(header, "cboGoodsUnit", 10);
    edtProductionQty = new QLineEdit(header);
    edtProductionQty->setObjectName(QStringLiteral("edtProductionQty"));
    // Room for a whole scan: a count past the column's bound is refused at
    // saving, naming the bound, never cut to one that fits.
    TCustomEditHelper::SetMaxLength(*edtProductionQty, 20);
    btnQtyHelp = TJxcListFrameParts::NewToolButton(header, "btnQtyHelp", QStringLiteral("?"));
    btnQtyHelp->hide();
    cboForeignOrderNo = TJxcDialogParts::NewComboBox(header, "cboForeignOrderNo", 50);
    lblState = new QLabel(QStringLiteral("生产状态"), header);
    edtState = d_dlgprod::ReadOnlyEdit(header, "edtState");
    auto* product = new QHBoxLayout;
    product->addWidget(edtGoodsName, 1);
    product->addWidget(btnSelectProduct);
    auto* qty = new QHBoxLayout;
    qty->addWidget(edtProductionQty, 1);
    qty->addWidget(btnQtyHelp);
    g->addWidget(new QLabel(QStringLiteral("生产单号"), header), 0, 0);
    g->addWidget(edtIDString, 0, 1);
    g->addWidget(lblState, 0, 2);
    g->addWidget(edtState, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("产品名称"), header), 1, 0);
    g->addLayout(product, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("单位"), header), 2, 0);
    g->addWidget(cboGoodsUnit, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("生产数量"), header), 2, 2);
    g->addLayout(qty, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("外来订单编号"), header), 3, 0);
    g->addWidget(cboForeignOrderNo, 3, 1);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    v->addWidget(header);

    frmDetail = new TJxcFrameProductionDetailEditor(body);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmDetail->IsFinished = [this] { return IsFinished(); };
    frmDetail->ProductionQty = [this]() -> std::optional<int> {
        bool reads = false;
        const int qty = d_dlgprod::ReadQty(edtProductionQty->text(), &reads);
        return reads ? std::optional<int>(qty) : std::nullopt;
    };
    frmDetail->ProductionID = [this] { return FModifyingID; };
    // ShowSums writes to the summary fields, which are created further down, so no line may change
    // before they exist.
    frmDetail->OnSumsChanged = [this] { ShowSums(); };
    v->addWidget(frmDetail, 1);

    PageControlSummary = new QTabWidget(body);
    PageControlSummary->setObjectName(QStringLiteral("PageControlSummary"));
    PageControlSummary->setMaximumHeight(130);
    {
        auto* w = new QWidget;
        PageControlSummary->addTab(w, QStringLiteral(" 成本估算 "));
        auto* l = new QGridLayout(w);
        struct Cell {
            const char* Caption;
            const char* Name;
            QLineEdit** Edit;
        };
        // One row per summary field, with the address of the member that receives the widget. A
        // new field needs only a member and a row here, besides its value in ShowSums.
        const Cell cells[] = {{"物料成本", "edtTotalMaterialMoney", &edtTotalMaterialMoney},
            {"其它成本", "edtOtherCost", &edtOtherCost}, {"合计成本", "edtTotalCost", &edtTotalCost},
            {"物料平均成本", "edtRequiredMaterialMoney", &edtRequiredMaterialMoney},
            {"其它平均成本", "edtAvgOtherCost", &edtAvgOtherCost},
            {"产品平均成本", "edtAvgCost", &edtAvgCost},
            {"物料平均数量", "edtRequiredMaterialQty", &edtRequiredMaterialQty},
            {"物料总数量", "edtTotalMaterialQty", &edtTotalMaterialQty}};
        int i = 0;
        for (const Cell& c : cells) {
            *c.Edit = d_dlgprod::ReadOnlyEdit(w, c.Name);
            // Three fields stand in a row, each taking a caption column and an edit column: the
            // fifth cell has i = 4, so it lands in row 1 with its caption in column 2 and its edit
            // in column 3.
            l->addWidget(new QLabel(QString::fromUtf8(c.Caption), w), i / 3, (i % 3) * 2);
            l->addWidget(*c.Edit, i / 3, (i % 3) * 2 + 1);
            ++i;
        }
        // The loop makes every summary field read-only; the other cost is the one the user enters,
        // so it is opened again.
        edtOtherCost->setReadOnly(false);
        TCustomEditHelper::SetMaxLength(*edtOtherCost, 15);
    }
    {
        auto* w = new QWidget;
        PageControlSummary->addTab(w, QStringLiteral(" 备注 "));
        auto* l = new QVBoxLayout(w);
        MemoRemark = new QPlainTextEdit(w);
        MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
        l->addWidget(MemoRemark);
        TCustomMemoHelper::SetMaxLength(*MemoRemark, 200); // the column's width
    }
    v->addWidget(PageControlSummary);
    TControlHelper::SetAlign(body, alClient);

    // The units of the goods, and the foreign numbers of the newest orders.
    TStringList units;
    if (JxcGoodsList())
        JxcGoodsList()->GetGoodsUnitStrings(units);
    TJxcDialogParts::Fill(cboGoodsUnit, units.ToStringList(), false);
    TStringList foreign;
    TJxcProductionProcedure::GetForeignOrderNoList_Recent(foreign, 50);
    // An empty entry comes first, for an order without a foreign number, and the fetched list is
    // added from its end: A, B, C becomes empty, C, B, A.
    QStringList numbers {QString()};
    const QStringList recent = foreign.ToStringList();
    for (auto it = recent.crbegin(); it != recent.crend(); ++it)
        numbers << *it;
    TJxcDialogParts::Fill(cboForeignOrderNo, numbers, false);

    connect(btnSelectProduct, &QToolButton::clicked, this, &TJxcDlgProduction::SelectProduct);
    // textEdited fires for the user's typing but not for setText, so filling the form in ShowOrder
    // does not recalculate the lines as if the count had been changed.
    connect(edtProductionQty, &QLineEdit::textEdited, this, &TJxcDlgProduction::QtyEdited);
    connect(edtOtherCost, &QLineEdit::textEdited, this, [this] { ShowSums(); });
    // Shows the field's tooltip, which Init_ForModify sets at the same time as it reveals this
    // button, so the reason is written in one place.
    connect(btnQtyHelp, &QToolButton::clicked, this, [this] {
        TProcedure::MsgBox(
            this, edtProductionQty->toolTip(), QStringLiteral("不能修改"), MsgFlags::IconInformation);
    });
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
    // What is typed first is how many to make; the unit follows the product.
    TKeyboardHelper::SetOpeningField(edtProductionQty);
}

bool TJxcDlgProduction::Init_ForAdd()
{
    setWindowTitle(QStringLiteral("添加生产单"));
    TJxcProductionEdit::NewOrder(FOrder);
    // An ID of 0 marks an order not stored yet; Save receives it and hands back the real one. The
    // state fields are hidden because a new order has no progress to show.
    FModifyingID = 0;
    lblState->hide();
    edtState->hide();
    ShowOrder();
    return true;
}

bool TJxcDlgProduction::Init_ForDuplicate(int AOldProductionID)
{
    // Returns false before the form is touched if the old order cannot be copied, and the opener
    // then never shows the dialog.
    if (!TJxcProductionEdit::DuplicateOrder(AOldProductionID, FOrder))
        return false;
    setWindowTitle(QStringLiteral("重复生产 - 复制生产单"));
    FModifyingID = 0;
    lblState->hide();
    edtState->hide();
    // The lines are copied before ShowOrder, which ends by showing their sums; the other way round
    // the costs would be those of an empty list.
    frmDetail->Lines().CopyRecords_ByProductionID(AOldProductionID);
    ShowOrder();
    return true;
}

bool TJxcDlgProduction::Init_ForModify(int AProductionID, int ADetailID)
{
    // An order removed meanwhile opens empty; its save is refused.
    FOrder = TJxcProduction();
    FOrder.Load_ByProductionID(AProductionID);
    FModifyingID = AProductionID;
    QString caption = QStringLiteral("修改生产单  %1").arg(FOrder.GetProductionIDString());
    frmDetail->Lines().LoadRecords_ByProductionID(AProductionID);
    // Two locks apply at different times: the count is fixed as soon as the order has left
    // psPreparing, while the material list stays open until the order is finished. An order in
    // production can therefore still get more material, which the opener issues after the save.
    if (FOrder.ProductionStateT() != psPreparing) {
        edtProductionQty->setReadOnly(true);
        edtProductionQty->setToolTip(IsFinished() ? QStringLiteral("本单已经完成生产，不能修改生产数量")
                                                  : QStringLiteral("本单已经开始生产，不能修改生产数量"));
        btnQtyHelp->show();
    }
    if (IsFinished()) {
        frmDetail->SetReadOnly(true);
        caption += QStringLiteral("   [本单已经生产完成，不能修改物料清单]");
    }
    setWindowTitle(caption);
    ShowOrder();
    // Opens on the line the caller asked for: the loop leaves the data set on the matching
    // DetailID, or at its end if none matches. The grid then takes the opening focus that Build
    // gave to the count.
    if (ADetailID > 0) {
        TDataSet& d = *frmDetail->FDataSetDetail;
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName(QStringLiteral("DetailID")).AsInteger() == ADetailID)
                break;
        TKeyboardHelper::SetOpeningField(frmDetail->Grid1);
    }
    return true;
}

void TJxcDlgProduction::ShowOrder()
{
    // While this is set ShowSums returns at once, so no sums are worked out from a form filled
    // only halfway. It is cleared before the single call at the end.
    FShowing = true;
    edtIDString->setText(FOrder.GetProductionIDString());
    edtGoodsName->setText(FOrder.GetGoodsNameAndSpecs());
    TJxcDialogParts::SetValue(cboGoodsUnit, FOrder.GoodsUnit);
    edtProductionQty->setText(QString::number(FOrder.ProductionQty));
    TJxcDialogParts::SetValue(cboForeignOrderNo, FOrder.ForeignOrderNo);
    edtState->setText(FOrder.GetProductionStateString());
    edtOtherCost->setText(d_dlgprod::Money(FOrder.OtherCost));
    MemoRemark->setPlainText(FOrder.Remark);
    FShowing = false;
    ShowSums();
}

// Moves the entries into FOrder, cutting texts to the lengths the fields allow: 10, 50 and 200.
// The product is not read here because SelectProduct stores it directly. An unreadable number
// would arrive as 0, so this must run after the checks in Sub_Save.
void TJxcDlgProduction::ReadOrder()
{
    FOrder.GoodsUnit = cboGoodsUnit->currentText().trimmed().left(10);
    // Once production has begun the stored count is kept, whatever the field contains.
    if (!IsFinished() && FOrder.ProductionStateT() == psPreparing)
        FOrder.ProductionQty = d_dlgprod::ReadQty(edtProductionQty->text());
    FOrder.ForeignOrderNo = cboForeignOrderNo->currentText().trimmed().left(50);
    FOrder.OtherCost = d_dlgprod::ReadCost(edtOtherCost->text());
    FOrder.Remark = MemoRemark->toPlainText().left(200);
}

void TJxcDlgProduction::ShowSums()
{
    if (FShowing)
        return;
    // Works on a copy, so half-typed numbers never reach FOrder; only ReadOrder and SelectProduct
    // move the user's changes there.
    TJxcProduction shown = FOrder;
    bool qtyReads = false, costReads = false;
    shown.ProductionQty = d_dlgprod::ReadQty(edtProductionQty->text(), &qtyReads);
    shown.OtherCost = d_dlgprod::ReadCost(edtOtherCost->text(), &costReads);
    TJxcProductionEdit::ApplySums(shown, frmDetail->Lines().GetSums());
    // A value worked out from an entry that does not read shows nothing,
    // never a number taken from a 0 the user did not type.
    const auto show = [](QLineEdit* AEdit, bool AReads, const QString& AText) {
        AEdit->setText(AReads ? AText : QString());
    };
    // Each field depends on the entries it is worked out from. With the count "12a" and a readable
    // cost, the totals and averages go blank but the material per product stays; with only the
    // cost unreadable, the material totals stay too.
    const bool bothRead = qtyReads && costReads;
    show(edtTotalMaterialMoney, qtyReads, d_dlgprod::Money(shown.TotalMaterialMoney));
    show(edtTotalCost, bothRead,
        d_dlgprod::Money(TJxcDecimal::Add(shown.TotalMaterialMoney, shown.OtherCost)));
    edtRequiredMaterialMoney->setText(d_dlgprod::Money(shown.RequiredMaterialMoney));
    show(edtAvgOtherCost, bothRead, d_dlgprod::Money(TJxcProductionEdit::AvgOtherCost(shown)));
    show(edtAvgCost, bothRead, d_dlgprod::Money(TJxcProductionEdit::AvgCost(shown)));
    edtRequiredMaterialQty->setText(d_dlgprod::Qty(shown.RequiredMaterialQty));
    show(edtTotalMaterialQty, qtyReads, d_dlgprod::Qty(shown.TotalMaterialQty));
}

void TJxcDlgProduction::SelectProduct()
{
    if (IsFinished()) {
        TProcedure::MsgBox(this, d_dlgprod::FinishedText, QStringLiteral("不能修改"), MsgFlags::IconStop);
        return;
    }
    // The current product's ID is handed to the picker. A result below 1 or one not in the goods
    // list leaves the order as it was.
    const int goodsID = TJxcDlgSelectGoodsSingle_UI::Show(this, FOrder.GoodsID, false);
    const TJxcGoods* g = goodsID >= 1 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(goodsID) : nullptr;
    if (!g)
        return;
    // Changes FOrder at once, before any save, and the form then shows the name and unit taken
    // from it. The count and the material lines are not touched.
    TJxcProductionEdit::ApplyProduct(FOrder, *g);
    edtGoodsName->setText(FOrder.GetGoodsNameAndSpecs());
    TJxcDialogParts::SetValue(cboGoodsUnit, FOrder.GoodsUnit);
    edtGoodsName->setFocus();
}

void TJxcDlgProduction::QtyEdited()
{
    if (edtProductionQty->isReadOnly())
        return;
    // A line still being typed is posted first, so the new count is applied to its latest values
    // and not to the ones before the edit.
    frmDetail->frmEditGrid->PostLine();
    // An unreadable count is passed as nullopt, not as 0, so the lines are not worked out for zero
    // products while the user is still typing.
    frmDetail->Lines().SetProductionQty(frmDetail->ProductionQty());
    // The sums are shown directly below, so a delayed update still waiting in the grid would only
    // repeat the work.
    frmDetail->frmEditGrid->TimerDelayUpdateSummary->stop();
    ShowSums();
}

// Runs the checks in a fixed order and stores nothing until all have passed; each refusal returns
// false with FSaved and FModifyingID unchanged. The line in the grid is posted first, so what is
// checked and stored includes the last cell typed.
bool TJxcDlgProduction::Sub_Save()
{
    btnOKClick();
    if (!frmDetail->frmEditGrid->PostLine())
        return false;
    if (IsFinished()) {
        TProcedure::MsgBox(this, d_dlgprod::FinishedText, QStringLiteral("不能修改"), MsgFlags::IconStop);
        return false;
    }
    if (FOrder.GoodsID <= 0) {
        TProcedure::MsgBox(this, QStringLiteral("产品名称不能为空，请选择要生产的产品！"),
            QStringLiteral("提示"), MsgFlags::IconWarning);
        edtGoodsName->setFocus();
        return false;
    }
    // A locked count is skipped: the user cannot correct it, and ReadOrder leaves the stored one
    // in place.
    if (!edtProductionQty->isReadOnly()) {
        // A count of 0 or less asks for one; letters, a decimal or a count
        // past what the order can hold are named with what was typed.
        qint64 notPositive = 0;
        int qty = 0;
        QString error;
        // Read twice with different ranges. "0" and "-3" fit the first, which ends at 0, and bring
        // the plain request for a count. "5" fails the first and passes the second; "abc" and
        // "3000000000" fail both, the latter being above 2147483647, and are refused with the
        // reader's own message.
        if (TTypedNumber::ReadInteger(edtProductionQty->text(), QString(), std::numeric_limits<qint64>::min(),
                0, notPositive, error)) {
            TProcedure::MsgBox(this, QStringLiteral("请输入需要生产的产品数量！"), QStringLiteral("提示"),
                MsgFlags::IconWarning);
            edtProductionQty->setFocus();
            edtProductionQty->selectAll();
            return false;
        }
        if (!TTypedNumber::ReadInteger(edtProductionQty->text(), QStringLiteral("生产数量"), 1,
                std::numeric_limits<int>::max(), qty, error)) {
            TTypedEdit::Refuse(edtProductionQty, error);
            return false;
        }
    }
    // The value read here serves only as a check; ReadOrder reads the same text again, and by then
    // it is known to be readable.
    double otherCost = 0;
    QString costError;
    // The order keeps its other cost to the cent.
    if (!TJxcDecimal::ReadTyped(
            edtOtherCost->text(), QStringLiteral("其它成本"), otherCost, costError, 15, 2)) {
        TTypedEdit::Refuse(edtOtherCost, costError);
        return false;
    }
    // Has to come before the confirmation below, which compares the lines and the count as FOrder
    // now holds them.
    ReadOrder();
    // A scan that landed in a count is asked about before it is kept.
    if (!TJxcTypedNumbers::ConfirmQty(edtProductionQty,
            frmDetail->Lines().ChangedQtyEntries(
                FModifyingID, FOrder.GoodsID, FOrder.ProductionQty, edtProductionQty->text())))
        return false;
    // Brings the lines to the confirmed count, so their totals agree with the order that is stored
    // with them.
    if (!edtProductionQty->isReadOnly())
        frmDetail->Lines().SetProductionQty(FOrder.ProductionQty);
    // Goes in as 0 for a new order and comes back as the stored order's ID. Keeping it means that
    // a further save from this dialog modifies that order, and that the openers can return it.
    int id = FModifyingID;
    QString error;
    if (!TJxcProductionEdit::Save(FOrder, frmDetail->Lines(), id, error)) {
        TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), MsgFlags::IconStop);
        return false;
    }
    FModifyingID = id;
    FSaved = true;
    return true;
}

bool TJxcDlgProduction::CheckAndSave()
{
    return Sub_Save();
}

// --- openers ---

namespace jxcdlgproduction_detail {

// A producing order whose material grew since it began issues the rest now.
void IssueAddedMaterial(int AProductionID)
{
    // The state is asked of the database, not of the dialog, which is closed by now. An order
    // still in preparation or already finished fails this test, and one without unissued material
    // fails the next, so no transaction starts for them.
    if (AProductionID > 0 && TJxcProductionDB::GetProductionState(AProductionID) == psProducing
        && TJxcProductionDetailDB::IsExistUnStockOutMaterial(AProductionID))
        (void)TJxcProduction_BeginProduction_Trans_UI::DoTrans(AProductionID); // told inside
}

} // namespace jxcdlgproduction_detail

// Returns the new order's ID, or 0 if nothing was saved. The answer comes from the save flag, not
// from how the dialog was closed.
int TJxcDlgProduction_UI::Show_ForAdd(QWidget* AOwner)
{
    TJxcDlgProduction dlg(AOwner);
    if (!dlg.Init_ForAdd())
        return 0;
    dlg.exec();
    return dlg.Result_IsSaved() ? dlg.ModifyingID() : 0;
}

int TJxcDlgProduction_UI::Show_ForDuplicate(QWidget* AOwner, int AOldProductionID)
{
    // As with adding, the ID returned is the copy's; the old order's ID is used only to fill the
    // form.
    TJxcDlgProduction dlg(AOwner);
    if (!dlg.Init_ForDuplicate(AOldProductionID))
        return 0;
    dlg.exec();
    return dlg.Result_IsSaved() ? dlg.ModifyingID() : 0;
}

bool TJxcDlgProduction_UI::Show_ForModify(QWidget* AOwner, int AProductionID, int ADetailID)
{
    if (AProductionID <= 0)
        return false;
    TJxcDlgProduction dlg(AOwner);
    if (!dlg.Init_ForModify(AProductionID, ADetailID))
        return false;
    dlg.exec();
    if (!dlg.Result_IsSaved())
        return false;
    // Runs only after a successful save, since it looks for the added material in the stored
    // lines. Its outcome does not change the result: true means that the order was saved.
    d_dlgprod::IssueAddedMaterial(AProductionID);
    return true;
}
