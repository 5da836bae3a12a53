#pragma once
#include <QTabWidget>

class CRconConsolePage;
class CRconGeneralPage;
class CRconSession;

// The rcon property sheet of the main window: General, Console, Vars,
// Players, Maps, Ban List, Admin Mod and Log. Pages that belong to later
// parts of the program are empty placeholders for now.
class CRconSheet final : public QTabWidget {
 public:
  enum Page { General, Console, Vars, Players, Maps, BanList, AdminMod, Log, PageCount };
  CRconSheet(CRconSession& session, QWidget* parent = nullptr);

  CRconGeneralPage* GeneralPage() const { return m_general; }
  CRconConsolePage* ConsolePage() const { return m_console; }
  // Opens the page stored as the last one (General for unknown values).
  void ShowPage(int page);
  // Puts a page in its place (the later pages replace their placeholders).
  void SetPage(Page page, QWidget* widget);

 private:
  CRconSession& m_session;
  CRconGeneralPage* m_general = nullptr;
  CRconConsolePage* m_console = nullptr;
};
