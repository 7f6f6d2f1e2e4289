#pragma once
// Employees ("用户"), their eight rights and their passwords.
//
// Rights matter only in the LAN roles: in the single-computer role every
// right is granted. An employee the program does not know (no application
// object, no employee list, an ID missing from the list) gets none.
//
// Passwords: t_Employee.PasswordMD5 holds a salted slow hash (PasswordHash.h);
// the column Password is kept empty. A row written by an older program may
// still hold its password in Password with no hash: it is checked as it is
// and replaced by a hash at its first successful login (TEmployeeProcedure).

#include "data/TableEntities.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TDBGridEh;

// The initial password of a new employee and of the default employee 1.
inline constexpr QLatin1String EmployeeInitialPassword("958");
// The longest password the password dialog accepts.
inline constexpr int EmployeeMaxPasswordLength = 20;
// The longest name t_Employee holds, in characters.
inline constexpr int EmployeeMaxNameLength = 20;

// The eight rights, as an ini text with the section "General" and one key
// per flag ("1" / "0").
struct TEmployeePermissonRecord {
    bool AllowShowCost = false;
    bool AllowShowPurchase = false;
    bool AllowShowStat = false;
    bool AllowShowIncome = false;
    bool AllowExportExcel = false;
    bool AllowCorrectGoodsQty = false;
    bool AllowDeleteOrder = false;
    bool AllowModifyOrder = false;

    // Reads the eight keys, each true when missing or empty, so an empty
    // text grants everything.
    void BreakText(const QString& AText);
    QString ToText() const;
    void SetAll(bool AValue);
    bool operator==(const TEmployeePermissonRecord&) const = default;
};

class TEmployee : public TEntity_Employee {
public:
    // AllowShowCost and AllowShowStat granted, the other six not.
    TEmployee();

    TEmployeePermissonRecord FPermisson;

    // Loads the row by EmployeeID and parses its PermissionText; false when
    // there is no such row (the object is then unchanged).
    bool DB_LoadByID(int AEmployeeID);
    // Parses PermissionText into FPermisson.
    void ParsePermission();

    // The password as stored matches APassword exactly (letter case
    // counts): the hash when there is one, else the old clear column.
    bool PasswordMatches(const QString& APassword) const;
    // The row still carries an old clear password (or none at all) and no hash.
    bool HasNoPasswordHash() const;
};

// The employees of the database, in the order it returns them.
class TEmployeeList {
public:
    TEmployeeList() = default;
    TEmployeeList(const TEmployeeList&) = delete;
    TEmployeeList& operator=(const TEmployeeList&) = delete;

    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TEmployee* Items(int AIndex) const;
    // Appends (owned).
    TEmployee* Add(std::unique_ptr<TEmployee> AEmployee);

    // Clears, then one employee per row of t_Employee. False only when the
    // query fails (the list is then empty).
    bool LoadRecords_All();
    // The first with that ID; null when absent.
    TEmployee* Find_ByEmployeeID(int AEmployeeID) const;

private:
    std::vector<std::unique_ptr<TEmployee>> FItems;
};

// The process-wide employee list (null outside the program's run).
TEmployeeList* EmployeeList();
TEmployeeList*& EmployeeListSlot();

class TEmployeeDB {
public:
    TEmployeeDB() = delete;

    // "" when there is no such row.
    static QString GetEmployeeName_ByEmployeeID(int AEmployeeID);
    // The row exists and its password is the initial "958".
    [[nodiscard]] static bool PasswordIsDefault(int AEmployeeID);
    // The row exists and its password is empty.
    [[nodiscard]] static bool PasswordIsEmpty(int AEmployeeID);
    // The row exists and its password is exactly APassword.
    [[nodiscard]] static bool PasswordIs(int AEmployeeID, const QString& APassword);
};

class TEmployeeProcedure {
public:
    TEmployeeProcedure() = delete;

    // Stores a new hash of APassword for that employee and empties the old
    // clear column; the update's result.
    [[nodiscard]] static bool DB_Update_Password(int AEmployeeID, const QString& APassword);
    // The text stored for APassword: the fixed form for the initial and the
    // empty password (their salt is public; everybody knows them anyway),
    // so whether an employee still has one is a comparison, no key
    // derivation; a freshly salted hash for any other.
    static QString StoredPasswordForm(const QString& APassword);
    // After a successful check of APassword: replaces an old clear password
    // or an older hash form by the current one. True when there was
    // nothing to convert or it was stored.
    [[nodiscard]] static bool DB_ConvertClearPassword(const TEmployee& AEmployee, const QString& APassword);
    // Replaces every clear password still stored (new databases and old
    // upgrades carry the initial one) by its hash, so none stays readable in
    // the file even where nobody ever logs in. The number converted.
    [[nodiscard]] static int DB_ConvertAllClearPasswords();
    // The password columns of a row to insert: the hash of the initial
    // password and an empty clear column.
    static void SetInitialPassword(TEntity_Employee& AEmployee);

    // Why a user may not be stored under the name ("" when it may): a user
    // is chosen by name at login and in every list.
    static QString NameRefusal(const QString& AEmployeeName);
    // The employee window's writes. A new employee gets the next free ID and
    // the initial password: the new ID, or 0 when nothing was stored.
    [[nodiscard]] static int DB_InsertEmployee(const QString& AEmployeeName, const QString& APermissionText);
    [[nodiscard]] static bool DB_UpdateEmployee(
        int AEmployeeID, const QString& AEmployeeName, const QString& APermissionText);
    [[nodiscard]] static bool DB_DeleteEmployee(int AEmployeeID);
    // Why an employee cannot be deleted ("默认的用户不能删除！" for employee 1,
    // "最后一个用户不能删除！" when it is the only one); "" when it can.
    static QString GetDeleteRefusal(int AEmployeeID, int AEmployeeCount);
};

// The rights of the current employee (App()->CurrentEmployeeID in EmployeeList()).
class TEmployeePermissionUI {
public:
    TEmployeePermissionUI() = delete;

    static bool AllowShowCost();
    static bool AllowShowPurchase();
    static bool AllowShowStat();
    static bool AllowShowIncome();
    static bool AllowExportExcel();
    static bool AllowCorrectGoodsQty();
    static bool AllowDeleteOrder();
    static bool AllowModifyOrder();

    // The same tests; a refusal shows "您没有操作本功能的权限！" (error icon,
    // empty caption, over AHandle) and gives false.
    static bool Check_AllowShowPurchase(QWidget* AHandle);
    static bool Check_AllowShowStat(QWidget* AHandle);
    static bool Check_AllowShowIncome(QWidget* AHandle);
    static bool Check_AllowExportExcel(QWidget* AHandle);
    static bool Check_AllowCorrectGoodsQty(QWidget* AHandle);
    static bool Check_AllowDeleteOrder(QWidget* AHandle);
    static bool Check_AllowModifyOrder(QWidget* AHandle);

    // Without AllowShowCost: hides the cost columns of a goods grid
    // ("CostPrice", "Calc_StockMoney") or of a sales grid ("GoodsCostMoney",
    // "OtherCostMoney", "Profit"). Defined with the grid widgets
    // (ui/EmployeeWidgets.cpp).
    static void TryHideColumn_ForGoods(TDBGridEh* AGrid);
    static void TryHideColumn_ForSales(TDBGridEh* AGrid);

    static const QString& NoPermissionText();
};
