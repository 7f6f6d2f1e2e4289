/*
 * Puts developer tests behind buttons. A base widget stacks a button row over a memo, and the
 * derived frames add their own buttons, whose clicks go to TDeveloperTests or are handled here.
 * Results travel as lines: a handler asks Out() for the output object, Out() points that object's
 * sink at the asking frame, and the sink appends to its memo. Some frames also keep state between
 * clicks, such as an open query, ticked rows or the first answer line, so the order of the clicks
 * matters there.
 */
#include "tools/screens/FrameTests.h"

#include "address/AddressPictures.h"
#include "address/ExpressAddress.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "tools/model/DeveloperTests.h"
#include "utils/system/xClass.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The same ten names stand in ClassNames(), in the same order. A frame added to only one of the
// two lists is either registered but not named, or named but not registered.
PP_REGISTER_CLASS(TFrameTest001_Normal);
PP_REGISTER_CLASS(TFrameTest002_ListView);
PP_REGISTER_CLASS(TFrameTest201_Cainiao);
PP_REGISTER_CLASS(TFrameTest202_Sure);
PP_REGISTER_CLASS(TFrameTest203_Ky);
PP_REGISTER_CLASS(TFrameTest304_GridRecordPosition);
PP_REGISTER_CLASS(TFrameTest307_TransGoodsQty);
PP_REGISTER_CLASS(TFrameTest308_DBConnection);
PP_REGISTER_CLASS(TFrameTest309_FilteredTotalMoney);
PP_REGISTER_CLASS(TFrameTest401_OrderToExcel);

// ---------------------------------------------------------------------------
// TBaseFrameTest

TBaseFrameTest::TBaseFrameTest(QWidget* AParent)
    : TFrame(AParent)
{
    // The button row is item 0 and the memo block item 1. Subclasses rely on this: they cast
    // layout() to QVBoxLayout and insert their own view at index 1, between the two.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    // This stretch stays the last item of the row and pushes the buttons to the left. AddButton
    // counts on it being there.
    top->addStretch(1);
    layout->addWidget(pnlTop);
    layoutMemo = new QFrame(this);
    layoutMemo->setObjectName(QStringLiteral("layoutMemo"));
    auto* memoLayout = new QVBoxLayout(layoutMemo);
    memoLayout->setContentsMargins(0, 8, 0, 0);
    btnClear = new QToolButton(layoutMemo);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setText(QStringLiteral("Clear"));
    memoLayout->addWidget(btnClear, 0, Qt::AlignLeft);
    Memo1 = new QPlainTextEdit(layoutMemo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    memoLayout->addWidget(Memo1, 1);
    layout->addWidget(layoutMemo, 1);
    // Empties the memo's text only; the lines held by the output object are not touched here.
    connect(btnClear, &QToolButton::clicked, Memo1, &QPlainTextEdit::clear);
}

// The sink captures this frame and writes to its memo, while the output from TestOutput() does not
// belong to the frame. The sink is therefore emptied before the memo goes, or a later line would
// be written through a dangling pointer. Another frame sets its own sink again at its next Out().
TBaseFrameTest::~TBaseFrameTest()
{
    if (TTestOutput* out = TestOutput())
        out->SetSink({});
}

// Prefers the output from TestOutput() and falls back to the frame's own one when there is none.
// The sink is set anew on each call, so handlers call Out() at the moment of the click instead of
// keeping the reference: lines follow the frame that asked last.
TTestOutput& TBaseFrameTest::Out()
{
    TTestOutput* out = TestOutput();
    if (!out)
        out = &m_ownOutput;
    out->SetSink([this](const QString& ALine) { Memo1->appendPlainText(ALine); });
    return *out;
}

// The object name is AName, the visible text ACaption. The panel is the parent and so owns the
// button.
QPushButton* TBaseFrameTest::AddButton(const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, pnlTop);
    b->setObjectName(QLatin1String(AName));
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    // count() - 1 is the index of the trailing stretch, so buttons appear in the order of the
    // calls. With only the stretch the count is 1 and the first button goes to 0; then the count
    // is 2 and the second goes to 1, with the stretch moved on to 2.
    top->insertWidget(top->count() - 1, b);
    return b;
}

