#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <utility>

// Solves the first `size` rows and columns of a x = b by Gaussian elimination
// with partial pivoting (the largest entry of the column below the diagonal
// becomes the pivot). Nothing when a pivot is exactly zero: the matrix is
// singular in the numbers it holds.
template <std::size_t N>
std::optional<std::array<double, N>> solveLinear(std::array<std::array<double, N>, N> a,
                                                 std::array<double, N> b, int size = N) {
    for (int col = 0; col < size; ++col) {
        int pivot = col;
        for (int r = col + 1; r < size; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (a[pivot][col] == 0.0)
            return std::nullopt;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (int r = col + 1; r < size; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int k = col; k < size; ++k)
                a[r][k] -= f * a[col][k];
            b[r] -= f * b[col];
        }
    }
    for (int col = size - 1; col >= 0; --col) {
        for (int k = col + 1; k < size; ++k)
            b[col] -= a[col][k] * b[k];
        b[col] /= a[col][col];
    }
    return b;
}
