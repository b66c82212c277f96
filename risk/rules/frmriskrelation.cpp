/*
 * Lets the user move rules between a candidate list and a chosen list, both holding
 * "number|summary" texts in which the number is the identity. InitRelation stores the rule's data
 * and fills the chosen list and a hidden list of further exclusions, then RefreshCandidates
 * queries the rules that neither of them holds. Buttons and double clicks move items, header
 * clicks sort, and the context menu and F12 open a rule read-only. The chosen list is itself the
 * result, read through ChosenItems; the only SQL built here is a select.
 */
#include "risk/rules/frmriskrelation.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "risk/rules/riskset.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace risk {

namespace {

// One direction per list and section, kept for the library's life: the next dialog sorts on
// from where the last one stopped.
bool& Ascending(int List, int Section)
{
    // The first index is 0 for the candidates and 1 for the chosen, the second is the header
    // section. The reference lets SortSection flip the stored flag in place; it checks the section
    // before indexing.
    static bool flags[2][2] = {{true, true}, {true, true}};
    return flags[List][Section];
}

QSet<QString> Keys(const TKwListBox* list)
{
    QSet<QString> out;
    for (int i = 0; i < list->count(); ++i)
        out.insert(PartnerKey(list->item(i)->text()));
    return out;
}

void SetItems(TKwListBox* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
}

// Moves from one list to the other, from the last item to the first, leaving what the target
// already holds.
void MoveItems(TKwListBox* from, TKwListBox* to, bool selectedOnly)
{
    // Clearing the target first leaves exactly the moved items selected there afterwards.
    to->clearSelection();
    const QSet<QString> there = Keys(to);
    // Going backwards keeps the indexes still to visit valid while items are taken out. It also
    // reverses the order: 1, 2, 3 are appended as 3, 2, 1.
    for (int i = from->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = from->item(i);
        if (selectedOnly && !item->isSelected())
            continue;
        const QString text = item->text();
        // An item whose number the target held before the move stays in the source list, even if
        // its summary differs.
        if (there.contains(PartnerKey(text)))
            continue;
        to->addItem(PartnerKey(text) + QLatin1Char('|') + text.section(QLatin1Char('|'), 1, 1));
        to->item(to->count() - 1)->setSelected(true);
        // takeItem hands ownership to the caller, so the item must be deleted here.
        delete from->takeItem(i);
    }
}

}  // namespace

QString PartnerKey(const QString& Item)
{
    // "12|Limit" gives "12"; a text without a separator is returned whole.
    return Item.section(QLatin1Char('|'), 0, 0);
}

QStringList ListItems(const TKwListBox* List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}

void RemoveSelectedItems(TKwListBox* List)
{
    // Backwards again, since each removal shifts the items behind it.
    for (int i = List->count() - 1; i >= 0; --i)
        if (List->item(i)->isSelected())
            delete List->takeItem(i);
}

void FitPartnerColumn(TKwListBox* List, int MinWidth, int EmptyWidth)
{
    QList<TKwListSection> sections = List->Sections();
    if (sections.size() < 2)
        return;
    const QFontMetrics fm(List->font());
    int widest = 0;
    // The whole item text is measured, number and separator included, not just the summary. With a
    // widest text of 150 and MinWidth 0 the column becomes 170.
    for (int i = 0; i < List->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(List->item(i)->text()));
    sections[1].Width = List->count() == 0 ? EmptyWidth : std::max(MinWidth, widest + 20);
    // The widths were changed in a local list, so they take effect only through this call.
    List->SetSections(sections);
}

