#include "controls/LinkLabel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"
#include "support/ui/WidgetInput.h"

namespace {

struct LinkFixture : ::testing::Test {
  RecordingUrlOpener opener;
  ScriptedPrompt prompt;
  QWidget dialog;

  CLinkLabel* MakeLink(const QString& text) {
    auto* link = new CLinkLabel(text, opener, prompt, &dialog);
    link->move(10, 10);
    dialog.resize(300, 100);
    dialog.show();
    return link;
  }
  static void Click(CLinkLabel* link) { input::Click(link, QPoint(2, 2)); }
};

TEST_F(LinkFixture, TextWithoutAddressIsOpenedAndMarksTheLinkVisited) {
  CLinkLabel* link = MakeLink("mailto:admin@example.invalid");
  EXPECT_EQ(link->GetURL(), "mailto:admin@example.invalid");
  EXPECT_EQ(link->toolTip(), "mailto:admin@example.invalid");
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->CurrentColour(), 0xEE0000u);
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xEE));

  Click(link);
  ASSERT_EQ(opener.requests.size(), 1u);
  EXPECT_EQ(opener.requests[0].text, "mailto:admin@example.invalid");
  EXPECT_TRUE(link->GetVisited());
  EXPECT_FALSE(link->IsHovering());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x55, 0x1A, 0x8B));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(LinkFixture, EmptyTextShowsTheAddress) {
  auto* link = new CLinkLabel(opener, prompt, &dialog);
  link->SetURL("https://127.0.0.1/page");
  dialog.show();
  EXPECT_EQ(link->text(), "https://127.0.0.1/page");
  EXPECT_EQ(link->toolTip(), "https://127.0.0.1/page");
  // Sized to its text: a click beside the text is not on the link.
  EXPECT_LE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()) + 4);
}

TEST_F(LinkFixture, FailedOpenReportsTheCodeAndStaysUnvisited) {
  TempDir dir;
  std::string page = dir.Path() + "/about.html";
  std::ofstream(page) << "<p>x</p>";
  struct Case {
    std::string address;
    UrlSource source;
    bool desktopTakesIt;
    const char* report;  // null: opened
  };
  const Case cases[] = {
      {"http://127.0.0.1/", UrlSource::Outside, false,
       "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension."},
      {page, UrlSource::Outside, true,
       "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension."},
      {dir.Path() + "/missing.html", UrlSource::OwnSettings, true,
       "Unable to open hyperlink:\n\nThe specified file was not found."},
      {page, UrlSource::OwnSettings, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    prompt.shown.clear();
    opener.succeed = c.desktopTakesIt;
    CLinkLabel* link = MakeLink("Read me");
    link->SetURL(c.address, c.source);
    Click(link);
    EXPECT_EQ(link->GetVisited(), c.report == nullptr);
    if (c.report) {
      ASSERT_EQ(prompt.shown.size(), 1u);
      EXPECT_EQ(prompt.shown[0].text, c.report);
      EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Warning);
    } else {
      EXPECT_TRUE(prompt.shown.empty());
    }
    delete link;
  }
}

TEST_F(LinkFixture, SizedToItsTextKeepingTheAlignedEdge) {
  struct Case {
    Qt::Alignment align;
    bool keepsLeft, keepsRight, centred;
  };
  const Case cases[] = {
      {Qt::AlignLeft | Qt::AlignTop, true, false, false},
      {Qt::AlignRight | Qt::AlignTop, false, true, false},
      {Qt::AlignHCenter | Qt::AlignTop, false, false, true},
  };
  for (const Case& c : cases) {
    auto* link = new CLinkLabel("mailto:a@example.invalid", opener, prompt, &dialog);
    link->setAlignment(c.align);
    QRect old(10, 10, 280, 40);
    link->setGeometry(old);
    link->PreSubclassWindow();
    QRect now = link->geometry();
    EXPECT_LT(now.width(), old.width());
    EXPECT_EQ(now.top(), old.top()) << "kept at the top";
    if (c.keepsLeft) {
      EXPECT_EQ(now.left(), old.left());
    }
    if (c.keepsRight) {
      EXPECT_EQ(now.right(), old.right());
    }
    if (c.centred) {
      EXPECT_LE(std::abs(now.center().x() - old.center().x()), 1);
    }
    delete link;
  }
}

TEST_F(LinkFixture, TextIsNeverReadAsMarkup) {
  CLinkLabel* link = MakeLink("<a href=\"file:///etc\">mailto:x@example.invalid</a>");
  EXPECT_EQ(link->textFormat(), Qt::PlainText);
}

TEST_F(LinkFixture, MouseOverUnderlinesAndTurnsRed) {
  CLinkLabel* link = MakeLink("https://127.0.0.1/");
  EXPECT_FALSE(link->font().underline());
  input::Move(link, QPoint(3, 3), false);
  EXPECT_TRUE(link->IsHovering());
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  // Always and never underlined.
  link->SetUnderline(CLinkLabel::UnderlineNever);
  EXPECT_FALSE(link->font().underline());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(link, &leave);
  EXPECT_FALSE(link->IsHovering());
  link->SetUnderline(CLinkLabel::UnderlineAlways);
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xEE));
}

}  // namespace
