#pragma once
// THintList: the pop-up list of two-column status lines the main window shows above its
// status bar for the state of the quote links.

#include <QListWidget>

#include <memory>
#include <vector>

struct THintObject {
    int Kind = 0;
    QString Name;
    QString Status;
    int Flag = 0;
};

class THintList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 30, NameLeft = 2, StatusLeft = 80, ScrollMargin = 30;

    explicit THintList(QWidget* owner = nullptr);
    ~THintList() override;

    void AddHint(const QString& itemText, int kind, const QString& name, const QString& status, int flag);
    void ClearHints();
    const THintObject* Hint(int row) const;
    int HoveredRow() const { return hovered_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void FitHeight();
    std::vector<std::unique_ptr<THintObject>> hints_;
    int hovered_ = -1;
};

// The quote library's status text ("{[name][detail][state]}" per link) as hint lines: for
// link n the item text n, the name, the state followed by "[" + detail + "]"; then the
// keeper's not-connected text as a line of its own when there is one.
void FillQuoteHints(THintList* list, const QString& status, const QString& notConnected);
