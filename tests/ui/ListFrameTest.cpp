// The list frame base and what it stands on: the split of a design select,
// the data frame base, column layouts held in the options, the title-click
// sort, row colours, the shared tool box and the related-records menus.

#include "ui/BaseFrameDataGrid.h"
#include "ui/DataFrameBase.h"
#include "ui/GridLayout.h"
#include "ui/GridMenus.h"

#include "app/App.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/widgets/MenuItemHelper.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace listframetest_forms {

// A sales list as the inventory side designs one: key, order number,
// customer, quantity, a check mark, a right menu with a modification item
// and the holder for the related-records entries.
class TJxcFrameSalesGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    // With AWithMenus false, Right and Modify stay null, so code that touches them needs the
    // default. The object names matter as much as the objects: the frame finds its parts by name,
    // and a source named anything but DataSource1 would make AfterConstruction throw, as
    // TFrameNoSource shows.
    explicit TJxcFrameSalesGrid(QWidget* AParent = nullptr, bool AWithMenus = true)
        : TBaseFrameDataGrid(AParent)
    {
        Data.SetName(QStringLiteral("QuerySales"));
        Data.AddField(QStringLiteral("SalesID"), ftInteger);
        Data.AddField(QStringLiteral("SalesIDString"), ftString, 20)
            ->SetDisplayLabel(QStringLiteral("销售单号"));
        Data.AddField(QStringLiteral("FriendID"), ftInteger);
        Data.AddField(QStringLiteral("FriendName"), ftString, 30)->SetDisplayLabel(QStringLiteral("客户"));
        Data.AddField(QStringLiteral("Qty"), ftInteger)->SetDisplayLabel(QStringLiteral("数量"));
        // The boolean behind the check marks: the Chk_ tests count, sum and flip this field, and a
        // click on its cell toggles it.
        Data.AddField(QStringLiteral("Calc_Checked"), ftBoolean);
        Source = new TDataSetModel(&Data, this);
        Source->setObjectName(QStringLiteral("DataSource1"));
        if (AWithMenus) {
            Right = new QMenu(this);
            Right->setObjectName(QStringLiteral("PopupMenuRight"));
            // The slash does not survive construction. RelatedRecordsMenuCarriesTheCurrentRecord
            // finds the entry as plain "修改".
            Modify = Right->addAction(QStringLiteral("/修改"));
            Modify->setObjectName(QStringLiteral("popModify"));
            Right->addSeparator();
            // A placeholder that is never shown under this text: during construction the
            // related-records entries take its place, one for the order number and one for the
            // customer in this list.
            Right->addAction(QStringLiteral("popHolder_All"))->setObjectName(QStringLiteral("popHolder_All"));
            // Kept only by its parent and object name. Tests fetch it again with findChild, and
            // its entries are in place by the time aboutToShow has run.
            auto* business = new QMenu(this);
            business->setObjectName(QStringLiteral("PopupMenu_BusinessRecords"));
        }
        // Set before AfterConstruction, like the data source. CurrentKeyID reads the key through
        // this name, so a record with SalesID 1 gives 1.
        F_KeyFieldName = QStringLiteral("SalesID");
        // Comes last because it works on what was set up above: it looks for the data source and
        // its data set, builds the grid's columns and fills the menus. Fields or menus added
        // earlier are seen; a throw here leaves no frame at all.
        AfterConstruction();
    }

    // Replaces the whole content. Each row lists its values in the order of the AddField calls:
    // SalesID, SalesIDString, FriendID, FriendName, Qty, Calc_Checked. The close and reopen drop
    // earlier records, so a second call starts afresh, and an empty list leaves an open data set
    // with no records. The cursor ends on the first record.
    void Fill(const QList<QList<QVariant>>& ARows)
    {
        Data.Close();
        Data.Open();
        Data.LoadRecords(ARows);
        Data.First();
    }

    TDataSet Data;
    TDataSetModel* Source = nullptr;
    QMenu* Right = nullptr;
    QAction* Modify = nullptr;
};

// Hosts the frame as a real dialog would, with a panel in between. The panel leaves no trace in
// the grid's key, which is built from the form, the frame and the grid:
// JxcFormSales.JxcFrameSalesGrid.Grid1, with the leading T of the class names dropped.
class TJxcFormSales : public QDialog {
    Q_OBJECT
public:
    explicit TJxcFormSales(bool AWithMenus = true)
    {
        auto* panel = new QWidget(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(panel);
        auto* inner = new QVBoxLayout(panel);
        Frame = new TJxcFrameSalesGrid(panel, AWithMenus);
        inner->addWidget(Frame);
        resize(900, 500);
    }
    TJxcFrameSalesGrid* Frame = nullptr;
};

// A list without its data source, and one whose data source shows nothing.
class TFrameNoSource : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    // Throws, since no DataSource1 exists by then. An instance therefore never comes into being,
    // which is what the construction test relies on.
    TFrameNoSource() { AfterConstruction(); }
};

class TFrameUnbound : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    // Gets one step further than TFrameNoSource: the source is found by name, but it holds a null
    // data set, and AfterConstruction refuses that with a message of its own.
    TFrameUnbound()
    {
        (new TDataSetModel(nullptr, this))->setObjectName(QStringLiteral("DataSource1"));
        AfterConstruction();
    }
};

// The smallest usable memo frame. The refresh button ends in Display_Current, which puts a fixed
// text in the memo, and the counters let a test see how often the base called the hooks.
class TFrameGoodsMemo : public TBaseFrameDataMemo {
    Q_OBJECT
public:
    using TBaseFrameDataMemo::TBaseFrameDataMemo;
    int Shown = 0;
    // Stays at 1 however often the frame is hidden and shown again, because the base calls
    // AfterFirstShow for the first show only.
    int FirstShows = 0;

protected:
    void Display_Current() override
    {
        ++Shown;
        Memo1->setPlainText(QStringLiteral("螺丝 M3"));
    }
    void AfterFirstShow() override { ++FirstShows; }
};

} // namespace listframetest_forms

using namespace listframetest_forms;

namespace listframetest_detail {

// Titles from left to right as the user sees them. Hidden columns are left out, so the same helper
// checks both a changed order and HideColumns.
QStringList HeaderTexts(TDBGridEh* AGrid)
{
    QStringList out;
    QHeaderView* h = AGrid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // The loop counts visual positions, while the model and isColumnHidden want logical
        // sections. Without this mapping a moved column would still be reported in its designed
        // place.
        const int s = h->logicalIndex(v);
        if (!AGrid->isColumnHidden(s))
            out << AGrid->model()->headerData(s, Qt::Horizontal).toString();
    }
    return out;
}

// The rows as the grid shows them, one column's texts.
QStringList ShownColumn(TDBGridEh* AGrid, int ASection)
{
    // Read through the model the grid itself uses, so the order after a title click shows up here.
    // ASection is a logical section, as returned by SectionOf, not a visual position.
    QStringList out;
    for (int r = 0; r < AGrid->model()->rowCount(); ++r)
        out << AGrid->model()->index(r, ASection).data().toString();
    return out;
}

