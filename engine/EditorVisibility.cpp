/*
 * Keeps the shown flag and bar height in file-scope values; negative heights store as 0, and
 * hidden reads 0.
 */
#include "engine/EditorVisibility.h"

namespace
{
bool visible = false;
int barHeight = 0;
}   // namespace

bool IsEditorVisible() { return visible; }

void SetEditorVisible(bool shown) { visible = shown; }

int EditorBarHeight() { return visible ? barHeight : 0; }

void SetEditorBarHeight(int pixels) { barHeight = pixels > 0 ? pixels : 0; }
