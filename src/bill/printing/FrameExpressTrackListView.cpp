#include "bill/printing/FrameExpressTrackListView.h"

#include "app/Procedure.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/ExpressTrackFace.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "data/SimpleMaker.h"
#include "data/widgets/DlgExcelExport.h"
#include "ui/DmBusinessModules.h"
#include "utils/system/ImageList.h"
#include "utils/system/UiServices.h"
#include "utils/text/IntegerList.h"
#include "utils/text/xDateTime.h"
#include "utils/widgets/ListViewHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace frameexpresstracklistview_detail {

bool AskYesNo(QWidget* AOwner, const QString& AText, const QString& ACaption)
{
    // Warning icon, Yes and No; 6 is Yes.
    return TProcedure::MsgBox(
               AOwner, AText, ACaption, MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == 6;
}

TFace_Track* FaceOf(const QTreeWidgetItem* AItem)
{
    return dynamic_cast<TFace_Track*>(TListItemHelper::GetData(AItem));
}

} // namespace frameexpresstracklistview_detail

namespace fetl = frameexpresstracklistview_detail;
using TLV = TFrameExpressTrackListView;

// --- TFace_Track ---

void TFace_Track::Display()
{
    QTreeWidgetItem* it = FListItem;
    if (!it || !FTrack)
        return;
    const TExpressTrack& t = *FTrack;
    TListItemHelper::SetText_ByCol(it, TLV::colSender, t.SenderName);
    TListItemHelper::SetText_ByCol(it, TLV::colReceiver, TExpressTrackRecords::ReceiverText(t));
    TListItemHelper::SetText_ByCol(it, TLV::colGoods, t.GoodsContent);
    TListItemHelper::SetText_ByCol(it, TLV::colQty, t.GoodsQty);
    TListItemHelper::SetText_ByCol(it, TLV::colRemark, t.Remark);
    TListItemHelper::SetText_ByCol(
        it, TLV::colTemplate, TExpressTrackNames::TemplateNameNoSpace(t.TemplateID));
    TListItemHelper::SetText_ByCol(it, TLV::colExpressNo, t.ExpressNoAndEwbNo());
    TListItemHelper::SetText_ByCol(it, TLV::colPrinted, TExpressTrackRecords::PrintedText(t));
    TListItemHelper::SetText_ByCol(it, TLV::colMyRemark, TExpressTrackRecords::MyRemarkText(t));
    TListItemHelper::SetText_ByCol(it, TLV::colBuyer, TExpressTrackRecords::BuyerText(t));
    TListItemHelper::SetImageIndex_ByCol(it, TLV::colSender, 1);
    TListItemHelper::SetImageIndex_ByCol(it, TLV::colReceiver, 2);
}

// --- TFrameExpressTrackListView ---