// Compares each item with all later ones and swaps when they are out of order. For the keys 9, 10,
// 100 ascending, Mode 1 gives 9, 10, 100, while text comparison gives 10, 100, 9. A list of fewer
// than two items is never compared, so its fields are not checked either.
bool SortDelimitedList(QStringList& List, QString& Error, int Mode, bool Ascending, int FieldIndex, QChar Separator)
{
    const auto field = [&](const QString& item) { return item.section(Separator, FieldIndex, FieldIndex); };
    const auto number = [&](const QString& text) {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw KwError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return v;
    };
    // Sorting a copy leaves the caller's list untouched when a field turns out not to be an
    // integer halfway through.
    QStringList sorted = List;
    try {
        for (qsizetype i = 0; i + 1 < sorted.size(); ++i)
            for (qsizetype j = i + 1; j < sorted.size(); ++j) {
                int cmp = 0;
                if (Mode == 1) {
                    const qint64 a = number(field(sorted[i])), b = number(field(sorted[j]));
                    cmp = a < b ? -1 : (a > b ? 1 : 0);
                } else {
                    cmp = field(sorted[i]).compare(field(sorted[j]));
                }
                // Equal keys are not swapped in either direction.
                if (Ascending ? cmp > 0 : cmp < 0)
                    sorted.swapItemsAt(i, j);
            }
    } catch (const KwError& e) {
        Error = e.message();
        return false;
    }
    List = sorted;
    return true;
}

TfrmriskRelation::TfrmriskRelation(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TfrmriskRelation::setupUi()
{
    setObjectName(QStringLiteral("frmriskRelation"));
    SetCaption(QStringLiteral("互斥关系设置"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    auto* root = new QVBoxLayout(Client());
    riskLabel5 = new QLabel(QStringLiteral("互斥关系设置"), Client());
    riskLabel5->setObjectName(QStringLiteral("riskLabel5"));
    riskLabel6 = new QLabel(QStringLiteral("设置各个风控之间的相互关系"), Client());
    riskLabel6->setObjectName(QStringLiteral("riskLabel6"));
    root->addWidget(riskLabel5);
    root->addWidget(riskLabel6);
    const auto list = [this](const char* name, int tag) {
        auto* l = new TKwListBox(Client());
        l->setObjectName(QString::fromLatin1(name));
        // The tag tells the shared context menu which list it was opened on: 1 for candidates, 2
        // for chosen.
        l->setProperty("tag", tag);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->SetSections({{QStringLiteral("风控编号"), 80}, {QStringLiteral("风控说明"), 200}});
        l->Header()->setSectionsClickable(true);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        // The filter sits on the viewport because an item view receives its mouse presses there,
        // not on the list widget itself.
        l->viewport()->installEventFilter(this);
        return l;
    };
    ListBoxSrc = list("ListBoxSrc", 1);
    ListBoxDes = list("ListBoxDes", 2);
    // Never shown: it only holds rules that RefreshCandidates must leave out besides the chosen
    // ones.
    ListBoxOther = new TKwListBox(Client());
    ListBoxOther->setObjectName(QStringLiteral("ListBoxOther"));
    ListBoxOther->hide();
    const auto button = [this](const char* name, const char* text, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(text), Client());
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        return b;
    };
    btnAdd = button("btnAdd", ">", "增加");
    btnAddAll = button("btnAddAll", ">>", "全部增加");
    btnDel = button("btnDel", "<", "删除");
    btnDelAll = button("btnDelAll", "<<", "全部删除");
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("待选风控:"), Client()), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("已设置风控:"), Client()), 0, 2);
    lists->addWidget(ListBoxSrc, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnAddAll, btnDel, btnDelAll})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(ListBoxDes, 1, 2);
    root->addLayout(lists, 1);
    chbSameType = new QCheckBox(QStringLiteral("只包含同类风控"), Client());
    chbSameType->setObjectName(QStringLiteral("chbSameType"));
    chbSameType->setChecked(true);
    MemoSql = new QPlainTextEdit(Client());
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    MemoSql->hide();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chbSameType);
    bottom->addWidget(MemoSql);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    root->addLayout(bottom);
    pmBrowse = new QMenu(this);
    pmBrowse->setObjectName(QStringLiteral("pmBrowse"));
    QAction* n1 = pmBrowse->addAction(QStringLiteral("浏览"));
    n1->setObjectName(QStringLiteral("N1"));
    QryFree = new TKWQuery(this);

    SetModalResult(btnOk, mrOk);
    SetModalResult(btnCancel, mrCancel);
    connect(btnAdd, &QPushButton::clicked, this, [this] { MoveToChosen(true); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { MoveToChosen(false); });
    connect(btnDel, &QPushButton::clicked, this, [this] { MoveToCandidates(true); });
    connect(btnDelAll, &QPushButton::clicked, this, [this] { MoveToCandidates(false); });
    connect(ListBoxSrc, &QListWidget::itemDoubleClicked, this, [this] { MoveToChosen(true); });
    connect(ListBoxDes, &QListWidget::itemDoubleClicked, this, [this] { MoveToCandidates(true); });
    // clicked fires on user action only, so setting the box from code does not run the query.
    connect(chbSameType, &QCheckBox::clicked, this, [this] { RefreshCandidates(); });
    connect(ListBoxSrc->Header(), &QHeaderView::sectionClicked, this, [this](int s) { SortSection(ListBoxSrc, s); });
    connect(ListBoxDes->Header(), &QHeaderView::sectionClicked, this, [this](int s) { SortSection(ListBoxDes, s); });
    for (TKwListBox* l : {ListBoxSrc, ListBoxDes})
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& at) {
            // popup returns at once, so the list is remembered here for the menu action that is
            // triggered later.
            browseTag_ = l->property("tag").toInt();
            pmBrowse->popup(l->viewport()->mapToGlobal(at));
        });
    connect(n1, &QAction::triggered, this, [this] {
        TKwListBox* l = browseTag_ == 1 ? ListBoxSrc : (browseTag_ == 2 ? ListBoxDes : nullptr);
        if (l && l->currentItem())
            BrowseRule(PartnerKey(l->currentItem()->text()));
    });
}

