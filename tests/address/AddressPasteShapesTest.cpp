// Pasted receivers in the shapes a hurried shop gets them: every field as a
// person reads it, and nothing of the text lost.

#include "PasteTexts.h"
#include "address/AddressExtracter.h"
#include "address/ChinaAddress.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace addresspasteshapestest_detail {

std::string Shown(const QString& s)
{
    return s.toStdString();
}

void ExpectReadAsWritten(const pastetexts::TShapeCase& c)
{
    SCOPED_TRACE(c.Kind);
    TAddressRecord r;
    QString engine;
    QString remark;
    ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(c.Text, r, engine, remark)) << Shown(c.Text);
    EXPECT_EQ(Shown(r.Name()), Shown(c.Name));
    EXPECT_EQ(Shown(r.CompanyName()), Shown(c.Company));
    EXPECT_EQ(Shown(r.PhoneMobileNo()), Shown(c.Phone));
    EXPECT_EQ(Shown(r.DetailedAddress()), Shown(c.Address));
    EXPECT_EQ(Shown(r.PostCode()), Shown(c.PostCode));
    EXPECT_EQ(Shown(remark), Shown(c.Remark));
    if (!c.Engine.isEmpty()) {
        EXPECT_EQ(Shown(engine), Shown(c.Engine));
    }
    TDetailedAddressRecord parts;
    parts.FromString(r.DetailedAddress());
    EXPECT_EQ(Shown(parts.Province.isEmpty() ? parts.AbsentProvince : parts.Province), Shown(c.Province));
    EXPECT_EQ(Shown(parts.City.isEmpty() ? parts.AbsentCity : parts.City), Shown(c.City));
    EXPECT_EQ(Shown(parts.District), Shown(c.District));

    // Every character of the text shows in some field (a word written
    // twice may show once); heads, blanks and punctuation need not.
    QString text = TAddressExtracterProcedure::WithoutInvisibles(c.Text);
    text.remove(QRegularExpression(u"(收货人|手机号码|所在地区|详细地址)(?=[:：])"_qs));
    const QString out
        = r.Name() + r.CompanyName() + r.PhoneMobileNo() + r.DetailedAddress() + r.PostCode() + remark;
    QString lost;
    for (QChar ch : text) {
        if (!ch.isSpace() && !ch.isPunct() && !ch.isSymbol() && !out.contains(ch) && !lost.contains(ch))
            lost += ch;
    }
    EXPECT_EQ(Shown(lost), "") << "lost from " << Shown(c.Text);
}

} // namespace addresspasteshapestest_detail

TEST(AddressPasteShapes, EachFieldAsAPersonReadsIt)
{
    for (const pastetexts::TShapeCase& c : pastetexts::PastedShapes())
        addresspasteshapestest_detail::ExpectReadAsWritten(c);
}

TEST(AddressPasteShapes, MoreOfTheSameShapes)
{
    for (const pastetexts::TShapeCase& c : pastetexts::PastedShapesMore())
        addresspasteshapestest_detail::ExpectReadAsWritten(c);
}
