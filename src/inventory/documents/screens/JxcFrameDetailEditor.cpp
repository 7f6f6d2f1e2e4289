/*
 * Edits the goods lines of a sales, purchase, quotation or return document in a grid. The work
 * scene given to the constructor selects the data set name, the history prices and the totals.
 * TJxcDetailLines holds the line rules; the frame turns buttons, pickers, cell menus and bar code
 * scans into calls on it, and passes it the customer or supplier of the master record before lines
 * are added. The totals travel the other way: the grid frame calls UpdateSumValuesToMaster, which
 * writes them into the master record. The data set and its fields must exist before the toolbars
 * and the grid are built on them.
 */
#include "inventory/documents/screens/JxcFrameDetailEditor.h"

#include "app/App.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/screens/JxcGoodsPickers.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "utils/text/StringList.h"
#include "utils/widgets/ComponentHelper.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxcframedetaileditor_detail {

QToolButton* Button(QWidget* AParent, QHBoxLayout* ALayout, const QString& AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    ALayout->addWidget(b);
    return b;
}

// Falls back to a default-constructed setting when there is no system object, no settings or no
// industry part, so callers can read a field without any null test.
const TSettingField_JxcIndustry& Industry()
{
    static const TSettingField_JxcIndustry defaults;
    const TSys* sys = Sys();
    const TSettingField_JxcIndustry* s = sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
    return s ? *s : defaults;
}

// CreateDataControls builds object names from this one, for example "DataSource_QuerySalesDetail",
// so a change here renames the data source and the translator too. The last return serves a scene
// value outside the cases.
QString DetailDataSetName(TJxcFrameDetailEditor_WorkScene AScene)
{
    switch (AScene) {
    case TJxcFrameDetailEditor_WorkScene::wsSales:
        return QStringLiteral("QuerySalesDetail");
    case TJxcFrameDetailEditor_WorkScene::wsPurchase:
        return QStringLiteral("QueryPurchaseDetail");
    case TJxcFrameDetailEditor_WorkScene::wsQuotation:
        return QStringLiteral("QueryQuotationDetail");
    case TJxcFrameDetailEditor_WorkScene::wsSalesReturn:
        return QStringLiteral("QueryReturnDetail");
    }
    return QStringLiteral("QueryDetail");
}

// Fires the owner's action on a click of the weight label.
class WeightLabelFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false in every case, so the label still gets its events. Leaving empties the whole
    // style sheet, which would also drop a style set on the label elsewhere. The release of any
    // mouse button shows the message.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        auto* label = qobject_cast<QLabel*>(AWatched);
        if (!label)
            return false;
        if (AEvent->type() == QEvent::Enter)
            label->setStyleSheet(QStringLiteral("color: red;"));
        else if (AEvent->type() == QEvent::Leave)
            label->setStyleSheet(QString());
        else if (AEvent->type() == QEvent::MouseButtonRelease)
            TProcedure::MsgBox(label->window(),
                QStringLiteral("合计重量可以用于估算物流运费。\n\n您可以在商品信息中设置每一种商品的重量"),
                QStringLiteral("提示"), 64);
        return false;
    }
};

} // namespace jxcframedetaileditor_detail

namespace d_editor = jxcframedetaileditor_detail;

// --- TFrameEditGrid_ForJxcGoods ---

TFrameEditGrid_ForJxcGoods::TFrameEditGrid_ForJxcGoods(QWidget* AParent)
    : TFrameEditGrid(AParent)
{
}

// Hands both objects back through the reference parameters; AOwner is their parent. The data set
// must have its name by now, as both object names are made from it.
void TFrameEditGrid_ForJxcGoods::CreateDataControls(QObject* AOwner, TDataSet* ADataSet,
    const QStringList& ARules, TDataSetModel*& ASource, TDataSetTranslator*& ATranslator)
{
    ASource = new TDataSetModel(ADataSet, AOwner);
    ASource->setObjectName(QStringLiteral("DataSource_") + ADataSet->Name());
    ATranslator = new TDataSetTranslator(AOwner);
    ATranslator->setObjectName(QStringLiteral("DataSetTranslator_") + ADataSet->Name());
    ATranslator->SetDataSet(ADataSet);
    TStringList rules;
    for (const QString& line : ARules)
        rules.Add(line);
    ATranslator->SetLangStrings1(rules);
}

// 0 stands for no data set or no usable value, and callers take anything below 1 as "no goods".
int TFrameEditGrid_ForJxcGoods::GetCurrentGoodsID() const
{
    return FDataSetDetail
        ? TDataSetHelper::GetFieldAsIntegerDef(*FDataSetDetail, QStringLiteral("GoodsID"), 0)
        : 0;
}

QString TFrameEditGrid_ForJxcGoods::GetCurrentGoodsName() const
{
    return FDataSetDetail
        ? TDataSetHelper::GetFieldAsStringDef(*FDataSetDetail, QStringLiteral("GoodsName"), QString())
        : QString();
}

