// The test programs' own headers, precompiled on top of core.h or widgets.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
