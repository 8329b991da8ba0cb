// No symbol is defined twice among the objects of the program's libraries: a program that links
// every object of every library (as a whole-archive link does) links. The symbol tables come from
// nm; a symbol counts when an object defines it strongly (code, data, read-only data), not weakly
// (inline functions, templates, vtables), which the linker merges.
#include "support/test_support.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vyro::test {
namespace {

// One strong definition: the symbol and the object that defines it ("libbase.a[colour.cpp.o]").
struct Definition {
  std::string symbol;
  std::string object;
};

// The strong global definitions in nm's portable output with the file named on each line
// (`nm -P -g --defined-only -A`): "<file>[<member>]: <symbol> <type> <value> <size>", or
// "<file>: ..." for a plain object file.
std::vector<Definition> StrongDefinitions(const std::string& nmOutput) {
  std::vector<Definition> out;
  std::istringstream in(nmOutput);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::istringstream fields(line.substr(colon + 2));
    std::string symbol, type;
    if (!(fields >> symbol >> type) || type.size() != 1) continue;
    // T code, D data, B zeroed data, R read-only data, G and S their small-data forms.
    if (std::string("TDBRGS").find(type[0]) == std::string::npos) continue;
    out.push_back({symbol, line.substr(0, colon)});
  }
  return out;
}

// Each symbol that more than one object defines, with those objects.
std::map<std::string, std::vector<std::string>> DefinedTwice(const std::vector<Definition>& defs) {
  std::map<std::string, std::set<std::string>> by;
  for (const Definition& d : defs) by[d.symbol].insert(d.object);
  std::map<std::string, std::vector<std::string>> twice;
  for (const auto& [symbol, objects] : by)
    if (objects.size() > 1) twice[symbol].assign(objects.begin(), objects.end());
  return twice;
}

std::string Demangled(const std::string& symbol) {
  QProcess p;
  p.start(QStringLiteral("c++filt"), {QString::fromStdString(symbol)});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return symbol;
  return p.readAllStandardOutput().trimmed().toStdString();
}

TEST(DuplicateSymbols, TheRuleCountsStrongDefinitionsInDifferentObjectsOnly) {
  struct Case {
    const char* what;
    const char* nm;
    std::vector<std::string> twice;
  };
  const Case cases[] = {
      {"code in two members of one library",
       "lib.a[a.cpp.o]: _ZN7MCIbas8ResumeCDEv T 0 10\nlib.a[b.cpp.o]: _ZN7MCIbas8ResumeCDEv T 0 12\n",
       {"_ZN7MCIbas8ResumeCDEv"}},
      {"code in two libraries",
       "liba.a[x.cpp.o]: _ZN7MCIbas6StopCDEv T 0 10\nlibb.a[y.cpp.o]: _ZN7MCIbas6StopCDEv T 0 10\n",
       {"_ZN7MCIbas6StopCDEv"}},
      {"data and read-only data",
       "a.o: gFlag B 0 1\nlib.a[b.cpp.o]: gFlag D 0 1\nlib.a[c.cpp.o]: kText R 0 4\nlib.a[d.cpp.o]: kText R 0 4\n",
       {"gFlag", "kText"}},
      {"weak definitions, an inline function and a vtable, are merged",
       "lib.a[a.cpp.o]: _ZN1A1fEv W 0 4\nlib.a[b.cpp.o]: _ZN1A1fEv W 0 4\n"
       "lib.a[a.cpp.o]: _ZTV1A V 0 8\nlib.a[b.cpp.o]: _ZTV1A V 0 8\n",
       {}},
      {"a weak definition beside a strong one", "lib.a[a.cpp.o]: f T 0 4\nlib.a[b.cpp.o]: f W 0 4\n", {}},
      {"one definition", "lib.a[a.cpp.o]: f T 0 4\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> found;
    for (const auto& [symbol, objects] : DefinedTwice(StrongDefinitions(c.nm))) found.push_back(symbol);
    EXPECT_EQ(found, c.twice);
  }
}

TEST(DuplicateSymbols, NoSymbolIsDefinedTwiceAmongTheLibrariesObjects) {
  // The build writes the archive and object files of every library of the source tree, one a line.
  std::ifstream list(VYRO_LIBRARY_FILE_LIST);
  ASSERT_TRUE(list) << VYRO_LIBRARY_FILE_LIST;
  std::vector<Definition> defs;
  int files = 0;
  for (std::string file; std::getline(list, file);) {
    if (file.empty()) continue;
    ++files;
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-P"), QStringLiteral("-g"), QStringLiteral("--defined-only"),
                                    QStringLiteral("-A"), QString::fromStdString(file)});
    ASSERT_TRUE(nm.waitForFinished(60000)) << file;
    ASSERT_EQ(nm.exitCode(), 0) << file << ": " << nm.readAllStandardError().toStdString();
    const std::vector<Definition> d = StrongDefinitions(nm.readAllStandardOutput().toStdString());
    defs.insert(defs.end(), d.begin(), d.end());
  }
  EXPECT_GT(files, 20);
  EXPECT_GT(defs.size(), 1000u);
  std::string report;
  for (const auto& [symbol, objects] : DefinedTwice(defs)) {
    report += Demangled(symbol) + " in";
    for (const std::string& o : objects) report += " " + o;
    report += "\n";
  }
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace vyro::test
