// Runs a fuzz target over files without libFuzzer: every file named on the command line, and every
// regular file below each folder named, in name order, once each. A crash fails the run; so does an
// empty corpus, which would otherwise pass without testing anything.
//
// With -max_total_time=S it goes on for S seconds with variants of those files (bytes flipped,
// inserted, removed or repeated, cut short, two files spliced), from a fixed seed (-seed=N) so a
// failure comes back on the next run. It is no coverage-guided search, but it reaches past the
// seed inputs on any compiler.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of exactly the input's size, so reads past its end hit the sanitizer's red zone.
void RunOne(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> exact(data.begin(), data.end());
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

// One random edit of `input`; `other` is another corpus file to splice from.
void Mutate(std::vector<uint8_t>& input, const std::vector<uint8_t>& other, std::mt19937_64& random) {
    static constexpr uint8_t kInteresting[] = {0,   1,   0x7F, 0x80, 0xFF, '"', '[', ']',  '{', '}',
                                               ',', ':', '-',  '.',  'e',  '0', '9', '\\', 'n'};
    const auto at = [&](size_t size) { return size == 0 ? 0 : static_cast<size_t>(random() % size); };
    switch (random() % 7) {
        case 0:  // flip a bit
            if (!input.empty()) input[at(input.size())] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 1:  // a byte that means something to text formats
            if (!input.empty()) input[at(input.size())] = kInteresting[random() % sizeof kInteresting];
            break;
        case 2:  // insert one
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(input.size() + 1)),
                         kInteresting[random() % sizeof kInteresting]);
            break;
        case 3: {  // remove a run
            if (input.empty()) break;
            const size_t from = at(input.size());
            const size_t n = 1 + at(std::min<size_t>(16, input.size() - from));
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                        input.begin() + static_cast<std::ptrdiff_t>(std::min(input.size(), from + n)));
            break;
        }
        case 4: {  // repeat a run
            if (input.empty() || input.size() > 65536) break;
            const size_t from = at(input.size());
            const size_t n = 1 + at(std::min<size_t>(64, input.size() - from));
            const std::vector<uint8_t> run(input.begin() + static_cast<std::ptrdiff_t>(from),
                                           input.begin() + static_cast<std::ptrdiff_t>(from + n));
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(from), run.begin(), run.end());
            break;
        }
        case 5:  // cut short
            input.resize(at(input.size() + 1));
            break;
        default: {  // the front of this one, the back of another
            const size_t keep = at(input.size() + 1);
            const size_t from = at(other.size() + 1);
            input.resize(keep);
            input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    double seconds = 0;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string text(argv[i]);
        if (text.rfind("-max_total_time=", 0) == 0) {
            seconds = std::atof(text.c_str() + 16);
            continue;
        }
        if (text.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(text.c_str() + 6, nullptr, 10);
            continue;
        }
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER... (found no input files)\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::vector<uint8_t>> corpus;
    for (const auto& file : files) {
        corpus.push_back(ReadFile(file));
        RunOne(corpus.back());
    }
    size_t variants = 0;
    if (seconds > 0) {
        std::mt19937_64 random(seed);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<uint8_t> input;
        while (std::chrono::steady_clock::now() < end) {
            input = corpus[random() % corpus.size()];
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits)
                Mutate(input, corpus[random() % corpus.size()], random);
            RunOne(input);
            ++variants;
        }
    }
    std::printf("ran %zu inputs and %zu variants\n", files.size(), variants);
    return 0;
}
