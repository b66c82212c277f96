#pragma once
// The multi-column list box with text printing.

#include "framework/ui/controls/kwentry.h"

#include <QListWidget>

class QHeaderView;
class QStandardItemModel;
class TKwPrinter;

struct TKwListSection {
    QString Text;
    int Width = 80;     // pixels on screen
    int MinWidth = 10;  // bytes of printed text
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TCustomKwListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCustomKwListBox(QWidget* parent = nullptr);

    // Prints every row; false when printing failed or was cancelled by an error.
    virtual bool Print(bool ToFile);

    QHeaderView* Header() const { return header_; }
    void SetSections(const QList<TKwListSection>& sections);
    QList<TKwListSection> Sections() const;
    QString GetCell(int Column, int Row) const;

    QString Caption;
    QChar MaskChar = QLatin1Char('|');
    bool PrintHotKeyUsed = true;
    bool PrintCenterLine = false;
    QStringList PrintCondition;
    int PrintItemCount() const { return printed_; }
    std::function<void(QObject*)> OnBeginDoc, OnBeginPage, OnEndPage, OnEndDoc;
    std::function<void(QObject*, int Row)> OnPrintLine;
    std::function<void(QObject*)> OnPrintAbort;
    // After the list scrolled: the sender and the first shown row.
    std::function<void(QObject*, int Position)> OnVScroll;
    TMeasureColorEvent OnMeasureColor;
    // The clock of the page header's date line; tests pin it.
    std::function<QDateTime()> Now;

    // The frame lines of the current sections (built at every print).
    QString TopLine() const;
    QString MiddleLine() const;
    QString BottomLine() const;
    QString FormatRow(const QString& row) const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    friend class TKwListDelegate;
    QString FrameLine(const QString& left, const QString& mid, const QString& right) const;
    void PageHeader(TKwPrinter* p);
    void PageFooter(TKwPrinter* p);
    QHeaderView* header_;
    QStandardItemModel* headerModel_;
    QList<TKwListSection> sections_;
    int printed_ = 0;
    QString top_, middle_, bottom_;
};

class TKwListBox : public TCustomKwListBox {
    Q_OBJECT
public:
    explicit TKwListBox(QWidget* parent = nullptr) : TCustomKwListBox(parent) { }
};
