// 编辑框EX: one line of text typed by the user, read as GBK.
#include "platform/ui/edit_box.h"

#include "platform/core.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// Each line break, whichever of CR LF, CR or LF it is, becomes one space.
QString without_line_breaks(QString s) {
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
        s.replace(line_break, QStringLiteral(" "));
    return s;
}

} // namespace

EditBox::EditBox(const unit_layout& layout, QWidget* parent) : QLineEdit(parent) {
    // The last guard only: typing stops at the limit, and a paste or drop past it is refused
    // whole before it reaches the line edit, which would cut it without a word.
    setMaxLength(max_text_length);
    if (layout.font_face)
        setFont(platform::layout_font(gbk(layout.font_face), layout.font_size));
    if (layout.text)
        setText(gbk_to_qstring(gbk(layout.text)));
    replace_line_breaks();
    connect(this, &QLineEdit::textChanged, this, [this] { replace_line_breaks(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { press_default_button(); });
    if (!layout.visible)
        hide();
}

::text EditBox::edit_box_content() const {
    return qstring_to_gbk(text());
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    // A held Enter repeats its press; each press could add a record, so only the first counts.
    if (held_.repeats(*event) &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // As a line edit does: Ctrl+Shift+Insert, where it pastes at all, takes the selection.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        paste_from(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditBox::keyReleaseEvent(QKeyEvent* event) {
    held_.repeats(*event);
    QLineEdit::keyReleaseEvent(event);
}

// A middle click pastes the X11 selection where the clipboard has one, at the place the press
// put the cursor.
void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        const QString selected = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!fits(selected)) {
            tell_too_long();
        } else {
            deselect();
            insert(without_line_breaks(selected));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The line edit's own menu, its Paste action checked as any other paste. The action is known by
// what it runs, a line edit's paste() (not virtual, so no subclass changes it), not by its words,
// which follow the language. Qt 6.4 connects it by the slot's name, later versions by the member.
void EditBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const bool pastes = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                            disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (pastes)
            connect(action, &QAction::triggered, this,
                    [this] { paste_from(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

// A drop inserts at the place it lands and replaces nothing. A refused drop is told once the drop
// has ended, so that the program it came from is not kept waiting on the message box.
void EditBox::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    const QString dropped = data ? data->text() : QString();
    if (dropped.isNull() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (!fits(dropped)) {
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { tell_too_long(); }, Qt::QueuedConnection);
        return;
    }
    const QString taken = without_line_breaks(dropped);
    if (taken == dropped) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The line edit takes the text with its line breaks made spaces, so that it counts and marks
    // the text the box holds.
    QMimeData spaced;
    spaced.setText(taken);
    QDropEvent forwarded(event->position(), event->possibleActions(), &spaced, event->buttons(),
                         event->modifiers());
    forwarded.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&forwarded);
    event->setDropAction(forwarded.dropAction());
    event->setAccepted(forwarded.isAccepted());
}

bool EditBox::fits(const QString& added, qsizetype replaced) const {
    const qsizetype room = max_text_length - (text().size() - replaced);
    // A CR LF takes one place and any other character one, so a text of more than twice the
    // room is refused before it is looked through (a paste of many megabytes is told at once).
    if (added.size() > 2 * room)
        return false;
    return added.size() - added.count(QStringLiteral("\r\n")) <= room;
}

void EditBox::tell_too_long() {
    static const ::text too_long = gbk("文本过长，未粘贴！");
    core_message_box(too_long, 0);
}

void EditBox::paste_from(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!fits(pasted, selectedText().size())) {
        tell_too_long();
        return;
    }
    if (!pasted.isEmpty() || hasSelectedText())
        insert(without_line_breaks(pasted));
}

// A text set or typed with line breaks: each becomes one space, and the cursor keeps its place in
// the text around it.
void EditBox::replace_line_breaks() {
    const QString now = text();
    if (!now.contains(QLatin1Char('\r')) && !now.contains(QLatin1Char('\n')))
        return;
    const QString before_cursor = without_line_breaks(now.left(cursorPosition()));
    setText(without_line_breaks(now));
    setCursorPosition(static_cast<int>(before_cursor.size()));
}

// The windows name no default button. Enter presses the one button beside this box that has a
// handler bound to its click; with none, or more than one, Enter does nothing.
void EditBox::press_default_button() {
    if (!parentWidget())
        return;
    Button* only = nullptr;
    for (QPushButton* candidate :
         parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        auto* button = dynamic_cast<Button*>(candidate);
        if (!button || !button->on_click || !button->isEnabled())
            continue;
        if (only)
            return;
        only = button;
    }
    if (only)
        only->click();
}
