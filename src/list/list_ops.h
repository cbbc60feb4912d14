// list_ops: the program's list operations on a multi-column list, and the record file writer and
// reader. The class holds no data; every operation takes the list it works on.
#pragma once

#include "platform/text.h"
#include "platform/ui/super_list_box.h"

class list_ops {
public:
    list_ops() = default;
    list_ops(const list_ops&) = delete;
    list_ops& operator=(const list_ops&) = delete;
    virtual ~list_ops();

    // The operations, in the order of the class's table.
    virtual void list_ops_destroy();
    virtual int set_column_picture(超级列表框EX& list, const byte_set& picture, int column,
                                   const text_list& range, int choice);
    virtual int clear_row_selection(超级列表框EX& list);
    virtual text search_rows(超级列表框EX& list, const text_list& column_texts,
                             int use_given_columns, const text_list& keywords, int mode,
                             int unused = 0);
    virtual bool save_list_to_file(超级列表框EX& list, const text& path, const int_list& columns,
                                   const text& separator);
    virtual int load_file_into_list(const text& path, const text& separator, 超级列表框EX& list,
                                    int fill_list, const int_list& columns, int unused,
                                    text_list& fields_out, int collect);
};

// The record file's columns: fields 1, 2, 3 (source, account, password) in list columns 2, 3, 4.
inline const int_list record_columns{2, 3, 4};

// The record file: "Data.TXT" in the program's folder.
text record_file_path();
