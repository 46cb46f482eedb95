// Every relative link of README.md and of the pages of docs/ leads somewhere: to a file or folder
// of the repository, and with an anchor to a heading of the page it names, as GitHub shows them.
#include "document_links.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

TEST(DocumentLinks, HeadingAnchorsAreGitHubs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Films: `--movie`", "films---movie"},
      {"Every picture has a recipe: Ctrl+F6", "every-picture-has-a-recipe-ctrlf6"},
      {"What `./test` runs", "what-test-runs"},
      {"The package's tests", "the-packages-tests"},
      {"Windows: `pluvaro.scr` and `pluvaro.exe`", "windows-pluvaroscr-and-pluvaroexe"},
      {"The *emulated* PC, see [Keys](#keys)", "the-emulated-pc-see-keys"},
      {"snake_case and UPPER", "snake_case-and-upper"},
      {"Mode 13: 320 × 200", ""},  // beyond ASCII: refused, not guessed
  };
  for (const auto& [text, anchor] : cases) EXPECT_EQ(headingAnchor(text), anchor) << text;
}

// A small tree with one link of each kind that leads nowhere, beside links that do.
TEST(DocumentLinks, NamesEachLinkThatLeadsNowhere) {
  TempDir top;
  fs::create_directories(top / "docs");
  writeFileBytes(top / "docs/page.md", "# A page\n\n## Its part\n\n## Its part\n");
  writeFileBytes(
      top / "README.md",
      "# Top\n\n"
      "[fine](docs/page.md) [part](docs/page.md#its-part), [second](docs/page.md#its-part-1)\n"
      "[![picture](docs)](https://example.org/#nowhere) [here](#top) `[code](gone.md)`\n\n"
      "```sh\n# not a heading\n[in a block](gone.md)\n```\n\n"
      "[missing](docs/gone.md) [no part](docs/page.md#other) [away](../outside.md)\n"
      "[no heading](#not-a-heading) [into a folder](docs#x)\n");
  EXPECT_EQ(brokenLinks(top.path(), top / "README.md"),
            (std::vector<std::string>{
                "README.md: docs/gone.md: no such file or folder",
                "README.md: docs/page.md#other: no heading there has the anchor #other",
                "README.md: ../outside.md: outside the repository",
                "README.md: #not-a-heading: no heading there has the anchor #not-a-heading",
                "README.md: docs#x: an anchor into something that is not a Markdown document",
            }));
}

TEST(DocumentLinks, EveryLinkOfTheReadmeAndTheDocsLeadsSomewhere) {
  const fs::path top = PLUVARO_SOURCE_DIR;
  std::vector<fs::path> documents{top / "README.md"};
  for (const auto& entry : fs::directory_iterator(top / "docs")) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path());
  }
  ASSERT_GT(documents.size(), 1U) << "no pages found in " << top / "docs";
  for (const fs::path& document : documents) {
    for (const std::string& broken : brokenLinks(top, document)) ADD_FAILURE() << broken;
  }
}

}  // namespace
}  // namespace pluvaro::testing
