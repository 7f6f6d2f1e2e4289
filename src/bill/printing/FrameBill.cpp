/*
 * Shows one bill template as an editable sheet in a scroll box and keeps sheet, template list and
 * database in step. SetBillID has to come first, as it builds the sheet's fields; SetTemplateID
 * then stores the design and values of the template being left, rereads the new one and shows its
 * paper, picture, blocks and last values. The design commands of the menus drop the active block
 * before they change the sheet or open a dialog, and the change stays on the sheet until
 * StoreDesign writes it. m_shownValues is the snapshot against which later saves tell typed fields
 * from untouched ones. Picture fetching, the template chooser and the zip import are function
 * objects in FrameBillServices(), shared by the frames and tested before each call. Printing
 * itself is reached by method name, through the meta-object.
 */
#include "bill/printing/FrameBill.h"

#include "app/App.h"
#include "app/CommonProcedure.h"
#include "app/Procedure.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillPictureFetcher.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/DrawParams.h"
#include "bill/model/TemplateDownload.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/printing/model/HotData.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FrameBlockEditer.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ui/CustomControls.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/xCompare.h"
#include "utils/widgets/PopupMenuHelper.h"
#include "utils/widgets/xPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace framebill_detail {

// For these two kinds the favourites menu is sorted by template ID and gets no separators between
// companies.
bool IsTwoThousandKind(int ABillID)
{
    return ABillID == 2001 || ABillID == 2002;
}

// Pending events run first, so a waiting text just requested can be painted; the thread then
// sleeps and handles nothing until the time is over.
void Pause(int AMs)
{
    QApplication::processEvents();
    QThread::msleep(AMs);
}

} // namespace framebill_detail

namespace fbd = framebill_detail;

// One object for the whole program, created at the first call. ZipImportedThisRun therefore holds
// for the program run and not for a single frame.
TFrameBillServices& FrameBillServices()
{
    static TFrameBillServices s;
    return s;
}

TFrameBill::TFrameBill(QWidget* AParent)
    : QWidget(AParent)
    , FHotContextList(std::make_unique<THotContextList>())
    , FHotDataList(std::make_unique<TBillHotDataList>())
{
    setObjectName(QStringLiteral("FrameBill"));
    CreateControls();
    CreateMenus();
    // The bill is looked up at each call, because SetBillID may change it after this point.
    // Without a bill the answer is 0.
    BillPanel1->Sheet().StoredLengthOf = [this](const TBillField& AField) {
        const TBill* bill = CurrentBill();
        return bill ? TBillPrintJob::StoredLength(*bill, AField, KeepsExpressTrack()) : 0;
    };
    // The signal reports pictures for whatever template was fetched; PictureArrived sorts out
    // those that are not shown here.
    if (TBillPictureFetcher* fetcher = TBillPictureFetcher::Instance())
        connect(fetcher, &TBillPictureFetcher::PictureArrived, this, &TFrameBill::PictureArrived);
}

// Defined in this file because the unique_ptr members need the complete types of their lists to
// delete them.
TFrameBill::~TFrameBill() = default;

void TFrameBill::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps the size that ApplyPanelSize gives it, and scroll bars appear when the
    // paper is larger than the view. With resizing on, the scroll area would set the size itself.
    ScrollBox1->setWidgetResizable(false);
    layout->addWidget(ScrollBox1);
    // The panel and its editor bar share one parent inside the scroll box.
    FContent = new QWidget;
    FContent->setObjectName(QStringLiteral("ScrollBox1_Content"));
    BillPanel1 = new TBillPanel(FContent);
    BillPanel1->setObjectName(QStringLiteral("BillPanel1"));
    BillPanel1->move(0, 0);
    QPalette pal = BillPanel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    BillPanel1->setPalette(pal);
    frmBlockEditer = new TFrameBlockEditer(FContent);
    frmBlockEditer->setObjectName(QStringLiteral("frmBlockEditer"));
    frmBlockEditer->hide();
    frmBlockEditer->SetBillPanel(BillPanel1);
    ScrollBox1->setWidget(FContent);
    ApplyPanelSize();

    // The editor finds this action beside itself when it shows for a new block.
    ActionCallBack_ForEditorHotData
        = new QAction(QStringLiteral("ActionCallBack_ForEditorHotData"), FContent);
    ActionCallBack_ForEditorHotData->setObjectName(QStringLiteral("ActionCallBack_ForEditorHotData"));
    connect(ActionCallBack_ForEditorHotData, &QAction::triggered, this,
        [this]() { CallBack_ForEditorHotData(); });

    // The sheet asks through this callback whether a locked block may be moved; the answer comes
    // from the user in ConfirmUnlock.
    BillPanel1->Sheet().OnAllowUnlock = [this](TBlock*, bool& AAllow) { AAllow = ConfirmUnlock(); };
    connect(BillPanel1, &TBillPanel::ImgClicked, this, [this](const QPoint&) {
        if (BillPanel1->focusPolicy() != Qt::NoFocus)
            BillPanel1->setFocus();
        DeactivateBlock();
    });
    // A block stays active while the pointer is within the rectangle around it. IsHoldLastActive
    // suspends that rule for a block just added, since the pointer is then still where the menu
    // was.
    connect(BillPanel1, &TBillPanel::ImgMouseMoved, this, [this](const QPoint& APos) {
        // Waiting events are handled before the checks, which then read the active block afresh,
        // as those events may have changed it.
        QApplication::processEvents();
        if (BillPanel1->Sheet().IsHoldLastActive || !BillPanel1->Sheet().ActiveBlock())
            return;
        if (!BillPanel1->DragMan().BlocksOutRect().contains(APos))
            DeactivateBlock();
    });
    // Clicks and wheel turns beside the paper go to the viewport and not to the panel, so they are
    // caught there.
    ScrollBox1->viewport()->installEventFilter(this);
}

