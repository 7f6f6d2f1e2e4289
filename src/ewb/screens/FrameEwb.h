#pragma once
// The electronic-waybill frame: a template, a sender and a receiver, the
// goods and service fields the template asks for, and the print road (the
// checks of TEwbPrintChecks, the printer dialog, one action per parcel
// through TEwbPrintRoad, the success window). TFrameEwbBill is the variant
// the screens create through TFrameEwbFactory.

#include "ewb/model/EwbPrintRoad.h"

#include <QFrame>
#include <QMap>

#include <functional>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class TBillHotDataList;
class TDataSet;
class TFrameAddressRecord1;
class TFrameAddressRecord2;

class TFrameEwb;

// Windows of other parts the frame opens (child and old waybills, the
// template designer, the Cainiao wizard); the electronic-waybill screens
// install them at start-up. Unset, the user is told the part is missing.
struct TFrameEwbHooks {
    std::function<void(TFrameEwb*)> ShowChildEwb;
    std::function<void(TFrameEwb*)> ShowOldEwb;
    std::function<void(TFrameEwb*, int ATemplateID, const TEwbContentRecord&)> ShowDesigner;
    std::function<void(TFrameEwb*)> ShowCainiaoWizard;
};
TFrameEwbHooks& FrameEwbHooks();

class TFrameEwb : public QFrame, public IEwbActionFrame {
    Q_OBJECT
public:
    explicit TFrameEwb(QWidget* AParent = nullptr);
    ~TFrameEwb() override;

    // Template line.
    QFrame* layoutTemplateName = nullptr;
    QFrame* pnlTemplateNameAndButtons = nullptr;
    QLabel* lblTemplateName = nullptr;
    QPushButton* btnSelectTemplate = nullptr;
    QPushButton* btnDesign1 = nullptr;
    QPushButton* btnDesign2 = nullptr;
    QPushButton* btnEwbAccount = nullptr;
    QFrame* layoutSenderReceiver = nullptr;
    TFrameAddressRecord2* frmAddress2 = nullptr;
    TFrameAddressRecord1* frmSender = nullptr;
    TFrameAddressRecord1* frmReceiver = nullptr;
    // The goods panel (also where waiting and hint panels are centred).
    QFrame* layoutGoods = nullptr;
    QFrame* pnlGoods = nullptr;
    QComboBox* cboGoodsName = nullptr;
    QComboBox* cboGoodsQty = nullptr;
    QLineEdit* EditGoodsSpec = nullptr;
    QComboBox* cboGoodsWeight = nullptr;
    QComboBox* cboGoodsPackage = nullptr;
    QComboBox* cboRemark = nullptr;
    QComboBox* cboService = nullptr;
    QComboBox* cboPayment = nullptr;
    QLineEdit* EditInsureanceAmount = nullptr;
    QLineEdit* EditCodMoney = nullptr;
    QLineEdit* EditReturnNo = nullptr;
    QCheckBox* cbxNeedReturnBill = nullptr;
    QLineEdit* EditMonthlyAccountNo = nullptr;
    QLineEdit* EditFreight = nullptr;

    QMenu* PopupMenuBestTemplates = nullptr;
    QAction* popBestTemplateMod = nullptr;
    QAction* popDeleteTemplates = nullptr;
    QAction* popMoreTemplates = nullptr;
    QMenu* PopupMenuMorePrint = nullptr;
    QAction* popPrint1 = nullptr;
    QAction* popPrintMasterMaster = nullptr;
    QAction* popPrintMasterChild = nullptr;
    QMenu* PopupMenuToolsBox = nullptr;
    QMenu* PopupMenuEwbAccount = nullptr;
    QAction* popEwbAccount_Cainiao = nullptr;
    QAction* popEwbAccount_Mod = nullptr;

    static constexpr int BillID = 1002;
    int TemplateID() const { return FTemplateID; }
    // Shows the fields the template asks for, its remembered payment,
    // service and monthly account, and its name.
    void SetTemplateID(int ATemplateID);
    TEwbContentRecord ContentRecord() const;
    void SetContentRecord(const TEwbContentRecord& ARecord);
    // Only the values of one parcel (TEwbContentRecord::ClearParcelValues
    // names them); a payment not among the choices selects the first.
    void SetParcelValues(const TEwbContentRecord& ARecord);
    QString CurrentCompanyName() const;
    QString CurrentTemplateName() const;
    QString CurrentTemplateName_NoSpace() const;

