#pragma once
#include <QPointer>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace vyro::test {

// Thrown by Held when the widget it holds has gone, after the failure is recorded: it ends the test
// there (a handler of the program that catches it cannot hide the failure).
class WidgetGone : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A widget or window that the program may delete while a test waits (the show unloads its windows
// when it ends, a dialog unloads itself when it closes). A test that uses the same widget again
// after a wait, or inside one, holds it here: reading it once it has gone fails the test, naming
// `what`, instead of touching freed memory. Use it in the test's own code (a wait's condition
// included), never in a slot: the throw must not pass through the delivery of a Qt event.
template <class T>
class Held {
 public:
  Held(T* widget, std::string what) : p_(widget), what_(std::move(what)) {}

  // Whether the widget is still there (false when none was given).
  bool alive() const { return !p_.isNull(); }
  explicit operator bool() const { return alive(); }
  // Whether `other` is this very widget, which is still there.
  bool is(const QObject* other) const { return alive() && p_.data() == other; }

  T* get() const {
    if (!p_) {
      const std::string text = what_ + " has gone: the program deleted it while the test held it";
      ADD_FAILURE() << text;
      throw WidgetGone(text);
    }
    return p_.data();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

 private:
  QPointer<T> p_;
  std::string what_;
};

// The widget a getter read again after a wait, which the test expects to be there: none fails the
// test, naming `what`, as a Held widget that has gone does.
template <class T>
T& Present(T* widget, const std::string& what) {
  if (!widget) {
    const std::string text = what + " is not there";
    ADD_FAILURE() << text;
    throw WidgetGone(text);
  }
  return *widget;
}

}  // namespace vyro::test
