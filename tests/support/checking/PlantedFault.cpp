// A child with a planted fault, for the checking build's own test
// (scripts/check_sanitizer_reports.py --self-test): its parent captures what
// it prints, so its sanitizer report must reach a file to be seen.
//
//   pp_planted_fault heap-overflow    writes past the end of a heap block
//   pp_planted_fault signed-overflow  overflows a signed addition
//   pp_planted_fault none             ends cleanly

#include <climits>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: pp_planted_fault heap-overflow|signed-overflow|none\n", stderr);
        return 2;
    }
    const char* fault = argv[1];
    std::printf("planted fault: %s\n", fault);
    std::fflush(stdout);
    if (std::strcmp(fault, "heap-overflow") == 0) {
        // The block's size is known only at run time, so the address
        // sanitizer, not a compile-time size check, finds the write.
        const std::size_t size = std::strlen(fault);
        char* block = new char[size];
        volatile std::size_t past = size;
        block[past] = 'x';
        std::printf("%c\n", block[0]);
        delete[] block;
        return 0;
    }
    if (std::strcmp(fault, "signed-overflow") == 0) {
        volatile int largest = INT_MAX;
        volatile int sum = largest + argc;
        std::printf("%d\n", sum);
        return 0;
    }
    return std::strcmp(fault, "none") == 0 ? 0 : 2;
}
