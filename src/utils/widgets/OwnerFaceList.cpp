#include "utils/widgets/OwnerFaceList.h"

#include "utils/system/zVclHelper.h"

namespace ownerfacelist_detail {

void ShowStop(QTreeWidget* lv, const QString& text)
{
    TClassHelperProcedure::ShowHintText(lv, text, 16);
}

} // namespace ownerfacelist_detail

bool TOwnerFaceListBase::CheckIsNoChecked(int ACheckedCount) const
{
    if (!FListView) {
        // No control to lay the panel on: the notice goes up without one.
        ownerfacelist_detail::ShowStop(nullptr, QStringLiteral("请先绑定ListView！"));
        return true;
    }
    if (FListView->topLevelItemCount() == 0) {
        ownerfacelist_detail::ShowStop(FListView, QStringLiteral("一条记录也没有！"));
        return true;
    }
    if (ACheckedCount == 0) {
        ownerfacelist_detail::ShowStop(FListView, QStringLiteral("一个打勾记录也没有，请先打勾！"));
        return true;
    }
    return false;
}
