/*
 * Builds the line editor of a stock-out or stock-in dialog and the tab pages shown under it. The
 * work scene decides the direction: TJxcStockInOutLines supplies captions, field names, fill
 * actions and checks for it, and the frame adds the grid, the buttons and the messages. After
 * construction a caller picks Init_As_Add for entry or Init_As_Modify for display. During entry
 * the grid passes sums to the master row given by SetDataSetMaster, while the pages watch the same
 * line dataset for the total they show.
 */
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/widgets/MemoHelper.h"
#include "utils/widgets/PopupMenuHelper.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxcframestockinoutdetaileditor_detail {

// The layout takes the buttons in the order of the calls, so the constructor's sequence is their
// order from left to right.
QToolButton* ToolButton(QWidget* AParent, QHBoxLayout* ALayout, const QString& AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    ALayout->addWidget(b);
    return b;
}

} // namespace jxcframestockinoutdetaileditor_detail

namespace d_inoutframe = jxcframestockinoutdetaileditor_detail;

TJxcFrameSalesPurchaseStockInOutDetailEditor::TJxcFrameSalesPurchaseStockInOutDetailEditor(
    TJxcStockInOutDetailEditor_WorkScene AScene, QWidget* AParent)
    : TFrame(AParent)
    , FWorkScene(AScene)
{
    using d_inoutframe::ToolButton;
    setObjectName(QStringLiteral("JxcFrameSalesPurchaseStockInOutDetailEditor"));
    const bool sales = AScene == TJxcStockInOutDetailEditor_WorkScene::wsSalesOut;
    // The dataset is created first because m_lines works on it by reference. Its fields are
    // defined before Open, so that it opens with them.
    FDataSetDetail
        = new TDataSet(sales ? QStringLiteral("QuerySalesDetail") : QStringLiteral("QueryPurchaseDetail"));
    m_lines = std::make_unique<TJxcStockInOutLines>(AScene, *FDataSetDetail);
    m_lines->DefineFields();
    FDataSetDetail->Open();
    // DataSourceDetail and TranslatorDetail are still null here and are filled by this call.
    // Init_ByDataSet3 below hands them to the grid, so it has to come later.
    TFrameEditGrid_ForJxcGoods::CreateDataControls(
        this, FDataSetDetail, m_lines->DisplayRules(), DataSourceDetail, TranslatorDetail);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    pnlDetailTopToolbar = new QFrame(this);
    pnlDetailTopToolbar->setObjectName(QStringLiteral("pnlDetailTopToolbar"));
    auto* bar = new QHBoxLayout(pnlDetailTopToolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    lblBoldTitle = new QLabel(m_lines->Info().Title, pnlDetailTopToolbar);
    lblBoldTitle->setObjectName(QStringLiteral("lblBoldTitle"));
    QFont bold = lblBoldTitle->font();
    bold.setBold(true);
    lblBoldTitle->setFont(bold);
    bar->addWidget(lblBoldTitle);
    bar->addSpacing(20);
    btnThisQty_Clear
        = ToolButton(pnlDetailTopToolbar, bar, QStringLiteral("btnThisQty_Clear"), QStringLiteral("清零"));
    // "清零" suits both directions, but this caption and the next one name the direction and
    // therefore come from Info().
    btnThisQty_Set
        = ToolButton(pnlDetailTopToolbar, bar, QStringLiteral("btnThisQty_Set"), m_lines->Info().SetCaption);
    btnThisQty_Reverse = ToolButton(
        pnlDetailTopToolbar, bar, QStringLiteral("btnThisQty_Reverse"), m_lines->Info().ReverseCaption);
    bar->addStretch(1);
    btnMore = ToolButton(pnlDetailTopToolbar, bar, QStringLiteral("btnMore"), QStringLiteral("更多"));
    root->addWidget(pnlDetailTopToolbar);
    TJxcMasterDetailEditorUtils::SetDetailTopToolbar(pnlDetailTopToolbar);

    frmEditGrid = new TFrameEditGrid_ForJxcGoods(this);
    frmEditGrid->setObjectName(QStringLiteral("frmEditGrid"));
    root->addWidget(frmEditGrid, 1);
    frmEditGrid->Init_ByDataSet3(FDataSetDetail, DataSourceDetail, TranslatorDetail);
    frmEditGrid->Init_MoveRecordParams(true, QStringLiteral("DetailID"), QStringLiteral("RowNo"));
    TJxcIndustryProcedure::SetIndustryFieldsVisible(frmEditGrid->Grid1);
    TDBGridEh* grid = frmEditGrid->Grid1;
    // The names of the done and open fields depend on the scene, so they are read from Info(). The
    // format shows up to six decimals and no trailing zeros: 12.50 appears as 12.5.
    for (const QString& f : {m_lines->Info().DoneField, m_lines->Info().OpenField,
             QString::fromLatin1(TJxcStockInOutLines::ThisQtyField)})
        TDBGridEhHelper::SetFooterSum_Number(grid, f, QStringLiteral("0.######"));
    // The footer under QtyStr is summed from the field Qty, so both fields have to stay in the
    // dataset.
    TDBGridEhHelper::SetFooterSumOfField_Number(
        grid, QStringLiteral("QtyStr"), QStringLiteral("Qty"), QStringLiteral("0.######"));
    TDBGridEhHelper::SetFooterSum_Money(grid, QStringLiteral("Money"), QStringLiteral("0.00"));
    frmEditGrid->SetColumn_TextColor(QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), Qt::red);

    // These handlers change the lines and nothing else. The total on the pages follows through the
    // dataset watcher that ShowNew sets up.
    connect(btnThisQty_Clear, &QToolButton::clicked, this, [this] { m_lines->SetThisQty_Clear(); });
    connect(btnThisQty_Set, &QToolButton::clicked, this, [this] { m_lines->SetThisQty_Open(); });
    connect(btnThisQty_Reverse, &QToolButton::clicked, this, [this] { m_lines->SetThisQty_Reverse(); });
    // Its own "更多" menu: the grid widths back to the original ones, and the
    // goods' records of the current line.
    PopupMenu_EditGrid_More = new QMenu(this);
    PopupMenu_EditGrid_More->setObjectName(QStringLiteral("PopupMenu_EditGrid_More"));
    PopupMenu_EditGrid_More
        ->addAction(QStringLiteral("表格宽度复位"), frmEditGrid, &TFrameEditGrid::ResetGridWidths)
        ->setObjectName(QStringLiteral("mniResetGridWidth"));
    PopupMenu_EditGrid_More->addSeparator();
    frmEditGrid->AddBusinessRecordsItems(PopupMenu_EditGrid_More,
        {QStringLiteral("/查看 <GoodsName> 销售记录"), QStringLiteral("/查看 <GoodsName> 采购记录"),
            QStringLiteral("/查看 <GoodsName> 关联记录")});
    PopupMenu_EditGrid_Right = frmEditGrid->NewBusinessRecordsMenu(this);
    connect(btnMore, &QToolButton::clicked, this,
        [this] { TPopupMenuHelper::PopupUnderSender(PopupMenu_EditGrid_More, btnMore); });
}

