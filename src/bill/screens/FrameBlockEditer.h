#pragma once
// The bar that floats beside the active block of a bill panel while a
// template is designed: the block's name, delete / properties / copy, the
// font row, the cell and money-format menu, and one value editor that fits
// the block's kind. Edits go straight into the block or its bill field.
//
// Values typed by the user are taken from the editors' user-edit signals,
// so filling the editors from the block never writes back.

#include "bill/model/Block.h"

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TBillPanel;
class TComboMemo;
class TDateHHMMPicker;
enum class TBlockStylesPage : int;
class TKestLinkLabel;

class TFrameBlockEditer : public QFrame {
    Q_OBJECT
public:
    explicit TFrameBlockEditer(QWidget* AParent = nullptr);

    TBillPanel* BillPanel() const { return FBillPanel; }
    // Links the bar to the panel: it follows the panel's active block.
    void SetBillPanel(TBillPanel* APanel);

    void DoShow();
    void DoHide();
    void DoMove();
    void DisplayTitle();
    void SetEditFocus();

    static constexpr int MaxPictureBytes = 512000;
    // "选择图片" with a chosen file: loads it when small enough, else says so.
    bool LoadPictureFile(const QString& AFilePath);
    // "导出图片": the picture block's file saved where the user chooses;
    // false when there is none, the user cancelled or it could not be written (said).
    bool ExportPictureFile();
    void DeleteActiveBlock();
    // A block double-clicked in the designer: a check block toggles the tick
    // box, another text block opens the more-styles menu, a picture block
    // runs "选择图片".
    void BlockDblClicked(TBlock* ABlock);
    TBlock* CopyActiveBlock();
    // Rebuilds PopupMenu_Cells for the active block (before it pops up).
    void BuildCellsMenu();

    QString FontName() const;
    int FontSize() const;
    bool FontIsBold() const;
    bool FontStyleBarVisible() const { return FFontStyleBarVisible; }
    void SetFontStyleBarVisible(bool V);

    // Title row.
    QLabel* lblBlockName = nullptr;
    QPushButton* btnHideBlock = nullptr;
    QPushButton* btnSetting = nullptr;
    QPushButton* btnCopyBlock = nullptr;
    // Font row.
    QWidget* pnlFontStyle = nullptr;
    QToolButton* btnFontBold = nullptr;
    QToolButton* btnFontItalic = nullptr;
    QToolButton* btnHorAlignLeft = nullptr;
    QToolButton* btnHorAlignCenter = nullptr;
    QToolButton* btnHorAlignRight = nullptr;
    QToolButton* btnMoreStyles = nullptr;
    QToolButton* btnResize = nullptr;
    QComboBox* cboFontName = nullptr;
    QComboBox* cboFontSize = nullptr;
    // Editors.
    QWidget* pnlEdit = nullptr;
    QWidget* pnlCheck = nullptr;
    QCheckBox* cbxMain = nullptr;
    QWidget* pnlDateTime = nullptr;
    TKestLinkLabel* lblDateFormat = nullptr;
    TDateHHMMPicker* dtpMain = nullptr;
    QWidget* pnlMemo = nullptr;
    TComboMemo* cbmMain = nullptr;
    QWidget* pnlMoney = nullptr;
    QLabel* lblMoney = nullptr;
    TKestLinkLabel* lblMoneyFormat = nullptr;
    QLineEdit* EditMoney = nullptr;
    QWidget* pnlNumber = nullptr;
    QLabel* lblFloat = nullptr;
    QLineEdit* EditFloat = nullptr;
    QWidget* pnlImage = nullptr;
    QPushButton* btnSelectImage = nullptr;
    QPushButton* btnExportImage = nullptr;
    QPushButton* btnClearImage = nullptr;
    QWidget* pnlLine = nullptr;
    QComboBox* cboLineWidth = nullptr;
    QWidget* pnlRectangle = nullptr;
    QComboBox* cboRectangleBorderWidth = nullptr;
    QComboBox* cboRectangleRoundAngle = nullptr;
    QWidget* pnlBarcode = nullptr;
    QLineEdit* EditBarcodeNumber = nullptr;
    QCheckBox* cbxBarCodeTextVisible = nullptr;
    QMenu* PopupMenu_Cells = nullptr;
    QMenu* mnuCellCount = nullptr;
    QMenu* mnuCellSpace = nullptr;
    QMenu* mnuMoneyFormat = nullptr;
    QMenu* mnuCurrency = nullptr;

    // The editor panel shown now (null when none).
    QWidget* VisibleEditor() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // A press on the bar stays on it: passed on to the area behind, it would
    // end the block's editing before a link or label under it could act.
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void CreateControls();
    QWidget* NewEditorPanel();
    void HideEditors();
    void ShowEditor(QWidget* APanel);
    void ShowFontOf(TBlock* ABlock, bool AWithAlignment);
    void FieldChanged();
    void HoldActive();
    // The block's properties, on the page of the link that opened them.
    void OpenProperties(TBlockStylesPage APage);
    TDataBlock* ActiveData() const;
    TBlock* Active() const;

    TBillPanel* FBillPanel = nullptr;
    TBlock* FLastBlock = nullptr;
    int FMinWidth = 322;
    int FHeightNoFontStyleBar = 0;
    int FHeightWithFontStyleBar = 0;
    bool FFontStyleBarVisible = true;
    bool FFilling = false;
};
