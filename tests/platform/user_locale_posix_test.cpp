// The locale the characters come from where the environment names one that is not installed:
// POSIX, where setlocale reads LC_ALL, LC_CTYPE and LANG.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/full_screen_rules.h"

namespace questmoor {
namespace {

// A locale that is not installed, named in the environment: the characters fall back to C.UTF-8
// for a UTF-8 one only. The process locale is put back as it was.
TEST(Locale, AMissingUtf8LocaleFallsBackToCUtf8) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const auto restore = [&] { std::setlocale(LC_ALL, before.c_str()); };
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 here";
  restore();
  struct Case {
    const char* lang;
    std::string characters;
  };
  const Case cases[] = {{"xx_YY.UTF-8", "C.UTF-8"}, {"xx_YY.ISO-8859-1", "C"}, {"xx_YY", "C"}};
  const std::optional<std::string> savedLang =
      std::getenv("LANG") ? std::optional<std::string>(std::getenv("LANG")) : std::nullopt;
  for (const char* variable : {"LC_ALL", "LC_CTYPE"}) ASSERT_EQ(::unsetenv(variable), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ::setenv("LANG", c.lang, 1);
    if (std::setlocale(LC_ALL, "") != nullptr) {
      restore();
      GTEST_SKIP() << "this system takes " << c.lang;
    }
    std::setlocale(LC_ALL, "C");
    useUserLocale();
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), c.characters);
    EXPECT_EQ(localeShowsGlyph(), c.characters == "C.UTF-8");
    restore();
  }
  if (savedLang) {
    ::setenv("LANG", savedLang->c_str(), 1);
  } else {
    ::unsetenv("LANG");
  }
}

}  // namespace
}  // namespace questmoor
