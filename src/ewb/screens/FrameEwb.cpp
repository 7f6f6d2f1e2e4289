/*
 * Lets the user fill in one electronic waybill and print it: a template line, the sender and
 * receiver, and a grid of parcel boxes whose visibility follows the chosen template. SetTemplateID
 * is the hub: it shows the template's fields, refills its choices and reloads its remembered
 * values, so a caller that wants the old values kept must store them first. ContentRecord turns
 * the boxes into one record, on which the checks, the printing and the remembered values are
 * built. Sub_PrintEwb leads from the checks through the dialogs to Sub_GetMasterEwb_ThenPrint, and
 * writes the number back to a batch row when a table is given. Functions outside the frame are
 * reached through FrameEwbHooks, and TFrameEwbFactory creates the frame by class name.
 */
#include "ewb/screens/FrameEwb.h"

#include "bill/printing/model/ExpressBatchDone.h"

#include "address/ExpressAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FrameBill.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/HotData.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "bill/screens/FormHotData.h"
#include "data/DataSet.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/PrintComponent.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/FormEwbSetting.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xWin.h"
#include "utils/text/DateTimeValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameewb {

// Editable, so a value outside the list can be typed; readers take the current text, not the
// index.
QComboBox* EditableCombo(const QString& AName)
{
    auto* c = new QComboBox;
    c->setObjectName(AName);
    c->setEditable(true);
    return c;
}

QLineEdit* Edit(const QString& AName)
{
    auto* e = new QLineEdit;
    e->setObjectName(AName);
    return e;
}

// Not editable, unlike EditableCombo: ContentRecord reads the data of the chosen item, and typed
// text would have none.
QComboBox* DropDown(const QString& AName)
{
    auto* c = new QComboBox;
    c->setObjectName(AName);
    return c;
}

// Items carry their text and value; an empty line carries neither.
constexpr int TextRole = Qt::UserRole;
constexpr int ValueRole = Qt::UserRole + 1;

// Appends to what is already there, so UpdateControls clears the box before it calls this.
void FillChoices(QComboBox* ACombo, const QList<TDropDownTextValue>& AItems)
{
    for (const TDropDownTextValue& v : AItems) {
        ACombo->addItem(v.Text);
        // An empty line can still be selected, but its data is an invalid QVariant, which
        // ContentRecord turns into an empty text and value.
        if (!v.IsEmptyLine()) {
            ACombo->setItemData(ACombo->count() - 1, v.Text, TextRole);
            ACombo->setItemData(ACombo->count() - 1, v.Value, ValueRole);
        }
    }
}

// The item of that text, else the first item.
void SelectTextOrFirst(QComboBox* ACombo, const QString& AText)
{
    // findText compares the whole text with its case. A text that is not offered selects index 0;
    // an empty list gives -1, no choice at all.
    const int at = ACombo->findText(AText);
    ACombo->setCurrentIndex(at >= 0 ? at : (ACombo->count() > 0 ? 0 : -1));
}

// isVisibleTo asks whether the box would show if the frame did, so the answer also holds while the
// window itself is not on screen. A field the template hides reads as empty here even if its box
// still holds text.
QString Trimmed(const QWidget* AControl, const QWidget* AFrame)
{
    if (!AControl->isVisibleTo(AFrame))
        return QString();
    if (auto* c = qobject_cast<const QComboBox*>(AControl))
        return c->currentText().trimmed();
    if (auto* e = qobject_cast<const QLineEdit*>(AControl))
        return e->text().trimmed();
    // Other kinds of control have no text to give; the return-bill check box is read directly in
    // ContentRecord.
    return QString();
}

// A count that is none is not kept: the next parcel would start from it.
TEwbContentRecord Rememberable(TEwbContentRecord ARecord)
{
    // The record comes in by value, so clearing the count changes neither the caller's record nor
    // the box on screen.
    if (!TEwbContentRecord::IsParcelCount(ARecord.GoodsQty))
        ARecord.GoodsQty.clear();
    return ARecord;
}

// The lower left corner of the sender in screen coordinates, so a menu opens like a drop-down;
// without a sender it opens at the mouse.
QPoint Below(QWidget* ASender)
{
    return ASender ? ASender->mapToGlobal(QPoint(0, ASender->height())) : QCursor::pos();
}

void NotInstalled(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner, QStringLiteral("此功能的组件尚未安装。"), QString(), 64);
}

// Calling an empty std::function would throw, so a hook nobody has set ends in the message
// instead.
void RunHook(const std::function<void(TFrameEwb*)>& AHook, TFrameEwb* AFrame)
{
    if (AHook)
        AHook(AFrame);
    else
        NotInstalled(AFrame);
}

// What was typed for a template is not kept for it: a hint, not a box,
// which would stop the switch or the print.
void HintValuesNotKept(QWidget* AOwner)
{
    TProcedure::ShowHintText(AOwner, QStringLiteral("本次填写的内容没有保存，下次打开模板时不会显示"), 48);
}

} // namespace frameewb

namespace few = frameewb;

// What the check chain asks of the frame.
class TFrameEwb::TCheckUi final : public IEwbCheckUi {
public:
    // Holds a plain reference, so it must not outlive the frame; CheckForBatch and Sub_PrintEwb
    // create it on the stack for one run.
    explicit TCheckUi(TFrameEwb& AFrame)
        : F(AFrame)
    {
    }
    void Hint(TEwbInputField AField, const QString& AText) override
    {
        // The two sender fields get their hint at the sender box; the others, parcel fields
        // included, get it at the receiver box.
        const bool sender = AField == TEwbInputField::SenderName || AField == TEwbInputField::SenderAddress;
        TProcedure::ShowHintText(sender ? static_cast<QWidget*>(F.frmSender) : F.frmReceiver, AText, 48);
    }
    int Box(const QString& AText, const QString& ACaption, int AFlags) override
    {
        return TProcedure::MsgBox(&F, AText, ACaption, AFlags);
    }
    void Focus(TEwbInputField AField) override
    {
        // InputControl gives null for a field without a box, and the focus then stays where it is.
        QWidget* w = F.InputControl(AField);
        if (!w)
            return;
        // Selecting the text of a line edit lets the user type over the wrong value at once; a
        // combo box just takes the focus.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        w->setFocus();
    }
    void OpenCainiaoWizard() override { F.Sub_ShowDialog_DlgRegisterCainiaoSteps(); }
    void OpenAccountSettings(int AThirdID) override { F.Sub_Show_EwbAccountSetting(AThirdID); }
    bool CheckCainiaoComponent(int ATemplateID) override
    {
        // The client is asked about first, so when it is not running the check ends before the
        // template is looked at.
        if (!TCainiaoClientManager::Check_CainiaoClientIsRunning(true))
            return false;
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
        // A missing list and an unknown ID end the same way: the message names the ID and the
        // check fails.
        if (!t) {
            TProcedure::MsgBox(&F,
                QStringLiteral("找不到菜鸟电子面单模板（TemplateID=%1），请重新选择模板，再打印。")
                    .arg(ATemplateID),
                QStringLiteral("模板不存在"), 16);
            return false;
        }
        // A template without a custom area passes at once; otherwise the stored name has to be
        // accepted as a custom area URL.
        return t->CustomAreaTemplateName.isEmpty()
            || TCainiaoIsvCustomAreaTemplateUtils::Check_IsValidCustomAreaTemplateUrl(
                t->CustomAreaTemplateName);
    }
    // Goes straight to SetTemplateID, unlike the frame's own SwitchTemplate: LastTemplateID and
    // the values remembered for the old template stay as they are.
    void SwitchTemplate(int ATemplateID) override { F.SetTemplateID(ATemplateID); }
    bool CheckContent(TEwbContentChecker& AChecker) override
    {
        AChecker.FCaller = &F;
        AChecker.FHintContainer = F.layoutGoods;
        return AChecker.DoCheck_IsValid();
    }

private:
    TFrameEwb& F;
};

// One set of hooks for the whole process, built on first use, so it can be filled before a frame
// exists. The menu items look a hook up when they are clicked, so one that is set later still
// takes effect.
TFrameEwbHooks& FrameEwbHooks()
{
    static TFrameEwbHooks hooks;
    return hooks;
}

