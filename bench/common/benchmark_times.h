#pragma once
// Google Benchmark's console report, with each benchmark's time per iteration kept, so that the
// program can print its verdicts after the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace vyro::bench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  TimesReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
        wall[name] = r.GetAdjustedRealTime();
        cpu[name] = r.GetAdjustedCPUTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // Whether both benchmarks ran (named as "BM_Name" or "BM_Name/ARG").
  bool Have(const std::string& a, const std::string& b) const { return wall.count(a) && wall.count(b); }

  // Times per iteration, in each benchmark's unit.
  std::map<std::string, double> wall, cpu;
};

inline const char* Verdict(bool met) { return met ? "met" : "not met"; }

}  // namespace vyro::bench
