#pragma once

// The process's peak resident memory, for tests that bound what a large input
// costs. Linux only: it reads and resets the kernel's high-water mark.

#include <fstream>
#include <string>

namespace kalvenor::testing_support {

// AddressSanitizer keeps freed memory in quarantine, so the resident set of a
// sanitized build grows with every allocation however much is freed: a bound
// on growth holds in the other builds only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentGrowthIsBounded = false;
#else
inline constexpr bool kResidentGrowthIsBounded = true;
#endif

// Peak resident set in kB, or -1 where the kernel does not tell.
inline long long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// The process's resident set now, in kB, or -1 where the kernel does not tell.
inline long long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

// Starts the high-water mark again from the present resident set.
inline void resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

}  // namespace kalvenor::testing_support