// Builds the boxes in code, registers the parcel fields by name, hides those outside the starting
// set, then wires menus and signals and loads the phrases. It chooses no template:
// SetUp_ForHostForm or SetTemplateID does that afterwards.
TFrameEwb::TFrameEwb(QWidget* AParent)
    : QFrame(AParent)
    , FHotDataList(std::make_unique<TBillHotDataList>())
{
    setObjectName(QStringLiteral("frmEwb"));
    FRoad.FCaller = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    layoutTemplateName = new QFrame;
    layoutTemplateName->setObjectName(QStringLiteral("layoutTemplateName"));
    auto* templateLine = new QHBoxLayout(layoutTemplateName);
    templateLine->setContentsMargins(0, 0, 0, 0);
    pnlTemplateNameAndButtons = new QFrame;
    pnlTemplateNameAndButtons->setObjectName(QStringLiteral("pnlTemplateNameAndButtons"));
    auto* line = new QHBoxLayout(pnlTemplateNameAndButtons);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QStringLiteral("当前模板：")));
    lblTemplateName = new QLabel(QStringLiteral("无"));
    lblTemplateName->setObjectName(QStringLiteral("lblTemplateName"));
    lblTemplateName->setCursor(Qt::PointingHandCursor);
    line->addWidget(lblTemplateName);
    const auto button = [line](const QString& AName, const QString& ACaption) {
        auto* b = new QPushButton(ACaption);
        b->setObjectName(AName);
        line->addWidget(b);
        return b;
    };
    btnSelectTemplate = button(QStringLiteral("btnSelectTemplate"), QStringLiteral("切换模板"));
    btnDesign1 = button(QStringLiteral("btnDesign1"), QStringLiteral("模板设计"));
    // Hidden from the start but connected to the same handler as btnDesign2, so showing it needs
    // no further wiring.
    btnDesign1->hide();
    btnDesign2 = button(QStringLiteral("btnDesign2"), QStringLiteral("设计模板"));
    btnEwbAccount = button(QStringLiteral("btnEwbAccount"), QStringLiteral("开通电子面单"));
    templateLine->addWidget(pnlTemplateNameAndButtons);
    templateLine->addStretch();
    layout->addWidget(layoutTemplateName);

    layoutSenderReceiver = new QFrame;
    layoutSenderReceiver->setObjectName(QStringLiteral("layoutSenderReceiver"));
    auto* addressLayout = new QVBoxLayout(layoutSenderReceiver);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    frmAddress2 = new TFrameAddressRecord2;
    frmAddress2->setMinimumHeight(250);
    frmAddress2->SetAllowSwapAddress(false);
    // The two address boxes belong to frmAddress2; the frame keeps these pointers as shortcuts and
    // must not delete them.
    frmSender = frmAddress2->frmSender;
    frmReceiver = frmAddress2->frmReceiver;
    for (QWidget* w : {static_cast<QWidget*>(frmAddress2), static_cast<QWidget*>(frmSender),
             static_cast<QWidget*>(frmReceiver)}) {
        // A plain child widget lets its parent's background show through; the white Window colour
        // is painted because autoFillBackground is on.
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        w->setPalette(p);
    }
    addressLayout->addWidget(frmAddress2);
    layout->addWidget(layoutSenderReceiver);

    layoutGoods = new QFrame;
    layoutGoods->setObjectName(QStringLiteral("layoutGoods"));
    layoutGoods->setAutoFillBackground(true);
    // Two names for one widget: a hint given to pnlGoods and one given to layoutGoods appear in
    // the same place.
    pnlGoods = layoutGoods;
    // The grid attaches itself to layoutGoods through its constructor, and AddField fetches it
    // back with layout(), so it has to exist before the first field is added.
    new QGridLayout(layoutGoods);
    cboGoodsName = few::EditableCombo(QStringLiteral("cboGoodsName"));
    cboGoodsQty = few::EditableCombo(QStringLiteral("cboGoodsQty"));
    // The first item added to an empty combo box becomes current, so the quantity starts as "1".
    // FillHotData_One keeps that text when it replaces the list.
    cboGoodsQty->addItem(QStringLiteral("1"));
    EditGoodsSpec = few::Edit(QStringLiteral("EditGoodsSpec"));
    cboGoodsWeight = few::EditableCombo(QStringLiteral("cboGoodsWeight"));
    // Sets the text without adding an item: the weight starts as "0" while its list stays empty.
    cboGoodsWeight->setEditText(QStringLiteral("0"));
    cboGoodsPackage = few::EditableCombo(QStringLiteral("cboGoodsPackage"));
    cboGoodsPackage->addItems({QString(), QStringLiteral("袋装"), QStringLiteral("箱装")});
    cboRemark = few::EditableCombo(QStringLiteral("cboRemark"));
    cboService = few::DropDown(QStringLiteral("cboService"));
    cboPayment = few::DropDown(QStringLiteral("cboPayment"));
    EditInsureanceAmount = few::Edit(QStringLiteral("EditInsureanceAmount"));
    EditCodMoney = few::Edit(QStringLiteral("EditCodMoney"));
    EditReturnNo = few::Edit(QStringLiteral("EditReturnNo"));
    cbxNeedReturnBill = new QCheckBox(QStringLiteral("签回单"));
    cbxNeedReturnBill->setObjectName(QStringLiteral("cbxNeedReturnBill"));
    EditMonthlyAccountNo = few::Edit(QStringLiteral("EditMonthlyAccountNo"));
    EditFreight = few::Edit(QStringLiteral("EditFreight"));
    // The names must match those of EwbContentFieldNames: the loop below and UpdateControls use
    // FieldControl(name) without a null test, so a name listed there but not added here would
    // crash them.
    AddField(QStringLiteral("GoodsName"), QStringLiteral("货物名称"), cboGoodsName, 0, 0);
    AddField(QStringLiteral("GoodsQty"), QStringLiteral("货物件数"), cboGoodsQty, 0, 1);
    AddField(QStringLiteral("GoodsSpec"), QStringLiteral("规格"), EditGoodsSpec, 1, 0);
    AddField(QStringLiteral("GoodsWeight"), QStringLiteral("货物重量"), cboGoodsWeight, 1, 1);
    AddField(QStringLiteral("GoodsPackage"), QStringLiteral("包装"), cboGoodsPackage, 2, 0);
    AddField(QStringLiteral("Remark"), QStringLiteral("备注内容"), cboRemark, 2, 1);
    AddField(QStringLiteral("Service"), QStringLiteral("运输时效"), cboService, 3, 0);
    AddField(QStringLiteral("Payment"), QStringLiteral("付款方式"), cboPayment, 3, 1);
    AddField(QStringLiteral("InsureanceAmount"), QStringLiteral("保价金额"), EditInsureanceAmount, 4, 0);
    AddField(QStringLiteral("CodMoney"), QStringLiteral("代收货款"), EditCodMoney, 4, 1);
    AddField(QStringLiteral("ReturnNo"), QStringLiteral("回 单 号"), EditReturnNo, 5, 0);
    AddField(QStringLiteral("NeedReturnBill"), QString(), cbxNeedReturnBill, 5, 1);
    AddField(QStringLiteral("MonthlyAccountNo"), QStringLiteral("月结账号"), EditMonthlyAccountNo, 6, 0);
    AddField(QStringLiteral("Freight"), QStringLiteral("运费"), EditFreight, 6, 1);
    auto* grid = static_cast<QGridLayout*>(layoutGoods->layout());
    // Grid columns 1 and 3 hold the boxes and share the spare width; column 2 holds the right-hand
    // labels and keeps at least 90 pixels.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 90);
    layout->addWidget(layoutGoods);
    layout->addStretch();

    // Only goods name, quantity, remark, weight, package and the return-bill box start shown.
    for (const QString& name : EwbContentFieldNames()) {
        static const QStringList shown {QStringLiteral("GoodsName"), QStringLiteral("GoodsQty"),
            QStringLiteral("Remark"), QStringLiteral("GoodsWeight"), QStringLiteral("GoodsPackage"),
            QStringLiteral("NeedReturnBill")};
        const bool show = shown.contains(name);
        FieldControl(name)->setVisible(show);
        // The return-bill field has no label, since its caption sits on the check box itself.
        if (QLabel* label = FieldLabel(name))
            label->setVisible(show);
    }
    // These three labels work as links: eventFilter underlines them under the mouse and passes a
    // click on to LabelClicked.
    for (QLabel* label :
        {lblTemplateName, FieldLabel(QStringLiteral("GoodsName")), FieldLabel(QStringLiteral("Remark"))}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    CreateMenus();
    // The payment and service go into the template's remembered values when
    // picked, the monthly account as typed: printing after a crash uses
    // them, not the ones before.
    const auto storeChoices = [this] {
        // FTemplateID is read when the signal arrives, so the values go to the template shown at
        // that moment.
        if (!TEwbTemplateValues::StoreChosenPaymentServiceAndAccount(FTemplateID, ContentRecord()))
            few::HintValuesNotKept(pnlGoods);
    };
    // activated fires for the user's pick but not for setCurrentIndex, and textEdited below not
    // for setText. Filling the boxes from remembered values therefore writes nothing back.
    for (QComboBox* choice : {cboPayment, cboService})
        connect(choice, &QComboBox::activated, this, storeChoices);
    connect(EditMonthlyAccountNo, &QLineEdit::textEdited, this, storeChoices);
    // The sender too, as typed or chosen: a batch printed after a crash
    // carries the shop's sender, not an older one.
    connect(frmSender, &TFrameAddressRecord1::ChangedByUser, this, [this] {
        (void)StoreSender(); // told inside
    });
    connect(btnSelectTemplate, &QPushButton::clicked, this,
        [this] { Sub_PopupMenu_BestTemplates(btnSelectTemplate); });
    connect(btnDesign1, &QPushButton::clicked, this, [this] { Sub_DesignTemplate(); });
    connect(btnDesign2, &QPushButton::clicked, this, [this] { Sub_DesignTemplate(); });
    connect(btnEwbAccount, &QPushButton::clicked, this, [this] { Sub_PopupMenu_EwbAccount(btnEwbAccount); });
    // The phrases are read from the database here and again after their editor reports a change;
    // between those moments the boxes are filled from this list in memory.
    FHotDataList->LoadFromDB_ByBillID(BillID);
    FillHotData_All();
}

