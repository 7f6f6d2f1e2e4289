/*
 * Loads employee rows, reads their rights and passwords, and answers whether the current employee
 * may do something. A row's PermissionText is parsed into flags right after loading, and a
 * permission question then goes through the shared list in EmployeeListSlot to the flag of the
 * app's current employee. Passwords are stored as hash text in PasswordMD5; rows that still hold a
 * clear password or an older hash form are matched as they are and rewritten to the current form.
 * Database writes go through the shared AnyDB() object, whose SQL text and parameters are cleared
 * before new ones are added.
 */
#include "app/Employee.h"

#include "app/App.h"
#include "app/PasswordHash.h"
#include "app/Procedure.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/EntityLoader.h"
#include "utils/system/IniFile.h"

#include <QStringList>

#include <array>

namespace employee_detail {

const QString GeneralSection = QStringLiteral("General");
const QString TableName = QStringLiteral("t_Employee");
const QString KeyField = QStringLiteral("EmployeeID");

// TPasswordHash::MakeWithSalt of the public passwords with the public salt
// "public password!", written out so no start derives them.
QString PublicPasswordForm(const QString& APassword)
{
    // An empty result means the password is not one of the public ones; callers test for that
    // before using it, so a real form must never be empty.
    if (APassword == EmployeeInitialPassword)
        return QStringLiteral("p2$cHVibGljIHBhc3N3b3JkIQ$fbMyOHlUgFUBERdWdDiyFg");
    if (APassword.isEmpty())
        return QStringLiteral("p2$cHVibGljIHBhc3N3b3JkIQ$iStnYVckSu1+UaFnWven1A");
    return QString();
}

using FlagMember = bool TEmployeePermissonRecord::*;
// Ties the key in the stored permission text to the member it fills. Reading, writing and SetAll
// all loop over the table of these, so a right without a row there is neither loaded nor saved.
// Renaming a key makes texts already stored fall back to the default for that right.
struct FlagKey {
    const char* Name;
    FlagMember Member;
};
// The stored order of the keys.
constexpr std::array<FlagKey, 8> Flags {{
    {"AllowShowCost", &TEmployeePermissonRecord::AllowShowCost},
    {"AllowShowPurchase", &TEmployeePermissonRecord::AllowShowPurchase},
    {"AllowShowStat", &TEmployeePermissonRecord::AllowShowStat},
    {"AllowShowIncome", &TEmployeePermissonRecord::AllowShowIncome},
    {"AllowExportExcel", &TEmployeePermissonRecord::AllowExportExcel},
    {"AllowCorrectGoodsQty", &TEmployeePermissonRecord::AllowCorrectGoodsQty},
    {"AllowDeleteOrder", &TEmployeePermissonRecord::AllowDeleteOrder},
    {"AllowModifyOrder", &TEmployeePermissonRecord::AllowModifyOrder},
}};

// The current employee's right; see the header for who gets what.
bool Allowed(FlagMember AFlag)
{
    // The order matters: without an app nothing is allowed, and a single deployment allows
    // everything before the list is looked at, so it needs neither a loaded list nor a current
    // employee. Otherwise a missing list or an unknown employee ID counts as no right.
    const TApp* app = App();
    if (!app)
        return false;
    if (app->IsSingleDeployment())
        return true;
    const TEmployeeList* list = EmployeeList();
    const TEmployee* employee = list ? list->Find_ByEmployeeID(app->CurrentEmployeeID) : nullptr;
    return employee && employee->FPermisson.*AFlag;
}

// Asks Allowed and shows the refusal message itself when the answer is no, so a caller only has to
// stop on false.
bool CheckAllowed(QWidget* AHandle, FlagMember AFlag)
{
    if (Allowed(AFlag))
        return true;
    TProcedure::MsgBox(AHandle, TEmployeePermissionUI::NoPermissionText(), QString(), 16);
    return false;
}

} // namespace employee_detail

// ---------------------------------------------------------------------------
// TEmployeePermissonRecord

