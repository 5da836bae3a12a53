#include "rcon/ui/RestrictMenuDlg.h"
#include "platform/ui/WindowFit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CRestrictMenuDlg::CRestrictMenuDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Enable / Restrict Menu");
  setObjectName("restrictMenuDlg");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("HL Mod:", this));
  m_game = new QComboBox(this);
  for (const char* g : kRestrictGames) m_game->addItem(g);
  top->addWidget(m_game, 1);
  layout->addLayout(top);
  auto* modeBox = new QGroupBox("Mode", this);
  auto* modeLayout = new QVBoxLayout(modeBox);
  const char* modeTexts[3] = {"enable && disable", "disable only", "enable only"};
  for (int i = 0; i < 3; ++i) {
    // Qt reads "&&" as one ampersand, as the original's texts meant.
    m_modes[i] = new QRadioButton(modeTexts[i], modeBox);
    modeLayout->addWidget(m_modes[i]);
    connect(m_modes[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) m_choice.mode = 3 - i;
    });
  }
  layout->addWidget(modeBox);
  layout->addWidget(new QLabel("Select the weapons/classes to enable or disable them:", this));
  m_tree = new QTreeWidget(this);
  m_tree->setHeaderHidden(true);
  layout->addWidget(m_tree, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  m_modes[0]->setChecked(true);
  m_game->setCurrentIndex(0);
  FillTree();
  connect(m_game, &QComboBox::currentIndexChanged, this, [this] { FillTree(); });
  connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { OnCheckChanged(item); });
  ResizeWithinScreen(this, {360, 460});
}

void CRestrictMenuDlg::FillTree() {
  m_filling = true;
  m_tree->clear();
  m_choice.checks.fill(0);
  const auto& groups = RestrictTree(m_game->currentIndex());
  m_tree->setEnabled(!groups.empty());
  if (groups.empty()) new QTreeWidgetItem(m_tree, QStringList{"Not Supported"});
  for (const RestrictGroup& g : groups) {
    auto* top = new QTreeWidgetItem(m_tree, QStringList{g.name});
    top->setCheckState(0, Qt::Unchecked);
    for (const char* child : g.children) {
      auto* item = new QTreeWidgetItem(top, QStringList{child});
      item->setCheckState(0, Qt::Unchecked);
    }
    top->setExpanded(!g.children.empty());
  }
  m_filling = false;
}

void CRestrictMenuDlg::OnCheckChanged(QTreeWidgetItem* item) {
  if (m_filling) return;
  m_filling = true;
  for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, item->checkState(0));
  m_filling = false;
  StoreChecks();
}

void CRestrictMenuDlg::StoreChecks() {
  m_choice.checks.fill(0);
  for (int i = 0; i < m_tree->topLevelItemCount() && i < 10; ++i) {
    QTreeWidgetItem* top = m_tree->topLevelItem(i);
    m_choice.checks[static_cast<size_t>(i * 10)] = top->checkState(0) == Qt::Checked;
    for (int j = 0; j < top->childCount() && j < 9; ++j)
      m_choice.checks[static_cast<size_t>(i * 10 + 1 + j)] = top->child(j)->checkState(0) == Qt::Checked;
  }
}

void CRestrictMenuDlg::accept() {
  m_choice.game = m_game->currentIndex();
  QDialog::accept();
}
