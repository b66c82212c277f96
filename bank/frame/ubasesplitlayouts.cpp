// The layouts an operator saves per window in tformstate: save, load the default or a named
// one, restore the default or the built-in one, and organise them. Several statements go as
// one block; texts are quoted literals, the operator a number (the back office writes only
// the rows of the operator the station speaks for).
#include "bank/frame/ubasesplitform.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/uinputcaptionnew.h"
#include "bank/frame/uopttemplateconfignew.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTime>

namespace bank {
namespace {

QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("hh-mm-ss:zzz"));
}

// The number goes into the SQL unquoted, so it passes through an integer first: 0012 becomes 12,
// and text that is no number becomes 0.
QString OperatorNumber()
{
    QString no;
    GetOperatorNo(no);
    return QString::number(no.toLongLong());
}

// Hands the caller an open dataset that it owns. A failure is logged with its SQL and thrown on as
// the same KwError, so the caller decides whether to show it.
std::unique_ptr<TKwDataSet> Select(const QString& Sql)
{
    auto q = std::make_unique<TKwDataSet>();
    q->SetSyncReq(true);
    q->SetSQLText(Sql);
    try {
        q->Open();
    } catch (const KwError&) {
        WriteDebugLog(QStringLiteral("[新版交易]OpenQuery执行出错SQL[") + Sql + QStringLiteral("]"));
        throw;
    }
    return q;
}

class UpdatesLocked {
public:
    explicit UpdatesLocked(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
    ~UpdatesLocked() { w_->setUpdatesEnabled(true); }
    UpdatesLocked(const UpdatesLocked&) = delete;
    UpdatesLocked& operator=(const UpdatesLocked&) = delete;

private:
    QWidget* w_;
};

}  // namespace

// Limits a statement to the rows of this window caption and this operator. It starts with a blank
// and ends without a separator, so callers can append it to a statement and add further
// and-conditions.
QString TfrmBaseSplitForm::OwnerWhere() const
{
    return QStringLiteral(" where vc_sheet_name = ") + QuotedSql(Caption()) + QStringLiteral(" and l_operator_no = ") +
           OperatorNumber();
}

// Writes the grids as text, bar, number and semicolon: {3, a} and {5, b} become a|3;b|5; for
// ReadGridLayouts to take apart. Nothing is escaped, so a text must hold neither separator.
QString TfrmBaseSplitForm::GridLayoutText() const
{
    QString text;
    for (const TGridLayoutItem& g : GridLayouts)
        text += g.Text + QLatin1Char('|') + QString::number(g.Number) + QLatin1Char(';');
    return text;
}

