/*
 * Builds the small modal windows for package info, price revision, picture viewing and quantities,
 * with fixed positions set in the constructors. Each static Show makes its dialog on the stack,
 * fills it through Init_, runs it, and copies the result to the caller's references only after OK.
 * While the user types, change signals redraw a read-only preview that takes unreadable numbers as
 * 0. The stricter reading happens in CheckAndSave, in the windows that override it. No dialog here
 * writes to the database.
 */
#include "inventory/screens/JxcGoodsDialogs.h"

#include "app/Procedure.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "utils/system/UiServices.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/TypedEdit.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace jxcgoodsdialogs_detail {

QLabel* MakeLabel(QWidget* AParent, const QString& ACaption, int AX, int AY, int AW = 80)
{
    auto* l = new QLabel(ACaption, AParent);
    l->setGeometry(AX, AY, AW, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* MakeEdit(QWidget* AParent, const char* AName, int AX, int AY, int AW, bool AReadOnly = false)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setGeometry(AX, AY, AW, 24);
    e->setReadOnly(AReadOnly);
    return e;
}

QComboBox* MakeCombo(QWidget* AParent, const char* AName, const QStringList& AItems, int AX, int AY, int AW)
{
    auto* c = new QComboBox(AParent);
    c->setObjectName(QLatin1String(AName));
    c->setEditable(true);
    // With NoInsert a unit typed by hand stays in the edit part and is not added to the drop-down
    // items.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(AItems);
    c->setGeometry(AX, AY, AW, 24);
    return c;
}

// Lenient reading for fields that may be half typed: empty or unreadable text counts as 0 and no
// message appears, so it can run at each keystroke.
double NumberOrZero(const QString& AText)
{
    double v = 0;
    return prim::TryStrToFloat(AText.trimmed(), v) ? v : 0;
}

// Only whole numbers within the int range count: " 12 " gives 12, while "12.5", "" and
// "99999999999" give 0.
int IntOrZero(const QString& AText)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace jxcgoodsdialogs_detail

using namespace jxcgoodsdialogs_detail;

// --- package info ---

TJxcDlgInputPackageInfo::TJxcDlgInputPackageInfo(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgInputPackageInfo"));
    setWindowTitle(QStringLiteral("修改包装数量"));
    MakeLabel(this, QStringLiteral("包装数量："), 10, 24);
    EditPackageIncluded = MakeEdit(this, "EditPackageIncluded", 94, 23, 70);
    MakeLabel(this, QStringLiteral("包装单位："), 170, 24);
    cboPackageUnit = MakeCombo(this, "cboPackageUnit",
        {QString(), QStringLiteral("件"), QStringLiteral("箱"), QStringLiteral("盒"), QStringLiteral("包"),
            QString()},
        254, 23, 80);
    // The goods' package unit column holds 10 characters: an 11th would
    // only fail the goods' save later, with no word of which field.
    TCustomEditHelper::SetMaxLength(*cboPackageUnit->lineEdit(), 10);
    MakeLabel(this, QStringLiteral("包装说明："), 10, 60);
    EditPackageInfo = MakeEdit(this, "EditPackageInfo", 94, 59, 240, true);
    connect(EditPackageIncluded, &QLineEdit::textChanged, this, [this] { DisplayInfo(); });
    connect(cboPackageUnit, &QComboBox::editTextChanged, this, [this] { DisplayInfo(); });
    resize(360, 150);
}

void TJxcDlgInputPackageInfo::Init_(
    const QString& AGoodsUnit, const QString& APackageUnit, int APackageIncluded)
{
    // Must be set before the fields: the setText calls below already run DisplayInfo through the
    // change signals, and it reads this unit.
    FGoodsUnit = AGoodsUnit;
    EditPackageIncluded->setText(QString::number(APackageIncluded));
    cboPackageUnit->setEditText(APackageUnit);
    DisplayInfo();
}

int TJxcDlgInputPackageInfo::PackageIncluded() const
{
    return IntOrZero(EditPackageIncluded->text());
}

QString TJxcDlgInputPackageInfo::PackageUnit() const
{
    return cboPackageUnit->currentText().trimmed();
}

// The number read here is only a test and is dropped; after OK, Show reads the same text again
// through PackageIncluded. The lower bound of 0 admits a goods without a package.
bool TJxcDlgInputPackageInfo::CheckAndSave()
{
    int included = 0;
    return TTypedEdit::ReadInteger(
        EditPackageIncluded, QStringLiteral("包装数量"), 0, std::numeric_limits<int>::max(), included);
}

void TJxcDlgInputPackageInfo::DisplayInfo()
{
    EditPackageInfo->setText(TJxcGoodsUtils::MakePackageInfo(PackageIncluded(), FGoodsUnit, PackageUnit()));
}

// On Cancel both references keep the caller's values. They serve as input for the start texts and
// as output after OK.
bool TJxcDlgInputPackageInfo_UI::Show(
    QWidget* AOwner, const QString& AGoodsUnit, QString& APackageUnit, int& APackageIncluded)
{
    TJxcDlgInputPackageInfo dlg(AOwner);
    dlg.Init_(AGoodsUnit, APackageUnit, APackageIncluded);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    APackageIncluded = dlg.PackageIncluded();
    APackageUnit = dlg.PackageUnit();
    return true;
}

// --- price revision ---

TJxcDlgRevisePriceSingle::TJxcDlgRevisePriceSingle(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgRevisePriceSingle"));
    setWindowTitle(QStringLiteral("价格调整 - 请输入调价系数"));
    MakeLabel(this, QStringLiteral("原价："), 10, 16);
    EditOldPrice = MakeEdit(this, "EditOldPrice", 94, 15, 120, true);
    MakeLabel(this, QStringLiteral("调价系数："), 10, 48);
    EditRate = MakeEdit(this, "EditRate", 94, 47, 120);
    MakeLabel(this, QStringLiteral("新价："), 10, 80);
    EditNewPrice = MakeEdit(this, "EditNewPrice", 94, 79, 120, true);
    MemoHelp = new QPlainTextEdit(this);
    MemoHelp->setObjectName(QStringLiteral("MemoHelp"));
    MemoHelp->setReadOnly(true);
    MemoHelp->setGeometry(230, 15, 250, 150);
    MemoHelp->setPlainText(QStringLiteral("新价 = 原价 * 调价系数\r\n\r\n"
                                          "示例1：调价系数1.05，表示价格上调5%\r\n"
                                          "示例2：调价系数1.10，表示价格上调10%\r\n\r\n"
                                          "示例3：调价系数0.95，表示价格下调5%\r\n"
                                          "示例4：调价系数0.90，表示价格下调10%"));
    connect(EditRate, &QLineEdit::textChanged, this, [this] { DisplayNewPrice(); });
    resize(496, 228);
}

void TJxcDlgRevisePriceSingle::Init_(double AOldPrice)
{
    // Set before the rate, because filling EditRate already runs DisplayNewPrice, which multiplies
    // this value.
    FOldPrice = AOldPrice;
    // Both prices as the price field holds them (up to 5 decimals): the new
    // one shown is the one written, never a cent rounding of it.
    EditOldPrice->setText(TJxcDecimal::Text2To5(AOldPrice));
    EditRate->setText(TJxcGoodsDialogMemory::LastRevisePriceRate);
    // An empty remembered rate raises no textChanged on the still empty field, so the new price
    // would stay blank without this call; with it, the rate counts as 0.
    DisplayNewPrice();
}

// The rate is focused and selected after the base class has done its own work, so the first digit
// typed replaces the proposed rate.
void TJxcDlgRevisePriceSingle::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    EditRate->setFocus();
    EditRate->selectAll();
}

