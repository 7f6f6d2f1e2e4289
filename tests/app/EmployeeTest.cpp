// Employees: the permission text, the rights of the current employee by
// role, the employee list, and passwords that never reach the database in
// the clear.

#include "app/Employee.h"
#include "app/App.h"
#include "app/PasswordHash.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/firebird/FbStatement.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "shell/DlgChangeEmployeePassword.h"
#include "shell/FormEmployee.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "ui/EmployeeWidgets.h"
#include "utils/widgets/ComboBoxHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QHeaderView>

#include <gtest/gtest.h>

#include <utility>

namespace employeetest_detail {

using Flags = TEmployeePermissonRecord;

// A full-schema database installed as AnyDB(), an application object and
// an employee list in their slots, and a scripted UI.
class EmployeeDb : public ::testing::Test {
protected:
    // The order matters: the temporary database must exist before its path is used, and the
    // connection is bound before the database is opened. A fatal failure here skips the test body,
    // but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        // SetAnyDB hands back the database installed before, which TearDown puts in place again.
        previousDb = SetAnyDB(&db);
    }
    void TearDown() override { SetAnyDB(previousDb); }

    // A row as an older program wrote it: password in the clear, no hash.
    void AddEmployee(int AID, const QString& AName, const QString& AClearPassword,
        const QString& APermissionText = QString())
    {
        TAnyDBBindValues values;
        // Inside this helper AName is the name of the bind parameter and hides the employee's name
        // of the outer function.
        auto bind = [&values](const char* AName, const QVariant& AValue) {
            TAnyDBBindValue v;
            v.FieldName = QLatin1String(AName);
            v.Value = AValue;
            values.Set(QLatin1String(AName), v);
        };
        bind("ID", AID);
        bind("NAME", AName);
        bind("PW", AClearPassword);
        bind("PERM", APermissionText);
        // Plain SQL goes round the application's own password code, which is how a clear password
        // gets into the table. The quoted column name is case sensitive in Firebird and must stay
        // in upper case.
        connection.ExecSql(QStringLiteral("insert into t_Employee (EmployeeID, EmployeeName, \"PASSWORD\", "
                                          "PasswordMD5, PermissionText) values (:ID, :NAME, :PW, '', :PERM)"),
            values);
    }

    // Returns the first column of the first row. Without a row the QVariant stays invalid and
    // reads as 0 or as empty text, so an "is empty" check on the result does not prove that the
    // row exists.
    QVariant Scalar(const QString& ASql)
    {
        QVariant v;
        connection.OpenSql(ASql, TAnyDBBindValues(), [&v](fb::Statement& st) {
            if (st.fetch())
                v = st.value(0);
        });
        return v;
    }

    // Changes the application object that appSlot has installed; the permission checks read role
    // and current employee from there.
    void SetRole(TAppDeployment ARole, int ACurrentEmployeeID)
    {
        app.FAppDeployment = ARole;
        app.CurrentEmployeeID = ACurrentEmployeeID;
    }

    ScriptedUi ui;
    // Members are destroyed in reverse order, so the declaration order is a rule: the database
    // file outlives the connection, the connection outlives the db bound to it, and the slots go
    // before the app and list they point to.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TApp app;
    TEmployeeList list;
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    ScopedSlot<TEmployeeList> listSlot {EmployeeListSlot(), &list};
    // Null until SetUp has got as far as SetAnyDB, so TearDown has a defined value to install even
    // when SetUp stopped early.
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

// --- permission text ---

TEST(EmployeePermissionText, MissingKeysGrantAndStoredZeroesDeny)
{
    struct Case {
        const char* Text;
        Flags Expected;
    };
    Flags all;
    all.SetAll(true);
    Flags noDelete = all;
    noDelete.AllowDeleteOrder = false;
    // A default record denies everything, so setting one flag gives exactly that one right.
    Flags onlyCost;
    onlyCost.AllowShowCost = true;
    // Only a key in [General] with a stored 0 denies. A key in another section is ignored, section
    // and key names match in any case, blanks around "=" do not matter, and an empty value still
    // grants.
    const Case cases[] = {
        {"", all},
        {"[Other]\r\nAllowShowCost=0\r\n", all},
        {"[General]\r\nAllowDeleteOrder=0\r\n", noDelete},
        {"[general]\r\nallowdeleteorder = 0\r\nAllowShowCost=\r\n", noDelete},
        {"[General]\r\nAllowShowCost=1\r\nAllowShowPurchase=0\r\nAllowShowStat=0\r\nAllowShowIncome=0\r\n"
         "AllowExportExcel=0\r\nAllowCorrectGoodsQty=0\r\nAllowDeleteOrder=0\r\nAllowModifyOrder=0\r\n",
            onlyCost},
    };
    for (const Case& c : cases) {
        // A fresh record has every flag off, yet the empty text must yield all of them: BreakText
        // has to set the flags of missing keys too, not just those it finds.
        Flags parsed;
        parsed.BreakText(QString::fromUtf8(c.Text));
        EXPECT_EQ(parsed, c.Expected) << c.Text;
    }
}

TEST(EmployeePermissionText, ToTextWritesTheEightKeysInOrderAndReadsBack)
{
    Flags flags;
    flags.AllowShowPurchase = true;
    flags.AllowModifyOrder = true;
    EXPECT_EQ(flags.ToText(),
        u"[General]\r\nAllowShowCost=0\r\nAllowShowPurchase=1\r\nAllowShowStat=0\r\nAllowShowIncome=0\r\n"
        "AllowExportExcel=0\r\nAllowCorrectGoodsQty=0\r\nAllowDeleteOrder=0\r\nAllowModifyOrder=1\r\n"_qs);
    Flags back;
    // Starts with every right granted, so the six zeroes in the text must really clear their flags
    // for the comparison to hold.
    back.SetAll(true);
    back.BreakText(flags.ToText());
    EXPECT_EQ(back, flags);
}

// This default differs from that of an empty permission text, which grants everything. Only an
// object that was never loaded has these two rights alone.
TEST(EmployeePermissionText, ANewEmployeeMaySeeCostAndStatisticsOnly)
{
    Flags expected;
    expected.AllowShowCost = true;
    expected.AllowShowStat = true;
    EXPECT_EQ(TEmployee().FPermisson, expected);
}

// --- list and loading ---

TEST_F(EmployeeDb, ListLoadsEveryRowWithItsRightsAndFindsById)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    // ID 2 is left out on purpose, so that the search below meets a gap between existing IDs.
    AddEmployee(3, u"小王"_qs, u""_qs, u"[General]\r\nAllowDeleteOrder=0\r\n"_qs);
    ASSERT_TRUE(list.LoadRecords_All());
    ASSERT_EQ(list.Count(), 2);
    const TEmployee* wang = list.Find_ByEmployeeID(3);
    ASSERT_NE(wang, nullptr);
    EXPECT_EQ(wang->EmployeeName, u"小王"_qs);
    EXPECT_FALSE(wang->FPermisson.AllowDeleteOrder);
    EXPECT_TRUE(wang->FPermisson.AllowModifyOrder);
    Flags all;
    all.SetAll(true);
    EXPECT_EQ(list.Find_ByEmployeeID(1)->FPermisson, all); // empty text: every right
    EXPECT_EQ(list.Find_ByEmployeeID(2), nullptr);

