/*
 * Runs the modal dialogs that change a report's print settings: printer, margins, row heights,
 * grid columns, company data, custom paper size and shown fields. A static Show fills a fresh
 * dialog from the caller's values, runs it, and copies the fields back after mrOk, so a cancel
 * leaves the caller's values as they were. Where a dialog has a CheckAndSave, that is where typed
 * text is refused with a message; the reading after exec is lenient and turns unreadable text into
 * 0, so it relies on that check. The company dialog differs: its CheckAndSave writes the template
 * itself, calls a store callback and undoes the change when storing fails. Sizes are typed in
 * millimetres for margins and paper, in centimetres for grid heights and widths.
 */
#include "inventory/stock_reports/screens/DlgFrx.h"

#include "inventory/model/JxcIDStrings.h"
#include "inventory/stock_reports/model/FrxReport.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TypedNumber.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PrinterPropertyDialog.h"
#include "utils/widgets/TypedEdit.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace dlgfrx {

// The dialogs hang their layout on this child instead of on themselves. ADlg is its parent, so it
// is freed with the dialog.
QWidget* Body(QWidget* ADlg)
{
    auto* body = new QWidget(ADlg);
    TControlHelper::SetAlign(body, alClient);
    return body;
}

// Ten significant digits without trailing zeros: 10.0 shows as "10", and 0.1 + 0.2 shows as "0.3"
// rather than its binary remainder.
QString Num(double AValue)
{
    return QString::number(AValue, 'g', 10);
}

// A number as the dialogs' checks read it (TTypedNumber); 0 for what they refuse.
double ReadNum(const QString& AText)
{
    double v = 0;
    QString error;
    // The field name is empty because the error text it would appear in is dropped here.
    return TTypedNumber::ReadDecimal(AText, QString(), v, error) ? v : 0;
}

QString NegativeText(const QString& AFieldName, const QString& ATyped)
{
    return QStringLiteral("%1“%2”不能为负数，请重新输入。").arg(AFieldName, ATyped.trimmed());
}

// A length on paper as typed: a number, and none below 0.
bool ReadLength(QWidget* AField, const QString& AFieldName, double& AValue)
{
    if (!TTypedEdit::ReadDecimal(AField, AFieldName, AValue))
        return false;
    if (AValue >= 0)
        return true;
    // AValue may already hold the negative number at this point, so callers must go by the result
    // and not by the value.
    TTypedEdit::Refuse(AField, NegativeText(AFieldName, TTypedEdit::TextOf(AField)));
    return false;
}

// The list only suggests heights; any text can be typed. The value is put in as edit text, so it
// need not match an entry: 1.0 shows as "1" although the list offers "1.0".
QComboBox* HeightCombo(QWidget* AParent, double AValue)
{
    auto* c = new QComboBox(AParent);
    c->setEditable(true);
    c->addItems({QStringLiteral("0.6"), QStringLiteral("0.8"), QStringLiteral("1.0"), QStringLiteral("1.2")});
    c->setEditText(Num(AValue));
    return c;
}

// A check box drawn in the middle of its cell; a click on it toggles it.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws in two passes: first the cell without its check box, because the style would place the
    // box at the cell's edge, then the box alone in the rectangle from CheckRect. The check state
    // is taken from the option that initStyleOption filled from the model.
    void paint(
        QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QStyleOptionViewItem opt = AOption;
        initStyleOption(&opt, AIndex);
        const Qt::CheckState state = opt.checkState;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, w);
        QStyleOptionViewItem check = opt;
        check.rect = CheckRect(AOption);
        // Without this a focused cell could get a second focus mark around the small box.
        check.state &= ~QStyle::State_HasFocus;
        check.state |= state == Qt::Checked ? QStyle::State_On
            : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                            : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, APainter, w);
    }

protected:
    // Replaces the base handling, which looks for clicks where the style would normally put the
    // box. Returning true means the event is used up; false leaves it to the view. The model
    // changes only on the button's release or on Space/Select, so a double click, with its two
    // releases, toggles twice and ends where it began.
    bool editorEvent(QEvent* AEvent, QAbstractItemModel* AModel, const QStyleOptionViewItem& AOption,
        const QModelIndex& AIndex) override
    {
        if (!(AIndex.flags() & Qt::ItemIsUserCheckable) || !(AIndex.flags() & Qt::ItemIsEnabled))
            return false;
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(AEvent);
            if (m->button() != Qt::LeftButton || !CheckRect(AOption).contains(m->position().toPoint()))
                return false;
            // Press and double click on the box are swallowed without a change, so the view does
            // not act on them and the release below does the toggling once.
            if (AEvent->type() != QEvent::MouseButtonRelease)
                return true;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        // Anything but Checked counts as off, so a partially checked cell becomes checked.
        const bool on = AIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return AModel->setData(AIndex, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Painting and hit testing both use this rectangle, so the box reacts exactly where it is
    // drawn. The indicator feature is switched on in the copy to make the style report a size for
    // the box; if that size is not valid, 13 by 13 pixels is used. Only the size is kept, the
    // position comes from centring in the cell.
    static QRect CheckRect(const QStyleOptionViewItem& AOption)
    {
        QStyleOptionViewItem opt = AOption;
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* w = opt.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
        return QStyle::alignedRect(
            opt.direction, Qt::AlignCenter, box.size().isValid() ? box.size() : QSize(13, 13), AOption.rect);
    }
};

} // namespace dlgfrx

