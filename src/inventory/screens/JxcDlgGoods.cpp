/*
 * Shows the goods dialog and carries one goods record from the screen to the save routines, for
 * adding, copying and modifying. FRecord holds the working copy: an Init method fills it,
 * RecordToControls puts it into the edits, and ControlsToRecord reads it back when CheckAndSave
 * runs. Package values and the picture bypass the edits; they are kept in FRecord, FPicture,
 * FPictureState and FLastSelectedPictureFilePath until the save. The TJxcDlgGoods_UI functions
 * create the dialog, call the matching Init method before exec and hand back the result.
 */
#include "inventory/screens/JxcDlgGoods.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "inventory/screens/JxcFrameGoodsAgencyPrices.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "ui/DmBusinessModules.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/MemoHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace jxcdlggoods_detail {

// Column widths of t_Jxc_Goods.
constexpr int RemarkMaxLength = 500;

// The width of 76 leaves 4 pixels before the edit of the same row: a label at 4 ends at 80 and its
// edit starts at 84. The object name matters beyond styling, since ApplyIndustryFields finds
// labels by it.
QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& ACaption, int AX, int AY)
{
    auto* l = new QLabel(ACaption, AParent);
    l->setObjectName(QLatin1String(AName));
    l->setGeometry(AX, AY, 76, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// AMaxLength carries two meanings: a positive value limits the typing, a negative one makes the
// edit read-only, and 0 would leave it editable with no limit set here. EditPackageInfo passes -1
// because its text is composed by the code, not typed.
QLineEdit* MakeEdit(QWidget* AParent, const char* AName, int AX, int AY, int AW, int AMaxLength)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setGeometry(AX, AY, AW, 24);
    if (AMaxLength > 0)
        TCustomEditHelper::SetMaxLength(*e, AMaxLength);
    else if (AMaxLength < 0)
        e->setReadOnly(true);
    return e;
}

QToolButton* MakeSmallButton(QWidget* AParent, const char* AName, const QString& ACaption, int AX, int AY)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setText(ACaption);
    b->setGeometry(AX, AY, 40, 24);
    return b;
}

// Prices and quantities as the columns keep them: the exact decimal at 5
// places, no trailing zeros, never an exponent.
QString NumberText(double AValue)
{
    return TJxcDecimal::TextQty(AValue);
}

// Captions of one or two characters get a space on both sides so that their tabs are not too
// narrow; 备注 is padded, 商品信息 stays as it is. The captions must already be set, so Build calls this
// after the last addTab.
void PadTabCaptions(QTabWidget* ATabs)
{
    for (int i = 0; i < ATabs->count(); ++i)
        if (ATabs->tabText(i).size() <= 2)
            ATabs->setTabText(i, QLatin1Char(' ') + ATabs->tabText(i) + QLatin1Char(' '));
}

// A price that reads, for what follows the typing.
bool ReadNumber(const QLineEdit* AEdit, double& AValue)
{
    // The error text is dropped on purpose: this runs on every keystroke, where a half-typed
    // number must not raise a message. The caller only learns whether the text reads.
    QString error;
    return TJxcDecimal::ReadTyped(AEdit->text(), QString(), AValue, error);
}

// With no application object this answers false, so the dialog then behaves as on a full
// installation.
bool IsLanClient()
{
    return App() && App()->IsLanClientDeployment();
}

} // namespace jxcdlggoods_detail

using namespace jxcdlggoods_detail;

// Returns a reference to one shared function object, so assigning to the result installs the
// handler for every goods dialog. It starts empty, and ShowBusinessRecords tests for that before
// calling it.
std::function<void(QWidget*, int)>& TJxcDlgGoods::BusinessRecordsOpener()
{
    static std::function<void(QWidget*, int)> opener;
    return opener;
}

TJxcDlgGoods::TJxcDlgGoods(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    Build();
}

