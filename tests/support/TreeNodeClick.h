#pragma once
// A click on a menu tree's node by its caption, as a user gives it: the
// node scrolled into view (its folder opened), then a left click on the
// caption's first letters.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace treenodeclick {

inline void Click(QTreeWidget* ATree, const QString& ACaption)
{
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) {
        if ((*it)->text(0) != ACaption)
            continue;
        ATree->scrollToItem(*it);
        const QRect r = ATree->visualItemRect(*it);
        QTest::mouseClick(ATree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
        return;
    }
    ADD_FAILURE() << "no node " << ACaption.toStdString();
}

} // namespace treenodeclick
