// Every benchmark run once with its smallest arguments: it ends well and prints its figures and
// its verdict. Nothing is timed here; a benchmark that no longer runs, or runs without a result,
// fails the suite instead of waiting for someone to read its figures.
#include "support/child_program.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClip = "{clip}";  // stands for the generated MPEG-1 clip

struct Benchmark {
  const char* program;
  std::vector<std::string> args;
};

// Names a case by its program (in the test's name and its messages).
void PrintTo(const Benchmark& b, std::ostream* os) { *os << b.program; }

// Each benchmark of build/bench, with the least it can be run with.
const Benchmark kBenchmarks[] = {
    {"store_collection_bench", {"1"}},
    {"startup_bench", {"1"}},
    {"idle_bench", {"1", "1"}},
    {"mediaplayer_bench", {kClip, "1"}},
    {"ripper_capture_bench", {"1", "0.1"}},
    {"preview_bench", {kClip, "1"}},
    {"show_bench", {kClip, "1"}},
    {"transport_bench", {kClip, "1"}},
    {"settings_windows_bench", {kClip, "1"}},
    {"skin_totals_bench", {"1"}},
    {"tools_mp3_bench", {"100", "0.01"}},
    {"import_bench", {kClip, "10"}},
    {"remote_bench", {"--benchmark_min_time=0.01"}},
    {"tools_join_bench", {"1", "1"}},
    {"tools_finder_bench", {"200", "1"}},
};

// The programs in build/bench that are a benchmark's helpers, not benchmarks: run by one.
const char* const kHelpers[] = {"bare_window", "store_parse_only", "peer_simpleini", "peer_inih",
                                "libvyro_loop_probe.so"};

class BenchmarkSmoke : public ::testing::TestWithParam<Benchmark> {};

TEST_P(BenchmarkSmoke, EndsWellAndPrintsItsFiguresAndVerdict) {
  const Benchmark& b = GetParam();
  const fs::path program = fs::path(VYRO_BENCH_DIR) / b.program;
  if (!fs::exists(program)) GTEST_SKIP() << b.program << " was not built (a library it measures against is missing)";
  std::vector<std::string> args;
  for (const std::string& a : b.args) args.push_back(a == kClip ? test::mediaFile("clip.mpg").string() : a);
  test::ChildProgram run(program.string(), args);
  ASSERT_TRUE(run.started());
  const int status = run.Finish(std::chrono::minutes(4));
  const std::string& said = run.said();
  ASSERT_NE(status, -1) << b.program << " did not end within its time; it printed:\n" << said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << b.program << " ended with status " << status << "; it printed:\n" << said;
  // A figure: a number and its unit.
  EXPECT_TRUE(std::regex_search(said, std::regex(R"(\d(\.\d+)? ?(ms|s|us|MB/s|x|KB|MiB)\b)")))
      << b.program << " printed no figure:\n" << said;
  // A verdict on its goal.
  EXPECT_TRUE(std::regex_search(said, std::regex(R"(: (met|not met)\b)")))
      << b.program << " printed no verdict:\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, BenchmarkSmoke, ::testing::ValuesIn(kBenchmarks),
                         [](const ::testing::TestParamInfo<Benchmark>& info) { return std::string(info.param.program); });

// A benchmark added to the build is run by the test above too.
TEST(BenchmarkSmokeTable, NamesEveryProgramTheBuildMakes) {
  std::vector<std::string> missing;
  for (const auto& entry : fs::directory_iterator(VYRO_BENCH_DIR)) {
    if (!entry.is_regular_file() || ::access(entry.path().c_str(), X_OK) != 0) continue;
    const std::string name = entry.path().filename().string();
    const bool known = std::any_of(std::begin(kBenchmarks), std::end(kBenchmarks),
                                   [&](const Benchmark& b) { return name == b.program; }) ||
                       std::find(std::begin(kHelpers), std::end(kHelpers), name) != std::end(kHelpers);
    if (!known) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "not in the smoke test's table: " << ::testing::PrintToString(missing);
}

// Every benchmark asked for its use: it prints it and ends well at once, without running anything
// (no figure, no verdict).
class BenchmarkHelp : public ::testing::TestWithParam<const char*> {};

TEST_P(BenchmarkHelp, PrintsItsUseAndRunsNothing) {
  const fs::path program = fs::path(VYRO_BENCH_DIR) / GetParam();
  if (!fs::exists(program)) GTEST_SKIP() << GetParam() << " was not built (a library it measures against is missing)";
  test::ChildProgram run(program.string(), {"--help"});
  ASSERT_TRUE(run.started());
  const int status = run.Finish(std::chrono::minutes(1));
  const std::string& said = run.said();
  ASSERT_NE(status, -1) << GetParam() << " --help did not end within a minute; it printed:\n" << said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << GetParam() << " --help ended with status " << status << "; it printed:\n" << said;
  // Its use: the options it takes.
  EXPECT_TRUE(std::regex_search(said, std::regex(R"(--[a-z])"))) << GetParam() << " --help printed no use:\n" << said;
  EXPECT_FALSE(std::regex_search(said, std::regex(R"(: (met|not met)\b|load average)")))
      << GetParam() << " --help ran the benchmark:\n" << said;
}

std::vector<const char*> BenchmarkNames() {
  std::vector<const char*> names;
  for (const Benchmark& b : kBenchmarks) names.push_back(b.program);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, BenchmarkHelp, ::testing::ValuesIn(BenchmarkNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The programs of the store benchmark's two sides load no Qt at all: a process that only loads and
// saves a collection, or only reads one, pays for no library it does not use. The dynamic loader
// lists what a program loads and ends before the program runs.
TEST(StoreBenchmarkPrograms, LoadNoQt) {
  for (const char* name : {"store_collection_bench", "store_parse_only"}) {
    const fs::path program = fs::path(VYRO_BENCH_DIR) / name;
    ASSERT_TRUE(fs::exists(program)) << program;
    std::optional<test::ChildProgram> run;
    {
      test::ScopedEnv listOnly("LD_TRACE_LOADED_OBJECTS", "1");
      run.emplace(program.string(), std::vector<std::string>{});
    }
    ASSERT_TRUE(run->started());
    const int status = run->Finish(std::chrono::minutes(1));
    const std::string& said = run->said();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": the loader ended with " << status;
    ASSERT_NE(said.find("libstdc++"), std::string::npos) << name << ": no list of libraries:\n" << said;
    EXPECT_EQ(said.find("libQt6"), std::string::npos) << name << " loads Qt:\n" << said;
  }
}

}  // namespace
}  // namespace vyro
