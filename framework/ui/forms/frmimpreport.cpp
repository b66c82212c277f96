/*
 * Shows the outcome of an import as two halves, accepted lines on the left and refused ones on the
 * right, each with a running total. Input lines are fields separated by '|': the first is "0" for
 * a refusal, and the rest are the texts to show. Each half holds both a memo and a list, of which
 * SetListMode shows one. ShowResults clears everything, routes each line by the current mode and
 * finally writes the totals, so the mode must be chosen before it is called.
 */
#include "framework/ui/forms/frmimpreport.h"

#include "framework/data/common/gbktext.h"

#include <QBrush>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace risk {

namespace {

// Serves twice: as the second field that marks an input line as a hint, and as the value stored in
// the hidden fourth column.
const QString kHint = QStringLiteral("hint");
const QString kCleared = QStringLiteral("共计 0 条记录");

// Fields count from 0, and one that is missing comes back empty, so short lines need no check by
// the callers.
QString Item(const QString& Line, int Index)
{
    return Line.section(QLatin1Char('|'), Index, Index);
}

// A name in a column 8 bytes wide: a Chinese character takes two.
QString NameColumn(const QString& Name)
{
    const QString cut = GbkLeft(Name, 8);
    return cut + QString(int(8 - GbkByteLength(cut)), QLatin1Char(' '));
}

// Lists start hidden and memos do not, so a new form is in memo mode.
QTreeWidget* NewList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setColumnCount(4);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The fourth column carries the mark of hint lines and is never seen.
    list->header()->setSectionResizeMode(3, QHeaderView::Fixed);
    list->setColumnHidden(3, true);
    list->hide();
    return list;
}

// Wrapping is off so that each record stays on one row and its columns line up.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

}  // namespace

