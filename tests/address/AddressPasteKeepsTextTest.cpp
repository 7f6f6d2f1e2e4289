// The paste road keeps every character it was given: each lands in a field
// or in the remark, and the fields hold what a shop would type.

#include "PasteTexts.h"
#include "address/AddressExtracter.h"
#include "address/AddressNumbers.h"
#include "address/ChinaAddress.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

namespace addresspastekeepstest_detail {

std::string Shown(const QString& s)
{
    return s.toStdString();
}

// Characters of the pasted text that must come back: blanks, punctuation,
// invisible characters and the heads that label a field do not; a number is
// counted as it is stored (a country code and group dashes go).
QHash<QChar, int> CharactersToKeep(const QString& AText)
{
    QString text = TAddressExtracterProcedure::WithoutInvisibles(AText);
    const std::vector<TFoundPhoneNumber> numbers = TAddressNumbers::Find(text);
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n)
        text.replace(n->Start, n->Length, n->Number);
    text.remove(QRegularExpression(
        u"(客户姓名|收货人姓名|姓名|收件人|收货人|联系电话|联系方式|电话|手机号码|手机|客户地址|收货地址|地址|邮编)(?=[:：0-9【】(（])"_qs));
    QHash<QChar, int> count;
    for (QChar c : text) {
        if (!c.isSpace() && !c.isPunct() && !c.isSymbol())
            ++count[c];
    }
    return count;
}

void ExpectKeeps(const pastetexts::TKeepCase& c)
{
    SCOPED_TRACE(c.Kind);
    TAddressRecord r;
    QString engine;
    QString remark;
    ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(c.Text, r, engine, remark)) << Shown(c.Text);
    EXPECT_EQ(Shown(r.Name()), Shown(c.Name));
    EXPECT_EQ(Shown(r.PhoneMobileNo()), Shown(c.Phone));
    EXPECT_EQ(Shown(r.DetailedAddress()), Shown(c.Address));
    EXPECT_EQ(Shown(r.PostCode()), Shown(c.PostCode));
    EXPECT_EQ(Shown(r.CompanyName()), Shown(c.Company));
    EXPECT_EQ(Shown(remark), Shown(c.Remark));
    TDetailedAddressRecord parts;
    parts.FromString(r.DetailedAddress());
    EXPECT_EQ(Shown(parts.Province.isEmpty() ? parts.AbsentProvince : parts.Province), Shown(c.Province));
    EXPECT_EQ(Shown(parts.City.isEmpty() ? parts.AbsentCity : parts.City), Shown(c.City));
    EXPECT_EQ(Shown(parts.District), Shown(c.District));
    EXPECT_EQ(Shown(parts.Street), Shown(c.Street));

    QHash<QChar, int> given = CharactersToKeep(c.Text);
    const QString out
        = r.Name() + r.CompanyName() + r.PhoneMobileNo() + r.DetailedAddress() + r.PostCode() + remark;
    for (QChar ch : out) {
        if (given.contains(ch) && --given[ch] == 0)
            given.remove(ch);
    }
    QString lost;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        lost += QString(it.value(), it.key());
    EXPECT_EQ(Shown(lost), "") << "lost from " << Shown(c.Text);
}

} // namespace addresspastekeepstest_detail

TEST(AddressPasteKeeps, EveryNameWhateverItsLength)
{
    for (const pastetexts::TKeepCase& c : pastetexts::KeptNames())
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, NumbersGluedPrefixedGroupedOrHidden)
{
    for (const pastetexts::TKeepCase& c : pastetexts::KeptNumbers())
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, PlacesReadThroughMistakesAndOldNames)
{
    for (const pastetexts::TKeepCase& c : pastetexts::KeptPlaces())
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, RoomsStayWholeBesideNamesAndNumbers)
{
    for (const pastetexts::TKeepCase& c : pastetexts::KeptRooms())
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, LabelsBracketsSecondPeopleAndNumbersApart)
{
    for (const pastetexts::TKeepCase& c : pastetexts::KeptForms())
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, LongTextsAreCutWhereACharacterEnds)
{
    // An emoji of two code units across the limit goes whole.
    const QString head(TAddressExtracterProcedure::MaxTextLength - 1, u'a');
    bool cut = false;
    const QString read = TAddressExtracterProcedure::TextToRead(head + u"😀b"_qs, cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(read, head);
    EXPECT_EQ(TAddressExtracterProcedure::LeftOnCharacters(head + u"é😀"_qs, head.size() + 1), head + u"é"_qs);
}
