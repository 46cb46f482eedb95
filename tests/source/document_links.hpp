#pragma once
// The links of the repository's Markdown documents, read the way GitHub renders them: where each
// relative link leads, and the anchors that a document's headings get.
#include <filesystem>
#include <string>
#include <vector>

namespace pluvaro::testing {

// The anchor GitHub gives a heading of this text: the markup of code spans, emphasis and links
// left out, lower case, every character but letters, digits, spaces, '-' and '_' dropped, and
// each space a '-'. Empty for a text with a character beyond ASCII, whose anchor depends on
// Unicode's letter classes, which this does not know.
std::string headingAnchor(const std::string& headingText);

// Every relative link of `document` (below `top`) that leads nowhere, as "document: target: why":
// a file or folder that is not there or lies outside `top`, or an anchor that is no heading of
// the Markdown document it points into. Links in code blocks and code spans are not links, and
// links to other sites (http:, https:, mailto:) are not followed.
std::vector<std::string> brokenLinks(const std::filesystem::path& top,
                                     const std::filesystem::path& document);

}  // namespace pluvaro::testing
