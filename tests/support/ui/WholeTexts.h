#pragma once
// The window walk: finds every label, button, check box, group title, column
// heading, list cell, tree item and window title that shows less than its
// whole text, every control that crosses a group box's title or frame line,
// and a window larger than its screen, at the size the window has. Pages of tab widgets and stacked widgets
// are shown in turn, so one call covers a whole property sheet or options
// window; lists are sorted by each column in turn.
//
//   ExpectWholeTexts(&dlg, "Options");       // a gtest failure per cut text
//   std::vector<CutText> cut = FindCutTexts(&dlg, "Options");
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/SortHeaderCtrl.h"
#include "controls/SortListCtrl.h"

struct CutText {
  QString window;  // the name the caller gave the window
  QString page;    // the tab or page it is on ("" when not on one)
  QString widget;  // class and object name
  QString text;    // the whole text
  int needed = 0;  // pixels the text needs
  int shown = 0;   // pixels it has
  std::string Describe() const {
    QString where = page.isEmpty() ? window : window + " / " + page;
    return QStringLiteral("%1: %2 shows %3 of the %4 px of \"%5\"")
        .arg(where, widget)
        .arg(shown)
        .arg(needed)
        .arg(text)
        .toStdString();
  }
  // "window|text" (the text's first line), the form of the known-failure lists.
  std::string Key() const { return (window + "|" + text.section(QLatin1Char('\n'), 0, 0)).toStdString(); }
};

inline std::vector<CutText> FindCutCells(QTreeView* view, int column, const QString& name);

namespace wholetexts {

inline QString PlainText(QString text) {
  // "&&" shows one "&", a single "&" marks the access key and takes no room.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

inline QString Describe(const QWidget* w) {
  QString name = w->objectName();
  return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : " \"" + name + "\"");
}

// Width of the widget that its ancestors leave visible (scroll areas left
// out: their content can be scrolled into view).
inline int VisibleWidth(const QWidget* w, const QRect& local) {
  QRect r(w->mapTo(w->window(), local.topLeft()), local.size());
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    const QWidget* pp = p->parentWidget();
    if (pp && qobject_cast<const QAbstractScrollArea*>(pp) &&
        static_cast<const QAbstractScrollArea*>(pp)->viewport() == p)
      return r.width();
    QRect pr(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    r = r.intersected(pr);
    if (p->isWindow()) break;
  }
  return std::max(0, r.width());
}

struct Walker {
  QString window;
  QString page;
  std::vector<CutText> found;
  std::set<std::string> seen;

  void Add(const QWidget* w, const QString& text, int needed, int shown) {
    CutText c{window, page, Describe(w), text, needed, shown};
    if (seen.insert(c.Describe()).second) found.push_back(c);
  }

  void Label(QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    QString text = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
                       ? [&] {
                           QTextDocument d;
                           d.setHtml(l->text());
                           return d.toPlainText();
                         }()
                       : PlainText(l->text());
    if (l->wordWrap()) {
      // A wrapped label needs the height of its text at its width.
      int need = l->heightForWidth(l->width());
      if (need > l->height()) Add(l, text, need, l->height());
      if (VisibleWidth(l, l->rect()) < l->width()) Add(l, text, l->width(), VisibleWidth(l, l->rect()));
      return;
    }
    QSize need = l->sizeHint();
    int shown = std::min(l->width(), VisibleWidth(l, l->rect()));
    if (shown < need.width()) Add(l, text, need.width(), shown);
    else if (l->height() < l->fontMetrics().height()) Add(l, text, l->fontMetrics().height(), l->height());
  }

