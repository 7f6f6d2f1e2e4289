/*
 * Loads a goods sheet from Excel, shows it in a grid, and imports it or saves the import template.
 * The window keeps the parsed rows in FRows; the grid's model and the import frame both reach that
 * one list through pointers, so OpenExcelFile detaches the model before it changes the list.
 * ImportNow lays a frame over the window, which checks the titles, hands the rows to
 * TJxcImportGoods::Run and shows progress and totals. A run that succeeds sets FIsImported and
 * closes the window, and Show returns that flag to its caller.
 */
#include "inventory/stock_reports/screens/FormImportExcel.h"

#include "address/ExpressAddressImport.h"
#include "app/Procedure.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcImportGoods.h"
#include "ui/ShellRegistry.h"
#include "utils/system/OpenDialogHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/TextRowsModel.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace formimportexcel_detail {

// Tool buttons left-docked on the toolbar in the order they are added.
QToolButton* AddBarButton(QWidget* AParent, const QString& AName, const QString& AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(AText);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The toolbar itself remembers where the next button goes, in a dynamic property that reads as
    // 0 until the first button sets it. A caption 76 pixels wide gives a 100 pixel button at 0,
    // and the next button starts at 104.
    const int x = AParent->property("ppNextLeft").toInt();
    const int width = b->fontMetrics().horizontalAdvance(AText) + 24;
    b->setGeometry(x, 4, width, 28);
    AParent->setProperty("ppNextLeft", x + width + 4);
    TControlHelper::SetAlignWithMargins(b, true);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

// Columns a text needs, a wide (CJK) character counted twice: the text
// that needs most is the one measured.
int TextColumns(const QString& AText)
{
    int n = 0;
    // "AB商品" gives 1 + 1 + 2 + 2 = 6. No font is consulted, so OpenExcelFile can run this over
    // each cell and then measure one text per column.
    for (const QChar c : AText)
        n += c.unicode() >= 0x1100 ? 2 : 1;
    return n;
}

} // namespace formimportexcel_detail

// ---------------------------------------------------------------- frames

TFrameImportingExcel_Base::TFrameImportingExcel_Base(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("FrameImportingExcel"));
    // The frame lies over the grid, so without a filled background the rows would show through
    // around the status text.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(QStringLiteral("正在导入，请稍候 ..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(lblStatus);
    layout->addStretch(1);
}

