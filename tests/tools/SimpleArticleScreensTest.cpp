// Knowledge, notes and to-dos as the user sees them.

#include "../inventory/model/InventoryFixture.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "tools/screens/FormSimpleArticle.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using SimpleArticleScreens = InventoryDb;

TEST_F(SimpleArticleScreens, CaptionsNameTheKind)
{
    TFormSimpleArticleAsKnowledge form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("知识库管理"));
    EXPECT_EQ(form.menuGroupAll->text(), QStringLiteral("全部知识库"));
    EXPECT_FALSE(form.menuTodoStates->menuAction()->isVisible());
    TDlgSimpleArticle add;
    add.Init_ForAdd(0, akKnowledge);
    EXPECT_EQ(add.windowTitle(), QStringLiteral("增加知识库"));
    EXPECT_FALSE(add.rbTodoState0->isVisibleTo(&add));
    // A new entry shows when it is made, as it will be stored.
    EXPECT_FALSE(add.EditCreationDateTime->text().isEmpty());
    EXPECT_EQ(add.EditModificationDateTime->text(), add.EditCreationDateTime->text());
}

TEST_F(SimpleArticleScreens, EachWindowsPageBearsItsKindsName)
{
    TFormSimpleArticleAsKnowledge knowledge;
    TFormSimpleArticleAsNote notes;
    TFormSimpleArticleAsTodo todos;
    const QList<QPair<TFormSimpleArticle*, QString>> cases = {{&knowledge, QStringLiteral("知识库")},
        {&notes, QStringLiteral("笔记")}, {&todos, QStringLiteral("待办事宜")}};
    for (const auto& [form, name] : cases) {
        auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        ASSERT_NE(pages, nullptr) << name.toStdString();
        ASSERT_EQ(pages->count(), 1) << name.toStdString();
        EXPECT_EQ(pages->tabText(0), name);
        EXPECT_TRUE(pages->widget(0)->isAncestorOf(form->frmMaster->Grid1));
    }
}

TEST_F(SimpleArticleScreens, NewTodoShowsUntouchedAndOnlyTodosShowAState)
{
    TFormSimpleArticleAsTodo todos;
    todos.FirstActivate();
    modaldriver::WhenShown<TDlgSimpleArticle>([](TDlgSimpleArticle* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("增加待办事宜"));
        EXPECT_TRUE(d->rbTodoState0->isVisibleTo(d));
        d->EditArticleTitle->setText(QStringLiteral("寄样品"));
        d->btnOK->click();
    });
    const int id = todos.frmMaster->Sub_AddRecord();
    ASSERT_GT(id, 0);
    TDataSet* rows = todos.frmMaster->Query();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Calc_TodoState")).AsString(), QStringLiteral("未处理"));
    const QString todoColumns = TDBGridEhHelper::GetVisibleFieldNames(todos.frmMaster->Grid1);
    EXPECT_TRUE(todoColumns.contains(
        QStringLiteral("Calc_GroupName,Calc_TodoState,CreationDateTime"), Qt::CaseInsensitive))
        << todoColumns.toStdString();

    modaldriver::WhenShown<TDlgSimpleArticle>([](TDlgSimpleArticle* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修改"));
        d->rbTodoState2->setChecked(true);
        d->btnOK->click();
    });
    EXPECT_TRUE(todos.frmMaster->Sub_ModifyRecord());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Calc_TodoState")).AsString(), QStringLiteral("√已完成"));

    // The same table seen as notes: the to-do is not there, and no state column shows.
    TFormSimpleArticleAsNote notes;
    notes.FirstActivate();
    EXPECT_EQ(notes.frmMaster->Query()->RecordCount(), 0);
    EXPECT_TRUE(todos.frmMaster->Grid1->FieldColumn(QStringLiteral("Calc_TodoState"))->Visible());
    EXPECT_FALSE(notes.frmMaster->Grid1->FieldColumn(QStringLiteral("Calc_TodoState"))->Visible());
}

// A search that finds nothing empties the knowledge list; the search panel's
// 取消 and the toolbar's 刷新 each bring the list back.
TEST_F(SimpleArticleScreens, CancelAndRefreshShowTheListAgainAfterASearchWithoutHits)
{
    TFormSimpleArticleAsKnowledge form;
    form.FirstActivate();
    TFrameSimpleArticleGrid* list = form.frmMaster;
    for (const char* title : {"退货流程", "打单技巧"}) {
        modaldriver::WhenShown<TDlgSimpleArticle>([title](TDlgSimpleArticle* d) {
            d->EditArticleTitle->setText(QString::fromUtf8(title));
            d->btnOK->click();
        });
        ASSERT_GT(list->Sub_AddRecord(), 0);
    }
    ASSERT_EQ(list->Query()->RecordCount(), 2);
    const auto searchNothing = [list] {
        if (list->pnlSearch->isHidden())
            list->btnBaseSearch->click();
        list->cboKey->setEditText(QStringLiteral("没有这篇"));
        list->btnSearchOK->click();
        EXPECT_EQ(list->Query()->RecordCount(), 0);
    };
    searchNothing();
    list->btnSearchCancel->click();
    EXPECT_EQ(list->Query()->RecordCount(), 2);
    searchNothing();
    list->btnBaseRefresh->click();
    EXPECT_EQ(list->Query()->RecordCount(), 2);
}

