// The walker itself, on small windows made here: what it must find and
// what it must reach, so a walk that passes means the program passed.

#include "WindowWalker.h"
#include "CancelChecks.h"
#include "WalkShop.h"

#include "support/ScriptedUi.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace windowwalkertest_detail {

// A dialog with named buttons, each running its action.
class TSmallDialog : public QDialog {
public:
    explicit TSmallDialog(const QString& ATitle, QWidget* AParent = nullptr)
        : QDialog(AParent)
    {
        setWindowTitle(ATitle);
        new QVBoxLayout(this);
    }
    void AddButton(const QString& ACaption, std::function<void(TSmallDialog*)> AAction)
    {
        auto* b = new QPushButton(ACaption, this);
        b->setAutoDefault(false);
        layout()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, AAction] { AAction(this); });
    }
    bool IgnoreEscape = false;
    bool Editing = false; // an edit panel the first Esc leaves (the title says so)

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        if (IgnoreEscape && AEvent->key() == Qt::Key_Escape)
            return;
        if (std::exchange(Editing, false) && AEvent->key() == Qt::Key_Escape) {
            setWindowTitle(windowTitle() + QStringLiteral(" [共1条记录]"));
            return;
        }
        QDialog::keyPressEvent(AEvent);
    }
};

} // namespace windowwalkertest_detail

using windowwalkertest_detail::TSmallDialog;

// Each fault of a window is named with the commands that led to it; a
// sound window is walked to its end without one.
TEST(WindowWalker, NamesEachFaultWithThePathToIt)
{
    const struct {
        const char* Why;
        std::function<void(TSmallDialog&)> Make;
        QString Fault; // "" for none
    } cases[] = {
        {"a sound dialog", [](TSmallDialog& d) { d.AddButton(QStringLiteral("刷新"), [](TSmallDialog*) {}); },
            QString()},
        {"an edit panel the first Esc leaves",
            [](TSmallDialog& d) {
                d.Editing = true;
                d.AddButton(QStringLiteral("增加"), [](TSmallDialog* ADialog) { ADialog->Editing = true; });
            },
            QString()},
        {"Esc does nothing", [](TSmallDialog& d) { d.IgnoreEscape = true; },
            QStringLiteral("单据：按 Esc 后窗口「单据」仍开着")},
        {"a save that shows the engine's words",
            [](TSmallDialog& d) {
                d.AddButton(QStringLiteral("保存"), [](TSmallDialog*) {
                    Ui().MessageBox(
                        QStringLiteral("保存销售单失败！\r\n\r\nTAnyDB.CommitTrans时出错：string right "
                                       "truncation - expected length 30, actual 40"),
                        QString(), MsgFlags::IconStop);
                });
            },
            QStringLiteral("单据 › 保存：显示了内部的文字")},
        {"a box without Chinese",
            [](TSmallDialog& d) {
                d.AddButton(QStringLiteral("检查"), [](TSmallDialog*) {
                    Ui().MessageBox(QStringLiteral("Access denied"), QString(), MsgFlags::IconStop);
                });
            },
            QStringLiteral("单据 › 检查：提示里没有一个汉字「Access denied」")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Visit(QStringLiteral("单据"), 1, [&] {
            TSmallDialog d(QStringLiteral("单据"));
            c.Make(d);
            d.exec();
        });
        if (c.Fault.isEmpty()) {
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(walker.Faults.size(), 1) << walker.Faults.join(u'\n').toStdString();
            EXPECT_TRUE(walker.Faults[0].startsWith(c.Fault)) << walker.Faults[0].toStdString();
        }
    }
}

// Every command of a window is run, also those after one that closes it
// (the window is opened again); a window it opens has its commands run,
// one level further only closed, each window by Esc and by its close button.
TEST(WindowWalker, ReachesEveryButtonTwoLevelsDeepAndClosesEachWindowBothWays)
{
    ScriptedUi ui;
    TWindowWalker walker(ui);
    QStringList clicked;
    int openings = 0;
    walker.Visit(QStringLiteral("单据"), 1, [&] {
        ++openings;
        TSmallDialog d(QStringLiteral("单据"));
        d.AddButton(QStringLiteral("确定"), [&](TSmallDialog* AOwner) {
            clicked << QStringLiteral("确定");
            AOwner->accept();
        });
        d.AddButton(QStringLiteral("明细"), [&](TSmallDialog* AOwner) {
            clicked << QStringLiteral("明细");
            TSmallDialog detail(QStringLiteral("明细"), AOwner);
            detail.AddButton(QStringLiteral("附件"), [&](TSmallDialog* ADetail) {
                clicked << QStringLiteral("附件");
                TSmallDialog file(QStringLiteral("附件"), ADetail);
                file.AddButton(QStringLiteral("删除附件"),
                    [&](TSmallDialog*) { clicked << QStringLiteral("删除附件"); });
                file.exec();
            });
            detail.exec();
        });
        d.exec();
    });
    EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
    // OK, then the detail and its button; the third level's button is not
    // run. The detail and the attachment are opened twice: Esc, close button.
    EXPECT_EQ(clicked,
        QStringList({QStringLiteral("确定"), QStringLiteral("明细"), QStringLiteral("附件"),
            QStringLiteral("附件"), QStringLiteral("明细")}));
    // Once for OK, again for the rest and Esc, once more for the close button.
    EXPECT_EQ(openings, 3);
    EXPECT_TRUE(walker.Opened.contains(QStringLiteral("单据 › 明细 › 附件 「附件」")))
        << walker.Opened.join(u'\n').toStdString();

    // The same window met again on another path (its number aside) is
    // opened once and closed by Esc: its commands and close button were tried.
    clicked.clear();
    int again = 0;
    walker.Visit(QStringLiteral("另一单据"), 1, [&] {
        ++again;
        TSmallDialog detail(QStringLiteral("明细"));
        detail.AddButton(QStringLiteral("附件"), [&](TSmallDialog*) { clicked << QStringLiteral("附件"); });
        detail.exec();
    });
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(clicked.isEmpty()) << clicked.join(u',').toStdString();
    EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();

    // A window met first below the depth (the attachment, only closed
    // there) has its commands run when met again higher up.
    clicked.clear();
    walker.Visit(QStringLiteral("附件列表"), 1, [&] {
        TSmallDialog file(QStringLiteral("附件"));
        file.AddButton(
            QStringLiteral("删除附件"), [&](TSmallDialog*) { clicked << QStringLiteral("删除附件"); });
        file.exec();
    });
    EXPECT_EQ(clicked, QStringList({QStringLiteral("删除附件")}));
    EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
}

// A window that opens with the cursor in a list's cell: the first Esc ends
// the editing, the second closes the window, as a user closes it.
TEST(WindowWalker, ClosesAWindowThatOpensInACellEditor)
{
    ScriptedUi ui;
    TWindowWalker walker(ui);
    walker.Depth = 0; // only closed: no click takes the cursor out of the cell
    walker.Visit(QStringLiteral("补号"), 1, [&] {
        TSmallDialog d(QStringLiteral("补号"));
        auto* grid = new QTableWidget(1, 1, &d);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("SF100")));
        d.layout()->addWidget(grid);
        QTimer::singleShot(0, grid, [grid] { grid->editItem(grid->item(0, 0)); });
        d.exec();
    });
    EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
}