// repaint draws the label at once, because the import holds this thread and a queued paint would
// wait. User input stays queued, so a click or key press cannot start something else in the middle
// of the run.
void TFrameImportingExcel_Base::DisplayStatus(const QString& AText)
{
    lblStatus->setText(AText);
    lblStatus->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrameImportingExcel_Base::DisplayStatus_CurrentRecordNo(int ARecordNo, int ACount)
{
    DisplayStatus(QStringLiteral("正在导入数据，请稍候...[%1/%2]").arg(ARecordNo).arg(ACount));
}

// Reads the three count fields, so the caller must have filled them from the result first.
void TFrameImportingExcel_Base::DisplayStatus_Finished()
{
    DisplayStatus(QStringLiteral("导入结束！成功%1条，重复%2条，错误%3条")
                      .arg(FSuccessCount)
                      .arg(FRepeatCount)
                      .arg(FFailedCount));
}

void TFrameImportingExcel_Base::MsgBox_Finished(const QString& AReport)
{
    TProcedure::MsgBox(this, AReport, QString(), MsgFlags::IconInformation);
}

// Collects the missing names before telling, so one box lists them together. Sheet titles are
// trimmed, then compared exactly, case included: " 名称 " satisfies 名称. With no sheet or an empty
// one there are no titles, and each required name counts as missing.
bool TFrameImportingExcel_Base::Check_RequiredColumns(const QString& AColumnNames)
{
    QStringList titles;
    if (FDataSet && !FDataSet->isEmpty())
        titles = FDataSet->first();
    QStringList missing;
    for (const QString& name : TJxcImportGoods::SplitColumnNames(AColumnNames)) {
        bool found = false;
        for (const QString& t : titles)
            found = found || t.trimmed() == name;
        if (!found)
            missing << name;
    }
    if (missing.isEmpty())
        return true;
    TProcedure::MsgBox(this, TJxcImportGoods::MissingColumnsMessage(missing), QString(), MsgFlags::IconStop);
    return false;
}

// The titles are checked while the frame is still hidden, so a sheet lacking columns leaves the
// grid in view. The return value follows Run's own success, not the counts.
bool TFrameImportingExcel_JxcGoods::Sub_ImportAllRecords()
{
    if (!FDataSet || !Check_RequiredColumns(TJxcImportGoods::RequiredColumnsText()))
        return false;
    show();
    raise();
    TJxcImportGoodsResult result;
    QString error;
    // Each repeated row is told as it is met; the user answers before the
    // next row is read, and nothing is written while a box waits.
    const bool ok = TJxcImportGoods::Run(
        *FDataSet, result, [this](int ARow, int ACount) { DisplayStatus_CurrentRecordNo(ARow, ACount); },
        &error,
        [this](int, const QString& AText, const QString& ACaption) {
            TProcedure::MsgBox(this, AText, ACaption, MsgFlags::IconWarning);
        });
    if (!ok) {
        DisplayStatus(QStringLiteral("导入失败"));
        TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
        return false;
    }
    // The counts move into the frame before DisplayStatus_Finished, which builds its text from
    // these fields.
    FSuccessCount = result.SuccessCount;
    FRepeatCount = result.RepeatCount;
    FFailedCount = result.FailedCount;
    DisplayStatus_Finished();
    MsgBox_Finished(TJxcImportGoods::ReportText(result));
    return true;
}

// ---------------------------------------------------------------- window

TFormImportExcel::TFormImportExcel(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    using formimportexcel_detail::AddBarButton;
    setObjectName(QStringLiteral("FormImportExcel"));
    setWindowTitle(QStringLiteral("导入商品资料"));
    btnOpenExcel = AddBarButton(pnlToolbar, QStringLiteral("btnOpenExcel"), QStringLiteral("打开Excel文件"));
    btnImport = AddBarButton(pnlToolbar, QStringLiteral("btnImport"), QStringLiteral("立即导入数据"));
    btnDownloadTemplate
        = AddBarButton(pnlToolbar, QStringLiteral("btnDownloadTemplate"), QStringLiteral("下载导入模板"));
    grdExcel = new QTableView(this);
    grdExcel->setObjectName(QStringLiteral("grdExcel"));
    // The grid is the model's parent and frees it; setModel alone does not take ownership.
    FRowsModel = new TTextRowsModel(grdExcel);
    grdExcel->setModel(FRowsModel);
    grdExcel->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdExcel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExcel->setSelectionBehavior(QAbstractItemView::SelectRows);
    TControlHelper::SetAlign(grdExcel, alClient);
    resize(1000, 600);
    connect(btnOpenExcel, &QToolButton::clicked, this, [this] { btnOpenExcelClick(); });
    connect(btnImport, &QToolButton::clicked, this, [this] { ImportNow(); });
    connect(btnDownloadTemplate, &QToolButton::clicked, this, [this] { btnDownloadTemplateClick(); });
}

TFormImportExcel::~TFormImportExcel() = default;

void TFormImportExcel::Init(TImportKind AKind)
{
    FKind = AKind;
}

void TFormImportExcel::btnOpenExcelClick()
{
    const QString path = TxWin::ShowDialog_OpenFile(QString(), QStringLiteral("打开Excel文件"),
        QStringLiteral("Excel文件"), QStringLiteral("*.xlsx; *.xls"), true);
    if (!path.isEmpty())
        OpenExcelFile(path);
}

// Reads into a local list and fills FRows after both checks pass. The earlier sheet is dropped at
// the start, so after a failed open the grid is empty and IsSheetOpen is false.
bool TFormImportExcel::OpenExcelFile(const QString& AFilePath)
{
    QList<QStringList> rows;
    QString error;
    // The model holds a pointer to FRows, so it must let go before the list is cleared.
    FRowsModel->SetRows(nullptr, 0, QStringList());
    FRows.clear();
    if (!TExpressAddressImport::ReadSheetFile(AFilePath, rows, error)) {
        TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
        return false;
    }
    // Row 0 holds the titles, so a single row means no records. IsSheetOpen uses the same bound.
    if (rows.size() < 2) {
        TProcedure::MsgBox(this, QStringLiteral("Excel文件里面没有数据！"), QString(), MsgFlags::IconWarning);
        return false;
    }
    FRows = std::move(rows);
    FRowsModel->SetRows(&FRows, 1, FRows.first());
    // 16 characters at least, wider where the column's widest text needs it.
    const QFontMetrics metrics = grdExcel->fontMetrics();
    const int minimum = metrics.horizontalAdvance(QLatin1Char('0')) * 16;
    const int margin = metrics.horizontalAdvance(QStringLiteral("00"));
    // The title row takes part too. TextColumns picks the neediest text, the first one on a tie,
    // and the font measures just that one. With digits 7 pixels wide the minimum is 112 and the
    // margin 14: a 120 pixel text gives 134, a 90 pixel text stays at 112.
    for (int c = 0; c < FRowsModel->columnCount(); ++c) {
        int widest = 0;
        const QString* text = nullptr;
        for (const QStringList& row : std::as_const(FRows)) {
            if (c < row.size() && formimportexcel_detail::TextColumns(row.at(c)) > widest) {
                widest = formimportexcel_detail::TextColumns(row.at(c));
                text = &row.at(c);
            }
        }
        grdExcel->setColumnWidth(
            c, std::max(minimum, (text ? metrics.horizontalAdvance(*text) : 0) + margin));
    }
    grdExcel->setCurrentIndex(FRowsModel->index(0, 0));
    return true;
}

// The frame borrows FRows for the run, and the call returns after the import has ended. When it
// did not run, the window stays open with the sheet still loaded, so the user can try again or
// open another file.
void TFormImportExcel::ImportNow()
{
    if (!IsSheetOpen()) {
        TProcedure::MsgBox(
            this, QStringLiteral("请先打开要导入的Excel表格！"), QString(), MsgFlags::IconStop);
        return;
    }
    auto* frame = new TFrameImportingExcel_JxcGoods(this);
    frame->FDataSet = &FRows;
    frame->setGeometry(rect());
    // Kept hidden until Sub_ImportAllRecords has accepted the titles and shows it.
    frame->hide();
    const bool ran = frame->Sub_ImportAllRecords();
    // Deleted at once rather than left to the parent, so a refused import uncovers the grid again.
    delete frame;
    if (ran) {
        FIsImported = true;
        TFormHelper::CloseAsOK(this);
    }
}

void TFormImportExcel::btnDownloadTemplateClick()
{
    QString filter;
    TOpenDialogHelper::AddFilter(filter, QStringLiteral("Excel文件"), QStringLiteral("*.xlsx"));
    TOpenDialogHelper::AddFilter_AllFiles(filter);
    // The chosen path passes through ConfirmedWorkbookPath before use; an empty result ends the
    // download without a message.
    const QString path
        = TOpenDialogHelper::ConfirmedWorkbookPath(Ui().SaveFileDialog(QStringLiteral("另存为"), filter,
                                                       QDir::homePath(), TJxcImportGoods::TemplateFileName()),
            QStringLiteral("另存为"));
    if (!path.isEmpty())
        (void)DownloadTemplateTo(path); // a refusal is told inside
}

bool TFormImportExcel::DownloadTemplateTo(const QString& AFilePath)
{
    QString error;
    if (!TJxcImportGoods::WriteTemplate(AFilePath, error)) {
        // An empty error text means failure without a box; the caller still gets false.
        if (!error.isEmpty())
            TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
        return false;
    }
    // The template is already written here, so the answer decides just whether it is opened, not
    // the result.
    if (TProcedure::MsgBox(this,
            QStringLiteral("模板下载成功！#13#10#13#10%1#13#10#13#10立即打开查看吗？").arg(AFilePath),
            QString(), MsgFlags::YesNo | MsgFlags::IconQuestion)
        == MsgFlags::ResultYes)
        TxWin::Shell_OpenFile(AFilePath, 1);
    return true;
}

// Runs the window modally and reports the flag rather than the dialog code, so closing it without
// an import gives false.
bool TFormImportExcel_UI::Show(QWidget* AOwner, TImportKind AKind)
{
    TFormImportExcel form(AOwner);
    form.Init(AKind);
    form.exec();
    return form.FIsImported;
}

bool TFormImportExcel_UI::Show_ForJxcGoods(QWidget* AOwner)
{
    return Show(AOwner, ikJxcGoods);
}

// Both entry points share one static function, so the goods grid and the menu get the same window
// and the same meaning of the result.
void TJxcImportGoodsSetup::Register()
{
    JxcGoodsGridHooks().ImportGoods = &TFormImportExcel_UI::Show_ForJxcGoods;
    TShellRegistry::RegisterItemFunction(
        QStringLiteral("menuImportGoods"), &TFormImportExcel_UI::Show_ForJxcGoods);
}
