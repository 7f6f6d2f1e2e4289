/*
 * Puts up three calculator windows and the editable grid that one of them uses. Each window passes
 * its text to the calculation classes when it changes and shows the texts they return. Grid cells
 * hold the raw text: the delegate paints the formatted form, filters what is typed and reports
 * Enter through OnEnter, and the owning form decides where the cursor goes. Renumbering, clearing
 * and summing block the grid's signals, so these writes raise no cellChanged. Each Show() keeps
 * one window of its class and brings it back to the front.
 */
#include "tools/screens/FormCalc.h"

#include "app/Procedure.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ApplicationFormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PasteGuard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QValidator>

#include <utility>

namespace formcalc_detail {

// Doubles as a marker: Renumber writes it into column 0, and the delegate recognizes the sum row
// by it.
const QString SumRowText = QStringLiteral("合计");

QString AtPlaces(TCalcNumber::TValue AScaled, int APlaces, bool ATrim)
{
    QString text = TCalcNumber::AtPlaces(AScaled, APlaces);
    // Without the test for a point, "100" would lose its zeros. "3.50" becomes "3.5" and "4.00"
    // becomes "4".
    if (ATrim && text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Blank text, "0" and text that is no integer count as not ticked. The delegate and ToggleCheck
// share this test, so what is drawn and what is toggled agree.
bool IsNonZeroInteger(const QString& AText)
{
    bool ok = false;
    const int n = AText.trimmed().toInt(&ok);
    return ok && n != 0;
}

template <class TForm> TForm* ShowSingle(QPointer<TForm>& AWindow)
{
    // WA_DeleteOnClose destroys the window when it closes and the QPointer then turns null by
    // itself, so the next call builds a new one. Until then the same window is reused.
    if (!AWindow) {
        AWindow = new TForm(TApplicationHelper::MainForm());
        AWindow->setAttribute(Qt::WA_DeleteOnClose);
        // An open calculator must not keep the program running once the
        // main window is closed.
        AWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    AWindow->show();
    // Clears only the minimized bit, so a maximized window stays maximized. raise() alone does not
    // restore a minimized window.
    AWindow->setWindowState(AWindow->windowState() & ~Qt::WindowMinimized);
    AWindow->raise();
    AWindow->activateWindow();
    return AWindow.data();
}

QLineEdit* ReadOnlyField(QWidget* AParent, const char* AName)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setReadOnly(true);
    return edit;
}

} // namespace formcalc_detail

namespace calcform_d = formcalc_detail;

// ---------------------------------------------------------------------------
// TKestStringGrid

// What goes into a number cell's editor, typed, pasted or given by an input
// method, keeps only the characters its column takes; a text that is still
// no number ("1-2") is the totals' input error.
class TKestCellCharFilter : public QValidator {
public:
    // Keeps the column number, not its rule: AcceptsChar is asked on each check, so a change of
    // the column lists reaches an editor that is already open.
    TKestCellCharFilter(const TKestStringGrid* AGrid, int ACol, QObject* AParent)
        : QValidator(AParent)
        , FGrid(AGrid)
        , FCol(ACol)
    {
    }

    State validate(QString& AText, int& APos) const override
    {
        QString kept;
        kept.reserve(AText.size());
        int pos = APos;
        for (qsizetype i = 0; i < AText.size(); ++i) {
            if (FGrid->AcceptsChar(FCol, AText.at(i)))
                kept += AText.at(i);
            else if (i < APos)
                --pos;
        }
        if (kept.size() != AText.size()) {
            QApplication::beep();
            AText = kept;
            APos = pos;
        }
        // Returning Invalid would make the line edit undo the whole change, so pasting "1a2" would
        // give nothing instead of "12".
        return Acceptable;
    }

private:
    const TKestStringGrid* FGrid;
    int FCol;
};

// Draws the grid's cells and handles their editors. paint() tries its cases in order, title row
// and number column, numeric columns, check column, plain text, and the first match wins.
class TKestStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TKestStringGridDelegate(TKestStringGrid* AGrid)
        : QStyledItemDelegate(AGrid)
        , FGrid(AGrid)
    {
    }

    void paint(
        QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        const int col = AIndex.column();
        const int row = AIndex.row();
        const QRect r = AOption.rect.adjusted(2, 2, -2, -2);
        const bool fixed = row == 0 || col == 0;
        if (fixed) {
            APainter->fillRect(AOption.rect, AOption.palette.button());
            Qt::Alignment align = Qt::AlignVCenter;
            // The title row follows FTitleAlign; the number column below it follows the alignment
            // lists and is centred when none of them names it.
            if (row == 0)
                align |= FGrid->FTitleAlign == TKestStringGrid::taCenter ? Qt::AlignHCenter
                    : FGrid->FTitleAlign == TKestStringGrid::taRight     ? Qt::AlignRight
                                                                         : Qt::AlignLeft;
            else
                align |= AlignOf(col, Qt::AlignHCenter);
            APainter->drawText(r, align, FGrid->Cell(col, row));
            return;
        }
        // bitset::test throws for an index of 256 or more, so the range is tested first. Columns
        // beyond it are not treated as numeric.
        if (col < 256
            && (FGrid->FColsNumber.test(col) || FGrid->FColsPrice.test(col)
                || FGrid->FColsCurrency.test(col))) {
            QStyledItemDelegate::paint(APainter, AOption, QModelIndex());
            if (AOption.state & QStyle::State_Selected)
                APainter->fillRect(AOption.rect, AOption.palette.highlight());
            // Too wide for its cell, a number is cut at its end with "…",
            // never at its start, where its sign and leading digits are.
            APainter->drawText(r, Qt::AlignVCenter | Qt::AlignRight,
                APainter->fontMetrics().elidedText(FGrid->DisplayText(col, row), Qt::ElideRight, r.width()));
            return;
        }
        if (col == FGrid->FCheckColumnIndex) {
            APainter->fillRect(AOption.rect, AOption.palette.base());
            // The sum row gets no box, and ToggleCheck refuses it as well.
            if (FGrid->Cell(0, row) == calcform_d::SumRowText)
                return;
            const QRect box(AOption.rect.center().x() - 5, AOption.rect.center().y() - 5, 11, 11);
            APainter->fillRect(box, AOption.palette.base());
            APainter->setPen(Qt::black);
            // With a one-pixel pen, drawRect reaches one pixel past its rectangle at the right and
            // bottom, hence the -1 to stay inside the 11 by 11 box.
            APainter->drawRect(box.adjusted(0, 0, -1, -1));
            if (calcform_d::IsNonZeroInteger(FGrid->Cell(col, row))) {
                const QPoint o = box.topLeft();
                // Three strokes, each starting one pixel lower, give both arms of the tick their
                // thickness.
                for (int i = 0; i < 3; ++i) {
                    APainter->drawLine(
                        o + QPoint(2, 4 + i), o + QPoint(i == 0 ? 6 : 5, 8 + (i == 2 ? 1 : 0)));
                    APainter->drawLine(
                        o + QPoint(8, 2 + i), o + QPoint(4 + (i == 2 ? 1 : 0), 6 + (i == 0 ? 0 : 1)));
                }
            }
            return;
        }
        // The option passed in is const, so the alignment goes into a copy. A column in none of
        // the lists is left-aligned.
        QStyleOptionViewItem option(AOption);
        option.displayAlignment = AlignOf(col, Qt::AlignLeft) | Qt::AlignVCenter;
        QStyledItemDelegate::paint(APainter, option, AIndex);
    }

    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // A null editor is how a delegate tells the view that the cell cannot be edited.
        if (FGrid->IsReadOnlyCell(AIndex.column(), AIndex.row()))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        // The validator is a child of the line edit, so it is deleted together with the editor.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new TKestCellCharFilter(FGrid, AIndex.column(), line));
        return editor;
    }

