/*
 * Checks how numbers and flags become the three characters of a record, with longer text cut on
 * the right and shorter text padded with spaces.
 */
#include "config/record_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pluvaro {
namespace {

std::string bytes(const RecordText& text) {
  return std::string(text.data(), text.size());
}

// A number that is not negative starts with a space, which leaves two digits: 100 becomes " 100"
// and is cut to " 10".
TEST(RecordText, IntegersFitTheirTextToThreeCharacters) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {{12, " 12"}, {7, " 7 "}, {0, " 0 "}, {100, " 10"}, {-3, "-3 "}, {-32768, "-32"}};
  for (const auto& c : cases) EXPECT_EQ(bytes(integerRecordText(c.value)), c.text) << c.value;
}

TEST(RecordText, SinglesUseTheirOwnTextFormCutToThreeCharacters) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.5f, " .5"}, {12.5f, " 12"}, {0.0f, " 0 "}, {99.0f, " 99"}, {-1.25f, "-1."}};
  for (const auto& c : cases) EXPECT_EQ(bytes(singleRecordText(c.value)), c.text) << c.value;
}

TEST(RecordText, AFlagTextKeepsItsCaseAndIsPaddedWithSpaces) {
  EXPECT_EQ(bytes(fixedRecordText("j")), "j  ");
  EXPECT_EQ(bytes(fixedRecordText("Nee")), "Nee");
  EXPECT_EQ(bytes(fixedRecordText("")), "   ");
}

}  // namespace
}  // namespace pluvaro