// Creates the pages, fills the unit list, applies deployment, permission and industry settings,
// and connects the signals last. Filling the controls here therefore runs none of this dialog's
// handlers. No record data is shown yet; that is left to the Init methods.
void TJxcDlgGoods::Build()
{
    setObjectName(QStringLiteral("JxcDlgGoods"));
    resize(640, 430);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 8, 624, 366);

    // Created without a parent because addTab below hands the page to the tab widget, which then
    // owns it and the controls on it.
    tsGoods = new QWidget;
    tsGoods->setObjectName(QStringLiteral("tsGoods"));
    const int lx = 4, ex = 84, rlx = 300, rex = 380, ew = 200;
    // Rows are 34 pixels apart for controls 24 high: row(0) is 10 and row(7) is 248, so the last
    // row ends at 272.
    auto row = [](int AIndex) { return 10 + AIndex * 34; };
    MakeLabel(tsGoods, "lblGoodsName", QStringLiteral("商品名称"), lx, row(0));
    EditGoodsName = MakeEdit(tsGoods, "EditGoodsName", ex, row(0), ew, 200);
    lblGroupName = MakeLabel(tsGoods, "lblGroupName", QStringLiteral("分  组"), rlx, row(0));
    MakeLabel(tsGoods, "lblGoodsSpec1", QStringLiteral("规格"), lx, row(1));
    EditGoodsSpec1 = MakeEdit(tsGoods, "EditGoodsSpec1", ex, row(1), ew, 100);
    MakeLabel(tsGoods, "lblGoodsSpec2", QStringLiteral("型号"), rlx, row(1));
    EditGoodsSpec2 = MakeEdit(tsGoods, "EditGoodsSpec2", rex, row(1), ew, 50);
    MakeLabel(tsGoods, "lblGoodsSpec3", QStringLiteral("品牌"), lx, row(2));
    EditGoodsSpec3 = MakeEdit(tsGoods, "EditGoodsSpec3", ex, row(2), ew, 20);
    MakeLabel(tsGoods, "lblGoodsSpec4", QStringLiteral("尺码"), rlx, row(2));
    EditGoodsSpec4 = MakeEdit(tsGoods, "EditGoodsSpec4", rex, row(2), ew, 20);
    MakeLabel(tsGoods, "lblGoodsSpec5", QStringLiteral("颜色"), lx, row(3));
    EditGoodsSpec5 = MakeEdit(tsGoods, "EditGoodsSpec5", ex, row(3), ew, 20);
    MakeLabel(tsGoods, "lblGoodsNo", QStringLiteral("货号"), rlx, row(3));
    EditGoodsNo = MakeEdit(tsGoods, "EditGoodsNo", rex, row(3), ew, 30);
    MakeLabel(tsGoods, "lblBarCode", QStringLiteral("条码"), lx, row(4));
    EditBarCode = MakeEdit(tsGoods, "EditBarCode", ex, row(4), ew, 30);
    MakeLabel(tsGoods, "lblGoodsUnit", QStringLiteral("单位"), rlx, row(4));
    cboGoodsUnit = new QComboBox(tsGoods);
    cboGoodsUnit->setObjectName(QStringLiteral("cboGoodsUnit"));
    cboGoodsUnit->setEditable(true);
    // A unit typed by hand stays in the edit part only; pressing Enter does not add it to the
    // list.
    cboGoodsUnit->setInsertPolicy(QComboBox::NoInsert);
    TCustomEditHelper::SetMaxLength(*cboGoodsUnit->lineEdit(), 10);
    cboGoodsUnit->setGeometry(rex, row(4), 100, 24);
    lblSalesPrice = MakeLabel(tsGoods, "lblSalesPrice", QStringLiteral("销售价"), lx, row(5));
    // The edit gives up 44 pixels for its button: it runs from 84 to 240, the button from 244 to
    // 284, which is where the full-width edits of the column end.
    EditSalesPrice = MakeEdit(tsGoods, "EditSalesPrice", ex, row(5), ew - 44, 20);
    btnReviseSalesPrice
        = MakeSmallButton(tsGoods, "btnReviseSalesPrice", QStringLiteral("调价"), ex + ew - 40, row(5));
    lblCostPrice = MakeLabel(tsGoods, "lblCostPrice", QStringLiteral("成本价"), rlx, row(5));
    EditCostPrice = MakeEdit(tsGoods, "EditCostPrice", rex, row(5), ew - 44, 20);
    btnReviseCostPrice
        = MakeSmallButton(tsGoods, "btnReviseCostPrice", QStringLiteral("调价"), rex + ew - 40, row(5));
    MakeLabel(tsGoods, "lblPackageInfo", QStringLiteral("包装数量"), lx, row(6));
    EditPackageInfo = MakeEdit(tsGoods, "EditPackageInfo", ex, row(6), ew - 44, -1);
    btnPackageInfo = MakeSmallButton(tsGoods, "btnPackageInfo", QStringLiteral("修改"), ex + ew - 40, row(6));
    btnStockQty = new QPushButton(QStringLiteral("当前库存"), tsGoods);
    btnStockQty->setObjectName(QStringLiteral("btnStockQty"));
    btnStockQty->setGeometry(rlx + 6, row(6), 70, 24);
    EditStockQty = MakeEdit(tsGoods, "EditStockQty", rex, row(6), ew, -1);
    MakeLabel(tsGoods, "lblLowerLimit", QStringLiteral("库存下限"), lx, row(7));
    EditLowerLimit = MakeEdit(tsGoods, "EditLowerLimit", ex, row(7), ew, 10);
    MakeLabel(tsGoods, "lblWeight", QStringLiteral("重量"), rlx, row(7));
    EditWeight = MakeEdit(tsGoods, "EditWeight", rex, row(7), ew - 44, 20);
    auto* kg = new QLabel(QStringLiteral("KG"), tsGoods);
    kg->setObjectName(QStringLiteral("lblKG"));
    kg->setGeometry(rex + ew - 40, row(7), 40, 24);
    // On the group label's row, where the right column's edits stand.
    frmGroup = TFrameGroupComboBoxFactory::CreateAt(tsGoods, lblGroupName, EditGoodsSpec2);
    frmGroup->setObjectName(QStringLiteral("frmGroup"));
    frmGroup->SetGroupKind(gkJxcGoods);
    // Combo and "新建分组" together as wide as the edits of the column.
    frmGroup->SetComboWidth(ew - TFrameGroupComboBox::ButtonWidth - TFrameGroupComboBox::Gap);
    PageControl->addTab(tsGoods, QStringLiteral("商品信息"));

    tsAgencyPrices = new QWidget;
    tsAgencyPrices->setObjectName(QStringLiteral("tsAgencyPrices"));
    frmAgencyPrices = new TJxcFrameGoodsAgencyPrices(tsAgencyPrices);
    frmAgencyPrices->setGeometry(0, 0, 620, 330);
    PageControl->addTab(tsAgencyPrices, QStringLiteral("代理价格"));

    tsPicture = new QWidget;
    tsPicture->setObjectName(QStringLiteral("tsPicture"));
    auto* bar = new QFrame(tsPicture);
    bar->setObjectName(QStringLiteral("pnlPictureToolbar"));
    bar->setFrameShape(QFrame::NoFrame); // no bevels
    bar->setGeometry(0, 0, 620, 34);
    btnSelectPicture = new QToolButton(bar);
    btnSelectPicture->setObjectName(QStringLiteral("btnSelectPicture"));
    btnSelectPicture->setText(QStringLiteral("选择图片"));
    btnSelectPicture->setGeometry(4, 4, 80, 26);
    btnDeletePicture = new QToolButton(bar);
    btnDeletePicture->setObjectName(QStringLiteral("btnDeletePicture"));
    btnDeletePicture->setText(QStringLiteral("删除图片"));
    btnDeletePicture->setGeometry(88, 4, 80, 26);
    // Stands on the same spot as the two picture buttons. That works because the visibility set
    // further down shows either the buttons or this note.
    lblLanClientPicture = new QLabel(QStringLiteral("分机版：只能查看图片，不能添加、删除图片"), bar);
    lblLanClientPicture->setObjectName(QStringLiteral("lblLanClientPicture"));
    lblLanClientPicture->setGeometry(4, 4, 400, 26);
    imgPicture = new QLabel(tsPicture);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setGeometry(4, 38, 610, 290);
    imgPicture->setAlignment(Qt::AlignCenter);
    imgPicture->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so clicks on the picture are caught in eventFilter.
    imgPicture->installEventFilter(this);
    PageControl->addTab(tsPicture, QStringLiteral("商品图片"));

    tsRemark = new QWidget;
    tsRemark->setObjectName(QStringLiteral("tsRemark"));
    MemoRemark = new QPlainTextEdit(tsRemark);
    MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
    MemoRemark->setGeometry(6, 6, 606, 280);
    // The same constant feeds the size property, the typing limit and the note below the memo, so
    // the number the user reads cannot drift from the one enforced.
    MemoRemark->setProperty(DataFieldSizeProperty, RemarkMaxLength);
    TCustomMemoHelper::SetMaxLength(*MemoRemark, RemarkMaxLength);
    lblRemarkNote = new QLabel(QStringLiteral("注：最多可输入%1个字符").arg(RemarkMaxLength), tsRemark);
    lblRemarkNote->setObjectName(QStringLiteral("lblRemarkNote"));
    lblRemarkNote->setGeometry(6, 292, 300, 20);
    PageControl->addTab(tsRemark, QStringLiteral("备注"));

    tsOther = new QWidget;
    tsOther->setObjectName(QStringLiteral("tsOther"));
    // This caption is longer than the others and needs 90 pixels instead of 76; it ends at 94,
    // before the edit at 100.
    MakeLabel(tsOther, "lblGoodsIDString", QStringLiteral("商品唯一编号"), 4, 10)->setFixedWidth(90);
    EditGoodsIDString = MakeEdit(tsOther, "EditGoodsIDString", 100, 10, 160, -1);
    auto* note = new QLabel(QStringLiteral("（商品唯一编号由系统自动产生，不能修改）"), tsOther);
    note->setObjectName(QStringLiteral("lblGoodsIDNote"));
    note->setGeometry(268, 10, 330, 24);
    PageControl->addTab(tsOther, QStringLiteral("其它"));
    PadTabCaptions(PageControl);
    PageControl->setCurrentIndex(0);

    // Units in use, an empty item, the usual units not yet listed, an empty item.
    TJxcGoodsUtils::FillCbo_GoodsUnits(cboGoodsUnit);
    cboGoodsUnit->addItem(QString());
    // A usual unit is added only when no item matches it exactly, so one already listed as in use
    // does not appear twice.
    for (const QString& unit :
        QStringLiteral("个,只,支,根,把,台,瓶,盒,箱,件,公斤,斤,升,吨").split(QLatin1Char(',')))
        if (!unit.isEmpty() && cboGoodsUnit->findText(unit, Qt::MatchExactly) < 0)
            cboGoodsUnit->addItem(unit);
    cboGoodsUnit->addItem(QString());

    const bool lanClient = IsLanClient();
    btnSelectPicture->setVisible(!lanClient);
    btnDeletePicture->setVisible(!lanClient);
    lblLanClientPicture->setVisible(lanClient);
    // Without the permission the cost controls are only hidden. EditCostPrice is still filled by
    // RecordToControls and read by ControlsToRecord, so saving a modification keeps the stored
    // cost price instead of clearing it.
    const bool showCost = TEmployeePermissionUI::AllowShowCost();
    for (QWidget* w : std::initializer_list<QWidget*> {lblCostPrice, EditCostPrice, btnReviseCostPrice})
        w->setVisible(showCost);
    ApplyIndustryFields();

    // Keeps the agency price page in step with the sales price, whether typed or set by code.
    // While the text does not read as a number, the page keeps the last price that did.
    connect(EditSalesPrice, &QLineEdit::textChanged, this, [this] {
        double price = 0;
        if (ReadNumber(EditSalesPrice, price))
            frmAgencyPrices->SetNormalSalesPrice(price);
    });
    connect(cboGoodsUnit, &QComboBox::editTextChanged, this, [this] { DisplayPackageInfo(); });
    connect(btnReviseSalesPrice, &QToolButton::clicked, this, [this] { RevisePrice(EditSalesPrice); });
    connect(btnReviseCostPrice, &QToolButton::clicked, this, [this] { RevisePrice(EditCostPrice); });
    connect(btnPackageInfo, &QToolButton::clicked, this, [this] { EditPackage(); });
    connect(btnStockQty, &QPushButton::clicked, this, [this] { ShowBusinessRecords(); });
    connect(btnSelectPicture, &QToolButton::clicked, this, [this] { SelectPicture(); });
    connect(btnDeletePicture, &QToolButton::clicked, this, [this] { DeletePicture(); });
    // The picture is fetched only when its page is first brought forward, so opening the dialog
    // for other edits does not wait for it.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (PageControl->widget(AIndex) == tsPicture)
            LoadPictureOnce();
    });
}

