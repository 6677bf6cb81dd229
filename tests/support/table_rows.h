#pragma once

// The rows of the tests' tables, readable in failure messages: a row that
// derives from NamedRow prints as its name, one that derives from SolutionRow
// as "solution <number>". Each row keeps its fields in its own struct after
// the base's, and initialises them in order as before: {"name", ...}.

#include <concepts>
#include <ostream>

namespace kalvenor::testing {

struct NamedRow {
    const char* name;
};

// A row about one of the built-in solutions, 1 to 3.
struct SolutionRow {
    int number;
};

template <std::derived_from<NamedRow> Row>
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

template <std::derived_from<SolutionRow> Row>
void PrintTo(const Row& row, std::ostream* os)
{
    *os << "solution " << row.number;
}

}  // namespace kalvenor::testing
