/*
 * Turns a text of bracketed sections and comma-separated lines into a two-level list, data sets
 * holding fields, and applies an entry to a live TDataSet. Loading runs from LoadFromRes through
 * LoadFromText to AddLine; translating turns owner names into candidate names, looks them up with
 * FindDataSet and hands the first hit to ApplyEntry. Lookups walk the list in text order, ignore
 * ASCII case and return the first match. The lists own their items, so pointers handed out end
 * with Clear or the next load.
 */
#include "app/LangDataSet.h"

#include "data/DataSet.h"
#include "utils/system/xRes.h"
#include "utils/text/TextPrimitives.h"

#include <QStringDecoder>

namespace langdataset_detail {

QString NoLeadingT(const QString& AClassName)
{
    // Removes one capital T at most: "TFormX" gives "FormX", while "formX" stays as it is.
    return AClassName.startsWith(QLatin1Char('T')) ? AClassName.mid(1) : AClassName;
}

QString JoinNames(std::initializer_list<QString> AParts)
{
    QString s;
    for (const QString& part : AParts) {
        // The separator is two backslash characters, as section names in the text are written. An
        // empty part after a filled one would still add a separator, which is why CandidateNames
        // tests form and frame names first.
        if (!s.isEmpty())
            s += QStringLiteral("\\\\");
        s += part;
    }
    return s;
}

bool IsNumber(const QString& S, int& AValue)
{
    return prim::TryStrToInt(S, AValue);
}

} // namespace langdataset_detail

// --- TLangField ---

Qt::Alignment TLangField::AlignmentFromText(const QString& AText)
{
    const QString t = prim::LowerAscii(prim::Trim(AText));
    if (t == u"1" || t == u"center")
        return Qt::AlignHCenter;
    if (t == u"2" || t == u"right")
        return Qt::AlignRight;
    // "0" and "left" need no test of their own, as they land here with all unknown text.
    return Qt::AlignLeft;
}

// --- TLangDataSet ---

