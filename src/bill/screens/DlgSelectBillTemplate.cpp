#include "bill/screens/DlgSelectBillTemplate.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/TemplateDownload.h"

#include "app/CommonProcedure.h"
#include "app/MakerWebService.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace dlgselectbilltemplate_detail {

constexpr int TemplateIDRole = Qt::UserRole + 1;

bool IsBankKind(int ABillID)
{
    return ABillID == 2001 || ABillID == 2002;
}

constexpr int EwbBillID = 1002;

} // namespace dlgselectbilltemplate_detail

using namespace dlgselectbilltemplate_detail;

TDlgSelectBillTemplate::TCloudTemplates& TDlgSelectBillTemplate::CloudTemplates()
{
    static TCloudTemplates templates;
    return templates;
}

TDlgSelectBillTemplate::TDlgSelectBillTemplate(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgSelectBillTemplate"));
    setWindowTitle(QStringLiteral("选择模板"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* client = new QWidget(this);
    TControlHelper::SetAlign(client, alClient);
    auto* h = new QHBoxLayout(client);
    h->setContentsMargins(6, 6, 6, 0);

    RzPageControl1 = new QTabWidget;
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    SheetMain = new QWidget;
    auto* v = new QVBoxLayout(SheetMain);
    v->setContentsMargins(4, 4, 4, 4);
    auto* pnlToolbar = new QHBoxLayout;
    EditKey = new QLineEdit;
    EditKey->setObjectName(QStringLiteral("EditKey"));
    btnSearch = new QPushButton(QStringLiteral("查找"));
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    btnSearchCancel = new QPushButton(QStringLiteral("取消查找"));
    btnSearchCancel->setObjectName(QStringLiteral("btnSearchCancel"));
    btnSearchCancel->setAutoDefault(false);
    pnlToolbar->addWidget(new QLabel(QStringLiteral("关键词：")));
    pnlToolbar->addWidget(EditKey, 1);
    pnlToolbar->addWidget(btnSearch);
    pnlToolbar->addWidget(btnSearchCancel);
    btnDeleteOwn = new QPushButton(QStringLiteral("删除自定义模板"));
    btnDeleteOwn->setObjectName(QStringLiteral("btnDeleteOwn"));
    btnDeleteOwn->setAutoDefault(false);
    btnDeleteOwn->setEnabled(false);
    pnlToolbar->addWidget(btnDeleteOwn);
    v->addLayout(pnlToolbar);
    lvMain = new QTreeWidget;
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvMain->setRootIsDecorated(false);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMain->setHeaderLabels(
        {QStringLiteral(" 模板名称"), QStringLiteral("打印次数"), QStringLiteral("发布时间")});
    lvMain->setColumnWidth(0, 400);
    lvMain->setColumnWidth(1, 65);
    lvMain->setColumnWidth(2, 80);
    lvMain->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lvMain->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    v->addWidget(lvMain, 1);
    RzPageControl1->addTab(SheetMain, QStringLiteral("普通模板"));
    h->addWidget(RzPageControl1, 1);

    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(447);
    auto* pv = new QVBoxLayout(Panel1);
    pv->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links of the preview open in the default browser, never in here.
    WebBrowser1->setOpenLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [](const QUrl& AUrl) {
        if (AUrl.scheme() == QStringLiteral("http") || AUrl.scheme() == QStringLiteral("https"))
            TProcedure::OpenUrl(AUrl.toString());
    });
    pv->addWidget(WebBrowser1);
    h->addWidget(Panel1);

    tmrPreviewJpg = new QTimer(this);
    tmrPreviewJpg->setInterval(100);
    tmrPreviewJpg->setSingleShot(true);
    connect(tmrPreviewJpg, &QTimer::timeout, this, [this] { ShowPreview(); });
    FNet = new QNetworkAccessManager(this);

    connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
    // Enter only searches: a template is chosen by 确定 or a double click.
    // The window opens in the search, so a first Enter chooses nothing.
    TKeyboardHelper::MakeSearchBox(EditKey, [this] { Search(); });
    TKeyboardHelper::SetOpeningField(EditKey);
    connect(btnSearchCancel, &QPushButton::clicked, this, [this] { ListAll(); });
    connect(lvMain, &QTreeWidget::currentItemChanged, this, [this] {
        btnDeleteOwn->setEnabled(TBillTemplateDB::IsUserTemplateID(SelectedTemplateID()));
        tmrPreviewJpg->start();
    });
    connect(btnDeleteOwn, &QPushButton::clicked, this,
        [this] { (void)DeleteSelectedOwnTemplate(); }); // told inside
    connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] { tmrPreviewJpg->start(); });
    connect(lvMain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem && AItem->data(0, TemplateIDRole).toInt() > 0)
            QTimer::singleShot(0, btnOK, &QPushButton::click);
    });

    resize(1047, 576 + 48);
    if (BillTemplateList()) {
        BillTemplateList()->LoadFromDB_All();
        BillTemplateList()->Sort_ByCompanyID();
    }
}

