/*
 * Copies the checked state between a QCheckBox and a bool, the flag choosing the direction.
 */
#include "utils/widgets/CheckBoxHelper.h"

#include <QCheckBox>

namespace TCheckBoxHelper {

void ReadOrWrite(QCheckBox& ABox, TReadOrWriteForAccessControl AFlag, bool& AValue)
{
    if (AFlag == rwSaveToMemory)
        AValue = ABox.isChecked();
    else
        ABox.setChecked(AValue);
}

} // namespace TCheckBoxHelper