// FUnionMode is no parameter and is read by the refresh at the end, so it has to be set before
// this call. Both lists must be filled before that refresh too, as their numbers are excluded from
// the candidates.
void TfrmriskRelation::InitRelation(int SerialNo, int Priority, const QString& RiskType, const QStringList& Chosen,
                                    const QStringList& Others)
{
    FSerialNo = SerialNo;
    FPriority = Priority;
    FRiskType = RiskType;
    SetItems(ListBoxDes, Chosen);
    FitListWidth(ListBoxDes);
    SetItems(ListBoxOther, Others);
    RefreshCandidates();
}

void TfrmriskRelation::RefreshCandidates()
{
    QStringList excluded;
    for (const TKwListBox* l : {ListBoxDes, ListBoxOther})
        for (const QString& item : ListItems(l)) {
            bool ok = false;
            // Only keys that parse as integers go into the SQL, rewritten as plain numbers: "007"
            // becomes 7, and any other text is skipped.
            const qint64 n = PartnerKey(item).toLongLong(&ok);
            if (ok)
                excluded << QString::number(n);
        }
    QString company, rights;
    GetCurrentCompanyNo(company);
    GetMenuRights(QStringLiteral("6010"), rights);
    QStringList lines = {
        QStringLiteral(" select a.* "),
        QStringLiteral(" from TRISKCONTROL a "),
        QStringLiteral(" where a.l_serial_no <> ") + QString::number(FSerialNo),
        QStringLiteral(" and a.l_company_no = ") + QString::number(company.toLongLong()),
        QStringLiteral(" and instr( ") + QuotedSql(rights) + QStringLiteral(",c_risk_type)>0 "),
    };
    // Outside union mode only rules with a lower level qualify: with FPriority 5, a rule of level
    // 4 is offered and one of level 5 is not.
    if (!FUnionMode)
        lines << QStringLiteral(" and a.l_level < ") + QString::number(FPriority);
    if (chbSameType->isChecked())
        lines << QStringLiteral(" and a.c_risk_type = ") + QuotedSql(FRiskType);
    if (!excluded.isEmpty())
        lines << QStringLiteral(" and a.l_serial_no not in (") + excluded.join(QLatin1Char(',')) + QLatin1Char(')');
    lines << QStringLiteral(" order by a.L_serial_no ");
    // The statement is copied only while the memo is switched on with Ctrl+F12. isHidden tells the
    // memo's own state, even when the dialog is not on screen.
    if (!MemoSql->isHidden())
        MemoSql->setPlainText(lines.join(QLatin1Char('\n')));
    try {
        QryFree->Close();
        QryFree->SetSQL(lines);
        QryFree->Open();
        QStringList candidates;
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
            candidates << QryFree->FieldByName(QStringLiteral("l_serial_no")).AsString() + QLatin1Char('|') +
                              QryFree->FieldByName(QStringLiteral("vc_summary")).AsString();
        // The list is replaced only after all rows were read, so a failed query leaves the
        // previous candidates in place.
        SetItems(ListBoxSrc, candidates);
        FitListWidth(ListBoxSrc);
    } catch (const KwError& e) {
        ShowDebugMessage(QStringLiteral("刷新失败 \r\n error message:") + e.message() + QStringLiteral("\r\nsql is:") +
                         lines.join(QStringLiteral("\r\n")));
    }
}

