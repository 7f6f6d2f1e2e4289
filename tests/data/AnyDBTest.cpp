// The database object on an embedded database: how statements are built,
// run and reported, parameters bound, scalars and lists read, callers'
// datasets filled, keys computed.

#include "AnyDBFixture.h"

#include "data/DataSet.h"
#include "data/firebird/FbStatement.h"
#include "utils/text/IntegerList.h"

#include <QDateTime>

#include <functional>

namespace anydbtest_detail {

using anydb_fixture::AnyDBTestBase;

// GoogleTest builds a new fixture object for each test, so rows, hooks and pending parameters do
// not carry over from one test to the next.
class DatabaseObject : public AnyDBTestBase { };

// Text and parameters collect in the object until a statement runs or they are cleared. Each added
// piece becomes one line ended by CR LF, which the exact comparisons below depend on.
TEST_F(DatabaseObject, BuildsTheStatementLineByLine)
{
    // SetSqlNewLine turns #39 into a quote, while AddSqlText on the next line leaves the same
    // three characters as they are. Text with quotes written as #39 must therefore go in through
    // the former.
    db.SetSqlNewLine(QStringLiteral("select * from t_X where A=#39x#39"));
    db.AddSqlText(QStringLiteral("and B<>#39"));
    // An empty text adds no line at all, not an empty pair of brackets that would break the
    // statement.
    db.SetNewSqlLineWithBracket(QString());
    db.SetNewSqlLineWithBracket(QStringLiteral("B>1"));
    db.AddSqlText(QStringLiteral("%s %d"), {QStringLiteral("order by"), 2});
    EXPECT_EQ(db.SqlText(),
        QStringLiteral("select * from t_X where A='x'\r\nand B<>#39\r\n(B>1)\r\norder by 2\r\n"));
    db.SetSqlText(QString());
    EXPECT_EQ(db.SqlText(), QString());

    // Data parameter names are compared without regard to case, so "a" replaces the value of "A"
    // and the list stays at one entry.
    db.SetInParamsValues(QStringLiteral("A"), 1);
    db.SetInParamsValues(QStringLiteral("a"), 2);
    EXPECT_EQ(db.InParamsValues(QStringLiteral("A")), QVariant(0));
    ASSERT_EQ(db.DataParameters().Count(), 1); // same name: replaced
    EXPECT_EQ(db.DataParameters().Items(0)->VariantValue(), QVariant(2));
    db.AddWhereParam(QStringLiteral("ID"), 1);
    db.AddWhereParam(QStringLiteral("ID"), 2);
    EXPECT_EQ(db.WhereParameters().Count(), 2); // where parameters always append

    // The results of the last run are planted by hand to tell the two clearing methods apart:
    // ClearSqlTextAndParams drops what is being built and leaves the row count at 3, ClearAll also
    // resets the count to -1 and empties the message.
    db.LastInsertRowCount = 3;
    db.LastExceptionMessage = QStringLiteral("old");
    db.ClearSqlTextAndParams();
    EXPECT_TRUE(db.DataParameters().IsEmpty());
    EXPECT_TRUE(db.WhereParameters().IsEmpty());
    EXPECT_EQ(db.LastInsertRowCount, 3);
    db.ClearAll();
    EXPECT_EQ(db.LastInsertRowCount, -1);
    EXPECT_TRUE(db.LastExceptionMessage.isEmpty());
}

// The keyword counts in any case and after a line break, but not as the tail of a longer word such
// as t_somewhere. The select builder depends on this answer to decide whether a where clause still
// has to be added.
TEST_F(DatabaseObject, DetectsWhereClauses)
{
    struct Case {
        const char* text;
        bool where;
    } cases[] = {
        {"select * from t where A=1", true}, {"select * from t\r\nWHERE A=1", true},
        {"select * from t\r\n where A=1", true}, {"select * from t", false},
        {"select * from t_somewhere", false},
        {"select * from t where\r\n", false}, // a blank must follow the keyword
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAnyDB::SqlHasWhere(QString::fromUtf8(c.text)), c.where) << c.text;
}

// The data parameters become the Set list in the order they were added, and the key name and value
// passed to DoUpdate become the where clause. After a successful run the text is empty again, so
// the next statement starts from nothing.
TEST_F(DatabaseObject, DoUpdateBuildsItsTextAndUpdatesTheRow)
{
    Insert(5, QStringLiteral("a"), 1);
    Insert(6, QStringLiteral("a"), 1);
    QStringList ran;
    // The hook is handed the text that ran, which can no longer be read from the object once
    // DoUpdate has cleared it. It is set after the two inserts, so the list holds the update
    // alone.
    db.SetAfterExecuteNonQuery([&ran](TAnyDB&, const QString& sql) { ran << sql; });
    db.AddInParam(QStringLiteral("A"), QStringLiteral("张三"));
    db.AddInParam(QStringLiteral("B"), 42);
    EXPECT_TRUE(db.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID"), 5));
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.first(), QStringLiteral("Update t_X Set A=:A,B=:B \r\n where ID=:ID\r\n"));
    EXPECT_EQ(db.LastUpdateRowCount, 1);
    EXPECT_EQ(
        connectionScalar(QStringLiteral("select A from t_X where ID=5")).toString(), QStringLiteral("张三"));
    // Row 6 began with the same values as row 5; its unchanged B shows that the key condition
    // reached the server.
    EXPECT_EQ(connectionScalar(QStringLiteral("select B from t_X where ID=6")).toInt(), 1);
    EXPECT_TRUE(db.SqlText().isEmpty());

    // A key that is not there: success with no row.
    db.AddInParam(QStringLiteral("B"), 7);
    // Zero means the statement ran and matched nothing. A refused statement gives -1 instead, so
    // callers must not treat the two alike.
    EXPECT_EQ(db.DoUpdate_ReturnAffectedRows(QStringLiteral("t_X"), QStringLiteral("ID"), 99), 0);
}

// A refusal is reported by a stop box, by the return value and by LastExecutionFailed. Unlike a
// statement that has run, a refused one leaves its text and parameters in the object.
TEST_F(DatabaseObject, UpdateAndDeleteWithoutWhereAreRefusedAndKept)
{
    Insert(1, QStringLiteral("a"), 1);
    db.AddInParam(QStringLiteral("A"), QStringLiteral("x"));
    // No where parameter has been added and the text holds no where, so the check stops the update
    // before it reaches the server.
    EXPECT_EQ(db.DoUpdate_ReturnAffectedRows(QStringLiteral("t_X")), -1);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("Update语句中Where条件不能为空"));
    EXPECT_EQ(ui.Messages.first().Caption, QString());
    EXPECT_EQ(ui.Messages.first().Flags, MsgFlags::IconStop);
    EXPECT_EQ(db.SqlText(), QStringLiteral("Update t_X Set A=:A \r\n"));
    EXPECT_EQ(db.DataParameters().Count(), 1);
    EXPECT_TRUE(db.LastExecutionFailed());
    EXPECT_EQ(
        connectionScalar(QStringLiteral("select A from t_X where ID=1")).toString(), QStringLiteral("a"));

    // The refused update is still held at this point, so it has to be dropped before a delete is
    // built.
    db.ClearSqlTextAndParams();
    EXPECT_FALSE(db.DoDelete(QStringLiteral("t_X")));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Delete语句中Where条件不能为空"));
    EXPECT_EQ(db.SqlText(), QStringLiteral("delete from t_X \r\n"));
    EXPECT_EQ(Count(), 1);