// The base class runs first and so still sees IsFirstActive as it stood on entry.
void TJxcDlgGoods::FormActivate()
{
    TBaseDlgOKCancel::FormActivate();
    IsFirstActive = false;
}

// Relies on a naming rule: each label is called "lbl" plus the field name used in the table, such
// as lblGoodsSpec1 for GoodsSpec1. A label renamed in Build would simply not be found and would
// stay enabled.
void TJxcDlgGoods::ApplyIndustryFields()
{
    // Fields the shop does not use stay editable, only greyed.
    const std::pair<const char*, QLineEdit*> fields[] = {{"GoodsSpec1", EditGoodsSpec1},
        {"GoodsSpec2", EditGoodsSpec2}, {"GoodsSpec3", EditGoodsSpec3}, {"GoodsSpec4", EditGoodsSpec4},
        {"GoodsSpec5", EditGoodsSpec5}, {"GoodsNo", EditGoodsNo}, {"BarCode", EditBarCode}};
    for (const auto& [name, edit] : fields) {
        const bool used = TJxcIndustryProcedure::IsGoodsFieldSelected(QLatin1String(name));
        if (auto* label = tsGoods->findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(name)))
            label->setEnabled(used);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, used ? QColor(Qt::black) : QColor(Qt::gray));
        edit->setPalette(p);
        // Records the answer on the edit itself, so it can be queried without reading the text
        // colour.
        edit->setProperty("IndustryFieldInUse", used);
    }
}

