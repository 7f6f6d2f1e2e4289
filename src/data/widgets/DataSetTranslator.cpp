/*
 * Turns text rules into display settings on a dataset's fields and into a list of names that gives
 * the column order. GetSectionText cuts one part out of the stored strings and drops its comments,
 * BreakLine splits a line at commas, and ApplyDisplay writes the look to the field. Applying a
 * part first hides all fields; a line that shows a field also moves its name to the end of the
 * list, so line order becomes column order. The general part has to run before a named section,
 * because short section lines only bring back fields that were visible just before.
 */
#include "data/widgets/DataSetTranslator.h"

#include "data/DataSet.h"
#include "utils/system/IniFile.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QWidget>

namespace datasettranslator_detail {

// The ";" cut works on what the "//" cut left, so whichever marker comes first ends the text:
// "a;b//c" becomes "a;b", then "a". A ";" inside a display format ends the line too.
QString StripComments(const QString& ALine)
{
    return TxCommentString::DeleteComment(
        TxCommentString::DeleteComment(ALine, QStringLiteral("//")), QStringLiteral(";"));
}

// Section lines may carry a leading "," and a trailing ",*" (grid layouts
// copied from column lists); neither is part of the rule.
QString CleanSectionLine(const QString& ALine)
{
    QString s = prim::Trim(StripComments(ALine));
    if (s.startsWith(QLatin1Char(',')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1String(",*")))
        s.chop(2);
    return prim::Trim(s);
}

// An empty item, a sign or a blank fails the test; BreakLine uses it to tell a width from an
// alignment word.
bool DigitsOnly(const QString& S)
{
    if (S.isEmpty())
        return false;
    for (const QChar c : S) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

Qt::Alignment AlignmentOf(const QString& AWord)
{
    const QString w = prim::Trim(AWord).toLower();
    if (w == QLatin1String("center") || w == QLatin1String("1"))
        return Qt::AlignHCenter;
    if (w == QLatin1String("right") || w == QLatin1String("2"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QString Folded(const QString& S)
{
    return S.toLower();
}

// Empty pieces are dropped after "?" is removed, so "FormX\?\FrameY" has two parts, FormX and
// FrameY. Count includes pieces past the third, which makes ChooseFrameGridSection pass over
// longer names.
TParts SplitSectionName(const QString& AName)
{
    TParts parts;
    QStringList kept;
    for (QString p : AName.split(QLatin1Char('\\'))) {
        p = prim::Trim(p);
        p.remove(QLatin1Char('?'));
        if (!p.isEmpty())
            kept << p;
    }
    parts.Count = int(kept.size());
    if (kept.size() > 0)
        parts.Part1 = kept[0];
    if (kept.size() > 1)
        parts.Part2 = kept[1];
    if (kept.size() > 2)
        parts.Part3 = kept[2];
    return parts;
}

bool SameName(const QString& A, const QString& B)
{
    return !A.isEmpty() && A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace datasettranslator_detail

// ---------------------------------------------------------------- comments

QString TxCommentString::DeleteComment(const QString& S, const QString& ACommentSplitter)
{
    const qsizetype p = ACommentSplitter.isEmpty() ? 0 : prim::PosNoCase(ACommentSplitter, S);
    return p > 0 ? S.left(p - 1) : S;
}

QString TxCommentString::GetComment(const QString& S, const QString& ACommentSplitter)
{
    // p counts from 1, with 0 for not found. In "Ver//x" p is 4, so the text starts at index 3 + 2
    // = 5 and is "x".
    const qsizetype p = ACommentSplitter.isEmpty() ? 0 : prim::PosNoCase(ACommentSplitter, S);
    return p > 0 ? S.mid(p - 1 + ACommentSplitter.size()) : QString();
}

// ---------------------------------------------------------------- line parts

bool TLineParts::BreakLine(const QString& ALine)
{
    using namespace datasettranslator_detail;
    Count = 0;
    IsVisible = true;
    QString line = ALine;
    if (line.startsWith(QLatin1Char('/'))) {
        IsVisible = false;
        line.remove(0, 1);
    }
    FieldName.clear();
    DisplayLabel.clear();
    DisplayFormat.clear();
    Alignment = Qt::AlignLeft;
    Width = 0;
    const QStringList items = line.split(QLatin1Char(','));
    Count = int(items.size());
    if (Count >= 1)
        FieldName = prim::Trim(items[0]);
    if (Count >= 2)
        DisplayLabel = items[1];
    // False is no error: name and caption are already set, alignment is left and width 0. The
    // translator goes by Count, not by this result.
    if (Count < 4)
        return false;
    // Width and alignment in either order: a digits-only third item is the width.
    const QString& third = items[2];
    const QString& fourth = items[3];
    // "Ver,Version,70,left" and "Ver,Version,left,70" both give width 70, aligned left. A width
    // that is no number becomes 0, which later means the remembered width.
    if (DigitsOnly(third)) {
        Width = prim::StrToIntDef(prim::Trim(third), 0);
        Alignment = AlignmentOf(fourth);
    } else {
        Alignment = AlignmentOf(third);
        Width = prim::StrToIntDef(prim::Trim(fourth), 0);
    }
    // Exactly five items: a format with its own comma, like "#,##0", makes six, and then no format
    // is taken.
    if (Count == 5)
        DisplayFormat = items[4];
    return true;
}

void TPrivateUtils::SetFieldDisplayInfo_All(TField* AField, const TLineParts& AParts, int ADefaultWidth)
{
    if (!AField)
        return;
    if (!AParts.DisplayLabel.isEmpty())
        AField->SetDisplayLabel(AParts.DisplayLabel);
    const QString format = prim::Trim(AParts.DisplayFormat);
    if (!format.isEmpty()
        && (TField::IsNumericType(AField->DataType()) || TField::IsDateTimeType(AField->DataType())))
        AField->SetDisplayFormat(format);
    AField->SetAlignment(AParts.Alignment);
    if (AParts.Width > 0)
        AField->SetDisplayWidth(AParts.Width);
    else if (ADefaultWidth >= 0)
        AField->SetDisplayWidth(ADefaultWidth);
}

// ---------------------------------------------------------------- translator

TDataSetTranslator::TDataSetTranslator(QObject* AOwner)
    : QObject(AOwner)
{
}

TDataSetTranslator::~TDataSetTranslator() = default;

// Order and widths describe the previous dataset's fields and go with it. Setting the same dataset
// again forgets them too, so widths already changed by a rule would then count as the defaults.
void TDataSetTranslator::SetDataSet(TDataSet* ADataSet)
{
    FDataSet = ADataSet;
    m_order.clear();
    m_defaultWidths.clear();
}

// Brings the list in line with the fields that exist now: names still found keep their place,
// others drop out, new fields follow in creation order. With the list B, X, A and the fields A, B,
// C the result is B, A, C. Const methods call it, which is why the list is mutable.
void TDataSetTranslator::SyncOrder() const
{
    QStringList order;
    if (!FDataSet) {
        m_order.clear();
        return;
    }
    for (const QString& name : std::as_const(m_order)) {
        if (FDataSet->FindField(name))
            order << name;
    }
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const QString name = FDataSet->Fields(i)->FieldName();
        if (!order.contains(name, Qt::CaseInsensitive))
            order << name;
    }
    m_order = order;
}

QStringList TDataSetTranslator::FieldOrder() const
{
    SyncOrder();
    return m_order;
}

QStringList TDataSetTranslator::VisibleFieldNames() const
{
    QStringList names;
    for (const QString& name : FieldOrder()) {
        if (FDataSet->FindField(name)->Visible())
            names << name;
    }
    return names;
}

// Changes the list only, not the dataset. SyncOrder must have run before, because a name missing
// from the list is ignored.
void TDataSetTranslator::MoveTo(TField* AField, int APosition)
{
    const qsizetype from = m_order.indexOf(AField->FieldName());
    if (from < 0)
        return;
    m_order.move(from, std::clamp<qsizetype>(APosition, 0, m_order.size() - 1));
}

void TDataSetTranslator::MoveLast(TField* AField)
{
    MoveTo(AField, int(m_order.size()) - 1);
}

// The first call for a field stores its current width and later calls return that, so it has to
// come before any change of the width.
int TDataSetTranslator::DefaultWidth(TField* AField)
{
    const QString key = datasettranslator_detail::Folded(AField->FieldName());
    auto it = m_defaultWidths.constFind(key);
    if (it == m_defaultWidths.constEnd())
        it = m_defaultWidths.insert(key, AField->DisplayWidth());
    return it.value();
}

// The default is read before the rule is written. Otherwise a field of width 20 set to 70 would
// remember 70, and a later rule with width 0 could not bring back the 20.
void TDataSetTranslator::ApplyDisplay(TField* AField, const TLineParts& AParts)
{
    const int def = DefaultWidth(AField);
    TPrivateUtils::SetFieldDisplayInfo_All(AField, AParts, def);
}

void TDataSetTranslator::HideAll()
{
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        FDataSet->Fields(i)->SetVisible(false);
}

QString TDataSetTranslator::GetSectionText(const QString& ASectionName) const
{
    const QStringList lines = FLangStrings1.ToStringList();
    qsizetype start = 0;
    if (!ASectionName.isEmpty()) {
        const QString head = QLatin1Char('[') + ASectionName + QLatin1Char(']');
        start = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Only the start of the line has to match, so a comment may follow the "]"; the first
            // of several equal headings wins.
            if (prim::Trim(lines[i]).startsWith(head, Qt::CaseInsensitive)) {
                start = i + 1;
                break;
            }
        }
        if (start < 0)
            return QString();
    }
    QStringList kept;
    for (qsizetype i = start; i < lines.size(); ++i) {
        const QString s = prim::Trim(datasettranslator_detail::StripComments(lines[i]));
        if (s.isEmpty())
            continue;
        if (s.startsWith(QLatin1Char('[')))
            break;
        kept << s;
    }
    return prim::Trim(kept.join(QLatin1Char('\n')));
}

// In the general part a line needs at least four items to count. In a section a bare name works
// too, but brings a field back only if it was visible on entry; a line with two or three items
// leaves its field hidden.
void TDataSetTranslator::ApplyPart(const QString& AText, bool ASectionMode)
{
    using namespace datasettranslator_detail;
    SyncOrder();
    QStringList wasVisible;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        if (FDataSet->Fields(i)->Visible())
            wasVisible << FDataSet->Fields(i)->FieldName();
    }
    HideAll();
    for (const QString& raw : prim::SplitLines(AText)) {
        QString line = prim::Trim(StripComments(raw));
        if (line.isEmpty())
            continue;
        if (!ASectionMode) {
            if (!line.contains(QLatin1Char(',')))
                continue;
        } else {
            line = CleanSectionLine(line);
            if (line.isEmpty())
                continue;
            if (!line.contains(QLatin1Char(','))) {
                TField* f = FDataSet->FindField(line);
                if (f && wasVisible.contains(f->FieldName())) {
                    f->SetVisible(true);
                    MoveLast(f);
                }
                continue;
            }
        }
        TLineParts parts;
        parts.BreakLine(line);
        TField* f = parts.Count >= 4 ? FDataSet->FindField(parts.FieldName) : nullptr;
        if (!f)
            continue;
        ApplyDisplay(f, parts);
        if (parts.IsVisible) {
            f->SetVisible(true);
            MoveLast(f);
        }
    }
}

void TDataSetTranslator::TranslateDataSet()
{
    TranslateDataSetOnce(QString());
}

void TDataSetTranslator::TranslateDataSetOnce(const QString& ASectionName)
{
    if (!FDataSet)
        return;
    const QString text = GetSectionText(ASectionName);
    // Has to stop here, since ApplyPart begins by hiding all fields: a missing section would
    // otherwise leave nothing to see.
    if (text.isEmpty())
        return;
    ApplyPart(text, !ASectionName.isEmpty());
}

// The general part runs first, so that bare names in the custom section are tested against the
// fields it left visible.
void TDataSetTranslator::TranslateDataSet_Custom(const QString& ACustomSectionName)
{
    TranslateDataSetOnce(QString());
    if (!ACustomSectionName.isEmpty())
        TranslateDataSetOnce(ACustomSectionName);
}

TContainerRecord TDataSetTranslator::GetContainerRecord() const
{
    TContainerRecord rec;
    QObject* owner = TComponentHelper::GetOwner(this);
    if (!TComponentHelper::IsFrame(owner))
        return rec;
    const auto* frame = static_cast<const QWidget*>(owner);
    rec.FrameGridClassName = TComponentHelper::ClassNameNoT(frame);
    // The owner's name serves only when the frame has no parent widget; a parent with an empty
    // name is not replaced.
    if (const QWidget* parent = frame->parentWidget())
        rec.ParentControlName = parent->objectName();
    else if (const QObject* frameOwner = TComponentHelper::GetOwner(frame))
        rec.ParentControlName = frameOwner->objectName();
    rec.FormClassName = TComponentHelper::ClassNameNoT(TxVclComponent::GetOwnerForm(this));
    return rec;
}

// Three passes go from the most specific heading to the least, so position in the text matters
// only among headings with equally many parts. With [FormX] first and [FormX\FrameY] below it, a
// FrameY grid in FormX gets the second. The name is returned as written, because GetSectionText
// searches for that heading text.
QString TDataSetTranslator::ChooseFrameGridSection() const
{
    using namespace datasettranslator_detail;
    const TContainerRecord rec = GetContainerRecord();
    QList<QPair<QString, TParts>> names;
    for (const QString& raw : FLangStrings1.ToStringList()) {
        const QString s = prim::Trim(raw);
        if (!s.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        const QString name = close < 0 ? s.mid(1) : s.mid(1, close - 1);
        if (!name.isEmpty())
            names.append({name, SplitSectionName(name)});
    }
    for (const auto& [name, p] : std::as_const(names)) {
        if (p.Count == 3 && SameName(p.Part1, rec.FormClassName)
            && (SameName(p.Part2, rec.ParentControlName) || p.Part2 == QLatin1String("*"))
            && SameName(p.Part3, rec.FrameGridClassName))
            return name;
    }
    for (const auto& [name, p] : std::as_const(names)) {
        if (p.Count == 2 && SameName(p.Part1, rec.FormClassName)
            && (SameName(p.Part2, rec.ParentControlName) || SameName(p.Part2, rec.FrameGridClassName)))
            return name;
    }
    for (const auto& [name, p] : std::as_const(names)) {
        if (p.Count == 1
            && (SameName(p.Part1, rec.FormClassName) || SameName(p.Part1, rec.ParentControlName)
                || SameName(p.Part1, rec.FrameGridClassName)))
            return name;
    }
    return QString();
}

void TDataSetTranslator::TranslateDataSet_ForFrameGrid()
{
    using namespace datasettranslator_detail;
    if (!FDataSet)
        return;
    SyncOrder();
    const QString general = GetSectionText(QString());
    if (!general.isEmpty()) {
        HideAll();
        for (const QString& raw : prim::SplitLines(general)) {
            const QString line = CleanSectionLine(raw);
            if (line.isEmpty())
                continue;
            TLineParts parts;
            parts.BreakLine(line);
            TField* f = parts.Count >= 4 ? FDataSet->FindField(parts.FieldName) : nullptr;
            if (!f)
                continue;
            ApplyDisplay(f, parts);
            if (parts.IsVisible) {
                f->SetVisible(true);
                MoveLast(f);
            }
        }
    }
    QString section = ChooseFrameGridSection();
    if (section.isEmpty())
        section = QStringLiteral("Default");
    const QString text = GetSectionText(section);
    if (text.isEmpty())
        return;
    // Taken after the general part and before HideAll, so short section lines can keep or rename
    // what was visible but cannot reveal what was hidden.
    QStringList wasVisible;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        if (FDataSet->Fields(i)->Visible())
            wasVisible << FDataSet->Fields(i)->FieldName();
    }
    HideAll();
    for (const QString& raw : prim::SplitLines(text)) {
        const QString line = CleanSectionLine(raw);
        if (line.isEmpty())
            continue;
        TLineParts parts;
        parts.BreakLine(line);
        if (parts.Count == 0 || parts.FieldName.isEmpty())
            continue;
        TField* f = FDataSet->FindField(parts.FieldName);
        if (!f)
            continue;
        // Three items are enough here, unlike in the general part. BreakLine then left the
        // alignment at left and the width at 0, so the field gets its remembered width back.
        if (parts.Count >= 3) {
            ApplyDisplay(f, parts);
            if (parts.IsVisible) {
                f->SetVisible(true);
                MoveLast(f);
            }
        } else if (wasVisible.contains(f->FieldName())) {
            f->SetVisible(true);
            MoveLast(f);
            // ",Ver,Version,*" arrives here as "Ver,Version", two items: the field gets a new
            // caption and keeps its width and alignment.
            if (parts.Count == 2 && !parts.DisplayLabel.isEmpty())
                f->SetDisplayLabel(parts.DisplayLabel);
        }
    }
}

// The value starts after the first "=" and may hold more of them: "Ver=a=b" gives "a=b". A missing
// field and an empty value both give "".
QString TDataSetTranslator::GetColumnSortValue(const QString& AFieldName) const
{
    for (const QString& line : prim::SplitLines(GetSectionText(QStringLiteral("ColumnSort")))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(AFieldName, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// Works on top of the present state without hiding everything first, and showing a field does not
// move it. Later sections override earlier ones. Keys run in the order ReadSectionValues lists
// them, so Hidden and Shown lines ahead of Orders decide which fields Orders steps over.
void TDataSetTranslator::SetFieldsVisible_And_AdjustOrders(const QString& AClassNameNoT)
{
    if (!FDataSet || FLangStrings1.IsEmpty())
        return;
    SyncOrder();
    TMemIniFile ini;
    ini.SetText(FLangStrings1.Text());
    const QStringList sections = {QStringLiteral("Basic"), AClassNameNoT, QLatin1Char('T') + AClassNameNoT};
    for (const QString& section : sections) {
        if (section.isEmpty() || !ini.SectionExists(section))
            continue;
        TStringList values;
        ini.ReadSectionValues(section, values);
        for (int i = 0; i < values.Count(); ++i) {
            const QString line = values[i];
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString key = prim::Trim(line.left(eq));
            const QString value = prim::Trim(line.mid(eq + 1));
            if (key.isEmpty() || value.isEmpty())
                continue;
            const QStringList items = value.split(QLatin1Char(','));
            if (key.compare(QLatin1String("Hidden"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("Shown"), Qt::CaseInsensitive) == 0) {
                const bool show = key.compare(QLatin1String("Shown"), Qt::CaseInsensitive) == 0;
                for (const QString& item : items) {
                    if (TField* f = FDataSet->FindField(prim::Trim(item)))
                        f->SetVisible(show);
                }
            } else if (key.compare(QLatin1String("Orders"), Qt::CaseInsensitive) == 0) {
                TField* previous = nullptr;
                bool first = true;
                for (const QString& raw : items) {
                    const QString item = prim::Trim(raw);
                    if (item.isEmpty() || item.startsWith(QLatin1Char('-')))
                        continue;
                    // Only the first item that is not skipped may carry "/"; its field goes to the
                    // very front, visible or not.
                    if (first && item.startsWith(QLatin1Char('/'))) {
                        first = false;
                        TField* f = FDataSet->FindField(item.mid(1));
                        if (!f)
                            break;
                        MoveTo(f, 0);
                        previous = f;
                        continue;
                    }
                    first = false;
                    TField* f = FDataSet->FindField(item);
                    // An unknown name ends this Orders line and keeps the moves made so far. A
                    // hidden field is just stepped over, and the next one still goes behind the
                    // same previous field.
                    if (!f)
                        break;
                    if (!f->Visible())
                        continue;
                    if (previous) {
                        const qsizetype from = m_order.indexOf(f->FieldName());
                        const qsizetype prev = m_order.indexOf(previous->FieldName());
                        // Moving takes the field out first, which shifts the previous one left if
                        // the field stood before it. In A, B, C, D, placing A behind C moves it
                        // from 0 to 2 and gives B, C, A, D; placing D behind A moves it from 3 to
                        // 0 + 1 and gives A, D, B, C.
                        MoveTo(f, int(from > prev ? prev + 1 : prev));
                    }
                    previous = f;
                }
            }
        }
    }
}