TDlgSelectBillTemplate::~TDlgSelectBillTemplate()
{
    if (FPending)
        FPending->abort();
}

bool TDlgSelectBillTemplate::Init(int ABillID, int AOldTemplateID)
{
    TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    FBillID = ABillID;
    FOldTemplateID = AOldTemplateID;
    FInitDone = true;
    FCloudTemplates.clear();
    if (ABillID == EwbBillID && CloudTemplates())
        FCloudTemplates = CloudTemplates()();
    const int count
        = (BillTemplateList() ? BillTemplateList()->CountOfBill(ABillID) : 0) + int(FCloudTemplates.size());
    setWindowTitle(QStringLiteral("选择模板，共 %1 个模板").arg(count));
    RzPageControl1->setTabText(0, bill->BillName);
    EditKey->setText(bill->LastTemplateKey);
    FReferenceTemplateList.clear();
    if (BillTemplateList())
        for (TBillTemplate* t : BillTemplateList()->PickTemplateListOfBill(ABillID))
            if (!TBillTemplateUtils::IsDeadTemplateID(t->TemplateID))
                FReferenceTemplateList.push_back(t);
    if (IsBankKind(ABillID))
        std::stable_sort(FReferenceTemplateList.begin(), FReferenceTemplateList.end(),
            [](const TBillTemplate* a, const TBillTemplate* b) { return a->TemplateID < b->TemplateID; });
    ListAll();
    if (AOldTemplateID > 0)
        SetSelectedTemplateID(AOldTemplateID);
    return true;
}

QString TDlgSelectBillTemplate::NormalizeKeyword(const QString& AKeyword)
{
    const QString original = AKeyword.trimmed();
    QString key = original;
    // "Exactly that word" is asked of the typed keyword, so "银行支票" empties.
    for (const char16_t* word : {u"快递", u"速递", u"速运", u"快运", u"物流", u"银行", u"支票", u"进账单"}) {
        const QString w = QString::fromUtf16(word);
        if (original != w)
            key.remove(w);
    }
    return key;
}