// A group of 0 means the caller has no preference, and the remembered group is used instead.
// FGoodsID stays 0 for goods not stored yet, which is what ShowBusinessRecords checks.
void TJxcDlgGoods::Init_ForAdd(int AGroupID)
{
    FGoodsID = 0;
    FRecord = TJxcGoods();
    FRecord.GroupID = AGroupID != 0 ? AGroupID : TJxcGoodsDialogMemory::LastGroupID;
    FRecord.GoodsUnit = TJxcGoodsDialogMemory::LastGoodsUnit;
    FRecord.GoodsID = TJxcGoodsDB::GetNextGoodsID(); // shown now; taken again at save time
    setWindowTitle(QStringLiteral("新建/添加商品"));
    RecordToControls();
}

// Prepares new goods from a cached record. A missing list and an unknown key are treated alike:
// the user is told here and false is returned, so the caller adds no message of its own.
bool TJxcDlgGoods::Init_Copy(int AOldGoodsID)
{
    FGoodsID = 0;
    const TJxcGoods* old = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AOldGoodsID) : nullptr;
    if (!old) {
        TProcedure::MsgBox(
            this, QStringLiteral("要复制的商品不存在，可能已被删除！"), QString(), MsgFlags::IconStop);
        return false;
    }
    // Starts from an empty record and takes over chosen fields only. Goods number, bar code,
    // stock, lower limit, remark, agency prices and picture are left out, so the copy does not
    // share identifying codes with the old goods. A field added to TJxcGoods must be listed below
    // to be copied.
    FRecord = TJxcGoods();
    FRecord.GoodsID = TJxcGoodsDB::GetNextGoodsID();
    FRecord.GoodsName = old->GoodsName;
    FRecord.GroupID = old->GroupID;
    FRecord.GoodsUnit = old->GoodsUnit;
    FRecord.SalesPrice = old->SalesPrice;
    FRecord.CostPrice = old->CostPrice;
    FRecord.PackageIncluded = old->PackageIncluded;
    FRecord.PackageUnit = old->PackageUnit;
    FRecord.GoodsSpec1 = old->GoodsSpec1;
    FRecord.GoodsSpec2 = old->GoodsSpec2;
    FRecord.GoodsSpec3 = old->GoodsSpec3;
    FRecord.GoodsSpec4 = old->GoodsSpec4;
    FRecord.GoodsSpec5 = old->GoodsSpec5;
    FRecord.Weight = old->Weight;
    setWindowTitle(QStringLiteral("复制，保存为新商品"));
    RecordToControls();
    return true;
}

