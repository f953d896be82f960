#include "core/terminal/character_widths.h"

#include <gtest/gtest.h>

namespace dosing {
namespace {

TEST(CharacterWidthsTest, OneColumnCharactersAndTheRest) {
  struct Case {
    char32_t c;
    bool oneColumn;
  };
  const Case cases[] = {
      {0x00A0, true},    {0x00E9, true},    {0x00FC, true},    {0x0158, true},   // the table's start, letters
      {0x02FF, true},    {0x0300, false},   {0x0301, false},                      // combining marks
      {0x0378, false},   {0x03B1, true},    {0x0416, true},    {0x05D0, true},   // unassigned; Greek, Cyrillic, Hebrew
      {0x200B, false},   {0x2014, true},    {0x20AC, true},    {0xFFFD, true},   // zero width space; dash, euro
      {0x4E2D, false},   {0xAC00, false},   {0xFF21, false},   {0x1F600, false}, // wide: CJK, Hangul, fullwidth, emoji
      {0xE000, true},    {0x10FFFD, true},  {0x10FFFF, false}, {0x110000, false}, // private use; the table's end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakesOneColumn(c.c), c.oneColumn) << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace dosing
