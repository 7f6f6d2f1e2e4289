#pragma once
// The small windows around the goods dialog and the document line editors:
// the package info of a goods ("12个/箱"), the price revision by a rate,
// the picture viewer, and the two quantity dialogs (a plain number, or
// whole packages plus loose pieces as "3箱 * 12 + 5 = 41").

#include "ui/BaseDlgOKCancel.h"

#include <QImage>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

class TJxcDlgInputPackageInfo : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgInputPackageInfo(QWidget* AOwner = nullptr);

    QLineEdit* EditPackageIncluded = nullptr;
    QComboBox* cboPackageUnit = nullptr;
    QLineEdit* EditPackageInfo = nullptr; // read-only: "12个/箱"

    void Init_(const QString& AGoodsUnit, const QString& APackageUnit, int APackageIncluded);
    // The count (0 when not a whole number) and the trimmed package unit.
    int PackageIncluded() const;
    QString PackageUnit() const;

protected:
    // A count that is no whole number is named, never taken as no package.
    bool CheckAndSave() override;

private:
    void DisplayInfo();
    QString FGoodsUnit;
};

class TJxcDlgInputPackageInfo_UI {
public:
    TJxcDlgInputPackageInfo_UI() = delete;
    static bool Show(
        QWidget* AOwner, const QString& AGoodsUnit, QString& APackageUnit, int& APackageIncluded);
};

class TJxcDlgRevisePriceSingle : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgRevisePriceSingle(QWidget* AOwner = nullptr);

    QLineEdit* EditOldPrice = nullptr; // read-only
    QLineEdit* EditRate = nullptr;
    QLineEdit* EditNewPrice = nullptr; // read-only, "%.2f"
    QPlainTextEdit* MemoHelp = nullptr;

    // The remembered rate text is proposed.
    void Init_(double AOldPrice);
    double Rate() const { return FRate; }

protected:
    bool CheckAndSave() override;
    void FormShow() override;

private:
    void DisplayNewPrice();
    double FOldPrice = 0;
    double FRate = 0;
};

class TJxcDlgRevisePriceSingle_UI {
public:
    TJxcDlgRevisePriceSingle_UI() = delete;
    // ARate: the accepted rate (0 < rate < 2).
    static bool Show(QWidget* AOwner, double& ARate, double AOldPrice);
};

// A copy of a picture at its natural size in a scroll box.
class TDlgImageView : public TBaseBasicForm {
    Q_OBJECT
public:
    explicit TDlgImageView(QWidget* AOwner = nullptr);

    QToolButton* btnClose = nullptr; // "关闭返回"
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;

    void Init_(const QImage& AImage, const QString& ASubTitle);

protected:
    void FormShow() override;
    void wheelEvent(QWheelEvent* AEvent) override;
};

class TDlgImageView_UI {
public:
    TDlgImageView_UI() = delete;
    static void Show_ByImage(QWidget* AOwner, const QImage& AImage, const QString& ASubTitle);
};

class TJxcDlgInputNumberQty : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgInputNumberQty(QWidget* AOwner = nullptr);

    QLineEdit* EditQty = nullptr;

    void Init_(double AQty);
    // 0 when the text is not a number.
    double Qty() const;
};

class TJxcDlgInputNumberQty_UI {
public:
    TJxcDlgInputNumberQty_UI() = delete;
    static bool Show(QWidget* AOwner, double& AQty);
};

class TJxcDlgInputPackageQty : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgInputPackageQty(QWidget* AOwner = nullptr);

    QLineEdit* EditWholeQty = nullptr; // "件数箱数"
    QComboBox* cboPackageName = nullptr;
    QLineEdit* EditPackageIncluded = nullptr; // "内含数量"
    QLineEdit* EditFragmentQty = nullptr; // "散装数量"
    QLineEdit* EditResult = nullptr; // read-only

    // False when the goods is not in the goods cache. The fields start from
    // what the line and the goods hold (TPackageQtyUtils::Proposal); the
    // result shows the line's own quantity until a field is changed.
    bool Init_(const QString& AOldQtyStr, int AGoodsID);
    QString QtyStr() const;
    // No field changed since the start: 确定 leaves the line as it is.
    bool Unchanged() const;

protected:
    void FormActivate() override;
    // Each count as typed, and the result as a quantity cell reads it.
    bool CheckAndSave() override;

private:
    void DisplayResult();
    QStringList FieldTexts() const;
    QString FOldQtyStr;
    QStringList FStartTexts;
};

class TJxcDlgInputPackageQty_UI {
public:
    TJxcDlgInputPackageQty_UI() = delete;
    // False at once for a goods that is not cached.
    static bool Show(QWidget* AOwner, const QString& AOldQtyStr, QString& ANewQtyStr, int AGoodsID);
};
