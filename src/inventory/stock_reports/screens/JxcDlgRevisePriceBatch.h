#pragma once
// "批量调价 - 请输入调价系数": asks for the goods list's price-revision
// coefficient; the goods list asks for confirmation and writes the prices.

#include "ui/BaseDlgOKCancel.h"

class QLineEdit;

class TJxcDlgRevisePriceBatch : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgRevisePriceBatch(QWidget* AOwner = nullptr);
    QLineEdit* EditRate = nullptr;
    double Rate() const { return FRate; }

protected:
    bool CheckAndSave() override;

private:
    double FRate = 0;
};

class TJxcDlgRevisePriceBatch_UI {
public:
    TJxcDlgRevisePriceBatch_UI() = delete;
    // True after OK with a valid coefficient in ARate; else ARate untouched.
    static bool Show(QWidget* AOwner, double& ARate);
};
