#pragma once
// What the program does after every step: the targets an edit left pending
// optimized again, as the layouts window starts it.

class CKWLDoc;

// The milliseconds it took; 0 when nothing was pending or the project is
// locked.
double RunPendingTargets(CKWLDoc& doc);