TFrameExpressTrackListView::TFrameExpressTrackListView(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("frmExpressTrackListView"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    auto* search = new QHBoxLayout(pnlSearch);
    search->setContentsMargins(6, 4, 6, 4);
    search->addWidget(new QLabel(QStringLiteral("关键词："), pnlSearch));
    cboKey = new QComboBox(pnlSearch);
    cboKey->setEditable(true);
    cboKey->setMinimumWidth(260);
    search->addWidget(cboKey);
    btnSearch = new QPushButton(QStringLiteral("查找"), pnlSearch);
    btnSearchCancel = new QPushButton(QStringLiteral("取消"), pnlSearch);
    search->addWidget(btnSearch);
    search->addWidget(btnSearchCancel);
    search->addStretch();
    pnlSearch->hide();
    col->addWidget(pnlSearch);

    lvMain = new QTreeWidget(this);
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvMain->setRootIsDecorated(false);
    lvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMain->setColumnCount(ColCount);
    lvMain->setHeaderLabels({QString(), QStringLiteral("序号"), QStringLiteral("发件方"),
        QStringLiteral("收件方"), QStringLiteral("货物名称"), QStringLiteral("货物数量"),
        QStringLiteral("备注"), QStringLiteral("快递模板"), QStringLiteral("快递单号"),
        QStringLiteral("打印时间"), QStringLiteral("我的备注"), QStringLiteral("买家昵称")});
    const int widths[ColCount] = {26, 40, 80, 350, 100, 60, 120, 190, 200, 120, 300, 70};
    for (int i = 0; i < ColCount; ++i)
        lvMain->setColumnWidth(i, widths[i]);
    lvMain->headerItem()->setTextAlignment(colRowNo, Qt::AlignCenter);
    TListViewHelper::SetCheckboxes(lvMain, true);
    SmallImages = TExpressTrackImages::Create(this);
    TImageList::SetImages(lvMain, SmallImages);
    col->addWidget(lvMain);

    pnlReading = new QLabel(QStringLiteral("正在读取快递单打印记录。。。"), this);
    pnlReading->setAlignment(Qt::AlignCenter);
    pnlReading->setStyleSheet(QStringLiteral("background:#FFFFE1;border:1px solid #808080;"));
    pnlReading->resize(320, 60);
    pnlReading->hide();

    Timer10 = new QTimer(this);
    Timer10->setInterval(50);
    Timer10->setSingleShot(true);
    connect(Timer10, &QTimer::timeout, this, [this] { ShowSelectedDetail(); });
    connect(lvMain, &QTreeWidget::itemSelectionChanged, this, [this] { Timer10->start(); });
    connect(lvMain, &QTreeWidget::itemDoubleClicked, this, &TFrameExpressTrackListView::ItemDoubleClicked);
    auto find = [this] {
        LoadAndDisplay_ByKey(cboKey->currentText());
        cboKey->setFocus();
    };
    connect(btnSearch, &QPushButton::clicked, this, find);
    connect(cboKey->lineEdit(), &QLineEdit::returnPressed, this, find);
    connect(btnSearchCancel, &QPushButton::clicked, this, [this] {
        SetSearchPanelVisible(false);
        if (FSearchShown && FLastWhere.WhereType == wtDateTimeRange)
            LoadAndDisplay_ByLastWhere();
    });

    // The record menu.
    PopupMenu_Record = new QMenu(this);
    auto recordItem = [this](const QString& ACaption, std::function<void()> AHandler, bool AVisible = true) {
        QAction* a = PopupMenu_Record->addAction(ACaption);
        a->setVisible(AVisible);
        if (AHandler)
            connect(a, &QAction::triggered, this, AHandler);
        FRecordMenuItems << a;
        return a;
    };
    recordItem(QStringLiteral("发送单条短信"), nullptr, false);
    recordItem(QStringLiteral("批量群发短信"), nullptr, false);
    PopupMenu_Record->addSeparator()->setVisible(false);
    recordItem(QStringLiteral("查看/重新打印"), [this] { Sub_RePrint(); });
    recordItem(QStringLiteral("删除"), [this] { (void)Sub_DeleteSelectedRecord(); }); // told inside
    PopupMenu_Record->addSeparator();
    recordItem(
        QStringLiteral("修改商品名称"), [this] { ActionModifyGoodsContent(); }, false);
    recordItem(QStringLiteral("填写快递单号"), [this] { Sub_InputExpressNo(); });
    recordItem(QStringLiteral("修改短信发送标记"), nullptr, false);
    PopupMenu_Record->addSeparator();
    recordItem(QStringLiteral("复制快递单号"), nullptr, false);
    recordItem(QStringLiteral("电子面单单号回收"), [this] { ActionEwb_CancelEwb(); });

    // The batch menu.
    PopupMenu_Batch = new QMenu(this);
    PopupMenu_Batch->addAction(QStringLiteral("全部打勾"), this, [this] { ActionSelect_All(); });
    PopupMenu_Batch->addAction(QStringLiteral("反向打勾"), this, [this] { ActionSelect_Reverse(); });
    PopupMenu_Batch->addAction(QStringLiteral("取消勾选"), this, [this] { ActionSelect_Clear(); });
    PopupMenu_Batch->addAction(QStringLiteral("根据快递公司打勾"))->setVisible(false);
    PopupMenu_Batch->addSeparator();
    mnuByTemplate = PopupMenu_Batch->addMenu(QStringLiteral("根据模板打勾"));
    FNoRecordsBatch = mnuByTemplate->addAction(QStringLiteral("(无记录)"));
    PopupMenu_Batch->addSeparator()->setVisible(false);
    PopupMenu_Batch
        ->addAction(QStringLiteral("清除打勾的快递单号"), this, [this] { ActionBatch_ClearExpressNo(false); })
        ->setVisible(false);
    PopupMenu_Batch
        ->addAction(QStringLiteral("清除全部快递单号"), this, [this] { ActionBatch_ClearExpressNo(true); })
        ->setVisible(false);
    PopupMenu_Batch->addSeparator();
    PopupMenu_Batch->addAction(
        QStringLiteral("删除打勾的打印记录"), this, [this] { ActionBatch_DeleteRecords(false); });
    PopupMenu_Batch->addAction(
        QStringLiteral("删除全部打印记录"), this, [this] { ActionBatch_DeleteRecords(true); });
    PopupMenu_Batch->addSeparator();

    // The export menu.
    PopupMenu_Export = new QMenu(this);
    PopupMenu_Export->addAction(QStringLiteral("导出全部打印记录"), this, [this] { ExportRecords(0); });
    PopupMenu_Export->addSeparator();
    PopupMenu_Export->addAction(QStringLiteral("导出打勾的记录"), this, [this] { ExportRecords(-1); });
    PopupMenu_Export->addSeparator();
    mnuExportByTemplate = PopupMenu_Export->addMenu(QStringLiteral("根据快递模板导出打印记录"));
    FNoRecordsExport = mnuExportByTemplate->addAction(QStringLiteral("(无记录)"));
}

TFrameExpressTrackListView::~TFrameExpressTrackListView()
{
    ClearListItems();
}

void TFrameExpressTrackListView::ClearListItems()
{
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        TListItemHelper::FreeData(lvMain->topLevelItem(i));
    lvMain->clear();
}

void TFrameExpressTrackListView::AddFace(TExpressTrack* ATrack)
{
    auto* face = new TFace_Track(ATrack);
    face->AddToListView(lvMain);
    lvMain->topLevelItem(lvMain->topLevelItemCount() - 1)->setTextAlignment(colRowNo, Qt::AlignCenter);
    lvMain->topLevelItem(lvMain->topLevelItemCount() - 1)->setTextAlignment(colQty, Qt::AlignCenter);
    face->Display();
}

void TFrameExpressTrackListView::RemoveRow(QTreeWidgetItem* AItem)
{
    TListItemHelper::FreeData(AItem);
    delete AItem;
}

bool TFrameExpressTrackListView::LoadAndDisplay_ByDateRange(TDateTime S_DateTime, TDateTime E_DateTime)
{
    FLastWhere.WhereType = wtDateTimeRange;
    FLastWhere.S_DateTime = S_DateTime;
    FLastWhere.E_DateTime = E_DateTime;
    FSearchShown = false;
    ClearListItems();
    SetReadingPanelVisible(true);
    FExpressTrackList.LoadFromDB_DateRange(S_DateTime, E_DateTime);
    DisplayListItems();
    return true;
}

bool TFrameExpressTrackListView::LoadAndDisplay_ByKey(const QString& AKey)
{
    ClearListItems();
    SetReadingPanelVisible(true);
    FExpressTrackList.LoadFromDB_Key(AKey);
    FSearchShown = true;
    DisplayListItems();
    return true;
}

bool TFrameExpressTrackListView::LoadAndDisplay_ByLastWhere()
{
    return LoadAndDisplay_ByDateRange(FLastWhere.S_DateTime, FLastWhere.E_DateTime);
}

bool TFrameExpressTrackListView::LoadAndDisplay_Ewb_Recent(int ACount)
{
    FSearchShown = false;
    const bool ok = FExpressTrackList.LoadRecords_Ewb_Recent(ACount);
    DisplayListItems();
    return ok;
}

bool TFrameExpressTrackListView::LoadAndDisplay_Ewb_ByDateRange(TDateTime SS, TDateTime EE)
{
    FSearchShown = false;
    const bool ok = FExpressTrackList.LoadRecords_Ewb_ByDateRange(SS, EE);
    DisplayListItems();
    return ok;
}

void TFrameExpressTrackListView::DisplayListItems()
{
    ClearListItems();
    for (int i = 0; i < FExpressTrackList.Count(); ++i)
        AddFace(FExpressTrackList.Items(i));
    RefreshRowNosAndCount();
    SetReadingPanelVisible(false);
    TListViewHelper::SelectFirst(lvMain, true);
    lvMain->setFocus();
}

void TFrameExpressTrackListView::RefreshItems()
{
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        if (TFace_Track* f = fetl::FaceOf(lvMain->topLevelItem(i)))
            f->Display();
}

void TFrameExpressTrackListView::RefreshRowNosAndCount()
{
    TListViewHelper::RefreshRowNos(lvMain, colRowNo, 0);
}

void TFrameExpressTrackListView::SetColumnsVisible_ForPrintOldEwb()
{
    TListViewHelper::SetCheckboxes(lvMain, false);
    lvMain->setColumnHidden(colCheck, true);
    TListViewHelper::SetColumnWidthByCaption(lvMain, QStringLiteral("序号"), 0);
    TListViewHelper::SetColumnWidthByCaption(lvMain, QStringLiteral("快递单号"), 100);
    TListViewHelper::SetColumnWidthByCaption(lvMain, QStringLiteral("我的备注"), 0);
    TListViewHelper::SetColumnWidthByCaption(lvMain, QStringLiteral("买家昵称"), 0);
}

bool TFrameExpressTrackListView::SearchPanelVisible() const
{
    return !pnlSearch->isHidden();
}

void TFrameExpressTrackListView::SetSearchPanelVisible(bool AValue)
{
    pnlSearch->setVisible(AValue);
    if (AValue)
        cboKey->setFocus();
}

bool TFrameExpressTrackListView::ReadingPanelVisible() const
{
    return !pnlReading->isHidden();
}

void TFrameExpressTrackListView::SetReadingPanelVisible(bool AValue)
{
    pnlReading->move((width() - pnlReading->width()) / 2, (height() - pnlReading->height()) / 2);
    pnlReading->setVisible(AValue);
    pnlReading->raise();
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TFace_Track* TFrameExpressTrackListView::SelectedFace() const
{
    return fetl::FaceOf(TListViewHelper::GetSelected(lvMain));
}

TExpressTrack* TFrameExpressTrackListView::SelectedTrack() const
{
    const TFace_Track* f = SelectedFace();
    return f ? f->FTrack : nullptr;
}

std::vector<TExpressTrack*> TFrameExpressTrackListView::RowTracks() const
{
    std::vector<TExpressTrack*> r;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        const TFace_Track* f = fetl::FaceOf(lvMain->topLevelItem(i));
        r.push_back(f ? f->FTrack : nullptr);
    }
    return r;
}

void TFrameExpressTrackListView::contextMenuEvent(QContextMenuEvent* AEvent)
{
    if (!FAllowRightMenu)
        return;
    const bool selected = SelectedTrack() != nullptr;
    for (QAction* a : FRecordMenuItems)
        a->setEnabled(selected);
    PopupMenu_Record->exec(AEvent->globalPos());
}

void TFrameExpressTrackListView::ItemDoubleClicked(QTreeWidgetItem* AItem, int AColumn)
{
    const TFace_Track* f = fetl::FaceOf(AItem);
    if (!f || !f->FTrack)
        return;
    if (!f->FTrack->IsEwb() && AColumn == colExpressNo)
        Sub_InputExpressNo();
    else
        Sub_RePrint();
}

bool TFrameExpressTrackListView::Sub_RePrint()
{
    lvMain->setFocus();
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return false;
    TExpressTrack* t = SelectedTrack();
    if (!TExpressTrackRecords::IsEwbView(*t)) {
        const int trackID = t->TrackID;
        int templateID = 0;
        if (!TExpressTrackRecords::HasOwnTemplate(*t)) {
            templateID = TExpressTrackRecords::StandInTemplateID();
            const QString text = TExpressTrackRecords::TemplateGoneText(*t, templateID);
            if (templateID <= 0) {
                Ui().MessageBox(text, QStringLiteral("模板已删除"), MsgFlags::IconWarning);
                return false;
            }
            if (Ui().MessageBox(text, QStringLiteral("模板已删除"),
                    MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
                != MsgFlags::ResultYes)
                return false;
        }
        const bool result = TDlgPrintExpressForTrack_UI::Show(window(), trackID, templateID);
        ReloadAfterReprint(trackID);
        return result;
    }
    if (!TExpressTrackHooks::ShowEwbTrackView) {
        TProcedure::MsgBox(window(), TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
        return false;
    }
    return TExpressTrackHooks::ShowEwbTrackView(window(), t);
}

void TFrameExpressTrackListView::ReloadAfterReprint(int ATrackID)
{
    // Printing again wrote new records: the list shows them at once, loaded
    // as it was (the search, else the date range), on the same record.
    if (FSearchShown)
        LoadAndDisplay_ByKey(cboKey->currentText());
    else if (FLastWhere.S_DateTime != 0 || FLastWhere.E_DateTime != 0)
        LoadAndDisplay_ByLastWhere();
    else
        return;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i)
        if (const TFace_Track* f = fetl::FaceOf(lvMain->topLevelItem(i));
            f && f->FTrack->TrackID == ATrackID) {
            lvMain->setCurrentItem(lvMain->topLevelItem(i));
            break;
        }
}

bool TFrameExpressTrackListView::Sub_InputExpressNo()
{
    lvMain->setFocus();
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return false;
    TExpressTrack* t = SelectedTrack();
    const QString refusal = TExpressTrackRecords::NumberChangeRefusal(*t);
    if (!refusal.isEmpty()) {
        TProcedure::ShowHintText(lvMain, refusal, 16);
        return false;
    }
    bool fillOther = false;
    {
        TDlgInputExpressNo dlg(window());
        dlg.Init_ByTrack(t);
        // The dialog stores the number, or stays open saying why it cannot.
        if (dlg.exec() != QDialog::Accepted)
            return false;
        fillOther = dlg.IsFillOther;
        if (TFace_Track* f = SelectedFace())
            f->Display();
        ShowSelectedDetail();
    }
    if (!fillOther)
        return true;
    const std::vector<TExpressTrack*> rows = RowTracks();
    const std::vector<const TExpressTrack*> constRows(rows.begin(), rows.end());
    const int selected = TListViewHelper::GetItemIndex(lvMain);
    std::vector<TExpressTrack*> picked;
    for (int i : TExpressTrackRecords::FollowingOfSameTemplate(constRows, selected))
        picked.push_back(rows[size_t(i)]);
    TDlgFillExpressNo fill(window());
    fill.Init_ForTrackList(picked, SmallImages, selected, t->TemplateID);
    if (fill.exec() == QDialog::Accepted)
        RefreshItems();
    return true;
}

bool TFrameExpressTrackListView::Sub_InputRemark()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return false;
    if (!TDlgInputExpressRemark_UI::Show_ByTrack(window(), SelectedTrack()))
        return false;
    SelectedFace()->Display();
    ShowSelectedDetail();
    return true;
}

void TFrameExpressTrackListView::ShowSelectedDetail()
{
    if (auto* a = window()->findChild<QAction*>(QStringLiteral("ActionEvent_AfterSelect")))
        a->trigger();
}

bool TFrameExpressTrackListView::Sub_DeleteSelectedRecord()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return false;
    TExpressTrack* t = SelectedTrack();
    const QString text = QStringLiteral("真的要删除这条打印记录吗？\n\n%1\n%2\n%3")
                             .arg(t->ReceiverName, t->ReceiverDetailedAddress, t->ReceiverPhoneMobileNo);
    if (!fetl::AskYesNo(window(), text, QStringLiteral("删除确认")))
        return false;
    if (QString error; !TExpressTrackRecords::DeleteRecords({t}, error)) {
        TProcedure::MsgBox(window(), error, QStringLiteral("提示"), 16);
        return false;
    }
    QTreeWidgetItem* item = TListViewHelper::GetSelected(lvMain);
    TListItemHelper::FreeData(item);
    FExpressTrackList.Remove(t);
    TListViewHelper::DeleteItemAndSelectNext(lvMain, item);
    RefreshRowNosAndCount();
    return true;
}

