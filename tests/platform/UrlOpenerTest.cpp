#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

constexpr UrlSource kOut = UrlSource::Outside;
constexpr UrlSource kOwn = UrlSource::OwnSettings;

struct Case {
  const char* address;
  UrlSource source;
  int code;             // expected result
  const char* handed;   // what reaches the desktop; null: nothing
  bool file;            // handed over as a file
};

TEST(OpenUrl, DecidesByOriginWhatReachesTheDesktop) {
  TempDir dir;
  std::string page = dir.Path() + "/a b.html";
  std::ofstream(page) << "<p>x</p>";
  std::string fileUrl = "file://" + dir.Path() + "/a%20b.html";
  std::string localhostUrl = "file://localhost" + dir.Path() + "/a%20b.html";
  std::string missing = dir.Path() + "/none.html";

  const Case cases[] = {
      {"http://127.0.0.1/x", kOut, kUrlOpened, "http://127.0.0.1/x", false},
      {"HTTPS://127.0.0.1/", kOut, kUrlOpened, "HTTPS://127.0.0.1/", false},
      {"mailto:someone@example.invalid", kOut, kUrlOpened, "mailto:someone@example.invalid", false},
      {"  http://127.0.0.1/ ", kOut, kUrlOpened, "http://127.0.0.1/", false},
      // Outside texts never name files or other programs' schemes.
      {page.c_str(), kOut, kUrlNoAssociation, nullptr, false},
      {fileUrl.c_str(), kOut, kUrlNoAssociation, nullptr, false},
      {"javascript:alert(1)", kOut, kUrlNoAssociation, nullptr, false},
      {"ftp://127.0.0.1/", kOut, kUrlNoAssociation, nullptr, false},
      {"www.example.invalid", kOut, kUrlNoAssociation, nullptr, false},
      {"http://127.0.0.1/\r\nx", kOut, kUrlNoAssociation, nullptr, false},
      // Mail programs attach local files named in a mailto address.
      {"mailto:a@example.invalid?subject=hi&body=x", kOut, kUrlOpened, "mailto:a@example.invalid?subject=hi&body=x", false},
      {"mailto:a@example.invalid?attach=/etc/passwd", kOut, kUrlNoAssociation, nullptr, false},
      {"mailto:a@example.invalid?subject=x&Attachment=~/.ssh/id_rsa", kOut, kUrlNoAssociation, nullptr, false},
      {"mailto:a@example.invalid?subject=x&%61ttach=/etc/passwd", kOut, kUrlNoAssociation, nullptr, false},
      {"mailto:a@example.invalid?subject=attach%20this", kOut, kUrlOpened, "mailto:a@example.invalid?subject=attach%20this", false},
      {"", kOut, kUrlNoAssociation, nullptr, false},
      // The user's own settings may also open local files.
      {"https://127.0.0.1/", kOwn, kUrlOpened, "https://127.0.0.1/", false},
      {page.c_str(), kOwn, kUrlOpened, page.c_str(), true},
      {fileUrl.c_str(), kOwn, kUrlOpened, page.c_str(), true},
      {localhostUrl.c_str(), kOwn, kUrlOpened, page.c_str(), true},
      {missing.c_str(), kOwn, kUrlFileNotFound, nullptr, false},
      {"file://otherhost/etc/hosts", kOwn, kUrlNoAssociation, nullptr, false},
      {"file:///tmp/%00x", kOwn, kUrlNoAssociation, nullptr, false},
      {"smb://127.0.0.1/share", kOwn, kUrlNoAssociation, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    RecordingUrlOpener opener;
    EXPECT_EQ(OpenUrl(opener, c.address, c.source), c.code);
    if (!c.handed) {
      EXPECT_TRUE(opener.requests.empty());
      continue;
    }
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].text, c.handed);
    EXPECT_EQ(opener.requests[0].file, c.file);
  }
}

TEST(OpenUrl, RelativePathFromSettingsIsMadeAbsolute) {
  RecordingUrlOpener opener;
  TempDir dir;
  std::ofstream(dir.Path() + "/page.html") << "x";
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  int code = OpenUrl(opener, "page.html", kOwn);
  std::filesystem::current_path(old);
  EXPECT_EQ(code, kUrlOpened);
  ASSERT_EQ(opener.requests.size(), 1u);
  EXPECT_EQ(opener.requests[0].text, dir.Path() + "/page.html");
}

TEST(OpenUrl, DesktopThatTakesNothingGivesCode31) {
  RecordingUrlOpener opener;
  opener.succeed = false;
  EXPECT_EQ(OpenUrl(opener, "mailto:a@example.invalid", kOut), kUrlNoAssociation);
  EXPECT_EQ(opener.requests.size(), 1u);
}

TEST(UrlOpenFailure, ReportShowsTheCodesText) {
  const std::pair<int, const char*> cases[] = {
      {26, "Unable to open hyperlink:\n\nA sharing violation occurred. "},
      {31, "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension."},
      {2, "Unable to open hyperlink:\n\nThe specified file was not found."},
      {0, "Unable to open hyperlink:\n\nThe operating system is out\nof memory or resources."},
      {7, "Unable to open hyperlink:\n\nUnknown Error (7) occurred."},
      {-1, "Unable to open hyperlink:\n\nUnknown Error (-1) occurred."},
  };
  for (auto [code, text] : cases) {
    ScriptedPrompt prompt;
    ReportUrlOpenFailure(prompt, code);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, text);
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Warning);
  }
}

}  // namespace
