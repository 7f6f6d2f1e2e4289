#pragma once
// Batch printing: the fixed-format list window (TFormExpressP1) and the
// free-format table window (TFormExpressP2), their batch print windows, the
// batch printer and pause dialogs they share, the row dialog, the sheet
// import dialog and the number-fill dialog. Opened by class name from the
// batch-printing home's "#cmd_" links.

#include "bill/printing/model/ExpressBatch.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"

#include <QList>
#include <QPointer>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TBaseFrameExpressP2Grid;
class TBaseFrameExpressP2TreeView;
class TFrameBillForExpress;

// ---------------------------------------------------------------- shared dialogs

class TDlgSelectBatchPrinter : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectBatchPrinter(QWidget* AOwner = nullptr);
    // False when the template has no bill kind.
    bool Init_(int ATemplateID);
    QString PrinterName() const;
    void SetPrinterName(const QString& AName);
    // Rows between pauses: the number of the chosen item, 0 for none.
    int OneCount() const;
    void SetOneCount(int AValue);

    QComboBox* cboPrinter = nullptr;
    QList<QRadioButton*> rdoOneCount;
    QCheckBox* chkIngorePrinted = nullptr;

protected:
    bool CheckAndSave() override;

private:
    class TBill* BillOfTemplate() const;
    int FTemplateID = 0;
};

class TDlgSelectBatchPrinter_UI {
public:
    TDlgSelectBatchPrinter_UI() = delete;
    // True when confirmed; the choices are in the template's bill kind.
    static bool Show_ByTemplateID(QWidget* AOwner, int ATemplateID);
};

class TDlgPrintExpressPause_UI {
public:
    TDlgPrintExpressPause_UI() = delete;
    // True for "继续打印".
    static bool Show(QWidget* AOwner, int AStart, int AEnd);
};

// ---------------------------------------------------------------- batch print windows

// The window both batch print windows are: the express waybill frame under
// a toolbar with row navigation, one row at a time or all rows from the
// current one. Descendants say what a row is.
class TBaseFormPrintExpressBatch : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TBaseFormPrintExpressBatch(QWidget* AOwner, int AWidth);
    ~TBaseFormPrintExpressBatch() override;

    TFrameBillForExpress* frmExpress = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnPrintMore = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrior = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* pnlPrinting = nullptr;

    void RefreshNavBar();
    void btnPrintClick();
    void btnPrintMoreClick();
    // The batch itself, from ARow on, with the printing panel shown; the
    // number of rows printed.
    int PrintRows(int ARow, int APauseEvery, bool ASkipPrinted);
    // The rows and their printed marks, for the batch loop and its counts.
    TExpressBatchSteps RowSteps() const;

protected:
    virtual int RowCount() const = 0;
    virtual int CurrentRow() const = 0; // 0-based, -1 for none
    virtual void GoToRow(int ARow) = 0; // selects the row and shows it in the frame
    virtual bool IsRowPrinted(int ARow) const = 0;
    virtual void MarkRowPrinted(int ARow) = 0;
    virtual TAddressRecord ReceiverOfRow(int ARow) const = 0;
    // A row whose receiver was found printed today: marked without printing.
    virtual void MarkRowFoundPrinted(int ARow, const QString& ANumber)
    {
        (void)ANumber;
        MarkRowPrinted(ARow);
    }
    // Rows of ARows (0-based) whose count is none, named; none by default
    // (the fixed sheet has no count).
    virtual QStringList CountFaults(const QList<int>& ARows) const
    {
        (void)ARows;
        return {};
    }
    // Rows about to print whose receivers already have a print today:
    // asked about first; 是 skips those printed, whatever the skip box
    // says. False stops the batch.
    bool CheckRowsPrintedToday(int AFromRow, bool ASkipPrinted);
    // The rows a batch from AFromRow prints.
    QList<int> RowsToPrint(int AFromRow, bool ASkipPrinted) const;
    // Rows about to print with a text too small to read on the paper: the
    // fields named once for the whole batch. False stops it.
    bool CheckRowsReadable(int AFromRow, bool ASkipPrinted);
    // The panel over the waybill while a batch is checked or printed; the
    // toolbar takes no click meanwhile.
    void ShowPrintingPanel(bool AShow);
    QToolButton* AddToolButton(const QString& AName, const QString& ACaption, std::function<void()> AClick);
    void Navigate(int ARow);

private:
    // The rows the shop said to skip at the question of the batch.
    QSet<int> FAnsweredSkip;
};

// The fixed-format list rows.
struct TExpressP1Row {
    TExpressP1_Address Address;
    bool IsPrinted = false;
};

class TFormExpressP1;

class TFormPrintExpressForP1 : public TBaseFormPrintExpressBatch {
    Q_OBJECT
public:
    explicit TFormPrintExpressForP1(TFormExpressP1* AList);

protected:
    int RowCount() const override;
    int CurrentRow() const override;
    void GoToRow(int ARow) override;
    bool IsRowPrinted(int ARow) const override;
    void MarkRowPrinted(int ARow) override;
    TAddressRecord ReceiverOfRow(int ARow) const override;

private:
    TFormExpressP1* FList = nullptr;
};