QString TDlgSelectBillTemplate::AddBestTemplateID(const QString& AIDs, int AID)
{
    std::set<int> ids;
    for (const QString& part : AIDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids.insert(id);
    }
    ids.insert(AID);
    QStringList out;
    for (int id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

QString TDlgSelectBillTemplate::PublishedText(double APublished, double AToday, bool ACloud)
{
    const double days = std::trunc(AToday) - std::trunc(APublished);
    if (days == 0)
        return QStringLiteral("今天");
    if (days == 1)
        return QStringLiteral("昨天");
    if (days == 2)
        return QStringLiteral("前天");
    if (APublished > dtv::FromQDate(QDate(2000, 1, 1)))
        return dtv::ToQDate(APublished).toString(QStringLiteral("yyyy-MM-dd"));
    return ACloud ? QStringLiteral("2000-01-01") : QString();
}

bool TDlgSelectBillTemplate::AskAndDeleteOwnTemplate(int ATemplateID, const QString& AName)
{
    if (!TBillTemplateDB::IsUserTemplateID(ATemplateID)) {
        Ui().MessageBox(
            QStringLiteral("只能删除自己新建或另存的模板（自定义模板），软件自带的模板只能从列表中移除。"),
            QString(), MsgFlags::IconWarning);
        return false;
    }
    if (Ui().MessageBox(
            QStringLiteral("真的要删除模板“%1”吗？\n\n删除后不能恢复；已打印的记录仍显示原来的模板名称。")
                .arg(AName),
            QStringLiteral("删除模板"), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    if (QString error; !TBillTemplateDB::DeleteUserTemplate(ATemplateID, &error)) {
        Ui().MessageBox(
            QStringLiteral("模板删除失败，请稍后再试。\r\n\r\n") + error, QString(), MsgFlags::IconStop);
        return false;
    }
    return true;
}

bool TDlgSelectBillTemplate::DeleteSelectedOwnTemplate()
{
    QTreeWidgetItem* row = lvMain->currentItem();
    const int id = SelectedTemplateID();
    if (!row || id <= 0) {
        Ui().MessageBox(QStringLiteral("请先选中一条记录！"), QString(), MsgFlags::IconWarning);
        return false;
    }
    if (!AskAndDeleteOwnTemplate(id, row->text(0)))
        return false;
    std::erase_if(FReferenceTemplateList, [id](const TBillTemplate* t) { return t->TemplateID == id; });
    delete row;
    if (FOldTemplateID == id)
        FOldTemplateID = 0;
    SelectFirstTemplateRow();
    return true;
}

void TDlgSelectBillTemplate::AddRow(const TBillTemplate* ATemplate)
{
    auto* item = new QTreeWidgetItem(lvMain);
    item->setText(0, ATemplate->TemplateName);
    item->setIcon(0,
        style()->standardIcon(
            ATemplate->TemplateID == FOldTemplateID ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
    if (ATemplate->TotalPrintedCount > 0)
        item->setText(1, QString::number(ATemplate->TotalPrintedCount));
    item->setText(2, PublishedText(ATemplate->PublishedDateTime, dtv::Today()));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setData(0, TemplateIDRole, ATemplate->TemplateID);
}

void TDlgSelectBillTemplate::AddCloudRow(const TCloudPrintTemplateRow& ATemplate)
{
    auto* item = new QTreeWidgetItem(lvMain);
    item->setText(0, ATemplate.TemplateName);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
    if (ATemplate.TotalPrintedCount > 0)
        item->setText(1, QString::number(ATemplate.TotalPrintedCount));
    item->setText(2, PublishedText(ATemplate.PublishedDateTime, dtv::Today(), true));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    item->setData(0, TemplateIDRole, ATemplate.TemplateID);
}

const TCloudPrintTemplateRow* TDlgSelectBillTemplate::FindCloud(int ATemplateID) const
{
    for (const TCloudPrintTemplateRow& t : FCloudTemplates)
        if (t.TemplateID == ATemplateID)
            return &t;
    return nullptr;
}

void TDlgSelectBillTemplate::AddSeparator()
{
    auto* item = new QTreeWidgetItem(lvMain);
    item->setData(0, TemplateIDRole, 0);
}

void TDlgSelectBillTemplate::ListTemplates(const QString& AKeyword, bool AFiltered)
{
    lvMain->clear();
    // The cloud-print templates first, courier by courier; a search lists
    // them without separators.
    bool firstCloud = true;
    QString lastCode;
    for (const TCloudPrintTemplateRow& t : FCloudTemplates) {
        if (AFiltered && !t.TemplateName.contains(AKeyword, Qt::CaseInsensitive))
            continue;
        if (!AFiltered && !firstCloud && t.cpCode != lastCode)
            AddSeparator();
        firstCloud = false;
        lastCode = t.cpCode;
        AddCloudRow(t);
    }
    if (lvMain->topLevelItemCount() > 0)
        AddSeparator();
    bool first = true;
    int lastCompany = 0;
    for (const TBillTemplate* t : FReferenceTemplateList) {
        if (AFiltered && !t->TemplateName.contains(AKeyword, Qt::CaseInsensitive))
            continue;
        if (!IsBankKind(FBillID) && !first && t->CompanyID != lastCompany)
            AddSeparator();
        first = false;
        lastCompany = t->CompanyID;
        AddRow(t);
    }
    SelectFirstTemplateRow();
}

void TDlgSelectBillTemplate::ListAll()
{
    ListTemplates(QString(), false);
}

void TDlgSelectBillTemplate::Search()
{
    const QString raw = EditKey->text().trimmed();
    if (raw.isEmpty()) {
        ListAll();
        return;
    }
    ListTemplates(NormalizeKeyword(raw), true);
}

void TDlgSelectBillTemplate::SelectFirstTemplateRow()
{
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvMain->topLevelItem(i);
        if (item->data(0, TemplateIDRole).toInt() > 0) {
            lvMain->setCurrentItem(item);
            lvMain->scrollToItem(item);
            return;
        }
    }
}

int TDlgSelectBillTemplate::SelectedTemplateID() const
{
    QTreeWidgetItem* item = lvMain->currentItem();
    return item && item->isSelected() ? item->data(0, TemplateIDRole).toInt() : 0;
}

void TDlgSelectBillTemplate::SetSelectedTemplateID(int ATemplateID)
{
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvMain->topLevelItem(i);
        if (ATemplateID > 0 && item->data(0, TemplateIDRole).toInt() == ATemplateID) {
            lvMain->setCurrentItem(item);
            lvMain->scrollToItem(item);
            return;
        }
    }
}

QString TDlgSelectBillTemplate::PreviewUrl(int ATemplateID) const
{
    QString url
        = TMakerWebService::MakeUrl(TMakerWebRoot::ClientRoot, TMakerWebService::Route_Qa_PreviewJpg_700());
    url = TBillTemplateDownload::AddQueryItem(
        url, QStringLiteral("version"), QString::number(TCopyright::VersionAsFloat()));
    url = TBillTemplateDownload::AddQueryItem(url, QStringLiteral("BillID"), QString::number(FBillID));
    url = TBillTemplateDownload::AddQueryItem(
        url, QStringLiteral("TemplateID"), QString::number(ATemplateID));
    if (const TCloudPrintTemplateRow* cloud = FindCloud(ATemplateID)) {
        url = TBillTemplateDownload::AddQueryItem(
            url, QStringLiteral("TemplateVersion"), QString::number(cloud->TemplateVersion));
        url = TBillTemplateDownload::AddQueryItem(url, QStringLiteral("TemplateName"),
            QString::fromLatin1(QUrl::toPercentEncoding(cloud->TemplateName)));
        url = TBillTemplateDownload::AddQueryItem(url, QStringLiteral("PublishedDateTime"),
            dtv::ToQDate(cloud->PublishedDateTime).toString(QStringLiteral("yyyyMMdd")));
    }
    return url;
}

void TDlgSelectBillTemplate::ShowPreview()
{
    const int id = SelectedTemplateID();
    if (id <= 0)
        return;
    if (FPending) {
        FPending->abort();
        FPending = nullptr;
    }
    const TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(id) : nullptr;
    if (t && !TBillTemplateDownload::HasPublishedPicture(*t)) {
        ShowLocalPreview(*t);
        return;
    }
    const QUrl url(PreviewUrl(id));
    QNetworkRequest request(url);
    request.setTransferTimeout(15000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = FNet->get(request);
    FPending = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (FPending != reply)
            return;
        FPending = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            // The user reads why in words, not the network library's text.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString why = status > 0 ? QStringLiteral("模板服务器没有回答（%1）").arg(status)
                                           : TBillTemplateDownload::UnreachableText();
            WebBrowser1->setHtml(QStringLiteral("<p style='color:gray'>无法显示预览：%1</p>").arg(why));
            return;
        }
        // Capped: a preview is a page or one picture.
        const QByteArray body = reply->read(8 * 1024 * 1024);
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        QImage image;
        if (type.startsWith(QStringLiteral("image/")) && image.loadFromData(body)) {
            ShowPreviewImage(image);
        } else {
            WebBrowser1->setSource(QUrl());
            WebBrowser1->setHtml(QString::fromUtf8(body));
        }
        WebBrowser1->setProperty("PreviewUrl", url.toString());
    });
}

void TDlgSelectBillTemplate::ShowLocalPreview(const TBillTemplate& ATemplate)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(ATemplate.PaperWidthMM);
    sheet.SetPaperHeightMM(ATemplate.PaperHeightMM);
    // The user's own picture when one was chosen in the designer.
    // The outline drawn at the preview's own width keeps its size text readable.
    if (!sheet.LoadJpgFromFile(TCommonProcedure::MakeJpgFilePath(ATemplate.TemplateID))
        && sheet.Width() > PreviewWidth)
        sheet.SetSize(QSize(PreviewWidth, std::max(1, sheet.Height() * PreviewWidth / sheet.Width())));
    ShowPreviewImage(sheet.MakePreviewImage());
    WebBrowser1->setProperty("PreviewUrl", QString());
}

void TDlgSelectBillTemplate::ShowPreviewImage(const QImage& AImage)
{
    WebBrowser1->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("preview:jpg")),
        AImage.scaledToWidth(std::min(AImage.width(), PreviewWidth), Qt::SmoothTransformation));
    WebBrowser1->setHtml(QStringLiteral("<img src='preview:jpg'>"));
}

bool TDlgSelectBillTemplate::CheckAndSave()
{
    const int id = SelectedTemplateID();
    if (id <= 0) {
        TProcedure::ShowHintText(SheetMain, QStringLiteral("请先选择一个模板！"), 16, 1500);
        return false;
    }
    TBill* bill = BillNames() ? BillNames()->Find_ByBillID(FBillID) : nullptr;
    if (!bill)
        return false;
    bill->BestTemplateIDs = AddBestTemplateID(bill->BestTemplateIDs, id);
    return true;
}

void TDlgSelectBillTemplate::FormClose()
{
    if (FInitDone)
        if (TBill* bill = BillNames() ? BillNames()->Find_ByBillID(FBillID) : nullptr)
            bill->LastTemplateKey = EditKey->text();
    TBaseDlgOKCancel::FormClose();
}

int TDlgSelectBillTemplate_UI::Show(int ABillID, int AOldTemplateID, QWidget* AOwner)
{
    TDlgSelectBillTemplate dlg(AOwner);
    if (!dlg.Init(ABillID, AOldTemplateID))
        return 0;
    if (dlg.exec() != TFormHelper::mrOk)
        return 0;
    return dlg.SelectedTemplateID();
}
