/*
 * Defines the editor globals declared in EditorState.h with their start values. ResetEditorState
 * sets them back to the same values and also hides the editor, zeroes its bar height and clears
 * the selection, which these definitions do not touch.
 */
#include "editor/EditorState.h"

#include "engine/EditorVisibility.h"
#include "scene/Selection.h"

bool EditorPaused = false;
bool EditorStopped = false;
bool DebugDrawing = false;
bool ShowImGuiDemo = false;
bool ShowCheatTerminal = false;
bool ShowSceneEditor = false;
bool ShowOutliner = true;
bool ShowInspector = true;
bool HasUnsavedChanges = false;
bool UnsavedChangesRequested = false;
EditedScene SceneAsEdited;
int PendingSceneAction = PendingNone;
std::string PendingSceneName;
bool ResumeAfterAnswer = false;
char RenameSceneBuffer[256] = "";
std::string SceneEditorMessage;
char ArchetypeNameBuffer[256] = "";
int SelectedSongIndex = -1;

void ResetEditorState()
{
    EditorPaused = EditorStopped = DebugDrawing = false;
    ShowImGuiDemo = ShowCheatTerminal = ShowSceneEditor = false;
    ShowOutliner = ShowInspector = true;
    HasUnsavedChanges = UnsavedChangesRequested = false;
    // Drops the kept scene document and its rows, so a save cannot write a scene taken before the
    // reset.
    SceneAsEdited.Clear();
    PendingSceneAction = PendingNone;
    PendingSceneName.clear();
    ResumeAfterAnswer = false;
    RenameSceneBuffer[0] = '\0';
    SceneEditorMessage.clear();
    ArchetypeNameBuffer[0] = '\0';
    SelectedSongIndex = -1;
    SetEditorVisible(false);
    SetEditorBarHeight(0);
    SelectEntity(nullptr);
}
