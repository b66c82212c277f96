#pragma once
// The multi-select drop-down: an edit with a drop button over a checked list of key/text
// items. The edit shows the checked items comma-separated; the keys are read and written
// as one comma-separated text. With more than nine items the popup carries a search box
// (pinyin initials match Chinese text) and a strip of four buttons.
//
// Popup and strip are tool windows that never take the focus, closed by an application
// event filter on outside presses: a Qt::Popup would grab the keys the edit keeps.

#include "framework/ui/controls/kwctrls.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include <vector>

class Tkwcheckcombo;

// A picture button of three states (".normal", ".over", ".down" of a skin key).
class TPngButton : public QAbstractButton {
    Q_OBJECT
public:
    TPngButton(const QByteArray& key, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    QSize sizeHint() const override { return {16, 16}; }

private:
    const QImage* normal_ = nullptr;
    const QImage* over_ = nullptr;
    const QImage* down_ = nullptr;
    bool hover_ = false;
};

class TCheckComboModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TCheckComboModel(Tkwcheckcombo* combo);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Tkwcheckcombo* combo_;
};

class TPopupGrid : public QListView {
    Q_OBJECT
public:
    explicit TPopupGrid(Tkwcheckcombo* combo);
    QByteArray SearchText;  // GBK, lower-case: the stretch drawn in purple bold
    bool ShowStrip = false;

signals:
    void ItemClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Tkwcheckcombo* combo_;
};

class TComboButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TComboButton(QWidget* parent = nullptr);
    bool IsXp = true;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool hover_ = false;
};

class TSearchExtraForm : public QWidget {
    Q_OBJECT
public:
    explicit TSearchExtraForm(QWidget* parent = nullptr);
    TPngButton* Buttons[4];
};

using TProcSearchValidate = std::function<void(const QString& Key)>;

class Tkwcheckcombo : public QLineEdit, public TKwValidating {
    Q_OBJECT
public:
    explicit Tkwcheckcombo(QWidget* parent = nullptr);
    ~Tkwcheckcombo() override;

    // The shown list (a search or the checked-only filter reorders or shortens it).
    QStringList Items() const;
    // Loads the list; split mode goes on when any key is longer than one character.
    void SetItems(const QStringList& items);
    int Count() const { return int(order_.size()); }
    QChar FMaskChar = QLatin1Char('|');
    int ValueTextIndex = 0;
    int ValueWidth = 0;
    bool AutoGridSize = true;
    int DropDownCount = 8;
    int DropDownWidth = 0;  // stored only
    int MaxDropDownWidth() const { return maxDropWidth_; }
    void SetMaxDropDownWidth(int v) { maxDropWidth_ = v < 0 ? 0 : v; }
    QColor DisabledColor, DisabledFontColor;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);
    bool AllowWideStr = false;
    bool SingleSelect() const { return single_; }
    void SetSingleSelect(bool on);
    TKwEditMode ZEditMode = TKwEditMode::emKW;
    bool ValueValid() const { return valid_; }
    bool CaseSensitive = false;              // stored only
    TSortType SortType = TSortType::stNone;  // stored only
    TCheckInputEvent OnValidate;
    TProcSearchValidate ProcSearchValidate;
    // The ink of an item in the list (an invalid colour: black).
    std::function<QColor(const QString& Item)> OnItemColor;
    bool HaveSplitChar() const { return split_; }
    void SetHaveSplitChar(int value);
    int ValidCount() const { return count_; }

    QString GetCheckedValues();
    void SetCheckedValues(const QString& Keys);
    bool GetChecked(int Index) const;
    void SetChecked(int Index, bool on);
    void SyncChecks();
    void Update();
    void Clear();
    bool Validate() override;
    void ResetValidation() override;

    bool DroppedDown() const;
    void DropDown();
    void CloseUp();
    bool SearchBoxMode() const { return searchMode_; }
    bool FilterChecked() const { return filterChecked_; }
    // Runs the pending search now (the 250 ms timer's work).
    void RunSearch();
    void SetCheckedOnly(bool on);

    TPopupGrid* PopupGrid() const { return popup_; }
    TBcSearchCodeEdit* SearchEdit() const { return search_; }
    TSearchExtraForm* Strip() const { return strip_; }
    TComboButton* DropButton() const { return button_; }

signals:
    void OnDropDown();
    void OnChange();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCheckComboModel;
    friend class TPopupGrid;
    struct Item {
        QString Text;
        QString Shown;
        QString Key;
        QByteArray Gbk;  // lower-case GBK of the whole item, for the search
        bool Checked = false;
    };
    void RebuildText();
    void Toggle(int row);
    void RestoreFullList();
    int ValueColumnWidth();
    bool OwnsWidget(const QWidget* w) const;
    void ApplyColours();
    void PlacePopup();
    void CheckClicked(int row);
    int FirstUncheckedStartingWith(const QString& prefix) const;

    std::vector<Item> items_;
    std::vector<int> order_;
    bool split_ = false;
    bool readOnly_ = false;
    bool single_ = false;
    bool valid_ = false;
    bool searchMode_ = true;
    bool filterChecked_ = false;
    bool overlay_ = false;
    bool rebuilding_ = false;
    bool dragInto_ = false;
    int count_ = 0;
    int measured_ = -1;
    int maxDropWidth_ = 300;
    QString lastValid_;
    QTimer searchTimer_;
    TCheckComboModel* model_;
    TPopupGrid* popup_;
    TComboButton* button_;
    QPointer<TBcSearchCodeEdit> search_;
    TSearchExtraForm* strip_;
};
