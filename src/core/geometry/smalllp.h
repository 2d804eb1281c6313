#pragma once

#include <array>
#include <optional>
#include <vector>

// A linear programme in standard form with at most four equality rows:
// minimise costs·x subject to A x = rhs, x >= 0, rhs >= 0. Column j of A is
// columns[j * rows ... j * rows + rows - 1]; its entries are of order one.
struct SmallLp {
    int rows = 0;
    std::vector<double> columns;
    std::vector<double> costs;
    std::array<double, 4> rhs{};
};

// The simplex multipliers y of an optimal basis (y·A_j = c_j for its columns),
// which are the solution of the dual programme: maximise y·rhs subject to
// y·A_j <= c_j. Nothing when the programme has no feasible point or no finite
// optimum.
//
// The revised simplex method in two phases: phase one starts from an
// artificial column per row and minimises their sum; phase two minimises the
// costs from the basis it leaves. The entering column is chosen by Dantzig's
// rule (the most negative reduced cost, below 1e-13 of the largest cost) for
// the first 5 (n + m) pivots of a phase, and by Bland's rule (the first
// column with a negative reduced cost) after that, which ends any cycle on
// the degenerate vertices these programmes have by nature. The leaving row is
// the least ratio among entries above 1e-11, ties to the lowest basic column.
// A phase gives up after 50 (n + m) pivots. The multipliers are solved afresh
// from the final basis, not carried through the pivots.
std::optional<std::array<double, 4>> solveSmallLp(const SmallLp& lp);