void TEmployeePermissonRecord::BreakText(const QString& AText)
{
    // A key absent from the text reads as true. An empty text therefore grants all the rights, and
    // a text holding only AllowDeleteOrder as false takes away just that one.
    TMemIniFile ini;
    ini.SetText(AText);
    for (const auto& flag : employee_detail::Flags)
        this->*flag.Member = ini.ReadBool(employee_detail::GeneralSection, QLatin1String(flag.Name), true);
}

QString TEmployeePermissonRecord::ToText() const
{
    // Writes every flag, also the true ones, so the result does not lean on the default BreakText
    // uses for absent keys.
    TMemIniFile ini;
    for (const auto& flag : employee_detail::Flags)
        ini.WriteBool(employee_detail::GeneralSection, QLatin1String(flag.Name), this->*flag.Member);
    return ini.Text();
}

void TEmployeePermissonRecord::SetAll(bool AValue)
{
    for (const auto& flag : employee_detail::Flags)
        this->*flag.Member = AValue;
}

// ---------------------------------------------------------------------------
// TEmployee

TEmployee::TEmployee()
{
    // These values last only until ParsePermission runs, which overwrites every flag in the table.
    FPermisson.AllowShowCost = true;
    FPermisson.AllowShowStat = true;
}

bool TEmployee::DB_LoadByID(int AEmployeeID)
{
    // Loading goes into a separate row, so a failed load leaves this employee as it was.
    TEntity_Employee row;
    if (!TEntityLoader::LoadSingleRecord_ByID(
            row, employee_detail::TableName, employee_detail::KeyField, AEmployeeID))
        return false;
    // Only the entity part is copied; the flags are not in it and still belong to the previous
    // text until ParsePermission runs.
    static_cast<TEntity_Employee&>(*this) = row;
    ParsePermission();
    return true;
}

void TEmployee::ParsePermission()
{
    FPermisson.BreakText(PermissionText);
}

bool TEmployee::PasswordMatches(const QString& APassword) const
{
    // A hash in PasswordMD5 decides alone, and the clear Password column is then ignored. Only a
    // row without a hash is compared with its clear text, as UTF-8 bytes.
    if (TPasswordHash::IsHashText(PasswordMD5))
        return TPasswordHash::Verify(APassword, PasswordMD5);
    return TPasswordHash::ConstantTimeEquals(Password.toUtf8(), APassword.toUtf8());
}

bool TEmployee::HasNoPasswordHash() const
{
    return !TPasswordHash::IsHashText(PasswordMD5);
}

// ---------------------------------------------------------------------------
// TEmployeeList

TEmployee* TEmployeeList::Items(int AIndex) const
{
    // The negative check has to come before the cast to size_t. An index outside the list gives
    // null, and the list keeps ownership of what it returns.
    return AIndex >= 0 && AIndex < Count() ? FItems[size_t(AIndex)].get() : nullptr;
}

// Takes ownership and returns a plain pointer, which stays good as the list grows because the
// employee itself does not move.
TEmployee* TEmployeeList::Add(std::unique_ptr<TEmployee> AEmployee)
{
    FItems.push_back(std::move(AEmployee));
    return FItems.back().get();
}

bool TEmployeeList::LoadRecords_All()
{
    // Cleared before the query, so after a failed load the list is empty and does not keep old
    // rows. A table without rows still counts as success.
    Clear();
    const auto ds = AnyDB().DoSelect_DataSet(QStringLiteral("select * from t_Employee"));
    if (!ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto employee = std::make_unique<TEmployee>();
        employee->ReadFromDataSet(*ds);
        // Reading the row fills only the text, so the flags must be parsed here as DB_LoadByID
        // does.
        employee->ParsePermission();
        Add(std::move(employee));
    }
    return true;
}

TEmployee* TEmployeeList::Find_ByEmployeeID(int AEmployeeID) const
{
    for (const auto& employee : FItems)
        if (employee->EmployeeID == AEmployeeID)
            return employee.get();
    return nullptr;
}

// Gives the pointer itself by reference so that it can be replaced. It starts as null, and until
// it is set Allowed refuses everything outside a single deployment.
TEmployeeList*& EmployeeListSlot()
{
    static TEmployeeList* list = nullptr;
    return list;
}

