// The object registry and the application context: creation order, the
// steps between places, freeing in reverse and empty globals afterwards.

#include "app/App.h"
#include "app/AppSingletons.h"
#include "app/Employee.h"
#include "app/LangDataSet.h"
#include "app/ManualConfig.h"
#include "app/Options.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "app/VarMan.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/ApplicationHelper.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace coresingletonstest {

// Checks the registry that owns the global objects, first alone and then through the application's
// numbered places. Probes append "+name" when built and "-name" when destroyed to one log shared
// by the tests, so comparing the log proves the order of creation and freeing. The fixture points
// the program path at a temporary folder and resets the creators around each of its tests. Because
// the log outlives a test, it has to be cleared before a new sequence is recorded.
std::vector<QString>& Events()
{
    static std::vector<QString> e;
    return e;
}

struct Probe {
    // The body reads name, because AName has already been moved from.
    explicit Probe(QString AName)
        : name(std::move(AName))
    {
        Events().push_back(QStringLiteral("+") + name);
    }
    ~Probe() { Events().push_back(QStringLiteral("-") + name); }
    QString name;
};

TEST(CoreVarManTest, NullObjectLeavesSlotEmptyAndAddsNothing)
{
    TVarMan man;
    Probe* slot = reinterpret_cast<Probe*>(quintptr(0x10)); // stale value is cleared
    EXPECT_EQ(man.AddObject<Probe>(nullptr, slot), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(man.Count(), 0);
}

TEST(CoreVarManTest, ClearFreesInReverseAndEmptiesEverySlot)
{
    Events().clear();
    // The slots are declared outside the block because the registry writes null into them, and
    // they are read after it is destroyed.
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* c = nullptr;
    {
        TVarMan man;
        EXPECT_EQ(man.AddObject(new Probe(QStringLiteral("a")), a), a);
        man.AddObject(new Probe(QStringLiteral("b")), b);
        man.AddObject(new Probe(QStringLiteral("c")), c);
        EXPECT_EQ(man.Count(), 3);
        // An object is identified by the address of its slot, not by the object's own address.
        EXPECT_TRUE(man.Contains(&b));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->name, QStringLiteral("b"));

        b = nullptr; // someone emptied a global already: nothing to free there
        man.Clear();
        EXPECT_EQ(man.Count(), 0);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(c, nullptr);
        // The destructor after Clear frees nothing twice.
    }
    // There is no "-b": the registry frees what a slot holds at that moment, and b was already
    // null. The log is read after the block, so a second freeing by the destructor would show as
    // an extra entry.
    EXPECT_EQ(Events(),
        (std::vector<QString> {QStringLiteral("+a"), QStringLiteral("+b"), QStringLiteral("+c"),
            QStringLiteral("-c"), QStringLiteral("-a")}));
}

class CoreSingletonsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The program itself need not exist at this path; its folder is where the test puts
    // ManualConfig.ini. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
        TAppSingletons::ResetCreators();
        Events().clear();
    }
    // Runs even when an assertion ended the test early, so created globals don't leak into the
    // next test. After a test that freed them itself, the first call does nothing.
    void TearDown() override
    {
        TAppSingletons::FreeGlobalSingletons();
        TAppSingletons::ResetCreators();
        TApplicationHelper::SetExeName(QString());
    }
    static void AddProbe(TGlobalSingleton APlace)
    {
        // Static, because the registry keeps using the slots after this function returns. The
        // extra element lets a place number serve as index directly, up to 29, with 0 unused.
        static Probe* probeSlots[TAppSingletons::PlaceCount + 1] = {};
        const QString name = TAppSingletons::PlaceName(APlace);
        Probe*& slot = probeSlots[int(APlace)];
        // The creator runs later, so name is copied; slot may be captured by reference because it
        // refers to a static element.
        TAppSingletons::RegisterCreator(APlace, [name, &slot](TVarMan& m) {
            // Record whether the application object exists when this place is created.
            Events().push_back(QStringLiteral("App=%1").arg(App() ? 1 : 0));
            m.AddObject(new Probe(name), slot);
        });
    }
};

TEST_F(CoreSingletonsTest, PlaceNames)
{
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton::Software), QStringLiteral("Software"));
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton::AnyDB), QStringLiteral("AnyDB"));
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton::EmployeeList), QStringLiteral("EmployeeList"));
    EXPECT_EQ(int(TGlobalSingleton::DirectEwbCompanyList), 29);
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton::DirectEwbCompanyList),
        QStringLiteral("DirectEwbCompanyList"));
    // Numbers just outside the places, 0 and 30, give an empty name.
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton(0)), QString());
    EXPECT_EQ(TAppSingletons::PlaceName(TGlobalSingleton(30)), QString());
}