    AddEmployee(4, u"小李"_qs, u""_qs);
    ASSERT_TRUE(list.LoadRecords_All()); // a reload starts afresh
    // Rows 1, 3 and 4. A reload that appended would give 2 + 3 = 5.
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(EmployeeDb, LoadByIdReplacesTheRowAndKeepsTheObjectWhenMissing)
{
    AddEmployee(2, u"小张"_qs, u""_qs, u"[General]\r\nAllowShowCost=0\r\n"_qs);
    TEmployee employee;
    ASSERT_TRUE(employee.DB_LoadByID(2));
    EXPECT_EQ(employee.EmployeeName, u"小张"_qs);
    EXPECT_FALSE(employee.FPermisson.AllowShowCost);
    // A new TEmployee lacks this right, so finding it set shows that the load replaced the
    // defaults by the rights in the stored text.
    EXPECT_TRUE(employee.FPermisson.AllowShowIncome);
    EXPECT_FALSE(employee.DB_LoadByID(9));
    // The failed load of 9 has returned false and left the employee loaded before untouched.
    EXPECT_EQ(employee.EmployeeID, 2);
    EXPECT_EQ(TEmployeeDB::GetEmployeeName_ByEmployeeID(2), u"小张"_qs);
    EXPECT_TRUE(TEmployeeDB::GetEmployeeName_ByEmployeeID(9).isEmpty());
}

TEST_F(EmployeeDb, ComboBoxesListEveryoneOrOnlyEmployeeOne)
{
    AddEmployee(1, u"操作员001"_qs, u""_qs);
    AddEmployee(5, u"小王"_qs, u""_qs);
    QComboBox box;
    // An old entry that filling must remove; if it stayed, the count below would be 3.
    box.addItem(u"stale"_qs);
    TEmployeeComboBox::FillCbo(&box);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), u"小王"_qs);
    EXPECT_EQ(box.currentIndex(), 0);
    box.setCurrentIndex(1);
    // The ID belongs to the item and is not its position: index 1 gives employee 5.
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 5);

    // Refills the same box while its second item is selected; the selection must move to the only
    // entry left.
    TEmployeeComboBox::FillCbo_1(&box);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), u"操作员001"_qs);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 1);
}

// --- rights of the current employee ---

TEST_F(EmployeeDb, RightsDependOnRoleAndTheCurrentEmployee)
{
    AddEmployee(1, u"操作员001"_qs, u""_qs);
    AddEmployee(2, u"小王"_qs, u""_qs, u"[General]\r\nAllowDeleteOrder=0\r\n"_qs);
    ASSERT_TRUE(list.LoadRecords_All());
    struct Case {
        TAppDeployment Role;
        int Employee;
        bool Delete;
        bool Modify;
    };
    // A single installation grants everything, even to the unknown employee 42. The other roles go
    // by the employee's flags: employee 2 lacks only deletion, and employee 1 has empty permission
    // text and therefore every right.
    const Case cases[] = {
        {TAppDeployment::adSingle, 2, true, true},
        {TAppDeployment::adSingle, 42, true, true},
        {TAppDeployment::adLanClient, 2, false, true},
        {TAppDeployment::adLanMaster, 2, false, true},
        {TAppDeployment::adLanClient, 1, true, true},
        {TAppDeployment::adLanClient, 42, false, false}, // unknown employee: nothing
        {TAppDeployment::adMaker, 2, false, true},
    };
    for (const Case& c : cases) {
        SetRole(c.Role, c.Employee);
        // Only a label for failure output: role number times 100 plus employee ID.
        SCOPED_TRACE(int(c.Role) * 100 + c.Employee);
        EXPECT_EQ(TEmployeePermissionUI::AllowDeleteOrder(), c.Delete);
        EXPECT_EQ(TEmployeePermissionUI::AllowModifyOrder(), c.Modify);
        // Cleared on each turn, so that the message counted below can only come from the one Check
        // call. The Allow functions answer silently; the Check functions also tell the user.
        ui.Messages.clear();
        EXPECT_EQ(TEmployeePermissionUI::Check_AllowDeleteOrder(nullptr), c.Delete);
        if (c.Delete) {
            EXPECT_TRUE(ui.Messages.isEmpty());
        } else {
            ASSERT_EQ(ui.Messages.size(), 1);
            EXPECT_EQ(ui.Messages[0].Text, u"您没有操作本功能的权限！"_qs);
            EXPECT_TRUE(ui.Messages[0].Caption.isEmpty());
            EXPECT_EQ(ui.Messages[0].Flags, 16);
        }
    }
}

