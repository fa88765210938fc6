/*
 * Adds up per-frame creature counts and turns them into averages only when asked. Each frame goes
 * into whole-level sums, then into either the opening sum or the current window, whose mean may
 * become the new lowest. Begin has to come first when an object is reused, or the last level's
 * sums carry over.
 */
#include "game/main/AutoPlayMeasure.h"

#include <algorithm>
#include <cstdio>

namespace GameLogic {

namespace {

double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

}  // namespace

void AutoPlayMeasure::Begin() { *this = AutoPlayMeasure{}; }

void AutoPlayMeasure::Frame(const Seen& seen) {
    ++_frames;
    _inView += seen.InView;
    _edible += seen.Edible;
    _biters += seen.Biters;
    _attack += seen.BiterAttack;
    // Frames 1 to 600 feed the opening alone, so the first window covers frames 601 to 900.
    if (_frames <= OpeningFrames) {
        _openingEdible += seen.Edible;
        return;
    }
    _windowEdible += seen.Edible;
    if (++_windowFrames < WindowFrames) return;
    const double mean = static_cast<double>(_windowEdible) / WindowFrames;
    // Equal means keep the earlier window's frame.
    if (_lowest < 0.0 || mean < _lowest) {
        _lowest = mean;
        _lowestEnd = _frames;
    }
    _windowEdible = 0;
    _windowFrames = 0;
}

void AutoPlayMeasure::Bite(int32_t lost) {
    ++_bites;
    // A negative loss still counts as a bite but adds no weight.
    _lost += std::max(lost, 0);
}

double AutoPlayMeasure::MeanInView() const { return Ratio(static_cast<double>(_inView), _frames); }
double AutoPlayMeasure::MeanEdible() const { return Ratio(static_cast<double>(_edible), _frames); }
double AutoPlayMeasure::BiterShare() const { return Ratio(static_cast<double>(_biters), _inView); }
double AutoPlayMeasure::MeanAttack() const { return Ratio(static_cast<double>(_attack), _biters); }

double AutoPlayMeasure::OpeningEdible() const {
    // A level that ended after 200 frames is divided by 200, not 600.
    return Ratio(static_cast<double>(_openingEdible), std::min<uint64_t>(_frames, OpeningFrames));
}

double AutoPlayMeasure::LowestEdible() const { return _lowest < 0.0 ? OpeningEdible() : _lowest; }

std::string AutoPlayMeasure::Summary() const {
    const double opening = OpeningEdible();
    const double lowest = LowestEdible();
    char text[256];
    std::snprintf(
        text, sizeof(text),
        "in view %.1f, edible %.1f (opening %.1f, lowest 5 s %.1f = %.0f%% at frame %llu), biters %.1f%% of "
        "those in view with attack %.1f, bitten %u times (-%lld)",
        MeanInView(), MeanEdible(), opening, lowest, 100.0 * (opening > 0.0 ? lowest / opening : 1.0),
        static_cast<unsigned long long>(_lowestEnd), 100.0 * BiterShare(), MeanAttack(), _bites,
        static_cast<long long>(_lost));
    return text;
}

}  // namespace GameLogic
