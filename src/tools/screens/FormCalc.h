#pragma once
// The calculator windows: the sum calculator, the quantity-times-price
// sheet and the money-in-capitals converter, each at most once, with its
// own task-bar entry; and the string grid the sheet is drawn with. The
// arithmetic is the model's (tools/model/ToolsCalc.h).

#include "tools/model/ToolsCalc.h"
#include "ui/BaseAppForm.h"

#include <QTableWidget>

#include <stdexcept>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A wrong column list or title alignment set by a form's design.
class EKestGridError : public std::runtime_error {
public:
    explicit EKestGridError(const QString& AMessage)
        : std::runtime_error(AMessage.toStdString())
        , Message(AMessage)
    {
    }
    QString Message;
};

// A string grid whose row 0 holds the titles and column 0 the row numbers
// (both fixed). Columns may be drawn as numbers, prices or money and summed
// into a last row "合计", or as check boxes.
class TKestStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TKestStringGrid(QWidget* AParent = nullptr);

    enum TTitleAlign { taLeft, taCenter, taRight };

    int CheckColumnIndex() const { return FCheckColumnIndex; }
    // Above the column count: "CheckColumnIndex越界"; -1 for none.
    void SetCheckColumnIndex(int AValue);
    TTitleAlign TitleAlign() const { return FTitleAlign; }
    void SetTitleAlign(int AValue);
    // Column lists ("1,3"); a wrong text raises EKestGridError and the list
    // keeps its old value.
    void SetColsNumber(const QString& AText) { SetCols(FColsNumber, AText); }
    void SetColsPrice(const QString& AText) { SetCols(FColsPrice, AText); }
    void SetColsCurrency(const QString& AText) { SetCols(FColsCurrency, AText); }
    void SetColsAlignLeft(const QString& AText) { SetCols(FColsAlignLeft, AText); }
    void SetColsAlignCenter(const QString& AText) { SetCols(FColsAlignCenter, AText); }
    void SetColsAlignRight(const QString& AText) { SetCols(FColsAlignRight, AText); }
    void SetColsReadOnly(const QString& AText) { SetCols(FColsReadOnly, AText); }
    bool DisplaySumRow() const { return FDisplaySumRow; }
    void SetDisplaySumRow(bool AValue);

    // The cell's text ("" for no item).
    QString Cell(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const QString& AText);
    // What the cell shows (numbers formatted, "￥" for money).
    QString DisplayText(int ACol, int ARow) const;
    bool IsReadOnlyCell(int ACol, int ARow) const;
    // Whether a typed character is kept in the cell's column.
    bool AcceptsChar(int ACol, QChar AChar) const;

    // The last data row with a non-empty cell, 0 for none; + 1.
    int MaxUsedRow() const;
    int UsedRowCount() const { return MaxUsedRow() + 1; }
    // Empties the data cells.
    void Clear();
    void DoSumAll();
    bool NonChecked() const;
    // At least ATotalEmptyRows empty rows below the used rows.
    bool AppendEmptyRows(int ATotalEmptyRows);
    // The check cell toggled between "1" and "0".
    void ToggleCheck(int ARow);
    void SetGridSize(int ACols, int ARows);

    // Enter pressed in a cell (editing or not).
    std::function<void(int ACol, int ARow)> OnEnter;

signals:
    void CheckChanged(int ARow);
    void SumValueChanged();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    friend class TKestStringGridDelegate;
    void SetCols(TKestColumnList::TColumns& AList, const QString& AText);
    void Renumber();
    void UpdateEditTriggers();
    int LastDataRow() const;

    int FCheckColumnIndex = 1;
    TTitleAlign FTitleAlign = taLeft;
    TKestColumnList::TColumns FColsNumber, FColsPrice, FColsCurrency, FColsAlignLeft, FColsAlignCenter,
        FColsAlignRight, FColsReadOnly;
    bool FDisplaySumRow = false;
};

class TFormCalc001 : public TBaseAppForm {
    Q_OBJECT
public:
    explicit TFormCalc001(QWidget* AOwner = nullptr);
    // Freed while still open (the program ends with the window open): the
    // lines are kept as a close would keep them.
    ~TFormCalc001() override;

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* EditSum = nullptr;
    QLineEdit* EditAvg = nullptr;
    QLabel* lblRowCount = nullptr;
    QPushButton* btnClear = nullptr; // "清空"
    QPushButton* btnPaste = nullptr; // "粘贴"

    void DoCalc();

protected:
    void FormClose() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void SaveLines(); // unchecked: told inside
    bool FSaved = false;
    bool FCaretPlaced = false;
};

class TFormCalc002 : public TBaseAppForm {
    Q_OBJECT
public:
    explicit TFormCalc002(QWidget* AOwner = nullptr);
    ~TFormCalc002() override;

    TKestStringGrid* Grid1 = nullptr;
    QLineEdit* EditTotalQty = nullptr;
    QLineEdit* EditTotalMoney = nullptr;
    QPushButton* btnClear = nullptr;

    void DoCalc();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

class TFormCalc_BigMoney : public TBaseAppForm {
    Q_OBJECT
public:
    explicit TFormCalc_BigMoney(QWidget* AOwner = nullptr);

    QLineEdit* EditMoney = nullptr; // "小写金额"
    QLineEdit* EditBigMoney = nullptr; // "大写金额"
};

// Each shows the one window of its class, making it when missing.
class TFormCalc001_UI {
public:
    static TFormCalc001* Show();
};
class TFormCalc002_UI {
public:
    static TFormCalc002* Show();
};
class TFormCalc_BigMoney_UI {
public:
    static TFormCalc_BigMoney* Show();
};
