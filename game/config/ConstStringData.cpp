/*
 * Converts the line-break marks in a row's text, overwriting the raw Content.
 */
#include "game/config/ConstStringData.h"

#include "game/config/ConfigParse.h"

namespace Assets::Config {

void ConstStringData::DeserializeMember() { Content = ConfigParse::ReplaceNewLineSymbol(Content); }

}  // namespace Assets::Config
