#pragma once
// The dialog "包裹始发城市": the parcels' city of origin that the ZTO mark
// service needs, kept in the per-database settings.

#include "ui/BaseDlgOKCancel.h"

class QComboBox;
class QLineEdit;

class TDlgMarkSenderAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgMarkSenderAddress(QWidget* AOwner = nullptr);
    QComboBox* cboProvince = nullptr;
    QLineEdit* EditCity = nullptr;
    QLineEdit* EditDistrict = nullptr;

protected:
    [[nodiscard]] bool CheckAndSave() override;
};

class TDlgMarkSenderAddress_UI {
public:
    static bool Show(QWidget* AOwner = nullptr);
};
