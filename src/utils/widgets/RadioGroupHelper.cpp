/*
 * Reads the checked button's text and checks a button by its position, working straight on the
 * QButtonGroup given and keeping no state of its own.
 */
#include "utils/widgets/RadioGroupHelper.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace TRadioGroupHelper {

QString GetItemText(const QButtonGroup& AGroup)
{
    const QAbstractButton* checked = AGroup.checkedButton();
    return checked ? checked->text() : QString();
}

void SetItemIndex_Safe(QButtonGroup& AGroup, int AIndex)
{
    const QList<QAbstractButton*> buttons = AGroup.buttons();
    if (AIndex >= 0 && AIndex < buttons.size())
        buttons.at(AIndex)->setChecked(true);
}

} // namespace TRadioGroupHelper
