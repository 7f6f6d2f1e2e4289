/*
 * Loads, saves and deletes articles of several kinds in one table and builds the selects that list
 * them. KindOf turns any number into a known kind, both before a save and in KindSelect, from
 * which every load starts. That start already holds the "where", so further conditions begin with
 * "and", and "order by" comes last. Save works on a copy and changes the caller's article only
 * once the transaction has succeeded.
 */
#include "tools/model/SimpleArticle.h"

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/zRtti.h"

#include <memory>

namespace simplearticle_detail {

const QString Table = QStringLiteral("t_Simple_Article");

// An unknown kind is mapped before it is bound, so 99 lists the knowledge articles and not an
// empty result.
TJxcListLoad KindSelect(int AKind)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select * from t_Simple_Article");
    load.Where << QStringLiteral("where ArticleKind=:ArticleKind");
    load.AddParam(QStringLiteral("ArticleKind"), int(TSimpleArticleText::KindOf(AKind)));
    return load;
}

// Takes the application's clock when there is an application object and falls back to dtv::Now(),
// so saving also works without one.
TDateTime Now()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

} // namespace simplearticle_detail

namespace sa_d = simplearticle_detail;

bool TSimpleArticle::Load_ByID(int AArticleID)
{
    if (AArticleID < 1)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Simple_Article where ArticleID=:ArticleID"));
    db.AddWhereParam(QStringLiteral("ArticleID"), AArticleID);
    std::unique_ptr<TDataSet> data = db.DoSelect_DataSet();
    // The members are assigned only below this check; after a failed load the article still has
    // its earlier values.
    if (!data || !data->Active() || data->IsEmpty())
        return false;
    ArticleID = data->FieldByName(QStringLiteral("ArticleID")).AsInteger();
    ArticleKind = data->FieldByName(QStringLiteral("ArticleKind")).AsInteger();
    GroupID = data->FieldByName(QStringLiteral("GroupID")).AsInteger();
    ArticleTitle = data->FieldByName(QStringLiteral("ArticleTitle")).AsString();
    Content = data->FieldByName(QStringLiteral("Content")).AsString();
    TodoState = data->FieldByName(QStringLiteral("TodoState")).AsInteger();
    CreationDateTime = data->FieldByName(QStringLiteral("CreationDateTime")).AsFloat();
    ModificationDateTime = data->FieldByName(QStringLiteral("ModificationDateTime")).AsFloat();
    return true;
}

QString TSimpleArticleText::KindName(int AKind)
{
    // KindOf limits the index to the known kinds before at() is called. The kind's number is the
    // index, so the texts must stay in the order of the enum.
    return SimpleArticleKindTexts.at(size_t(KindOf(AKind))).toString();
}

QString TSimpleArticleText::StateName(int AState)
{
    // Unlike a kind, an unknown state isn't mapped to a default. The check also keeps at() from
    // throwing on a negative or too large number.
    if (AState < 0 || AState >= int(SimpleArticleTodoStateTexts.size()))
        return QString();
    return SimpleArticleTodoStateTexts.at(size_t(AState)).toString();
}

TSimpleArticleKind TSimpleArticleText::KindOf(int AKind)
{
    return AKind == akNote ? akNote : AKind == akTodo ? akTodo : akKnowledge;
}

// ArticleID stays 0, which makes Save insert the article. The clock is read once so that both
// times are equal; Save replaces them with its own.
TSimpleArticle TSimpleArticleStore::NewArticle(TSimpleArticleKind AKind)
{
    TSimpleArticle article;
    article.ArticleKind = AKind;
    article.CreationDateTime = sa_d::Now();
    article.ModificationDateTime = article.CreationDateTime;
    return article;
}

