// Fits of lines and circles to 1,000,000 points, and a 1,000-point feature
// refitted after each new point, each figure beside its bound. Each large fit
// is the median of several rounds; the refit is the mean over 200 takes.

#include "core/measure/fit.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int largeCount = 1'000'000;
constexpr int rounds = 7;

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

double medianMs(const std::function<bool()>& fit) {
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        if (!fit())
            return INFINITY;
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The mean time of fitting after each of `takes` new points, starting at 1,000.
double refitMs(const std::vector<Vec2>& points, int takes,
               const std::function<bool(std::span<const Vec2>)>& fit) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < takes; ++i)
        if (!fit(std::span(points).first(1000 + i)))
            return INFINITY;
    return double(timer.nsecsElapsed()) / 1e6 / takes;
}

void report(const char* what, double ms, double boundMs) {
    std::printf("  %-34s %9.3f ms  (bound %5.1f ms)%s\n", what, ms, boundMs,
                ms <= boundMs ? "" : "  OVER");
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
        const double ms = medianMs([&] { return fitLine(face, m).ok(); });
        report((std::string("line, ") + methodName(m)).c_str(), ms,
               m == FitMethod::LeastSquares ? 20.0 : 100.0);
    }
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                              FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const double ms = medianMs([&] { return fitCircle(boreShuffled, m).ok(); });
        report((std::string("circle, ") + methodName(m)).c_str(), ms,
               m == FitMethod::LeastSquares ? 20.0 : 100.0);
    }

    std::printf("1,000 points, refitted after each new point (mean of 200):\n");
    std::vector<Vec2> smallBore = borePoints(1200, random);
    std::shuffle(smallBore.begin(), smallBore.end(), random);
    const std::vector<Vec2> smallFace = facePoints(1200, random);
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone}) {
        const double ms =
            refitMs(smallFace, 200, [m](std::span<const Vec2> p) { return fitLine(p, m).ok(); });
        report((std::string("line, ") + methodName(m)).c_str(), ms, 0.1);
    }
    for (const FitMethod m : {FitMethod::LeastSquares, FitMethod::MinimumZone,
                              FitMethod::MaximumInscribed, FitMethod::MinimumCircumscribed}) {
        const double ms =
            refitMs(smallBore, 200, [m](std::span<const Vec2> p) { return fitCircle(p, m).ok(); });
        report((std::string("circle, ") + methodName(m)).c_str(), ms, 0.1);
    }
    return 0;
}
