/*
 * Implements three small modal dialogs, the readable date texts and the lookup of a filter's date
 * range. The input dialogs share one path: a static Show builds the dialog, applies title and
 * caption, fills it through Init_, and runs it; CheckAndSave parses the text into the member that
 * Show copies out after acceptance. The waiting dialog has no input and is closed by its timer.
 * The date functions hold no state and build on one helper word for recent days, falling back to
 * the plain date when that word is empty.
 */
#include "ui/SmallDialogs.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/xDateTimeRangeSender.h"
#include "utils/system/UiServices.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/system/xWin.h"
#include "utils/text/TypedNumber.h"
#include "utils/text/xDateTime.h"
#include "utils/text/xStringConvert.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace smalldialogs_detail {

// Amounts from here on are refused: they do not fit the money columns.
constexpr double MoneyLimit = 100000000.0;

// Rounded as on paper (2.675 shows 2.68): what is shown is what OK gives back.
QString TwoDecimals(double AValue)
{
    return TxStringConvert::FloatToSpace_2(AValue, 0);
}

QString DateText(TDateTime ADateTime)
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADateTime);
}

// The date with " (今天)" and the like behind it.
QString DateWithBracketWord(TDateTime ADateTime)
{
    // An empty word marks a day that has no special name; the brackets are then left out as well.
    const QString word = TxDateTime::GetToday012Chinese(ADateTime);
    return word.isEmpty() ? DateText(ADateTime)
                          : DateText(ADateTime) + QStringLiteral(" (") + word + QLatin1Char(')');
}

QLabel* MakeLabel(QWidget* AParent, const QString& AName, const QString& AText, const QRect& AGeometry)
{
    // The parent widget owns the label and deletes it.
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setGeometry(AGeometry);
    return label;
}

// A caption longer than its place (a right-aligned label ending where the
// edit begins) widens the label; the controls right of it and the dialog
// move along, so the caption is never cut.
// A label's caption as a field's name in a message: "代理价格：" names "代理价格".
QString FieldName(const QLabel* ALabel)
{
    QString name = ALabel->text().trimmed();
    // Strips full-width and ASCII colons, several in a row too; the final trim then removes a
    // space that stood before them, so "金额 ：" gives "金额".
    while (name.endsWith(QStringLiteral("：")) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Widens the label by what the text lacks, plus 4 pixels of slack. With the 80-pixel label at x
// 16, a 100-pixel caption gives grow = 100 + 4 - 80 = 24: the edit moves from x 100 to 124 and a
// dialog 326 wide becomes 350. A shorter caption changes only the text and never shrinks anything.
void FitCaption(QWidget* ADialog, QLabel* ALabel, const QString& AText)
{
    ALabel->setText(AText);
    // Both values are taken before anything moves, since the loop and the resizing below rely on
    // the old geometry.
    const int right = ALabel->geometry().right();
    const int grow = ALabel->fontMetrics().horizontalAdvance(AText) + 4 - ALabel->width();
    if (grow <= 0)
        return;
    // Direct children only: deeper widgets move along with their parent, and moving them as well
    // would shift them twice.
    for (QWidget* w : ADialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != ALabel && w->x() > right)
            w->move(w->x() + grow, w->y());
    ALabel->resize(ALabel->width() + grow, ALabel->height());
    ADialog->resize(ADialog->width() + grow, ADialog->height());
}

} // namespace smalldialogs_detail

// --- money ---

TDlgInputMoney::TDlgInputMoney(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("请输入金额"));
    lblMoney = smalldialogs_detail::MakeLabel(
        this, QStringLiteral("lblMoney"), QStringLiteral("金额："), {16, 36, 80, 20});
    lblMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditMoney = new QLineEdit(this);
    EditMoney->setObjectName(QStringLiteral("EditMoney"));
    EditMoney->setGeometry(100, 34, 190, 24);
    resize(326, 146);
}

// FMoney starts with the exact value, but OK reads the edit again. An untouched 2.675 is therefore
// shown as 2.68 and returned as 2.68.
void TDlgInputMoney::Init_(double AMoney)
{
    FMoney = AMoney;
    EditMoney->setText(smalldialogs_detail::TwoDecimals(AMoney));
}

