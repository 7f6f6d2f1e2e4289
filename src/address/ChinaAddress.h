#pragma once
// The Chinese province / city / district model: an address text is matched
// from the left against a library of provinces, prefecture-level cities and
// county-level districts (short names such as 河北, 石家庄, 长安), each name
// followed by the administrative suffix the text writes ("省", "市",
// "自治州", "县", ...). A level the text leaves out is reported beside the
// parts as the absent province or city the library knows, so callers can
// fill it in. A text already split by backslashes ("\省\市\区\街道") is
// taken part by part.
//
// The library comes from the optional file "City.txt" beside the program
// (a user's additions, matched first) and the carried resource
// "ChinaAddress", both ini texts: [province] then city=district,district,...
// It is read once per process and shared by every TChinaAddressMan until
// "City.txt" changes; loading further sources into one manager gives that
// manager a copy of its own.
//
// Names match ignoring the case of ASCII letters; nothing here throws.
// Traditional characters (廣東省) are matched in simplified form; the parts
// keep the characters the text was written in.

#include <QString>

#include <deque>
#include <memory>
#include <vector>

class TCustomIniFile;
struct TChinaAddressIndex;
namespace chinaaddress_detail {
struct TFormerDistrict;
}

class TDistrict {
public:
    QString DistrictName;
};

class TDistrictList {
public:
    TDistrict* AddDistrict(const QString& ADistrictName);
    // The first whose name equals the argument ignoring ASCII case; nullptr when none.
    const TDistrict* Find_ByDistrictName(const QString& ADistrictName) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDistrict& Items(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::deque<TDistrict> FItems; // a deque keeps handed-out items in place
};

class TCity {
public:
    QString CityName;
    TDistrictList FDistricts;
};

class TCityList {
public:
    TCity* AddCity(const QString& ACityName);
    const TCity* Find_ByCityName(const QString& ACityName) const;
    TCity* Find_ByCityName(const QString& ACityName);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TCity& Items(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::deque<TCity> FItems;
};

class TProvince {
public:
    QString ProvinceName;
    TCityList FCities;
};

class TProvinceList {
public:
    TProvince* AddProvince(const QString& AProvinceName);
    const TProvince* Find_ByProvinceName(const QString& AProvinceName) const;
    TProvince* Find_ByProvinceName(const QString& AProvinceName);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TProvince& Items(int AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    // Cities and district entries over all provinces.
    int CityCount() const;
    int DistrictCount() const;

private:
    std::deque<TProvince> FItems;
};

class TChinaAddressMan {
public:
    // Loads the library (InitAll).
    TChinaAddressMan();
    // An empty library (for loading sources by hand).
    struct Empty { };
    explicit TChinaAddressMan(Empty);
    ~TChinaAddressMan();
    TChinaAddressMan(const TChinaAddressMan&) = delete;
    TChinaAddressMan& operator=(const TChinaAddressMan&) = delete;

    // "City.txt" beside the program when it exists, then the resource. Always true.
    bool InitAll();
    // The file (default "City.txt" beside the program); false when it is missing.
    bool LoadFromCityFile(const QString& AFileName = QString());
    // The resource "ChinaAddress"; false when it is missing.
    bool LoadFromRes();
    // One ini source: provinces and cities found by name or appended, the
    // listed districts appended, then "其它区" after them every time a key is read.
    void LoadFromIni(const TCustomIniFile& AIni);

    const TProvinceList& ProvinceList() const { return *FProvinceList; }

    // False for an empty text; otherwise the backslash form or the library.
    bool DoBreak(const QString& ADetailedAddressText);
    // "\省\市\区\街道" (4 parts) or "\省\市\区\镇\街道" (5 parts); false otherwise.
    bool DoBreak_ByFourSlash(const QString& ADetailedAddressText);
    bool DoBreak_ByChinaCityLibrary(const QString& ADetailedAddressText);

    // The steps of the library method; each cuts what it found off the text.
    QString Get_1_Province(const TProvince*& AProvince);
    QString Get_2_City(const TProvince* AProvince, const TCity*& ACity);
    QString Get_3_District(const TProvince* AProvince, const TCity* ACity);
    // The town is not cut off: the street keeps it.
    QString Get_4_Town();

