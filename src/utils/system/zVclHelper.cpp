#include "utils/system/zVclHelper.h"

#include "utils/system/UiServices.h"

void TClassHelperProcedure::ShowHintText(QWidget* AControl, const QString& AText, int AIconFlag)
{
    Ui().ShowHintOver(AControl, AText, AIconFlag, 1500);
}
