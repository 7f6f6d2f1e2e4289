#include "ui/PageControlActivePageIndex.h"

#include "app/Options.h"
#include "utils/system/IniFile.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QWidget>

namespace pagecontrolactivepageindex_detail {
const QString kPageControls = QStringLiteral("PageControls.ActivePageIndex");
} // namespace pagecontrolactivepageindex_detail

QString TOptionsUtils_PageControlActivePageIndex::GetKeyName(const QWidget* APageControl)
{
    if (!APageControl)
        return QString();
    QString name = APageControl->objectName();
    const QObject* owner = TComponentHelper::GetOwner(APageControl);
    if (const QWidget* form = owner ? TxVclComponent::GetOwnerForm(owner) : nullptr)
        name = TComponentHelper::ClassNameNoT(form) + QLatin1Char('.') + name;
    return name + QStringLiteral(".ActivePageIndex");
}

int TOptionsUtils_PageControlActivePageIndex::ReadActivePageIndex(const QWidget* APageControl)
{
    if (!APageControl)
        return 0;
    TIniFile ini(TOptions::GetIniFileFullPath());
    return ini.ReadInteger(pagecontrolactivepageindex_detail::kPageControls, GetKeyName(APageControl), 0);
}

void TOptionsUtils_PageControlActivePageIndex::SaveActivePageIndex(
    const QWidget* APageControl, int AActivePageIndex)
{
    if (!APageControl)
        return;
    TIniFile ini(TOptions::GetIniFileFullPath());
    if (AActivePageIndex != 0)
        ini.WriteInteger(
            pagecontrolactivepageindex_detail::kPageControls, GetKeyName(APageControl), AActivePageIndex);
    else
        ini.DeleteKey(pagecontrolactivepageindex_detail::kPageControls, GetKeyName(APageControl));
}