// ---- printer ----

TKestDlgSelectPrinter::TKestDlgSelectPrinter(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("选择打印机"));
    resize(420, 140);
    auto* form = new QFormLayout(dlgfrx::Body(this));
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    TxPrinter::FillCbo(cboPrinter);
    btnProperty = new QPushButton(QStringLiteral("属性(&P)..."), this);
    btnProperty->setObjectName(QStringLiteral("btnProperty"));
    // The name is read at the click, so the properties shown are those of the printer selected
    // then.
    connect(btnProperty, &QPushButton::clicked, this,
        [this] { TPrinterPropertyDialogMan::ShowFor(PrinterName(), this); });
    // The PDF printer has no driver settings to show.
    auto propertyState = [this] {
        btnProperty->setEnabled(cboPrinter->count() > 0 && !TxPrinter::IsPdfPrinter(PrinterName()));
    };
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, propertyState);
    auto* line = new QHBoxLayout;
    line->addWidget(cboPrinter, 1);
    line->addWidget(btnProperty);
    form->addRow(QStringLiteral("打印机："), line);
    SetPrinterName(TxPrinter::GetCurrentPrintName());
    // Called once by hand: if the selected printer was already current after filling, the index
    // does not change, no signal comes, and the button would keep its default state.
    propertyState();
}

QString TKestDlgSelectPrinter::PrinterName() const
{
    return cboPrinter->currentText();
}

// A name missing from the list, such as a printer since removed, falls back to the current
// printer. If that is not listed either, the selection stays as it is.
void TKestDlgSelectPrinter::SetPrinterName(const QString& AName)
{
    int i = cboPrinter->findText(AName);
    if (i < 0)
        i = cboPrinter->findText(TxPrinter::GetCurrentPrintName());
    if (i >= 0)
        cboPrinter->setCurrentIndex(i);
}

bool TKestDlgSelectPrinter_UI::Show(QWidget* AOwner, QString& APrinterName)
{
    TKestDlgSelectPrinter dlg(AOwner);
    dlg.SetPrinterName(APrinterName);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    // With no printer in the list the combo's text is empty, and an OK hands back that empty name.
    APrinterName = dlg.PrinterName();
    return true;
}

// ---- margins ----

TDlgFrxPageMargins::TDlgFrxPageMargins(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("页面边距"));
    resize(380, 230);
    auto* form = new QFormLayout(dlgfrx::Body(this));
    // Builds one margin line: edit, up and down buttons, hint. AEdit refers to the member pointer,
    // so the call also sets edtTop and its fellows, which FocusByItemName and CheckAndSave use
    // later.
    auto row
        = [this, form](const QString& ACaption, const QString& AHint, QLineEdit*& AEdit, const char* AName) {
              AEdit = new QLineEdit(this);
              AEdit->setObjectName(QLatin1String(AName));
              auto* line = new QWidget(this);
              auto* h = new QHBoxLayout(line);
              h->setContentsMargins(0, 0, 0, 0);
              h->addWidget(AEdit);
              // The click handlers live on after this lambda returns, so they hold the pointer and
              // the step by value.
              QLineEdit* edit = AEdit;
              for (int step : {1, -1}) {
                  auto* b = new QToolButton(line);
                  b->setText(step > 0 ? QStringLiteral("▲") : QStringLiteral("▼"));
                  connect(b, &QToolButton::clicked, this, [edit, step] {
                      // Steps by a whole millimetre and rounds to one decimal: "10.04" goes up to
                      // "11.0". Unreadable text counts as 0, so the up button gives "1.0". There
                      // is no stop at 0; "-1.0" can appear here and is refused by CheckAndSave.
                      edit->setText(QString::asprintf("%.1f", dlgfrx::ReadNum(edit->text()) + step));
                      edit->selectAll();
                      edit->setFocus();
                  });
                  h->addWidget(b);
              }
              h->addWidget(new QLabel(AHint, line));
              form->addRow(ACaption, line);
          };
    row(QStringLiteral("上边距"), QStringLiteral("（推荐10毫米）"), edtTop, "edtTop");
    row(QStringLiteral("下边距"), QStringLiteral("（推荐0毫米）"), edtBottom, "edtBottom");
    row(QStringLiteral("左边距"), QStringLiteral("（推荐30毫米）"), edtLeft, "edtLeft");
    row(QStringLiteral("右边距"), QStringLiteral("（推荐30毫米）"), edtRight, "edtRight");
}