// Which way the sort arrow in a title points as the user sees it: -1 down,
// 1 up, 0 no arrow. The arrow is what the title shows beyond its text.
int ArrowOf(TDBGridEh* AGrid, int ASection)
{
    // Works by comparing pictures: the title is grabbed once as it is and once with the indicator
    // switched off, and what differs is the arrow. The header must be laid out and its sections at
    // least 20 pixels wide, which is why the sort test shows its form first.
    QHeaderView* h = AGrid->horizontalHeader();
    const QRect r(h->sectionViewportPosition(ASection), 0, h->sectionSize(ASection), h->height());
    const QImage shown = h->viewport()->grab(r).toImage();
    const bool wasShown = h->isSortIndicatorShown();
    h->setSortIndicatorShown(false);
    const QImage bare = h->viewport()->grab(r).toImage();
    // Put back before returning, so that measuring leaves the header as the frame had set it and
    // the next click is judged on the true state.
    h->setSortIndicatorShown(wasShown);
    // The arrow sits at the title's right end, clear of the centred text.
    QList<int> widths;
    // Goes from top to bottom and notes, for each pixel row that differs, how many pixels do. A
    // triangle pointing down gives shrinking counts such as 7, 5, 3, 1, one pointing up the
    // reverse.
    for (int y = 0; y < shown.height(); ++y) {
        int n = 0;
        for (int x = shown.width() - 20; x < shown.width(); ++x)
            n += shown.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        if (n > 0)
            widths << n;
    }
    // No difference at all means no arrow. A single row, or equal first and last widths, gives no
    // direction either and also counts as none.
    if (widths.size() < 2 || widths.first() == widths.last())
        return 0;
    // Wide at the top and narrow at the bottom is an arrow pointing down: with 7 first and 1 last
    // the result is -1.
    return widths.first() > widths.last() ? -1 : 1;
}

// Finds the logical section of a field, matching the name exactly, case included. Sections without
// a column object are passed over, and -1 means the grid has no such field.
int SectionOf(TDBGridEh* AGrid, const QString& AFieldName)
{
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s); c && c->FieldName() == AFieldName)
            return s;
    return -1;
}

// The menu as a user reads it: invisible entries are skipped and a separator becomes "-". Disabled
// entries are still listed, so whether an entry can be used needs a separate check.
QStringList Captions(QMenu* AMenu)
{
    QStringList out;
    for (QAction* a : AMenu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Gives each test an options file of its own. The executable's name is pointed into a fresh
// temporary folder, and the options file name is derived from it as Options_ParcelPrinter.ini, so
// layouts stored by one test cannot leak into the next.
class OptionsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
    }
    // The executable name is global to the process. Left in place it would point later tests into
    // a folder that is deleted along with this fixture.
    void TearDown() override { TApplicationHelper::SetExeName(QString()); }
    QString Stored(const QString& ASection, const QString& AKey) const
    {
        TMemIniFile ini(m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        return ini.ReadString(ASection, AKey, QStringLiteral("<none>"));
    }
    void Store(const QString& ASection, const QString& AKey, const QString& AValue)
    {
        TMemIniFile ini(m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        ini.WriteString(ASection, AKey, AValue);
        EXPECT_TRUE(ini.UpdateFile());
    }
    QTemporaryDir m_dir;
    ScriptedUi ui;
};

} // namespace listframetest_detail

using namespace listframetest_detail;

// --- the design select ---

TEST(DesignTimeSql, BreaksClausesOnLowerCaseKeywordsOnly)
{
    TDesignTimeSQL sql;
    sql.BreakSqlText(QStringLiteral("select a,b from t where x=1 order by a"));
    // A clause keeps its keyword and loses the blank in front of the next one, so the parts can be
    // put together again with separators of the caller's choice.
    EXPECT_EQ(sql.FSelect, QStringLiteral("select a,b"));
    EXPECT_EQ(sql.FFrom, QStringLiteral("from t"));
    EXPECT_EQ(sql.FWhere, QStringLiteral("where x=1"));
    EXPECT_EQ(sql.FGroupBy, QString());
    EXPECT_EQ(sql.FOrderBy, QStringLiteral("order by a"));

    sql.BreakSqlText(QStringLiteral("SELECT A FROM T WHERE X=?1 ORDER BY A"));
    // Upper-case keywords split nothing and the whole text stays in FSelect. The question mark
    // before the 1 is gone, though, so that clean-up runs whether or not a clause was found.
    EXPECT_EQ(sql.FSelect, QStringLiteral("SELECT A FROM T WHERE X=1 ORDER BY A"));
    // The same object was filled by the call before, so this also proves that each call clears the
    // clauses it does not find.
    EXPECT_TRUE(sql.FFrom.isEmpty() && sql.FWhere.isEmpty() && sql.FOrderBy.isEmpty());

    // Lines of either platform; a sub-select's "from" starts a line, the first wins.
    sql.BreakSqlText(
        QStringLiteral("select g.GoodsID,\r\n  (select count(*) from t_Sales s) as N\nfrom t_Goods g\r\n"
                       "where g.GroupID = :G  group by g.GoodsID order by g.GoodsID"));
    EXPECT_EQ(
        sql.FSelect, QStringLiteral("select g.GoodsID,  (select count(*)")); // one pass over double blanks
    // The sub-select's "from" is the first one, so it takes the place of the main clause. The
    // later "from t_Goods g" ends up in none of the parts.
    EXPECT_EQ(sql.FFrom, QStringLiteral("from t_Sales s) as N"));
    EXPECT_EQ(sql.FWhere, QStringLiteral("where g.GroupID = :G"));
    EXPECT_EQ(sql.FGroupBy, QStringLiteral("group by g.GoodsID"));
    EXPECT_EQ(sql.FOrderBy, QStringLiteral("order by g.GoodsID"));
}

// --- the data frame base ---

TEST(DataFrameBase, ProcessingPanelTabVisibilityAndToolButtons)
{
    QWidget host;
    host.resize(1140, 500);
    auto* frame = new TFrameGoodsMemo(&host);
    frame->resize(1140, 500);
    frame->SetProcessingText(QStringLiteral("正在处理，请稍候……"));
    // A second text must reuse the label made by the first call. Were one created per call,
    // findChildren below would return two.
    frame->SetProcessingText(QStringLiteral("还在处理"));
    QList<QLabel*> panels = frame->findChildren<QLabel*>(QStringLiteral("pnlProcessing_2020_03_20"));
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.first()->text(), QStringLiteral("还在处理"));
    // The panel is centred across: (1140 - 360) / 2 = 390. Down the frame it sits above the
    // middle, at 172 where (500 - 70) / 2 would be 215. Both follow from the size set above, so a
    // change to that size moves these numbers.
    EXPECT_EQ(panels.first()->geometry(), QRect(390, 172, 360, 70));
    EXPECT_FALSE(panels.first()->isHidden());
    frame->SetProcessingText(QString());
    // An empty text hides the label and clears it but does not delete it; the pointer taken
    // earlier is still used here.
    EXPECT_TRUE(panels.first()->isHidden());
    EXPECT_TRUE(panels.first()->text().isEmpty());

    // Not on a tab sheet: reads false, writes are ignored.
    EXPECT_FALSE(frame->TabVisible());
    frame->SetTabVisible(true);
    EXPECT_FALSE(frame->TabVisible());

    // The memo's buttons and the first-show notice.
    EXPECT_EQ(frame->btnBaseCopyAll1->text(), QStringLiteral("复制全部"));
    // Shown, hidden and shown again on purpose: the second show must not raise the first-show
    // notice again.
    host.show();
    host.hide();
    host.show();
    EXPECT_EQ(frame->FirstShows, 1);
    // Refresh runs Display_Current, whose text then stands in the memo. This also shows that the
    // button was wired up during construction.
    frame->btnBaseRefresh1->click();
    EXPECT_EQ(frame->Memo1->toPlainText(), QStringLiteral("螺丝 M3"));
    // With an empty memo both copy buttons have nothing to take. Each answers with its own hint,
    // and the hints are compared in click order.
    frame->Memo1->clear();
    ScriptedUi ui;
    frame->btnBaseCopyAll1->click();
    frame->btnBaseCopySelected1->click();
    EXPECT_EQ(ui.Hints,
        (QStringList {
            QStringLiteral("内容空白，复制失败！"), QStringLiteral("复制失败，请先选中要复制的文字！")}));
}