// Reads the record from the database rather than from the cached list. A failure is returned
// without a message; Show_ForModify reports it.
bool TJxcDlgGoods::Init_Modify(int AGoodsID)
{
    FGoodsID = AGoodsID;
    FRecord = TJxcGoods();
    if (!FRecord.LoadFromDB_ByGoodsID(AGoodsID))
        return false;
    setWindowTitle(QStringLiteral("修改 - %1").arg(FRecord.GoodsName));
    RecordToControls();
    frmGroup->ShowStoredGroupID(FRecord.GroupID);
    // Only this Init method loads the agency prices, matching ControlsToRecord, which reads them
    // back only when modifying. The sales price is passed again because RecordToControls set the
    // edit before the list items were created, and the display comes last so that it shows both
    // price and stored text.
    frmAgencyPrices->Sub_CreateListItems();
    frmAgencyPrices->SetNormalSalesPrice(FRecord.SalesPrice);
    frmAgencyPrices->SetAgencyPricesText(FRecord.AgencyPrices);
    frmAgencyPrices->Sub_DisplayItems();
    return true;
}

// Needs FRecord complete before it starts, because setting the unit and the sales price fires the
// handlers connected in Build. Stock quantity and the goods ID string are for display and are not
// read back.
void TJxcDlgGoods::RecordToControls()
{
    EditGoodsName->setText(FRecord.GoodsName);
    frmGroup->SetCurrentGroupID(FRecord.GroupID);
    EditGoodsSpec1->setText(FRecord.GoodsSpec1);
    EditGoodsSpec2->setText(FRecord.GoodsSpec2);
    EditGoodsSpec3->setText(FRecord.GoodsSpec3);
    EditGoodsSpec4->setText(FRecord.GoodsSpec4);
    EditGoodsSpec5->setText(FRecord.GoodsSpec5);
    EditGoodsNo->setText(FRecord.GoodsNo);
    EditBarCode->setText(FRecord.BarCode);
    cboGoodsUnit->setEditText(FRecord.GoodsUnit);
    EditSalesPrice->setText(NumberText(FRecord.SalesPrice));
    EditCostPrice->setText(NumberText(FRecord.CostPrice));
    EditStockQty->setText(NumberText(FRecord.StockQty));
    EditLowerLimit->setText(QString::number(FRecord.LowerLimit));
    EditWeight->setText(NumberText(FRecord.Weight));
    MemoRemark->setPlainText(FRecord.Remark);
    EditGoodsIDString->setText(FRecord.GoodsIDString());
    // Called explicitly because the combo signals only when its text changes; a record whose unit
    // equals the text already there would otherwise show no package text.
    DisplayPackageInfo();
}