void TDlgInputMoney::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    // Focus with everything selected lets the first key typed replace the proposed amount.
    EditMoney->setFocus();
    EditMoney->selectAll();
}

// Returning false refuses the input and leaves the text selected for correction. FMoney changes
// only on success, so a refused entry never reaches Money().
bool TDlgInputMoney::CheckAndSave()
{
    const QString text = EditMoney->text().trimmed();
    EditMoney->setText(text);
    // A text that is no number is selected for mending; this dialog says
    // nothing about it, only about an amount too large.
    double value = 0;
    QString unread;
    // The field name comes from the label as it stands now, so a caption set by Show is the one
    // used here.
    if (!TTypedNumber::ReadDecimal(text, smalldialogs_detail::FieldName(lblMoney), value, unread)) {
        EditMoney->selectAll();
        EditMoney->setFocus();
        return false;
    }
    // The limit itself is refused on both sides: 99999999.99 and -99999999.99 pass, 100000000 and
    // -100000000 do not. Negative amounts are allowed.
    if (std::fabs(value) < smalldialogs_detail::MoneyLimit) {
        FMoney = value;
        return true;
    }
    TProcedure::MsgBox(this, QStringLiteral("数值超大，请重新输入！"), QString(), MsgFlags::IconStop);
    EditMoney->selectAll();
    EditMoney->setFocus();
    return false;
}

bool TDlgInputMoney_UI::Show(QWidget* AOwner, double& AMoney)
{
    return Show(AOwner, AMoney, QString(), QString());
}

bool TDlgInputMoney_UI::Show(QWidget* AOwner, double& AMoney, const QString& ATitle)
{
    return Show(AOwner, AMoney, QString(), ATitle);
}

// The shorter overloads end up here with empty strings, and an empty caption or title keeps the
// text set by the constructor.
bool TDlgInputMoney_UI::Show(
    QWidget* AOwner, double& AMoney, const QString& ALabelCaption, const QString& ATitle)
{
    TDlgInputMoney dlg(AOwner);
    if (!ATitle.isEmpty())
        dlg.setWindowTitle(ATitle);
    // The caption has to be set before exec, because it changes the dialog's size and is read
    // again when the input is checked.
    if (!ALabelCaption.isEmpty())
        smalldialogs_detail::FitCaption(&dlg, dlg.lblMoney, ALabelCaption);
    dlg.Init_(AMoney);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Reached only after acceptance, which is what keeps the caller's amount unchanged on Cancel.
    AMoney = dlg.Money();
    return true;
}

// --- discount rate ---

TDlgInputDiscountRate::TDlgInputDiscountRate(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("请输入折扣率 （0.00 - 1.00）"));
    lblMoney = smalldialogs_detail::MakeLabel(
        this, QStringLiteral("lblMoney"), QStringLiteral("折扣率："), {16, 26, 80, 20});
    lblMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboDiscountRate = new QComboBox(this);
    cboDiscountRate->setObjectName(QStringLiteral("cboDiscountRate"));
    cboDiscountRate->setEditable(true);
    // A typed rate such as 0.85 is accepted but not added to the list when Enter is pressed.
    cboDiscountRate->setInsertPolicy(QComboBox::NoInsert);
    cboDiscountRate->addItems({QStringLiteral("1.00"), QStringLiteral("0.90"), QStringLiteral("0.80"),
        QStringLiteral("0.70"), QStringLiteral("0.60"), QStringLiteral("0.50")});
    cboDiscountRate->setEditText(QStringLiteral("1.00"));
    cboDiscountRate->setGeometry(100, 24, 190, 24);
    Label1 = smalldialogs_detail::MakeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("1.00表示不打折\n0.90表示打9折\n0.80表示打8折"), {100, 56, 190, 60});
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setStyleSheet(QStringLiteral("color: green;"));
    resize(326, 173);
}

// Shows the rate with two decimals; as OK parses the text again, a rate of 0.875 comes back
// rounded even if the user changes nothing.
void TDlgInputDiscountRate::Init_(double ARate)
{
    FRate = ARate;
    cboDiscountRate->setEditText(smalldialogs_detail::TwoDecimals(ARate));
}

