#pragma once
// The electronic-waybill frame: a template, a sender and a receiver, the
// goods and service fields the template asks for, and the print road (the
// checks of TEwbPrintChecks, the printer dialog, one action per parcel
// through TEwbPrintRoad, the success window). TFrameEwbBill is the variant
// the screens create through TFrameEwbFactory.

#include "ewb/model/EwbPrintRoad.h"

#include <QFrame>
#include <QMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBillHotDataList;
class TDataSet;
class TFrameAddressRecord1;
class TFrameAddressRecord2;

class TFrameEwb : public QFrame, public IEwbActionFrame {
    Q_OBJECT
public:
    explicit TFrameEwb(QWidget* AParent = nullptr);
    ~TFrameEwb() override;

    QLabel* lblTemplate = nullptr;
    QComboBox* cboTemplate = nullptr;
    TFrameAddressRecord2* frmAddress2 = nullptr;
    TFrameAddressRecord1* frmSender = nullptr;
    TFrameAddressRecord1* frmReceiver = nullptr;
    QFrame* pnlGoods = nullptr;
    QComboBox* cboGoodsName = nullptr;
    QComboBox* cboGoodsQty = nullptr;
    QLineEdit* EditGoodsSpec = nullptr;
    QComboBox* cboGoodsWeight = nullptr;
    QLineEdit* EditGoodsPackage = nullptr;
    QComboBox* cboRemark = nullptr;
    QComboBox* cboService = nullptr;
    QComboBox* cboPayment = nullptr;
    QLineEdit* EditInsureanceAmount = nullptr;
    QLineEdit* EditCodMoney = nullptr;
    QLineEdit* EditReturnNo = nullptr;
    QCheckBox* cbxNeedReturnBill = nullptr;
    QLineEdit* EditMonthlyAccountNo = nullptr;
    QLineEdit* EditFreight = nullptr;
    QPushButton* btnPrint = nullptr;

    static constexpr int BillID = 1002;
    int TemplateID() const { return FTemplateID; }
    // Shows the fields the template asks for and its remembered contents.
    void SetTemplateID(int ATemplateID);
    void FillTemplates();
    TEwbContentRecord ContentRecord() const;
    void SetContentRecord(const TEwbContentRecord& ARecord);
    QString CurrentCompanyName() const;
    QString CurrentTemplateName() const;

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

    // The last template of bill kind 1002 (or the first) and its contents;
    // the demo sender when no sender is known.
    void LoadLastValue_Startup();
    void SaveLastValue_Terminate();

    void ReplaceSenderDetailedAddress(const QString& AAddress) override;

    // The field controls by the names of the content configuration.
    QWidget* FieldControl(const QString& AFieldName) const;
    QLabel* FieldLabel(const QString& AFieldName) const;
    QWidget* InputControl(TEwbInputField AField) const;

protected:
    TEwbCheckInput CheckInput() const;

private:
    class TCheckUi;
    void AddField(const QString& AName, const QString& ACaption, QWidget* AControl, int ARow, int AColumn);
    void UpdateControls();
    void UpdateBatchRow(TDataSet* ADataSet, const TEwbMasterAction_OutputRecord& AOutput) const;

    void FillHotValues();
    int FTemplateID = 0;
    std::unique_ptr<TBillHotDataList> FHotDataList;
    TEwbPrintRoad FRoad;
    QMap<QString, QWidget*> FControls;
    QMap<QString, QLabel*> FLabels;
    QList<TDropDownTextValue> FPayments;
    QList<TDropDownTextValue> FServices;
};

class TFrameEwbBill : public TFrameEwb {
    Q_OBJECT
public:
    using TFrameEwb::TFrameEwb;
};

class TFrameEwbFactory {
public:
    TFrameEwbFactory() = delete;
    // The frame of that class name; a TFrameEwbBill for any other name.
    static TFrameEwb* CreateFrame(QWidget* AOwner, const QString& AClassName);
};