bool TJxcDlgGoods::ControlsToRecord()
{
    // Read as typed (TJxcTypedNumbers): a field that does not read is named
    // with what was typed, its page brought forward.
    // Both prices within the one bound of a typed price, the weight within its column.
    struct TNumber {
        QLineEdit* Edit;
        const char* Name;
        int Precision;
    };
    const TNumber numbers[] = {{EditSalesPrice, "销售价", TJxcDecimal::PricePrecision},
        {EditCostPrice, "成本价", TJxcDecimal::PricePrecision}, {EditWeight, "重量", 18}};
    // Filled in the order of the table above: 0 is the sales price, 1 the cost price, 2 the
    // weight. The table, the loop bound and the indices used further down have to change together.
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!TJxcTypedNumbers::ReadMoney(
                numbers[i].Edit, QString::fromUtf8(numbers[i].Name), values[i], numbers[i].Precision))
            return false;
    int lowerLimit = 0;
    // The bounds are the whole int range, so negative limits are accepted and only text that is no
    // integer, or does not fit, is refused.
    if (!TTypedEdit::ReadInteger(EditLowerLimit, QStringLiteral("库存下限"), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), lowerLimit))
        return false;
    // FRecord is written only from here on, after all four numbers have been read. A field that
    // does not read thus leaves the record as it was, not half updated.
    FRecord.GoodsName = EditGoodsName->text();
    FRecord.GoodsSpec1 = EditGoodsSpec1->text();
    FRecord.GoodsSpec2 = EditGoodsSpec2->text();
    FRecord.GoodsSpec3 = EditGoodsSpec3->text();
    FRecord.GoodsSpec4 = EditGoodsSpec4->text();
    FRecord.GoodsSpec5 = EditGoodsSpec5->text();
    FRecord.GoodsNo = EditGoodsNo->text();
    FRecord.BarCode = EditBarCode->text();
    FRecord.GoodsUnit = cboGoodsUnit->currentText();
    FRecord.SalesPrice = values[0];
    FRecord.CostPrice = values[1];
    FRecord.Weight = values[2];
    FRecord.LowerLimit = lowerLimit;
    FRecord.Remark = MemoRemark->toPlainText();
    FRecord.GroupID = frmGroup->CurrentGroupID();
    // New goods get their agency prices by a later modification.
    FRecord.AgencyPrices = IsModifying() ? frmAgencyPrices->AgencyPricesText() : QString();
    return true;
}

// Mixes two sources: the goods unit as it stands in the combo now, and the package count and unit
// from FRecord. The text therefore follows the unit while it is being typed, before anything is
// saved.
void TJxcDlgGoods::DisplayPackageInfo()
{
    EditPackageInfo->setText(TJxcGoodsUtils::MakePackageInfo(
        FRecord.PackageIncluded, cboGoodsUnit->currentText(), FRecord.PackageUnit));
}