    bool eventFilter(QObject* AEditor, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* editor = qobject_cast<QWidget*>(AEditor);
                // Taken before the editor is closed, so OnEnter gets the cell that was being
                // edited.
                const int col = FGrid->currentColumn();
                const int row = FGrid->currentRow();
                // The text has to be stored before the editor closes and before OnEnter moves the
                // cursor, so that OnEnter finds the new value in the cell. NoHint keeps the view
                // from choosing a next cell on its own.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (FGrid->OnEnter)
                    FGrid->OnEnter(col, row);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(AEditor, AEvent);
    }

private:
    // A column named in several lists takes the first match: left, then centre, then right.
    // Columns from 256 on cannot be in a list and get the default.
    Qt::Alignment AlignOf(int ACol, Qt::Alignment ADefault) const
    {
        if (ACol >= 256)
            return ADefault;
        if (FGrid->FColsAlignLeft.test(ACol))
            return Qt::AlignLeft;
        if (FGrid->FColsAlignCenter.test(ACol))
            return Qt::AlignHCenter;
        if (FGrid->FColsAlignRight.test(ACol))
            return Qt::AlignRight;
        return ADefault;
    }

    TKestStringGrid* FGrid;
};

TKestStringGrid::TKestStringGrid(QWidget* AParent)
    : QTableWidget(AParent)
{
    // Qt's own headers are hidden because row 0 and column 0 serve as the titles and are painted
    // by the delegate.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(22);
    setItemDelegate(new TKestStringGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts as soon as a cell becomes current, is clicked or receives a key, with no
    // separate step to open the editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    resize(350, 150);
    SetGridSize(5, 5);
    setCurrentCell(1, columnCount() - 1);
}

// Both counts include the title row and the number column: 4 by 11 leaves 3 columns and 10 rows
// for data.
void TKestStringGrid::SetGridSize(int ACols, int ARows)
{
    setColumnCount(ACols);
    setRowCount(ARows);
    Renumber();
}

// A negative index means that there is no check column.
void TKestStringGrid::SetCheckColumnIndex(int AValue)
{
    if (AValue > columnCount())
        throw EKestGridError(QStringLiteral("CheckColumnIndex越界"));
    FCheckColumnIndex = AValue;
    viewport()->update();
}

void TKestStringGrid::SetTitleAlign(int AValue)
{
    // The parameter is a plain int, so its range is checked before the cast to the enum.
    if (AValue < taLeft || AValue > taRight)
        throw EKestGridError(QStringLiteral("属性值设置错误，请在[taLeft, taCenter, taRight]选择"));
    FTitleAlign = TTitleAlign(AValue);
    viewport()->update();
}

void TKestStringGrid::SetCols(TKestColumnList::TColumns& AList, const QString& AText)
{
    // Parse leaves AList as it was on bad text, so the grid keeps its old columns when this
    // throws.
    if (!TKestColumnList::Parse(AText, AList))
        throw EKestGridError(TKestColumnList::ErrorText());
    viewport()->update();
}

void TKestStringGrid::SetDisplaySumRow(bool AValue)
{
    // Without this, setting the same value twice would add or remove one row too many.
    if (FDisplaySumRow == AValue)
        return;
    // Renumber and DoSumAll both read this flag, so it is set before they run. Switching on adds a
    // last row that Renumber labels 合计; switching off removes the last row.
    FDisplaySumRow = AValue;
    setRowCount(rowCount() + (AValue ? 1 : -1));
    Renumber();
    if (AValue)
        DoSumAll();
}

// A cell that was never written has no item and reads as empty text.
QString TKestStringGrid::Cell(int ACol, int ARow) const
{
    const QTableWidgetItem* it = item(ARow, ACol);
    return it ? it->text() : QString();
}

// A position outside the grid is ignored. A new item is handed to the table by setItem, and the
// table then owns it.
void TKestStringGrid::SetCell(int ACol, int ARow, const QString& AText)
{
    if (ARow < 0 || ACol < 0 || ARow >= rowCount() || ACol >= columnCount())
        return;
    if (QTableWidgetItem* it = item(ARow, ACol))
        it->setText(AText);
    else
        setItem(ARow, ACol, new QTableWidgetItem(AText));
}

// Formats the numeric columns for painting while the cell keeps its full text. "3.14159" shows as
// "3.14" in a number column; "2.5" shows as "2.5" there, "2.50" in a price column and "￥2.50" in a
// currency column. The number format wins when a column is in several lists, and text that is no
// number is formatted as 0.
QString TKestStringGrid::DisplayText(int ACol, int ARow) const
{
    const QString text = Cell(ACol, ARow);
    if (ARow == 0 || ACol == 0 || ACol >= 256)
        return text;
    const bool number = FColsNumber.test(ACol);
    const bool price = FColsPrice.test(ACol);
    const bool money = FColsCurrency.test(ACol);
    if (!number && !price && !money)
        return text;
    // Caught before CellValue, which would turn a blank cell into a visible 0.
    if (text.isEmpty())
        return QString();
    const TCalcNumber::TValue value = TKestColumnList::CellValue(text);
    if (number)
        return calcform_d::AtPlaces(value, 2, true);
    return (money ? QStringLiteral("￥") : QString()) + calcform_d::AtPlaces(value, 2, false);
}

bool TKestStringGrid::IsReadOnlyCell(int ACol, int ARow) const
{
    // Check cells take no typed text; ToggleCheck changes them.
    if (ARow <= 0 || ACol <= 0 || ACol == FCheckColumnIndex)
        return true;
    if (FDisplaySumRow && ARow == rowCount() - 1)
        return true;
    return ACol < 256 && FColsReadOnly.test(ACol);
}

bool TKestStringGrid::AcceptsChar(int ACol, QChar AChar) const
{
    // currentColumn() is -1 when no cell is current, hence the lower bound. Columns from 256 on
    // cannot be in a list and take any character.
    if (ACol < 0 || ACol >= 256)
        return true;
    if (!FColsNumber.test(ACol) && !FColsPrice.test(ACol) && !FColsCurrency.test(ACol))
        return true;
    // Stricter than TCalcNumber::Parse, which also reads a leading plus sign.
    return (AChar >= u'0' && AChar <= u'9') || AChar == u'-' || AChar == u'.';
}

// With 5 rows the last data row is 4, or 3 when the sum row takes row 4.
int TKestStringGrid::LastDataRow() const
{
    return FDisplaySumRow ? rowCount() - 2 : rowCount() - 1;
}

int TKestStringGrid::MaxUsedRow() const
{
    // Searches from the bottom up and skips column 0, which Renumber fills in every row. 0 means
    // that no cell is filled.
    for (int row = rowCount() - 1; row >= 1; --row)
        for (int col = 1; col < columnCount(); ++col)
            if (!Cell(col, row).isEmpty())
                return row;
    return 0;
}

void TKestStringGrid::Clear()
{
    // Blocked, so listeners are not called for each emptied cell; the caller recalculates once
    // afterwards. The earlier state is put back at the end, so this also works inside a caller
    // that has already blocked the signals.
    const bool blocked = blockSignals(true);
    for (int row = 1; row < rowCount(); ++row)
        for (int col = 1; col < columnCount(); ++col)
            if (QTableWidgetItem* it = item(row, col))
                it->setText(QString());
    blockSignals(blocked);
    viewport()->update();
}

void TKestStringGrid::DoSumAll()
{
    if (!FDisplaySumRow)
        return;
    const int sumRow = rowCount() - 1;
    const bool blocked = blockSignals(true);
    for (int col = 1; col < columnCount() && col < 256; ++col) {
        // Price columns get no total.
        if (!FColsCurrency.test(col) && !FColsNumber.test(col))
            continue;
        TCalcNumber::TValue sum = 0;
        // Stops before the sum row, or the previous total would be added to the new one.
        for (int row = 1; row < sumRow; ++row)
            if (__builtin_add_overflow(sum, TKestColumnList::CellValue(Cell(col, row)), &sum))
                sum = 0;
        SetCell(col, sumRow, TCalcNumber::Shortest(sum));
    }
    blockSignals(blocked);
    // Emitted after the block is lifted, since a blocked grid would swallow it.
    emit SumValueChanged();
}

// True when no data row holds "1", and also when there is no check column at all.
bool TKestStringGrid::NonChecked() const
{
    if (FCheckColumnIndex < 0)
        return true;
    for (int row = 1; row <= LastDataRow(); ++row)
        if (Cell(FCheckColumnIndex, row) == QStringLiteral("1"))
            return false;
    return true;
}

bool TKestStringGrid::AppendEmptyRows(int ATotalEmptyRows)
{
    // The grid only grows here: with 11 rows and UsedRowCount() at 10, a request for 2 finds just
    // 1 and sets 12 rows. The new rows then need their numbers.
    if (rowCount() - UsedRowCount() < ATotalEmptyRows) {
        setRowCount(UsedRowCount() + ATotalEmptyRows);
        Renumber();
    }
    return true;
}

void TKestStringGrid::ToggleCheck(int ARow)
{
    // The title row and the sum row cannot be toggled.
    if (FCheckColumnIndex < 0 || ARow < 1 || ARow > LastDataRow())
        return;
    SetCell(FCheckColumnIndex, ARow,
        calcform_d::IsNonZeroInteger(Cell(FCheckColumnIndex, ARow)) ? QStringLiteral("0")
                                                                    : QStringLiteral("1"));
    // The cell is written first, so a listener reads the new state.
    emit CheckChanged(ARow);
}

void TKestStringGrid::Renumber()
{
    const bool blocked = blockSignals(true);
    for (int row = 1; row < rowCount(); ++row)
        SetCell(0, row, QString::number(row));
    // Comes after the loop, so that the label replaces the number just written to the last row.
    if (FDisplaySumRow && rowCount() > 1)
        SetCell(0, rowCount() - 1, calcform_d::SumRowText);
    blockSignals(blocked);
}

void TKestStringGrid::keyPressEvent(QKeyEvent* AEvent)
{
    // Handles Enter while the grid itself has the focus; the delegate's event filter does the same
    // for an open editor. The base class does not get the key.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
        if (OnEnter)
            OnEnter(currentColumn(), currentRow());
        return;
    }
    const QString text = AEvent->text();
    // Arrow keys carry no text and control characters are not printable, so both go on to the base
    // class, as do characters the column takes.
    if (text.size() == 1 && text.at(0).isPrint() && !AcceptsChar(currentColumn(), text.at(0))) {
        QApplication::beep();
        return;
    }
    QTableWidget::keyPressEvent(AEvent);
}