// Captions are rebuilt from the "TemplateCaption" property, not from the shown text, which has
// already lost its placeholder. With the goods "A4", "/查看销售记录 <GoodsName>" becomes "查看销售记录 A4";
// the leading "/" is cut off and means the item is enabled only while there are lines. Items
// without a template are left alone, and a blank name shows as "无".
void TFrameEditGrid_ForJxcGoods::UpdateMenuItems(QMenu* AMenu) const
{
    if (!AMenu)
        return;
    const bool hasLines = FDataSetDetail && TDataSetHelper::IsActiveAndNotEmpty(*FDataSetDetail);
    QString name = GetCurrentGoodsName().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("无");
    for (QAction* a : AMenu->actions()) {
        QString caption = a->property("TemplateCaption").toString();
        if (caption.isEmpty())
            continue;
        const bool needsLines = caption.startsWith(QLatin1Char('/'));
        if (needsLines)
            caption = caption.mid(1);
        a->setText(caption.replace(QStringLiteral("<GoodsName>"), name));
        a->setEnabled(!needsLines || hasLines);
    }
}

QMenu* TFrameEditGrid_ForJxcGoods::NewBusinessRecordsMenu(QWidget* AOwner)
{
    auto* menu = new QMenu(AOwner);
    menu->setObjectName(QStringLiteral("PopupMenu_EditGrid_Right"));
    AddBusinessRecordsItems(menu,
        {QStringLiteral("/查看销售记录 <GoodsName>"), QStringLiteral("/查看采购记录 <GoodsName>"),
            QStringLiteral("/查看关联记录 <GoodsName>")});
    return menu;
}

// Captions are matched to the kinds by position: sales, purchase, all. Fewer captions give fewer
// items, and a fourth would be ignored.
void TFrameEditGrid_ForJxcGoods::AddBusinessRecordsItems(QMenu* AMenu, const QStringList& ACaptions)
{
    const TRecordsKind kinds[] = {rkSalesDetail, rkPurchaseDetail, rkAll};
    QList<QAction*> items;
    for (int i = 0; i < 3 && i < ACaptions.size(); ++i) {
        QAction* a = AMenu->addAction(ACaptions[i]);
        // The template is kept apart because UpdateMenuItems overwrites the text each time the
        // menu opens.
        a->setProperty("TemplateCaption", ACaptions[i]);
        // A copy for the lambda, which outlives the local array of kinds.
        const TRecordsKind kind = kinds[i];
        connect(a, &QAction::triggered, this, [this, kind] { ShowBusinessRecords(kind); });
        items << a;
    }
    // The records dialog belongs to other screens: offered once installed.
    connect(AMenu, &QMenu::aboutToShow, this, [this, AMenu, items] {
        UpdateMenuItems(AMenu);
        for (QAction* a : items)
            a->setVisible(bool(BusinessRecordsHook()));
    });
}

// One hook shared by all grids, returned by reference so that assigning to the result installs it.
// It is empty until then, and callers test it before calling.
TFrameEditGrid_ForJxcGoods::TBusinessRecordsHook& TFrameEditGrid_ForJxcGoods::BusinessRecordsHook()
{
    static TBusinessRecordsHook hook;
    return hook;
}

// Does nothing without a current goods or an installed hook, so it may be called at any time.
void TFrameEditGrid_ForJxcGoods::ShowBusinessRecords(TRecordsKind AKind)
{
    const int goodsID = GetCurrentGoodsID();
    if (goodsID > 0 && BusinessRecordsHook())
        BusinessRecordsHook()(window(), goodsID, AKind);
}

// --- TJxcFrameDetailEditor ---

TJxcFrameDetailEditor::TOrderPicker& TJxcFrameDetailEditor::SalesOrderPicker()
{
    static TOrderPicker picker;
    return picker;
}

TJxcFrameDetailEditor::TOrderPicker& TJxcFrameDetailEditor::PurchaseOrderPicker()
{
    static TOrderPicker picker;
    return picker;
}

// The order matters: the lines need the data set, the model and translator need its fields and the
// display rules, and BindGrid needs the grid that BuildToolbars creates.
TJxcFrameDetailEditor::TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene AScene, QWidget* AParent)
    : TFrame(AParent)
    , FWorkScene(AScene)
{
    setObjectName(QStringLiteral("JxcFrameDetailEditor"));
    FDataSetDetail = new TDataSet(d_editor::DetailDataSetName(AScene));
    m_lines = std::make_unique<TJxcDetailLines>(AScene, *FDataSetDetail);
    m_lines->DefineFields();
    m_lines->LoadRecords_NoRecord();
    m_lines->InitCounters(TJxcDetailSceneInfo::GetNextDetailID(AScene));

    TFrameEditGrid_ForJxcGoods::CreateDataControls(
        this, FDataSetDetail, m_lines->DisplayRules(), DataSourceDetail, TranslatorDetail);

    BuildToolbars();
    BindGrid();
}