// A press beside the paper ends the editing of the active block and is then passed on as usual. A
// wheel turn is used up here.
bool TFrameBill::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ScrollBox1->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            if (BillPanel1->focusPolicy() != Qt::NoFocus)
                BillPanel1->setFocus();
            DeactivateBlock();
        } else if (AEvent->type() == QEvent::Wheel) {
            // Scroll by the wheel's own delta (down scrolls the bill up).
            auto* w = static_cast<QWheelEvent*>(AEvent);
            // One notch up usually gives a delta of 120 and moves the bar back by 120 pixels.
            // Returning true keeps the scroll area from scrolling a second time for the same
            // event.
            QScrollBar* bar = ScrollBox1->verticalScrollBar();
            bar->setValue(bar->value() - w->angleDelta().y());
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// A yes lifts the lock for the panel's blocks as a whole, not just for the one being dragged. No
// is the preselected answer, so Enter pressed by mistake keeps the lock.
bool TFrameBill::ConfirmUnlock()
{
    const int answer = Ui().MessageBox(QStringLiteral("位置已经被锁定，无法移动位置，需要立即解除锁定吗？"),
        QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo);
    if (answer != MsgFlags::ResultYes)
        return false;
    BillPanel1->SetIsLockBlocks(false);
    return true;
}

// The frame is the parent, so Item() can find the action by its name and it is freed with the
// frame. An empty handler leaves triggered unconnected.
QAction* TFrameBill::NewAction(const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    auto* a = new QAction(ACaption, this);
    a->setObjectName(AName);
    if (AHandler)
        connect(a, &QAction::triggered, this, [AHandler]() { AHandler(); });
    return a;
}

QAction* TFrameBill::NewItem(
    QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    QAction* a = NewAction(AName, ACaption, std::move(AHandler));
    AMenu->addAction(a);
    return a;
}

// Finds actions inside submenus too. An unknown name gives null, and AdjustDesignMenus uses the
// result unchecked, so the names there and in CreateMenus must be changed together.
QAction* TFrameBill::Item(const QString& AName) const
{
    return findChild<QAction*>(AName);
}

// Has to run before SetBillID, whose AdjustDesignMenus looks up the items made here. The same Sub_
// methods stand behind the separate actions, the left menu and the top menu, so a change of
// behaviour belongs in them.
void TFrameBill::CreateMenus()
{
    auto newMenu = [this](const QString& AName) {
        auto* m = new QMenu(this);
        m->setObjectName(AName);
        return m;
    };
    PopupMenuBestTemplates = newMenu(QStringLiteral("PopupMenuBestTemplates"));
    PopupMenuQuickPrint = newMenu(QStringLiteral("PopupMenuQuickPrint"));
    PopupMenu_ModifyBgPicture = newMenu(QStringLiteral("PopupMenu_ModifyBgPicture"));
    PopupMenu_AddTextBlocks = newMenu(QStringLiteral("PopupMenu_AddTextBlocks"));
    PopupMenu_DesignLeft = newMenu(QStringLiteral("PopupMenu_DesignLeft"));
    PopupMenu_DesignTop = newMenu(QStringLiteral("PopupMenu_DesignTop"));
    PopupMenu_Mark = newMenu(QStringLiteral("PopupMenu_Mark"));
    PopupMenu_SelectReceiver = newMenu(QStringLiteral("PopupMenu_SelectReceiver"));
    PopupMenuInputAddressMore = newMenu(QStringLiteral("PopupMenuInputAddressMore"));

    // Design actions.
    NewAction(QStringLiteral("ActionDesign_AddField"), QStringLiteral("添加字段"),
        [this]() { Sub_AddSysBlocks(); });
    NewAction(QStringLiteral("ActionDesign_AddTextBlocks"), QStringLiteral("添加图片"),
        [this]() { TPopupMenuHelper::PopupAtCursor(PopupMenu_AddTextBlocks); });
    NewAction(QStringLiteral("ActionDesign_AddText"), QStringLiteral("ActionDesign_AddText"),
        [this]() { Sub_AddText(); });
    NewAction(QStringLiteral("ActionDesign_AddCheck"), QStringLiteral("ActionDesign_AddTextBlock_Text"),
        [this]() { Sub_AddCheck(); });
    NewAction(
        QStringLiteral("ActionDesign_AddMoney"), QStringLiteral("添加金额"), [this]() { Sub_AddMoney(); });
    NewAction(QStringLiteral("ActionDesign_AddDateTime"), QStringLiteral("添加日期时间"),
        [this]() { Sub_AddDateTime(); });
    NewAction(QStringLiteral("ActionDesign_AddLine_Hor"), QStringLiteral("添加横线"),
        [this]() { Sub_AddLine_Hor(); });
    NewAction(QStringLiteral("ActionDesign_AddLine_Ver"), QStringLiteral("添加竖线"),
        [this]() { Sub_AddLine_Ver(); });
    NewAction(QStringLiteral("ActionDesign_AddRectangle"), QStringLiteral("添加矩形"),
        [this]() { Sub_AddRectangle(); });
    NewAction(
        QStringLiteral("ActionDesign_AddImage"), QStringLiteral("添加图片"), [this]() { Sub_AddPicture(); });
    NewAction(QStringLiteral("ActionDesign_ModifyPaperSize"), QStringLiteral("纸张大小"),
        [this]() { Sub_ModifyPaperSize(); });
    NewAction(QStringLiteral("ActionDesign_ModifyMargins"), QStringLiteral("文字偏移"),
        [this]() { Sub_ModifyMargins(); });
    NewAction(QStringLiteral("ActionDesign_ModifyFontBatch"), QStringLiteral("修改字体"),
        [this]() { Sub_ModifyFontBatch(); });
    NewAction(QStringLiteral("ActionDesign_ResetTemplate"), QStringLiteral("模板复位"),
        [this]() { (void)Sub_ResetTemplate(); }); // told inside
    NewAction(QStringLiteral("ActionDesign_ModifyBgPicture"), QStringLiteral("ActionDesign_ModifyBgPicture"),
        [this]() { Sub_PopupMenu_ModifyBgPicture(); });
    NewAction(QStringLiteral("ActionDesign_NewTemplate"), QStringLiteral("ActionDesign_NewTemplate"),
        [this]() { Sub_NewTemplate(); });
    NewAction(
        QStringLiteral("ActionDesign_SaveTemplate"), QStringLiteral("ActionDesign_SaveTemplate"), nullptr);
    NewAction(QStringLiteral("ActionDesign_SaveAsTemplate"), QStringLiteral("ActionDesign_SaveAsTemplate"),
        nullptr);

    // Adding text blocks.
    NewItem(PopupMenu_AddTextBlocks, QStringLiteral("popAddTextBlock_Text"), QStringLiteral("添加文字"),
        [this]() { Sub_AddText(); });
    NewItem(PopupMenu_AddTextBlocks, QStringLiteral("popAddTextBlock_Check"), QStringLiteral("添加勾选"),
        [this]() { Sub_AddCheck(); });
    NewItem(PopupMenu_AddTextBlocks, QStringLiteral("popAddTextBlock_Money"), QStringLiteral("添加金额"),
        [this]() { Sub_AddMoney(); });
    NewItem(PopupMenu_AddTextBlocks, QStringLiteral("popAddTextBlock_DateTime"),
        QStringLiteral("添加日期时间"), [this]() { Sub_AddDateTime(); });
    NewItem(PopupMenu_AddTextBlocks, QStringLiteral("popAddTextBlock_Number"), QStringLiteral("添加数字"),
        nullptr)
        ->setVisible(false);

    // The left design menu: one root item with the design items below it.
    auto* leftRoot = new QMenu(QStringLiteral("模板设计"), PopupMenu_DesignLeft);
    // addMenu returns the action that stands for the submenu; naming it makes the root entry
    // findable like the other items.
    QAction* root = PopupMenu_DesignLeft->addMenu(leftRoot);
    root->setObjectName(QStringLiteral("popLeftDesign_Root"));
    auto left = [&](const QString& AName, const QString& ACaption, std::function<void()> AHandler) {
        return NewItem(leftRoot, AName, ACaption, std::move(AHandler));
    };
    left(QStringLiteral("popLeftDesign_AddField"), QStringLiteral("添加字段"),
        [this]() { Sub_AddSysBlocks(); });
    left(QStringLiteral("popLeftDesign_AddText"), QStringLiteral("添加文字"), [this]() { Sub_AddText(); });
    left(QStringLiteral("popLeftDesign_AddCheck"), QStringLiteral("添加勾选"), [this]() { Sub_AddCheck(); });
    left(QStringLiteral("popLeftDesign_AddMoney"), QStringLiteral("添加金额"), [this]() { Sub_AddMoney(); });
    left(QStringLiteral("popLeftDesign_AddDateTime"), QStringLiteral("添加日期"),
        [this]() { Sub_AddDateTime(); });
    // A named entry with empty text serves as the gap; AdjustDesignMenus hides it by that name
    // together with the entries around it.
    left(QStringLiteral("popLeftDesign_Space1"), QString(), nullptr);
    left(QStringLiteral("popLeftDesign_AddLineHor"), QStringLiteral("添加横线"),
        [this]() { Sub_AddLine_Hor(); });
    left(QStringLiteral("popLeftDesign_AddLineVer"), QStringLiteral("添加竖线"),
        [this]() { Sub_AddLine_Ver(); });
    left(QStringLiteral("popLeftDesign_AddRectangle"), QStringLiteral("添加矩形"),
        [this]() { Sub_AddRectangle(); });
    left(
        QStringLiteral("popLeftDesign_AddImage"), QStringLiteral("添加图片"), [this]() { Sub_AddPicture(); });
    left(QStringLiteral("popLeftDesign_Space2"), QString(), nullptr);
    left(QStringLiteral("popLeftDesign_ModifyPaperSize"), QStringLiteral("纸张大小"),
        [this]() { Sub_ModifyPaperSize(); });
    left(QStringLiteral("popLeftDesign_ModifyMargins"), QStringLiteral("页面边距"),
        [this]() { Sub_ModifyMargins(); });
    left(QStringLiteral("popLeftDesign_Space3"), QString(), nullptr);
    left(QStringLiteral("popLeftDesign_ModifyFonts"), QStringLiteral("修改字体"),
        [this]() { Sub_ModifyFontBatch(); });
    left(QStringLiteral("popLeftDesign_ResetTemplate"), QStringLiteral("模板复位"),
        [this]() { (void)Sub_ResetTemplate(); }); // told inside

    // The part of the name after popTopDesign_ has to match the left menu's, because
    // AdjustDesignMenus builds both names from one suffix.
    auto top = [&](const QString& AName, const QString& ACaption, std::function<void()> AHandler) {
        return NewItem(PopupMenu_DesignTop, AName, ACaption, std::move(AHandler));
    };
    top(QStringLiteral("popTopDesign_AddField"), QStringLiteral("添加字段"),
        [this]() { Sub_AddSysBlocks(); });
    top(QStringLiteral("popTopDesign_AddText"), QStringLiteral("添加文字"), [this]() { Sub_AddText(); });
    top(QStringLiteral("popTopDesign_AddCheck"), QStringLiteral("添加勾选"), [this]() { Sub_AddCheck(); });
    top(QStringLiteral("popTopDesign_AddMoney"), QStringLiteral("添加金额"), [this]() { Sub_AddMoney(); });
    top(QStringLiteral("popTopDesign_AddDateTime"), QStringLiteral("添加日期时间"),
        [this]() { Sub_AddDateTime(); });
    PopupMenu_DesignTop->addSeparator();
    top(QStringLiteral("popTopDesign_AddLineHor"), QStringLiteral("添加横线"),
        [this]() { Sub_AddLine_Hor(); });
    top(QStringLiteral("popTopDesign_AddLineVer"), QStringLiteral("添加竖线"),
        [this]() { Sub_AddLine_Ver(); });
    top(QStringLiteral("popTopDesign_AddRectangle"), QStringLiteral("添加矩形"),
        [this]() { Sub_AddRectangle(); });
    top(QStringLiteral("popTopDesign_AddImage"), QStringLiteral("添加图片"), [this]() { Sub_AddPicture(); });
    PopupMenu_DesignTop->addSeparator();
    top(QStringLiteral("popTopDesign_ModifyPaperSize"), QStringLiteral("纸张大小"),
        [this]() { Sub_ModifyPaperSize(); });
    top(QStringLiteral("popTopDesign_ModifyMargins"), QStringLiteral("页面边距"),
        [this]() { Sub_ModifyMargins(); });
    PopupMenu_DesignTop->addSeparator();
    top(QStringLiteral("popTopDesign_ModifyFonts"), QStringLiteral("批量修改字体"),
        [this]() { Sub_ModifyFontBatch(); });
    top(QStringLiteral("popTopDesign_ResetTemplate"), QStringLiteral("模板复位"),
        [this]() { (void)Sub_ResetTemplate(); }); // told inside

    // Background picture.
    NewItem(PopupMenu_ModifyBgPicture, QStringLiteral("popSelectBgPicture"),
        QStringLiteral("选择模板背景图片"), [this]() { Sub_SelectBgPicture(); });
    NewItem(PopupMenu_ModifyBgPicture, QStringLiteral("popClearBgPicture"), QStringLiteral("清空背景图片"),
        [this]() { Sub_ClearBgPicture(); });

    // Favourites: the favourite templates go above the hidden model item.
    popBestTemplateMod
        = NewItem(PopupMenuBestTemplates, QStringLiteral("popBestTemplateMod"), QString(), nullptr);
    popBestTemplateMod->setVisible(false);
    PopupMenuBestTemplates->addSeparator();
    auto* edit = new QMenu(QStringLiteral("模板管理"), PopupMenuBestTemplates);
    QAction* editItem = PopupMenuBestTemplates->addMenu(edit);
    editItem->setObjectName(QStringLiteral("popTempalteEdit"));
    NewItem(edit, QStringLiteral("popNewTemplate"), QStringLiteral("新建自定义模板"),
        [this]() { Sub_NewTemplate(); });
    NewItem(edit, QStringLiteral("popSaveTemplate"), QStringLiteral("保存当前模板"), [this]() {
        (void)Sub_SaveTemplate(); // a refusal is told inside
    });
    NewItem(edit, QStringLiteral("popSaveAsTemplate"), QStringLiteral("另存为..."),
        [this]() { Sub_SaveAsTemplate(); });
    NewItem(PopupMenuBestTemplates, QStringLiteral("popDeleteTemplates"), QStringLiteral("删除不用的模板"),
        [this]() {
            DeactivateBlock();
            TDlgDeleteBillTemplates_UI::Show_ByBillID(BillID(), FTemplateID);
            // Does nothing when the current template survived the dialog, so it can be called
            // without asking what was deleted.
            Sub_LeaveDeletedTemplate();
        });
    PopupMenuBestTemplates->addSeparator();
    NewItem(PopupMenuBestTemplates, QStringLiteral("popMoreTemplates"),
        QStringLiteral("更多模板...（软件会自动更新模板）"), [this]() { Sub_MoreTemplates(); });

    // Quick print: the printers go above the hidden model item.
    popQuickPrint_Mod = NewItem(PopupMenuQuickPrint, QStringLiteral("popQuickPrint_Mod"), QString(), nullptr);
    // Hidden but needed: BuildQuickPrintMenu deletes what stands before this item and inserts the
    // printers before it, while the fixed entries below stay.
    popQuickPrint_Mod->setVisible(false);
    NewItem(PopupMenuQuickPrint, QStringLiteral("popQuick_Offset"), QStringLiteral("文字整体偏移"), nullptr)
        ->setVisible(false);
    NewItem(PopupMenuQuickPrint, QStringLiteral("popQuick_ControlPrinters"),
        QStringLiteral("控制面板\\打印机"), []() { TxWin::OpenControlPanel_Printers(); });

    // Marks and addresses: their handlers come with the address layer.
    NewItem(PopupMenu_Mark, QStringLiteral("popMark_Test"), QStringLiteral("中通大头笔查询测试"), nullptr);
    NewItem(PopupMenu_Mark, QStringLiteral("popMark_AddField"),
        QStringLiteral("添加中通大头笔打印字段(集包专用)"), nullptr);
    NewItem(
        PopupMenu_SelectReceiver, QStringLiteral("popSelectReceiver1"), QStringLiteral("选择收件人"), nullptr)
        ->setVisible(false);
    NewItem(
        PopupMenu_SelectReceiver, QStringLiteral("popSelectReceiver2"), QStringLiteral("选择客户"), nullptr);
    NewItem(PopupMenu_SelectReceiver, QStringLiteral("popSelectReceiver3"), QStringLiteral("选择供应商"),
        nullptr);
    NewItem(
        PopupMenuInputAddressMore, QStringLiteral("popClearSender"), QStringLiteral("清空发件人"), nullptr);
    NewItem(
        PopupMenuInputAddressMore, QStringLiteral("popClearReceiver"), QStringLiteral("清空收件人"), nullptr);
    NewItem(PopupMenuInputAddressMore, QStringLiteral("popSwapSenderAndReceiver"),
        QStringLiteral("地址互换 (发件人和收件人)"), nullptr);
    NewItem(PopupMenuInputAddressMore, QStringLiteral("popInputDemoSender"), QStringLiteral("示例发件人"),
        nullptr)
        ->setVisible(false);
    NewItem(PopupMenuInputAddressMore, QStringLiteral("popInputDemoReceiver"), QStringLiteral("示例收件人"),
        nullptr)
        ->setVisible(false);
}

// ---------------------------------------------------------------- state

int TFrameBill::BillID() const
{
    return BillPanel1->Sheet().BillID;
}

// Looked up by ID at each call. Null when no kind is set yet, the kind is unknown or the list of
// bills does not exist.
TBill* TFrameBill::CurrentBill() const
{
    const int id = BillID();
    return id > 0 && BillNames() ? BillNames()->Find_ByBillID(id) : nullptr;
}

// The template is found through its ID and not kept as a pointer, so after a deletion this gives
// null instead of a dangling address. FTemplateID can still be positive then;
// Sub_LeaveDeletedTemplate deals with that state.
TBillTemplate* TFrameBill::CurrentTemplate() const
{
    return FTemplateID > 0 && BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(FTemplateID)
                                                 : nullptr;
}

QString TFrameBill::CurrentCompanyName() const
{
    if (FTemplateID <= 0 || !BillCompanyList())
        return QString();
    return BillCompanyList()->GetCompanyName_ByTemplateID(FTemplateID);
}

TBlock* TFrameBill::ActiveBlock() const
{
    return BillPanel1->Sheet().ActiveBlock();
}

void TFrameBill::SetActiveBlock(TBlock* ABlock)
{
    BillPanel1->Sheet().SetActiveBlock(ABlock);
}

// The hold flag goes too; left set, it would keep the next active block from being dropped when
// the pointer leaves it.
void TFrameBill::DeactivateBlock()
{
    BillPanel1->Sheet().IsHoldLastActive = false;
    SetActiveBlock(nullptr);
}

// The sheet's size decides, the panel follows it and the content follows the panel. Call it after
// a change of paper or picture, or the scroll range stays that of the old one.
void TFrameBill::ApplyPanelSize()
{
    BillPanel1->resize(BillPanel1->Sheet().Size());
    FContent->resize(BillPanel1->size());
}

// An unknown kind changes nothing. Setting the kind already shown does not rebuild the fields, so
// what was typed into them survives.
void TFrameBill::SetBillID(int ABillID)
{
    TBill* bill = BillNames() ? BillNames()->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return;
    TBillSheet& sheet = BillPanel1->Sheet();
    if (ABillID != sheet.BillID) {
        sheet.CreateFields_ForBill(*bill);
        if (ABillID > 0) {
            FHotContextList->LoadFromDB_ByBillID(ABillID);
            FHotDataList->LoadFromDB_ByBillID(ABillID);
        }
    }
    AdjustDesignMenus();
}

// Kinds other than 1002, 1006 and 5001 lose the entries that add free blocks; adding fields, paper
// size, margins, fonts and reset stay in the left menu.
void TFrameBill::AdjustDesignMenus()
{
    const int id = BillID();
    const bool all = id == 1002 || id == 1006 || id == 5001;
    if (!all)
        for (const char* n : {"popLeftDesign_AddText", "popLeftDesign_AddCheck", "popLeftDesign_AddMoney",
                 "popLeftDesign_AddDateTime", "popLeftDesign_Space1", "popLeftDesign_AddLineHor",
                 "popLeftDesign_AddLineVer", "popLeftDesign_AddRectangle", "popLeftDesign_AddImage"})
            Item(QString::fromLatin1(n))->setVisible(false);
    for (const char* n :
        {"AddField", "AddText", "AddMoney", "AddDateTime", "AddLineHor", "AddLineVer", "AddRectangle",
            "AddImage", "ModifyPaperSize", "ModifyMargins", "ModifyFonts", "ResetTemplate"}) {
        // The top menu copies the visibility of the left item with the same suffix, so the choice
        // of entries is made in one place.
        const QString suffix = QString::fromLatin1(n);
        Item(QStringLiteral("popTopDesign_") + suffix)
            ->setVisible(Item(QStringLiteral("popLeftDesign_") + suffix)->isVisible());
    }
}

// Two failures can be told apart: a null ATemplate means the ID is not in the list, a set one with
// false means that rereading it failed. The reread goes into the list's own object, so later
// lookups see the fresh blocks and values.
bool TFrameBill::FindAndReload(int ATemplateID, TBillTemplate*& ATemplate)
{
    ATemplate = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    return ATemplate && ATemplate->DB_Reload_IncludeBlobFields();
}

// Switches the frame to another template, or stays on the old one. The refusals are silent to the
// caller, so compare FTemplateID with the wanted ID afterwards, as Sub_EnsureTemplate and
// BestTemplateClicked do.
void TFrameBill::SetTemplateID(int ATemplateID)
{
    if (BillID() == 0 && ATemplateID != 0) {
        Ui().MessageBox(
            QStringLiteral("BillID=0，请先设置BillID，再设置TemplateID"), QString(), MsgFlags::IconStop);
        return;
    }
    if (ATemplateID == FTemplateID)
        return;
    const int oldID = FTemplateID;
    // The old template is stored while FTemplateID still names it. A design that cannot be saved
    // cancels the switch, so the work on the sheet is not lost.
    if (oldID > 0) {
        if (!Sub_SaveDesign_WhenLeave())
            return;
        SaveLastFieldValues();
    }
    FTemplateID = ATemplateID;
    if (!CurrentBill())
        return;
    TBillSheet& sheet = BillPanel1->Sheet();
    sheet.TemplateID = ATemplateID;
    // An ID of 0 or below just sets the IDs; picture, blocks and values on the sheet stay as they
    // are.
    if (ATemplateID <= 0)
        return;
    // Read once, shown whole or not taken: a frame on a template its sheet
    // does not show would print, and store with the template, the paper
    // and design of another (or none).
    TBillTemplate* t = nullptr;
    if (!FindAndReload(ATemplateID, t)) {
        // Frame and sheet go back to the old ID together, as the sheet still shows that template.
        // The box is for a failed read; a template missing from the list is passed over without
        // one.
        FTemplateID = oldID;
        sheet.TemplateID = oldID;
        if (t && AnyDB().LastExecutionFailed())
            Ui().MessageBox(QStringLiteral("模板“%1”没有打开，读取失败：\r\n\r\n%2")
                                .arg(t->TemplateName, AnyDB().LastExceptionMessage),
                QString(), MsgFlags::IconStop);
        return;
    }
    DisplayJpg(ATemplateID);
    DisplayBlocks_WhenSwitch(ATemplateID);
    // An old ID of 0 means that no template was shown before, so the stored values are taken as a
    // start. In a switch the fields already hold values from the previous template, and both the
    // filling and the snapshot use the variants made for that.
    if (oldID != 0) {
        sheet.Fields.SetFieldValues_WhenSwitch(t->LastInnerValues);
        m_shownValues = sheet.Fields.OwnValues_AfterSwitch();
    } else {
        sheet.Fields.SetFieldValues_WhenStart(t->LastInnerValues);
        KeepShownValues();
    }
    sheet.RepaintAllBlocks_Force();
}

// Takes the bill kind from the template itself. The frame is resized last, when the sheet has the
// new paper and, where there is one, the new picture.
bool TFrameBill::DisplayJpg(int ATemplateID)
{
    TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    TBill* bill = t && BillNames() ? BillNames()->Find_ByBillID(t->BillID) : nullptr;
    if (!t || !bill)
        return false;
    BillPanel1->SetPaperWidthMM(t->PaperWidthMM);
    BillPanel1->SetPaperHeightMM(t->PaperHeightMM);
    ShowPaperPicture(*t, *bill);
    ApplyPanelSize();
    return true;
}

void TFrameBill::ShowPaperPicture(const TBillTemplate& ATemplate, const TBill& ABill)
{
    TBillSheet& sheet = BillPanel1->Sheet();
    // Cleared first, so that the picture of the previous template cannot remain on any of the
    // paths below that load none.
    sheet.ClearImage();
    if (!ABill.IsNeedJpg)
        return;
    const QString path = TCommonProcedure::MakeJpgFilePath(ATemplate.TemplateID);
    if (!TBillTemplateDownload::HasPublishedPicture(ATemplate)) {
        // A template made here: the user's own picture when one was chosen.
        if (QFile::exists(path))
            sheet.LoadJpgFromFile(path);
        return;
    }
    // The local file counts when its checksum equals the one stored with the template. A file that
    // differs is not shown, and a new one is asked for instead.
    if (TCommonProcedure::GetJpgFileCrcCode(path) == ATemplate.JpgCrcCode) {
        sheet.LoadJpgFromFile(path);
        return;
    }
    // The outline meanwhile; the picture shows when it arrives.
    if (FrameBillServices().FetchPicture)
        FrameBillServices().FetchPicture(ATemplate);
}

void TFrameBill::PictureArrived(int ATemplateID)
{
    // The user may have switched templates while the picture was on its way; one for another
    // template is ignored.
    if (ATemplateID != FTemplateID)
        return;
    const TBillTemplate* t = CurrentTemplate();
    const TBill* bill = CurrentBill();
    if (t && bill)
        ShowPaperPicture(*t, *bill);
}

// Uses the list's copy without reading the database. Callers that need current blocks run
// FindAndReload first, as SetTemplateID does.
bool TFrameBill::DisplayBlocks_WhenSwitch(int ATemplateID)
{
    TBillTemplate* t = BillTemplateList() ? BillTemplateList()->Find_ByTemplateID(ATemplateID) : nullptr;
    if (!t)
        return false;
    BillPanel1->Sheet().SetBlocksConfig_WhenSwitch(t->BlocksConfig);
    return true;
}

void TFrameBill::ReloadBlocksConfig()
{
    TBillTemplate t;
    // Design work whose save failed stays on the sheet for another try.
    if (BillPanel1->Sheet().IsDesignChanged())
        return;
    // Read into a separate object, so a failed or partial read does not touch the copy in the
    // list.
    if (FTemplateID > 0 && t.Load_ByTemplateID_IncludeBlobFields(FTemplateID))
        BillPanel1->Sheet().SetBlocksConfig_WhenSwitch(t.BlocksConfig);
}

bool TFrameBill::SaveBlocksConfig()
{
    // A window that only showed the template leaves its stored design alone;
    // a changed one empty means every block was deleted, which is kept.
    if (!BillPanel1->Sheet().IsDesignChanged())
        return true;
    // Trimmed, because StoreDesign compares the text with the trimmed stored one; stray blanks at
    // the ends would look like a change.
    return StoreDesign(BillPanel1->Sheet().BlocksConfig().trimmed());
}

bool TFrameBill::StoreDesign(const QString& ABlocksConfig)
{
    TBillTemplate* t = CurrentTemplate();
    // With no template there is nowhere to store the design, which counts as success so that the
    // caller can go on.
    if (!t)
        return true;
    // Taken before the reload, which refreshes the template from the database. StoreBlocks thus
    // gets the paper size the template had here before.
    const double width = t->PaperWidthMM;
    const double height = t->PaperHeightMM;
    QString error;
    if (t->DB_Reload_IncludeBlobFields()) {
        // The stored design is already the same, so the sheet is marked saved without a write.
        if (t->BlocksConfig.trimmed() == ABlocksConfig) {
            BillPanel1->Sheet().MarkDesignSaved();
            return true;
        }
        if (TBillTemplateDB::StoreBlocks(*t, ABlocksConfig, width, height, error)) {
            BillPanel1->Sheet().MarkDesignSaved();
            return true;
        }
    } else {
        error = AnyDB().LastExceptionMessage;
    }
    // The design stays on the sheet, still unsaved, for another try. The
    // box leaves the window, which saves again: that try is not told twice.
    if (m_tellingDesignFailure)
        return false;
    m_tellingDesignFailure = true;
    Ui().MessageBox(QStringLiteral("模板“%1”的设计没有保存！\r\n\r\n%2").arg(t->TemplateName, error),
        QString(), MsgFlags::IconStop);
    m_tellingDesignFailure = false;
    return false;
}

// True means that the template may be left: there is none, its design is unchanged, or the change
// was stored. False makes SetTemplateID stay where it is.
bool TFrameBill::Sub_SaveDesign_WhenLeave()
{
    if (!CurrentTemplate() || !BillPanel1->Sheet().IsDesignChanged())
        return true;
    DeactivateBlock();
    return SaveBlocksConfig();
}

// Without a current template the user is asked to create one. Creating it is not enough: the
// switch can still fail, so the result is whether the frame now stands on the new ID.
bool TFrameBill::Sub_EnsureTemplate()
{
    if (FTemplateID > 0 && CurrentTemplate())
        return true;
    const int id = TDlgNewTemplate_UI::Show(this, BillID());
    if (id <= 0)
        return false;
    if (TBill* bill = CurrentBill())
        bill->ChooseTemplate(id);
    SetTemplateID(id);
    return FTemplateID == id;
}

void TFrameBill::SaveLastFieldValues()
{
    // With no values on the sheet there is nothing to remember, and the stored ones are left
    // alone.
    if (BillPanel1->Sheet().BlocksValues().isEmpty())
        return;
    TBillTemplate* t = nullptr;
    if (!FindAndReload(FTemplateID, t))
        return;
    const TBillFieldList& fields = BillPanel1->Sheet().Fields;
    // The stored text was just reread, and the named fields are to keep what it holds: those
    // filled from a batch row and those untouched since the snapshot. If a field was shown as 2
    // and not edited here, a 3 stored for it meanwhile by another window is not overwritten with
    // the old 2.
    const QString values = fields.ValuesText_Keeping(
        t->LastInnerValues, m_batchRowFields + fields.UnchangedSince(m_shownValues));
    if (values == t->LastInnerValues)
        return;
    QString error;
    if (TBillTemplateDB::StoreLastInnerValues(*t, values, error)) {
        // The snapshot moves on after a successful write and not before. After a failure the typed
        // fields still differ from it, so the next save tries them again.
        KeepShownValues();
        return;
    }
    // Saved when the window is left: a hint, not a box, which would leave it again.
    TProcedure::ShowHintText(this,
        QStringLiteral("本次填写的内容没有保存，下次打开模板时不会显示：%1").arg(error),
        MsgFlags::IconWarning, 3000);
}

// Call this when the sheet's values and the stored ones agree; fields edited later are recognised
// by their difference from this snapshot.
void TFrameBill::KeepShownValues()
{
    m_shownValues = BillPanel1->Sheet().Fields.OwnValues();
}

// Rereads the template before the sheet is saved into it. False when either step fails; the
// snapshot is then left as it was, so the values still count as changed when the template is left.
bool TFrameBill::Sub_SaveTemplate_BeforePrint()
{
    TBillTemplate* t = nullptr;
    if (!FindAndReload(FTemplateID, t))
        return false;
    if (!TBillPrintJob::SaveTemplateAsPrinted(*t, BillPanel1->Sheet()))
        return false;
    KeepShownValues();
    return true;
}

void TFrameBill::SaveHotData(const QString&)
{
    if (!TBillPrintJob::SaveHotData(*FHotDataList, BillPanel1->Sheet(), BillID()))
        TProcedure::ShowHintText(this, QStringLiteral("货物名称等常用内容没有保存"), 48);
}

// The editor may be open on a combo field, so its drop-down is rebuilt from the reloaded rows as
// well.
void TFrameBill::ReloadHotData()
{
    if (BillID() > 0)
        FHotDataList->LoadFromDB_ByBillID(BillID());
    CallBack_ForEditorHotData();
}

// Fills the editor's drop-down with the remembered values of the active field. It acts for text
// blocks whose string field is a combo; for other blocks, or none, the list is left as it is.
void TFrameBill::CallBack_ForEditorHotData()
{
    auto* block = dynamic_cast<TTextBlock_Text*>(ActiveBlock());
    auto* field = block ? dynamic_cast<TBillField_String*>(block->FField) : nullptr;
    if (!field || !field->IsCombo)
        return;
    QStringList values;
    for (int i = 0; i < FHotDataList->Count(); ++i) {
        const TBillHotData* row = FHotDataList->Items(i);
        // Each value must fit on one line of the list, so line breaks become spaces: "A\r\nB" is
        // offered as "A B".
        if (row->InnerName.compare(field->FieldName, Qt::CaseInsensitive) == 0)
            values << QString(row->InnerValue).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed();
    }
    std::stable_sort(values.begin(), values.end(),
        [](const QString& a, const QString& b) { return TxCompareASC::CompareStr(a, b) < 0; });
    // Added after sorting, so the empty choice stands at the top whatever order the comparison
    // gives; picking it clears the field.
    values.prepend(QString());
    frmBlockEditer->cbmMain->SetItems(values);
}

QString TFrameBill::GetLastPrinterName() const
{
    const TBill* bill = CurrentBill();
    return bill ? bill->LastPrinterName : QString();
}

// Prepares printer and sheet from the same page setup, so that both work with the same paper.
// False when template or bill is missing or the paper does not pass the check; the reason is not
// reported from here.
bool TFrameBill::Sub_SetPrinterParams()
{
    TBillTemplate* t = CurrentTemplate();
    const TBill* bill = t && BillNames() ? BillNames()->Find_ByBillID(t->BillID) : nullptr;
    if (!t || !bill)
        return false;
    // The printer is chosen before the page setup is applied, because the setup goes to the
    // printer that is current at that moment.
    TBillPrinter::SetPrinterName(bill->LastPrinterName);
    const TBillPageSetup page = TBillPageSetup::Make(*t, *bill);
    // No page of the last job for a template without paper; the print says why.
    QString error;
    if (!page.CheckPaper(t->TemplateName, error))
        return false;
    page.ApplyToPrinter(TBillPrinter::Printer());
    page.ApplyToSheet(BillPanel1->Sheet());
    return true;
}

// ---------------------------------------------------------------- design

TBlock* TFrameBill::Sub_AddBlock(TBlockKindType ABlockKindType)
{
    // Null when the user cancels creating a missing template or the sheet makes no block. The new
    // block is not active yet, so callers can place it first.
    DeactivateBlock();
    if (!Sub_EnsureTemplate())
        return nullptr;
    TBillSheet& sheet = BillPanel1->Sheet();
    TBlock* b = sheet.AddBlockAndCreateTempField(ABlockKindType);
    if (!b)
        return nullptr;
    sheet.BringBlocksToFront_Z();
    BillPanel1->update();
    return b;
}

TBlock* TFrameBill::Sub_AddBlockAndActive(TBlockKindType ABlockKindType)
{
    TBlock* b = Sub_AddBlock(ABlockKindType);
    if (b) {
        SetActiveBlock(b);
        // Set after activation. Without it the first mouse move outside the block would drop it
        // again, as the pointer usually still stands at the menu entry.
        BillPanel1->Sheet().IsHoldLastActive = true;
    }
    return b;
}

TBlock* TFrameBill::Sub_AddText()
{
    return Sub_AddBlockAndActive(bkText);
}
TBlock* TFrameBill::Sub_AddCheck()
{
    return Sub_AddBlockAndActive(bkCheck);
}
TBlock* TFrameBill::Sub_AddMoney()
{
    return Sub_AddBlockAndActive(bkMoney);
}
TBlock* TFrameBill::Sub_AddDateTime()
{
    return Sub_AddBlockAndActive(bkDateTime);
}
TBlock* TFrameBill::Sub_AddPicture()
{
    return Sub_AddBlockAndActive(bkImage);
}
TBlock* TFrameBill::Sub_AddRectangle()
{
    return Sub_AddBlockAndActive(bkRectangle);
}

TBlock* TFrameBill::Sub_AddLine_Hor()
{
    TBlock* b = Sub_AddBlock(bkLine);
    if (!b)
        return nullptr;
    // At most 200 long and at most three quarters of the sheet. A sheet 800 wide gives min(200,
    // 600) = 200 and left = (800 - 200) / 2 = 300; one 200 wide gives 150 and left = 25.
    const int maxWidth = int(std::lround(0.75 * BillPanel1->Sheet().Width()));
    b->SetBounds(QRect(b->Left(), b->Top(), std::min(200, maxWidth), 2));
    b->SetLeft((BillPanel1->Sheet().Width() - b->Width()) / 2);
    b->SetTop((BillPanel1->Sheet().Height() - b->Height()) / 2);
    // Activated after it has its place, which is why Sub_AddBlock is used here and not
    // Sub_AddBlockAndActive.
    SetActiveBlock(b);
    BillPanel1->Sheet().IsHoldLastActive = true;
    return b;
}

TBlock* TFrameBill::Sub_AddLine_Ver()
{
    TBlock* b = Sub_AddBlock(bkLine);
    if (!b)
        return nullptr;
    // The horizontal line's rule turned upright: a sheet 240 high gives min(200, 180) = 180 and
    // top = (240 - 180) / 2 = 30, with a thickness of 2.
    const int maxHeight = int(std::lround(0.75 * BillPanel1->Sheet().Height()));
    b->SetBounds(QRect(b->Left(), b->Top(), 2, std::min(200, maxHeight)));
    b->SetLeft((BillPanel1->Sheet().Width() - b->Width()) / 2);
    b->SetTop((BillPanel1->Sheet().Height() - b->Height()) / 2);
    SetActiveBlock(b);
    BillPanel1->Sheet().IsHoldLastActive = true;
    return b;
}

bool TFrameBill::Sub_AddSysBlocks()
{
    DeactivateBlock();
    if (!Sub_EnsureTemplate())
        return false;
    return TDlgSelectBlocks_UI::Show(BillPanel1);
}

bool TFrameBill::Sub_ModifyFontBatch()
{
    DeactivateBlock();
    QString name;
    int style = 0;
    int size = 0;
    if (!TDlgChangeBlocksFont_UI::Show(this, name, style, size))
        return false;
    TBlockList& blocks = BillPanel1->Sheet().Blocks;
    for (int i = 0; i < blocks.Count(); ++i) {
        TBlock* b = blocks[i];
        // Lines, pictures and rectangles have no font to change, and check blocks are left out
        // although they are text blocks.
        if (!b->IsTextBlock() || dynamic_cast<TTextBlock_Check*>(b))
            continue;
        b->Styles().SetFontName(name);
        // A size of 0 leaves the blocks their own sizes, so mixed sizes survive a change of font
        // name.
        if (size > 0)
            b->Styles().SetFontSize(size);
        // Bit 1 is bold and bit 2 italic, so 3 sets both. The two flags are written in every case;
        // a style of 0 therefore removes bold and italic from the blocks.
        b->Styles().SetFontIsBold(style & 1);
        b->Styles().SetFontIsItalic(style & 2);
    }
    BillPanel1->Sheet().RepaintAllBlocks_Force();
    return true;
}

bool TFrameBill::Sub_ModifyMargins()
{
    DeactivateBlock();
    if (!Sub_EnsureTemplate())
        return false;
    return TDlgBillMargins_UI::Show(this, FTemplateID);
}

// A template with a published picture goes to the dialog from the services, and the result is
// false when none is registered. Otherwise the paper is set directly on the template, and the
// panel takes its new size from there.
bool TFrameBill::Sub_ModifyPaperSize()
{
    DeactivateBlock();
    if (!Sub_EnsureTemplate())
        return false;
    TBillTemplate* t = CurrentTemplate();
    const TBill* bill = CurrentBill();
    if (!t || !bill)
        return false;
    // Without a published picture the user sets the paper itself, as on plain paper.
    if (bill->IsNeedJpg && TBillTemplateDownload::HasPublishedPicture(*t)) {
        auto& dialog = FrameBillServices().PaperSize_NeedJpg;
        return dialog ? dialog(this, t) : false;
    }
    if (!TDlgBillPaperSize_NoJpg_UI::Show(this, t))
        return false;
    BillPanel1->SetPaperWidthMM(t->PaperWidthMM);
    BillPanel1->SetPaperHeightMM(t->PaperHeightMM);
    ApplyPanelSize();
    // What now lies beyond the paper is shown and printed on it, as on a load.
    BillPanel1->Sheet().CheckIsOutOfBoundary();
    return true;
}

// Returns the new template's ID, or 0 when cancelled. The ID says that the template was created,
// not that it is shown: the switch may still be refused when the old design cannot be saved.
int TFrameBill::Sub_NewTemplate()
{
    DeactivateBlock();
    const int id = TDlgNewTemplate_UI::Show(this, BillID());
    if (id <= 0)
        return 0;
    Sub_GoToOwnTemplate(id);
    return id;
}

int TFrameBill::Sub_SaveAsTemplate()
{
    DeactivateBlock();
    if (!CurrentTemplate())
        return 0;
    const int id
        = TDlgNewTemplate_UI::Show_ForCopy(this, FTemplateID, BillPanel1->Sheet().BlocksConfig().trimmed());
    if (id <= 0)
        return 0;
    // The design as it is now went to the copy; the original stays as stored.
    BillPanel1->Sheet().MarkDesignSaved();
    // Has to follow the mark above. The switch stores a changed design into the template being
    // left, which here would write the copy's design into the original too.
    Sub_GoToOwnTemplate(id);
    return id;
}

// Also reports success when the design was unchanged, since SaveBlocksConfig has nothing to do
// then and returns true.
bool TFrameBill::Sub_SaveTemplate()
{
    DeactivateBlock();
    if (!CurrentTemplate())
        return false;
    if (!SaveBlocksConfig())
        return false;
    TProcedure::ShowHintText(this, QStringLiteral("模板已保存。"), MsgFlags::IconInformation, 1500);
    return true;
}

void TFrameBill::Sub_GoToOwnTemplate(int ATemplateID)
{
    // A template the shop made is one of its favourites from the start.
    // An empty list stands for the first start's favourites, which may hold
    // the new template already.
    if (TBill* bill = CurrentBill(); bill && !bill->IsBestTemplateID(ATemplateID)) {
        // The default list is written out before the new ID is added. If empty stands for "11,12",
        // adding 20 gives 11, 12 and 20; added to the empty text, 20 would become the sole
        // favourite.
        if (bill->BestTemplateIDs.isEmpty())
            bill->BestTemplateIDs = bill->GetDefaultBestTemplateIDs_WhenFirstStartup();
        bill->AddBestTemplateID(ATemplateID);
        bill->SaveToIni();
    }
    SetTemplateID(ATemplateID);
    // Remembered as the chosen template when the switch really happened; SetTemplateID may have
    // kept the old one.
    if (TBill* bill = CurrentBill(); bill && FTemplateID == ATemplateID)
        bill->ChooseTemplate(ATemplateID);
}

// Moves off a template that is gone from the list, or that no longer belongs to this bill kind. In
// the normal case it returns at once.
void TFrameBill::Sub_LeaveDeletedTemplate()
{
    const TBillTemplate* t = CurrentTemplate();
    if (FTemplateID <= 0 || (t && t->BillID == BillID()))
        return;
    // The current template was deleted: its design is gone with it.
    BillPanel1->Sheet().MarkDesignSaved();
    const std::vector<TBillTemplate*> left = BillTemplateList()
        ? BillTemplateList()->PickTemplateListOfBill(BillID())
        : std::vector<TBillTemplate*> {};
    const int next = left.empty() ? 0 : left.front()->TemplateID;
    // Set directly and not through SetTemplateID, which would first try to store values into the
    // deleted template. From 0, the next template is also loaded like a first one, without the
    // leaving steps.
    FTemplateID = 0;
    BillPanel1->Sheet().TemplateID = 0;
    BillPanel1->Sheet().SetBlocksConfig_WhenSwitch(QString());
    if (next > 0)
        SetTemplateID(next);
    // Records what the frame ended up on, which is 0 when no template is left or the next one
    // could not be read.
    if (TBill* bill = CurrentBill())
        bill->ChooseTemplate(FTemplateID);
    BillPanel1->Sheet().RepaintAllBlocks_Force();
}

bool TFrameBill::Sub_ResetTemplate()
{
    DeactivateBlock();
    TBillTemplate* cached = CurrentTemplate();
    if (FTemplateID < 1 || !cached)
        return false;
    if (Ui().MessageBox(QStringLiteral("真的要将 [%1] 恢复到初始状态吗？").arg(cached->TemplateName),
            QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    TBillTemplate t;
    QString error;
    // The default design is read fresh from the database into a separate object. When nothing is
    // loaded and no execution failed, the template no longer exists, and the message says so.
    if (!t.Load_ByTemplateID_IncludeBlobFields(BillPanel1->Sheet().TemplateID))
        error
            = AnyDB().LastExecutionFailed() ? AnyDB().LastExceptionMessage : QStringLiteral("模板已不存在。");
    // The short circuit skips the write when loading failed, and both failures leave their reason
    // in error for the one message. The sheet is changed after the database, so a failure leaves
    // the shown design as it was.
    if (!error.isEmpty()
        || !TBillTemplateDB::StoreBlocks(t, t.BlocksConfigDef, t.PaperWidthMM, t.PaperHeightMM, error)) {
        Ui().MessageBox(
            QStringLiteral("模板“%1”没有恢复到初始状态！\r\n\r\n%2").arg(cached->TemplateName, error),
            QString(), MsgFlags::IconStop);
        return false;
    }
    BillPanel1->Sheet().SetBlocksConfig_WhenReset(t.BlocksConfigDef);
    // Sheet and database hold the same design now; without the mark, leaving the template would
    // store it once more.
    BillPanel1->Sheet().MarkDesignSaved();
    BillPanel1->Sheet().RepaintAllBlocks_Force();
    return true;
}

bool TFrameBill::Sub_SelectBgPicture()
{
    DeactivateBlock();
    TBillTemplate* t = CurrentTemplate();
    if (!t)
        return false;
    const QString file = TxWin::ShowDialog_OpenFile_jpg(QString(), QStringLiteral("选择Jpg图片"));
    if (file.isEmpty())
        return false;
    // Loading the picture onto the sheet comes before copying, so a file that cannot be loaded
    // does not replace the stored one.
    if (!BillPanel1->Sheet().LoadJpgFromFile(file))
        return false;
    const QString target = TCommonProcedure::MakeJpgFilePath(t->TemplateID);
    // The user may pick the very file that is already in place; copying it onto itself is skipped.
    if (QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The old picture is replaced only by a whole copy; without one the
        // template keeps and shows the picture it had.
        if (QString reason; !TAtomicFile::CopyFile(file, target, &reason)) {
            (void)BillPanel1->Sheet().LoadJpgFromFile(target);
            Ui().MessageBox(TAtomicFile::NotSavedText(QStringLiteral("背景图片"), target, reason), QString(),
                MsgFlags::IconStop);
            return false;
        }
    }
    ApplyPanelSize();
    return true;
}

bool TFrameBill::Sub_ClearBgPicture()
{
    DeactivateBlock();
    TBillTemplate* t = CurrentTemplate();
    if (!t)
        return false;
    BillPanel1->Sheet().ClearImage();
    // The file goes as well as the image on the sheet. If it stayed, ShowPaperPicture would load
    // it again at the next display of a template without a published picture.
    QFile::remove(TCommonProcedure::MakeJpgFilePath(t->TemplateID));
    return true;
}

void TFrameBill::Sub_MoreTemplates()
{
    DeactivateBlock();
    TBill* bill = CurrentBill();
    if (!bill)
        return;
    TFrameBillServices& services = FrameBillServices();
    if (!services.ZipImportedThisRun) {
        // The flag takes the result of the import, so a failed one is tried again at the next call
        // and a successful one is not repeated in this run.
        if (services.DownloadZipAndImport)
            services.ZipImportedThisRun = services.DownloadZipAndImport(this);
        TBillTemplate* t = nullptr;
        // The import may have brought a newer version of the current template. It is put on the
        // sheet when the template has not been printed yet; one already in use keeps what is
        // shown.
        if (FindAndReload(FTemplateID, t) && t->TotalPrintedCount <= 0) {
            DisplayJpg(FTemplateID);
            DisplayBlocks_WhenSwitch(FTemplateID);
        }
    }
    // Without a chooser the answer is 0, the same as for a cancelled one, and the current template
    // stays unless it was deleted.
    const int id
        = services.SelectBillTemplate ? services.SelectBillTemplate(this, bill->BillID, FTemplateID) : 0;
    if (id > 0) {
        SetTemplateID(id);
        if (FTemplateID == id)
            bill->ChooseTemplate(id);
    } else {
        // The chooser may have deleted the shop's own template shown here.
        Sub_LeaveDeletedTemplate();
    }
}

// ---------------------------------------------------------------- menus

void TFrameBill::Sub_PopupMenu_Design(QObject* Sender)
{
    DeactivateBlock();
    if (!Sub_EnsureTemplate())
        return;
    TPopupMenuHelper::PopupUnderSender(PopupMenu_DesignTop, Sender);
}

void TFrameBill::Sub_PopupMenu_ModifyBgPicture()
{
    DeactivateBlock();
    TPopupMenuHelper::PopupAtCursor(PopupMenu_ModifyBgPicture);
}

void TFrameBill::BuildBestTemplatesMenu()
{
    DeactivateBlock();
    // Removes the entries of the last build, down to the hidden mark, so that repeated calls do
    // not pile them up.
    TPopupMenuHelper::DeleteItemsBefore(PopupMenuBestTemplates, popBestTemplateMod);
    TBill* bill = CurrentBill();
    TBillTemplateList* list = BillTemplateList();
    if (!bill || !list)
        return;
    const std::vector<TBillTemplate*> ofBill = list->PickTemplateListOfBill(bill->BillID);
    // An empty favourites list is filled with the defaults while the first template of the kind is
    // shown. The change is made in memory; this method does not save it.
    if (bill->BestTemplateIDs.isEmpty() && !ofBill.empty() && ofBill.front()->TemplateID == FTemplateID)
        bill->BestTemplateIDs = bill->GetDefaultBestTemplateIDs_WhenFirstStartup();
    const bool byID = fbd::IsTwoThousandKind(bill->BillID);
    // This sorts the shared template list itself. The templates are then picked a second time
    // below, as ofBill still has the order from before.
    if (byID)
        list->Sort_ByTemplateID();
    else
        list->Sort_ByCompanyID();
    // Commas on both ends let an ID be matched whole: ",12," is not found in ",112,5,", where a
    // bare 12 would be.
    const QString best = QLatin1Char(',') + bill->BestTemplateIDs + QLatin1Char(',');
    bool first = true;
    int lastCompany = 0;
    for (TBillTemplate* t : list->PickTemplateListOfBill(bill->BillID)) {
        const bool current = t->TemplateID == FTemplateID;
        // The current template is listed even when it is no favourite, so that the menu can show a
        // tick for it.
        if (!current && !best.contains(QStringLiteral(",%1,").arg(t->TemplateID), Qt::CaseInsensitive))
            continue;
        // Relies on the sorting by company, which puts templates of one company side by side.
        // Companies 3, 3, 7 give one separator, before the third entry.
        if (!byID && !first && t->CompanyID != lastCompany)
            TPopupMenuHelper::InsertSeparatorBefore(PopupMenuBestTemplates, nullptr, popBestTemplateMod);
        QAction* item
            = TPopupMenuHelper::InsertItemBefore(PopupMenuBestTemplates, nullptr, popBestTemplateMod);
        item->setText(t->TemplateName);
        item->setData(t->TemplateID);
        item->setCheckable(current);
        item->setChecked(current);
        connect(item, &QAction::triggered, this, [this, item]() { BestTemplateClicked(item); });
        first = false;
        lastCompany = t->CompanyID;
    }
}

void TFrameBill::Sub_PopupMenu_BestTemplates(QObject* Sender)
{
    BuildBestTemplatesMenu();
    // For a sender that is no button the menu is rebuilt but not popped up here.
    if (qobject_cast<QAbstractButton*>(Sender))
        TPopupMenuHelper::PopupUnderSender(PopupMenuBestTemplates, Sender);
}

void TFrameBill::BestTemplateClicked(QAction* AItem)
{
    DeactivateBlock();
    const int id = AItem->data().toInt();
    SetTemplateID(id);
    // Kept only when the switch happened (not cancelled at the save question).
    if (TBill* bill = CurrentBill(); bill && FTemplateID == id)
        bill->ChooseTemplate(id);
}

void TFrameBill::BuildQuickPrintMenu(TQuickPrintKind AKind)
{
    DeactivateBlock();
    // Remembered for QuickPrintClicked, which runs later and decides by it whether to close the
    // window.
    FQuickPrintKind = AKind;
    TPopupMenuHelper::DeleteItemsBefore(PopupMenuQuickPrint, popQuickPrint_Mod);
    TStringList names;
    TxPrinter::GetSortedPrinterList(names, false);
    // The items carry an index into this list, so both are rebuilt together. A printer added or
    // removed while the menu is open cannot shift the meaning of an entry.
    FPrinterListForQuick = names.ToStringList();
    const QString pattern = AKind == pkQuickPrintAndClose ? QStringLiteral("快速打印并关闭 - %1")
        : AKind == pkTestPrint                            ? QStringLiteral("打印测试 - %1")
                                                          : QStringLiteral("快速打印 - %1");
    const QString last = GetLastPrinterName().trimmed();
    for (int i = 0; i < FPrinterListForQuick.size(); ++i) {
        QAction* item = TPopupMenuHelper::InsertItemBefore(PopupMenuQuickPrint, nullptr, popQuickPrint_Mod);
        item->setText(pattern.arg(FPrinterListForQuick[i]));
        item->setData(i);
        // Compared without regard to case and outer blanks, so "Laser-1 " still ticks the entry
        // "laser-1". With no last printer nothing is ticked.
        const bool checked = FPrinterListForQuick[i].trimmed().compare(last, Qt::CaseInsensitive) == 0;
        item->setCheckable(checked);
        item->setChecked(checked);
        connect(item, &QAction::triggered, this, [this, item]() { QuickPrintClicked(item); });
    }
}

// The true says that the menu was built and popped up; it tells nothing about whether something
// was printed.
bool TFrameBill::PopupQuick(TQuickPrintKind AKind, QObject* ASender)
{
    BuildQuickPrintMenu(AKind);
    TPopupMenuHelper::PopupUnderSender(PopupMenuQuickPrint, ASender);
    return true;
}

bool TFrameBill::Sub_PopupMenu_PrintQuicklyThenHold(QObject* ASender)
{
    return PopupQuick(pkQuickPrintThenHold, ASender);
}

bool TFrameBill::Sub_PopupMenu_PrintQuicklyThenClose(QObject* ASender)
{
    return PopupQuick(pkQuickPrintAndClose, ASender);
}

bool TFrameBill::Sub_PopupMenu_PrintQuicklyTest(QObject* ASender)
{
    return PopupQuick(pkTestPrint, ASender);
}

void TFrameBill::QuickPrintClicked(QAction* AItem)
{
    const int index = AItem->data().toInt();
    if (index < 0 || index >= FPrinterListForQuick.size())
        return;
    const QString name = FPrinterListForQuick[index];
    if (name.isEmpty())
        return;
    TBill* bill = CurrentBill();
    if (!bill)
        return;
    if (!CurrentTemplate()) {
        TProcedure::MsgBox(window(), TDlgSelectSlipPrinter_UI::NoTemplateText(), QString(), 48);
        return;
    }
    // Stored before printing, because Sub_SetPrinterParams takes the printer's name from the bill.
    // The choice also becomes the ticked entry of the next menu.
    bill->LastPrinterName = name;
    bill->SaveToIni();
    TProcedure::ShowWaitingText(BillPanel1, QStringLiteral("正在打印(%1)...").arg(name));
    // Gives the waiting text time to appear before the print job occupies this thread.
    fbd::Pause(300);
    // PrintDocument_Silent is looked up by name at run time, so a derived class can supply it as
    // an invokable method without this class declaring it. Where there is none, the step is
    // skipped.
    const int method = metaObject()->indexOfMethod("PrintDocument_Silent()");
    if (method >= 0)
        QMetaObject::invokeMethod(this, "PrintDocument_Silent", Qt::DirectConnection);
    // The direct call has returned by now, so the waiting text covers the whole call and a short
    // moment after it.
    fbd::Pause(200);
    TProcedure::CloseWaitingPanel(BillPanel1);
    if (FQuickPrintKind == pkQuickPrintAndClose)
        CloseOwnerForm();
}

void TFrameBill::CloseOwnerForm()
{
    // window() returns the frame itself when it has no parent window; in that case nothing is
    // closed.
    if (QWidget* w = window(); w && w != this)
        w->close();
}
