#pragma once
class QWidget;

// A window just shown: its picture's memory is made now and faulted in with
// one call, instead of a page fault for each 4 KB page as its first paint
// reaches it (a few milliseconds of a start on machines where faults are
// dear, virtual ones most of all). Does nothing for a hidden window, a
// picture that is not in plain memory, or where the system offers no such
// call.
void ReadyFirstPicture(QWidget& window);
