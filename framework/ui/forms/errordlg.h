#pragma once
// The result-list dialog: a title, a subtitle and a grid of rows handed over as text, with
// optional sums in a footer, sized to its rows, optionally closing itself after a countdown.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

class TfrmErrorDlg : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmErrorDlg(QWidget* parent = nullptr);
    ~TfrmErrorDlg() override;

    void SetAutoClose(int seconds);
    void tmr1Timer();
    void ShowPre();
    int Countdown() const { return countdown_; }

    QWidget* pnlBase;
    QWidget* pnlTop;
    QLabel* lblTitle;
    QLabel* imgInfo;
    QLabel* imgWar;
    QLabel* lblSecTitle;
    QLabel* lblMsgLen;
    QTableView* dbghListMsg;
    QStandardItemModel* cdsListMsg;
    QWidget* pnlFooter;
    QPushButton* btnEnter;
    QPushButton* btnCancel;
    QTimer* tmr1;

    // The footer row of sums; empty texts when no sums are shown.
    QStringList FooterTexts() const;
    bool FooterVisible() const;

    // Kept for ShowPre.
    QString ColumnSpec;
    QStringList Rows;
    int MinWidth = 0;
    bool YesTexts = false;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend bool ShowErrorDlg(const QString&, const QString&, const QStringList&, int, const QString&, int, const QString&,
                             bool, bool, const QString&, int);
    void BuildGrid(bool typed);
    void SetGridHeight(int height);
    void HintAt(const QPoint& viewportPos);

    class Footer;
    Footer* footer_ = nullptr;
    QString keptCaption_;
    int countdown_ = 0;
    QPoint lastCell_{-1, -1};
};

// True when the user chose "确定"; false for cancel, Escape, closing, the countdown running out
// and for an empty list (the dialog is then not shown). A width that is not a number raises.
bool ShowErrorDlg(const QString& subTitle, const QString& columnSpec, const QStringList& rows, int iconKind,
                  const QString& title, int gridWidth, const QString& caption, bool cancelFirst, bool showCancel,
                  const QString& buttonMode, int seconds);
// Plain text columns; true on OK.
bool ShowErrorList(const QString& subTitle, const QString& columnSpec, const QStringList& rows, int minWidth, bool yesTexts);
