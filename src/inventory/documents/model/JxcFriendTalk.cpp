/*
 * Stores, deletes, loads and formats the talk records held with customers. Saving checks the text,
 * fills in the friend's name from the cache, and then inserts or updates in one transaction, with
 * the key deciding which. The text helpers turn content into one line or a whole data set into a
 * readable report, and the load builders only describe queries for the list to open.
 */
#include "inventory/documents/model/JxcFriendTalk.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/zRtti.h"

#include <cmath>

namespace jxcfriendtalk_detail {

const QString Table = QStringLiteral("t_Jxc_Friend_Talk");
const TJxcKeySource TalkKey {"t_Jxc_Friend_Talk", "TalkID", ""};

} // namespace jxcfriendtalk_detail

bool TJxcFriendTalk::LoadFromDB_ByTalkID(int ATalkID)
{
    return ATalkID >= 1
        && TJxcTable::LoadRow(*this, jxcfriendtalk_detail::Table, QStringLiteral("TalkID"), ATalkID);
}

// Trimming serves the test only; the text is stored as typed. A topic without content passes, and
// so does content without a topic.
QString TJxcFriendTalkStore::CheckText(const QString& ATopic, const QString& AContent)
{
    if (ATopic.trimmed().isEmpty() && AContent.trimmed().isEmpty())
        return QStringLiteral("交流内容不能为空！");
    return {};
}

int TJxcFriendTalkStore::Save(TJxcFriendTalk& ATalk, QString& AError)
{
    AError = CheckText(ATalk.Topic, ATalk.Content);
    if (!AError.isEmpty())
        return 0;
    const TJxcFriendList* friends = JxcFriendList();
    // Replaces whatever name the caller had set, and the new name stays in ATalk even when the
    // save fails later.
    ATalk.FriendName = friends ? friends->GetFriendName_ByFriendID(ATalk.FriendID) : QString();
    // Kept because an insert changes TalkID: it chooses between update and insert, and is put back
    // on failure.
    const int oldKey = ATalk.TalkID;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (oldKey > 0) {
                // Text and parameters left from an earlier statement on this connection must not
                // get into the update.
                C.DB.ClearSqlTextAndParams();
                C.DB.AddInParams_FromEntify(TRttiInstance(ATalk), QStringLiteral("all"));
                // An update that matches no row is no SQL error, so the row count is tested too.
                // Zero rows means the talk is gone, and the user is told so.
                if (!C.DB.DoUpdate(jxcfriendtalk_detail::Table, QStringLiteral("TalkID"), oldKey)
                    || C.DB.LastExecutionFailed() || C.DB.LastUpdateRowCount == 0)
                    return C.Fail(QStringLiteral("TJxcFriendTalk.DB_Update"),
                        C.DB.LastUpdateRowCount == 0 ? QStringLiteral("该交流记录已不存在") : QString());
                return true;
            }
            ATalk.TalkID = 0;
            if (TJxcTable::InsertRow_NewKey<TEntity_Jxc_FriendTalk>(
                    ATalk, &TEntity_Jxc_FriendTalk::TalkID, jxcfriendtalk_detail::TalkKey)
                <= 0)
                return C.Fail(QStringLiteral("TJxcFriendTalk.DB_Insert"));
            return true;
        },
        &AError);
    if (!ok) {
        // The insert may have set a new key before the transaction failed. With the old key back,
        // saving again inserts once more instead of updating a row that was never stored.
        ATalk.TalkID = oldKey;
        return 0;
    }
    return ATalk.TalkID;
}

bool TJxcFriendTalkStore::Delete(int ATalkID, QString& AError)
{
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (!TJxcTable::DeleteByKey(jxcfriendtalk_detail::Table, QStringLiteral("TalkID"), ATalkID)
                || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("TJxcFriendTalk.DB_Delete"));
            return true;
        },
        &AError);
}

QString TJxcFriendTalkText::OneLine(const QString& AContent)
{
    QString s = AContent;
    // The pair goes first; otherwise "a\r\nb" would get two blanks instead of one.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\n', u' ');
    s.replace(u'\r', u' ');
    return s;
}

TDateTime TJxcFriendTalkText::JoinMoment(TDateTime ADate, TDateTime ATime)
{
    // The whole part of a moment is its day, the fraction its time. A date of 45000.75 and a time
    // of 0.5 give 45000.5. The absolute value covers times before day zero, whose fraction is
    // negative: -1.25 gives 0.25.
    const double day = std::trunc(ADate);
    return day + std::abs(ATime - std::trunc(ATime));
}

QString TJxcFriendTalkText::BrowseText(TDataSet& ADataSet)
{
    if (!ADataSet.Active())
        return {};
    const TBookmark mark = ADataSet.GetBookmark();
    // Attached controls would otherwise follow every step of the scan. EnableControls must be
    // called once for this call, after the row has been restored.
    ADataSet.DisableControls();
    QStringList lines;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        // A fresh object for each row, so no value carries over from the row before.
        TJxcFriendTalk talk;
        talk.ReadFromDataSet(ADataSet);
        lines.append(QString(73, u'='));
        lines.append(
            QStringLiteral("时间：%1")
                .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), talk.CreationDateTime)));
        lines.append(QStringLiteral("客户：%1").arg(talk.FriendName));
        lines.append(QStringLiteral("主题：%1").arg(talk.Topic));
        lines.append(QString());
        lines.append(talk.Content);
        lines.append(QString());
        lines.append(QString());
    }
    if (ADataSet.BookmarkValid(mark))
        ADataSet.GotoBookmark(mark);
    ADataSet.EnableControls();
    return lines.join(QStringLiteral("\r\n"));
}

TJxcListLoad TJxcFriendTalkLoads::All()
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_JXC_Friend_Talk order by TalkID");
    return load;
}

TJxcListLoad TJxcFriendTalkLoads::ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_JXC_Friend_Talk");
    // The start is included and the end is not, so two ranges that share a border do not both show
    // the same talk.
    load.Where
        = QStringList {QStringLiteral("where CreationDateTime>=:S_DateTime and CreationDateTime<:E_DateTime"),
            QStringLiteral("order by TalkID")};
    load.AddParam(QStringLiteral("S_DateTime"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("E_DateTime"), QVariant::fromValue(TVarDateTime(EE)));
    return load;
}

TJxcListLoad TJxcFriendTalkLoads::ByFriendID(int AFriendID)
{
    TJxcListLoad load;
    // Condition and order stand in the select line itself, so Where stays empty here.
    load.Select = QStringLiteral("select * from t_JXC_Friend_Talk where FriendID=:FriendID order by TalkID");
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}