TEST_F(EmployeeDb, EachCheckAsksItsOwnFlag)
{
    using Check = bool (*)(QWidget*);
    // Pairs each flag with the check that must ask it. The cost right is not in this table; the
    // grid column test below covers it.
    const std::pair<bool Flags::*, Check> checks[] = {
        {&Flags::AllowShowPurchase, &TEmployeePermissionUI::Check_AllowShowPurchase},
        {&Flags::AllowShowStat, &TEmployeePermissionUI::Check_AllowShowStat},
        {&Flags::AllowShowIncome, &TEmployeePermissionUI::Check_AllowShowIncome},
        {&Flags::AllowExportExcel, &TEmployeePermissionUI::Check_AllowExportExcel},
        {&Flags::AllowCorrectGoodsQty, &TEmployeePermissionUI::Check_AllowCorrectGoodsQty},
        {&Flags::AllowDeleteOrder, &TEmployeePermissionUI::Check_AllowDeleteOrder},
        {&Flags::AllowModifyOrder, &TEmployeePermissionUI::Check_AllowModifyOrder},
    };
    auto employee = std::make_unique<TEmployee>();
    employee->EmployeeID = 7;
    // The list takes ownership and returns a plain pointer, through which the rights can be
    // changed in place; the checks see each change at once.
    TEmployee* seven = list.Add(std::move(employee));
    SetRole(TAppDeployment::adLanClient, 7);
    for (const auto& [flag, check] : checks) {
        // All rights are given back before one is taken away. Otherwise the missing ones would add
        // up and the second turn would count two refusals.
        seven->FPermisson.SetAll(true);
        seven->FPermisson.*flag = false;
        int refused = 0;
        // Every check is asked with one flag missing. Exactly one refusal shows that no other
        // check reads this flag, and the last line of the loop shows that the refusal came from
        // the right one; a swapped pair would fail there.
        for (const auto& [other, otherCheck] : checks)
            refused += otherCheck(nullptr) ? 0 : 1;
        EXPECT_EQ(refused, 1);
        EXPECT_FALSE(check(nullptr));
    }
}

TEST_F(EmployeeDb, CostColumnsHideOnlyWithoutTheRight)
{
    auto employee = std::make_unique<TEmployee>();
    employee->EmployeeID = 2;
    TEmployee* two = list.Add(std::move(employee));
    SetRole(TAppDeployment::adLanClient, 2);
    // Both grids get the same columns, so the two functions can be told apart by what each of them
    // hides.
    auto makeGrid = [](TDBGridEh& AGrid) {
        for (const char* name :
            {"GoodsName", "CostPrice", "Calc_StockMoney", "GoodsCostMoney", "OtherCostMoney", "Profit"})
            AGrid.AddColumn(QLatin1String(name));
    };
    TDBGridEh goods, sales;
    makeGrid(goods);
    makeGrid(sales);
    // A default TEmployee may see costs, so this first call must leave the grid as it is.
    TEmployeePermissionUI::TryHideColumn_ForGoods(&goods);
    EXPECT_TRUE(TDBGridEhHelper::IsColumnVisible(&goods, u"CostPrice"_qs));

    two->FPermisson.AllowShowCost = false;
    // The two functions hide different sets: the goods grid loses CostPrice and Calc_StockMoney
    // but keeps Profit, while the sales grid loses Profit and the two cost amounts but keeps
    // CostPrice.
    TEmployeePermissionUI::TryHideColumn_ForGoods(&goods);
    TEmployeePermissionUI::TryHideColumn_ForSales(&sales);
    EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(&goods, u"CostPrice"_qs));
    EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(&goods, u"Calc_StockMoney"_qs));
    EXPECT_TRUE(TDBGridEhHelper::IsColumnVisible(&goods, u"Profit"_qs));
    for (const char* name : {"GoodsCostMoney", "OtherCostMoney", "Profit"})
        EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(&sales, QLatin1String(name))) << name;
    EXPECT_TRUE(TDBGridEhHelper::IsColumnVisible(&sales, u"CostPrice"_qs));
    EXPECT_TRUE(TDBGridEhHelper::IsColumnVisible(&sales, u"GoodsName"_qs));
}

TEST_F(EmployeeDb, WithoutApplicationObjectNothingIsAllowed)
{
    // Empties the slot the fixture filled. Without an application object there is no role or
    // employee to ask, and the answer must be a refusal, not a crash.
    AppSlot() = nullptr;
    EXPECT_FALSE(TEmployeePermissionUI::AllowShowCost());
    EXPECT_FALSE(TEmployeePermissionUI::Check_AllowShowStat(nullptr));
    // One message for two calls: AllowShowCost refuses silently, Check_AllowShowStat tells the
    // user.
    EXPECT_EQ(ui.Messages.size(), 1);
}