void TKestStringGrid::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QTableWidget::mouseReleaseEvent(AEvent);
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    // A check column of -1 never equals the column of a valid index, so a grid without one toggles
    // nothing.
    if (AEvent->button() == Qt::LeftButton && index.isValid() && index.column() == FCheckColumnIndex
        && index.row() >= 1)
        ToggleCheck(index.row());
    // Runs on every release, whether or not a box was ticked.
    if (FDisplaySumRow)
        DoSumAll();
}

// ---------------------------------------------------------------------------
// TFormCalc001

TFormCalc001::TFormCalc001(QWidget* AOwner)
    : TBaseAppForm(AOwner)
{
    setObjectName(QStringLiteral("FormCalc001"));
    setWindowTitle(QStringLiteral("求和计算器"));
    resize(420, 520);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("一行输入一个数据，自动累加求和"), this);
    btnClear = new QPushButton(QStringLiteral("清空"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnPaste = new QPushButton(QStringLiteral("粘贴"), this);
    btnPaste->setObjectName(QStringLiteral("btnPaste"));
    top->addWidget(caption, 1);
    top->addWidget(btnClear);
    top->addWidget(btnPaste);
    layout->addLayout(top);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("合  计："), this), 0, 0);
    EditSum = calcform_d::ReadOnlyField(this, "EditSum");
    bottom->addWidget(EditSum, 0, 1);
    lblRowCount = new QLabel(this);
    lblRowCount->setObjectName(QStringLiteral("lblRowCount"));
    bottom->addWidget(lblRowCount, 1, 0);
    EditAvg = calcform_d::ReadOnlyField(this, "EditAvg");
    bottom->addWidget(EditAvg, 1, 1);
    // Room for a long count, so the fields keep their place when an input
    // error empties the label.
    bottom->setColumnMinimumWidth(
        0, lblRowCount->fontMetrics().horizontalAdvance(QStringLiteral("共99999个数据，平均值")));
    layout->addLayout(bottom);

    // These lines stay when no saved file can be read, because LoadLines then leaves its argument
    // alone. A saved empty file does replace them.
    QStringList lines = TCalc001::StartLines();
    TCalc001::LoadLines(TApplicationHelper::GetExeDir(), lines);
    // Set before textChanged is connected, so filling the memo does not calculate; the DoCalc at
    // the end does it once.
    Memo1->setPlainText(lines.join(u'\n'));
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFormCalc001::DoCalc);
    connect(btnClear, &QPushButton::clicked, this, [this] {
        Memo1->clear();
        setFocus();
    });
    // An empty clipboard leaves the lines as they are, not an empty memo.
    connect(btnPaste, &QPushButton::clicked, this, [this] {
        Memo1->setFocus();
        TPasteGuard::Paste(Memo1, [this] { Memo1->clear(); });
    });
    DoCalc();
}

