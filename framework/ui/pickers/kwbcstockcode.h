#pragma once
// The security-code entry of the order tickets: a captioned code edit that searches the
// security cache on every typed character and lists the matches below it (the matched part
// of code and name highlighted), the chosen security's name beside or below, the existence
// and limit checks, and a search button that may open a selector dialog.

#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwctrls.h"

#include <QStringList>

#include <functional>

class QLabel;
class QToolButton;
class TBcStockCode;
class TfrmBaseStockSelecter;

enum class TCodePosition : unsigned char { cpLeft, cpTop };
enum class TStockSelecterType : unsigned char { sstNone, sstStockA, sstStockQH };
enum class TListMode : unsigned char { smAll, smCommon };
enum class TStockStatusMode : unsigned char { ssmAll, ssmNormal };

// The row after ItemCount matches that lists them all.
inline const QString kShowAllRow = QStringLiteral("显示全部...");

// The match list: a tool window that never takes the focus, rows "code|name|inter|fourth".
class TBcStockCodeList : public QWidget {
    Q_OBJECT
public:
    explicit TBcStockCodeList(TBcStockCode* owner);
    QStringList Items;
    QString SearchText;
    bool Highlight = true;
    bool Shown() const { return shown_; }
    int Selected() const { return selected_; }
    void SetSelected(int row);
    int RowHeight() const;
    int ColumnWidth(int col) const { return widths_[col]; }
    int MinimumListWidth() const;
    void FitWidth();
    void ShowList();
    void HideList();
    // Byte length in Name (GBK) a pinyin match of Search at Start covers.
    static int PinyinMatchLength(const QByteArray& Name, const QByteArray& Search, int Start);

signals:
    void RowClicked(int row);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int RowAt(int y) const;
    void EnsureVisible();
    TBcStockCode* owner_;
    int widths_[3] = {0, 0, 0};
    int selected_ = -1;
    int top_ = 0;
    bool shown_ = false;
};

class TBcStockCodeEdit : public TKwEdit {
    Q_OBJECT
public:
    explicit TBcStockCodeEdit(TBcStockCode* owner);
    bool Validate() override;
    void ResetValidation() override;
    bool ResolveCode(const QString& Text, bool Show);
    bool CheckLimits(const QString& InterCode);
    void ShowAllMatches();
    // The search of a committed character (public for the quote box adapter and tests).
    void SearchTyped();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int Search(QStringList& Items, const QString& Text, int Limit) const;
    void ChooseSelected();
    TBcStockCode* owner_;
    QString lastValid_;
};

class TBcStockCode : public TBcWinControl {
    Q_OBJECT
public:
    explicit TBcStockCode(QWidget* parent = nullptr);
    ~TBcStockCode() override;

    bool AllowEmpty() const { return allowEmpty_; }
    void SetAllowEmpty(bool on);
    TCodePosition CodePosition() const { return position_; }
    void SetCodePosition(TCodePosition p);
    QString CaptionCode() const { return captionCode_; }
    void SetCaptionCode(const QString& c);
    QString CaptionName() const { return captionName_; }
    void SetCaptionName(const QString& c);
    bool SearchBtnVisible() const { return searchVisible_; }
    void SetSearchBtnVisible(bool on);
    TStockSelecterType StockSelecterType = TStockSelecterType::sstNone;
    int LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int w);
    TListMode ListMode() const { return listMode_; }
    void SetListMode(TListMode m);
    QString MarketLimit() const { return marketLimit_; }
    void SetMarketLimit(const QString& markets);
    bool ShowStockName() const { return showName_; }
    void SetShowStockName(bool on);
    TCustomValue* StockTypeLimit() const { return typeLimit_; }
    TStockStatusMode StockStatus = TStockStatusMode::ssmAll;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    int SpaceWidth() const { return spaceWidth_; }
    void SetSpaceWidth(int w);
    bool UseHotKey = false;
    int ItemCount = 20;

    std::function<void(QObject*)> OnSearchBtnClick;
    TCheckInputEvent OnValidate;
    std::function<void(QObject*, int&, Qt::KeyboardModifiers)> OnKeyDown, OnKeyUp;
    std::function<void(QObject*, QChar&)> OnKeyPress;
    // The chosen security changed (empty: none).
    std::function<void(TBcStockCode*)> OnChange;

    QString GetInterCode() const { return interCode_; }
    QString GetStockCode() const;
    QString GetStockName() const;
    QString MarketNo() const { return market_; }
    QString StockType() const { return stockType_; }
    void SetInterCode(const QString& InterCode);
    void SetStockCode(const QString& Code);
    void Clear();
    bool Validate() override;
    void ResetValidation() override;
    void SetFocus();
    QString GetStatusFilter() const;
    // The list-mode exclusions: the types smCommon leaves out, else empty.
    QString ListModeExclusions() const;
    TfrmBaseStockSelecter* GetSelecter();
    void SearchButtonClick();

    TBcStockCodeEdit* CodeEdit() const { return edit_; }
    TBcStockCodeList* List() const { return list_; }
    QLabel* CodeLabel() const { return codeLabel_; }
    QLabel* NameLabel() const { return nameLabel_; }
    TKwStaticText* NameText() const { return name_; }
    QToolButton* SearchButton() const { return button_; }

    // Laid out with others: room for the caption and a readable code (and the name beside it
    // when it stands to the right), at the height the rows take.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TBcStockCodeEdit;
    void Relayout();
    QLabel* codeLabel_;
    QLabel* nameLabel_;
    TBcStockCodeEdit* edit_;
    TKwStaticText* name_;
    QToolButton* button_;
    TBcStockCodeList* list_;
    TCustomValue* typeLimit_;
    TfrmBaseStockSelecter* selecter_ = nullptr;
    QString interCode_, market_, stockType_;
    QString captionCode_, captionName_, marketLimit_;
    TCodePosition position_ = TCodePosition::cpTop;
    TListMode listMode_ = TListMode::smAll;
    int labelWidth_ = 56;
    int spaceWidth_ = 4;
    bool allowEmpty_ = true;
    bool searchVisible_ = false;
    bool showName_ = true;
    bool readOnly_ = false;
};