void TfrmriskRelation::MoveToChosen(bool SelectedOnly)
{
    MoveItems(ListBoxSrc, ListBoxDes, SelectedOnly);
    FitListWidth(ListBoxSrc);
    FitListWidth(ListBoxDes);
}

void TfrmriskRelation::MoveToCandidates(bool SelectedOnly)
{
    // Nothing is queried again, so a returned item stays among the candidates, whatever the
    // filters say, until the next refresh.
    MoveItems(ListBoxDes, ListBoxSrc, SelectedOnly);
    FitListWidth(ListBoxSrc);
    FitListWidth(ListBoxDes);
}

void TfrmriskRelation::FitListWidth(TKwListBox* List)
{
    FitPartnerColumn(List, 0, 200);
}

QStringList TfrmriskRelation::ChosenItems() const
{
    return ListItems(ListBoxDes);
}

void TfrmriskRelation::SortSection(TKwListBox* List, int Section)
{
    if (Section < 0 || Section > 1)
        return;
    // The flag holds the direction for this click; it is flipped only after a successful sort, so
    // a failed one keeps it for the next try.
    bool& ascending = Ascending(List == ListBoxSrc ? 0 : 1, Section);
    QStringList items = ListItems(List);
    QString error;
    // Both sections order by the rule number: the first as a number, the second as a text.
    if (!SortDelimitedList(items, error, Section == 0 ? 1 : 0, ascending, 0, QLatin1Char('|'))) {
        ShowMessageBox(QStringLiteral("排序时发生错误!") + error);
        return;
    }
    ascending = !ascending;
    // The list is refilled with new items, which drops the selection.
    SetItems(List, items);
}

void TfrmriskRelation::BrowseRule(const QString& SerialNo)
{
    bool ok = false;
    const qint64 serial = SerialNo.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    try {
        ShowRuleReadOnly(int(serial));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

bool TfrmriskRelation::eventFilter(QObject* watched, QEvent* event)
{
    // A right click makes the item under the pointer the current and only newly selected one.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        for (TKwListBox* l : {ListBoxSrc, ListBoxDes})
            if (watched == l->viewport() && me->button() == Qt::RightButton && l->count() > 0) {
                if (QListWidgetItem* at = l->itemAt(me->position().toPoint())) {
                    // Only the former current item is deselected; other selected items stay
                    // selected, because Select adds to the selection.
                    if (l->currentItem())
                        l->currentItem()->setSelected(false);
                    l->setCurrentItem(at, QItemSelectionModel::Select);
                }
                // Consuming the press keeps the list's own selection handling from running. This
                // also holds for a right click beside the items, while an empty list gets the
                // event normally.
                return true;
            }
    }
    return TKwForm::eventFilter(watched, event);
}

void TfrmriskRelation::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        // Without focus in one of the two lists no rule is opened, but the key still counts as
        // handled.
        TKwListBox* l = ListBoxSrc->hasFocus() ? ListBoxSrc : (ListBoxDes->hasFocus() ? ListBoxDes : nullptr);
        if (l && l->currentItem())
            BrowseRule(PartnerKey(l->currentItem()->text()));
        // Ctrl+F12 does both: it opens the current rule and toggles the memo, whose text is
        // renewed at the next refresh.
        if (event->modifiers() & Qt::ControlModifier)
            MemoSql->setVisible(MemoSql->isHidden());
        event->accept();
        return;
    }
    // Delete drops the selected rules from the chosen list without moving them to the candidates;
    // they can reappear there at the next refresh.
    if (event->key() == Qt::Key_Delete && ListBoxDes->hasFocus()) {
        RemoveSelectedItems(ListBoxDes);
        event->accept();
        return;
    }
    TKwForm::keyPressEvent(event);
}

}  // namespace risk
