#pragma once
// The page bar of a query fetched one page at a time: the page state, the row-number window
// of the chosen page, and a bar of page numbers with previous/next, ellipses and a go-to box
// on a panel the owner supplies. The owner runs the queries; the pager only says which page.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QLabel;
class QToolButton;

struct TPagerInfo {
    int CurrentPage = 1;
    int PageCount = 1;
    int PageSize = 100;
    int RecordCount = 0;
    int NextPage = 0;
    int PrevPage = 0;
    bool HasNext = false;
    bool HasPrev = false;
};

struct TPagerOptions {
    int ShownNumbers = 7;
    int ItemSpacing = 2;
};

struct TPagerSqlInfo {
    QString BaseSql;
    QString Reserved;
};

enum class TPagerItemKind : unsigned char { First = 0, Next = 1, Prev = 2, Last = 3, Ellipsis = 4, Page = 5 };

struct TPagerItemInfo {
    int Page = 1;
    QString Caption;
    TPagerItemKind Kind = TPagerItemKind::Page;
};

class TPager;

class TPagerItem : public QWidget {
    Q_OBJECT
public:
    explicit TPagerItem(QWidget* bar);
    TPagerItemInfo Info;
    bool Current = false;
    QToolButton* Button() const { return button_; }
    void Park();

signals:
    void Clicked(TPagerItem* item);

private:
    QToolButton* button_;
};

class TPagerGuider : public QWidget {
    Q_OBJECT
public:
    explicit TPagerGuider(QWidget* bar);
    void Build();
    bool Built() const { return edit_ != nullptr; }
    int TypedPage = 0;
    std::function<void(int)> OnGotoPage;
    QLineEdit* Edit() const { return edit_; }
    QToolButton* GoButton() const { return go_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Go();
    QLineEdit* edit_ = nullptr;
    QToolButton* go_ = nullptr;
};

class TPager : public QObject {
    Q_OBJECT
public:
    TPager(QWidget* bar, TPagerSqlInfo* sql);
    // Page-info mode. Either way the pager is a child of the bar (freed with it, before its items).
    static TPager* CreateNoSql(QWidget* bar);
    ~TPager() override;

    TPagerInfo& Info() { return info_; }
    TPagerOptions& Options() { return options_; }

    QString GetPageSql();
    QString BuildPageSql() const;
    QString BuildFirstPageSql();
    int GetRecordCount() const { return info_.RecordCount; }
    void SetPageSize(int n);
    void SetRecordCount(int n);
    void UpdateNavState();
    void SetCurrentPage(int n);
    void Rebuild();
    void HideItems();
    void ItemClick(TPagerItem* item);
    void GotoPage(int page);
    TPagerItem* EnsureItem(int index);

    int BarWidth() const { return barWidth_; }
    bool Built() const { return built_; }
    const std::vector<TPagerItem*>& Items() const { return items_; }
    TPagerGuider* Guider() const { return guider_; }

    std::function<void(TPager*, const QString&)> OnPageSql;
    std::function<void(TPager*, const TPagerInfo&)> OnPageInfo;

private:
    TPager(QWidget* bar, TPagerSqlInfo* sql, int mode);
    void RaisePage();
    TPagerInfo info_;
    TPagerOptions options_;
    std::vector<TPagerItem*> items_;  // children of the bar, freed with the pager
    TPagerGuider* guider_;
    TPagerSqlInfo* sql_;
    QWidget* bar_;
    int mode_;
    bool built_ = false;
    int barWidth_ = 0;
};
