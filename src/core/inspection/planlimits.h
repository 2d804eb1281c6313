#pragma once

#include <QtGlobal>

// How large a plan may be (docs/plan-format.md). A plan file beyond these is
// refused as damaged before it costs much time or memory, and an inspection
// does not grow beyond them, so whatever Kelvot writes it reads back.
namespace PlanLimits {

constexpr qsizetype features = 10'000;
// Point numbers and construction inputs named in all features together.
constexpr qsizetype namedItems = 1'000'000;
// More than a list in memory holds.
constexpr qsizetype pointNumber = 1'000'000'000;
// A feature's name is its kind's letter and a number from 1 up to this.
constexpr int nameNumber = 999'999;
constexpr qint64 fileBytes = 64 << 20;
// JSON values (objects, lists, texts, numbers) in a file: room for the
// features and items above, counted before the text is parsed.
constexpr qsizetype jsonValues = namedItems + 32 * features;

} // namespace PlanLimits