// The pickers are children of the window, not of this frame, and their callbacks capture this
// frame, so they must not outlive it. Then the grid goes before the model it shows, and the model
// before the data set it reads.
TJxcFrameDetailEditor::~TJxcFrameDetailEditor()
{
    delete F_DlgSelectGoods.data();
    delete F_DlgSelectGoodsDropDown.data();
    delete frmEditGrid;
    frmEditGrid = nullptr;
    delete DataSourceDetail;
    delete FDataSetDetail;
}

// Creates the two toolbars with the grid between them and connects the commands. Grid1 is just a
// shortcut to the grid inside frmEditGrid and is valid from here on.
void TJxcFrameDetailEditor::BuildToolbars()
{
    using d_editor::Button;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    pnlDetailTopToolbar = new QFrame(this);
    pnlDetailTopToolbar->setObjectName(QStringLiteral("pnlDetailTopToolbar"));
    auto* top = new QHBoxLayout(pnlDetailTopToolbar);
    top->setContentsMargins(4, 2, 4, 2);
    btnSelectGoods1
        = Button(pnlDetailTopToolbar, top, QStringLiteral("btnSelectGoods1"), QStringLiteral("+ 选择"));
    btnNewGoods1 = Button(pnlDetailTopToolbar, top, QStringLiteral("btnNewGoods1"), QStringLiteral("+ 新建"));
    btnModify1 = Button(pnlDetailTopToolbar, top, QStringLiteral("btnModify1"), QStringLiteral("修改"));
    btnDelete1 = Button(pnlDetailTopToolbar, top, QStringLiteral("btnDelete1"), QStringLiteral("删除"));
    btnMoveUp = Button(pnlDetailTopToolbar, top, QStringLiteral("btnMoveUp"), QStringLiteral("上移"));
    btnMoveDown = Button(pnlDetailTopToolbar, top, QStringLiteral("btnMoveDown"), QStringLiteral("下移"));
    btnHistoryPrice
        = Button(pnlDetailTopToolbar, top, QStringLiteral("btnHistoryPrice"), QStringLiteral("历史价格"));
    btnMore = Button(pnlDetailTopToolbar, top, QStringLiteral("btnMore"), QStringLiteral("更多"));
    top->addStretch(1);
    lblBarCode = new QLabel(QStringLiteral("条形码扫描枪："), pnlDetailTopToolbar);
    lblBarCode->setObjectName(QStringLiteral("lblBarCode"));
    top->addWidget(lblBarCode);
    edtBarCode = new QLineEdit(pnlDetailTopToolbar);
    edtBarCode->setObjectName(QStringLiteral("edtBarCode"));
    edtBarCode->setFixedWidth(150);
    top->addWidget(edtBarCode);
    btnBarCodeEnter
        = Button(pnlDetailTopToolbar, top, QStringLiteral("btnBarCodeEnter"), QStringLiteral("Enter"));
    root->addWidget(pnlDetailTopToolbar);
    TJxcMasterDetailEditorUtils::SetDetailTopToolbar(pnlDetailTopToolbar);

    frmEditGrid = new TFrameEditGrid_ForJxcGoods(this);
    frmEditGrid->setObjectName(QStringLiteral("frmEditGrid"));
    // The stretch of 1 gives the spare height to the grid; the toolbars keep their own.
    root->addWidget(frmEditGrid, 1);
    Grid1 = frmEditGrid->Grid1;

    pnlDetailBottomToolbar = new QFrame(this);
    pnlDetailBottomToolbar->setObjectName(QStringLiteral("pnlDetailBottomToolbar"));
    auto* bottom = new QHBoxLayout(pnlDetailBottomToolbar);
    bottom->setContentsMargins(4, 0, 4, 0);
    btnSelectGoods2
        = Button(pnlDetailBottomToolbar, bottom, QStringLiteral("btnSelectGoods2"), QStringLiteral("+ 选择"));
    btnNewGoods2
        = Button(pnlDetailBottomToolbar, bottom, QStringLiteral("btnNewGoods2"), QStringLiteral("+ 新建"));
    btnModify2 = Button(pnlDetailBottomToolbar, bottom, QStringLiteral("btnModify2"), QStringLiteral("修改"));
    btnDelete2 = Button(pnlDetailBottomToolbar, bottom, QStringLiteral("btnDelete2"), QStringLiteral("删除"));
    bottom->addStretch(1);
    lblWeight = new QLabel(TJxcDetailLines::WeightText(0), pnlDetailBottomToolbar);
    lblWeight->setObjectName(QStringLiteral("lblWeight"));
    lblWeight->setCursor(Qt::PointingHandCursor);
    // The filter is a child of the label, so it lives exactly as long as the label it watches.
    lblWeight->installEventFilter(new d_editor::WeightLabelFilter(lblWeight));
    bottom->addWidget(lblWeight);
    root->addWidget(pnlDetailBottomToolbar);
    TJxcMasterDetailEditorUtils::SetDetailBottomToolbar(pnlDetailBottomToolbar);

    // A shop on a LAN client may keep goods creation to the main computer.
    const TApp* app = App();
    // Both conditions must hold, and without an application object the buttons stay. This is read
    // once, so a changed setting shows in editors created later.
    const bool hideNew = app && app->IsLanClientDeployment() && d_editor::Industry().IsHideNewGoodsButton;
    btnNewGoods1->setVisible(!hideNew);
    btnNewGoods2->setVisible(!hideNew);

    PopupMenu_EditGrid_Right = frmEditGrid->NewBusinessRecordsMenu(this);

    PopupMenu_Qty = new QMenu(this);
    PopupMenu_Qty->setObjectName(QStringLiteral("PopupMenu_Qty"));

    // The upper button opens the modal picker; the lower one opens the drop-down below itself.
    // They are two separate dialogs that add lines through the same callback.
    connect(btnSelectGoods1, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_SelectGoods);
    connect(
        btnSelectGoods2, &QToolButton::clicked, this, [this] { Sub_SelectGoodsDropDown(btnSelectGoods2); });
    for (QToolButton* b : {btnNewGoods1, btnNewGoods2})
        connect(b, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_NewGoods);
    for (QToolButton* b : {btnModify1, btnModify2})
        connect(b, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_ModifyGoods);
    for (QToolButton* b : {btnDelete1, btnDelete2})
        connect(b, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_DeleteRecord);
    connect(btnMoveUp, &QToolButton::clicked, frmEditGrid, &TFrameEditGrid::MoveCurrentRecordUp);
    connect(btnMoveDown, &QToolButton::clicked, frmEditGrid, &TFrameEditGrid::MoveCurrentRecordDown);
    connect(btnHistoryPrice, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_HistoryPrice);
    // Visibility is set at each click, so a picker installed after this editor was built is still
    // offered.
    connect(btnMore, &QToolButton::clicked, this, [this] {
        // The order pickers belong to the order lists: offered when installed.
        frmEditGrid->mniBase_ImportOldSalesDetails->setVisible(bool(SalesOrderPicker()));
        frmEditGrid->mniBase_ImportOldPurchaseDetails->setVisible(bool(PurchaseOrderPicker()));
        frmEditGrid->Sub_PopupMenu_EditGrid_More(btnMore);
    });
    // The picker is tested again here, since the action can be triggered without passing through
    // the "更多" button.
    connect(frmEditGrid->mniBase_ImportOldSalesDetails, &QAction::triggered, this, [this] {
        const int id = SalesOrderPicker() ? SalesOrderPicker()(window()) : 0;
        if (id > 0)
            ImportDetailsRecords_BySalesID(id);
    });
    connect(frmEditGrid->mniBase_ImportOldPurchaseDetails, &QAction::triggered, this, [this] {
        const int id = PurchaseOrderPicker() ? PurchaseOrderPicker()(window()) : 0;
        if (id > 0)
            ImportDetailsRecords_ByPurchaseID(id);
    });
    // Put on no menu or button here: a named child action that can be found and triggered to bring
    // the export name up to date.
    auto* exportName = new QAction(this);
    exportName->setObjectName(QStringLiteral("ActionCallBack_EditGrid_SetExportModuleName"));
    connect(exportName, &QAction::triggered, this,
        &TJxcFrameDetailEditor::ActionCallBack_EditGrid_SetExportModuleName);
    // A scanner that ends its code with Enter arrives through returnPressed; the button does the
    // same for a code typed by hand.
    connect(btnBarCodeEnter, &QToolButton::clicked, this, &TJxcFrameDetailEditor::Sub_ScanBarCode);
    connect(edtBarCode, &QLineEdit::returnPressed, this, &TJxcFrameDetailEditor::Sub_ScanBarCode);
}

