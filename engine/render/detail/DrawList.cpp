/*
 * Collects index runs and prepared-image rectangles as items and sorts them for drawing. Start
 * opens an item, the caller appends to Indices, and End or AddBlit stores the run and leaves the
 * same item open for what follows. Runs are measured by the growth of Indices, so open items must
 * not interleave. Popping a clip leaves its table entry in place, so stored clip numbers stay
 * valid until BeginFrame.
 */
#include "engine/render/detail/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine {

DrawList::DrawList() {
    Vertices.reserve(4096);
    Indices.reserve(8192);
    Items.reserve(1024);
    Blits.reserve(1024);
    _clips.reserve(64);
}

void DrawList::BeginFrame() {
    ClearSubmissions();
    _clips.clear();
    ClearClipStack();
}

void DrawList::ClearSubmissions() {
    Vertices.clear();
    Indices.clear();
    Items.clear();
    Blits.clear();
    // Numbering can restart because the items that carried the old numbers are gone too.
    _nextSeq = 0;
}

DrawList::Item DrawList::Start(int64_t key, Texture::Impl* tex, int32_t clip) {
    Item item;
    item.Key = key;
    item.Seq = _nextSeq++;
    item.Tex = tex;
    item.Clip = clip;
    item.FirstIndex = static_cast<uint32_t>(Indices.size());
    return item;
}

// With FirstIndex 0 and six indices appended, a run of six is stored and the item continues at
// index 6 under a new number. An empty run stores nothing and keeps its number.
void DrawList::End(Item& item) {
    item.IndexCount = static_cast<uint32_t>(Indices.size() - item.FirstIndex);
    if (item.IndexCount > 0) {
        Items.push_back(item);
        item.Seq = _nextSeq++;
    }
    item.FirstIndex = static_cast<uint32_t>(Indices.size());
}

void DrawList::AddBlit(Item& item, const SDL_Rect& dst, int32_t entry) {
    End(item);
    // The copy takes the number End left in `item`, so `item` needs a fresh one afterwards: a run
    // stored as 0 is followed by the blit as 1 and later geometry as 2.
    Item blit = item;
    blit.IndexCount = 0;
    blit.Blit = static_cast<int32_t>(Blits.size());
    Blits.push_back({dst, entry});
    Items.push_back(blit);
    item.Seq = _nextSeq++;
}

void DrawList::Sort() {
    // (key, submission) is a total order, so a plain sort keeps ties in submission order without
    // the scratch buffer a stable sort would allocate.
    std::sort(Items.begin(), Items.end(),
              [](const Item& a, const Item& b) { return a.Key != b.Key ? a.Key < b.Key : a.Seq < b.Seq; });
}

void DrawList::PushClip(const Rect& pixels, int screenHeight) {
    Rect r = pixels;
    if (!_clipStack.empty()) {
        const Rect& top = _clipStack.back();
        const float x0 = std::max(r.XMin(), top.XMin()), y0 = std::max(r.YMin(), top.YMin());
        const float x1 = std::min(r.XMax(), top.XMax()), y1 = std::min(r.YMax(), top.YMax());
        // Rectangles that do not meet give zero width or height instead of a negative one, so
        // ClipsAll reports them.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    // The unrounded rectangle is stacked, so nested clips do not accumulate rounding.
    _clipStack.push_back(r);
    // Whole pixels, rounded outward only where the edge is fractional, flipped to y-down.
    const int x0 = static_cast<int>(std::floor(r.XMin() + 0.5f)),
              x1 = static_cast<int>(std::floor(r.XMax() + 0.5f));
    const int y0 = static_cast<int>(std::floor(r.YMin() + 0.5f)),
              y1 = static_cast<int>(std::floor(r.YMax() + 0.5f));
    // The upper edge becomes the top: on a 720 high target, y 100 to 300 turns into y 420, height
    // 200.
    _clips.push_back(SDL_Rect{x0, screenHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    _clipStackIds.push_back(static_cast<int32_t>(_clips.size() - 1));
}

bool DrawList::PopClip() {
    if (_clipStack.empty()) return false;
    _clipStack.pop_back();
    _clipStackIds.pop_back();
    return true;
}

std::optional<Rect> DrawList::CurrentClip() const {
    if (_clipStack.empty()) return std::nullopt;
    return _clipStack.back();
}

void DrawList::ClearClipStack() {
    _clipStack.clear();
    _clipStackIds.clear();
}

}  // namespace Engine
