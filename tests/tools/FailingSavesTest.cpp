// Every save the small tools offer, made the way a user makes it against a
// database that refuses one write, then one commit, at a time: the window
// says the save failed, stays open and leaves every table as it was; saved
// again it stores exactly once.

#include "../inventory/model/InventoryFixture.h"

#include "app/Software.h"
#include "data/firebird/FbFaultSwitch.h"
#include "support/FailingSave.h"
#include "support/FakeHttpServer.h"
#include "support/TypedKeys.h"
#include "tools/model/RedPacket.h"
#include "tools/model/SimpleArticle.h"
#include "tools/screens/FormForbiddenKeywords.h"
#include "tools/screens/FormRedPacket.h"
#include "tools/screens/FormSimpleArticle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace toolsfailingsavestest_detail {

// A dialog shown, kept by the window, saved with its OK button.
template <class TDlg> failingsave::TWindow Shown(std::unique_ptr<TDlg> ADlg)
{
    // The plain pointer is taken first because ADlg is moved from in the return statement, where
    // the arguments run left to right. WhileShown(d) is evaluated after that move and could no
    // longer go through ADlg.
    TDlg* d = ADlg.get();
    d->show();
    // Lets the show and layout events run now, because callers type into the fields right after
    // this returns and the OK button is clicked by position.
    QApplication::processEvents();
    QPushButton* ok = d->btnOK;
    // The shared_ptr<void> built from the unique_ptr keeps the deleter of TDlg, so the dialog is
    // destroyed as its own type although the window holds it untyped. The click closure only
    // borrows the button and is usable while that owner lives.
    return {std::shared_ptr<void>(std::move(ADlg)), [ok] { QTest::mouseClick(ok, Qt::LeftButton); },
        failingsave::WhileShown(d)};
}

} // namespace toolsfailingsavestest_detail

namespace d_tools = toolsfailingsavestest_detail;

class ToolsFailingSaves : public InventoryDb {
protected:
    void SetUp() override
    {
        // The base comes first because the stores below already write to its database.
        InventoryDb::SetUp();
        previousFriends = std::exchange(RedPacketFriendListSlot(), &friends);
        // The forbidden words' service is a loopback stand-in that is not
        // there: its window starts with an empty list and says nothing.
        ASSERT_TRUE(server.start());
        // The address is read while the server is listening and the server is stopped afterwards,
        // which leaves a well-formed URL that nobody answers.
        copyright.ClientRootUrl = server.baseUrl();
        server.stop();
        previousCopyright = std::exchange(CopyrightSlot(), &copyright);
        TRedPacketFriend person;
        person.FriendName = QStringLiteral("张三");
        QString error;
        // The save returns the new row's id, and anything not above zero counts as a failure. The
        // person goes first because the gift carries this id in FriendID.
        m_person = TRedPacketStore::SaveFriend(person, error);
        ASSERT_GT(m_person, 0) << error.toStdString();
        // Loaded after the person is saved, so the list in memory starts out with the same person
        // as the table.
        ASSERT_TRUE(friends.LoadRecords_All());
        TRedPacketInOut gift;
        gift.FriendID = m_person;
        gift.IsIn = true;
        gift.Reason = QStringLiteral("婚礼");
        gift.Money = 500;
        m_gift = TRedPacketStore::SaveInOut(gift, error);
        ASSERT_GT(m_gift, 0) << error.toStdString();
        TSimpleArticle note = TSimpleArticleStore::NewArticle(akNote);
        note.ArticleTitle = QStringLiteral("进货清单");
        m_note = TSimpleArticleStore::Save(note, error);
        ASSERT_GT(m_note, 0) << error.toStdString();
    }
    void TearDown() override
    {
        // Disarmed before anything else, so a fault left armed by a test that stopped early cannot
        // hit the clean-up.
        fb::FaultSwitch::Disarm();
        // Both slots are restored before the fixture's members are destroyed, otherwise they would
        // point at dead objects.
        CopyrightSlot() = previousCopyright;
        RedPacketFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }

    FakeHttpServer server;
    TCopyright copyright;
    TCopyright* previousCopyright = nullptr;
    TRedPacketFriendList friends;
    TRedPacketFriendList* previousFriends = nullptr;
    int m_person = 0;
    int m_gift = 0;
    int m_note = 0;
};