void TFormCalc001::DoCalc()
{
    // Blank lines are skipped, so an empty memo is no error and shows 0 for both sum and average.
    const TCalc001Result r = TCalc001::Compute(Memo1->toPlainText().split(u'\n'));
    if (!r.Ok)
        Ui().ShowHintOver(Memo1, CalcInputErrorText(), MsgFlags::IconWarning, 1500);
    // Reached on an error too: the label goes empty and both fields read 错误, so no outdated total
    // stays on screen.
    lblRowCount->setText(r.Label);
    EditSum->setText(r.Sum);
    EditAvg->setText(r.Avg);
}

void TFormCalc001::showEvent(QShowEvent* AEvent)
{
    TBaseAppForm::showEvent(AEvent);
    // Only the first show places the caret; showing the window again leaves it where the user put
    // it.
    if (std::exchange(FCaretPlaced, true))
        return;
    // What is typed first is the next number: on a line of its own after
    // the kept ones, never glued to the front of the first.
    QTextCursor caret = Memo1->textCursor();
    caret.movePosition(QTextCursor::End);
    if (!caret.block().text().trimmed().isEmpty())
        caret.insertBlock();
    // textCursor() returned a copy, so the memo's own caret moves only when it is set back.
    Memo1->setTextCursor(caret);
}

