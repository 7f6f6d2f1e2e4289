#pragma once
// "直连电子面单": the shop's accounts with the five direct couriers, one page
// each, kept in the per-database settings and written on OK. Passwords and
// keys are typed into password fields.

#include "ui/BaseDlgOKCancel.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;

class TFormEwbSetting : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TFormEwbSetting(QWidget* AOwner = nullptr);

    // The folder "直连电子面单账号" with one node per courier.
    QTreeWidget* tvLeft = nullptr;
    QStackedWidget* Sheet1 = nullptr;
    QLabel* lblSheetCaption = nullptr;
    QCheckBox* cbxKyCheckAreaStatus = nullptr;

    void Init_ByThirdID(int AThirdID);
    void ShowPage(int AThirdID);
    // The edit of a settings key ("YundaCustomerPassword").
    QLineEdit* Edit(const QString& AKey) const;

protected:
    bool CheckAndSave() override;

private:
    struct TKeyEdit {
        QString Key;
        QLineEdit* Edit = nullptr;
    };
    QList<TKeyEdit> FEdits;
};

class TFormEwbSetting_UI {
public:
    TFormEwbSetting_UI() = delete;
    // True when the user confirmed and the settings were written.
    static bool Show_ByThirdID(QWidget* AOwner, int AThirdID);
};
