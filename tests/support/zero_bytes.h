#pragma once
// Whether a value's bytes are all zero. The pages of loaded rows are handed back once the rows have moved
// out, after which they read as zero bytes: a row's field moved from must be exactly that.

#include <algorithm>
#include <array>
#include <cstring>

namespace elmaro::test {

template <class T> bool zeroBytes(const T& value) {
    std::array<unsigned char, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(T));
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

} // namespace elmaro::test
