#pragma once
// The quote pane left of a splitter that folds away: two flat arrows on the handle fold and
// unfold it, a drag to under 5 pixels folds it, and the arrows stay centred on the handle.

class QSplitter;
class QToolButton;
class QWidget;

namespace orders {

class TFoldingPane {
public:
    // The arrows ("btnclose", "btnexpand") are made on ButtonParent, the unfold arrow hidden.
    TFoldingPane(QSplitter* Splitter, QWidget* Pane, QWidget* ButtonParent);

    QToolButton* const Close;
    QToolButton* const Expand;

    void Fold();
    // Shown again at Width.
    void Unfold(int Width);
    // After a drag of the handle.
    void Moved();
    void PlaceButtons();
    void SetWidth(int Width);

private:
    QSplitter* splitter_;
    QWidget* pane_;
};

}  // namespace orders