TEST_F(CoreSingletonsTest, CreatesAllCoreObjectsWithTheirSteps)
{
    // Must be written and closed before the objects are created, since the configuration is read
    // during creation.
    QFile ini(dir.filePath(QStringLiteral("ManualConfig.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\r\nEnableJxcFileLog=0\r\n[Maker]\r\nSoftwareName=岚杉·测试打印\r\n");
    ini.close();

    EXPECT_FALSE(TAppSingletons::HasCreator(TGlobalSingleton::DmMain)); // a later subsystem's place
    ASSERT_TRUE(TAppSingletons::CreateGlobalSingletons());
    EXPECT_FALSE(TAppSingletons::CreateGlobalSingletons()); // once only
    ASSERT_NE(VarMan(), nullptr);

    ASSERT_NE(Software(), nullptr);
    EXPECT_EQ(Software()->SoftwareName, QStringLiteral("岚杉·测试打印")); // Init_ByCompiler ran
    ASSERT_NE(Copyright(), nullptr);
    ASSERT_NE(ManualConfig(), nullptr);
    EXPECT_FALSE(ManualConfig()->EnableJxcFileLog); // read right after creation
    ASSERT_NE(DmDB(), nullptr);
    ASSERT_NE(AppAnyDB(), nullptr);
    // While the registered object exists, AnyDB() returns it, and it shares the connection of
    // DmDB.
    EXPECT_EQ(&AnyDB(), AppAnyDB());
    EXPECT_EQ(AnyDB().Connection(), DmDB()->Connection());
    EXPECT_GT(AnyDB().VarcharFieldList().Count(), 0);
    ASSERT_NE(LangDataSetMan(), nullptr);
    EXPECT_NE(LangDataSetMan()->FindDataSet(QStringLiteral("BaseFrameSalesGrid\\\\cdsMain")), nullptr);
    ASSERT_NE(App(), nullptr);
    EXPECT_EQ(App()->CurrentEmployeeName, QStringLiteral("none"));
    EXPECT_NE(Sys(), nullptr);
    EXPECT_NE(Options(), nullptr);
    EXPECT_NE(EmployeeList(), nullptr);

    TAppSingletons::FreeGlobalSingletons();
    EXPECT_EQ(VarMan(), nullptr);
    EXPECT_EQ(Software(), nullptr);
    EXPECT_EQ(Copyright(), nullptr);
    EXPECT_EQ(ManualConfig(), nullptr);
    EXPECT_EQ(DmDB(), nullptr);
    EXPECT_EQ(AppAnyDB(), nullptr);
    EXPECT_EQ(LangDataSetMan(), nullptr);
    EXPECT_EQ(App(), nullptr);
    EXPECT_EQ(Sys(), nullptr);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_EQ(EmployeeList(), nullptr);
    // AnyDB() is the process's own unbound object again.
    EXPECT_EQ(AnyDB().Connection(), nullptr);
    TAppSingletons::FreeGlobalSingletons(); // a second call does nothing
}

TEST_F(CoreSingletonsTest, PlacesRunInOrderAndFreeInReverse)
{
    AddProbe(TGlobalSingleton::DmMain); // 4: before App
    AddProbe(TGlobalSingleton::TestOutput); // 13: after App
    AddProbe(TGlobalSingleton::DirectEwbCompanyList); // 29
    ASSERT_TRUE(TAppSingletons::CreateGlobalSingletons());
    // Each creator logs App before building its probe. Place 4 runs before App at place 10 and
    // logs 0; places 13 and 29 run after it and log 1.
    EXPECT_EQ(Events(),
        (std::vector<QString> {QStringLiteral("App=0"), QStringLiteral("+DmMain"), QStringLiteral("App=1"),
            QStringLiteral("+TestOutput"), QStringLiteral("App=1"),
            QStringLiteral("+DirectEwbCompanyList")}));
    Events().clear();

    TAppSingletons::FreeGlobalSingletons();
    EXPECT_EQ(Events(),
        (std::vector<QString> {QStringLiteral("-DirectEwbCompanyList"), QStringLiteral("-TestOutput"),
            QStringLiteral("-DmMain")}));
    EXPECT_EQ(App(), nullptr);
}

TEST_F(CoreSingletonsTest, AppIsFreedBeforeEarlierPlaces)
{
    // A probe at place 4 checks, while it is freed, that App (place 10) is gone already
    // and Copyright (place 2) is still there.
    struct OrderProbe {
        ~OrderProbe()
        {
            Events().push_back(
                QStringLiteral("App=%1 Copyright=%2").arg(App() ? 1 : 0).arg(Copyright() ? 1 : 0));
        }
    };
    TAppSingletons::RegisterCreator(TGlobalSingleton::DmMain, [](TVarMan& m) {
        // Static for the same reason as the probe slots: it is cleared long after the creator has
        // returned.
        static OrderProbe* slot = nullptr;
        m.AddObject(new OrderProbe, slot);
    });
    ASSERT_TRUE(TAppSingletons::CreateGlobalSingletons());
    TAppSingletons::FreeGlobalSingletons();
    EXPECT_EQ(Events(), std::vector<QString> {QStringLiteral("App=0 Copyright=1")});
}

} // namespace coresingletonstest