int TFrameExpressTrackListView::Batch_DeleteRecords(bool AIsAll)
{
    std::vector<QTreeWidgetItem*> items;
    std::vector<TExpressTrack*> tracks;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvMain->topLevelItem(i);
        if (!AIsAll && !TListItemHelper::GetChecked(it))
            continue;
        if (const TFace_Track* f = fetl::FaceOf(it)) {
            items.push_back(it);
            tracks.push_back(f->FTrack);
        }
    }
    if (QString error; !TExpressTrackRecords::DeleteRecords(tracks, error)) {
        TProcedure::MsgBox(window(), error, QStringLiteral("提示"), 16);
        return 0;
    }
    for (QTreeWidgetItem* it : items)
        RemoveRow(it);
    for (TExpressTrack* t : tracks)
        FExpressTrackList.Remove(t);
    RefreshRowNosAndCount();
    const int n = int(tracks.size());
    TProcedure::ShowHintText(lvMain, QStringLiteral("成功删除 %1 条打印记录！").arg(n), 48);
    return n;
}

int TFrameExpressTrackListView::Batch_ClearExpressNo(bool AIsAll)
{
    std::vector<TExpressTrack*> tracks;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvMain->topLevelItem(i);
        if (AIsAll || TListItemHelper::GetChecked(it))
            if (const TFace_Track* f = fetl::FaceOf(it))
                tracks.push_back(f->FTrack);
    }
    QString error;
    const int n = TExpressTrackRecords::ClearExpressNos(tracks, error);
    RefreshItems();
    if (n >= 0)
        TProcedure::ShowHintText(lvMain, QStringLiteral("成功清除 %1 个快递单号！").arg(n), 48);
    else
        TProcedure::MsgBox(window(), error, QStringLiteral("提示"), 16);
    return n;
}

