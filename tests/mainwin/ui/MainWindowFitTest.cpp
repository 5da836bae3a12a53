// The main window fitted to what it shows: whole column headings at their
// narrowest, sorted or not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <cmath>
#include <memory>
#include <string>

#include "controls/SortHeaderCtrl.h"
#include "controls/SortListCtrl.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

struct FitWindow {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  std::unique_ptr<CMainDlg> dlg;
  explicit FitWindow(const std::string& keys) : home(kRunBeforeIni + "GetListOnStartup=0\n" + keys) {
    dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
  }
  void Show(int width, int height) {
    dlg->resize(width, height);
    dlg->show();
    dlg->LayOutForView();
  }
};

// An application font whose letters are fractions of a pixel wide, for one test.
struct FractionalFont {
  QFont before = QApplication::font();
  FractionalFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.3);
    f.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(f);
  }
  ~FractionalFont() { QApplication::setFont(before); }
};

}  // namespace

// Every heading of the three lists, at the narrowest width its column takes,
// shows whole whether or not the list is sorted by it (the sort mark takes
// room), in a font where a rounded text width falls short of the drawn one.
TEST(MainWindowFit, HeadingsStayWholeAtTheirNarrowestSortedOrNot) {
  FractionalFont font;
  FitWindow w("view=24\n");
  w.Show(1000, 650);
  int roundedDown = 0;
  const struct {
    const char* name;
    CSortListCtrl* list;
  } lists[] = {{"server list", w.dlg->ServerList()}, {"player list", w.dlg->PlayerList()},
               {"rules list", w.dlg->RulesList()}};
  for (const auto& l : lists) {
    CSortHeaderCtrl* h = l.list->SortHeader();
    for (int column = 0; column < h->count(); ++column) {
      const QString heading = l.list->model()->headerData(column, Qt::Horizontal).toString();
      if (heading.isEmpty() || h->isSectionHidden(column)) continue;
      const qreal exact = QFontMetricsF(h->font()).horizontalAdvance(heading);
      if (std::lround(exact) < exact) ++roundedDown;
      h->resizeSection(column, 1);  // dragged to its narrowest: the header keeps the heading's width
      for (const bool sorted : {false, true}) {
        SCOPED_TRACE(std::string(l.name) + " / " + heading.toStdString() + (sorted ? " sorted" : " unsorted"));
        if (sorted)
          l.list->SortByColumn(column, true);
        else
          h->SetSortIndicator(-1, true);
        const QRect room = h->HeadingTextRect(QRect(0, 0, h->sectionSize(column), h->height()), column);
        EXPECT_EQ(h->fontMetrics().elidedText(heading, Qt::ElideRight, room.width()), heading);
      }
    }
  }
  EXPECT_GT(roundedDown, 0) << "the font gives no heading a width that rounds down";
}
