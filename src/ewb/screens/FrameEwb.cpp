#include "ewb/screens/FrameEwb.h"
#include "ewb/screens/CainiaoAccountDialogs.h"

#include "address/ExpressAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/HotData.h"
#include "data/DataSet.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/PrintComponent.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/FormEwbSetting.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/DateTimeValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameewb {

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

QString ComboValue(const QComboBox* ACombo, const QList<TDropDownTextValue>& AItems)
{
    const int at = ACombo->currentIndex();
    return at >= 0 && at < AItems.size() ? AItems[at].Value : QString();
}

void SelectText(QComboBox* ACombo, const QString& AText)
{
    const int at = ACombo->findText(AText);
    if (at >= 0)
        ACombo->setCurrentIndex(at);
    else if (ACombo->isEditable())
        ACombo->setEditText(AText);
}

} // namespace frameewb

namespace few = frameewb;

// What the check chain asks of the frame.
class TFrameEwb::TCheckUi final : public IEwbCheckUi {
public:
    explicit TCheckUi(TFrameEwb& AFrame)
        : F(AFrame)
    {
    }
    void Hint(TEwbInputField AField, const QString& AText) override
    {
        const bool sender = AField == TEwbInputField::SenderName || AField == TEwbInputField::SenderAddress;
        TProcedure::ShowHintText(sender ? static_cast<QWidget*>(F.frmSender) : F.frmReceiver, AText, 48);
    }
    int Box(const QString& AText, const QString& ACaption, int AFlags) override
    {
        return TProcedure::MsgBox(&F, AText, ACaption, AFlags);
    }
    void Focus(TEwbInputField AField) override
    {
        QWidget* w = F.InputControl(AField);
        if (!w)
            return;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        w->setFocus();
    }
    void OpenCainiaoWizard() override { TDlgRegisterCainiaoSteps_UI::Show(&F); }
    void OpenAccountSettings(int AThirdID) override { TFormEwbSetting_UI::Show_ByThirdID(&F, AThirdID); }
    bool CheckCainiaoComponent(int ATemplateID) override
    {
        if (!TCainiaoClientManager::Check_CainiaoClientIsRunning(true))
            return false;
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        const TCainiaoTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
        if (!t) {
            TProcedure::MsgBox(&F, QStringLiteral("Check_CainiaoClientIsRunning异常：找不到模板"),
                QStringLiteral("异常"), 16);
            return false;
        }
        return t->CustomAreaTemplateName.isEmpty()
            || TCainiaoIsvCustomAreaTemplateUtils::Check_IsValidCustomAreaTemplateUrl(
                t->CustomAreaTemplateName);
    }
    void SwitchTemplate(int ATemplateID) override { F.SetTemplateID(ATemplateID); }
    bool CheckContent(TEwbContentChecker& AChecker) override
    {
        AChecker.FCaller = &F;
        AChecker.FHintContainer = F.pnlGoods;
        return AChecker.DoCheck_IsValid();
    }

private:
    TFrameEwb& F;
};