// Takes the objects down from user to used: the grid reads the data source, and the data source
// reads the dataset. Left to Qt, the grid would be deleted as a child only after this body, when
// both were already gone.
TJxcFrameSalesPurchaseStockInOutDetailEditor::~TJxcFrameSalesPurchaseStockInOutDetailEditor()
{
    delete frmEditGrid;
    frmEditGrid = nullptr;
    delete DataSourceDetail;
    delete FDataSetDetail;
}

// Turns on entry of this time's quantity and connects the grid to the master row. The hook
// captures this frame, which holds because the frame deletes the grid in its own destructor.
void TJxcFrameSalesPurchaseStockInOutDetailEditor::Init_As_Add()
{
    frmEditGrid->FProcedure_UpdateSumValuesToMaster = [this] { UpdateSumValuesToMaster(); };
    frmEditGrid->SetColumn_TextEditing(QString::fromLatin1(TJxcStockInOutLines::ThisQtyField));
    TJxcTypedNumbers::SetQtyCell(frmEditGrid->Grid1, QString::fromLatin1(TJxcStockInOutLines::ThisQtyField));
}

// Turns the frame into a display of a stored movement. The fill buttons are hidden because they
// would change lines, and the sum hook is cleared so that showing the lines cannot write a new
// total into the master row.
void TJxcFrameSalesPurchaseStockInOutDetailEditor::Init_As_Modify()
{
    for (QToolButton* b : {btnThisQty_Clear, btnThisQty_Set, btnThisQty_Reverse})
        b->hide();
    frmEditGrid->FProcedure_UpdateSumValuesToMaster = nullptr;
    // A review stores no line: a stock-out first entered in this dialog has
    // its quantity cells editable until now.
    frmEditGrid->SetReadOnly(true);
    TDBGridEh* grid = frmEditGrid->Grid1;
    // The order counts twice: each field in turn is moved to the last place, and its position here
    // picks its review title. Columns A, this, done, open, B end up as A, B, this, done, open.
    const QStringList fields = {QString::fromLatin1(TJxcStockInOutLines::ThisQtyField),
        m_lines->Info().DoneField, m_lines->Info().OpenField};
    for (int i = 0; i < fields.size(); ++i)
        if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(grid, fields.at(i))) {
            c->SetIndex(grid->ColumnCount() - 1);
            // value(i) gives an empty caption instead of failing if the scene has fewer titles
            // than there are fields.
            c->Title.Caption = m_lines->Info().ReviewTitles.value(i);
            c->Changed();
        }
}

