/*
 * Reads a spreadsheet, shows its rows beside a preview of the recognised address columns, and
 * stores the previewed rows once the user confirms. FSheet owns the cells, while the sheet model
 * and FPreview only refer to it, so both are emptied before FSheet is replaced and filled again
 * only after a read succeeds. OpenFile fills this shared state; DoImport uses it up and leaves it
 * empty. Two single-shot timers keep the selected rows of the grids in step.
 */
#include "address/screens/DlgImportExpressAddress.h"
#include "utils/system/OpenDialogHelper.h"

#include "app/Procedure.h"
#include "utils/system/FreedMemory.h"
#include "utils/system/UiServices.h"
#include "utils/system/xPath.h"
#include "utils/system/xWin.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace dlgimportexpressaddress_detail {

// Drops the user's input while it lives: events are run for the window
// system's sake only (a click meant for the dialog is not taken twice).
class TDropUserInput final : public QObject {
public:
    // A filter on the application object sees an event before the widget it is meant for, so one
    // instance covers all windows for as long as it exists.
    TDropUserInput() { qApp->installEventFilter(this); }
    ~TDropUserInput() override { qApp->removeEventFilter(this); }
    TDropUserInput(const TDropUserInput&) = delete;
    TDropUserInput& operator=(const TDropUserInput&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        // Returning true ends the delivery of an event. Paint, expose and timer events take the
        // default branch, so windows can still be redrawn while input is dropped.
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// A, B, ... Z, AA, AB, ...
QString ColumnLetters(int AIndex)
{
    QString s;
    // These letters have no zero digit, hence the n - 1 before both the remainder and the
    // division. Index 27 starts with n = 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A, so
    // "AB". Index 25 gives Z and stops at n = 0. A negative index gives an empty text.
    for (int n = AIndex + 1; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

QTableView* MakeGrid(QWidget* AParent, const char* AName, QAbstractItemModel* AModel)
{
    auto* grid = new QTableView(AParent);
    grid->setObjectName(QLatin1String(AName));
    // The view does not own the model. Setting it also creates the selection model that the
    // constructor connects to later, so another setModel() afterwards would leave those
    // connections on the old one.
    grid->setModel(AModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

} // namespace dlgimportexpressaddress_detail

// --- TExpressAddressSheetModel ---

void TExpressAddressSheetModel::SetSheet(const TxSheet* ASheet, int AColumns)
{
    // Both fields change inside one reset, so the view drops its indexes and selection and asks
    // for the sizes again. A null sheet forces zero columns whatever AColumns says.
    beginResetModel();
    m_sheet = ASheet;
    m_columns = ASheet ? AColumns : 0;
    endResetModel();
}

int TExpressAddressSheetModel::rowCount(const QModelIndex& AParent) const
{
    // Cells have no children, so a valid parent has no rows. The title row is counted like the
    // others: grid row 0 is row 0 of the sheet.
    return AParent.isValid() || !m_sheet ? 0 : m_sheet->rowCount;
}

int TExpressAddressSheetModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : m_columns;
}

QVariant TExpressAddressSheetModel::data(const QModelIndex& AIndex, int ARole) const
{
    // Answered before the validity test below, so the alignment does not depend on a sheet being
    // set.
    if (ARole == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (ARole != Qt::DisplayRole || !AIndex.isValid() || !m_sheet)
        return QVariant();
    return m_sheet->Cell(AIndex.row(), AIndex.column()).AsText();
}

QVariant TExpressAddressSheetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < m_columns)
        return dlgimportexpressaddress_detail::ColumnLetters(ASection);
    if (AOrientation == Qt::Horizontal && ARole == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // The vertical header ends up here, and the base class numbers its rows from 1. That is the
    // same counting as OriginalRecNo in the preview.
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}

// --- TExpressAddressPreviewModel ---

TExpressAddressPreviewModel::TExpressAddressPreviewModel(
    const TExpressAddressPreview& APreview, QObject* AParent)
    : QAbstractTableModel(AParent)
    , m_preview(APreview)
{
}

int TExpressAddressPreviewModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : m_preview.size();
}

int TExpressAddressPreviewModel::columnCount(const QModelIndex& AParent) const
{
    // The width is fixed by the destination fields, so the preview keeps its columns and captions
    // even when it has no rows.
    return AParent.isValid() ? 0 : int(TExpressAddressImportFieldsConfig::dCount);
}

QVariant TExpressAddressPreviewModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (ARole != Qt::DisplayRole || !AIndex.isValid() || AIndex.row() >= m_preview.size())
        return QVariant();
    return m_preview.at(AIndex.row()).Values[AIndex.column()];
}

QVariant TExpressAddressPreviewModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
        return TExpressAddressImportFieldsConfig::DestCaption(ASection);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}

// --- TDlgImportExpressAddressFromExcel ---

TDlgImportExpressAddressFromExcel::TDlgImportExpressAddressFromExcel(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlgimportexpressaddress_detail;
    setObjectName(QStringLiteral("DlgImportExpressAddressFromExcel"));
    setWindowTitle(QStringLiteral("从Excel导入收件人资料"));
    btnOK->setText(QStringLiteral("确定，开始导入"));
    // The import writes the address book: pressed, never a first Enter.
    btnOK->setDefault(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and the dialog may turn such a
    // button into the default one by itself, so clearing the default flag alone is not enough.
    btnOK->setAutoDefault(false);
    resize(1000, 600);

    btnOpenExcelFile = new QPushButton(QStringLiteral("打开Excel文件"), this);
    btnOpenExcelFile->setObjectName(QStringLiteral("btnOpenExcelFile"));
    btnOpenExcelFile->setGeometry(8, 6, 120, 28);
    lblNote = new QLabel(
        QStringLiteral("岚杉软件能识别大部分的地址表格。如果不能识别，请下载以下excel表格模板。"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setGeometry(8, 38, 980, 22);
    const auto link = [this](const char* AName, int ANo, int ATop) {
        auto* l = new QLabel(TExpressAddressImportTemplates::LinkText(ANo), this);
        l->setObjectName(QLatin1String(AName));
        l->setGeometry(24, ATop, 700, 20);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,200);"));
        l->setAttribute(Qt::WA_Hover);
        // A QLabel has no clicked signal for this, so the dialog watches the label, and its
        // eventFilter supplies the underline and the click.
        l->installEventFilter(this);
        return l;
    };
    // The numbers 1 and 2 select the template, and eventFilter repeats the same pairing of label
    // and number; keep the two places in step.
    lblXls001 = link("lblXls001", 1, 60);
    lblXls002 = link("lblXls002", 2, 80);

    auto* title1 = new QLabel(QStringLiteral(" 原始表格："), this);
    title1->setGeometry(8, 104, 300, 20);
    FSheetModel = new TExpressAddressSheetModel(this);
    DBGridEh1 = MakeGrid(this, "DBGridEh1", FSheetModel);
    DBGridEh1->setGeometry(8, 126, 488, 416);
    auto* title2 = new QLabel(QStringLiteral(" 导入预览："), this);
    title2->setGeometry(504, 104, 300, 20);
    // The model keeps a reference to FPreview, not a copy. FPreview is therefore rebuilt in place,
    // always between BeginChange and EndChange.
    cdsMain = new TExpressAddressPreviewModel(FPreview, this);
    DBGridEh2 = MakeGrid(this, "DBGridEh2", cdsMain);
    DBGridEh2->setGeometry(504, 126, 488, 416);

    pnlImporting = new QLabel(QStringLiteral("正在导入，请稍候..."), this);
    pnlImporting->setObjectName(QStringLiteral("pnlImporting"));
    pnlImporting->setAlignment(Qt::AlignCenter);
    pnlImporting->setStyleSheet(QStringLiteral("background: rgb(166,202,240); font-size: 16px;"));
    pnlImporting->setGeometry(300, 250, 400, 80);
    pnlImporting->setVisible(false);

    TimerAfterScroll1 = new QTimer(this);
    TimerAfterScroll1->setInterval(50);
    // Calling start() on a running timer restarts it, so a burst of row changes, as from a held
    // arrow key, ends in a single timeout.
    TimerAfterScroll1->setSingleShot(true);
    TimerAfterScroll2 = new QTimer(this);
    TimerAfterScroll2->setInterval(50);
    TimerAfterScroll2->setSingleShot(true);

    FConfig.LoadFromRes();

    connect(btnOpenExcelFile, &QPushButton::clicked, this, [this] {
        const QString path = Ui().OpenFileDialog(QStringLiteral("打开Excel文件"),
            QStringLiteral("Excel文件(*.xls,*.xlsx)|*.xls;*.xlsx;*.csv|全部文件(*.*)|*.*"), QString());
        if (!path.isEmpty())
            OpenFile(path);
    });
    // The two grids follow each other, 50 ms after the last move.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Only the grid the user is working in leads. selectRow() on the other grid changes its
        // current row too, and without the focus test the two would keep triggering each other.
        if (DBGridEh1->hasFocus())
            TimerAfterScroll1->start();
    });
    connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (DBGridEh2->hasFocus())
            TimerAfterScroll2->start();
    });
    connect(TimerAfterScroll1, &QTimer::timeout, this, [this] {
        // Record numbers count from 1 and grid rows from 0: row 4 looks up record 5. A sheet row
        // with no preview entry gives a negative index and leaves the preview's selection alone.
        const int i = FPreview.IndexOfRecNo(DBGridEh1->currentIndex().row() + 1);
        if (i >= 0)
            DBGridEh2->selectRow(i);
    });
    connect(TimerAfterScroll2, &QTimer::timeout, this, [this] {
        // The row is -1 when nothing is current, and the preview may have been rebuilt during the
        // 50 ms wait, so both bounds are tested.
        const int i = DBGridEh2->currentIndex().row();
        if (i < 0 || i >= FPreview.size())
            return;
        const int recNo = FPreview.at(i).OriginalRecNo;
        // Record 5 selects sheet row 4, and nothing is done if that row is already current.
        if (recNo != DBGridEh1->currentIndex().row() + 1)
            DBGridEh1->selectRow(recNo - 1);
    });
}

