#pragma once
// Stable sort that stays memory-safe whatever the comparator does.
//
// Owners hand the lists comparators that are not always strict weak orders
// (the server list orders named servers by name and unnamed ones by address,
// which is not transitive across the two groups). std::sort and
// std::stable_sort may read past the range with such a comparator. This sort
// only ever compares elements inside [first, last), always ends with a
// permutation of the input, and uses O(n log n) comparisons. With a consistent
// comparator the result equals std::stable_sort's; equal elements keep their
// order, which the "keep the order" sort keys rely on.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace stable_sort_detail {

// Runs of this length are sorted by insertion before merging.
inline constexpr std::size_t kRun = 16;

// Insertion sort of [lo, hi); compares only neighbours inside the range.
template <class T, class Less>
void InsertionSort(T* a, std::size_t lo, std::size_t hi, Less& less) {
  for (std::size_t i = lo + 1; i < hi; ++i) {
    if (!less(a[i], a[i - 1])) continue;
    T x = std::move(a[i]);
    std::size_t j = i;
    do {
      a[j] = std::move(a[j - 1]);
      --j;
    } while (j > lo && less(x, a[j - 1]));
    a[j] = std::move(x);
  }
}

// Merges the sorted runs src[lo, mid) and src[mid, hi) into dst[lo, hi).
// Takes from the right run only when it is strictly less: stable.
template <class T, class Less>
void Merge(T* src, T* dst, std::size_t lo, std::size_t mid, std::size_t hi, Less& less) {
  std::size_t i = lo, j = mid, k = lo;
  // Already in order at the seam (always so for an adjacently ordered input):
  // copy through without further comparisons.
  if (mid > lo && mid < hi && !less(src[mid], src[mid - 1])) {
    std::move(src + lo, src + hi, dst + lo);
    return;
  }
  while (i < mid && j < hi) {
    if (less(src[j], src[i]))
      dst[k++] = std::move(src[j++]);
    else
      dst[k++] = std::move(src[i++]);
  }
  while (i < mid) dst[k++] = std::move(src[i++]);
  while (j < hi) dst[k++] = std::move(src[j++]);
}

}  // namespace stable_sort_detail

// Sorts data[0, n) with a "less" predicate (bool less(const T&, const T&)).
template <class T, class Less>
void SafeStableSort(T* data, std::size_t n, Less less) {
  using namespace stable_sort_detail;
  if (n < 2) return;
  for (std::size_t lo = 0; lo < n; lo += kRun) InsertionSort(data, lo, std::min(n, lo + kRun), less);
  if (n <= kRun) return;

  std::vector<T> buffer(n);
  T* src = data;
  T* dst = buffer.data();
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      std::size_t mid = std::min(n, lo + width);
      std::size_t hi = std::min(n, lo + 2 * width);
      Merge(src, dst, lo, mid, hi, less);
    }
    std::swap(src, dst);
  }
  if (src != data) std::move(src, src + n, data);
}

template <class T, class Less>
void SafeStableSort(std::vector<T>& items, Less less) {
  SafeStableSort(items.data(), items.size(), std::move(less));
}

// Three-way form: cmp(a, b) < 0 means a goes before b; 0 keeps their order.
template <class T, class Compare>
void SafeStableSortThreeWay(std::vector<T>& items, Compare cmp) {
  SafeStableSort(items, [&cmp](const T& a, const T& b) { return cmp(a, b) < 0; });
}
