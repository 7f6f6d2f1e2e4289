// Values in both directions through an embedded database: text, exact
// decimals, date-times, booleans, blobs and NULL, and the conversions the
// server makes when a parameter comes in another kind than its column.

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/TempFbDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace fbvaluestest_detail {

// The tests write and read through one shared transaction, tx, and so see their own uncommitted
// rows. Nothing commits it: the rows vanish with the transaction, and the database itself is new
// for each test.
class FbValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        conn.attach(db.params());
        fb::Transaction ddl(conn);
        ddl.start();
        for (const char* sql :
            {"create table t (id integer not null primary key, name varchar(100), memo blob sub_type text,"
             " bin blob sub_type binary, big numeric(18,5), money numeric(15,2), small_num numeric(4,2),"
             " ts timestamp, d date, tm time, flag boolean, s smallint, i64 bigint, dbl double precision,"
             " code char(4), raw varchar(8) character set octets)"}) {
            fb::Statement(ddl, QString::fromLatin1(sql)).execute();
        }
        // The table is committed before tx starts, so that tx can see and use it.
        ddl.commit();
        tx.start();
    }

    // Inserts one row with id 1 setting the named column from the binder.
    template <typename Bind> void insert(const char* column, Bind bind)
    {
        // A column name cannot be a ? parameter, so it is put into the SQL text; only the value is
        // bound. The id is fixed at 1, so a test that inserts twice has to delete the row in
        // between.
        fb::Statement s(
            tx, QStringLiteral("insert into t (id, %1) values (1, ?)").arg(QLatin1String(column)));
        bind(s);
        EXPECT_EQ(s.execute(), 1);
    }

    QVariant read(const char* expr) { return read(QString::fromLatin1(expr)); }
    // The expression goes into the select list as it is, so it can be a column or something the
    // server computes, such as a cast. The second fetch checks that there is exactly one row.
    QVariant read(const QString& expr)
    {
        fb::Statement s(tx, QStringLiteral("select %1 from t where id = 1").arg(expr));
        s.open();
        EXPECT_TRUE(s.fetch());
        const QVariant v = s.value(0);
        EXPECT_FALSE(s.fetch());
        return v;
    }

    TempFbDatabase db;
    fb::Connection conn;
    // Declared last because it is built from conn, and so that it is destroyed first, while the
    // connection is still there to roll it back.
    fb::Transaction tx {conn};
};

TEST_F(FbValues, ChineseAndEmojiTextRoundTripsInVarcharAndTextBlob)
{
    // Four UTF-16 units in Qt, three characters for the server and ten bytes in UTF-8 (3 + 3 + 4),
    // so a mix-up of the three ways of counting shows up.
    const QString text = QStringLiteral("中文😀");
    fb::Statement s(tx, QStringLiteral("insert into t (id, name, memo) values (1, ?, ?)"));
    s.setString(0, text);
    s.setString(1, text);
    s.execute();
    EXPECT_EQ(read("name"), QVariant(text));
    EXPECT_EQ(read("memo"), QVariant(text));
    // The server sees characters, not bytes.
    EXPECT_EQ(read("char_length(name)").toLongLong(), 3);
    EXPECT_EQ(read("char_length(memo)").toLongLong(), 3);
}

