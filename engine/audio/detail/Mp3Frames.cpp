#include "engine/audio/detail/Mp3Frames.h"

#include <algorithm>
#include <array>

namespace Engine::AudioDetail {
namespace {

struct Frame {
    size_t Length = 0;
    size_t SideInfo = 0;  // bytes of side information after the header (layer III)
    bool Mpeg1 = false;
    bool Layer3 = false;
};

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The frame whose header starts at `p` (4 bytes there), or Length 0 when it is no frame header.
Frame ParseHeader(const uint8_t* p) {
    Frame f;
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return f;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    const int mode = (p[3] >> 6) & 3;  // 3: mono
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return f;
    static constexpr std::array<std::array<int, 16>, 6> kBitrates = {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},     // 2 and 2.5, layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // 2 and 2.5, II and III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    }};
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int layerNumber = 4 - layer;  // 1, 2 or 3
    const size_t row = mpeg1 ? static_cast<size_t>(layerNumber - 1) : (layerNumber == 1 ? 3u : 4u);
    const int bitrate = kBitrates[row][static_cast<size_t>(bitrateIndex)] * 1000;
    int rate = kRates[static_cast<size_t>(rateIndex)];
    if (version == 2) rate /= 2;
    if (version == 0) rate /= 4;
    if (layerNumber == 1) {
        const int length = (12 * bitrate / rate + padding) * 4;
        f.Length = static_cast<size_t>(length);
    } else {
        const int perFrame = (layerNumber == 3 && !mpeg1) ? 72 : 144;
        const int length = perFrame * bitrate / rate + padding;
        f.Length = static_cast<size_t>(length);
    }
    f.Mpeg1 = mpeg1;
    f.Layer3 = layerNumber == 3;
    f.SideInfo = mpeg1 ? (mode == 3 ? 17 : 32) : (mode == 3 ? 9 : 17);
    return f;
}

// The frame count a leading "Xing"/"Info" frame states, or -1 when there is none.
long long StatedFrames(const uint8_t* frame, const Frame& f) {
    if (!f.Layer3 || f.Length < 4 + f.SideInfo + 12) return -1;
    const uint8_t* tag = frame + 4 + f.SideInfo;
    const bool xing = tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g';
    const bool info = tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o';
    if (!xing && !info) return -1;
    if (!(Be32(tag + 4) & 1u)) return -1;  // no frame count
    return Be32(tag + 8);
}

}  // namespace

std::string Mp3Fault(const uint8_t* data, size_t size) {
    size_t pos = 0;
    // A leading ID3v2 tag: "ID3", version, flags, and a 28-bit size in four 7-bit bytes.
    if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        const size_t tag = (size_t{data[6]} & 0x7F) << 21 | (size_t{data[7]} & 0x7F) << 14 |
                           (size_t{data[8]} & 0x7F) << 7 | (size_t{data[9]} & 0x7F);
        pos = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
        if (pos > size) return "the file ends inside its ID3 tag (cut short?)";
    }
    long long frames = 0;
    long long stated = -1;
    size_t skipped = 0;
    const size_t audioStart = pos;
    while (pos + 4 <= size) {
        const Frame f = ParseHeader(data + pos);
        if (f.Length == 0) {
            // Trailing tags end the audio; anything else is skipped up to the next frame header.
            if (size - pos >= 3 && data[pos] == 'T' && data[pos + 1] == 'A' && data[pos + 2] == 'G') break;
            if (size - pos >= 8 && std::string(reinterpret_cast<const char*>(data + pos), 8) == "APETAGEX")
                break;
            ++pos;
            ++skipped;
            continue;
        }
        if (pos + f.Length > size) {
            if (frames == 0) return "no whole MPEG audio frame";
            return "the last MPEG audio frame is cut short at byte " + std::to_string(size) +
                   " (truncated file?)";
        }
        if (frames == 0 && stated < 0) {
            stated = StatedFrames(data + pos, f);
            if (stated >= 0) {  // the tag frame holds no audio and is not counted
                pos += f.Length;
                continue;
            }
        }
        ++frames;
        pos += f.Length;
    }
    if (frames == 0) return "no MPEG audio frames";
    // Audio frames follow one another; bytes that merely happen to look like a frame header here
    // and there (any file of random bytes has some) are no MP3.
    const size_t audio = std::max<size_t>(pos - audioStart, 1);
    if (skipped > 1024 && skipped * 8 > audio)
        return "mostly no MPEG audio: " + std::to_string(skipped) + " of its " + std::to_string(audio) +
               " bytes lie outside any audio frame";
    if (stated >= 0 && frames < stated)
        return "holds " + std::to_string(frames) + " of the " + std::to_string(stated) +
               " audio frames its header counts (truncated file?)";
    return {};
}

}  // namespace Engine::AudioDetail