// --- passwords ---

TEST(EmployeePasswordHash, VerifiesOnlyTheSamePasswordAndFitsTheColumn)
{
    const QString stored = TPasswordHash::Make(u"abc!#"_qs);
    EXPECT_LE(stored.size(), 50);
    EXPECT_TRUE(TPasswordHash::IsHashText(stored));
    EXPECT_TRUE(TPasswordHash::Verify(u"abc!#"_qs, stored));
    EXPECT_FALSE(TPasswordHash::Verify(u"ABC!#"_qs, stored));
    EXPECT_FALSE(TPasswordHash::Verify(u""_qs, stored));
    // "!" and "#" are outside the stored alphabet, so a random salt cannot contain the clear text.
    EXPECT_FALSE(stored.contains(u"abc!#"_qs));
    EXPECT_NE(TPasswordHash::Make(u"abc!#"_qs), stored); // a fresh salt each time

    // With a given salt the result is repeatable, unlike that of Make. A salt of the wrong length,
    // here 3 bytes, gives an empty text instead of a hash.
    const QByteArray salt(TPasswordHash::SaltBytes, '\x5a');
    EXPECT_EQ(TPasswordHash::MakeWithSalt(u"密码"_qs, salt), TPasswordHash::MakeWithSalt(u"密码"_qs, salt));
    EXPECT_TRUE(TPasswordHash::MakeWithSalt(u"x"_qs, QByteArray(3, 'a')).isEmpty());
}

TEST(EmployeePasswordHash, AnythingButAStoredFormNeverVerifies)
{
    // The hash of an empty password, so each bad text below is tried with the password that fits
    // the good one; a refusal can then only be due to the text.
    const QString good = TPasswordHash::Make(QString());
    QString flipped = good;
    // An A becomes B and anything else becomes A, so the text is sure to change while its length
    // stays the same.
    flipped[flipped.size() - 2] = flipped.at(flipped.size() - 2) == u'A' ? u'B' : u'A';
    // In order: nothing, a clear password, a missing first character, a changed character, another
    // prefix, one separator too many, and the last part cut off.
    const QString bad[] = {
        QString(),
        u"958"_qs,
        good.mid(1),
        flipped,
        u"p9"_qs + good.mid(2),
        good + u"$"_qs,
        good.left(good.lastIndexOf(u'$')),
    };
    for (const QString& text : bad) {
        EXPECT_FALSE(TPasswordHash::Verify(QString(), text)) << text.toStdString();
    }
    EXPECT_TRUE(TPasswordHash::Verify(QString(), good));
    EXPECT_TRUE(TPasswordHash::ConstantTimeEquals("ab", "ab"));
    EXPECT_FALSE(TPasswordHash::ConstantTimeEquals("ab", "ac"));
    // A common beginning is not enough: "ab" and "abc" differ in length.
    EXPECT_FALSE(TPasswordHash::ConstantTimeEquals("ab", "abc"));
}

TEST_F(EmployeeDb, InitialAndEmptyPasswordsAreRecognisedInEitherStoredForm)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    AddEmployee(2, u"小王"_qs, u""_qs);
    AddEmployee(3, u"小李"_qs, u"9580"_qs);
    struct Case {
        int ID;
        bool Default;
        bool Empty;
    };
    // "9580" begins with the initial password "958", so comparing only the beginning would show up
    // as a wrong answer. Employee 4 has no row, and a missing row counts neither as default nor as
    // empty.
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, false, false}, {4, false, false}};
    // Runs the same table after each change of storage; the answers must not depend on the form in
    // which a password is stored.
    auto checkAll = [&](const char* AStage) {
        for (const Case& c : cases) {
            EXPECT_EQ(TEmployeeDB::PasswordIsDefault(c.ID), c.Default) << AStage << " " << c.ID;
            EXPECT_EQ(TEmployeeDB::PasswordIsEmpty(c.ID), c.Empty) << AStage << " " << c.ID;
        }
    };
    checkAll("clear");
    // The same passwords stored as hashes answer the same.
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(1, u"958"_qs));
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(2, u""_qs));
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(3, u"9580"_qs));
    checkAll("hashed");
    // The public passwords have one fixed text each: the same derivation
    // with a public salt, so a start compares texts instead of deriving.
    const QByteArray publicSalt("public password!");
    for (const QString& known : {u"958"_qs, u""_qs}) {
        const QString form = TEmployeeProcedure::StoredPasswordForm(known);
        EXPECT_EQ(form, TPasswordHash::MakeWithSalt(known, publicSalt));
        EXPECT_TRUE(TPasswordHash::IsCurrentForm(form));
    }
    // Compares 22 characters behind the three-character prefix, where the salt stands. A password
    // that is not public must not carry the public salt, which would show in the stored text.
    EXPECT_NE(TEmployeeProcedure::StoredPasswordForm(u"9580"_qs).mid(3, 22),
        TEmployeeProcedure::StoredPasswordForm(u"958"_qs).mid(3, 22));
    // Hashes written before (random salts for every password) still answer
    // right; a public one found so is rewritten to its fixed text.
    for (const auto& [id, password] : {std::pair(1, u"958"_qs), {2, u""_qs}, {3, u"9580"_qs}})
        connection.ExecSql(u"update t_Employee set PasswordMD5='%1' where EmployeeID=%2"_qs
                               .arg(u"p1"_qs + TPasswordHash::Make(password).mid(2))
                               .arg(id),
            TAnyDBBindValues());
    // This call does more than check: asking about a row with an older hash of a public password
    // also rewrites that row. The stored texts read below depend on it having run.
    checkAll("older hashes");
    // Reads the column directly, so that looking at the stored text does not itself go through the
    // password functions.
    const auto stored = [this](int AID) {
        return Scalar(u"select PasswordMD5 from t_Employee where EmployeeID=%1"_qs.arg(AID)).toString();
    };
    EXPECT_EQ(stored(1), TEmployeeProcedure::StoredPasswordForm(u"958"_qs));
    EXPECT_EQ(stored(2), TEmployeeProcedure::StoredPasswordForm(u""_qs));
    // Employee 3 keeps the older form, as neither question matches "9580" and so nothing gives the
    // code its clear text.
    EXPECT_TRUE(stored(3).startsWith(u"p1$"_qs)); // known only after its owner logs in
    checkAll("converted");
}