// Columns are looked up by field name and may be absent, so the lookups here test for null before
// setting anything up.
void TJxcFrameDetailEditor::BindGrid()
{
    frmEditGrid->Init_ByDataSet3(FDataSetDetail, DataSourceDetail, TranslatorDetail);
    frmEditGrid->Init_MoveRecordParams(true, QStringLiteral("DetailID"), QStringLiteral("RowNo"));
    // No other method here calls UpdateSumValuesToMaster: the totals are refreshed through this
    // callback, and the load methods just restart the grid's summary timer.
    frmEditGrid->FProcedure_UpdateSumValuesToMaster = [this] { UpdateSumValuesToMaster(); };
    TJxcIndustryProcedure::SetIndustryFieldsVisible(Grid1);

    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, QStringLiteral("QtyStr"))) {
        c->EditButtonVisible = true;
        c->EditButtonStyle = cbsDropDown;
        c->OnEditButtonClick = [this] { Sub_PopupQtyMenu(); };
    }
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, QStringLiteral("Price"))) {
        c->EditButtonVisible = true;
        c->EditButtonStyle = cbsEllipsis;
        c->OnEditButtonClick = [this] { Sub_HistoryPrice(); };
    }
    TJxcTypedNumbers::SetPriceCell(Grid1, QStringLiteral("Price"));
    // The unit is picked among those the goods use, never typed; it names
    // the quantity, so quantity, price and money stay as they are.
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, QStringLiteral("GoodsUnit"))) {
        // Read from the goods list when the grid asks for it, so units added meanwhile appear;
        // without a goods list the pick list is empty.
        c->OnGetPickList = [] {
            TStringList units;
            if (JxcGoodsList())
                JxcGoodsList()->GetGoodsUnitStrings(units);
            return units.ToStringList();
        };
        c->DropDownRows = 30;
        frmEditGrid->SetColumn_TextEditing(QStringLiteral("GoodsUnit"));
    }
    // QtyStr is text and can name packages, so its footer adds up the numeric field Qty instead.
    // The format shows up to six decimals and no trailing zeros: 12.5 stays "12.5".
    TDBGridEhHelper::SetFooterSumOfField_Number(
        Grid1, QStringLiteral("QtyStr"), QStringLiteral("Qty"), QStringLiteral("0.######"));
    TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("Money"), QStringLiteral("0.00"));
    for (const QString& f : {QStringLiteral("QtyStr"), QStringLiteral("Price"), QStringLiteral("Remark")})
        frmEditGrid->SetColumn_TextEditing(f);
    // Covers GoodsSpec1 to GoodsSpec5. When the setting does not allow typing, the columns get a
    // pale yellow background and no text editing is set up for them.
    const bool specs = d_editor::Industry().AllowInputGoodsSpecs;
    for (int i = 1; i <= 5; ++i) {
        const QString f = QStringLiteral("GoodsSpec%1").arg(i);
        if (specs)
            frmEditGrid->SetColumn_TextEditing(f);
        else
            frmEditGrid->SetColumn_BackgroudColor(f, QColor(0xFF, 0xFF, 0xE1));
    }
}

