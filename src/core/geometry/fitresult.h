#pragma once

#include <utility>
#include <variant>

// Why a result cannot be computed. A refused result carries one of these and
// no number, so that nothing downstream ever sees NaN or infinity.
enum class Refusal {
    TooFewPoints,        // fewer points than the feature or construction needs
    AllPointsSame,       // the points do not span a direction
    PointsOnOneLine,     // a circle through collinear points
    LineFitsBetter,      // the best circle grows without bound towards a straight line
    OpenArc,             // maximum inscribed: the points do not surround their centre
    ArcUnderHalfCircle,  // minimum circumscribed: the points span less than half a circle
    MethodNotForFeature, // e.g. maximum inscribed for a line
    ParallelLines,       // an intersection or a datum angle of parallel lines
    NotParallel,         // a distance between lines that are not parallel
    NoSolution,          // an iteration that did not settle, or a value out of range
    LimitsReversed,      // a tolerance whose lower limit lies above its upper one
    WrongInputs,         // a construction or datum of features whose kinds do not make it
    PlanFull,            // a plan that holds as many features, points or inputs as it may
};

// A computed value or the reason it could not be computed.
template <typename T> class Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Refusal refusal) : m_value(refusal) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    Refusal refusal() const { return std::get<Refusal>(m_value); }

  private:
    std::variant<T, Refusal> m_value;
};