// Shows a check result as a message and returns whether there was a problem. The line concerned is
// made current first, so the user sees it behind the message. A DetailID of 0 leaves the current
// line where it is.
bool TJxcFrameSalesPurchaseStockInOutDetailEditor::Report(const TJxcStockInOutLines::TCheckResult& R)
{
    if (R.Check == TJxcStockInOutLines::ckNone)
        return false;
    if (R.DetailID > 0)
        FDataSetDetail->Locate(QStringLiteral("DetailID"), R.DetailID);
    TProcedure::MsgBox(window(), R.Text, R.Caption, 16);
    return true;
}

bool TJxcFrameSalesPurchaseStockInOutDetailEditor::Check_ThisQty_HasErrors()
{
    // A quantity typed that could not be read is an error the grid tells.
    if (!frmEditGrid->PostLine())
        return true;
    // Each stage runs only if the one before it passed, so the user gets one message at a time.
    // The line was posted first because the checks read the dataset, not the open cell editor.
    // ConfirmQty is negated: a quantity the user does not confirm counts as an error.
    return Report(m_lines->Check_ThisQty())
        || !TJxcTypedNumbers::ConfirmQty(frmEditGrid->Grid1, m_lines->ThisQtyEntries());
}

// This check and the next two apply a single rule each. Unlike Check_ThisQty_HasErrors they do not
// post the line being edited, so a value still in the cell editor has to be posted before the call
// to count.
bool TJxcFrameSalesPurchaseStockInOutDetailEditor::Check_ThisQty_IsAllZero()
{
    return Report(m_lines->Check_ThisQty_IsAllZero());
}

bool TJxcFrameSalesPurchaseStockInOutDetailEditor::Check_ThisQty_IsMoreQty()
{
    return Report(m_lines->Check_ThisQty_IsMoreQty());
}

bool TJxcFrameSalesPurchaseStockInOutDetailEditor::Check_ThisQty_IsLessZero()
{
    return Report(m_lines->Check_ThisQty_IsLessZero());
}

// Writes the lines' total into the master row: quantities of 2 and 3.5 give 5.5. Without an open
// master it does nothing. The row is left in edit state, and posting it is up to the caller.
void TJxcFrameSalesPurchaseStockInOutDetailEditor::UpdateSumValuesToMaster()
{
    TDataSet* master = FDataSetMaster;
    if (!master || !master->Active())
        return;
    // A row already being edited or inserted is used as it is, even if the dataset counts as
    // empty. Otherwise an empty master is skipped, since there is no row to edit and none is added
    // here.
    if (!TDataSetHelper::IsEditingOrInserting(*master) && (master->IsEmpty() || !master->Edit()))
        return;
    if (TField* f = master->FindField(m_lines->Info().MasterField))
        f->SetAsFloat(m_lines->GetTotal_ThisQty());
}

