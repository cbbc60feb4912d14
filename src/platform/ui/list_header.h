// The multi-column list's header: 30 pixels high, the header strip with each column's title and a
// short divider after each column, in the list's skin.
#pragma once

#include <QHeaderView>

class ListDelegate;

class ListHeader : public QHeaderView {
public:
    ListHeader(const ListDelegate& look, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ListDelegate& look_;
};