void TJxcDlgRevisePriceSingle::DisplayNewPrice()
{
    // An old price of 12.5 with the rate 1.05 gives 13.125, shown with all three decimals. A rate
    // that cannot be read yet counts as 0, so the new price shows as zero until the text is a
    // number.
    EditNewPrice->setText(TJxcDecimal::Text2To5(FOldPrice * NumberOrZero(EditRate->text())));
}

bool TJxcDlgRevisePriceSingle::CheckAndSave()
{
    // One call does both jobs: it fills FRate, which Rate() hands out, and returns the refusal
    // text, where empty means accepted. Rate() therefore has a meaning only after OK.
    const QString error = TJxcGoodsSave::CheckRevisePriceRate(EditRate->text(), FRate);
    if (error.isEmpty())
        return true;
    TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
    EditRate->setFocus();
    EditRate->selectAll();
    return false;
}

// Only the rate leaves the window. The old price feeds the preview, and the caller applies the
// rate itself.
bool TJxcDlgRevisePriceSingle_UI::Show(QWidget* AOwner, double& ARate, double AOldPrice)
{
    TJxcDlgRevisePriceSingle dlg(AOwner);
    dlg.Init_(AOldPrice);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ARate = dlg.Rate();
    return true;
}

// --- picture viewer ---

