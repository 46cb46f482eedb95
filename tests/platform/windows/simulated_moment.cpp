/*
 * Finds which of pluvaro-sim's screens a picture shows, in two passes. The span becomes whole
 * milliseconds, and one run of the simulator takes a shot of it every 20 ms; the screen with the
 * fewest differing pixels sets a narrow range, which a second run shoots every millisecond. There
 * a single screen, or a stretch of 20 ms of them, must account for every pixel. A screen and its
 * moment share the same position in their two lists, so the lists must stay equally long.
 */
#include "simulated_moment.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>

#include "platform/shared/png/palette_png.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

constexpr int coarseStepMs = 20, frameMs = 20;

// Integer arithmetic keeps every millisecond exact: 1040 gives "1.040". Moments are never negative
// here, as momentsBetween starts at 0 or later.
std::string secondsText(int milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", milliseconds / 1000, milliseconds % 1000);
  return text;
}

// pluvaro-sim's screens in `session` at the moments `moments` (milliseconds), as colours row by
// row; an empty one where no screen was written, and what pluvaro-sim said in `errors`.
std::vector<std::vector<Colour>> screensAt(const SimulatedSession& session,
                                           const std::vector<int>& moments, std::string& errors) {
  TempDir dir;
  if (session.settings) writeFileBytes(dir / "pluvaro.cfg", *session.settings);
  std::vector<std::string> arguments = session.arguments;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    arguments.push_back("--shot");
    arguments.push_back(secondsText(moments[i]) + "=" +
                        (dir / ("shot" + std::to_string(i) + ".png")).string());
  }
  arguments.push_back("--until");
  // The moments ascend, so the last one ends the run; there must be at least one.
  arguments.push_back(secondsText(moments.back()));
  errors += runSim(dir.path(), arguments).err;
  std::vector<std::vector<Colour>> screens;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const Result<PalettePicture> shot = readPalettePng(dir / ("shot" + std::to_string(i) + ".png"));
    // Added before the shot is checked: a missing shot leaves an empty screen, and the later ones
    // keep their positions.
    std::vector<Colour>& screen = screens.emplace_back();
    if (!shot.ok()) continue;
    for (const std::uint8_t index : shot->indices) {
      const Rgb colour = shot->palette[index];
      screen.push_back({colour.red, colour.green, colour.blue});
    }
  }
  return screens;
}

std::string colourText(const Colour& colour) {
  return std::to_string(colour.red) + "/" + std::to_string(colour.green) + "/" +
         std::to_string(colour.blue);
}

std::size_t differing(const std::vector<Colour>& picture, const std::vector<Colour>& screen) {
  // A screen of another size, such as the empty one of a missing shot, differs everywhere, so it
  // never beats one that shares a pixel with the picture.
  if (picture.size() != screen.size()) return picture.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) count += picture[i] == screen[i] ? 0 : 1;
  return count;
}

std::vector<int> momentsBetween(int from, int to, int step) {
  std::vector<int> moments;
  for (int at = std::max(from, 0); at <= to; at += step) moments.push_back(at);
  return moments;
}

}  // namespace

std::optional<std::string> notSimulatedBetween(const std::vector<Colour>& picture,
                                               const SimulatedSession& session, double from,
                                               double to) {
  const std::vector<int> coarse =
      momentsBetween(static_cast<int>(from * 1000), static_cast<int>(to * 1000), coarseStepMs);
  std::string errors;
  const std::vector<std::vector<Colour>> rough = screensAt(session, coarse, errors);
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < rough.size(); ++i) {
    if (differing(picture, rough[i]) < differing(picture, rough[nearest])) nearest = i;
  }
  // The true moment may lie a coarse step to either side of the nearest, and a half-painted
  // picture may reach a frame further: around 1500 this gives 1460 to 1540, 81 moments. Near the
  // start the range is cut off at 0.
  const std::vector<int> fine = momentsBetween(coarse[nearest] - coarseStepMs - frameMs,
                                               coarse[nearest] + coarseStepMs + frameMs, 1);
  const std::vector<std::vector<Colour>> screens = screensAt(session, fine, errors);
  // From each screen on, the pixels that one of the screens of the next frame period shows.
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  int fewestAt = fine.front();
  for (std::size_t k = 0; k < screens.size(); ++k) {
    std::vector<bool> shown(picture.size(), false);
    for (std::size_t m = k; m < screens.size() && fine[m] - fine[k] <= frameMs; ++m) {
      if (screens[m].size() != picture.size()) continue;
      std::size_t unshown = 0;
      for (std::size_t i = 0; i < picture.size(); ++i) {
        // A pixel once shown stays shown while m advances, so the upper part of the picture may
        // come from one screen and the lower part from a later one.
        shown[i] = shown[i] || picture[i] == screens[m][i];
        unshown += shown[i] ? 0 : 1;
      }
      if (unshown == 0) return std::nullopt;
      // Only the first screen of a stretch counts for the message, since the later counts belong
      // to a mixture of screens and not to one moment.
      if (m == k && unshown < fewest) {
        fewest = unshown;
        fewestAt = fine[k];
      }
    }
  }
  std::string first;
  // The fine moments are 1 ms apart, so the distance from the first one is also the position in
  // the list.
  const std::vector<Colour>& nearestScreen =
      screens[static_cast<std::size_t>(fewestAt - fine.front())];
  for (std::size_t i = 0; i < picture.size() && i < nearestScreen.size() && first.empty(); ++i) {
    if (!(picture[i] == nearestScreen[i])) {
      // Pixels run row by row, 640 to a row: pixel 1290 is at 10,2.
      first = " (first at " + std::to_string(i % 640) + "," + std::to_string(i / 640) + ": " +
              colourText(picture[i]) + ", pluvaro-sim's " + colourText(nearestScreen[i]) + ")";
    }
  }
  return "the nearest of pluvaro-sim's screens from " + secondsText(coarse.front()) + " to " +
         secondsText(coarse.back()) + " s, at " + secondsText(fewestAt) + " s, differs in " +
         std::to_string(fewest) + " of the picture's pixels" + first + "; pluvaro-sim" +
         std::accumulate(
             session.arguments.begin(), session.arguments.end(), std::string(),
             [](const std::string& words, const std::string& word) { return words + " " + word; }) +
         "\n" + errors;
}

}  // namespace pluvaro::testing