namespace windowwalkertest_detail {

// A name box with 确定 and 取消; its close writes the box into the options
// file as the window's code says (at every close, or only at 确定).
class TNameDialog : public QDialog {
public:
    // AKept: the window's own memory of the name typed before a cancel, or
    // null (it keeps none).
    TNameDialog(const QString& ATitle, QString& AOptions, bool AWritesAtEveryClose, QString* AKept = nullptr)
        : m_options(AOptions)
        , m_always(AWritesAtEveryClose)
        , m_kept(AKept)
    {
        setWindowTitle(ATitle);
        auto* col = new QVBoxLayout(this);
        Name = new QLineEdit(this);
        col->addWidget(Name);
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setDefault(true);
        col->addWidget(ok);
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        col->addWidget(cancel);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // The box shows the name written last.
        Name->setText(m_kept && !m_kept->isEmpty()
                ? *m_kept
                : m_options.section(QLatin1Char('='), 1, 1).section(QLatin1Char('\n'), 0, 0));
        Name->selectAll();
    }
    void done(int AResult) override
    {
        if (m_kept && AResult != Accepted)
            *m_kept = Name->text();
        // 确定 also applies the name (to the blocks of a design).
        if (m_always || AResult == Accepted)
            m_options = QStringLiteral("[BillControls]\nBatchFont=%1\n").arg(Name->text())
                + (AResult == Accepted ? QStringLiteral("Applied=%1\n").arg(Name->text()) : QString());
        QDialog::done(AResult);
    }
    QLineEdit* Name = nullptr;

private:
    QString& m_options;
    bool m_always;
    QString* m_kept;
};

// A stock-out with its date and, on a second page, its memo (the
// program's own window: Qt's are left alone). A page behind is brought
// forward for its opening field; a memo the window hides is not shown.
class TStockOut : public QDialog {
    Q_OBJECT
public:
    explicit TStockOut(bool AMemoShown)
    {
        setWindowTitle(QStringLiteral("修改出库"));
        auto* pages = new QTabWidget(this);
        auto* memoPage = new QWidget(pages);
        auto* memo = new QPlainTextEdit(memoPage);
        memo->setObjectName(QStringLiteral("MemoRemarkForSelf"));
        (new QVBoxLayout(memoPage))->addWidget(memo);
        pages->addTab(new QLineEdit(pages), QStringLiteral("出库"));
        pages->addTab(memoPage, QStringLiteral("备注"));
        (new QVBoxLayout(this))->addWidget(pages);
        pages->setCurrentIndex(0);
        memo->setVisible(AMemoShown);
        TKeyboardHelper::SetOpeningField(memo);
    }
};

} // namespace windowwalkertest_detail