  void Button(QAbstractButton* b) {
    if (b->text().isEmpty()) return;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                                                  !t->icon().isNull())
      return;  // an image button shows no text
    QString text = PlainText(b->text());
    int visible = std::min(b->width(), VisibleWidth(b, b->rect()));
    if (auto* p = qobject_cast<QPushButton*>(b)) {
      // The style's contents rectangle is where the label is drawn.
      QStyleOptionButton opt;
      opt.initFrom(p);
      opt.text = p->text();
      opt.icon = p->icon();
      opt.iconSize = p->iconSize();
      if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
      if (p->menu()) opt.features |= QStyleOptionButton::HasMenu;
      QRect contents = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
      int need = p->fontMetrics().size(Qt::TextShowMnemonic, p->text()).width();
      if (!p->icon().isNull()) need += p->iconSize().width() + 4;
      if (p->menu()) need += p->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, p);
      int shown = contents.width() - (p->width() - visible);
      if (shown < need) Add(p, text, need, shown);
      return;
    }
    int need = b->sizeHint().width();
    if (visible < need) Add(b, text, need, visible);
  }

  void GroupTitle(QGroupBox* g) {
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.textAlignment = g->alignment();
    QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    int need = label.right() + 1;
    int shown = std::min(g->width(), VisibleWidth(g, g->rect()));
    if (shown < need) Add(g, PlainText(g->title()), need, shown);
  }

  // Column headings as they are drawn: a heading shows whole when drawing it
  // in its room cuts nothing off. A list with the sort mark is sorted by
  // every column in turn (the mark takes room), then put back.
  void Header(QHeaderView* h) {
    if (h->orientation() != Qt::Horizontal || !h->model()) return;
    auto* sortHeader = qobject_cast<CSortHeaderCtrl*>(h);
    if (!sortHeader) {
      Headings(h, -1);
      return;
    }
    auto* list = qobject_cast<CSortListCtrl*>(h->parentWidget());
    const int column = sortHeader->GetSortColumn();
    const bool ascending = sortHeader->IsSortAscending() != 0;
    const auto sortBy = [&](int c, bool up) {
      if (list && c >= 0)
        list->SortByColumn(c, up);
      else
        sortHeader->SetSortIndicator(c, up);
    };
    sortBy(-1, true);
    Headings(h, -1);
    for (int c = 0; c < h->count(); ++c) {
      sortBy(c, true);
      Headings(h, c);
    }
    sortBy(column, ascending);
  }

  void Headings(QHeaderView* h, int sorted) {
    auto* sortHeader = qobject_cast<CSortHeaderCtrl*>(h);
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
      QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      QRect section(0, 0, h->sectionSize(i), h->height());
      QRect textRect;
      if (sortHeader) {
        textRect = sortHeader->HeadingTextRect(section, i);
      } else {
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.rect = section;
        opt.section = i;
        opt.text = text;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
          opt.sortIndicator = h->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                              : QStyleOptionHeader::SortUp;
        textRect = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
      }
      if (h->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()) != text) {
        const int need = static_cast<int>(std::ceil(QFontMetricsF(h->font()).horizontalAdvance(text)));
        QString where = Describe(h) + QStringLiteral(" column %1").arg(i);
        if (sorted >= 0) where += QStringLiteral(" (sorted by column %1)").arg(sorted);
        CutText c{window, page, where, text, need, textRect.width()};
        if (seen.insert(c.Describe()).second) found.push_back(c);
      }
    }
  }

  // A window is at least as wide as its title needs in the title bar: the
  // title in a bold application font and three title-bar buttons, or the
  // whole width the screen leaves.
  void Title(QWidget* w) {
    if (!w->isWindow() || w->windowTitle().isEmpty()) return;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int button = std::max(16, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w));
    int need = QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 3 * button;
    if (const QScreen* screen = w->screen()) need = std::min(need, screen->availableGeometry().width() - 16);
    if (w->width() < need) Add(w, w->windowTitle() + " (title)", need, w->width());
  }

  // A window fits the available area of its screen: the controls beyond
  // its edge are out of reach. Its frame is left out, for the main window,
  // whose narrowest is as wide as the smallest screen, may not be narrower.
  void Outline(QWidget* w) {
    const QScreen* screen = w->screen();
    if (!w->isWindow() || !screen) return;
    const QSize room = screen->availableGeometry().size(), outline = w->size();
    if (outline.width() > room.width()) Add(w, w->windowTitle() + " (window width)", outline.width(), room.width());
    if (outline.height() > room.height())
      Add(w, w->windowTitle() + " (window height)", outline.height(), room.height());
  }

  // Every cell of each shown column, as FindCutCells (below) judges it.
  void Cells(QTreeView* v) {
    if (!v->model() || v->isHeaderHidden()) return;
    for (int c = 0; c < v->model()->columnCount(); ++c) {
      if (v->isColumnHidden(c) || v->columnWidth(c) <= 0) continue;
      for (CutText cut : FindCutCells(v, c, window)) {
        cut.page = page;
        if (seen.insert(cut.Describe()).second) found.push_back(cut);
      }
    }
  }

  // A control over a group box stands wholly inside the group's contents
  // rectangle (below the title, inside the frame) or wholly beside it: none
  // crosses the title or a frame line. Looked at: the group's own children
  // and the widgets beside it in its parent.
  void GroupCrossings(QGroupBox* g) {
    const QRect inside = g->contentsRect();
    std::vector<QWidget*> candidates;
    for (QObject* o : g->children())
      if (auto* w = qobject_cast<QWidget*>(o)) candidates.push_back(w);
    if (QWidget* parent = g->parentWidget())
      for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != g) candidates.push_back(w);
    for (QWidget* w : candidates) {
      if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0) continue;
      const QRect r(g->mapFrom(g->window(), w->mapTo(g->window(), QPoint(0, 0))), w->size());
      if (!r.intersects(g->rect()) || inside.contains(r) || r.contains(g->rect())) continue;
      // Told as the control's height and the part of it inside the contents.
      CutText cut{window, page, Describe(w) + QStringLiteral(" over the title or frame of a group"), g->title(),
                  r.height(), r.intersected(inside).height()};
      if (seen.insert(cut.Describe()).second) found.push_back(cut);
    }
  }

  // Items of a tree (flat lists' cells have their own rule): every item
  // shown, that is under expanded rows, against the room its column leaves.
  void TreeItems(QTreeView* t) {
    QAbstractItemModel* m = t->model();
    if (!m || qobject_cast<CSortListCtrl*>(t)) return;
    bool tree = false;
    for (int r = 0; r < m->rowCount() && !tree; ++r) tree = m->hasChildren(m->index(r, 0));
    if (!tree) return;
    const std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
      for (int r = 0; r < m->rowCount(parent); ++r) {
        for (int col = 0; col < m->columnCount(parent); ++col) {
          if (t->isColumnHidden(col)) continue;
          const QModelIndex i = m->index(r, col, parent);
          const QString text = i.data(Qt::DisplayRole).toString();
          if (text.isEmpty()) continue;
          QStyleOptionViewItem opt;
          opt.initFrom(t);
          opt.font = t->font();
          opt.fontMetrics = t->fontMetrics();
          opt.decorationSize = t->iconSize().isValid() ? t->iconSize() : QSize(16, 16);
          opt.widget = t;
          const int need = t->itemDelegateForIndex(i)->sizeHint(opt, i).width();
          const int shown = t->visualRect(i).width();
          if (shown < need) Add(t, text, need, shown);
        }
        const QModelIndex first = m->index(r, 0, parent);
        if (t->isExpanded(first)) rows(first);
      }
    };
    rows(t->rootIndex());
  }

  // Checks what `area` shows now, then each page of the page containers
  // inside it.
  void Walk(QWidget* area) {
    QApplication::processEvents();
    std::vector<QWidget*> widgets{area};
    for (QWidget* w : area->findChildren<QWidget*>()) widgets.push_back(w);
    for (QWidget* w : widgets) {
      if (!w->isVisible()) continue;
      if (auto* l = qobject_cast<QLabel*>(w)) Label(l);
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) Button(b);
      else if (auto* h = qobject_cast<QHeaderView*>(w)) Header(h);
      else if (auto* v = qobject_cast<QTreeView*>(w)) {
        Cells(v);
        TreeItems(v);
      }
      if (auto* g = qobject_cast<QGroupBox*>(w)) {
        GroupTitle(g);
        GroupCrossings(g);
      }
    }
    for (QWidget* w : widgets) {
      if (w == area || !w->isVisible() || !IsOutermostContainer(w, area)) continue;
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
          if (i == current || !tabs->isTabEnabled(i)) continue;
          tabs->setCurrentIndex(i);
          WalkPage(tabs->widget(i), PlainText(tabs->tabText(i)));
        }
        tabs->setCurrentIndex(current);
      } else if (auto* stack = qobject_cast<QStackedWidget*>(w); stack && !qobject_cast<QTabWidget*>(w->parentWidget())) {
        int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
          if (i == current) continue;
          stack->setCurrentIndex(i);
          QWidget* p = stack->widget(i);
          WalkPage(p, p->windowTitle().isEmpty() ? Describe(p) : p->windowTitle());
        }
        stack->setCurrentIndex(current);
      }
    }
  }

  void WalkPage(QWidget* p, const QString& name) {
    QString outer = page;
    page = outer.isEmpty() ? name : outer + " / " + name;
    Walk(p);
    page = outer;
  }

  // A page container not inside another one below `area` (inner ones are
  // walked with their page).
  static bool IsOutermostContainer(QWidget* w, QWidget* area) {
    if (!qobject_cast<QTabWidget*>(w) && !qobject_cast<QStackedWidget*>(w)) return false;
    for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget()) {
      if (qobject_cast<QTabWidget*>(p)) return false;
      if (qobject_cast<QStackedWidget*>(p) && !qobject_cast<QTabWidget*>(p->parentWidget())) return false;
    }
    return true;
  }
};

}  // namespace wholetexts