TEmployeeList* EmployeeList()
{
    return EmployeeListSlot();
}

// ---------------------------------------------------------------------------
// TEmployeeDB

QString TEmployeeDB::GetEmployeeName_ByEmployeeID(int AEmployeeID)
{
    TEmployee employee;
    // An empty name is also the answer for an ID that cannot be loaded.
    return employee.DB_LoadByID(AEmployeeID) ? employee.EmployeeName : QString();
}

bool TEmployeeDB::PasswordIsDefault(int AEmployeeID)
{
    return PasswordIs(AEmployeeID, EmployeeInitialPassword);
}

bool TEmployeeDB::PasswordIsEmpty(int AEmployeeID)
{
    return PasswordIs(AEmployeeID, QString());
}

// Compares a stored password with a given one and, for a public password, may write to the
// database on the way. For example, a row holding the initial password in clear matches through
// PasswordMatches and is converted; the next call finds the current form and only compares two
// texts, with no hash derived.
bool TEmployeeDB::PasswordIs(int AEmployeeID, const QString& APassword)
{
    TEmployee employee;
    if (!employee.DB_LoadByID(AEmployeeID))
        return false;
    // A current form holds a public password only as its fixed text.
    const QString known = employee_detail::PublicPasswordForm(APassword);
    // This shortcut relies on StoredPasswordForm giving public passwords their fixed text. A
    // public password saved with another salt would be reported here as not matching.
    if (!known.isEmpty() && TPasswordHash::IsCurrentForm(employee.PasswordMD5))
        return employee.PasswordMD5 == known;
    if (!employee.PasswordMatches(APassword))
        return false;
    // An old form left as it is still matches; the next check converts it.
    if (!known.isEmpty())
        (void)TEmployeeProcedure::DB_ConvertClearPassword(employee, APassword); // left old, it still matches
    return true;
}

// ---------------------------------------------------------------------------
// TEmployeeProcedure

bool TEmployeeProcedure::DB_Update_Password(int AEmployeeID, const QString& APassword)
{
    // Both columns change in one update, so the clear text goes as the hash arrives. An employee
    // object already in memory keeps its old values.
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("Password"), QString());
    db.AddInParam(QStringLiteral("PasswordMD5"), StoredPasswordForm(APassword));
    return db.DoUpdate(employee_detail::TableName, employee_detail::KeyField, AEmployeeID);
}

QString TEmployeeProcedure::StoredPasswordForm(const QString& APassword)
{
    // Public passwords get their fixed form and all others a newly made hash. PasswordIs depends
    // on this, so password writes should take their form from here.
    const QString known = employee_detail::PublicPasswordForm(APassword);
    return known.isEmpty() ? TPasswordHash::Make(APassword) : known;
}

bool TEmployeeProcedure::DB_ConvertClearPassword(const TEmployee& AEmployee, const QString& APassword)
{
    // True without writing when the row is already current. APassword is stored unchecked, so the
    // caller must have matched it first, as PasswordIs does.
    if (TPasswordHash::IsCurrentForm(AEmployee.PasswordMD5))
        return true;
    return DB_Update_Password(AEmployee.EmployeeID, APassword);
}

int TEmployeeProcedure::DB_ConvertAllClearPasswords()
{
    TEmployeeList list;
    if (!list.LoadRecords_All())
        return 0;
    int converted = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TEmployee* e = list.Items(i);
        // Hashes of an older form are passed over, since their clear password is not in the row. A
        // failed update is not counted and leaves the row to be picked up by a later run.
        if (e->HasNoPasswordHash() && DB_Update_Password(e->EmployeeID, e->Password))
            ++converted;
    }
    return converted;
}

void TEmployeeProcedure::SetInitialPassword(TEntity_Employee& AEmployee)
{
    // Changes only the record in memory; the caller has to write it.
    AEmployee.Password.clear();
    AEmployee.PasswordMD5 = StoredPasswordForm(EmployeeInitialPassword);
}

QString TEmployeeProcedure::NameRefusal(const QString& AEmployeeName)
{
    // An empty result means the name is accepted. Trimming serves the test only, so surrounding
    // spaces are not removed from the name that gets saved.
    return AEmployeeName.trimmed().isEmpty() ? QStringLiteral("用户名称不能为空，请输入！") : QString();
}