TEST_F(EmployeeDb, ANewPasswordIsStoredAsHashAndTheClearColumnEmptied)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(1, u"abc"_qs));
    EXPECT_TRUE(Scalar(u"select \"PASSWORD\" from t_Employee where EmployeeID=1"_qs).toString().isEmpty());
    const QString stored = Scalar(u"select PasswordMD5 from t_Employee where EmployeeID=1"_qs).toString();
    EXPECT_TRUE(TPasswordHash::Verify(u"abc"_qs, stored));
    EXPECT_TRUE(TEmployeeDB::PasswordIs(1, u"abc"_qs));
    // Passwords are case sensitive.
    EXPECT_FALSE(TEmployeeDB::PasswordIs(1, u"ABC"_qs));
    EXPECT_FALSE(TEmployeeDB::PasswordIsDefault(1));
}

TEST_F(EmployeeDb, NoClearPasswordIsLeftInTheDatabaseFile)
{
    // The clear column starts out empty, so the secret enters the database only through
    // DB_Update_Password.
    AddEmployee(1, u"操作员001"_qs, u""_qs);
    const QString secret = u"Zq7-Wv2xP9-kR"_qs;
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(1, secret));
    // Shows that the secret really was stored; a failed update would also leave no trace in the
    // file.
    ASSERT_TRUE(TEmployeeDB::PasswordIs(1, secret));
    // Both the database object and its connection are closed before the file is read, so that the
    // scan sees what was written out.
    ASSERT_TRUE(db.CloseConnection());
    connection.Close();
    QFile file(tempDb.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty read would make the checks for absence below pass without having looked at
    // anything.
    ASSERT_GT(bytes.size(), 0);
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    // The same search for the UTF-16 form, two bytes for each code unit, in case the text got into
    // the file in Qt's own encoding.
    EXPECT_FALSE(
        bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    // The scan can see the database's text at all: the name is there.
    EXPECT_TRUE(bytes.contains(u"操作员001"_qs.toUtf8()));
}

TEST_F(EmployeeDb, ConvertingAnOldClearPasswordKeepsItValid)
{
    AddEmployee(2, u"小王"_qs, u"Old-1"_qs);
    TEmployee employee;
    ASSERT_TRUE(employee.DB_LoadByID(2));
    // The object answers from the row it loaded, where the hash column is still empty.
    EXPECT_TRUE(employee.HasNoPasswordHash());
    ASSERT_TRUE(TEmployeeProcedure::DB_ConvertClearPassword(employee, u"Old-1"_qs));
    EXPECT_TRUE(Scalar(u"select \"PASSWORD\" from t_Employee where EmployeeID=2"_qs).toString().isEmpty());
    // Loaded again so that the checks below judge the stored row and not what the object held
    // before the conversion.
    ASSERT_TRUE(employee.DB_LoadByID(2));
    EXPECT_FALSE(employee.HasNoPasswordHash());
    EXPECT_TRUE(employee.PasswordMatches(u"Old-1"_qs));
    EXPECT_FALSE(employee.PasswordMatches(u"old-1"_qs));
}

TEST_F(EmployeeDb, StartUpConvertsEveryStoredClearPassword)
{
    AddEmployee(2, u"小王"_qs, u"958"_qs);
    AddEmployee(3, u"小李"_qs, u"Old-3"_qs);
    const int before = TEmployeeProcedure::DB_ConvertAllClearPasswords();
    EXPECT_GE(before, 2);
    // Nulls do not count here, since comparing null with <> is never true in SQL; only rows that
    // still hold some text would.
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee where \"PASSWORD\" <> ''"_qs).toInt(), 0);
    EXPECT_TRUE(TEmployeeDB::PasswordIsDefault(2));
    EXPECT_TRUE(TEmployeeDB::PasswordIs(3, u"Old-3"_qs));
    // The result is the number of converted rows, so a second run finds nothing left to do and
    // returns 0.
    EXPECT_EQ(TEmployeeProcedure::DB_ConvertAllClearPasswords(), 0);
}

