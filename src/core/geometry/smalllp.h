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
// optimum. Two phases, Bland's rule (the rows are degenerate by nature).
std::optional<std::array<double, 4>> solveSmallLp(const SmallLp& lp);