void TFrameExpressTrackListView::ActionBatch_DeleteRecords(bool AIsAll)
{
    if (AIsAll ? TListViewHelper::IsEmpty_ShowHint(lvMain)
               : TListViewHelper::IsEmptyOrNoneChecked_ShowHint(lvMain))
        return;
    const QString text = AIsAll
        ? QStringLiteral("真的要删除全部打印记录吗？\r\n\r\n共 %1 条记录")
              .arg(TListViewHelper::GetItemCount(lvMain))
        : QStringLiteral("真的要删除打勾的 %1 条打印记录吗？").arg(TListViewHelper::GetCheckedCount(lvMain));
    if (fetl::AskYesNo(window(), text, AIsAll ? QStringLiteral("全部删除") : QStringLiteral("删除记录")))
        Batch_DeleteRecords(AIsAll);
}

void TFrameExpressTrackListView::ActionBatch_ClearExpressNo(bool AIsAll)
{
    if (AIsAll ? TListViewHelper::IsEmpty_ShowHint(lvMain)
               : TListViewHelper::IsEmptyOrNoneChecked_ShowHint(lvMain))
        return;
    const QString text = AIsAll
        ? QStringLiteral("真的要清除全部快递单号吗？")
        : QStringLiteral("真的要清除打勾的 %1 个快递单号吗？").arg(TListViewHelper::GetCheckedCount(lvMain));
    if (fetl::AskYesNo(window(), text, QStringLiteral("清除快递单号")))
        (void)Batch_ClearExpressNo(AIsAll); // its outcome is told there
}

