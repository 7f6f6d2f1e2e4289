/*
 * Checks access to properties by name at run time, on plain gadgets as well as on a QObject. A
 * TRttiMan is opened on a class or an object and finds members; the TxRtti functions then read,
 * convert or write a value through the member found. Writes by variant convert towards the
 * member's declared type first, and a refused conversion must leave the object unchanged. The
 * sample types exist only to offer one property of each interesting kind.
 */
#include "utils/system/zRtti.h"

#include <QDate>
#include <QObject>

#include <gtest/gtest.h>

#include <cmath>

// Q_GADGET provides a meta-object without deriving from QObject; the single property shows how
// inherited members are listed.
struct TRttiSampleBase {
    Q_GADGET
    Q_PROPERTY(int BaseCount MEMBER BaseCount)
public:
    int BaseCount = 0;
};

// Holds one member for each supported type name, plus Fixed, which has no setter and so can only
// be read.
struct TRttiSample : TRttiSampleBase {
    Q_GADGET
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(double Price MEMBER Price)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(TVarDateTime Created MEMBER Created)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(int Fixed READ Fixed)
public:
    int Count = 0;
    double Price = 0;
    bool Enabled = false;
    QString Title;
    // The field is a TDateTime, but its property is declared as TVarDateTime. That keeps it
    // distinguishable from a plain double such as Price when types are looked up.
    TDateTime Created = 0;
    qint64 Big = 0;
    int Fixed() const { return 42; }
};

// Has a property with the same name and type as one in TRttiSample, though the classes are
// unrelated.
struct TRttiOtherGadget {
    Q_GADGET
    Q_PROPERTY(QString Title MEMBER Title)
public:
    QString Title;
};

class TRttiSampleObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count WRITE SetCount)
public:
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

private:
    int m_count = 0;
};

TEST(Rtti, MembersAreTheClassOwnFirstThenTheAncestors)
{
    TRttiMan rtti;
    // The meta-object is enough to list members; no instance is needed.
    rtti.OpenClass(&TRttiSample::staticMetaObject);
    QStringList names;
    for (const QMetaProperty& member : rtti.Members())
        names.append(QString::fromLatin1(member.name()));
    // Declaration order is kept within each class, and BaseCount comes last although Qt numbers
    // inherited properties first.
    EXPECT_EQ(names,
        (QStringList {u"Count"_qs, u"Price"_qs, u"Enabled"_qs, u"Title"_qs, u"Created"_qs, u"Big"_qs,
            u"Fixed"_qs, u"BaseCount"_qs}));

    // Lookup ignores case but returns the member with its declared spelling; an unknown or empty
    // name gives an invalid property.
    EXPECT_STREQ(rtti.FindMember(u"created"_qs).name(), "Created");
    EXPECT_STREQ(rtti.FindMember(u"BASECOUNT"_qs).name(), "BaseCount");
    EXPECT_FALSE(rtti.FindMember(u"Missing"_qs).isValid());
    EXPECT_FALSE(rtti.FindMember(QString()).isValid());
}

TEST(Rtti, DeclaredTypeNames)
{
    TRttiMan rtti;
    rtti.OpenClass(&TRttiSample::staticMetaObject);
    const struct {
        const char* member;
        QString typeName;
    } cases[] = {{"Count", u"Integer"_qs}, {"Price", u"Double"_qs}, {"Enabled", u"Boolean"_qs},
        {"Title", u"String"_qs}, {"Created", u"TDateTime"_qs}, {"Big", u"Int64"_qs}};
    for (const auto& c : cases)
        EXPECT_EQ(TxRtti::MemberTypeName(rtti.FindMember(QString::fromLatin1(c.member))), c.typeName)
            << c.member;
}

