#pragma once
// The field-title dictionary: display label, alignment, width and format of
// the fields of the program's data sets, by data-set name, read from the
// carried text "Lang_DataSet" (UTF-8):
//
//   $ a line starting with "$" is skipped
//   [BaseFrameSalesGrid\\cdsMain]      owner path and data-set name joined by "\\"
//   Balance,未收余额,12,right,0.00      field, label, width, alignment[, format]
//   Name,姓名,left,10                   width and alignment in either order
//   // comment lines, and "//" comments at a line's end
//
// Lines with fewer than four items are ignored; alignment "0"/"left",
// "1"/"center", "2"/"right" (anything else: left); a width that is no number
// is 0; the format is taken only when there are exactly five items. A
// section name met again continues its entry.

#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>
#include <vector>

class TDataSet;

class TLangField {
public:
    QString FieldName;
    QString DisplayLabel;
    Qt::Alignment Alignment = Qt::AlignLeft; // AlignLeft, AlignRight or AlignHCenter
    int Width = 0; // display width in characters
    QString DisplayFormat;

    // "0"/"left", "1"/"center", "2"/"right" (trimmed, any case); else left.
    static Qt::Alignment AlignmentFromText(const QString& AText);
};

class TLangDataSet {
public:
    explicit TLangDataSet(const QString& ADataSetName = QString())
        : DataSetName(ADataSetName)
    {
    }

    QString DataSetName;

    int Count() const { return int(FItems.size()); }
    TLangField* Items(int AIndex) const; // nullptr outside the list
    // Parses one field line and appends it; nullptr when the line adds no field.
    TLangField* AddLine(const QString& ALine);
    // Case-insensitive; nullptr when missing.
    TLangField* FindField(const QString& AFieldName) const;

private:
    std::vector<std::unique_ptr<TLangField>> FItems;
};

// Owner names of a data set, for the lookup by owners.
struct TLangOwnerNames {
    QString FormClassName; // the form the data set (or its frame) sits on, e.g. "TFormX"
    QString FrameName; // component name of the owning frame; "" when a form owns it
    QString FrameClassName; // class of that frame, e.g. "TFrameY"
    QString DataSetName; // the data set's component name
};

class TLangDataSetMan {
public:
    TLangDataSetMan() = default;
    virtual ~TLangDataSetMan() = default;
    TLangDataSetMan(const TLangDataSetMan&) = delete;
    TLangDataSetMan& operator=(const TLangDataSetMan&) = delete;

    int Count() const { return int(FItems.size()); }
    TLangDataSet* Items(int AIndex) const;
    void Clear() { FItems.clear(); }

    // Empties the dictionary and parses the text; lines before the first
    // section are skipped.
    void LoadFromText(const QString& AText);
    // First entry whose name equals ADataSetName ignoring case, or whose name
    // with a leading "T" does.
    TLangDataSet* FindDataSet(const QString& ADataSetName) const;

    // The names tried for a data set, in order: form (class without its
    // leading T) + data set when a form owns it; for a data set on a frame:
    // form + frame name + data set, form + frame class without T + data set,
    // frame class without T + data set. Parts joined by "\\".
    static QStringList CandidateNames(const TLangOwnerNames& AOwners);

    // With the entry of that name: hides every field, then for each
    // dictionary field the data set has, in dictionary order: label (when
    // not empty), format (number and date-time fields, when not empty),
    // alignment, width (when above 0), visible. The data set keeps its field
    // order, so the visible fields in dictionary order go to AVisibleOrder.
    // False (nothing changed) when there is no entry or no data set.
    bool TranslateDataSet(
        TDataSet* ADataSet, const QString& ADataSetName, QStringList* AVisibleOrder = nullptr) const;
    // The same with the first entry found among CandidateNames.
    bool TranslateDataSet(
        TDataSet* ADataSet, const TLangOwnerNames& AOwners, QStringList* AVisibleOrder = nullptr) const;

protected:
    std::vector<std::unique_ptr<TLangDataSet>> FItems;

private:
    void ApplyEntry(const TLangDataSet& AEntry, TDataSet* ADataSet, QStringList* AVisibleOrder) const;
};

class TLangDataSetMan_ForRes : public TLangDataSetMan {
public:
    // Empties the dictionary and parses the carried resource (type "RES":
    // ":/res/<name>"); false when it is missing.
    bool LoadFromRes(const QString& AResName, const QString& AResType);
};

// The process-wide dictionary (null outside the program's run).
TLangDataSetMan_ForRes* LangDataSetMan();
TLangDataSetMan_ForRes*& LangDataSetManSlot();
