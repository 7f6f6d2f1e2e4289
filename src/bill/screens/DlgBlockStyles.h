#pragma once
// "属性": a block's less common properties — cells and their spacing,
// alignment, prefix and suffix, the bill field it shows, and the money or
// date-time output format. "应 用" and "确定" write into the block; "取消"
// writes nothing further.

#include "bill/model/Block.h"
#include "bill/model/BlockTextFormat.h"
#include "ui/BaseDlgOKCancel.h"

#include <QString>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QWidget;
class TBillPanel;
class TBlock;

struct TDateTimeObject {
    TDateTimePart Part = dtDateTime;
    int ID = 0;
    QString Header;
    QString Value;
};

class TDateTimeObjectList {
public:
    void Add(const TDateTimeObject& AObject) { FItems.push_back(AObject); }
    int Count() const { return int(FItems.size()); }
    const TDateTimeObject& operator[](int i) const { return FItems[size_t(i)]; }
    // The index of the first entry with both equal, or -1.
    int Find(TDateTimePart APart, int AID) const;

private:
    std::vector<TDateTimeObject> FItems;
};

// The page the dialog opens on: its first shown page, or the page a link
// of the block editor names ("金额符号样式", "日期样式") when the block has it.
enum class TBlockStylesPage : int { First, Money, Date };

class TDlgBlockStyles : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgBlockStyles(QWidget* AOwner = nullptr);

    // False (not to be shown) for a data block without a field.
    bool Init_(TBlock* ABlock, TBillPanel* ABillPanel);
    void Sub_Apply();
    // Makes the page current when the block shows it.
    void ShowOnPage(TBlockStylesPage APage);

    int CellCount() const;
    void SetCellCount(int V);
    double CellSpaceMM() const;
    void SetCellSpaceMM(double V);
    THorAlign HorAlign() const;
    void SetHorAlign(THorAlign V);

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsData = nullptr;
    QWidget* tsMoney = nullptr;
    QWidget* tsDate = nullptr;
    QWidget* tsPosition = nullptr;
    QLineEdit* EditCellCount2 = nullptr;
    QLineEdit* EditCellSpaceMM2 = nullptr;
    QRadioButton* rbHorAuto = nullptr;
    QRadioButton* rbHorLeft = nullptr;
    QRadioButton* rbHorCenter = nullptr;
    QRadioButton* rbHorRight = nullptr;
    QComboBox* cboPrefix = nullptr;
    QComboBox* cboSuffix = nullptr;
    QComboBox* cboFields = nullptr;
    QComboBox* cboCurrencySign = nullptr;
    QComboBox* cboCurrencyOutputFormat = nullptr;
    QComboBox* cboDateFormat = nullptr;
    QPushButton* btnApply = nullptr;
    QMenu* PopupMenu_CellCount = nullptr;
    QMenu* PopupMenu_CellSpace = nullptr;

    // The pages shown, by their captions.
    QStringList VisiblePages() const;

protected:
    bool CheckAndSave() override;
    // The cell count and spacing as typed; refused, the user is told.
    bool CheckCells();

private:
    void CreateControls();
    void ShowPage(QWidget* APage, bool AVisible);
    void FillFieldList();
    void FillMoneyFormats();
    void FillDateFormats();

    TBlock* FBlock = nullptr;
    TBillPanel* FPanel = nullptr;
    TDateTimeObjectList FDateTimeObjectList;
    QLabel* FPositionLabels[12] {};
};

class TDlgBlockStyles_UI {
public:
    TDlgBlockStyles_UI() = delete;
    // True when closed with "确定".
    static bool Show(QWidget* AOwner, TBlock* ABlock, TBillPanel* ABillPanel,
        TBlockStylesPage APage = TBlockStylesPage::First);
};

// The currency signs offered ("" first: no sign).
QStringList BlockCurrencySigns();
// The money format IDs offered, in order.
const std::vector<int>& BlockMoneyFormatIDs();
// "<title><sep><example>" of a money format for the block's amount.
QString BlockMoneyFormatCaption(const QString& AAmountText, int AFormatID, const QString& ASeparator);