    // Without the box nothing is refused.
    EXPECT_TRUE(db.CheckSQL_UpdateDeleteExistWhere(false));
    db.ClearSqlTextAndParams();
    // Emptying a whole table has its own method, which runs without a where clause and without
    // asking. The message count at the end therefore stays at two, one for the refused update and
    // one for the refused delete.
    EXPECT_TRUE(db.DoDeleteAllRecords(QStringLiteral("t_X")));
    EXPECT_EQ(db.LastDeleteRowCount, 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(ui.Messages.size(), 2);
}

// DoDelete and DoExecNonQuery judge success differently. The first succeeds once the statement has
// run, whatever it matched; the second also wants at least one changed row.
TEST_F(DatabaseObject, InsertsUpdatesAndDeletesReportTheirRows)
{
    Insert(1, QStringLiteral("a"), 1);
    EXPECT_EQ(db.LastInsertRowCount, 1);
    Insert(2, QStringLiteral("b"), 2);

    // The return value alone cannot tell whether key 99 existed; LastDeleteRowCount, here 0, does.
    EXPECT_TRUE(db.DoDelete(QStringLiteral("t_X"), QStringLiteral("ID"), 99)); // no row: still success
    EXPECT_EQ(db.LastDeleteRowCount, 0);
    EXPECT_TRUE(db.DoDelete(QStringLiteral("t_X"), QStringLiteral("ID"), 2));
    EXPECT_EQ(db.LastDeleteRowCount, 1);
    // The table name alone as the text, then the where parameters.
    db.AddSqlText(QStringLiteral("t_X"));
    db.AddWhereParam(QStringLiteral("ID"), 1);
    EXPECT_TRUE(db.DoDelete());
    EXPECT_EQ(db.LastDeleteRowCount, 1);
    EXPECT_EQ(Count(), 0);

    // A statement that changes nothing is no success for DoExecNonQuery.
    EXPECT_FALSE(db.DoExecNonQuery(QStringLiteral("update t_X set B=1 where ID=1")));
    // The empty message separates "ran but changed nothing" from a real error, as both give false.
    EXPECT_TRUE(db.LastExceptionMessage.isEmpty());
}

// The statement and its values survive a failed attempt, so a caller can change just the key and
// try again.
TEST_F(DatabaseObject, InsertHoldSqlKeepsTheStatementForAnotherAttempt)
{
    Insert(1, QStringLiteral("a"), 1);
    db.AddInParam(QStringLiteral("ID"), 1);
    db.AddInParam(QStringLiteral("A"), QStringLiteral("b"));
    // Key 1 is taken by the row inserted above, so the server rejects the statement. The failure
    // must leave both the text and the parameters in place for the second call.
    EXPECT_FALSE(db.DoInsertHoldSQL(QStringLiteral("t_X"))); // duplicate key
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_EQ(db.SqlText(), QStringLiteral("Insert Into t_X(ID,A) Values(:ID,:A)\r\n"));
    // This replaces the held value of ID, while A keeps 'b' from the failed attempt. The second
    // call also copes with the text left behind by the first, and the table ends with keys 1 and
    // 2.
    db.AddInParam(QStringLiteral("ID"), 2);
    EXPECT_TRUE(db.DoInsertHoldSQL(QStringLiteral("t_X")));
    EXPECT_EQ(db.LastInsertRowCount, 1);
    EXPECT_EQ(Count(), 2);
}

// A database error does not leave these methods as an exception. It shows in the return value, in
// LastExceptionMessage and in one call of the exception event, and the failed text is cleared.
TEST_F(DatabaseObject, ABadStatementReportsWithoutRaising)
{
    QStringList actions;
    db.SetExceptionEvent([&actions](TAnyDB&, const QString& action, const QString&) { actions << action; });

    EXPECT_FALSE(db.DoExecNonQuery(QStringLiteral("insert into t_Nowhere values (1)")));
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_TRUE(db.LastExecutionFailed());
    EXPECT_TRUE(db.SqlText().isEmpty());

    // A failed select still returns a dataset object, only a closed one. Callers must therefore
    // ask Active(), since a test for null tells them nothing.
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(QStringLiteral("select nothing from t_X"));
    ASSERT_NE(ds, nullptr);
    EXPECT_FALSE(ds->Active());
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());

    bool ok = true;
    // The zero is just a fallback here, and the ok flag is what marks the failure. DoSelect_Scalar
    // below has no such flag: its 0 looks like a real value unless LastExceptionMessage is read
    // too.
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select nothing from t_X"), ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select nothing from t_X")), QVariant(0));

    // Four failed statements give four events in the order they ran. The action names belong to
    // the layer that talks to the server, not to the method the caller used, so both scalar calls
    // report the same name.
    EXPECT_EQ(actions,
        QStringList({QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteNonQuery"),
            QStringLiteral("TAnyDB_Firedac.Virtual_DoSelect_DataSet"),
            QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteScalar"),
            QStringLiteral("TAnyDB_Firedac.Virtual_ExecuteScalar")}));

    // The next good statement starts clean.
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_X"), ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(db.LastExceptionMessage.isEmpty());
}

// Table and field names become part of the statement text and cannot be bound like values. They
// are checked before anything runs: a name must have the form of an identifier and must also exist
// in the database.
TEST_F(DatabaseObject, NamesThatAreNoIdentifiersOrNoTablesAreRefused)
{
    Insert(1, QStringLiteral("a"), 1);
    // Counts the non-query statements that get as far as running. It is set after the first insert
    // and must still be 0 at the end, which shows that the refusals came before execution.
    int ran = 0;
    db.SetAfterExecuteNonQuery([&ran](TAnyDB&, const QString&) { ++ran; });
    // The first two names fail on their form. The third is well formed and fails because the
    // database has no such table, hence the other reason.
    struct Case {
        const char* table;
        const char* reason;
    } cases[] = {
        {"t_X; delete from t_X", "表名不合法"},
        {"t_X where 1=1 --", "表名不合法"},
        {"t_Nowhere", "表不存在"},
    };
    for (const Case& c : cases) {
        db.AddInParam(QStringLiteral("ID"), 9);
        EXPECT_FALSE(db.DoInsert(QString::fromUtf8(c.table))) << c.table;
        EXPECT_TRUE(db.LastExceptionMessage.contains(QString::fromUtf8(c.reason)))
            << db.LastExceptionMessage.toStdString();
        EXPECT_TRUE(db.SqlText().isEmpty());
        EXPECT_FALSE(db.DoDeleteAllRecords(QString::fromUtf8(c.table))) << c.table;
        // The last argument is what comes back when no count can be made. A value such as -7,
        // which no count can have, lets the caller tell a refusal from an empty table.
        EXPECT_EQ(db.GetRecordCount_ByTableName(QString::fromUtf8(c.table), -7), -7);
    }
    // Field names go through the same check: "Nope" is a proper identifier but no column of t_X.
    EXPECT_FALSE(db.DoSelect_ExistRecord(QStringLiteral("t_X"), QStringLiteral("Nope"), 1));
    EXPECT_TRUE(db.LastExceptionMessage.contains(QStringLiteral("字段不存在")));
    EXPECT_FALSE(db.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID or 1=1"), 1));
    // This method takes no fallback value, so a refused field name gives the same 0 as a key
    // without rows.
    EXPECT_EQ(db.GetRecordCount_ByForeignID(QStringLiteral("t_X"), QStringLiteral("B) or (1=1"), 1), 0);

    // A Like field list that could carry SQL makes the statement fail unrun.
    db.AddSqlText(QStringLiteral("select ID from t_X"));
    db.AddSQLText_Where_Likes(QStringLiteral("Name) or (1=1"), QStringLiteral("x"));
    // AddSQLText_Where_Likes has no result that is looked at here. The refused field list shows up
    // when the select is run, as a closed dataset with the reason in LastExceptionMessage.
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    EXPECT_FALSE(ds->Active());
    EXPECT_TRUE(db.LastExceptionMessage.contains(QStringLiteral("查询字段名不合法")));

    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Count(), 1);
    // Refusals do not stick to the next statement.
    EXPECT_EQ(db.GetRecordCount_ByTableName(QStringLiteral("t_X"), -7), 1);
}