// Looks for the side's word anywhere in the name, ignoring case. The loop does not stop at a hit,
// so the last matching word wins: a name with both "Top" and "Right" opens the right margin. With
// no match, the dialog keeps its usual opening field.
void TDlgFrxPageMargins::FocusByItemName(const QString& AItemName)
{
    QLineEdit* focus = nullptr;
    const std::pair<const char*, QLineEdit*> words[]
        = {{"top", edtTop}, {"bottom", edtBottom}, {"left", edtLeft}, {"right", edtRight}};
    for (const auto& [w, e] : words)
        if (AItemName.contains(QLatin1String(w), Qt::CaseInsensitive))
            focus = e;
    if (focus) {
        TKeyboardHelper::SetOpeningField(focus);
        focus->selectAll();
    }
}

// Works in two passes, since the limit of each margin depends on the opposite one: all four must
// be read before any is compared. The order of the array matters, because i ^ 1 swaps 0 with 1 and
// 2 with 3, which pairs top with bottom and left with right.
bool TDlgFrxPageMargins::CheckAndSave()
{
    // Top and bottom, then left and right: each pair on its side of the paper.
    const std::pair<QLineEdit*, const char*> edits[]
        = {{edtTop, "上边距"}, {edtBottom, "下边距"}, {edtLeft, "左边距"}, {edtRight, "右边距"}};
    double v[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!dlgfrx::ReadLength(edits[i].first, QString::fromUtf8(edits[i].second), v[i]))
            return false;
    for (int i = 0; i < 4; ++i) {
        const double side = i < 2 ? PaperHeightMM : PaperWidthMM;
        const double bound = side - v[i ^ 1];
        // On paper 297 high with a bottom margin of 10, the top may be at most 287; 290 is refused
        // with the range 0 to 287, while 287 itself passes. A side of 0 means the paper size is
        // unknown and skips the test.
        if (side > 0 && v[i] > bound) {
            // When the opposite margin alone exceeds the side, the bound is negative; it is shown
            // as 0 so that the message never offers a negative limit.
            TTypedEdit::Refuse(edits[i].first,
                TTypedNumber::OutOfRangeText(QString::fromUtf8(edits[i].second),
                    edits[i].first->text().trimmed(), 0, std::max(0.0, bound)));
            return false;
        }
    }
    return true;
}

// The four margins are all double references, in the order top, right, left, bottom with the item
// name in between. A swapped pair compiles without a word, so check the order at each call.
bool TDlgFrxPageMargins_UI::Show(QWidget* AOwner, double& ATop, const QString& AItemName, double& ARight,
    double& ALeft, double& ABottom, double APaperWidthMM, double APaperHeightMM)
{
    TDlgFrxPageMargins dlg(AOwner);
    // Must be set before exec, because CheckAndSave takes its limits from these two.
    dlg.PaperWidthMM = APaperWidthMM;
    dlg.PaperHeightMM = APaperHeightMM;
    dlg.edtTop->setText(dlgfrx::Num(ATop));
    dlg.edtBottom->setText(dlgfrx::Num(ABottom));
    dlg.edtLeft->setText(dlgfrx::Num(ALeft));
    dlg.edtRight->setText(dlgfrx::Num(ARight));
    dlg.FocusByItemName(AItemName);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    // Negative margins make no sense on paper.
    ATop = std::max(0.0, dlgfrx::ReadNum(dlg.edtTop->text()));
    ABottom = std::max(0.0, dlgfrx::ReadNum(dlg.edtBottom->text()));
    ALeft = std::max(0.0, dlgfrx::ReadNum(dlg.edtLeft->text()));
    ARight = std::max(0.0, dlgfrx::ReadNum(dlg.edtRight->text()));
    return true;
}

// ---- heights ----

TDlgFrxGridHeight::TDlgFrxGridHeight(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("表格高度"));
    resize(320, 220);
    auto* form = new QFormLayout(dlgfrx::Body(this));
    // The starting heights are only placeholders; Show overwrites them with the caller's values
    // before the dialog opens.
    cboHeader = dlgfrx::HeightCombo(this, 0.6);
    cboMaster = dlgfrx::HeightCombo(this, 0.6);
    cboFooter = dlgfrx::HeightCombo(this, 0.6);
    edtSpaceRowCount = new QLineEdit(this);
    form->addRow(QStringLiteral("标题行高度："), cboHeader);
    form->addRow(QStringLiteral("数据行高度："), cboMaster);
    form->addRow(QStringLiteral("合计行高度："), cboFooter);
    form->addRow(QStringLiteral("空白行数量："), edtSpaceRowCount);
}

// Only checks: the numbers read into height and rows are dropped, and Show reads the fields again
// after OK. The first field that fails ends the check, so one message appears at a time.
bool TDlgFrxGridHeight::CheckAndSave()
{
    double height = 0;
    int rows = 0;
    const std::pair<QComboBox*, const char*> heights[]
        = {{cboHeader, "标题行高度"}, {cboMaster, "数据行高度"}, {cboFooter, "合计行高度"}};
    for (const auto& [box, name] : heights) {
        if (!dlgfrx::ReadLength(box, QString::fromUtf8(name), height))
            return false;
        // A MostCM of 0 or less means no upper limit.
        if (MostCM > 0 && height > MostCM) {
            TTypedEdit::Refuse(box,
                TTypedNumber::OutOfRangeText(
                    QString::fromUtf8(name), TTypedEdit::TextOf(box).trimmed(), 0, MostCM));
            return false;
        }
    }
    return TTypedEdit::ReadInteger(
        edtSpaceRowCount, QStringLiteral("空白行数量"), 0, TDlgFrxGridHeight::MaxSpaceRowCount, rows);
}

