#pragma once

#include <set>
#include <string>
// The content checks of --validate beyond loading each file: faults that load without an error
// but leave the game broken (a level table with no levels or a repeated id, a level that cannot
// be won, a text the formatter rejects, an image or sound cut short). Each fault is one error line
// naming the file and the field; each check returns how many files it looked at.

namespace Gobble::ValidateChecks {

// Config/LevelData.json: at least one level, ids unique, every SceneName a scene file.
int LevelTable();
// Config/SeaData.json, when there is one: the seas start at ascending levels of the level table,
// the first at its first level; each has a name in the text table, a music file and a colour.
int Seas();
// Every level's scene, loaded: growth layers present, and a goal weight the player can reach
// from its starting weight by eating what the level places and spawns.
int LevelScenes();
// The scenes the level table plays, which LevelScenes loads (the others are loaded on their own).
std::set<std::string, std::less<>> LevelSceneNames();
// Each language's texts, run through the text formatter.
int FormatTexts();
// The all-language records: every text and sprite in every language, a text's placeholders the
// same in each, each language's tables what the records make, every template's text id known.
int Languages();
// Every image and sound file, loaded whole.
int MediaFiles();

}  // namespace Gobble::ValidateChecks