// Checks the name, collects the controls, then stores; false means nothing was stored. A name made
// only of blanks counts as empty, and the goods page is brought forward first so that the name
// edit can take the focus.
bool TJxcDlgGoods::CheckAndSave()
{
    if (EditGoodsName->text().trimmed().isEmpty()) {
        PageControl->setCurrentWidget(tsGoods);
        TProcedure::MsgBox(this, QStringLiteral("商品名称不能为空，请输入！"), QString(), MsgFlags::IconStop);
        EditGoodsName->setFocus();
        return false;
    }
    if (!ControlsToRecord())
        return false;
    // Serves both outcomes: after a failed save it holds the reason, after a successful one it may
    // hold a warning, which is shown without turning the result into a failure.
    QString message;
    const bool saved = IsModifying()
        ? TJxcGoodsSave::Save_ForModify(FRecord, FPictureState, FLastSelectedPictureFilePath, message)
        : TJxcGoodsSave::Save_ForAdd(FRecord, FPictureState, FLastSelectedPictureFilePath, message);
    if (!saved) {
        // Nothing stored: the user can try again or cancel.
        TProcedure::MsgBox(this, message, QString(), MsgFlags::IconStop);
        // A failed add takes a fresh number for the next attempt, since the one tried may no
        // longer be free. A modification must keep its key, so it is left alone.
        if (!IsModifying())
            FRecord.GoodsID = TJxcGoodsDB::GetNextGoodsID();
        EditGoodsIDString->setText(FRecord.GoodsIDString());
        return false;
    }
    if (!message.isEmpty())
        TProcedure::MsgBox(this, message, QString(), MsgFlags::IconWarning);
    return true;
}

// --- pictures ---

void TJxcDlgGoods::LoadPictureOnce()
{
    // Any other state means the picture was already loaded, or that the user has selected or
    // deleted one. Loading again on a return to the page would overwrite that choice.
    if (FPictureState != psNone)
        return;
    const TApp* app = App();
    // Leaves the state at psNone, so the next visit to the page comes through here again.
    if (!app || app->IsMakerDeployment())
        return;
    if (app->IsLanClientDeployment())
        TJxcGoodsPictureAccess::TryLoadPictureFromMaster(FPicture, FRecord.PictureFileName);
    else
        TJxcGoodsPictureAccess::TryLoadPictureFromFile(FPicture, FRecord.PictureFileName);
    // Set whether or not a picture was found, so goods without one are tried once per dialog and
    // then show an empty label.
    FPictureState = psLoaded;
    DisplayPicture();
}