// The three heights are double references in the order header, footer, master, with the row count
// between them. The grid shows them as header, master, footer, so the arguments are easily
// swapped.
bool TDlgFrxGridHeight_UI::Show(
    QWidget* AOwner, double& AHeader, int& ASpaceRowCount, double& AFooter, double& AMaster, double AMostCM)
{
    TDlgFrxGridHeight dlg(AOwner);
    dlg.MostCM = AMostCM;
    dlg.cboHeader->setEditText(dlgfrx::Num(AHeader));
    dlg.cboMaster->setEditText(dlgfrx::Num(AMaster));
    dlg.cboFooter->setEditText(dlgfrx::Num(AFooter));
    dlg.edtSpaceRowCount->setText(QString::number(ASpaceRowCount));
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AHeader = std::max(0.0, dlgfrx::ReadNum(dlg.cboHeader->currentText()));
    AMaster = std::max(0.0, dlgfrx::ReadNum(dlg.cboMaster->currentText()));
    AFooter = std::max(0.0, dlgfrx::ReadNum(dlg.cboFooter->currentText()));
    // The check took only 0 to the most empty rows.
    int rows = 0;
    QString error;
    TTypedNumber::ReadInteger(
        dlg.edtSpaceRowCount->text(), QString(), 0, TDlgFrxGridHeight::MaxSpaceRowCount, rows, error);
    ASpaceRowCount = rows;
    return true;
}

// ---- columns ----