TFrameEwb::TFrameEwb(QWidget* AParent)
    : QFrame(AParent)
    , FHotDataList(std::make_unique<TBillHotDataList>())
{
    setObjectName(QStringLiteral("frmEwb"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    lblTemplate = new QLabel(QStringLiteral("电子面单模板："));
    cboTemplate = new QComboBox;
    cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
    cboTemplate->setMinimumWidth(320);
    top->addWidget(lblTemplate);
    top->addWidget(cboTemplate);
    top->addStretch();
    layout->addLayout(top);

    frmAddress2 = new TFrameAddressRecord2;
    frmAddress2->setMinimumHeight(250);
    frmSender = frmAddress2->frmSender;
    frmReceiver = frmAddress2->frmReceiver;
    layout->addWidget(frmAddress2);

    pnlGoods = new QFrame;
    pnlGoods->setObjectName(QStringLiteral("pnlGoods"));
    pnlGoods->setFrameShape(QFrame::StyledPanel);
    new QGridLayout(pnlGoods);
    cboGoodsName = few::EditableCombo(QStringLiteral("cboGoodsName"));
    cboGoodsQty = few::EditableCombo(QStringLiteral("cboGoodsQty"));
    EditGoodsSpec = few::Edit(QStringLiteral("EditGoodsSpec"));
    cboGoodsWeight = few::EditableCombo(QStringLiteral("cboGoodsWeight"));
    EditGoodsPackage = few::Edit(QStringLiteral("EditGoodsPackage"));
    cboRemark = few::EditableCombo(QStringLiteral("cboRemark"));
    cboService = new QComboBox;
    cboService->setObjectName(QStringLiteral("cboService"));
    cboPayment = new QComboBox;
    cboPayment->setObjectName(QStringLiteral("cboPayment"));
    EditInsureanceAmount = few::Edit(QStringLiteral("EditInsureanceAmount"));
    EditCodMoney = few::Edit(QStringLiteral("EditCodMoney"));
    EditReturnNo = few::Edit(QStringLiteral("EditReturnNo"));
    cbxNeedReturnBill = new QCheckBox(QStringLiteral("需要回单"));
    cbxNeedReturnBill->setObjectName(QStringLiteral("cbxNeedReturnBill"));
    EditMonthlyAccountNo = few::Edit(QStringLiteral("EditMonthlyAccountNo"));
    EditFreight = few::Edit(QStringLiteral("EditFreight"));
    AddField(QStringLiteral("GoodsName"), QStringLiteral("货物名称："), cboGoodsName, 0, 0);
    AddField(QStringLiteral("GoodsQty"), QStringLiteral("件数："), cboGoodsQty, 0, 1);
    AddField(QStringLiteral("GoodsSpec"), QStringLiteral("规格："), EditGoodsSpec, 1, 0);
    AddField(QStringLiteral("GoodsWeight"), QStringLiteral("重量："), cboGoodsWeight, 1, 1);
    AddField(QStringLiteral("GoodsPackage"), QStringLiteral("包装："), EditGoodsPackage, 2, 0);
    AddField(QStringLiteral("Remark"), QStringLiteral("备注："), cboRemark, 2, 1);
    AddField(QStringLiteral("Service"), QStringLiteral("运输时效："), cboService, 3, 0);
    AddField(QStringLiteral("Payment"), QStringLiteral("付款方式："), cboPayment, 3, 1);
    AddField(QStringLiteral("InsureanceAmount"), QStringLiteral("保价金额："), EditInsureanceAmount, 4, 0);
    AddField(QStringLiteral("CodMoney"), QStringLiteral("代收货款："), EditCodMoney, 4, 1);
    AddField(QStringLiteral("ReturnNo"), QStringLiteral("回单号："), EditReturnNo, 5, 0);
    AddField(QStringLiteral("NeedReturnBill"), QString(), cbxNeedReturnBill, 5, 1);
    AddField(QStringLiteral("MonthlyAccountNo"), QStringLiteral("月结账号："), EditMonthlyAccountNo, 6, 0);
    AddField(QStringLiteral("Freight"), QStringLiteral("运费："), EditFreight, 6, 1);
    auto* grid = static_cast<QGridLayout*>(pnlGoods->layout());
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 90);
    layout->addWidget(pnlGoods);

    auto* bottom = new QHBoxLayout;
    btnPrint = new QPushButton(QStringLiteral("打印电子面单（1张）"));
    btnPrint->setObjectName(QStringLiteral("btnPrintEwb"));
    bottom->addStretch();
    bottom->addWidget(btnPrint);
    layout->addLayout(bottom);
    layout->addStretch();

    connect(btnPrint, &QPushButton::clicked, this, [this] { Sub_PrintEwb(nullptr, false, mmMasterMaster); });
    connect(cboTemplate, &QComboBox::activated, this, [this](int AIndex) {
        SaveLastValue_Terminate();
        SetTemplateID(cboTemplate->itemData(AIndex).toInt());
        SetContentRecord([this] {
            TEwbContentRecord r = ContentRecord();
            r.FromLastValuesText(TEwbTemplateValues::LoadLastEwbContentValues_ByTemplateID(FTemplateID));
            r.SenderAddress = frmSender->AddressRecord();
            r.ReceiverAddress = frmReceiver->AddressRecord();
            return r;
        }());
    });
    FillTemplates();
    UpdateControls();
    FHotDataList->LoadFromDB_ByBillID(BillID);
    FillHotValues();
}

void TFrameEwb::FillHotValues()
{
    const QPair<QComboBox*, const char*> boxes[] {
        {cboGoodsName, "Ewb-GoodsName"}, {cboGoodsQty, "Ewb-GoodsQty"}, {cboRemark, "Ewb-Remark"}};
    for (const auto& [box, name] : boxes) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(TEwbTemplateValues::HotValues(*FHotDataList, QLatin1String(name)));
        box->setEditText(text);
    }
}

