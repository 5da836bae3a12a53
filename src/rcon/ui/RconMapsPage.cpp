#include "rcon/ui/RconMapsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/TextCodec.h"
#include "rcon/RconSession.h"

CRconMapsPage::CRconMapsPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  auto* layout = new QHBoxLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName("mapList");
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_list, 1);

  auto* side = new QVBoxLayout;
  auto* top = new QGridLayout;
  m_change = new QPushButton("Change to map", this);
  m_change->setObjectName("mapsChange");
  m_change->setDefault(true);
  m_load = new QPushButton("Load maps", this);
  m_load->setObjectName("mapsLoad");
  m_kickAll = new QCheckBox("Kick all on map change", this);
  m_kickAll->setObjectName("mapsKickAll");
  m_shortNames = new QCheckBox("Short names", this);
  m_shortNames->setObjectName("mapsShortNames");
  top->addWidget(m_change, 0, 0);
  top->addWidget(m_kickAll, 0, 1);
  top->addWidget(m_load, 1, 0);
  top->addWidget(m_shortNames, 1, 1);
  side->addLayout(top);
  auto* votes = new QGroupBox("Admin Mod", this);
  auto* voteGrid = new QGridLayout(votes);
  m_startVote = new QPushButton("startvote", this);
  m_cancelVote = new QPushButton("cancle_vote", this);
  m_denyMap = new QPushButton("deny_map", this);
  m_voteMap = new QPushButton("vote_map", this);
  m_voteMap->setObjectName("mapsVote");
  voteGrid->addWidget(m_startVote, 0, 0);
  voteGrid->addWidget(m_cancelVote, 0, 1);
  voteGrid->addWidget(m_denyMap, 0, 2);
  voteGrid->addWidget(m_voteMap, 1, 1);
  side->addWidget(votes);
  side->addStretch(1);
  layout->addLayout(side);

  m_maps.readControls = [this] { ReadControls(); };
  m_maps.rowsChanged = [this] { ShowRows(); };
  m_session.ReaderSet().Set(RconReaderSet::Maps, &m_maps);
  m_maps.LoadSettings();
  m_kickAll->setChecked(m_maps.kickAll != 0);
  m_shortNames->setChecked(m_maps.shortNames != 0);

  connect(m_load, &QPushButton::clicked, this, [this] { m_maps.LoadMaps(); });
  connect(m_change, &QPushButton::clicked, this, [this] { m_maps.ChangeMap(); });
  connect(m_voteMap, &QPushButton::clicked, this, [this] { m_maps.VoteMap(); });
  connect(m_startVote, &QPushButton::clicked, this, [this] { m_maps.StartVote(); });
  connect(m_cancelVote, &QPushButton::clicked, this, [this] { m_maps.CancelVote(); });
  connect(m_denyMap, &QPushButton::clicked, this, [this] { m_maps.DenyMap(); });
  connect(m_shortNames, &QCheckBox::clicked, this, [this] { m_maps.OnShortNames(); });
  connect(m_kickAll, &QCheckBox::clicked, this, [this] { m_maps.StorePageSettings(); });
  // The enable rules depend on the selection.
  connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
    ReadControls();
    if (m_ready) m_session.General().RefreshConnectionState();
  });
  ApplyControls(ComputeRconControls({}));
  m_ready = true;
}

CRconMapsPage::~CRconMapsPage() { m_session.ReaderSet().Release(RconReaderSet::Maps, &m_maps); }

void CRconMapsPage::ReadControls() {
  m_maps.kickAll = m_kickAll->isChecked() ? 1 : 0;
  m_maps.shortNames = m_shortNames->isChecked() ? 1 : 0;
  const QListWidgetItem* item = m_list->currentItem();
  m_maps.selected = item && item->isSelected() ? m_list->row(item) : -1;
}

void CRconMapsPage::ShowRows() {
  // Rows go in at the top: the selection follows its map as it moves down.
  const int before = m_list->currentRow();
  const int added = m_list->count() <= static_cast<int>(m_maps.rows.size())
                        ? static_cast<int>(m_maps.rows.size()) - m_list->count()
                        : 0;
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (const MapRow& r : m_maps.rows) {
    auto* item = new QListWidgetItem(ToQString(r.name), m_list);
    if (r.kind == 2) item->setForeground(QColor(192, 0, 0));
    if (r.kind == 1) item->setForeground(QColor(0, 0, 192));
  }
  if (before >= 0 && added >= 0 && before + added < m_list->count() && !m_maps.rows.empty())
    m_list->setCurrentRow(before + added);
  ReadControls();
}

void CRconMapsPage::ApplyControls(const RconControlStates& s) {
  using C = RconControl;
  m_load->setEnabled(s[C::MapsLoad]);
  m_change->setEnabled(s[C::MapsChange]);
  m_startVote->setEnabled(s[C::MapsStartVote]);
  m_cancelVote->setEnabled(s[C::MapsCancelVote]);
  m_denyMap->setEnabled(s[C::MapsDeny]);
  m_voteMap->setEnabled(s[C::MapsVote]);
}
