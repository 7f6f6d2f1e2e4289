#pragma once
// The band report engine of the order reports: a design of pages, bands,
// memos and pictures (lengths in centimetres), prepared over in-memory data
// into pages of placed items, and drawn with QPainter on any paint device,
// so the preview, the printer, the PDF file and the JPEG picture all show
// the same drawing.
//
// Printing order: the report title and its chain of child bands, the column
// header, one master band per data row, the empty rows that fill the grid
// up to the variable "RowCount" (a footer band's child), the report summary
// and its chain. A band's child follows it; LinkChildBands builds the chains.
//
// Every text prints whole and readable: a memo whose text needs more lines
// than its box grows with its row and pushes what is below it down, the
// band growing as much, and a band taller than the room left on its page
// goes on onto the next (a wrapped text breaks between its lines); a memo
// kept to one line (WordWrap off) shrinks its font instead, and a number
// too wide for its column is narrowed - never below 6 pt nor narrower than
// 70 % of its width: past that the text wraps and its row grows.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class TfrxReport;

enum class TfrxHAlign { Left = 0, Right = 1, Center = 2 };
// How the engine places an object before a build: after the object to its
// left, at the right edge of its band, or where the design put it.
enum class TfrxAlign { None, ToLeft, ToRight };
enum class TfrxBandKind { ReportTitle, Child, Header, MasterData, Footer, ReportSummary };

class TfrxComponent {
public:
    virtual ~TfrxComponent() = default;
    QString Name;
    double LeftCM = 0;
    double TopCM = 0;
    double WidthCM = 0;
    double HeightCM = 0;
    bool Visible = true;
    TfrxAlign Align = TfrxAlign::None;
    QString TagText; // the caption a column keeps for the settings
    TfrxComponent* Parent = nullptr;

    const std::vector<std::unique_ptr<TfrxComponent>>& Objects() const { return m_objects; }
    template <class T> T* Add(const QString& AName)
    {
        auto c = std::make_unique<T>();
        c->Name = AName;
        c->Parent = this;
        T* r = c.get();
        m_objects.push_back(std::move(c));
        return r;
    }
    virtual std::unique_ptr<TfrxComponent> Clone() const = 0;

protected:
    void CloneChildrenInto(TfrxComponent& ATarget) const;

private:
    std::vector<std::unique_ptr<TfrxComponent>> m_objects;
};

class TfrxMemoView : public TfrxComponent {
public:
    QString Text; // may hold [dsMain."FIELD"] and [Variable]
    QString DataSet; // with DataField: the cell shows that field alone
    QString DataField;
    QString DisplayFormat; // "%.2f", "%2.2f", "0.00###", "yyyy-mm-dd "
    TfrxHAlign HAlign = TfrxHAlign::Left;
    bool Frame = false;
    bool Bold = false;
    bool WordWrap = true;
    double FontSizePt = 10;
    QString FontName = QStringLiteral("宋体");
    std::unique_ptr<TfrxComponent> Clone() const override;
};

class TfrxPictureView : public TfrxComponent {
public:
    QImage Picture;
    std::unique_ptr<TfrxComponent> Clone() const override;
};

class TfrxBand : public TfrxComponent {
public:
    TfrxBandKind Kind = TfrxBandKind::Child;
    TfrxBand* Child = nullptr; // printed right after this band
    QString DataSetName; // master data: the rows it prints
    // A footer band: its (hidden) child fills the grid with empty rows up
    // to this variable.
    QString FillRowsVariable;
    std::unique_ptr<TfrxComponent> Clone() const override;
};

class TfrxReportPage : public TfrxComponent {
public:
    double PaperWidthMM = 210;
    double PaperHeightMM = 297;
    double LeftMarginMM = 10;
    double RightMarginMM = 10;
    double TopMarginMM = 10;
    double BottomMarginMM = 10;
    std::unique_ptr<TfrxComponent> Clone() const override;
};

// The rows a design prints from; field names compare without case.
class TfrxDataSet {
public:
    QString Name;
    QStringList Fields;
    QList<QVariantList> Rows;
    int FieldIndex(const QString& AField) const;
    QVariant Value(int ARow, const QString& AField) const;
    void SetValue(int ARow, const QString& AField, const QVariant& AValue);
    int AppendRow();
};

// One placed thing of a prepared page, in centimetres from the paper's corner.
struct TfrxPreparedItem {
    QRectF RectCM;
    QString Text;
    bool IsPicture = false;
    QImage Picture;
    QString FontName;
    double FontSizePt = 10;
    double Squeeze = 1; // horizontal scale of a text kept to one line
    bool Bold = false;
    bool Frame = false;
    bool WordWrap = true;
    TfrxHAlign HAlign = TfrxHAlign::Left;
};

struct TfrxPreparedPage {
    double WidthMM = 0;
    double HeightMM = 0;
    QList<TfrxPreparedItem> Items;
};

