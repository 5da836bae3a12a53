#pragma once

class GameDefinitionTable;
class IniStore;

// The per-game sections of orv.ini (section name = game name) that override
// the built-in paths, flags and master addresses.
void LoadGameSections(IniStore& ini, GameDefinitionTable& games);
void SaveGameSections(IniStore& ini, const GameDefinitionTable& games);

// The same on orv.ini and the program-wide table.
void LoadGameSections();
void SaveGameSections();
