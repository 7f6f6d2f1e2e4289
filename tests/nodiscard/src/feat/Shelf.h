#pragma once
// A small tree for the write-result check: each line marked "// fault" is
// mended by the line after it, marked "// mended".
// clang-format off

#include <QString>

#include <utility>
#include <vector>

class TShelfTransaction {
public:
    static bool Run(int ASteps); // fault
    [[nodiscard]] static bool Run(int ASteps); // mended
    [[nodiscard]] static bool StoreField(int AKey, const QString& AValue);
};

class TShelfStockTrans {
public:
    static bool DoTrans(int AShelfID); // fault
    [[nodiscard]] static bool DoTrans(int AShelfID); // mended
};

class TShelfStockTrans_UI {
public:
    static bool DoTrans(int AShelfID); // fault
    [[nodiscard]] static bool DoTrans(int AShelfID); // mended
};

class TShelf {
public:
    bool DB_Insert(); // fault
    [[nodiscard]] bool DB_Insert(); // mended
    [[nodiscard]]
    bool DB_Update_Name(const QString& AName);
    void SaveToDB_Colors(); // fault
    [[nodiscard]] bool SaveToDB_Colors(); // mended
    template <class T> static int DoInsert_All(const std::vector<std::pair<int, T>>& ARows); // fault
    template <class T> [[nodiscard]] static int DoInsert_All(const std::vector<std::pair<int, T>>& ARows); // mended
    virtual bool DoDelete_ByKey(int AKey) const // fault
    [[nodiscard]] virtual bool DoDelete_ByKey(int AKey) const // mended
    {
        return AKey > 0;
    }
    // The names of storing functions, whatever they store.
    bool Save_ForAdd(); // fault
    [[nodiscard]] bool Save_ForAdd(); // mended
    static bool Store(TShelf& AShelf, QString* AError = nullptr); // fault
    [[nodiscard]] static bool Store(TShelf& AShelf, QString* AError = nullptr); // mended
    bool StoreOffset(double AHor, double AVer); // fault
    [[nodiscard]] bool StoreOffset(double AHor, double AVer); // mended
    void SaveToIni() const; // fault
    [[nodiscard]] bool SaveToIni() const; // mended
    bool DB_ChangeGroupID(int AGroupID); // fault
    [[nodiscard]] bool DB_ChangeGroupID(int AGroupID); // mended
    void SaveWidths(); // fault
    void SaveWidths(); // unchecked: a column's width, lost, costs nothing typed // mended
    void SaveCursor(); // fault
    void SaveCursor(); // not a write: keeps the cursor's row in memory // mended
    // The reason on the line above a declaration that spans lines.
    // unchecked: a window's place // mended
    static void SaveOrders(const QString& AGridName,
        const QString& AOrdersText);
    // Writes by deed, whatever their names: the body writes to the database.
    bool MarkEmpty(int AShelfID); // fault
    [[nodiscard]] bool MarkEmpty(int AShelfID); // mended
    bool SetLabel(const QString& ALabel) // fault
    [[nodiscard]] bool SetLabel(const QString& ALabel) // mended
    {
        return TShelfTransaction::Run(ALabel.size());
    }
    // Reads only: no write by deed.
    int CountEmpty() const;
    // Neither a write nor a transaction's runner.
    bool Load();
    int Run();
    int DoTrans();
    QString StoredName() const;
    int SavedID() const;
    QString SaveFileDialog(const QString& ATitle);
};