TEST(Rtti, NullWritesTheEmptyValueOfTheMemberType)
{
    TRttiSample sample;
    sample.Count = 5;
    sample.Price = 1.5;
    sample.Enabled = true;
    sample.Title = u"x"_qs;
    // Each member starts with a non-empty value, so the zeros and the empty text checked below
    // must come from the null writes.
    sample.Created = 45000.5;
    TRttiMan rtti;
    rtti.OpenObject(TRttiInstance(sample));
    for (const char* name : {"Count", "Price", "Enabled", "Title", "Created"})
        EXPECT_TRUE(rtti.SetSingleMemberValueByName(sample, QString::fromLatin1(name), QVariant())) << name;
    EXPECT_EQ(sample.Count, 0);
    EXPECT_EQ(sample.Price, 0);
    EXPECT_FALSE(sample.Enabled);
    EXPECT_TRUE(sample.Title.isEmpty());
    EXPECT_EQ(sample.Created, 0);
    // An unknown name is reported as false.
    EXPECT_FALSE(rtti.SetSingleMemberValueByName(sample, u"NoSuchMember"_qs, 1));
}

TEST(Rtti, ValuesConvertTowardsTheDeclaredTypeName)
{
    TDateTime noon = 0;
    // Midday gives the day count a fraction of one half, which separates conversions that keep the
    // time from the one that drops it.
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 1, 2, 12, 0, 0, 0, noon));
    const struct {
        QString typeName;
        QVariant in;
        QVariant expected; // invalid: the conversion is refused
    } cases[] = {
        {u"Integer"_qs, u"12"_qs, 12}, {u"integer"_qs, 7.0, 7}, {u"Integer"_qs, 2.5, 2}, // half to even
        {u"Integer"_qs, 3.5, 4}, {u"Integer"_qs, u"-3.5"_qs, -4},
        {u"Integer"_qs, qlonglong(3000000000), QVariant()}, {u"Integer"_qs, 1e300, QVariant()},
        {u"Integer"_qs, u"abc"_qs, QVariant()}, {u"Integer"_qs, QVariant(), 0},
        {u"Double"_qs, u"1.25"_qs, 1.25}, {u"Float"_qs, 3, 3.0}, {u"Double"_qs, u"1,5"_qs, QVariant()},
        {u"Boolean"_qs, u"true"_qs, true}, {u"Boolean"_qs, u"False"_qs, false}, {u"Boolean"_qs, 2, true},
        {u"Boolean"_qs, 0.0, false}, {u"Boolean"_qs, u"yes"_qs, QVariant()}, {u"String"_qs, 12, u"12"_qs},
        {u"String"_qs, true, u"True"_qs}, {u"String"_qs, 0.1, u"0.1"_qs}, {u"String"_qs, QVariant(), u""_qs},
        {u"TDateTime"_qs, u"2024-01-02 12:00:00"_qs, QVariant::fromValue(TVarDateTime(noon))},
        {u"TDateTime"_qs, QDate(2024, 1, 2), QVariant::fromValue(TVarDateTime(std::floor(noon)))},
        {u"TDateTime"_qs, 2.25, QVariant::fromValue(TVarDateTime(2.25))},
        {u"TDateTime"_qs, QVariant(), QVariant::fromValue(TVarDateTime(0))},
        {u"TDateTime"_qs, u"not a date"_qs, QVariant()}, {u"TDateTime"_qs, true, QVariant()},
        {u"Int64"_qs, u"abc"_qs, u"abc"_qs}, // other types are left to the member's own conversion
    };
    for (const auto& c : cases) {
        QVariant out;
        const bool converted = TxRtti::TryVariantToTypeName(c.in, c.typeName, out);
        const std::string label = c.typeName.toStdString() + " <- " + c.in.toString().toStdString();
        EXPECT_EQ(converted, c.expected.isValid()) << label;
        // The type is compared before the value, because QVariant equality may convert between
        // numeric types and would let an int pass for a double.
        if (converted) {
            EXPECT_EQ(out.metaType(), c.expected.metaType()) << label;
            EXPECT_EQ(out, c.expected) << label;
        }
    }
    // Other type names keep a null as null.
    EXPECT_FALSE(TxRtti::ValueToVariant_ByTypeName(QVariant(), u"Int64"_qs).isValid());
}