void TFrameExpressTrackListView::ActionModifyGoodsContent()
{
    TExpressTrack* t = SelectedTrack();
    if (!t)
        return;
    QString text = t->GoodsContent;
    // A name too long is said and asked again with what was typed.
    while (Ui().InputBox(QStringLiteral("修改商品名称"), QStringLiteral("请输入新的商品名称"), text)) {
        QString error;
        if (TExpressTrackRecords::SaveGoodsContent(*t, text, error)) {
            SelectedFace()->Display();
            return;
        }
        TProcedure::MsgBox(window(), error, QStringLiteral("提示"), 48);
    }
}

void TFrameExpressTrackListView::ActionEwb_CancelEwb()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(lvMain))
        return;
    TExpressTrack* t = SelectedTrack();
    auto stop
        = [this](const QString& AText) { TProcedure::MsgBox(window(), AText, QStringLiteral("提示"), 16); };
    // The row may be older than the record (another window or workstation).
    if (t->TrackID > 0 && !t->LoadFromDB(t->TrackID))
        return stop(QStringLiteral("这条打印记录已经不存在，请刷新列表！"));
    SelectedFace()->Display();
    if (t->CopiesCount == EwbState::Cancelled && !t->RealEwbNo().isEmpty())
        return stop(QStringLiteral("电子面单%1已经回收！").arg(t->RealEwbNo()));
    if (!t->IsEwb())
        return stop(QStringLiteral("这是传统五联单快递单，非电子面单记录，不需要回收！"));
    if (t->RealEwbNo().isEmpty())
        return stop(QStringLiteral("电子面单单号为空，不能回收！"));
    if (!TExpressTrackHooks::CancelEwb || !TExpressTrackHooks::HasCancelAction) {
        TProcedure::MsgBox(window(), TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
        return;
    }
    if (!TExpressTrackHooks::HasCancelAction(t->TemplateID))
        return stop(QStringLiteral("此电子面单不支持回收！"));
    // Possibly on a parcel already: given back only when the user says it is not out.
    const TPossiblyPrintedAnswer answer = TEwbPossiblyPrinted::AskBeforeGiveBack(window(), *t);
    if (answer != TPossiblyPrintedAnswer::GoOn) {
        if (answer == TPossiblyPrintedAnswer::Recorded && t->LoadFromDB(t->TrackID))
            SelectedFace()->Display();
        return;
    }
    TProcedure::ShowWaitingText(lvMain, QStringLiteral("正在回收电子面单..."));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TExpressTrackHooks::CancelEwb(this, lvMain, t->TemplateID, t->VROrderNo, t->RealEwbNo());
    TProcedure::CloseWaitingPanel(lvMain);
    // The row shows what the give-back left in the record.
    if (t->LoadFromDB(t->TrackID))
        SelectedFace()->Display();
}

