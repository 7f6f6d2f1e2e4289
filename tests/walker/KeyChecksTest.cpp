// The walker's key checks on a small chooser made here: a search box whose
// Enter also presses 确定 is named even when 确定 refuses and the window
// stays, also in a chooser that opens after another window closed, as is a
// window that opens with the caret on a button and a search that finds a
// listed name only in its own case, and a window with no way out by keys;
// the program's own search box passes.

#include "KeyChecks.h"
#include "WindowWalker.h"

#include "support/ScriptedUi.h"
#include "ui/BaseDlgOKCancel.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace keycheckstest_detail {

// 模糊查找 with a 查找 button over a list of accounts; 确定 takes the
// current row and refuses without one.
class TChooser : public QDialog {
    Q_OBJECT
public:
    explicit TChooser(const QString& ATitle)
    {
        setWindowTitle(ATitle);
        auto* col = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("模糊查找："), this));
        Key = new QComboBox(this);
        Key->setEditable(true);
        top->addWidget(Key);
        Find = new QPushButton(QStringLiteral("查找"), this);
        Find->setAutoDefault(false);
        top->addWidget(Find);
        col->addLayout(top);
        List = new QTreeWidget(this);
        List->setHeaderLabels({QStringLiteral("账户名称")});
        for (const char* name : {"AcctOne", "BankTwo"})
            List->addTopLevelItem(new QTreeWidgetItem(QStringList {QString::fromLatin1(name)}));
        col->addWidget(List);
        OK = new QPushButton(QStringLiteral("确定"), this);
        OK->setDefault(true);
        col->addWidget(OK);
        connect(Find, &QPushButton::clicked, this, &TChooser::Search);
        connect(OK, &QPushButton::clicked, this, [this] {
            if (List->currentItem())
                accept();
        });
        Key->setFocus();
    }
    void Search()
    {
        for (int i = 0; i < List->topLevelItemCount(); ++i)
            List->topLevelItem(i)->setHidden(
                !List->topLevelItem(i)->text(0).startsWith(Key->currentText(), CaseOfSearch));
        List->setCurrentItem(nullptr);
    }

    QComboBox* Key = nullptr;
    QPushButton* Find = nullptr;
    QTreeWidget* List = nullptr;
    QPushButton* OK = nullptr;
    Qt::CaseSensitivity CaseOfSearch = Qt::CaseInsensitive;
};

// Puts the caret on AControl once its window's first activation is
// answered, after the keyboard rule's own answer.
class TFocusLater : public QObject {
public:
    explicit TFocusLater(QWidget* AControl)
        : QObject(AControl)
        , m_control(AControl)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::ActivationChange && !std::exchange(m_done, true))
            QTimer::singleShot(0, m_control, [this] { m_control->setFocus(); });
        return false;
    }

private:
    QWidget* m_control;
    bool m_done = false;
};

// 名称 above 备注; the window's own code puts the caret in 备注, declared
// as its opening field or not.
class TTwoFields : public TBaseDlgOKCancel {
public:
    TTwoFields(const QString& ATitle, bool ADeclared)
        : TBaseDlgOKCancel(nullptr)
    {
        setWindowTitle(ATitle);
        resize(400, 200);
        auto* nameLabel = new QLabel(QStringLiteral("名称"), this);
        nameLabel->setGeometry(10, 10, 60, 24);
        auto* name = new QLineEdit(this);
        name->setGeometry(80, 10, 200, 24);
        nameLabel->setBuddy(name);
        auto* remarkLabel = new QLabel(QStringLiteral("备注"), this);
        remarkLabel->setGeometry(10, 50, 60, 24);
        auto* remark = new QLineEdit(this);
        remark->setGeometry(80, 50, 200, 24);
        remarkLabel->setBuddy(remark);
        if (ADeclared)
            TKeyboardHelper::SetOpeningField(remark);
        remark->setFocus();
    }
    // The window opens on its 确定 instead, declared so.
    void OpenOnOK() { TKeyboardHelper::SetOpeningField(btnOK); }
};

// No field: a count and 开始转换, which the window's own code may leave
// the caret on (Qt's first Tab stop) or open away from.
class TNoField : public QDialog {
    Q_OBJECT
public:
    TNoField(const QString& ATitle, bool AOpenOnCount)
    {
        setWindowTitle(ATitle);
        auto* col = new QVBoxLayout(this);
        auto* count = new QLabel(QStringLiteral("当前共有1个收件人，0个客户"), this);
        col->addWidget(count);
        auto* start = new QPushButton(QStringLiteral("开始转换"), this);
        col->addWidget(start);
        connect(start, &QPushButton::clicked, this, &QDialog::accept);
        if (AOpenOnCount) {
            start->setAutoDefault(false);
            count->setFocusPolicy(Qt::StrongFocus);
            TKeyboardHelper::SetOpeningField(count);
        }
    }
};