// Finds the master data set by walking up the parents and looking through the components of each
// one that is a window. The result is cached, but a failed search is not, so a call made before
// the dialog has its data source does no harm: the next one searches again.
TDataSet* TJxcFrameDetailEditor::DataSetMaster() const
{
    if (m_masterSet)
        return m_master;
    // The first data source of the dialog that does not show the lines.
    for (QWidget* w = parentWidget(); w && !m_master; w = w->parentWidget()) {
        if (!w->isWindow())
            continue;
        for (QObject* c : TComponentHelper::GetComponents(w)) {
            auto* m = qobject_cast<TDataSetModel*>(c);
            // The lines' own model sits inside the same window, so it has to be excluded or the
            // lines could be taken for their master.
            if (m && m->DataSet() && m->DataSet() != FDataSetDetail) {
                m_master = m->DataSet();
                break;
            }
        }
    }
    return m_master;
}

// Ends the automatic search for good: after a call with null the editor has no master and does not
// look for one.
void TJxcFrameDetailEditor::SetDataSetMaster(TDataSet* AMaster)
{
    m_master = AMaster;
    m_masterSet = true;
}

// Read from the master record each time, because the customer or supplier can change while the
// lines are edited. 0 means no master or no friend.
int TJxcFrameDetailEditor::GetCurrentFriendID() const
{
    const TDataSet* master = DataSetMaster();
    return master ? TDataSetHelper::GetFieldAsIntegerDef(*master, QStringLiteral("FriendID"), 0) : 0;
}

// The summary timer restarts whatever the load returned, so the totals follow the lines now in the
// data set. The result goes to the caller unchanged.
bool TJxcFrameDetailEditor::LoadRecords_ByMasterID(int AMasterID)
{
    const bool ok = m_lines->LoadRecords_ByMasterID(AMasterID);
    frmEditGrid->RestartSummaryTimer();
    return ok;
}

bool TJxcFrameDetailEditor::LoadRecords_NoRecord()
{
    const bool ok = m_lines->LoadRecords_NoRecord();
    frmEditGrid->RestartSummaryTimer();
    return ok;
}

// The weight label and the footers are refreshed even without a master. Writing the totals can put
// the master record into edit mode, and it is left there for its owner to post.
void TJxcFrameDetailEditor::UpdateSumValuesToMaster()
{
    const TJxcDetailSums s = m_lines->GetSums();
    lblWeight->setText(TJxcDetailLines::WeightText(s.Weight));
    Grid1->RecalcFooters();
    TDataSet* master = DataSetMaster();
    if (!master || !master->Active())
        return;
    // A master that is already editing or inserting is written to directly. Otherwise it needs a
    // record to edit, so an empty one is skipped before Edit() is tried, and a refused Edit()
    // leaves the master as it is.
    if (!TDataSetHelper::IsEditingOrInserting(*master) && (master->IsEmpty() || !master->Edit()))
        return;
    // Fields the master does not have are skipped, so one method serves all four kinds of
    // document.
    auto set = [master](const QString& AName, double AValue) {
        if (TField* f = master->FindField(AName))
            f->SetAsFloat(AValue);
    };
    set(QStringLiteral("GoodsQty"), s.Qty);
    set(QStringLiteral("GoodsMoney"), s.Money);
    set(QStringLiteral("GoodsWeight"), s.Weight);
    // The cost total goes only to a sales order.
    if (FWorkScene == TJxcFrameDetailEditor_WorkScene::wsSales)
        set(QStringLiteral("GoodsCostMoney"), s.CostMoney);
}