TEST_F(EmployeeDb, AnOldClearPasswordStaysInFreedSpaceUntilOverwritten)
{
    // Documents the limit of converting: the scan above would see an old
    // row version (the reason the database is rewritten by a backup and
    // restore after an upgrade, not something this code can wipe).
    AddEmployee(2, u"小王"_qs, u"Legacy-Visible-77"_qs);
    ASSERT_TRUE(db.CloseConnection());
    connection.Close();
    QFile file(tempDb.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Legacy-Visible-77"));
}

// --- password dialog ---

TEST_F(EmployeeDb, PasswordDialogChecksOldPasswordMatchAndLength)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    SetRole(TAppDeployment::adSingle, 1);
    // Twenty characters is the longest password accepted; one more, tried below, is refused.
    const QString twenty(20, u'p');
    // Notes after each OK whether the dialog stayed open. The list is compared once Show has
    // returned.
    QStringList openAfter;
    modaldriver::WhenShown<TDlgChangeEmployeePassword>([&](TDlgChangeEmployeePassword* d) {
        EXPECT_EQ(d->EditEmployeeName->text(), u"操作员001"_qs);
        // Fills all three fields anew each time, because a refusal empties some of them.
        auto attempt = [&](const QString& AOld, const QString& ANew1, const QString& ANew2) {
            d->EditOld->setText(AOld);
            d->EditNew1->setText(ANew1);
            d->EditNew2->setText(ANew2);
            d->btnOK->click();
            openAfter << (d->isVisible() ? u"open"_qs : u"closed"_qs);
        };
        // Only the old password is wrong here. The dialog clears just that field, and the user
        // need not type the new password again.
        attempt(u"959"_qs, twenty, twenty);
        EXPECT_TRUE(d->EditOld->text().isEmpty());
        EXPECT_EQ(d->EditNew1->text(), twenty); // the new ones stay for a wrong old one
        // The old password is right and the new ones differ, so both new fields are cleared, as
        // the user cannot tell which of them was mistyped.
        attempt(u"958"_qs, u"abc"_qs, u"abd"_qs);
        EXPECT_TRUE(d->EditNew1->text().isEmpty() && d->EditNew2->text().isEmpty());
        // 21 characters in both fields: they match, so only the length can be the reason for the
        // refusal.
        attempt(u"958"_qs, twenty + u"p"_qs, twenty + u"p"_qs);
        attempt(u"958"_qs, twenty, twenty);
    });
    EXPECT_TRUE(TDlgChangeEmployeePassword_UI::Show(nullptr));
    EXPECT_EQ(openAfter, QStringList({u"open"_qs, u"open"_qs, u"open"_qs, u"closed"_qs}));
    QStringList texts;
    for (const ShownMessage& m : ui.Messages)
        texts << m.Text;
    // Three refusals in the order of the attempts, then the confirmation; a success is told to the
    // user as well.
    EXPECT_EQ(texts,
        QStringList({u"旧密码不正确，请重新输入！"_qs, u"两次输入的新密码不一致，请重新输入！"_qs,
            u"新密码太长，请重新输入！"_qs, u"密码修改成功，请牢记！"_qs}));
    EXPECT_EQ(ui.Messages.last().Flags, 64);
    EXPECT_TRUE(TEmployeeDB::PasswordIs(1, twenty));
    EXPECT_FALSE(TEmployeeDB::PasswordIsDefault(1));
}

TEST_F(EmployeeDb, PasswordDialogAcceptsAnEmptyPasswordAndNeedsACurrentEmployee)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    SetRole(TAppDeployment::adSingle, 1);
    // The two new password fields are never filled, so OK is pressed with both empty.
    modaldriver::WhenShown<TDlgChangeEmployeePassword>([](TDlgChangeEmployeePassword* d) {
        d->EditOld->setText(u"958"_qs);
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgChangeEmployeePassword_UI::Show(nullptr));
    // True only for an existing row with an empty password; a missing employee would answer false.
    EXPECT_TRUE(TEmployeeDB::PasswordIsEmpty(1));

    // Neither 0 nor 9 has a row. No action is registered for the dialog, so if it did open,
    // nothing here would close it.
    for (int id : {0, 9}) {
        app.CurrentEmployeeID = id;
        EXPECT_FALSE(TDlgChangeEmployeePassword_UI::Show(nullptr)); // nothing shown, nothing to drive
    }
}

// --- employee window ---

