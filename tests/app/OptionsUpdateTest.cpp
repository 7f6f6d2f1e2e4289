#include "app/OptionsUpdate.h"
#include "app/Sys.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace optionsupdatetest_detail {

QString Sections(const TCustomIniFile& ini)
{
    TStringList list;
    ini.ReadSections(list);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names.append(list[i]);
    return names.join("|");
}

} // namespace optionsupdatetest_detail

TEST(OptionsUpdate, OldColumnWidthSectionsBecomeOneLinePerGrid)
{
    TMemIniFile ini;
    ini.SetText("[Main]\r\nLaunchCount=3\r\n"
                "[S.Grid1.ColumnWidths]\r\nA=10\r\nB=20\r\n"
                "[JxcDlgBuy.frmList.grid1.columnwidths]\r\nName=80\r\n"
                "[Empty.Grid1.ColumnWidths]\r\n");
    ASSERT_TRUE(TOptionsUpdate_All::Update_All(ini, QString()));

    EXPECT_EQ(ini.ReadString("OptionsVersion", "7.52", ""), "1");
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnWidths", "S.Grid1", ""), "A=10,B=20");
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnWidths", "JxcDlgBuy.frmList.grid1", ""), "Name=80");
    EXPECT_FALSE(ini.ValueExists("DBGrid.ColumnWidths", "Empty.Grid1"));
    EXPECT_EQ(optionsupdatetest_detail::Sections(ini), "Main|OptionsVersion|DBGrid.ColumnWidths");

    // The marker stops a second run.
    ini.WriteString("X.Grid1.ColumnWidths", "C", "5");
    EXPECT_FALSE(TOptionsUpdate_All::Update_All(ini, QString()));
    EXPECT_TRUE(ini.SectionExists("X.Grid1.ColumnWidths"));
}

TEST(OptionsUpdate, ExistingTargetSectionsAreKeptButOldPlacesStillGo)
{
    TMemIniFile ini;
    ini.SetText("[DBGrid.ColumnWidths]\r\nKeep=C=1\r\n"
                "[S.Grid1.ColumnWidths]\r\nA=10\r\n"
                "[DBGrid.ColumnOrders]\r\nG=1,2\r\n"
                "[JxcDBGridColumnOrders]\r\nG=9,8\r\nH=3\r\n"
                "[PageControls.ActivePageIndex]\r\nF.P.ActivePageIndex=1\r\n"
                "[JxcPageControlDetails]\r\nOld=2\r\n");
    TOptionsUpdate_752::UpdateOldVersionTo752(ini, QString(), 8.03);
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnWidths", "Keep", ""), "C=1");
    EXPECT_FALSE(ini.ValueExists("DBGrid.ColumnWidths", "S.Grid1"));
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnOrders", "G", ""), "1,2");
    EXPECT_FALSE(ini.ValueExists("DBGrid.ColumnOrders", "H"));
    EXPECT_FALSE(ini.ValueExists("PageControls.ActivePageIndex", "Old"));
    EXPECT_EQ(optionsupdatetest_detail::Sections(ini),
        "DBGrid.ColumnWidths|DBGrid.ColumnOrders|PageControls.ActivePageIndex");
}

TEST(OptionsUpdate, SectionsAreCopiedWhenTheTargetIsMissing)
{
    TMemIniFile ini;
    ini.SetText("[JxcDBGridColumnOrders]\r\nG=9,8\r\nH=3\r\n"
                "[JxcPageControlDetails]\r\nJxcDlgSales.PageControlDetails.ActivePageIndex=2\r\n");
    TOptionsUpdate_752::UpdateOldVersionTo752(ini, QString(), 8.03);
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnOrders", "G", ""), "9,8");
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnOrders", "H", ""), "3");
    EXPECT_EQ(
        ini.ReadString("PageControls.ActivePageIndex", "JxcDlgSales.PageControlDetails.ActivePageIndex", ""),
        "2");
    EXPECT_FALSE(ini.SectionExists("JxcDBGridColumnOrders"));
    EXPECT_FALSE(ini.SectionExists("JxcPageControlDetails"));
}

TEST(OptionsUpdate, OldVersionsCopyButKeepTheOldPlaces)
{
    TMemIniFile ini;
    ini.SetText("[S.Grid1.ColumnWidths]\r\nA=10\r\n[JxcGeneral]\r\nSalesDialogLeft=5\r\n");
    TOptionsUpdate_752::UpdateOldVersionTo752(ini, QString(), 7.8);
    EXPECT_EQ(ini.ReadString("DBGrid.ColumnWidths", "S.Grid1", ""), "A=10");
    EXPECT_TRUE(ini.SectionExists("S.Grid1.ColumnWidths"));
    EXPECT_TRUE(ini.ValueExists("JxcGeneral", "SalesDialogLeft"));
}