// Cells of a list column that show less than their whole text. A cell may be
// cut only where its whole text would push the window past the width its
// screen leaves (the column is held at that cap), and only when the cell's
// tooltip holds the whole text.
inline std::vector<CutText> FindCutCells(QTreeView* view, int column, const QString& name) {
  std::vector<CutText> found;
  const QWidget* window = view->window();
  const QScreen* screen = window->screen();
  const int room = screen ? screen->availableGeometry().width() - 16 : 1 << 20;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, column);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int need = view->sizeHintForIndex(index).width();
    const int shown = view->columnWidth(column);
    if (need <= shown) continue;
    const bool heldAtScreen = window->frameGeometry().width() + need - shown > room;
    if (heldAtScreen && index.data(Qt::ToolTipRole).toString() == text) continue;
    found.push_back({name, {}, QStringLiteral("%1 row %2 column %3").arg(wholetexts::Describe(view)).arg(row).arg(column),
                     text, need, shown});
  }
  return found;
}

// Every cut text of `window` (shown first if it is not), all its pages walked.
inline std::vector<CutText> FindCutTexts(QWidget* window, const QString& name) {
  if (!window->isVisible()) window->show();
  QApplication::processEvents();
  wholetexts::Walker walker{name, {}, {}, {}};
  walker.Title(window);
  walker.Outline(window);
  walker.Walk(window);
  return walker.found;
}

// One gtest failure per cut text, naming window, page, widget and text.
inline void ExpectWholeTexts(QWidget* window, const QString& name) {
  for (const CutText& c : FindCutTexts(window, name)) ADD_FAILURE() << c.Describe();
}