TFormCalc001::~TFormCalc001()
{
    // Covers a window that is destroyed without FormClose. Memo1 still exists at this point, as
    // child widgets are deleted later, in QWidget's destructor.
    if (!FSaved)
        SaveLines();
}

void TFormCalc001::SaveLines()
{
    // Set before the attempt, so a failed save is reported once and not again from the destructor.
    FSaved = true;
    if (!TCalc001::SaveLines(TApplicationHelper::GetExeDir(), Memo1->toPlainText().split(u'\n')))
        Ui().MessageBox(
            QStringLiteral("计算器的内容没有保存，下次打开时不会显示。"), QString(), MsgFlags::IconWarning);
}

void TFormCalc001::FormClose()
{
    SaveLines();
    TBaseAppForm::FormClose();
}

// ---------------------------------------------------------------------------
// TFormCalc002

TFormCalc002::TFormCalc002(QWidget* AOwner)
    : TBaseAppForm(AOwner)
{
    setObjectName(QStringLiteral("FormCalc002"));
    setWindowTitle(QStringLiteral("求和计算器 （数量 * 单价 = 金额）"));
    resize(400, 420);
    auto* layout = new QVBoxLayout(this);
    btnClear = new QPushButton(QStringLiteral("清空"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(btnClear);
    layout->addLayout(top);
    Grid1 = new TKestStringGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetGridSize(4, 11);
    Grid1->SetCheckColumnIndex(-1);
    Grid1->SetTitleAlign(TKestStringGrid::taCenter);
    Grid1->SetColsNumber(QStringLiteral("1"));
    Grid1->SetColsPrice(QStringLiteral("2"));
    Grid1->SetColsCurrency(QStringLiteral("3"));
    Grid1->SetColsAlignCenter(QStringLiteral("0,1"));
    Grid1->SetColsAlignRight(QStringLiteral("2,3"));
    // DoCalc fills column 3 with the amounts, so the user cannot type there.
    Grid1->SetColsReadOnly(QStringLiteral("3"));
    Grid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int widths[] = {40, 100, 100, 100};
    for (int c = 0; c < 4; ++c)
        Grid1->setColumnWidth(c, widths[c]);
    Grid1->SetCell(1, 0, QStringLiteral("数量"));
    Grid1->SetCell(2, 0, QStringLiteral("单价"));
    Grid1->SetCell(3, 0, QStringLiteral("金额"));
    layout->addWidget(Grid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("合计数量："), this));
    EditTotalQty = calcform_d::ReadOnlyField(this, "EditTotalQty");
    bottom->addWidget(EditTotalQty);
    bottom->addWidget(new QLabel(QStringLiteral("合计金额："), this));
    EditTotalMoney = calcform_d::ReadOnlyField(this, "EditTotalMoney");
    bottom->addWidget(EditTotalMoney);
    layout->addLayout(bottom);

    Grid1->setCurrentCell(1, 1);
    // The sheet opens at 数量 of row 1: the first number typed goes there.
    TKeyboardHelper::SetOpeningField(Grid1);
    // Enter goes from 数量 to 单价 and then to 数量 of the next row; in the last row it stays at 单价.
    // OnEnter passes the column first, while setCurrentCell takes the row first.
    Grid1->OnEnter = [this](int ACol, int ARow) {
        if (ACol == 1)
            Grid1->setCurrentCell(ARow, 2);
        else if (ACol == 2 && ARow < Grid1->rowCount() - 1)
            Grid1->setCurrentCell(ARow + 1, 1);
    };
    // cellChanged passes the row first. Only the two input columns below the title row count, so a
    // change to a title, a row number or an amount starts no calculation.
    connect(Grid1, &QTableWidget::cellChanged, this, [this](int ARow, int ACol) {
        if (ARow >= 1 && (ACol == 1 || ACol == 2))
            DoCalc();
    });
    Grid1->installEventFilter(this);
    connect(btnClear, &QPushButton::clicked, this, [this] {
        Grid1->Clear();
        // Clear() blocks the grid's signals, so the totals have to be refreshed here.
        DoCalc();
    });
    DoCalc();
}

// A cell still being edited is committed while the base classes tear the
// window down: by then this is no longer a calculator, so it must hear
// nothing more from its grid.
TFormCalc002::~TFormCalc002()
{
    // OnEnter is a callable that holds this form and not a signal connection, so disconnect()
    // would not reach it.
    Grid1->OnEnter = nullptr;
    Grid1->removeEventFilter(this);
    Grid1->disconnect(this);
}

bool TFormCalc002::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Key releases that reach the grid recalculate too, in addition to cellChanged; the event then
    // goes on to the base class.
    if (AWatched == Grid1 && AEvent->type() == QEvent::KeyRelease)
        DoCalc();
    return TBaseAppForm::eventFilter(AWatched, AEvent);
}