TDlgFrxGridWidth::TDlgFrxGridWidth(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("表格宽度自定义"));
    resize(560, 460);
    auto* v = new QVBoxLayout(dlgfrx::Body(this));
    grid = new QTableWidget(0, 4, this);
    grid->setHorizontalHeaderLabels({QStringLiteral("显示"), QStringLiteral("自定义标题"),
        QStringLiteral("宽度(厘米)"), QStringLiteral("对齐")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setItemDelegateForColumn(0, new dlgfrx::CentredCheckDelegate(grid));
    v->addWidget(grid);
}

// Makes one row for each header memo named "Header_X" that has a matching "Master_X" memo; the
// Remark column and unmatched headers get no row. Returns false when the design has no
// bandGridHeader. m_fieldNames and the rows grow together, so row r always belongs to
// m_fieldNames[r], which RowColumn depends on.
bool TDlgFrxGridWidth::Fill(const TfrxReport& AReport)
{
    const TfrxBand* header = TfrxReportHelper::FindBand(AReport, QStringLiteral("bandGridHeader"));
    if (!header)
        return false;
    grid->setRowCount(0);
    m_fieldNames.clear();
    QStringList rowNames;
    for (const TfrxMemoView* m : TfrxComponentHelper::CollectMemos(*header)) {
        if (!m->Name.startsWith(QStringLiteral("Header_"), Qt::CaseInsensitive))
            continue;
        // 7 is the length of "Header_", which leaves the bare field name.
        const QString rest = m->Name.mid(7);
        if (rest.compare(QStringLiteral("Remark"), Qt::CaseInsensitive) == 0)
            continue;
        const TfrxMemoView* master = TfrxReportHelper::FindMemo(AReport, QStringLiteral("Master_") + rest);
        if (!master)
            continue;
        const int r = grid->rowCount();
        grid->insertRow(r);
        m_fieldNames << rest;
        // The row label is the number from 1 and the memo's tag text, or the field name where the
        // tag is empty.
        rowNames << QStringLiteral("%1.%2").arg(r + 1).arg(m->TagText.isEmpty() ? rest : m->TagText);
        auto* show = new QTableWidgetItem;
        show->setCheckState(m->Visible ? Qt::Checked : Qt::Unchecked);
        grid->setItem(r, 0, show);
        auto* title = new QTableWidgetItem(m->Text.trimmed());
        title->setTextAlignment(Qt::AlignCenter);
        grid->setItem(r, 1, title);
        // Two decimals, then shortened: 2.50 becomes "2.5", 3.00 becomes "3", 0.80 becomes ".8"
        // and 0.00 becomes "0". The loop stops once the point is gone, so 10.00 ends as "10" and
        // keeps its own zero.
        QString w = QString::number(m->WidthCM, 'f', 2);
        while (w.contains('.') && (w.endsWith('0') || w.endsWith('.')))
            w.chop(1);
        if (w.startsWith(QStringLiteral("0.")))
            w = w.mid(1);
        auto* width = new QTableWidgetItem(w);
        width->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->setItem(r, 2, width);
        auto* align = new QComboBox(grid);
        align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
        // The alignment comes from the data memo, not from the heading above it. The numbers are
        // positions in the list just added: left, centre, right.
        align->setCurrentIndex(master->HAlign == TfrxHAlign::Center ? 1
                : master->HAlign == TfrxHAlign::Right               ? 2
                                                                    : 0);
        grid->setCellWidget(r, 3, align);
    }
    grid->setVerticalHeaderLabels(rowNames);
    grid->setCurrentCell(0, 2);
    // The starting state is read back from the grid instead of the report, so both sides of the
    // later comparison have gone through the same rounding and trimming. A width of 2.456 is shown
    // as 2.46; an untouched row then compares 2.46 with 2.46 and does not look changed.
    m_shown.clear();
    for (int r = 0; r < grid->rowCount(); ++r)
        m_shown.push_back(RowColumn(r));
    return true;
}

// Reads one row back as a column record. It needs a row built by Fill: the check item and the
// alignment combo are used without a test, while a missing title or width cell gives empty text or
// 0.
TFrxGridColumn TDlgFrxGridWidth::RowColumn(int ARow) const
{
    TFrxGridColumn c;
    c.FieldName = m_fieldNames.value(ARow);
    c.Visible = grid->item(ARow, 0)->checkState() == Qt::Checked;
    c.Title = grid->item(ARow, 1) ? grid->item(ARow, 1)->text() : QString();
    c.Width = std::max(0.0, dlgfrx::ReadNum(grid->item(ARow, 2) ? grid->item(ARow, 2)->text() : QString()));
    const QString a = static_cast<QComboBox*>(grid->cellWidget(ARow, 3))->currentText();
    // The stored codes differ from the combo's positions: 0 is left, 1 is right and 2 is centre.
    // Using currentIndex here would swap centre and right.
    c.HAlign = a == QStringLiteral("居中") ? 2 : a == QStringLiteral("右对齐") ? 1 : 0;
    return c;
}

void TDlgFrxGridWidth::WriteTo(TFrxConfig_Template& ATemplate) const
{
    // The design shows the columns in its own order: only what was changed
    // here is written, the stored list keeps its columns.
    for (int r = 0; r < grid->rowCount() && r < int(m_shown.size()); ++r)
        ATemplate.FColumns.ApplyChanged(m_shown[size_t(r)], RowColumn(r));
}

// Checks only the width column, since the other columns have no invalid values. Cells are not edit
// fields, so the number is parsed from the cell's text and the message is shown here. A missing
// cell is passed over; RowColumn reads it as width 0.
bool TDlgFrxGridWidth::CheckAndSave()
{
    const QString name = grid->horizontalHeaderItem(2) ? grid->horizontalHeaderItem(2)->text() : QString();
    for (int r = 0; r < grid->rowCount(); ++r) {
        QTableWidgetItem* cell = grid->item(r, 2);
        double v = 0;
        QString error;
        if (!cell)
            continue;
        if (TTypedNumber::ReadDecimal(cell->text(), name, v, error)) {
            if (v >= 0 && (MostCM <= 0 || v <= MostCM))
                continue;
            // Reached only when the text was a number. For unreadable text the error set by
            // ReadDecimal is shown instead.
            error = v < 0 ? dlgfrx::NegativeText(name, cell->text())
                          : TTypedNumber::OutOfRangeText(name, cell->text().trimmed(), 0, MostCM);
        }
        Ui().MessageBoxFor(this, error, QStringLiteral("提示"), MsgFlags::IconWarning);
        // The cell is opened for editing after the message box has closed, because the box would
        // take the focus away from the editor.
        grid->setCurrentCell(r, 2);
        grid->setFocus();
        grid->editItem(cell);
        return false;
    }
    return true;
}

bool TDlgFrxGridWidth_UI::Show(
    QWidget* AOwner, const TfrxReport& AReport, TFrxConfig_Template& ATemplate, double AMostCM)
{
    TDlgFrxGridWidth dlg(AOwner);
    dlg.MostCM = AMostCM;
    // A design without the grid's heading band never opens the dialog. The caller gets the same
    // false as for a cancel.
    if (!dlg.Fill(AReport) || dlg.exec() != TFormHelper::mrOk)
        return false;
    dlg.WriteTo(ATemplate);
    return true;
}

// ---- company ----

TFrameFrxCompany::TFrameFrxCompany(QWidget* AParent)
    : QWidget(AParent)
{
    auto* form = new QFormLayout(this);
    edtCompanyName = new QLineEdit(this);
    edtCompanyAddr = new QLineEdit(this);
    edtCompanyTel = new QLineEdit(this);
    cboReportSuffixName = new QComboBox(this);
    cboReportSuffixName->setEditable(true);
    // These are the normal limits; SetCompanyRecord may raise them for a longer stored text.
    TCustomEditHelper::SetMaxLength(*edtCompanyName, TFrxCompanyRecord::NameLength);
    TCustomEditHelper::SetMaxLength(*edtCompanyAddr, TFrxCompanyRecord::AddrLength);
    TCustomEditHelper::SetMaxLength(*edtCompanyTel, TFrxCompanyRecord::TelLength);
    form->addRow(QStringLiteral("公司名称"), edtCompanyName);
    form->addRow(QStringLiteral("公司地址"), edtCompanyAddr);
    form->addRow(QStringLiteral("公司电话"), edtCompanyTel);
    form->addRow(QStringLiteral("报表名称"), cboReportSuffixName);
    for (int i = 0; i < 5; ++i) {
        edtFooter[i] = new QLineEdit(this);
        form->addRow(QStringLiteral("底部条款%1").arg(i + 1), edtFooter[i]);
    }
    imgLogo = new QLabel(this);
    imgLogo->setFixedSize(160, 80);
    imgLogo->setFrameShape(QFrame::Box);
    auto* logoLine = new QWidget(this);
    auto* h = new QHBoxLayout(logoLine);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(imgLogo);
    auto* choose = new QPushButton(QStringLiteral("选择图片"), logoLine);
    auto* clear = new QPushButton(QStringLiteral("清空图片"), logoLine);
    auto* save = new QPushButton(QStringLiteral("保存图片"), logoLine);
    for (QPushButton* b : {choose, clear, save})
        h->addWidget(b);
    h->addStretch(1);
    form->addRow(QStringLiteral("公司Logo"), logoLine);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString f = Ui().OpenFileDialog(
            QStringLiteral("选择Logo"), QStringLiteral("图片文件|*.jpg;*.jpeg;*.png"), QString());
        if (!f.isEmpty())
            LoadLogoFile(f);
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        Logo.clear();
        ShowLogo();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // Writes the bytes as they are held, without encoding them again. With no logo there is
        // nothing to save, and the click does nothing.
        if (Logo.isEmpty())
            return;
        const QString f = Ui().SaveFileDialog(QStringLiteral("保存为..."),
            QStringLiteral("All Files(*.*)|*.*"), QString(), QStringLiteral("logo.jpg"));
        if (f.isEmpty())
            return;
        QString reason;
        if (!TAtomicFile::WriteBytes(f, Logo, false, &reason))
            Ui().MessageBoxFor(this, TAtomicFile::NotSavedText(QStringLiteral("图片"), f, reason),
                QStringLiteral("提示"), MsgFlags::IconStop);
    });
}

