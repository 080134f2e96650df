// The temp menu list: paths, entry 0 the newest. No Windows here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fenwisp {

// Most entries the list keeps after a drop, and most a start reads.
inline constexpr int kMaxTempMenuEntries = 20;

// An ordered list of path strings. Duplicates are allowed and nothing is
// sorted: loading appends, a drop inserts at the front.
class TempMenuList {
 public:
  void Append(std::string path) { paths_.push_back(std::move(path)); }
  void Insert(std::size_t index, std::string path);
  void Delete(std::size_t index);
  int Count() const { return static_cast<int>(paths_.size()); }
  const std::string& Get(std::size_t index) const { return paths_.at(index); }
  bool Empty() const { return paths_.empty(); }
  void Clear() { paths_.clear(); }

  // Removes the entries beyond the first `limit`, the oldest ones.
  void CutTo(int limit);

 private:
  std::vector<std::string> paths_;
};

}  // namespace fenwisp