QStringList TBaseFrameTest::ClassNames()
{
    return {QStringLiteral("TFrameTest001_Normal"), QStringLiteral("TFrameTest002_ListView"),
        QStringLiteral("TFrameTest201_Cainiao"), QStringLiteral("TFrameTest202_Sure"),
        QStringLiteral("TFrameTest203_Ky"), QStringLiteral("TFrameTest304_GridRecordPosition"),
        QStringLiteral("TFrameTest307_TransGoodsQty"), QStringLiteral("TFrameTest308_DBConnection"),
        QStringLiteral("TFrameTest309_FilteredTotalMoney"), QStringLiteral("TFrameTest401_OrderToExcel")};
}

// ---------------------------------------------------------------------------

TFrameTest001_Normal::TFrameTest001_Normal(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest001_Normal"));
    btnP2 = AddButton("btnP2", QStringLiteral("btnP2"));
    connect(btnP2, &QPushButton::clicked, this, [this] { TDeveloperTests::CipherProbe(Out()); });
}

// The list asks for each row when it is drawn; nothing is copied.
class TFrameTest002_ListView::TModel : public QAbstractTableModel {
public:
    // The frame is also the QObject parent, so the model is deleted with it and FFrame stays valid
    // for as long as the view can ask for data.
    TModel(TFrameTest002_ListView* AFrame)
        : QAbstractTableModel(AFrame)
        , FFrame(AFrame)
    {
    }
    struct TEntry {
        // Borrowed from the address list, not owned. The addresses must stay alive while an entry
        // points to them, because data() follows the pointer at each drawing.
        const TExpressAddress* Address = nullptr;
        bool Checked = false;
    };
    std::vector<TEntry> FEntries;

    void Reset(std::vector<TEntry> AEntries)
    {
        // The exchange has to stand between the two reset calls: they tell the view to drop its
        // old indexes and ask for the row count again.
        beginResetModel();
        FEntries = std::move(AEntries);
        endResetModel();
    }
    int rowCount(const QModelIndex& AParent) const override
    {
        // A table's cells have no children, so a valid parent gets 0 rows; the same holds for the
        // columns below.
        return AParent.isValid() ? 0 : int(FEntries.size());
    }
    // The 7 must agree with the titles and the range check in headerData.
    int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        // Keeps a row past the end away from at(), which would throw.
        if (!AIndex.isValid() || AIndex.row() >= int(FEntries.size()))
            return {};
        const TEntry& e = FEntries.at(size_t(AIndex.row()));
        // The tick picture first, then whether the entry sends or receives.
        if (ARole == Qt::DecorationRole && AIndex.column() == 0)
            return TAddressPictures::TickIcon(e.Checked);
        if (ARole == Qt::DecorationRole && AIndex.column() == 1)
            return TAddressPictures::SideIcon(e.Address->IsSender);
        if (ARole != Qt::DisplayRole)
            return {};
        // Asking for the text of column 0 has a side effect: it writes the row number to the memo,
        // which shows which rows the view requests and when. It applies to callers other than the
        // view too.
        if (AIndex.column() == 0)
            FFrame->Out().SetNewLine(QStringLiteral("ItemIndex=%1").arg(AIndex.row()));
        const QStringList texts = TDeveloperTests::AddressRowTexts(*e.Address);
        // value() gives an empty string when the address has fewer texts than there are columns.
        return texts.value(AIndex.column());
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        static const char* const titles[] = {"", "姓名", "地址", "电话", "邮编", "打印时间", "备注"};
        if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < 7)
            return QString::fromUtf8(titles[ASection]);
        return {};
    }

private:
    TFrameTest002_ListView* FFrame;
};