void TFrameExpressTrackListView::ShowCheckedHint()
{
    TProcedure::ShowHintText(
        lvMain, QStringLiteral("共有 %1 条记录打勾！").arg(TListViewHelper::GetCheckedCount(lvMain)), 64);
}

void TFrameExpressTrackListView::ActionSelect_All()
{
    TListViewHelper::SetAllChecked(lvMain, true);
    ShowCheckedHint();
}

void TFrameExpressTrackListView::ActionSelect_Reverse()
{
    TListViewHelper::ReverseChecked(lvMain);
    ShowCheckedHint();
}

void TFrameExpressTrackListView::ActionSelect_Clear()
{
    TListViewHelper::UncheckAll(lvMain);
    ShowCheckedHint();
}

void TFrameExpressTrackListView::ActionSelect_ByTemplate(int ATemplateID)
{
    TListViewHelper::UncheckAll(lvMain);
    int n = 0;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvMain->topLevelItem(i);
        const TFace_Track* f = fetl::FaceOf(it);
        if (f && f->FTrack->TemplateID == ATemplateID) {
            TListItemHelper::SetChecked(it, true);
            ++n;
        }
    }
    lvMain->clearSelection();
    TListViewHelper::SelectFirstChecked(lvMain);
    TProcedure::ShowHintText(lvMain, QStringLiteral("已经选中 %1 个打印记录！").arg(n), 64);
}