// A list of fields and one search key become a bracketed group of conditions joined by "or". Both
// sides are compared in upper case, which makes the search blind to case.
TEST_F(DatabaseObject, LikeConditionsFilterRows)
{
    // Row 1 matches through Name, row 2 through Remark, row 4 between Chinese characters, and row
    // 3 not at all. The result 1, 2, 4 therefore needs both fields.
    Insert(1, QStringLiteral("a"), 1, QStringLiteral("xAbCx"), QString());
    Insert(2, QStringLiteral("a"), 1, QStringLiteral("none"), QStringLiteral("..abc.."));
    Insert(3, QStringLiteral("a"), 1, QStringLiteral("none"), QStringLiteral("none"));
    Insert(4, QStringLiteral("a"), 1, QStringLiteral("张abc三"), QString());

    db.AddSqlText(QStringLiteral("select ID from t_X"));
    // The blanks around the key are dropped, the rest is raised to upper case and wrapped in
    // percent signs, so " abc " is bound as %ABC%, once for each field.
    db.AddSQLText_Where_Likes(QStringLiteral("Name,Remark"), QStringLiteral(" abc "));
    // The cast gives each placeholder 8191 characters whatever the column holds, so a key longer
    // than the column can still be bound. The escape character is a single backslash in the SQL;
    // the doubled one is C++ notation.
    EXPECT_EQ(db.SqlText(),
        QStringLiteral(
            "select ID from t_X\r\n where ((Upper(Name) Like cast(:Key0 as varchar(8191)) escape '\\') or "
            "(Upper(Remark) Like cast(:Key1 as varchar(8191)) escape '\\'))\r\n"));
    ASSERT_EQ(db.WhereParameters().Count(), 2);
    EXPECT_EQ(db.WhereParameters().FindParam(QStringLiteral("Key0"))->VariantValue(),
        QVariant(QStringLiteral("%ABC%")));
    EXPECT_EQ(db.WhereParameters().FindParam(QStringLiteral("Key1"))->VariantValue(),
        QVariant(QStringLiteral("%ABC%")));
    db.AddSqlText(QStringLiteral("order by ID"));
    TIntegerList ids;
    // An empty statement argument means "run the text collected so far", here the select with its
    // conditions and the order clause added last.
    db.DoSelect_IntegerList(QString(), ids);
    EXPECT_EQ(ids.ToList(), QList<int>({1, 2, 4}));

    // Sender and receiver groups share Key0...; an empty list adds nothing.
    db.AddSqlText(QStringLiteral("select ID from t_X"));
    // The field list is tidied before use: blanks, the stray "?" and the empty entry after the
    // comma go, and "Name" and "name" count as one field. One condition is left.
    db.AddSQLText_Where_Likes(QStringLiteral(" Name ?| name ,"), QStringLiteral("  none "));
    // Numbering starts again at Key0 for the new group. As values are bound by name, both groups
    // end up with the same pattern, which fits because both search for "none".
    db.AddSQLText_Or_Likes(QStringLiteral("Remark"), QStringLiteral("none"));
    db.AddSQLText_And_Likes(QString(), QStringLiteral("x"));
    EXPECT_EQ(db.SqlText(),
        QStringLiteral("select ID from t_X\r\n where ((Upper(Name) Like cast(:Key0 as varchar(8191)) escape "
                       "'\\'))\r\n or "
                       "((Upper(Remark) Like cast(:Key0 as varchar(8191)) escape '\\'))\r\n"));
    // Rows 2 and 3 have "none" in Name, and row 3 has it in Remark as well. The "or" yields each
    // row once, so the count is 2.
    EXPECT_EQ(db.DoSelect_IntegerList(QString(), ids), 2);
}

// A search key loses one "%" at its start and one at its end; the "%" and
// "_" inside it are wildcards, a "\\" is itself. The key is a bound value:
// nothing typed becomes part of the statement.
TEST_F(DatabaseObject, SearchKeysKeepTheirInnerWildcards)
{
    // The six names differ in the characters that matter to Like or to SQL itself: an underscore,
    // a percent sign, a backslash and quotes.
    Insert(1, QStringLiteral("a"), 1, QStringLiteral("A_1"), QString());
    Insert(2, QStringLiteral("a"), 1, QStringLiteral("AB1"), QString());
    Insert(3, QStringLiteral("a"), 1, QStringLiteral("50%off"), QString());
    Insert(4, QStringLiteral("a"), 1, QStringLiteral("50 off"), QString());
    Insert(5, QStringLiteral("a"), 1, QStringLiteral("C:\\x"), QString());
    Insert(6, QStringLiteral("a"), 1, QStringLiteral("x' or '1'='1"), QString());
    // "a_1" finds rows 1 and 2, since the underscore stands for any one character. "%%off" loses
    // one leading percent sign and keeps the other as a wildcard. "\\%" loses its last character,
    // and the backslash left over is searched for as itself, which finds row 5. "%" shrinks to an
    // empty key, which all six rows match.
    const struct {
        QString key;
        QList<int> ids;
    } cases[] = {
        {QStringLiteral("a_1"), {1, 2}},
        {QStringLiteral("0%o"), {3, 4}},
        {QStringLiteral("%"), {1, 2, 3, 4, 5, 6}},
        {QStringLiteral(" %% "), {1, 2, 3, 4, 5, 6}},
        {QStringLiteral("%50%o%"), {3, 4}},
        {QStringLiteral("%AB1%"), {2}},
        {QStringLiteral("%%off"), {3, 4}},
        {QStringLiteral(":\\"), {5}},
        {QStringLiteral("\\%"), {5}},
        {QStringLiteral("' or '1'='1"), {6}},
        {QStringLiteral("1"), {1, 2, 6}},
    };
    for (const auto& c : cases) {
        // There is no clearing between the keys. Each select leaves the object ready for the next
        // one, so the text and the key of one round do not mix with those of another.
        db.AddSqlText(QStringLiteral("select ID from t_X"));
        db.AddSQLText_Where_Likes(QStringLiteral("Name"), c.key);
        db.AddSqlText(QStringLiteral("order by ID"));
        TIntegerList ids;
        db.DoSelect_IntegerList(QString(), ids);
        EXPECT_EQ(db.LastExceptionMessage, QString()) << c.key.toStdString();
        EXPECT_EQ(ids.ToList(), c.ids) << c.key.toStdString();
    }
    // LikeKey trims first and strips afterwards, so the outer percent signs are found behind the
    // blanks: " %ab%c% " becomes AB%C. In the pattern call below, a limit of 5 includes the two
    // percent signs and leaves three places; A and _ take two, and the escaped backslash needs two
    // more, so it is dropped whole.
    EXPECT_EQ(TAnyDB::LikeKey(QStringLiteral(" %ab%c% ")), QStringLiteral("AB%C"));
    // Cut before an escaped character, never between it and its escape.
    EXPECT_EQ(TAnyDB::LikePattern(QStringLiteral("A_\\B"), 5), QStringLiteral("%A_%"));
}

// For a column whose length is known, the whole pattern is cut to that length, percent signs
// included. Other columns keep the key up to the general limit.
TEST_F(DatabaseObject, LikeKeysAreCutToFitKnownVarcharLengths)
{
    // Lengths are looked up by column name alone. Loading the list is a precondition for the cuts
    // checked below, so the two lengths used are asserted first.
    ASSERT_TRUE(db.VarcharFieldList().LoadFromRES());
    ASSERT_EQ(db.VarcharFieldList().GetFieldLength(QStringLiteral("TemplateName")), 30);
    ASSERT_EQ(db.VarcharFieldList().GetFieldLength(QStringLiteral("Name")), 50);
    const QString key = QString(40, u'k');
    // The prefix "T." does not hinder the lookup of TemplateName. With 40 letters the full pattern
    // has 42 characters: too many for TemplateName with its 30, but not for Name with its 50.
    db.AddSQLText_Where_Likes(QStringLiteral("T.TemplateName|Name|A"), key);
    // Of the 30 characters two are percent signs, which leaves 28 of the 40 letters.
    EXPECT_EQ(db.WhereParameters().FindParam(QStringLiteral("Key0"))->VariantValue().toString(),
        u'%' + QString(28, u'K') + u'%');
    EXPECT_EQ(db.WhereParameters().FindParam(QStringLiteral("Key1"))->VariantValue().toString(),
        u'%' + QString(40, u'K') + u'%');

    // A column the list does not know (A holds 20) is searched for a key as
    // long as it, or longer, without failing; no pattern is wider than the
    // placeholder.
    Insert(1, QString(20, u'k'), 1);
    // The stored text is 20 letters long. A key of 20 finds it although the pattern, at 22, is
    // wider than the column; 21 and 300 letters find nothing, yet must not raise an error.
    for (const int length : {20, 21, 300}) {
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("select ID from t_X"));
        db.AddSQLText_Where_Likes(QStringLiteral("A"), QString(length, u'k'));
        TIntegerList ids;
        db.DoSelect_IntegerList(QString(), ids);
        EXPECT_EQ(db.LastExceptionMessage, QString()) << length;
        EXPECT_EQ(ids.ToList(), length <= 20 ? QList<int>({1}) : QList<int>()) << length;
    }
    // The limit covers the percent signs too, so 9000 letters give a pattern of exactly
    // LikePatternMaxLength characters.
    EXPECT_EQ(TAnyDB::LikePattern(QString(9000, u'k')).size(), TAnyDB::LikePatternMaxLength);
}

