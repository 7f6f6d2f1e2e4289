/*
 * Holds one process-wide opener and passes a document's kind and key to it; without one, the user
 * gets a message and the call returns false.
 */
#include "inventory/documents/screens/JxcOrderPrint.h"

#include "ui/DmBusinessModules.h"
#include "utils/system/UiServices.h"

namespace jxcorderprint {
TJxcOrderPrint::TOpener& Opener()
{
    static TJxcOrderPrint::TOpener opener;
    return opener;
}
} // namespace jxcorderprint

void TJxcOrderPrint::SetOpener(TOpener AOpener)
{
    jxcorderprint::Opener() = std::move(AOpener);
}

bool TJxcOrderPrint::HasOpener()
{
    return bool(jxcorderprint::Opener());
}

bool TJxcOrderPrint::Show(QWidget* AOwner, TJxcReportOrderKind AKind, int AID)
{
    // A key of 0 or less ends silently, before the opener is looked at.
    if (AID <= 0)
        return false;
    if (!jxcorderprint::Opener()) {
        Ui().MessageBoxFor(
            AOwner, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), MsgFlags::IconInformation);
        return false;
    }
    jxcorderprint::Opener()(AOwner, AKind, AID);
    return true;
}