// A window with a 取消, cancelled with keys typed at its opening (by Esc,
// and by Tab to 取消 and Enter), stores nothing but what its close is there
// to store, and never the keys; opened again, Enter at once stores none of
// them either.
TEST(WindowWalker, NamesWhatACancelStored)
{
    using windowwalkertest_detail::TNameDialog;
    const struct {
        const char* Why;
        QString Title;
        bool WritesAtEveryClose;
        QStringList Faults; // the beginning of each line after the path
        bool KeepsCancelled = false; // proposes the name typed before a cancel
        QStringList Proposed = {}; // what the walker names of the proposal
    } cases[] = {
        {"a dialog that stores at 确定 only", QStringLiteral("修改名称"), false, {}},
        {"a dialog that proposes what was typed before 取消", QStringLiteral("修改名称"), false,
            {QStringLiteral("单据 ‹取消后再打开，马上按回车›：存下了取消掉的字"),
                QStringLiteral("单据 ‹取消后再打开，马上按回车›：存下了取消掉的字")},
            true,
            {QStringLiteral("单据 "
                            "‹取消后再打开，马上按回车›：「QLineEdit」提议的是取消前打的「7」，不是第一次打开"
                            "时的「宋体」")}},
        {"a close that stores where no close is meant to", QStringLiteral("修改名称"), true,
            {QStringLiteral("单据 ‹打「6923456789012」按Esc›：取消了却"),
                QStringLiteral("单据 ‹打「6923456789012」按Esc›：存下了取消前打的字"),
                QStringLiteral("单据 ‹打「7」，Tab到「取消」回车›：取消了却"),
                QStringLiteral("单据 ‹打「7」，Tab到「取消」回车›：存下了取消前打的字"),
                QStringLiteral("单据 ‹取消后再打开，马上按回车›：存下了取消掉的字")},
            false,
            // Stored by the close, the keys are proposed again too.
            {QStringLiteral("单据 ‹取消后再打开，马上按回车›：「QLineEdit」提议的是取消前打的「7」")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Depth = 0;
        walker.CancelsTypedKeys = true;
        QString options = QStringLiteral("[BillControls]\nBatchFont=宋体\n");
        const auto state = [&] {
            TShopState s;
            s.Files.insert(QStringLiteral("Options_ParcelPrinter.ini"), options.toUtf8());
            return s;
        };
        TShopState before = state();
        QStringList stored;
        walker.AroundCancel
            = [&](const QString& APath, const QString& AWindow, const QStringList& AKeys, TCancelStep AStep) {
                  if (AStep != TCancelStep::Before)
                      stored << cancelchecks::Stored(APath, AWindow, AKeys, AStep, state(), before);
                  before = state();
              };
        QString kept;
        walker.Visit(QStringLiteral("单据"), 1, [&] {
            TNameDialog d(c.Title, options, c.WritesAtEveryClose, c.KeepsCancelled ? &kept : nullptr);
            d.exec();
        });
        ASSERT_EQ(walker.Faults.size(), c.Proposed.size()) << walker.Faults.join(u'\n').toStdString();
        for (qsizetype i = 0; i < walker.Faults.size(); ++i)
            EXPECT_TRUE(walker.Faults[i].startsWith(c.Proposed[i])) << walker.Faults[i].toStdString();
        ASSERT_EQ(stored.size(), c.Faults.size()) << stored.join(u'\n').toStdString();
        for (qsizetype i = 0; i < stored.size(); ++i)
            EXPECT_TRUE(stored[i].startsWith(c.Faults[i])) << stored[i].toStdString();
    }
}

// A window whose declared opening field is not shown when it opens has the
// caret elsewhere: named.
TEST(WindowWalker, NamesAnOpeningFieldNotShown)
{
    for (const bool onPageShown : {true, false}) {
        SCOPED_TRACE(onPageShown ? "the memo on a page behind, brought forward" : "the memo hidden");
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Depth = 0;
        walker.Visit(QStringLiteral("修改出库"), 1, [&] {
            windowwalkertest_detail::TStockOut d(onPageShown);
            d.exec();
        });
        if (onPageShown) {
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(walker.Faults,
                QStringList(QStringLiteral(
                    "修改出库：窗口打开时的光标框「MemoRemarkForSelf」不在眼前（在没显示的页上或藏着）")));
        }
    }
}

#include "WindowWalkerTest.moc"