int TSimpleArticleStore::Save(TSimpleArticle& AArticle, QString& AError)
{
    // An entry with neither title nor content holds nothing to find or read.
    if (AArticle.ArticleTitle.trimmed().isEmpty() && AArticle.Content.trimmed().isEmpty()) {
        AError = QStringLiteral("标题和内容不能都为空，请输入！");
        return 0;
    }
    const int oldKey = AArticle.ArticleID;
    const TDateTime now = sa_d::Now();
    // All corrections below go into this copy, so after a failed save the caller still has the
    // article exactly as entered.
    TSimpleArticle row = AArticle;
    row.ArticleKind = TSimpleArticleText::KindOf(row.ArticleKind);
    // Must follow the mapping of the kind, which it tests. A note with a state, or a to-do with a
    // number outside the range from tdNone to tdFininshed, is stored with tdNone.
    if (row.ArticleKind != akTodo || row.TodoState < tdNone || row.TodoState > tdFininshed)
        row.TodoState = tdNone;
    row.ModificationDateTime = now;
    // Uses the same moment as the modification time, so a new article starts with two equal times.
    if (oldKey <= 0)
        row.CreationDateTime = now;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // These columns are written by insert and update alike. The creation time is left out
            // here and added only for an insert, so an update can't overwrite the stored one.
            C.DB.ClearSqlTextAndParams();
            C.DB.AddInParam(QStringLiteral("ArticleKind"), row.ArticleKind);
            C.DB.AddInParam(QStringLiteral("GroupID"), row.GroupID);
            C.DB.AddInParam(QStringLiteral("ArticleTitle"), row.ArticleTitle);
            C.DB.AddInParam(QStringLiteral("Content"), row.Content);
            C.DB.AddInParam(QStringLiteral("TodoState"), row.TodoState);
            C.DB.AddInParam(QStringLiteral("ModificationDateTime"),
                QVariant::fromValue(TVarDateTime(row.ModificationDateTime)));
            if (oldKey > 0) {
                // If no row matches, the article was deleted in the meantime. That is reported as
                // a failure, since the text would otherwise be lost without a word.
                if (!C.DB.DoUpdate(sa_d::Table, QStringLiteral("ArticleID"), oldKey)
                    || C.DB.LastExecutionFailed() || C.DB.LastUpdateRowCount == 0)
                    return C.Fail(QStringLiteral("TSimpleArticle.DB_Update"),
                        C.DB.LastUpdateRowCount == 0 ? QStringLiteral("该记录已不存在") : QString());
                return true;
            }
            C.DB.AddInParam(QStringLiteral("CreatorEmployeeID"), 0);
            C.DB.AddInParam(
                QStringLiteral("CreationDateTime"), QVariant::fromValue(TVarDateTime(row.CreationDateTime)));
            // The empty name means that no other table is consulted when the next ArticleID is
            // chosen.
            const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(
                C.DB, sa_d::Table, QStringLiteral("ArticleID"), QString(), 1);
            if (key <= 0)
                return C.Fail(QStringLiteral("TSimpleArticle.DB_Insert"));
            // The key goes into the copy, so a transaction that fails afterwards leaves no unsaved
            // key in the caller's article.
            row.ArticleID = key;
            return true;
        },
        &AError);
    if (!ok)
        return 0;
    if (oldKey > 0) {
        // The stored creation time stays as it was.
        TSimpleArticle stored;
        // The caller's creation time may differ from the stored one, which the update didn't
        // touch, so it is read back. If this read fails, the caller's value stays and the save
        // still counts as done.
        if (stored.Load_ByID(oldKey))
            row.CreationDateTime = stored.CreationDateTime;
    }
    // Besides key and times, the caller also receives the corrected kind and state, so the object
    // matches what was stored.
    AArticle = row;
    return AArticle.ArticleID;
}

bool TSimpleArticleStore::Delete(int AArticleID, QString& AError)
{
    return TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            // The error state is read from C.DB right after the delete, before another statement
            // can replace it; C.Fail then makes the callback report the failure.
            if (!TJxcTable::DeleteByKey(sa_d::Table, QStringLiteral("ArticleID"), AArticleID)
                || C.DB.LastExecutionFailed())
                return C.Fail(QStringLiteral("TSimpleArticle.DB_Delete"));
            return true;
        },
        &AError);
}

TJxcListLoad TSimpleArticleLoads::All(int AKind)
{
    TJxcListLoad load = sa_d::KindSelect(AKind);
    load.Where << QStringLiteral("order by ArticleID");
    return load;
}

// Modification times keep their time of day, so EE must be the day after the last one wanted:
// 45000 and 45001 cover one full day, with 45000.99 inside and 45001 outside.
TJxcListLoad TSimpleArticleLoads::ByDateRange(int AKind, TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = sa_d::KindSelect(AKind);
    load.Where << QStringLiteral("and ModificationDateTime>=:SS and ModificationDateTime<:EE")
               << QStringLiteral("order by ModificationDateTime");
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    return load;
}

// Matches the article's own GroupID only; articles in groups below it aren't included.
TJxcListLoad TSimpleArticleLoads::ByGroupID(int AKind, int AGroupID)
{
    TJxcListLoad load = sa_d::KindSelect(AKind);
    load.Where << QStringLiteral(" and GroupID=:GroupID") << QStringLiteral("order by ArticleID");
    load.AddParam(QStringLiteral("GroupID"), AGroupID);
    return load;
}

TJxcListLoad TSimpleArticleLoads::ByKey(int AKind, const QString& AKey)
{
    // A blank key drops the title condition but not the kind, because All() also starts from
    // KindSelect.
    if (AKey.trimmed().isEmpty())
        return All(AKind);
    TJxcListLoad load = sa_d::KindSelect(AKind);
    // Only the title is searched, not the content. The group is joined with "and" because the kind
    // condition already opened the clause.
    TJxcLikeSql::AddGroup(load, QStringLiteral("and"), QStringLiteral("ArticleTitle"), AKey, &AnyDB());
    load.Where << QStringLiteral("order by ArticleID");
    return load;
}

// Useful for to-dos: Save stores tdNone for the other kinds, so asking for another state there
// finds none of the articles it saved.
TJxcListLoad TSimpleArticleLoads::ByTodoState(int AKind, int AState)
{
    TJxcListLoad load = sa_d::KindSelect(AKind);
    load.Where << QStringLiteral(" and TodoState=:TodoState") << QStringLiteral("order by ArticleID");
    load.AddParam(QStringLiteral("TodoState"), AState);
    return load;
}

void TSimpleArticleDataSet::Calc_Fields(TDataSet& ADataSet)
{
    TGroupDataSet::Calc_GroupName(ADataSet, QStringLiteral("GroupID"), QStringLiteral("Calc_GroupName"));
    // Calc_TodoState may be missing from a data set and is then skipped. A state without a text
    // shows as empty.
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_TodoState")))
        f->SetAsString(
            TSimpleArticleText::StateName(ADataSet.FieldByName(QStringLiteral("TodoState")).AsInteger()));
}