TFrameEwb::~TFrameEwb() = default;

void TFrameEwb::AddField(
    const QString& AName, const QString& ACaption, QWidget* AControl, int ARow, int AColumn)
{
    auto* grid = static_cast<QGridLayout*>(pnlGoods->layout());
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
    return FControls.value(AFieldName.toLower());
}

QLabel* TFrameEwb::FieldLabel(const QString& AFieldName) const
{
    return FLabels.value(AFieldName.toLower());
}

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
    case TEwbInputField::None:
        break;
    }
    return nullptr;
}

void TFrameEwb::FillTemplates()
{
    cboTemplate->clear();
    for (const auto& [id, name] : TEwbTemplateValues::PrintableTemplates())
        cboTemplate->addItem(name, id);
    const int at = cboTemplate->findData(FTemplateID);
    cboTemplate->setCurrentIndex(at);
}

void TFrameEwb::SetTemplateID(int ATemplateID)
{
    FTemplateID = ATemplateID;
    int at = cboTemplate->findData(ATemplateID);
    if (at < 0 && ATemplateID > 0) {
        cboTemplate->addItem(TEwbTemplateValues::GetTemplateName_ByTemplateID(ATemplateID), ATemplateID);
        at = cboTemplate->count() - 1;
    }
    cboTemplate->setCurrentIndex(at);
    UpdateControls();
}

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
            if (auto* e = qobject_cast<QLineEdit*>(FieldControl(name)))
                e->clear();
            if (auto* c = qobject_cast<QCheckBox*>(FieldControl(name)))
                c->setChecked(false);
        }
    }
    cboPayment->clear();
    cboService->clear();
    FPayments.clear();
    FServices.clear();
    if (cboPayment->isVisibleTo(this))
        FPayments = TEwbContentConfig::ParseChoices(config.Payments);
    if (cboService->isVisibleTo(this))
        FServices = TEwbContentConfig::ParseChoices(config.Services);
    for (const TDropDownTextValue& v : FPayments)
        cboPayment->addItem(v.Text);
    for (const TDropDownTextValue& v : FServices)
        cboService->addItem(v.Text);
    cboPayment->setCurrentIndex(-1);
    cboService->setCurrentIndex(-1);
}

TEwbContentRecord TFrameEwb::ContentRecord() const
{
    TEwbContentRecord r;
    r.SenderAddress = frmSender->AddressRecord();
    r.ReceiverAddress = frmReceiver->AddressRecord();
    r.GoodsName = cboGoodsName->currentText().trimmed();
    r.GoodsQty = cboGoodsQty->currentText().trimmed();
    r.GoodsSpec = EditGoodsSpec->text().trimmed();
    r.GoodsWeight = cboGoodsWeight->currentText().trimmed();
    r.GoodsPackage = EditGoodsPackage->text().trimmed();
    r.Remark = cboRemark->currentText().trimmed();
    r.PaymentText = cboPayment->currentText();
    r.PaymentValue = few::ComboValue(cboPayment, FPayments);
    r.ServiceText = cboService->currentText();
    r.ServiceValue = few::ComboValue(cboService, FServices);
    r.InsureanceAmount = EditInsureanceAmount->text().trimmed();
    r.CodMoney = EditCodMoney->text().trimmed();
    r.ReturnNo = EditReturnNo->text().trimmed();
    r.NeedReturnBill = cbxNeedReturnBill->isChecked();
    r.MonthlyAccountNo = EditMonthlyAccountNo->text().trimmed();
    r.Freight = EditFreight->text().trimmed();
    return r;
}

void TFrameEwb::SetContentRecord(const TEwbContentRecord& ARecord)
{
    frmSender->SetAddressRecord(ARecord.SenderAddress);
    frmReceiver->SetAddressRecord(ARecord.ReceiverAddress);
    cboGoodsName->setEditText(ARecord.GoodsName);
    cboGoodsQty->setEditText(ARecord.GoodsQty);
    EditGoodsSpec->setText(ARecord.GoodsSpec);
    cboGoodsWeight->setEditText(ARecord.GoodsWeight);
    EditGoodsPackage->setText(ARecord.GoodsPackage);
    cboRemark->setEditText(ARecord.Remark);
    few::SelectText(cboPayment, ARecord.PaymentText);
    few::SelectText(cboService, ARecord.ServiceText);
    EditInsureanceAmount->setText(ARecord.InsureanceAmount);
    EditCodMoney->setText(ARecord.CodMoney);
    EditReturnNo->setText(ARecord.ReturnNo);
    cbxNeedReturnBill->setChecked(ARecord.NeedReturnBill);
    EditMonthlyAccountNo->setText(ARecord.MonthlyAccountNo);
    EditFreight->setText(ARecord.Freight);
}

