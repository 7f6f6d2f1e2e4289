#pragma once
// Talk records ("交流记录"): one conversation with a customer, its topic,
// what was said and the moment the user chose. Saving a talk is one
// transaction; its list loads and the reading text are built here.

#include "data/TableEntities.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

class TDataSet;

class TJxcFriendTalk : public TEntity_Jxc_FriendTalk {
    Q_GADGET
    PP_GADGET_META
public:
    // False for a key < 1 or no row (values kept).
    bool LoadFromDB_ByTalkID(int ATalkID);
};

class TJxcFriendTalkStore {
public:
    TJxcFriendTalkStore() = delete;
    // "交流内容不能为空！" when both topic and content are empty, else empty.
    static QString CheckText(const QString& ATopic, const QString& AContent);
    // FriendName from the friend cache (empty when not cached), then a new
    // talk (TalkID <= 0) inserted with a new key, or the stored one updated,
    // in one transaction. The talk's key, or 0 with AError.
    [[nodiscard]] static int Save(TJxcFriendTalk& ATalk, QString& AError);
    [[nodiscard]] static bool Delete(int ATalkID, QString& AError);
};

class TJxcFriendTalkText {
public:
    TJxcFriendTalkText() = delete;
    // The content on one line: every "\r\n" (and lone line break) a blank.
    static QString OneLine(const QString& AContent);
    // The moment from the date picker's day and the time picker's time of day.
    static TDateTime JoinMoment(TDateTime ADate, TDateTime ATime);
    // Every row of a talk data set, from the first: a line of 73 "=", "时间：",
    // "客户：", "主题：", an empty line, the content and two empty lines.
    // The data set's current row is kept.
    static QString BrowseText(TDataSet& ADataSet);
};

class TJxcFriendTalkLoads {
public:
    TJxcFriendTalkLoads() = delete;
    static TJxcListLoad All();
    static TJxcListLoad ByCreationDateTime(TDateTime SS, TDateTime EE);
    static TJxcListLoad ByFriendID(int AFriendID);
};
