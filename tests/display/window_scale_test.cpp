// The window's scale: as --scale takes it, and as the desktop's settings
// give it when no scale is asked for.
#include "display/window_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quillon {
namespace {

TEST(WindowScale, CommandLineTakesWholeNumbersFromOneToTheLargest) {
  struct Case {
    std::string_view text;
    std::optional<int32_t> scale;
  };
  const Case cases[] = {
      {"1", 1},
      {"2", 2},
      {"16", 16},
      {"02", 2},
      {"0", std::nullopt},
      {"17", std::nullopt},
      {"", std::nullopt},
      {"2x", std::nullopt},
      {" 2", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1e1", std::nullopt},
      {"4294967298", std::nullopt},  // 2 once cut to 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseWindowScale(c.text), c.scale) << "'" << c.text << "'";
  }
}

// A standard desktop says nothing and keeps the window exactly the page's
// size; GDK_SCALE, when it is usable, comes before Xft.dpi.
TEST(WindowScale, DesktopScaleComesFromGdkScaleThenXftDpi) {
  using Setting = std::optional<std::string_view>;
  struct Case {
    const char* name;
    Setting gdkScale;
    Setting xftDpi;
    int32_t scale;
  };
  const Case cases[] = {
      {"NothingSet", std::nullopt, std::nullopt, 1},
      {"Standard96Dpi", std::nullopt, "96", 1},
      {"Dpi120Is125Percent", std::nullopt, "120", 1},
      {"Dpi143JustBelowHalfWay", std::nullopt, "143", 1},
      {"Dpi144Is150PercentRoundedUp", std::nullopt, "144", 2},
      {"Dpi192Is200Percent", std::nullopt, "192", 2},
      {"Dpi288Is300Percent", std::nullopt, "288", 3},
      {"FractionalDpi", std::nullopt, "191.5", 2},
      // Read as exact decimals: just below the half-way mark stays below it.
      {"FractionJustBelowHalfWay", std::nullopt, "143.999999", 1},
      {"FractionAtHalfWay", std::nullopt, "144.0", 2},
      {"ExponentIsNotADpi", std::nullopt, "1.92e2", 1},
      {"ZeroDpi", std::nullopt, "0", 1},
      {"DpiWithBlanks", std::nullopt, " 192\t", 2},
      {"TinyDpiStillOne", std::nullopt, "10", 1},
      {"HugeDpiCapped", std::nullopt, "100000", kLargestWindowScale},
      {"UnreadableDpi", std::nullopt, "high", 1},
      {"NegativeDpi", std::nullopt, "-192", 1},
      {"NotANumberDpi", std::nullopt, "nan", 1},
      {"GdkScale2", "2", std::nullopt, 2},
      {"GdkScaleWinsOverDpi", "1", "192", 1},
      {"GdkScaleCapped", "40", std::nullopt, kLargestWindowScale},
      // GTK takes only whole numbers; anything else leaves the word to Xft.dpi.
      {"FractionalGdkScaleIgnored", "1.5", "192", 2},
      {"ZeroGdkScaleIgnored", "0", std::nullopt, 1},
      {"EmptyGdkScaleIgnored", "", "288", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopWindowScale(c.gdkScale, c.xftDpi), c.scale) << c.name;
  }
}

}  // namespace
}  // namespace quillon
