#include "bill/model/ConfigLine.h"
#include "fuzz/ConfigLineCheck.h"
#include "fuzz/FuzzCorpus.h"

#include <gtest/gtest.h>

TEST(ConfigLine, ReadsEscapedValuesAndWritesThemBackIdentically)
{
    TConfigLine c(QStringLiteral("[a=1][b=x#61y]"));
    EXPECT_EQ(c.ReadString("a", "?"), "1");
    EXPECT_EQ(c.ReadString("b", "?"), "x=y");
    EXPECT_EQ(c.LineString(), "[a=1][b=x#61y]");

    const QString tricky = QStringLiteral("第一行\r\n[二]=#12");
    TConfigLine w;
    w.WriteString("Prefix", tricky);
    EXPECT_FALSE(w.LineString().contains('\n'));
    EXPECT_FALSE(w.LineString().contains('\r'));
    EXPECT_EQ(w.LineString(), "[Prefix=第一行#13#10#91二#93#61#12]");
    EXPECT_EQ(TConfigLine(w.LineString()).ReadString("Prefix", ""), tricky);
}

// A number sign before digits, as building and room numbers are written
// ("5#101室"), reads back as typed; lines stored before read as they did.
TEST(ConfigLine, TextsWithANumberSignReadBackAsTypedAndStoredLinesAsBefore)
{
    const struct {
        const char16_t* typed;
        const char16_t* stored;
    } typed[] = {
        {u"幸福路5#101室", u"幸福路5#=101室"},
        {u"3#13号 7#10 #91 #93 #61", u"3#=13号 7#=10 #=91 #=93 #=61"},
        {u"#12 #1 # #a 5#楼", u"#12 #1 # #a 5#楼"},
        {u"##10", u"##=10"},
        {u"#=", u"##61"},
        {u"#\r\n[=]", u"##13#10#91#61#93"},
    };
    for (const auto& c : typed) {
        const QString text = QString::fromUtf16(c.typed);
        TConfigLine w;
        w.WriteString("Text", text);
        EXPECT_EQ(w.LineString().toStdString(),
            (u"[Text="_qs + QString::fromUtf16(c.stored) + u"]"_qs).toStdString());
        EXPECT_EQ(TConfigLine(w.LineString()).ReadString("Text", "").toStdString(), text.toStdString());
        EXPECT_EQ(TBillControlsProcedure::ReplaceText_1310_to_CRLF(
                      TBillControlsProcedure::ReplaceText_CRLF_to_1310(text))
                      .toStdString(),
            text.toStdString());
    }
    // Written before: "#" was never escaped, so these read as they always did.
    const struct {
        const char16_t* line;
        const char16_t* read;
    } stored[] = {
        {u"[Text=幸福路5#101室]", u"幸福路5\n1室"},
        {u"[Text=a#61b#12#1]", u"a=b#12#1"},
        {u"[Text=#6#9161]", u"#6[61"},
    };
    for (const auto& c : stored) {
        EXPECT_EQ(TConfigLine(QString::fromUtf16(c.line)).ReadString("Text", "").toStdString(),
            QString::fromUtf16(c.read).toStdString());
    }
}

