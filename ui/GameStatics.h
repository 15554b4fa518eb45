#pragma once
// The values the game's behaviours share beyond any one entity or scene: the count board's counts
// and limits, the spawner's shared settings, the credits' and the how-to-play screen's progress,
// the sliders' published thumbs and the destruct mode, each class's own with its start values in
// its ResetStatics, and the player's level progress. It stands with the menu behaviours, the
// highest of the game's layers, because it reaches them all.

// Every one of them as the program starts.
void ResetGameStatics();
