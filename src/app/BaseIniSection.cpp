#include "app/BaseIniSection.h"

#include "utils/system/IniFile.h"

TBaseIniSection::~TBaseIniSection() = default;

TBaseIniOptions::TBaseIniOptions() = default;

TBaseIniOptions::~TBaseIniOptions() = default;

TBaseIniSection* TBaseIniOptions::CreateByClass_AsPointer(TIniSectionClass AClass)
{
    if (!AClass)
        return nullptr;
    FList.emplace_back(AClass());
    return FList.back().get();
}

void TBaseIniOptions::AccessAllSections(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    for (const auto& section : FList)
        section->AccessIni(AIni, AOperation);
}

TBaseIniSection* TBaseIniOptions::Sections(int AIndex) const
{
    if (AIndex < 0 || AIndex >= SectionCount())
        return nullptr;
    return FList[size_t(AIndex)].get();
}
