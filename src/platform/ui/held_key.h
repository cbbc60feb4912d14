// Tells the presses that a held key repeats from new presses of it, for the components whose
// press acts (Enter in an edit box, Space on a button): a key held down acts once.
#pragma once

#include <QtGlobal>

class QKeyEvent;

class held_key {
public:
    // Given every key press and release in turn: true for a press that repeats a key held down.
    // Qt marks most repeats (QKeyEvent::isAutoRepeat). An X server sends each repeat as a release
    // and a press of one time, and Qt leaves the pair unmarked when the press has not come in yet
    // as it reads the release (a few in every second held here): such a press shares the time of
    // the release just before it, which no finger lifting and pressing again does.
    bool repeats(const QKeyEvent& event);

private:
    int released_key_ = 0;
    quint64 released_at_ = 0; // 0: no time (events made by a program carry none)
};
