// Every window the code can open has its row: the part of the walk that
// opens it, or why the walk does not reach it. A window class added later
// without a row, or a row whose class is gone, fails here; a part that no
// longer opens a window its row names fails in the walk.

#include "WindowClasses.h"

#include "support/TestFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

TEST(WindowClasses, EachWindowOfTheCodeIsWalkedOrSaysWhyNot)
{
    const QString root = QDir::cleanPath(TestFixturePath(QStringLiteral("/../../..")));
    const QStringList inCode = windowclasses::InCode(root);
    ASSERT_GT(inCode.size(), 100) << root.toStdString();
    const QList<windowclasses::TWindowRow>& rows = windowclasses::Rows();
    const auto rowOf = [&](const QString& AClass) {
        return std::find_if(rows.begin(), rows.end(),
            [&](const windowclasses::TWindowRow& ARow) { return AClass == QLatin1String(ARow.Class); });
    };
    QStringList names;
    for (const QString& one : inCode) {
        QString name = one;
        name.remove(QLatin1Char('*'));
        names << name;
        const auto row = rowOf(name);
        if (row == rows.end()) {
            ADD_FAILURE() << "a window class without a row (the walk's part that opens it, or why not): "
                          << name.toStdString();
            continue;
        }
        // Not reached: the window, its command and the reason named.
        EXPECT_TRUE(row->Part || QString::fromUtf16(row->Why).size() > 8) << name.toStdString();
    }
    for (const windowclasses::TWindowRow& row : rows)
        EXPECT_TRUE(names.contains(QLatin1String(row.Class)))
            << "a row for a window class the code no longer has: " << row.Class;
}
