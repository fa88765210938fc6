#pragma once
// The --validate checks of what the code itself asks of the content: every view the game opens
// by name has a view class and a template under "Prefabs/UI/", every text and sprite id a view
// reads is in the localization tables (and the sprite's image exists), and every effect the game
// spawns has a template under "Prefabs/Effect/". Each missing piece is one error line naming it;
// each check returns how many names or ids it looked at.

namespace Gobble::ValidateViews {

int Views();
int LocalizedIds();
int Effects();

}  // namespace Gobble::ValidateViews
