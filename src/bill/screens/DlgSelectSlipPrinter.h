#pragma once
// The print dialog of paper bills: printer and copies, the template's overall
// text offset with its preview pad, the paper entering direction for the
// kinds that offer it, and the paper-size correction for continuous paper.
// Also the no-printer check of every print path.

#include "ui/BaseDlgOKCancel.h"
#include "utils/widgets/PrinterPropertyDialog.h"
#include "utils/widgets/TypedEdit.h"

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;
class QScrollArea;
struct TBillPageSetup;
class TBill;
class TBillSheet;
class TBillTemplate;

// The sample "文字" on a pad, moved by the offsets (about 2 pixels per mm).
class TFrameAdjustTextOffset : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAdjustTextOffset(QWidget* AParent = nullptr);

    double HorOffset() const { return FHorizontalOffset; }
    void SetHorOffset(double V);
    double VerOffset() const { return FVerticalOffset; }
    void SetVerOffset(double V);
    // X cut toward zero to whole half millimetres.
    static double RoundTo05(double X);
    // The sample's place for an offset: 20 + (20 * X truncated) div 10.
    static int SamplePos(double X);
    // An offset as its edit shows it: one decimal, or as many as it has (up
    // to five), so 确定 on an untouched edit stores what was stored.
    static QString OffsetText(double AValue);

    // The owner's edits that take the buttons' results (none by default).
    QLineEdit* EditHorOffset = nullptr;
    QLineEdit* EditVerOffset = nullptr;

    QToolButton* btnUp = nullptr;
    QToolButton* btnLeft = nullptr;
    QToolButton* btnDown = nullptr;
    QToolButton* btnRight = nullptr;
    QFrame* pnlBackground = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* pnlText = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ButtonClicked(QToolButton* AButton);
    QRect RestRect() const;

    double FHorizontalOffset = 0;
    double FVerticalOffset = 0;
};

class TDlgSelectSlipPrinter : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectSlipPrinter(QWidget* AOwner = nullptr);

    void Init(TBillTemplate* ATemplate, TBill* ABill);
    // The sheet that will print; without one there is no preview.
    void SetPreviewSheet(TBillSheet* ASheet);
    // The copies to print: the spin box's position within 1 to 10000.
    int Copies() const;
    QString SelectedPrinterName() const;
    bool IsPdfPrinterSelected() const;
    // The page as it will print with the dialog's printer, offsets and
    // direction, at the printer's resolution (PreviewDpi); null without a sheet.
    QImage RenderPreview(int* ADpi = nullptr) const;
    // A printer's resolution halved until at most 600 dpi: the picture of a
    // large page at 1200 dpi would take hundreds of megabytes.
    static int PreviewDpi(int APrinterDpi);

    QComboBox* cboPrinter = nullptr;
    QLabel* lblPrinterStatus = nullptr;
    QPushButton* btnProperty = nullptr;
    QPushButton* btnPdfFolder = nullptr;
    QLineEdit* EditVerOffset = nullptr;
    QLineEdit* EditHorOffset = nullptr;
    QLabel* lblAdjustVer = nullptr;
    QLabel* lblAdjustHor = nullptr;
    QLabel* lblHowToAdjust = nullptr;
    QWidget* pnlAdjustOffset = nullptr;
    TFrameAdjustTextOffset* frmOffset = nullptr;
    QGroupBox* grpPaperEnter = nullptr;
    QRadioButton* rbPaperEnterIsHorizontal = nullptr;
    QRadioButton* rbPaperEnterIsVertical = nullptr;
    TTypedSpinBox* EditPrintCopies = nullptr;
    QPushButton* btnFactHeight = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnViewPrintJobs = nullptr;
    QMenu* PopupMenuVer = nullptr;
    QMenu* PopupMenuHor = nullptr;

    // A menu item's step: the number between "移动" and "毫米" (0 when none).
    static double MenuStep(const QString& ACaption);
    // What an offset menu item does to the current edit text.
    static double ApplyMenuItem(const QString& ACurrentText, const QString& ACaption, bool AVertical);

protected:
    [[nodiscard]] bool CheckAndSave() override;
    void FormShow() override;

private:
    void CreateControls();
    void MenuItemClicked(const QString& ACaption, bool AVertical);
    void btnPropertyClick();
    void btnFactHeightClick();
    void btnPreviewClick();
    void PrinterChanged();
    // Each offset edit, horizontal first, holds a number; else told and focused.
    bool CheckOffsetEdits();
    // The page with the dialog's offsets and direction.
    TBillPageSetup PageSetup() const;

    TBillTemplate* FTemplate = nullptr;
    TBill* FBill = nullptr;
    TBillSheet* m_previewSheet = nullptr;
};

// "打印预览": the printed page, scaled to the window.
class TDlgPrintPreview : public QDialog {
    Q_OBJECT
public:
    TDlgPrintPreview(
        const QImage& APage, const QString& ACaption, const QString& ANote, QWidget* AOwner = nullptr);

    QLabel* lblPage = nullptr;
    QLabel* lblNote = nullptr;
    QScrollArea* scrollPage = nullptr;
};

class TDlgSelectSlipPrinter_UI {
public:
    TDlgSelectSlipPrinter_UI() = delete;
    // Asks for printer and copies for a cached template; on OK stores the
    // printer as the kind's last one, the offsets (and the direction where
    // the kind offers it) in the template row. False on Cancel, a template or
    // kind not found, or no printer. With a sheet the dialog previews it.
    static bool Show(QWidget* AOwner, int ATemplateID, int& ACopies, TBillSheet* APreviewSheet = nullptr);
    // Said when there is nothing to print with.
    static QString NoTemplateText() { return QStringLiteral("请先选择或新建一个模板"); }
};

class TPrinterUtils {
public:
    TPrinterUtils() = delete;
    // True, after telling the user, when no printer is listed (the PDF
    // printer always is, so only a broken list gives true).
    static bool Check_IsNoPrinter(QWidget* AOwner);
};

// "修正纸张大小": the corrected paper size of continuous paper.
class TDlgBillPaperSize_NeedJpg : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgBillPaperSize_NeedJpg(QWidget* AOwner = nullptr);
    void Init(TBillTemplate* ATemplate);

    QLineEdit* EditJpegWidth = nullptr;
    QLineEdit* EditJpegHeight = nullptr;
    QLineEdit* EditFactWidth = nullptr;
    QLineEdit* EditFactHeight = nullptr;

    // A corrected size as shown: the fewest decimals that give it back.
    static QString FactText(double AValue);

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    TBillTemplate* FTemplate = nullptr;
};

class TDlgBillPaperSize_NeedJpg_UI {
public:
    TDlgBillPaperSize_NeedJpg_UI() = delete;
    static bool Show(QWidget* AOwner, TBillTemplate* ATemplate);
    // False for a template that is not cached.
    static bool Show(QWidget* AOwner, int ATemplateID);
};