// 标题 above a memo 内容, then 确定 and 取消; the memo may take Tab as a
// character (set so once the keyboard rule has answered the opening).
class TNote : public TBaseDlgOKCancel {
public:
    TNote(const QString& ATitle, bool AMemoTakesTab)
        : TBaseDlgOKCancel(nullptr)
    {
        setWindowTitle(ATitle);
        resize(400, 240);
        auto* titleLabel = new QLabel(QStringLiteral("标题"), this);
        titleLabel->setGeometry(10, 10, 60, 24);
        auto* title = new QLineEdit(this);
        title->setGeometry(80, 10, 200, 24);
        auto* memoLabel = new QLabel(QStringLiteral("内容"), this);
        memoLabel->setGeometry(10, 50, 60, 24);
        auto* memo = new QPlainTextEdit(this);
        memo->setGeometry(80, 50, 200, 100);
        if (AMemoTakesTab)
            installEventFilter(new TTabTyped(memo));
    }

private:
    class TTabTyped : public QObject {
    public:
        explicit TTabTyped(QPlainTextEdit* AMemo)
            : QObject(AMemo)
            , m_memo(AMemo)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* AEvent) override
        {
            if (AEvent->type() == QEvent::ActivationChange)
                QTimer::singleShot(0, m_memo, [this] { m_memo->setTabChangesFocus(false); });
            return false;
        }

    private:
        QPlainTextEdit* m_memo;
    };
};

// 件数 and 确定, with or without 取消; Esc closes it or is swallowed.
class TCount : public QDialog {
    Q_OBJECT
public:
    TCount(const QString& ATitle, bool ACancel, bool AEscCloses)
        : m_escCloses(AEscCloses)
    {
        setWindowTitle(ATitle);
        auto* row = new QHBoxLayout(this);
        row->addWidget(new QLabel(QStringLiteral("件数"), this));
        row->addWidget(new QLineEdit(this));
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        row->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        if (ACancel) {
            auto* cancel = new QPushButton(QStringLiteral("取消"), this);
            row->addWidget(cancel);
            connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        if (AEvent->key() == Qt::Key_Escape && !m_escCloses)
            return;
        QDialog::keyPressEvent(AEvent);
    }

private:
    bool m_escCloses;
};

} // namespace keycheckstest_detail

using keycheckstest_detail::TChooser;
using keycheckstest_detail::TCount;
using keycheckstest_detail::TFocusLater;
using keycheckstest_detail::TNoField;
using keycheckstest_detail::TNote;
using keycheckstest_detail::TTwoFields;

// A field the window's own code chose for the caret, moved away by the
// rule of the first field, is named unless the window declared it.
TEST(KeyChecks, NameACaretMovedOffTheFieldTheWindowChose)
{
    for (const bool declared : {false, true}) {
        SCOPED_TRACE(declared);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        const QString title = declared ? QStringLiteral("备注甲") : QStringLiteral("备注乙");
        walker.Visit(title, 1, [&] {
            TTwoFields d(title, declared);
            d.exec();
        });
        if (declared)
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        else
            EXPECT_EQ(walker.Faults.join(u'\n').toStdString(),
                "备注乙：窗口自己把光标放进「备注」，打开时却被移到「名称」里");
    }
}

// A window that opens on a button is named unless its own design opens
// there (the list of such windows, each with why), and a window listed
// there is named when it opens elsewhere: the date-range dialog opens on
// 确定.
TEST(KeyChecks, NameAWindowOpeningOnAButtonUnlessItIsMeantTo)
{
    const struct {
        const char* Title;
        std::function<void()> Open;
        QString Fault; // "" for none
    } cases[] = {
        {"选择起止时间范围",
            [] {
                TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, dtv::Today(), dtv::Today() + 1);
            },
            QString()},
        {"备注丙",
            [] {
                TTwoFields d(QStringLiteral("备注丙"), false);
                d.OpenOnOK();
                d.exec();
            },
            QStringLiteral("备注丙：打开时光标放在按钮「确定」上，不在第一个框「名称」里（没写明为什么）")},
        // A window without a field is named too: its first Enter presses
        // the button the caret is on.
        {"转换甲",
            [] {
                TNoField d(QStringLiteral("转换甲"), false);
                d.exec();
            },
            QStringLiteral("转换甲：打开时回车就按下按钮「开始转换」（窗口没有框，没写明为什么）")},
        {"转换乙",
            [] {
                TNoField d(QStringLiteral("转换乙"), true);
                d.exec();
            },
            QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        // Opened, its keys checked and closed; its one-click periods, each
        // closing it, are not walked.
        walker.Depth = 0;
        walker.Visit(QString::fromUtf8(c.Title), 1, c.Open);
        EXPECT_EQ(walker.Faults.join(u'\n').toStdString(), c.Fault.toStdString());
    }
}

// Each window meant to open on a button names itself and says why.
TEST(KeyChecks, EachOpeningOnAButtonNamesItsWindowAndWhy)
{
    const QStringList unexplained = keychecks::OpeningsOnButtonsUnexplained();
    EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join(u'\n').toStdString();
}