// Only the pixmap on the label is reduced; FPicture keeps its full size for ShowPictureView.
void TJxcDlgGoods::DisplayPicture()
{
    if (FPicture.isNull()) {
        imgPicture->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(FPicture);
    // Pictures are shrunk to fit but never enlarged. On the 610 x 290 label a picture of 1220 x
    // 290 becomes 610 x 145, while one of 300 x 200 is shown as it is.
    if (pixmap.width() > imgPicture->width() || pixmap.height() > imgPicture->height())
        pixmap = pixmap.scaled(imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgPicture->setPixmap(pixmap);
}

void TJxcDlgGoods::SelectPicture()
{
    if (IsLanClient()) {
        TProcedure::MsgBox(this, QStringLiteral("分机版不能执行本操作！"), QString(), MsgFlags::IconStop);
        return;
    }
    const QString path = Ui().OpenFileDialog(QStringLiteral("选择图片"),
        QStringLiteral("图片文件|*.jpg;*.jpeg;*.png;*.bmp;*.gif|所有文件|*.*"), QString());
    if (path.isEmpty())
        return;
    // Loaded into a local image first, so a file that cannot be opened leaves the present picture,
    // path and state untouched.
    QImage image;
    if (!image.load(path)) {
        TProcedure::MsgBox(
            this, QStringLiteral("无法打开图片文件：%1").arg(path), QString(), MsgFlags::IconStop);
        return;
    }
    FPicture = image;
    // Nothing is stored yet. CheckAndSave passes the path together with psSelected to the save
    // routines, so cancelling the dialog drops the selection.
    FLastSelectedPictureFilePath = path;
    FPictureState = psSelected;
    DisplayPicture();
}

void TJxcDlgGoods::DeletePicture()
{
    if (IsLanClient()) {
        TProcedure::MsgBox(this, QStringLiteral("分机版不能执行本操作！"), QString(), MsgFlags::IconStop);
        return;
    }
    // Clears the picture in the dialog only. The path is emptied too, so that a file selected
    // earlier is not passed along with psDeleted.
    FPicture = QImage();
    FLastSelectedPictureFilePath.clear();
    FPictureState = psDeleted;
    DisplayPicture();
}

void TJxcDlgGoods::ShowPictureView()
{
    if (!FPicture.isNull())
        TDlgImageView_UI::Show_ByImage(this, FPicture, EditGoodsName->text());
}

// Reacts to the release of any mouse button over the picture and consumes the event; everything
// else goes on to the base class.
bool TJxcDlgGoods::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == imgPicture && AEvent->type() == QEvent::MouseButtonRelease) {
        ShowPictureView();
        return true;
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

// --- detail dialogs ---

void TJxcDlgGoods::RevisePrice(QLineEdit* APriceEdit)
{
    btnOKClick();
    // The price being revised as typed: letters are named, never revised as 0.
    double oldPrice = 0;
    // The edit passed in decides which price name appears in the message, so one method serves
    // both revise buttons.
    if (!TJxcTypedNumbers::ReadPrice(APriceEdit,
            APriceEdit == EditCostPrice ? QStringLiteral("成本价") : QStringLiteral("销售价"), oldPrice))
        return;
    double rate = 0;
    if (!TJxcDlgRevisePriceSingle_UI::Show(this, rate, oldPrice))
        return;
    // The rate is a factor, not a difference: 80 with a rate of 0.9 gives 72. The result is
    // formatted to at most 5 places, and for the sales price setText also passes the new value on
    // to the agency price page.
    APriceEdit->setText(NumberText(oldPrice * rate));
    APriceEdit->setFocus();
    APriceEdit->selectAll();
}

void TJxcDlgGoods::EditPackage()
{
    // The dialog works on copies, so cancelling it leaves the record unchanged.
    QString unit = FRecord.PackageUnit;
    int included = FRecord.PackageIncluded;
    if (!TJxcDlgInputPackageInfo_UI::Show(this, cboGoodsUnit->currentText(), unit, included))
        return;
    // Written straight into FRecord, since EditPackageInfo only displays the composed text and
    // ControlsToRecord does not read it. The values reach the database with the next save.
    FRecord.PackageUnit = unit;
    FRecord.PackageIncluded = included;
    DisplayPackageInfo();
}

void TJxcDlgGoods::ShowBusinessRecords()
{
    // Goods being added or copied have no key to look records up by, so the user is told that
    // there is nothing to show.
    if (FGoodsID <= 0) {
        TProcedure::MsgBox(
            this, QStringLiteral("商品未保存，库存为0，没有相关的商品数据！"), QString(), MsgFlags::IconStop);
        return;
    }
    // Without an installed handler the user gets the text for a missing business module instead.
    if (BusinessRecordsOpener())
        BusinessRecordsOpener()(this, FGoodsID);
    else
        TProcedure::MsgBox(this, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

// --- TJxcDlgGoods_UI ---

int TJxcDlgGoods_UI::Show_ForAdd(QWidget* AOwner, int AGroupID)
{
    // The dialog lives on the stack, so the key has to be read from it before returning. 0 stands
    // for a cancelled dialog.
    TJxcDlgGoods dlg(AOwner);
    dlg.Init_ForAdd(AGroupID);
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return dlg.SavedGoodsID();
}

int TJxcDlgGoods_UI::Show_ForCopy(QWidget* AOwner, int AOldGoodsID)
{
    TJxcDlgGoods dlg(AOwner);
    // Init_Copy has already told the user why it failed, so this returns 0 quietly, the same value
    // as for Cancel.
    if (!dlg.Init_Copy(AOldGoodsID))
        return 0;
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return dlg.SavedGoodsID();
}

bool TJxcDlgGoods_UI::Show_ForModify(QWidget* AOwner, int AGoodsID)
{
    TJxcDlgGoods dlg(AOwner);
    // The message is owned by AOwner because the dialog itself has not been shown at this point.
    // The caller gets false both here and on Cancel.
    if (!dlg.Init_Modify(AGoodsID)) {
        TProcedure::MsgBox(
            AOwner, QStringLiteral("该商品不存在，可能已被删除！"), QString(), MsgFlags::IconStop);
        return false;
    }
    return dlg.exec() == QDialog::Accepted;
}
