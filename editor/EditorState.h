#pragma once
// The editor's own switches, the scene command held back behind the unsaved-changes modal and the
// panels' text fields, shared by the EditorSystem_*.cpp files and read by nothing below the
// editor. What the lower layers read of the editor lives with them: whether it is shown
// (engine/EditorVisibility.h) and the selected entity (scene/Selection.h). Plain values on the
// one thread.
#include "editor/EditedScene.h"

#include <string>

extern bool EditorPaused;              // game time is held: the play control posts "forceDT: 0"
extern bool EditorStopped;             // the stop item was used; cleared when the game runs
extern bool DebugDrawing;              // debug lines are drawn over the game
extern bool ShowImGuiDemo;             // draw the Dear ImGui demo window
extern bool ShowCheatTerminal;         // draw the "Cheat Terminal" window
extern bool ShowSceneEditor;           // draw the "Scene Editor" window
extern bool ShowOutliner;              // draw the outliner column of the scene editor
extern bool ShowInspector;             // draw the inspector column of the scene editor
extern bool HasUnsavedChanges;         // the active scene was edited since its last save or load
extern bool UnsavedChangesRequested;   // open the "Unsaved Changes" modal at this frame's end
extern EditedScene SceneAsEdited;      // the current scene as read plus the edits: what a save writes
// The action held back behind the unsaved-changes modal.
enum PendingAction : int
{
    PendingNone = 0,
    PendingNewScene = 1,
    PendingLoadScene = 2,   // load PendingSceneName
    PendingReloadScene = 3,
    PendingQuit = 4,          // close the program
    PendingRenameScene = 5,   // rename the active scene's file to PendingSceneName
};
extern int PendingSceneAction;
extern std::string PendingSceneName;   // a scene path (load) or a new file name (rename)
// The game ran when it asked for the change held back: the question holds it only until answered.
extern bool ResumeAfterAnswer;

// Text of the rename field, and a message of the scene editor (why a save, load or rename
// failed); empty when all went well.
extern char RenameSceneBuffer[256];
extern std::string SceneEditorMessage;
extern char ArchetypeNameBuffer[256];   // the name typed for "Save Selection as Archetype"
extern int SelectedSongIndex;           // registry index of the song shown for the music player; -1 none

// Every value above as the program starts, the editor hidden and nothing selected.
void ResetEditorState();