TEST(KeyChecks, NameEnterThatPressesABoxsButtonAndACaretOffTheFirstField)
{
    const struct {
        const char* Title; // each a window of its own kind: checked once
        std::function<void(TChooser&)> Make;
        QString Fault; // "" for none
        bool AfterAnother = false; // opens once a download window closed
    } cases[] = {
        {"选择甲", [](TChooser& d) { TKeyboardHelper::MakeSearchBox(d.Key, [&d] { d.Search(); }); },
            QString()},
        {"选择乙",
            [](TChooser& d) {
                QObject::connect(d.Key->lineEdit(), &QLineEdit::returnPressed, &d, &TChooser::Search);
            },
            QStringLiteral(
                "选择乙：在查找框「模糊查找」里打「Ac」按回车，按下了按钮「确定」（回车只应查找）")},
        {"选择丙",
            [](TChooser& d) {
                TKeyboardHelper::MakeSearchBox(d.Key, [&d] { d.Search(); });
                // After the rule of the first field, which reaches every window.
                d.installEventFilter(new TFocusLater(d.OK));
            },
            QStringLiteral("选择丙：打开时光标不在第一个框「模糊查找」里，而在「确定」上")},
        {"选择丁",
            [](TChooser& d) {
                QObject::connect(d.Key->lineEdit(), &QLineEdit::returnPressed, &d, &TChooser::Search);
            },
            QStringLiteral("选择丁 › （接着打开的「选择丁」）：在查找框「模糊查找」里打「Ac」按回车，"
                           "按下了按钮「确定」（回车只应查找）"),
            true},
        // A listed value typed in the other case is not found.
        {"选择戊",
            [](TChooser& d) {
                TKeyboardHelper::MakeSearchBox(d.Key, [&d] { d.Search(); });
                d.CaseOfSearch = Qt::CaseSensitive;
            },
            QStringLiteral("选择戊：在查找框「模糊查找」里打「aCCToNE」按回车，找不到列出的「AcctOne」（查找"
                           "不分大小写）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Visit(QString::fromUtf8(c.Title), 1, [&] {
            if (c.AfterAnother) {
                QDialog download;
                download.setWindowTitle(QStringLiteral("下载"));
                download.exec();
            }
            TChooser d(QString::fromUtf8(c.Title));
            c.Make(d);
            d.exec();
        });
        if (c.Fault.isEmpty())
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
        else
            EXPECT_EQ(walker.Faults.join(u'\n').toStdString(), c.Fault.toStdString());
    }
}

// Tab from the opening reaches 取消: a memo that takes Tab as a character
// keeps the user from it, and is named.
TEST(KeyChecks, NameAWindowWhoseCancelTabDoesNotReach)
{
    for (const bool memoTakesTab : {false, true}) {
        SCOPED_TRACE(memoTakesTab);
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Depth = 0;
        const QString title = memoTakesTab ? QStringLiteral("笔记乙") : QStringLiteral("笔记甲");
        walker.Visit(title, 1, [&] {
            TNote d(title, memoTakesTab);
            d.exec();
        });
        if (memoTakesTab)
            EXPECT_EQ(walker.Faults.join(u'\n').toStdString(),
                "笔记乙：按 Tab 到不了「取消」，只走过「标题」「内容」");
        else
            EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
    }
}

// A window without 取消 or a close button is left by Esc alone: one whose
// Esc does nothing has no way out by keys and is named as such, at the
// visit's last Esc (its commands ran before); one whose Esc closes it, or
// with a 取消, has a way out.
TEST(KeyChecks, NameAWindowWithNoWayOutByKeys)
{
    struct TCase {
        const char16_t* Title;
        bool Cancel;
        bool EscCloses;
        const char* Faults;
    } cases[] = {
        {u"件数甲", false, false, "件数甲：没有「取消」或关闭按钮，按 Esc 也关不上：只用键盘出不了这个窗口"},
        {u"件数乙", false, true, ""},
        {u"件数丙", true, true, ""},
        // Its 取消 is a way out; the Esc that does nothing is named on its own.
        {u"件数丁", true, false, "件数丁：按 Esc 后窗口「件数丁」仍开着"},
    };
    for (const TCase& c : cases) {
        const QString title = QString::fromUtf16(c.Title);
        SCOPED_TRACE(title.toStdString());
        ScriptedUi ui;
        TWindowWalker walker(ui);
        walker.Depth = 0;
        walker.Visit(title, 1, [&] {
            TCount d(title, c.Cancel, c.EscCloses);
            d.exec();
        });
        EXPECT_EQ(walker.Faults.join(u'\n').toStdString(), c.Faults);
    }
}

// Each window whose 取消 Tab is let not reach names itself and says why.
TEST(KeyChecks, EachWayOutTabMissesNamesItsWindowAndWhy)
{
    const QStringList unexplained = keychecks::WaysOutTabMissesUnexplained();
    EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join(u'\n').toStdString();
}

#include "KeyChecksTest.moc"