// How a value is bound follows from the type it is given in, and for a double also from the
// parameter's name. Each value is written through the object and read back to show that nothing is
// lost on either way.
TEST_F(DatabaseObject, ValuesAreBoundByNameAndKind)
{
    const TDateTime when = dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(13, 45, 12, 345);
    db.AddInParam(QStringLiteral("ID"), 1);
    // The value carries no sign of being a date. The name, ending in DateTime, makes it a
    // timestamp.
    db.AddInParam(QStringLiteral("OrderDateTime"), double(when)); // a plain double
    // The first argument holds the digits and the second the number of decimals, so this is
    // 12345678901234.5678. Its 18 digits are more than a double can hold exactly, so a detour
    // through floating point would show in the text read back.
    db.AddInParam(QStringLiteral("Price"), QVariant::fromValue(TBcd(123456789012345678LL, 4)));
    db.AddInParam(QStringLiteral("Flag"), true); // a SMALLINT flag
    db.AddInParam(QStringLiteral("A"), QStringLiteral("中文😀"));
    db.DataParameters().AddParam_Memo(
        QStringLiteral("Memo"), QStringLiteral("收件人：张三😀") + QString(5000, u'长'));
    // The length must be given, because the first byte is zero and would otherwise end the data at
    // once.
    db.DataParameters().AddParam_Stream(QStringLiteral("Pic"), QByteArray("\x00\x01\xff", 3));
    db.AddInParam(QStringLiteral("Code"), QStringLiteral("AB"));
    ASSERT_TRUE(db.DoInsert(QStringLiteral("t_X"))) << db.LastExceptionMessage.toStdString();

    // The hour is taken by the server itself and read around the object under test, so a mistake
    // made the same way in writing and reading cannot hide.
    EXPECT_EQ(
        connectionScalar(QStringLiteral("select extract(hour from OrderDateTime) from t_X")).toInt(), 13);
    EXPECT_EQ(db.DoSelect_ScalarDateTime(QStringLiteral("select OrderDateTime from t_X")), when);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Price from t_X")),
        QStringLiteral("12345678901234.5678"));
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select Flag from t_X")), 1);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select A from t_X")), QStringLiteral("中文😀"));
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Memo from t_X")),
        QStringLiteral("收件人：张三😀") + QString(5000, u'长'));
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select Pic from t_X")).toByteArray(),
        QByteArray("\x00\x01\xff", 3));
    // The column is char(6), which the server pads with blanks; the text read back comes without
    // them.
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Code from t_X")), QStringLiteral("AB"));

    // A double not named ...DateTime goes as a number.
    db.AddInParam(QStringLiteral("Price"), 0.125);
    EXPECT_TRUE(db.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID"), 1));
    // The column keeps four decimals, so 0.1250 is stored, and the closing zero is dropped in the
    // text.
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Price from t_X")), QStringLiteral("0.125"));
    // An empty memo binds nothing: the column becomes NULL.
    db.DataParameters().AddParam_Memo(QStringLiteral("Memo"), QString());
    EXPECT_TRUE(db.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID"), 1));
    EXPECT_TRUE(connectionScalar(QStringLiteral("select Memo from t_X")).isNull());
}

TEST_F(DatabaseObject, AWhereParameterWinsOverADataParameterOfTheSameName)
{
    Insert(5, QStringLiteral("a"), 1);
    Insert(99, QStringLiteral("a"), 1);
    // The same name is given three values: 99 as a data parameter, then 4 and 5 as where
    // parameters. The where parameters are looked at first and the last of them counts, so the
    // statement runs with 5.
    db.AddSqlText(QStringLiteral("update t_X set B=7 where ID=:ID"));
    db.AddInParam(QStringLiteral("ID"), 99);
    db.AddWhereParam(QStringLiteral("ID"), 4);
    db.AddWhereParam(QStringLiteral("ID"), 5); // the one added last
    EXPECT_TRUE(db.DoUpdate());
    EXPECT_EQ(db.LastUpdateRowCount, 1);
    EXPECT_EQ(connectionScalar(QStringLiteral("select B from t_X where ID=5")).toInt(), 7);
    // Row 99 would have been changed had the data parameter won.
    EXPECT_EQ(connectionScalar(QStringLiteral("select B from t_X where ID=99")).toInt(), 1);
}

// A where parameter has two uses. If the text already has a where clause it just supplies the
// value for the placeholder; if not, a clause is also built from its name.
TEST_F(DatabaseObject, SelectsGetTheWhereClauseOnlyWhenTheyHaveNone)
{
    // B becomes 1, 0, 1 for the keys 1 to 3.
    for (int i = 1; i <= 3; ++i)
        Insert(i, QStringLiteral("a"), i % 2);
    db.AddSqlText(QStringLiteral("Select ID from t_X"));
    db.AddSqlText(QStringLiteral("where B=:B"));
    db.AddSqlText(QStringLiteral("order by ID"));
    db.AddWhereParam(QStringLiteral("B"), 1);
    // Adding a second where after "order by" would make the statement invalid. The existing clause
    // is recognised at the start of its own line, and rows 1 and 3 are returned.
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    ASSERT_TRUE(ds->Active()) << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(ds->RecordCount(), 2);

    // This text has no where, so the field name and value passed along become the condition ID=2.
    ds = db.DoSelect_DataSet(QStringLiteral("select * from t_X"), QStringLiteral("ID"), 2);
    ASSERT_TRUE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("A")).AsString(), QStringLiteral("a"));
    EXPECT_EQ(ds->Fields(0)->FieldName(), QStringLiteral("ID"));

    // The clause is added to a scalar select in the same way; row 2 is the one with B equal to 0.
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_X"), QStringLiteral("B"), 0), 1);
}

// The conversion from database value to C++ type happens after the select has run, so a scalar
// read can fail although the statement was fine. The ok flag covers both kinds of failure.
TEST_F(DatabaseObject, ScalarsConvertAndTellFailureFromZero)
{
    Insert(1, QStringLiteral("abc"), 0);
    bool ok = false;
    // rdb$database is Firebird's system table with exactly one row, which makes it fit for
    // selecting constants. No row and NULL both count as a good 0, while 3000000000, beyond the
    // 2147483647 an int can hold, is a failure and not a wrapped number.
    struct Case {
        const char* sql;
        int value;
        bool ok;
    } ints[] = {
        {"select B from t_X", 0, true},
        {"select ID from t_X where ID=2", 0, true}, // no row
        {"select cast(null as integer) from rdb$database", 0, true},
        {"select cast(2.5 as numeric(9,2)) from rdb$database", 2, true}, // half to even
        {"select '17' from rdb$database", 17, true},
        {"select A from t_X", 0, false}, // text that is no number
        {"select cast(3000000000 as bigint) from rdb$database", 0, false},
    };
    QStringList actions;
    db.SetExceptionEvent([&actions](TAnyDB&, const QString& action, const QString&) { actions << action; });
    for (const Case& c : ints) {
        EXPECT_EQ(db.DoSelect_ScalarInt(QString::fromUtf8(c.sql), ok), c.value) << c.sql;
        EXPECT_EQ(ok, c.ok) << c.sql;
    }
    // Two of the seven cases cannot be converted, so there are two events. They carry the name of
    // the converting method, including its leading blank, because the statements themselves ran
    // without error.
    EXPECT_EQ(actions,
        QStringList(
            {QStringLiteral(" TAnyDB.DoSelect_ScalarInt"), QStringLiteral(" TAnyDB.DoSelect_ScalarInt")}));

    EXPECT_DOUBLE_EQ(
        db.DoSelect_ScalarFloat(QStringLiteral("select cast(12.5 as numeric(9,2)) from rdb$database")), 12.5);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select cast(12.5 as numeric(9,2)) from rdb$database")),
        QStringLiteral("12.5"));
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select cast(null as varchar(5)) from rdb$database")),
        QString());
    EXPECT_EQ(db.DoSelect_ScalarDateTime(
                  QStringLiteral("select cast('2023-12-27 08:30:00' as timestamp) from rdb$database")),
        dtv::EncodeDate(2023, 12, 27) + dtv::EncodeTime(8, 30, 0, 0));
    // A date arrives as its own variant type, so callers can tell it from a plain number.
    const QVariant v
        = db.DoSelect_Scalar(QStringLiteral("select cast('2023-12-27' as date) from rdb$database"));
    EXPECT_EQ(v.typeId(), qMetaTypeId<TVarDateTime>());

    // The values 5 and 6 serve as markers: without a row the method returns false and leaves the
    // caller's variables alone.
    QVariant v1 = 5, v2 = 6;
    db.AddSqlText(QStringLiteral("select ID, A from t_X where ID=2"));
    EXPECT_FALSE(db.DoSelect_ScalarVariant(v1, v2));
    EXPECT_EQ(v1, QVariant(5)); // untouched without a row
    db.AddSqlText(QStringLiteral("select ID, A from t_X where ID=1"));
    EXPECT_TRUE(db.DoSelect_ScalarVariant(v1, v2));
    EXPECT_EQ(v1.toInt(), 1);
    EXPECT_EQ(v2.toString(), QStringLiteral("abc"));
}