    // The text in simplified characters (OpenCC t2s); the text itself when
    // it holds no traditional character.
    static QString ToSimplified(const QString& AText);
    // The text is a province, city or district name, with or without its
    // suffix; without ABareDistricts a district's name needs its suffix.
    static bool IsPlaceName(const QString& AText, bool ABareDistricts = true);

    // Places as shops write them and their official names: counties made
    // districts or renamed, autonomous counties written short. City is empty
    // for a county under its province (the library holds it as a city).
    struct TOfficialName {
        QString Province;
        QString City;
        QString Written;
        QString Official;
    };
    static std::vector<TOfficialName> OfficialNames();

    // Places merged into a neighbour, renamed, or given to another city when
    // theirs was abolished, as addresses still write them: City is the city
    // they are in today, FormerCity the abolished city they belonged to (or
    // empty), Streets the streets a split place's entry holds to (joined by ",").
    struct TFormerName {
        QString Province;
        QString City;
        QString Written;
        QString Official;
        QString FormerCity;
        QString Streets;
    };
    static std::vector<TFormerName> FormerNames();

    // Lines "%s %s" / "%s %s %s" for one-character city and district names.
    QString GetOneWordAddressText() const;

    QString GetPatchedProvince() const { return Province.isEmpty() ? AbsentProvince : Province; }
    QString GetPatchedCity() const { return City.isEmpty() ? AbsentCity : City; }
    QString PatchedProvince() const { return GetPatchedProvince(); }
    QString PatchedCity() const { return GetPatchedCity(); }

    QString Province;
    QString City;
    QString District;
    QString Town;
    QString Street;
    QString AbsentProvince;
    QString AbsentCity;
    // Words before the first place ("地址是"), skipped by the library method.
    QString Preamble;

private:
    const TCity* MatchCity(const TProvince& AProvince, QString& AResult);
    const TDistrict* MatchDistrict(const TCity& ACity, QString& AResult);
    bool TakeCity(const TProvince& AProvince, const TCity& ACity, QString& AResult);
    bool TakeDistrict(const TCity& ACity, const TDistrict& ADistrict, QString& AResult);
    bool TakeOfficialDistrict(const TProvince* AProvince, const TCity* ACity, QString& AResult);
    bool TakeOfficialCity(const TProvince* AProvince, const TCity*& ACity, QString& AResult);
    bool TakeFormerCity(const TProvince* AProvince, const TCity*& ACity, QString& AResult);
    bool TakeFormerDistrict(const TProvince* AProvince, const TCity* ACity, QString& AResult);
    bool IsNamedElsewhere(const chinaaddress_detail::TFormerDistrict& ADistrict, const TProvince* AProvince);
    bool MatchTownBySuffix(const QString& ASuffix, QString& ATown) const;
    void BreakByLibrary(const QString& AText);
    void BreakLevels(const QString& AText);
    void CorrectLevels(const TProvince* AProvince, const TCity* ACity, const QString& AFrom);
    // AWhole: 0 the place begins the text, 1 it is the text, 2 it is the
    // text and a district is written with its suffix.
    bool IsPlaceAt(QStringView AText, int AWhole);
    qsizetype StartOfShortLevels(const QString& AText, qsizetype AAt) const;
    void CutRepeatedLevels();
    void TakePartsFrom(const QString& AWritten, const QString& AMatched);
    TProvinceList& OwnList();
    const TChinaAddressIndex& Index();

    QString FAddress;
    std::shared_ptr<TProvinceList> FProvinceList;
    bool FListShared = false;
    // The library walked in order, by the first letter of each name.
    std::shared_ptr<const TChinaAddressIndex> FIndex;
};

// An address text broken into parts by TChinaAddressMan.
struct TDetailedAddressRecord {
    QString Province;
    QString City;
    QString District;
    QString Town;
    QString Street;
    QString AbsentProvince;
    QString AbsentCity;

    void Clear();
    // Clears, then breaks the text; false (and all parts empty) for an empty text.
    bool FromString(const QString& AAddress);
    // Town then Street, unless Town is empty or Street already begins with it.
    QString GetTownAndStreet() const;
};