TEST(DataFrameBase, FactoryPlacesFramesOnSheetsAndLinksTheMaster)
{
    QTabWidget tabs;
    TDataFrameFactory_ForRzPageControl factory;
    factory.FRzPageControl = &tabs;
    auto* first = factory.CreateOne(TFrameClass::Of<TFrameGoodsMemo>(), QStringLiteral("商品"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tabs.currentIndex(), 0);
    // The factory hands its master to the frames it makes afterwards. Set any later, the second
    // frame would come out without a link.
    factory.FMaster = first;
    auto* second = factory.CreateOne(TFrameClass::Of<TFrameGoodsMemo>(), QStringLiteral("明细"));
    ASSERT_NE(second, nullptr);
    // Adding a sheet does not bring it to the front; the first one stays current.
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.tabText(1), QStringLiteral("明细"));
    EXPECT_EQ(second->FMaster(), first);
    // The master here is a memo frame without a key of a current record, and the detail frame then
    // reads 0.
    EXPECT_EQ(second->GetMasterKeyID(), 0);
    // Unlike the frame without a tab sheet in the test before, this one stands on a sheet, so the
    // flag can be read and written.
    EXPECT_TRUE(second->TabVisible());
    second->SetTabVisible(false);
    EXPECT_FALSE(second->TabVisible());
    // Tool buttons: the tool box keeps refresh and tools only.
    auto* refresh = new QToolButton(first->pnlBasicToolBar);
    refresh->setObjectName(QStringLiteral("btnBaseRefresh"));
    first->HideToolButtons_HoldToolsBox();
    EXPECT_FALSE(refresh->isHidden());
    EXPECT_TRUE(static_cast<TFrameGoodsMemo*>(first)->btnBaseCopyAll1->isHidden());
}

// --- the list frame ---

TEST(ListFrameConstruction, NeedsABoundDataSource)
{
    // The throw has to come from the constructor itself. If it does not, FAIL ends the test at
    // once, and an exception of another type is not caught here and fails the test too.
    try {
        TFrameNoSource frame;
        FAIL() << "constructed without DataSource1";
    } catch (const EListFrameError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("找不到DataSource1"));
    }
    try {
        TFrameUnbound frame;
        FAIL() << "constructed with an unbound DataSource1";
    } catch (const EListFrameError& e) {
        // The expected text is cut at the last "::", which leaves
        // "TFrameUnbound.DataSource1.DataSet=nil，请绑定". The message therefore names the class
        // without its namespace.
        EXPECT_EQ(e.Message,
            QStringLiteral("listframetest_forms::TFrameUnbound.DataSource1.DataSet=nil，请绑定")
                .section(QStringLiteral("::"), -1));
    }
}

// Adds nothing to the options folder; it only gives the list frame tests a suite name of their
// own.
class ListFrameFixture : public OptionsFolder { };

TEST_F(ListFrameFixture, ShowsHeadersGridKeyButtonsAndGetters)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    EXPECT_EQ(f->GridKey(), QStringLiteral("JxcFormSales.JxcFrameSalesGrid.Grid1"));
    f->Fill({{1, u"S001"_qs, 7, u"张三"_qs, 5, false}, {2, u"S002"_qs, 8, u"李四"_qs, 3, false}});
    EXPECT_EQ(HeaderTexts(f->Grid1),
        (QStringList {
            u"SalesID"_qs, u"销售单号"_qs, u"FriendID"_qs, u"客户"_qs, u"数量"_qs, u"Calc_Checked"_qs}));
    EXPECT_EQ(f->btnBaseRefresh->text(), QStringLiteral("刷新"));
    EXPECT_EQ(f->btnBaseTools->text(), QStringLiteral("工具箱"));
    EXPECT_TRUE(f->btnBaseClose->isHidden());
    EXPECT_TRUE(f->btnBaseSearch->isHidden()); // no search handler in this list
    EXPECT_FALSE(f->btnBaseBusinessRecords->isHidden());
    EXPECT_EQ(f->CurrentKeyID(), 1);
    EXPECT_EQ(f->CurrentSalesIDString(), QStringLiteral("S001"));
    EXPECT_EQ(f->CurrentFriendName(), QStringLiteral("张三"));
    // The list has no GoodsID field. A getter for a missing field gives 0 and does not throw, so
    // shared code can ask any list.
    EXPECT_EQ(f->CurrentGoodsID(), 0);
    EXPECT_EQ(f->GuessFriendKind3(), 1);
    f->FLastWhere.SetFriendID(9);
    // The condition of the last search wins over the record under the cursor, whose FriendID is 7.
    EXPECT_EQ(f->LastWhereFriendID_Or_CurrentFriendID(), 9);
    // A friend condition says nothing about a group, and the list has no GroupID field to fall
    // back on, so both sources yield 0.
    EXPECT_EQ(f->LastWhereGroupID_Or_CurrentGroupID(), 0);

    // The list of names is read leniently: blanks around a name and stray marks such as "?/" are
    // dropped, and "|" separates. Both columns must vanish in spite of them.
    f->HideColumns(QStringLiteral(" FriendID | Calc_Checked?/ "));
    EXPECT_EQ(HeaderTexts(f->Grid1), (QStringList {u"SalesID"_qs, u"销售单号"_qs, u"客户"_qs, u"数量"_qs}));

    // On a closed data set the getters fall back to 0 and an empty text, and Check_IsNoRecords
    // both returns true and tells the user so with a hint.
    f->Data.Close();
    EXPECT_EQ(f->CurrentKeyID(), 0);
    EXPECT_EQ(f->CurrentFriendName(), QString());
    EXPECT_TRUE(f->Check_IsNoRecords());
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("一条记录也没有！"));
}

