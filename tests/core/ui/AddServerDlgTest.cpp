#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/ui/AddServerDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"

namespace {

struct AddServerDlgTest : ::testing::Test {
  void Enter(const QString& text) {
    dlg.show();
    QApplication::processEvents();
    dlg.findChild<QLineEdit*>("addressEdit")->setText(text);
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // Host names are looked up on a worker; bounded wait for its result.
    QElapsedTimer timer;
    timer.start();
    while (dlg.LookupRunning() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ScriptedResolver resolver{{"game.test", "127.0.0.7"}, {"multicast.test", "239.1.2.3"}};
  ScriptedPrompt prompt;
  CAddServerDlg dlg{resolver, prompt};
};

TEST_F(AddServerDlgTest, AcceptsAnAddressWithPortAndName) {
  EXPECT_EQ(dlg.windowTitle(), "Add a Server");
  Enter("  127.0.0.1:27016 My test server ");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.AddressText(), "127.0.0.1");
  EXPECT_EQ(dlg.Port(), 27016);
  EXPECT_EQ(dlg.Ip(), 0x0100007Fu);
  EXPECT_FALSE(dlg.IsHostName());
  EXPECT_EQ(dlg.EnteredText(), "  127.0.0.1:27016 My test server ");
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(resolver.Lookups(), 0);
}

TEST_F(AddServerDlgTest, LooksUpHostNamesOnAWorker) {
  Enter("game.test:27020 clan server");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.AddressText(), "127.0.0.7");
  EXPECT_EQ(dlg.Port(), 27020);
  EXPECT_TRUE(dlg.IsHostName());
  EXPECT_EQ(dlg.EnteredText(), "game.test:27020 clan server");
  EXPECT_EQ(dlg.DynamicHost(), "game.test:27020") << "the label is no part of the address looked up again";
}

// Unknown names and addresses no server can have (broadcast, multicast,
// also when a name resolves to one) keep the dialog open.
TEST_F(AddServerDlgTest, InvalidEntryStaysOpenWithAnError) {
  const char* entries[] = {"nowhere.test", "255.255.255.255:27015", "224.0.0.1", "multicast.test", "0.0.0.0"};
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    prompt.shown.clear();
    Enter(entry);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Invalid IP Address / Host name!");
    EXPECT_EQ(prompt.shown[0].caption, "Error");
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
    EXPECT_TRUE(dlg.findChild<QLineEdit*>("addressEdit")->isEnabled());
  }
  // A corrected entry is then accepted.
  Enter("127.0.0.1");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Port(), 27015);
}

TEST(AddServerDlg, CancelDuringALookUpStaysCancelled) {
  // A resolver that holds its answer until released, so Cancel comes first.
  struct SlowResolver : Resolver {
    std::atomic<bool> release{false};
    std::optional<uint32_t> ResolveIPv4(const std::string&) override {
      while (!release.load()) std::this_thread::yield();
      return 0x0700007Fu;
    }
    std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  } resolver;
  ScriptedPrompt prompt;
  {
    CAddServerDlg dlg(resolver, prompt);
    dlg.show();
    dlg.findChild<QLineEdit*>("addressEdit")->setText("game.test");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(dlg.LookupRunning());
    EXPECT_FALSE(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    resolver.release = true;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.LookupRunning());
  }
  EXPECT_TRUE(prompt.shown.empty());
}

// Closing the dialog (or the window behind it) while a slow look-up runs
// never waits for it; the look-up ends on its own and its answer is dropped.
TEST(AddServerDlg, ClosingDuringASlowLookUpNeverWaitsForIt) {
  struct BlockingResolver : Resolver {
    std::atomic<bool> release{false};
    std::atomic<int> returned{0};
    std::optional<uint32_t> ResolveIPv4(const std::string&) override {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++returned;
      return 0x0700007Fu;
    }
    std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  };
  static BlockingResolver resolver;  // outlives the abandoned worker, as the program's does
  // Frees the look-up after a while, so a dialog that waits for it shows up as
  // a failed test instead of a hung one.
  std::thread unblock([] {
    for (int i = 0; i < 300 && !resolver.release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resolver.release = true;
  });
  ScriptedPrompt prompt;
  {
    CAddServerDlg dlg(resolver, prompt);
    dlg.show();
    dlg.findChild<QLineEdit*>("addressEdit")->setText("slow.test");
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(dlg.LookupRunning());
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(resolver.release.load()) << "the dialog waited for the look-up";
  resolver.release = true;
  unblock.join();
  QElapsedTimer timer;
  timer.start();
  while (resolver.returned.load() == 0 && timer.elapsed() < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(resolver.returned.load(), 1);
  EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
