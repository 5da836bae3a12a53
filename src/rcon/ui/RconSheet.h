#pragma once
#include <QTabWidget>
#include <array>
#include <functional>

class CRconConsolePage;
class CRconGeneralPage;
class CRconSession;

// The rcon property sheet of the main window: General, Console, Vars,
// Players, Maps, Ban List, Admin Mod and Log. Pages that belong to later
// parts of the program are empty placeholders for now.
//
// The focus stays where the user works: a click on a page's button or check
// box leaves it where it was (Tab still reaches them), and a control that
// greys out while it has the focus hands it to its page's home (the list, or
// the Console's command line; the page itself when there is none), never on
// to the next field in tab order, where the next key would overwrite a value.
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
  // Where the focus goes when a control of the page greys out under it (null
  // or a greyed-out home: the page itself).
  void SetFocusHome(Page page, std::function<QWidget*()> home);

 protected:
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;

 private:
  CRconSession& m_session;
  std::array<std::function<QWidget*()>, PageCount> m_focusHomes;
  CRconGeneralPage* m_general = nullptr;
  CRconConsolePage* m_console = nullptr;
};
