#pragma once
// Settings objects kept in ini files: one object per ini section, each with a
// single AccessIni routine that names its section and keys once and both
// loads (rwRead) and stores (rwWrite) them, so reading and writing can never
// drift apart. A TBaseIniOptions gathers sections and runs them in order.

#include "utils/text/KestTypes.h" // TReadOrWrite, TReadOrWriteForAccessControl

#include <memory>
#include <vector>

class TCustomIniFile;

class TBaseIniSection {
public:
    TBaseIniSection() = default;
    virtual ~TBaseIniSection();
    TBaseIniSection(const TBaseIniSection&) = delete;
    TBaseIniSection& operator=(const TBaseIniSection&) = delete;

    // Reads every key of the section into its field, or writes every field.
    virtual void AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation) = 0;
};

// A section class as a value: a function that creates a fresh object of it.
using TIniSectionClass = TBaseIniSection* (*)();

template <class T> TBaseIniSection* IniSectionClassOf()
{
    return new T();
}

class TBaseIniOptions : public TBaseIniSection {
public:
    TBaseIniOptions();
    ~TBaseIniOptions() override;

    // Creates a section of the class, appends it to the list (which owns it)
    // and returns it; null for a null class.
    TBaseIniSection* CreateByClass_AsPointer(TIniSectionClass AClass);
    template <class T> T* CreateByClass_AsPointer()
    {
        return static_cast<T*>(CreateByClass_AsPointer(&IniSectionClassOf<T>));
    }

    // AccessIni of every section in list order.
    void AccessAllSections(TCustomIniFile& AIni, TReadOrWrite AOperation);

    int SectionCount() const { return int(FList.size()); }
    TBaseIniSection* Sections(int AIndex) const;

protected:
    std::vector<std::unique_ptr<TBaseIniSection>> FList;
};
