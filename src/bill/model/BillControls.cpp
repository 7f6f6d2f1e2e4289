#include "bill/model/ConfigLine.h"

#include "address/DetailedAddressBreaker.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "utils/system/UiServices.h"

bool TBillControlsProcedure::AccessIni_DefaultFont(
    TReadOrWrite AOperation, QString& AFontText, QString* ANotSaved)
{
    return TOptions_BillControls::AccessIni_DefaultFont(AOperation, AFontText, ANotSaved);
}

void TBillControlsProcedure::AccessIni_BatchFont(TReadOrWrite AOperation, QString& AFontText)
{
    TOptions_BillControls::AccessIni_BatchFont(AOperation, AFontText);
}

void TBillControlsProcedure::ShowHintText(QWidget* AControl, const QString& AText, int AIconFlag)
{
    Ui().ShowHintOver(AControl, AText, AIconFlag, TProcedure::HintMilliseconds, 300, 70);
}

void TBillControlsProcedure::ShowResizeHelp(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner,
        QStringLiteral("微调说明\r\n\r\n1、按住CTRL，用鼠标拖动字段\r\n\r\n2、鼠标点住字段，按上、下、左、右 "
                       "方向键。按一下移动1像素"),
        QStringLiteral("微调说明"), MsgFlags::IconInformation | MsgFlags::OKCancel);
}

void LoadIsLockedFromIni()
{
    TOptions_BillControls::LoadIsLockedFromIni();
}

void SaveIsLockedToIni() // unchecked: a lock the user sets again with a click
{
    TOptions_BillControls::SaveIsLockedToIni();
}

bool TBillControlsProcedure::BreakDetailedAddress(const QString& AAddress, QString& ACountry,
    QString& AStreet, QString& ATown, QString& ACity, QString& AProvince)
{
    if (AAddress.isEmpty())
        return true;
    TDetailedAddressBreaker breaker(AAddress);
    breaker.DoBreak();
    ACountry = breaker.Country;
    AProvince = breaker.Province;
    ACity = breaker.City;
    ATown = breaker.Town;
    AStreet = breaker.Street;
    return true;
}