// Offers the report names that suit the order kind; a stock-out gets an empty list, but a name can
// still be typed. Adding entries to an empty combo selects the first and so changes its text,
// which is why Init must run before SetCompanyRecord.
void TFrameFrxCompany::Init(int ACompanyID, TJxcReportOrderKind AOrderKind)
{
    cboReportSuffixName->clear();
    switch (AOrderKind) {
    case rkSales:
        cboReportSuffixName->addItems(
            {QStringLiteral("销售单"), QStringLiteral("发货单"), QStringLiteral("送货单")});
        break;
    case rkPurchase:
        cboReportSuffixName->addItem(QStringLiteral("采购单"));
        break;
    case rkQuotation:
        cboReportSuffixName->addItem(QStringLiteral("报价单"));
        break;
    case rkReturn:
        cboReportSuffixName->addItem(QStringLiteral("退货单"));
        break;
    case rkSalesStockOut:
        break;
    }
    // Cleared before loading so that a picture held from before cannot stay when there is none to
    // load.
    Logo.clear();
    TFrxLogoProcedure::LoadLogoFromDB(ACompanyID, Logo);
    ShowLogo();
}

// Returns the texts exactly as typed, untrimmed. The logo is not part of the record; the dialog
// takes it from the Logo member. Footer remarks count from 1 in the record and from 0 in
// edtFooter.
TFrxCompanyRecord TFrameFrxCompany::CompanyRecord() const
{
    TFrxCompanyRecord r;
    r.CompanyName = edtCompanyName->text();
    r.CompanyAddr = edtCompanyAddr->text();
    r.CompanyTel = edtCompanyTel->text();
    r.ReportSuffixName = cboReportSuffixName->currentText();
    for (int i = 0; i < 5; ++i)
        r.SetFooterRemark(i + 1, edtFooter[i]->text());
    return r;
}

void TFrameFrxCompany::SetCompanyRecord(const TFrxCompanyRecord& ARecord)
{
    // Limited to the heading's columns; a longer stored text (the settings
    // keep every company's) is shown whole and refused at the save.
    for (const auto& [edit, text, width] :
        {std::tuple {edtCompanyName, ARecord.CompanyName, TFrxCompanyRecord::NameLength},
            std::tuple {edtCompanyAddr, ARecord.CompanyAddr, TFrxCompanyRecord::AddrLength},
            std::tuple {edtCompanyTel, ARecord.CompanyTel, TFrxCompanyRecord::TelLength}}) {
        // The limit has to be set before the text, as a line edit cuts what exceeds its maximum
        // length. If the limit were 40 and the stored text 52 long, the field would take 52, so
        // that opening and saving the dialog loses nothing silently.
        TCustomEditHelper::SetMaxLength(*edit, std::max(width, int(text.size())));
        edit->setText(text);
    }
    cboReportSuffixName->setEditText(ARecord.ReportSuffixName);
    for (int i = 0; i < 5; ++i)
        edtFooter[i]->setText(ARecord.FooterRemark(i + 1));
}