std::vector<int> TFrameExpressTrackListView::DistinctTemplates() const
{
    TIntegerList ids;
    FExpressTrackList.GetDistinctTemplateList(ids);
    std::vector<int> r;
    for (int i = 0; i < ids.Count(); ++i)
        if (TExpressTrack::IsCainiaoTemplateID(ids[i]))
            r.push_back(ids[i]);
    std::sort(r.begin(), r.end());
    if (const TBillTemplateList* list = BillTemplateList())
        for (int i = 0; i < list->Count(); ++i) {
            const int id = list->Items(i)->TemplateID;
            if (ids.IndexOf(id) >= 0 && std::find(r.begin(), r.end(), id) == r.end())
                r.push_back(id);
        }
    return r;
}

void TFrameExpressTrackListView::RebuildTemplateItems(QMenu* AMenu, const std::function<void(int)>& AHandler)
{
    QAction* none = AMenu->actions().value(0);
    for (QAction* a : AMenu->actions())
        if (a != none)
            AMenu->removeAction(a), a->deleteLater();
    const std::vector<int> ids = DistinctTemplates();
    for (int id : ids) {
        QAction* a = AMenu->addAction(TExpressTrackNames::TemplateName(id));
        a->setData(id);
        connect(a, &QAction::triggered, this, [AHandler, id] { AHandler(id); });
    }
    if (none)
        none->setVisible(ids.empty());
}