// The scene passed to ImportDetails is that of the source order, not of this editor: a quotation
// editor can take over the lines of a sales order. The friend is handed over first, as in every
// method here that adds lines.
bool TJxcFrameDetailEditor::ImportDetailsRecords_BySalesID(int ASalesID)
{
    m_lines->FriendID = GetCurrentFriendID();
    return m_lines->ImportDetails(TJxcFrameDetailEditor_WorkScene::wsSales, ASalesID);
}

bool TJxcFrameDetailEditor::ImportDetailsRecords_ByPurchaseID(int APurchaseID)
{
    m_lines->FriendID = GetCurrentFriendID();
    return m_lines->ImportDetails(TJxcFrameDetailEditor_WorkScene::wsPurchase, APurchaseID);
}

bool TJxcFrameDetailEditor::ImportDetailsRecords_ByQuotationID(int AQuotationID)
{
    m_lines->FriendID = GetCurrentFriendID();
    return m_lines->ImportDetails(TJxcFrameDetailEditor_WorkScene::wsQuotation, AQuotationID);
}

void TJxcFrameDetailEditor::Sub_RecalcGoodsCostMoney()
{
    m_lines->RecalcGoodsCostPrice();
}

void TJxcFrameDetailEditor::Sub_SortRecords()
{
    ShowHint(QStringLiteral("排序成功！"), 64, 300);
}

// True means there is nothing to work on and the user has already been told, so callers simply
// return.
bool TJxcFrameDetailEditor::Check_IsNoRecord()
{
    if (m_lines->RecordCount() > 0)
        return false;
    ShowHint(QStringLiteral("一个商品记录也没有！"), 48);
    return true;
}

// The number comes from whichever of the four fields the master has; the loop does not stop at a
// hit, so with several the last in the list would count. Without an open master both parts are
// empty.
void TJxcFrameDetailEditor::ActionCallBack_EditGrid_SetExportModuleName()
{
    const TDataSet* master = DataSetMaster();
    QString number, friendName;
    if (master && master->Active()) {
        for (const QString& f :
            {QStringLiteral("Calc_SalesIDString"), QStringLiteral("Calc_PurchaseIDString"),
                QStringLiteral("Calc_QuotationIDString"), QStringLiteral("Calc_ReturnIDString")})
            if (const TField* field = master->FindField(f))
                number = field->AsString();
        friendName = TDataSetHelper::GetFieldAsStringDef(*master, QStringLiteral("FriendName"), QString());
    }
    // Both values go into one arg() call, so a "%1" inside the number or a name is not taken for a
    // placeholder.
    frmEditGrid->FExportModuleName = m_lines->Info().ExportPattern.arg(number, friendName);
}

void TJxcFrameDetailEditor::ShowHint(const QString& AText, int AIcon, int AMs)
{
    TProcedure::ShowHintText(Grid1, AText, AIcon, AMs);
}

// Created at first use and kept for the next, so its state lasts between openings. Purchase
// documents get purchase history prices, the other three scenes sales history prices.
TJxcDlgSelectGoods* TJxcFrameDetailEditor::GoodsPicker()
{
    if (!F_DlgSelectGoods) {
        F_DlgSelectGoods = new TJxcDlgSelectGoods(window());
        F_DlgSelectGoods->FCallBack_AddGoods
            = [this](const TJxcSelectGoodsRecord* R) { ActionCallBack_AddGoods(R); };
        if (FWorkScene == TJxcFrameDetailEditor_WorkScene::wsPurchase)
            F_DlgSelectGoods->Init_ForHistoryPrice_Purchase();
        else
            F_DlgSelectGoods->Init_ForHistoryPrice_Sales();
        FLastDoubleClickGoodsID = 0;
    }
    return F_DlgSelectGoods;
}

// Goods can be added in two ways while the picker is open: through its callback, and by accepting
// the dialog. If the callback last added goods 7 and the dialog is accepted with 7 still selected,
// nothing more is added; accepted on goods 9, it adds 9.
void TJxcFrameDetailEditor::Sub_SelectGoods()
{
    TJxcDlgSelectGoods* dlg = GoodsPicker();
    // The picker is kept, so without this reset the goods added last in an earlier use would be
    // refused on acceptance now.
    FLastDoubleClickGoodsID = 0;
    dlg->SetFriendID(GetCurrentFriendID());
    if (dlg->exec() != QDialog::Accepted)
        return;
    const int goodsID = dlg->GetCurrentGoodsID();
    if (goodsID <= 0 || goodsID == FLastDoubleClickGoodsID)
        return;
    m_lines->FriendID = GetCurrentFriendID();
    const TJxcSelectGoodsRecord r = dlg->GetSelectedGoodsRecord();
    QString error;
    // A refusal is reported only when it comes with a text; an empty error means there is nothing
    // to tell the user.
    if (!m_lines->AddRecord_BySelectGoodsRecord(r, &error) && !error.isEmpty())
        TProcedure::MsgBox(window(), error, QStringLiteral("错误"), 16);
}

