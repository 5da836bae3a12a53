#include <gtest/gtest.h>

#include "platform/ui/TextCodec.h"

TEST(TextCodec, Utf8AndWindows1252BothWays) {
  struct Case {
    std::string bytes;
    QString text;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", QString::fromUtf8("été")},        // valid UTF-8
      {"\xE9t\xE9", QString::fromUtf8("été")},                // Latin-1 byte
      {"\x80 \x99", QString::fromUtf8("€ ™")},                // Windows-1252 specials
      {"\xC3", QString::fromUtf8("Ã")},                       // truncated UTF-8 sequence
  };
  for (const auto& c : cases) EXPECT_EQ(ToQString(c.bytes), c.text) << c.bytes;

  EXPECT_EQ(FromQString(QString::fromUtf8("été €")), "\xE9t\xE9 \x80");
  EXPECT_EQ(FromQString(QString::fromUtf8("日本")), "\xE6\x97\xA5\xE6\x9C\xAC");  // UTF-8 when 1252 cannot
  EXPECT_EQ(ToQString(FromQString(QString::fromUtf8("ßüñ€"))), QString::fromUtf8("ßüñ€"));
}