// Several methods ask the same kind of question under different names; each builds its condition
// from a field name and a bound value.
TEST_F(DatabaseObject, ExistenceAndCounts)
{
    Insert(1, QStringLiteral("a"), 3);
    Insert(2, QStringLiteral("b"), 3);
    EXPECT_TRUE(db.DoSelect_ExistRecord(QStringLiteral("t_X"), QStringLiteral("A"), QStringLiteral("b")));
    EXPECT_FALSE(db.DoSelect_ExistRecord(QStringLiteral("t_X"), QStringLiteral("A"), QStringLiteral("c")));
    EXPECT_TRUE(db.IsExistRecord_ByFieldNameValue(QStringLiteral("t_X"), QStringLiteral("B"), 3));
    EXPECT_FALSE(db.IsExistFieldValue(QStringLiteral("t_X"), QStringLiteral("B"), 4));
    EXPECT_EQ(db.GetRecordCount_ByForeignID(QStringLiteral("t_X"), QStringLiteral("B"), 3), 2);
    // The last argument, -1, is the fallback for a count that fails. It does not come into play,
    // as ID 2 exists.
    EXPECT_EQ(db.GetRecordCount_ByTableName(QStringLiteral("t_X"), QStringLiteral("ID"), 2, -1), 1);
    // The waiting parameter narrows the next count to the row with A equal to 'a', and running
    // that count uses it up. The same call right after it therefore sees both rows.
    db.AddWhereParam(QStringLiteral("A"), QStringLiteral("a"));
    EXPECT_EQ(db.GetRecordCount_ByTableName(QStringLiteral("t_X"), -1), 1); // pending where parameters apply
    EXPECT_EQ(db.GetRecordCount_ByTableName(QStringLiteral("t_X"), -1), 2);
}

TEST_F(DatabaseObject, ListsFromTheFirstColumns)
{
    // The keys run from 1 to 10 and B from 0 to 9, so B is the key less one. The text a has the
    // keys 2, 4, 6 and 10, b has 1 and 5, c has 3 and 9, d has 7 and e has 8.
    const char* names[] = {"b", "a", "c", "a", "b", "a", "d", "e", "c", "a"};
    for (int i = 0; i < 10; ++i)
        Insert(i + 1, QString::fromLatin1(names[i]), i);

    TStringList lines;
    // The entry "old" must be gone afterwards: filling a list replaces its content, and the return
    // value is the number of rows read.
    lines.Add(QStringLiteral("old"));
    EXPECT_EQ(db.DoSelect_Strings(QStringLiteral("select A from t_X where ID<=3 order by ID"), lines), 3);
    EXPECT_EQ(lines.ToStringList(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(db.DoSelect_Strings(QStringLiteral("select A from t_X"), lines, QStringLiteral("ID"), 7), 1);
    EXPECT_EQ(
        db.DoSelect_StringList(QStringLiteral("select A from t_X where ID>8 order by ID"))->ToStringList(),
        QStringList({"c", "a"}));

    // name=value: a later name overwrites, an empty value removes.
    Exec(QStringLiteral("update t_X set Remark=cast(ID as varchar(5))"));
    Exec(QStringLiteral("update t_X set Remark='' where ID=7"));
    // The first column gives the name and the second the value. In key order a is set to 2, 4, 6
    // and at last 10, and b to 1 and then 5; d has an empty value, so no entry is left for it.
    std::unique_ptr<TStringList> values
        = db.DoSelect_ValueList(QStringLiteral("select A, Remark from t_X order by ID"));
    EXPECT_EQ(values->Values(QStringLiteral("a")), QStringLiteral("10"));
    EXPECT_EQ(values->Values(QStringLiteral("b")), QStringLiteral("5"));
    EXPECT_EQ(values->IndexOfName(QStringLiteral("d")), -1);
    // With a single column there is no value to pair with the name, so the list stays empty.
    EXPECT_EQ(db.DoSelect_ValueList(QStringLiteral("select A from t_X"))->Count(), 0);

    // The keys 2, 4, 6 and 10 hold a, and B is one less each time.
    EXPECT_EQ(db.DoSelect_IntegerList(QStringLiteral("select B from t_X where A='a' order by ID"))->ToList(),
        QList<int>({1, 3, 5, 9}));
    EXPECT_EQ(
        db.DoSelect_IntegerList(QStringLiteral("select B from t_X"), QStringLiteral("A"), QStringLiteral("e"))
            ->ToList(),
        QList<int>({7}));

    TStringList frequent;
    // A limit of 0 still gives one text, the most frequent, which is a with four rows.
    EXPECT_TRUE(db.DoSelect_Strings_FrequentlyUsed(frequent, QStringLiteral("A"), QStringLiteral("t_X"), 0));
    EXPECT_EQ(frequent.ToStringList(), QStringList({"a"}));
    EXPECT_TRUE(db.DoSelect_Strings_FrequentlyUsed(frequent, QStringLiteral("A"), QStringLiteral("t_X"), 3));
    // a (4), b (2), c (2): sorted by text, not by frequency.
    EXPECT_EQ(frequent.ToStringList(), QStringList({"a", "b", "c"}));
}

// The caller owns the dataset, and the object fills it and leaves its own select with it. This is
// why the dataset can later run that select again by itself.
TEST_F(DatabaseObject, CallersDatasetsAreFilledAndReopenedWithFreshRows)
{
    Insert(1, QStringLiteral("a"), 10);
    TDataSet plain;
    EXPECT_TRUE(db.OpenDataSet(&plain, QStringLiteral("select ID, A, B, A from t_X")));
    EXPECT_TRUE(db.SqlText().isEmpty());
    ASSERT_TRUE(plain.Active());
    // Field names within a dataset are kept distinct: the second column called A appears as A_1,
    // and FieldByName("A") still has one answer.
    EXPECT_EQ(plain.FieldNames(), QStringList({"ID", "A", "B", "A_1"}));
    EXPECT_EQ(plain.FieldByName(QStringLiteral("B")).AsInteger(), 10);

    // Persistent fields with a calculated one keep their look.
    TDataSet shaped;
    // Fields added before opening decide the shape of the dataset. Columns selected beyond them
    // are not added, so the count stays at three although the table has twelve columns.
    shaped.AddField(QStringLiteral("A"), ftString, 20)->SetDisplayLabel(QStringLiteral("名称"));
    shaped.AddField(QStringLiteral("B"), ftInteger);
    shaped.AddCalcField(QStringLiteral("Twice"), ftInteger);
    // Called for a row to work out the field that is not stored; with B at 10 it gives the 20
    // checked below.
    shaped.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("Twice"))
            .SetAsInteger(2 * ds.FieldByName(QStringLiteral("B")).AsInteger());
    };
    EXPECT_TRUE(db.OpenDataSet_ByID(&shaped, QStringLiteral("t_X"), QStringLiteral("ID"), 1));
    EXPECT_EQ(shaped.FieldCount(), 3);
    EXPECT_EQ(shaped.FieldByName(QStringLiteral("A")).DisplayLabel(), QStringLiteral("名称"));
    EXPECT_EQ(shaped.FieldByName(QStringLiteral("Twice")).AsInteger(), 20);

    // Closing and opening again runs the select again.
    Insert(2, QStringLiteral("b"), 20);
    // The second row went in while the dataset still held the old result. Closing drops those
    // rows, and opening fetches from the database again.
    plain.Close();
    ASSERT_TRUE(plain.Open()) << plain.LastError().toStdString();
    EXPECT_EQ(plain.RecordCount(), 2);

    TDataSet empty;
    // Gives the fields of a table without its rows, here the twelve columns of t_X.
    EXPECT_TRUE(db.OpenDataSet_NoRecord(&empty, QStringLiteral("t_X")));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.FieldCount(), 12);
    // With two tables the columns of both are joined, 24 in all. As both are t_X, the second set
    // gets numbered names such as ID_1.
    EXPECT_TRUE(db.OpenDataSet_NoRecord(&empty, QStringLiteral("t_X"), QStringLiteral("t_X")));
    EXPECT_EQ(empty.FieldCount(), 24);
    EXPECT_NE(empty.FindField(QStringLiteral("ID_1")), nullptr);

    db.AddSqlText(QStringLiteral("select * from t_X"));
    // Without a dataset there is nothing to fill, so the call fails. The pending select is dropped
    // all the same and cannot leak into the next statement.
    EXPECT_FALSE(db.OpenDataSet(nullptr));
    EXPECT_TRUE(db.SqlText().isEmpty());
    EXPECT_FALSE(db.OpenDataSet(&plain, QStringLiteral("select nothing from t_X")));
    // The dataset was open before this call. A failed select leaves it closed, so old rows cannot
    // be taken for the new result.
    EXPECT_FALSE(plain.Active());

    // A dataset outliving its connection refuses to reopen.
    TDataSet orphan;
    {
        // The connection is declared before the object bound to it, so it is destroyed after it
        // when the block ends.
        TAnyDBConnection other;
        TAnyDB_Firedac_Firebird otherDb;
        otherDb.BindConnection(&other);
        otherDb.SetConnectionParams_Local_UTF8(tempDb.path());
        // The connection has not been opened by hand: the first select opens it when needed.
        ASSERT_TRUE(otherDb.OpenDataSet(&orphan, QStringLiteral("select ID from t_X")));
    }
    // Closing is possible without a connection. Opening must find out that the connection is gone
    // and return false.
    orphan.Close();
    EXPECT_FALSE(orphan.Open());
}

