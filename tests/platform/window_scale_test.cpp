// MODAON_SCALE: a whole number from 1 to 8; anything else is said on
// standard error with the range, and the scale is chosen as without it.
#include "platform/window_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowScale, OnlyAWholeNumberInTheRangeIsTaken) {
  struct Case {
    const char* value;
    std::optional<int> scale;
  };
  const Case cases[] = {
      {"1", 1}, {"3", 3}, {"8", 8}, {"0", std::nullopt}, {"9", std::nullopt},
      {"-2", std::nullopt}, {"2x", std::nullopt}, {" 2", std::nullopt}, {"", std::nullopt},
      {"1.5", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const platform::ScaleSetting setting = platform::ReadScaleSetting(c.value);
    EXPECT_EQ(setting.scale, c.scale);
    if (c.scale) {
      EXPECT_EQ(setting.complaint, "");
    } else {
      EXPECT_NE(setting.complaint.find(std::string("MODAON_SCALE=\"") + c.value + "\""),
                std::string::npos)
          << setting.complaint;
      EXPECT_NE(setting.complaint.find("from 1 to 8"), std::string::npos) << setting.complaint;
    }
  }
}

TEST(WindowScale, UnsetIsNoComplaint) {
  const platform::ScaleSetting setting = platform::ReadScaleSetting(nullptr);
  EXPECT_FALSE(setting.scale);
  EXPECT_EQ(setting.complaint, "");
}

}  // namespace