QString TFrameEwb::CurrentCompanyName() const
{
    return TEwbTemplateValues::GetCompanyName_ByTemplateID(FTemplateID);
}

QString TFrameEwb::CurrentTemplateName() const
{
    return TEwbTemplateValues::GetTemplateName_ByTemplateID(FTemplateID);
}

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
    return in;
}

bool TFrameEwb::CheckForBatch()
{
    TCheckUi ui(*this);
    return TEwbPrintChecks::Check_Batch(CheckInput(), ui);
}

void TFrameEwb::UpdateBatchRow(TDataSet* ADataSet, const TEwbMasterAction_OutputRecord& AOutput) const
{
    if (!ADataSet || AOutput.EwbNo.isEmpty())
        return;
    ADataSet->Edit();
    if (TField* f = ADataSet->FindField(QStringLiteral("ExpressName")))
        f->SetAsString(CurrentCompanyName());
    if (TField* f = ADataSet->FindField(QStringLiteral("ExpressNo")))
        f->SetAsString(AOutput.EwbNo);
    if (TField* f = ADataSet->FindField(QStringLiteral("IsPrinted")))
        f->SetAsBoolean(true);
    ADataSet->Post();
}

bool TFrameEwb::Sub_PrintEwb(TDataSet* ABatchDataSet, bool ATransQtyToCopies, TMutiplePackageMode AMode)
{
    const TEwbCheckInput input = CheckInput();
    TCheckUi ui(*this);
    if (!TEwbPrintChecks::Check_All(input, ui))
        return false;

    int copies = ATransQtyToCopies ? qMax(1, input.Content.GetGoodsQtyAsInteger(1)) : 1;
    TMutiplePackageMode mode = AMode;
    if (!TDlgSelectEwbPrinter_UI::Show_ForManual(this, FTemplateID, mode, copies))
        return false;
    repaint();
    TBasicTextFileLogUtils::WriteToFile_Auto(QString(), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QString(54, QLatin1Char('-')), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("准备打印"), 0);

    TEwbTemplateValues::RememberPrintedValues(*FHotDataList, input.Content);
    FillHotValues();

    if (copies > 1 && mode == mmMasteChild && !TEwbChildActionFactory::IsSupportChild(FTemplateID))
        mode = mmMasterMaster;
    TEwbMasterAction_OutputRecords outputs;
    if (copies <= 1 || mode == mmMasterMaster) {
        for (int page = 1; page <= copies; ++page) {
            TEwbMasterAction_OutputRecord output;
            if (Sub_GetMasterEwb_ThenPrint({copies, mmMasterMaster, page}, output))
                outputs << output;
            if (page == 1)
                UpdateBatchRow(ABatchDataSet, output);
        }
    } else {
        TEwbMasterAction_OutputRecord master;
        if (!Sub_GetMasterEwb_ThenPrint({copies, mmMasteChild, 1}, master))
            return false;
        UpdateBatchRow(ABatchDataSet, master);
        outputs << master;
        const TBillTemplateList* templates = BillTemplateList();
        int childTemplate = templates
            ? templates->GetTemplateID_ByTemplateName(CurrentTemplateName() + QStringLiteral("(子单)"))
            : 0;
        if (childTemplate <= 0)
            childTemplate = FTemplateID;
        std::unique_ptr<TEwbChildAction> child = TEwbChildActionFactory::CreateChildAction(childTemplate);
        if (!child) {
            TProcedure::MsgBox(this, QStringLiteral("TEwbChildActionFactory.CreateChildAction 返回nil"),
                QStringLiteral("调用失败"), 16);
            return false;
        }
        child->FCaller = this;
        child->FHintContainer = pnlGoods;
        child->FInput.FMasterRecord = master;
        child->FInput.FMasterTrack->LoadFromDB(master.TrackID);
        child->FInput.ChildEwbCount = copies - 1;
        child->FInput.ChildMode = TChildMode::cmMasterChild;
        if (!child->Virtual_Execute())
            return false;
    }
    if (outputs.isEmpty())
        return false;
    TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(
        ContentRecord().ToLastValuesText(), FTemplateID);
    TDlgEwbSuccess_UI::Show(this, FTemplateID, outputs, input.Content.ReceiverAddress);
    // Several independent labels: every page counts, a failed one was reported by its action.
    return outputs.size() == (mode == mmMasterMaster ? copies : 1);
}