TfrmImpReport::TfrmImpReport(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

void TfrmImpReport::setupUi()
{
    setObjectName(QStringLiteral("frmImpReport"));
    SetCaption(QStringLiteral("导入情况"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(622, 446);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    auto* head = new QWidget(Client());
    head->setObjectName(QStringLiteral("pnlTop"));
    head->setFixedHeight(60);
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);
    auto* headRow = new QHBoxLayout(head);
    lblTitle = new QLabel(QStringLiteral("导入情况报告"), head);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    headRow->addWidget(lblTitle);
    headRow->addStretch();
    btnClose = new QPushButton(QStringLiteral("关闭"), head);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Starts hidden. Once shown, it ends the dialog through reject(), just as Escape does.
    btnClose->hide();
    headRow->addWidget(btnClose);
    root->addWidget(head);

    auto* body = new QHBoxLayout;
    // Builds one half and stores the new widgets in the members passed by reference, so both
    // halves are guaranteed the same structure. Memo and list share the layout with equal stretch;
    // the hidden one takes no room.
    const auto side = [&](QGroupBox*& box, const char* boxName, const QString& title, QPlainTextEdit*& memo,
                          const char* memoName, QTreeWidget*& list, const char* listName, QStatusBar*& bar,
                          const char* barName, QLabel*& panel, int panelWidth) {
        box = new QGroupBox(title, Client());
        box->setObjectName(QString::fromLatin1(boxName));
        auto* inner = new QVBoxLayout(box);
        memo = NewMemo(box, memoName);
        list = NewList(box, listName);
        inner->addWidget(memo, 1);
        inner->addWidget(list, 1);
        bar = new QStatusBar(box);
        bar->setObjectName(QString::fromLatin1(barName));
        bar->setSizeGripEnabled(false);
        panel = new QLabel(kCleared, bar);
        panel->setMinimumWidth(panelWidth);
        bar->addWidget(panel);
        inner->addWidget(bar);
    };
    side(gbSuccess, "gbSuccess", QStringLiteral("导入成功:"), moSuccess, "moSuccess", lvSucess, "lvSucess", sbarSuccess,
         "sbarSuccess", sbarSuccessPanel, 200);
    side(gbFail, "gbFail", QStringLiteral("导入失败:"), moFail, "moFail", lvFailed, "lvFailed", sbarFail, "sbarFail",
         sbarFailPanel, 300);
    // The left half keeps its width and the right one takes what remains, leaving more space for
    // the refusal texts.
    gbSuccess->setFixedWidth(244);
    body->addWidget(gbSuccess);
    body->addWidget(gbFail, 1);
    root->addLayout(body, 1);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The mode has no field of its own; it is read from the list. isHidden() reports the explicit hide
// state, so the answer is right even before the form itself is shown, when isVisible() would be
// false.
bool TfrmImpReport::ListMode() const
{
    return !lvSucess->isHidden();
}

// Switches all four views together. Contents are not carried over from memo to list or back, so
// results have to be shown again after a change.
void TfrmImpReport::SetListMode(bool On)
{
    lvSucess->setVisible(On);
    lvFailed->setVisible(On);
    moSuccess->setVisible(!On);
    moFail->setVisible(!On);
}

// An empty caption hides its column in both lists, so two captions and an empty one give a
// two-column list. ShowHeaders affects only the header row, and the fourth column stays hidden
// with a blank label.
void TfrmImpReport::SetColumns(bool ShowHeaders, const QString& Caption0, const QString& Caption1, const QString& Caption2)
{
    const QString captions[] = {Caption0, Caption1, Caption2};
    for (QTreeWidget* list : {lvSucess, lvFailed}) {
        QStringList labels;
        for (int c = 0; c < 3; ++c) {
            labels << captions[c];
            list->setColumnHidden(c, captions[c].isEmpty());
        }
        labels << QString();
        list->setHeaderLabels(labels);
        list->setHeaderHidden(!ShowHeaders);
    }
}

// Empties the views of both modes, so nothing old appears when the mode is switched later.
void TfrmImpReport::ClearResults()
{
    lvSucess->clear();
    lvFailed->clear();
    moSuccess->clear();
    moFail->clear();
    successCount_ = failCount_ = 0;
    sbarSuccessPanel->setText(kCleared);
    sbarFailPanel->setText(kCleared);
}

// The first field picks the side as for a normal line, and the third is the hint's text, put into
// the first column in blue. Hints do not touch the counters.
void TfrmImpReport::AddHintLine(const QString& Line)
{
    QTreeWidget* list = Item(Line, 0) == QLatin1String("0") ? lvFailed : lvSucess;
    auto* item = new QTreeWidgetItem(list, QStringList{Item(Line, 2), QString(), QString(), kHint});
    for (int c = 0; c < 4; ++c)
        item->setForeground(c, QBrush(Qt::blue));
}

// Field 1 is compared without regard to case, so "HINT" marks a hint as well. Other lines fill
// three columns from fields 1 to 3 and are counted, but the totals on the status bars are not
// rewritten here.
void TfrmImpReport::AddListLine(const QString& Line)
{
    if (Item(Line, 1).toLower() == kHint) {
        AddHintLine(Line);
        return;
    }
    const bool failed = Item(Line, 0) == QLatin1String("0");
    ++(failed ? failCount_ : successCount_);
    new QTreeWidgetItem(failed ? lvFailed : lvSucess, QStringList{Item(Line, 1), Item(Line, 2), Item(Line, 3)});
}

// The mode is read once, before the loop. Any first field other than "0", even a missing one,
// counts as success. In memo mode "0|600000|浦发银行|重复" becomes "600000  浦发银行  重复" on the right,
// while an accepted line shows only fields 1 and 2. Hint marks are recognised in list mode only.
void TfrmImpReport::ShowResults(const QStringList& Lines)
{
    ClearResults();
    const bool list = ListMode();
    for (const QString& line : Lines) {
        if (list) {
            AddListLine(line);
        } else if (Item(line, 0) != QLatin1String("0")) {
            moSuccess->appendPlainText(Item(line, 1) + QStringLiteral("  ") + Item(line, 2));
            ++successCount_;
        } else {
            moFail->appendPlainText(Item(line, 1) + QStringLiteral("  ") + NameColumn(Item(line, 2)) + QStringLiteral("  ") +
                                    Item(line, 3));
            ++failCount_;
        }
    }
    sbarSuccessPanel->setText(QStringLiteral("共计 %1条记录").arg(successCount_));
    sbarFailPanel->setText(QStringLiteral("共计 %1条记录").arg(failCount_));
}

// Escape is handled before the base form sees the key; all other keys are passed on.
void TfrmImpReport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TKwForm::keyPressEvent(event);
}

}  // namespace risk
