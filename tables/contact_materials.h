#pragma once

// The elastic constants of the materials of measuring wires and thread gauges, for the contact
// deformation under the measuring force: Young's modulus in N/mm² and Poisson's ratio.

#include <array>
#include <optional>
#include <string_view>

namespace threadcalc {

enum class Material { Steel, Carbide };

struct MaterialConstants {
    Material material;
    std::string_view name; // the name an input gives
    double modulus;        // Young's modulus, N/mm²
    double poisson;        // Poisson's ratio
};

inline constexpr std::array<MaterialConstants, 2> kMaterials = {{
    {Material::Steel, "steel", 210000.0, 0.30},
    {Material::Carbide, "carbide", 620000.0, 0.22},
}};

constexpr const MaterialConstants& constantsOf(Material material) {
    for (const MaterialConstants& row : kMaterials) {
        if (row.material == material)
            return row;
    }
    return kMaterials.front();
}

constexpr std::optional<Material> materialFromName(std::string_view name) {
    for (const MaterialConstants& row : kMaterials) {
        if (row.name == name)
            return row.material;
    }
    return std::nullopt;
}

// The contact modulus E* of two bodies, 1 / E* = (1 - nu1²) / E1 + (1 - nu2²) / E2, in N/mm².
constexpr double contactModulus(Material a, Material b) {
    const MaterialConstants& first = constantsOf(a);
    const MaterialConstants& second = constantsOf(b);
    return 1.0 / ((1.0 - first.poisson * first.poisson) / first.modulus +
                  (1.0 - second.poisson * second.poisson) / second.modulus);
}

} // namespace threadcalc