// The type of each dataset field comes from the column's declared type and not from the row, so
// the columns left NULL here have their proper type too.
TEST_F(DatabaseObject, DatasetFieldsFollowTheColumnTypes)
{
    Exec(QStringLiteral("insert into t_X (ID, Price, OrderDateTime, Code, Memo) values "
                        "(1, 1234.5, '2024-03-05 13:45:12.345', 'AB', 'text')"));
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(QStringLiteral("select * from t_X"));
    ASSERT_TRUE(ds->Active()) << db.LastExceptionMessage.toStdString();
    // A size of 0 means that the size is not checked for that column. For text it is the declared
    // length, for Price the number of decimals.
    struct Case {
        const char* field;
        TFieldType type;
        int size;
    } cases[]
        = {{"ID", ftInteger, 0}, {"A", ftString, 20}, {"Price", ftBCD, 4}, {"OrderDateTime", ftDateTime, 0},
            {"Flag", ftSmallint, 0}, {"Memo", ftMemo, 0}, {"Pic", ftBlob, 0}, {"Code", ftString, 6}};
    for (const Case& c : cases) {
        TField* f = ds->FindField(QString::fromLatin1(c.field));
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->DataType(), c.type) << c.field;
        if (c.size) {
            EXPECT_EQ(f->Size(), c.size) << c.field;
        }
    }
    // The digits 12345000 with four decimals are 1234.5000, the value as the column holds it.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Price")).AsBcd(), TBcd(12345000, 4));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("OrderDateTime")).AsDateTime(),
        dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(13, 45, 12, 345));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("AB"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Memo")).AsString(), QStringLiteral("text"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("A")).IsNull());
}

