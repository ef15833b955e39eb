#pragma once
// The project's optimization state written out as text, as the outputs show
// it: every material's sheets (label, count, pin, every layout style's
// parts and places), the bill's sheets needed per line, and every part's
// placed and dragged-off copies and diagram numbers. Two states are the same
// exactly when their texts are.

#include <QByteArray>

class CKWLDoc;

QByteArray ProjectSnapshot(const CKWLDoc& doc);
