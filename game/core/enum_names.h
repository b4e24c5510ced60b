// Names of the game's enumerations, which are part of stored keys and of the authored data.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

// An enumeration whose values run 0..N-1 with the names in `names`.
template <class E, std::size_t N>
struct EnumNames {
    std::array<std::string_view, N> names;

    std::string_view Name(E value) const {
        const auto i = static_cast<std::size_t>(value);
        return i < N ? names[i] : std::string_view{};
    }
    std::optional<E> Parse(std::string_view text) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) return static_cast<E>(i);
        }
        return std::nullopt;
    }
    static constexpr std::size_t Count() { return N; }
};

}  // namespace game