TEST_F(ListFrameFixture, RelatedRecordsMenuCarriesTheCurrentRecord)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    // The holder made room for the sales-order and customer entries.
    EXPECT_EQ(Captions(f->Right),
        (QStringList {u"修改"_qs, u"-"_qs, u"查看关联数据 <销售单号：SalesIDString>"_qs,
            u"查看关联数据 <客户名称：FriendName>"_qs}));
    // After 修改, the separator and the order entry, the customer entry is the fourth action. The
    // indexes 2 and 3 used below rest on this order.
    QAction* friendItem = f->Right->actions().at(3);
    EXPECT_EQ(TMenuItemHelper::GetImageIndex(friendItem), 1);

    f->Fill({{1, u"S001"_qs, 7, u"张三"_qs, 5, false}, {2, u""_qs, 8, u"李四"_qs, 3, false}});
    // The captions are refreshed only when the menu is about to open. Before that they carry the
    // field names, as seen above, so every change of record needs this signal before the captions
    // are read.
    emit f->Right->aboutToShow();
    EXPECT_EQ(Captions(f->Right),
        (QStringList {
            u"修改"_qs, u"-"_qs, u"查看关联数据 <销售单号：S001>"_qs, u"查看关联数据 <客户名称：张三>"_qs}));
    EXPECT_TRUE(f->Modify->isEnabled());
    f->Data.Next();
    emit f->Right->aboutToShow();
    // The second record has an empty order number, which is shown as 无 so that the brackets are
    // not left blank.
    EXPECT_EQ(Captions(f->Right).at(2), QStringLiteral("查看关联数据 <销售单号：无>"));

    // The "查看" drop-down holds the related-records entries only.
    auto* business = form.findChild<QMenu*>(QStringLiteral("PopupMenu_BusinessRecords"));
    ASSERT_NE(business, nullptr);
    // This menu is refreshed by its own signal. The right menu's signal fired above does not stand
    // in for it.
    emit business->aboutToShow();
    EXPECT_EQ(Captions(business),
        (QStringList {u"查看关联数据 <销售单号：无>"_qs, u"查看关联数据 <客户名称：李四>"_qs}));

    // On an empty list the entries stay and are disabled.
    f->Data.EmptyDataSet();
    // Without a record both the modification item and the related entries are switched off, but
    // they are not removed, so the menu keeps its shape.
    emit f->Right->aboutToShow();
    EXPECT_FALSE(f->Modify->isEnabled());
    EXPECT_FALSE(f->Right->actions().at(2)->isEnabled());

    // Without the inventory dialogs the entry says so.
    f->Fill({{1, u"S001"_qs, 7, u"张三"_qs, 5, false}});
    emit f->Right->aboutToShow();
    // No opener is set at this point, so the command can only tell the user that the module is
    // absent.
    f->Right->actions().at(2)->trigger();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("「进销存」模块尚未安装。"));
    int openedID = 0;
    // The opener is static and shared by all lists. It captures a local by reference and so has to
    // be taken out again before the test ends.
    TDmBaseDataGrid_RightMenu::SetOpener(
        [&openedID](TRelatedRecordsKind AKind, int AID, TBaseFrameDataGrid*) {
            // Any kind other than the customer's gives -1, so a mix-up of the two entries cannot
            // pass for a correct ID.
            openedID = AKind == TRelatedRecordsKind::FriendAll ? AID : -1;
            return false;
        });
    f->Right->actions().at(3)->trigger();
    TDmBaseDataGrid_RightMenu::SetOpener(nullptr);
    // 7 is the FriendID of the current record, not its SalesID, which is 1.
    EXPECT_EQ(openedID, 7);

    // An order taken without a customer offers no customer records to open,
    // also when it shows a name; its own entry stays.
    f->Fill({{1, u"S001"_qs, 0, u""_qs, 5, false}, {2, u"S002"_qs, 0, u"散客"_qs, 3, false}});
    for (const QString& shown : {u"查看关联数据 <客户名称：无>"_qs, u"查看关联数据 <客户名称：散客>"_qs}) {
        emit f->Right->aboutToShow();
        EXPECT_EQ(Captions(f->Right).at(3), shown);
        EXPECT_FALSE(f->Right->actions().at(3)->isEnabled()) << shown.toStdString();
        EXPECT_TRUE(f->Right->actions().at(2)->isEnabled());
        f->Data.Next();
    }
}

TEST_F(ListFrameFixture, FriendEntryWithoutKindLosesItsPrefixAndNoEntriesHideTheViewButton)
{
    // A list of neither side: the friend entry without "Friend：".
    class TFrameContacts : public TBaseFrameDataGrid {
    public:
        TFrameContacts()
        {
            Data.AddField(QStringLiteral("FriendID"), ftInteger);
            Data.AddField(QStringLiteral("FriendName"), ftString, 20);
            (new TDataSetModel(&Data, this))->setObjectName(QStringLiteral("DataSource1"));
            // The holder gets no object name here, only its caption, and is still replaced. The
            // frame has to recognise it by its text.
            Right = new QMenu(this);
            Right->setObjectName(QStringLiteral("PopupMenuRight"));
            Right->addAction(QStringLiteral("popHolder_All"));
            AfterConstruction();
        }
        TDataSet Data;
        QMenu* Right = nullptr;
    } contacts;
    // There is no SalesIDString field, so only the customer entry is made, and its caption falls
    // back to the bare field name without a word for the kind.
    EXPECT_EQ(Captions(contacts.Right), (QStringList {u"查看关联数据 <FriendName>"_qs}));
    // The right menu has an entry here, yet the button stays hidden: this list has no
    // PopupMenu_BusinessRecords menu for it to drop down.
    EXPECT_TRUE(contacts.btnBaseBusinessRecords->isHidden());
}

TEST_F(ListFrameFixture, TitleClicksCycleDescendingAscendingNone)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    // The rows are loaded as Qty 5, 9, 7 with names b, a, c. No sort yields that order for either
    // column, so an unsorted list can be told from a sorted one.
    f->Fill({{1, u"S1"_qs, 1, u"b"_qs, 5, false}, {2, u"S2"_qs, 1, u"a"_qs, 9, false},
        {3, u"S3"_qs, 1, u"c"_qs, 7, false}});
    const int qty = SectionOf(f->Grid1, u"Qty"_qs);
    const int name = SectionOf(f->Grid1, u"FriendName"_qs);
    // Kept so that after the last step, which clicks another title, the mark on this column can be
    // checked again.
    TColumnEh* qtyColumn = f->Grid1->ColumnOfSection(qty);

    struct Step {
        int Section;
        QStringList Qty;
        TSortMarkerEh Marker;
    };
    // Four clicks on Qty run through 9 7 5, then 5 7 9, then the loaded order 5 9 7, and start
    // over at 9 7 5. The click on the name sorts c, b, a, which reads as 7, 5, 9 in the Qty
    // column.
    const Step steps[] = {
        {qty, {u"9"_qs, u"7"_qs, u"5"_qs}, smDownEh}, {qty, {u"5"_qs, u"7"_qs, u"9"_qs}, smUpEh},
        {qty, {u"5"_qs, u"9"_qs, u"7"_qs}, smNoneEh}, {qty, {u"9"_qs, u"7"_qs, u"5"_qs}, smDownEh},
        {name, {u"7"_qs, u"5"_qs, u"9"_qs}, smDownEh}, // another title: descending on it
    };
    form.resize(900, 500);
    // ArrowOf takes pictures of the header, so the form has to be visible and laid out before the
    // first click.
    form.show();
    for (const Step& s : steps) {
        // Moves to the third record first. RecNo being 1 after the click then shows that sorting
        // returns to the top; without this step it might just never have moved.
        f->Data.Last();
        emit f->Grid1->horizontalHeader()->sectionClicked(s.Section);
        EXPECT_EQ(ShownColumn(f->Grid1, qty), s.Qty);
        EXPECT_EQ(f->Grid1->ColumnOfSection(s.Section)->Title.SortMarker, s.Marker);
        // Descending shows the arrow pointing down, ascending up.
        EXPECT_EQ(ArrowOf(f->Grid1, s.Section), s.Marker == smDownEh ? -1 : (s.Marker == smUpEh ? 1 : 0));
        EXPECT_EQ(f->Data.RecNo(), 1);
    }
    EXPECT_EQ(qtyColumn->Title.SortMarker, smNoneEh); // one marked column at a time
    // Clears the order along with the mark: the rows are back as they were loaded.
    f->ClearSortMarker();
    EXPECT_EQ(ShownColumn(f->Grid1, qty), (QStringList {u"5"_qs, u"9"_qs, u"7"_qs}));
}