TFrameTest002_ListView::TFrameTest002_ListView(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest002_ListView"));
    m_model = new TModel(this);
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(m_model);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->verticalHeader()->hide();
    // The list and the memo both have stretch 1, so they share the spare height, while the button
    // row has none.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, ListView1, 1);
    btnOnData = AddButton("btnOnData", QStringLiteral("btnOnData"));
    btnLoad = AddButton("btnLoad", QStringLiteral("btnLoad"));
    btnCaption = AddButton("btnCaption", QStringLiteral("Caption"));
    connect(btnOnData, &QPushButton::clicked, this, &TFrameTest002_ListView::BuildEntries);
    connect(btnCaption, &QPushButton::clicked, this, [this] {
        const QModelIndex index = ListView1->currentIndex();
        // Reads column 0 whichever cell of the row is current. That read passes through data(), so
        // with row 3 current the memo first gets "ItemIndex=3" and then the caption itself.
        // Without a current row an empty text is written.
        Out().SetNewLine(index.isValid() ? m_model->index(index.row(), 0).data().toString() : QString());
    });
    // A click on the tick column toggles it; the list repaints once, later.
    connect(ListView1, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        if (AIndex.column() == 0)
            ToggleCheck(AIndex.row());
    });
}

TFrameTest002_ListView::~TFrameTest002_ListView() = default;

// Rebuilds the rows from the address list. New entries start unticked, so pressing the button
// again loses the ticks.
void TFrameTest002_ListView::BuildEntries()
{
    std::vector<TModel::TEntry> entries;
    if (const TExpressAddressList* list = ExpressAddressList())
        for (int i = 0; i < list->Count(); ++i)
            entries.push_back({list->Items(i), false});
    // Runs even when there is no address list; the model is then emptied instead of keeping its
    // former rows.
    m_model->Reset(std::move(entries));
}

int TFrameTest002_ListView::EntryCount() const
{
    return int(m_model->FEntries.size());
}

bool TFrameTest002_ListView::IsChecked(int ARow) const
{
    // The range is tested before at() is reached, so a row outside the list counts as unticked.
    return ARow >= 0 && ARow < EntryCount() && m_model->FEntries.at(size_t(ARow)).Checked;
}

// Flips the tick in the model's entry directly, without dataChanged, so the repaint has to be
// asked for separately. Rows outside the list are ignored.
void TFrameTest002_ListView::ToggleCheck(int ARow)
{
    if (ARow < 0 || ARow >= EntryCount())
        return;
    m_model->FEntries[size_t(ARow)].Checked = !m_model->FEntries[size_t(ARow)].Checked;
    // A delay of 0 runs the update once control is back in the event loop. The viewport is the
    // timer's context object, so the call is dropped if the viewport is destroyed first.
    QTimer::singleShot(0, ListView1->viewport(), [this] { ListView1->viewport()->update(); });
}

