/*
 * Solves a small linear programme by the two-phase revised simplex method and returns the dual
 * values of its final basis. The solver starts from a basis of artificial columns, whose inverse
 * is the identity, and each pivot swaps one column while updating the inverse and the basic values
 * together. Both phases work on that same state, so they must run in order, with the leftover
 * artificials exchanged between them. The multipliers have a meaning only after a run that
 * succeeded.
 */
#include "core/geometry/smalllp.h"

#include "core/geometry/linearsolve.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;

// Column numbers below m_n are the programme's own; m_n + i stands for the artificial column of
// row i, which is not stored anywhere. The programme is held by reference and must outlive the
// solver.
class Simplex {
  public:
    explicit Simplex(const SmallLp& lp)
        : m_lp(lp), m_m(lp.rows), m_n(static_cast<int>(lp.costs.size())) {
        for (int i = 0; i < m_m; ++i) {
            m_basis[i] = m_n + i; // the artificial column of row i
            m_x[i] = lp.rhs[i];
            for (int k = 0; k < m_m; ++k)
                m_inverse[i][k] = i == k ? 1.0 : 0.0;
        }
        double largest = 0.0;
        for (double c : lp.costs)
            largest = std::max(largest, std::abs(c));
        // Relative to the costs, so that scaling all of them alike does not change when phase two
        // stops; the floor keeps the tolerance above zero when every cost is zero.
        m_costTolerance = 1e-13 * std::max(largest, 1e-300);
    }

    // Phase one drives the artificial columns out; phase two optimises.
    bool run() {
        if (!optimise(true))
            return false;
        // An artificial still above zero means the real columns alone cannot meet the rows: there
        // is no feasible point.
        for (int i = 0; i < m_m; ++i)
            if (m_basis[i] >= m_n && m_x[i] > 1e-12)
                return false;
        pivotOutArtificials();
        return optimise(false);
    }

    std::optional<std::array<double, 4>> multipliers() const {
        // Solved afresh from the final basis: B^T y = c_B.
        Matrix a{};
        std::array<double, 4> y{};
        for (int i = 0; i < m_m; ++i) {
            // A row whose artificial was never replaced leaves no full set of real columns to
            // solve from.
            if (m_basis[i] >= m_n)
                return std::nullopt;
            // Basis columns are written as rows, which gives the transpose the system needs.
            for (int k = 0; k < m_m; ++k)
                a[i][k] = column(m_basis[i])[k];
            y[i] = m_lp.costs[m_basis[i]];
        }
        return solveLinear(a, y, m_m);
    }

  private:
    const double* column(int j) const { return &m_lp.columns[static_cast<std::size_t>(j) * m_m]; }

    double cost(int j, bool phaseOne) const {
        if (phaseOne)
            return j >= m_n ? 1.0 : 0.0;
        return j >= m_n ? 0.0 : m_lp.costs[j];
    }

    std::array<double, 4> prices(bool phaseOne) const {
        std::array<double, 4> y{};
        for (int i = 0; i < m_m; ++i)
            for (int k = 0; k < m_m; ++k)
                y[k] += cost(m_basis[i], phaseOne) * m_inverse[i][k];
        return y;
    }

    std::array<double, 4> transformed(int j) const {
        std::array<double, 4> w{};
        for (int i = 0; i < m_m; ++i)
            for (int k = 0; k < m_m; ++k)
                w[i] += m_inverse[i][k] * column(j)[k];
        return w;
    }

    bool isBasic(int j) const {
        return std::find(m_basis.begin(), m_basis.begin() + m_m, j) != m_basis.begin() + m_m;
    }

    void pivot(int row, int entering, const std::array<double, 4>& w) {
        const double p = w[row];
        // The pivot row is scaled first, because the other rows then subtract multiples of the
        // scaled one.
        m_x[row] /= p;
        for (int k = 0; k < m_m; ++k)
            m_inverse[row][k] /= p;
        for (int i = 0; i < m_m; ++i) {
            if (i == row)
                continue;
            m_x[i] -= w[i] * m_x[row];
            for (int k = 0; k < m_m; ++k)
                m_inverse[i][k] -= w[i] * m_inverse[row][k];
        }
        m_basis[row] = entering;
    }

    bool optimise(bool phaseOne) {
        const double tolerance = phaseOne ? 1e-13 : m_costTolerance;
        for (int iteration = 0; iteration < 50 * (m_n + m_m); ++iteration) {
            const std::array<double, 4> y = prices(phaseOne);
            // Dantzig's rule (the most negative reduced cost) moves fastest;
            // after many pivots, Bland's (the first negative one) ends any cycle.
            const bool bland = iteration > 5 * (m_n + m_m);
            int entering = -1;
            double mostNegative = -tolerance;
            // Only real columns are offered, so an artificial that has left cannot return.
            for (int j = 0; j < m_n; ++j) {
                double reduced = cost(j, phaseOne);
                for (int k = 0; k < m_m; ++k)
                    reduced -= y[k] * column(j)[k];
                if (reduced < mostNegative && !isBasic(j)) {
                    entering = j;
                    if (bland)
                        break;
                    mostNegative = reduced;
                }
            }
            if (entering < 0)
                return true;
            const std::array<double, 4> w = transformed(entering);
            int row = -1;
            double best = 0.0;
            for (int i = 0; i < m_m; ++i) {
                if (w[i] <= 1e-11)
                    continue;
                // A basic value that rounding left below zero counts as zero, so the step is never
                // negative. With x = (2, 3) and w = (4, 3) the ratios are 0.5 and 1: row 0 leaves,
                // and the pivot makes x = (0.5, 1.5).
                const double ratio = std::max(m_x[i], 0.0) / w[i];
                if (row < 0 || ratio < best || (ratio == best && m_basis[i] < m_basis[row])) {
                    row = i;
                    best = ratio;
                }
            }
            if (row < 0)
                return false; // unbounded
            pivot(row, entering, w);
        }
        return false;
    }

    // The artificials left here are at zero within the tolerance, so exchanging them hardly moves
    // the basic values and an entry of either sign will do. A row without a usable entry keeps its
    // artificial.
    void pivotOutArtificials() {
        for (int i = 0; i < m_m; ++i) {
            if (m_basis[i] < m_n)
                continue;
            for (int j = 0; j < m_n; ++j) {
                if (isBasic(j))
                    continue;
                const std::array<double, 4> w = transformed(j);
                if (std::abs(w[i]) > 1e-9) {
                    pivot(i, j, w);
                    break;
                }
            }
        }
    }

    const SmallLp& m_lp;
    int m_m;
    int m_n;
    double m_costTolerance = 0.0;
    std::array<int, 4> m_basis{};
    std::array<double, 4> m_x{};
    Matrix m_inverse{};
};

} // namespace

std::optional<std::array<double, 4>> solveSmallLp(const SmallLp& lp) {
    Simplex simplex(lp);
    if (!simplex.run())
        return std::nullopt;
    return simplex.multipliers();
}