// A row dragged from the list onto a group of the tree lands in that group,
// in the article table itself, and the list shows the new group's name.
TEST_F(SimpleArticleScreens, RowDroppedOnAGroupNodeMovesTheEntryThere)
{
    AddGroup(3, QStringLiteral("常用知识"), gkArticleKnowledge);
    AddGroup(4, QStringLiteral("快递规则"), gkArticleKnowledge);
    groups.LoadRecords_All();
    TFormSimpleArticleAsKnowledge form;
    form.resize(1000, 600);
    form.show();
    form.FirstActivate();
    modaldriver::WhenShown<TDlgSimpleArticle>([](TDlgSimpleArticle* d) {
        d->EditArticleTitle->setText(QStringLiteral("偏远地区加价"));
        d->btnOK->click();
    });
    form.frmLeftGroup->SetSelectedGroupID(3);
    form.frmMaster->LoadRecords_ByGroupID(3);
    const int id = form.frmMaster->Sub_AddRecord();
    ASSERT_GT(id, 0);
    ASSERT_EQ(Scalar(QStringLiteral("select GroupID from t_Simple_Article where ArticleID=%1").arg(id)), 3);

    QTreeWidgetItem* rules = form.frmLeftGroup->FindNode_ByGroupID(4);
    ASSERT_NE(rules, nullptr);
    QMimeData mime;
    mime.setData("application/x-pp-list-frame", QByteArray::number(id));
    QTreeWidget* tree = form.frmLeftGroup->tvMenu;
    tree->scrollToItem(rules);
    const QPointF at = tree->visualItemRect(rules).center();
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    EXPECT_EQ(Scalar(QStringLiteral("select GroupID from t_Simple_Article where ArticleID=%1").arg(id)), 4);
    form.frmMaster->LoadRecords_All();
    EXPECT_EQ(form.frmMaster->Query()->FieldByName(QStringLiteral("Calc_GroupName")).AsString(),
        QStringLiteral("快递规则"));
}

// The article dialog opens with the cursor in the title, for a new entry and
// for a changed one.
TEST_F(SimpleArticleScreens, ArticleDialogOpensWithTheCursorInTheTitle)
{
    TFormSimpleArticleAsNote notes;
    notes.FirstActivate();
    modaldriver::WhenShown<TDlgSimpleArticle>([](TDlgSimpleArticle* d) {
        d->EditArticleTitle->setText(QStringLiteral("月底盘点"));
        d->btnOK->click();
    });
    notes.frmMaster->btnAdd->click();
    ASSERT_EQ(notes.frmMaster->Query()->RecordCount(), 1);
    for (QToolButton* button : {notes.frmMaster->btnAdd, notes.frmMaster->btnModify}) {
        QString focused = QStringLiteral("(none)");
        modaldriver::WhenShown<TDlgSimpleArticle>([&focused](TDlgSimpleArticle* d) {
            if (QWidget* w = d->focusWidget())
                focused = w->objectName();
            d->reject();
        });
        button->click();
        EXPECT_EQ(focused, QStringLiteral("EditArticleTitle")) << button->text().toStdString();
    }
}

// 确定 with neither title nor content (or only spaces) is refused in
// Chinese before anything is stored; the dialog stays. A content alone is
// an entry.
TEST_F(SimpleArticleScreens, EntryWithoutTitleOrContentIsRefusedAndTheDialogStays)
{
    using namespace typedkeys;
    TFormSimpleArticleAsNote notes;
    notes.FirstActivate();
    ui.Messages.clear();
    bool openAfterRefusals = false;
    modaldriver::WhenShown<TDlgSimpleArticle>([&](TDlgSimpleArticle* d) {
        d->btnOK->click();
        Type(d->EditArticleTitle, QStringLiteral("  "));
        Enter(d->EditArticleTitle);
        openAfterRefusals = d->isVisible();
        Type(d->MemoContent, QStringLiteral("周五对账"));
        d->btnOK->click();
    });
    notes.frmMaster->btnAdd->click();
    EXPECT_TRUE(openAfterRefusals);
    ASSERT_EQ(ui.Messages.size(), 2);
    for (const auto& m : std::as_const(ui.Messages))
        EXPECT_TRUE(m.Text.contains(QStringLiteral("标题和内容不能都为空"))) << m.Text.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Simple_Article"), 1);
    EXPECT_EQ(Text("select Content from t_Simple_Article"), QStringLiteral("周五对账"));
}

