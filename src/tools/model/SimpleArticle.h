#pragma once
// Simple articles: knowledge ("知识库"), notes ("笔记") and to-dos
// ("待办事宜") kept in one table, told apart by their kind. Saving is one
// transaction; the lists' loads always stay within one kind.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TDataSet;

struct TSimpleArticle {
    int ArticleID = 0;
    int ArticleKind = akKnowledge;
    int GroupID = 0;
    QString ArticleTitle;
    QString Content;
    int TodoState = tdNone;
    TDateTime CreationDateTime = 0;
    TDateTime ModificationDateTime = 0;

    // False for a key < 1 or no row.
    bool Load_ByID(int AArticleID);
};

class TSimpleArticleText {
public:
    TSimpleArticleText() = delete;
    // "知识库", "笔记", "待办事宜"; another value reads as knowledge.
    static QString KindName(int AKind);
    // "未处理", "正在处理", "√已完成"; "" for another value.
    static QString StateName(int AState);
    static TSimpleArticleKind KindOf(int AKind);
};

class TSimpleArticleStore {
public:
    TSimpleArticleStore() = delete;
    // A new article (ArticleID <= 0) gets the next key and is stamped with
    // now as creation and modification time; a stored one keeps its
    // creation time and gets now as modification time. Knowledge and notes
    // have no state. One transaction; the key, or 0 with AError. An entry
    // with neither title nor content is refused before anything is written.
    [[nodiscard]] static int Save(TSimpleArticle& AArticle, QString& AError);
    // A new article of the kind with now as its times, shown until saved.
    static TSimpleArticle NewArticle(TSimpleArticleKind AKind);
    [[nodiscard]] static bool Delete(int AArticleID, QString& AError);
};

class TSimpleArticleLoads {
public:
    TSimpleArticleLoads() = delete;
    static TJxcListLoad All(int AKind);
    // Modified within [SS, EE), ordered by modification time.
    static TJxcListLoad ByDateRange(int AKind, TDateTime SS, TDateTime EE);
    static TJxcListLoad ByGroupID(int AKind, int AGroupID);
    // Titles holding the key, case ignored; an empty key loads all.
    static TJxcListLoad ByKey(int AKind, const QString& AKey);
    static TJxcListLoad ByTodoState(int AKind, int AState);
};

class TSimpleArticleDataSet {
public:
    TSimpleArticleDataSet() = delete;
    // Calc_GroupName from the group cache, Calc_TodoState from TodoState.
    static void Calc_Fields(TDataSet& ADataSet);
};