// Entry i of the rows and of Amounts belongs to grid row i + 1, since row 0 holds the titles. A
// quantity of 2.5 at a price of 4 stores "10", which the delegate paints as "￥10.00". On an error
// Amounts is shorter: with BadRow 2, grid rows 1 to 3 are written and the rows below keep their
// old amounts.
void TFormCalc002::DoCalc()
{
    QList<QPair<QString, QString>> rows;
    for (int row = 1; row < Grid1->rowCount(); ++row)
        rows.append({Grid1->Cell(1, row), Grid1->Cell(2, row)});
    const TCalc002Result r = TCalc002::Compute(rows);
    // The amounts are written with signals blocked, so they raise no cellChanged while the
    // calculation is still running.
    const bool blocked = Grid1->blockSignals(true);
    for (int i = 0; i < r.Amounts.size(); ++i)
        Grid1->SetCell(3, i + 1, r.Amounts.at(i));
    Grid1->blockSignals(blocked);
    Grid1->viewport()->update();
    if (!r.Ok)
        Ui().ShowHintOver(Grid1, CalcInputErrorText(), MsgFlags::IconWarning, 1500);
    EditTotalQty->setText(r.TotalQty);
    EditTotalMoney->setText(r.TotalMoney);
    // Comes last, once the cells are written, and leaves at least two rows beyond UsedRowCount()
    // for further input.
    Grid1->AppendEmptyRows(2);
}

