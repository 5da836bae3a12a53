#include "controls/WebView.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextDocument>
#include <fstream>
#include <memory>

#include "support/FifoGuard.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"
#include "support/ui/WidgetInput.h"

namespace {

struct WebViewFixture : ::testing::Test {
  RecordingUrlOpener opener;
  ScriptedPrompt prompt;
  TempDir dir;

  std::string Page(const char* name, const std::string& html) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path) << html;
    return path;
  }
  static std::string Shown(CWebView& view) { return view.toPlainText().trimmed().toStdString(); }
};

TEST_F(WebViewFixture, ShowsLocalPagesAndSteersByText) {
  std::string page = Page("banner.html", "<html><body><p>first</p></body></html>");
  CWebView view(page, opener, prompt);
  EXPECT_EQ(view.GetText(), page);
  EXPECT_EQ(Shown(view), "first");

  // "r" reloads the page from its file.
  Page("banner.html", "<html><body><p>second</p></body></html>");
  view.SetText("r");
  EXPECT_EQ(Shown(view), "second");
  EXPECT_EQ(view.GetText(), page);

  // "" stops: the page stays.
  view.SetText("");
  EXPECT_EQ(Shown(view), "second");

  // "R" and "rr" are addresses like any other.
  for (const char* text : {"R", "rr"}) {
    view.SetText(text);
    EXPECT_EQ(view.GetText(), text);
    EXPECT_EQ(view.ShownKind(), WebAddressKind::WebLink);
    EXPECT_EQ(Shown(view), std::string("http://") + text);
  }
  EXPECT_TRUE(opener.requests.empty()) << "navigating opens nothing outside";
}

// A page or an image that is a FIFO is refused at once; the window never
// waits for a writer.
TEST_F(WebViewFixture, FifoPagesAndImagesAreRefusedWithoutBlocking) {
  const std::string page = dir.Path() + "/page.html";
  FifoGuard pageFifo(page);
  ASSERT_TRUE(pageFifo.Made());
  std::unique_ptr<CWebView> view;
  ASSERT_TRUE(pageFifo.FinishesHere([&] { view = std::make_unique<CWebView>(page, opener, prompt); }));
  EXPECT_EQ(Shown(*view), "");

  FifoGuard imageFifo(dir.Path() + "/pic.png");
  ASSERT_TRUE(imageFifo.Made());
  const std::string withImage = Page("image.html", "<html><body><p>text</p><img src=\"pic.png\"></body></html>");
  ASSERT_TRUE(imageFifo.FinishesHere([&] {
    view->SetText(withImage);
    view->resize(300, 200);
    view->show();
    view->document()->documentLayout()->documentSize();
    QApplication::processEvents();
  }));
  EXPECT_EQ(Shown(*view).rfind("text", 0), 0u) << Shown(*view);
}

TEST_F(WebViewFixture, EmptyTextShowsABlankPage) {
  CWebView view("", opener, prompt);
  EXPECT_EQ(Shown(view), "");
  EXPECT_EQ(view.GetText(), "");
  EXPECT_TRUE(opener.requests.empty());
}

TEST_F(WebViewFixture, WebAddressIsShownAsALinkAndNotFetched) {
  CWebView view("http://127.0.0.1:9/banner?a=1&b=<2>", opener, prompt);
  EXPECT_EQ(view.ShownKind(), WebAddressKind::WebLink);
  EXPECT_EQ(Shown(view), "http://127.0.0.1:9/banner?a=1&b=<2>");
  // A local page's remote image is not loaded either.
  std::string page = Page("img.html", "<p><img src=\"http://127.0.0.1:9/x.png\">text</p>");
  view.SetText(page);
  EXPECT_TRUE(view.document()->resource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/x.png")).isNull());
}

TEST_F(WebViewFixture, PageWithoutCharsetIsReadLikeStoredText) {
  std::string page = Page("cp1252.html", std::string("<p>Caf\xE9</p>"));
  CWebView view(page, opener, prompt);
  EXPECT_EQ(view.toPlainText().trimmed(), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST_F(WebViewFixture, ClickedLinksLeaveThroughOpenUrlAsOutsideAddresses) {
  std::string page = Page("links.html", "<p><a href=\"https://127.0.0.1/x\">web</a></p>");
  CWebView view(page, opener, prompt);
  view.resize(300, 100);
  view.show();
  // A real click on the link text.
  QTextCursor c(view.document());
  c.setPosition(1);
  QPoint onLink = view.cursorRect(c).center();
  input::Click(view.viewport(), onLink);
  ASSERT_EQ(opener.requests.size(), 1u);
  EXPECT_EQ(opener.requests[0].text, "https://127.0.0.1/x");
  EXPECT_FALSE(opener.requests[0].file);

  struct Case {
    const char* href;
    size_t opened;  // requests after the click
    bool report;
  };
  const Case cases[] = {
      {"mailto:admin@example.invalid", 1, false},
      {"other.html", 0, true},  // a local file: never from a web view
      {"file:///etc/passwd", 0, true},
      {"#top", 0, false},  // an anchor of the page itself
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.href);
    opener.requests.clear();
    prompt.shown.clear();
    emit view.anchorClicked(QUrl(k.href));
    EXPECT_EQ(opener.requests.size(), k.opened);
    ASSERT_EQ(prompt.shown.size(), k.report ? 1u : 0u);
    if (k.report) {
      EXPECT_EQ(prompt.shown[0].text,
                "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
    }
  }
}

TEST_F(WebViewFixture, NoScrollBarsAndTheWholeWindowIsPage) {
  std::string long_page = "<p>" + std::string(2000, 'x') + "</p>";
  CWebView view(Page("long.html", long_page), opener, prompt);
  view.resize(400, 60);
  view.show();
  EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(view.verticalScrollBar()->isVisible());
  EXPECT_EQ(view.viewport()->size(), QSize(400, 60));
}

}  // namespace