// Texts repeated down a column and texts all different read back as
// stored, an empty text apart from a missing one, also past the thousands
// of different texts after which repeats are no longer looked for.
TEST_F(DatabaseObject, RepeatedAndDifferentTextsReadBackAsStored)
{
    // One block run on the server makes all 5000 rows. The unit in A repeats in steps of three,
    // with an empty text at remainder 2; Name is different in each row; Remark is NULL for even
    // keys.
    connection.ExecSql(
        QStringLiteral("execute block as declare i integer = 1; begin "
                       "while (i <= 5000) do begin "
                       "insert into t_X (ID, A, Name, Remark) values (:i, "
                       "iif(mod(:i, 3) = 0, '个', iif(mod(:i, 3) = 1, '箱', cast('' as varchar(1)))), "
                       "'货' || :i, iif(mod(:i, 2) = 0, null, '备注')); "
                       "i = i + 1; end end"),
        TAnyDBBindValues());
    TDataSet rows;
    ASSERT_TRUE(db.OpenDataSet(&rows, QStringLiteral("select ID, A, Name, Remark from t_X order by ID")));
    ASSERT_EQ(rows.RecordCount(), 5000);
    // Wrong rows are counted and checked once at the end, so a fault gives one message and not
    // thousands.
    int wrong = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int id = rows.FieldByName(QStringLiteral("ID")).AsInteger();
        const QString unit = id % 3 == 0 ? u"个"_qs : id % 3 == 1 ? u"箱"_qs : QString();
        const TField& a = rows.FieldByName(QStringLiteral("A"));
        const TField& remark = rows.FieldByName(QStringLiteral("Remark"));
        // For keys with remainder 2 the unit is an empty text, so comparing texts is not enough:
        // AsString alone would accept a NULL there. IsNull is therefore asked as well, and Remark
        // is checked against the even keys.
        if (a.AsString() != unit || a.IsNull()
            || rows.FieldByName(QStringLiteral("Name")).AsString() != u"货"_qs + QString::number(id)
            || remark.IsNull() != (id % 2 == 0) || (id % 2 == 1 && remark.AsString() != u"备注"_qs))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// Rows handed on one at a time show the values a whole dataset holds, and a
// fetch failing halfway is reported after the rows before it.
TEST_F(DatabaseObject, RowsHandedOnOneAtATimeMatchTheDataset)
{
    // The three rows mix set and missing values, and the codes are shorter than their char(6)
    // column, so the comparison covers NULLs and padding too.
    Exec(QStringLiteral("insert into t_X (ID, A, Price, OrderDateTime, Code) values "
                        "(1, '甲', 1234.5, '2024-03-05 13:45:12.345', 'AB')"));
    Exec(QStringLiteral("insert into t_X (ID, A, B) values (2, null, 7)"));
    Exec(QStringLiteral("insert into t_X (ID, A, Code) values (4, '丁', 'XYZ')"));
    const QString sql = QStringLiteral("select ID, A, B, Price, OrderDateTime, Code from t_X order by ID");
    std::unique_ptr<TDataSet> whole = db.DoSelect_DataSet(sql);
    ASSERT_TRUE(whole->Active()) << db.LastExceptionMessage.toStdString();
    QList<QStringList> expected;
    // Each row is turned into a list of "name=value" texts. The callback below does the same, so a
    // difference in field names, in their order or in the values would show.
    for (whole->First(); !whole->Eof(); whole->Next()) {
        QStringList row;
        for (int i = 0; i < whole->FieldCount(); ++i)
            row << whole->Fields(i)->FieldName() + u'=' + whole->Fields(i)->AsVariant().toString();
        expected << row;
    }
    QList<QStringList> handed;
    // Each call hands over a dataset holding just the current row. Whatever is needed later must
    // be copied out, as is done here.
    ASSERT_TRUE(db.DoSelect_EachRow(sql, [&handed](const TDataSet& ARow) {
        EXPECT_EQ(ARow.RecordCount(), 1);
        QStringList row;
        for (int i = 0; i < ARow.FieldCount(); ++i)
            row << ARow.Fields(i)->FieldName() + u'=' + ARow.Fields(i)->AsVariant().toString();
        handed << row;
    }));
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(handed.size(), 3);
    EXPECT_TRUE(db.SqlText().isEmpty());

    // 10/(ID-4) fails at the third row: two rows were handed on.
    QStringList actions;
    db.SetExceptionEvent([&actions](TAnyDB&, const QString& action, const QString&) { actions << action; });
    QList<int> ids;
    EXPECT_FALSE(db.DoSelect_EachRow(QStringLiteral("select ID, 10/(ID-4) as Q from t_X order by ID"),
        [&ids](const TDataSet& ARow) { ids << ARow.FieldByName(QStringLiteral("ID")).AsInteger(); }));
    // Rows already handed on are not taken back when a later fetch fails. A caller that needs all
    // or nothing must discard them itself when the result is false.
    EXPECT_EQ(ids, QList<int>({1, 2}));
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_EQ(actions, QStringList({QStringLiteral("TAnyDB_Firedac.Virtual_SelectEachRow")}));
    EXPECT_TRUE(db.SqlText().isEmpty());
}

// Both ways of reading records: in place, and on a thread beside the fetch.
bool SelectEachRecordInPlaceOrBeside(
    TAnyDB& ADb, bool ABeside, const QString& ASql, const std::function<void(const TAnyDBRecord&)>& ARecord)
{
    // The callbacks in the tests fill captured variables without a lock and read them right after
    // the call. Both ways must therefore have handed on all records by the time they return.
    return ABeside ? ADb.DoSelect_EachRecordBeside(ASql, ARecord) : ADb.DoSelect_EachRecord(ASql, ARecord);
}

// Records read each kind straight from the fetched rows: the values a
// dataset would show, NULL as "", 0 and date 0, a text beyond U+FFFF
// intact, a text repeated down a column each time; the where parameters
// built apply as for any select. Read beside the fetch, the same values
// come in the same order, also over many batches of rows.
TEST_F(DatabaseObject, RecordsReadEachColumnInTheKindAsked)
{
    // Row 1 sets all the columns read, and its name starts with a character that takes two UTF-16
    // units. Row 2 has nothing but its key. Row 3 holds the largest int, an empty name and a date
    // before day zero, whose number is negative.
    Exec(QStringLiteral("insert into t_X (ID, A, B, Name, OrderDateTime, Flag, Code, Memo) values "
                        "(1, '甲', -7, '\U00020000乙', '2024-03-05 13:45:12.345', 1, 'AB', '长备注')"));
    Exec(QStringLiteral("insert into t_X (ID) values (2)"));
    Exec(QStringLiteral("insert into t_X (ID, A, B, Name, OrderDateTime, Flag, Code) values "
                        "(3, '甲', 2147483647, '', '1890-01-01 06:00:00', 0, 'XYZ123')"));
    // Date 0, which stands for NULL, is shown as a bare 0; any other value is printed to the
    // millisecond.
    const auto when = [](TDateTime AValue) {
        return AValue == 0 ? QStringLiteral("0")
                           : dtv::ToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    };
    // Both ways of reading run the same checks on the same rows, so the expected texts are written
    // once.
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the fetch" : "in place");
        QStringList rows;
        ASSERT_TRUE(SelectEachRecordInPlaceOrBeside(db, beside,
            QStringLiteral("select ID, A, B, Name, OrderDateTime, Flag, Code, Memo from t_X order by ID"),
            [&](const TAnyDBRecord& ARow) {
                EXPECT_EQ(ARow.ColumnCount(), 8);
                // One letter per column shows whether it is NULL. This keeps an empty text apart
                // from a missing one, which Text alone reports alike.
                QStringList nulls;
                for (int c = 0; c < ARow.ColumnCount(); ++c)
                    nulls << (ARow.IsNull(c) ? u"N"_qs : u"-"_qs);
                rows << QStringList({QString::number(ARow.Int(0)), ARow.Text(1), QString::number(ARow.Int(2)),
                                        ARow.Text(3), when(ARow.DateTime(4)), QString::number(ARow.Int(5)),
                                        ARow.Text(6), ARow.Text(7), nulls.join(QString())})
                            .join(u'|');
            }))
            << db.LastExceptionMessage.toStdString();
        // In row 2 all values after the key read as empty or 0, and the letters show seven NULLs.
        // In row 3 the empty name is marked "-" because it is stored, while its memo is marked
        // "N".
        EXPECT_EQ(rows.join(u'\n').toStdString(),
            QStringList({u"1|甲|-7|\U00020000乙|2024-03-05 13:45:12.345|1|AB|长备注|--------"_qs,
                            u"2||0||0|0|||-NNNNNNN"_qs,
                            u"3|甲|2147483647||1890-01-01 06:00:00.000|0|XYZ123||-------N"_qs})
                .join(u'\n')
                .toStdString());
        EXPECT_TRUE(db.SqlText().isEmpty());

        QList<int> ids;
        // The parameter has to be added again for each way of reading, as running a select uses it
        // up. The text has no where clause, so one is built from B, and row 1 alone matches.
        db.AddWhereParam(QStringLiteral("B"), -7);
        ASSERT_TRUE(SelectEachRecordInPlaceOrBeside(db, beside, QStringLiteral("select ID from t_X"),
            [&ids](const TAnyDBRecord& ARow) { ids << ARow.Int(0); }));
        EXPECT_EQ(ids, QList<int>({1}));
    }

    // Many rows: each value read as its row holds it, in the order fetched.
    Exec(QStringLiteral("execute block as declare i integer = 10; begin "
                        "while (i < 3010) do begin "
                        "insert into t_X (ID, A, B, Name, OrderDateTime, Code, Memo) values (:i, "
                        "iif(mod(:i, 7) = 0, null, '组' || (:i / 100)), :i * 3, '名' || :i, "
                        "dateadd(:i second to timestamp '2024-01-01 00:00:00'), cast(:i as char(6)), "
                        "iif(mod(:i, 5) = 0, '备注' || :i, null)); "
                        "i = i + 1; end end"));
    // Starting at key 10 leaves out the three rows from above, so exactly 3000 remain. Price was
    // not filled and adds a column that is NULL throughout.
    const QString sql = QStringLiteral("select ID, A, B, Name, OrderDateTime, Code, Price, Memo from t_X "
                                       "where ID >= 10 order by ID");
    QStringList inPlace;
    QStringList beside;
    // The first pass reads in place and serves as the yardstick for the second, which reads beside
    // the fetch.
    for (QStringList* out : {&inPlace, &beside})
        ASSERT_TRUE(SelectEachRecordInPlaceOrBeside(db, out == &beside, sql, [out](const TAnyDBRecord& ARow) {
            QStringList values;
            // The type name goes in next to the value, so a number that came back as text would be
            // noticed although both print alike.
            for (int c = 0; c < ARow.ColumnCount(); ++c)
                values << ARow.Value(c).toString() << QString::fromLatin1(ARow.Value(c).typeName());
            values << ARow.Text(1) << ARow.Text(5) << ARow.Text(7)
                   << QString::number(ARow.DateTime(4), 'f', 9) << QString::number(ARow.Int(2))
                   << (ARow.IsNull(1) ? u"N"_qs : u"-"_qs);
            *out << values.join(u'|');
        }));
    ASSERT_EQ(beside.size(), 3000);
    // These few rows are compared one by one first, which gives a readable message if they differ.
    // The comparison of the whole lists below covers all the others.
    for (int i : {0, 4, 1234, 2999})
        EXPECT_EQ(beside.at(i).toStdString(), inPlace.at(i).toStdString());
    EXPECT_TRUE(beside == inPlace);
    // ID 10 and ID 14 (no group), each column read as the row holds it.
    EXPECT_TRUE(beside.at(0).endsWith(u"|组0|10|备注10|45292.000115741|30|-"_qs))
        << beside.at(0).toStdString();
    // Key 14 is divisible by 7, so its group is NULL, and not by 5, so it has no memo. Its time is
    // 14 seconds into day 45292, and 14 / 86400 = 0.000162037. For key 10 the group is 10 / 100 =
    // 0 in whole numbers, and the time part is 10 / 86400 = 0.000115741.
    EXPECT_TRUE(beside.at(4).endsWith(u"||14||45292.000162037|42|N"_qs)) << beside.at(4).toStdString();
}