TEST_F(ListFrameFixture, RowsAreColouredByGroupsOfEqualValues)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    // Named before the records are loaded, so the groups are worked out on this field from the
    // first row on.
    f->FRowAlternation->FSensitiveFieldName = QStringLiteral("FriendName");
    f->Fill({{1, u"S1"_qs, 1, u"X"_qs, 1, false}, {2, u"S2"_qs, 1, u"x"_qs, 1, false},
        {3, u"S3"_qs, 1, u"Y"_qs, 1, false}, {4, u"S4"_qs, 1, u"X"_qs, 1, false}});
    const QColor c1 = f->FRowAlternation->BgColor1;
    const QColor c2 = f->FRowAlternation->BgColor2;
    EXPECT_EQ(c2, QColor(0xF9, 0xF9, 0xF9));
    QList<QColor> colours;
    for (int r = 0; r < 4; ++r)
        colours << f->FRowAlternation->RowColor(&f->Data, r);
    // The colour changes wherever the value differs from the row above. "X" and "x" count as equal
    // and share the first colour, "Y" switches to the second, and the last "X" switches back,
    // although it is not next to its namesakes.
    EXPECT_EQ(colours, (QList<QColor> {c1, c1, c2, c1}));
    f->Data.Last();
    // The last row carries the first colour, and 0 is the matching remainder for the current
    // record.
    EXPECT_EQ(f->FRowAlternation->GetCurrentRecordMod(&f->Data), 0);
    // After a reopen the values are read again.
    f->Fill({{1, u"S1"_qs, 1, u"Y"_qs, 1, false}, {2, u"S2"_qs, 1, u"X"_qs, 1, false}});
    // Row 1 had the first colour before. Now Y is followed by X and it must have the second, which
    // an answer kept from the old records would get wrong.
    EXPECT_EQ(f->FRowAlternation->RowColor(&f->Data, 1), c2);
}

TEST_F(ListFrameFixture, CheckMarksCountSumAndFollowTheFilter)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, true}, {2, u"S2"_qs, 1, u"乙"_qs, 3, false},
        {3, u"S3"_qs, 1, u"甲"_qs, 2, true}});
    EXPECT_EQ(f->Chk_GetCheckedRecordCount(), 2);
    // Only marked rows enter the sum: 5 + 2 = 7, leaving out the 3 of the second row.
    EXPECT_EQ(f->Chk_GetCheckedSumValue(u"Qty"_qs), 7.0);
    // Row 3 also belongs to 甲, but its quantity is 2 and the comparison is strict. One marked row
    // is left, so rows filtered out are not counted even though their marks remain.
    f->SetFilterString(QStringLiteral("FriendName = '甲' and Qty > 2"));
    EXPECT_EQ(f->Chk_GetCheckedRecordCount(), 1);
    f->SetFilterString(QString());
    // Marks on rows 1 and 3 turn into a single mark on row 2.
    f->Chk_Reverse();
    EXPECT_EQ(f->Chk_GetCheckedRecordCount(), 1);
    f->Chk_SetChecked_IfSameText(u"FriendName"_qs, u"甲"_qs);
    // 7 again and not 10: the mark that the reversal left on 乙, with its 3, is taken away. The
    // call sets the marks to exactly the matching rows and does not add to the old ones.
    EXPECT_EQ(f->Chk_GetCheckedSumValue(u"Qty"_qs), 7.0);
    f->Chk_CheckAll();
    EXPECT_EQ(f->Chk_GetCheckedRecordCount(), 3);
    f->Chk_Clear();
    EXPECT_EQ(f->Chk_GetCheckedRecordCount(), 0);
    // A click on the mark's cell flips it.
    const int mark = SectionOf(f->Grid1, u"Calc_Checked"_qs);
    f->Data.First();
    emit f->Grid1->clicked(f->Grid1->model()->index(0, mark));
    EXPECT_TRUE(f->CurrentIsChecked());
}

TEST_F(ListFrameFixture, DoubleClickRunsTheModifyCommandOnRecordsOnly)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    // Added after the frame was built, so the frame cannot have stored it during construction. It
    // has to look for ActionModify when the double click arrives.
    auto* modify = new QAction(f);
    modify->setObjectName(QStringLiteral("ActionModify"));
    int runs = 0;
    QObject::connect(modify, &QAction::triggered, [&runs] { ++runs; });
    const QModelIndex cell = f->Grid1->model()->index(0, 0);
    f->Fill({});
    emit f->Grid1->doubleClicked(cell);
    EXPECT_EQ(runs, 0); // empty list
    f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, false}});
    emit f->Grid1->doubleClicked(f->Grid1->model()->index(0, 0));
    EXPECT_EQ(runs, 1);
    // Switches the command off for good in this frame: the same double click on the same record no
    // longer counts.
    f->DisableDoubleClick();
    emit f->Grid1->doubleClicked(f->Grid1->model()->index(0, 0));
    EXPECT_EQ(runs, 1);

    // Ctrl+Delete never reaches the grid.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QCoreApplication::sendEvent(f->Grid1, &press);
    EXPECT_EQ(f->Data.RecordCount(), 1);
}

TEST_F(ListFrameFixture, LayoutIsStoredAsDifferencesAndAppliedWithPlausibility)
{
    const QString key = QStringLiteral("JxcFormSales.JxcFrameSalesGrid.Grid1");
    {
        // The inner block matters: the layout is written when the form goes away, so the options
        // may be read only after it has closed.
        TJxcFormSales form;
        form.show(); // the stored layout is read at the first show
        TDBGridEh* g = form.Frame->Grid1;
        TColumnEh* qty = g->FieldColumn(u"Qty"_qs);
        // Changed relative to the current width, so it differs from the design whatever the design
        // width is. A width equal to the design would not be stored.
        qty->SetWidth(qty->Width() + 40);
        qty->SetIndex(0);
    }
    const QString widths = Stored(TOptionsUtils_DBGridColumnWidths::SectionName, key);
    EXPECT_TRUE(widths.startsWith(u"Qty="_qs)) << widths.toStdString();
    // One equals sign means one stored column. The five untouched columns do not appear, so they
    // can follow a later change of the design.
    EXPECT_EQ(widths.count(QLatin1Char('=')), 1);
    // The order is stored whole, unlike the widths, because moving one column shifts the others.
    EXPECT_EQ(Stored(TOptionsUtils_DBGridColumnOrders::SectionName, key),
        QStringLiteral("Qty,SalesID,SalesIDString,FriendID,FriendName,Calc_Checked"));
    {
        TJxcFormSales form;
        TJxcFrameSalesGrid* f = form.Frame;
        f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, false}});
        // Checked before the show on purpose: the columns are still in their designed order until
        // the form appears.
        EXPECT_NE(HeaderTexts(f->Grid1).first(), QStringLiteral("数量")); // not shown yet
        form.show();
        EXPECT_EQ(HeaderTexts(f->Grid1).first(), QStringLiteral("数量"));
        // Back to the design by hand: both keys go at the end.
        f->ResetGrid_OrdersAndWidths();
        EXPECT_EQ(ui.Hints.last(), QStringLiteral("表格宽度已经复位"));
        // The second reset finds nothing to undo and says so with a different hint, so the check
        // is made against the present layout.
        f->ResetGrid_OrdersAndWidths();
        EXPECT_EQ(ui.Hints.last(), QStringLiteral("表格宽度未调整，不需要复位"));
    }
    // Reading after the second form has closed also proves that closing does not write the layout
    // back once it equals the design.
    EXPECT_EQ(Stored(TOptionsUtils_DBGridColumnWidths::SectionName, key), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(TOptionsUtils_DBGridColumnOrders::SectionName, key), QStringLiteral("<none>"));

    // Stored orders "C,A" on a design A,B,C give C,A,B; implausible widths are ignored.
    TDBGridEh grid;
    TDataSet ds;
    for (const char* n : {"A", "B", "C", "D"})
        ds.AddField(QLatin1String(n), ftInteger);
    grid.SetDataSet(&ds);
    grid.RebuildColumnsFromFields();
    // Hidden columns still take part in the order: D appears in the captured text below.
    grid.FieldColumn(u"D"_qs)->SetVisible(false);
    TGridLayoutUtils::ApplyOrders(&grid, QStringLiteral("C,A"));
    // The named columns come first in the stored order. Those not named, B and the hidden D,
    // follow in the order of the design.
    EXPECT_EQ(TGridLayoutUtils::CaptureOrders(&grid), QStringLiteral("C,A,B,D"));
    struct Case {
        const char* Stored;
        int Expected;
    };
    // 64 is the width set before each case, so it stands for "ignored". Below 3 a width is
    // refused. B was designed 50 wide, and 400, eight times that, is refused while 399 is taken. C
    // has no designed width and is accepted up to 500. Text that is no number changes nothing.
    const Case cases[] = {
        {"A=2", 64}, {"A=3", 3}, {"B=400", 64}, {"B=399", 399}, {"C=500", 500}, {"C=501", 64}, {"A=x", 64}};
    const QString designed = QStringLiteral("A=100,B=50");
    for (const Case& c : cases) {
        // Each case starts from the same widths; otherwise a refused value could look right
        // because of what the case before left behind.
        for (int i = 0; i < grid.ColumnCount(); ++i)
            grid.Column(i)->SetWidth(64);
        TGridLayoutUtils::ApplyWidths_Checked(&grid, QLatin1String(c.Stored), designed, 1.0);
        const QString name = QString::fromLatin1(c.Stored).section(QLatin1Char('='), 0, 0);
        EXPECT_EQ(grid.FieldColumn(name)->Width(), c.Expected) << c.Stored;
    }
}

