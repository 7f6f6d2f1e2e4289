/*
 * Saves a dataset to a file, loads it again and compares what came back with what went in. A load
 * goes either into a table without columns, which then takes them from the file, or into one with
 * its own columns, which are matched by name. The second test feeds a missing, a foreign and a
 * shortened file to a table that holds a row, and expects false and an unchanged table each time.
 */
#include "bill/printing/model/ClientDataSetFile.h"

#include "data/Bcd.h"
#include "data/DataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace clientdatasetfilestest_detail {

// One column for each of five data types, so that each passes through the file. The order counts:
// the first test looks at loaded columns 0 (Name) and 2 (Money) by index.
void DefineFields(TDataSet& D)
{
    D.AddField(QStringLiteral("Name"), ftString, 50);
    D.AddField(QStringLiteral("Qty"), ftInteger);
    D.AddField(QStringLiteral("Money"), ftBCD, 2);
    D.AddField(QStringLiteral("Printed"), ftBoolean);
    D.AddField(QStringLiteral("Picture"), ftBlob);
}

// Parsed from text and not from a double, so the two decimals are exact and "7.00" keeps its zeros
// when compared.
TBcd Money(const char* AText)
{
    TBcd v;
    EXPECT_TRUE(TBcd::FromString(QString::fromLatin1(AText), 2, v));
    return v;
}

} // namespace clientdatasetfilestest_detail

using namespace clientdatasetfilestest_detail;

TEST(ClientDataSetFilesTest, TheBatchTableComesBackWholeAfterARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data/ExpressP2_2.dat"));
    TDataSet table;
    DefineFields(table);
    ASSERT_TRUE(table.Open());
    // The blob begins with a zero byte, so its length 3 is given explicitly; taken as a C string
    // it would be empty.
    ASSERT_TRUE(table.AppendRecordValues({QStringLiteral("张三"), 3, QVariant::fromValue(Money("7.00")), true,
        QByteArray("\x00\x01\xff", 3)}));
    // An invalid QVariant is a null. Qty must come back as null here, not as 0.
    ASSERT_TRUE(table.AppendRecordValues(
        {QStringLiteral("李四"), QVariant(), QVariant::fromValue(Money("0.60")), false, QVariant()}));
    ASSERT_TRUE(table.AppendRecordValues({QString(), -2, QVariant(), QVariant(), QVariant()}));
    // A filter hides rows from the screen, never from the file.
    table.SetFilterPredicate(
        [](TDataSet& D) { return D.FieldByName(QStringLiteral("Qty")).AsInteger() > 0; });
    table.SetFiltered(true);
    // Of the quantities 3, null and -2 only the first passes the filter. A save that walked just
    // the visible rows would store one record, and the count of 3 after loading would fail.
    ASSERT_EQ(table.RecordCount(), 1);
    ASSERT_TRUE(SaveClientDataSetToFile(table, file)); // the missing folder is made

    // Neither given columns nor opened: the load has to do both.
    TDataSet loaded;
    ASSERT_TRUE(LoadClientDataSetFromFile(loaded, file));
    ASSERT_EQ(loaded.DataFieldCount(), 5);
    EXPECT_EQ(loaded.DataField(2)->DataType(), ftBCD);
    EXPECT_EQ(loaded.DataField(0)->Size(), 50);
    ASSERT_EQ(loaded.RecordCount(), 3);
    loaded.First();
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("张三"));
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("Money")).AsBcd().ToString(), QStringLiteral("7.00"));
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("Picture")).AsVariant().toByteArray(),
        QByteArray("\x00\x01\xff", 3));
    loaded.Next();
    EXPECT_FALSE(loaded.FieldByName(QStringLiteral("Qty")).AsVariant().isValid());
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("Money")).AsBcd().ToString(), QStringLiteral("0.60"));
    loaded.Next();
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("Qty")).AsInteger(), -2);

    // A table with its own columns takes the stored ones by name.
    TDataSet own;
    // Order and letter case differ from the file on purpose. Money, Printed and Picture have no
    // column here and are passed over, while Remark is not in the file and stays null.
    own.AddField(QStringLiteral("qty"), ftInteger);
    own.AddField(QStringLiteral("Remark"), ftString, 20);
    own.AddField(QStringLiteral("NAME"), ftString, 50);
    ASSERT_TRUE(LoadClientDataSetFromFile(own, file));
    ASSERT_EQ(own.RecordCount(), 3);
    own.First();
    EXPECT_EQ(own.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("张三"));
    EXPECT_EQ(own.FieldByName(QStringLiteral("qty")).AsInteger(), 3);
    EXPECT_FALSE(own.FieldByName(QStringLiteral("Remark")).AsVariant().isValid());
}

TEST(ClientDataSetFilesTest, AMissingOrForeignFileLeavesTheTableAsItWas)
{
    QTemporaryDir dir;
    TDataSet table;
    DefineFields(table);
    ASSERT_TRUE(table.Open());
    ASSERT_TRUE(table.AppendRecordValues({QStringLiteral("王五"), 1, QVariant(), true, QVariant()}));
    EXPECT_FALSE(LoadClientDataSetFromFile(table, dir.filePath(QStringLiteral("none.dat"))));
    QFile foreign(dir.filePath(QStringLiteral("foreign.dat")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a table at all");
    foreign.close();
    EXPECT_FALSE(LoadClientDataSetFromFile(table, foreign.fileName()));
    // A loader that closed or emptied the table before finding out that the file is no good would
    // fail here.
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 1);

    // A stored file cut short is refused as a whole.
    const QString file = dir.filePath(QStringLiteral("cut.dat"));
    ASSERT_TRUE(SaveClientDataSetToFile(table, file));
    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // Only the last three bytes go, so the beginning still reads as a proper file and the damage
    // shows at the end. Rows read up to there must not reach the table.
    ASSERT_TRUE(cut.resize(cut.size() - 3));
    cut.close();
    EXPECT_FALSE(LoadClientDataSetFromFile(table, file));
    EXPECT_EQ(table.RecordCount(), 1);
}
