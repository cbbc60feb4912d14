// The multi-column list: the table view with the list's look and ways of marking rows (the list
// operations over it: list_operations.cpp).
#include "platform/ui/super_list_box.h"

#include "platform/ui/font.h"
#include "platform/ui/list_delegate.h"
#include "platform/ui/list_header.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

SuperListBox::SuperListBox(QWidget* parent)
    : QTableView(parent), model_(new ListModel(this)), delegate_(new ListDelegate(this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalHeader(new ListHeader(*delegate_, this));
    QHeaderView* rows_header = verticalHeader();
    rows_header->hide();
    rows_header->setMinimumSectionSize(0);
    rows_header->setSectionResizeMode(QHeaderView::Fixed);
    rows_header->setDefaultSectionSize(ListDelegate::row_height);
    // Whole rows up and down, 20 pixels at a time across.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalScrollBar()->setSingleStep(20);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setItemDelegate(delegate_);
    setModel(model_);
    // The delegate draws the marks; Qt's own fill behind a selected cell stays clear.
    QPalette look = palette();
    look.setBrush(QPalette::Highlight, Qt::transparent);
    setPalette(look);
    // Every pixel of the rows' area is drawn here.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { drop_unselected_current(); });
}

SuperListBox::SuperListBox(const unit_layout& layout, QWidget* parent) : SuperListBox(parent) {
    setObjectName(QString::fromUtf8(layout.name));
    setGeometry(layout.left, layout.top, layout.width, layout.height);
    if (layout.font_face != nullptr)
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    delegate_->set_pieces(layout.look.parts);
}

SuperListBox::~SuperListBox() = default;

int SuperListBox::list_current_row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->rowIntersectsSelection(current.row())
               ? current.row() + 1
               : 0;
}

void SuperListBox::set_list_multi_select(int on) {
    setSelectionMode(on != 0 ? ExtendedSelection : SingleSelection);
}

int SuperListBox::list_multi_select() const {
    return selectionMode() == ExtendedSelection ? 1 : 0;
}

int SuperListBox::first_visible_row() const {
    const int count = model_->rowCount();
    return count == 0 ? 0 : std::min(verticalScrollBar()->value() + 1, count);
}

bool SuperListBox::row_selected(int row) const {
    return row >= 1 && row <= model_->rowCount() &&
           selectionModel()->rowIntersectsSelection(row - 1);
}

void SuperListBox::scroll_to_row(int row) {
    if (row < 1 || row > model_->rowCount())
        return;
    executeDelayedItemsLayout(); // the scroll range follows the rows
    QScrollBar* bar = verticalScrollBar();
    const int first = bar->value() + 1;
    const int page = std::max(1, viewport()->height() / ListDelegate::row_height);
    if (row < first)
        bar->setValue(row - 1);
    else if (row > first + page - 1)
        bar->setValue(row - page);
}

void SuperListBox::refresh() {
    executeDelayedItemsLayout();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void SuperListBox::drop_unselected_current() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && !selectionModel()->rowIntersectsSelection(current.row()))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QModelIndex SuperListBox::indexAt(const QPoint& point) const {
    const QModelIndex cell = QTableView::indexAt(point);
    const int row = rowAt(point.y());
    const int last = model_->columnCount() - 1;
    if (cell.isValid() || row < 0 || last < 0 || !viewport()->rect().contains(point) ||
        point.x() < columnViewportPosition(last) + columnWidth(last))
        return cell;
    return model_->index(row, last);
}

QRegion SuperListBox::visualRegionForSelection(const QItemSelection& selection) const {
    // A marked row is drawn as a band across the whole width (paintEvent): a change of marks
    // repaints the whole bands of the rows that gained or lost one, and only those in view.
    const QRect view = viewport()->rect();
    QRegion bands;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        const int top = rowViewportPosition(range.top());
        const int bottom = rowViewportPosition(range.bottom()) + rowHeight(range.bottom());
        const QRect band = QRect(0, top, view.width(), bottom - top) & view;
        if (!band.isEmpty())
            bands += band;
    }
    return bands;
}

void SuperListBox::paintEvent(QPaintEvent* event) {
    {
        // The area and frame, then the bands of the rows in the dirty part; the cells follow.
        QPainter painter(viewport());
        painter.setClipRegion(event->region());
        const int w = viewport()->width();
        const int h = viewport()->height();
        delegate_->paint_area(
            painter, QRect(0, -ListDelegate::header_height, w, h + ListDelegate::header_height));
        painter.setClipRect(QRect(1, 0, w - 2, h - 1), Qt::IntersectClip);
        const QRect dirty = event->rect();
        const int first = rowAt(dirty.top());
        int last = rowAt(dirty.bottom());
        if (last < 0)
            last = model_->rowCount() - 1;
        for (int r = std::max(first, 0); first >= 0 && r <= last; ++r) {
            delegate_->paint_row(painter,
                                 QRect(1, rowViewportPosition(r), w - 2, ListDelegate::row_height),
                                 selectionModel()->rowIntersectsSelection(r));
        }
    }
    QTableView::paintEvent(event);
}

void SuperListBox::updateGeometries() {
    QTableView::updateGeometries();
    if (align_first_row())
        viewport()->update();
}

bool SuperListBox::align_first_row() {
    // Qt sets the last row against the bottom edge when the list is scrolled to its end; here
    // the first row in view stays whole at the top, and the area shows below the last row.
    QHeaderView* rows_header = verticalHeader();
    const int offset = verticalScrollBar()->value() * ListDelegate::row_height;
    if (rows_header->offset() == offset)
        return false;
    rows_header->setOffset(offset);
    return true;
}

void SuperListBox::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (align_first_row() || dx != 0) {
        // The frame's sides do not move with the columns, nor the rows with an offset that Qt
        // did not choose: everything is drawn anew.
        viewport()->update();
        horizontalHeader()->viewport()->update();
    } else if (dy != 0) {
        // The rows' image moved, and the frame's bottom line with it: that line is drawn anew
        // where it went and where it belongs.
        const int w = viewport()->width();
        const int bottom = viewport()->height() - 1;
        viewport()->update(QRect(0, bottom, w, 1));
        viewport()->update(QRect(0, bottom + dy * ListDelegate::row_height, w, 1));
    }
}

void SuperListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // A current index on a row that is not marked (focus sets one) is no current row.
        drop_unselected_current();
        QTableView::keyPressEvent(event);
        break;
    default:
        // Page keys and the others scroll, as in any scroll area, and mark nothing: the item
        // view's own keys (typing to find a row, Ctrl+A) are not the list's.
        QAbstractScrollArea::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
        break;
    }
}

void SuperListBox::mousePressEvent(QMouseEvent* event) {
    // Only the left button chooses a row.
    if (event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
    else
        event->ignore();
}

QModelIndex SuperListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // With no row chosen, a key chooses the first row, End the last one; Home and End go to the
    // first and the last row from any row.
    if (!currentIndex().isValid())
        return model_->index(action == MoveEnd ? model_->rowCount() - 1 : 0, 0);
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags SuperListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    // A press on a row, or a key that moves to it, chooses it: it becomes the one marked row, or
    // with several marks allowed, Ctrl flips its mark and leaves the others. Moving the mouse or
    // letting go of it changes nothing.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (event != nullptr) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return QItemSelectionModel::NoUpdate;
        case QEvent::MouseButtonPress:
            if (list_multi_select() != 0 &&
                (static_cast<const QMouseEvent*>(event)->modifiers() & Qt::ControlModifier))
                return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
            break;
        default:
            break;
        }
    }
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