// Builds the four popup menus once. popBestTemplateMod and popEwbAccount_Mod are invisible marks:
// template items are inserted before the first and courier items appended after the second when
// their menu opens, so both must stay in place for the life of the frame.
void TFrameEwb::CreateMenus()
{
    const auto item = [this](QMenu* AMenu, const QString& AName, const QString& ACaption,
                          std::function<void()> AHandler) {
        QAction* a = AMenu->addAction(ACaption);
        a->setObjectName(AName);
        // The two marks and the disabled two-sheet item pass nullptr, which becomes an empty
        // function; such an item is left unconnected.
        if (AHandler)
            connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
        return a;
    };
    PopupMenuBestTemplates = new QMenu(this);
    PopupMenuBestTemplates->setObjectName(QStringLiteral("PopupMenuBestTemplates"));
    popBestTemplateMod
        = item(PopupMenuBestTemplates, QStringLiteral("popBestTemplateMod"), QString(), nullptr);
    popBestTemplateMod->setVisible(false);
    PopupMenuBestTemplates->addSeparator();
    // The labels of the system's own engine; the designer saves its own changes.
    QMenu* manage = PopupMenuBestTemplates->addMenu(QStringLiteral("模板管理"));
    item(manage, QStringLiteral("popNewTemplate"), QStringLiteral("新建自定义模板"), [this] {
        // An ID of 0 or less means the dialog gave no new template, and the current one stays.
        if (const int id = TDlgNewTemplate_UI::Show(this, 1002); id > 0)
            Sub_GoToOwnTemplate(id);
    });
    item(manage, QStringLiteral("popSaveAsTemplate"), QStringLiteral("另存为..."),
        [this] { Sub_SaveAsTemplate(); });
    popDeleteTemplates
        = item(PopupMenuBestTemplates, QStringLiteral("popDeleteTemplates"), QStringLiteral("删除不用的模板"),
            [this] { TDlgDeleteBillTemplates_UI::ShowForEwb(this, FTemplateID); });
    PopupMenuBestTemplates->addSeparator();
    popMoreTemplates = item(PopupMenuBestTemplates, QStringLiteral("popMoreTemplates"),
        QStringLiteral("更多模板...（软件会自动更新模板）"), [this] { Sub_MoreTemplates(); });

    PopupMenuMorePrint = new QMenu(this);
    PopupMenuMorePrint->setObjectName(QStringLiteral("PopupMenuMorePrint"));
    // Prints one label whatever the quantity box says, because ATransQtyToCopies is false. The
    // next two items take the number of copies from that box and differ in mode: independent
    // labels, or one master with its children.
    popPrint1 = item(PopupMenuMorePrint, QStringLiteral("popPrint1"), QStringLiteral("打印电子面单（1张）"),
        [this] { Sub_PrintEwb(nullptr, false, mmMasterMaster); });
    popPrintMasterMaster = item(PopupMenuMorePrint, QStringLiteral("popPrintMasterMaster"), QString(),
        [this] { Sub_PrintEwb(nullptr, true, mmMasterMaster); });
    popPrintMasterChild = item(PopupMenuMorePrint, QStringLiteral("popPrintMasterChild"), QString(),
        [this] { Sub_PrintEwb(nullptr, true, mmMasteChild); });
    PopupMenuMorePrint->addSeparator();
    item(PopupMenuMorePrint, QStringLiteral("popPrintChild"),
        QStringLiteral("打印子单 (仅支持跨越直连电子面单)"),
        [this] { few::RunHook(FrameEwbHooks().ShowChildEwb, this); });
    // Shown as offered, but not offered by any courier yet.
    item(PopupMenuMorePrint, QStringLiteral("popPrintTwoSheets"),
        QStringLiteral("打印电子面单（同一快递单号吐出2张纸，一份用于留存）"), nullptr)
        ->setEnabled(false);
    // The captions carry counts, so they are first set here, once both items exist, and again when
    // the menu opens.
    UpdateMorePrintCaptions();

    PopupMenuToolsBox = new QMenu(this);
    PopupMenuToolsBox->setObjectName(QStringLiteral("PopupMenuToolsBox"));
    item(PopupMenuToolsBox, QStringLiteral("popExpressTrack"), QStringLiteral("查看打印记录"),
        [this] { TFormExpressTrack_UI::Show(this); });
    item(PopupMenuToolsBox, QStringLiteral("popOldEwb"), QStringLiteral("重打旧单 (使用旧的电子面单单号)"),
        [this] { few::RunHook(FrameEwbHooks().ShowOldEwb, this); });
    item(PopupMenuToolsBox, QStringLiteral("popChildEwb"),
        QStringLiteral("补打子单 (仅支持跨越直连电子面单)"),
        [this] { few::RunHook(FrameEwbHooks().ShowChildEwb, this); });
    PopupMenuToolsBox->addSeparator();
    QMenu* analyse = PopupMenuToolsBox->addMenu(QStringLiteral("查看分析"));
    analyse->setObjectName(QStringLiteral("popAnalyse"));
    item(analyse, QStringLiteral("popBrokenContent"), QStringLiteral("电子面单内容"),
        [this] { Sub_ShowEwbBrokenContent(); });
    item(PopupMenuToolsBox, QStringLiteral("popControlPrinters"), QStringLiteral("控制面板\\打印机"),
        [] { TxWin::OpenControlPanel_Printers(); });

    PopupMenuEwbAccount = new QMenu(this);
    PopupMenuEwbAccount->setObjectName(QStringLiteral("PopupMenuEwbAccount"));
    popEwbAccount_Cainiao = item(PopupMenuEwbAccount, QStringLiteral("popEwbAccount_Cainiao"),
        QStringLiteral("菜鸟电子面单账号"), [this] { Sub_ShowDialog_DlgRegisterCainiaoSteps(); });
    PopupMenuEwbAccount->addSeparator();
    popEwbAccount_Mod = item(PopupMenuEwbAccount, QStringLiteral("popEwbAccount_Mod"), QString(), nullptr);
    popEwbAccount_Mod->setVisible(false);
}

bool TFrameEwb::eventFilter(QObject* AObject, QEvent* AEvent)
{
    auto* label = qobject_cast<QLabel*>(AObject);
    if (label && (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave)) {
        QFont f = label->font();
        f.setUnderline(AEvent->type() == QEvent::Enter);
        label->setFont(f);
    } else if (label && AEvent->type() == QEvent::MouseButtonRelease) {
        // The release counts as the click and ends here with true. Enter and Leave change the
        // underline and then go on to QFrame like other events.
        LabelClicked(label);
        return true;
    }
    return QFrame::eventFilter(AObject, AEvent);
}