void TDlgInputDiscountRate::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    cboDiscountRate->setFocus();
    // A combo box has a line edit only while it is editable, hence the check here and in
    // CheckAndSave.
    if (QLineEdit* edit = cboDiscountRate->lineEdit())
        edit->selectAll();
}

// Works like the money check, but with a range of its own: FRate is written only for a number from
// 0 to 1, and every other outcome keeps the dialog's input selected.
bool TDlgInputDiscountRate::CheckAndSave()
{
    const QString text = cboDiscountRate->currentText().trimmed();
    cboDiscountRate->setEditText(text);
    double value = 0;
    QString unread;
    if (!TTypedNumber::ReadDecimal(text, smalldialogs_detail::FieldName(lblMoney), value, unread)) {
        if (QLineEdit* edit = cboDiscountRate->lineEdit())
            edit->selectAll();
        cboDiscountRate->setFocus();
        return false;
    }
    // Both ends count: 0 and 1 are accepted. 1.01 gets the message about the range, -0.1 the one
    // about negative numbers.
    if (value >= 0 && value <= 1) {
        FRate = value;
        return true;
    }
    TProcedure::MsgBox(this,
        value > 1 ? QStringLiteral("折扣率错误，折扣率必须在0-1.00之间！")
                  : QStringLiteral("折扣率不能为负数，请重新输入！"),
        QString(), MsgFlags::IconStop);
    if (QLineEdit* edit = cboDiscountRate->lineEdit())
        edit->selectAll();
    cboDiscountRate->setFocus();
    return false;
}

bool TDlgInputDiscountRate_UI::Show(QWidget* AOwner, double& ARate)
{
    return Show(AOwner, ARate, QString(), QString());
}

bool TDlgInputDiscountRate_UI::Show(QWidget* AOwner, double& ARate, const QString& ATitle)
{
    return Show(AOwner, ARate, QString(), ATitle);
}

// Same contract as the money dialog: empty texts keep the defaults, and ARate is written only
// after OK.
bool TDlgInputDiscountRate_UI::Show(
    QWidget* AOwner, double& ARate, const QString& ALabelCaption, const QString& ATitle)
{
    TDlgInputDiscountRate dlg(AOwner);
    if (!ATitle.isEmpty())
        dlg.setWindowTitle(ATitle);
    if (!ALabelCaption.isEmpty())
        smalldialogs_detail::FitCaption(&dlg, dlg.lblMoney, ALabelCaption);
    dlg.Init_(ARate);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ARate = dlg.Rate();
    return true;
}

// --- waiting ---

TDlgWaitingForDup::TDlgWaitingForDup(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("读取..."));
    // Without the button panel the user has nothing to confirm.
    pnlOKCancel->setVisible(false);
    lblWaiting = smalldialogs_detail::MakeLabel(
        this, QStringLiteral("lblWaiting"), QStringLiteral("正在读取原始数据..."), {20, 30, 286, 40});
    lblWaiting->setAlignment(Qt::AlignCenter);
    lblWaiting->setWordWrap(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TDlgWaitingForDup::Timer1Timer);
    resize(326, 100);
}

// The delay counts from this call, not from the moment the dialog appears, so exec should follow
// directly.
void TDlgWaitingForDup::Init_(const QString& AText, quint32 ADelayMillSeconds)
{
    if (!AText.isEmpty())
        lblWaiting->setText(AText);
    FDelayMillSeconds = ADelayMillSeconds;
    FOldTickCount = TxWin::GetTickCount();
    Timer1->start();
}

// Runs about every 100 ms, which makes the pause end on a tick: a delay of 250 closes at roughly
// 300 ms, and a delay of 0 at the first tick that finds the dialog visible.
void TDlgWaitingForDup::Timer1Timer()
{
    if (!isVisible())
        return;
    // Elapsed ticks modulo 2^32, so a counter that wraps meanwhile does not
    // end the pause early.
    const quint32 elapsed = TxWin::GetTickCount() - FOldTickCount;
    if (elapsed > FDelayMillSeconds) {
        Timer1->stop();
        accept();
    }
}

void TDlgWaitingForDup_UI::Show(QWidget* AOwner, const QString& AText, quint32 ADelayMillSeconds)
{
    TDlgWaitingForDup dlg(AOwner);
    dlg.Init_(AText, ADelayMillSeconds);
    // The result is ignored, so callers cannot tell whether the delay ran out or the user closed
    // the dialog.
    dlg.exec();
}

