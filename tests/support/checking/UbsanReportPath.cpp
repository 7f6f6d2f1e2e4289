// Linked into every executable of the checking build under GCC. There the
// undefined-behaviour sanitizer's runtime is a library apart from the
// address sanitizer's; both export the function that sets the report path,
// the address sanitizer's comes first, so the path UBSAN_OPTIONS gives never
// reaches the runtime that writes the undefined-behaviour reports, and they
// go to the standard error, which a test may capture from its child. Handing
// the path to that runtime's own function at start puts them in files too.

#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

namespace {

// "print_stacktrace=1:log_path=/x/ubsan:log_exe_name=1" -> "/x/ubsan".
bool LogPath(const char* AOptions, char* APath, std::size_t ASize)
{
    const char* found = nullptr;
    for (const char* p = AOptions; (p = std::strstr(p, "log_path=")) != nullptr; p += 9)
        if (p == AOptions || p[-1] == ':' || p[-1] == ' ' || p[-1] == ',')
            found = p + 9;
    if (!found)
        return false;
    const std::size_t length = std::strcspn(found, ": ,");
    if (length == 0 || length >= ASize)
        return false;
    std::memcpy(APath, found, length);
    APath[length] = '\0';
    return true;
}

// Before the program's own constructors, so a report from one of them is
// written to the file as well.
__attribute__((constructor(101))) void UbsanReportPathFromOptions()
{
    const char* options = std::getenv("UBSAN_OPTIONS");
    static char path[4096];
    if (!options || !LogPath(options, path, sizeof path))
        return;
    Dl_info info {};
    void* handler = ::dlsym(RTLD_DEFAULT, "__ubsan_handle_add_overflow");
    if (!handler || ::dladdr(handler, &info) == 0 || !info.dli_fname)
        return;
    void* runtime = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!runtime)
        return;
    using SetReportPath = void (*)(const char*);
    if (auto set = reinterpret_cast<SetReportPath>(::dlsym(runtime, "__sanitizer_set_report_path")))
        set(path);
    ::dlclose(runtime);
}

} // namespace