TEST_F(EmployeeDb, AddingGivesTheNextIdTheInitialPasswordAndAllRights)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    // IDs 1 and 4 leave a gap. The new employee must get the highest ID plus one, 5, and not the
    // free 2.
    AddEmployee(4, u"小王"_qs, u""_qs);
    SetRole(TAppDeployment::adLanMaster, 1);
    TFormEmployee form;
    EXPECT_EQ(form.windowTitle(), u"用户列表 [共2条记录]"_qs);
    EXPECT_TRUE(TDBGridEhHelper::IsColumnVisible(form.DBGridEh1, u"EmployeeName"_qs));
    for (const char* hidden : {"Password", "PasswordMD5", "PermissionText"})
        EXPECT_FALSE(TDBGridEhHelper::IsColumnVisible(form.DBGridEh1, QLatin1String(hidden))) << hidden;
    // The header the user sees: column titles, not field names.
    QStringList headers;
    const QHeaderView* header = form.DBGridEh1->horizontalHeader();
    // Walks the header in the order seen on screen. logicalIndex turns that position into the
    // model's section number, which differs once columns have been moved; hidden sections are left
    // out.
    for (int v = 0; v < header->count(); ++v) {
        const int section = header->logicalIndex(v);
        if (!header->isSectionHidden(section))
            headers << header->model()->headerData(section, Qt::Horizontal).toString();
    }
    EXPECT_TRUE(headers.contains(u"用户编号"_qs) && headers.contains(u"用户名称"_qs))
        << headers.join(u',').toStdString();
    EXPECT_FALSE(headers.contains(u"EMPLOYEEID"_qs, Qt::CaseInsensitive));
    form.btnAddClick();
    ASSERT_TRUE(form.IsDetailShown());
    EXPECT_EQ(form.windowTitle(), u"用户列表 [增加]"_qs);
    EXPECT_EQ(form.DBEditUserID->text(), u"5"_qs);
    // The form offers every right to a new user, although a bare TEmployee starts with cost and
    // statistics only.
    EXPECT_TRUE(form.chkAllowDeleteOrder->isChecked() && form.chkAllowShowIncome->isChecked());
    EXPECT_FALSE(form.lblNewUserPasswordNotice->isHidden());
    form.DBEditUserName->setText(u"小李"_qs);
    form.chkAllowExportExcel->setChecked(false);
    form.btnOKClick();
    EXPECT_FALSE(form.IsDetailShown());
    EXPECT_EQ(form.windowTitle(), u"用户列表 [共3条记录]"_qs);

    TEmployee added;
    ASSERT_TRUE(added.DB_LoadByID(5));
    EXPECT_EQ(added.EmployeeName, u"小李"_qs);
    // The new row already has the initial password as a hash; its clear column stays empty.
    EXPECT_TRUE(added.Password.isEmpty());
    EXPECT_TRUE(added.PasswordMatches(u"958"_qs));
    EXPECT_FALSE(added.FPermisson.AllowExportExcel);
    EXPECT_TRUE(added.FPermisson.AllowDeleteOrder);

    // Modify shows the stored rights and writes back the changed ones.
    form.Query()->Locate(u"EmployeeID"_qs, 5);
    form.btnModifyClick();
    EXPECT_EQ(form.windowTitle(), u"用户列表 [修改]"_qs);
    EXPECT_TRUE(form.lblNewUserPasswordNotice->isHidden());
    // Unticked when the user was added, so this box shows that the form read the rights back from
    // the row.
    EXPECT_FALSE(form.chkAllowExportExcel->isChecked());
    form.chkAllowDeleteOrder->setChecked(false);
    form.btnOKClick();
    // The same object is loaded again, since the form wrote to the database and not to this copy.
    ASSERT_TRUE(added.DB_LoadByID(5));
    EXPECT_FALSE(added.FPermisson.AllowDeleteOrder);
    EXPECT_TRUE(added.PasswordMatches(u"958"_qs)); // the password is not touched
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// 确定 with the user's name left empty (or typed as spaces), adding or
// modifying, is refused in Chinese before anything is stored, and the
// user stays in the edit.
TEST_F(EmployeeDb, AUserWithoutANameIsRefusedBeforeAnythingIsStored)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    SetRole(TAppDeployment::adSingle, 1);
    TFormEmployee form;
    form.btnAdd->click();
    // The name is still empty: the first of three refusals.
    form.btnOK->click();
    ASSERT_TRUE(form.IsDetailShown());
    form.DBEditUserName->setFocus();
    // Two spaces make the field non-empty, so a check for length alone would let them through.
    QTest::keyClicks(form.DBEditUserName, u"  "_qs);
    form.btnOK->click();
    EXPECT_TRUE(form.IsDetailShown());
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee"_qs).toInt(), 1);

    // Leaves the refused new record first, so that the modification starts from the list.
    form.btnCancel->click();
    form.Query()->Locate(u"EmployeeID"_qs, 1);
    form.btnModify->click();
    form.DBEditUserName->selectAll();
    QTest::keyClick(form.DBEditUserName, Qt::Key_Delete);
    form.btnOK->click();
    EXPECT_TRUE(form.IsDetailShown());
    EXPECT_EQ(
        Scalar(u"select EmployeeName from t_Employee where EmployeeID=1"_qs).toString(), u"操作员001"_qs);
    // One refusal each for the empty name and the spaces when adding, and one for the emptied name
    // when modifying.
    ASSERT_EQ(ui.Messages.size(), 3);
    for (const auto& m : std::as_const(ui.Messages))
        EXPECT_TRUE(m.Text.contains(u"用户名称不能为空"_qs)) << m.Text.toStdString();
}

TEST_F(EmployeeDb, RightsBoxesShowOnlyInLanRolesButAreSavedAnyway)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    for (TAppDeployment role :
        {TAppDeployment::adSingle, TAppDeployment::adMaker, TAppDeployment::adLanClient}) {
        SetRole(role, 1);
        TFormEmployee form;
        // isHidden tells whether the box itself was hidden. The form is never shown, so isVisible
        // would be false in every role and prove nothing.
        EXPECT_EQ(form.chkAllowShowCost->isHidden(), role != TAppDeployment::adLanClient);
    }
    // The loop ended in the LAN client role; the rest needs a role in which the boxes are hidden.
    SetRole(TAppDeployment::adSingle, 1);
    TFormEmployee form;
    form.btnAddClick();
    form.DBEditUserName->setText(u"小赵"_qs);
    form.btnOKClick();
    const QString text = Scalar(u"select PermissionText from t_Employee where EmployeeID=2"_qs).toString();
    Flags all;
    all.SetAll(true);
    // The whole text is compared: even with hidden boxes all eight keys are written as granted, so
    // the rights are already there if the role later changes to a LAN one.
    EXPECT_EQ(text, all.ToText());
}