TDlgImageView::TDlgImageView(QWidget* AOwner)
    : TBaseBasicForm(AOwner)
{
    setObjectName(QStringLiteral("DlgImageView"));
    setWindowTitle(QStringLiteral("岚杉图片查看器"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("pnlTopToolbar"));
    toolbar->setFixedHeight(39);
    TControlHelper::SetAlign(toolbar, alTop);
    btnClose = new QToolButton(toolbar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("关闭返回"));
    btnClose->setAutoRaise(true);
    btnClose->setGeometry(4, 4, 90, 29);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    TControlHelper::SetAlign(ScrollBox1, alClient);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it together with the label on it.
    auto* canvas = new QWidget;
    Image1 = new QLabel(canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(5, 5);
    ScrollBox1->setWidget(canvas);
    resize(800, 600);
}

void TDlgImageView::Init_(const QImage& AImage, const QString& ASubTitle)
{
    Image1->setPixmap(QPixmap::fromImage(AImage));
    Image1->resize(AImage.size());
    // The scroll area does not resize its widget, so the canvas needs its size set here to make
    // the scroll bars fit. The 10 extra pixels are the 5 pixel offset of the label on each side:
    // an 800 x 600 picture gets an 810 x 610 canvas.
    ScrollBox1->widget()->resize(AImage.width() + 10, AImage.height() + 10);
    // The subtitle is appended to the current title, so Init_ is meant to run once per window, as
    // Show_ByImage does with a new one each time.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + ASubTitle);
}

void TDlgImageView::FormShow()
{
    TBaseBasicForm::FormShow();
    // Maximised means the whole work area, also where no window manager
    // maximises it.
    const QRect area = TScreenWorkArea::Get(this);
    // With no known work area the rectangle is empty and the window keeps the geometry it has.
    if (!area.isEmpty())
        setGeometry(area);
}

void TDlgImageView::wheelEvent(QWheelEvent* AEvent)
{
    // One line per wheel notch: towards the user scrolls down.
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->triggerAction(AEvent->angleDelta().y() < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                    : QAbstractSlider::SliderSingleStepSub);
    AEvent->accept();
}

void TDlgImageView_UI::Show_ByImage(QWidget* AOwner, const QImage& AImage, const QString& ASubTitle)
{
    TDlgImageView dlg(AOwner);
    dlg.Init_(AImage, ASubTitle);
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}

// --- number quantity ---

TJxcDlgInputNumberQty::TJxcDlgInputNumberQty(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgInputNumberQty"));
    setWindowTitle(QStringLiteral("请输入数量"));
    MakeLabel(this, QStringLiteral("数量："), 10, 30);
    EditQty = MakeEdit(this, "EditQty", 94, 29, 190);
    EditQty->setText(QStringLiteral("1"));
    resize(326, 130);
}

// The quantity replaces the "1" set by the constructor and is selected, so typing overwrites it.
void TJxcDlgInputNumberQty::Init_(double AQty)
{
    EditQty->setText(TQtyUtils::FormatG(AQty));
    EditQty->selectAll();
}

double TJxcDlgInputNumberQty::Qty() const
{
    return NumberOrZero(EditQty->text());
}

// On Cancel AQty keeps its value. After OK it receives Qty(), which is 0 for text that does not
// parse as a number.
bool TJxcDlgInputNumberQty_UI::Show(QWidget* AOwner, double& AQty)
{
    TJxcDlgInputNumberQty dlg(AOwner);
    dlg.Init_(AQty);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    AQty = dlg.Qty();
    return true;
}

// --- package quantity ---

TJxcDlgInputPackageQty::TJxcDlgInputPackageQty(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgInputPackageQty"));
    setWindowTitle(QStringLiteral("请输入件数"));
    MakeLabel(this, QStringLiteral("件数箱数"), 10, 16);
    EditWholeQty = MakeEdit(this, "EditWholeQty", 94, 15, 80);
    cboPackageName = MakeCombo(this, "cboPackageName",
        {QStringLiteral("件"), QStringLiteral("箱"), QStringLiteral("盒"), QStringLiteral("包"),
            QStringLiteral("桶")},
        180, 15, 70);
    MakeLabel(this, QStringLiteral("内含数量"), 10, 48);
    EditPackageIncluded = MakeEdit(this, "EditPackageIncluded", 94, 47, 80);
    MakeLabel(this, QStringLiteral("散装数量"), 10, 80);
    EditFragmentQty = MakeEdit(this, "EditFragmentQty", 94, 79, 80);
    EditFragmentQty->setText(QStringLiteral("0"));
    MakeLabel(this, QStringLiteral("数量"), 10, 112);
    EditResult = MakeEdit(this, "EditResult", 94, 111, 220, true);
    // All three counts and the package name combo below feed the same handler, so the result is
    // rebuilt whichever field changes.
    for (QLineEdit* e : {EditWholeQty, EditPackageIncluded, EditFragmentQty})
        connect(e, &QLineEdit::textChanged, this, [this] { DisplayResult(); });
    connect(cboPackageName, &QComboBox::editTextChanged, this, [this] { DisplayResult(); });
    resize(340, 200);
}

bool TJxcDlgInputPackageQty::Init_(const QString& AOldQtyStr, int AGoodsID)
{
    // A cache that is not there and a goods that is not in it end the same way: false, with no
    // field touched, and Show then never opens the window.
    const TJxcGoods* goods = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!goods)
        return false;
    const TPackageQty q = TPackageQtyUtils::Proposal(AOldQtyStr, goods->PackageUnit, goods->PackageIncluded);
    FOldQtyStr = AOldQtyStr;
    // FieldTexts always returns four entries, so an empty list can never equal it. Unchanged() is
    // thus false while the fields below are filled one by one, even if Init_ runs a second time.
    FStartTexts.clear();
    EditWholeQty->setText(TQtyUtils::FormatG(q.WholeQty));
    cboPackageName->setEditText(q.PackageName);
    // A goods without a content leaves it to be typed.
    EditPackageIncluded->setText(q.PackageIncluded > 0 ? QString::number(q.PackageIncluded) : QString());
    EditFragmentQty->setText(TQtyUtils::FormatG(q.FragmentQty));
    // The snapshot has to come after the last field is filled and before DisplayResult: only then
    // does Unchanged() become true and the line's own quantity text appear in the result.
    FStartTexts = FieldTexts();
    DisplayResult();
    return true;
}

QStringList TJxcDlgInputPackageQty::FieldTexts() const
{
    return {EditWholeQty->text(), cboPackageName->currentText(), EditPackageIncluded->text(),
        EditFragmentQty->text()};
}

// Compares the texts and not the numbers: changing "3" to "3.0" counts as a change, and typing the
// original text back counts as unchanged again.
bool TJxcDlgInputPackageQty::Unchanged() const
{
    return FieldTexts() == FStartTexts;
}

void TJxcDlgInputPackageQty::FormActivate()
{
    TBaseDlgOKCancel::FormActivate();
    if (!IsFirstActive)
        return;
    // Only the first activation moves the focus. Coming back later, for instance from a message
    // box, leaves the cursor in the field the user was in.
    IsFirstActive = false;
    EditWholeQty->setFocus();
    EditWholeQty->selectAll();
}

void TJxcDlgInputPackageQty::DisplayResult()
{
    // The old text is shown as it was and not rebuilt from the fields, so a quantity written in
    // another form is not rewritten just by opening the window.
    if (Unchanged()) {
        EditResult->setText(FOldQtyStr);
        return;
    }
    // Whole count 3, name 箱, content 12 and loose count 5 give "3箱 * 12 + 5 = 41", as 3 * 12 + 5 =
    // 41. Unreadable counts enter as 0 here; CheckAndSave is what reads them strictly.
    TPackageQty q;
    q.WholeQty = NumberOrZero(EditWholeQty->text());
    q.PackageName = cboPackageName->currentText().trimmed();
    q.PackageIncluded = IntOrZero(EditPackageIncluded->text());
    q.FragmentQty = NumberOrZero(EditFragmentQty->text());
    // No result without a content: 确定 then asks for it.
    EditResult->setText(q.PackageIncluded > 0 ? q.ToQtyStr() : QString());
}

bool TJxcDlgInputPackageQty::CheckAndSave()
{
    // An untouched dialog passes without any test, so OK can close it even when the line's old
    // quantity would not pass the checks below.
    if (Unchanged())
        return true;
    double whole = 0, loose = 0;
    int included = 0;
    // The chain stops at the first field refused, so only one field is reported at a time. The
    // content must be at least 1, since DisplayResult leaves the result empty for 0. The values
    // themselves are dropped; the line gets the result text.
    if (!TJxcTypedNumbers::ReadMoney(EditWholeQty, QStringLiteral("件数箱数"), whole)
        || !TTypedEdit::ReadInteger(
            EditPackageIncluded, QStringLiteral("内含数量"), 1, std::numeric_limits<int>::max(), included)
        || !TJxcTypedNumbers::ReadMoney(EditFragmentQty, QStringLiteral("散装数量"), loose))
        return false;
    // Each field may be fine alone while the combined text is not, so the finished result is read
    // back in the way a quantity cell reads it.
    TTypedQty read;
    QString error;
    if (TPackageQtyUtils::ReadTypedQty(EditResult->text(), read, error))
        return true;
    // The error concerns the combined result, which is read-only, so the refusal goes to the first
    // field the user can edit.
    TTypedEdit::Refuse(EditWholeQty, error);
    return false;
}

QString TJxcDlgInputPackageQty::QtyStr() const
{
    return EditResult->text();
}

bool TJxcDlgInputPackageQty_UI::Show(
    QWidget* AOwner, const QString& AOldQtyStr, QString& ANewQtyStr, int AGoodsID)
{
    TJxcDlgInputPackageQty dlg(AOwner);
    if (!dlg.Init_(AOldQtyStr, AGoodsID))
        return false;
    // OK without a change returns false just like Cancel, and ANewQtyStr stays untouched, so the
    // caller needs no case of its own for an unchanged quantity.
    if (dlg.exec() != QDialog::Accepted || dlg.Unchanged())
        return false;
    ANewQtyStr = dlg.QtyStr();
    return true;
}