TFrameTest201_Cainiao::TFrameTest201_Cainiao(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest201_Cainiao"));
    btnGetCainiaoTemplates = AddButton("btnGetCainiaoTemplates", QStringLiteral("标准模板"));
    btnGetCainiaoTemplates4 = AddButton("btnGetCainiaoTemplates4", QStringLiteral("新模板"));
    btnGetIsvTemplates = AddButton("btnGetIsvTemplates", QStringLiteral("ISV模板"));
    btnSellerCustomAreas = AddButton("btnSellerCustomAreas", QStringLiteral("自定义区域"));
    btnKeepText = AddButton("btnKeepText", QStringLiteral("text:"));
    btnCommentOut = AddButton("btnCommentOut", QStringLiteral("//"));
    btnVrelLines = AddButton("btnVrelLines", QStringLiteral("VrelCompanyID"));
    btnListTemplates = AddButton("btnListTemplates", QStringLiteral("模板列表"));
    btnListTemplatesShort = AddButton("btnListTemplatesShort", QStringLiteral("模板列表2"));
    btnFormatIni = AddButton("btnFormatIni", QStringLiteral("格式化CainiaoResTemplate.ini"));
    EditErrorAnswer = new QLineEdit(pnlTop);
    EditErrorAnswer->setObjectName(QStringLiteral("EditErrorAnswer"));
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    // Uses the same position rule as AddButton, just before the stretch. The button made after it
    // therefore stands to its right.
    top->insertWidget(top->count() - 1, EditErrorAnswer, 1);
    btnParseError = AddButton("btnParseError", QStringLiteral("解析错误"));

    connect(btnGetCainiaoTemplates, &QPushButton::clicked, this, [this] {
        TTestOutput& out = Out();
        // The output may already hold lines from earlier runs, so the count is taken before the
        // call. With 5 lines there, index 5 is the first line this run adds, and that line is kept
        // as the answer. The size test guards at() when nothing was added; if the run fails, the
        // former answer stays.
        const int first = out.Lines().size();
        if (TDeveloperTests::CainiaoStandardTemplates(out) && out.Lines().size() > first)
            FStandardAnswer = out.Lines().at(first);
    });
    connect(btnGetCainiaoTemplates4, &QPushButton::clicked, this,
        [this] { TDeveloperTests::CainiaoNewStandardTemplates(Out()); });
    connect(btnGetIsvTemplates, &QPushButton::clicked, this,
        [this] { TDeveloperTests::CainiaoIsvTemplates(Out()); });
    connect(btnSellerCustomAreas, &QPushButton::clicked, this,
        [this] { TDeveloperTests::CainiaoSellerCustomAreas(Out()); });
    // Reads the memo when called, so the text tools work on what stands there at the click, edits
    // by hand included. The handlers capture this lambda by copy because it is local to the
    // constructor.
    const auto memoLines = [this] { return Memo1->toPlainText().split(QLatin1Char('\n')); };
    connect(btnKeepText, &QPushButton::clicked, this,
        [this, memoLines] { ReplaceMemoLines(TDeveloperTests::KeepTextAfterText(memoLines())); });
    connect(btnCommentOut, &QPushButton::clicked, this, [this, memoLines] {
        // Compares against the answer stored by the standard template button, so that button has
        // to succeed first for there to be an answer from this frame.
        ReplaceMemoLines(TDeveloperTests::CommentOutUnknownNames(memoLines(), FStandardAnswer));
    });
    connect(btnVrelLines, &QPushButton::clicked, this,
        [this, memoLines] { ReplaceMemoLines(TDeveloperTests::VrelCompanyLines(memoLines())); });
    connect(btnListTemplates, &QPushButton::clicked, this,
        [this] { TDeveloperTests::CainiaoStoredTemplates(false, Out()); });
    connect(btnListTemplatesShort, &QPushButton::clicked, this,
        [this] { TDeveloperTests::CainiaoStoredTemplates(true, Out()); });
    connect(btnParseError, &QPushButton::clicked, this, [this] {
        QMessageBox::information(
            this, windowTitle(), TDeveloperTests::CainiaoErrorMessage(EditErrorAnswer->text()));
    });
}

// Replaces the whole memo, joined with the same line break that memoLines splits on. It bypasses
// Out(), so the output's own lines keep the former text.
void TFrameTest201_Cainiao::ReplaceMemoLines(const QStringList& ALines)
{
    Memo1->setPlainText(ALines.join(QLatin1Char('\n')));
}

TFrameTest202_Sure::TFrameTest202_Sure(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest202_Sure"));
    btnUnitop001 = AddButton("btnUnitop001", QStringLiteral("btnUnitop001"));
    btnUnitop002 = AddButton("btnUnitop002", QStringLiteral("btnUnitop002"));
    Button2 = AddButton("Button2", QStringLiteral("Button2"));
    connect(btnUnitop001, &QPushButton::clicked, this,
        [this] { TDeveloperTests::UnitopCreateOrderProbe(Out()); });
    connect(btnUnitop002, &QPushButton::clicked, this,
        [this] { TDeveloperTests::UnitopSampleAnswerProbe(Out()); });
    connect(Button2, &QPushButton::clicked, this, [this] { TDeveloperTests::SureCreateOrderProbe(Out()); });
}

