// Fits of lines and circles to 1,000,000 points, and a 1,000-point feature
// refitted after each new point, each figure beside its bound. The figure is
// the thread's processor time, so that other work on a shared machine counts
// as little as it can; the wall-clock time stands beside it. Each large fit
// is the least disturbed (fastest) of several rounds; the refit is the mean
// over 200 takes.

#include "core/geometry/fit.h"

#include <ctime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int largeCount = 1'000'000;
constexpr int rounds = 9;

// A bore of 40 mm with five lobes of 2 um and 0.5 um of noise, 9,000 mm from the origin.
std::vector<Vec2> borePoints(int count, std::mt19937_64& random) {
    std::normal_distribution<double> noise(0.0, 0.0005);
    std::vector<Vec2> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = 2 * std::numbers::pi * i / count;
        const double r = 20.0 + 0.002 * std::cos(5 * t) + noise(random);
        points.push_back({-6000.0 + r * std::cos(t), 6700.0 + r * std::sin(t)});
    }
    return points;
}

// A face 400 mm long at 32 degrees, bowed by 3 um, with 1 um of noise.
std::vector<Vec2> facePoints(int count, std::mt19937_64& random) {
    std::normal_distribution<double> noise(0.0, 0.001);
    const Vec2 along{std::cos(0.5585), std::sin(0.5585)};
    const Vec2 across{-along.y, along.x};
    std::vector<Vec2> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double s = 400.0 * i / (count - 1);
        const double bow = 0.003 * (s / 400.0) * (1 - s / 400.0) * 4;
        points.push_back(Vec2{7000.0, -2500.0} + s * along + (bow + noise(random)) * across);
    }
    return points;
}

struct Times {
    double cpuMs = INFINITY;
    double wallMs = INFINITY;
};

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs `work`; nothing counts if it fails.
Times timed(const std::function<bool()>& work) {
    const double cpu = nowMs(CLOCK_THREAD_CPUTIME_ID);
    const double wall = nowMs(CLOCK_MONOTONIC);
    if (!work())
        return {};
    return {nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu, nowMs(CLOCK_MONOTONIC) - wall};
}

Times fastest(const std::function<bool()>& fit) {
    std::vector<Times> runs;
    for (int i = 0; i < rounds; ++i)
        runs.push_back(timed(fit));
    std::sort(runs.begin(), runs.end(), [](Times a, Times b) { return a.cpuMs < b.cpuMs; });
    return runs.front();
}

// The mean time of fitting after each of `takes` new points, starting at 1,000.
Times refit(const std::vector<Vec2>& points, int takes,
            const std::function<bool(std::span<const Vec2>)>& fit) {
    Times t = timed([&] {
        for (int i = 0; i < takes; ++i)
            if (!fit(std::span(points).first(1000 + i)))
                return false;
        return true;
    });
    return {t.cpuMs / takes, t.wallMs / takes};
}

void report(const char* what, Times t, double boundMs) {
    std::printf("  %-28s %8.3f ms (bound %5.1f ms)%-6s wall %8.3f ms\n", what, t.cpuMs, boundMs,
                t.cpuMs <= boundMs ? "" : "  OVER", t.wallMs);
}

const char* methodName(FitMethod m) {
    switch (m) {
    case FitMethod::LeastSquares:
        return "least squares";
    case FitMethod::MinimumZone:
        return "minimum zone";
    case FitMethod::MaximumInscribed:
        return "maximum inscribed";
    case FitMethod::MinimumCircumscribed:
        return "minimum circumscribed";
    }
    return "";
}

} // namespace

int main() {
    std::mt19937_64 random(1);
    const std::vector<Vec2> bore = borePoints(largeCount, random);
    const std::vector<Vec2> face = facePoints(largeCount, random);
    // Shuffled, as points of a bore probed in no particular order.
    std::vector<Vec2> boreShuffled = bore;
    std::shuffle(boreShuffled.begin(), boreShuffled.end(), random);

    std::printf("1,000,000 points:\n");
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone}) {
        const Times ms = fastest([&] { return fitLine(face, m).ok(); });
        report((std::string("line, ") + methodName(m)).c_str(), ms,
               m == FitMethod::LeastSquares ? 20.0 : 100.0);
    }
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                              FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const Times ms = fastest([&] { return fitCircle(boreShuffled, m).ok(); });
        report((std::string("circle, ") + methodName(m)).c_str(), ms,
               m == FitMethod::LeastSquares ? 20.0 : 100.0);
    }

    std::printf("1,000 points, refitted after each new point (mean of 200):\n");
    std::vector<Vec2> smallBore = borePoints(1200, random);
    std::shuffle(smallBore.begin(), smallBore.end(), random);
    const std::vector<Vec2> smallFace = facePoints(1200, random);
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone}) {
        const Times ms =
            refit(smallFace, 200, [m](std::span<const Vec2> p) { return fitLine(p, m).ok(); });
        report((std::string("line, ") + methodName(m)).c_str(), ms, 0.1);
    }
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                              FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const Times ms =
            refit(smallBore, 200, [m](std::span<const Vec2> p) { return fitCircle(p, m).ok(); });
        report((std::string("circle, ") + methodName(m)).c_str(), ms, 0.1);
    }
    return 0;
}