TEST_F(EmployeeDb, DefaultAndLastEmployeesCannotBeDeleted)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    AddEmployee(2, u"小王"_qs, u""_qs);
    TFormEmployee form;
    form.Query()->Locate(u"EmployeeID"_qs, 1);
    form.btnDeleteClick();
    // Refused with a hint before any question is asked, so no answer needs to be queued.
    EXPECT_EQ(ui.Hints, QStringList({u"默认的用户不能删除！"_qs}));
    EXPECT_TRUE(ui.Messages.isEmpty()); // refused without asking

    form.Query()->Locate(u"EmployeeID"_qs, 2);
    // One queued No serves the first click only. The second click finds the queue empty, and the
    // row is deleted, so the scripted default agrees.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    form.btnDeleteClick();
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee"_qs).toInt(), 2);
    form.btnDeleteClick();
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[1].Text, u"真的要删除吗？"_qs);
    // The question is asked with No as the default button, so that a careless Enter does not
    // delete.
    EXPECT_EQ(ui.Messages[1].Flags, 52 | MsgFlags::DefaultNo);
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee"_qs).toInt(), 1);
    EXPECT_EQ(form.windowTitle(), u"用户列表 [共1条记录]"_qs);

    // Takes the employee's ID and the number of employees. ID 5 is not the default user, so with 1
    // left it is refused as the last, and with 2 left the empty text means that deleting is
    // allowed.
    EXPECT_EQ(TEmployeeProcedure::GetDeleteRefusal(5, 1), u"最后一个用户不能删除！"_qs);
    EXPECT_TRUE(TEmployeeProcedure::GetDeleteRefusal(5, 2).isEmpty());
    // The procedure refuses by itself too, not just the form's button.
    EXPECT_FALSE(TEmployeeProcedure::DB_DeleteEmployee(1));
}

TEST_F(EmployeeDb, ADeleteTheDatabaseRefusesIsToldAndTheUserStays)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    AddEmployee(2, u"小王"_qs, u""_qs);
    AddEmployee(3, u"小李"_qs, u""_qs);
    TFormEmployee form;
    // The keys and the click below are real input events, so the window has to be on screen before
    // they are sent.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The user picks 小王 in the list, presses 删 除 and answers 是.
    form.DBGridEh1->setFocus();
    QTest::keyClick(form.DBGridEh1, Qt::Key_Down);
    // Makes sure that Key_Down moved from the first row to employee 2; otherwise the test would
    // try to delete the default user and get a different refusal.
    ASSERT_EQ(form.Query()->FieldByName(u"EmployeeID"_qs).AsInteger(), 2);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    // Armed just before the click, so the write that fails is the delete and not something done
    // while the form was opening.
    fb::FaultSwitch::FailWrite(1);
    QTest::mouseClick(form.btnDelete, Qt::LeftButton);
    // Disarmed before the first assertion, because a failing ASSERT leaves the function at once
    // and an armed fault could then hit a later test.
    fb::FaultSwitch::Disarm();

    ASSERT_FALSE(ui.Messages.isEmpty());
    // The last message is checked, as the question whether to delete comes before it.
    EXPECT_EQ(ui.Messages.last().Text, u"删除失败，数据库拒绝了这次删除，记录没有删除。"_qs);
    EXPECT_EQ(ui.Messages.last().Caption, u"删除失败"_qs);
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee where EmployeeID=2"_qs).toInt(), 1);
    EXPECT_EQ(form.windowTitle(), u"用户列表 [共3条记录]"_qs);
}

// The longest name a user may type, all in Chinese characters, is read
// whole in the list: one line, in a column as wide as the name.
TEST_F(EmployeeDb, TheLongestNameShowsWholeInTheList)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    SetRole(TAppDeployment::adSingle, 1);
    TFormEmployee form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.btnAdd, Qt::LeftButton);
    ASSERT_TRUE(form.IsDetailShown());
    const QString name = u"张三李四王五赵六钱七孙八周九吴十郑一王二"_qs;
    // size() counts UTF-16 units. Each of these characters takes one, so the 20 characters are
    // exactly the limit; the assertion fails if the limit changes and the name no longer reaches
    // it.
    ASSERT_EQ(name.size(), EmployeeMaxNameLength);
    typedkeys::Type(form.DBEditUserName, name);
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    ASSERT_FALSE(form.IsDetailShown());
    // Nothing may be cut off on the way from the keyboard to the row; employee 2 is the next ID
    // after 1.
    EXPECT_EQ(Scalar(u"select EmployeeName from t_Employee where EmployeeID=2"_qs).toString(), name);

    TDBGridEh* grid = form.DBGridEh1;
    const int section
        = grid->SectionOfColumn(TDBGridEhHelper::FindColumnByFieldName(grid, u"EmployeeName"_qs));
    // A negative section means that the column was not found, and every index built from it below
    // would be invalid.
    ASSERT_GE(section, 0);
    QModelIndex cell;
    // Searches for the row by its text, so the test does not depend on where the new user is
    // sorted.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, section).data().toString() == name)
            cell = grid->model()->index(row, section);
    ASSERT_TRUE(cell.isValid());
    EXPECT_FALSE(grid->wordWrap());
    // Without word wrap the name stays on one line, so the cell must be at least as wide as the
    // text in the grid's font, with 8 pixels to spare.
    EXPECT_GE(grid->visualRect(cell).width(), grid->fontMetrics().horizontalAdvance(name) + 8);
}

TEST_F(EmployeeDb, ClosingWhileEditingOnlyLeavesTheEdit)
{
    AddEmployee(1, u"操作员001"_qs, u"958"_qs);
    TFormEmployee form;
    form.show();
    form.btnAddClick();
    // Closing during an edit is taken as leaving the edit: the form goes back to the list and the
    // window stays open.
    form.close();
    EXPECT_FALSE(form.IsDetailShown());
    EXPECT_TRUE(form.isVisible());
    // The record begun with btnAddClick was dropped; only employee 1 is stored.
    EXPECT_EQ(Scalar(u"select count(*) from t_Employee"_qs).toInt(), 1);
}

} // namespace employeetest_detail