TFrameTest203_Ky::TFrameTest203_Ky(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest203_Ky"));
    btnKy001 = AddButton("btnKy001", QStringLiteral("btnKy001"));
    connect(btnKy001, &QPushButton::clicked, this, [this] { TDeveloperTests::KyRawTokenPost(Out()); });
    btnKy002 = AddButton("btnKy002", QStringLiteral("btnKy002"));
    Button1 = AddButton("Button1", QStringLiteral("Button1"));
    connect(btnKy002, &QPushButton::clicked, this, [this] { TDeveloperTests::KyTokenProbe(Out()); });
    connect(Button1, &QPushButton::clicked, this, [this] { TDeveloperTests::KyDigestProbe(Out()); });
}

TFrameTest304_GridRecordPosition::TFrameTest304_GridRecordPosition(QWidget* AParent)
    : TBaseFrameTest(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("FrameTest304_GridRecordPosition"));
    // Only sets the text; the query is opened by the Open button, and handlers that read from it
    // must allow for it being closed.
    FQuery->SetSQL(QStringLiteral("select *\r\nfrom T_JXC_Friend\r\nwhere FriendID<20"));
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DBGridEh1 = new TDBGridEh(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetDataSet(FQuery.get());
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, DBGridEh1, 1);
    btnOpen = AddButton("btnOpen", QStringLiteral("Open"));
    btnScroll = AddButton("btnScroll", QStringLiteral("Scroll"));
    btnDataRect = AddButton("btnDataRect", QStringLiteral("DataRect"));
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        // Clears what AnyDB() holds from earlier use before this query is opened through it. The
        // grid columns are rebuilt last because they come from the fields of the opened query.
        AnyDB().ClearSqlTextAndParams();
        AnyDB().OpenDataSet(FQuery.get(), FQuery->SQL());
        DBGridEh1->SetDataSet(FQuery.get());
        // No columns of its own: the grid shows every field of the query.
        DBGridEh1->RebuildColumnsFromFields();
        Out().SetNewLine(QStringLiteral("RecordCount=%1").arg(FQuery->RecordCount()));
    });
    connect(btnDataRect, &QPushButton::clicked, this, [this] {
        // The rectangle is in the grid's coordinates. QRect's right and bottom are the last pixels
        // inside: left 0 with a width of 300 gives right 299.
        const QRect r = DBGridEh1->viewport()->geometry();
        Out().SetNewLine(QStringLiteral("DataRect %1,%2   %3,%4")
                             .arg(r.left())
                             .arg(r.top())
                             .arg(r.right())
                             .arg(r.bottom()));
    });
    connect(btnScroll, &QPushButton::clicked, this, [this] {
        // The scroll bars clamp the value to their range, so a grid with less to scroll just goes
        // to its end.
        DBGridEh1->horizontalScrollBar()->setValue(100);
        DBGridEh1->verticalScrollBar()->setValue(100);
    });
    // A scroll area gets its mouse events on the viewport, so the filter has to sit there and not
    // on the grid.
    DBGridEh1->viewport()->installEventFilter(this);
}

// Only reports the mouse events and passes them on to the base class, so the grid still reacts to
// them. Qt sends a press before the double click: one double click at 40,12 writes "MouseDown X=40
// Y=12" first, then the name, "DoubleClick X=40 Y=12" and the region line.
bool TFrameTest304_GridRecordPosition::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == DBGridEh1->viewport()
        && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)) {
        // The cast holds because both event types let through above are QMouseEvent. The position
        // is relative to the viewport, as indexAt() below expects.
        const QPoint p = static_cast<QMouseEvent*>(AEvent)->position().toPoint();
        if (AEvent->type() == QEvent::MouseButtonPress) {
            Out().SetNewLine(QStringLiteral("MouseDown X=%1 Y=%2").arg(p.x()).arg(p.y()));
        } else {
            // Takes the name from the query's current record, not from the clicked point. A closed
            // query or a missing field gives an empty name.
            const TField* name = FQuery->Active() ? FQuery->FindField(QStringLiteral("FriendName")) : nullptr;
            Out().SetNewLine(QStringLiteral("DoubleClick %1").arg(name ? name->AsString() : QString()));
            Out().SetNewLine(QStringLiteral("DoubleClick X=%1 Y=%2").arg(p.x()).arg(p.y()));
            // The data rectangle is where rows are drawn, not the empty rest.
            Out().SetNewLine(
                DBGridEh1->indexAt(p).isValid() ? QStringLiteral("DataRegion") : QStringLiteral("Empty"));
        }
    }
    return TBaseFrameTest::eventFilter(AWatched, AEvent);
}

