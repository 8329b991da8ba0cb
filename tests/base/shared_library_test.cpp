// Libraries opened on first use.
#include "base/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SharedLibrary, APresentLibraryGivesItsFunctionsOnFirstUse) {
  // The first name cannot be opened, so the lookup works only if the list is tried in order and a
  // failed candidate is passed over for the next.
  vyro::SharedLibrary lib({"libvyro-no-such-library.so.9", "libm.so.6"});
  EXPECT_FALSE(lib.Loaded());  // nothing is opened before a function is wanted
  auto* cosine = reinterpret_cast<double (*)(double)>(lib.Symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_TRUE(lib.Loaded());
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.Symbol("vyro_no_such_function"), nullptr);
  // A missing function in a library that did open also has to leave its name in the error text,
  // not just a null pointer.
  EXPECT_NE(lib.Error().find("vyro_no_such_function"), std::string::npos);
}

TEST(SharedLibrary, AMissingLibrarySaysWhichAndGivesNoFunctions) {
  vyro::SharedLibrary lib({"libvyro-no-such-library.so.9"});
  EXPECT_FALSE(lib.Available());
  EXPECT_EQ(lib.Symbol("cos"), nullptr);
  EXPECT_NE(lib.Error().find("libvyro-no-such-library.so.9"), std::string::npos);
  EXPECT_FALSE(lib.Loaded());
}

}  // namespace