void TFrameEwb::LabelClicked(QLabel* ALabel)
{
    if (ALabel == lblTemplateName) {
        Sub_PopupMenu_BestTemplates(lblTemplateName);
    } else if (ALabel == FieldLabel(QStringLiteral("GoodsName"))) {
        // A true result means FHotDataList no longer matches the database: it is loaded again
        // before the one box is refilled. The remark label below works the same way.
        if (TFormHotData_UI::Show_Ewb_GoodsName(this)) {
            FHotDataList->LoadFromDB_ByBillID(BillID);
            FillHotData_One(cboGoodsName, QStringLiteral("Ewb-GoodsName"));
        }
    } else if (ALabel == FieldLabel(QStringLiteral("Remark"))) {
        if (TFormHotData_UI::Show_Ewb_Remark(this)) {
            FHotDataList->LoadFromDB_ByBillID(BillID);
            FillHotData_One(cboRemark, QStringLiteral("Ewb-Remark"));
        }
    }
}

// Refreshes the three boxes that have stored phrases, after construction and again once a print
// has remembered new ones; the package box keeps its fixed list.
void TFrameEwb::FillHotData_All()
{
    FillHotData_One(cboGoodsName, QStringLiteral("Ewb-GoodsName"));
    FillHotData_One(cboGoodsQty, QStringLiteral("Ewb-GoodsQty"));
    FillHotData_One(cboRemark, QStringLiteral("Ewb-Remark"));
}

// Replaces the list but keeps what the user typed: clear() also empties the edit text, so the text
// is taken first and put back last. With "3" in the box and stored values 1, 2, 2, the list
// becomes 1, 2 and the box still shows "3".
void TFrameEwb::FillHotData_One(QComboBox* ACombo, const QString& AInnerName)
{
    const QString text = ACombo->currentText();
    ACombo->clear();
    for (const QString& v : TEwbTemplateValues::HotValues(*FHotDataList, AInnerName))
        if (ACombo->findText(v) < 0)
            ACombo->addItem(v);
    ACombo->setEditText(text);
}

// Defined here, where TBillHotDataList is a complete type, because the unique_ptr that holds it
// needs that to delete it.
TFrameEwb::~TFrameEwb() = default;

// AColumn counts pairs of label and box: column 0 uses grid columns 0 and 1, column 1 uses 2 and
// 3. Names are stored in lower case, so FieldControl and FieldLabel find them however they are
// written. An empty caption creates no label.
void TFrameEwb::AddField(
    const QString& AName, const QString& ACaption, QWidget* AControl, int ARow, int AColumn)
{
    auto* grid = static_cast<QGridLayout*>(layoutGoods->layout());
    QLabel* label = nullptr;
    if (!ACaption.isEmpty()) {
        label = new QLabel(ACaption);
        label->setObjectName(QStringLiteral("lbl") + AName);
        grid->addWidget(label, ARow, AColumn * 2);
    }
    grid->addWidget(AControl, ARow, AColumn * 2 + 1);
    FControls.insert(AName.toLower(), AControl);
    if (label)
        FLabels.insert(AName.toLower(), label);
}

QWidget* TFrameEwb::FieldControl(const QString& AFieldName) const
{
    // value() gives null for an unknown name and, unlike operator[], adds no entry.
    return FControls.value(AFieldName.toLower());
}

QLabel* TFrameEwb::FieldLabel(const QString& AFieldName) const
{
    // Null for an unknown name and also for a field added without a caption, so callers test the
    // result.
    return FLabels.value(AFieldName.toLower());
}

// Translates the field a check complains about into the box that gets the focus. The switch has no
// default, so an enumerator without a case falls through to null, which TCheckUi::Focus takes as
// no box.
QWidget* TFrameEwb::InputControl(TEwbInputField AField) const
{
    switch (AField) {
    case TEwbInputField::SenderName:
        return frmSender->EditName;
    case TEwbInputField::SenderAddress:
        return frmSender->EditDetailedAddress;
    case TEwbInputField::ReceiverName:
        return frmReceiver->EditName;
    case TEwbInputField::ReceiverAddress:
        return frmReceiver->EditDetailedAddress;
    case TEwbInputField::Service:
        return cboService;
    case TEwbInputField::Payment:
        return cboPayment;
    case TEwbInputField::CodMoney:
        return EditCodMoney;
    case TEwbInputField::Freight:
        return EditFreight;
    case TEwbInputField::ReturnNo:
        return EditReturnNo;
    case TEwbInputField::InsureanceAmount:
        return EditInsureanceAmount;
    case TEwbInputField::GoodsWeight:
        return cboGoodsWeight;
    case TEwbInputField::GoodsQty:
        return cboGoodsQty;
    case TEwbInputField::None:
        break;
    }
    return nullptr;
}

// The order matters: UpdateControls and CurrentTemplateName read FTemplateID, and
// LoadNewTemplateValues can select a payment or service only after UpdateControls has shown and
// filled those lists. The old template's values are not stored here; callers that want them kept
// run SaveLastValues_SwitchTemplate first. An ID of 0 or less shows "无" as the name.
void TFrameEwb::SetTemplateID(int ATemplateID)
{
    FTemplateID = ATemplateID;
    UpdateControls();
    LoadNewTemplateValues(ATemplateID);
    const QString name = ATemplateID > 0 ? CurrentTemplateName() : QString();
    lblTemplateName->setText(name.isEmpty() ? QStringLiteral("无") : name);
    lblTemplateName->adjustSize();
    // SwitchTemplate hides this panel while it works; this brings it back.
    pnlTemplateNameAndButtons->show();
}

// Makes the parcel boxes match the configuration of FTemplateID and rebuilds the payment and
// service lists from it, without choosing among them; LoadNewTemplateValues does that next.
void TFrameEwb::UpdateControls()
{
    TEwbContentConfig config;
    config.ReadConfig_ByTemplateID(FTemplateID);
    for (const QString& name : EwbContentFieldNames()) {
        const bool show = config.IsNeedShowField(name);
        FieldControl(name)->setVisible(show);
        if (QLabel* label = FieldLabel(name))
            label->setVisible(show);
        if (!show) {
            // Hidden line edits are emptied, hidden editable combo boxes are not. Trimmed reads
            // those as empty while they are hidden, and a goods name typed earlier is back when a
            // later template shows the field again.
            if (auto* e = qobject_cast<QLineEdit*>(FieldControl(name)))
                e->clear();
            // ContentRecord reads this box without asking whether it is visible, so unchecking it
            // is what keeps a hidden return-bill request off the waybill.
            if (auto* c = qobject_cast<QCheckBox*>(FieldControl(name)))
                c->setChecked(false);
        }
    }
    // Cleared even when the fields are hidden, because the choices belong to the previous template
    // and CheckInput reads the current text regardless of visibility.
    cboPayment->clear();
    cboService->clear();
    if (cboPayment->isVisibleTo(this))
        few::FillChoices(cboPayment, TEwbContentConfig::ParseChoices(config.Payments));
    if (cboService->isVisibleTo(this))
        few::FillChoices(cboService, TEwbContentConfig::ParseChoices(config.Services));
}

// A snapshot of the boxes as the user sees them: text is trimmed and hidden text fields come out
// empty. Callers take a new one when they need current values, since later typing does not reach a
// record already taken.
TEwbContentRecord TFrameEwb::ContentRecord() const
{
    TEwbContentRecord r;
    r.SenderAddress = frmSender->AddressRecord();
    r.ReceiverAddress = frmReceiver->AddressRecord();
    r.GoodsName = few::Trimmed(cboGoodsName, this);
    r.GoodsQty = few::Trimmed(cboGoodsQty, this);
    r.GoodsSpec = few::Trimmed(EditGoodsSpec, this);
    r.GoodsWeight = few::Trimmed(cboGoodsWeight, this);
    r.GoodsPackage = few::Trimmed(cboGoodsPackage, this);
    r.Remark = few::Trimmed(cboRemark, this);
    if (cboPayment->isVisibleTo(this)) {
        // Text and value come from the data of the same item, so they belong together; an empty
        // line or an empty list gives two empty strings.
        r.PaymentText = cboPayment->currentData(few::TextRole).toString();
        r.PaymentValue = cboPayment->currentData(few::ValueRole).toString();
    }
    if (cboService->isVisibleTo(this)) {
        r.ServiceText = cboService->currentData(few::TextRole).toString();
        r.ServiceValue = cboService->currentData(few::ValueRole).toString();
    }
    r.InsureanceAmount = few::Trimmed(EditInsureanceAmount, this);
    r.CodMoney = few::Trimmed(EditCodMoney, this);
    r.ReturnNo = few::Trimmed(EditReturnNo, this);
    r.NeedReturnBill = cbxNeedReturnBill->isChecked();
    r.MonthlyAccountNo = few::Trimmed(EditMonthlyAccountNo, this);
    r.Freight = few::Trimmed(EditFreight, this);
    return r;
}

