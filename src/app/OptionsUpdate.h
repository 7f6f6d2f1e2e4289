#pragma once
// One-time move of old layout keys of the options file into the shared
// layout sections, marked by [OptionsVersion] 7.52=1.

#include <QString>

class TCustomIniFile;

class TOptionsUpdate_All {
public:
    TOptionsUpdate_All() = delete;

    static inline const QString MarkerSection = QStringLiteral("OptionsVersion");
    static inline const QString MarkerKey = QStringLiteral("7.52");

    // On the program's options file, stored in one write, with the states
    // text of the loaded per-database settings (none without them).
    static void Update_All();
    // AStatesText is the per-database states text: its old detail-grid
    // sections are read, never changed.
    static void Update_All(const QString& AStatesText);
    // On the given file (the caller stores it); false when the marker was
    // there already and nothing ran.
    static bool Update_All(TCustomIniFile& AIni, const QString& AStatesText);
};

class TOptionsUpdate_752 {
public:
    TOptionsUpdate_752() = delete;

    // Copies old layouts into the new sections that do not exist yet, then,
    // when the program version (as a number) is above 7.8, removes the old places.
    static void UpdateOldVersionTo752(TCustomIniFile& AIni, const QString& AStatesText);
    static void UpdateOldVersionTo752(TCustomIniFile& AIni, const QString& AStatesText, double AVersion);
};