// A record asked for a column it has not, or for a kind the column is not,
// ends the select as a failure, reported like any failed select; rows
// handed on before it stay handed on.
TEST_F(DatabaseObject, ARecordReadThatCannotBeMadeFailsTheSelect)
{
    Exec(QStringLiteral(
        "insert into t_X (ID, A, B, OrderDateTime) values (1, 'x', 5, '2024-01-02 03:04:05')"));
    Exec(QStringLiteral("insert into t_X (ID, A, B) values (2, 'y', 6)"));
    Exec(QStringLiteral("insert into t_X (ID, A, B) values (4, 'z', 8)"));
    QStringList actions;
    db.SetExceptionEvent([&actions](TAnyDB&, const QString& action, const QString&) { actions << action; });
    const QString sql = QStringLiteral("select ID, A, B, OrderDateTime, Price from t_X order by ID");
    // Each entry pairs a select with a read that cannot succeed. Price is NULL in all three rows
    // and Int still fails on it, which shows that the kind is checked against the column and not
    // against the value.
    struct Case {
        const char* what;
        QString sql;
        std::function<void(const TAnyDBRecord&)> read;
        // The number of records fully handled before the failure. Bad reads fail at the first
        // record and give 0; the division fails at key 4, after the keys 1 and 2.
        int rowsBefore;
    } cases[] = {
        {"Int of a text", sql, [](const TAnyDBRecord& r) { r.Int(1); }, 0},
        {"Text of a number", sql, [](const TAnyDBRecord& r) { r.Text(2); }, 0},
        {"DateTime of a number", sql, [](const TAnyDBRecord& r) { r.DateTime(2); }, 0},
        {"Int of a NUMERIC", sql, [](const TAnyDBRecord& r) { r.Int(4); }, 0},
        {"a column beyond the last", sql, [](const TAnyDBRecord& r) { r.Text(5); }, 0},
        {"a BIGINT beyond an int", QStringLiteral("select ID, cast(ID as bigint) * 3000000000 as N from t_X"),
            [](const TAnyDBRecord& r) { r.Int(1); }, 0},
        {"a bad column name", QStringLiteral("select Nope from t_X"), [](const TAnyDBRecord&) {}, 0},
        {"a fetch failing at the third row", QStringLiteral("select ID, 10/(ID-4) as Q from t_X order by ID"),
            [](const TAnyDBRecord& r) { r.Int(0); }, 2},
    };
    for (const bool beside : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(beside ? "beside the fetch" : "in place");
            actions.clear();
            int handed = 0;
            // The read comes before the counter, so a record whose read fails is not counted.
            EXPECT_FALSE(SelectEachRecordInPlaceOrBeside(db, beside, c.sql, [&](const TAnyDBRecord& ARow) {
                c.read(ARow);
                ++handed;
            })) << c.what;
            // Also when reading runs beside the fetch, the two records fetched before the division
            // error must still arrive.
            EXPECT_EQ(handed, c.rowsBefore) << c.what;
            EXPECT_TRUE(db.LastExecutionFailed()) << c.what;
            EXPECT_FALSE(db.LastExceptionMessage.isEmpty()) << c.what;
            // One failure gives one event, under the same name for both ways of reading and
            // whether the server or the callback's read caused it.
            EXPECT_EQ(actions, QStringList({QStringLiteral("TAnyDB_Firedac.Virtual_SelectEachRecord")}))
                << c.what;
            EXPECT_TRUE(db.SqlText().isEmpty()) << c.what;
        }
    // The connection is fine afterwards.
    int rows = 0;
    // A select broken off halfway must not leave the connection busy, so the same statement now
    // reads all three rows.
    EXPECT_TRUE(db.DoSelect_EachRecord(sql, [&rows](const TAnyDBRecord&) { ++rows; }));
    EXPECT_EQ(rows, 3);

    // An object without a connection reports the failure like any other.
    TAnyDB_Firedac_Firebird unbound;
    EXPECT_FALSE(unbound.DoSelect_EachRecord(sql, [](const TAnyDBRecord&) {}));
    EXPECT_FALSE(unbound.LastExceptionMessage.isEmpty());
}

// Keys are worked out as the highest value present plus one. Nothing is reserved: until a row with
// the new key is inserted, a second call gives the same answer.
TEST_F(DatabaseObject, NextKeysAndDayCounters)
{
    Exec(QStringLiteral(
        "create table t_Y (YID integer not null primary key, GroupID integer, KeyNo varchar(20), "
        "No_Date varchar(8), No_ID integer)"));
    // An empty table starts at 1.
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("ID")), 1);
    Insert(41, QStringLiteral("a"), 1);
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("ID")), 42);
    Exec(QStringLiteral("insert into t_Y (YID, GroupID) values (3, 50)"));
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("B")), 2);
    // A table that cannot answer is reported, never skipped.
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X|t_Y"), QStringLiteral("B")), 0); // t_Y has no B
    // One table of the list cannot be read, so the whole call fails with 0. Going on with the
    // others could give a key that is already in use.
    EXPECT_TRUE(db.LastExecutionFailed());
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X , t_Nowhere"), QStringLiteral("ID")), 0);
    // The extra field and value limit which rows are looked at. No row has B equal to 2, so
    // counting starts at 1 although key 41 exists; with B equal to 1 the row is seen and 42
    // results.
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("ID"), QStringLiteral("B"), 2), 1);
    EXPECT_EQ(db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("ID"), QStringLiteral("B"), 1), 42);

    // Key computation leaves the statement under construction alone.
    db.AddInParam(QStringLiteral("ID"), 1);
    // The key is computed by a statement of its own, so the parameter waiting for an insert is
    // still there afterwards. A caller can thus ask for a key while filling in the row.
    db.GetNextKeyID(QStringLiteral("t_X"), QStringLiteral("ID"));
    EXPECT_EQ(db.DataParameters().Count(), 1);
    db.ClearSqlTextAndParams();

    const TDateTime day = dtv::EncodeDate(2023, 12, 27);
    // The number is made of the prefix, the day as eight digits and a counter of four digits,
    // which starts at 0001 when the day has none yet.
    EXPECT_EQ(db.GetNextKeyNo(QStringLiteral("t_Y"), QStringLiteral("KeyNo"), day, QStringLiteral("XS")),
        QStringLiteral("XS202312270001"));
    Exec(QStringLiteral("insert into t_Y (YID, KeyNo) values (4, 'XS202312270007')"));
    Exec(QStringLiteral("insert into t_Y (YID, KeyNo) values (5, 'XS202312280009')"));
    // Just the numbers with this prefix and day count: 0007 leads to 0008, and the 0009 of the
    // following day is left out.
    EXPECT_EQ(db.GetNextKeyNo(QStringLiteral("t_Y"), QStringLiteral("KeyNo"), day, QStringLiteral("XS")),
        QStringLiteral("XS202312270008"));
    Exec(QStringLiteral("insert into t_Y (YID, No_Date, No_ID) values (6, '20231227', 12)"));
    // Here the day and the counter are in two columns. The highest No_ID for 20231227 is 12, so
    // the result is the day followed by 0013.
    EXPECT_EQ(db.GetNextNo(QStringLiteral("t_Y"), QStringLiteral("No_Date"), QStringLiteral("No_ID"), day),
        QStringLiteral("202312270013"));
    // No row has 20231228 in No_Date, so the counter starts again. The KeyNo stored above for that
    // day plays no part, since this method reads the two columns it is given.
    EXPECT_EQ(
        db.GetNextNo(QStringLiteral("t_Y"), QStringLiteral("No_Date"), QStringLiteral("No_ID"), day + 1),
        QStringLiteral("202312280001"));
}

} // namespace anydbtest_detail
