/*
 * Edits the path list in place; a bad index throws before anything changes.
 */
#include "temp_menu/list_rules.h"

#include <stdexcept>

namespace fenwisp {

void TempMenuList::Insert(std::size_t index, std::string path) {
  // An index equal to the size passes and appends.
  if (index > paths_.size()) throw std::out_of_range("TempMenuList::Insert");
  paths_.insert(paths_.begin() + static_cast<std::ptrdiff_t>(index), std::move(path));
}

void TempMenuList::Delete(std::size_t index) {
  if (index >= paths_.size()) throw std::out_of_range("TempMenuList::Delete");
  paths_.erase(paths_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TempMenuList::CutTo(int limit) {
  // A negative limit changes nothing; a limit of 20 drops entries 20 to 22 of 23.
  if (limit >= 0 && Count() > limit) paths_.resize(static_cast<std::size_t>(limit));
}

}  // namespace fenwisp