void TFrameExpressTrackListView::Sub_PopupMenu_Batch(QWidget* Sender)
{
    RebuildTemplateItems(mnuByTemplate, [this](int AID) { ActionSelect_ByTemplate(AID); });
    PopupMenu_Batch->popup(Sender ? Sender->mapToGlobal(QPoint(0, Sender->height())) : QCursor::pos());
}

void TFrameExpressTrackListView::Sub_PopupMenu_Export(QWidget* Sender)
{
    if (TListViewHelper::IsEmpty_ShowHint(lvMain))
        return;
    RebuildTemplateItems(mnuExportByTemplate, [this](int AID) { ExportRecords(AID); });
    PopupMenu_Export->popup(Sender ? Sender->mapToGlobal(QPoint(0, Sender->height())) : QCursor::pos());
}

bool TFrameExpressTrackListView::ExportRecords(int AScope)
{
    QString scopeName;
    if (AScope == 0) {
        scopeName = QStringLiteral("全部打印记录");
    } else if (AScope == -1) {
        if (TListViewHelper::IsEmptyOrNoneChecked_ShowHint(lvMain))
            return false;
        scopeName = QStringLiteral("打勾的快递");
    } else {
        scopeName = TExpressTrackNames::TemplateName(AScope);
    }
    FLastExportTemplateID = AScope;
    return TExcelExport_UI::Show_DlgExport(
        QStringLiteral("导出打印记录 - %1").arg(scopeName), QStringLiteral("%1打印记录").arg(scopeName),
        [this](const QString& APath, TDlgExcelExport* ADlg, bool& AIsOK) {
            AIsOK = WriteExportFile(APath, ADlg);
        },
        TProcedure::GetFilePath_OptionIni());
}

bool TFrameExpressTrackListView::WriteExportFile(const QString& AFilePath, TDlgExcelExport* ADlg)
{
    const TExportFileFormat format = ADlg ? ADlg->GetExportFileFormat() : ffxls;
    std::unique_ptr<TSimpleMaker> maker = TxSimpleMaker::CreateMaker(format, AFilePath);
    if (!maker)
        return false;
    std::vector<const TExpressTrack*> rows;
    for (int i = 0; i < lvMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvMain->topLevelItem(i);
        const TFace_Track* f = fetl::FaceOf(it);
        if (!f)
            continue;
        const bool take = FLastExportTemplateID == 0
            || (FLastExportTemplateID == -1 && TListItemHelper::GetChecked(it))
            || (FLastExportTemplateID > 0 && f->FTrack->TemplateID == FLastExportTemplateID);
        if (take)
            rows.push_back(f->FTrack);
    }
    TExpressTrackRecords::WriteExport(*maker, rows, [ADlg](int ACurrent, int ACount) {
        if (ADlg)
            ADlg->DisplayProgress_CurrentAndCount(ACurrent, ACount);
    });
    if (!maker->SaveToFile(AFilePath)) {
        TSimpleMaker::ShowNotWritten(AFilePath, maker->LastError());
        return false;
    }
    if (ADlg)
        ADlg->DisplayProgress_End();
    return true;
}
