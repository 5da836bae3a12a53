#pragma once
#include <QWidget>

#include "rcon/RconBanList.h"
#include "rcon/RconControls.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class CRconSession;
class CSortListCtrl;

// The "Ban List" page: the server's bans beside the player database's
// names, comment and group, removing a ban, a ban by hand and the database
// menu of a row.
class CRconBanListPage final : public QWidget, public BanListView {
 public:
  CRconBanListPage(CRconSession& session, QWidget* parent = nullptr);
  ~CRconBanListPage() override;

  CRconBanList& Logic() { return m_bans; }
  CSortListCtrl* List() const { return m_list; }
  void ApplyControls(const RconControlStates& states);
  // The smallest width of the names and comment columns.
  static constexpr int kMinTextColumn = 40;

  // BanListView
  bool HasList() const override { return true; }
  void SetRows(const std::vector<BanRow*>& rows) override;
  void DeleteAllRows() override;
  void Redraw() override;
  int RowCount() const override;
  int SelectionMark() const override;
  void SelectRow(int row) override;
  BanRow* RowAt(int row) const override;
  void ReadFields() override;
  void ShowFields() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowRowMenu(int row, BanRow* record, int x, int y);
  void ResizeColumns();

  CRconSession& m_session;
  CRconBanList m_bans;
  bool m_ready = false;
  CSortListCtrl* m_list = nullptr;
  QGroupBox* m_manual = nullptr;
  QLineEdit* m_banText = nullptr;
  QLineEdit* m_minutes = nullptr;
  QPushButton* m_load = nullptr;
  QPushButton* m_remove = nullptr;
  QPushButton* m_writeIp = nullptr;
  QPushButton* m_writeId = nullptr;
  QPushButton* m_ban = nullptr;
  QTimer* m_paintTimer = nullptr;
};
