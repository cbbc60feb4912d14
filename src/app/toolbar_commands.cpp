// The record toolbar: 1 opens the add-record window, 2 does nothing, 3 deletes the current record
// and rewrites the record file, 4 copies the current record's account and password.
#include "app/toolbar_commands.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "layout/windows.h"
#include "platform/core.h"
#include "platform/ui/windows/window.h"

namespace {

// The record list when a row of it is selected; null when none is, or the main window is gone.
超级列表框EX* list_with_current_row() {
    超级列表框EX* list = record_list();
    return list && list->list_current_row() != 0 ? list : nullptr;
}

void delete_current_record() {
    超级列表框EX* shown = list_with_current_row();
    if (!shown)
        return;
    超级列表框EX& list = *shown;
    ui_list_delete_row(list, list.list_current_row());
    if (!g_list_ops->save_list_to_file(list, record_file_path(), record_columns, "|")) {
        // The row stays deleted in the list; the next save that succeeds writes the list whole.
        static const text failed = gbk("保存记录失败！");
        core_message_box(failed, 0);
    }
}

void copy_current_record() {
    超级列表框EX* shown = list_with_current_row();
    if (!shown)
        return;
    超级列表框EX& list = *shown;
    const text account = ui_list_get_cell_text(list, list.list_current_row(), 3);
    const text password = ui_list_get_cell_text(list, list.list_current_row(), 4);
    static const text account_label = gbk("帐号：");
    static const text password_label = gbk("  密码：");
    static const text copied = gbk("置剪切板成功！");
    static const text not_copied = gbk("置剪切板失败！");
    const bool ok = core_set_clipboard_text(account_label + account + password_label + password);
    core_message_box(ok ? copied : not_copied, 0);
}

} // namespace

void on_toolbar_button_clicked(int button) {
    switch (button) {
    case 1:
        // Not modal; an add-record window that is open already comes to the front.
        core_load_window(add_record_window(), false);
        break;
    case 3:
        delete_current_record();
        break;
    case 4:
        copy_current_record();
        break;
    default: // 2, "修改记录", and any other number: nothing
        break;
    }
}
