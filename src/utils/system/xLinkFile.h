#pragma once
// Shortcuts. A program shortcut is a desktop entry file (".desktop", the
// freedesktop launcher format: Exec, Path, Icon, Comment); a shortcut to a web
// address is an Internet-shortcut text ("[InternetShortcut]" with "URL=").
// Shortcut files made elsewhere with these formats are read the same way;
// ".lnk" and ".desktop" both count as shortcut names. Paths may use "\" as
// separator; results use "/".

#include <QString>

// A shortcut's properties. Fields a desktop entry has no key for are kept in
// "X-" keys of the entry, so they read back as written.
struct LINK_FILE_INFO {
    QString FileName; // target path
    QString WorkDirectory;
    QString IconLocation;
    int IconIndex = 0;
    QString Arguments; // the rest of the command line after the target
    QString Description;
    QString RelativePath; // written only
    int ShowState = 1; // the window's show command (1 = normal)
    quint16 HotKey = 0;
};

class TxLinkFile {
public:
    TxLinkFile() = delete;

    // Writes a shortcut to ASrcFilePath at ADestLinkFilePath (folders created
    // as needed), the source's folder as working folder; a source like
    // "https://..." gives an Internet shortcut. False when it cannot be written.
    static bool CreateLink(const QString& ASrcFilePath, const QString& ADestLinkFilePath);
    // The shortcut in the desktop folder, the applications menu (inside
    // AFolderName when given) or the start menu (the same menu here).
    // The name gets the ".desktop" ending (".url" for a web address) in
    // place of a ".lnk" ending (any case) or added; false when not written.
    static bool CreateLinkAtDesktop(const QString& ASrcFilePath, const QString& ADestLinkFileName);
    static bool CreateLinkAtProgram(
        const QString& ASrcFilePath, const QString& ADestLinkFileName, const QString& AFolderName);
    static bool CreateLinkAtStartmenu(
        const QString& ASrcFilePath, const QString& ADestLinkFileName, const QString& AFolderName);
    // The target of a shortcut; "" when it has none or is no shortcut file.
    static QString GetLinkDestFileName(const QString& lnkFileName);
    // Follows shortcuts while the path has a shortcut name, at most 6 steps,
    // and stops at a shortcut without target; the last path reached ("" for "").
    static QString TryGetLinkDestFileName(const QString& AFilePath);
    // "URL" of section "InternetShortcut"; "" when missing.
    static QString GetLinkDestUrl(const QString& lnkFilePath);
    // The trimmed name ends with ".lnk" or ".desktop", ignoring case.
    static bool ExtNameIsLnk(const QString& ALinkFileName);
    // bSet false reads the shortcut's properties into info (not
    // RelativePath); bSet true writes them into the existing shortcut.
    // False when the file is no program shortcut or cannot be written.
    static bool GetLinkFileInfo(const QString& lnkFileName, LINK_FILE_INFO& info, bool bSet);
};
