// The page control: one child widget per page, each covering the whole control; only the
// current page is shown.
#include "platform/ui/page_control.h"

#include "platform/ui/skinned.h"

#include <QPainter>

PageControl::PageControl(const unit_layout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout) {
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        auto* page = new QWidget(this);
        page->setGeometry(0, 0, layout.width, layout.height);
        page->setVisible(static_cast<int>(i) + 1 == current_);
        pages_.push_back(page);
    }
}

void PageControl::set_page_control_current_page(int page) {
    current_ = page;
    // Hide first, then show, so that two pages are never shown at once.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (static_cast<int>(i) + 1 != page) {
            pages_[i]->setVisible(false);
        }
    }
    if (QWidget* shown = this->page(page)) {
        shown->setVisible(true);
    }
    update();
}

int PageControl::page_control_current_page() const {
    return current_;
}

int PageControl::page_count() const {
    return static_cast<int>(pages_.size());
}

QWidget* PageControl::page(int n) const {
    if (n < 1 || n > page_count()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(n - 1)];
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::draw_skin_piece(painter, rect(), layout_.look.normal);
}
