#pragma once

// What the values check has learned of each value set: whether it can
// finish, the next clearing of its plan, and the budget last spent on it in
// vain. One flat table with open addressing: a search asks it at every value
// set, and a table of linked nodes spent most of its time following them.

#include <cstdint>
#include <vector>

namespace kalvenor::solver {

class ValueMemo {
public:
    // A value set with its groups of cells and tile 100's rest.
    struct Key {
        std::uint64_t low = 0;     // values 1 … 64
        std::uint64_t high = 0;    // values 65 … 100
        std::uint64_t groups = 0;  // the partition of the values into groups
        std::uint8_t rest = 0;
        bool operator==(const Key&) const = default;
    };
    enum class Answer : std::uint8_t { Empty, Unsettled, Dead, Alive };
    struct Entry {
        Key key;
        // Value sets searched in vain from here, without a tie-break.
        std::uint32_t triedBudget = 0;
        Answer answer = Answer::Empty;
        std::uint8_t nextValue = 0;
        bool nextByHundred = false;
    };

    ValueMemo();

    // The entry of `key`, or nothing.
    const Entry* find(const Key& key) const;
    // The entry of `key`, made Unsettled if it was not there.
    Entry& at(const Key& key);
    std::size_t size() const { return used_; }
    void clear();

private:
    std::size_t slotOf(const Key& key) const;
    void grow();

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

}  // namespace kalvenor::solver
