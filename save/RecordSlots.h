#pragma once
// Deep copy and deep comparison of the owned pointers the save records hold. A record owns the
// objects and arrays below it, and any of them may be null (an empty array slot), so copies clone
// every non-null slot and comparisons look through the pointers.

#include <memory>
#include <vector>

template <class T>
std::unique_ptr<T> CloneRecord(const std::unique_ptr<T>& record) {
    return record ? std::make_unique<T>(*record) : nullptr;
}

template <class T>
std::vector<std::unique_ptr<T>> CloneSlots(const std::vector<std::unique_ptr<T>>& slots) {
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(slots.size());
    for (const auto& slot : slots) copy.push_back(CloneRecord(slot));
    return copy;
}

// Both null, or both set and equal.
template <class T>
bool RecordsEqual(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

template <class T>
bool SlotsEqual(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!RecordsEqual(a[i], b[i])) return false;
    }
    return true;
}