// An entry typed as a user types, one for each kind: title and content
// stored as typed (Enter in the content is a new line, Enter in the title
// saves); Esc keeps the stored entry.
TEST_F(SimpleArticleScreens, TypedEntryIsStoredAsTypedEnterSavesAndEscKeepsIt)
{
    using namespace typedkeys;
    AddGroup(61, QStringLiteral("常用"), gkArticleKnowledge);
    AddGroup(62, QStringLiteral("常用"), gkArticleNote);
    AddGroup(63, QStringLiteral("常用"), gkArticleTodo);
    for (const TSimpleArticleKind kind : {akKnowledge, akNote, akTodo}) {
        SCOPED_TRACE(int(kind));
        bool openAfterMemoEnter = false;
        modaldriver::WhenShown<TDlgSimpleArticle>([&](TDlgSimpleArticle* d) {
            Type(d->EditArticleTitle, QStringLiteral("偏远地区 加价"));
            Type(d->MemoContent, QStringLiteral("新疆西藏"));
            Enter(d->MemoContent);
            Type(d->MemoContent, QStringLiteral("每单加10元"));
            openAfterMemoEnter = d->isVisible();
            if (kind == akTodo)
                d->rbTodoState1->click();
            Enter(d->EditArticleTitle);
        });
        const int id = TDlgSimpleArticle_UI::Show_ForAdd(nullptr, 0, kind);
        EXPECT_TRUE(openAfterMemoEnter);
        ASSERT_GT(id, 0);
        const QString row = QStringLiteral(" from t_Simple_Article where ArticleID=%1").arg(id);
        EXPECT_EQ(Text("select ArticleTitle" + row), QStringLiteral("偏远地区 加价"));
        EXPECT_EQ(Text("select Content" + row), QStringLiteral("新疆西藏\n每单加10元"));
        EXPECT_EQ(Scalar("select ArticleKind" + row), int(kind));
        if (kind == akTodo) {
            EXPECT_EQ(Scalar("select TodoState" + row), 1);
        }

        modaldriver::WhenShown<TDlgSimpleArticle>([&](TDlgSimpleArticle* d) {
            Retype(d->EditArticleTitle, QStringLiteral("不要的标题"));
            Esc(d->EditArticleTitle);
        });
        EXPECT_FALSE(TDlgSimpleArticle_UI::Show_ForModify(nullptr, id));
        EXPECT_EQ(Text("select ArticleTitle" + row), QStringLiteral("偏远地区 加价"));

        // An entry whose group was deleted keeps that group when its title
        // is changed; it is not put into the first group listed.
        ASSERT_TRUE(
            Exec(QStringLiteral("update t_Simple_Article set GroupID=42 where ArticleID=%1").arg(id)));
        modaldriver::WhenShown<TDlgSimpleArticle>([&](TDlgSimpleArticle* d) {
            Retype(d->EditArticleTitle, QStringLiteral("偏远地区加价"));
            Enter(d->EditArticleTitle);
        });
        EXPECT_TRUE(TDlgSimpleArticle_UI::Show_ForModify(nullptr, id));
        EXPECT_EQ(Text("select ArticleTitle" + row), QStringLiteral("偏远地区加价"));
        EXPECT_EQ(Scalar("select GroupID" + row), 42);
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.first().Text.toStdString();
}

// Tab goes through the fields and then the buttons: from the title, key by
// key, the content is left by Tab (no tab character typed into it) and 取消
// is reached; Enter there stores nothing of what was typed.
TEST_F(SimpleArticleScreens, TabFromTheTitleReachesCancelAndEnterThereStoresNothing)
{
    using namespace typedkeys;
    TFormSimpleArticleAsNote notes;
    notes.FirstActivate();
    QStringList passed;
    bool reached = false;
    QString content;
    modaldriver::WhenShown<TDlgSimpleArticle>([&](TDlgSimpleArticle* d) {
        AtCaret(QStringLiteral("月底盘点\t周五对账"));
        content = d->MemoContent->toPlainText();
        for (int n = 0; n < 20 && !reached; ++n) {
            AtCaret(QStringLiteral("\t"));
            QWidget* at = d->focusWidget();
            passed << (at ? at->objectName() : QStringLiteral("(none)"));
            reached = at == d->btnCancel;
        }
        if (reached)
            AtCaret(QStringLiteral("\r"));
        else
            d->reject();
    });
    notes.frmMaster->btnAdd->click();
    EXPECT_EQ(content, QStringLiteral("周五对账"));
    EXPECT_TRUE(reached) << passed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Simple_Article"), 0);
    EXPECT_TRUE(ui.Messages.isEmpty());
}
