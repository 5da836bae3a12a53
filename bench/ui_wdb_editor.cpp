// The player database editor through its real window, offscreen, at 100 001
// entries: opening it until the list is on the screen (goal: under 300 ms),
// sorting by each column with a click on its heading, and each key of a
// 5-digit key typed into the key field through the window (goal: under 50 ms
// a key), every step until the list is painted again.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>

#include "controls/SortListCtrl.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "players/WonIDDatabase.h"
#include "players/ui/WonIDEditorDlg.h"
#include "support/RandomPlayers.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

constexpr int kEntries = 100'001;
constexpr int kColumns = 6;

struct Fixture {
  TempDir home;
  ScriptedPrompt prompt;
  FakeClock clock{1'000'000, 1'700'000'000};
  MemoryClipboard clipboard;
  ScriptedFileChooser files;
  CWonIDDatabase db{{prompt, clock, clipboard}};
  Fixture() {
    setenv("ORV_HOME", home.Path().c_str(), 1);
    FillRandomPlayers(db, kEntries);
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// Until everything posted (layout, paint) has run.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::unique_ptr<CWonIDEditorDlg> OpenEditor(Fixture& f) {
  auto dlg = std::make_unique<CWonIDEditorDlg>(nullptr, f.db, f.prompt, f.files, std::function<void()>{});
  dlg->show();
  Settle();
  return dlg;
}

// A key as the window gets it from the window system: the window hands it to
// the focused field, shortcuts and filters included.
void TypeKey(QWidget* window, char c) {
  const int key = Qt::Key_0 + (c - '0');
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(window->windowHandle(), &e);
  }
}

void ClickHeading(CSortListCtrl* list, int column) {
  QHeaderView* header = list->header();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  const QPointF global(header->viewport()->mapToGlobal(at));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), QPointF(at), global, Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &e);
  }
}

void BM_OpenEditor(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto dlg = OpenEditor(f);
    state.PauseTiming();
    benchmark::DoNotOptimize(dlg->list->GetItemCount());
    dlg.reset();
    Settle();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(kEntries) + " entries");
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortByColumn(benchmark::State& state) {
  Fixture& f = Shared();
  auto dlg = OpenEditor(f);
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ClickHeading(dlg->list, column);
    Settle();
  }
  state.SetLabel("column " + std::to_string(column));
}
BENCHMARK(BM_SortByColumn)->DenseRange(0, kColumns - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "View banned only" and back through the View menu: most rows leave the
// shown list and come back (the refill of a list that is on the screen).
void BM_ViewBannedOnlyAndBack(benchmark::State& state) {
  Fixture& f = Shared();
  auto dlg = OpenEditor(f);
  QAction* bannedOnly = nullptr;
  for (QAction* a : dlg->findChildren<QAction*>())
    if (a->text() == "View &banned only") bannedOnly = a;
  if (!bannedOnly) {
    state.SkipWithError("no View menu item");
    return;
  }
  for (auto _ : state) {
    bannedOnly->trigger();
    Settle();
    bannedOnly->trigger();
    Settle();
  }
  if (dlg->list->GetItemCount() != kEntries) state.SkipWithError("not every row came back");
}
BENCHMARK(BM_ViewBannedOnlyAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// One iteration is one key; every fifth starts a new key from an empty field.
void BM_TypeFiveDigitKey(benchmark::State& state) {
  Fixture& f = Shared();
  auto dlg = OpenEditor(f);
  dlg->activateWindow();
  dlg->keyEdit->setFocus();
  Settle();
  const std::string digits = "43210";
  size_t at = 0;
  for (auto _ : state) {
    if (at == 0) {
      state.PauseTiming();
      dlg->keyEdit->clear();
      Settle();
      state.ResumeTiming();
    }
    TypeKey(dlg.get(), digits[at]);
    Settle();
    at = (at + 1) % digits.size();
  }
  if (dlg->keyEdit->text().isEmpty()) state.SkipWithError("the keys did not reach the key field");
  state.SetLabel("per key");
}
BENCHMARK(BM_TypeFiveDigitKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
