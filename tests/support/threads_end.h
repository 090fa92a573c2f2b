#pragma once
// Program threads do not outlive the test that started them.

#include <QStringList>

namespace vesk::test {

// Tells every live program thread to close down, as the program does when
// it ends, and runs them until all have ended (a window opened on the way
// out is told again, at most `rounds` times). Returns one line for each
// thread that is still alive, naming its open windows; empty when all ended.
QStringList endProgramThreads(int rounds = 20);

// Ends every program thread still alive at the end of each test and fails
// the test, naming the thread and its windows, if one would not end.
// Call once in main, after InitGoogleTest.
void endThreadsWithEachTest();

}  // namespace vesk::test
