#include "session/ui/OptionsDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/WindowFit.h"
#include "session/ui/GameOptionsPages.h"
#include "session/ui/GeneralOptionsPages.h"
#include "session/ui/IngameOptionsPages.h"
#include "session/ui/IrcOptionsPage.h"
#include "session/ui/MessengerOptionsPages.h"

COptionsDlg::COptionsDlg(QWidget* parent, const OptionsServices& services, int startPage)
    : QDialog(parent), m_services(services), m_startPage(startPage) {
  setWindowTitle("Options");
  setObjectName("optionsDlg");
  // The pages, made in the order the original window made them; the in-game
  // page drives page 2's controls and the IRC page applies the script page.
  const OptionsServices& s = m_services;
  m_pages[kOptGeneral] = new CPDOptionsGeneral(s);
  m_pages[kOptGames] = m_games = new CPDOptionsGames(s);
  m_pages[kOptExtended] = new CPDOptionsExtended(s);
  m_pages[kOptMessenger] = new CPDOptionsICQ(s);
  m_pages[kOptTools] = new CPDOptionsPBTools(s, startPage);
  m_pages[kOptScripts] = new CPDOptionsIRC_Skripts(s);
  m_pages[kOptIrc] = new IRC_Settings(s, m_pages[kOptScripts]);
  m_pages[kOptRcon] = new CPDOptionsRcon(s);
  auto* ingame2 = new CPDOptionsIngame2(s);
  m_pages[kOptIngame] = new CPDOptionsIngame(s, ingame2);
  m_pages[kOptIngame2] = ingame2;
  m_pages[kOptJoin] = new CPDOptionsJoinGeneral(s);

  m_tree = new QTreeWidget(this);
  m_tree->setObjectName("optionsTree");
  m_tree->setHeaderHidden(true);
  m_tree->setFixedWidth(170);
  m_stack = new QStackedWidget(this);
  for (int i = 0; i < kOptionsPageCount; ++i) {
    const OptionsTreeItem& t = kOptionsTree[i];
    QTreeWidgetItem* item = t.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(m_items[t.parent]);
    item->setText(0, QString::fromUtf8(t.text));
    item->setData(0, Qt::UserRole, t.page);
    m_items[t.page] = item;
    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_pages[t.page]);
    m_stack->insertWidget(t.page, scroll);
  }
  m_items[kOptJoin]->setExpanded(true);
  m_items[kOptGeneral]->setExpanded(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* body = new QHBoxLayout;
  body->addWidget(m_tree);
  body->addWidget(m_stack, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);
  ResizeWithinScreen(this, {1000, 660});

  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    const int page = item->data(0, Qt::UserRole).toInt();
    if (page != -1) ShowPage(page);
  });

  // Both in-game pages exist before the user sees either.
  for (int page : kOptionsOpenActivation) Page(page)->Activate();
}

COptionsDlg::~COptionsDlg() = default;

int COptionsDlg::CurrentPage() const {
  QWidget* current = m_stack->currentWidget();
  return current ? m_stack->indexOf(current) : -1;
}

void COptionsDlg::ShowPage(int page) {
  if (page < 0 || page >= kOptionsPageCount) return;
  m_stack->setCurrentIndex(page);
  if (m_tree->currentItem() != m_items[page]) m_tree->setCurrentItem(m_items[page]);
  Page(page)->Activate();
}

void COptionsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_started) return;
  m_started = true;
  ShowPage(OptionsPageForStart(m_startPage));
  // The autodetection and the browse dialog come once the window is up.
  if (OptionsStartRunsAutodetect(m_startPage)) QTimer::singleShot(0, this, [this] { m_games->StartAutodetect(); });
}

void COptionsDlg::OnOK() {
  const std::optional<int> failed = ApplyOptionsPages([this](int page) { return Page(page)->Apply(); });
  if (!failed) {
    accept();
    return;
  }
  COptionsPage* page = Page(*failed);
  ShowPage(*failed);
  if (m_services.prompt && !page->ErrorText().empty())
    m_services.prompt->Message(page->ErrorText(), "orv", PromptIcon::Warning);
  if (QWidget* field = page->findChild<QWidget*>(QString::fromStdString(page->ErrorField()))) field->setFocus();
}

bool ShowOptions(QWidget* parent, const OptionsServices& services, int startPage) {
  COptionsDlg dlg(parent, services, startPage);
  return dlg.exec() == QDialog::Accepted;
}