// The gift-money ledger's persons and gifts, notes, and the forbidden-word
// list (stored when its window closes: a refusal keeps the window open
// when the user answers that it should).
TEST_F(ToolsFailingSaves, EveryToolSaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    // Each entry holds a title, a function that opens and fills the window for round r, and a
    // query counting what that round stored. The round number is part of the typed text, so rounds
    // do not count each other's rows: round 2 types 李四2 and looks for FriendName='李四2'.
    const failingsave::TSave saves[] = {
        {"礼金往来人",
            [&](int r) {
                auto d = std::make_unique<TDlgRedPacketFriend>();
                EXPECT_TRUE(d->Init_ForAdd(0));
                // Fetched before the dialog is moved into Shown. The pointer stays good afterwards
                // because the returned window owns the same dialog.
                QLineEdit* name = d->EditFriendName;
                TWindow w = d_tools::Shown(std::move(d));
                typedkeys::Retype(name, QStringLiteral("李四%1").arg(r));
                return w;
            },
            "select count(*) from t_RedPacket_Friend where FriendName='李四%1'"},
        {"新礼金",
            [&](int r) {
                auto d = std::make_unique<TDlgRedPacketInOut>();
                EXPECT_TRUE(d->Init_ForAdd(m_person, QStringLiteral("满月"), false));
                TDlgRedPacketInOut* dlg = d.get();
                TWindow w = d_tools::Shown(std::move(d));
                // The amount is typed into the combo box's inner line edit. 200 differs from the
                // fixture's gift of 500, so that row cannot be counted by mistake.
                typedkeys::Retype(dlg->cboMoney->lineEdit(), QStringLiteral("200"));
                typedkeys::Retype(dlg->MemoRemark, QStringLiteral("随礼%1").arg(r));
                return w;
            },
            "select count(*) from t_RedPacket_InOut where Money=200 and Remark='随礼%1'"},
        {"修改礼金",
            [&](int r) {
                auto d = std::make_unique<TDlgRedPacketInOut>();
                EXPECT_TRUE(d->Init_ForModify(m_gift));
                QPlainTextEdit* remark = d->MemoRemark;
                TWindow w = d_tools::Shown(std::move(d));
                // The query below is filled in two steps, since arg replaces the lowest marker
                // first. With m_gift 7, %1 becomes 7, then %2 becomes a new %1 that is left for
                // the round. In round 3 it reads '已回礼' || 3, which the database joins to 已回礼3.
                typedkeys::Retype(remark, QStringLiteral("已回礼%1").arg(r));
                return w;
            },
            QStringLiteral(
                "select count(*) from t_RedPacket_InOut where InOutID=%1 and Remark='已回礼' || %2")
                .arg(m_gift)
                .arg(QStringLiteral("%1"))},
        {"新笔记",
            [&](int r) {
                auto d = std::make_unique<TDlgSimpleArticle>();
                EXPECT_TRUE(d->Init_ForAdd(0, akNote));
                TDlgSimpleArticle* dlg = d.get();
                TWindow w = d_tools::Shown(std::move(d));
                typedkeys::Retype(dlg->EditArticleTitle, QStringLiteral("笔记%1").arg(r));
                typedkeys::Retype(dlg->MemoContent, QStringLiteral("周五盘点"));
                return w;
            },
            "select count(*) from t_Simple_Article where ArticleTitle='笔记%1'"},
        {"修改笔记",
            [&](int r) {
                auto d = std::make_unique<TDlgSimpleArticle>();
                EXPECT_TRUE(d->Init_ForModify(m_note));
                QPlainTextEdit* content = d->MemoContent;
                TWindow w = d_tools::Shown(std::move(d));
                // The query uses the same two steps as the gift's: the note's id goes in first and
                // a fresh %1 remains for the round, so round 3 compares Content with 第3版.
                typedkeys::Retype(content, QStringLiteral("第%1版").arg(r));
                return w;
            },
            QStringLiteral(
                "select count(*) from t_Simple_Article where ArticleID=%1 and Content='第' || %2 || '版'")
                .arg(m_note)
                .arg(QStringLiteral("%1"))},
        {"违禁词",
            [&](int r) {
                // This window is made shared at once and does not go through Shown, because it is
                // saved by closing it and not with an OK button.
                auto form = std::make_shared<TFormForbiddenKeywords>();
                form->show();
                QApplication::processEvents();
                typedkeys::Retype(form->Memo1, QStringLiteral("最 第%1").arg(r));
                TFormForbiddenKeywords* f = form.get();
                return TWindow {form,
                    [this, f] {
                        // Asked after a refusal whether to close unsaved: no.
                        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
                        // The answer is queued before close() because the question is asked during
                        // that call. A close that stores without trouble asks nothing, so the
                        // leftover answer is cleared before it can reach a later message.
                        f->close();
                        ui.MessageAnswers.clear();
                    },
                    failingsave::WhileShown(f)};
            },
            "select count(*) from t_Sys where ID=1 and ForbiddenKeywords containing '第%1'"},
    };
    // Besides the database, the driver gets a function that writes out the friend list in memory,
    // one person a line, so a change there after a refused save can be seen as well.
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, {tempDb.path(), ui, connection, [this] {
                                      // The gift-money ledger's persons, as the program keeps them.
                                      QStringList shown;
                                      for (int i = 0; i < friends.Count(); ++i)
                                          shown << failingsave::EntityText(*friends.Items(i));
                                      return shown.join(u'\n');
                                  }});
}