int TEmployeeProcedure::DB_InsertEmployee(const QString& AEmployeeName, const QString& APermissionText)
{
    TEntity_Employee row;
    row.EmployeeName = AEmployeeName;
    row.PermissionText = APermissionText;
    // The initial password must be set before the row's fields are taken over as parameters, or
    // the new row would be stored without it.
    SetInitialPassword(row);
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(row, QStringLiteral("all"));
    return TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, employee_detail::TableName, employee_detail::KeyField, QString(), 1);
}

bool TEmployeeProcedure::DB_UpdateEmployee(
    int AEmployeeID, const QString& AEmployeeName, const QString& APermissionText)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // Only these two columns are updated, so the password stays as it is.
    db.AddInParam(QStringLiteral("EmployeeName"), AEmployeeName);
    db.AddInParam(QStringLiteral("PermissionText"), APermissionText);
    return db.DoUpdate(employee_detail::TableName, employee_detail::KeyField, AEmployeeID);
}

bool TEmployeeProcedure::DB_DeleteEmployee(int AEmployeeID)
{
    // Employee 1 is the default user every database keeps.
    if (AEmployeeID == 1)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(employee_detail::TableName, employee_detail::KeyField, AEmployeeID);
}

// Returns the reason a deletion is refused, or an empty text when it may go ahead. Employee 1 is
// tested first, so with a single employee of ID 1 the default-user message appears; ID 5 with a
// count of 1 gets the last-user message. The count comes from the caller, and DB_DeleteEmployee
// itself tests only for employee 1.
QString TEmployeeProcedure::GetDeleteRefusal(int AEmployeeID, int AEmployeeCount)
{
    if (AEmployeeID == 1)
        return QStringLiteral("默认的用户不能删除！");
    if (AEmployeeCount <= 1)
        return QStringLiteral("最后一个用户不能删除！");
    return QString();
}

// ---------------------------------------------------------------------------
// TEmployeePermissionUI

const QString& TEmployeePermissionUI::NoPermissionText()
{
    // Static because a reference to it is returned.
    static const QString text = QStringLiteral("您没有操作本功能的权限！");
    return text;
}

// This and the similar methods below answer silently, which suits deciding what to show; the
// Check_ methods also tell the user about a refusal.
bool TEmployeePermissionUI::AllowShowCost()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowShowCost);
}
bool TEmployeePermissionUI::AllowShowPurchase()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowShowPurchase);
}
bool TEmployeePermissionUI::AllowShowStat()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowShowStat);
}
bool TEmployeePermissionUI::AllowShowIncome()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowShowIncome);
}
bool TEmployeePermissionUI::AllowExportExcel()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowExportExcel);
}
bool TEmployeePermissionUI::AllowCorrectGoodsQty()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowCorrectGoodsQty);
}
bool TEmployeePermissionUI::AllowDeleteOrder()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowDeleteOrder);
}
bool TEmployeePermissionUI::AllowModifyOrder()
{
    return employee_detail::Allowed(&TEmployeePermissonRecord::AllowModifyOrder);
}

// May open a message box on AHandle, so it belongs where the user starts an action and not in code
// that runs repeatedly.
bool TEmployeePermissionUI::Check_AllowShowPurchase(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowShowPurchase);
}
bool TEmployeePermissionUI::Check_AllowShowStat(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowShowStat);
}
bool TEmployeePermissionUI::Check_AllowShowIncome(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowShowIncome);
}
bool TEmployeePermissionUI::Check_AllowExportExcel(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowExportExcel);
}
bool TEmployeePermissionUI::Check_AllowCorrectGoodsQty(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowCorrectGoodsQty);
}
bool TEmployeePermissionUI::Check_AllowDeleteOrder(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowDeleteOrder);
}
bool TEmployeePermissionUI::Check_AllowModifyOrder(QWidget* AHandle)
{
    return employee_detail::CheckAllowed(AHandle, &TEmployeePermissonRecord::AllowModifyOrder);
}
