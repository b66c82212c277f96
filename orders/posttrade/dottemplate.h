#pragma once
// Documents filled from word-processor templates: the template's configuration names, one
// "bookmark=field" a line, which field of the dataset's current row each bookmark shows.

#include <QString>

class TKwDataSet;

namespace orders {

// Fills a copy of the template (a DOCX template or document) with the current row's values
// and saves it as OutputFile. A bookmark the template lacks is left out and the others are
// filled; false with the reason in Error when the template, the configuration or the output
// cannot be read or written.
bool FillDotTemplateFromDataSet(const QString& TemplateFile, const QString& ConfigFile, const QString& OutputFile,
                                QString& Error, TKwDataSet& DataSet);

// The text without the characters a file name cannot hold: \ / : * ? " > < |.
QString StripFileNameChars(const QString& Text);

}  // namespace orders