void TJxcFrameDetailEditor::Sub_SelectGoodsDropDown(QWidget* AButton)
{
    if (!F_DlgSelectGoodsDropDown) {
        F_DlgSelectGoodsDropDown = new TJxcDlgSelectGoodsDropDown(window());
        F_DlgSelectGoodsDropDown->FCallBack_AddGoods
            = [this](const TJxcSelectGoodsRecord* R) { ActionCallBack_AddGoods(R); };
    }
    F_DlgSelectGoodsDropDown->ShowBelowControl(AButton);
}

// Goods picked twice in a row raise the quantity instead of giving a second line: the picks 7, 7,
// 9 run AddRecord, AddOneQty, AddRecord.
void TJxcFrameDetailEditor::ActionCallBack_AddGoods(const TJxcSelectGoodsRecord* R)
{
    // The goods must still be in the goods list, as the picker may show a row that has since gone.
    if (!R || R->GoodsID < 1 || !JxcGoodsList() || !JxcGoodsList()->Find_ByGoodsID(R->GoodsID))
        return;
    // Rows of any other kind in the picker are ignored.
    if (R->Kind != gkGoods && R->Kind != gkSalesDetail && R->Kind != gkPurchaseDetail)
        return;
    m_lines->FriendID = GetCurrentFriendID();
    if (R->GoodsID == FLastDoubleClickGoodsID)
        m_lines->AddOneQty_ByGoodsID(R->GoodsID);
    else
        m_lines->AddRecord_BySelectGoodsRecord(*R);
    FLastDoubleClickGoodsID = R->GoodsID;
}

// The new goods is taken from the goods list by its key; a cancelled dialog or a key not found
// there adds no line.
void TJxcFrameDetailEditor::Sub_NewGoods()
{
    const int goodsID = TJxcDlgGoods_UI::Show_ForAdd(window(), 0);
    const TJxcGoods* g = goodsID >= 1 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(goodsID) : nullptr;
    if (!g)
        return;
    // The pickers are kept open between uses: they list the new goods too.
    if (F_DlgSelectGoods)
        F_DlgSelectGoods->frmGoodsGrid->ShowNewGoods(goodsID);
    if (F_DlgSelectGoodsDropDown)
        F_DlgSelectGoodsDropDown->frmGoods->ShowNewGoods(goodsID);
    m_lines->FriendID = GetCurrentFriendID();
    m_lines->AddRecord_ByGoods(*g, false, 0);
}

void TJxcFrameDetailEditor::Sub_ModifyGoods()
{
    if (Check_IsNoRecord())
        return;
    const int goodsID = GetCurrentGoodsID();
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(goodsID) : nullptr;
    if (!g)
        return;
    // Copied before the dialog opens, because saving there may change or replace the object g
    // points to. That is also why g is looked up again afterwards.
    const double oldPrice = g->SalesPrice;
    if (!TJxcDlgGoods_UI::Show_ForModify(window(), goodsID))
        return;
    g = JxcGoodsList()->Find_ByGoodsID(goodsID);
    // The flag tells the lines whether the sales price really changed: true for 10 to 12, false
    // when just the name was edited.
    if (g)
        m_lines->RefreshCurrentGoods(*g, g->SalesPrice != oldPrice);
}

// The lines decide whether the current one may go and supply the message and its title when it may
// not.
void TJxcFrameDetailEditor::Sub_DeleteRecord()
{
    if (Check_IsNoRecord())
        return;
    QString message, caption;
    if (!m_lines->CanDeleteCurrent(message, caption)) {
        TProcedure::MsgBox(window(), message, caption, 16);
        return;
    }
    m_lines->DeleteCurrent();
}

// The variable price goes both ways: it enters the dialog as the line's price and returns as the
// chosen one. It is stored only when the dialog returns true.
void TJxcFrameDetailEditor::Sub_HistoryPrice()
{
    if (Check_IsNoRecord())
        return;
    const int goodsID = GetCurrentGoodsID();
    if (goodsID < 1)
        return;
    // From the price cell's button: what was typed there is the price the
    // history opens with, and the cell's editor closes so that it cannot
    // write its text over the price chosen.
    if (!frmEditGrid->CommitOpenEditor())
        return;
    double price = FDataSetDetail->FieldByName(QStringLiteral("Price")).AsFloat();
    if (TJxcDlgSelectHistoryPrice_UI::Show(window(), goodsID, price, GetCurrentFriendID()))
        m_lines->SetCurrentPrice(price);
}

