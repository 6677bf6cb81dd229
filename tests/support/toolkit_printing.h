/*
 * Stream operators for the toolkit's small value types, placed in the types' own namespace so that
 * argument-dependent lookup finds them when GoogleTest prints the operands of a failed comparison.
 */
#pragma once

// The toolkit's value types, readable in test failures.

#include <ostream>

#include "platform/toolkit.h"

namespace kalvenor {

inline std::ostream& operator<<(std::ostream& os, Ref r)
{
    return os << "ref(" << r.window << ", " << r.control << ")";
}

inline std::ostream& operator<<(std::ostream& os, Point p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

inline std::ostream& operator<<(std::ostream& os, Rect r)
{
    // Position first, then size: a 45 by 45 rectangle at 453, 0 prints as "(453, 0, 45 x 45)".
    return os << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

inline std::ostream& operator<<(std::ostream& os, Colour c)
{
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Left, middle and right stop.
inline std::ostream& operator<<(std::ostream& os, const GradientStops& s)
{
    return os << s.left << " / " << s.middle << " / " << s.right;
}

}  // namespace kalvenor