// Fills the boxes from a record, both parties included. The template has to be set before, as
// SetUp_ForHostForm does, because a payment or service that is not in the list falls back to the
// first item.
void TFrameEwb::SetContentRecord(const TEwbContentRecord& ARecord)
{
    frmSender->SetAddressRecord(ARecord.SenderAddress);
    frmReceiver->SetAddressRecord(ARecord.ReceiverAddress);
    cboGoodsName->setEditText(ARecord.GoodsName);
    cboGoodsQty->setEditText(ARecord.GoodsQty);
    cboGoodsWeight->setEditText(ARecord.GoodsWeight);
    cboGoodsPackage->setEditText(ARecord.GoodsPackage);
    cboRemark->setEditText(ARecord.Remark);
    if (cboPayment->isVisibleTo(this))
        few::SelectTextOrFirst(cboPayment, ARecord.PaymentText);
    if (cboService->isVisibleTo(this))
        few::SelectTextOrFirst(cboService, ARecord.ServiceText);
    EditInsureanceAmount->setText(ARecord.InsureanceAmount.trimmed());
    EditCodMoney->setText(ARecord.CodMoney.trimmed());
    EditReturnNo->setText(ARecord.ReturnNo.trimmed());
    cbxNeedReturnBill->setChecked(ARecord.NeedReturnBill);
    // While the template hides the account, the box stays empty as UpdateControls left it.
    if (EditMonthlyAccountNo->isVisibleTo(this))
        EditMonthlyAccountNo->setText(ARecord.MonthlyAccountNo);
    EditFreight->setText(ARecord.Freight.trimmed());
}

// Writes what belongs to the single parcel and leaves both parties, the goods name, the service
// and the monthly account as they are. A payment the template does not offer becomes its first
// choice.
void TFrameEwb::SetParcelValues(const TEwbContentRecord& ARecord)
{
    cboGoodsQty->setEditText(ARecord.GoodsQty);
    EditGoodsSpec->setText(ARecord.GoodsSpec);
    cboGoodsWeight->setEditText(ARecord.GoodsWeight);
    cboGoodsPackage->setEditText(ARecord.GoodsPackage);
    cboRemark->setEditText(ARecord.Remark);
    if (cboPayment->isVisibleTo(this))
        few::SelectTextOrFirst(cboPayment, ARecord.PaymentText);
    EditInsureanceAmount->setText(ARecord.InsureanceAmount.trimmed());
    EditCodMoney->setText(ARecord.CodMoney.trimmed());
    EditReturnNo->setText(ARecord.ReturnNo.trimmed());
    cbxNeedReturnBill->setChecked(ARecord.NeedReturnBill);
    EditFreight->setText(ARecord.Freight.trimmed());
}

QString TFrameEwb::CurrentCompanyName() const
{
    return TEwbTemplateValues::GetCompanyName_ByTemplateID(FTemplateID);
}

QString TFrameEwb::CurrentTemplateName() const
{
    return TEwbTemplateValues::GetTemplateName_ByTemplateID(FTemplateID);
}

// Removes spaces inside the name too, not just at its ends.
QString TFrameEwb::CurrentTemplateName_NoSpace() const
{
    return CurrentTemplateName().remove(QLatin1Char(' '));
}

// Hands the checks the trimmed record together with raw box texts and visibility. The record alone
// cannot tell a hidden field from one left empty, since both read as an empty string there.
TEwbCheckInput TFrameEwb::CheckInput() const
{
    TEwbCheckInput in;
    in.TemplateID = FTemplateID;
    in.TemplateName = CurrentTemplateName();
    in.Content = ContentRecord();
    in.ServiceVisible = cboService->isVisibleTo(this);
    in.PaymentVisible = cboPayment->isVisibleTo(this);
    in.CodMoneyVisible = EditCodMoney->isVisibleTo(this);
    in.FreightVisible = EditFreight->isVisibleTo(this);
    in.ReturnNoVisible = EditReturnNo->isVisibleTo(this);
    in.ServiceText = cboService->currentText();
    in.PaymentText = cboPayment->currentText();
    in.CodMoneyText = EditCodMoney->text();
    in.FreightText = EditFreight->text();
    in.InsureanceAmountVisible = EditInsureanceAmount->isVisibleTo(this);
    in.InsureanceAmountText = EditInsureanceAmount->text();
    in.GoodsWeightVisible = cboGoodsWeight->isVisibleTo(this);
    in.GoodsWeightText = cboGoodsWeight->currentText();
    return in;
}

// Runs the batch variant of the checks on the current boxes and prints nothing; a single print
// goes through Check_All in Sub_PrintEwb.
bool TFrameEwb::CheckForBatch()
{
    TCheckUi ui(*this);
    return TEwbPrintChecks::Check_Batch(CheckInput(), ui);
}

void TFrameEwb::UpdateBatchRow(
    TDataSet* ADataSet, int ARecNo, const TEwbMasterAction_OutputRecord& AOutput) const
{
    // Sub_PrintEwb calls this without testing the result first: a print without a table, a page
    // that gave no number and a table without rows, whose row is 0, all end here.
    if (!ADataSet || AOutput.EwbNo.isEmpty() || ARecNo < 1)
        return;
    // The row the number was bought for, wherever the table stands now.
    if (ADataSet->RecNo() != ARecNo)
        ADataSet->SetRecNo(ARecNo);
    ADataSet->Edit();
    // Columns are looked up by name and skipped when absent, so a table that lacks one of them
    // still gets the others.
    if (TField* f = ADataSet->FindField(QStringLiteral("ExpressName")))
        f->SetAsString(CurrentCompanyName());
    if (TField* f = ADataSet->FindField(QStringLiteral("ExpressNo")))
        f->SetAsString(AOutput.EwbNo);
    if (TField* f = ADataSet->FindField(QStringLiteral("IsPrinted")))
        f->SetAsBoolean(true);
    // The edit has to be posted before SaveNow, so that the row goes to the file with its new
    // number.
    ADataSet->Post();
    // The batch table's file follows at once: a crash must not forget a paid number's row.
    (void)TExpressP2SheetState::SaveNow(*ADataSet); // told inside
}