// Logo is replaced only after the file has passed the size tests and decoded as an image. Any
// failure returns false and leaves the old picture in place.
bool TFrameFrxCompany::LoadLogoFile(const QString& AFileName)
{
    const QFileInfo fi(AFileName);
    if (!fi.exists() || fi.size() == 0) {
        Ui().MessageBoxFor(
            this, QStringLiteral("这是一个空文件！"), QStringLiteral("提示"), MsgFlags::IconStop);
        return false;
    }
    // 512000 is 500 times 1024. A file of exactly that size is still accepted.
    if (fi.size() > 512000) {
        Ui().MessageBoxFor(this,
            QStringLiteral("选择的图片文件过大！Logo图片文件必须小于500KB，请先用Photoshop等软件缩小图片！"),
            QStringLiteral("图片文件过大"), MsgFlags::IconStop);
        return false;
    }
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // Decoding serves only as a test here; the file's own bytes are what is kept, so nothing is
    // lost by encoding the picture again.
    if (QImage::fromData(bytes).isNull()) {
        Ui().MessageBoxFor(
            this, QStringLiteral("无法识别的图片文件！"), QStringLiteral("提示"), MsgFlags::IconStop);
        return false;
    }
    Logo = bytes;
    ShowLogo();
    return true;
}

// Call after each change of Logo, since nothing else refreshes the label. Empty bytes give a null
// image and a blank label. The picture keeps its proportions inside 160 by 80: one of 400 by 100
// is drawn at 160 by 40. The size in the hint is rounded down, so 1536 bytes read as 1KB.
void TFrameFrxCompany::ShowLogo()
{
    const QImage img = QImage::fromData(Logo);
    imgLogo->setPixmap(
        img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(imgLogo->size(), Qt::KeepAspectRatio)));
    imgLogo->setToolTip(QStringLiteral("图片大小：%1KB").arg(Logo.size() / 1024));
}

TDlgFrxCompany::TDlgFrxCompany(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("公司信息及条款"));
    resize(640, 520);
    auto* v = new QVBoxLayout(dlgfrx::Body(this));
    tabs = new QTabWidget(this);
    for (int i = 0; i < 5; ++i) {
        frames[i] = new TFrameFrxCompany(tabs);
        tabs->addTab(frames[i], QStringLiteral("公司%1").arg(i + 1));
    }
    v->addWidget(tabs);
}

// m_shown keeps the records as displayed, and CheckAndSave compares against them to find what was
// really edited. In each frame Init comes first, because it would otherwise overwrite the report
// name that SetCompanyRecord puts in.
void TDlgFrxCompany::Fill(const TFrxConfig_Template& ATemplate)
{
    m_shown = ATemplate.ShownCompanyRecords();
    for (int i = 0; i < 5; ++i) {
        frames[i]->Init(i, ATemplate.OrderKind);
        frames[i]->SetCompanyRecord(m_shown[size_t(i)]);
    }
    tabs->setCurrentIndex(ATemplate.CompanyID_LimitedIn01234());
}

bool TDlgFrxCompany::CheckAndSave()
{
    std::array<QByteArray, 5> logos;
    for (int i = 0; i < 5; ++i)
        logos[size_t(i)] = frames[i]->Logo;
    // Without a template, which Show attaches after filling, there is nothing to write and the
    // check passes.
    if (!m_template)
        return true;
    // The template is changed in place before the store runs, so the old company and records are
    // copied first. If the store fails they are put back, leaving the template as it was, while
    // the frames keep the typed texts for another try.
    const int companyID = m_template->CompanyID;
    const auto records = m_template->CompanyRecords;
    // The tab left open becomes the template's company; its index, 0 to 4, is the company ID.
    m_template->CompanyID = tabs->currentIndex();
    // The program's heading shown in an empty record stays the program's.
    for (int i = 0; i < 5; ++i)
        m_template->CompanyRecords[size_t(i)].ApplyChanged(m_shown[size_t(i)], frames[i]->CompanyRecord());
    QString error;
    // Without a store callback the change stays in the template only, and counts as success.
    if (!m_store || m_store(logos, error))
        return true;
    m_template->CompanyID = companyID;
    m_template->CompanyRecords = records;
    Ui().MessageBoxFor(this, QStringLiteral("公司信息保存失败！\n%1").arg(error), QStringLiteral("提示"),
        MsgFlags::IconStop);
    return false;
}

bool TDlgFrxCompany_UI::Show(
    QWidget* AOwner, TFrxConfig_Template& ATemplate, const TDlgFrxCompany::TStore& AStore, bool AAtFooter)
{
    TDlgFrxCompany dlg(AOwner);
    dlg.Fill(ATemplate);
    // Must follow Fill, which selects the tab whose first footer field is meant.
    if (AAtFooter)
        TKeyboardHelper::SetOpeningField(dlg.frames[dlg.tabs->currentIndex()]->edtFooter[0]);
    // Nothing is copied after exec here: by the time mrOk comes back, CheckAndSave has already
    // written the template through this pointer, so ATemplate must outlive the dialog.
    dlg.m_template = &ATemplate;
    dlg.m_store = AStore;
    return dlg.exec() == TFormHelper::mrOk;
}

// ---- custom paper ----