class TfrxPreparedReport {
public:
    QList<TfrxPreparedPage> Pages;
    int PageCount() const { return int(Pages.size()); }
    // Draws one page so that it fills the device's page: paper size in
    // device units from the device's resolution.
    void DrawPage(QPainter& APainter, int APage, double ADotsPerCM) const;
    // All pages one below the other in one picture, 96 dpi.
    QImage ToImage(double ADpi = 96) const;
    // That picture as JPEG bytes, quality 90.
    QByteArray ToJpg() const;
    // Creates the folder when missing; an older file is replaced only by a
    // whole picture. `AError` gets why it was not saved.
    [[nodiscard]] bool SaveAsJpg(const QString& AFileName, QString* AError = nullptr) const;
    // The texts in printing order (one line each), for checks and searches.
    QStringList Texts() const;
};

class TfrxReport {
public:
    TfrxReport();
    ~TfrxReport();
    TfrxReport(const TfrxReport&) = delete;
    TfrxReport& operator=(const TfrxReport&) = delete;

    QString Name;
    int Tag = 0;
    QHash<QString, QString> Variables; // values, names without case
    QList<TfrxDataSet*> DataSets; // not owned

    TfrxReportPage* AddPage(const QString& AName);
    const std::vector<std::unique_ptr<TfrxReportPage>>& Pages() const { return m_pages; }

    // A copy of the whole design, and going back to it.
    void SaveTo(std::vector<std::unique_ptr<TfrxReportPage>>& ABody) const; // not a write: a copy in memory
    void LoadFrom(const std::vector<std::unique_ptr<TfrxReportPage>>& ABody);

    void SetVariable(const QString& AName, const QString& AValue);
    QString Variable(const QString& AName) const;
    TfrxDataSet* FindDataSet(const QString& AName) const;

    // Lays out the aligned objects and prepares the pages.
    TfrxPreparedReport Prepare();
    // The text a memo shows on a data row (-1: none).
    QString MemoText(const TfrxMemoView& AMemo, int ARow) const;
    // What a one-line text needs in that memo's font (padding included).
    static QSizeF TextSizeCM(const TfrxMemoView& AMemo, const QString& AText);

private:
    std::vector<std::unique_ptr<TfrxReportPage>> m_pages;
};

// Zoom steps of the preview (percent).
class TfrxPreviewHelper {
public:
    TfrxPreviewHelper() = delete;
    static int ZoomIn(double AZoomPercent);
    static int ZoomOut(double AZoomPercent);
};

// Operations on a design by object name (case ignored, all objects searched).
class TfrxReportHelper {
public:
    TfrxReportHelper() = delete;
    // Split at "," and "|", trimmed, every "?" removed, empty names dropped.
    static QStringList SplitNames(const QString& ANames);
    static TfrxComponent* FindObjectByName(const TfrxReport& AReport, const QString& AName);
    static TfrxMemoView* FindMemo(const TfrxReport& AReport, const QString& AName);
    static TfrxBand* FindBand(const TfrxReport& AReport, const QString& AName);
    static bool GetMemoVisible(const TfrxReport& AReport, const QString& AName);
    static double GetMemoWidthCM(const TfrxReport& AReport, const QString& AName);
    static double GetMemoVisibleWidthCM(const TfrxReport& AReport, const QString& AName);
    static void SetMemoVisible(TfrxReport& AReport, const QString& AName, bool AVisible);
    static void SetMemoWidthCM(TfrxReport& AReport, const QString& AName, double AWidthCM);
    static bool SetMemoText(TfrxReport& AReport, const QString& AName, const QString& AText);
    static bool SetMemoDataField(TfrxReport& AReport, const QString& AName, const QString& AField);
    static void SetObjectVisible(TfrxReport& AReport, const QString& AName, bool AVisible);
    static bool SetObjectHeightCM(
        TfrxReport& AReport, const QString& AName, bool AWithMemos, double AHeightCM);
    static void SetObjectsTop(TfrxReport& AReport, const QString& ANames, double ATopCM);
    static bool IsAllHiddenOrZeroHeight(const TfrxReport& AReport, const QString& ANames);
    static TfrxReportPage* GetFirstReportPage(const TfrxReport& AReport);
    static void SetPaperWidthMM(TfrxReport& AReport, double AMM);
    static void SetPaperHeightMM(TfrxReport& AReport, double AMM);
    static void ClearBandChildren(TfrxReport& AReport, const QString& ANames);
    static void LinkChildBands(TfrxReport& AReport, const QString& ANames);
};

class TfrxComponentHelper {
public:
    TfrxComponentHelper() = delete;
    // Every memo inside, by left edge.
    static QList<TfrxMemoView*> CollectMemos(const TfrxComponent& AComponent);
    static bool IsHiddenOrZeroHeight(const TfrxComponent& AComponent);
    static double GetContentHeightCM(const TfrxComponent& AComponent);
    static void FitHeightToContent(TfrxComponent& AComponent);
    static void SetMemoHeightsCM(TfrxComponent& AComponent, double AHeightCM);
    static void ForEach(const TfrxComponent& AComponent, const std::function<void(TfrxComponent&)>& AFn);
};
