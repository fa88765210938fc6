#pragma once
// Internal to engine/audio. Walks the frame headers of an MP3 file without decoding it, to tell a
// whole file from one cut short: the decoder plays a truncated file up to the cut and reports
// nothing, so a broken sound would otherwise go unnoticed until someone listens.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine::AudioDetail {

// What is wrong with the MP3 data (no audio frames, a last frame cut short, fewer frames than
// its own header counts); empty when it is whole.
std::string Mp3Fault(const uint8_t* data, size_t size);

}  // namespace Engine::AudioDetail
