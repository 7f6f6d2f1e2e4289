#pragma once
// Ini texts kept in one database column: a TIniField is the whole text, made
// of TIniPart objects that each read or write their own section in an
// in-memory ini file (the database counterpart of TBaseIniSection).
//
// Several workstations share one database, so a field remembers the text it
// last read and what its parts made of it. Saving then merges: only the keys
// this workstation changed (or removed) since are applied to the text
// stored now, keys the stored text lacks are filled in, and sections and keys
// no part knows are kept.

#include "utils/text/KestTypes.h" // TReadOrWrite

#include <QString>

#include <memory>
#include <vector>

class TCustomIniFile;

class TIniPart {
public:
    TIniPart() = default;
    virtual ~TIniPart();
    TIniPart(const TIniPart&) = delete;
    TIniPart& operator=(const TIniPart&) = delete;

    // Reads the part's keys into its fields (rwRead; missing keys give the
    // defaults) or writes every field (rwWrite).
    virtual void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) = 0;
};

class TIniField {
public:
    TIniField();
    virtual ~TIniField();
    TIniField(const TIniField&) = delete;
    TIniField& operator=(const TIniField&) = delete;

    // Keys outside the parts; none in the fields of this program.
    virtual void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation);

    // Creates a part of the class, appends it (the field owns it), returns it.
    template <class T> T* CreatePartByClass_AsPointer()
    {
        auto part = std::make_unique<T>();
        T* result = part.get();
        FList.push_back(std::move(part));
        return result;
    }
    template <class T> T& CreatePartByClass() { return *CreatePartByClass_AsPointer<T>(); }

    int PartCount() const { return int(FList.size()); }
    TIniPart* Parts(int AIndex) const;

    // The whole ini text the field and its parts write, in list order: each
    // section as "[Name]", its key=value lines and a blank line.
    QString BlobText();
    // Reads the text into the field and every part (rwRead); keys missing
    // from the text take their defaults. The text becomes the one the next
    // merge starts from.
    void SetBlobText(const QString& AText);

    // The text to store when AStoredText is what the database holds now: the
    // keys changed here since the last SetBlobText applied to it.
    QString MergeInto(const QString& AStoredText);

    // The merge itself, on texts: ALoaded is the text last read, ABaseline
    // what the parts wrote right after reading it, ACurrent what they write
    // now. A key whose value differs from the baseline (or is new) is
    // written; a key gone since the baseline is deleted; an unchanged key is
    // written only when neither AStored nor ALoaded holds it. Everything
    // else of AStored stays as it is.
    static QString MergeChanges(
        const QString& AStored, const QString& ALoaded, const QString& ABaseline, const QString& ACurrent);

protected:
    std::vector<std::unique_ptr<TIniPart>> FList;

private:
    QString FLoadedText;
    QString FBaselineText;
};
