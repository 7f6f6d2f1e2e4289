/*
 * Lists the rows of t_Log in a searchable grid and shows one chosen row in full in a read-only
 * dialog. Each load, with or without a search key, ends in OpenSql, which assembles the statement
 * in the shared database object, opens it into the frame's own query and moves to the last row.
 * The window loads the whole list while it is being built, so the rows are there before it runs
 * modally. The detail dialog gets only an ID and reads the entry again from the database.
 */
#include "shell/FormLog.h"

#include "app/BusinessLog.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "ui/LayoutUtils.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Frames created by class name find the log list.
PP_REGISTER_CLASS(TFrameLogGrid);

// ---------------------------------------------------------------------------
// TFrameLogGrid

TFrameLogGrid::TFrameLogGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("FrameLogGrid"));
    FQuery->SetName(QStringLiteral("QueryLog"));
    FQuery->SetSQL(QStringLiteral("select *\r\nfrom t_Log\r\norder by LogID"));
    FQuery->OnCalcFields = [](TDataSet& ADataSet) { TLogDataSet::Calc_ActionText(ADataSet); };
    DefineFields();
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    ActionBrowse = new QAction(QStringLiteral("查看详情"), this);
    ActionBrowse->setObjectName(QStringLiteral("ActionBrowse"));
    connect(ActionBrowse, &QAction::triggered, this, &TFrameLogGrid::ActionBrowseExecute);
    btnBrowse = new QToolButton(pnlBasicToolBar);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setDefaultAction(ActionBrowse);
    btnBrowse->setAutoRaise(true);
    TControlHelper::SetAlign(btnBrowse, alLeft);
    connect(btnSearchOK, &QPushButton::clicked, this, &TFrameLogGrid::btnSearchOKClick);

    F_TableName = QStringLiteral("t_Log");
    F_KeyFieldName = QStringLiteral("LogID");
    FExportXlsModuleName = QStringLiteral("操作日志");
    FDoubleClickTarget = ActionBrowse;
    AfterConstruction();
    // The raw text columns are hidden in favour of the calculated one. OpenSql repeats this list
    // after a rebuild, so keep the two the same.
    HideColumns(QStringLiteral("ActionName,ObjectIDString,ObjectName,OldText,NewText"));
}

TFrameLogGrid::~TFrameLogGrid()
{
    // The layout is saved while the list still has its dataset.
    if (AllowComfortWidths())
        SaveColumnLayout();
}

TDataSet* TFrameLogGrid::QueryLog() const
{
    return FQuery.get();
}

bool TFrameLogGrid::DefineFields()
{
    // The table's columns, then the calculated action text after them.
    if (!AnyDB().DefineFields_ByTable(FQuery.get(), QStringLiteral("t_Log")))
        return false;
    // The label is set only if the field was really added. The result does not depend on it, so
    // the list works without this column.
    if (TField* f = FQuery->AddCalcField(QStringLiteral("Calc_ActionText"), ftString, 100))
        f->SetDisplayLabel(QStringLiteral("操作事项"));
    return true;
}

bool TFrameLogGrid::OpenSql(const QString& AKey)
{
    TAnyDB& db = AnyDB();
    // The constructor ignores a failed DefineFields. This is the second chance: the fields are
    // defined before the first successful open, and the grid columns are rebuilt and hidden again
    // to match.
    if (FQuery->FieldCount() == 0) {
        if (!DefineFields())
            return false;
        RebuildGridColumns();
        HideColumns(QStringLiteral("ActionName,ObjectIDString,ObjectName,OldText,NewText"));
    }
    db.ClearSqlTextAndParams();
    db.AddSqlText(FDesignTimeSQL.FSelect);
    db.AddSqlText(FDesignTimeSQL.FFrom);
    // Without a key no condition is added, so the whole table is selected.
    if (!AKey.isEmpty())
        db.AddSQLText_Where_Likes(QStringLiteral("ActionName,ObjectIDString,ObjectName"), AKey);
    db.AddSqlText(FDesignTimeSQL.FOrderBy);
    if (!db.OpenDataSet(FQuery.get()))
        return false;
    FQuery->Last();
    return true;
}

bool TFrameLogGrid::LoadRecords_All()
{
    ClearFilter();
    FLastWhere.SetAll();
    // Registered before the query runs, so the reload is remembered even when this load fails.
    RememberListLoad([this] { LoadRecords_All(); });
    return OpenSql(QString());
}

bool TFrameLogGrid::LoadRecords_ByKey(const QString& AKey)
{
    // A key of blanks counts as empty and loads everything.
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return LoadRecords_All();
    // The key is captured by reference, so the lambda must not be kept beyond this call.
    return LoadSearchHits([this, &key] {
        FLastWhere.Clear();
        return OpenSql(key);
    });
}

void TFrameLogGrid::btnSearchOKClick()
{
    CloseDataSetAndDelay100ms();
    LoadRecords_ByKey(cboKey->currentText());
}

void TFrameLogGrid::ActionBrowseExecute()
{
    // The same limit as in Init_ByLogID: an ID of 0 or less opens nothing.
    if (CurrentLogID() > 0)
        TDlgLog_UI::Show(this, CurrentLogID());
}

// ---------------------------------------------------------------------------
// TFormLog

TFormLog::TFormLog(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setWindowTitle(QStringLiteral("查看操作日志"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FrameLogGrid = new TFrameLogGrid(this);
    layout->addWidget(FrameLogGrid);
    TLayoutUtils::SetFormStyle_Jxc(this);
    SetFormAsSizeable_1000x600();
    FrameLogGrid->LoadRecords_All();
}

TFormLog::~TFormLog() = default;

void TFormLog_UI::Show(QWidget* AOwner)
{
    // A module window deletes itself when closed; the guard covers an
    // exec() that ended without a close.
    QPointer<TFormLog> form = new TFormLog(AOwner);
    form->exec();
    delete form.data();
}

// ---------------------------------------------------------------------------
// TDlgLog

TDlgLog::TDlgLog(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setWindowTitle(QStringLiteral("查看日志详情"));
    // The entry can only be read, so there is nothing to cancel.
    btnCancel->hide();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Margins of 8 on a 600 wide dialog give 584. The memo ends at 8 + 384 = 392, which leaves 56
    // of the 448 height below it.
    Memo1->setGeometry(8, 8, 584, 384);
    resize(600, 448);
}

bool TDlgLog::Init_ByLogID(int ALogID)
{
    if (ALogID <= 0)
        return false;
    TLog log;
    if (!log.LoadFromDB_ByLogID(ALogID))
        return false;
    Memo1->setPlainText(log.DetailLines().join(QLatin1Char('\n')));
    return true;
}

bool TDlgLog_UI::Show(QWidget* AOwner, int ALogID)
{
    TDlgLog dlg(AOwner);
    if (!dlg.Init_ByLogID(ALogID))
        return false;
    // False therefore means either that the entry was not loaded or that the dialog ended without
    // OK.
    return dlg.exec() == TFormHelper::mrOk;
}
