#pragma once
#include <functional>
#include <string>
#include <vector>

#include "rcon/RconPageReaders.h"

// One row of the map list: the name as shown and its kind.
struct MapRow {
  std::string name;
  int kind = 0;  // 1 "cs_", 2 "de_", 0 other
};

// The Maps page without its widgets: the map list the server prints for
// "maps *", changing the map and the map votes.
class CRconMaps final : public RconPageReaders {
 public:
  bool ReadMapsReply(const std::string& text, bool checkOnly) override;
  void ClearMapRows() override;
  void AppendMapListText(const std::string& text, bool replace) override;
  void ResetConnection() override;
  void FillControlInputs(RconControlInputs& in) const override;

  void LoadSettings();
  void StorePageSettings();
  void LoadMaps();
  void ChangeMap();
  void VoteMap();
  void StartVote();
  void CancelVote();
  void DenyMap();
  // "Short names" clicked: the list is read again from the collected text.
  void OnShortNames();
  // The name the change and vote commands take; empty (with a message) when
  // the row gives none or one that cannot go into a command.
  std::string GetSelectedMapName();

  // The widgets: read copies the check boxes and the selection in; the rows
  // changed (all of them, top first).
  std::function<void()> readControls;
  std::function<void()> rowsChanged;

  std::vector<MapRow> rows;  // top first
  int selected = -1;         // selection mark
  std::string mapListText;   // every part of the last map list
  int shortNames = 1;
  int kickAll = 0;

 private:
  bool Ready() const;
  void ReadControls() {
    if (readControls) readControls();
  }
  void RowsChanged() {
    if (rowsChanged) rowsChanged();
  }
  void NoMapSelected();
};

// The map kind by the name's prefix.
int MapKind(const std::string& name);
