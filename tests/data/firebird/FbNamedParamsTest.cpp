/*
 * Checks how fb::TranslateNamedParams rewrites SQL: a :name it recognises becomes a ? and the name
 * goes into the caller's list in order of appearance. Two table-driven tests compare the rewritten
 * text and the joined names, one for plain statements and one for statements that carry procedural
 * code. The last test passes a list that already has an entry.
 */
#include "data/firebird/FbNamedParams.h"

#include <gtest/gtest.h>

// A repeated name is listed once per placeholder, so :ID used twice gives X,ID,ID and values can
// be bound by position. Colons inside quotes, comments and q'...' literals stay as they are, and
// so do a::b, a colon followed by a space, and :1.
TEST(FbNamedParams, NamesBecomePlaceholdersInOrder)
{
    struct Case {
        const char* sql;
        const char* expected;
        const char* names; // comma-separated
    } cases[] = {
        {"select * from t where a = :A and b = :b_2", "select * from t where a = ? and b = ?", "A,b_2"},
        {"update t set x = :X where id = :ID or parent = :ID",
            "update t set x = ? where id = ? or parent = ?", "X,ID,ID"},
        {"insert into t (a,b) values (:a,:b)", "insert into t (a,b) values (?,?)", "a,b"},
        {"select :名称 from t", "select ? from t", "名称"},
        {"select ':no' || \"col:no\" from t where a=:yes", "select ':no' || \"col:no\" from t where a=?",
            "yes"},
        {"select 'it''s :no' from t where a = :yes", "select 'it''s :no' from t where a = ?", "yes"},
        {"select a -- :no here\n from t /* :nor\n here */ where b = :yes",
            "select a -- :no here\n from t /* :nor\n here */ where b = ?", "yes"},
        {"select a::b, x from t where c = : d and e = :1", "select a::b, x from t where c = : d and e = :1",
            ""},
        {"select $a$ from t where a = :a$b", "select $a$ from t where a = ?", "a$b"},
        {"select q'{it's :no}' from t where a = :yes", "select q'{it's :no}' from t where a = ?", "yes"},
        {"select q'(a:no)', q'<:no>', Q'!:no!' from t where a = :yes",
            "select q'(a:no)', q'<:no>', Q'!:no!' from t where a = ?", "yes"},
        {"select 'unterminated :x", "select 'unterminated :x", ""},
        {"select a from t where b = ?", "select a from t where b = ?", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, since the function appends and names from the case before would
        // stay in it.
        QStringList names;
        EXPECT_EQ(fb::TranslateNamedParams(QString::fromUtf8(c.sql), names).toStdString(), c.expected);
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), c.names) << c.sql;
    }
}

// In create trigger and recreate procedure a colon marks a variable of the body, so nothing is
// translated, even behind a leading comment. In execute block only the header's inputs become ?;
// the later :p and :r keep their colons, which leaves P,Q.
TEST(FbNamedParams, StoredCodeKeepsItsVariables)
{
    struct Case {
        const char* sql;
        const char* expected;
        const char* names;
    } cases[] = {
        {"create trigger t_bi for t before insert as begin new.id = :x; end",
            "create trigger t_bi for t before insert as begin new.id = :x; end", ""},
        {"/* head */ RECREATE procedure p returns (x int) as begin select 1 from rdb$database into :x; end",
            "/* head */ RECREATE procedure p returns (x int) as begin select 1 from rdb$database into :x; "
            "end",
            ""},
        {"execute block (p int = :P, q varchar(10) = :Q) returns (r int) as declare v int; begin v = :p; "
         "select 1 from rdb$database into :r; suspend; end",
            "execute block (p int = ?, q varchar(10) = ?) returns (r int) as declare v int; begin v = :p; "
            "select 1 from rdb$database into :r; suspend; end",
            "P,Q"},
        {"execute procedure p(:a)", "execute procedure p(?)", "a"},
    };
    for (const auto& c : cases) {
        QStringList names;
        EXPECT_EQ(fb::TranslateNamedParams(QString::fromUtf8(c.sql), names).toStdString(), c.expected);
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), c.names) << c.sql;
    }
}

TEST(FbNamedParams, NamesAreAppendedToTheCallersList)
{
    QStringList names = {QStringLiteral("earlier")};
    fb::TranslateNamedParams(QStringLiteral("select :a from t"), names);
    EXPECT_EQ(names, (QStringList {QStringLiteral("earlier"), QStringLiteral("a")}));
}
