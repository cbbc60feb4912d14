// The program's three globals: made by init_globals at start, released by release_globals at
// the end, both in the same order.
#include "app/globals.h"

list_ops* g_list_ops = nullptr;
std::vector<byte_set>* g_nav_normal_pictures = nullptr;
picture_object* g_row_icon_picture = nullptr;

void init_globals() {
    g_list_ops = new list_ops;
    g_nav_normal_pictures = new std::vector<byte_set>;
    g_row_icon_picture = new picture_object;
    ui_picture_object_create(*g_row_icon_picture);
}

void release_globals() {
    g_list_ops->list_ops_destroy();
    delete g_list_ops;

    delete g_nav_normal_pictures;

    ui_picture_object_destroy(*g_row_icon_picture);
    delete g_row_icon_picture;
    // The globals keep their (now dangling) values: nothing runs after the release.
}