TEST_F(ListFrameFixture, ToolBoxMenuIsSharedAndCopiedOnceIntoAnOwnMenu)
{
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    // One tool box serves all lists. ShowFor tells it which frame its commands work on, so it has
    // to be called before any of its actions is triggered.
    TDmBaseDataGrid_ToolsBox& box = DmBaseDataGrid_ToolsBox();
    EXPECT_EQ(Captions(box.PopupMenuToolsBox),
        (QStringList {u"定位 - 最前"_qs, u"定位 - 最后"_qs, u"-"_qs, u"表格复位（排列顺序、宽度）"_qs,
            u"-"_qs, u"导出Excel文件"_qs, u"-"_qs}));
    f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, false}, {2, u"S2"_qs, 1, u"乙"_qs, 3, false}});
    // This frame has no tool menu of its own yet, so the shared menu itself comes back.
    QMenu* shown = box.ShowFor(f, nullptr);
    EXPECT_EQ(shown, box.PopupMenuToolsBox);
    box.popMoveToLast->trigger();
    EXPECT_EQ(f->Data.RecNo(), 2);

    // The frame's own menu is recognised by its object name, although it is added long after
    // construction.
    auto* own = new QMenu(f);
    own->setObjectName(QStringLiteral("PopupMenuToolsBox"));
    own->addAction(QStringLiteral("本表专用"));
    box.ShowFor(f, nullptr);
    // Called a second time to show that the copying happens once only.
    box.ShowFor(f, nullptr);
    const QStringList captions = Captions(own);
    // Seven shared entries, counting separators, plus the list's own one. A second copy would make
    // it 15.
    EXPECT_EQ(captions.size(), 8);
    EXPECT_EQ(captions.first(), QStringLiteral("定位 - 最前"));
    EXPECT_EQ(captions.last(), QStringLiteral("本表专用"));
    // The copied entry must do the same work as its original: the cursor stood on record 2 and
    // goes back to 1.
    own->actions().first()->trigger();
    EXPECT_EQ(f->Data.RecNo(), 1);
}

// "导出Excel文件" through Qt's own save dialog, as a user answers it: the
// file type chosen there decides the file when the name has no extension,
// and the file list reads as a shop's user expects.
TEST_F(ListFrameFixture, ExportTakesTheFileTypeChosenInTheSaveDialog)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    {
        QFile big(out.filePath(QStringLiteral("a.xlsx")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 11776 bytes are 11.5 times 1024, which the dialog should show as "11.5 KB".
        big.write(QByteArray(11776, 'x'));
    }
    TApp app; // a single workstation may export
    app.FAppDeployment = TAppDeployment::adSingle;
    // The program object is global, so the former one is kept and put back at the end; the local
    // app does not outlive this test.
    TApp* previousApp = std::exchange(AppSlot(), &app);
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, false}});
    // Returns the scripted services, which have to be put back below. Until then, hints and
    // messages go to real windows and are not recorded in ui.
    IUiServices* scripted = SetUiServices(nullptr); // the program's own dialogs and boxes

    QStringList heads;
    QString sizeShown;
    bool sizeFits = false;
    QString dateShown;
    bool dateFits = false;
    // Registered before the export starts, because the dialog blocks the caller until it is
    // closed. The lambda fills the locals above by reference, and they are checked once the export
    // has returned.
    modaldriver::WhenShown<QFileDialog>([&](QFileDialog* d) {
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(view);
        // The view shows a proxy over the file model. Sizes and dates are asked through the proxy,
        // but loading is announced by the model beneath it.
        auto* files = qobject_cast<QFileSystemModel*>(
            qobject_cast<QAbstractProxyModel*>(view->model())->sourceModel());
        ASSERT_TRUE(files);
        QEventLoop loaded;
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &loaded, &QEventLoop::quit);
        d->setDirectory(out.path());
        // The folder is read in the background. Waiting only when it has no rows yet avoids
        // hanging on a signal that has already been sent.
        if (files->rowCount(files->index(out.path())) == 0)
            loaded.exec();
        for (int i = 0; i < 4; ++i)
            heads << view->model()->headerData(i, Qt::Horizontal).toString();
        // The row is found in the file model, in its size column, and then translated to the
        // proxy. Using the untranslated index on the view would read from the wrong model.
        const QModelIndex row = qobject_cast<QAbstractProxyModel*>(view->model())
                                    ->mapFromSource(files->index(out.filePath(QStringLiteral("a.xlsx")), 1));
        sizeShown = row.data().toString();
        // The column must be wider than its text, or the user would see it cut short.
        sizeFits = view->header()->sectionSize(1) > view->fontMetrics().horizontalAdvance(sizeShown);
        dateShown = row.siblingAtColumn(3).data().toString();
        dateFits = view->header()->sectionSize(3) > view->fontMetrics().horizontalAdvance(dateShown);

        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        types->setCurrentIndex(2);
        // Setting the index in code does not send activated, which a user's choice does. The
        // dialog would not take over the file type without it.
        emit types->activated(2);
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("exp2"));
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
    });
    QString told;
    modaldriver::WhenShown<QMessageBox>([&told](QMessageBox* m) {
        told = m->text();
        // 否 declines to open the file, so the test starts no other program. A box without that
        // button gets its first one pressed, as an unanswered box would hold up the test.
        if (QAbstractButton* no = m->button(QMessageBox::No))
            no->click();
        else
            m->buttons().value(0)->click();
    });
    DmBaseDataGrid_ToolsBox().ShowFor(f, nullptr);
    DmBaseDataGrid_ToolsBox().popExportToXls->trigger();
    // Both globals are restored before the checks, since a failed ASSERT leaves the test at that
    // point.
    SetUiServices(scripted);
    AppSlot() = previousApp;

    EXPECT_EQ(heads, (QStringList {u"名称"_qs, u"大小"_qs, u"类型"_qs, u"修改日期"_qs}));
    EXPECT_EQ(sizeShown, QStringLiteral("11.5 KB"));
    EXPECT_TRUE(sizeFits);
    // Taken from the file itself, so the comparison holds whenever and wherever the test runs.
    EXPECT_EQ(dateShown,
        QFileInfo(out.filePath(QStringLiteral("a.xlsx")))
            .lastModified()
            .toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    EXPECT_TRUE(dateFits) << dateShown.toStdString();
    // The name was typed without an ending, and the chosen type supplies .csv.
    const QString written = out.filePath(QStringLiteral("exp2.csv"));
    EXPECT_EQ(told, QStringLiteral("导出成功！目标文件：%1\r\n\r\n立即打开查看吗？").arg(written))
        << told.toStdString();
    QFile csv(written);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("S1")));
    // Excludes that the default type was written next to, or in place of, the chosen one.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("exp2.xlsx"))));
}

