#pragma once

#include <cstdint>
#include <functional>

namespace kalvenor {

// Identity of one window or control: the window's id and the control's id
// (0 for the window itself). Ids are handed out by the toolkit and never
// reused, so a ref that outlives its control can be told apart from any later
// control. The null ref (0, 0) names nothing.
struct Ref {
    std::uint32_t window = 0;
    std::uint32_t control = 0;

    constexpr bool isNull() const { return window == 0 && control == 0; }
    friend constexpr bool operator==(Ref, Ref) = default;
};

using TileRef = Ref;

}  // namespace kalvenor

template <>
struct std::hash<kalvenor::Ref> {
    std::size_t operator()(kalvenor::Ref r) const noexcept
    {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.window} << 32) | r.control);
    }
};