bool TFrameEwb::Sub_GetMasterEwb_ThenPrint(
    const TPrintCopies& APrintCopies, TEwbMasterAction_OutputRecord& AOutput)
{
    TPrintCopies copies = APrintCopies;
    copies.PageNo = qMax(1, copies.PageNo);
    const TEwbContentRecord content = ContentRecord();
    if (TExpressAddressList* book = ExpressAddressList()) {
        book->SaveAddressRecord(content.SenderAddress, true);
        book->SaveAddressRecord(content.ReceiverAddress, false);
    }
    const QString company = CurrentCompanyName();
    const auto runPage = [this, &company](TEwbMasterAction& AAction) {
        AAction.FCaller = this;
        AAction.FHintContainer = pnlGoods;
        AAction.frmEwbPointer = this;
        AAction.SetWaitingPanelText(QStringLiteral("正在打印%1电子面单...（第%2/%3张）")
                                        .arg(company)
                                        .arg(AAction.FPrintCopies.PageNo)
                                        .arg(AAction.FPrintCopies.Count));
        const bool ok = AAction.Virtual_Execute_Print();
        AAction.CloseWaitingPanel();
        return ok;
    };
    const bool ok = FRoad.RunPage(FTemplateID, content, copies, runPage, AOutput);
    if (ok)
        if (TSys* sys = Sys(); sys && sys->States() && sys->States()->Ewb) {
            ++sys->States()->Ewb->PrintedCount;
            sys->States()->SaveToDB();
        }
    if (TEwbUtils::IsCainiaoTemplateID(FTemplateID)) {
        if (const TCainiaoTemplateList* list = CainiaoTemplateList())
            if (TCainiaoTemplate* t = list->Find_ByTemplateID(FTemplateID)) {
                t->LastPrintedDateTime = dtv::Now();
                ++t->TotalPrintedCount;
                t->DB_Update_LastPrintedDateTime_PrintCount();
            }
    } else if (const TBillTemplateList* templates = BillTemplateList()) {
        if (TBillTemplate* t = templates->Find_ByTemplateID(FTemplateID)) {
            t->LastPrintedDateTime = dtv::Now();
            ++t->TotalPrintedCount;
            t->DB_Update_PrintedDateTimeAndCount();
        }
    }
    return ok;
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

void TFrameEwb::LoadLastValue_Startup()
{
    int id = 0;
    if (TBillNames* names = BillNames())
        if (TBill* bill = names->Find_EwbBill_1002())
            id = bill->LastTemplateID_OrFirst();
    if (id <= 0 && cboTemplate->count() > 0)
        id = cboTemplate->itemData(0).toInt();
    SetTemplateID(id);
    TEwbContentRecord r;
    r.FromLastValuesText(TEwbTemplateValues::LoadLastEwbContentValues_ByTemplateID(id));
    if (r.SenderAddress.IsAllEmpty())
        r.SenderAddress.FromDemo_Sender();
    SetContentRecord(r);
}

void TFrameEwb::SaveLastValue_Terminate()
{
    if (FTemplateID <= 0)
        return;
    TEwbContentRecord r = ContentRecord();
    r.ReceiverAddress.Clear();
    TEwbTemplateValues::SaveLastEwbContentValues_ToTemplateTable(r.ToLastValuesText(), FTemplateID);
    if (TBillNames* names = BillNames())
        if (TBill* bill = names->Find_EwbBill_1002()) {
            bill->LastTemplateID = FTemplateID;
            bill->SaveToIni();
        }
}

void TFrameEwb::ReplaceSenderDetailedAddress(const QString& AAddress)
{
    frmSender->EditDetailedAddress->setText(AAddress);
    frmSender->EditDetailedAddress->selectAll();
    frmSender->EditDetailedAddress->setFocus();
}

TFrameEwb* TFrameEwbFactory::CreateFrame(QWidget* AOwner, const QString& AClassName)
{
    if (AClassName == QLatin1String("TFrameEwb"))
        return new TFrameEwb(AOwner);
    return new TFrameEwbBill(AOwner);
}