TDlgFrxPaperCustomSize::TDlgFrxPaperCustomSize(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("自定义纸张大小（单位：毫米）"));
    resize(360, 160);
    auto* form = new QFormLayout(dlgfrx::Body(this));
    edtWidth = new QLineEdit(this);
    edtWidth->setObjectName(QStringLiteral("edtWidth"));
    edtHeight = new QLineEdit(this);
    edtHeight->setObjectName(QStringLiteral("edtHeight"));
    form->addRow(QStringLiteral("自定义宽度"), edtWidth);
    form->addRow(QStringLiteral("自定义高度"), edtHeight);
}

// Accepts sizes above 0 and up to 10000 millimetres. Show relies on this and reads the fields back
// without limiting them.
bool TDlgFrxPaperCustomSize::CheckAndSave()
{
    for (const auto& [edit, text] : {std::pair {edtWidth, QStringLiteral("宽度必须大于0！")},
             std::pair {edtHeight, QStringLiteral("高度必须大于0！")}}) {
        double v = 0;
        if (!TTypedEdit::ReadDecimal(
                edit, edit == edtWidth ? QStringLiteral("自定义宽度") : QStringLiteral("自定义高度"), v))
            return false;
        // Written as !(v > 0) so that a value that is not a number would be refused too.
        if (!(v > 0) || v > 10000) {
            Ui().MessageBoxFor(this, v > 10000 ? QStringLiteral("纸张尺寸过大！") : text,
                QStringLiteral("提示"), MsgFlags::IconStop);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

bool TDlgFrxPaperCustomSize_UI::Show(QWidget* AOwner, TFrxConfig_Template& ATemplate)
{
    TDlgFrxPaperCustomSize dlg(AOwner);
    dlg.edtWidth->setText(dlgfrx::Num(ATemplate.PaperCustomWidth));
    dlg.edtHeight->setText(dlgfrx::Num(ATemplate.PaperCustomHeight));
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    ATemplate.PaperCustomWidth = dlgfrx::ReadNum(dlg.edtWidth->text());
    ATemplate.PaperCustomHeight = dlgfrx::ReadNum(dlg.edtHeight->text());
    return true;
}

// ---- shown fields ----

TDlgFrxComponentVisible::TDlgFrxComponentVisible(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("显示/隐藏字段"));
    resize(460, 480);
    auto* v = new QVBoxLayout(dlgfrx::Body(this));
    // The captions are matched to VisibleFlags purely by position, so both must have the same
    // order and the same number. A flag added without a caption would read past the end of this
    // array. "Friend" and "Order" are placeholders that Fill replaces.
    const char* captions[] = {"显示表格标题行 (商品名称、数量、单位、单价、金额等)", "显示Friend名称(标签)",
        "显示Friend地址(标签)", "显示Friend电话(标签)", "显示Friend名称(内容)", "显示Friend地址(内容)",
        "显示Friend电话(内容)", "Order时间(标签)", "Order单号(标签)", "物流名称(标签)", "Order时间(内容)",
        "Order单号(内容)", "物流名称(内容)", "显示合计栏 (大写金额、合计数量、合计金额)", "显示合计数量"};
    int i = 0;
    for (const TFrxConfig_Template::TVisibleFlag& f : TFrxConfig_Template::VisibleFlags()) {
        auto* b = new QCheckBox(QString::fromUtf8(captions[i++]), this);
        b->setObjectName(QStringLiteral("cbx") + QLatin1String(f.Name));
        v->addWidget(b);
        boxes << b;
    }
    v->addStretch(1);
}

// Puts the wording for the order kind in place of "Friend" and "Order", then ticks the boxes. The
// replacement works on the boxes' own text, so once filled the placeholders are gone; Show
// therefore uses a new dialog each time.
void TDlgFrxComponentVisible::Fill(const TFrxConfig_Template& ATemplate)
{
    const auto& flags = TFrxConfig_Template::VisibleFlags();
    for (int i = 0; i < boxes.size(); ++i) {
        QString caption = TFrxChsUtils::ReplaceFriendToChs_S(boxes[i]->text(), ATemplate.OrderKind);
        boxes[i]->setText(TFrxChsUtils::ReplaceOrderToChs_S(caption, ATemplate.OrderKind));
        // Field is a pointer to a bool member, so box i reads the template's flag at the same
        // position in VisibleFlags. WriteTo goes the same way back.
        boxes[i]->setChecked(ATemplate.*flags[size_t(i)].Field);
    }
}

void TDlgFrxComponentVisible::WriteTo(TFrxConfig_Template& ATemplate) const
{
    const auto& flags = TFrxConfig_Template::VisibleFlags();
    for (int i = 0; i < boxes.size(); ++i)
        ATemplate.*flags[size_t(i)].Field = boxes[i]->isChecked();
}

bool TDlgFrxComponentVisible_UI::Show(QWidget* AOwner, TFrxConfig_Template& ATemplate)
{
    TDlgFrxComponentVisible dlg(AOwner);
    dlg.Fill(ATemplate);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    dlg.WriteTo(ATemplate);
    return true;
}