TEST(OptionsUpdate, DialogBoundsMoveOnlyWhenNotAllZero)
{
    TMemIniFile ini;
    ini.SetText(
        "[JxcGeneral]\r\nLastFrxPrinterName1=HP\r\n"
        "SalesDialogLeft=10\r\nSalesDialogTop=20\r\nSalesDialogWidth=600\r\nSalesDialogHeight=400\r\n"
        "PurchaseDialogLeft=0\r\nPurchaseDialogTop=0\r\nPurchaseDialogWidth=0\r\nPurchaseDialogHeight=0\r\n"
        "ProductionDialogTop=7\r\n");
    TOptionsUpdate_752::UpdateOldVersionTo752(ini, QString(), 8.03);
    EXPECT_EQ(ini.ReadString("Dialog.Wect", "JxcDlgSales", ""), "Left=10,Top=20,Width=600,Height=400");
    EXPECT_FALSE(ini.ValueExists("Dialog.Wect", "JxcDlgPurchase"));
    EXPECT_FALSE(ini.ValueExists("Dialog.Wect", "JxcDlgQuotation"));
    EXPECT_EQ(ini.ReadString("Dialog.Wect", "JxcDlgProduction", ""), "Left=0,Top=7,Width=0,Height=0");
    TStringList keys;
    ini.ReadSection("JxcGeneral", keys);
    ASSERT_EQ(keys.Count(), 1);
    EXPECT_EQ(keys[0], "LastFrxPrinterName1");
}

TEST(OptionsUpdate, DetailGridWidthsComeFromTheStatesTextAndTheOldEditorSection)
{
    const QString states = "[WdGrid_TJxcDlgSales.frmDetail.Grid1]\r\n"
                           "Count=3\r\n0@FieldName=GoodsName\r\n0@Width=120\r\n"
                           "1@FieldName=Qty\r\n1@Width=0\r\n"
                           "2@FieldName=Price\r\n2@Width=60\r\n"
                           "[WdGrid_TJxcDlgPurchase.frmDetail.Grid1]\r\n"
                           "Count=2000000000\r\n0@FieldName=Name\r\n0@Width=50\r\n"
                           "[WdGrid_TJxcDlgQuotation.frmDetail.Grid1]\r\nCount=1\r\n0@Width=50\r\n";
    TMemIniFile ini;
    ini.SetText(
        "[Jxc.DetailEditor]\r\nTJxcDlgPurchase.frmDetail.Grid1=Name=70\r\nTJxcDlgSales.frmDetail.Grid1=\r\n");
    TOptionsUpdate_752::UpdateOldVersionTo752(ini, states, 8.03);

    const QString section = "EditGrid.ColumnWidths";
    EXPECT_EQ(ini.ReadString(
                  section, "JxcDlgSales.JxcFrameDetailEditorForSales.FrameEditGrid_ForJxcGoods.Grid1", ""),
        "GoodsName=120,Price=60");
    EXPECT_EQ(ini.ReadString(section,
                  "JxcDlgPurchase.JxcFrameDetailEditorForPurchase.FrameEditGrid_ForJxcGoods.Grid1", ""),
        "Name=70");
    EXPECT_FALSE(ini.ValueExists(
        section, "JxcDlgQuotation.JxcFrameDetailEditorForQuotation.FrameEditGrid_ForJxcGoods.Grid1"));
    EXPECT_FALSE(ini.SectionExists("Jxc.DetailEditor"));
}

TEST(OptionsUpdate, ProgramOptionsFileIsUpgradedOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TApplicationHelper::SetExeName(dir.filePath("ParcelPrinter"));
    const QString path = dir.filePath("Options_ParcelPrinter.ini");

    // A new options file gets only the marker.
    TOptionsUpdate_All::Update_All();
    {
        TMemIniFile ini(path);
        EXPECT_EQ(ini.GetLines(), QStringList({"[OptionsVersion]", "7.52=1"}));
    }

    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[S.Grid1.ColumnWidths]\r\nA=10\r\nB=20\r\n");
    }
    TOptionsUpdate_All::Update_All();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray once = f.readAll();
    f.close();
    EXPECT_EQ(QString::fromUtf8(once).split("\r\n", Qt::SkipEmptyParts),
        QStringList({"[OptionsVersion]", "7.52=1", "[DBGrid.ColumnWidths]", "S.Grid1=A=10,B=20"}));

    TOptionsUpdate_All::Update_All();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), once);
    f.close();

    // The start-up run reads the old detail-grid widths from the loaded settings.
    ASSERT_TRUE(QFile::remove(path));
    TSys sys;
    sys.StatesText = "[WdGrid_TJxcDlgSales.frmDetail.Grid1]\r\nCount=1\r\n0@FieldName=Qty\r\n0@Width=40\r\n";
    TSys* savedSys = SysSlot();
    SysSlot() = &sys;
    TOptionsUpdate_All::Update_All();
    SysSlot() = savedSys;
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("EditGrid.ColumnWidths",
                  "JxcDlgSales.JxcFrameDetailEditorForSales.FrameEditGrid_ForJxcGoods.Grid1", ""),
        "Qty=40");
    TApplicationHelper::SetExeName(QString());
}