// Replaces GridLayouts whole, so an empty text leaves it empty. For a|3;b|5; the split gives a|3
// and b|5 and skips the empty tail; section 1 is the number, section 0 the text, and an unreadable
// number counts as 0.
void TfrmBaseSplitForm::ReadGridLayouts(const QString& Text)
{
    GridLayouts.clear();
    for (const QString& entry : Text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        GridLayouts.push_back({entry.section(QLatin1Char('|'), 1, 1).toInt(), entry.section(QLatin1Char('|'), 0, 0)});
}

// The saved style takes the state, then applies its own once more (the bar's sizes settle).
void TfrmBaseSplitForm::ApplyButtonState(const QString& State)
{
    layoutToolbarStyle_->SetButtonState(State);
    layoutToolbarStyle_->SetButtonState(layoutToolbarStyle_->buttonState());
}

void TfrmBaseSplitForm::mnSplitSaveClick()
{
    TfrmInputCaptionNew dialog(this);
    dialog.SetNames(savedEntries_, 0);
    if (dialog.exec() != QDialog::Accepted || dialog.Refused() || dialog.Name().isEmpty())
        return;
    try {
        // SaveLayoutAs changes the remembered state after its SQL has run, so when this throws,
        // the former layout still counts as the one in use.
        SaveLayoutAs(dialog.Name(), dialog.IsDefault(), dialog.Overwrite());
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Builds one to three statements whose order matters. The old default flag is cleared first, since
// after the insert that update would also wipe the flag of the new row. The delete of the same
// name comes before the insert, since after it the new row would go too. Saving as default over an
// existing name gives update, delete, insert; a plain new name gives the insert alone.
QStringList TfrmBaseSplitForm::SaveLayoutStatements(const QString& Name, bool AsDefault, bool Overwrite) const
{
    QStringList sql;
    if (AsDefault)
        sql << QStringLiteral("update tformstate set c_default = '0'") + OwnerWhere() +
                   QStringLiteral(" and c_default = '1'");
    if (Overwrite)
        sql << QStringLiteral("delete from tformstate") + OwnerWhere() + QStringLiteral(" and vc_formname = ") +
                   QuotedSql(Name);
    sql << QStringLiteral("insert into tformstate (vc_sheet_name, vc_localpos, l_operator_no, vc_formname, "
                          "vc_btn_layout, vc_grid_layout, c_default) values (") +
               QuotedSql(Caption()) + QLatin1Char(',') + QuotedSql(LayoutToText(plRootArea)) + QLatin1Char(',') +
               OperatorNumber() + QLatin1Char(',') + QuotedSql(Name) + QLatin1Char(',') +
               QuotedSql(layoutToolbarStyle_->buttonState()) + QLatin1Char(',') + QuotedSql(GridLayoutText()) +
               QLatin1Char(',') + (AsDefault ? QStringLiteral("'1'") : QStringLiteral("'0'")) + QLatin1Char(')');
    return sql;
}

void TfrmBaseSplitForm::SaveLayoutAs(const QString& Name, bool AsDefault, bool Overwrite)
{
    const QString grid = GridLayoutText();
    const QString layout = LayoutToText(plRootArea);
    const QString buttons = layoutToolbarStyle_->buttonState();
    ExecLayoutSql(
        LayoutBlock(SaveLayoutStatements(Name, AsDefault, Overwrite).join(QStringLiteral("; ")) + QStringLiteral("; ")));
    layoutInUse_ = Name;
    // The last texts are what mniLastClick goes back to, so a save that is not the default leaves
    // them as they were.
    if (AsDefault) {
        lastLayout_ = layout;
        lastButtonState_ = buttons;
        lastGridLayout_ = grid;
    }
    RefreshSavedLayouts();
}

void TfrmBaseSplitForm::mnSplitLoadClick()
{
    // With saved layouts the item opens their list instead.
    if (mnSplitLoad->menu())
        return;
    LoadDefaultLayout();
}

// Rebuilds the window from the row marked as default, or from the built-in texts when there is
// none. Painting is off meanwhile so that half-built panes don't show. The texts loaded are kept
// in the last fields, which lets mniLastClick return to them.
void TfrmBaseSplitForm::LoadDefaultLayout()
{
    WriteDebugLog(QStringLiteral("[新版交易]开始加载默认布局 ") + Now());
    mnSplitClearClick();
    setUpdatesEnabled(false);
    bool loaded = false;
    try {
        auto q = Select(QStringLiteral("select vc_localpos, vc_formname, vc_btn_layout, vc_grid_layout from tformstate") +
                        OwnerWhere() + QStringLiteral(" and c_default = '1'"));
        int position = 0;
        if (q->IsEmpty()) {
            WriteDebugLog(QStringLiteral("[新版交易]用户没有保存默认布局,开始加载系统缺省布局.. ") + Now() +
                          QStringLiteral(" 高度") + QString::number(plRootArea->height()) + QStringLiteral(" 宽度") +
                          QString::number(plRootArea->width()));
            lastLayout_ = DefaultLayoutText;
            LayoutFromText(plRootArea, DefaultLayoutText, position);
            layoutToolbarStyle_->SetButtonState(DefaultButtonState);
        } else {
            q->First();
            const QString name = q->FieldByName(QStringLiteral("vc_formname")).AsString();
            const QString text = q->FieldByName(QStringLiteral("vc_localpos")).AsString();
            const QString buttons = q->FieldByName(QStringLiteral("vc_btn_layout")).AsString();
            const QString grid = q->FieldByName(QStringLiteral("vc_grid_layout")).AsString();
            layoutInUse_ = name;
            startLayoutName_ = name;
            lastLayout_ = text;
            lastButtonState_ = buttons;
            lastGridLayout_ = grid;
            ReadGridLayouts(grid);
            LayoutFromText(plRootArea, text, position);
            ApplyButtonState(buttons.isEmpty() ? DefaultButtonState : buttons);
        }
        // Reached when nothing above threw, so after an error the refresh and the change of design
        // mode below are skipped.
        loaded = true;
    } catch (const KwError& e) {
        // Painting comes back before the message box, because the box waits for the operator and
        // the window behind it would stay frozen. The second call further down then changes
        // nothing.
        setUpdatesEnabled(true);
        ShowErrorBox(e.message());
    }
    if (loaded) {
        RefreshSavedLayouts();
        designMode_ = false;
        ApplyDesignMode(plRootArea);
    }
    setUpdatesEnabled(true);
    WriteDebugLog(QStringLiteral("[新版交易]布局加载结束 ") + Now());
}

// Tag is the row number RefreshSavedLayouts gave the layout, so it holds until the list is next
// rebuilt. The last fields are left alone: mniLastClick still goes back to the default loaded or
// saved before, not to this layout.
void TfrmBaseSplitForm::LoadNamedLayout(int Tag)
{
    mnSplitClearClick();
    setUpdatesEnabled(false);
    QString name;
    for (const tmenuitemlist& item : savedLayouts_)
        if (item.Number == Tag)
            name = item.Name;
    try {
        auto q = Select(QStringLiteral("select vc_localpos, vc_btn_layout, vc_grid_layout from tformstate") + OwnerWhere() +
                        QStringLiteral(" and vc_formname = ") + QuotedSql(name));
        if (q->IsEmpty())
            throw KwError(QStringLiteral("布局[") + name + QStringLiteral("]不存在"));
        q->First();
        const QString buttons = q->FieldByName(QStringLiteral("vc_btn_layout")).AsString();
        ReadGridLayouts(q->FieldByName(QStringLiteral("vc_grid_layout")).AsString());
        int position = 0;
        LayoutFromText(plRootArea, q->FieldByName(QStringLiteral("vc_localpos")).AsString(), position);
        ApplyButtonState(buttons.isEmpty() ? DefaultButtonState : buttons);
    } catch (const KwError& e) {
        setUpdatesEnabled(true);
        ShowErrorBox(e.message());
    }
    setUpdatesEnabled(true);
    layoutInUse_ = name;
    RefreshSavedLayouts();
    designMode_ = false;
    ApplyDesignMode(plRootArea);
}

// Takes the layout from memory instead of reading its row again; RefreshSavedLayouts still queries
// for the lists. With nothing remembered, the built-in layout is shown and becomes the remembered
// one.
void TfrmBaseSplitForm::mniLastClick()
{
    mnSplitClearClick();
    setUpdatesEnabled(false);
    try {
        int position = 0;
        if (!lastLayout_.isEmpty()) {
            LayoutFromText(plRootArea, lastLayout_, position);
            layoutInUse_ = startLayoutName_;
            if (!lastButtonState_.isEmpty())
                ApplyButtonState(lastButtonState_);
        } else {
            lastLayout_ = DefaultLayoutText;
            LayoutFromText(plRootArea, DefaultLayoutText, position);
            ApplyButtonState(DefaultButtonState);
        }
    } catch (const KwError& e) {
        setUpdatesEnabled(true);
        ShowErrorBox(e.message());
    }
    RefreshSavedLayouts();
    setUpdatesEnabled(true);
    ApplyDesignMode(plRootArea);
}

// Shows the built-in layout without touching the stored rows or the last fields, so mniLastClick
// can still go back and the next LoadDefaultLayout brings the saved default again.
void TfrmBaseSplitForm::mniDefaultClick()
{
    mnSplitClearClick();
    setUpdatesEnabled(false);
    try {
        if (!DefaultLayoutText.isEmpty()) {
            int position = 0;
            LayoutFromText(plRootArea, DefaultLayoutText, position);
            layoutInUse_.clear();
            ApplyButtonState(DefaultButtonState);
            RefreshSavedLayouts();
        }
    } catch (const KwError& e) {
        setUpdatesEnabled(true);
        ShowErrorBox(e.message());
    }
    setUpdatesEnabled(true);
    ApplyDesignMode(plRootArea);
}

// Rebuilds both load menus and the lists behind them, savedEntries_ for the dialogs and
// savedLayouts_ for lookup by number. They must agree on the numbers, so one loop fills them
// together.
void TfrmBaseSplitForm::RefreshSavedLayouts()
{
    std::unique_ptr<TKwDataSet> q;
    try {
        // Queried before anything is torn down: if it fails, the return below leaves the former
        // menus and lists in place.
        q = Select(QStringLiteral("select vc_formname, c_default from tformstate") + OwnerWhere());
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("[新版交易]刷新布局列表失败：") + e.message());
        return;
    }
    // Lists of layouts no longer stored would load nothing: they go with the last one.
    for (QAction* a : {mnSplitLoad, mniLoad})
        a->setMenu(nullptr);
    delete loadMenu_;
    delete loadMenuLayout_;
    loadMenu_ = loadMenuLayout_ = nullptr;
    savedEntries_.clear();
    savedLayouts_.clear();
    if (q->IsEmpty()) {
        mniSort->setEnabled(false);
        mniSortGrid->setEnabled(false);
        return;
    }
    loadMenu_ = new QMenu(SplitPopupMenu);
    loadMenuLayout_ = new QMenu(popLayoutSetup);
    int n = 0;
    for (q->First(); !q->Eof(); q->Next(), ++n) {
        const QString name = q->FieldByName(QStringLiteral("vc_formname")).AsString();
        const QString flag = q->FieldByName(QStringLiteral("c_default")).AsString();
        const QString number = QString::number(n);
        // An entry reads name|flag|number|flag|, so the default layout A in row 0 is A|1|0|1|.
        // mniSortClick takes the name as item 1 and the number as item 3, counting from 1.
        savedEntries_ << name + QLatin1Char('|') + flag + QLatin1Char('|') + number + QLatin1Char('|') + flag +
                             QLatin1Char('|');
        savedLayouts_.push_back({n, name});
        for (QMenu* m : {loadMenu_, loadMenuLayout_}) {
            QAction* a = m->addAction(name);
            a->setData(n);
            connect(a, &QAction::triggered, this, [this, n] { LoadNamedLayout(n); });
        }
    }
    mnSplitLoad->setMenu(loadMenu_);
    mniLoad->setMenu(loadMenuLayout_);
    mniSort->setEnabled(true);
    mniSortGrid->setEnabled(true);
}

void TfrmBaseSplitForm::mniSortClick()
{
    TfrmOptTemplateConfigNew dialog(this);
    dialog.setWindowTitle(QStringLiteral("整理收藏的布局"));
    dialog.lblTitleDetail->setText(QStringLiteral("整理布局设置收藏夹"));
    dialog.SheetName = Caption();
    dialog.SetEntries(savedEntries_, 0);
    WriteDebugLog(QStringLiteral("开始整理布局") + savedEntries_.join(QLatin1Char(',')));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (!dialog.Changed())
        return;
    // Deletions are done; renames and the default stand only when the operator confirms.
    if (!ok) {
        RefreshSavedLayouts();
        return;
    }
    const QString where = OwnerWhere();
    QHash<int, QString> oldNames;
    for (const tmenuitemlist& item : savedLayouts_)
        oldNames.insert(item.Number, item.Name);
    struct Rename {
        QString from, to;
    };
    QList<Rename> renames;
    QStringList olds;
    for (const QString& entry : dialog.Entries()) {
        // The number leads back to the stored name, while the name in the entry may have been
        // edited. If A|1|0|1| has become X|1|0|1|, number 0 gives A, and the rename is A to X.
        const QString from = oldNames.value(GetDelimitedItem(entry, 3, QLatin1Char('|')).toInt());
        const QString to = GetDelimitedItem(entry, 1, QLatin1Char('|'));
        olds << from;
        if (from != to)
            renames.push_back({from, to});
    }
    QString sql;
    auto rename = [&](const QString& from, const QString& to) {
        sql += QStringLiteral("update tformstate set vc_formname = ") + QuotedSql(to) + where +
               QStringLiteral(" and vc_formname = ") + QuotedSql(from) + QStringLiteral("; ");
    };
    // Names passed round among the layouts (a to b, b to a) go by a name longer than any
    // layout may have.
    bool crossing = false;
    // True as soon as one new name is the stored name of a listed layout. Swapping a and b
    // directly would make both rows b after the first update and both a after the second. With
    // interim names it runs a to interim 0, b to interim 1, then interim 0 to b and interim 1 to
    // a.
    for (const Rename& r : renames)
        crossing = crossing || olds.contains(r.to);
    for (qsizetype i = 0; i < renames.size(); ++i) {
        if (crossing)
            rename(renames[i].from, QStringLiteral("~renaming~layout~") + QString::number(i));
        else
            rename(renames[i].from, renames[i].to);
    }
    // Starts after the last renamed row has left its old name, so a final name can't catch a row
    // still waiting for its own rename.
    if (crossing)
        for (qsizetype i = 0; i < renames.size(); ++i)
            rename(QStringLiteral("~renaming~layout~") + QString::number(i), renames[i].to);
    if (!dialog.Emptied()) {
        // Follows the renames in the block, so chosen is matched against the new names. The old
        // flag is cleared even when chosen is empty, which leaves the operator without a default.
        sql += QStringLiteral("update tformstate set c_default = '0'") + where + QStringLiteral(" and c_default = '1'; ");
        QString chosen;
        dialog.GetDefaultID(chosen);
        if (!chosen.isEmpty())
            sql += QStringLiteral("update tformstate set c_default = '1'") + where + QStringLiteral(" and vc_formname = ") +
                   QuotedSql(chosen) + QStringLiteral("; ");
    }
    if (!sql.isEmpty()) {
        try {
            ExecLayoutSql(LayoutBlock(sql));
        } catch (const KwError& e) {
            ShowErrorBox(QStringLiteral("整理收藏夹异常：") + e.message());
            RefreshSavedLayouts();
            return;
        }
    }
    // Renamed in memory only once stored.
    for (const QString& entry : dialog.Entries()) {
        const int number = GetDelimitedItem(entry, 3, QLatin1Char('|')).toInt();
        for (tmenuitemlist& item : savedLayouts_)
            if (item.Number == number) {
                if (item.Name == layoutInUse_)
                    layoutInUse_ = GetDelimitedItem(entry, 1, QLatin1Char('|'));
                item.Name = GetDelimitedItem(entry, 1, QLatin1Char('|'));
            }
    }
    RefreshSavedLayouts();
}

}  // namespace bank