// A text longer than its column: refused as too long, Chinese or not (the
// engine cut a Chinese text inside a character and called it malformed).
TEST_F(FbValues, ATextLongerThanItsColumnIsRefusedAsTooLongChineseOrNot)
{
    fb::Statement(tx, QStringLiteral("insert into t (id, name, code) values (1, 'x', 'ab')")).execute();
    // The two texts of five characters are too long for code, a CHAR(4); the three of 101 and 200
    // are also too long for name, a VARCHAR(100).
    const QString texts[] = {QString(5, QLatin1Char('a')), QStringLiteral("公司公司公"),
        QString(101, QLatin1Char('a')), QString(101, QChar(0x516C)), QString(200, QChar(0x516C))};
    for (const QString& text : texts) {
        for (const char* sql : {"update t set code = ? where id = 1", "update t set name = ? where id = 1"}) {
            const bool code = QByteArray(sql).contains("code");
            // Five characters fit into name, so that pair would be stored and is left out.
            if (!code && text.size() <= 100)
                continue;
            SCOPED_TRACE(std::string(sql) + " " + text.toStdString());
            fb::Statement s(tx, QString::fromLatin1(sql));
            s.setString(0, text);
            try {
                s.execute();
                ADD_FAILURE() << "stored";
            } catch (const fb::Error& e) {
                const QString message = QString::fromUtf8(e.what());
                EXPECT_TRUE(message.contains(QStringLiteral("string right truncation"))) << e.what();
                // The limit in the message is counted in characters, 4 or 100, and not in the
                // bytes the column may take up.
                EXPECT_TRUE(message.contains(QStringLiteral("expected length %1").arg(code ? 4 : 100)))
                    << e.what();
            }
        }
    }
    // What fits is stored.
    fb::Statement fits(tx, QStringLiteral("update t set code = ?, name = ? where id = 1"));
    // Exactly at the limits: four Chinese characters take 12 bytes and a hundred take 300, yet
    // both fit because the columns count characters.
    fits.setString(0, QStringLiteral("公司公司"));
    fits.setString(1, QString(100, QChar(0x516C)));
    EXPECT_EQ(fits.execute(), 1);
    EXPECT_EQ(read("code"), QVariant(QStringLiteral("公司公司")));
    EXPECT_EQ(read("name"), QVariant(QString(100, QChar(0x516C))));
}

TEST_F(FbValues, LongTextBlobOfManySegmentsRoundTrips)
{
    QString text;
    // Gives about 329,000 bytes of UTF-8, several times what one blob segment can hold (just under
    // 64 KB), and the three-byte characters may be split where one segment ends and the next
    // begins.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("收件人%1，").arg(i);
    insert("memo", [&](fb::Statement& s) { s.setString(0, text); });
    EXPECT_EQ(read("memo").toString(), text);
}

TEST_F(FbValues, NumericRoundTripsExactlyAsTextAndScaledInteger)
{
    // The scaled value is the text without its decimal point: -0.01 at scale 2 is -1. The fourth
    // case is the smallest 64-bit integer, -9223372036854775808 at scale 5.
    struct Case {
        const char* column;
        const char* text;
        int scale;
        qint64 scaled;
    } cases[] = {
        {"big", "1234567890123.12345", 5, 123456789012312345LL},
        {"money", "-0.01", 2, -1},
        {"money", "9999999999999.99", 2, 999999999999999LL},
        {"big", "-92233720368547.75808", 5, std::numeric_limits<qint64>::min()},
        {"small_num", "-99.99", 2, -9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // First binds the decimal as a scaled integer, then as text that the server converts; both
        // ways must store the same value.
        for (int how = 0; how < 2; ++how) {
            fb::Statement(tx, QStringLiteral("delete from t")).execute();
            TBcd b;
            ASSERT_TRUE(TBcd::FromString(QString::fromLatin1(c.text), c.scale, b));
            insert(c.column, [&](fb::Statement& s) {
                if (how == 0)
                    s.setBcd(0, b);
                else
                    s.setString(0, QString::fromLatin1(c.text)); // the server parses it
            });
            const QVariant v = read(c.column);
            // A numeric column must arrive as TBcd; a double could not hold 123456789012345..
            // style values of 18 digits exactly.
            ASSERT_EQ(v.typeId(), qMetaTypeId<TBcd>());
            EXPECT_EQ(v.value<TBcd>().Value, c.scaled);
            EXPECT_EQ(v.value<TBcd>().Scale, c.scale);
            EXPECT_EQ(v.value<TBcd>().ToString(), QString::fromLatin1(c.text));
            // Lets the server write out the number itself, so an error made the same way in
            // binding and in reading cannot cancel itself out.
            EXPECT_EQ(read(QStringLiteral("cast(%1 as varchar(30))").arg(QLatin1String(c.column))).toString(),
                QString::fromLatin1(c.text));
        }
    }
}

TEST_F(FbValues, DecimalOfAnotherScaleOrAnIntegerIsConvertedByTheServer)
{
    // The value 1250 at scale 2 becomes 1250000 at the column's scale of 5: the number stays 12.5
    // and only the scaled integer grows.
    insert("big", [](fb::Statement& s) { s.setBcd(0, TBcd(1250, 2)); }); // 12.50 into scale 5
    EXPECT_EQ(read("big").value<TBcd>().Value, 1250000);
    fb::Statement(tx, QStringLiteral("delete from t")).execute();
    insert("money", [](fb::Statement& s) { s.setInt64(0, 123456789012LL); });
    EXPECT_EQ(read("money").value<TBcd>().ToString(), QStringLiteral("123456789012.00"));
}

TEST_F(FbValues, NumericOverflowIsAnErrorNotAWrappedValue)
{
    fb::Statement s(tx, QStringLiteral("insert into t (id, money) values (1, ?)"));
    // Times 100 this is about 1.23e19, while a signed 64-bit integer ends near 9.22e18.
    s.setInt64(0, 123456789012345678LL); // x100 does not fit in 64 bits
    try {
        s.execute();
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.hasGds(fb::gds::ArithmeticException)) << e.message().toStdString();
    }
}

