#pragma once
// Captions, visibility, order, widths, alignment and display formats of a
// dataset's fields from a small rule text kept with the screen:
//
//   InnerValue,内容,70,left          field, caption, width, alignment[, format]
//   Ver,软件版本,left,12             width and alignment in either order
//   /Hidden,隐藏,10,left             "/" applies the look but keeps it hidden
//   [FormX\FrameY]                   a section for one container
//
// "//" and ";" start comments. TDataSet keeps its fields in creation order,
// so the order the rules give is kept here (FieldOrder) for grids and
// exports to follow.

#include "utils/text/StringList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class TDataSet;
class TField;

struct TLineParts {
    int Count = 0; // comma items
    bool IsVisible = true;
    QString FieldName;
    QString DisplayLabel;
    Qt::Alignment Alignment = Qt::AlignLeft;
    int Width = 0;
    QString DisplayFormat;
    // True when the line has field, caption, width and alignment.
    bool BreakLine(const QString& ALine);
};

struct TContainerRecord {
    QString FormClassName;
    QString ParentControlName;
    QString FrameGridClassName;
};

// The "\"-separated parts of a section name.
struct TParts {
    int Count = 0;
    QString Part1;
    QString Part2;
    QString Part3;
};

class TPrivateUtils {
public:
    TPrivateUtils() = delete;
    // Caption when non-empty; format (trimmed, when non-empty) for number and
    // date-time fields; alignment always; width always (0: the width the
    // field had before any rule touched it, which ADefaultWidth gives).
    static void SetFieldDisplayInfo_All(TField* AField, const TLineParts& AParts, int ADefaultWidth = -1);
};

class TxCommentString {
public:
    TxCommentString() = delete;
    // The text before the first splitter; all of it when there is none.
    static QString DeleteComment(const QString& S, const QString& ACommentSplitter);
    // The text after the first splitter (ASCII case ignored); "" when none.
    static QString GetComment(const QString& S, const QString& ACommentSplitter);
};

class TDataSetTranslator : public QObject {
    Q_OBJECT
public:
    explicit TDataSetTranslator(QObject* AOwner = nullptr);
    ~TDataSetTranslator() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ADataSet); // not owned
    TStringList& LangStrings1() { return FLangStrings1; }
    void SetLangStrings1(const TStrings& AValue) { FLangStrings1.Assign(AValue); }
    TStringList& LangStrings2() { return FLangStrings2; }
    void SetLangStrings2(const TStrings& AValue) { FLangStrings2.Assign(AValue); }

    void TranslateDataSet();
    // "" applies the general part; a name applies that section.
    void TranslateDataSetOnce(const QString& ASectionName);
    void TranslateDataSet_Custom(const QString& ACustomSectionName);
    // The general part, then the section chosen for the frame (and form)
    // the translator sits in, else "Default".
    void TranslateDataSet_ForFrameGrid();
    QString GetColumnSortValue(const QString& AFieldName) const;
    // Sections "Basic", AClassNameNoT and "T"+AClassNameNoT read as ini
    // keys Hidden, Shown and Orders.
    void SetFieldsVisible_And_AdjustOrders(const QString& AClassNameNoT);

    // Container names of the translator's owner frame (all empty when the
    // owner is no frame), and the section they choose ("" when none fits).
    TContainerRecord GetContainerRecord() const;
    QString ChooseFrameGridSection() const;
    // The trimmed rule text of a section ("" = the general part).
    QString GetSectionText(const QString& ASectionName) const;

    // All field names in the order the rules gave; visible ones in display order.
    QStringList FieldOrder() const;
    QStringList VisibleFieldNames() const;

private:
    void SyncOrder() const;
    void MoveLast(TField* AField);
    void MoveTo(TField* AField, int APosition);
    int DefaultWidth(TField* AField);
    void ApplyDisplay(TField* AField, const TLineParts& AParts);
    void HideAll();
    void ApplyPart(const QString& AText, bool ASectionMode);

    TStringList FLangStrings1;
    TStringList FLangStrings2;
    TDataSet* FDataSet = nullptr;
    mutable QStringList m_order;
    QHash<QString, int> m_defaultWidths; // lower-case field name -> width before the rules
};
