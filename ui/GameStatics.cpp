/*
 * Calls the ResetStatics of each of six behaviour classes in turn, then ResetLevelProgress, so
 * every value the game shares across scenes returns to its start value together.
 */
#include "ui/GameStatics.h"

#include "game/BehaviorCountBoard.h"
#include "game/BehaviorSpawner.h"
#include "scene/LevelProgress.h"
#include "ui/BehaviorCredits.h"
#include "ui/BehaviorDestructButton.h"
#include "ui/BehaviorHowToPlayDisplayer.h"
#include "ui/BehaviorSliderButton.h"

void ResetGameStatics()
{
    BehaviorCountBoard::ResetStatics();
    BehaviorSpawner::ResetStatics();
    BehaviorCredits::ResetStatics();
    BehaviorHowToPlayDisplayer::ResetStatics();
    BehaviorSliderButton::ResetStatics();
    BehaviorDestructButton::ResetStatics();
    ResetLevelProgress();
}
