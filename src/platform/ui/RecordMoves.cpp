/*
 * Turns record-button tags and browsing keys into dataset moves: RecordMoveForKey maps a key to a
 * number and MoveRecord carries that number out on the dataset.
 */
#include "platform/ui/RecordMoves.h"

#include <QKeyEvent>

#include "platform/db/DataSet.h"

namespace dv {

void MoveRecord(DataSet& dataSet, int how) {
    switch (how) {
        case 1: dataSet.prior(); break;
        case 2: dataSet.next(); break;
        case 3: dataSet.first(); break;
        case 4: dataSet.last(); break;
        // Page Up and Page Down reach this branch as -10 and 10; a 0 also lands here.
        default: dataSet.moveBy(how); break;
    }
}

int RecordMoveForKey(const QKeyEvent& event) {
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
        case Qt::Key_PageUp: return -10;
        case Qt::Key_PageDown: return 10;
        case Qt::Key_Home: return 3;
        case Qt::Key_End: return 4;
        case Qt::Key_Plus: return keypad ? 2 : 0;
        case Qt::Key_Minus: return keypad ? 1 : 0;
        default: return 0;
    }
}

}  // namespace dv
