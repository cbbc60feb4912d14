// The program's three globals, made at start and released at the end.
#pragma once

#include "list/list_ops.h"
#include "platform/ui/picture_object.h"

#include <vector>

// The one list_ops object.
extern list_ops* g_list_ops;
// The grey sidebar pictures, member i (from 1) for the button with tag i.
extern std::vector<byte_set>* g_nav_normal_pictures;
// The row picture, filled when the add-record window is created.
extern picture_object* g_row_icon_picture;

void init_globals();
void release_globals();