// ---------------------------------------------------------------------------
// TFormCalc_BigMoney

TFormCalc_BigMoney::TFormCalc_BigMoney(QWidget* AOwner)
    : TBaseAppForm(AOwner)
{
    setObjectName(QStringLiteral("FormCalc_BigMoney"));
    setWindowTitle(QStringLiteral("大写金额转换器"));
    resize(460, 120);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("小写金额"), this), 0, 0);
    EditMoney = new QLineEdit(QStringLiteral("1"), this);
    EditMoney->setObjectName(QStringLiteral("EditMoney"));
    layout->addWidget(EditMoney, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("大写金额"), this), 1, 0);
    EditBigMoney = calcform_d::ReadOnlyField(this, "EditBigMoney");
    layout->addWidget(EditBigMoney, 1, 1);
    // Runs on each edit through textChanged, and once by hand below, because the starting "1" is
    // set before the connection exists.
    auto convert = [this] { EditBigMoney->setText(TCalcBigMoney::Convert(EditMoney->text())); };
    connect(EditMoney, &QLineEdit::textChanged, this, convert);
    convert();
}

TFormCalc001* TFormCalc001_UI::Show()
{
    // Static, so the pointer outlasts the call and the next Show() finds the window that is still
    // open.
    static QPointer<TFormCalc001> window;
    return calcform_d::ShowSingle(window);
}

TFormCalc002* TFormCalc002_UI::Show()
{
    static QPointer<TFormCalc002> window;
    return calcform_d::ShowSingle(window);
}

TFormCalc_BigMoney* TFormCalc_BigMoney_UI::Show()
{
    // Each class has a pointer of its own, so different calculators can be open side by side.
    static QPointer<TFormCalc_BigMoney> window;
    return calcform_d::ShowSingle(window);
}