QString TDlgImportExpressAddressFromExcel::SaveTemplate(int ANo)
{
    const QString path = TOpenDialogHelper::ConfirmedWorkbookPath(
        TxPath::ToLocalPath(
            Ui().SaveFileDialog(QStringLiteral("保存为..."), QStringLiteral("Excel文件(*.xlsx)|*.xlsx"),
                QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                TExpressAddressImportTemplates::FileName(ANo))),
        QStringLiteral("保存为..."));
    // An empty path means there is no file to write, and the call ends without a message of its
    // own.
    if (path.isEmpty())
        return QString();
    QString error;
    if (!TExpressAddressImportTemplates::WriteToFile(ANo, path, error)) {
        if (!error.isEmpty())
            TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n") + error, QString(), 16);
        return QString();
    }
    const int answer = Ui().MessageBox(QStringLiteral("成功保存到%1\r\n\r\n立即打开吗？").arg(path),
        QStringLiteral("保存成功"), MsgFlags::YesNo | MsgFlags::IconInformation);
    if (answer == MsgFlags::ResultYes)
        TxWin::Shell_OpenFile(path, 1);
    // The path is returned whether or not the user chose to open the file.
    return path;
}

bool TDlgImportExpressAddressFromExcel::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* label = qobject_cast<QLabel*>(AWatched);
    // Any other watched object, including other labels, goes straight to the base class.
    if (label && (label == lblXls001 || label == lblXls002)) {
        switch (AEvent->type()) {
        case QEvent::Enter:
        case QEvent::Leave: {
            QFont f = label->font();
            // Enter and Leave share this branch: the underline is on for Enter and off for Leave.
            f.setUnderline(AEvent->type() == QEvent::Enter);
            label->setFont(f);
            break;
        }
        case QEvent::MouseButtonRelease:
            // Only the left button saves, but the release of any button on a link is consumed
            // here.
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
                (void)SaveTemplate(label == lblXls001 ? 1 : 2); // told inside
            return true;
        default:
            break;
        }
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

void TDlgImportExpressAddressFromExcel::Init_IsSender(bool AIsSender)
{
    // ImportAll is given this flag later. Its initial false agrees with the receiver title set in
    // the constructor.
    FIsSender = AIsSender;
    setWindowTitle(
        AIsSender ? QStringLiteral("从Excel导入发件人资料") : QStringLiteral("从Excel导入收件人资料"));
}

bool TDlgImportExpressAddressFromExcel::OpenFile(const QString& AFilePath)
{
    // The grids and the sheet let go of the old rows before the new ones
    // are read: two long sheets are never held at once.
    FSheetModel->SetSheet(nullptr, 0);
    cdsMain->BeginChange();
    // No columns and no sheet make an empty preview, so it no longer points into FSheet when
    // FSheet is replaced below.
    FPreview.Build({}, nullptr);
    cdsMain->EndChange();
    FSheet = TxSheet();
    QString error;
    if (!TExpressAddressImport::ReadSheet(AFilePath, FSheet, error)) {
        // What the refused read held, and the sheet let go of before it, go
        // back to the system before the user is told, as after an import.
        FSheet = TxSheet();
        GiveBackFreedMemory();
        TProcedure::MsgBox(this, QStringLiteral("无法读取表格文件！\r\n\r\n") + error, QString(), 16);
        return false;
    }
    // Both models are still empty at this point, so the grids show nothing behind the message.
    if (FSheet.rowCount == 0) {
        GiveBackFreedMemory();
        TProcedure::MsgBox(this, QStringLiteral("Excel文件里面没有数据！"), QString(), 48);
        return false;
    }
    // One limit serves both the grid and the title matching, so a column past it is neither shown
    // nor recognised.
    const int columns = std::min(FSheet.columnCount, TExpressAddressImport::SheetColumns);
    FSheetModel->SetSheet(&FSheet, columns);
    cdsMain->BeginChange();
    // Row 0 is read as the titles. The preview gets the address of FSheet and makes its rows from
    // it on demand, so FSheet must stay in place until the preview is emptied.
    FPreview.Build(TExpressAddressImport::MatchTitles(FConfig, FSheet.RowTexts(0, columns)), &FSheet);
    cdsMain->EndChange();
    DBGridEh1->selectRow(0);
    // selectRow() does nothing for a row that does not exist, so an empty preview needs no test.
    DBGridEh2->selectRow(0);
    return true;
}

bool TDlgImportExpressAddressFromExcel::DoImport()
{
    // Checked before the question, so the user is not asked to confirm an import that would be
    // refused.
    const QString refusal = TExpressAddressImport::CheckFirstRow(FPreview);
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, QString(), 16);
        return false;
    }
    // Only the answer 6 goes on. Any other answer, with No as the preset button, keeps the sheet
    // and preview loaded for another try.
    if (TProcedure::MsgBox(this, QStringLiteral("真的要导入吗！"), QString(),
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    pnlImporting->setVisible(true);
    pnlImporting->raise();
    // No events run until the import ends: the question just closed is
    // painted over now (one round with the window system), not left on the grids.
    {
        // The filter has to exist before sync(), which can deliver queued clicks to the dialog,
        // and it ends with this block, before the import starts.
        const dlgimportexpressaddress_detail::TDropUserInput dropped;
        QGuiApplication::sync();
    }
    // The panel is painted a few times a second, not for every row: a
    // repaint costs more than importing a row.
    QElapsedTimer shown;
    // The rows stored are let go of as the import goes: a full-height sheet
    // and the entries made of it are never held whole at once. The grids
    // are not painted meanwhile (no events run) and are emptied after.
    FCounts = TExpressAddressImport::ImportAll(
        FPreview, FIsSender,
        [this, &shown](int ARow, int ACount) {
            // The first call paints because the clock is not yet valid. After that a call 50 ms
            // after the last painting returns at once, while one after 200 ms paints, as does the
            // last row, where ARow equals ACount.
            if (shown.isValid() && shown.elapsed() < 200 && ARow < ACount)
                return;
            shown.start();
            pnlImporting->setText(QStringLiteral("正在导入，请稍候...[%1/%2]").arg(ARow).arg(ACount));
            // repaint() draws immediately; update() would wait for an event loop that is not
            // running during the import.
            pnlImporting->repaint();
        },
        [this](int ARecNo) { FSheet.ReleaseRowsBefore(ARecNo); });
    // Rows have been released from FSheet by now, so the model and the preview are detached before
    // anything can ask for their cells.
    FSheetModel->SetSheet(nullptr, 0);
    cdsMain->BeginChange();
    FPreview.Build({}, nullptr);
    cdsMain->EndChange();
    FSheet = TxSheet();
    GiveBackFreedMemory();
    pnlImporting->setVisible(false);
    TProcedure::MsgBox(this, TExpressAddressImport::ResultText(FCounts), QStringLiteral("导入结束"), 64);
    // True says that ImportAll returned, not that each row was stored. The outcome stays in
    // FCounts for LastCounts().
    return true;
}

bool TDlgImportExpressAddressFromExcel::CheckAndSave()
{
    return DoImport();
}

bool TDlgImportExpressAddressFromExcel_UI::Show(QWidget* AOwner, bool AIsSender)
{
    bool imported = false;
    {
        // The inner block ends the dialog's life, and with it FSheet, before the freed memory is
        // given back; the result is kept outside for that reason.
        TDlgImportExpressAddressFromExcel dlg(AOwner);
        dlg.Init_IsSender(AIsSender);
        imported = dlg.exec() == TFormHelper::mrOk;
    }
    // A sheet opened and not imported is let go of with the window.
    GiveBackFreedMemory();
    return imported;
}
