// Runs the fuzz entry point over seed files without libFuzzer, so the normal test run exercises
// it: every file whole, and every small file also cut off at each length.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t AllCutsUpTo = 4096;

void run(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const std::size_t step = bytes.size() <= AllCutsUpTo ? 1 : bytes.size() / 97 + 1;
    for (std::size_t length = 0; length < bytes.size(); length += step) LLVMFuzzerTestOneInput(bytes.data(), length);
}

} // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) {
                    run(entry.path());
                    ++files;
                }
        } else {
            run(arg);
            ++files;
        }
    }
    std::printf("%d seed files run\n", files);
    return files > 0 ? 0 : 1;
}
