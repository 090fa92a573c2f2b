#pragma once
// Whether the last run of the program ended as it should.
//
// A run that was killed or crashed may have left a data file half written
// (the database's journal repairs what it can, a damaged page it cannot).
// Every run keeps a mark in the user's configuration folder while it lasts;
// a mark that no live run holds any more is one that did not end normally,
// and then the first open of every data file in this run checks the whole
// file (a damaged one is repaired as one with damaged keys).
//
//   MarkProgramRun();   // first thing at start-up

namespace vesk {

// Sets the mark of this run, removing those of earlier runs; returns
// whether one of them had not ended normally (the file check is then on).
// The mark goes when the program ends, by a halt too.
bool MarkProgramRun();
// Removes this run's mark (done by itself at the program's end).
void EndProgramRun();

}  // namespace vesk
