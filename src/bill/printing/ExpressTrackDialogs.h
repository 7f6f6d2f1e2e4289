#pragma once
// The dialogs of the express-record screen: a printed waybill shown again on
// its template, the number of one record, consecutive numbers for the
// following records of a template, and the user's remark.

#include "bill/printing/model/ExpressTrack.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TImageList;
class QTreeWidgetItem;
class TFrameBillForBusiness;

// "查看打印记录": the record on its template, printable again as a new print.
class TDlgPrintExpressForTrack : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TDlgPrintExpressForTrack(QWidget* AOwner = nullptr);
    // ATemplateID, when given, stands in for the record's deleted template.
    bool Init_ByTrackID(int ATrackID, int ATemplateID = 0);
    TFrameBillForBusiness* Frame() const { return FFrame; }

    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnDesign = nullptr;
    QToolButton* btnInputAddress = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnPrintQuickly = nullptr;
    QToolButton* btnPrintQuicklyThenClose = nullptr;

private:
    TFrameBillForBusiness* FFrame = nullptr;
};

class TDlgPrintExpressForTrack_UI {
public:
    TDlgPrintExpressForTrack_UI() = delete;
    // Nothing shown when the record, its template or a frame is missing.
    static bool Show(QWidget* AOwner, int ATrackID, int ATemplateID = 0);
};

// One record's number: 确定 (or "批量填写后续单号") stores it; a number that
// cannot be stored is refused with the reason and the dialog stays with
// what was typed.
class TDlgInputExpressNo : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgInputExpressNo(QWidget* AOwner = nullptr);
    void Init_ByTrack(TExpressTrack* ATrack);

    QComboBox* cboExpressNo = nullptr;
    QLabel* lblCompany = nullptr;
    QPushButton* btnFillOther = nullptr;
    bool IsFillOther = false;
    int CompanyID = 0;

protected:
    bool CheckAndSave() override;

private:
    TExpressTrack* FTrack = nullptr;
};

// A row of the fill dialog.
class TFace_ExpressTrack;

class TDlgFillExpressNo : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFillExpressNo(QWidget* AOwner = nullptr);
    ~TDlgFillExpressNo() override;
    // AImages: the caller's list pictures (0 a record, 1 sender, 2 receiver).
    void Init_ForTrackList(
        const std::vector<TExpressTrack*>& ATracks, TImageList* AImages, int ASelectedIndex, int ATemplateID);

    // The number being edited for row AIndex.
    QString NewExpressNo(int AIndex) const;
    int OldRowNo(int AIndex) const;
    int RowCount() const;

    void btnGenerateClick();
    void btnClearClick();

    QTreeWidget* lvMain = nullptr;
    QComboBox* cboExpressNo = nullptr;
    QComboBox* cboInterval = nullptr;
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnClear = nullptr;
    QWidget* pnlTools = nullptr;
    QLabel* lblNoSelection = nullptr;

protected:
    bool CheckAndSave() override;
    void FormClose() override;

private:
    TFace_ExpressTrack* FaceAt(int AIndex) const;
    void SelectionChanged();
    int FTemplateID = 0;
};

class TDlgInputExpressRemark : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgInputExpressRemark(QWidget* AOwner = nullptr);
    void Init(TExpressTrack* ATrack);

    QLineEdit* edtSender = nullptr;
    QLineEdit* edtReceiver = nullptr;
    QPlainTextEdit* memRemark = nullptr;

protected:
    bool CheckAndSave() override;

private:
    TExpressTrack* FTrack = nullptr;
};

class TDlgInputExpressRemark_UI {
public:
    TDlgInputExpressRemark_UI() = delete;
    static bool Show_ByTrack(QWidget* AOwner, TExpressTrack* ATrack);
    // Loads the record first; false when it is missing.
    static bool Show_ByTrackID(QWidget* AOwner, int ATrackID);
};