TLangField* TLangDataSet::Items(int AIndex) const
{
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

TLangField* TLangDataSet::AddLine(const QString& ALine)
{
    QString line = prim::Trim(ALine);
    if (line.startsWith(u"//"))
        return nullptr;
    // Cut off before the split, so commas inside a trailing comment do not count as items.
    const qsizetype comment = line.indexOf(u"//");
    if (comment >= 0)
        line = prim::Trim(line.left(comment));
    QStringList items = line.split(QLatin1Char(','));
    if (items.size() < 4)
        return nullptr;
    for (QString& item : items)
        item = prim::Trim(item);

    auto field = std::make_unique<TLangField>();
    field->FieldName = items.at(0);
    field->DisplayLabel = items.at(1);
    int width = 0;
    // The third item decides the order. In "12,2" it is a number, giving width 12 and right
    // alignment; in "left,10" it is not, so the two swap roles. A numeric alignment code is thus
    // recognized only after the width.
    if (langdataset_detail::IsNumber(items.at(2), width)) {
        field->Width = width;
        field->Alignment = TLangField::AlignmentFromText(items.at(3));
    } else {
        field->Alignment = TLangField::AlignmentFromText(items.at(2));
        field->Width = langdataset_detail::IsNumber(items.at(3), width) ? width : 0;
    }
    if (items.size() == 5)
        field->DisplayFormat = items.at(4);
    FItems.push_back(std::move(field));
    // Stays valid while further lines are added, because the vector moves the owning pointers and
    // not the fields.
    return FItems.back().get();
}

TLangField* TLangDataSet::FindField(const QString& AFieldName) const
{
    // AddLine does not look for duplicates. For a repeated name this returns the first line,
    // whereas ApplyEntry applies them all, so there the later one prevails.
    for (const auto& f : FItems) {
        if (prim::SameTextAscii(f->FieldName, AFieldName))
            return f.get();
    }
    return nullptr;
}

// --- TLangDataSetMan ---

TLangDataSet* TLangDataSetMan::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

void TLangDataSetMan::LoadFromText(const QString& AText)
{
    FItems.clear();
    TLangDataSet* current = nullptr;
    const QStringList lines = prim::SplitLines(AText);
    for (const QString& raw : lines) {
        const QString line = prim::Trim(raw);
        if (line.startsWith(QLatin1Char('['))) {
            qsizetype close = line.indexOf(QLatin1Char(']'));
            // Without a closing bracket the rest of the line is the name; with one, anything after
            // it is ignored.
            if (close < 0)
                close = line.size();
            const QString name = prim::Trim(line.mid(1, close - 1));
            current = nullptr;
            for (const auto& ds : FItems) {
                // Only the plain name continues a section; the form with a leading "T" that
                // FindDataSet also accepts is not considered here.
                if (prim::SameTextAscii(ds->DataSetName, name)) {
                    current = ds.get();
                    break;
                }
            }
            if (!current) {
                FItems.push_back(std::make_unique<TLangDataSet>(name));
                current = FItems.back().get();
            }
            continue;
        }
        // Until the first section there is no entry to receive a field. Blank and comment lines do
        // reach AddLine, which refuses them.
        if (line.startsWith(QLatin1Char('$')) || !current)
            continue;
        current->AddLine(line);
    }
}

TLangDataSet* TLangDataSetMan::FindDataSet(const QString& ADataSetName) const
{
    for (const auto& ds : FItems) {
        if (prim::SameTextAscii(ds->DataSetName, ADataSetName)
            || prim::SameTextAscii(QLatin1Char('T') + ds->DataSetName, ADataSetName))
            return ds.get();
    }
    return nullptr;
}

QStringList TLangDataSetMan::CandidateNames(const TLangOwnerNames& AOwners)
{
    using langdataset_detail::JoinNames;
    using langdataset_detail::NoLeadingT;
    const QString form = NoLeadingT(AOwners.FormClassName);
    QStringList names;
    // Either frame name is enough to treat the data set as sitting on a frame.
    if (AOwners.FrameName.isEmpty() && AOwners.FrameClassName.isEmpty()) {
        if (!form.isEmpty())
            names << JoinNames({form, AOwners.DataSetName});
        return names;
    }
    const QString frameClass = NoLeadingT(AOwners.FrameClassName);
    // The form's names come first, so titles meant for one form win over those shared by every use
    // of the frame. TFormX with Frame1 of class TFrameY and cdsMain gives FormX\\Frame1\\cdsMain,
    // FormX\\FrameY\\cdsMain, then FrameY\\cdsMain. Without a form only the last remains.
    if (!form.isEmpty()) {
        if (!AOwners.FrameName.isEmpty())
            names << JoinNames({form, AOwners.FrameName, AOwners.DataSetName});
        if (!frameClass.isEmpty())
            names << JoinNames({form, frameClass, AOwners.DataSetName});
    }
    if (!frameClass.isEmpty())
        names << JoinNames({frameClass, AOwners.DataSetName});
    return names;
}

bool TLangDataSetMan::TranslateDataSet(
    TDataSet* ADataSet, const QString& ADataSetName, QStringList* AVisibleOrder) const
{
    const TLangDataSet* entry = ADataSet ? FindDataSet(ADataSetName) : nullptr;
    if (!entry)
        return false;
    ApplyEntry(*entry, ADataSet, AVisibleOrder);
    return true;
}

bool TLangDataSetMan::TranslateDataSet(
    TDataSet* ADataSet, const TLangOwnerNames& AOwners, QStringList* AVisibleOrder) const
{
    if (!ADataSet)
        return false;
    const QStringList names = CandidateNames(AOwners);
    for (const QString& name : names) {
        // The first entry found is used alone; entries under later candidate names are not merged
        // in.
        if (const TLangDataSet* entry = FindDataSet(name)) {
            ApplyEntry(*entry, ADataSet, AVisibleOrder);
            return true;
        }
    }
    return false;
}

void TLangDataSetMan::ApplyEntry(
    const TLangDataSet& AEntry, TDataSet* ADataSet, QStringList* AVisibleOrder) const
{
    // Cleared only once an entry is found, so a caller that gets false keeps its list unchanged.
    if (AVisibleOrder)
        AVisibleOrder->clear();
    // Everything is hidden first, so a field the dictionary does not list stays hidden.
    for (int i = 0; i < ADataSet->FieldCount(); ++i)
        ADataSet->Fields(i)->SetVisible(false);
    for (int i = 0; i < AEntry.Count(); ++i) {
        const TLangField* lf = AEntry.Items(i);
        TField* field = ADataSet->FindField(lf->FieldName);
        if (!field)
            continue;
        if (!lf->DisplayLabel.isEmpty())
            field->SetDisplayLabel(lf->DisplayLabel);
        if (!lf->DisplayFormat.isEmpty()
            && (TField::IsNumericType(field->DataType()) || TField::IsDateTimeType(field->DataType())))
            field->SetDisplayFormat(lf->DisplayFormat);
        // Set without a condition: a dictionary field has no "unspecified" alignment, so its
        // default of left replaces the field's own.
        field->SetAlignment(lf->Alignment);
        // A width of 0 would leave the column unusable; the field keeps its own.
        if (lf->Width > 0)
            field->SetDisplayWidth(lf->Width);
        field->SetVisible(true);
        if (AVisibleOrder) {
            // A field listed twice moves to its later position instead of appearing twice. Using
            // the data set's own spelling makes the exact comparison work even when the dictionary
            // lines differ in case.
            AVisibleOrder->removeAll(field->FieldName());
            AVisibleOrder->append(field->FieldName());
        }
    }
}

// --- TLangDataSetMan_ForRes ---

bool TLangDataSetMan_ForRes::LoadFromRes(const QString& AResName, const QString& AResType)
{
    // Emptied before the resource is looked for, so a missing one leaves an empty dictionary and
    // not the previous titles.
    Clear();
    if (!TxRes::ExistsRes(AResName, AResType))
        return false;
    const QByteArray bytes = TxRes::ReadBytesFromRes(AResName, AResType);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A byte order mark left in front could keep a "[" or "$" on the first line from being
    // recognized.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    LoadFromText(text);
    return true;
}

TLangDataSetMan_ForRes*& LangDataSetManSlot()
{
    // The slot is returned by reference so that the dictionary can be set and reset from outside;
    // nothing here creates or deletes the object, and the pointer is null until then.
    static TLangDataSetMan_ForRes* p = nullptr;
    return p;
}

TLangDataSetMan_ForRes* LangDataSetMan()
{
    return LangDataSetManSlot();
}
