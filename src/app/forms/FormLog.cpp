#include "app/forms/FormLog.h"

#include "app/BusinessLog.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/DataSet.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/FormHelper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace formlog_detail {

const QString SelectClause = QStringLiteral("select *");
const QString FromClause = QStringLiteral("from t_Log");
const QString OrderClause = QStringLiteral("order by LogID");

} // namespace formlog_detail

// ---------------------------------------------------------------------------
// TFrameLogGrid

TFrameLogGrid::TFrameLogGrid(QWidget* AParent)
    : QFrame(AParent)
    , FQuery(std::make_unique<TDataSet>(QStringLiteral("QueryLog")))
{
    setObjectName(QStringLiteral("FrameLogGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    auto* bar = new QHBoxLayout(pnlToolbar);
    EditSearch = new QLineEdit(pnlToolbar);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setPlaceholderText(QStringLiteral("操作事项、编号或名称"));
    EditSearch->setMaximumWidth(240);
    bar->addWidget(EditSearch);
    btnSearchOK = new QPushButton(QStringLiteral("查询"), pnlToolbar);
    btnSearchOK->setObjectName(QStringLiteral("btnSearchOK"));
    bar->addWidget(btnSearchOK);
    btnBrowse = new QPushButton(QStringLiteral("查看详情"), pnlToolbar);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    bar->addWidget(btnBrowse);
    bar->addStretch();
    layout->addWidget(pnlToolbar);
    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetRowSelect(true);
    layout->addWidget(DBGridEh1);

    FQuery->OnCalcFields = [](TDataSet& ADataSet) { TLogDataSet::Calc_ActionText(ADataSet); };
    DBGridEh1->SetDataSet(FQuery.get());

    connect(btnSearchOK, &QPushButton::clicked, this, &TFrameLogGrid::btnSearchOKClick);
    connect(EditSearch, &QLineEdit::returnPressed, this, &TFrameLogGrid::btnSearchOKClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TFrameLogGrid::ActionBrowseExecute);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &TFrameLogGrid::ActionBrowseExecute);
}

TFrameLogGrid::~TFrameLogGrid()
{
    DBGridEh1->SetDataSet(nullptr);
}

bool TFrameLogGrid::OpenSql(const QString& AKey)
{
    using namespace formlog_detail;
    TAnyDB& db = AnyDB();
    FQuery->Close();
    FQuery->ClearFields();
    // The table's columns, then the calculated action text after them.
    TDataSet columns;
    if (!db.OpenDataSet_NoRecord(&columns, QStringLiteral("t_Log")))
        return false;
    for (int i = 0; i < columns.FieldCount(); ++i) {
        const TField* f = columns.Fields(i);
        FQuery->AddField(f->FieldName(), f->DataType(), f->Size());
    }
    FQuery->AddCalcField(QStringLiteral("Calc_ActionText"), ftString, 100);
    db.ClearSqlTextAndParams();
    db.AddSqlText(SelectClause);
    db.AddSqlText(FromClause);
    if (!AKey.isEmpty())
        db.AddSQLText_Where_Likes(QStringLiteral("ActionName,ObjectIDString,ObjectName"), AKey);
    db.AddSqlText(OrderClause);
    if (!db.OpenDataSet(FQuery.get()))
        return false;
    DBGridEh1->RebuildColumnsFromFields();
    TDBGridEhHelper::SetColumnsVisible(DBGridEh1, QStringLiteral("ActionName,ObjectIDString,ObjectName,OldText,NewText"), false);
    TDBGridEhHelper::SetColumnTitleCaption(DBGridEh1, QStringLiteral("Calc_ActionText"), QStringLiteral("操作事项"));
    FQuery->Last();
    return true;
}

bool TFrameLogGrid::LoadRecords_All()
{
    return OpenSql(QString());
}

bool TFrameLogGrid::LoadRecords_ByKey(const QString& AKey)
{
    const QString key = AKey.trimmed();
    return key.isEmpty() ? LoadRecords_All() : OpenSql(key);
}

void TFrameLogGrid::btnSearchOKClick()
{
    LoadRecords_ByKey(EditSearch->text());
}

int TFrameLogGrid::CurrentLogID() const
{
    const TField* field = FQuery->FindField(QStringLiteral("LogID"));
    return field && FQuery->Active() && !FQuery->IsEmpty() ? field->AsInteger() : 0;
}

void TFrameLogGrid::ActionBrowseExecute()
{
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
    btnCancel->hide();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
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
    return dlg.exec() == TFormHelper::mrOk;
}
