/*
 * Keeps one program-wide table of circles in which the slot index serves as the caller's handle.
 * Open hands out a slot, Move and Close work through it, and Hides scans the open circles for a
 * point.
 */
#include "game/units/SightCover.h"

#include <array>

namespace GameLogic::Units {

namespace {

struct Cover {
    glm::vec2 Centre{0.0f};
    float Radius = 0.0f;
    bool Open = false;
};

std::array<Cover, SightCover::Capacity>& Covers() {
    static std::array<Cover, SightCover::Capacity> covers;
    return covers;
}

bool Valid(int slot) { return slot >= 0 && slot < SightCover::Capacity; }

}  // namespace

int SightCover::Open(glm::vec2 centre, float radius) {
    auto& covers = Covers();
    for (int i = 0; i < Capacity; ++i) {
        Cover& c = covers[static_cast<size_t>(i)];
        // The lowest free slot is taken, so a slot number is good only until its Close.
        if (c.Open) continue;
        c = {centre, radius, true};
        return i;
    }
    return -1;
}

void SightCover::Move(int slot, glm::vec2 centre, float radius) {
    if (!Valid(slot)) return;
    Cover& c = Covers()[static_cast<size_t>(slot)];
    if (!c.Open) return;
    c.Centre = centre;
    c.Radius = radius;
}

void SightCover::Close(int& slot) {
    if (Valid(slot)) Covers()[static_cast<size_t>(slot)].Open = false;
    // Forgetting the number keeps a second Close from shutting a cover that has since taken the
    // slot.
    slot = -1;
}

bool SightCover::Hides(glm::vec2 point) {
    for (const Cover& c : Covers()) {
        if (!c.Open) continue;
        const glm::vec2 d = point - c.Centre;
        // Squared lengths save a root, and the rim counts as inside: radius 5 hides an offset of
        // (3, 4), as 25 <= 25.
        if (glm::dot(d, d) <= c.Radius * c.Radius) return true;
    }
    return false;
}

int SightCover::OpenCount() {
    int n = 0;
    for (const Cover& c : Covers()) n += c.Open ? 1 : 0;
    return n;
}

void SightCover::CloseAll() {
    for (Cover& c : Covers()) c.Open = false;
}

}  // namespace GameLogic::Units
