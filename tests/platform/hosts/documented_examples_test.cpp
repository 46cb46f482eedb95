// The examples of README.md, of the pages of docs/ and of the manual pages, taken from the source
// tree as they stand: each runs as written in an empty directory of its own, in a terminal without
// a graphical display, and ends with status 0 and nothing on standard error. The Markdown
// documents' commands name the executables below build/release/apps as seen from the top of the
// source tree; the manual pages name them as installed. /tmp is a fresh, empty directory for each
// example, as on a machine where none of them ran before.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = PLUVARO_SOURCE_DIR;
const fs::path appsDir = fs::path(PLUVARO_SIM_PATH).parent_path();

struct Example {
  std::string where;  // the document and the example's first line, for the failure report
  std::string script;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The shell blocks that run pluvaro-sim in a Markdown document (the others build, install or test
// the project).
std::vector<Example> markdownExamples(const fs::path& document) {
  std::vector<Example> examples;
  std::string block;
  bool inBlock = false;
  const std::string name = fs::relative(document, sourceDir).string();
  for (const std::string& line : linesOf(readFileBytes(document))) {
    if (!inBlock && line == "```sh") {
      inBlock = true;
      block.clear();
    } else if (inBlock && line == "```") {
      inBlock = false;
      if (block.find("build/release/apps/pluvaro-sim ") != std::string::npos) {
        examples.push_back({name + ": " + block.substr(0, block.find('\n')), block});
      }
    } else if (inBlock) {
      block += line + "\n";
    }
  }
  return examples;
}

// Those of README.md and of the pages of docs/, which the README links.
std::vector<Example> documentExamples() {
  std::vector<Example> examples = markdownExamples(sourceDir / "README.md");
  for (const auto& entry : fs::directory_iterator(sourceDir / "docs")) {
    if (entry.path().extension() != ".md") continue;
    const std::vector<Example> page = markdownExamples(entry.path());
    examples.insert(examples.end(), page.begin(), page.end());
  }
  return examples;
}

// A line of a manual page's example as the shell reads it: the page's escapes undone. An escape
// this does not know fails the test rather than run something else than the page shows.
std::string unescapedRoff(const std::string& line) {
  static const std::vector<std::pair<std::string, std::string>> escapes = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\&", ""}};
  std::string plain;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '\\') {
      plain += line[i++];
      continue;
    }
    bool known = false;
    for (const auto& [escape, meaning] : escapes) {
      if (line.compare(i, escape.size(), escape) == 0) {
        plain += meaning;
        i += escape.size();
        known = true;
        break;
      }
    }
    if (!known) {
      ADD_FAILURE() << "unknown escape in an example: " << line;
      return "false\n";
    }
  }
  return plain;
}

// The no-fill blocks (.nf to .fi) of a manual page's EXAMPLES section.
std::vector<Example> manualPageExamples(const std::string& page) {
  std::vector<Example> examples;
  std::string block;
  bool inSection = false, inBlock = false;
  for (const std::string& line : linesOf(readFileBytes(sourceDir / "man" / page))) {
    if (line.starts_with(".SH")) {
      inSection = line == ".SH EXAMPLES";
    } else if (inSection && line == ".nf") {
      inBlock = true;
      block.clear();
    } else if (inSection && line == ".fi") {
      inBlock = false;
      examples.push_back({page + ": " + block.substr(0, block.find('\n')), block});
    } else if (inBlock && !line.starts_with(".")) {
      block += unescapedRoff(line) + "\n";
    }
  }
  return examples;
}

// What a run writes on standard error besides the failures this test is after: pluvaro in the
// terminal says there is no graphical display, as it should here.
std::string withoutNoDisplayNote(const std::string& err) {
  return std::regex_replace(
      err,
      std::regex("pluvaro: no graphical display \\([^\n]*\\), so the terminal shows text "
                 "mode only\n(pluvaro: the title screen needs |pluvaro: the graphics modes stay "
                 "blank)[^\n]*\n"),
      "");
}

void runExample(const Example& example) {
  SCOPED_TRACE(example.where);
  TempDir scratch;
  for (const char* dir : {"work", "home", "tmp"}) fs::create_directory(scratch / dir);
  // The examples' /tmp/ first: the build's own path (and the scratch folder) may lie below /tmp.
  const std::string script = std::regex_replace(
      std::regex_replace(example.script, std::regex("/tmp/"), (scratch / "tmp").string() + "/"),
      std::regex("build/release/apps/"), appsDir.string() + "/");
  writeFileBytes(scratch / "example.sh", script);
  // Trying a display would start SDL; there is none here, so nothing is left behind at exit.
  TmuxSession session("cd " + shellQuoted((scratch / "work").string()) +
                      " && HOME=" + shellQuoted((scratch / "home").string()) +
                      " PATH=" + shellQuoted(appsDir.string()) + ":\"$PATH\" sh -e " +
                      shellQuoted((scratch / "example.sh").string()) + " > " +
                      shellQuoted((scratch / "out").string()) + " 2> " +
                      shellQuoted((scratch / "err").string()) + "; echo $? > " +
                      shellQuoted((scratch / "status.new").string()) + " && mv " +
                      shellQuoted((scratch / "status.new").string()) + " " +
                      shellQuoted((scratch / "status").string()) + "; exec sleep 600");
  ASSERT_TRUE(eventually([&] { return fs::exists(scratch / "status"); }, std::chrono::seconds(120)))
      << script;
  EXPECT_EQ(readFileBytes(scratch / "status"), "0\n") << script << readFileBytes(scratch / "err");
  EXPECT_EQ(withoutNoDisplayNote(readFileBytes(scratch / "err")), "") << script;
}

TEST(DocumentedExamples, RunAsWrittenInAnEmptyDirectory) {
  for (const auto& examples :
       {documentExamples(), manualPageExamples("pluvaro-sim.1"), manualPageExamples("pluvaro.6")}) {
    ASSERT_FALSE(examples.empty()) << "no examples found where they are expected";
    for (const Example& example : examples) runExample(example);
  }
}

}  // namespace
}  // namespace pluvaro::testing