TEST_F(FbValues, TimestampKeepsMilliseconds)
{
    TDateTime dt = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 3, 5, 13, 45, 12, 345, dt));
    insert("ts", [&](fb::Statement& s) { s.setDateTime(0, dt); });
    EXPECT_EQ(read("ts").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 45, 12, 345)));
    // The server prints four decimals of a second, so 345 milliseconds come out as .3450.
    EXPECT_EQ(read("cast(ts as varchar(30))").toString(), QStringLiteral("2024-03-05 13:45:12.3450"));

    fb::Statement s(tx, QStringLiteral("select ts, cast(ts as date), cast(ts as time) from t"));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_DOUBLE_EQ(s.dateTimeValue(0), dt);
    // The date column reads as the whole day at midnight, and the time column as a fraction of a
    // day with no date part.
    EXPECT_DOUBLE_EQ(s.dateTimeValue(1), dtv::DateOf(dt));
    EXPECT_DOUBLE_EQ(s.dateTimeValue(2), dtv::EncodeTime(13, 45, 12, 345));
    EXPECT_EQ(s.value(1).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(s.value(2).toTime(), QTime(13, 45, 12, 345));
}

TEST_F(FbValues, DatesBeforeTheEpochAndQtKindsBind)
{
    TDateTime dt = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(1899, 12, 29, 6, 0, 0, 0, dt)); // -1.25
    fb::Statement s(tx, QStringLiteral("insert into t (id, ts, d, tm) values (1, ?, ?, ?)"));
    s.setDateTime(0, dt);
    s.setVariant(1, QDate(2000, 2, 29));
    s.setVariant(2, QTime(23, 59, 59, 999));
    s.execute();
    fb::Statement r(tx, QStringLiteral("select ts, d, tm from t"));
    r.open();
    ASSERT_TRUE(r.fetch());
    // Day 0 is 1899-12-30. For days before it the whole part is negative while the fraction still
    // counts forward from midnight: the day before is -1, and 6:00 adds a quarter to the size,
    // which makes -1.25.
    EXPECT_DOUBLE_EQ(r.dateTimeValue(0), -1.25);
    EXPECT_EQ(r.value(1).toDate(), QDate(2000, 2, 29));
    EXPECT_EQ(r.value(2).toTime(), QTime(23, 59, 59, 999));
}

