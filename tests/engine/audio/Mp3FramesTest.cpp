// The decoder plays a cut-short MP3 up to the cut without complaint; the frame walk tells a whole
// file from a broken one before it is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/detail/Mp3Frames.h"

namespace Engine::AudioDetail {
namespace {

// A file that cannot be opened gives an empty vector and no error, so callers must check the size
// themselves.
std::vector<uint8_t> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For an empty vector data() may be null, so Mp3Fault must go by the size before it reads
// anything.
std::string Fault(const std::vector<uint8_t>& bytes) { return Mp3Fault(bytes.data(), bytes.size()); }

TEST(Mp3Frames, ShippedSoundsAreWholeAndCutCopiesAreNot) {
    for (const char* name : {"Bgm", "btn1", "eat", "hurt", "levelup", "win"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole =
            Read(std::filesystem::path(GOBBLE_SOURCE_ASSETS) / "Sound" / (std::string(name) + ".mp3"));
        // Catches a missing file here, before the halving and the end() - 1 below, which needs at
        // least one byte.
        ASSERT_GT(whole.size(), 1000u);
        EXPECT_EQ(Fault(whole), "");
        const std::vector<uint8_t> half(whole.begin(),
                                        whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
        EXPECT_NE(Fault(half), "");
        // Losing a single byte leaves the last frame shorter than its header promises, the
        // smallest cut the walk has to notice.
        const std::vector<uint8_t> lastByteGone(whole.begin(), whole.end() - 1);
        EXPECT_NE(Fault(lastByteGone).find("cut short"), std::string::npos);
    }
}

TEST(Mp3Frames, DataWithoutFramesIsRefused) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Says;
    };
    // An ID3v2 header is 10 bytes, the last four giving the tag's size with 7 bits each. Here they
    // give 5 and five bytes follow, so the tag is complete and nothing comes after it.
    std::vector<uint8_t> id3Only = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
    // The size bytes 0, 0, 1, 0 give 1 * 128 = 128, but two bytes follow, so the data ends inside
    // the tag.
    std::vector<uint8_t> id3Cut = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0, 1, 2};
    const Case cases[] = {
        {"nothing", {}, "no MPEG audio frames"},
        {"text", std::vector<uint8_t>(64, 'a'), "no MPEG audio frames"},
        {"zeros", std::vector<uint8_t>(4096, 0), "no MPEG audio frames"},
        {"a tag and no audio", id3Only, "no MPEG audio frames"},
        {"a tag cut short", id3Cut, "ends inside its ID3 tag"},
        {"a lone frame header", {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0}, "no whole MPEG audio frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Matches part of the message, and prints the whole of it on failure.
        EXPECT_NE(Fault(c.Bytes).find(c.Says), std::string::npos) << Fault(c.Bytes);
    }
}

}  // namespace
}  // namespace Engine::AudioDetail