// --- readable dates ---

QString TDateTimeProcedure::ToChinese_YYYYMMDD_Today123(TDateTime ADateTime)
{
    return smalldialogs_detail::DateWithBracketWord(ADateTime);
}

QString TDateTimeProcedure::ToChsReadable_Date_Today123(TDateTime ADateTime)
{
    return smalldialogs_detail::DateWithBracketWord(ADateTime);
}

QString TDateTimeProcedure::ToChsReadable_Date_BaseFrameSalesGrid(TDateTime ADateTime)
{
    return smalldialogs_detail::DateWithBracketWord(ADateTime);
}

QString TDateTimeProcedure::ToChsReadable_Date_DlgSelectOurPrice(TDateTime ADateTime)
{
    return smalldialogs_detail::DateWithBracketWord(ADateTime);
}

QString TDateTimeProcedure::ToChsReadable_DateOnly(TDateTime ADateTime)
{
    const QString word = TxDateTime::GetToday012Chinese(ADateTime);
    // The trailing space follows only the word; a plain date gets none.
    return word.isEmpty() ? smalldialogs_detail::DateText(ADateTime) : word + QLatin1Char(' ');
}

QString TDateTimeProcedure::ToChsReadable_Today123(TDateTime ADateTime)
{
    const QString word = TxDateTime::GetToday012Chinese(ADateTime);
    return word.isEmpty() ? smalldialogs_detail::DateText(ADateTime) : word;
}

QString TDateTimeProcedure::ToChsReadable_DateTime(TDateTime ADateTime)
{
    const QString word = TxDateTime::GetToday012Chinese(ADateTime);
    if (word.isEmpty())
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), ADateTime);
    // The word replaces the date part, and the time stays in both forms.
    return word + QLatin1Char(' ') + dtv::FormatDateTime(QStringLiteral("hh:nn"), ADateTime);
}

bool TDateTimeProcedure::Calc_YYYYMMDD_Today123(
    TDataSet* ADataSet, const QString& ASourceFieldName, const QString& ACalcFieldName)
{
    if (!ADataSet)
        return false;
    TField* source = ADataSet->FindField(ASourceFieldName);
    TField* calc = ADataSet->FindField(ACalcFieldName);
    if (!source || !calc)
        return false;
    // A row without that moment (none, or the day 0) shows none, never
    // 1899-12-30.
    const bool none = source->IsNull() || source->AsDateTime() == 0;
    calc->SetAsString(none ? QString() : ToChinese_YYYYMMDD_Today123(source->AsDateTime()));
    return true;
}

// --- filter date ranges ---

bool TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(QObject* ASender, TDateTime& SS, TDateTime& EE)
{
    if (!ASender)
        return false;
    // Only the object name decides the type, so renaming a button or menu item can change its
    // range.
    const TDateTimeRangeType type = TxDateTimeRangeSender::ToRangeType(ASender->objectName());
    if (type != rtCustom)
        return TxDateTimeRangeType::GetDateTimeRangeVar(type, SS, EE);
    // Proposes today only when both ends are 0; if just one is set, the pair goes to the dialog as
    // it is. Dates count in days, so EE = SS + 1 is tomorrow at midnight.
    if (SS == 0 && EE == 0) {
        SS = dtv::Today();
        EE = SS + 1;
    }
    // The cast gives null when the sender's owner is no widget, and the dialog then gets no owner.
    QWidget* owner = qobject_cast<QWidget*>(TPrivateOwnerUtils::GetOwner(ASender));
    const TKestDlgSelectDateTimeRange_ResultRecord r
        = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(owner, SS, EE, 0);
    if (!r.IsOK)
        return false;
    SS = r.SS;
    EE = r.EE;
    return true;
}

TDateTimeRange TxDateTimeRangeGetterOrSelector::GetDateTimeRange(QObject* ASender)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    // Returns explicit zeros instead of SS and EE, because after a cancelled custom range the two
    // locals already hold the proposed today and tomorrow.
    if (!GetDateTimeRangeVar(ASender, SS, EE))
        return {0, 0};
    return {SS, EE};
}
