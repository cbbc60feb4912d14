// 选择夹EX: pages counted from 1, no tabs drawn; a page's top-left corner is the control's. A
// page number the control does not have shows no page.
#pragma once

#include "platform/layout.h"

#include <QWidget>
#include <vector>

class PageControl : public QWidget {
public:
    PageControl(const unit_layout& layout, QWidget* parent);
    void set_page_control_current_page(int page);
    int page_control_current_page() const;
    int page_count() const;
    // The widget of page n (from 1), for the units that stand on it; null when there is none.
    QWidget* page(int n) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const unit_layout& layout_;
    std::vector<QWidget*> pages_;
    int current_ = 1;
};
using 选择夹EX = PageControl;
