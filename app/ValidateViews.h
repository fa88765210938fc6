#pragma once
// The --validate checks of what the code itself asks of the content: every view the game opens
// by name has a view class and a template under "Prefabs/UI/", every text and sprite id a view
// reads is in the localization tables (and the sprite's image exists), and every effect the game
// spawns has a template under "Prefabs/Effect/". Each missing piece is one error line naming it;
// each check returns how many names or ids it looked at.

namespace Gobble::ValidateViews {

int Views();
// Every node path each view's code finds by name (its binding tables), against the view's
// template: there, carrying what the code takes, and not shadowed by a sibling of the same name.
// Run while the localization tables are loaded: the templates' texts look themselves up.
int ViewBindings();
int LocalizedIds();
int Effects();

}  // namespace Gobble::ValidateViews
