/*
 * Turns a list of ini parts into one text and back, and merges that text with a stored copy that
 * may have changed meanwhile. SetBlobText hands the text to the parts and at once writes them out
 * again as the baseline. BlobText later gives their present state, and MergeInto compares the two
 * key by key. Before the first SetBlobText both remembered texts are empty, so each key the parts
 * write counts as new.
 */
#include "app/IniPart.h"

#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"

namespace inipart_detail {

// Each section as "[Name]", its key=value lines and a blank line.
QString SectionsText(const TMemIniFile& AIni)
{
    TStringList sections;
    AIni.ReadSections(sections);
    QString text;
    for (int i = 0; i < sections.Count(); ++i) {
        const QString section = sections.Strings(i);
        text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
        TStringList lines;
        AIni.ReadSectionValues(section, lines);
        for (int j = 0; j < lines.Count(); ++j)
            text += lines.Strings(j) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList Names(const TMemIniFile& AIni, const QString& ASection = QString())
{
    TStringList list;
    // A null name asks for the sections, any other name for the keys of that section. The test is
    // isNull, so an empty but non-null name still asks for keys.
    if (ASection.isNull())
        AIni.ReadSections(list);
    else
        AIni.ReadSection(ASection, list);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

} // namespace inipart_detail

TIniPart::~TIniPart() = default;

TIniField::TIniField() = default;

TIniField::~TIniField() = default;

void TIniField::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    Q_UNUSED(AIni);
    Q_UNUSED(AOperation);
}

TIniPart* TIniField::Parts(int AIndex) const
{
    if (AIndex < 0 || AIndex >= PartCount())
        return nullptr;
    return FList[size_t(AIndex)].get();
}

QString TIniField::BlobText()
{
    TMemIniFile ini;
    AccessIni(ini, rwWrite);
    for (const auto& part : FList)
        part->AccessIni(ini, rwWrite);
    return inipart_detail::SectionsText(ini);
}

void TIniField::SetBlobText(const QString& AText)
{
    TMemIniFile ini;
    ini.SetText(AText);
    AccessIni(ini, rwRead);
    for (const auto& part : FList)
        part->AccessIni(ini, rwRead);
    FLoadedText = AText;
    // Taken from the parts and not from AText, so defaults are in it. If the text lacks a key and
    // its part writes 5 for it, baseline and current both say 5 and the key does not pass for a
    // change made here.
    FBaselineText = BlobText();
}

QString TIniField::MergeInto(const QString& AStoredText)
{
    // Leaves both remembered texts as they are: until the next SetBlobText a further call compares
    // with the same baseline.
    return MergeChanges(AStoredText, FLoadedText, FBaselineText, BlobText());
}

QString TIniField::MergeChanges(
    const QString& AStored, const QString& ALoaded, const QString& ABaseline, const QString& ACurrent)
{
    TMemIniFile result;
    result.SetText(AStored);
    TMemIniFile loaded;
    loaded.SetText(ALoaded);
    TMemIniFile baseline;
    baseline.SetText(ABaseline);
    TMemIniFile current;
    current.SetText(ACurrent);

    // With baseline 1 and current 2, a stored 3 becomes 2. With baseline 1 and current 1, the
    // stored 3 stays, as the other side's change.
    for (const QString& section : inipart_detail::Names(current)) {
        for (const QString& key : inipart_detail::Names(current, section)) {
            const QString value = current.ReadString(section, key, QString());
            const bool unchanged
                = baseline.ValueExists(section, key) && baseline.ReadString(section, key, QString()) == value;
            if (!unchanged) {
                result.WriteString(section, key, value);
            } else if (!result.ValueExists(section, key) && !loaded.ValueExists(section, key)) {
                // Never stored: the default this workstation uses goes in. A
                // key that was stored and is gone now was removed elsewhere.
                result.WriteString(section, key, value);
            }
        }
    }
    // Walks the baseline's keys, so a key that no part wrote cannot be deleted here.
    for (const QString& section : inipart_detail::Names(baseline)) {
        for (const QString& key : inipart_detail::Names(baseline, section)) {
            if (!current.ValueExists(section, key))
                result.DeleteKey(section, key);
        }
    }
    return result.Text();
}