TEST_F(FbValues, BooleanSmallintAndOtherScalars)
{
    fb::Statement s(tx, QStringLiteral("insert into t (id, flag, s, i64, dbl) values (?, ?, ?, ?, ?)"));
    struct Row {
        int id;
        bool flag;
        int s;
        qint64 i64;
        double dbl;
    } rows[] = {{1, true, -32768, 9007199254740993LL, 0.1}, {2, false, 32767, -1, -2.5e300}};
    for (const Row& row : rows) {
        s.setInt(0, row.id);
        s.setBool(1, row.flag);
        s.setInt(2, row.s);
        s.setInt64(3, row.i64);
        s.setDouble(4, row.dbl);
        EXPECT_EQ(s.execute(), 1);
    }
    fb::Statement r(tx, QStringLiteral("select flag, s, i64, dbl from t order by id"));
    r.open();
    for (const Row& row : rows) {
        ASSERT_TRUE(r.fetch());
        EXPECT_EQ(r.value(0).typeId(), QMetaType::Bool);
        EXPECT_EQ(r.value(0).toBool(), row.flag);
        EXPECT_EQ(r.value(1).typeId(), QMetaType::Int);
        EXPECT_EQ(r.value(1).toInt(), row.s);
        EXPECT_EQ(r.value(2).typeId(), QMetaType::LongLong);
        EXPECT_EQ(r.value(2).toLongLong(), row.i64);
        // Compared without a tolerance: a double column has to return the very value that was
        // bound.
        EXPECT_EQ(r.value(3).toDouble(), row.dbl);
    }
    EXPECT_FALSE(r.fetch());

    fb::Statement over(tx, QStringLiteral("update t set s = ?"));
    over.setInt(0, 40000); // beyond SMALLINT
    EXPECT_THROW(over.execute(), fb::Error);
}