TFrameTest304_GridRecordPosition::~TFrameTest304_GridRecordPosition() = default;

TFrameTest307_TransGoodsQty::TFrameTest307_TransGoodsQty(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest307_TransGoodsQty"));
    Button1 = AddButton("Button1", QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] {
        (void)TDeveloperTests::TransGoodsQtyProbe(Out()); // rolled back on purpose: its lines are the result
    });
    Button2 = AddButton("Button2", QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, [this] { TDeveloperTests::FirstGoodsLine(Out()); });
}

TFrameTest308_DBConnection::TFrameTest308_DBConnection(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest308_DBConnection"));
    Button1 = AddButton("Button1", QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { TDeveloperTests::TableAndIndexNames(Out()); });
    Button2 = AddButton("Button2", QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, [this] {
        (void)TDeveloperTests::RewriteGoodsNames(Out()); // its memo line is the result: "end" or the error
    });
}

TFrameTest309_FilteredTotalMoney::TFrameTest309_FilteredTotalMoney(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest309_FilteredTotalMoney"));
    Button1 = AddButton("Button1", QStringLiteral("Button1"));
    btnAll = AddButton("btnAll", QStringLiteral("显示金额"));
    Button3 = AddButton("Button3", QStringLiteral("Button3"));
    Button4 = AddButton("Button4", QStringLiteral("Button4"));
    // Opens the query the other three buttons work on and writes its count and money at once.
    // Pressing it again puts a newly obtained query in place of the kept one.
    connect(Button1, &QPushButton::clicked, this, [this] {
        FQuery = TDeveloperTests::OpenSalesMoney();
        TDeveloperTests::WriteCountAndMoney(FQuery.get(), Out());
    });
    connect(btnAll, &QPushButton::clicked, this,
        [this] { TDeveloperTests::WriteCountAndMoney(FQuery.get(), Out()); });
    // Changes the filter without writing anything. To compare, press Button1, then this one, then
    // btnAll, which writes the figures again for the filtered query.
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (FQuery)
            TDeveloperTests::SetSalesMoneyFilter(*FQuery, QStringLiteral("FriendID=20"));
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (FQuery)
            TDeveloperTests::SetSalesMoneyFilter(*FQuery, QString());
    });
}

TFrameTest309_FilteredTotalMoney::~TFrameTest309_FilteredTotalMoney() = default;

TFrameTest401_OrderToExcel::TFrameTest401_OrderToExcel(QWidget* AParent)
    : TBaseFrameTest(AParent)
{
    setObjectName(QStringLiteral("FrameTest401_OrderToExcel"));
    Button1 = AddButton("Button1", QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] {
        const QString path = WorkbookPath();
        // An empty path stands for two cases, no template found or the copy failed, and both give
        // the same message.
        if (path.isEmpty()) {
            Out().SetNewLine(QStringLiteral("没有销售单导出模板"));
            return;
        }
        (void)TDeveloperTests::OrderToExcelProbe(path, Out()); // the output lines tell it
    });
}

// Returns a working copy in the temp folder, so the probe is not given the template itself. The
// copy is made only when none exists: later runs get the same file back with whatever it then
// contains, and a changed template is not picked up until the copy is deleted.
QString TFrameTest401_OrderToExcel::WorkbookPath()
{
    const QString path = QDir::temp().filePath(QStringLiteral("OrderToExcel_Test.xlsx"));
    if (QFile::exists(path))
        return path;
    QString templatePath;
    // The order counts: the check fills templatePath, which the copy then reads. QFile::copy never
    // overwrites, which fits here because an existing file has already been returned above.
    if (!TJxcOrderToExcelRun::Check_TemplateFile(TJxcOrderToExcel_WorkScene::wsSales, templatePath)
        || !QFile::copy(templatePath, path))
        return QString();
    return path;
}