// Checks, asks for the printer, prints, remembers the values and reports. Independent labels are
// printed page by page; in master-child mode one master is printed and the child action does the
// rest. The result is true when everything asked for came out: with 3 independent labels and one
// failure, outputs holds 2 and the result is false, although the two printed ones are kept and
// announced.
bool TFrameEwb::Sub_PrintEwb(TDataSet* ABatchDataSet, bool ATransQtyToCopies, TMutiplePackageMode AMode)
{
    // The log, the remembered phrases and the success dialog use this snapshot;
    // Sub_GetMasterEwb_ThenPrint reads the boxes again for its page.
    const TEwbCheckInput input = CheckInput();
    TCheckUi ui(*this);
    if (!TEwbPrintChecks::Check_All(input, ui))
        return false;
    // The row is noted before the dialogs open, so the number goes to the row that was current
    // when the print began. 0 means there is no row.
    const int batchRow = ABatchDataSet && !ABatchDataSet->IsEmpty() ? ABatchDataSet->RecNo() : 0;

    // Numbers this template left unprinted are named before another is taken.
    if (!TDlgPendingEwb_UI::Show(this, FTemplateID, &input.Content.ReceiverAddress))
        return false;
    // A quantity of 5 gives 5 copies if the caller wants the quantity turned into copies,
    // otherwise 1. qMax keeps at least one copy when the quantity reads as 0 or less.
    int copies = ATransQtyToCopies ? qMax(1, input.Content.GetGoodsQtyAsInteger(1)) : 1;
    TMutiplePackageMode mode = AMode;
    if (!TDlgSelectEwbPrinter_UI::Show_ForManual(this, FTemplateID, mode, copies))
        return false;
    // repaint() paints at once instead of queuing the request, so the frame is redrawn after the
    // dialog before the print work starts.
    repaint();
    // An empty line and a row of 54 dashes part this print from the previous one in the log.
    TBasicTextFileLogUtils::WriteToFile_Auto(QString(), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QString(54, QLatin1Char('-')), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("准备打印"), 0);

    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("发件人：")
            + input.Content.SenderAddress.ToString_Name_Address_Company_PhoneNo_PostCode_HoldEmpty(),
        0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("收件人：")
            + input.Content.ReceiverAddress.ToString_Name_Address_Company_PhoneNo_PostCode_HoldEmpty(),
        0);
    // Offered again next time; not kept, the print still goes on.
    if (QString error; !TEwbTemplateValues::RememberPrintedValues(*FHotDataList, input.Content, error))
        TProcedure::ShowHintText(pnlGoods, QStringLiteral("货物名称等常用内容没有保存：%1").arg(error), 48);
    FillHotData_All();

    // Without child support the copies become independent labels: 3 copies print 3 masters. A
    // single copy needs no change, as it takes the first branch in either mode.
    if (copies > 1 && mode == mmMasteChild && !TEwbChildActionFactory::IsSupportChild(FTemplateID))
        mode = mmMasterMaster;
    TEwbMasterAction_OutputRecords outputs;
    if (copies <= 1 || mode == mmMasterMaster) {
        // A failed page does not end the loop; the next ones are still tried, and outputs collects
        // the successes.
        for (int page = 1; page <= copies; ++page) {
            TEwbMasterAction_OutputRecord output;
            if (Sub_GetMasterEwb_ThenPrint({copies, mmMasterMaster, page}, output))
                outputs << output;
            // A batch row holds one number, so with several independent labels it gets the one
            // from page 1.
            if (page == 1)
                UpdateBatchRow(ABatchDataSet, batchRow, output);
        }
    } else {
        TEwbMasterAction_OutputRecord master;
        // The children refer to the master's number and stored record, so without a master there
        // is nothing to print.
        if (!Sub_GetMasterEwb_ThenPrint({copies, mmMasteChild, 1}, master))
            return false;
        // The row is written before the children are tried: the master's number is already used,
        // whatever becomes of them.
        UpdateBatchRow(ABatchDataSet, batchRow, master);
        outputs << master;
        const TBillTemplateList* templates = BillTemplateList();
        // Children have a template of their own, found by name: for a template called A it is
        // "A(子单)". If there is none, the master's template is used for them.
        int childTemplate = templates
            ? templates->GetTemplateID_ByTemplateName(CurrentTemplateName() + QStringLiteral("(子单)"))
            : 0;
        if (childTemplate <= 0)
            childTemplate = FTemplateID;
        std::unique_ptr<TEwbChildAction> child = TEwbChildActionFactory::CreateChildAction(childTemplate);
        if (!child) {
            // The master is printed and kept; the shop is told what to do for the rest.
            TProcedure::MsgBox(this,
                QStringLiteral("母单%1已经打印，但子单模板“%2”不支持子单，%3张子单没有打印。\r\n\r\n"
                               "请把子单模板换成支持子单的快递公司的模板，再用“补打子单”为这个母单打印子单。")
                    .arg(master.EwbNo, TEwbTemplateValues::GetTemplateName_ByTemplateID(childTemplate))
                    .arg(copies - 1),
                QStringLiteral("子单没有打印"), 16);
            return false;
        }
        child->FCaller = this;
        child->FHintContainer = pnlGoods;
        child->FInput.FMasterRecord = master;
        child->FInput.FMasterTrack->LoadFromDB(master.TrackID);
        // The master is the first of the copies: 4 copies mean 1 master and 3 children.
        child->FInput.ChildEwbCount = copies - 1;
        child->FInput.ChildMode = TChildMode::cmMasterChild;
        if (!child->Virtual_Execute())
            return false;
    }
    // Reached empty only when no independent page succeeded; the master branch has added its
    // master or returned by now.
    if (outputs.isEmpty())
        return false;
    if (!TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(
            few::Rememberable(ContentRecord()).ToLastValuesText(), FTemplateID))
        few::HintValuesNotKept(pnlGoods);
    // Only what went to the printer now is announced as sent.
    TEwbMasterAction_OutputRecords sent;
    QStringList checked;
    // Splits the labels in two: those sent to the printer now, and those just recorded as printed,
    // which the user must not expect from the printer.
    for (const TEwbMasterAction_OutputRecord& o : outputs)
        if (o.CheckedPrinted)
            checked << o.EwbNo;
        else
            sent << o;
    // One label sent is enough for the success dialog, which lists the sent ones; the hint about
    // recorded labels appears only when nothing was sent.
    if (!sent.isEmpty())
        TDlgEwbSuccess_UI::Show(this, FTemplateID, sent, input.Content.ReceiverAddress);
    else
        TProcedure::ShowHintText(pnlGoods,
            QStringLiteral("电子面单%1已经记为已打印，没有再打印。").arg(checked.join(QStringLiteral("，"))),
            64);
    // Several independent labels: every page counts, a failed one was reported by its action.
    return outputs.size() == (mode == mmMasterMaster ? copies : 1);
}

// Prints a single page from the current boxes. FRoad supplies the action and calls runPage with
// it, and runPage ties the action to this frame and shows its progress. False means the page did
// not come out; refused address book entries or print counts are reported but do not make it
// false.
bool TFrameEwb::Sub_GetMasterEwb_ThenPrint(
    const TPrintCopies& APrintCopies, TEwbMasterAction_OutputRecord& AOutput)
{
    TPrintCopies copies = APrintCopies;
    // A page number left at 0 or below counts as page 1.
    copies.PageNo = qMax(1, copies.PageNo);
    const TEwbContentRecord content = ContentRecord();
    const QString company = CurrentCompanyName();
    // Captures company by reference, so the lambda must not be kept beyond this call.
    const auto runPage = [this, &company](TEwbMasterAction& AAction) {
        AAction.FCaller = this;
        AAction.FHintContainer = pnlGoods;
        AAction.frmEwbPointer = this;
        AAction.SetWaitingPanelText(QStringLiteral("正在打印%1电子面单...（第%2/%3张）")
                                        .arg(company)
                                        .arg(AAction.FPrintCopies.PageNo)
                                        .arg(AAction.FPrintCopies.Count));
        // The result is held until the waiting panel is closed, so the panel also goes away after
        // a failed print.
        const bool ok = AAction.Virtual_Execute_Print();
        AAction.CloseWaitingPanel();
        return ok;
    };
    // The parties enter the address book whatever becomes of the page; a
    // refused book does not stop the print, but the user learns it.
    QString error;
    if (!TEwbTemplateValues::RecordParties(content, error))
        TProcedure::MsgBox(this, QStringLiteral("发件人和收件人没有保存到地址簿：\r\n\r\n%1").arg(error),
            QStringLiteral("保存失败"), 48);
    const bool ok = FRoad.RunPage(FTemplateID, content, copies, runPage, AOutput);
    if (!ok)
        return false;
    // The page is printed and its record stored: a refused count does not
    // undo it, but the user learns what was not kept.
    if (!TEwbTemplateValues::RecordPrinted(FTemplateID, error))
        TProcedure::MsgBox(this,
            QStringLiteral("电子面单已经打印，但打印次数没有保存：\r\n\r\n%1").arg(error),
            QStringLiteral("保存失败"), 48);
    return true;
}

bool TFrameEwb::Sub_SelectSender()
{
    return frmSender->Sub_SelectAddress();
}

bool TFrameEwb::Sub_SelectReceiver()
{
    return frmReceiver->Sub_SelectAddress();
}

bool TFrameEwb::Sub_PasteReceiver()
{
    return frmReceiver->Sub_PasteAddress();
}

bool TFrameEwb::Sub_ShowEwbBrokenContent()
{
    return TDlgEwbBrokenContent_UI::Show(this, ContentRecord());
}

void TFrameEwb::Sub_ShowDialog_DlgRegisterCainiaoSteps()
{
    few::RunHook(FrameEwbHooks().ShowCainiaoWizard, this);
}

void TFrameEwb::Sub_Show_EwbAccountSetting(int AThirdID)
{
    TFormEwbSetting_UI::Show_ByThirdID(this, AThirdID);
}

