// TxClass: creating a registered class as a form needs the widget classes.

#include "utils/system/xClass.h"

#include <QWidget>

std::unique_ptr<QWidget> TxClass::CreateAsForm_ByClassName(const QString& AClassName)
{
    const QMetaObject* meta = GetClassPointer(AClassName);
    // A class that is no widget is never created here, so nothing is handed
    // out as a form that is not one.
    if (!meta || !meta->inherits(&QWidget::staticMetaObject))
        return nullptr;
    std::unique_ptr<QObject> object(Create_ByClassName(AClassName));
    if (auto* widget = qobject_cast<QWidget*>(object.get())) {
        object.release();
        return std::unique_ptr<QWidget>(widget);
    }
    return nullptr;
}
