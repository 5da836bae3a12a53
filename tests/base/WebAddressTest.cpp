#include "base/WebAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, SteeringText) {
  EXPECT_EQ(WebViewCommandOf(""), WebViewCommand::Stop);
  EXPECT_EQ(WebViewCommandOf("r"), WebViewCommand::Reload);
  for (const char* text : {"R", "rr", " r", "http://127.0.0.1/"}) EXPECT_EQ(WebViewCommandOf(text), WebViewCommand::Navigate) << text;
}

TEST(WebAddress, Classification) {
  using K = WebAddressKind;
  struct Case {
    const char* text;
    K kind;
    const char* target;
  };
  const Case cases[] = {
      {"about:blank", K::Blank, ""},
      {"ABOUT:Blank", K::Blank, ""},
      {"http://127.0.0.1/banner.html", K::WebLink, "http://127.0.0.1/banner.html"},
      {" HTTPS://127.0.0.1/ ", K::WebLink, "HTTPS://127.0.0.1/"},
      {"mailto:admin@example.invalid", K::WebLink, "mailto:admin@example.invalid"},
      {"R", K::WebLink, "http://R"},
      {"localhost:8080/x", K::WebLink, "http://localhost:8080/x"},
      {"/usr/share/orv/About.html", K::LocalFile, "/usr/share/orv/About.html"},
      {"file:///tmp/a%20b.html", K::LocalFile, "/tmp/a b.html"},
      {"file://otherhost/x.html", K::Unsupported, ""},
      {"javascript:alert(1)", K::Unsupported, ""},
      {"ftp://127.0.0.1/", K::Unsupported, ""},
      {"http://127.0.0.1/\nx", K::Unsupported, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WebAddress a = ClassifyWebAddress(c.text);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.target, c.target);
  }
}

TEST(WebAddress, LinkPageEscapesTheAddress) {
  EXPECT_EQ(WebLinkPage("http://127.0.0.1/?a=1&b=\"<x>\""),
            "<html><body><p><a href=\"http://127.0.0.1/?a=1&amp;b=&quot;&lt;x&gt;&quot;\">"
            "http://127.0.0.1/?a=1&amp;b=&quot;&lt;x&gt;&quot;</a></p></body></html>");
}

}  // namespace
