#pragma once
#include <QWidget>

#include "rcon/RconControls.h"
#include "rcon/RconMaps.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class CRconSession;

// The "Maps" page: the server's maps (de_ red, cs_ blue), changing the map
// and the map votes.
class CRconMapsPage final : public QWidget {
 public:
  CRconMapsPage(CRconSession& session, QWidget* parent = nullptr);
  ~CRconMapsPage() override;

  CRconMaps& Logic() { return m_maps; }
  QListWidget* List() const { return m_list; }
  void ApplyControls(const RconControlStates& states);

 private:
  void ReadControls();
  void ShowRows();

  CRconSession& m_session;
  CRconMaps m_maps;
  bool m_ready = false;
  QListWidget* m_list = nullptr;
  QCheckBox* m_kickAll = nullptr;
  QCheckBox* m_shortNames = nullptr;
  QPushButton* m_change = nullptr;
  QPushButton* m_load = nullptr;
  QPushButton* m_startVote = nullptr;
  QPushButton* m_cancelVote = nullptr;
  QPushButton* m_denyMap = nullptr;
  QPushButton* m_voteMap = nullptr;
};
