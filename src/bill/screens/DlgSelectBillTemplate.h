#pragma once
// "选择模板": the templates of one bill kind with search, company separator
// rows and the maker's preview page of the selected template; confirming
// adds the template to the kind's favourites.

#include "ui/BaseDlgOKCancel.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TBillTemplate;

// One cloud-print template of the electronic-waybill kind, as its list holds it.
struct TCloudPrintTemplateRow {
    int TemplateID = 0;
    QString TemplateName;
    QString cpCode; // the courier
    int TotalPrintedCount = 0;
    double PublishedDateTime = 0;
    int TemplateVersion = 0;
};

class TDlgSelectBillTemplate : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    // The cloud-print templates in their list's order, offered above the
    // paper ones for the electronic-waybill kind; installed by the
    // electronic-waybill side, unset: none.
    using TCloudTemplates = std::function<QList<TCloudPrintTemplateRow>()>;
    static TCloudTemplates& CloudTemplates();

    explicit TDlgSelectBillTemplate(QWidget* AOwner = nullptr);
    ~TDlgSelectBillTemplate() override;

    // False when the bill kind does not exist.
    bool Init(int ABillID, int AOldTemplateID);

    // 0 when nothing or a separator row is selected.
    int SelectedTemplateID() const;
    void SetSelectedTemplateID(int ATemplateID);

    void ListAll();
    void Search();

    // The keyword with the trade words ("快递", "速递", ...) removed, each
    // unless the keyword is exactly that word.
    static QString NormalizeKeyword(const QString& AKeyword);
    // The comma list with AID added once, ascending.
    static QString AddBestTemplateID(const QString& AIDs, int AID);
    // "今天", "昨天", "前天", "yyyy-MM-dd" after 2000-01-01, else "" (for a
    // cloud-print template "2000-01-01").
    static QString PublishedText(double APublished, double AToday, bool ACloud = false);
    // The preview page's address of a template.
    QString PreviewUrl(int ATemplateID) const;
    // Asks, then deletes the shop's own template for good; false when the
    // user said no, the template is the software's own (said) or the
    // database refused (said).
    [[nodiscard]] static bool AskAndDeleteOwnTemplate(int ATemplateID, const QString& AName);
    // "删除自定义模板" on the selected row.
    [[nodiscard]] bool DeleteSelectedOwnTemplate();

    QTabWidget* RzPageControl1 = nullptr;
    QWidget* SheetMain = nullptr;
    QLineEdit* EditKey = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnSearchCancel = nullptr;
    QPushButton* btnDeleteOwn = nullptr; // enabled on the shop's own templates
    QTreeWidget* lvMain = nullptr;
    QWidget* Panel1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QTimer* tmrPreviewJpg = nullptr;

protected:
    bool CheckAndSave() override;
    void FormClose() override;

private:
    void ListTemplates(const QString& AKeyword, bool AFiltered);
    void AddRow(const TBillTemplate* ATemplate);
    void AddCloudRow(const TCloudPrintTemplateRow& ATemplate);
    const TCloudPrintTemplateRow* FindCloud(int ATemplateID) const;
    void AddSeparator();
    void SelectFirstTemplateRow();
    void ShowPreview();
    // A template made here has no page at the service: its paper as the
    // designer shows it.
    void ShowLocalPreview(const TBillTemplate& ATemplate);
    void ShowPreviewImage(const QImage& AImage);
    static constexpr int PreviewWidth = 420;

    int FBillID = 0;
    int FOldTemplateID = 0;
    bool FInitDone = false;
    std::vector<TBillTemplate*> FReferenceTemplateList;
    QList<TCloudPrintTemplateRow> FCloudTemplates; // kind 1002 only
    QNetworkAccessManager* FNet = nullptr;
    QNetworkReply* FPending = nullptr;
};

class TDlgSelectBillTemplate_UI {
public:
    TDlgSelectBillTemplate_UI() = delete;
    // The chosen template ID, 0 when cancelled.
    static int Show(int ABillID, int AOldTemplateID, QWidget* AOwner = nullptr);
    static int ShowForEwb(int AOldTemplateID, QWidget* AOwner = nullptr)
    {
        return Show(1002, AOldTemplateID, AOwner);
    }
};