TEST_F(FbValues, BinaryBlobOf70KbRoundTrips)
{
    // 71,680 bytes, more than a single blob segment can hold, so writing and reading both have to
    // go on past the first one.
    QByteArray data(70 * 1024, Qt::Uninitialized);
    // The odd factor 131 runs through the 256 byte values in each block of 256, and i / 256 shifts
    // the pattern by one per block, so swapped or repeated pieces would be noticed.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 131 + i / 256) & 0xFF); // every byte value, zeros included
    insert("bin", [&](fb::Statement& s) { s.setBytes(0, data); });
    const QVariant v = read("bin");
    EXPECT_EQ(v.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(v.toByteArray(), data);

    // The id alone, read later in the same transaction.
    fb::Statement s(tx, QStringLiteral("select bin from t"));
    s.open();
    ASSERT_TRUE(s.fetch());
    // Taken while the row is current. The id remains usable after the cursor is closed, as long as
    // the same transaction is running.
    const fb::BlobId id = s.blobId(0);
    s.close();
    EXPECT_EQ(fb::Blob::Read(tx, id), data);
}

TEST_F(FbValues, TextIntoABinaryBlobIsItsUtf8AndBytesIntoATextBlobAreText)
{
    fb::Statement s(tx, QStringLiteral("insert into t (id, bin, memo) values (1, ?, ?)"));
    // A binary blob has no character set, so text is stored as its UTF-8 bytes and comes back as a
    // byte array; bytes put into the text blob come back as a string.
    s.setString(0, QStringLiteral("中文"));
    s.setBytes(1, QStringLiteral("备注").toUtf8());
    s.execute();
    EXPECT_EQ(read("bin"), QVariant(QStringLiteral("中文").toUtf8()));
    EXPECT_EQ(read("memo"), QVariant(QStringLiteral("备注")));
}

TEST_F(FbValues, BlobsWrittenAheadBindByTheirId)
{
    const fb::BlobId text = fb::Blob::WriteText(tx, QStringLiteral("备注😀"));
    // The length is given because the data begins with a zero byte, where a C string would end.
    const fb::BlobId bin = fb::Blob::Write(tx, QByteArray("\x00\x01\xFF", 3));
    fb::Statement s(tx, QStringLiteral("insert into t (id, memo, bin) values (1, ?, ?)"));
    s.setBlob(0, text);
    s.setBlob(1, bin);
    s.execute();
    EXPECT_EQ(read("memo"), QVariant(QStringLiteral("备注😀")));
    EXPECT_EQ(read("bin"), QVariant(QByteArray("\x00\x01\xFF", 3)));
    fb::Statement r(tx, QStringLiteral("select memo from t"));
    r.open();
    ASSERT_TRUE(r.fetch());
    EXPECT_EQ(fb::Blob::ReadText(tx, r.blobId(0)), QStringLiteral("备注😀"));
    // The insert has two parameters, 0 and 1, so index 2 is refused when binding. A blob id for a
    // varchar is accepted at that point and fails only when the statement runs.
    EXPECT_THROW(s.setBlob(2, text), fb::Error);
    fb::Statement notBlob(tx, QStringLiteral("update t set name = ?"));
    notBlob.setBlob(0, text);
    EXPECT_THROW(notBlob.execute(), fb::Error);
}

TEST_F(FbValues, NullsAndUnboundParametersComeBackAsNull)
{
    fb::Statement s(tx,
        QStringLiteral("insert into t (id, name, memo, bin, big, ts, flag) values (1, ?, ?, ?, ?, ?, ?)"));
    // Three roads to NULL in one row: setNull, an invalid QVariant, and parameters that were never
    // bound.
    s.setNull(0);
    s.setVariant(1, QVariant());
    // 2..5 never bound
    s.execute();
    fb::Statement r(tx, QStringLiteral("select name, memo, bin, big, ts, flag from t"));
    r.open();
    ASSERT_TRUE(r.fetch());
    for (int c = 0; c < r.columnCount(); ++c) {
        EXPECT_TRUE(r.isNull(c)) << c;
        EXPECT_FALSE(r.value(c).isValid()) << c;
    }
    // A NULL date-time reads as 0.0, which is also the valid moment 1899-12-30 00:00, so only
    // isNull can tell the two apart.
    EXPECT_EQ(r.dateTimeValue(4), 0.0);
}

TEST_F(FbValues, EmptyTextIsNotNull)
{
    // A null QString inside a QVariant is still a valid variant of string type, so it is stored as
    // empty text; only an invalid QVariant, as in the test above, becomes NULL.
    insert("name", [](fb::Statement& s) { s.setVariant(0, QString()); });
    EXPECT_EQ(read("name is null").toBool(), false);
    EXPECT_EQ(read("name"), QVariant(QString()));
}

TEST_F(FbValues, CharColumnLosesOnlyTheMultiBytePadding)
{
    insert("code", [](fb::Statement& s) { s.setString(0, QStringLiteral("中文")); });
    EXPECT_EQ(read("code").toString(), QStringLiteral("中文  ")); // CHAR(4): two characters of padding
    // Four characters but five UTF-16 units, since the emoji takes two. Cutting the padding by
    // QString length would lose the final c.
    fb::Statement(tx, QStringLiteral("update t set code = '😀abc'")).execute();
    EXPECT_EQ(read("code").toString(), QStringLiteral("😀abc"));
}

TEST_F(FbValues, OctetsTextIsBytes)
{
    // The value contains a zero byte and 0xFE, which is not valid UTF-8, so treating the column as
    // text would damage it.
    insert("raw", [](fb::Statement& s) { s.setBytes(0, QByteArray("\x01\x02\x00\xFE", 4)); });
    EXPECT_EQ(read("raw"), QVariant(QByteArray("\x01\x02\x00\xFE", 4)));
}

TEST_F(FbValues, TextTooLongForTheColumnIsAnError)
{
    fb::Statement s(tx, QStringLiteral("insert into t (id, name) values (1, ?)"));
    s.setString(0, QString(101, QChar(u'字')));
    // The refused text leaves the statement usable: the next value is bound to the same one and
    // stored.
    EXPECT_THROW(s.execute(), fb::Error);
    s.setString(0, QString(100, QChar(u'字'))); // 300 bytes, 100 characters: fits
    EXPECT_EQ(s.execute(), 1);
}

TEST_F(FbValues, ParametersConvertedBothWaysAcrossExecutions)
{
    // One prepared statement, parameter kinds changing from row to row.
    fb::Statement s(tx, QStringLiteral("insert into t (id, name, big, s) values (?, ?, ?, ?)"));
    s.setVariant(0, 1);
    s.setVariant(1, 42); // number into text
    s.setVariant(2, QStringLiteral("0.00001")); // text into numeric
    s.setVariant(3, QStringLiteral("7"));
    s.execute();
    s.setVariant(0, qlonglong(2));
    s.setVariant(1, QStringLiteral("二"));
    s.setVariant(2, QVariant::fromValue(TBcd(5, 0)));
    s.setVariant(3, true); // boolean into smallint is refused by the server
    // The failed run neither stores a row nor clears the other bindings: only parameter 3 is set
    // again, and the second row still gets 二 and 5.00000.
    EXPECT_THROW(s.execute(), fb::Error);
    // An unsigned value, one more variant type that has to find its way into a smallint.
    s.setVariant(3, 8u);
    s.execute();
    fb::Statement r(tx, QStringLiteral("select name, big, s from t order by id"));
    r.open();
    ASSERT_TRUE(r.fetch());
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("42"));
    EXPECT_EQ(r.value(1).value<TBcd>().ToString(), QStringLiteral("0.00001"));
    EXPECT_EQ(r.value(2).toInt(), 7);
    ASSERT_TRUE(r.fetch());
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("二"));
    EXPECT_EQ(r.value(1).value<TBcd>().ToString(), QStringLiteral("5.00000"));
    EXPECT_EQ(r.value(2).toInt(), 8);
}

