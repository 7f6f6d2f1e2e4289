#pragma once
// Operations added to check boxes (QCheckBox), called with the box first.

#include "utils/text/KestTypes.h"

class QCheckBox;

namespace TCheckBoxHelper {

// rwSaveToMemory: AValue := checked; any other flag: checked := AValue.
void ReadOrWrite(QCheckBox& ABox, TReadOrWriteForAccessControl AFlag, bool& AValue);

} // namespace TCheckBoxHelper
