// A small mutation driver for the fuzz targets where the compiler has no
// libFuzzer (GCC): it reads the seed files and folders given, then calls the
// target with mutated copies until -max_total_time seconds (default 60) or
// -runs inputs have passed. A crash or a sanitizer report stops it; the
// input that made it is written to ./crash-<run> first. The same targets
// link against libFuzzer when built with Clang.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize);
// Every target of ours has one (it makes the Qt application object).
extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv);

namespace fuzzdriver_detail {

std::vector<uint8_t> g_current;
unsigned long g_run = 0;

void SaveCurrent()
{
    const std::string name = "crash-" + std::to_string(g_run);
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(g_current.data(), 1, g_current.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "fuzz: input written to %s\n", name.c_str());
    }
}

extern "C" void OnDeadlySignal(int ASignal)
{
    SaveCurrent();
    std::signal(ASignal, SIG_DFL);
    std::raise(ASignal);
}

std::vector<uint8_t> Mutate(
    std::vector<uint8_t> AInput, const std::vector<std::vector<uint8_t>>& ASeeds, std::mt19937_64& ARandom)
{
    static const char* const tokens[] = {"\r\n", "[", "]", "=", "#13", "#10", "#91", "#93", "#61", "：", "，",
        "省", "市", "区", "县", "路", "号", "收件人", "电话", "手机", "地址", "13800138000", "\xEF\xBB\xBF",
        "\xFF", "\x00", "%", "  ", "\t"};
    const int steps = 1 + int(ARandom() % 8);
    for (int s = 0; s < steps; ++s) {
        const size_t size = AInput.size();
        switch (ARandom() % 7) {
        case 0: // flip a bit
            if (size)
                AInput[ARandom() % size] ^= uint8_t(1u << (ARandom() % 8));
            break;
        case 1: // random byte
            if (size)
                AInput[ARandom() % size] = uint8_t(ARandom());
            break;
        case 2: // insert a byte
            AInput.insert(AInput.begin() + long(size ? ARandom() % (size + 1) : 0), uint8_t(ARandom()));
            break;
        case 3: // erase a run
            if (size) {
                const size_t at = ARandom() % size;
                const size_t n = 1 + ARandom() % std::min<size_t>(16, size - at);
                AInput.erase(AInput.begin() + long(at), AInput.begin() + long(at + n));
            }
            break;
        case 4: { // insert a token
            const char* t = tokens[ARandom() % (sizeof tokens / sizeof *tokens)];
            const size_t n = *t ? std::strlen(t) : 1;
            AInput.insert(AInput.begin() + long(size ? ARandom() % (size + 1) : 0), t, t + n);
            break;
        }
        case 5: { // splice another seed in
            const std::vector<uint8_t>& other = ASeeds[ARandom() % ASeeds.size()];
            if (!other.empty()) {
                const size_t from = ARandom() % other.size();
                const size_t n = 1 + ARandom() % (other.size() - from);
                AInput.insert(AInput.begin() + long(size ? ARandom() % (size + 1) : 0),
                    other.begin() + long(from), other.begin() + long(from + n));
            }
            break;
        }
        default: // duplicate a run
            if (size) {
                const size_t at = ARandom() % size;
                const size_t n = 1 + ARandom() % std::min<size_t>(64, size - at);
                const std::vector<uint8_t> run(AInput.begin() + long(at), AInput.begin() + long(at + n));
                AInput.insert(AInput.begin() + long(at), run.begin(), run.end());
            }
            break;
        }
        if (AInput.size() > 64 * 1024)
            AInput.resize(64 * 1024);
    }
    return AInput;
}

} // namespace fuzzdriver_detail

int main(int argc, char** argv)
{
    using namespace fuzzdriver_detail;
    LLVMFuzzerInitialize(&argc, &argv);
    long long seconds = 60;
    unsigned long long runs = 0;
    std::vector<std::vector<uint8_t>> seeds;
    auto addFile = [&seeds](const QString& APath) {
        QFile f(APath);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            seeds.emplace_back(bytes.begin(), bytes.end());
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconds = std::stoll(arg.substr(16));
        else if (arg.rfind("-runs=", 0) == 0)
            runs = std::stoull(arg.substr(6));
        else if (arg.rfind("-", 0) == 0)
            continue; // other libFuzzer options
        else if (QFileInfo(QString::fromLocal8Bit(argv[i])).isDir()) {
            const QDir dir(QString::fromLocal8Bit(argv[i]));
            for (const QString& name : dir.entryList(QDir::Files))
                addFile(dir.filePath(name));
        } else
            addFile(QString::fromLocal8Bit(argv[i]));
    }
    if (seeds.empty())
        seeds.emplace_back();
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, OnDeadlySignal);

    std::mt19937_64 random(0x5EEDu);
    QElapsedTimer clock;
    clock.start();
    for (const std::vector<uint8_t>& seed : seeds) {
        g_current = seed;
        LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
    }
    while ((runs == 0 || g_run < runs) && clock.elapsed() < seconds * 1000) {
        ++g_run;
        g_current = Mutate(seeds[random() % seeds.size()], seeds, random);
        LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
        if (g_current.size() < 4096 && random() % 64 == 0)
            seeds.push_back(g_current); // keep some variety
    }
    std::fprintf(
        stderr, "fuzz: %lu inputs in %lld s, no fault\n", g_run, (long long)(clock.elapsed() / 1000));
    return 0;
}
