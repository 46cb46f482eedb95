/*
 * Checks the links of a Markdown document against the files on disk. Its text is split into
 * headings and paragraphs; inline links are gathered from the paragraphs, and each local target is
 * resolved to a path and, if it has a fragment, compared with the anchors worked out from the
 * target document's headings. Every problem becomes one message, so an empty result means nothing
 * was found to report. No parsed document is cached: each anchored link reads its target again.
 */
#include "document_links.hpp"

#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

// A heading is kept twice: its text in headings, for anchors, and its whole line as a paragraph,
// so that links inside headings are checked too.
struct Document {
  std::vector<std::string> headings;    // the texts after the #s
  std::vector<std::string> paragraphs;  // text outside code blocks, split at blank lines
};

bool isFence(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start != std::string::npos &&
         (line.compare(start, 3, "```") == 0 || line.compare(start, 3, "~~~") == 0);
}

// A paragraph is kept whole so that a code span broken over two lines still pairs its backticks.
Document readDocument(const fs::path& file) {
  Document d;
  const std::string text = readFileBytes(file);
  // A closing run of #s after a space is no part of the heading's text.
  static const std::regex heading(R"(^#{1,6}\s+(.*?)(?:\s+#+)?\s*$)");
  bool inFence = false;
  std::string paragraph;
  const auto endParagraph = [&] {
    if (!paragraph.empty()) d.paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    // The last line may lack a newline: find then gives npos, min turns that into the text's size,
    // and start ends one past it, which stops the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::smatch match;
    if (isFence(line)) {
      endParagraph();
      inFence = !inFence;
    } else if (inFence) {
      continue;
    } else if (line.find_first_not_of(' ') == std::string::npos) {
      endParagraph();
    } else if (std::regex_match(line, match, heading)) {
      endParagraph();
      d.headings.push_back(match[1].str());
      paragraph = line;
      endParagraph();
    } else {
      paragraph += line + "\n";
    }
  }
  endParagraph();
  return d;
}

std::set<std::string> anchorsOf(const Document& d) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  for (const std::string& text : d.headings) {
    const std::string anchor = headingAnchor(text);
    // A second heading of the same anchor gets "-1", a third "-2", and so on.
    const int earlier = seen[anchor]++;
    anchors.insert(earlier == 0 ? anchor : anchor + "-" + std::to_string(earlier));
  }
  return anchors;
}

// The targets of inline links and images, `[text](target)` and `![alt](target "title")`.
std::vector<std::string> linkTargets(const Document& d) {
  static const std::regex codeSpan("`[^`]*`");
  static const std::regex target(R"re(\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\))re");
  std::vector<std::string> targets;
  for (const std::string& paragraph : d.paragraphs) {
    // Code spans go first, so a link quoted in backticks as an example is not checked.
    const std::string prose = std::regex_replace(paragraph, codeSpan, "");
    for (std::sregex_iterator it(prose.begin(), prose.end(), target), end; it != end; ++it) {
      targets.push_back((*it)[1].str());
    }
  }
  return targets;
}

bool isExternal(const std::string& target) {
  static const std::regex scheme("^(https?|mailto):");
  return std::regex_search(target, scheme);
}

}  // namespace

// ASCII letters are lower-cased, digits, hyphens and underscores kept, each space becomes a hyphen
// and other ASCII characters vanish: "Keys & Esc" gives "keys--esc". Any byte from 0x80 up makes
// the result empty, which brokenLinks reports.
std::string headingAnchor(const std::string& headingText) {
  static const std::regex link(R"(!?\[([^\]]*)\]\([^)]*\))");
  const std::string text = std::regex_replace(headingText, link, "$1");
  std::string anchor;
  for (const char c : text) {
    // isalnum and tolower are undefined for negative values, which a plain char may hold.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return "";
    if (std::isalnum(byte) != 0) {
      anchor += static_cast<char>(std::tolower(byte));
    } else if (c == ' ') {
      anchor += '-';
    } else if (c == '-' || c == '_') {
      anchor += c;
    }
  }
  return anchor;
}

std::vector<std::string> brokenLinks(const fs::path& top, const fs::path& document) {
  std::vector<std::string> broken;
  const fs::path shown = fs::relative(document, top);
  const auto report = [&](const std::string& target, const std::string& why) {
    broken.push_back(shown.string() + ": " + target + ": " + why);
  };
  const Document d = readDocument(document);
  for (const std::string& headingText : d.headings) {
    if (headingAnchor(headingText).empty()) {
      report("# " + headingText, "a heading whose anchor this test cannot work out");
    }
  }
  for (const std::string& target : linkTargets(d)) {
    if (target.empty()) {
      report(target, "an empty link");
      continue;
    }
    if (isExternal(target)) continue;
    const std::size_t hash = target.find('#');
    // Without a '#', hash is npos and substr takes the whole target; "#keys" leaves an empty path,
    // meaning this same document.
    const std::string path = target.substr(0, hash);
    const fs::path file =
        path.empty() ? document : (document.parent_path() / path).lexically_normal();
    // The comparison is purely textual, so top and document must be given in the same form, both
    // absolute or both relative. It relies on the normalising above: "docs/../../x" would
    // otherwise begin with "docs" and pass as inside.
    const fs::path inside = file.lexically_relative(top);
    if (inside.empty() || *inside.begin() == "..") {
      report(target, "outside the repository");
      continue;
    }
    if (!fs::exists(file)) {
      report(target, "no such file or folder");
      continue;
    }
    if (hash == std::string::npos) continue;
    const std::string anchor = target.substr(hash + 1);
    // Folders pass the existence check, so a plain link to one is accepted, but not one with an
    // anchor.
    if (file.extension() != ".md" || fs::is_directory(file)) {
      report(target, "an anchor into something that is not a Markdown document");
    } else if (!anchorsOf(readDocument(file)).contains(anchor)) {
      report(target, "no heading there has the anchor #" + anchor);
    }
  }
  return broken;
}

}  // namespace pluvaro::testing
