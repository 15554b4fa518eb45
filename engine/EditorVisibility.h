#pragma once
// Whether the developer overlay's menu bar is shown: the one fact about the editor that the layers
// below it read (the scene system leaves sound and pausing to the focus only while it is hidden).
// The editor flips it on F1; it starts hidden. A plain value on the one thread.

bool IsEditorVisible();
void SetEditorVisible(bool visible);