// Rebuilds the part of the menu above popBestTemplateMod when the menu opens: first the wanted
// Cainiao templates grouped by cpCode, then the wanted own templates grouped by company. The
// current template is listed even when it is not among the best ones.
void TFrameEwb::BuildBestTemplateItems()
{
    QMenu* menu = PopupMenuBestTemplates;
    // actions() returns a copy of the list, so entries can be removed during the loop. deleteLater
    // keeps an action alive until control is back in the event loop, in case its own signal is
    // still being handled.
    for (QAction* a : menu->actions()) {
        if (a == popBestTemplateMod)
            break;
        menu->removeAction(a);
        a->deleteLater();
    }
    TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr;
    if (bill) {
        // Dead IDs are dropped before the test for emptiness, so a list of nothing but dead
        // templates also falls back to the five built-in ones. This changes the bill in memory and
        // does not save it.
        bill->BestTemplateIDs = TBillNameUtils::RemoveDeadTemplates(bill->BestTemplateIDs);
        if (bill->BestTemplateIDs.trimmed().isEmpty())
            bill->BestTemplateIDs = QStringLiteral("88010101,88010102,88010103,88010104,1518");
    }
    // Without a bill there are no best templates, and the current one alone is wanted.
    const auto wanted
        = [this, bill](int AID) { return AID == FTemplateID || (bill && bill->IsBestTemplateID(AID)); };
    const auto add = [this, menu](int AID, const QString& ACaption) {
        auto* a = new QAction(ACaption, menu);
        a->setData(AID);
        // Only the current template is checkable, so the others show no tick. Clicking it changes
        // no template, because SwitchTemplate returns at once for the ID in use.
        a->setCheckable(AID == FTemplateID);
        a->setChecked(AID == FTemplateID);
        connect(a, &QAction::triggered, this, [this, AID] { SwitchTemplate(AID); });
        menu->insertAction(popBestTemplateMod, a);
    };
    const auto separator = [menu, this] {
        auto* s = new QAction(menu);
        s->setSeparator(true);
        menu->insertAction(popBestTemplateMod, s);
    };
    if (const TCainiaoTemplateList* cainiao = CainiaoTemplateList(); cainiao && cainiao->Count() > 0) {
        QString previous = cainiao->Items(0)->cpCode;
        for (int i = 0; i < cainiao->Count(); ++i) {
            const TCainiaoTemplate* t = cainiao->Items(i);
            if (!wanted(t->TemplateID))
                continue;
            // Wanted items with the codes A, A, B get a separator before B. QMenu collapses
            // leading and doubled separators by default, so an extra one leaves no gap.
            if (t->cpCode != previous)
                separator();
            previous = t->cpCode;
            add(t->TemplateID, t->TemplateName);
        }
    }
    separator();
    if (TBillTemplateList* own = BillTemplateList()) {
        // Grouping relies on this order: templates of one company must stand next to each other.
        // The shared list itself is sorted, not a copy.
        own->Sort_ByCompanyID();
        // Means no item yet, so the first wanted template gets no separator in addition to the one
        // just added.
        int previous = -1;
        for (int i = 0; i < own->Count(); ++i) {
            const TBillTemplate* t = own->Items(i);
            if (TBillTemplateUtils::IsDeadTemplateID(t->TemplateID) || !wanted(t->TemplateID))
                continue;
            if (previous >= 0 && t->CompanyID != previous)
                separator();
            previous = t->CompanyID;
            add(t->TemplateID, own->GetFullTemplateName_ByTemplateID(t->TemplateID));
        }
    }
}

void TFrameEwb::Sub_PopupMenu_BestTemplates(QWidget* ASender)
{
    BuildBestTemplateItems();
    PopupMenuBestTemplates->popup(few::Below(ASender));
}

// With 4 in the quantity box one caption offers 4 independent labels, the other 1 master and 3
// children; a quantity of 0 or less counts as 1. The child item is hidden when the template does
// not support children. The numbers are for show, as Sub_PrintEwb reads the quantity again.
void TFrameEwb::UpdateMorePrintCaptions()
{
    int n = ContentRecord().GetGoodsQtyAsInteger(1);
    if (n <= 0)
        n = 1;
    popPrintMasterMaster->setText(
        QStringLiteral("打印电子面单（%1张，%2件货物对应%3张独立电子面单）").arg(n).arg(n).arg(n));
    popPrintMasterChild->setText(
        QStringLiteral("打印电子面单（%1张，%2张主单，%3张子单）").arg(n).arg(1).arg(n - 1));
    popPrintMasterChild->setVisible(TEwbChildActionFactory::IsSupportChild(FTemplateID));
}

void TFrameEwb::Sub_PopupMenu_MorePrint(QWidget* ASender)
{
    UpdateMorePrintCaptions();
    PopupMenuMorePrint->popup(few::Below(ASender));
}

void TFrameEwb::Sub_PopupMenu_ToolsBox(QWidget* ASender)
{
    PopupMenuToolsBox->popup(few::Below(ASender));
}

void TFrameEwb::Sub_PopupMenu_EwbAccount(QWidget* ASender)
{
    QMenu* menu = PopupMenuEwbAccount;
    bool after = false;
    for (QAction* a : menu->actions()) {
        if (after) {
            menu->removeAction(a);
            a->deleteLater();
        }
        // Set after the test above, so the mark itself survives and removal starts with the entry
        // behind it.
        after = after || a == popEwbAccount_Mod;
    }
    // The default action is the highlighted one. The previous one may be among the actions just
    // removed, so it is reset before the current courier is marked.
    menu->setDefaultAction(nullptr);
    const TDirectEwbCompanyList& couriers = DirectEwbCompanyList();
    // A Cainiao template does not belong to a direct courier account, so no courier is looked up
    // for it.
    const int thirdID = TEwbUtils::IsCainiaoTemplateID(FTemplateID)
        ? 0
        : couriers.GetThirdID_ByCompanyID(TEwbUtils::CompanyID_ByTemplateID(FTemplateID));
    for (int i = 0; i < couriers.Count(); ++i) {
        const TDirectEwbCompany& c = couriers.Items(i);
        QAction* a = menu->addAction(QStringLiteral("%1电子面单").arg(c.ChsName));
        a->setData(c.ThirdID);
        // c refers into the courier list, while the lambda runs long after the loop; it therefore
        // gets its own copy of the ID.
        const int id = c.ThirdID;
        connect(a, &QAction::triggered, this, [this, id] { Sub_Show_EwbAccountSetting(id); });
        if (id == thirdID)
            menu->setDefaultAction(a);
    }
    menu->popup(few::Below(ASender));
}

// The user's switch from the menu: it records the new template as last used, stores the old
// template's values, then loads the new one. The storing must come before SetTemplateID, which
// clears and refills the boxes.
void TFrameEwb::SwitchTemplate(int ANewTemplateID)
{
    if (ANewTemplateID < 1 || ANewTemplateID == FTemplateID)
        return;
    if (TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr) {
        bill->LastTemplateID = ANewTemplateID;
        bill->SaveToIni();
    }
    pnlTemplateNameAndButtons->hide();
    // Lets the hidden panel disappear on screen before the slower work. Waiting user input is
    // handled here too, while FTemplateID is still the old one.
    QCoreApplication::processEvents();
    SaveLastValues_SwitchTemplate(FTemplateID);
    SetTemplateID(ANewTemplateID);
}

void TFrameEwb::Sub_MoreTemplates()
{
    TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr;
    // What the dialog starts from is the last template stored for the bill; FTemplateID is used
    // when there is no bill.
    const int old = bill ? bill->LastTemplateID_OrFirst() : FTemplateID;
    TFrameBillServices& services = FrameBillServices();
    // The flag takes the result of the import, so after a failure the next opening tries again,
    // while a success is not repeated in this run.
    if (!services.ZipImportedThisRun && services.DownloadZipAndImport)
        services.ZipImportedThisRun = services.DownloadZipAndImport(this);
    // With a linked account the platform's standard templates are taken once a run.
    static bool standardTemplatesTaken = false;
    const TSys* sys = Sys();
    // The flag is static, so the frames of the process share it. It stays false after a failure,
    // which is reported, and the next opening tries again.
    if (!standardTemplatesTaken && sys && sys->Setting() && !sys->Setting()->Cainiao->AccessToken.isEmpty()) {
        QString why;
        standardTemplatesTaken = TCainiaoStandardTemplates::UpdateFromPlatform(why);
        if (!standardTemplatesTaken)
            TProcedure::MsgBox(this, QStringLiteral("菜鸟标准模板更新失败：%1").arg(why), QString(), 48);
    }
    const int id = TDlgSelectBillTemplate_UI::ShowForEwb(old, this);
    if (id <= 0 || id == old) {
        // The update may have renamed the template in use: "当前模板：" shows its new name.
        const QString name = FTemplateID > 0 ? CurrentTemplateName() : QString();
        lblTemplateName->setText(name.isEmpty() ? QStringLiteral("无") : name);
        lblTemplateName->adjustSize();
        return;
    }
    if (bill) {
        bill->LastTemplateID = id;
        bill->SaveToIni();
    }
    // Same order as in SwitchTemplate: the boxes still hold the old template's values and must be
    // stored before they are refilled.
    SaveLastValues_SwitchTemplate(FTemplateID);
    SetTemplateID(id);
}

