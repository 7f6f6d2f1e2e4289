#pragma once
// The small dialogs of the template designer: plain paper size, favourite
// templates ("删除模板"), page margins, new template, the field picker
// ("添加字段") and the batch font ("修改字体").

#include "bill/model/BillField.h"
#include "bill/model/BlockTextFormat.h"
#include "ui/BaseDlgOKCancel.h"
#include "utils/text/DateTimeValue.h"

#include <QDialog>
#include <QFont>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBill;
class TBillPanel;
class TBillTemplate;

class TDlgBillPaperSize_NoJpg : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgBillPaperSize_NoJpg(QWidget* AOwner = nullptr);
    void Init(TBillTemplate* ATemplate);
    QLineEdit* EditFactWidth = nullptr;
    QLineEdit* EditFactHeight = nullptr;

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    static QString ShownSide(double AMM);
    TBillTemplate* FTemplate = nullptr;
};

class TDlgBillPaperSize_NoJpg_UI {
public:
    static bool Show(QWidget* AOwner, TBillTemplate* ATemplate);
};

class TDlgBillMargins : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgBillMargins(QWidget* AOwner = nullptr);
    bool Init(int ATemplateID);
    QComboBox* cboTopMargin = nullptr;
    QComboBox* cboLeftMargin = nullptr;
    QLabel* Image1 = nullptr;
    // 2 -> "2", 1.5 -> "1.5", 0.25 -> "0.25".
    static QString MarginText(double AValue);

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    int FTemplateID = 0;
};

class TDlgBillMargins_UI {
public:
    static bool Show(QWidget* AOwner, int ATemplateID);
};

class TDlgNewTemplate : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgNewTemplate(QWidget* AOwner = nullptr);
    bool Init(int ABillID);
    // "另存为...": starts from the stored template, saves a copy with these blocks.
    bool Init_ForCopy(int ATemplateID, const QString& ABlocksConfig);
    QLineEdit* EditPaperWidth = nullptr;
    QLineEdit* EditPaperHeight = nullptr;
    QLineEdit* EditTemplateName = nullptr;
    int ResultNewTemplateID() const { return FResultNewTemplateID; }

protected:
    bool CheckAndSave() override;

private:
    int FBillID = 0;
    int FResultNewTemplateID = 0;
    int FCopyOfTemplateID = 0;
    QString FBlocksConfig;
};

class TDlgNewTemplate_UI {
public:
    static int Show(QWidget* AOwner, int ABillID);
    // The copy's ID, 0 when cancelled or the template is unknown.
    static int Show_ForCopy(QWidget* AOwner, int ATemplateID, const QString& ABlocksConfig);
};

// A field node of the field picker.
struct TFace_Field {
    TBillField* FField = nullptr;
    TDateTimePart FDateTimePart = dtDateTime;
    bool IsDateTimePart = false;
    QTreeWidgetItem* Node = nullptr;
};

class TDlgSelectBlocks : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectBlocks(QWidget* AOwner = nullptr);
    ~TDlgSelectBlocks() override;
    void Init(TBillPanel* APanel);
    QTabWidget* PageControl1 = nullptr;
    std::vector<QTreeWidget*> tvList;
    // Picture 1 (not chosen) or 2 (chosen) of a field node.
    static int PictureOf(QTreeWidgetItem* ANode);
    static void Toggle(QTreeWidgetItem* ANode);
    // "<name><suffix> ---...--- <value>" as the node shows it.
    static QString NodeText(TBillField* AField, bool AIsPart, TDateTimePart APart);

protected:
    bool CheckAndSave() override;

private:
    QTreeWidget* NewTree();
    TBillPanel* FBillPanel = nullptr;
    std::vector<std::unique_ptr<TFace_Field>> FFaces;
};

class TDlgSelectBlocks_UI {
public:
    static bool Show(TBillPanel* APanel);
};

class TDlgChangeBlocksFont : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgChangeBlocksFont(QWidget* AOwner = nullptr);
    ~TDlgChangeBlocksFont() override;
    QComboBox* cboFontName = nullptr;
    QComboBox* cboFontSize = nullptr;
    QToolButton* btnFontBold = nullptr;
    QToolButton* btnFontItalic = nullptr;
    QLabel* lblExample = nullptr;
    QPushButton* btnSetDefaultFont = nullptr; // "设置为默认字体"
    QString FontName() const;
    int FontSize() const;
    void SetFontSize(int V);
    // Bold is bit 1, italic bit 2.
    int FontStyle() const;
    // The example's font as the options file keeps a font ("宋体,14,Bold"),
    // and back (the older "宋体,14,1" read too).
    QString FontText() const;
    static QFont FontOfText(const QString& AText);

protected:
    bool CheckAndSave() override;

private:
    void Restyle();
    // A name that is no font here is named and refused.
    bool CheckFontName();
    bool FFilling = false;
};

class TDlgChangeBlocksFont_UI {
public:
    static bool Show(QWidget* AOwner, QString& AFontName, int& AFontStyles, int& AFontSize);
};

// A template of the electronic-waybill side (kind 1002) that the
// favourites dialog lists before the bill templates.
struct TFavouriteCloudTemplate {
    int TemplateID = 0;
    QString TemplateName;
    int TotalPrintedCount = 0;
    TDateTime PublishedDateTime = 0;
};

class TDlgDeleteBillTemplates : public QDialog {
    Q_OBJECT
public:
    // The cloud templates in their list's order; installed by the
    // electronic-waybill side, unset: none.
    using TCloudTemplates = std::function<QList<TFavouriteCloudTemplate>()>;
    static TCloudTemplates& CloudTemplates();

    explicit TDlgDeleteBillTemplates(QWidget* AOwner = nullptr);
    bool Init(int ABillID, int ACurrentTemplateID);
    class QTreeWidget* lvMain = nullptr;
    QPushButton* btnDeleteSelected = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnDeleteOwn = nullptr;
    // "今天", "昨天", "前天", "yyyy-mm-dd"; "2000-01-01" for older dates.
    static QString PublishedText(TDateTime ADate, TDateTime ANow);
    void DeleteSelected();
    void DeleteAll();
    // Deletes the selected row's template itself, when it is the shop's own.
    void DeleteOwnTemplate();

private:
    void Fill(int ACurrentTemplateID);
    void RebuildBestTemplateIDs();
    int FBillID = 0;
    TBill* FBill = nullptr;
};

class TDlgDeleteBillTemplates_UI {
public:
    static bool Show_ByBillID(int ABillID, int ACurrentTemplateID);
    static bool ShowForEwb(QWidget* AOwner, int ACurrentTemplateID);
};