class TFormPrintExpressForP2 : public TBaseFormPrintExpressBatch {
    Q_OBJECT
public:
    explicit TFormPrintExpressForP2(QWidget* AOwner = nullptr);
    void Init(TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree);
    // Blocks for the shown optional fields the template lacks.
    void AddBlocks();
    // The current row into the frame (shown columns only).
    void RefreshExpress();

protected:
    int RowCount() const override;
    int CurrentRow() const override;
    void GoToRow(int ARow) override;
    bool IsRowPrinted(int ARow) const override;
    // Marks the row and writes the table's file at once.
    void MarkRowPrinted(int ARow) override;
    TAddressRecord ReceiverOfRow(int ARow) const override;
    void MarkRowFoundPrinted(int ARow, const QString& ANumber) override;
    QStringList CountFaults(const QList<int>& ARows) const override;

private:
    TBaseFrameExpressP2Grid* FGrid = nullptr;
    TBaseFrameExpressP2TreeView* FTree = nullptr;
    class TDataSet* FDataSet = nullptr;
};

// ---------------------------------------------------------------- fixed format

class TDlgExcelAddressP1 : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgExcelAddressP1(QWidget* AOwner = nullptr);
    TAddressRecord GetAddressRecord() const;
    void SetAddressRecord(const TAddressRecord& ARecord);
    bool IsPrinted() const;
    void SetIsPrinted(bool AValue);

    QRadioButton* rdoUnPrinted = nullptr;
    QRadioButton* rdoPrinted = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtCompanyName = nullptr;
    QLineEdit* edtDetailedAddress = nullptr;
    QLineEdit* edtPhoneMobileNo = nullptr;
    QLineEdit* edtPostCode = nullptr;
};

class TFormExpressP1 : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormExpressP1(QWidget* AOwner = nullptr);

    QTableWidget* ListView1 = nullptr;
    QWidget* pnlHelp = nullptr;
    QList<TExpressP1Row> Rows;

    bool LoadRecords(const QString& AFilePath);
    bool IsOpened() const;
    void SetIsOpened(bool AValue);
    void Display(int ARow);
    void DisplayAll();
    int SelectedRow() const;
    void SelectRow(int ARow);

    void btnImportClick();
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnPrintClick();

private:
    QPointer<TFormPrintExpressForP1> FBatchWindow;
};

// ---------------------------------------------------------------- free format

class TDlgExpressImportP2 : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgExpressImportP2(QWidget* AOwner = nullptr);
    ~TDlgExpressImportP2() override;
    void Init_ByFilePath(const QString& AFilePath, TBaseFrameExpressP2TreeView* ATree);
    bool sub_OpenExcelFile(const QString& AExcelFilePath);
    void DisplayAllColumnsTitle();
    void DisplayAllRecords();
    void PopupBindMenu(int AColumn, const QPoint& AGlobalPos);

    QTableWidget* grdSheet = nullptr;
    TBaseFrameExpressP2Grid* frmPreviewGrid = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnBind = nullptr;
    QToolButton* btnUnbind = nullptr;
    QMenu* PopupMenuBind = nullptr;
    TExpressP2Sheet Sheet;

protected:
    bool CheckAndSave() override;

private:
    QString FFilePath;
    int FLastColumn = 0;
};

class TDlgInputExpressNoP2 : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgInputExpressNoP2(QWidget* AOwner = nullptr);
    void Init(const QString& AExpressCompanyName, const QString& AExpressNo);
    int Interval() const;

    QLineEdit* edtExpressName = nullptr;
    QLineEdit* edtExpressNo = nullptr;
    QComboBox* cboInterval = nullptr;

protected:
    bool CheckAndSave() override;
};

class TFormExpressP2 : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormExpressP2(QWidget* AOwner = nullptr);
    ~TFormExpressP2() override;

    TBaseFrameExpressP2Grid* frmGrid = nullptr;
    TBaseFrameExpressP2TreeView* frmTree = nullptr;
    // The notes, the reference buttons, 关闭返回 and the main commands, above
    // the grid's toolbar (pnlToolbar).
    QFrame* pnlTop = nullptr;
    QWidget* pnlSearch = nullptr;
    QComboBox* cboGroup = nullptr;

    void ApplyExtendColumns();
    bool Check_SenderIsChecked_But_SenderIsEmpty();
    void CopyRecordsFromPreviewGrid(class TDataSet& ADataSet);
    void btnOpenExcelFileClick();
    void Show_PrintNormal();
    void Show_PrintEwb();
    void Sub_InputExpressNo();
    void ToggleGroupBar();

protected:
    void FormActivate() override;

private:
    bool CanPrint();
};

// The same window under the third name the home page may ask for.
class TFormExpressP202 : public TFormExpressP2 {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormExpressP202(QWidget* AOwner = nullptr)
        : TFormExpressP2(AOwner)
    {
    }
};

class TExpressBatchScreens {
public:
    TExpressBatchScreens() = delete;
    // Registers the windows by class name, deciphers the home page's form
    // names and prepares the module's globals with the home window.
    static void Register();
    // The key the home page enciphers a form name with: the link's address
    // up to the module's path, without its scheme.
    static QString CipherKeyOf(const QString& AUrl);
    static QString DecryptFormName(const QString& AUrl, const QString& ACipher);
};