// For a template just created or copied: it joins the best templates, so the menu will list it,
// and becomes the last used one. After that the old values are stored and the frame switches.
void TFrameEwb::Sub_GoToOwnTemplate(int ATemplateID)
{
    if (TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr) {
        bill->AddBestTemplateID(ATemplateID);
        bill->LastTemplateID = ATemplateID;
        bill->SaveToIni();
    }
    SaveLastValues_SwitchTemplate(FTemplateID);
    SetTemplateID(ATemplateID);
}

// Returns 0 when no template is chosen, when it is a Cainiao one or when it cannot be loaded;
// otherwise the dialog's result. The frame moves to the copy only if that is above 0.
int TFrameEwb::Sub_SaveAsTemplate()
{
    if (FTemplateID <= 0) {
        TProcedure::MsgBox(this, QStringLiteral("未选择模板"), QString(), 16);
        return 0;
    }
    if (TEwbUtils::IsCainiaoTemplateID(FTemplateID)) {
        TProcedure::MsgBox(this,
            QStringLiteral("菜鸟电子面单模板由菜鸟统一制作、发布，不能另存；直连电子面单的模板可以另存。"),
            QString(), 16);
        return 0;
    }
    // The copy starts from the stored BlocksConfig, so the template is loaded with its blob fields
    // first; if that fails, nothing is created.
    TBillTemplate stored;
    if (!stored.Load_ByTemplateID_IncludeBlobFields(FTemplateID))
        return 0;
    const int id = TDlgNewTemplate_UI::Show_ForCopy(this, FTemplateID, stored.BlocksConfig);
    if (id > 0)
        Sub_GoToOwnTemplate(id);
    return id;
}

void TFrameEwb::Sub_DesignTemplate()
{
    if (FTemplateID <= 0) {
        TProcedure::MsgBox(this, QStringLiteral("未选择模板"), QString(), 16);
        return;
    }
    if (TEwbUtils::IsCainiaoTemplateID(FTemplateID)) {
        const QString name = CurrentTemplateName_NoSpace();
        TProcedure::MsgBox(this,
            QStringList {QStringLiteral("这是菜鸟电子面单模板，不能修改，只有直连电子面单才能修改模板！"),
                QString(), QStringLiteral("菜鸟电子面单模板由菜鸟统一制作、发布，不允许用户修改"), QString(),
                QStringLiteral("模板名称：") + name}
                .join(QStringLiteral("\r\n")),
            name, 16);
        return;
    }
    // The designer gets the current content of the boxes along with the template ID.
    if (FrameEwbHooks().ShowDesigner)
        FrameEwbHooks().ShowDesigner(this, FTemplateID, ContentRecord());
    else
        few::NotInstalled(this);
}

// Gives a new frame its first values. The template comes before the remembered content, because
// payment and service can be selected only in lists that are already filled. The demo sender is
// used just when no part of the remembered sender is there.
void TFrameEwb::SetUp_ForHostForm()
{
    int id = 0;
    if (TBill* bill = BillNames() ? BillNames()->Find_EwbBill_1002() : nullptr)
        id = bill->LastTemplateID_OrFirst();
    SetTemplateID(id);
    LoadLastValue_Startup();
    if (frmSender->AddressRecord().IsAllEmpty()) {
        TAddressRecord demo;
        demo.FromDemo_Sender();
        frmSender->SetAddressRecord(demo);
    }
}

void TFrameEwb::LoadLastValue_Startup()
{
    // Nothing remembered yet: the boxes keep their first values ("1" parcel).
    const QString text = TEwbTemplateValues::LoadLastEwbContent_Sys();
    if (!text.trimmed().isEmpty()) {
        TEwbContentRecord r;
        r.FromLastValuesText(text);
        // The receiver belongs to the previous parcel, so a new window starts without one.
        r.ReceiverAddress.Clear();
        SetContentRecord(few::Rememberable(r));
    }
    // Emptied whether or not something was remembered: these amounts and the return number belong
    // to one parcel and must not slip into the next.
    for (QLineEdit* e : {EditInsureanceAmount, EditCodMoney, EditReturnNo, EditFreight})
        e->clear();
}

// Takes just the payment, the service and the monthly account from what the template remembers.
// Parties, goods and amounts stay as typed, so switching the template does not lose the parcel
// being entered.
void TFrameEwb::LoadNewTemplateValues(int ANewTemplateID)
{
    TEwbContentRecord r;
    r.FromLastValuesText(TEwbTemplateValues::LoadLastEwbContentValues_ByTemplateID(ANewTemplateID));
    r.ReceiverAddress.Clear();
    if (cboPayment->isVisibleTo(this))
        few::SelectTextOrFirst(cboPayment, r.PaymentText);
    if (cboService->isVisibleTo(this))
        few::SelectTextOrFirst(cboService, r.ServiceText);
    // Set even when nothing is remembered, which empties the box and keeps the previous template's
    // account from being charged.
    if (EditMonthlyAccountNo->isVisibleTo(this))
        EditMonthlyAccountNo->setText(r.MonthlyAccountNo);
}

// Has to run while the boxes still show the old template, so before SetTemplateID. A failure gives
// a hint and the switch goes on.
void TFrameEwb::SaveLastValues_SwitchTemplate(int AOldTemplateID)
{
    if (!TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(
            few::Rememberable(ContentRecord()).ToLastValuesText(), AOldTemplateID))
        few::HintValuesNotKept(pnlGoods);
}

void TFrameEwb::SaveLastValue_Terminate()
{
    // The same text goes to two places: the general one, which LoadLastValue_Startup reads for the
    // next window, and the template's own, which LoadNewTemplateValues reads.
    const QString values = few::Rememberable(ContentRecord()).ToLastValuesText();
    // The window is closing: the values only fill the next form, nothing stored is lost.
    (void)TEwbTemplateValues::SaveLastEwbContent_Sys(values); // only the next form's values
    (void)TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(values, FTemplateID); // the same
}

// Stores the sender at once, together with the other boxes but without the receiver, who belongs
// to one parcel. A failure is shown here, so callers may ignore the result.
bool TFrameEwb::StoreSender()
{
    TEwbContentRecord others = ContentRecord();
    others.ReceiverAddress.Clear();
    if (TEwbTemplateValues::StoreChosenSender(frmSender->AddressRecord(), others))
        return true;
    few::HintValuesNotKept(pnlGoods);
    return false;
}

void TFrameEwb::ReplaceSenderDetailedAddress(const QString& AAddress)
{
    frmSender->EditDetailedAddress->setText(AAddress);
    frmSender->EditDetailedAddress->selectAll();
    frmSender->EditDetailedAddress->setFocus();
    // Chosen in the correction dialog: the next print carries it, also after a crash.
    (void)StoreSender(); // told inside
}

// Passes the page on to the base class unchanged. This is the class the factory falls back to.
bool TFrameEwbBill::Sub_GetMasterEwb_ThenPrint(
    const TPrintCopies& APrintCopies, TEwbMasterAction_OutputRecord& AOutput)
{
    const TPrintCopies copies = APrintCopies;
    return TFrameEwb::Sub_GetMasterEwb_ThenPrint(copies, AOutput);
}

namespace frameewb {

// The map is created on the first call, so RegisterClass also works during static initialisation.
// The two frames of this module are in it from the start.
QMap<QString, TFrameEwbFactory::TCreator>& Classes()
{
    static QMap<QString, TFrameEwbFactory::TCreator> classes {
        {QStringLiteral("TFrameEwb"), [](QWidget* AOwner) { return new TFrameEwb(AOwner); }},
        {QStringLiteral("TFrameEwbBill"), [](QWidget* AOwner) { return new TFrameEwbBill(AOwner); }}};
    return classes;
}

} // namespace frameewb

// insert replaces an entry of the same name, so a registration can also take the place of a
// built-in frame.
void TFrameEwbFactory::RegisterClass(const QString& AClassName, TCreator ACreator)
{
    few::Classes().insert(AClassName, std::move(ACreator));
}

TFrameEwb* TFrameEwbFactory::CreateFrame(QWidget* AOwner, const QString& AClassName)
{
    const TCreator creator = few::Classes().value(AClassName);
    // An unknown class name, or one registered with an empty creator, gives a TFrameEwbBill rather
    // than null.
    return creator ? creator(AOwner) : new TFrameEwbBill(AOwner);
}
