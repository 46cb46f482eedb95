// The yardstick for the main loop's speed: the bare work of one main-loop pass with no services,
// no event checks and no host. Per field: a direction drawn from the program's own random
// generator, the diagonal move by the field's grain, the bring-back of a field that went more
// than 10 pixels past an edge in its direction of travel, and the clipped store of one pixel
// into a 640 x 480 byte frame; the direction drawn after the last field is dropped, and the
// colour cycles from pass to pass, as in the program. bench/compare_reference runs it next to
// the main-loop benchmark, built by the same preset.
//
// Usage: bare_kernel FIELDS PASSES   (FIELDS 1 to 20). Prints field-steps per second.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "services/random.hpp"

namespace {

constexpr int width = 640, height = 480;
constexpr int maxFields = 20;
constexpr int maxGrain = 2;
constexpr int colourCount = 16;

struct Field {
  int x = 0, y = 0, grain = 1;
};

int direction(pluvaro::RandomGenerator& random) {
  return static_cast<int>(random.nextRandom() * 4.0f);
}

// The fixed places a field is brought back to, by its direction of travel (bit 0 right, bit 1
// down); moving down and to the left it lands 100 pixels further down.
void bringBack(Field& field, int towards) {
  switch (towards) {
    case 0:
      field.x = 100;
      field.y = 100;
      break;
    case 1:
      field.x -= 100;
      field.y = 100;
      break;
    case 2:
      field.x = 100;
      field.y += 100;
      break;
    default:
      field.x = width - 100;
      field.y = height - 100;
      break;
  }
}

// The process's CPU time, as the benchmarks it is compared with count it: a busy machine that
// takes the processor away now and then does not count against the kernel.
double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool parseCount(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  long fieldCount = 0, passes = 0;
  if (argc != 3 || !parseCount(argv[1], 1, maxFields, fieldCount) ||
      !parseCount(argv[2], 1, 1'000'000'000'000L, passes)) {
    std::fprintf(stderr, "usage: bare_kernel FIELDS PASSES   (FIELDS 1 to %d)\n", maxFields);
    return 2;
  }
  pluvaro::RandomGenerator random;
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height);
  std::vector<Field> fields(static_cast<std::size_t>(fieldCount));
  for (Field& field : fields) {
    field.x = static_cast<int>(random.nextRandom() * width);
    field.y = static_cast<int>(random.nextRandom() * height);
    field.grain = 1 + static_cast<int>(random.nextRandom() * maxGrain);
  }

  const double start = cpuSeconds();
  int colour = 1;
  for (long pass = 0; pass < passes; ++pass) {
    int towards = direction(random);
    for (Field& field : fields) {
      const bool right = (towards & 1) != 0, down = (towards & 2) != 0;
      field.x += right ? field.grain : -field.grain;
      field.y += down ? field.grain : -field.grain;
      // Both edge tests are formed and the one for the direction of travel kept, without a
      // branch on the random direction.
      const bool outX = (right & (field.x > width + 10)) | (!right & (field.x < -10));
      const bool outY = (down & (field.y > height + 10)) | (!down & (field.y < -10));
      if (outX | outY) [[unlikely]]
        bringBack(field, towards);
      if (field.x >= 0 && field.x < width && field.y >= 0 && field.y < height) {
        frame[static_cast<std::size_t>(field.y) * width + field.x] =
            static_cast<std::uint8_t>(colour);
      }
      towards = direction(random);
    }
    if (++colour >= colourCount) colour = 1;
  }
  const double seconds = cpuSeconds() - start;

  // The frame's sum keeps the stores from being optimised away, and tells runs apart.
  const unsigned long checksum = std::accumulate(frame.begin(), frame.end(), 0UL);
  const double fieldSteps = static_cast<double>(fieldCount) * static_cast<double>(passes);
  std::printf("fields %ld passes %ld: %.1f M field-steps/s (%.2f ns each) checksum %lu\n",
              fieldCount, passes, fieldSteps / seconds / 1e6, seconds * 1e9 / fieldSteps, checksum);
  return 0;
}
