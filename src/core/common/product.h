#pragma once

// What the program calls itself, its version (the project's version in
// CMake), and the identity of its per-user store.
namespace Product {
inline constexpr char name[] = "Kelvot";
inline constexpr char version[] = KELVOT_VERSION;
inline constexpr char organisation[] = "Kelvot";
// Earlier releases kept the per-user store under this name; a recent file
// found there is taken over once.
inline constexpr char formerOrganisation[] = "Local AppWizard-Generated Applications";
} // namespace Product
