#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "store/audmovies.h"
#include "store/movie.h"
#include "store/vyro2.h"

// The collection model: the entries, the audio-animation clips, the settings object and the name
// of the current collection file, alive for the whole run.
namespace vyro {

// A 1-based list of objects in a fixed order. Items keep their address while they are in the
// list. An index outside 1..Count() raises err::SubscriptOutOfRange.
template <class T>
class Collection {
 public:
  int Count() const { return int(items_.size()); }
  T& Item(int i) { return *items_[Checked(i)]; }
  const T& Item(int i) const { return *items_[Checked(i)]; }
  T& operator()(int i) { return Item(i); }
  const T& operator()(int i) const { return Item(i); }

  T& Add(T item) { return Add(std::make_unique<T>(std::move(item))); }
  T& Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  // Inserts before position `before` (1..Count()+1).
  T& Insert(int before, T item) {
    if (before != Count() + 1) Checked(before);
    auto it = items_.insert(items_.begin() + (before - 1), std::make_unique<T>(std::move(item)));
    return **it;
  }
  void Remove(int i) { items_.erase(items_.begin() + long(Checked(i))); }
  void Clear() { items_.clear(); }

  class iterator {
   public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit iterator(Base b) : b_(b) {}
    T& operator*() const { return **b_; }
    T* operator->() const { return b_->get(); }
    iterator& operator++() {
      ++b_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return b_ != o.b_; }
    bool operator==(const iterator& o) const { return b_ == o.b_; }

   private:
    Base b_;
  };
  iterator begin() const { return iterator(items_.begin()); }
  iterator end() const { return iterator(items_.end()); }

 private:
  size_t Checked(int i) const {
    if (i < 1 || i > Count()) throw Error(err::SubscriptOutOfRange, ErrorDescription(err::SubscriptOutOfRange));
    return size_t(i - 1);
  }
  std::vector<std::unique_ptr<T>> items_;
};

// The entries of the current collection, in playlist order: entry i is playlist row i - 1.
extern Collection<Movie> gMovies;
// The audio-animation clips of the current collection.
extern Collection<AudMovies> gAudMovies;
// The one settings object.
extern Vyro2 gSettings;
// The current collection file's name: the program's settings file by default ("VyroView.INI" in
// the program folder), "Untitled.INI" after New, or a full path.
extern std::string gCollFile;
// The start-up is not finished yet (the start-up sequence sets and clears it; the collection
// reader sets it for every entry it reads).
extern bool gStartupPending;

// The name of the program's own settings file.
inline constexpr const char* kSettingsFileName = "VyroView.INI";

}  // namespace vyro