// A name the export changes after the save dialog (an ending added or
// replaced) is asked about as the dialog asks about a name typed, in its
// words: 否 leaves the file there as it was and writes nothing, 是 replaces it.
TEST_F(ListFrameFixture, ExportAsksAboutTheFileItWritesNotTheNameTyped)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // "(none)" stands for a file that cannot be opened, so a deleted file is not mistaken for one
    // left as "old" or for an empty one.
    const auto content = [&out](const QString& AName) {
        QFile f(out.filePath(AName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    // x.xlsx serves to learn the dialog's own wording. The other three are the names the export
    // arrives at after changing what was typed, so each case meets an existing file.
    for (const char* name : {"x.xlsx", "a.csv.xlsx", "y.xlsx", "b.csv.xlsx"}) {
        QFile f(out.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TApp app; // a single workstation may export
    app.FAppDeployment = TAppDeployment::adSingle;
    TApp* previousApp = std::exchange(AppSlot(), &app);
    TJxcFormSales form;
    TJxcFrameSalesGrid* f = form.Frame;
    f->Fill({{1, u"S1"_qs, 1, u"甲"_qs, 5, false}});
    IUiServices* scripted = SetUiServices(nullptr); // the program's own dialogs and boxes
    const auto fileDialog = [&out](const QString& ATyped, const std::function<void(QFileDialog*)>& AThen) {
        // The typed name and the follow-up are captured by value: this lambda runs only when the
        // dialog appears, long after fileDialog has returned.
        modaldriver::WhenShown<QFileDialog>([&out, ATyped, AThen](QFileDialog* d) {
            d->setDirectory(out.path());
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types->setCurrentIndex(0); // Excel
            emit types->activated(0);
            d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(ATyped);
            AThen(d);
        });
    };
    // One box at a time: the next is waited for once this one is answered.
    const auto answer
        = [](QMessageBox::StandardButton AButton, QString& ATold, std::function<void()> AThen = {}) {
              // The text is written through a reference, so the string passed as ATold must live
              // until the export is over. The follow-up runs after the click, when this box has
              // been answered.
              modaldriver::WhenShown<QMessageBox>([AButton, &ATold, AThen](QMessageBox* m) {
                  ATold = m->text();
                  m->button(AButton)->click();
                  if (AThen)
                      AThen();
              });
          };
    const auto exportList = [f] {
        DmBaseDataGrid_ToolsBox().ShowFor(f, nullptr);
        DmBaseDataGrid_ToolsBox().popExportToXls->trigger();
    };

    // The dialog's own question about a name typed bare: "x" is "x.xlsx".
    QString dialogAsked;
    // No export takes place here. The question is answered with 否, which leaves the file dialog
    // open, so it has to be rejected to let the export call return.
    fileDialog(QStringLiteral("x"), [&](QFileDialog* d) {
        answer(QMessageBox::No, dialogAsked);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        d->reject();
    });
    exportList();
    // The later cases swap this name for theirs, so the comparison makes sense only if the
    // question begins with it.
    ASSERT_TRUE(dialogAsked.startsWith(QStringLiteral("x.xlsx"))) << dialogAsked.toStdString();

    // With the Excel type chosen, "a.csv" gets an ending added and becomes a.csv.xlsx, while
    // "y.xls" has its ending replaced and becomes y.xlsx. The last case repeats the first pattern
    // with 是.
    const struct {
        const char* typed;
        const char* written;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"a.csv", "a.csv.xlsx", QMessageBox::No},
        {"y.xls", "y.xlsx", QMessageBox::No},
        {"b.csv", "b.csv.xlsx", QMessageBox::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = QString::fromLatin1(c.written);
        QString asked;
        QString told;
        fileDialog(QString::fromLatin1(c.typed), [&](QFileDialog* d) {
            // 是 leads to two boxes in a row, the question and then the report of success, so the
            // second answer is lined up from the first. 否 ends the export, and no further box is
            // expected.
            if (c.answer == QMessageBox::Yes)
                answer(c.answer, asked, [&] { answer(QMessageBox::No, told); }); // then 立即打开查看吗？
            else
                answer(c.answer, asked);
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        });
        exportList();
        // Word for word the dialog's own question, with only the file name exchanged.
        EXPECT_EQ(asked, QString(dialogAsked).replace(QStringLiteral("x.xlsx"), written));
        // Nothing may be written under the name as typed, whatever the answer.
        EXPECT_FALSE(QFile::exists(out.filePath(QString::fromLatin1(c.typed))));
        if (c.answer == QMessageBox::No) {
            EXPECT_EQ(content(written), QByteArray("old"));
            EXPECT_TRUE(told.isEmpty());
        } else {
            // An xlsx file is a zip archive and starts with PK, so the old content has really been
            // replaced by a workbook.
            EXPECT_TRUE(content(written).startsWith("PK"));
            EXPECT_TRUE(told.startsWith(QStringLiteral("导出成功！"))) << told.toStdString();
        }
    }
    SetUiServices(scripted);
    AppSlot() = previousApp;
}

TEST(LastWhere, EverySetterDescribesOneCondition)
{
    TLastWhere w;
    w.SetFriendID(5);
    EXPECT_EQ(w.GetGroupID(), 0);
    EXPECT_EQ(w.GetFriendID(), 5);
    w.SetSalesMan(QStringLiteral("王五"));
    // Setting the salesman drops the friend condition. The object describes the latest condition
    // alone and never a combination.
    EXPECT_EQ(w.GetFriendID(), 0);
    EXPECT_EQ(w.F_Type, wtSalesMan);
    w.SetGroupID(3);
    EXPECT_EQ(w.GetGroupID(), 3);
    // The text condition is cleared as well, not just the numeric ones.
    EXPECT_TRUE(w.F_SalesMan.isEmpty());
}

TEST_F(ListFrameFixture, ReOrderStopsAtTheFirstUnknownName)
{
    class TFrameGoods : public TBaseFrameDataGrid {
    public:
        TFrameGoods()
        {
            for (const char* n :
                {"GoodsID", "GoodsNo", "GoodsName", "GoodsSpec", "Price", "Calc_SalesIDString"})
                Data.AddField(QLatin1String(n), ftString, 10);
            (new TDataSetModel(&Data, this))->setObjectName(QStringLiteral("DataSource1"));
            AfterConstruction();
        }
        TDataSet Data;
    } f;
    // The three dots take in the run from GoodsNo to GoodsSpec, GoodsName included. GoodsID and
    // Price are not named and follow behind in their old order.
    f.ReOrderFields_ByText(QStringLiteral("/Calc_SalesIDString,GoodsNo...GoodsSpec"));
    EXPECT_EQ(TGridLayoutUtils::CaptureOrders(f.Grid1),
        QStringLiteral("Calc_SalesIDString,GoodsNo,GoodsName,GoodsSpec,GoodsID,Price"))
        << TGridLayoutUtils::CaptureOrders(f.Grid1).toStdString();
    // The unknown second name ends the work, and the columns stand as they did before.
    f.ReOrderFields_ByText(QStringLiteral("GoodsID,Nope,Price"));
    EXPECT_EQ(TGridLayoutUtils::CaptureOrders(f.Grid1),
        QStringLiteral("Calc_SalesIDString,GoodsNo,GoodsName,GoodsSpec,GoodsID,Price"));
    // GoodsID keeps its place and the names after it line up behind it: Price is there already,
    // and GoodsNo moves from second place to the end.
    f.ReOrderFields_ByText(QStringLiteral("GoodsID,Price,-GoodsNo,GoodsNo"));
    EXPECT_EQ(TGridLayoutUtils::CaptureOrders(f.Grid1),
        QStringLiteral("Calc_SalesIDString,GoodsName,GoodsSpec,GoodsID,Price,GoodsNo"));
}

// --- on a database: the empty start ---

class ListFrameDbTest : public OptionsFolder {
protected:
    void SetUp() override
    {
        OptionsFolder::SetUp();
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        // The connection is bound first, since the parameters and the opening that follow go
        // through it.
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        // Makes this database the program-wide one, for frames whose query is given no connection
        // of its own.
        previousDb = SetAnyDB(&db);
    }
    void TearDown() override
    {
        // Put back before the members are destroyed, so the global never points at a database
        // object that is gone.
        SetAnyDB(previousDb);
        OptionsFolder::TearDown();
    }
    // Declared before the connection and the database, so it is destroyed after them and the file
    // is still there while they close.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

TEST_F(ListFrameDbTest, OpensEmptyWithTheDesignedColumns)
{
    class TFrameLogs : public TBaseFrameDataGrid {
    public:
        TFrameLogs()
        {
            Query.SetSQL(QStringLiteral(
                "select LogID, ActionName\r\nfrom t_Log\r\nwhere LogID > 0\r\norder by LogID"));
            (new TDataSetModel(&Query, this))->setObjectName(QStringLiteral("DataSource1"));
            AfterConstruction();
        }
        TFbQuery Query;
    } f;
    // Rewrites the query so that it returns no rows and opens it. The grid gets its columns from
    // the server without loading any records.
    ASSERT_TRUE(f.LoadRecords_NoRecord());
    // The condition is replaced by one that is never true and the ordering is dropped, while
    // select and from stay. Line ends are turned into "|" so the comparison does not depend on
    // their kind.
    EXPECT_EQ(f.Query.SQL()
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                  .join(QLatin1Char('|'))
                  .remove(QLatin1Char('\r')),
        QStringLiteral("select LogID, ActionName|from t_Log|where 1=2 "))
        << f.Query.SQL().toStdString();
    EXPECT_TRUE(f.Query.Active());
    EXPECT_EQ(f.Query.RecordCount(), 0);
    // Firebird reports unquoted names in capitals, so the titles differ from the spelling in the
    // select.
    EXPECT_EQ(HeaderTexts(f.Grid1), (QStringList {u"LOGID"_qs, u"ACTIONNAME"_qs}));
}

// A record dropped onto a group: the group stored in a run of its own (no
// transaction left open), the list reread; a record gone meanwhile is said
// in a box and nothing is written.
TEST_F(ListFrameDbTest, DroppingARecordOnAGroupStoresItInItsOwnRun)
{
    class TFrameFriends : public TBaseFrameDataGrid {
    public:
        TFrameFriends()
        {
            Query.SetSQL(
                QStringLiteral("select FriendID, GroupID, FriendName from t_Jxc_Friend order by FriendID"));
            (new TDataSetModel(&Query, this))->setObjectName(QStringLiteral("DataSource1"));
            // Table and key name are what the group change needs to address the one record; the
            // select alone does not tell it where to write.
            F_TableName = QStringLiteral("t_Jxc_Friend");
            F_KeyFieldName = QStringLiteral("FriendID");
            AfterConstruction();
        }
        TFbQuery Query;
    };
    for (int id : {1, 2}) {
        db.ClearSqlTextAndParams();
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral(
            "insert into t_Jxc_Friend (FriendID, GroupID, FriendName) values (%1, 1, '客户%1')")
                                          .arg(id)));
    }
    // The group change works in a run of its own, so the records have to be committed to be
    // visible to it.
    db.CommitTrans();
    // Static, so it applies to all lists and is taken out again at the end. Only groups 5 and 6
    // exist for this test.
    TBaseFrameDataGrid::SetGroupExistsTest([](int AGroupID) { return AGroupID == 5 || AGroupID == 6; });
    TFrameFriends f;
    f.Query.SetConnection(&connection);
    ASSERT_TRUE(f.Query.Open());
    // The change applies to the record under the cursor. Standing on the second one shows that it
    // is not simply the first that gets moved.
    ASSERT_TRUE(f.Query.Locate(QStringLiteral("FriendID"), 2));
    auto groupOf = [&](int AID) {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarInt(
            QStringLiteral("select GroupID from t_Jxc_Friend where FriendID=%1").arg(AID));
    };

    // Refused by the group test before anything is written: record 2 can still be moved to group 5
    // right after.
    EXPECT_FALSE(f.DB_ChangeGroupID_AfterDrag(9)); // no such group
    EXPECT_TRUE(f.DB_ChangeGroupID_AfterDrag(5));
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(groupOf(2), 5);
    // The neighbouring record keeps its group, so the update is limited to the current key.
    EXPECT_EQ(groupOf(1), 1);
    EXPECT_EQ(f.Query.FieldByName(QStringLiteral("GroupID")).AsInteger(), 5); // reread, still on the row
    EXPECT_TRUE(ui.Messages.isEmpty());

    db.ClearSqlTextAndParams();
    // Deletes the record behind the list's back. The list is not reread, so its cursor still
    // stands on FriendID 2.
    ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("delete from t_Jxc_Friend where FriendID=2")));
    db.CommitTrans();
    // Group 6 exists, so the refusal comes from the missing record and not from the group test.
    EXPECT_FALSE(f.DB_ChangeGroupID_AfterDrag(6));
    EXPECT_FALSE(connection.InTransaction());
    // The first and only box: the earlier refusal for group 9 and the successful move stayed
    // silent.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("移动到"));
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("移动失败，请重试！\r\n\r\n记录已不存在"));
    TBaseFrameDataGrid::SetGroupExistsTest(nullptr);
}

#include "ListFrameTest.moc"
