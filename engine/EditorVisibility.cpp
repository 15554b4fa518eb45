#include "engine/EditorVisibility.h"

namespace
{
bool visible = false;
}   // namespace

bool IsEditorVisible() { return visible; }

void SetEditorVisible(bool shown) { visible = shown; }