TEST(ConfigLine, ParsingSkipsBrokenItemsAndKeepsFirstPositionOfRepeatedNames)
{
    struct Case {
        const char* line;
        const char* expected; // the line as written back
    } cases[] = {
        {"[=1][x][c=]", ""},
        {"junk[a=1]mid]dle[b=2]tail", "[a=1][b=2]"},
        {"[a=1][b=2", "[a=1]"},
        {"[a=[b=2]", "[b=2]"},
        {"[A=1][b=2][a=3]", "[A=3][b=2]"},
        {"[a=1][a=]", ""},
        {"[n=#61#12]", "[n=#61#12]"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TConfigLine(QString::fromUtf8(k.line)).LineString(), QString::fromUtf8(k.expected))
            << k.line;
    EXPECT_EQ(TConfigLine("[n=#61#12]").ReadString("N", ""), "=#12");
}

TEST(ConfigLine, TypedReadersFallBackToDefaultsAndWritersKeepDefaultsOut)
{
    TConfigLine c(QStringLiteral("[t=true][y=yes][i=12a][j=-7][f=12.5][g=x][b1=1][b0=0]"));
    EXPECT_TRUE(c.ReadBool("t", true));
    EXPECT_FALSE(c.ReadBool("y", false));
    EXPECT_TRUE(c.ReadBool("b1", false));
    EXPECT_FALSE(c.ReadBool("b0", true));
    EXPECT_TRUE(c.ReadBool("missing", true));
    EXPECT_EQ(c.ReadInteger("i", 5), 5);
    EXPECT_EQ(c.ReadInteger("j", 5), -7);
    EXPECT_DOUBLE_EQ(c.ReadFloat("f", 0), 12.5);
    EXPECT_DOUBLE_EQ(c.ReadFloat("g", 1.5), 1.5);

    TConfigLine w;
    w.WriteFloat("a", 12.5);
    w.WriteFloat("b", 3);
    w.WriteFloat("c", 0.1 + 0.2);
    w.WriteBool_NoStore("bold", false, false);
    w.WriteInteger_NoStore("align", 0, 0);
    w.WriteString_NoStore("Prefix", "", "");
    w.WriteInteger_NoStore("cells", 8, 0);
    w.WriteBool("vis", true);
    EXPECT_EQ(w.LineString(), "[a=12.5][b=3][c=0.3][cells=8][vis=1]");
    w.WriteInteger_NoStore("cells", 0, 0); // equal: the earlier item stays
    EXPECT_EQ(w.ReadInteger("cells", 0), 8);
    w.WriteString("cells", "");
    EXPECT_FALSE(w.Exists("cells"));
}

TEST(ConfigLine, BillControlEscapesRoundTrip)
{
    const QString s = QStringLiteral("a\r\nb[c]=d");
    const QString e = TBillControlsProcedure::ReplaceText_CRLF_to_1310(s);
    EXPECT_EQ(e, "a#13#10b#91c#93#61d");
    EXPECT_EQ(TBillControlsProcedure::ReplaceText_1310_to_CRLF(e), s);
}

TEST(BillControlsProcedure, BreakDetailedAddressGivesThePartsAndLeavesThemForAnEmptyAddress)
{
    QString country = u"x"_qs, street = u"x"_qs, town = u"x"_qs, city = u"x"_qs, province = u"x"_qs;
    EXPECT_TRUE(TBillControlsProcedure::BreakDetailedAddress(
        u"浙江省杭州市西湖区文一路8号 China"_qs, country, street, town, city, province));
    EXPECT_EQ(country, u"China"_qs);
    EXPECT_EQ(province, u"浙江省"_qs);
    EXPECT_EQ(city, u"杭州市"_qs);
    EXPECT_EQ(town, u"西湖区"_qs);
    EXPECT_EQ(street, u"文一路8号"_qs);

    EXPECT_TRUE(
        TBillControlsProcedure::BreakDetailedAddress(QString(), country, street, town, city, province));
    EXPECT_EQ(province, u"浙江省"_qs);
    EXPECT_EQ(street, u"文一路8号"_qs);
}

// Every input kept by the template line fuzz target (tests/fuzz/corpus/config)
// passes the target's own checks.
TEST(ConfigLine, TheFuzzCorpusReadsAndWritesBackAsItself)
{
    const QMap<QString, QByteArray> corpus = FuzzCorpusFiles(QStringLiteral("config"));
    ASSERT_TRUE(corpus.contains(QStringLiteral("block.txt")));
    for (auto it = corpus.cbegin(); it != corpus.cend(); ++it)
        EXPECT_EQ(CheckConfigLineText(QString::fromUtf8(it.value())), QString()) << it.key().toStdString();
}
