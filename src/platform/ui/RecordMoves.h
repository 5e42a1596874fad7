#pragma once
// The record moves shared by the master-data windows and the company selection: the record buttons
// (tags 1 prior, 2 next, 3 first, 4 last) and the browsing keys (Page Up/Down by ten, Home, End,
// grey + and grey −; the + and − of the main keyboard are ordinary characters).

class QKeyEvent;

namespace dv {

class DataSet;

// 1 prior, 2 next, 3 first, 4 last; any other number moves by that many rows.
void MoveRecord(DataSet& dataSet, int how);
// The move a key asks for, in MoveRecord's numbers; 0 when the key is no record move.
int RecordMoveForKey(const QKeyEvent& event);

}  // namespace dv
