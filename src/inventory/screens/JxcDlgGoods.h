#pragma once
// The goods dialog: adds, copies or modifies one goods of t_Jxc_Goods, with
// its agency prices per customer group, package info, price revision by a
// rate and its picture. OK stores the goods through TJxcGoodsSave; a save
// that failed keeps the dialog open and says why, and then nothing reaches
// the goods cache or the picture folder.

#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSave.h"
#include "ui/BaseDlgOKCancel.h"

#include <QImage>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFrameGroupComboBox;
class TJxcFrameGoodsAgencyPrices;

class TJxcDlgGoods : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgGoods(QWidget* AOwner = nullptr);

    QTabWidget* PageControl = nullptr;
    QWidget* tsGoods = nullptr; // "商品信息"
    QWidget* tsAgencyPrices = nullptr; // "代理价格"
    QWidget* tsPicture = nullptr; // "商品图片"
    QWidget* tsRemark = nullptr; // "备注"
    QWidget* tsOther = nullptr; // "其它"

    QLineEdit* EditGoodsName = nullptr;
    QLabel* lblGroupName = nullptr;
    TFrameGroupComboBox* frmGroup = nullptr;
    QLineEdit* EditGoodsSpec1 = nullptr;
    QLineEdit* EditGoodsSpec2 = nullptr;
    QLineEdit* EditGoodsSpec3 = nullptr;
    QLineEdit* EditGoodsSpec4 = nullptr;
    QLineEdit* EditGoodsSpec5 = nullptr;
    QLineEdit* EditGoodsNo = nullptr;
    QLineEdit* EditBarCode = nullptr;
    QComboBox* cboGoodsUnit = nullptr;
    QLabel* lblSalesPrice = nullptr;
    QLineEdit* EditSalesPrice = nullptr;
    QToolButton* btnReviseSalesPrice = nullptr;
    QLabel* lblCostPrice = nullptr;
    QLineEdit* EditCostPrice = nullptr;
    QToolButton* btnReviseCostPrice = nullptr;
    QLineEdit* EditPackageInfo = nullptr; // read-only: "12个/箱"
    QToolButton* btnPackageInfo = nullptr;
    QPushButton* btnStockQty = nullptr; // "当前库存": the goods' business records
    QLineEdit* EditStockQty = nullptr; // read-only
    QLineEdit* EditLowerLimit = nullptr;
    QLineEdit* EditWeight = nullptr; // kilograms
    TJxcFrameGoodsAgencyPrices* frmAgencyPrices = nullptr;
    QToolButton* btnSelectPicture = nullptr;
    QToolButton* btnDeletePicture = nullptr;
    QLabel* lblLanClientPicture = nullptr;
    QLabel* imgPicture = nullptr;
    QPlainTextEdit* MemoRemark = nullptr;
    QLabel* lblRemarkNote = nullptr;
    QLineEdit* EditGoodsIDString = nullptr; // read-only, page "其它"

    void Init_ForAdd(int AGroupID);
    // False when the old goods is not in the goods cache.
    bool Init_Copy(int AOldGoodsID);
    // False (the dialog empty) when the goods is not stored.
    bool Init_Modify(int AGoodsID);

    bool IsModifying() const { return FGoodsID > 0; }
    TPictureState PictureState() const { return FPictureState; }
    const QImage& Picture() const { return FPicture; }
    // The stored key after a successful save.
    int SavedGoodsID() const { return FRecord.GoodsID; }

    // The picture tab's first show: the stored picture by the program's role.
    void LoadPictureOnce();
    void SelectPicture();
    void DeletePicture();
    void ShowPictureView();
    void RevisePrice(QLineEdit* APriceEdit);
    void EditPackage();
    void ShowBusinessRecords();

    // Opens the goods' business records on every page; the documents
    // subsystem registers it (without it the button says it is not installed).
    static std::function<void(QWidget* AOwner, int AGoodsID)>& BusinessRecordsOpener();

protected:
    [[nodiscard]] bool CheckAndSave() override;
    // The first activation only: a dialog opened over this one must not
    // hand the activation back and forth with it.
    void FormActivate() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Build();
    void ApplyIndustryFields();
    void RecordToControls();
    bool ControlsToRecord();
    void DisplayPackageInfo();
    void DisplayPicture();

    int FGoodsID = 0;
    TJxcGoods FRecord;
    TPictureState FPictureState = psNone;
    QString FLastSelectedPictureFilePath;
    QImage FPicture;
};

class TJxcDlgGoods_UI {
public:
    TJxcDlgGoods_UI() = delete;
    // The new key (the goods is in the goods cache), 0 when cancelled.
    static int Show_ForAdd(QWidget* AOwner, int AGroupID);
    static int Show_ForCopy(QWidget* AOwner, int AOldGoodsID);
    // True after OK (the cached goods reread).
    static bool Show_ForModify(QWidget* AOwner, int AGoodsID);
};
