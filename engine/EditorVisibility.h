#pragma once
// Whether the developer overlay's menu bar is shown, and how tall it is: the facts about the
// editor that the layers below it read (the scene system leaves sound and pausing to the focus
// only while it is hidden; the camera draws the game below it while it is shown). The editor
// flips it on F1 and measures the bar when it draws it; it starts hidden. Plain values on the one
// thread.

bool IsEditorVisible();
void SetEditorVisible(bool visible);

// The rows of window pixels at the top that the menu bar covers: its height while it is shown,
// 0 while it is hidden.
int EditorBarHeight();
void SetEditorBarHeight(int pixels);   // as the bar was last drawn