    // Validates, asks for printer and copies, prints, shows the result.
    bool Sub_PrintEwb(TDataSet* ABatchDataSet, bool ATransQtyToCopies, TMutiplePackageMode AMode);
    // One master waybill of the current content (the batch's step).
    virtual bool Sub_GetMasterEwb_ThenPrint(
        const TPrintCopies& APrintCopies, TEwbMasterAction_OutputRecord& AOutput);
    // The shorter check chain of a batch.
    bool CheckForBatch();

    bool Sub_SelectSender();
    bool Sub_SelectReceiver();
    bool Sub_PasteReceiver();
    bool Sub_ShowEwbBrokenContent();
    void Sub_ShowDialog_DlgRegisterCainiaoSteps();
    void Sub_Show_EwbAccountSetting(int AThirdID);

    // The menus, dropped under ASender (at the cursor without one).
    void Sub_PopupMenu_BestTemplates(QWidget* ASender);
    void Sub_PopupMenu_MorePrint(QWidget* ASender);
    void Sub_PopupMenu_ToolsBox(QWidget* ASender);
    void Sub_PopupMenu_EwbAccount(QWidget* ASender);
    // Fills the favourite-template items (before the model item).
    void BuildBestTemplateItems();
    // Captions of the more-print items from the goods quantity.
    void UpdateMorePrintCaptions();
    // A template chosen in a menu: stored as the last one, the contents
    // kept for the old one, then set. Nothing for IDs below 1 or the current one.
    void SwitchTemplate(int ANewTemplateID);

    // The hosting form's start: the last (or first) template, the contents
    // of the last session, the demo sender when no sender is known.
    void SetUp_ForHostForm();
    void LoadLastValue_Startup();
    void LoadNewTemplateValues(int ANewTemplateID);
    void SaveLastValues_SwitchTemplate(int AOldTemplateID); // unchecked: told inside as a hint
    void SaveLastValue_Terminate(); // unchecked: only the next form's values
    void FillHotData_All();
    void FillHotData_One(QComboBox* ACombo, const QString& AInnerName);

    void ReplaceSenderDetailedAddress(const QString& AAddress) override;

    // The field controls by the names of the content configuration.
    QWidget* FieldControl(const QString& AFieldName) const;
    QLabel* FieldLabel(const QString& AFieldName) const;
    QWidget* InputControl(TEwbInputField AField) const;

    // "另存为...": a copy of the current own template (not a Cainiao one)
    // under a new name, made current. Its ID, 0 when cancelled or refused.
    int Sub_SaveAsTemplate();
    // Makes a new or copied template current and one of the favourites.
    void Sub_GoToOwnTemplate(int ATemplateID);

protected:
    TEwbCheckInput CheckInput() const;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    class TCheckUi;
    void AddField(const QString& AName, const QString& ACaption, QWidget* AControl, int ARow, int AColumn);
    void CreateMenus();
    void UpdateControls();
    void UpdateBatchRow(TDataSet* ADataSet, int ARecNo, const TEwbMasterAction_OutputRecord& AOutput) const;
    void Sub_DesignTemplate();
    void Sub_MoreTemplates();
    void LabelClicked(QLabel* ALabel);
    // The sender shown, put into what the tab remembers; a refusal is told
    // by a hint, false.
    [[nodiscard]] bool StoreSender();

    int FTemplateID = 0;
    std::unique_ptr<TBillHotDataList> FHotDataList;
    TEwbPrintRoad FRoad;
    QMap<QString, QWidget*> FControls;
    QMap<QString, QLabel*> FLabels;
};

class TFrameEwbBill : public TFrameEwb {
    Q_OBJECT
public:
    using TFrameEwb::TFrameEwb;
    bool Sub_GetMasterEwb_ThenPrint(
        const TPrintCopies& APrintCopies, TEwbMasterAction_OutputRecord& AOutput) override;
};

class TFrameEwbFactory {
public:
    TFrameEwbFactory() = delete;
    using TCreator = std::function<TFrameEwb*(QWidget* AOwner)>;
    // A frame class other screens may ask for by name.
    static void RegisterClass(const QString& AClassName, TCreator ACreator);
    // The frame of that class name; a TFrameEwbBill for a name not registered.
    static TFrameEwb* CreateFrame(QWidget* AOwner, const QString& AClassName);
};
