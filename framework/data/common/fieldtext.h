#pragma once
// What a grid shows for a field it was given nothing for: the caption the desks know the field
// by, and whether a shown text is a figure (lined up on its last digit) or a name or label
// (read from its start).

#include <QString>

// The caption the windows give this field (any case), empty for a field they do not share.
QString StandardFieldCaption(const QString& fieldName);
// Digits with sign, separators, decimal point and percent only; an empty text counts as one.
bool IsFigureText(const QString& text);
