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
    // Neither a write nor a transaction's runner.
    bool Load();
    int Run();
};