TEST_F(FbValues, MetadataDescribesParametersAndColumns)
{
    fb::Statement s(
        tx, QStringLiteral("select id as key_id, name, money, 1 + 1 as two from t where name = ?"));
    EXPECT_TRUE(s.hasCursor());
    ASSERT_EQ(s.paramCount(), 1);
    EXPECT_EQ(s.param(0).Type, int(fb::SqlType::Varying));
    EXPECT_EQ(s.param(0).Length, 400); // 100 characters of up to 4 bytes
    ASSERT_EQ(s.columnCount(), 4);
    EXPECT_EQ(s.column(0).Name, QStringLiteral("ID"));
    // Name is the column in the table and Alias what the query calls it; both are in upper case
    // because they were written without quotes.
    EXPECT_EQ(s.column(0).Alias, QStringLiteral("KEY_ID"));
    EXPECT_EQ(s.column(0).Relation, QStringLiteral("T"));
    // The primary key makes id not nullable.
    EXPECT_FALSE(s.column(0).Nullable);
    EXPECT_EQ(s.column(2).Type, int(fb::SqlType::Int64));
    // Firebird gives the scale as a power of ten, so numeric(15,2) reports -2, whereas TBcd in
    // these tests counts the same two decimals as 2.
    EXPECT_EQ(s.column(2).Scale, -2);
    EXPECT_EQ(s.column(3).Relation, QString());
    // The lookup goes by alias and ignores case, so Two finds TWO; an unknown name gives -1
    // instead of an error.
    EXPECT_EQ(s.columnIndex(QStringLiteral("Two")), 3);
    EXPECT_EQ(s.columnIndex(QStringLiteral("nothing")), -1);
    // With one parameter only index 0 is valid; one past the end and a negative index both throw.
    EXPECT_THROW(s.setInt(1, 0), fb::Error);
    EXPECT_THROW(s.setInt(-1, 0), fb::Error);
}

TEST_F(FbValues, ReturningValuesAreReadAfterExecute)
{
    fb::Statement(tx, QStringLiteral("insert into t (id, name) values (5, 'x')")).execute();
    fb::Statement s(tx, QStringLiteral("update t set name = ? where id = ? returning id, name"));
    s.setString(0, QStringLiteral("新"));
    s.setInt(1, 5);
    // An update with a returning clause is run with execute, not open, and its single row can be
    // read at once, without a fetch.
    EXPECT_EQ(s.execute(), 1);
    EXPECT_EQ(s.value(QStringLiteral("ID")).toInt(), 5);
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("新"));
}

} // namespace fbvaluestest_detail
