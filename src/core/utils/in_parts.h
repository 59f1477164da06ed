#pragma once
// Work over a large range split into a few parts on threads of their own: for the builds an open of a large
// account makes (reading a million records' facts, indexing a million rows), where each element is handled
// alone. Small ranges run on the calling thread.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace elmaro {

// The most parts a range is split into, and the fewest rows worth a part of their own.
inline constexpr std::size_t kMostParts = 4;
inline constexpr std::size_t kRowsPerPart = 25000;

// Runs work(from, to) over [0, n) in at most kMostParts parts of at least `perPart` elements; the first part
// runs on the calling thread. Rethrows the first part's exception after every part has ended.
template <class Work> void inParts(std::size_t n, Work work, std::size_t perPart = kRowsPerPart) {
    // A small range asks nothing of the system: the count of its cores is read from a file.
    const std::size_t wanted = n / std::max<std::size_t>(perPart, 1);
    if (wanted < 2) return work(std::size_t{0}, n);
    const std::size_t parts =
        std::min<std::size_t>({wanted, std::max(1u, std::thread::hardware_concurrency()), kMostParts});
    if (parts < 2) return work(std::size_t{0}, n);
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failed(parts);
    const std::size_t step = (n + parts - 1) / parts;
    for (std::size_t p = 1; p < parts; ++p)
        threads.emplace_back([&, p] {
            try {
                work(p * step, std::min(n, (p + 1) * step));
            } catch (...) {
                failed[p] = std::current_exception();
            }
        });
    try {
        work(std::size_t{0}, std::min(n, step));
    } catch (...) {
        failed[0] = std::current_exception();
    }
    for (auto& t : threads) t.join();
    for (const auto& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace elmaro