// The field keeps the focus after each scan that had text, so the next code can follow at once. An
// unknown code stays in the field, selected, so that the next scan overwrites it; after any other
// result the field is cleared.
void TJxcFrameDetailEditor::Sub_ScanBarCode()
{
    const QString text = edtBarCode->text();
    m_lines->FriendID = GetCurrentFriendID();
    const TJxcDetailLines::TScanResult r = m_lines->ScanBarCode(text);
    if (r == TJxcDetailLines::srEmpty)
        return;
    if (r == TJxcDetailLines::srNotFound) {
        edtBarCode->selectAll();
        edtBarCode->setFocus();
        ShowHint(TJxcDetailLines::ScanHint(r, text), 48);
        return;
    }
    // The hint is made from the scanned text, so it is shown before the field is emptied.
    if (r == TJxcDetailLines::srRaised)
        ShowHint(TJxcDetailLines::ScanHint(r, text), 64);
    edtBarCode->clear();
    edtBarCode->setFocus();
}

void TJxcFrameDetailEditor::SetQtyFromMenu(const QString& AQtyStr, int AQtyKind)
{
    // A cell editor still open would post its old text over the menu's.
    Grid1->setFocus();
    frmEditGrid->PostLine();
    m_lines->SetCurrentQtyStr(AQtyStr, AQtyKind);
}

// Builds the menu anew for the current goods: up to three whole packages, a free entry, then the
// plain numbers 1 to 10. Without lines it stays silent; a line without a known goods gets a
// message.
void TJxcFrameDetailEditor::Sub_PopupQtyMenu()
{
    if (m_lines->RecordCount() == 0)
        return;
    const int goodsID = GetCurrentGoodsID();
    if (goodsID <= 0) {
        TProcedure::MsgBox(window(), QStringLiteral("商品编号为0"), QStringLiteral("错误"), 16);
        return;
    }
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(goodsID) : nullptr;
    if (!g) {
        TProcedure::MsgBox(
            window(), QStringLiteral("找不着商品，编号为%1").arg(goodsID), QStringLiteral("错误"), 16);
        return;
    }
    // The same menu object serves every line, so the items of the last goods must go first.
    PopupMenu_Qty->clear();
    // Whole packages are offered only of a content the goods has.
    const TPackageQty start = TPackageQtyUtils::Proposal(QString(), g->PackageUnit, int(g->PackageIncluded));
    // The package content does not change in the loop, so 0 means no package item at all. With 12
    // in a package the three items stand for 12, 24 and 36 pieces.
    for (int n = 1; start.PackageIncluded > 0 && n <= 3; ++n) {
        const QString caption
            = TPackageQtyUtils::WholeQtyToString(start.PackageName, start.PackageIncluded, n, 0);
        PopupMenu_Qty->addAction(caption, this, [this, caption] { SetQtyFromMenu(caption, 1); });
    }
    // The menu runs after this method has returned, so the goods is looked up once more when the
    // item is chosen. The key was captured at opening.
    PopupMenu_Qty->addAction(QStringLiteral("其它数量..."), this, [this, goodsID] {
        QString text;
        const QString old = FDataSetDetail->FieldByName(QStringLiteral("QtyStr")).AsString();
        if (!JxcGoodsList() || !JxcGoodsList()->Find_ByGoodsID(goodsID)) {
            TProcedure::MsgBox(
                window(), QStringLiteral("找不到商品编号%1").arg(goodsID), QStringLiteral("错误"), 16);
            return;
        }
        if (TJxcDlgInputPackageQty_UI::Show(window(), old, text, goodsID))
            SetQtyFromMenu(text, 1);
    });
    PopupMenu_Qty->addSeparator();
    // Plain numbers are set as a quantity, while the package items above are set as text. The line
    // is posted first, so that an edit in progress is finished before the value changes.
    for (int n = 1; n <= 10; ++n)
        PopupMenu_Qty->addAction(QString::number(n), this, [this, n] {
            frmEditGrid->PostLine();
            m_lines->SetCurrentQty(n);
        });
    // visualRect is relative to the viewport, so the viewport does the mapping; the menu then
    // opens right under the current cell.
    const QModelIndex cell = Grid1->currentIndex();
    const QRect r = Grid1->visualRect(cell);
    PopupMenu_Qty->popup(Grid1->viewport()->mapToGlobal(r.bottomLeft()));
}

// --- the four kinds ---

TJxcFrameDetailEditorForSales::TJxcFrameDetailEditorForSales(QWidget* AParent)
    : TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene::wsSales, AParent)
{
}

// The base constructor has already given QtyStr its sum, so it is switched off in this body, which
// runs afterwards.
TJxcFrameDetailEditorForPurchase::TJxcFrameDetailEditorForPurchase(QWidget* AParent)
    : TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene::wsPurchase, AParent)
{
    // Purchase lines sum only their money.
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(Grid1, QStringLiteral("QtyStr")))
        c->Footer.ValueType = fvtNon;
}

TJxcFrameDetailEditorForQuotation::TJxcFrameDetailEditorForQuotation(QWidget* AParent)
    : TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene::wsQuotation, AParent)
{
}

// Differs from the sales editor by its scene alone: the picker still offers sales history prices,
// but no cost total is written to the master.
TJxcFrameDetailEditorForReturn::TJxcFrameDetailEditorForReturn(QWidget* AParent)
    : TJxcFrameDetailEditor(TJxcFrameDetailEditor_WorkScene::wsSalesReturn, AParent)
{
}