TEST(Rtti, AValueThatDoesNotFitLeavesTheMemberAlone)
{
    TRttiSample sample;
    sample.Count = 5;
    sample.Created = 3;
    TRttiMan rtti;
    rtti.OpenClass(&TRttiSample::staticMetaObject);
    // Neither text converts to the member's type: "five" is no number and there is no month 31.
    // Nothing may be written in that case, not even a zero.
    EXPECT_FALSE(TxRtti::SetMemberVariant(rtti.FindMember(u"Count"_qs), sample, u"five"_qs));
    EXPECT_FALSE(TxRtti::SetMemberVariant(rtti.FindMember(u"Created"_qs), sample, u"31/31/2024"_qs));
    EXPECT_EQ(sample.Count, 5);
    EXPECT_EQ(sample.Created, 3);
    // A member without a setter and a constant object are never written.
    EXPECT_FALSE(TxRtti::SetMemberVariant(rtti.FindMember(u"Fixed"_qs), sample, 1));
    // The object itself is not constant; only access through this reference is, and that alone
    // must block the write while reading still works.
    const TRttiSample& constant = sample;
    EXPECT_FALSE(TxRtti::SetMemberVariant(rtti.FindMember(u"Count"_qs), constant, 9));
    EXPECT_EQ(sample.Count, 5);
    EXPECT_EQ(TxRtti::GetMemberVariant(rtti.FindMember(u"Fixed"_qs), constant), QVariant(42));
}

TEST(Rtti, ReadingKeepsTheKindOfTheMember)
{
    TRttiSample sample;
    sample.Created = 45000.25;
    // 2 to the power of 40 does not fit in 32 bits, so a read that narrowed the value would show.
    sample.Big = 1LL << 40;
    sample.Price = 2;
    TRttiMan rtti;
    rtti.OpenClass(&TRttiSample::staticMetaObject);
    const QVariant created = TxRtti::GetMemberVariant(rtti.FindMember(u"Created"_qs), sample);
    ASSERT_EQ(created.metaType(), QMetaType::fromType<TVarDateTime>());
    EXPECT_EQ(created.value<TVarDateTime>().Value, 45000.25);
    EXPECT_EQ(created.toDouble(), 45000.25); // plain conversions see the day count
    EXPECT_EQ(TxRtti::GetMemberVariant(rtti.FindMember(u"Big"_qs), sample), QVariant(qlonglong(1LL << 40)));
    EXPECT_EQ(TxRtti::GetMemberVariant(rtti.FindMember(u"Price"_qs), sample).metaType(),
        QMetaType::fromType<double>());

    // A plain double written the member's own way becomes the date-time.
    EXPECT_TRUE(TxRtti::SetMemberValue(rtti.FindMember(u"Created"_qs), sample, 7.5));
    EXPECT_EQ(sample.Created, 7.5);
}

TEST(Rtti, AMemberOfAnotherClassIsNeverAppliedToTheObject)
{
    TRttiSample sample;
    sample.Title = u"kept"_qs;
    // This property matches the sample's Title in name and type, so only a check of the owning
    // class can refuse it.
    const QMetaProperty foreign = TRttiOtherGadget::staticMetaObject.property(
        TRttiOtherGadget::staticMetaObject.indexOfProperty("Title"));
    ASSERT_TRUE(foreign.isValid());
    EXPECT_FALSE(TxRtti::SetMemberVariant(foreign, sample, u"changed"_qs));
    // Reading is refused as well and gives an invalid value.
    EXPECT_FALSE(TxRtti::GetMemberValue(foreign, sample).isValid());
    EXPECT_EQ(sample.Title, u"kept"_qs);
}

TEST(Rtti, QObjectPropertiesByName)
{
    TRttiSampleObject object;
    TRttiMan rtti;
    rtti.OpenObject(TRttiInstance(&object));
    // The property inherited from QObject is found in the same way as the class's own.
    EXPECT_TRUE(rtti.FindMember(u"objectName"_qs).isValid());
    // The name differs in case and the value is text, so this passes through both the lookup and
    // the conversion before SetCount receives 17.
    EXPECT_TRUE(rtti.SetSingleMemberValueByName(TRttiInstance(&object), u"count"_qs, u"17"_qs));
    EXPECT_EQ(object.Count(), 17);
    EXPECT_EQ(TxRtti::GetMemberVariant(rtti.FindMember(u"Count"_qs), TRttiInstance(&object)), QVariant(17));
    // A constant reference makes the instance read-only for objects too, although the class has a
    // setter.
    const TRttiSampleObject& constant = object;
    EXPECT_FALSE(TxRtti::SetMemberVariant(rtti.FindMember(u"Count"_qs), constant, 3));
    EXPECT_EQ(object.Count(), 17);
}

#include "RttiTest.moc"