// Fixes the scene and adds nothing else; the purchase class below does the same for stock-in.
TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut::
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut(QWidget* AParent)
    : TJxcFrameSalesPurchaseStockInOutDetailEditor(TJxcStockInOutDetailEditor_WorkScene::wsSalesOut, AParent)
{
}

TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn::
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn(QWidget* AParent)
    : TJxcFrameSalesPurchaseStockInOutDetailEditor(
        TJxcStockInOutDetailEditor_WorkScene::wsPurchaseIn, AParent)
{
}

// --- the pages under the lines ---

TJxcStockInOutPages::TJxcStockInOutPages(QWidget* AParent, const QString& AMove)
    : QTabWidget(AParent)
{
    setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsThisMove"));
    auto* form = new QFormLayout(page);
    // Fields are not stretched with the dialog, so the minimum widths of 160 below keep the three
    // rows equally wide.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    edtBusinessDateTime = new QDateTimeEdit(page);
    edtBusinessDateTime->setObjectName(QStringLiteral("edtBusinessDateTime"));
    edtBusinessDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edtBusinessDateTime->setCalendarPopup(true);
    // ShowNew does not set this field, so a new movement starts with the time at which the pages
    // were built.
    edtBusinessDateTime->setDateTime(dtv::ToQDateTime(dtv::Now()));
    edtBusinessDateTime->setMinimumWidth(160);
    form->addRow(AMove + QStringLiteral("日期"), edtBusinessDateTime);
    auto readOnly = [page](const char* AName) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(AName));
        e->setReadOnly(true);
        e->setMinimumWidth(160);
        return e;
    };
    EditGoodsQty = readOnly("EditGoodsQty");
    form->addRow(AMove + QStringLiteral("数量"), EditGoodsQty);
    EditCreationDateTime = readOnly("EditCreationDateTime");
    form->addRow(QStringLiteral("操作时间"), EditCreationDateTime);
    addTab(page, QStringLiteral("本次") + AMove);
    MemoRemarkForSelf = new QPlainTextEdit(this);
    MemoRemarkForSelf->setObjectName(QStringLiteral("MemoRemarkForSelf"));
    TCustomMemoHelper::SetMaxLength(*MemoRemarkForSelf, 500);
    addTab(MemoRemarkForSelf, QStringLiteral("内部备注"));
    // As high as the page of three rows; the memo scrolls.
    setFixedHeight(minimumSizeHint().height());
}

// Defined here because the header only forward-declares the watcher, and unique_ptr needs the full
// type to delete it.
TJxcStockInOutPages::~TJxcStockInOutPages() = default;

// The total is shown once directly, because the watcher reports only later changes. Assigning
// FLinesWatcher also ends a watch from an earlier call. The callback holds a plain pointer to
// ALines; when that frame deletes its dataset, the watcher lets go of it and no late call follows.
void TJxcStockInOutPages::ShowNew(TJxcFrameSalesPurchaseStockInOutDetailEditor* ALines)
{
    EditCreationDateTime->setText(
        dtv::ToQDateTime(dtv::Now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    auto show
        = [this, ALines] { EditGoodsQty->setText(TJxcDecimal::TextQty(ALines->Lines().GetTotal_ThisQty())); };
    show();
    FLinesWatcher = std::make_unique<TJxcDataSetChangeWatcher>(*ALines->FDataSetDetail, show);
}

void TJxcStockInOutPages::ShowStored(
    TDateTime ABusinessDateTime, double AGoodsQty, TDateTime ACreationDateTime, const QString& ARemarkForSelf)
{
    // The watch ends first, so that a later change in the lines cannot replace the stored quantity
    // with a computed one.
    FLinesWatcher.reset();
    // A movement stored without a business date (0) shows its creation time instead.
    edtBusinessDateTime->setDateTime(
        dtv::ToQDateTime(ABusinessDateTime > 0 ? ABusinessDateTime : ACreationDateTime));
    EditGoodsQty->setText(TJxcDecimal::TextQty(AGoodsQty));
    EditCreationDateTime->setText(
        dtv::ToQDateTime(ACreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    MemoRemarkForSelf->setPlainText(ARemarkForSelf);
}
