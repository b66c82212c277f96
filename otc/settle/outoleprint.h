#pragma once
// "打印预览" of the settlement desk's documents: the print view without its own save and fax, so
// the document file is never written back; "另存为..." keeps a copy.

#include "framework/ui/forms/printview.h"

class QLabel;

namespace otc {

class TfmOutOlePrint : public orders::TfrmPrintView {
    Q_OBJECT
public:
    TfmOutOlePrint(QWidget* Owner, const QString& FileName, const QString& Caption);
    // Names the mode it switches to: "预览" while editing, "编辑" over the pages.
    QPushButton* btnEdit;
    QLabel* lblSize;
    // Screen width less 60 px, side panels 10 px, the document over the whole scroll box.
    void SetFullWidthLayout();
};

// Shows the document modally; true when it was printed at least once, however it was closed.
bool ShowDocumentPreview(const QString& FileName, const QString& Caption, bool FullWidth);

}  // namespace otc
